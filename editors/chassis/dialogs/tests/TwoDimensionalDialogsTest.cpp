// The dialogs of the two-dimensional vehicle over a fake shell, on the offscreen platform: the
// body sides' distances and crush stiffness (answered for the view in its two-dimensional
// dialog mode, handed down otherwise) and the reduced suspension of the wheel menu.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/chassis/dialogs/C2DCGStiffnessDlg.h"
#include "editors/chassis/dialogs/C2DSuspensionDataDialog.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace twoddialogs {

using offscreendialog::press;
using offscreendialog::pressLater;
using offscreendialog::retype;
using offscreendialog::whenShown;

// A missing box gives an empty string, so a comparison with an expected number fails in the usual
// way and does not crash.
QString textAt(QWidget* dialog, int id)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text() : QString();
}

// A vehicle's records a side dialog may write, as bytes.
std::vector<char> sideBytes(const VehicleNode& v)
{
    // The order of the blocks matters: the test of an unchanged OK finds the stiffness behind the
    // four extents by adding up their sizes.
    std::vector<char> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    add(&v.cgToFront, sizeof v.cgToFront);
    add(&v.cgToRear, sizeof v.cgToRear);
    add(&v.cgToRightSide, sizeof v.cgToRightSide);
    add(&v.cgToLeftSide, sizeof v.cgToLeftSide);
    // An array, so sizeof covers the stiffness of all sides at once.
    add(v.crushStiffness, sizeof v.crushStiffness);
    return bytes;
}

// One vehicle used by one event, with the shell in two-dimensional mode. The layer is driven
// through the shell, and the tests then read the results straight from the vehicle and the event.
class TwoDimensionalDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto node = std::make_unique<VehicleNode>();
        vehicle = node.get();
        vehicle->setName("Blue car");
        vehicle->info.NumAxles = 2;
        // Three axles get positions although the vehicle has two, because some tests raise
        // NumAxles to 3 later.
        for (int axle = 0; axle < 3; ++axle)
            for (int side = 0; side < 2; ++side) {
                float* loc = vehicle->wheels[axle][side].location.loc;
                // The front wheels are set unevenly, at 55 and 58 in, so it can be seen which of
                // them an overhang is measured from.
                loc[0] = axle == 0 ? 55.0f + 3 * side : -100.0f;
                // Side 0 lies at positive y and side 1 at negative y; these are the right and the
                // left side.
                loc[1] = side == 0 ? 30.0f : -30.0f;
                loc[2] = 12.0f;
            }
        // Distances behind the centre of gravity are negative, so the overall length is the front
        // length minus this one.
        vehicle->cgToRear.length = -150;
        // release gives up the fixture's ownership; vehicle stays behind as a plain pointer for
        // the tests to read through.
        vehicles.addNode(node.release());
        vehicles.setCurrentId(vehicle->id());
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, "Crossing");
        event->info.numVehicles = 1;
        // Ties the event to the vehicle, so that a change of the vehicle can mark the event as out
        // of date.
        event->info.vehicleIds[0] = vehicle->id();
        events.addEvent(event);
        using_ = event;
        shell.vehicles = &vehicles;
        shell.events = &events;
        // Zero selects the two-dimensional dialogs. The layer looks at this same shell when it is
        // called, so a test can switch modes after the set-up.
        shell.threeD = 0;
        layer = std::make_unique<ChassisLayer>(shell);
    }
    // Blocks while a dialog is open, so a test must arm whenShown before calling it.
    bool extent(CgExtent which) { return layer->cgExtent(nullptr, which, *vehicle); }

    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    VehicleManager vehicles;
    CalcManager events;
    CalcNode* using_ = nullptr;
    VehicleNode* vehicle = nullptr;
    apitest::FakeShellServices shell;
    // Declared last and so destroyed first, while the shell and the models it works with are still
    // alive.
    std::unique_ptr<ChassisLayer> layer;
};

// The derived boxes follow the typing at once, in feet, while the record is in inches and changes
// only when OK is accepted. One dialog goes through a refused and then an accepted OK.
TEST_F(TwoDimensionalDialogsTest, FrontDistanceShowsLengthAndOverhangAndOkStoresThem)
{
    whenShown<C2DCGStiffnessDlg>([this](C2DCGStiffnessDlg* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("C2DCGToFrontStiffnessDlg"));
        EXPECT_EQ(dialog->windowTitle().toStdString(), languageText("VehicleCGFrontTitle"));
        // 10 ft (120 in): front wheels at 55 and 58 in, the back at -150 in.
        retype(dialog, 4194, QStringLiteral("10"));
        // 120 - (-150) = 270 in, and 270 / 12 = 22.5 ft.
        EXPECT_EQ(textAt(dialog, 4197), QStringLiteral("22.500"));
        // Measured from the foremost wheel: 120 - 58 = 62 in, or 5.167 ft. The wheel at 55 in
        // would give 65 in.
        EXPECT_EQ(textAt(dialog, 4196), QStringLiteral("5.167"));
        // A out of range: the box names it, the focus goes to it, nothing is written.
        retype(dialog, C2DCGStiffnessDlg::IDC_A, QStringLiteral("2000"));
        press(dialog, kIdOk);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.lastText().rfind("Error : A is out of range", 0), 0u) << messages.lastText();
        EXPECT_EQ(dialog->focusWidget(), dialog->control(C2DCGStiffnessDlg::IDC_A));
        // The length typed above was valid, yet it is not stored either: one box out of range
        // holds back the whole dialog.
        EXPECT_FLOAT_EQ(vehicle->cgToFront.length, 90);
        retype(dialog, C2DCGStiffnessDlg::IDC_A, QStringLiteral("400"));
        press(dialog, kIdOk);
    });
    EXPECT_TRUE(extent(CgExtent::Front));
    // Checked with a tolerance, as the value has been through the conversion from feet.
    EXPECT_NEAR(vehicle->cgToFront.length, 120, 1e-3);
    EXPECT_NEAR(vehicle->cgToFront.overhang, 62, 1e-3);
    EXPECT_NEAR(vehicle->cgToFront.overallLen, 270, 1e-3);
    EXPECT_FLOAT_EQ(vehicle->crushStiffness[0].a, 400);
    // Box B was not touched and keeps its stored value, although A beside it was changed.
    EXPECT_FLOAT_EQ(vehicle->crushStiffness[0].b, 56.7f);
}

// Cancel is tried on all four sides with an edit pending. The bytes are taken once before the
// loop, so a write on one side would also show up in the later rounds.
TEST_F(TwoDimensionalDialogsTest, CancelAndUnchangedOkKeepTheBytes)
{
    const std::vector<char> before = sideBytes(*vehicle);
    for (CgExtent which : {CgExtent::Front, CgExtent::Back, CgExtent::RightSide, CgExtent::LeftSide}) {
        whenShown<C2DCGStiffnessDlg>([](C2DCGStiffnessDlg* dialog) {
            retype(dialog, C2DCGStiffnessDlg::IDC_B, QStringLiteral("77"));
            press(dialog, kIdCancel);
        });
        EXPECT_FALSE(extent(which));
        EXPECT_EQ(sideBytes(*vehicle), before);
    }
    // An unchanged OK of the front stores its own (consistent) length and overhang.
    whenShown<C2DCGStiffnessDlg>([](C2DCGStiffnessDlg* dialog) { press(dialog, kIdOk); });
    EXPECT_TRUE(extent(CgExtent::Front));
    EXPECT_FLOAT_EQ(vehicle->cgToFront.length, 90);
    // Only the stiffness is compared as bytes. OK stores the front's length and overhang anew, so
    // that part is checked by value; the sum of the four sizes skips the extents in the snapshot.
    EXPECT_EQ(std::memcmp(vehicle->crushStiffness, before.data() + sizeof(CGToFront) + sizeof(CGToRear) + sizeof(CGToRightSide) + sizeof(CGToLeftSide),
                          sizeof vehicle->crushStiffness), 0);
}

// Editing the left side also rewrites the right one, with the sign of the distance turned round,
// so the two sides cannot drift apart.
TEST_F(TwoDimensionalDialogsTest, LeftSideKeepsTheVehicleSymmetric)
{
    whenShown<C2DCGStiffnessDlg>([](C2DCGStiffnessDlg* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("C2DCGToLeftStiffnessDlg"));
        // -3 ft: 36 in to the left.
        retype(dialog, 4204, QStringLiteral("-3"));
        // 36 in on each side make 72 in, which is 6 ft.
        EXPECT_EQ(textAt(dialog, 1895), QStringLiteral("6.000"));
        retype(dialog, C2DCGStiffnessDlg::IDC_KV, QStringLiteral("150"));
        press(dialog, kIdOk);
    });
    EXPECT_TRUE(extent(CgExtent::LeftSide));
    // Typed as -3 ft on the left, stored as +36 in on the right.
    EXPECT_NEAR(vehicle->cgToRightSide.distance, 36, 1e-4);
    EXPECT_NEAR(vehicle->cgToLeftSide.overallWidth, 72, 1e-4);
    EXPECT_FLOAT_EQ(vehicle->crushStiffness[3].kv, 150);
    // Index 1 is the right side and 3 the left. The whole record is compared, so the other
    // coefficients must agree as well as kv.
    EXPECT_EQ(std::memcmp(&vehicle->crushStiffness[1], &vehicle->crushStiffness[3], sizeof(VeCrushStiffness)), 0);
}

TEST_F(TwoDimensionalDialogsTest, OtherModesAndTheTopGoToTheLayerBeneath)
{
    // No layer beneath here: the full model's extents and the top end as Cancel, nothing shown.
    EXPECT_FALSE(extent(CgExtent::Top));
    // Switches the running layer to the full model; nothing needs to be rebuilt.
    shell.threeD = 1;
    const std::vector<char> before = sideBytes(*vehicle);
    // No answer is armed for this call, so a dialog opened here would hold up the test.
    EXPECT_FALSE(extent(CgExtent::Front));
    EXPECT_EQ(sideBytes(*vehicle), before);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Covers the way from the wheel menu to the reduced dialog, the share passed on to the other axle,
// the copy to the other side and the mark on the event.
TEST_F(TwoDimensionalDialogsTest, TheReducedSuspensionSharesTheRollCoupleAndCopiesTheWheel)
{
    // This and the roll steer are set to recognisable values on the right wheel, so the copy on
    // the left can be told from what was there before.
    vehicle->wheels[0][0].suspension.springs.rollStiffness = 12345;
    vehicle->wheels[0][0].suspension.rollSteer.constant = 0.25f;
    // Both answers are armed before the layer is called: the menu comes up first, and its button
    // then opens the suspension dialog over it.
    whenShown<CWheelDlg>([](CWheelDlg* menu) {
        EXPECT_TRUE(menu->control(CWheelDlg::IDC_SUSPENSION)->isEnabled());
        pressLater(menu, CWheelDlg::IDC_SUSPENSION);
    });
    whenShown<C2DSuspensionDataDialog>([](C2DSuspensionDataDialog* dialog) {
        auto* type = dialog->control<QComboBox>(C2DSuspensionDataDialog::IDC_TYPE);
        EXPECT_EQ(type->count(), 2) << "a two-axle car has no tandem types";
        EXPECT_FALSE(dialog->control(C2DSuspensionDataDialog::IDC_TANDEM)->isEnabled());
        retype(dialog, C2DSuspensionDataDialog::IDC_ROLL, QStringLiteral("0.6"));
        dialog->control<QCheckBox>(C2DSuspensionDataDialog::IDC_COPY)->setChecked(true);
        press(dialog, kIdOk);
    });
    // "1r" is the front right wheel, wheels[0][0]. The call returns false although the suspension
    // has been stored, so the outcome is read from the vehicle.
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    for (int side = 0; side < 2; ++side) {
        EXPECT_FLOAT_EQ(vehicle->wheels[0][side].suspension.latLoadTransfer, 0.6f) << side;
        // The shares of the two axles add up to 1, so 0.6 in front leaves 1 - 0.6 = 0.4 behind, on
        // both sides.
        EXPECT_FLOAT_EQ(vehicle->wheels[1][side].suspension.latLoadTransfer, 0.4f) << side;
    }
    const VeSuspensionData& left = vehicle->wheels[0][1].suspension;
    EXPECT_FLOAT_EQ(left.springs.rollStiffness, 12345);
    EXPECT_FLOAT_EQ(left.rollSteer.constant, 0.25f) << "copied as it is";
    // The copy's steer-axis point lies on its own side.
    EXPECT_EQ(std::signbit(left.spindle.steerAxis[1]), std::signbit(vehicle->wheels[0][1].location.loc[1]));
    // The event that uses the vehicle is given the reason in the language file's words.
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyWheelSuspension"));
}

// The two rear axles take the same share and the front gets what is left. At 0.6 that would be 1 -
// 2 * 0.6 = -0.2, so a rear share may not exceed one half.
TEST_F(TwoDimensionalDialogsTest, ARearRollCoupleAboveOneHalfOnThreeAxlesIsRefused)
{
    vehicle->info.NumAxles = 3;
    vehicle->info.DriverSide = 1;
    // A copy, not a reference: the dialog works on the vehicle directly, and the refused OK is
    // compared with this.
    const VeSuspensionData before = vehicle->wheels[1][0].suspension;
    C2DSuspensionDataDialog dialog(*vehicle, 1, 0);
    dialog.show();
    // With a third axle the tandem types are offered too, four in place of two.
    EXPECT_EQ(dialog.control<QComboBox>(C2DSuspensionDataDialog::IDC_TYPE)->count(), 4);
    retype(&dialog, C2DSuspensionDataDialog::IDC_ROLL, QStringLiteral("0.6"));
    press(&dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.lastText(), languageText("ErVehSuspLatLoadXfer"));
    EXPECT_EQ(std::memcmp(&before, &vehicle->wheels[1][0].suspension, sizeof before), 0);
    retype(&dialog, C2DSuspensionDataDialog::IDC_ROLL, QStringLiteral("0.3"));
    press(&dialog, kIdOk);
    // Entered for axle 1 and side 0, the share also reaches the other rear axle and the other
    // side.
    EXPECT_FLOAT_EQ(vehicle->wheels[2][1].suspension.latLoadTransfer, 0.3f);
    // 1 - 2 * 0.3 = 0.4 for the front axle.
    EXPECT_NEAR(vehicle->wheels[0][0].suspension.latLoadTransfer, 0.4f, 1e-6);
}

// The reduced dialog agrees with the full one: on a trailer (no driver's side, the share cannot
// be edited) the rear axle's OK is accepted, its shares of 0.55 are shared out again from the
// front axle's and said once; no share outside 0 to 1 is stored. The inter-tandem transfer of a
// type without tandem is disabled: out of its range it is kept, and never blocks OK.
TEST_F(TwoDimensionalDialogsTest, ATrailersRearAxleIsConfirmedWithSharesInsideZeroToOne)
{
    vehicle->info.NumAxles = 3;
    vehicle->info.DriverSide = 0;
    vehicle->info.description.Type = 5;
    // Shares that cannot stand together: three axles at 0.55 add up to 1.65, and 0.55 is above the
    // half that a rear axle may have.
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s)
            vehicle->wheels[a][s].suspension.latLoadTransfer = 0.55f;
    vehicle->wheels[1][0].suspension.type = 1;
    // Out of range on purpose, on a type that does not use it.
    vehicle->wheels[1][0].suspension.interTandemLoad = 40;
    C2DSuspensionDataDialog dialog(*vehicle, 1, 0);
    dialog.show();
    EXPECT_FALSE(dialog.control(C2DSuspensionDataDialog::IDC_ROLL)->isEnabled());
    EXPECT_FALSE(dialog.control(C2DSuspensionDataDialog::IDC_TANDEM)->isEnabled());
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // Exactly one message: the new shares are reported once, and the disabled transfer is not
    // complained about.
    ASSERT_EQ(messages.shown().size(), 1u) << messages.lastText();
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            const float share = vehicle->wheels[a][s].suspension.latLoadTransfer;
            EXPECT_GE(share, 0.0f) << a << s;
            EXPECT_LE(share, 1.0f) << a << s;
        }
    EXPECT_FLOAT_EQ(vehicle->wheels[0][0].suspension.latLoadTransfer, 0.55f);
    // The front keeps its 0.55 and the two rear axles split the rest: (1 - 0.55) / 2 = 0.225.
    EXPECT_FLOAT_EQ(vehicle->wheels[2][1].suspension.latLoadTransfer, 0.225f);
    EXPECT_EQ(vehicle->wheels[1][0].suspension.interTandemLoad, 40);
    EXPECT_EQ(vehicle->wheels[1][0].suspension.type, 1);

    // A tandem type enables the transfer: out of range it is refused, and can be retyped.
    messages.clear();
    // A second dialog on the same axle starts from what the first one stored, so the transfer is
    // still 40. The messages were cleared to make the count below its own.
    C2DSuspensionDataDialog tandem(*vehicle, 1, 0);
    tandem.show();
    auto* type = tandem.control<QComboBox>(C2DSuspensionDataDialog::IDC_TYPE);
    // Choosing a tandem type is enough to bring the old value under the range check; nobody has
    // typed into the box.
    type->setCurrentIndex(2);
    ASSERT_TRUE(tandem.control(C2DSuspensionDataDialog::IDC_TANDEM)->isEnabled());
    press(&tandem, kIdOk);
    EXPECT_TRUE(tandem.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    // A refusal must not lock the box, or the user could neither mend the value nor get past OK.
    EXPECT_TRUE(tandem.control(C2DSuspensionDataDialog::IDC_TANDEM)->isEnabled());
    retype(&tandem, C2DSuspensionDataDialog::IDC_TANDEM, QStringLiteral("4"));
    press(&tandem, kIdOk);
    ASSERT_EQ(tandem.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(vehicle->wheels[1][0].suspension.interTandemLoad, 4);
    EXPECT_EQ(vehicle->wheels[1][0].suspension.type, 2);
}

// OK and Cancel take their texts from the language file.
TEST_F(TwoDimensionalDialogsTest, TheReducedSuspensionsButtonsSpeakTheLanguageFile)
{
    // Changed before the dialog is built, so its buttons are made with the new texts.
    language.table.findNode("OKButn")->text = "Accept";
    language.table.findNode("CancelButn")->text = "Leave";
    C2DSuspensionDataDialog dialog(*vehicle, 0, 0);
    // The buttons are found like the boxes, by their id as object name, so the lookup does not
    // depend on the text under test.
    EXPECT_EQ(dialog.findChild<QPushButton*>(QString::number(kIdOk))->text(), QStringLiteral("Accept"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QString::number(kIdCancel))->text(), QStringLiteral("Leave"));
}

}  // namespace twoddialogs
