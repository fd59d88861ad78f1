// The path follower and the wheels sheet in the running program: Ctrl+W opens the wheels sheet of
// the selected vehicle; an Apply followed by Cancel keeps what was applied and marks the event, an
// unchanged OK marks nothing; the path follower switched on draws the vehicle's path tube; the
// path-follower, blow-out, tire-terrain, wheel-damage and brake records reach the stand-in as
// stored, and the case saves, opens and saves again to the same bytes.
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "events/driver/CWheelsSheet.h"
#include "events/driver/tests/window/DriverProgramFixture.h"
#include "kits/display/OverlayKit.h"

#include <Inventor/nodes/SoGroup.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

using namespace eventwindow;
using drivertest::bytesOf;

class PathWheelsEndToEnd : public drivertest::DriverProgramTest {};

TEST_F(PathWheelsEndToEnd, WheelsAndPathFollowerEditedRunSavedAndReopened)
{
    const PlacedCar placed =
        addCarEvent("Path sedan", "TALVEC, Wheels", {116, 132, 136, 192, 196, 200, 212, 216, 224, 104});
    ASSERT_NE(placed.data, nullptr);
    CalcNode* event = placed.event;
    CaVeDataNode* data = placed.data;
    const int32_t id = placed.id;
    event->info.showPath.showCurvedPath = 1;
    // Three set positions on a curve: the path to follow.
    const float at[3][2] = {{-600.0f, 0.0f}, {0.0f, 150.0f}, {600.0f, 0.0f}};
    const int stages[3] = {0, 3, 7};
    for (int k = 0; k < 3; ++k) {
        PosVel& p = data->records.positions[stages[k]];
        p.isUsed = 1;
        p.xPos = at[k][0];
        p.yPos = at[k][1];
        p.zPos = -20.0f;
        p.uVel = p.totalVel = 500.0f;
    }
    ASSERT_TRUE(selectInEventMode(id));

    // Wheels: a tire blown on the front right wheel, applied, then Cancel: the applied record
    // stays and the event is marked.
    ASSERT_TRUE(inSheet<CWheelsSheet>(
        cmd::SetupWheels,
        [this](CWheelsSheet& sheet) {
            ASSERT_EQ(sheet.pageCount(), 4);
            auto* blown = findControl<QCheckBox>(&sheet, CBlowoutPage::IDC_BLOWN);
            user.click(blown, QPoint(6, blown->height() / 2));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return blown->isChecked(); }));
            auto* start = findControl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + driver::kBlowStart);
            clickOn(start);
            ASSERT_TRUE(pumpUntil(pump, [&] { return start->hasFocus(); }));
            user.typeKey(start, 'a', XServerInput::kControl);
            for (char c : std::string("0.25"))
                user.typeKey(start, static_cast<unsigned char>(c));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return start->text() == QStringLiteral("0.25"); }));
            clickOn(sheet.applyButton());
            ASSERT_TRUE(pumpUntil(pump, [&] { return !sheet.applyButton()->isEnabled(); }));
            saveScreenshot(&sheet, QStringLiteral("wheels-in-program-blowout"));
        },
        kIdCancel))
        << messages.lastText();
    EXPECT_EQ(data->records.blowOut.axles[0].sides[0].tires[0].isBlown, 1);
    EXPECT_FLOAT_EQ(data->records.blowOut.axles[0].sides[0].tires[0].startTime, 0.25f);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSetupWheels"));

    // An unchanged OK marks nothing.
    event->needsRecalc = 0;
    running->document()->setModified(0);
    ASSERT_TRUE(inSheet<CWheelsSheet>(cmd::SetupWheels, [](CWheelsSheet&) {}, kIdOk));
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // The path follower switched on: OK stores it, and the path tube is drawn.
    ASSERT_TRUE(inSheet<CDriverControlsSheet>(
        cmd::SetupDriverControls,
        [this](CDriverControlsSheet& sheet) {
            auto* page = dynamic_cast<CPathFollowerNewDlg*>(sheet.pageOf(driver::Page::PathFollower));
            ASSERT_NE(page, nullptr);
            QTabBar* bar = sheet.tabs()->tabBar();
            const int index = sheet.tabs()->indexOf(page);
            user.click(bar, bar->tabRect(index).center());
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return sheet.activeIndex() == index; }));
            user.click(page->useBox(), QPoint(6, page->useBox()->height() / 2));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return page->useBox()->isChecked(); }));
            saveScreenshot(&sheet, QStringLiteral("path-follower-in-program"));
        },
        kIdOk))
        << messages.lastText();
    EXPECT_EQ(data->records.driver.pathFollower.usePathFollower, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSetupDriverControls"));
    ASSERT_NE(event->pathSplineOverlay(), nullptr);
    auto* tube = static_cast<SoGroup*>(event->pathSplineOverlay()->getPart("okContents", TRUE));
    EXPECT_GT(tube->getNumChildren(), 0) << "no path tube for the vehicle that follows its path";
    saveScreenshot(running->frame(), QStringLiteral("path-follower-tube-in-view"));

    // The run: the stand-in receives the records as they are stored.
    ASSERT_TRUE(runToTheEnd(*event));
    const VehicleCalcRecords& r = data->records;
    const CaDriverControlsImage driverImage = r.driver.image();
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DRIVER), bytesOf(&driverImage, sizeof driverImage));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_BLOW_OUT), bytesOf(&r.blowOut, sizeof r.blowOut));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_TIRE_TERRAIN), bytesOf(&r.tireTerrain, sizeof r.tireTerrain));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_WHEEL_DAMAGE), bytesOf(&r.wheelDamage, sizeof r.wheelDamage));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_BRAKES), bytesOf(&r.brakes, sizeof r.brakes));

    // Saved, opened, saved again: the same bytes, the records as they were.
    const std::vector<unsigned char> blowBytes = bytesOf(&r.blowOut, sizeof r.blowOut);
    const CaPathFollower follower = r.driver.pathFollower;
    const std::string first = environment.file("wheels-first.qel"), second = environment.file("wheels-second.qel"),
                      third = environment.file("wheels-third.qel");
    ASSERT_TRUE(saveAs(first, "Wheels"));
    ASSERT_TRUE(reopen(first));
    const CaVeDataNode* again = events().eventAt(0)->vehicleData.findVehicle(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(bytesOf(&again->records.blowOut, sizeof(CaBlowOut)), blowBytes);
    EXPECT_EQ(std::memcmp(&again->records.driver.pathFollower, &follower, sizeof follower), 0);
    ASSERT_TRUE(saveAs(second, "Wheels"));
    ASSERT_TRUE(reopen(second));
    ASSERT_TRUE(saveAs(third, "Wheels"));
    EXPECT_TRUE(apptest::fileBytes(second) == apptest::fileBytes(third)) << "saved again, other bytes";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
