/*
 * Edits the vehicle's belts one at a time in the working copy work_, turning stored values into
 * box texts and back. The constructor builds the boxes and calls showBelt, which fills them and
 * remembers each text; readShownBelt later compares against those texts so that untouched values
 * are not rounded. Choosing from a list and pressing OK both run readShownBelt before the belt
 * changes. slots_, shownValues_ and shownTexts_ must therefore describe the same belt whenever the
 * boxes are read. OK then checks ranges on the working copy, showing belts in turn as it goes.
 */
#include "editors/chassis/dialogs/CBeltRestraintsDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using BA = BeltAnchors;

// Indexed by column first, then row. The ids do not run on within a column, so they have to be
// looked up: the left column goes from 1597 to 1543, while 1598 is already the right column's
// first box.
const int kBeltEdits[BA::kColumns][BA::kRows] = {
    {1591, 1592, 1593, 1594, 1595, 1596, 1597, 1543, 1544},
    {1598, 1599, 1600, 1601, 1602, 1603, 1542, 1545, 1546},
};
const int kBeltLabels[BA::kRows] = {2057, 2058, 2059, 2060, 2061, 2062, 2063, 2064, 2065};

// Null without loaded resources. The callers then work in program units: the box shows the raw
// number, a typed number is taken unconverted, and the range check passes the box over.
const ResourceNode* beltEntry(int row, int column)
{
    return theResources() ? theResources()->findNode(BA::rowKey(row, column)) : nullptr;
}

QString beltCaption(int row)
{
    const ResourceNode* entry = beltEntry(row, 0);
    if (!entry)
        return QString::fromStdString(languageText(BA::rowKey(row, 0))) + QStringLiteral(" :");
    const std::string unit = entry->unitName().value_or(std::string());
    // The first three rows are the coordinates under one entry, so the unit stands in row 0 alone
    // and rows 1 and 2 carry just their component's name. The left column's entry captions both
    // columns.
    if (row == 0)
        return QString::fromStdString(entry->text + " (" + unit + ") - " + entry->componentNames[0] + " : ");
    if (row < 3)
        return QString::fromStdString(entry->componentNames[size_t(row)] + " : ");
    // The linear stretch rate's caption ends with a blank, the others without.
    return QString::fromStdString(entry->text + " (" + unit + (row == 3 ? ") : " : ") :"));
}

// The value in display units as its box shows it (rounded by the entry's format).
QString beltBoxText(int row, int column, float programValue)
{
    const ResourceNode* entry = beltEntry(row, column);
    if (!entry)
        return QString::number(programValue);
    // The 1 converts to display units; readShownBelt passes 0 for the way back. Padding from the
    // format is trimmed here so that the remembered text is exactly what the box holds.
    return QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(programValue, 1))).trimmed();
}

// The check order: the left x, y, z, the right x, y, z, then each webbing row left and right.
struct BeltBox {
    int column, row;
};
// With nine rows this gives 18 boxes: six coordinates, then (0,3), (1,3), (0,4), (1,4) and so on
// as column and row. firstRefusedField stops at the first failure, so this order decides which box
// the user is sent to.
std::vector<BeltBox> beltCheckOrder()
{
    std::vector<BeltBox> order;
    for (int column = 0; column < BA::kColumns; ++column)
        for (int row = 0; row < 3; ++row)
            order.push_back({column, row});
    for (int row = 3; row < BA::kRows; ++row)
        for (int column = 0; column < BA::kColumns; ++column)
            order.push_back({column, row});
    return order;
}

}  // namespace

// Gives 0 for a column or row outside the table; no box has that id.
int CBeltRestraintsDlg::editOf(int column, int row)
{
    return column >= 0 && column < BA::kColumns && row >= 0 && row < BA::kRows ? kBeltEdits[column][row] : 0;
}

int CBeltRestraintsDlg::labelOf(int row)
{
    return row >= 0 && row < BA::kRows ? kBeltLabels[row] : 0;
}

CBeltRestraintsDlg::CBeltRestraintsDlg(const VeBeltRestraints& record, const std::string& vehicleName,
                                       const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent), work_(record), offset_(offset), slots_(0)
{
    // count and numParts hold the index of the seat and belt last shown, as onOk writes them, not
    // amounts. The belt is looked up under the slot settled on for the seat, so the raw count does
    // not index belts.
    const SlotChoice seat = shownSlot(record.count, kSeatPositions);
    const SlotChoice belt = shownSlot(record.belts[seat.slot].numParts, kBeltsPerSeat);
    slots_ = SlotSwitch(beltSlot(seat.slot, belt.slot));

    setWindowTitle(QString::fromStdString(languageText("VehBeltDataTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    auto* seatLabel = withControlId(new QLabel(QStringLiteral("Seat Position : ")), IDC_SEAT_LABEL);
    auto* seatList = withControlId(new QComboBox, IDC_SEAT);
    for (int s = 0; s < kSeatPositions; ++s)
        seatList->addItem(QString::fromLatin1(beltSeatText(s)));
    auto* beltLabel = withControlId(new QLabel(QStringLiteral("Belt Section : ")), IDC_BELT_LABEL);
    auto* beltList = withControlId(new QComboBox, IDC_BELT);
    for (int b = 0; b < kBeltsPerSeat; ++b)
        beltList->addItem(QString::fromLatin1(beltText(b)));
    lists->addWidget(seatLabel, 0, 0, Qt::AlignRight);
    lists->addWidget(seatList, 0, 1);
    lists->addWidget(beltLabel, 1, 0, Qt::AlignRight);
    lists->addWidget(beltList, 1, 1);
    lists->setColumnStretch(2, 1);
    connectCaption(seatLabel, seatList);
    connectCaption(beltLabel, beltList);
    layout->addLayout(lists);

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->addWidget(withControlId(new QCheckBox(QStringLiteral("Device Installed")), IDC_INSTALLED), 0, 0, 1, 3);
    grid->addWidget(withControlId(new QLabel(QStringLiteral("Left")), IDC_LEFT_HEADER), 1, 1, Qt::AlignCenter);
    grid->addWidget(withControlId(new QLabel(QStringLiteral("Right")), IDC_RIGHT_HEADER), 1, 2, Qt::AlignCenter);
    for (int row = 0; row < BA::kRows; ++row) {
        auto* label = withControlId(new QLabel(beltCaption(row)), kBeltLabels[row]);
        grid->addWidget(label, row + 2, 0, Qt::AlignRight);
        for (int column = 0; column < BA::kColumns; ++column) {
            auto* edit = withControlId(new QLineEdit, kBeltEdits[column][row]);
            edit->setAlignment(Qt::AlignRight);
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000000.000")));
            grid->addWidget(edit, row + 2, column + 1);
            if (column == 0)
                connectCaption(label, edit);
        }
    }
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // activated comes from the user's choice and not from setCurrentIndex, so moving the lists in
    // code does not start another switch.
    connect(seatList, QOverload<int>::of(&QComboBox::activated), this, &CBeltRestraintsDlg::onListChosen);
    connect(beltList, QOverload<int>::of(&QComboBox::activated), this, &CBeltRestraintsDlg::onListChosen);
    connect(control<QCheckBox>(IDC_INSTALLED), &QCheckBox::toggled, this, &CBeltRestraintsDlg::onInstalled);
    // A stored seat or belt past its list shows the first, and says so.
    if (seat.outOfRange)
        showMessage(formatText(languageText("WrSeatPositionShown"), record.count), MsgButtons::Ok, MsgIcon::Warning);
    else if (belt.outOfRange)
        showMessage(formatText(languageText("WrBeltShown"), record.belts[seat.slot].numParts), MsgButtons::Ok,
                    MsgIcon::Warning);
    // Runs last because it looks up the boxes by id, and they must all exist by then.
    showBelt(slots_.shown());
}

// A slot counts belts seat by seat: with two belts to a seat, slot 5 is belt 1 of seat 2. The
// result refers into work_, so writing to it changes the working copy.
VeBeltPart& CBeltRestraintsDlg::beltOf(int slot)
{
    return work_.belts[slot / kBeltsPerSeat].parts[slot % kBeltsPerSeat];
}

// Does not touch slots_: a caller that changes belts must call switchTo first, or the next
// readShownBelt would write these boxes into the previous belt.
void CBeltRestraintsDlg::showBelt(int slot)
{
    // The leading :: is needed because the member shownBelt() hides the free function of the same
    // name.
    shownValues_ = ::shownBelt(beltOf(slot), offset_);
    {
        const QSignalBlocker quietSeat(control<QComboBox>(IDC_SEAT));
        const QSignalBlocker quietBelt(control<QComboBox>(IDC_BELT));
        control<QComboBox>(IDC_SEAT)->setCurrentIndex(slot / kBeltsPerSeat);
        control<QComboBox>(IDC_BELT)->setCurrentIndex(slot % kBeltsPerSeat);
    }
    control<QCheckBox>(IDC_INSTALLED)->setChecked(shownValues_.installed);
    for (int column = 0; column < BA::kColumns; ++column)
        for (int row = 0; row < BA::kRows; ++row) {
            shownTexts_[column][row] = beltBoxText(row, column, shownValues_.values[column][row]);
            control<QLineEdit>(kBeltEdits[column][row])->setText(shownTexts_[column][row]);
        }
    // Called directly because toggled is not emitted when the new belt has the same installed
    // state as the one before.
    onInstalled();
}

// Only greys the captions and boxes. Their texts stay, and readShownBelt still reads them for a
// belt that is not installed.
void CBeltRestraintsDlg::onInstalled()
{
    const bool on = control<QCheckBox>(IDC_INSTALLED)->isChecked();
    for (int row = 0; row < BA::kRows; ++row) {
        control(kBeltLabels[row])->setEnabled(on);
        for (int column = 0; column < BA::kColumns; ++column)
            control(kBeltEdits[column][row])->setEnabled(on);
    }
    control(IDC_LEFT_HEADER)->setEnabled(on);
    control(IDC_RIGHT_HEADER)->setEnabled(on);
}

// Collects everything in local copies and assigns the belt at the end, so a box without a number
// leaves the working copy as it was.
bool CBeltRestraintsDlg::readShownBelt()
{
    // Starts from the unrounded values behind the texts; a box skipped below passes its value on
    // from here.
    BeltValues values = shownValues_;
    values.installed = control<QCheckBox>(IDC_INSTALLED)->isChecked();
    for (int column = 0; column < BA::kColumns; ++column)
        for (int row = 0; row < BA::kRows; ++row) {
            auto* edit = control<QLineEdit>(kBeltEdits[column][row]);
            // A value left as it was shown keeps its stored bytes.
            if (edit->text() == shownTexts_[column][row])
                continue;
            const QString name = plainCaption(control<QLabel>(kBeltLabels[row])->text()) + QStringLiteral(" - ") +
                                 control<QLabel>(column == 0 ? IDC_LEFT_HEADER : IDC_RIGHT_HEADER)->text();
            double typed = 0;
            if (!takeFieldNumber(edit, name, typed))
                return false;
            const ResourceNode* entry = beltEntry(row, column);
            values.values[column][row] =
                entry ? entry->convert(static_cast<float>(typed), 0) : static_cast<float>(typed);
        }
    VeBeltPart& belt = beltOf(slots_.shown());
    // Starts as the stored belt, so whatever storeBelt does not write keeps its old value.
    VeBeltPart stored = belt;
    storeBelt(stored, values, offset_);
    // Coordinates not retyped keep their stored bytes exactly.
    for (int column = 0; column < BA::kColumns; ++column) {
        // Coordinates go through offset_ when shown and again when stored, and float arithmetic
        // need not return the same bits: 0.1 with 1000 added and taken off again comes back as
        // about 0.09998. That is why skipping the box above is not enough for them.
        const int anchor = BA::anchorOfColumn(column);
        for (int axis = 0; axis < 3; ++axis)
            if (control<QLineEdit>(kBeltEdits[column][axis])->text() == shownTexts_[column][axis])
                stored.anchors[anchor].point[axis] = belt.anchors[anchor].point[axis];
    }
    belt = stored;
    return true;
}

void CBeltRestraintsDlg::onListChosen()
{
    const int seat = control<QComboBox>(IDC_SEAT)->currentIndex();
    const int belt = control<QComboBox>(IDC_BELT)->currentIndex();
    if (seat < 0 || seat >= kSeatPositions || belt < 0 || belt >= kBeltsPerSeat)
        return;
    const int slot = beltSlot(seat, belt);
    // Choosing the belt already shown must not refill the boxes, which would drop what was typed.
    if (slot == slots_.shown())
        return;
    // What was typed is kept unchecked; OK checks it.
    if (!readShownBelt()) {
        // readShownBelt refused a box of the belt still on display, so both lists go back to that
        // belt.
        const QSignalBlocker quietSeat(control<QComboBox>(IDC_SEAT));
        const QSignalBlocker quietBelt(control<QComboBox>(IDC_BELT));
        control<QComboBox>(IDC_SEAT)->setCurrentIndex(shownSeat());
        control<QComboBox>(IDC_BELT)->setCurrentIndex(shownBelt());
        return;
    }
    slots_.switchTo(slot);
    showBelt(slot);
}

// Reads the working copy and not the boxes, so readShownBelt has to run first for the belt on
// display.
int CBeltRestraintsDlg::firstRefusedField(int slot)
{
    const BeltValues values = ::shownBelt(beltOf(slot), offset_);
    for (const BeltBox& box : beltCheckOrder()) {
        const ResourceNode* entry = beltEntry(box.row, box.column);
        if (!entry)
            continue;
        // The value is checked as the user sees it. With a three-decimal format, 10.0004 counts as
        // 10 and passes a limit of 10, so no message complains about a number that looks right.
        const double shown =
            roundByFormat(fieldFormat(*entry), entry->convert(values.values[box.column][box.row], 1));
        if (checkCoordRange(shown, *entry, BA::rowComponent(box.row, box.column)))
            return kBeltEdits[box.column][box.row];
    }
    return 0;
}

bool CBeltRestraintsDlg::onOk()
{
    if (!readShownBelt())
        return false;
    // Every belt shown that is installed now, each shown while it is checked so that a message
    // stands over the belt it speaks of; the first refused stays with its box focused.
    const int userSlot = slots_.shown();
    for (int slot : beltSlotsToCheck(work_, slots_)) {
        // The belt on display is not refilled, as its boxes were just read.
        if (slot != slots_.shown()) {
            slots_.switchTo(slot);
            showBelt(slot);
        }
        if (const int refused = firstRefusedField(slot)) {
            control(refused)->setFocus();
            return false;
        }
    }
    // The checks may have moved slots_ to another belt. It goes back to the user's belt without
    // refilling the boxes, since the dialog is about to close.
    if (slots_.shown() != userSlot)
        slots_.switchTo(userSlot);
    // The belt the user had on display is recorded for the next opening: with two belts to a seat,
    // slot 5 is stored as count 2 and numParts 1.
    work_.count = userSlot / kBeltsPerSeat;
    work_.belts[work_.count].numParts = userSlot % kBeltsPerSeat;
    return true;
}
