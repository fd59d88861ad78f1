/*
 * Keeps two combo boxes in step with a table reached through the functions in access_, and turns
 * button presses into changes of that table. first_ and second_ hold the selected pair, and fill()
 * rebuilds both boxes from the table and these indexes. Add and Edit run in a fixed order: ask for
 * a value, have the dialog store the pair on show, change the table, take over the returned index,
 * refill, show the new pair. Keys stay in program units in the table and are converted for display
 * and comparison.
 */
#include "editors/tire/dialogs/LoadSpeedPanel.h"

#include "editors/tire/dialogs/CTableValueDlgs.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "editors/tire/dialogs/TableEntries.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

LoadSpeedPanel::LoadSpeedPanel(const Setup& setup, LoadSpeedAccess access, QWidget* dialog, QGridLayout* grid,
                               int line)
    : QObject(dialog), setup_(setup), access_(std::move(access)), dialog_(dialog)
{
    auto* firstLabel = withControlId(new QLabel(QString::fromStdString(CTableValueDlg::kindText(setup.firstKey) + " :")),
                                     setup.firstLabel);
    auto* secondLabel = withControlId(
        new QLabel(QString::fromStdString(CTableValueDlg::kindText(setup.secondKey) + " :")), setup.secondLabel);
    firstList_ = withControlId(new QComboBox, setup.firstList);
    secondList_ = withControlId(new QComboBox, setup.secondList);
    for (QComboBox* list : {firstList_, secondList_})
        list->setMinimumContentsLength(10);
    connectCaption(firstLabel, firstList_);
    connectCaption(secondLabel, secondList_);
    grid->addWidget(firstLabel, line, 0, Qt::AlignRight);
    grid->addWidget(firstList_, line, 1);
    grid->addWidget(secondLabel, line, 2, Qt::AlignRight);
    grid->addWidget(secondList_, line, 3);
    auto* buttons = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
        void (LoadSpeedPanel::*slot)();
    } commands[] = {{setup.addId, "Add ...", &LoadSpeedPanel::onAdd},
                    {setup.deleteId, "Delete ...", &LoadSpeedPanel::onDelete},
                    {setup.editId, "Edit ...", &LoadSpeedPanel::onEdit}};
    for (const auto& c : commands) {
        auto* button = withControlId(new QPushButton(QString::fromLatin1(c.text)), c.id);
        // Push buttons in a dialog are auto-default in Qt, so without this Enter could press Add,
        // Delete or Edit.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, c.slot);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, line + 1, 0, 1, 4);
    // Losing the focus reaches a widget as an event, so the filter sees it without a class derived
    // from QComboBox.
    firstList_->installEventFilter(this);
    secondList_->installEventFilter(this);
    connect(firstList_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int item) { selectionChanged(TableKind::First, item); });
    connect(secondList_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int item) { selectionChanged(TableKind::Second, item); });
    // The owner can set storeShown and showSelected only after this constructor, so the first pair
    // is not shown from here.
    fill();
}

// The flag 1 converts to display units and 0, in programValue(), back to program units. Without a
// language entry both return the value unchanged, so they still match.
float LoadSpeedPanel::displayValue(TableKind kind, float value) const
{
    const ResourceNode* entry = tableEntry(entryKey(kind));
    return entry ? entry->convert(value, 1) : value;
}

float LoadSpeedPanel::programValue(TableKind kind, float value) const
{
    const ResourceNode* entry = tableEntry(entryKey(kind));
    return entry ? entry->convert(value, 0) : value;
}

// This text is both the list item and the key's identity in comparisons, so blanks around the
// number are trimmed.
std::string LoadSpeedPanel::keyText(TableKind kind, float value) const
{
    const ResourceNode* entry = tableEntry(entryKey(kind));
    const std::string text = entry ? formatNumber(fieldFormat(*entry), displayValue(kind, value))
                                   : formatNumber("%g", value);
    return QString::fromStdString(text).trimmed().toStdString();
}

// The table's add and edit receive this test. It compares texts: without an entry, 1000 and
// 1000.001 both print as 1000 with %g and count as one key. It holds this, so it must not outlive
// the panel.
SameKey LoadSpeedPanel::sameShown(TableKind kind) const
{
    // Two keys that the list would show alike are the same key.
    return [this, kind](float a, float b) { return keyText(kind, a) == keyText(kind, b); };
}

void LoadSpeedPanel::fill()
{
    filling_ = true;
    for (TableKind kind : {TableKind::First, TableKind::Second}) {
        QComboBox* box = list(kind);
        // clear() and addItem() change the current index by themselves; unblocked, they would look
        // like a choice made by the user.
        const QSignalBlocker block(box);
        box->clear();
        for (int i = 0; i < access_.count(kind); ++i)
            box->addItem(QString::fromStdString(keyText(kind, access_.key(kind, i))));
        int& selected = kind == TableKind::First ? first_ : second_;
        // After the last of four keys is removed, an index of 3 becomes 2. An empty list gives -1,
        // which the next test turns into 0, so the index is never negative.
        if (selected >= box->count())
            selected = box->count() - 1;
        if (selected < 0)
            selected = 0;
        box->setCurrentIndex(selected);
    }
    filling_ = false;
}

void LoadSpeedPanel::selectionChanged(TableKind kind, int item)
{
    if (filling_)
        return;
    // The box already shows the new item here, while first_ or second_ still names the pair left.
    // storeShown has to run before the index changes, or the values would go into the wrong pair.
    int& selected = kind == TableKind::First ? first_ : second_;
    if (item == selected)
        return;
    // The pair left keeps what was typed; a refused value keeps it selected.
    if (storeShown && !storeShown()) {
        // The box goes back to the old item with its signals blocked, so the step back is not
        // taken for another choice.
        const QSignalBlocker block(list(kind));
        list(kind)->setCurrentIndex(selected);
        return;
    }
    selected = item < 0 ? 0 : item;
    if (showSelected)
        showSelected();
}

bool LoadSpeedPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // The list's own popup and another window taking the focus do not leave the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == firstList_)
                checkList(TableKind::First);
            else if (watched == secondList_)
                checkList(TableKind::Second);
        }
    }
    // The event is passed on in every case, so the box still handles its own loss of focus.
    return QObject::eventFilter(watched, event);
}

void LoadSpeedPanel::checkList(TableKind kind)
{
    const ResourceNode* entry = tableEntry(entryKey(kind));
    if (!entry || access_.count(kind) < 1)
        return;
    // A stored key outside the entry's ranges is only reported: the lists cannot be typed into.
    checkFieldRange(displayValue(kind, access_.key(kind, index(kind))), *entry);
}

void LoadSpeedPanel::onAdd()
{
    CAddToComboBoxDlg dlg(setup_.threeD, dialog_);
    dlg.setKinds(setup_.firstKey, setup_.secondKey);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // isLoad stands for the first list whatever its keys are, so it also picks the first kind when
    // the table holds slips and slip angles.
    const TableKind kind = dlg.isLoad ? TableKind::First : TableKind::Second;
    // What is on show goes into the pair left first (the new row or column copies it).
    if (storeShown && !storeShown())
        return;
    const TableEdit edit = access_.add(kind, programValue(kind, dlg.value), index(kind), sameShown(kind));
    // A change that was not made may come without an error key; then it ends silently. The lists
    // and the selection stay as they were.
    if (!edit.done) {
        if (!edit.errorKey.empty())
            showMessageKey(edit.errorKey, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    (kind == TableKind::First ? first_ : second_) = edit.index;
    // fill() selects the index just taken over but sends no signal, so the dialog must be told
    // separately to show the pair.
    fill();
    if (showSelected)
        showSelected();
}

void LoadSpeedPanel::onDelete()
{
    // Only a table down to one key in both lists is refused here. With one load and three speeds
    // the dialog still opens, and the table decides about the chosen key.
    if (access_.count(TableKind::First) <= 1 && access_.count(TableKind::Second) <= 1) {
        showMessageKey(setup_.firstKey == "TireLongSlip" ? "ErDelLSoSA" : "ErDelLoadSp", MsgButtons::Ok,
                       MsgIcon::Error);
        return;
    }
    CDeleteFromComboDlg dlg(setup_.threeD, dialog_);
    dlg.setKinds(setup_.firstKey, setup_.secondKey);
    dlg.loadItemCount = access_.count(TableKind::First);
    dlg.speedItemCount = access_.count(TableKind::Second);
    dlg.currentLoad = displayValue(TableKind::First, access_.key(TableKind::First, first_));
    dlg.currentSpeed = displayValue(TableKind::Second, access_.key(TableKind::Second, second_));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const TableKind kind = dlg.isLoad ? TableKind::First : TableKind::Second;
    // Nothing is stored first: the pair on show belongs to the selected key of either list, so it
    // goes with whichever key is removed.
    const TableEdit edit = access_.remove(kind, index(kind));
    if (!edit.done) {
        if (!edit.errorKey.empty())
            showMessageKey(edit.errorKey, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    (kind == TableKind::First ? first_ : second_) = edit.index;
    fill();
    if (showSelected)
        showSelected();
}

void LoadSpeedPanel::onEdit()
{
    if (access_.count(TableKind::First) < 1 && access_.count(TableKind::Second) < 1) {
        showMessageKey("ErEditLoaSp", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    CEditTheComboDlg dlg(setup_.threeD, dialog_);
    dlg.setKinds(setup_.firstKey, setup_.secondKey);
    dlg.loadItemCount = access_.count(TableKind::First);
    dlg.speedItemCount = access_.count(TableKind::Second);
    dlg.currentLoad = displayValue(TableKind::First, access_.key(TableKind::First, first_));
    dlg.currentSpeed = displayValue(TableKind::Second, access_.key(TableKind::Second, second_));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const TableKind kind = dlg.isLoad ? TableKind::First : TableKind::Second;
    // The typed number is in display units, while keyText() and the table expect program units.
    const float value = programValue(kind, dlg.value);
    // A value shown as before keeps the key it stood for exactly.
    if (access_.count(kind) > 0 && keyText(kind, value) == keyText(kind, access_.key(kind, index(kind))))
        return;
    // What is on show goes into its pair first, so the values move with their key.
    if (storeShown && !storeShown())
        return;
    // The table returns the index to select after the edit, which is used instead of assuming that
    // the key kept its place.
    const TableEdit edit = access_.edit(kind, index(kind), value, sameShown(kind));
    if (!edit.done) {
        if (!edit.errorKey.empty())
            showMessageKey(edit.errorKey, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    (kind == TableKind::First ? first_ : second_) = edit.index;
    fill();
    if (showSelected)
        showSelected();
}
