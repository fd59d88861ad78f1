/*
 * Edits a working copy of the airbag record, one seat's slot at a time, through boxes driven by
 * tables indexed by field number. showSeat fills the boxes and remembers their texts;
 * readShownSeat uses these to tell retyped values from untouched ones and stores the slot back. A
 * change of seat runs the read, the switch and the display in that order. OK reads the boxes and
 * then walks the seats to be checked, displaying each one before its values are tested against
 * their ranges.
 */
#include "editors/chassis/dialogs/CAirBagDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The position in this table is the field number, shared with kBagLabels, airbagField() and the
// slot's values array, so the orders must agree. The ids do not run on: field 12 is 1581 and field
// 13 is 1549, so an id cannot be worked out from a field number.
const int kBagEdits[kAirbagFields] = {1569, 1570, 1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578, 1579,
                                   1580, 1581, 1549, 1550, 1548, 1547, 1583, 1584, 1585, 1586, 1587};
// Skips 2045, which belongs to the caption of the contact surface list.
const int kBagLabels[kAirbagFields] = {2032, 2033, 2034, 2035, 2036, 2037, 2038, 2039, 2040, 2041, 2042,
                                    2043, 2044, 2046, 2047, 2048, 2049, 2050, 2051, 2052, 2053, 2054};
// The fields of the first group (with the box): the deployment point; the rest in two columns.
constexpr int kBagSecondColumn = 13;

// Null without resources or without a matching entry; the value is then shown and stored
// unconverted and is not range-checked.
const ResourceNode* bagEntry(int field)
{
    return theResources() ? theResources()->findNode(airbagField(field).key) : nullptr;
}

// Coordinates share an entry, so the first one carries the common text and unit and the others
// just their component name. A component below 0 marks a single value with an ordinary caption.
QString bagCaption(int field)
{
    const ResourceNode* entry = bagEntry(field);
    const int component = airbagField(field).component;
    if (!entry)
        return QString::fromStdString(languageText(airbagField(field).key)) + QStringLiteral(" :");
    if (component < 0)
        return fieldCaption(*entry);
    if (component == 0)
        return QString::fromStdString(entry->text + " (" + entry->unitName().value_or(std::string()) +
                                      ") - " + entry->componentNames[0] + " : ");
    return QString::fromStdString(entry->componentNames[size_t(component)] + " : ");
}

// The value in display units as its box shows it (rounded by the entry's format).
QString bagText(int field, float programValue)
{
    const ResourceNode* entry = bagEntry(field);
    if (!entry)
        return QString::number(programValue);
    // Direction 1 of convert leads to display units; readShownSeat uses 0 for the way back.
    return QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(programValue, 1))).trimmed();
}

}  // namespace

// A field number outside the table gives 0 instead of reading past its end.
int CAirBagDlg::editOf(int field)
{
    return field >= 0 && field < kAirbagFields ? kBagEdits[field] : 0;
}

int CAirBagDlg::labelOf(int field)
{
    return field >= 0 && field < kAirbagFields ? kBagLabels[field] : 0;
}

// The record's count is used as the index of the seat to open with, not as a number of bags; onOk
// writes the shown seat back into it.
CAirBagDlg::CAirBagDlg(const VeAirbags& record, const std::string& vehicleName, const VeContactSurfaces& surfaces,
                       const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent),
      work_(record),
      offset_(offset),
      slots_(shownSlot(record.count, kSeatPositions).slot),
      surfaceNames_(contactSurfaceNames(surfaces))
{
    setWindowTitle(QString::fromStdString(languageText("VehAirbagDataTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* seatLabel = withControlId(new QLabel(QStringLiteral("Seat Position : ")), IDC_SEAT_LABEL);
    auto* seat = withControlId(new QComboBox, IDC_SEAT);
    for (int s = 0; s < kSeatPositions; ++s)
        seat->addItem(QString::fromStdString(airbagSeatText(s)));
    top->addWidget(seatLabel);
    top->addWidget(seat, 1);
    top->addStretch(1);
    connectCaption(seatLabel, seat);
    layout->addLayout(top);

    // Gives label and box their ids from the two tables, which is how showSeat, onInstalled and
    // readShownSeat find them again.
    auto addRow = [this](QFormLayout* form, int field) {
        auto* label = withControlId(new QLabel(bagCaption(field)), kBagLabels[field]);
        auto* edit = withControlId(new QLineEdit, kBagEdits[field]);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.000")));
        form->addRow(label, edit);
        connectCaption(label, edit);
    };
    auto* pointGroup = new QGroupBox;
    auto* pointLayout = new QVBoxLayout(pointGroup);
    pointLayout->addWidget(withControlId(new QCheckBox(QStringLiteral("Device Installed")), IDC_INSTALLED));
    auto* pointForm = new QFormLayout;
    pointForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (int field = 0; field < 3; ++field)
        addRow(pointForm, field);
    pointLayout->addLayout(pointForm);
    layout->addWidget(pointGroup);

    auto* valueGroup = new QGroupBox;
    auto* valueLayout = new QVBoxLayout(valueGroup);
    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    // Fields 3 to 12 go to the left column and 13 to 21 to the right, ten and nine rows.
    for (int field = 3; field < kAirbagFields; ++field)
        addRow(field < kBagSecondColumn ? left : right, field);
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    valueLayout->addLayout(columns);
    auto* surfaceRow = new QHBoxLayout;
    auto* surfaceLabel =
        withControlId(new QLabel(QStringLiteral("Backside Contact Surface : ")), IDC_SURFACE_LABEL);
    auto* surface = withControlId(new QComboBox, IDC_SURFACE);
    surface->setEditable(true);
    // Text typed into the editable list stays in its edit line and does not become a new item.
    surface->setInsertPolicy(QComboBox::NoInsert);
    surface->lineEdit()->setMaxLength(int(kBacksideSurfaceLimit));
    surfaceRow->addWidget(surfaceLabel);
    surfaceRow->addWidget(surface, 1);
    connectCaption(surfaceLabel, surface);
    valueLayout->addLayout(surfaceRow);
    layout->addWidget(valueGroup);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // The backing surface can be chosen only on a vehicle that has contact surfaces.
    surfaceLabel->setEnabled(!surfaceNames_.empty());
    surface->setEnabled(!surfaceNames_.empty());

    connect(seat, QOverload<int>::of(&QComboBox::activated), this, &CAirBagDlg::onSeatChosen);
    connect(control<QCheckBox>(IDC_INSTALLED), &QCheckBox::toggled, this, &CAirBagDlg::onInstalled);
    // A stored seat past the nine shows the first, and says so.
    if (shownSlot(record.count, kSeatPositions).outOfRange)
        showMessage(formatText(languageText("WrSeatPositionShown"), record.count), MsgButtons::Ok, MsgIcon::Warning);
    // Runs after the rows and lists are built, since it looks the controls up by id, and it also
    // sets the first enabled state.
    showSeat(slots_.shown());
}

// Replaces what the boxes hold, so readShownSeat has to come first wherever typed text must
// survive.
void CAirBagDlg::showSeat(int seat)
{
    shownValues_ = shownAirbag(work_.airbags[seat], offset_);
    {
        const QSignalBlocker quiet(control<QComboBox>(IDC_SEAT));
        control<QComboBox>(IDC_SEAT)->setCurrentIndex(seat);
    }
    control<QCheckBox>(IDC_INSTALLED)->setChecked(shownValues_.installed);
    for (int field = 0; field < kAirbagFields; ++field) {
        // The exact text put into the box is remembered, because comparing texts is how an edit is
        // recognised later.
        shownTexts_[field] = bagText(field, shownValues_.values[field]);
        control<QLineEdit>(kBagEdits[field])->setText(shownTexts_[field]);
    }
    auto* surface = control<QComboBox>(IDC_SURFACE);
    surface->clear();
    for (const std::string& name : surfaceNames_)
        surface->addItem(QString::fromStdString(name));
    // The stored name is turned into a list position. A negative one means no selection, and the
    // edit line is then blanked to match.
    const int item = backsideSurfaceItem(surfaceNames_, shownValues_.surface);
    surface->setCurrentIndex(item);
    if (item < 0)
        surface->setEditText(QString());
    // Taken after the list and its edit line are final, so that an unchanged choice compares equal
    // in readShownSeat.
    shownSurface_ = surface->currentText();
    // Needed even though toggled is connected: two seats with the same installed state cause no
    // signal.
    onInstalled();
}

// Follows the check box for the 22 values. The contact surface list is left out, as its state was
// settled in the constructor by whether the vehicle has such surfaces.
void CAirBagDlg::onInstalled()
{
    const bool on = control<QCheckBox>(IDC_INSTALLED)->isChecked();
    for (int field = 0; field < kAirbagFields; ++field) {
        control(kBagEdits[field])->setEnabled(on);
        control(kBagLabels[field])->setEnabled(on);
    }
}

// Returns false at the first entry that is no number, before the slot in work_ is assigned, so a
// seat is never half stored.
bool CAirBagDlg::readShownSeat()
{
    const int seat = slots_.shown();
    // Fields not retyped keep the shown values at full precision instead of being read back from
    // rounded text.
    AirbagSlot values = shownValues_;
    values.installed = control<QCheckBox>(IDC_INSTALLED)->isChecked();
    for (int field = 0; field < kAirbagFields; ++field) {
        auto* edit = control<QLineEdit>(kBagEdits[field]);
        // A value left as it was shown keeps its stored bytes.
        if (edit->text() == shownTexts_[field])
            continue;
        double typed = 0;
        if (!takeFieldNumber(edit, plainCaption(control<QLabel>(kBagLabels[field])->text()), typed))
            return false;
        const ResourceNode* entry = bagEntry(field);
        values.values[field] = entry ? entry->convert(static_cast<float>(typed), 0) : static_cast<float>(typed);
    }
    values.surface = control<QComboBox>(IDC_SURFACE)->currentText().toStdString();
    // The slot is changed in a copy, which leaves the old coordinates and name in work_ for the
    // two restoring steps below.
    VeAirbag stored = work_.airbags[seat];
    storeAirbag(stored, values, offset_);
    // Coordinates not retyped keep their stored bytes exactly, and so does a backing surface
    // not chosen anew (a stored name the list lacks shows the first item).
    for (int axis = 0; axis < 3; ++axis)
        if (control<QLineEdit>(kBagEdits[axis])->text() == shownTexts_[axis])
            stored.coords[axis] = work_.airbags[seat].coords[axis];
    // The whole name array is copied back, so an untouched choice leaves its bytes as they were,
    // including those after the end of the text.
    if (control<QComboBox>(IDC_SURFACE)->currentText() == shownSurface_)
        std::memcpy(stored.name, work_.airbags[seat].name, sizeof stored.name);
    work_.airbags[seat] = stored;
    return true;
}

void CAirBagDlg::onSeatChosen(int index)
{
    // activated also fires when the current seat is picked again; stopping here leaves the typed
    // text in the boxes.
    if (index == slots_.shown() || index < 0 || index >= kSeatPositions)
        return;
    // What was typed is kept unchecked; OK checks it.
    if (!readShownSeat()) {
        // The list already shows the new seat, so it goes back to the one whose boxes still hold
        // the unreadable entry.
        const QSignalBlocker quiet(control<QComboBox>(IDC_SEAT));
        control<QComboBox>(IDC_SEAT)->setCurrentIndex(slots_.shown());
        return;
    }
    // Must come after the read, which stores into the slot that slots_ reports as shown.
    slots_.switchTo(index);
    showSeat(index);
}

// Reads the slot from work_, not the boxes, so it relies on readShownSeat having run.
int CAirBagDlg::firstRefusedField(int seat)
{
    const AirbagSlot values = shownAirbag(work_.airbags[seat], offset_);
    for (int field = 0; field < kAirbagFields; ++field) {
        const ResourceNode* entry = bagEntry(field);
        if (!entry)
            continue;
        // The value is rounded as its box shows it before the test. With three decimals a stored
        // 2.0004 is checked as 2.000 and passes an upper limit of 2.
        const double shown = roundByFormat(fieldFormat(*entry), entry->convert(values.values[field], 1));
        const int component = airbagField(field).component;
        const int refused =
            component < 0 ? checkFieldRange(shown, *entry) : checkCoordRange(shown, *entry, component);
        if (refused)
            return kBagEdits[field];
    }
    return 0;
}

bool CAirBagDlg::onOk()
{
    if (!readShownSeat())
        return false;
    // Every seat shown whose bag is installed now, each shown while it is checked so that a
    // message stands over the seat it speaks of; the first refused stays with its box focused.
    const int userSeat = slots_.shown();
    for (int seat : airbagSeatsToCheck(work_, slots_)) {
        if (seat != slots_.shown()) {
            slots_.switchTo(seat);
            // Refilling the boxes loses nothing here, because the user's own seat was stored at
            // the start of onOk.
            showSeat(seat);
        }
        if (const int refused = firstRefusedField(seat)) {
            control(refused)->setFocus();
            return false;
        }
    }
    // The loop may end on a different seat; going back makes shownSeat() agree with the seat
    // written to the record.
    if (slots_.shown() != userSeat)
        slots_.switchTo(userSeat);
    work_.count = userSeat;
    return true;
}
