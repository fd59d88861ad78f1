/*
 * Edits airbag settings seat by seat, with one set of widgets shared by the seats. loadAirbag()
 * takes the current seat's values from edit_ into shown_ and the widgets; readAirbag() turns the
 * widgets back into values, which are stored when the user picks another seat or presses OK.
 * seat_, rows_ and shown_ describe the same seat and are refreshed together, so a seat must be
 * read and stored before seat_ moves on.
 */
#include "events/setup/CAirbagRestraintSystemDlg.h"

#include "events/setup/RestraintDialogNumbers.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QString airbagText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

}  // namespace

// The context is moved into context_, so the body must use the member and not the emptied
// parameter.
CAirbagRestraintSystemDlg::CAirbagRestraintSystemDlg(const CaAirbagRestraints& record, contacts::AirbagContext context,
                                                     QWidget* parent)
    : CQelDialog(parent), context_(std::move(context)), edit_(record, contacts::airbagUnitsFromLanguage()),
      units_(contacts::airbagUnitsFromLanguage())
{
    withControlId(this, IDD);
    setWindowTitle(airbagText("EventAirbagsTitle"));
    auto* layout = new QFormLayout(this);
    seats_ = withControlId(new QComboBox, IDC_SEAT);
    // The seat number travels as item data, because a row's position in the box need not equal its
    // seat. onSeatChosen() and selectSeatRow() translate between the two.
    for (const contacts::SeatRow& r : contacts::seatRows(context_.occupants))
        seats_->addItem(QString::fromStdString(r.text), r.seat);
    auto* seatLabel = new QLabel(airbagText("AirbagRestraintsFor"));
    layout->addRow(seatLabel, seats_);
    connectCaption(seatLabel, seats_);
    inUse_ = withControlId(new QCheckBox(QStringLiteral("Device In Use")), IDC_IN_USE);
    layout->addRow(inUse_);
    list_ = withControlId(new QListWidget, IDC_CONTACTS);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setMinimumHeight(fontMetrics().height() * 10);
    auto* listLabel = new QLabel(airbagText("AirbagContacts"));
    layout->addRow(listLabel, list_);
    connectCaption(listLabel, list_);
    autoStart_ = withControlId(new QCheckBox(QStringLiteral("Auto Start")), IDC_AUTO_START);
    layout->addRow(autoStart_);
    // Uses the entry's own caption when the language has it, and otherwise falls back to the plain
    // text under the key.
    const auto caption = [](const ResourceNode* entry, const char* key) {
        return entry ? fieldCaption(*entry) : airbagText(key);
    };
    beginLabel_ = withControlId(new QLabel(caption(units_.beginFill, "AirbagBeginFill")), IDC_BEGIN_LABEL);
    begin_ = withControlId(new QLineEdit, IDC_BEGIN);
    layout->addRow(beginLabel_, begin_);
    connectCaption(beginLabel_, begin_);
    durationLabel_ = withControlId(new QLabel(caption(units_.fillDuration, "AirbagFillDuration")), IDC_DURATION_LABEL);
    duration_ = withControlId(new QLineEdit, IDC_DURATION);
    layout->addRow(durationLabel_, duration_);
    connectCaption(durationLabel_, duration_);
    layout->addRow(makeOkCancel());

    // A negative result means no starting seat was found, and seat 0 is used so that seat_ can
    // still serve as an index.
    const int start = contacts::startingSeat(context_.occupants, context_.selectedId, false);
    seat_ = start >= 0 ? start : 0;
    // Setting the row from code does not call onSeatChosen(), here or later: QComboBox emits
    // activated only for a choice made by the user.
    selectSeatRow(seat_);
    loadAirbag();
    connect(seats_, QOverload<int>::of(&QComboBox::activated), this, &CAirbagRestraintSystemDlg::onSeatChosen);
    connect(inUse_, &QCheckBox::toggled, this, &CAirbagRestraintSystemDlg::onInUse);
    connect(autoStart_, &QCheckBox::toggled, this, &CAirbagRestraintSystemDlg::onAutoStart);
}

// Leaves the box unchanged when the seat has no row.
void CAirbagRestraintSystemDlg::selectSeatRow(int seat)
{
    const int row = seats_->findData(seat);
    if (row >= 0)
        seats_->setCurrentIndex(row);
}

// Rebuilds the list first, then loads the values, because edit_.load() needs the rows of this
// seat. With no occupant in the seat the list stays empty and rows_ keeps its reset map of -1
// entries.
void CAirbagRestraintSystemDlg::loadAirbag()
{
    list_->clear();
    rows_ = contacts::AirbagRows();
    for (auto& segment : rows_.map)
        segment.fill(-1);
    // The seat's first occupant in event order gives the rows.
    for (size_t i = 0; i < context_.occupants.size() && i < context_.contacts.size(); ++i) {
        // occupants and contacts run in parallel by index, hence the double bound on the loop. The
        // break makes the first match win when several occupants share a seat.
        if (context_.occupants[i].location != seat_)
            continue;
        const contacts::AirbagOccupant& o = context_.contacts[i];
        rows_ = contacts::airbagRows(o.ellipsoidCounts);
        // A row without a name shows its number counted from one: with three rows and two names,
        // the last reads 3.
        for (int r = 0; r < rows_.count; ++r)
            list_->addItem(size_t(r) < o.ellipsoidNames.size() ? QString::fromStdString(o.ellipsoidNames[size_t(r)])
                                                               : QString::number(r + 1));
        break;
    }
    shown_ = edit_.load(seat_, rows_);
    for (int r = 0; r < list_->count() && size_t(r) < shown_.selected.size(); ++r)
        list_->item(r)->setSelected(shown_.selected[size_t(r)]);
    {
        // Without the blockers the toggled handlers would run halfway through loading, and
        // onAutoStart() would write the previous seat's texts into the time fields. enableAirbag()
        // is called once at the end instead.
        const QSignalBlocker quietUse(inUse_);
        const QSignalBlocker quietStart(autoStart_);
        inUse_->setChecked(shown_.inUse);
        autoStart_->setChecked(shown_.autoStart);
    }
    begin_->setText(contacts::restraintText(units_.beginFill, shown_.beginFill));
    duration_->setText(contacts::restraintText(units_.fillDuration, shown_.fillDuration));
    // Read back from the widgets, so that later comparisons use exactly the text on display.
    // readAirbag() and onAutoStart() both depend on these two.
    shownBegin_ = begin_->text();
    shownDuration_ = duration_->text();
    enableAirbag();
}

// Starts from shown_, so anything without a widget passes through unchanged. On false, v may be
// partly filled and must be dropped; the second time is not read when the first one fails.
bool CAirbagRestraintSystemDlg::readAirbag(contacts::AirbagValues& v)
{
    v = shown_;
    if (!contacts::readRestraintNumber(begin_, units_.beginFill, shownBegin_, shown_.beginFill, v.beginFill) ||
        !contacts::readRestraintNumber(duration_, units_.fillDuration, shownDuration_, shown_.fillDuration,
                                       v.fillDuration))
        return false;
    v.inUse = inUse_->isChecked();
    v.autoStart = autoStart_->isChecked();
    // Sized by the rows of this seat, not by the loaded selection, so store() gets one flag per
    // row.
    v.selected.assign(size_t(rows_.count), false);
    for (int r = 0; r < list_->count() && r < rows_.count; ++r)
        v.selected[size_t(r)] = list_->item(r)->isSelected();
    return true;
}

// Works in three stages: the vehicle must have an airbag at the seat, the device must be in use,
// and the times additionally need Auto Start off. seat_ must be a valid index into vehicleAirbag.
// A seat without an airbag keeps its tick but has everything greyed.
void CAirbagRestraintSystemDlg::enableAirbag()
{
    const bool has = context_.vehicleAirbag[size_t(seat_)];
    inUse_->setEnabled(has);
    const bool on = has && inUse_->isChecked();
    list_->setEnabled(on);
    autoStart_->setEnabled(on);
    const bool times = on && !autoStart_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(begin_), static_cast<QWidget*>(duration_),
                       static_cast<QWidget*>(beginLabel_), static_cast<QWidget*>(durationLabel_)})
        w->setEnabled(times);
}

// The box already shows the new row when this runs, so a refused move, such as one with an
// unreadable time, has to put the old row back. loadAirbag() takes its seat from seat_, not from
// an argument.
void CAirbagRestraintSystemDlg::onSeatChosen(int row)
{
    const bool moved = contacts::moveToSeat<contacts::AirbagValues>(
        context_.occupants, seat_, seats_->itemData(row).toInt(),
        [this](contacts::AirbagValues& v) { return readAirbag(v); },
        [this](int seat, const contacts::AirbagValues& v) { edit_.store(seat, rows_, v); }, [this] { loadAirbag(); });
    if (!moved)
        selectSeatRow(seat_);
}

void CAirbagRestraintSystemDlg::onInUse()
{
    enableAirbag();
}

// Runs on ticking and on clearing alike, so bad text cannot linger in greyed time fields and block
// a later read.
void CAirbagRestraintSystemDlg::onAutoStart()
{
    // The times go back to what the record holds: typed ones not yet stored are dropped.
    begin_->setText(shownBegin_);
    duration_->setText(shownDuration_);
    enableAirbag();
}

// The numbers are checked before the cannot-store message, and either refusal returns false with
// edit_ unchanged. Seats left earlier are already in edit_, so just the one on display remains to
// be stored.
bool CAirbagRestraintSystemDlg::onOk()
{
    contacts::AirbagValues v;
    if (!readAirbag(v))
        return false;
    if (!context_.cannotStoreKey.empty()) {
        showMessageKey(context_.cannotStoreKey);
        return false;
    }
    edit_.store(seat_, rows_, v);
    return true;
}
