/*
 * Edits a set of ellipsoids held in rules_, one at a time through nine shared boxes. showCurrent()
 * writes the shown ellipsoid into the boxes and notes its index and texts; takeShown() reads them
 * back, and must run before rules_ turns to another ellipsoid or the typed values are lost. A
 * change to the list ends with fillList() and then showCurrent(), so that the list, the boxes and
 * shownIndex_ agree again. onOk() checks the whole set, values first and then materials.
 */
#include "editors/human/dialogs/HuContactEllipsoidsDlg.h"

#include "editors/human/dialogs/CHuEllipNameDlg.h"
#include "editors/human/dialogs/HuMaterialPropertiesDlg.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "model/HumanNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

namespace {

// In field order: centre, semi-axes, angles. The ids have a gap after the first, so they cannot be
// computed from the field: field 0 is 1461, field 1 is 1474 and field 6 is 1479, the same as
// IDC_ROLL.
constexpr int kEditIds[kEllipsoidFieldCount] = {1461, 1474, 1475, 1476, 1477, 1478, 1479, 1480, 1481};

// Null without a resource table or an entry; the callers then do without unit conversion and range
// check.
const ResourceNode* entryOf(int field)
{
    Resources* table = theResources();
    return table ? table->findNode(ellipsoidFieldKey(field)) : nullptr;
}

// The text sits in an array of fixed size and may fill it without a terminator, so the search for
// its end is bounded.
QString textOf(const char* text, size_t size) { return QString::fromStdString(std::string(text, strnlen(text, size))); }

}  // namespace

int HuContactEllipsoidsDlg::editId(int field)
{
    return field >= 0 && field < kEllipsoidFieldCount ? kEditIds[field] : -1;
}

HuContactEllipsoidsDlg::HuContactEllipsoidsDlg(const HuEllipsoidSet& set, int segment, const std::string& humanName,
                                               QWidget* parent)
    : CQelDialog(parent), rules_(set), humanName_(humanName)
{
    withControlId(this, IDD);
    const char* part = HumanNode::segmentPartName(segment);
    // A std::string cannot be built from null, so a segment without a part name gets an empty
    // text.
    segmentText_ = part ? languageText(part) : std::string();
    setWindowTitle(
        QString::fromStdString(languageText("HumanContactDataTitle") + " " + humanName + "(" + segmentText_ + ")"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* listLabel = new QLabel(QString::fromStdString(languageText("HumanEllipsCurrent")));
    list_ = withControlId(new QComboBox, IDC_LIST);
    connectCaption(listLabel, list_);
    top->addWidget(listLabel);
    top->addWidget(list_, 1);
    layout->addLayout(top);

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    for (int f = 0; f < kEllipsoidFieldCount; ++f) {
        const ResourceNode* e = entryOf(f);
        const int c = ellipsoidFieldComponent(f);
        QString caption;
        if (e) {
            const QString component = QString::fromStdString(e->componentNames[c]);
            // The first component carries the quantity's text and unit, the others just their own
            // name: with components i and j and unit m, the first label ends in "(m) - i :" and
            // the second reads "j :".
            caption = c == 0 ? QString::fromStdString(e->text + " (" + e->unitName().value_or(std::string()) + ") - ") +
                                   component + QStringLiteral(" :")
                             : component + QStringLiteral(" :");
        }
        auto* label = withControlId(new QLabel(caption), labelId(f));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[f] = withControlId(new QLineEdit, kEditIds[f]);
        grid->addWidget(label, f, 0);
        grid->addWidget(values_[f], f, 1);
        connectCaption(label, values_[f]);
        if (e)
            values_[f]->setAccessibleName(QString::fromStdString(e->text + " " + e->componentNames[c]));
    }
    auto* materialLabel = new QLabel(QStringLiteral("Material Name : "));
    materialName_ = withControlId(new QLineEdit, IDC_MATERIAL_NAME);
    materialName_->setReadOnly(true);
    // Wide enough for the default material's name, whole.
    materialName_->setMinimumWidth(materialName_->fontMetrics().horizontalAdvance(QStringLiteral("Default Human Material")) +
                                   materialName_->fontMetrics().averageCharWidth() * 3);
    materialLabel->setBuddy(materialName_);
    grid->addWidget(materialLabel, kEllipsoidFieldCount, 0, Qt::AlignRight);
    grid->addWidget(materialName_, kEllipsoidFieldCount, 1);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* add = withControlId(new QPushButton(QStringLiteral("A&dd...")), IDC_ADD);
    delete_ = withControlId(new QPushButton(QStringLiteral("D&elete ...")), IDC_DELETE);
    material_ = withControlId(new QPushButton(QStringLiteral("&Material...")), IDC_MATERIAL);
    // With auto-default off, Enter in a value box cannot start an add or a deletion.
    for (QPushButton* b : {add, delete_, material_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // Filled before chosen() is connected, because that relies on shownIndex_ and shownTexts_,
    // which showCurrent() sets.
    fillList();
    showCurrent();
    connect(list_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HuContactEllipsoidsDlg::chosen);
    connect(add, &QPushButton::clicked, this, &HuContactEllipsoidsDlg::addEllipsoid);
    connect(delete_, &QPushButton::clicked, this, &HuContactEllipsoidsDlg::deleteEllipsoid);
    connect(material_, &QPushButton::clicked, this, &HuContactEllipsoidsDlg::editMaterial);
}

void HuContactEllipsoidsDlg::fillList()
{
    // Refilling the list would otherwise send currentIndexChanged to chosen(), which would store
    // the boxes and choose another ellipsoid midway.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (int i = 0; i < rules_.count(); ++i) {
        const HuContactEllipsoid& e = rules_.ellipsoid(i);
        list_->addItem(textOf(e.name, sizeof e.name));
    }
    list_->setCurrentIndex(rules_.shown());
}

void HuContactEllipsoidsDlg::showCurrent()
{
    shownIndex_ = rules_.shown();
    const bool any = shownIndex_ >= 0;
    for (int f = 0; f < kEllipsoidFieldCount; ++f) {
        const ResourceNode* e = entryOf(f);
        const float program = rules_.value(f);
        // Flag 1 converts to the unit of the box; takeShown() goes back with 0.
        const double shown = e ? e->convert(program, 1) : program;
        values_[f]->setEnabled(any);
        // The format pads to a width, so the text is trimmed: 1.5 under "%10.2f" comes out as six
        // blanks and 1.50.
        values_[f]->setText(any ? QString::fromStdString(withoutNegativeZero(
                                      formatNumber(e ? fieldFormat(*e) : std::string("%10.2f"), shown)))
                                      .trimmed()
                                : QString());
        shownTexts_[f] = values_[f]->text();
    }
    if (any) {
        // The material's own name: an ellipsoid without one shows none (OK asks for one).
        const MaterialProperties& m = rules_.ellipsoid(shownIndex_).material;
        materialName_->setText(textOf(m.name, sizeof m.name));
        materialName_->setCursorPosition(0);
    } else {
        materialName_->clear();
    }
    delete_->setEnabled(any);
    material_->setEnabled(any);
}

// Works in three steps: read the nine boxes, check them, store them together. A refusal in the
// first two leaves the ellipsoid as it was. With no ellipsoid shown there is nothing to refuse and
// the result is true.
bool HuContactEllipsoidsDlg::takeShown(bool checks)
{
    if (shownIndex_ < 0)
        return true;
    double shown[kEllipsoidFieldCount] = {};
    for (int f = 0; f < kEllipsoidFieldCount; ++f)
        if (!takeFieldNumber(values_[f], values_[f]->accessibleName(), shown[f]))
            return false;
    if (checks) {
        // A semi-axis of 0 leaves no surface: one message, before any range warning.
        for (int f = 3; f < 6; ++f) {
            if (shown[f] == 0) {
                showFlat(f);
                return false;
            }
        }
        for (int f = 0; f < kEllipsoidFieldCount; ++f) {
            const ResourceNode* e = entryOf(f);
            // A true result is a refusal. A field without an entry has no range to check.
            if (e && checkCoordRange(shown[f], *e, ellipsoidFieldComponent(f))) {
                values_[f]->setFocus();
                values_[f]->selectAll();
                return false;
            }
        }
    }
    // A box left as it was shown keeps the value's bytes (the box rounds them).
    float program[kEllipsoidFieldCount];
    // With no unit conversion, 1.2345 shown as 1.23 stays 1.2345 if the box is left alone, while
    // typing 1.24 stores 1.24.
    for (int f = 0; f < kEllipsoidFieldCount; ++f) {
        const ResourceNode* e = entryOf(f);
        program[f] = values_[f]->text() == shownTexts_[f] ? rules_.value(f)
                     : e ? e->convert(static_cast<float>(shown[f]), 0) : static_cast<float>(shown[f]);
    }
    rules_.setValues(program);
    return true;
}

void HuContactEllipsoidsDlg::chosen(int index)
{
    // The shown ellipsoid is checked before another is shown: a refused value keeps it shown.
    if (!takeShown(true)) {
        // The list has already moved when this runs, so it is set back to the old row. The signal
        // is blocked, as the change back would call this method again.
        const QSignalBlocker quiet(list_);
        list_->setCurrentIndex(shownIndex_);
        return;
    }
    rules_.choose(index < 0 ? 0 : index);
    showCurrent();
}

void HuContactEllipsoidsDlg::showFlat(int field)
{
    showMessage(formatText(languageText("ErHuElpFlat"), rules_.name(shownIndex_)), MsgButtons::Ok, MsgIcon::Error);
    values_[field]->setFocus();
    values_[field]->selectAll();
}

// exec() returns once the sub-dialog has closed, so the old text is put back after OK and Cancel
// alike. Either callback may be unset; with setStatusText alone, an empty text is restored.
int HuContactEllipsoidsDlg::runWithStatus(QDialog& dialog, const char* status)
{
    const std::string saved = statusText ? statusText() : std::string();
    if (setStatusText)
        setStatusText(status);
    const int result = dialog.exec();
    if (setStatusText)
        setStatusText(saved);
    return result;
}

void HuContactEllipsoidsDlg::addEllipsoid()
{
    // The typed values are kept before the boxes turn to another ellipsoid. Ranges are not checked
    // yet, so an unfinished ellipsoid does not hinder adding one; a box that holds no number still
    // does.
    if (!takeShown(false))
        return;
    CHuEllipNameDlg names(this);
    if (runWithStatus(names, "New Contact Ellipsoid Dialog") != QDialog::Accepted)
        return;
    MaterialProperties material;
    material.initHuman();
    switch (rules_.add(names.name(), material)) {
    case EllipsoidSetRules::AddResult::Full:
        showMessageKey("ErHuElpNoElpMsg", MsgButtons::Ok, MsgIcon::Error);
        return;
    case EllipsoidSetRules::AddResult::Duplicate:
        showMessageKey("ErHuElpDupElpMsg", MsgButtons::Ok, MsgIcon::Error);
        return;
    case EllipsoidSetRules::AddResult::TooLong:
        showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
        return;
    case EllipsoidSetRules::AddResult::Added:
        break;
    }
    fillList();
    showCurrent();
}

void HuContactEllipsoidsDlg::deleteEllipsoid()
{
    if (rules_.count() == 0)
        return;
    if (showMessage(languageText("ErHuElpDelMsg"), MsgButtons::OkCancel, MsgIcon::Question,
                    languageText("HumanEllipsDeleteTitle")) != MsgAnswer::Ok)
        return;
    // The boxes are not read first, so what was typed in them goes. Both refreshes must follow,
    // because shownIndex_ still holds the old position.
    rules_.remove();
    fillList();
    showCurrent();
}

void HuContactEllipsoidsDlg::editMaterial()
{
    if (shownIndex_ < 0 || !takeShown(false))
        return;
    HuMaterialPropertiesDlg dialog(rules_.ellipsoid(shownIndex_).material, segmentText_, this);
    dialog.chooseFile = chooseFile;
    if (runWithStatus(dialog, "Human - Material Dialog") != QDialog::Accepted)
        return;
    rules_.setMaterial(dialog.result());
    const MaterialProperties& m = rules_.ellipsoid(shownIndex_).material;
    materialName_->setText(textOf(m.name, sizeof m.name));
    materialName_->setCursorPosition(0);
}

bool HuContactEllipsoidsDlg::onOk()
{
    if (!takeShown(true))
        return false;
    // Every other ellipsoid in its valid range and with a surface too: a refused one is shown
    // with the check's message and the focus on the value.
    for (int i = 0; i < rules_.count(); ++i) {
        // Both calls answer with a field number, or a negative value for none. A zero semi-axis in
        // field 4 is therefore reported ahead of a range problem in field 0.
        const int flat = rules_.firstFlatAxis(i);
        const int field = flat >= 0 ? flat : rules_.firstValueOutOfRange(i);
        if (field < 0)
            continue;
        rules_.choose(i);
        fillList();
        showCurrent();
        // showCurrent() has just filled the boxes from this ellipsoid, so the check runs on them
        // as if they had been typed. Its result is not used, as OK is refused either way.
        takeShown(true);
        values_[field]->setFocus();
        values_[field]->selectAll();
        return false;
    }
    // Each names its contact material.
    for (int i = 0; i < rules_.count(); ++i) {
        // Materials come after the values of the whole set. The first ellipsoid without one is
        // shown, with the focus on the button that gives it a material.
        if (rules_.hasMaterial(i))
            continue;
        rules_.choose(i);
        fillList();
        showCurrent();
        showMessage(formatText(languageText("ErHuElpNoMaterial"), rules_.name(i)), MsgButtons::Ok, MsgIcon::Error);
        material_->setFocus();
        return false;
    }
    return true;
}
