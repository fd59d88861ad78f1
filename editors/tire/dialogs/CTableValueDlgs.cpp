/*
 * One dialog in three modes adds, edits or deletes a value in one of two lists, called load and
 * speed here although setKinds can give them other entries. The caller sets kinds, item counts and
 * current values after construction; the first show event then runs opening(), which picks the
 * starting kind. Clicks on the radio buttons go through choose(), which may refuse a kind. After
 * OK the answer is in isLoad, isSpeed and, except when deleting, value.
 */
#include "editors/tire/dialogs/CTableValueDlgs.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "editors/tire/dialogs/TableEntries.h"
#include "foundation/Resources.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

// Builds the name with its unit, such as "Load (lb)" for a name "Load" and unit "lb". An empty
// unit or "*" gives the name alone, and a key without an entry is returned itself.
std::string CTableValueDlg::kindText(const std::string& key)
{
    const ResourceNode* entry = tableEntry(key);
    if (!entry)
        return key;
    const std::string unit = entry->unitName().value_or(std::string());
    const std::string text = entry->realName();
    return unit.empty() || unit == "*" ? text : text + " (" + unit + ")";
}

// Has to be called before the dialog is first shown, because opening() copies the button texts
// into the radio buttons just once.
void CTableValueDlg::setKinds(const std::string& firstKey, const std::string& secondKey)
{
    loadEntry = firstKey;
    speedEntry = secondKey;
    loadButtonText = loadLabelText = kindText(firstKey);
    speedButtonText = speedLabelText = kindText(secondKey);
}

CTableValueDlg::CTableValueDlg(Mode mode, const char* caption, Ids ids, bool threeD, QWidget* parent)
    : CQelDialog(parent), mode_(mode), ids_(ids)
{
    setWindowTitle(QString::fromLatin1(caption));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox;
    auto* radios = new QVBoxLayout(group);
    first_ = withControlId(new QRadioButton, ids.first);
    second_ = withControlId(new QRadioButton, ids.second);
    radios->addWidget(first_);
    radios->addWidget(second_);
    layout->addWidget(group);
    caption_ = withControlId(new QLabel, ids.caption);
    edit_ = withControlId(new QLineEdit, ids.edit);
    // When deleting, the box merely shows which value will go.
    edit_->setReadOnly(mode == Mode::Delete);
    // Wide enough for a long signed number with three decimals in the current font.
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("-000000.000")));
    connectCaption(caption_, edit_);
    layout->addWidget(caption_);
    layout->addWidget(edit_);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // With the two-dimensional model only the first kind is offered.
    second_->setEnabled(threeD);
    // clicked is sent for user clicks and not for setChecked(), so the setChecked() calls in
    // opening() and choose() do not lead back into choose().
    connect(first_, &QRadioButton::clicked, this, [this] { choose(true, true); });
    connect(second_, &QRadioButton::clicked, this, [this] { choose(false, true); });
}

void CTableValueDlg::showEvent(QShowEvent* event)
{
    // Filling the controls waits for the first show because the caller sets the public values
    // after the constructor. The flag keeps a later show from overwriting what was typed.
    if (!opened_) {
        opened_ = true;
        opening();
    }
    CQelDialog::showEvent(event);
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

std::string CTableValueDlg::formatted(bool first, float v) const
{
    const ResourceNode* entry = tableEntry(first ? loadEntry : speedEntry);
    // Each kind has its own number format; without an entry the plain one is used.
    return entry ? formatNumber(fieldFormat(*entry), v) : formatNumber("%g", v);
}

void CTableValueDlg::opening()
{
    first_->setText(QString::fromStdString(loadButtonText));
    second_->setText(QString::fromStdString(speedButtonText));
    // The first kind is preferred unless its list rules it out: editing with 0 loads, or deleting
    // with 1 load left, starts on the second kind. Adding starts on the first.
    bool first = true;
    if (mode_ == Mode::Edit)
        first = loadItemCount != 0;
    else if (mode_ == Mode::Delete)
        first = loadItemCount != 1;
    // A disabled second kind must not be chosen, so this overrides the counts above.
    if (!second_->isEnabled())
        first = true;
    isLoad = first;
    isSpeed = !first;
    first_->setChecked(first);
    second_->setChecked(!first);
    caption_->setText(QString::fromStdString((first ? loadButtonText : speedButtonText) + " : "));
    // When adding, first is still true here, so the proposed value is formatted as the first kind.
    if (mode_ == Mode::Add)
        edit_->setText(QString::fromStdString(formatted(true, value)).trimmed());
    else
        edit_->setText(QString::fromStdString(formatted(first, first ? currentLoad : currentSpeed)).trimmed());
}

// Switches to the clicked kind, or reports why it cannot be used and goes back to the other one.
// isLoad and isSpeed are kept opposite on both paths, since onOk and the caller read them.
void CTableValueDlg::choose(bool first, bool byClick)
{
    (void)byClick;
    first_->setChecked(first);
    second_->setChecked(!first);
    caption_->setText(QString::fromStdString((first ? loadLabelText : speedLabelText) + " : "));
    const int count = first ? loadItemCount : speedItemCount;
    // The edit dialog needs a value of the kind; the delete dialog leaves one in each list.
    const bool refused = (mode_ == Mode::Edit && count == 0) || (mode_ == Mode::Delete && count == 1);
    if (refused) {
        const char* key = mode_ == Mode::Edit ? "ErNoValuesToEdit" : "ErInDeleteLastItem";
        const ResourceNode* entry = tableEntry(first ? loadEntry : speedEntry);
        showMessage(formatText(languageText(key), entry ? entry->realName() : std::string()), MsgButtons::Ok,
                    MsgIcon::Error);
        QRadioButton* other = first ? second_ : first_;
        first_->setChecked(!first);
        second_->setChecked(first);
        other->setFocus(Qt::OtherFocusReason);
        isLoad = !first;
        isSpeed = first;
        if (mode_ == Mode::Delete)
            caption_->setText(QString::fromStdString((first ? speedLabelText : loadLabelText) + " : "));
        else
            caption_->setText(QString::fromStdString((first ? speedButtonText : loadButtonText) + " : "));
        // Leaves before the box is rewritten, so it still holds the text from before the click.
        return;
    }
    isLoad = first;
    isSpeed = !first;
    // When adding, the typed number is kept, so the user may enter it first and choose the kind
    // afterwards.
    if (mode_ != Mode::Add)
        edit_->setText(QString::fromStdString(formatted(first, first ? currentLoad : currentSpeed)).trimmed());
}

bool CTableValueDlg::onOk()
{
    // Nothing was typed, so there is nothing to check, and value is not set.
    if (mode_ == Mode::Delete)
        return true;
    const QByteArray text = edit_->text().trimmed().toLatin1();
    char* end = nullptr;
    const double typed = std::strtod(text.constData(), &end);
    const ResourceNode* entry = tableEntry(isLoad ? loadEntry : speedEntry);
    // The whole text must be one number: "12.5" ends at the terminator and passes, while "12x"
    // stops at the x and is refused, as is an empty box.
    if (text.isEmpty() || end == text.constData() || *end != '\0') {
        showMessage(formatText(languageText("ErFieldNotANumber"), entry ? entry->realName() : std::string(),
                               text.toStdString()),
                    MsgButtons::Ok, MsgIcon::Error);
        edit_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Assigned before the range check, so value counts as the answer only once onOk has returned
    // true.
    value = static_cast<float>(typed);
    // A nonzero result keeps the dialog open with the text selected for retyping. A kind without
    // an entry has no range to check.
    if (entry && checkFieldRange(value, *entry) != 0) {
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->selectAll();
        return false;
    }
    return true;
}

// The ids are given in the order first radio, second radio, caption, edit box; the other two
// dialogs use the same order and differ in mode and title.
CAddToComboBoxDlg::CAddToComboBoxDlg(bool threeD, QWidget* parent)
    : CTableValueDlg(Mode::Add, "Add Value : ", {IDC_LOAD, IDC_SPEED, IDC_CAPTION, IDC_VALUE}, threeD, parent)
{
}

CEditTheComboDlg::CEditTheComboDlg(bool threeD, QWidget* parent)
    : CTableValueDlg(Mode::Edit, "Edit Value : ", {IDC_LOAD, IDC_SPEED, IDC_CAPTION, IDC_VALUE}, threeD, parent)
{
}

// Delete mode makes the box read-only and refuses a list that is down to its last value.
CDeleteFromComboDlg::CDeleteFromComboDlg(bool threeD, QWidget* parent)
    : CTableValueDlg(Mode::Delete, "Delete Value :", {IDC_LOAD, IDC_SPEED, IDC_CAPTION, IDC_VALUE}, threeD, parent)
{
}
