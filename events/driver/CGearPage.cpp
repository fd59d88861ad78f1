/*
 * Edits a driver's timed gear shifts, held as two lists (0 transmission, 1 differential) that take
 * turns in the same ten rows of controls. showList fills the rows from the sheet's gear data and
 * notes what it displayed; storeShownList uses those notes to tell edits from untouched values.
 * shownList_ names the list now in the rows, so a store must come before the next showList or the
 * edits are lost. onKillActive validates, stores, sorts and range-checks before the page may be
 * left.
 */
#include "events/driver/CDriverControlsSheet.h"

#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>

using namespace driver;

namespace {

// The position in the array is the shift count, so the index chosen in the count box is stored
// directly: index 3 means three shifts.
const char* const kGearCountKeys[] = {"NumberZero", "NumberOne", "NumberTwo",   "NumberThree",
                                      "NumberFour", "NumberFive", "NumberSix",  "NumberSeven",
                                      "NumberEight", "NumberNine", "NumberTen"};

// The result can be null, so each caller needs a fallback: the unit "sec", the format "%10.3f",
// unconverted times, or no range check at all.
const ResourceNode* gearTimeEntry()
{
    return theResources() ? theResources()->findNode("GearTimeDisplay") : nullptr;
}

}  // namespace

CGearPage::CGearPage(CDriverControlsSheet& sheet)
    : CQelPropertyPage(QString::fromStdString(languageText("GearPage"))), sheet_(sheet)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* tableLabel = new QLabel(QString::fromStdString(languageText("GearTableLabel") + " : "));
    table_ = withControlId(new QComboBox, IDC_TABLE);
    top->addRow(tableLabel, table_);
    connectCaption(tableLabel, table_);
    auto* countLabel = new QLabel(QString::fromStdString(languageText("GearShiftCountLabel") + " : "));
    count_ = withControlId(new QComboBox, IDC_COUNT);
    top->addRow(countLabel, count_);
    connectCaption(countLabel, count_);
    layout->addLayout(top);
    auto* rows = new QGridLayout;
    const ResourceNode* entry = gearTimeEntry();
    const std::string unit = entry && entry->unitName() ? *entry->unitName() : std::string("sec");
    rows->addWidget(new QLabel(QString::fromStdString(languageText("GearTimeHeading") + " (" + unit + ")")), 0, 1);
    rows->addWidget(new QLabel(QString::fromStdString(languageText("GearSelectionHeading"))), 0, 2);
    for (int k = 0; k < 10; ++k) {
        auto* number = new QLabel(QString::number(k + 1));
        // Ids run on from the first row's, so the fourth row (k = 3) has IDC_TIME1 + 3 and
        // IDC_GEAR1 + 3; both ranges need ten consecutive values.
        times_[k] = withControlId(new QLineEdit, IDC_TIME1 + k);
        gears_[k] = withControlId(new QComboBox, IDC_GEAR1 + k);
        times_[k]->setAccessibleName(QStringLiteral("Shift %1 time").arg(k + 1));
        gears_[k]->setAccessibleName(QStringLiteral("Shift %1 gear").arg(k + 1));
        rows->addWidget(number, k + 1, 0);
        rows->addWidget(times_[k], k + 1, 1);
        rows->addWidget(gears_[k], k + 1, 2);
    }
    layout->addLayout(rows);
    layout->addStretch(1);
    // activated fires only for a user's choice, so code that calls setCurrentIndex on table_ must
    // also call showList. currentIndexChanged, used for the count, fires for changes made in code
    // too, hence its check of filling_.
    connect(table_, QOverload<int>::of(&QComboBox::activated), this, &CGearPage::onTableChosen);
    connect(count_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (!filling_)
            enableRows(index);
    });
}

// Returns a pointer into the sheet's own gear data, so writes through it take effect there at
// once. A list number other than 1 means the transmission.
GearShift* CGearPage::shiftsOf(int list)
{
    CaGearData& g = sheet_.controls().gear;
    return list == 1 ? g.diffShifts : g.shifts;
}

int32_t& CGearPage::countOf(int list)
{
    CaGearData& g = sheet_.controls().gear;
    return list == 1 ? g.numDiffShifts : g.numShifts;
}

// The gears on offer depend on the list, so the boxes are refilled whenever a list is shown. A
// refilled box stands on index 0, or on -1 if there are no keys.
void CGearPage::fillGearChoices(int list)
{
    const VeDrivetrain& d = sheet_.vehicle().drivetrain;
    const std::vector<std::string> keys = list == 1 ? differentialGearKeys(d) : transmissionGearKeys(d);
    for (QComboBox* gear : gears_) {
        gear->clear();
        for (const std::string& key : keys)
            gear->addItem(QString::fromStdString(languageText(key)));
    }
}

void CGearPage::enableRows(int count)
{
    for (int k = 0; k < 10; ++k) {
        times_[k]->setEnabled(k < count);
        gears_[k]->setEnabled(k < count);
    }
}

void CGearPage::showList(int list)
{
    filling_ = true;
    shownList_ = list;
    fillGearChoices(list);
    // A stored count of 12 shows as 10 and one of -1 as 0. enableRows is called directly because
    // the count box's signal is ignored while filling_ is set.
    const int32_t count = std::clamp<int32_t>(countOf(list), 0, 10);
    count_->setCurrentIndex(count);
    enableRows(count);
    const ResourceNode* entry = gearTimeEntry();
    const std::string format = entry ? fieldFormat(*entry) : std::string("%10.3f");
    const GearShift* shifts = shiftsOf(list);
    for (int k = 0; k < 10; ++k) {
        const float display = entry ? entry->convert(shifts[k].time, 1) : shifts[k].time;
        times_[k]->setText(QString::fromStdString(formatNumber(format, display)).trimmed());
        const int gear = shifts[k].gear;
        gears_[k]->setCurrentIndex(gear >= 0 && gear < gears_[k]->count() ? gear : 0);
        // Taken from the controls after filling, so this is the rounded text. With the fallback
        // format 1.23456 shows as 1.235, and an untouched row must not turn the stored time into
        // 1.235.
        shownTimes_[k] = times_[k]->text();
        shownGears_[k] = gears_[k]->currentIndex();
    }
    filling_ = false;
}

// Writes to the list named by shownList_, not to the one selected in table_, which has already
// changed when onTableChosen calls this. It refuses nothing; onKillActive makes its checks
// beforehand.
bool CGearPage::storeShownList()
{
    const ResourceNode* entry = gearTimeEntry();
    GearShift* shifts = shiftsOf(shownList_);
    countOf(shownList_) = std::max(count_->currentIndex(), 0);
    const int inForce = countOf(shownList_);
    for (int k = 0; k < 10; ++k) {
        // A time that is no number is never taken as 0: the shift keeps its time (leaving the
        // page refuses the text). A time left as shown keeps its exact value.
        double typed = 0.0;
        if (times_[k]->text() != shownTimes_[k] && readFieldNumber(times_[k]->text(), typed)) {
            const float display = static_cast<float>(typed);
            shifts[k].time = entry ? entry->convert(display, 0) : display;
        }
        // A gear left as shown keeps its index, unless the shift is in force with an index its
        // list lacks (shown as the first gear, and stored so); a row without a chosen gear keeps
        // the first gear rather than an index outside the list.
        const int chosen = std::max(gears_[k]->currentIndex(), 0);
        // With three shifts in force and six gears, a stored index 9 in row k = 1 is shown as 0
        // and counts as unedited, yet 0 is stored because the shift is in use. In row k = 5 the 9
        // would stay.
        const bool valid = shifts[k].gear >= 0 && shifts[k].gear < gears_[k]->count();
        if (chosen != shownGears_[k] || (k < inForce && !valid))
            shifts[k].gear = chosen;
    }
    return true;
}

void CGearPage::onSetActive()
{
    filling_ = true;
    CaGearData& g = sheet_.controls().gear;
    const bool differential = differentialOffered(sheet_.vehicle().drivetrain);
    table_->clear();
    table_->addItem(QString::fromStdString(languageText("TransmissionLabel")));
    if (differential)
        table_->addItem(QString::fromStdString(languageText("DifferentialLabel")));
    // A differential list without a differential to shift shows the transmission.
    if (g.tableShown != 0 && !(g.tableShown == 1 && differential))
        g.tableShown = 0;
    table_->setCurrentIndex(g.tableShown);
    count_->clear();
    for (const char* key : kGearCountKeys)
        count_->addItem(QString::fromStdString(languageText(key)));
    filling_ = false;
    showList(g.tableShown);
    sheet_.enableRowButtons(false, false);
}

void CGearPage::onTableChosen(int index)
{
    if (filling_)
        return;
    storeShownList();
    sheet_.controls().gear.tableShown = index == 1 ? 1 : 0;
    showList(sheet_.controls().gear.tableShown);
}

bool CGearPage::onKillActive()
{
    if (!gearApplicable(sheet_.vehicle(), sheet_.header()))
        return true;
    // The range check below moves table_ through the lists, so the user's selection is kept here
    // and restored at the end.
    const int noted = std::max(table_->currentIndex(), 0);
    // Every shift in use needs a gear of its list.
    for (int k = 0; k < count_->currentIndex(); ++k)
        if (gears_[k]->currentIndex() < 0) {
            showMessage(formatText(languageText("ErGearNotChosen"), k + 1));
            gears_[k]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    // Every time shown must be a number before any is stored.
    for (int k = 0; k < 10; ++k) {
        double typed = 0.0;
        const ResourceNode* entry = gearTimeEntry();
        if (!takeFieldNumber(times_[k], QString::fromStdString(entry ? entry->realName() : "Time"), typed))
            return false;
    }
    storeShownList();
    const bool differential = differentialOffered(sheet_.vehicle().drivetrain);
    // Both results are computed before either is tested, so a duplicate in the transmission list
    // does not keep the differential list from being sorted.
    const bool transDuplicate = sortShifts(shiftsOf(0), countOf(0));
    const bool diffDuplicate = differential && sortShifts(shiftsOf(1), countOf(1));
    if (diffDuplicate || transDuplicate) {
        const int list = diffDuplicate ? 1 : 0;
        table_->setCurrentIndex(list);
        sheet_.controls().gear.tableShown = list;
        showList(list);
        showMessage(languageText(diffDuplicate ? "ErGearTimesDiff" : "ErGearTimesTrans"));
        return false;
    }
    // Ranges of all ten rows of each list, in display units.
    const ResourceNode* entry = gearTimeEntry();
    // Each list is shown in turn and its texts are read back, so the tested value is the rounded
    // one the user sees, already in display units.
    for (int list = 0; entry && list <= (differential ? 1 : 0); ++list) {
        table_->setCurrentIndex(list);
        showList(list);
        for (int k = 0; k < 10; ++k) {
            double value = 0.0;
            readFieldNumber(times_[k]->text(), value);
            if (checkFieldRange(value, *entry) != 0) {
                sheet_.controls().gear.tableShown = list;
                // The offending row may lie beyond the shift count and be disabled, and a disabled
                // field cannot take the focus.
                times_[k]->setEnabled(true);
                times_[k]->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    sheet_.controls().gear.tableShown = noted;
    table_->setCurrentIndex(noted);
    // Refills the rows even if this list was selected all along, since sorting may have moved its
    // shifts.
    showList(noted);
    sheet_.rememberPage(windowTitle());
    return true;
}

bool CGearPage::onApply()
{
    return true;
}
