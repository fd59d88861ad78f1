// The driver controls in the running program: the command opens the sheet for the selected
// vehicle of the current event; Cancel and an unchanged OK leave the event as it was, a typed
// table marks it; the driver block, its tables and the tire-terrain record reach the stand-in
// method as stored, and a case with a 10,000-row table saves, opens and saves again byte for byte.
//
// The position and velocity window is not part of this test: the vehicle's start position is
// given to its records by the test.
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CTireTerrainPage.h"
#include "events/driver/tests/window/DriverProgramFixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using namespace eventwindow;
using drivertest::bytesOf;

class DriverEndToEnd : public drivertest::DriverProgramTest {
protected:
    // The driver-controls sheet opened by its command, the steps inside it, then it closes.
    ::testing::AssertionResult inSheet(std::function<void(CDriverControlsSheet&)> act, int closeWith)
    {
        return DriverProgramTest::inSheet<CDriverControlsSheet>(cmd::SetupDriverControls, std::move(act), closeWith);
    }
};

TEST_F(DriverEndToEnd, EditedRunSavedAndReopened)
{
    // A car of the case in an event of the stand-in method, placed by the test.
    const PlacedCar placed =
        addCarEvent("Test sedan", "TALVEC, Driver", {92, 96, 100, 104, 108, 112, 116, 124, 128});
    ASSERT_NE(placed.data, nullptr);
    CalcNode* event = placed.event;
    CaVeDataNode* data = placed.data;
    const int32_t id = placed.id;
    PosVel& p = data->records.positions[0];
    p.isUsed = 1;
    p.xPos = -600.0f;
    p.yPos = 0.0f;
    p.zPos = -20.0f;
    p.uVel = p.totalVel = 500.0f;
    ASSERT_TRUE(selectInEventMode(id));

    // Cancel: nothing reaches the event.
    const CaDriverControls original = data->records.driver;
    ASSERT_TRUE(inSheet(
        [this](CDriverControlsSheet& sheet) {
            EXPECT_EQ(sheet.pageCount(), 4);  // steer, brake, throttle, wheel data
            QTabBar* bar = sheet.tabs()->tabBar();
            user.click(bar, bar->tabRect(1).center());
            user.sync();
        },
        kIdCancel));
    EXPECT_FALSE(driverControlsDiffer(original, data->records.driver));
    EXPECT_EQ(event->needsRecalc, 0);

    // The pedal table typed on the brake page: OK stores it and marks the event.
    ASSERT_TRUE(inSheet(
        [this](CDriverControlsSheet& sheet) {
            QTabBar* bar = sheet.tabs()->tabBar();
            user.click(bar, bar->tabRect(1).center());
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return sheet.activeIndex() == 1; }));
            auto* grid = findControl<CEditGrid>(&sheet, CBrakePage::IDC_GRID);
            // The page opens on the table left last in this event (friction): the pedal table is
            // chosen from the list.
            auto* list = findControl<QComboBox>(&sheet, CBrakePage::IDC_LIST);
            user.click(list, QPoint(4, list->height() / 2));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return list->view()->isVisible(); }));
            user.typeKey(list->view(), XServerInput::kKeyHome);
            user.typeKey(list->view(), XServerInput::kKeyReturn);
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return grid->cols() == 2 && !list->view()->isVisible(); }));
            const char* cells[2][2] = {{"0.1", "50"}, {"0.3", "120"}};
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) {
                    user.click(grid->viewport(), grid->visualItemRect(grid->item(r + 1, c)).center());
                    user.sync();
                    ASSERT_TRUE(pumpUntil(pump, [&] { return grid->row() == r + 1 && grid->col() == c && grid->isEditing(); }));
                    for (const char* k = cells[r][c]; *k; ++k)
                        user.typeKey(grid, static_cast<unsigned char>(*k));
                    user.sync();
                    ASSERT_TRUE(pumpUntil(pump, [&] { return grid->editor()->text() == QString::fromLatin1(cells[r][c]); }));
                }
            saveScreenshot(&sheet, QStringLiteral("driver-in-program-brake"));
        },
        kIdOk))
        << messages.lastText();
    ASSERT_EQ(data->records.driver.brakes.table(0).size(), 2u);
    EXPECT_FLOAT_EQ(data->records.driver.brakes.table(0)[1].value, 120.0f);
    EXPECT_EQ(data->records.driver.brakes.tableInUse, 0);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSetupDriverControls"));
    EXPECT_EQ(running->document()->modified(), 1);

    // OK without a change marks nothing.
    event->needsRecalc = 0;
    running->document()->setModified(0);
    ASSERT_TRUE(inSheet([](CDriverControlsSheet&) {}, kIdOk));
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // The tire-terrain page on the vehicle's record: the front right tire on radial springs.
    {
        CTireTerrainSheet sheet(data->records.tireTerrain, data->getVehicleNode(), running->frame());
        ASSERT_TRUE(showAndWait(&sheet));
        auto* radial = findControl<QRadioButton>(&sheet, CTireTerrainPage::IDC_RADIAL);
        user.click(radial, QPoint(6, radial->height() / 2));
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return radial->isChecked(); }));
        clickButton(&sheet, kIdOk);
        ASSERT_TRUE(pumpUntil(pump, [&] { return !sheet.isVisible(); })) << messages.lastText();
    }
    EXPECT_EQ(data->records.tireTerrain.axles[0].sides[0].tires[0].contactModel, 2);

    // A long wheel-force table, as a paste leaves it.
    data->records.driver.brakes.allocTable(1, 10000);
    for (int i = 0; i < 10000; ++i) {
        TimeRow& row = data->records.driver.brakes.table(1)[i];
        row.time = 0.001f * i;
        for (int w = 0; w < 4; ++w)
            row.wheels[w] = 10.0f * w + 0.5f * (i % 7);
    }

    // The run: what the stand-in received is what the records hold.
    ASSERT_TRUE(runToTheEnd(*event));
    const CaDriverControls& driver = data->records.driver;
    const CaDriverControlsImage image = driver.image();
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DRIVER), bytesOf(&image, sizeof image));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_TIRE_TERRAIN),
              bytesOf(&data->records.tireTerrain, sizeof data->records.tireTerrain));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DYN_BRAKES_PEDAL_TABLE), bytesOf(driver.tableImage(3)));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DYN_BRAKES_WHEEL_TABLE), bytesOf(driver.tableImage(4)));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DYN_BRAKES_WHEEL_TABLE).size(), 10000u * 32u);
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DYN_STEER_STEER_TABLE), bytesOf(driver.tableImage(6)));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DYN_THROTTLE_WOT_TABLE), bytesOf(driver.tableImage(0)));

    // Saved, opened and saved again: the same bytes, the long table whole.
    const std::string firstPath = environment.file("driver-first.qel");
    const std::string secondPath = environment.file("driver-second.qel");
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                        SaveAsChoice& choice) {
        choice.path = firstPath;
        choice.caseTitle = "Driver";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSave));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->document()->modified() == 0 && std::filesystem::exists(firstPath); }));
    const std::vector<char> table = driver.tableImage(4);
    const std::vector<unsigned char> tireBytes = bytesOf(&data->records.tireTerrain, sizeof data->records.tireTerrain);
    ASSERT_TRUE(reopen(firstPath));
    CalcNode* reopened = events().eventAt(0);
    const CaVeDataNode* again = reopened->vehicleData.findVehicle(id);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->records.driver.tableImage(4) == table) << "the 10,000 rows read back as written";
    // The driver block and the tire-terrain record read back as written.
    const CaDriverControlsImage reread = again->records.driver.image();
    EXPECT_EQ(bytesOf(&reread, sizeof reread), bytesOf(&image, sizeof image));
    EXPECT_EQ(bytesOf(&again->records.tireTerrain, sizeof again->records.tireTerrain), tireBytes);
    // Saved and opened once more: the same bytes. (The first save is of a vehicle made by the
    // test, whose records a read completes with defaults; from then on the case is stable.)
    const std::string thirdPath = environment.file("driver-third.qel");
    ASSERT_TRUE(saveAs(secondPath, "Driver"));
    ASSERT_TRUE(reopen(secondPath));
    EXPECT_TRUE(events().eventAt(0)->vehicleData.findVehicle(id)->records.driver.tableImage(4) == table);
    ASSERT_TRUE(saveAs(thirdPath, "Driver"));
    const apptest::Bytes second = apptest::fileBytes(secondPath), third = apptest::fileBytes(thirdPath);
    EXPECT_GT(second.size(), 10000u * 32u);
    EXPECT_TRUE(second == third) << "saved again, the same bytes; sizes " << second.size() << " and " << third.size();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
