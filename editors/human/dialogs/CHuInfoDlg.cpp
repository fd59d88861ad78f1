/*
 * Keeps the working state in rules_: the class lists are filled from it, a choice goes back into
 * it through classChanged(), and the name box shows the name it gives. A selection made by
 * fillList() is held off by filling_, so that it does not reach the rules as a choice. info_ is
 * written in onOk() alone, after the name check, so a refused or cancelled dialog leaves it as it
 * was.
 */
#include "editors/human/dialogs/CHuInfoDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {
QString infoText(const char* key) { return QString::fromStdString(languageText(key)); }
}  // namespace

CHuInfoDlg::CHuInfoDlg(const HuInfo& info, const VdbCatalog* catalog, const QelManager* humans, int32_t humanId,
                       bool editable, QWidget* parent)
    : CQelDialog(parent), info_(info), rules_(info, catalog), humans_(humans), humanId_(humanId), editable_(editable)
{
    setWindowTitle(infoText("HumanInfoTitle"));
    QFormLayout* form = makeFormWithOkCancel();
    auto addLine = [&](int labelId, const char* key, QWidget* control) {
        auto* label = withControlId(new QLabel(infoText(key) + QStringLiteral(" :")), labelId);
        form->addRow(label, control);
        connectCaption(label, control);
    };
    name_ = withControlId(new QLineEdit, IDC_NAME);
    name_->setMaxLength(40);
    addLine(IDC_NAME_LABEL, "HumanName", name_);
    location_ = withControlId(new QComboBox, IDC_LOCATION);
    addLine(IDC_LOCATION_LABEL, "HumanLocation", location_);
    const struct {
        HumanClass c;
        int labelId, id;
        const char* key;
    } classes[] = {{HumanClass::Sex, IDC_SEX_LABEL, IDC_SEX, "HumanSex"},
                   {HumanClass::Age, IDC_AGE_LABEL, IDC_AGE, "HumanAge"},
                   {HumanClass::Weight, IDC_WEIGHT_LABEL, IDC_WEIGHT, "HumanWeightPercentile"},
                   {HumanClass::Height, IDC_HEIGHT_LABEL, IDC_HEIGHT, "HumanHeightPercentile"}};
    // lists_ is indexed by the value of HumanClass, so the values used here must stay within 0 to
    // 3.
    for (const auto& c : classes) {
        lists_[static_cast<int>(c.c)] = withControlId(new QComboBox, c.id);
        addLine(c.labelId, c.key, list(c.c));
    }
    for (const std::string& item : humanLocationItems())
        location_->addItem(QString::fromStdString(item));
    // A stored location outside the list shows the nearest item: -1 shows item 0. No signal is
    // connected to this box; its choice is read in onOk().
    location_->setCurrentIndex(std::clamp(info.location, 0, kHumanLocationCount - 1));
    for (const auto& c : classes)
        fillList(c.c);
    location_->setEnabled(editable_);
    name_->setText(QString::fromStdString(rules_.name()));
    // Connected after the first fill, so that filling does not count as a choice. The class is
    // captured by value because c ends with the loop.
    for (const auto& c : classes)
        connect(list(c.c), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, k = c.c](int index) { classChanged(k, index); });
}

void CHuInfoDlg::fillList(HumanClass c)
{
    // Clearing, adding and selecting can each send currentIndexChanged, and classChanged() would
    // then pass the index of a half-filled list to rules_.
    filling_ = true;
    QComboBox* box = list(c);
    box->clear();
    for (const HumanClassItem& item : rules_.items(c))
        box->addItem(QString::fromStdString(item.text), item.bits);
    box->setCurrentIndex(rules_.selected(c));
    box->setEnabled(editable_);
    filling_ = false;
}

void CHuInfoDlg::classChanged(HumanClass c, int index)
{
    if (filling_)
        return;
    // A name typed meanwhile counts as the human's name.
    rules_.setName(name_->text().toStdString());
    rules_.select(c, index);
    // select() must come first: the refilled lists take both their items and their selection from
    // the rules as the new age leaves them.
    if (c == HumanClass::Age) {
        fillList(HumanClass::Weight);
        fillList(HumanClass::Height);
    }
    name_->setText(QString::fromStdString(rules_.name()));
}

bool CHuInfoDlg::onOk()
{
    const std::string name = name_->text().toStdString();
    switch (checkHumanName(name, humans_, humanId_)) {
    case HumanNameProblem::TooLong:
        showMessageKey("ErHumanNameTooLong", MsgButtons::Ok, MsgIcon::Error);
        name_->setFocus();
        return false;
    case HumanNameProblem::Taken:
        showMessageKey("ErHuInfoDupNameMsg", MsgButtons::Ok, MsgIcon::Error);
        name_->setFocus();
        return false;
    case HumanNameProblem::None:
        break;
    }
    // Reached only with an accepted name; both refusals return earlier, with the focus on the name
    // box.
    rules_.setName(name);
    rules_.storeInto(info_, location_->currentIndex());
    return true;
}
