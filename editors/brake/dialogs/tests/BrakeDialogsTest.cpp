// The brake assembly dialog and the wheel's ABS designer over a fake shell, on the offscreen
// platform: what they show, check and store, the copies and the axle type of OK.
#include "app/api/tests/FakeShellServices.h"
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/brake/dialogs/CABSDesignerDlg.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using offscreendialog::press;
using offscreendialog::whenShown;

void retype(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString textOf(QWidget* dialog, int id)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text() : QStringLiteral("<none>");
}

bool sameBytes(const VeBrakes& a, const VeBrakes& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class FixedTemperatureHost : public BrakeHost {
public:
    float temperature = 68;
    std::vector<std::string> statuses;
    float caseTemperature() const override { return temperature; }
    std::string statusText() const override { return statuses.empty() ? std::string() : statuses.back(); }
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
};

class BrakeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vehicle.setName("Blue truck");
        vehicle.info.NumAxles = 2;
        for (auto& axle : vehicle.wheels)
            for (VeWheelInfo& wheel : axle)
                wheel.brake = baseBrakeRecord(kBrakeGeneric);
    }
    // The assembly dialog of a wheel, as the view opens it, with the copy of its record.
    std::unique_ptr<CBrakeAssemblyDlg> open(int axle, int side)
    {
        auto dialog = std::make_unique<CBrakeAssemblyDlg>(host, vehicle.wheels[axle][side].brake, vehicle, axle, side);
        dialog->show();
        return dialog;
    }

    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    FixedTemperatureHost host;
    VehicleNode vehicle;
};

TEST_F(BrakeDialogsTest, OkWithoutEditsChangesNoByte)
{
    VeBrakes& wheel = vehicle.wheels[0][1].brake;
    wheel.omegaDotDotWheelMin = -174.53291f;  // more digits than the field shows
    wheel.lag = 0.12345f;
    wheel.rise = 0.3f;  // a real brake's timing: no warning
    const VeBrakes before = wheel;
    auto dialog = open(0, 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brake Assembly : Blue truck  (Axle 1, Left)"));
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_LAG), QStringLiteral("0.123"));
    press(dialog.get(), kIdOk);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(sameBytes(dialog->brakes(), before));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(BrakeDialogsTest, OutOfRangeAndNonNumbersAreRefusedWithTheFocusThere)
{
    struct Case {
        int box;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {CBrakeAssemblyDlg::IDC_LAG, "500", "Error : Time lag is out of range"},
        {CBrakeAssemblyDlg::IDC_RATIO, "1.5", "Error : Proportioning ratio is out of range"},
        {CBrakeAssemblyDlg::IDC_TORQUE, "abc", "Torque ratio (in*lb/psi) : 'abc' is not a number."},
        {CBrakeAssemblyDlg::IDC_RISE, "", "Time rise (sec) : '' is not a number."},
    };
    for (const Case& c : cases) {
        messages.clear();
        const VeBrakes before = vehicle.wheels[1][0].brake;
        auto dialog = open(1, 0);
        retype(dialog.get(), CBrakeAssemblyDlg::IDC_EFFECT, QStringLiteral("0.75"));
        retype(dialog.get(), c.box, QString::fromLatin1(c.typed));
        press(dialog.get(), kIdOk);
        EXPECT_NE(dialog->result(), QDialog::Accepted) << c.typed;
        ASSERT_FALSE(messages.shown().empty()) << c.typed;
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << messages.lastText();
        EXPECT_EQ(dialog->focusWidget(), dialog->control<QLineEdit>(c.box)) << c.typed;
        EXPECT_TRUE(sameBytes(dialog->brakes(), before)) << c.typed;
        EXPECT_TRUE(sameBytes(vehicle.wheels[1][0].brake, before));
    }
}

TEST_F(BrakeDialogsTest, DisabledRowsAreNeitherCheckedNorStored)
{
    // A stored effectiveness out of range with the simple antilock off: OK still passes and keeps it.
    VeBrakes& wheel = vehicle.wheels[0][0].brake;
    wheel.antilockOn = 0;
    wheel.effectiveness = 7;
    wheel.proportioningOn = 1;
    auto dialog = open(0, 0);
    EXPECT_FALSE(dialog->control<QLineEdit>(CBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
    // Typed, then proportioning switched off: the typed values are neither checked nor stored.
    retype(dialog.get(), CBrakeAssemblyDlg::IDC_RATIO, QStringLiteral("9"));
    press(dialog.get(), CBrakeAssemblyDlg::IDC_PROPORTION_ON);
    EXPECT_FALSE(dialog->control<QLineEdit>(CBrakeAssemblyDlg::IDC_RATIO)->isEnabled());
    retype(dialog.get(), CBrakeAssemblyDlg::IDC_LAG, QStringLiteral("0.5"));
    press(dialog.get(), kIdOk);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog->brakes().effectiveness, 7.0f);
    EXPECT_EQ(dialog->brakes().ratio, 1.0f);
    EXPECT_EQ(dialog->brakes().proportioningOn, 0);
    EXPECT_EQ(dialog->brakes().antilockOn, 0);
    EXPECT_FLOAT_EQ(dialog->brakes().lag, 0.5f);
}

TEST_F(BrakeDialogsTest, DesignerTypesTakeTheModelsValues)
{
    // An S-cam brake opens with the model's push-out pressure and the stored torque ratio.
    VeBrakes& wheel = vehicle.wheels[1][1].brake;
    wheel = baseBrakeRecord(kBrakeSCam);
    wheel.torque = 1000;
    wheel.pressure = 3;
    auto dialog = open(1, 1);
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_PUSHOUT), QStringLiteral("100.00"));
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("1000.00"));
    EXPECT_FALSE(dialog->control<QLineEdit>(CBrakeAssemblyDlg::IDC_TORQUE)->isEnabled());
    EXPECT_TRUE(dialog->control<QPushButton>(CBrakeAssemblyDlg::IDC_EDIT)->isEnabled());
    // The torque slider follows the box: 1000.00 at a scale of 100.
    EXPECT_EQ(dialog->control<QSlider>(CBrakeAssemblyDlg::IDC_TORQUE_SLIDER)->value(), 100000);
    auto* type = dialog->control<QComboBox>(CBrakeAssemblyDlg::IDC_TYPE);
    EXPECT_EQ(type->currentText(), QStringLiteral("S-Cam Air Drum"));
    // Generic: the record's own values, typed; then a type change takes the model's.
    type->setCurrentIndex(kBrakeGeneric);
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_PUSHOUT), QStringLiteral("3.00"));
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("1000.00"));
    EXPECT_TRUE(dialog->control<QLineEdit>(CBrakeAssemblyDlg::IDC_TORQUE)->isEnabled());
    retype(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE, QStringLiteral("20"));
    type->setCurrentIndex(kBrakeSCam);
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("1063.93"));
    type->setCurrentIndex(kBrakeGeneric);
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("1000.00"));
    type->setCurrentIndex(kBrakeSCam);
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    const BrakeModelResult model = evaluateBrake(baseBrakeRecord(kBrakeSCam), 68, 0);
    EXPECT_EQ(dialog->brakes().torque, model.torque);
    EXPECT_EQ(dialog->brakes().pressure, 100.0f);
    EXPECT_EQ(dialog->brakes().currentType, kBrakeSCam);
    EXPECT_EQ(brakeSystemAssemblyType(vehicle.brakeSystem, 1), 1);
    // The left S-cam beside a generic right brake: the warning.
    EXPECT_EQ(messages.lastText(), "The left and right brakes of this axle are of different types.");
}

TEST_F(BrakeDialogsTest, AnUndefinedResultShowsUndefinedAndIsNotStored)
{
    VeBrakes& wheel = vehicle.wheels[0][0].brake;
    wheel.data[1].var[25] = 0;  // no S-cam radius
    wheel.torque = 12;
    auto dialog = open(0, 0);
    dialog->control<QComboBox>(CBrakeAssemblyDlg::IDC_TYPE)->setCurrentIndex(kBrakeSCam);
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("undefined"));
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog->brakes().torque, 12.0f);
    EXPECT_EQ(dialog->brakes().currentType, kBrakeSCam);
}

TEST_F(BrakeDialogsTest, DisplayUnitsAreShownAndProgramUnitsStored)
{
    ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.si"));
    ASSERT_TRUE(language.table.computeConversionFactors());
    VeBrakes& wheel = vehicle.wheels[0][0].brake;
    wheel.torque = 100;
    auto dialog = open(0, 0);
    // 100 in*lb/psi = 1.64 N*m/kPa; its caption names the unit.
    EXPECT_EQ(textOf(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("1.64"));
    EXPECT_EQ(dialog->control<QLabel>(CBrakeAssemblyDlg::IDC_TORQUE_LABEL)->text().remove('&'),
              QStringLiteral("Torque ratio (N*m/kPa) :"));
    retype(dialog.get(), CBrakeAssemblyDlg::IDC_TORQUE, QStringLiteral("2.00"));
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_NEAR(dialog->brakes().torque, 2.0 / 0.016387064, 1e-3);
    EXPECT_EQ(dialog->brakes().pressure, wheel.pressure);
}

TEST_F(BrakeDialogsTest, CopiesReachTheWheelsChosen)
{
    vehicle.wheels[1][0].brake.lag = 0.1f;  // a real brake's lag: no warning
    auto dialog = open(1, 0);
    retype(dialog.get(), CBrakeAssemblyDlg::IDC_RISE, QStringLiteral("0.25"));
    press(dialog.get(), CBrakeAssemblyDlg::IDC_COPY_AXLES);
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(vehicle.wheels[0][0].brake.rise, 0.25f);  // the same side of the other axle
    EXPECT_EQ(vehicle.wheels[0][1].brake.rise, 10.0f);
    EXPECT_EQ(vehicle.wheels[1][1].brake.rise, 10.0f);
    EXPECT_EQ(vehicle.wheels[2][0].brake.rise, 10.0f);  // beyond the vehicle's two axles
    EXPECT_EQ(vehicle.wheels[1][0].brake.rise, 10.0f);  // the wheel itself is the caller's
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(BrakeDialogsTest, AbsDesignerRowsFollowTheVehiclesMethods)
{
    struct Case {
        int sampleMethod, delayMethod;
        bool cycleOpen, delaysOpen;
    };
    const Case cases[] = {{0, 0, false, false}, {1, 0, true, false}, {0, 2, false, true}, {2, 1, true, true}};
    for (const Case& c : cases) {
        vehicle.brakeSystem.abs.tSampleMethod = c.sampleMethod;
        vehicle.brakeSystem.abs.tDelayMethod = c.delayMethod;
        VeBrakes brakes;
        brakes.dtSample = 500;  // out of range, checked only when open
        CABSDesignerDlg dialog(brakes, vehicle, 2, 1);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ABS Wheel Data:  Axle 3 (Left Side)"));
        EXPECT_EQ(dialog.control<QLineEdit>(CABSDesignerDlg::IDC_CYCLE_RATE)->isEnabled(), c.cycleOpen);
        EXPECT_EQ(dialog.control<QLineEdit>(CABSDesignerDlg::IDC_APPLY_DELAY)->isEnabled(), c.delaysOpen);
        EXPECT_EQ(dialog.control<QLineEdit>(CABSDesignerDlg::IDC_RELEASE_DELAY)->isEnabled(), c.delaysOpen);
        messages.clear();
        press(&dialog, kIdOk);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.cycleOpen) << c.sampleMethod;
        EXPECT_EQ(messages.shown().empty(), !c.cycleOpen);
    }
    EXPECT_EQ(CABSDesignerDlg::checkOrder(true, true),
              (std::vector<int> {CABSDesignerDlg::kMinVelocity, CABSDesignerDlg::kSlipMin, CABSDesignerDlg::kSlipMax,
                                 CABSDesignerDlg::kSpinMin, CABSDesignerDlg::kSpinMax, CABSDesignerDlg::kCycleRate,
                                 CABSDesignerDlg::kApplyDelay, CABSDesignerDlg::kReleaseDelay,
                                 CABSDesignerDlg::kApplyRatePri, CABSDesignerDlg::kApplyRateSec,
                                 CABSDesignerDlg::kReleaseRate}));
}

TEST_F(BrakeDialogsTest, AbsDesignerWritesTheAssemblysCopyOnlyAtOk)
{
    vehicle.brakeSystem.hasABS = 1;
    const VeBrakes before = vehicle.wheels[0][0].brake;
    auto dialog = open(0, 0);
    EXPECT_FALSE(dialog->control<QCheckBox>(CBrakeAssemblyDlg::IDC_ANTILOCK_ON)->isEnabled());
    EXPECT_FALSE(dialog->control<QLineEdit>(CBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
    ASSERT_TRUE(dialog->control<QPushButton>(CBrakeAssemblyDlg::IDC_ABS_DESIGNER)->isEnabled());
    bool ran = false;
    whenShown<CABSDesignerDlg>([&](CABSDesignerDlg* abs) {
        ran = true;
        // Typing moves the row's own slider: 0.2 at a scale of 1000.
        retype(abs, CABSDesignerDlg::IDC_SLIP_MAX, QStringLiteral("0.2"));
        EXPECT_EQ(abs->control<QSlider>(CABSDesignerDlg::IDC_SLIP_MAX_SLIDER)->value(), 200);
        press(abs, kIdOk);
    });
    press(dialog.get(), CBrakeAssemblyDlg::IDC_ABS_DESIGNER);
    ASSERT_TRUE(ran);
    EXPECT_FLOAT_EQ(dialog->brakes().slipWheelMax, 0.2f);
    EXPECT_EQ(dialog->brakes().omegaDotDotWheelMin, before.omegaDotDotWheelMin);  // untouched rows keep every digit
    // Cancel of the assembly: the wheel keeps its record.
    press(dialog.get(), kIdCancel);
    EXPECT_TRUE(sameBytes(vehicle.wheels[0][0].brake, before));
}

TEST_F(BrakeDialogsTest, LayerUsesTheCasesTemperatureAndGivesTheCopyBack)
{
    apitest::FakeShellServices shell;
    EnvironmentModel environment;
    environment.info().physical.airTemperature = 200;  // lining friction 0.35
    shell.environment = &environment;
    BrakeLayer layer(shell);
    VeBrakes brakes = baseBrakeRecord(kBrakeGeneric);
    float shownTorque = 0;
    whenShown<CBrakeAssemblyDlg>([&](CBrakeAssemblyDlg* dialog) {
        dialog->control<QComboBox>(CBrakeAssemblyDlg::IDC_TYPE)->setCurrentIndex(kBrakeDisc);
        shownTorque = textOf(dialog, CBrakeAssemblyDlg::IDC_TORQUE).toFloat();
        press(dialog, kIdOk);
    });
    ASSERT_TRUE(layer.brakeAssembly(nullptr, brakes, vehicle, 0, 0));
    // Disc: 2 * 0.35 * 4.8106 * 5.5 = 18.52.
    EXPECT_NEAR(shownTorque, 18.52, 0.01);
    EXPECT_EQ(brakes.currentType, kBrakeDisc);
    EXPECT_NEAR(brakes.torque, 18.52, 0.01);
    whenShown<CBrakeAssemblyDlg>([&](CBrakeAssemblyDlg* dialog) { press(dialog, kIdCancel); });
    const VeBrakes kept = brakes;
    EXPECT_FALSE(layer.brakeAssembly(nullptr, brakes, vehicle, 0, 0));
    EXPECT_TRUE(sameBytes(brakes, kept));
}

}  // namespace
