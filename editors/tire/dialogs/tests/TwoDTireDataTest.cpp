// The two-dimensional tire page over a fake shell, on the offscreen platform, opened from the
// wheel menu as the program opens it: the eight values, the velocity dependence made into speeds,
// the reduced roll-off table and the copies.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/tire/dialogs/C2DTireDataDlg.h"
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"
#include "editors/tire/dialogs/TireLayer.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace twodtiredata {

using offscreendialog::press;
using offscreendialog::pressLater;
using offscreendialog::retype;
using offscreendialog::whenShown;

// OK that must close the dialog; a refusal fails the test and closes it as Cancel.
void confirm(QDialog* dialog, const MessageRecorder& messages)
{
    // The press returns once OK has been handled, so visibility tells whether it was accepted. A
    // page left open would keep its caller waiting, hence the reject after the failure is
    // recorded.
    press(dialog, kIdOk);
    EXPECT_FALSE(dialog->isVisible()) << messages.lastText();
    if (dialog->isVisible())
        dialog->reject();
}

// The fixture holds one car with two axles, used by one event, in a shell set to two dimensions.
// The shell keeps plain pointers to the two managers, so it is declared after them and destroyed
// before them.
class TwoDTireDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto node = std::make_unique<VehicleNode>();
        // The plain pointer is taken before release() hands the node to the manager; the tests use
        // it to reach the wheels and must not delete it.
        vehicle = node.get();
        vehicle->setName("Blue car");
        vehicle->info.NumAxles = 2;
        // Tires whose every shown value lies inside its range.
        for (auto& axle : vehicle->wheels)
            for (VeWheelInfo& wheel : axle) {
                wheel.tire.physical.unloadedRadius = 12.5f;
                wheel.tire.physical.deflRate1 = 1500;
            }
        vehicles.addNode(node.release());
        // The id is read after the node has been added, and the event below refers to the vehicle
        // by that same id.
        vehicles.setCurrentId(vehicle->id());
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, "Crossing");
        event->info.numVehicles = 1;
        event->info.vehicleIds[0] = vehicle->id();
        events.addEvent(event);
        shell.vehicles = &vehicles;
        shell.events = &events;
        // Zero selects the two-dimensional model, which makes the wheel menu lead to
        // C2DTireDataDlg.
        shell.threeD = 0;
        chassis = static_cast<ChassisLayer*>(shell.registry.add(std::make_unique<ChassisLayer>(shell)));
        shell.registry.add(std::make_unique<TireLayer>(shell));
    }
    // The wheel menu's "Tire..." with the page's action.
    bool onPage(const char* wheel, std::function<void(C2DTireDataDlg*)> action)
    {
        // Both actions are registered before wheel() is called, because the dialogs open and close
        // inside that call. The wheel name gives the axle counted from one and the side: "1r" is
        // wheels[0][0] and "2l" is wheels[1][1]. The tests here expect false as the result, even
        // after a page closed with OK.
        whenShown<CWheelDlg>([](CWheelDlg* menu) {
            EXPECT_TRUE(menu->control(CWheelDlg::IDC_TIRE)->isEnabled());
            pressLater(menu, CWheelDlg::IDC_TIRE);
        });
        whenShown<C2DTireDataDlg>(action);
        return chassis->wheel(nullptr, wheel);
    }

    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    VehicleManager vehicles;
    CalcManager events;
    VehicleNode* vehicle = nullptr;
    apitest::FakeShellServices shell;
    ChassisLayer* chassis = nullptr;
};

// The page has one number for the velocity dependence, while the table stores friction at speeds.
// A slope of -0.001 from a peak of 0.9 becomes a second speed of 100 with 0.9 - 0.001 * 100 = 0.8.
// Opened again, the page works the slope back out as (0.8 - 0.9) / 100.
TEST_F(TwoDTireDataTest, AVelocityDependenceBecomesASecondSpeedAndShowsAgain)
{
    vehicle->wheels[0][0].tire.friction.entries[0][0].muxPeak = 0.9f;
    EXPECT_FALSE(onPage("1r", [this](C2DTireDataDlg* page) {
        EXPECT_EQ(page->findChild<QLineEdit*>(QString::number(C2DTireDataDlg::IDC_VELOCITY))->text(),
                  QStringLiteral("0.00000"));
        retype(page, C2DTireDataDlg::IDC_VELOCITY, QStringLiteral("-0.001"));
        page->control<QCheckBox>(C2DTireDataDlg::IDC_COPY_OTHER_SIDE)->setChecked(true);
        confirm(page, messages);
    }));
    const VeTireFrictionData& friction = vehicle->wheels[0][0].tire.friction;
    EXPECT_EQ(friction.numSpeeds, 2);
    EXPECT_FLOAT_EQ(friction.speeds[1], 100);
    EXPECT_NEAR(friction.entries[0][1].muxPeak, 0.8f, 1e-6);
    EXPECT_EQ(vehicle->wheels[0][1].tire.friction.numSpeeds, 2) << "copied to the other side";
    // The copy goes to the other wheel of the same axle only, so the rear axle must still have its
    // single speed.
    EXPECT_EQ(vehicle->wheels[1][0].tire.friction.numSpeeds, 1);
    EXPECT_TRUE(std::find(shell.calls.begin(), shell.calls.end(), "modified") != shell.calls.end());
    EXPECT_FALSE(onPage("1r", [](C2DTireDataDlg* page) {
        EXPECT_EQ(page->findChild<QLineEdit*>(QString::number(C2DTireDataDlg::IDC_VELOCITY))->text(),
                  QStringLiteral("-0.00100"));
        press(page, kIdCancel);
    }));
}

// One slope cannot describe three speeds, so rebuilding the table at OK would lose the third. The
// distinct slide friction there would show it, and an untouched velocity field must therefore
// leave the table alone.
TEST_F(TwoDTireDataTest, AnUnchangedOkKeepsAThreeSpeedTableAndTheRollOffIsReduced)
{
    VeTireInfo& tire = vehicle->wheels[1][1].tire;
    tire.friction.numSpeeds = 3;
    tire.friction.entries[0][2].muSlide = 0.4f;
    tire.rollOff.numLongSlips = 2;
    const VeTireInfo before = tire;
    EXPECT_FALSE(onPage("2l", [this](C2DTireDataDlg* page) {
        // This is registered inside the page's own action, before the button is pressed, because
        // the roll-off dialog opens on top of the page and has to be confirmed before the page can
        // be.
        whenShown<CSlipVsRollOffDlg>([this](CSlipVsRollOffDlg* rollOff) {
            EXPECT_EQ(shell.statusText(), "Slip Vs Rolloff Dialog");
            EXPECT_FALSE(rollOff->control(CSlipVsRollOffDlg::IDC_ANGLES)->isEnabled());
            EXPECT_FALSE(rollOff->control(CSlipVsRollOffDlg::IDC_LAT)->isEnabled());
            EXPECT_EQ(rollOff->windowTitle().toStdString(), languageText("TireRolloffTableTitle") + "    (    )");
            confirm(rollOff, messages);
        });
        press(page, C2DTireDataDlg::IDC_ROLLOFF);
        confirm(page, messages);
    }));
    // The parts are compared one by one, so a failure tells which table the OK changed.
    EXPECT_EQ(std::memcmp(&tire.friction, &before.friction, sizeof before.friction), 0);
    EXPECT_EQ(std::memcmp(&tire.rollOff, &before.rollOff, sizeof before.rollOff), 0);
    EXPECT_EQ(std::memcmp(&tire.physical, &before.physical, sizeof before.physical), 0);
    EXPECT_EQ(std::memcmp(&tire.fyVsSlip, &before.fyVsSlip, sizeof before.fyVsSlip), 0);
}

// A refusal must do three things: keep the page open, name the field, and leave the vehicle's tire
// as it was once the page is cancelled.
TEST_F(TwoDTireDataTest, AValueOutOfRangeKeepsThePageOpen)
{
    const VeTireInfo before = vehicle->wheels[0][0].tire;
    EXPECT_FALSE(onPage("1r", [this](C2DTireDataDlg* page) {
        retype(page, C2DTireDataDlg::IDC_SLIDE, QStringLiteral("4"));
        press(page, kIdOk);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(messages.lastText().rfind("Error : Slide friction is out of range", 0), 0u) << messages.lastText();
        press(page, kIdCancel);
    }));
    EXPECT_EQ(std::memcmp(&vehicle->wheels[0][0].tire.friction, &before.friction, sizeof before.friction), 0);

    // The cornering stiffness is checked before the velocity dependence, whatever their places.
    EXPECT_FALSE(onPage("1r", [this](C2DTireDataDlg* page) {
        retype(page, C2DTireDataDlg::IDC_VELOCITY, QStringLiteral("1"));
        retype(page, C2DTireDataDlg::IDC_CORNERING, QStringLiteral("-5"));
        // Cleared after the typing, so the single message counted below is the one from OK. Two
        // fields are wrong at this point, but the check stops at the first and puts the focus
        // there.
        messages.clear();
        press(page, kIdOk);
        EXPECT_TRUE(page->isVisible());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.lastText().rfind("Error : Cornering stiffness is out of range", 0), 0u)
            << messages.lastText();
        EXPECT_EQ(page->focusWidget(), page->control(C2DTireDataDlg::IDC_CORNERING));
        press(page, kIdCancel);
    }));
}

}  // namespace twodtiredata
