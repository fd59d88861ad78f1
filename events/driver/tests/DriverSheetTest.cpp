// The driver-controls sheet and the tire-terrain page driven through their widgets on the
// offscreen platform: what OK stores into the working copy, what refusals keep open, and the
// page that opens next time.
#include "app/tests/AppTestSupport.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CTireTerrainPage.h"
#include "events/driver/DriverLayer.h"
#include "events/driver/tests/DriverSheetSupport.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "platform/ApplicationProfile.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

using namespace drivertest;
using apptest::ShippedLanguage;

namespace {

// The sheet works on three objects: the event, which says what is accepted and remembers the page,
// the vehicle, and the working copy of the controls that the pages store into. All are new for
// each test, and each sheet is a local of its test, so it is gone before they are.
class DriverSheetTest : public ::testing::Test {
protected:
    // The body runs after the members are constructed, so event already exists here. A test that
    // wants fewer pages changes the vehicle, not the header.
    DriverSheetTest() { acceptEveryControl(event); }

    ShippedLanguage language;
    MessageRecorder messages;
    CalcNode event;
    std::unique_ptr<VehicleNode> car = makeCar();
    CaDriverControls controls;
};

// Throws rather than returning null, so a wrong id or widget type ends the test with the id in the
// message and callers can use the result in the same expression. A GoogleTest ASSERT cannot be
// used in a function that returns a value.
template <typename T>
T* ctl(QWidget* sheet, int id)
{
    T* w = findControl<T>(sheet, id);
    if (!w)
        throw std::runtime_error("no control " + std::to_string(id));
    return w;
}

// The position of a page depends on which pages the vehicle gets: Brake is tab 1 for the car and
// tab 0 for the trailer. A kind without a page yields the page count, which is no valid tab index.
int tabOf(CDriverControlsSheet& sheet, driver::Page kind)
{
    const auto& kinds = sheet.pageKinds();
    return static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

// Row 0 of the grid holds the headings, so the first entry of rows goes to grid row 1. Columns are
// not shifted, and column 0 is the time.
void fill(CEditGrid* grid, const std::vector<std::vector<const char*>>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid->setTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
}

}  // namespace

TEST_F(DriverSheetTest, PagesTitlesAndTheRememberedPage)
{
    {
        // The inner block destroys the sheet, so the next one can learn the page from nothing but
        // the event.
        CDriverControlsSheet sheet(event, *car, controls);
        ASSERT_EQ(sheet.pageCount(), 6);
        EXPECT_EQ(sheet.windowTitle().toStdString(), "Driver Controls : Sedan");
        EXPECT_EQ(event.driverControlsPageTitles,
                  (std::vector<std::string>{"Steer", "Brake", "Throttle", "Gear", "Wheel Data", "Lights"}));
        for (int i = 0; i < sheet.pageCount(); ++i)
            EXPECT_EQ(sheet.tabs()->tabText(i).toStdString(), event.driverControlsPageTitles[i]);
        EXPECT_FALSE(sheet.applyButton()->isVisible());
        ASSERT_TRUE(sheet.setActivePage(3));
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    // The page is remembered in the event and not in the driver controls, so another vehicle of
    // the event meets the same index.
    EXPECT_EQ(event.driverControlsPage, 3);
    {
        CDriverControlsSheet again(event, *car, controls);
        EXPECT_EQ(again.activeIndex(), 3);
    }
    // A trailer of the same event has three pages: it opens on its first.
    auto trailer = makeTrailer();
    CaDriverControls trailerControls;
    // The remembered index 3 does not exist among the trailer's three pages, 0 to 2, so the sheet
    // falls back to 0.
    CDriverControlsSheet sheet(event, *trailer, trailerControls);
    EXPECT_EQ(sheet.pageCount(), 3);
    EXPECT_EQ(sheet.activeIndex(), 0);
    EXPECT_EQ(sheet.tabs()->tabText(0).toStdString(), "Brake");
    // List positions and table kinds differ as soon as a table is not offered. The trailer has no
    // driver and so no pedal table, and the first entry carries kind 1 as its item data.
    auto* list = ctl<QComboBox>(&sheet, CBrakePage::IDC_LIST);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemData(0).toInt(), 1);  // wheel force first, kind 1
}

TEST_F(DriverSheetTest, BrakeTableStoredOnOkAndRefusals)
{
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::Brake));
    auto* list = ctl<QComboBox>(&sheet, CBrakePage::IDC_LIST);
    auto* grid = ctl<CEditGrid>(&sheet, CBrakePage::IDC_GRID);
    // First showing in the event: the pedal table, although the record said friction.
    EXPECT_EQ(list->currentData().toInt(), 0);
    EXPECT_EQ(grid->cols(), 2);
    // Switch to the wheel-force table.
    list->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the test
    // sends it itself. Without it the grid would keep the pedal table.
    QMetaObject::invokeMethod(list, "activated", Q_ARG(int, 1));
    ASSERT_EQ(grid->cols(), 5);
    // Row 0 carries the heading lines followed by the unit in brackets.
    EXPECT_EQ(grid->textMatrix(0, 4).toStdString(), "Axle 2 Left\nForce\n(lb)");
    fill(grid, {{"0.5", "10", "20", "30", "40"}, {"", "", "", "", ""}, {"0.0", "1", "2", "3", "4"}});
    // Out of range in a left column: the range message, the focus in the grid, nothing closed.
    grid->setTextMatrix(3, 4, "-5");
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    // The selected cell moves to the fault: grid row 3, the second filled row, and column 4, axle
    // 2 left.
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 4);
    // Duplicate times.
    messages.clear();
    grid->setTextMatrix(3, 4, "4");
    grid->setTextMatrix(3, 0, "0.5");
    sheet.accept();
    // Rows are named by their place in the grid, so the blank row 2 counts and the equal times are
    // in rows 1 and 3.
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 1, 3));
    // A half-filled row.
    messages.clear();
    grid->setTextMatrix(3, 0, "0.0");
    grid->setTextMatrix(3, 2, "");
    sheet.accept();
    EXPECT_EQ(messages.lastText(), "Row 3 of table has missing entry(ies).");
    // After three refusals the record still has its single starting row, so a refused OK has
    // stored no part of the table.
    EXPECT_TRUE(controls.brakes.table(1).size() == 1 && controls.brakes.table(1)[0].time == 0.0f);
    grid->setTextMatrix(3, 2, "2");
    messages.clear();
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Stored in grid order, the blank row gone, axle 3 zero.
    ASSERT_EQ(controls.brakes.table(1).size(), 2u);
    // The row typed first stays first, although its time of 0.5 is later than the 0.0 of the next.
    EXPECT_EQ(controls.brakes.table(1)[0].time, 0.5f);
    // Grid column 4 is wheels[3], because the time takes column 0. The next element belongs to
    // axle 3, which the car does not have.
    EXPECT_EQ(controls.brakes.table(1)[1].wheels[3], 4.0f);
    EXPECT_EQ(controls.brakes.table(1)[1].wheels[4], 0.0f);
    EXPECT_EQ(controls.brakes.tableInUse, 1);
}

TEST_F(DriverSheetTest, LongTablesFillTheGridWholeAndPasteGrowsRowsOnly)
{
    // 500 rows are more than the 200 a grid has at least, so the grid must be sized from the
    // table.
    controls.steer.allocTable(0, 500);
    for (int i = 0; i < 500; ++i) {
        controls.steer.table(0)[i].time = i * 0.01f;
        controls.steer.table(0)[i].value = 0.001f * i;
    }
    CDriverControlsSheet sheet(event, *car, controls);
    auto* grid = ctl<CEditGrid>(&sheet, CSteerPage::IDC_GRID);
    // One heading row and 500 data rows make 501, and the last record is in grid row 500.
    EXPECT_GE(grid->rows(), 501);
    EXPECT_FALSE(grid->textMatrix(500, 0).isEmpty());
    // A paste of 700 lines at row 1 grows the grid and keeps what it does not overwrite.
    std::string text;
    for (int i = 0; i < 700; ++i)
        text += formatText("%d.0\t1.5\n", i);
    // The paste starts at the selected cell. The text separates columns by tabs and rows by line
    // ends.
    grid->setRowCol(1, 0);
    grid->pasteText(text);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // 700 lines from row 1 with 50 spare rows: 700 + 1 + 50 = 751.
    EXPECT_GE(grid->rows(), 751);
    EXPECT_EQ(grid->textMatrix(700, 0).trimmed().toStdString(), "699.000");
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    // The spare rows have no time and are not stored, so the table has exactly the pasted lines.
    ASSERT_EQ(controls.steer.table(0).size(), 700u);
    EXPECT_FLOAT_EQ(controls.steer.table(0)[699].time, 699.0f);
}

TEST_F(DriverSheetTest, InsertDuplicateRowAndRowButtons)
{
    // An inserted row is placed this much later than the row it copies: 1.0 + 0.25 gives the 1.250
    // expected below.
    event.info.simControls.vehicleTrajectoryStep = 0.25f;
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::Throttle));
    auto* grid = ctl<CEditGrid>(&sheet, CThrottlePage::IDC_GRID);
    auto* list = ctl<QComboBox>(&sheet, CThrottlePage::IDC_LIST);
    EXPECT_EQ(list->count(), 2);  // WOT and tractive
    EXPECT_TRUE(sheet.fillRowButton()->text() == QString::fromStdString(languageText("ColumnOne")));
    // The signal's argument picks the tractive table. Its grid has the time and the right and left
    // wheel of each driven axle, so three columns for a car driven on axle 2.
    QMetaObject::invokeMethod(list, "activated", Q_ARG(int, 1));
    ASSERT_EQ(grid->cols(), 3);  // axle 2 driven
    fill(grid, {{"1.0", "5", "6"}, {"2.0", "7", "8"}});
    grid->setRowCol(1, 1);
    // The cast is not checked at run time. It holds because the throttle page, which has a time
    // table, was made the active one just above.
    auto* page = static_cast<CTimeTablePage*>(sheet.activePage());
    page->insertDuplicateRow();
    EXPECT_EQ(grid->textMatrix(2, 0).trimmed().toStdString(), "1.250");
    EXPECT_EQ(grid->textMatrix(2, 2).toStdString(), "6");
    // The row that moved down keeps its text as typed, "2.0"; just the copy gets a newly formatted
    // time.
    EXPECT_EQ(grid->textMatrix(3, 0).toStdString(), "2.0");
    // Fill row: the selected cell's value in every other column from 1 on.
    grid->setRowCol(3, 1);
    // The value 7 comes from the selected column 1 and goes to column 2. The time in column 0 is
    // not overwritten.
    page->fillRowFromCell();
    EXPECT_EQ(grid->textMatrix(3, 2).toStdString(), "7");
    // A full grid grows by a row.
    const int rows = grid->rows();
    // Every row below the heading is filled, so no blank row is left to take up the shift and the
    // insertion has to add one.
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(r, c, c == 0 ? QString::number(r) + ".0" : QStringLiteral("1"));
    grid->setRowCol(rows - 1, 0);
    page->insertDuplicateRow();
    EXPECT_EQ(grid->rows(), rows + 1);
    // The last row, rows - 1, has its own number as its time, so the copy in the new row is that
    // number plus the step of 0.25.
    EXPECT_EQ(grid->textMatrix(rows, 0).trimmed().toStdString(), formatText("%.3f", (rows - 1) + 0.25));
}

TEST_F(DriverSheetTest, AckermannAndClutchTravelInTheCopy)
{
    CDriverControlsSheet sheet(event, *car, controls);
    auto* ackermann = ctl<QCheckBox>(&sheet, CSteerPage::IDC_ACKERMANN);
    // The sheet is not shown in this test, so isVisible would be false for each control.
    // isVisibleTo tells whether the check box would appear once the sheet does.
    EXPECT_TRUE(ackermann->isVisibleTo(&sheet));
    EXPECT_TRUE(ackermann->isChecked());
    ackermann->setChecked(false);
    // Leaving the steer page is what stores its check box. Until then the change lives in the
    // widget alone.
    sheet.setActivePage(tabOf(sheet, driver::Page::Throttle));
    EXPECT_EQ(controls.options.words[3], 0);  // in the working copy, nowhere else
    auto* clutch = ctl<QCheckBox>(&sheet, CThrottlePage::IDC_CLUTCH);
    // The clutch box is changed on a page that is still open when the sheet is cancelled, so its
    // word in the options keeps the value 1.
    clutch->setChecked(false);
    sheet.reject();
    EXPECT_EQ(controls.options.words[0], 1);  // the clutch was never stored: the page was not left
}

TEST_F(DriverSheetTest, GearsSortedOnLeaveAndDuplicatesRefused)
{
    controls.gear.numShifts = 70;      // damaged counts are held within 0..10
    controls.gear.shifts[0].gear = 40;  // and gears within the list
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::Gear));
    auto* count = ctl<QComboBox>(&sheet, CGearPage::IDC_COUNT);
    // The entries of this list run from 0, so the index is the count itself and the damaged 70
    // shows as 10.
    EXPECT_EQ(count->currentIndex(), 10);
    auto* table = ctl<QComboBox>(&sheet, CGearPage::IDC_TABLE);
    EXPECT_EQ(table->count(), 2);
    auto* gear1 = ctl<QComboBox>(&sheet, CGearPage::IDC_GEAR1);
    EXPECT_EQ(gear1->count(), 7);  // neutral, reverse, five forward gears
    // Gear 40 is outside the seven entries, 0 to 6, and falls back to 0, neutral.
    EXPECT_EQ(gear1->currentIndex(), 0);
    count->setCurrentIndex(3);
    // The three rows get gears 2, 3 and 4 at times 3, 1 and 2. Sorted by time the gears become 3,
    // 4, 2, which is what the record is checked for after the page is left.
    const char* times[] = {"3", "1", "2"};
    for (int k = 0; k < 3; ++k) {
        ctl<QLineEdit>(&sheet, CGearPage::IDC_TIME1 + k)->setText(times[k]);
        ctl<QComboBox>(&sheet, CGearPage::IDC_GEAR1 + k)->setCurrentIndex(k + 2);
    }
    // Seven equal times of 0 are no fault here: with a count of 3 they are not in force and are
    // not compared.
    for (int k = 3; k < 10; ++k)
        ctl<QLineEdit>(&sheet, CGearPage::IDC_TIME1 + k)->setText("0");
    ASSERT_TRUE(sheet.setActivePage(0));
    EXPECT_EQ(controls.gear.numShifts, 3);
    EXPECT_EQ(controls.gear.shifts[0].time, 1.0f);
    EXPECT_EQ(controls.gear.shifts[0].gear, 3);
    EXPECT_EQ(controls.gear.shifts[2].gear, 2);
    // Two shifts at one time keep the page.
    sheet.setActivePage(tabOf(sheet, driver::Page::Gear));
    // After the sort the rows show times 1, 2 and 3, so writing 1 into the second makes it equal
    // to the first.
    ctl<QLineEdit>(&sheet, CGearPage::IDC_TIME1 + 1)->setText("1");
    EXPECT_FALSE(sheet.setActivePage(0));
    EXPECT_EQ(messages.lastText(), languageText("ErGearTimesTrans"));
}

// Rows of the gear page that the user left keep their bytes: times shown rounded, gears of shifts
// not in force, and a new record's differential rows (gear 1) when the differential has one ratio.
TEST_F(DriverSheetTest, UntouchedGearRowsKeepTheirBytes)
{
    // One ratio means that the differential table is not offered, so its rows must pass through
    // the page unchanged.
    car->drivetrain.differential.numRatios = 1;
    // A time with more digits than its edit box shows would change if the rounded text were read
    // back. An untouched row therefore has to keep the stored number.
    controls.gear.shifts[4].time = 2.34567f;
    controls.gear.shifts[4].gear = 3;
    controls.gear.shifts[6].time = 0.123456f;
    const CaGearData before = controls.gear;
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::Gear));
    EXPECT_EQ(ctl<QComboBox>(&sheet, CGearPage::IDC_TABLE)->count(), 1);
    ctl<QComboBox>(&sheet, CGearPage::IDC_COUNT)->setCurrentIndex(1);
    ctl<QLineEdit>(&sheet, CGearPage::IDC_TIME1)->setText("1.5");
    ctl<QComboBox>(&sheet, CGearPage::IDC_GEAR1)->setCurrentIndex(2);
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    CaGearData expected = before;
    expected.numShifts = 1;
    // The entered row is the one edit besides the count, and with a single shift in force the sort
    // has nothing to move.
    expected.shifts[0].time = 1.5f;
    expected.shifts[0].gear = 2;
    // The whole structure is compared, so a change in a row or field that the page does not show
    // is caught too.
    EXPECT_EQ(std::memcmp(&controls.gear, &expected, sizeof expected), 0)
        << "row 5 gear " << controls.gear.shifts[4].gear << ", row 7 time " << controls.gear.shifts[6].time
        << ", differential row 1 gear " << controls.gear.diffShifts[0].gear;
}

TEST_F(DriverSheetTest, LightsStartStatesAndIntervals)
{
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::Light));
    auto* list = ctl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST);
    ASSERT_EQ(list->count(), 3);
    auto* active = ctl<QCheckBox>(&sheet, CEvtLightsPage::IDC_ACTIVE);
    auto* tableRadio = ctl<QRadioButton>(&sheet, CEvtLightsPage::IDC_TABLE_RADIO);
    auto* cycle = ctl<QLineEdit>(&sheet, CEvtLightsPage::IDC_CYCLE);
    auto* grid = ctl<CEditGrid>(&sheet, CEvtLightsPage::IDC_GRID);
    // The headlight: user-entered, not active.
    EXPECT_FALSE(active->isChecked());
    EXPECT_TRUE(tableRadio->isChecked());
    // click both toggles the box and sends the clicked signal, as a user would; setChecked would
    // not send it.
    active->click();
    EXPECT_FALSE(cycle->isEnabled());
    // The intervals are entered in the wrong order, 5 to 8 before 1 to 3, to show that storing
    // sorts them by start.
    grid->setTextMatrix(1, 0, "5");
    grid->setTextMatrix(1, 1, "8");
    grid->setTextMatrix(2, 0, "1");
    grid->setTextMatrix(2, 1, "3");
    // The brake light: active, driver controls, table shaded and disabled.
    list->setCurrentRow(1);
    // A brake light starts out active and under driver control, which leaves it no use for time
    // intervals, so the grid is shut off.
    EXPECT_TRUE(active->isChecked());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->textMatrix(1, 0).toStdString(), "0.000");
    ASSERT_TRUE(sheet.setActivePage(0));
    const LightEntry& head = controls.lights.entries[0];
    EXPECT_EQ(head.isActive, 1);
    // The headlight's intervals were typed before another light was selected, so changing the
    // selection must not lose them.
    EXPECT_EQ(head.numRows, 2);
    EXPECT_EQ(head.rows[0].start, 1.0f);
    EXPECT_EQ(head.rows[1].end, 8.0f);
    // Overlapping intervals keep the page after the table is rewritten sorted.
    sheet.setActivePage(tabOf(sheet, driver::Page::Light));
    list->setCurrentRow(0);
    grid->setTextMatrix(1, 0, "3");
    grid->setTextMatrix(1, 1, "6");
    grid->setTextMatrix(2, 0, "1");
    grid->setTextMatrix(2, 1, "4");
    // The intervals 3 to 6 and 1 to 4 overlap between 3 and 4. The sort comes before the refusal,
    // so the grid's first row now starts at 1.
    EXPECT_FALSE(sheet.setActivePage(0));
    EXPECT_EQ(messages.lastText(), languageText("ErLightTimes"));
    EXPECT_EQ(grid->textMatrix(1, 0).toStdString(), "1.000");
}

TEST_F(DriverSheetTest, LightsWithAStaleCurrentEntry)
{
    // The record is matched to the vehicle's lights first, so the stale index is the one thing
    // wrong with it when the page opens.
    controls.lights.syncWithVehicle(car->lights);
    controls.lights.current = 40;
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::Light));
    auto* page = static_cast<CEvtLightsPage*>(sheet.activePage());
    // Three lights have the indexes 0 to 2, so 40 is held at the last one, as clampCurrentLight
    // does it.
    EXPECT_EQ(page->currentLight(), 2);
    EXPECT_TRUE(sheet.setActivePage(0));
}

TEST_F(DriverSheetTest, LightsWithAMissingLanguageEntryNameItAndLeaveTheRecord)
{
    // A record built for other lights: opening the page normally rebuilds it for the vehicle's.
    controls.lights.syncWithVehicle(car->lights);
    controls.lights.entries[0].cycleTime = 2.5f;
    // The record was synchronised at stamp 7. The different stamp makes it count as built for
    // other lights, so a page that opened normally would rebuild it.
    car->lights.changeStamp = 8;
    const std::vector<char> before = controls.lightEntriesImage();
    for (const char* key : {"VehLightCycleTime", "VehLightToggleAng", "VehLightTimeStart", "VehLightTimeEnd"}) {
        SCOPED_TRACE(key);
        // The lookup passes over unit conversions: the entry is as good as missing.
        ResourceNode* entry = language.table.findNode(key);
        ASSERT_NE(entry, nullptr);
        entry->kind = ResourceKind::Convert;
        messages.clear();
        // Each key gets its own copy, so the fixture's record stays as the reference for the
        // comparisons at the end.
        CaDriverControls working = controls;
        {
            CDriverControlsSheet sheet(event, *car, working);
            // A page that cannot be set up is still opened, so one missing entry does not lock the
            // user out of the rest of the sheet.
            ASSERT_TRUE(sheet.setActivePage(tabOf(sheet, driver::Page::Light)));
            auto* page = static_cast<CEvtLightsPage*>(sheet.activePage());
            // The whole list is compared, so there must be exactly one message and it must name
            // the entry that failed.
            EXPECT_EQ(messages.texts(), std::vector<std::string>{std::string("Unable to find resource for \"") + key +
                                                                 "\"!"});
            EXPECT_TRUE(page->switchedOff());
            EXPECT_FALSE(page->isEnabled());
            // -1 stands for no light. The page is switched off before it selects one.
            EXPECT_EQ(page->currentLight(), -1);
            // The sheet goes on: other pages, back again without a second message, OK.
            ASSERT_TRUE(sheet.setActivePage(0));
            ASSERT_TRUE(sheet.setActivePage(tabOf(sheet, driver::Page::Light)));
            EXPECT_EQ(messages.shown().size(), 1u);
            sheet.accept();
            EXPECT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
        }
        EXPECT_EQ(working.lightEntriesImage(), before) << "the lights record is left as it was";
        // The stamp has to stay too. Were it brought up to date without a rebuild, a later opening
        // would take the old entries for current ones.
        EXPECT_EQ(working.lights.sourceStamp, controls.lights.sourceStamp);
        // Put back before the next key is tried; otherwise two entries would be missing and the
        // message could name the wrong one.
        entry->kind = ResourceKind::Numeric;
    }
}

TEST_F(DriverSheetTest, LightsOfAVehicleWithoutLights)
{
    car->lights.entries.clear();
    // The stamp changes together with the list, as the record uses it to notice that the vehicle's
    // lights are different.
    car->lights.changeStamp = 9;
    CDriverControlsSheet sheet(event, *car, controls);
    ASSERT_TRUE(sheet.setActivePage(tabOf(sheet, driver::Page::Light)));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{languageText("ErLightSystemNone")});
    EXPECT_EQ(ctl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST)->count(), 0);
    // The controls are of several widget classes, so they are looked up as plain QWidget, which is
    // enough to ask whether they are enabled.
    for (int id : {CEvtLightsPage::IDC_LIST, CEvtLightsPage::IDC_TYPE, CEvtLightsPage::IDC_ACTIVE,
                   CEvtLightsPage::IDC_DRIVER, CEvtLightsPage::IDC_TABLE_RADIO, CEvtLightsPage::IDC_GRID,
                   CEvtLightsPage::IDC_CYCLE, CEvtLightsPage::IDC_TOGGLE})
        EXPECT_FALSE(ctl<QWidget>(&sheet, id)->isEnabled()) << id;
    // A page without lights has nothing to check, so it must not hold back OK.
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(controls.lights.count(), 0);
}

TEST_F(DriverSheetTest, WheelDataRowsOfMissingAxles)
{
    car->info.NumAxles = 1;
    // Wheels are stored two per axle, so wheels[3] belongs to axle 2, which the car no longer has.
    // Its value must survive although its row cannot be edited.
    controls.wheels.wheels[3].steer = 0.5f;
    CDriverControlsSheet sheet(event, *car, controls);
    sheet.setActivePage(tabOf(sheet, driver::Page::WheelData));
    auto* first = ctl<QLineEdit>(&sheet, CWheelDataPage::IDC_FIRST_EDIT + 1);
    auto* axle2 = ctl<QLineEdit>(&sheet, CWheelDataPage::IDC_FIRST_EDIT + 5);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(axle2->isEnabled());
    first->setText("2.0");  // lock-up 2 is outside 0..1
    // The refusal has to come from the enabled row, since rows of missing axles are closed to the
    // user.
    EXPECT_FALSE(sheet.setActivePage(0));
    first->setText("0.5");
    ASSERT_TRUE(sheet.setActivePage(0));
    EXPECT_FLOAT_EQ(controls.wheels.wheels[0].lockUp, 0.5f);
    EXPECT_NEAR(controls.wheels.wheels[3].steer, 0.5f, 1e-3);
}

TEST_F(DriverSheetTest, OkUnchangedIsNoChange)
{
    // The tables in force are those the pages show first (a shown table is the table in force).
    controls.throttle.tableInUse = 0;
    controls.brakes.tableInUse = 0;
    controls.steer.tableInUse = 0;
    controls.brakes.allocTable(0, 3);
    for (int i = 0; i < 3; ++i) {
        controls.brakes.table(0)[i].time = 0.5f * i;
        controls.brakes.table(0)[i].value = 25.0f * i;
    }
    // Copied after the tables are set up and before the sheet exists, so each later difference
    // comes from the sheet.
    CaDriverControls before = controls;
    {
        CDriverControlsSheet sheet(event, *car, controls);
        // Each page is opened once and all but the last are left again, so the loading and storing
        // of each page is exercised and not just that of the first.
        for (int i = 0; i < sheet.pageCount(); ++i)
            ASSERT_TRUE(sheet.setActivePage(i)) << i;
        sheet.accept();
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
    }
    // The light entries are built from the vehicle's lights: that is a change; nothing else is.
    before.lights.syncWithVehicle(car->lights);
    const CaDriverControlsImage a = before.image(), b = controls.image();
    // Comparing byte by byte names the offset that changed, which a single memcmp could not tell.
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof a; ++i)
        EXPECT_EQ(pa[i], pb[i]) << "byte " << i;
    // The time tables and light entries have images of their own beside the main one, so they are
    // compared separately.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(before.tableImage(k), controls.tableImage(k)) << "table " << k;
    EXPECT_EQ(before.lightEntriesImage(), controls.lightEntriesImage());
    // The program's own comparison must come to the same result as the byte checks.
    EXPECT_FALSE(driverControlsDiffer(before, controls));
}

// ---------------------------------------------------------------------------- tire-terrain

class TireTerrainTest : public DriverSheetTest {
protected:
    // The temporary directory is a member and exists before this body runs, so the profile path is
    // valid. Settings written by the page go there and not to a profile of the user.
    TireTerrainTest() { platform::setApplicationProfilePath(profile()); }
    // The path is reset while the directory still exists, because members are destroyed after this
    // body. Later tests are not left with a path into a deleted directory.
    ~TireTerrainTest() override { platform::setApplicationProfilePath(std::string()); }
    std::string profile() const { return dir.filePath("VELDRA.ini").toStdString(); }

    QTemporaryDir dir;
};

TEST_F(TireTerrainTest, TheSpringChosenLastOpensThePage)
{
    CaTireTerrainData record;
    // A reference into record, so the spring counts set further down reach each working copy made
    // from it.
    TireTerrainTire& tire = record.axles[0].sides[0].tires[0];
    tire.contactModel = 2;
    tire.sidewallContact = 1;
    tire.numSprings = 4;
    // Spring k gets the stiffness 10 + k, so the value in the edit box reveals which spring is
    // shown.
    for (int k = 0; k < 6; ++k)
        tire.stiffness[k] = 10.0f + k;
    const ResourceNode* stiffness = language.table.findNode("EventTireTerrainSidewallStiff");
    ASSERT_NE(stiffness, nullptr);
    // The profile's value as written by hand or by an older page: kept within the tire's springs.
    const struct {
        const char* stored;
        int numSprings;
        // The stored index is held between 0 and the last spring: "5" becomes 3 with four springs
        // and 1 with two, and "-4" becomes 0. An absent value or a word counts as 0, and a number
        // too large for 32 bits ends at the last spring.
        int shown;
    } cases[] = {{nullptr, 4, 0}, {"2", 4, 2}, {"3", 4, 3}, {"5", 4, 3}, {"5", 2, 1}, {"-4", 6, 0},
                 {"spring", 6, 0}, {"99999999999", 6, 5}, {"4", 6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // The file is removed for each case, so the case without a value does not find the one
        // written before it.
        QFile::remove(QString::fromStdString(profile()));
        if (c.stored)
            ASSERT_TRUE(platform::writeProfileString(profile(), "WheelTireTerr", "SpringIdx", c.stored));
        tire.numSprings = c.numSprings;
        CaTireTerrainData working = record;
        CTireTerrainSheet sheet(working, *car);
        EXPECT_EQ(sheet.tirePage()->shownSpring(), c.shown);
        EXPECT_EQ(ctl<QComboBox>(&sheet, CTireTerrainPage::IDC_SPRING)->currentIndex(), c.shown);
        // The record holds the stored unit and the box shows the display unit, so the expected
        // number goes through the entry's conversion first.
        EXPECT_NEAR(ctl<QLineEdit>(&sheet, CTireTerrainPage::IDC_STIFF)->text().trimmed().toDouble(),
                    stiffness->convert(10.0f + c.shown, 1), 0.01);
    }
    // Choosing a spring writes it; the next opening shows it again.
    {
        tire.numSprings = 6;
        CaTireTerrainData working = record;
        CTireTerrainSheet sheet(working, *car);
        auto* springs = ctl<QComboBox>(&sheet, CTireTerrainPage::IDC_SPRING);
        springs->setCurrentIndex(5);
        // setCurrentIndex does not send activated, and it is the user's choice that is written to
        // the profile, so the test emits the signal.
        Q_EMIT springs->activated(5);
        // The default of -1 is no spring index, so a 5 can come from nothing but the file.
        EXPECT_EQ(platform::getProfileInt(profile(), "WheelTireTerr", "SpringIdx", -1), 5);
    }
    CaTireTerrainData working = record;
    CTireTerrainSheet sheet(working, *car);
    // The record holds no chosen spring to go by: a new copy and a new sheet find spring 5 through
    // the profile, and the stiffness of 10 + 5 confirms it.
    EXPECT_EQ(sheet.tirePage()->shownSpring(), 5);
    EXPECT_NEAR(ctl<QLineEdit>(&sheet, CTireTerrainPage::IDC_STIFF)->text().trimmed().toDouble(),
                stiffness->convert(15.0f, 1), 0.01);
}

TEST_F(TireTerrainTest, SpringCountRebuildsFromTheTire)
{
    CaTireTerrainData record;
    record.axles[0].sides[0].tires[0].contactModel = 2;
    record.axles[0].sides[0].tires[0].sidewallContact = 1;
    record.axles[0].sides[0].tires[0].numSprings = 17;  // damaged: read as 4
    // Wheels chosen on other axles: the third axle's left wheel, the second axle's inner left tire.
    record.axles[2].selectedSide = 1;
    record.axles[1].sides[1].selectedTire = 1;
    CTireTerrainSheet sheet(record, *car);
    auto* spring = ctl<QComboBox>(&sheet, CTireTerrainPage::IDC_SPRING);
    // The damaged count of 17 is shown as 4, both in the list of springs and in the radio buttons.
    EXPECT_EQ(spring->count(), 4);
    EXPECT_TRUE(ctl<QRadioButton>(&sheet, CTireTerrainPage::IDC_COUNT4)->isChecked());
    // 4 -> 6, answered Cancel: nothing changes.
    messages.answerNext(MsgAnswer::Cancel);
    // The click asks for confirmation, because new springs replace the entered ones. On Cancel the
    // radio button has to go back to 4, or it would disagree with the list.
    ctl<QRadioButton>(&sheet, CTireTerrainPage::IDC_COUNT6)->click();
    EXPECT_TRUE(ctl<QRadioButton>(&sheet, CTireTerrainPage::IDC_COUNT4)->isChecked());
    EXPECT_EQ(spring->count(), 4);
    // Answered OK: six springs from the tire's size.
    messages.answerNext(MsgAnswer::Ok);
    ctl<QRadioButton>(&sheet, CTireTerrainPage::IDC_COUNT6)->click();
    EXPECT_EQ(spring->count(), 6);
    float w = 0, rim = 0, R = 0;
    driver::tireDimensions(*car, 0, 0, w, rim, R);
    auto* radial = ctl<QLineEdit>(&sheet, CTireTerrainPage::IDC_RAD_DIST);
    // Six springs split the sidewall into seven parts, so the first one lies a seventh of the way
    // from the rim to the outer radius.
    EXPECT_NEAR(std::stod(radial->text().toStdString()), rim + (R - rim) / 7.0, 0.01);
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(record.axles[0].sides[0].tires[0].numSprings, 6);
    // The check of every tire leaves the wheels chosen in the record as they were.
    EXPECT_EQ(record.selectedAxle, 0);
    // Checking moves through the tires of all axles to find a bad value. The two selections made
    // above must still be 1 afterwards and the others 0.
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(record.axles[a].selectedSide, a == 2 ? 1 : 0) << a;
        EXPECT_EQ(record.axles[a].sides[1].selectedTire, a == 1 ? 1 : 0) << a;
    }
    // The checks pass every spring through its edit box (two decimals).
    EXPECT_NEAR(record.axles[0].sides[0].tires[0].radialDist[0], rim + (R - rim) / 7.0f, 0.005);
    // Two decimals round by at most 0.005, which is why the tolerance is wider than in the rules
    // test.
    EXPECT_NEAR(record.axles[0].sides[0].tires[0].radialDist[5], rim + 6.0f * (R - rim) / 7.0f, 0.005);
}

TEST_F(TireTerrainTest, RadialLimitsFollowTheWheelAndApplyToAll)
{
    // One rear wheel gets a larger tire, so the radial limits differ between the axles.
    std::strcpy(car->wheels[1][0].tire.description.sizeDesignation, "P275/80R17");
    CaTireTerrainData record;
    // The contact settings are the same for each tire, so they differ in nothing but what their
    // sizes bring.
    for (auto& axle : record.axles)
        for (auto& side : axle.sides)
            for (auto& tire : side.tires) {
                tire.contactModel = 2;
                tire.sidewallContact = 1;
            }
    record.initFromVehicle(car->info, car->wheels, driver::tireParser());
    float w = 0, rim = 0, bigR = 0, smallR = 0;
    driver::tireDimensions(*car, 1, 0, w, rim, bigR);
    // The second call overwrites w and rim with the front tire's. The two outer radii are kept
    // apart because the test needs both.
    driver::tireDimensions(*car, 0, 0, w, rim, smallR);
    ASSERT_GT(bigR, smallR);
    // A radial distance valid on the large rear tire fails on the small front tire.
    record.axles[0].sides[0].tires[0].radialDist[0] = (bigR + smallR) / 2;
    const ResourceNode* entry = language.table.findNode("EventTireTerrainSidewallRadDist");
    // The language table has one entry for this field, while the limits depend on the tire shown.
    // The copy is there to prove that the page did not leave a tire's limits in the shared entry.
    const ResourceLimits limitsBefore = entry->limits[0];
    CTireTerrainSheet sheet(record, *car);
    auto* page = sheet.tirePage();
    // The rear axle is selected before OK, so the fault lies on a tire that is not on display. The
    // check has to find it and turn the page to it.
    page->chooser()->axleList()->setCurrentIndex(1);
    QMetaObject::invokeMethod(page->chooser()->axleList(), "activated", Q_ARG(int, 1));
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(page->chooser()->axle(), 0);  // the failing tire is shown
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos);
    // The shared entry keeps its limits.
    EXPECT_EQ(entry->limits[0].validMax, limitsBefore.validMax);
    // This distance lies half a unit inside the smaller radius, so it fits the front tire and the
    // larger rear one too.
    ctl<QLineEdit>(&sheet, CTireTerrainPage::IDC_RAD_DIST)->setText(QString::number(smallR - 0.5));
    // With one set of values for all tires there is nothing to choose, so the axle list is
    // disabled.
    ctl<QCheckBox>(&sheet, CTireTerrainPage::IDC_APPLY_ALL)->click();
    EXPECT_FALSE(page->chooser()->axleList()->isEnabled());
    messages.clear();
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    for (auto& axle : record.axles)
        for (auto& side : axle.sides)
            for (auto& tire : side.tires)
                EXPECT_EQ(std::memcmp(&tire, &record.axles[0].sides[0].tires[0], sizeof tire), 0);
}

TEST_F(DriverSheetTest, SteerLeavesWithDuplicateTimesButOkRefusesThem)
{
    CDriverControlsSheet sheet(event, *car, controls);
    auto* grid = ctl<CEditGrid>(&sheet, CSteerPage::IDC_GRID);
    fill(grid, {{"1.0", "10"}, {"1.0", "20"}});
    // Leaving the steer page does not check for duplicates, which lets the user look at another
    // page in between. The check is put off until OK.
    EXPECT_TRUE(sheet.setActivePage(1));
    EXPECT_TRUE(sheet.setActivePage(0));
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 1, 2));
    // The sheet stays on the steer page, where the fault can be corrected.
    EXPECT_EQ(sheet.activeIndex(), 0);
}

// A time, light interval or tire value typed as a text that is no number is never taken as 0:
// leaving the page (or OK) refuses it naming the field, the field keeps the focus, and the
// record keeps what it held.
TEST_F(DriverSheetTest, TextsThatAreNoNumberAreRefusedAndNothingIsStored)
{
    // One text contains a digit and the other none, so a parser that picks digits out of a text
    // would be caught as well.
    for (const char* typed : {"abc5", "x"}) {
        SCOPED_TRACE(typed);
        {
            messages.clear();
            controls.gear.numShifts = 1;
            // The starting time is neither 0 nor the digit in the typed text, so a value taken
            // from the text would show.
            controls.gear.shifts[0].time = 2.0f;
            controls.gear.shifts[0].gear = 2;
            CDriverControlsSheet sheet(event, *car, controls);
            sheet.setActivePage(tabOf(sheet, driver::Page::Gear));
            auto* time = ctl<QLineEdit>(&sheet, CGearPage::IDC_TIME1);
            time->setText(typed);
            EXPECT_FALSE(sheet.setActivePage(0));
            EXPECT_EQ(messages.lastText(), formatText(languageText("ErFieldNotANumber"),
                                                      language.table.findNode("GearTimeDisplay")->realName(), typed));
            // The focus stays on the field at fault, ready for the correction. focusWidget answers
            // for the sheet even when its window is not active.
            EXPECT_EQ(sheet.focusWidget(), time);
            EXPECT_EQ(controls.gear.shifts[0].time, 2.0f);
            // OK runs the same check as leaving the page, so it cannot be used to get round the
            // refusal.
            sheet.accept();
            EXPECT_NE(sheet.result(), QDialog::Accepted);
            EXPECT_EQ(controls.gear.shifts[0].time, 2.0f);
        }
        {
            messages.clear();
            // The entries are built before the sheet opens, so there is a stored cycle time to
            // compare with.
            controls.lights.syncWithVehicle(car->lights);
            CDriverControlsSheet sheet(event, *car, controls);
            sheet.setActivePage(tabOf(sheet, driver::Page::Light));
            auto* list = ctl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST);
            list->setCurrentRow(1);  // the brake light, active
            ASSERT_TRUE(ctl<QCheckBox>(&sheet, CEvtLightsPage::IDC_ACTIVE)->isChecked());
            // Read after the sheet has opened and before the text is typed, so it is the value
            // that a refused change has to leave alone.
            const float cycle = controls.lights.entries[1].cycleTime;
            ctl<QLineEdit>(&sheet, CEvtLightsPage::IDC_CYCLE)->setText(typed);
            EXPECT_FALSE(sheet.setActivePage(0));
            EXPECT_EQ(messages.lastText(),
                      formatText(languageText("ErFieldNotANumber"),
                                 language.table.findNode("VehLightCycleTime")->realName(), typed));
            EXPECT_EQ(controls.lights.entries[1].cycleTime, cycle);
        }
    }
}

TEST_F(TireTerrainTest, TextsThatAreNoNumberAreRefusedAndNothingIsStored)
{
    CaTireTerrainData record;
    for (auto& axle : record.axles)
        for (auto& side : axle.sides)
            for (auto& tire : side.tires) {
                tire.contactModel = 2;
                tire.sidewallContact = 1;
            }
    record.initFromVehicle(car->info, car->wheels, driver::tireParser());
    // Copied after the springs are built from the tire sizes, so the comparison covers the values
    // the page starts from.
    const CaTireTerrainData before = record;
    for (int id : {int(CTireTerrainPage::IDC_STIFF), int(CTireTerrainPage::IDC_RAD_DIST)})
        for (const char* typed : {"abc5", "x"}) {
            SCOPED_TRACE(std::string(typed) + " in " + std::to_string(id));
            messages.clear();
            // Each case opens a new sheet, so the bad text of one field cannot cause the refusal
            // in the next.
            CTireTerrainSheet sheet(record, *car);
            auto* edit = ctl<QLineEdit>(&sheet, id);
            edit->setText(typed);
            sheet.accept();
            EXPECT_NE(sheet.result(), QDialog::Accepted);
            // One message is enough: the check stops at the first bad field instead of reporting
            // each tire in turn.
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_NE(messages.lastText().find(std::string("'") + typed + "' is not a number"), std::string::npos)
                << messages.lastText();
            EXPECT_EQ(sheet.focusWidget(), edit);
            sheet.reject();
            // The same record serves all four cases. It must equal the copy after each one, or a
            // later case would start from changed values.
            EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
        }
}
