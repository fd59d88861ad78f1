// The vehicle's brake system dialog and its anti-lock controller dialog over a fake shell, on the
// offscreen platform: what they show and store, the copy they work on, and the layer.
#include "app/api/tests/FakeShellServices.h"
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/brake/dialogs/CABSSystemDlg.h"
#include "editors/brake/dialogs/CBrakeSystemPreasureDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using offscreendialog::press;
using offscreendialog::whenShown;

void retypeControl(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

bool sameSystem(const VeBrakeSystem& a, const VeBrakeSystem& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class BrakeSystemDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vehicle.setName("Tractor");
        vehicle.info.NumAxles = 3;
        vehicle.info.DriverSide = 1;
        vehicle.connection.frontType = 1;
    }
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    VehicleNode vehicle;
};

TEST_F(BrakeSystemDialogsTest, AxlesAssemblyTypesAndTheCopy)
{
    brakeSystemAssemblyType(vehicle.brakeSystem, 1) = 1;
    brakeSystemCurrentAxle(vehicle.brakeSystem) = 7;  // from a damaged file
    const VeBrakeSystem before = vehicle.brakeSystem;
    CBrakeSystemPreasureDlg dialog(vehicle.brakeSystem, vehicle);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString().find("Tractor") != std::string::npos, true);
    auto* axle = dialog.control<QComboBox>(CBrakeSystemPreasureDlg::IDC_AXLE);
    ASSERT_EQ(axle->count(), 3);
    EXPECT_EQ(axle->currentIndex(), 2);
    EXPECT_EQ(axle->itemData(1).toInt(), 1);
    axle->setCurrentIndex(1);
    EXPECT_TRUE(dialog.control<QRadioButton>(CBrakeSystemPreasureDlg::IDC_DRUM)->isChecked());
    axle->setCurrentIndex(0);
    EXPECT_TRUE(dialog.control<QRadioButton>(CBrakeSystemPreasureDlg::IDC_DISC)->isChecked());
    press(&dialog, CBrakeSystemPreasureDlg::IDC_DRUM);
    EXPECT_EQ(brakeSystemAssemblyType(const_cast<VeBrakeSystem&>(dialog.system()), 0), 1);
    EXPECT_EQ(brakeSystemCurrentAxle(const_cast<VeBrakeSystem&>(dialog.system())), 0);
    // The vehicle's record is untouched while the dialog runs, and after Cancel.
    EXPECT_TRUE(sameSystem(vehicle.brakeSystem, before));
    press(&dialog, kIdCancel);
    EXPECT_TRUE(sameSystem(vehicle.brakeSystem, before));
}

TEST_F(BrakeSystemDialogsTest, PedalRatioSliderInWholeUnitsAndItsRangeCheck)
{
    CBrakeSystemPreasureDlg dialog(vehicle.brakeSystem, vehicle);
    dialog.show();
    auto* slider = dialog.control<QSlider>(CBrakeSystemPreasureDlg::IDC_RATIO_SLIDER);
    EXPECT_EQ(slider->value(), 10);
    retypeControl(&dialog, CBrakeSystemPreasureDlg::IDC_RATIO, QStringLiteral("12.7"));
    EXPECT_EQ(slider->value(), 12);
    retypeControl(&dialog, CBrakeSystemPreasureDlg::IDC_RATIO, QStringLiteral("500"));
    press(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.lastText().rfind("Error : Pedal ratio (psi/lb) is out of range", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control<QLineEdit>(CBrakeSystemPreasureDlg::IDC_RATIO));
    retypeControl(&dialog, CBrakeSystemPreasureDlg::IDC_RATIO, QStringLiteral("12.7"));
    press(&dialog, CBrakeSystemPreasureDlg::IDC_AIR);
    press(&dialog, CBrakeSystemPreasureDlg::IDC_HAS_ABS);
    EXPECT_TRUE(dialog.control<QPushButton>(CBrakeSystemPreasureDlg::IDC_EDIT)->isEnabled());
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(dialog.system().data[0].ratio, 12.7f);
    EXPECT_EQ(dialog.system().brakeSystemType, 1);
    EXPECT_EQ(dialog.system().hasABS, 1);
}

TEST_F(BrakeSystemDialogsTest, ADriverlessVehicleShowsItsRatioDisabled)
{
    vehicle.info.DriverSide = 0;
    vehicle.info.NumAxles = 1;
    vehicle.wheels[0][0].brake.currentType = kBrakeDisc;
    CBrakeSystemPreasureDlg dialog(vehicle.brakeSystem, vehicle);
    dialog.show();
    EXPECT_FALSE(dialog.control<QLineEdit>(CBrakeSystemPreasureDlg::IDC_RATIO)->isEnabled());
    EXPECT_FALSE(dialog.control<QSlider>(CBrakeSystemPreasureDlg::IDC_RATIO_SLIDER)->isEnabled());
    EXPECT_EQ(dialog.control<QComboBox>(CBrakeSystemPreasureDlg::IDC_AXLE)->count(), 1);
    // The different brake types of the axle are said once, over the open dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), "The left and right brakes of this axle are of different types.");
    press(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(BrakeSystemDialogsTest, ControllerMethodsEnableRowsAndRefuseWithABadValue)
{
    VeBrakeSystem system = vehicle.brakeSystem;
    system.abs.tSampleMethod = 2;
    system.abs.tDelayMethod = 2;
    CABSSystemDlg dialog(system, vehicle);
    dialog.show();
    auto* cycle = dialog.control<QLineEdit>(CABSSystemDlg::IDC_CYCLE_RATE);
    auto* control = dialog.control<QComboBox>(CABSSystemDlg::IDC_CONTROL_METHOD);
    EXPECT_FALSE(cycle->isEnabled());
    control->setCurrentIndex(0);
    EXPECT_TRUE(cycle->isEnabled());
    EXPECT_FALSE(dialog.control<QLineEdit>(CABSSystemDlg::IDC_APPLY_DELAY)->isEnabled());
    dialog.control<QComboBox>(CABSSystemDlg::IDC_DELAY_METHOD)->setCurrentIndex(0);
    EXPECT_TRUE(dialog.control<QLineEdit>(CABSSystemDlg::IDC_APPLY_DELAY)->isEnabled());
    // A value out of range: the method chosen next is refused and the previous one comes back.
    retypeControl(&dialog, CABSSystemDlg::IDC_FRICTION, QStringLiteral("5"));
    control->setCurrentIndex(1);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_EQ(messages.lastText().rfind("Error : Low friction threshold is out of range", 0), 0u) << messages.lastText();
    EXPECT_TRUE(cycle->isEnabled());
    retypeControl(&dialog, CABSSystemDlg::IDC_FRICTION, QStringLiteral("0.3"));
    retypeControl(&dialog, CABSSystemDlg::IDC_CYCLE_RATE, QStringLiteral("6"));
    // The controller on the tow vehicle: nothing of this vehicle's controller takes typing.
    press(&dialog, CABSSystemDlg::IDC_TOW_VEHICLE);
    EXPECT_FALSE(cycle->isEnabled());
    EXPECT_FALSE(control->isEnabled());
    press(&dialog, CABSSystemDlg::IDC_THIS_VEHICLE);
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(system.abs.tSampleMethod, 0);
    EXPECT_EQ(system.abs.tDelayMethod, 0);
    EXPECT_FLOAT_EQ(system.abs.dtSample, 6.0f);
    EXPECT_FLOAT_EQ(system.abs.muThreshold[0], 0.3f);
    EXPECT_EQ(system.abs.sourceVeh, 1);
    // A vehicle with no connection: both source radios disabled.
    vehicle.connection.frontType = 0;
    CABSSystemDlg alone(system, vehicle);
    EXPECT_FALSE(alone.control<QRadioButton>(CABSSystemDlg::IDC_THIS_VEHICLE)->isEnabled());
    EXPECT_FALSE(alone.control<QRadioButton>(CABSSystemDlg::IDC_TOW_VEHICLE)->isEnabled());
}

TEST_F(BrakeSystemDialogsTest, ControllerOkThenSystemCancelLeavesTheVehicle)
{
    apitest::FakeShellServices shell;
    VehicleManager vehicles;
    auto node = std::make_unique<VehicleNode>();
    node->setName("Truck");
    node->info.NumAxles = 2;
    node->connection.frontType = 1;
    node->brakeSystem.hasABS = 1;
    VehicleNode* truck = node.get();
    vehicles.addNode(node.release());
    vehicles.setCurrentId(truck->id());
    shell.vehicles = &vehicles;
    BrakeLayer layer(shell);
    VeBrakeSystem copy = truck->brakeSystem;
    const VeBrakeSystem before = copy;
    whenShown<CBrakeSystemPreasureDlg>([&](CBrakeSystemPreasureDlg* dialog) {
        whenShown<CABSSystemDlg>([dialog](CABSSystemDlg* abs) {
            abs->control<QComboBox>(CABSSystemDlg::IDC_ALGORITHM)->setCurrentIndex(1);
            press(abs, kIdOk);
            QMetaObject::invokeMethod(
                dialog, [dialog] { press(dialog, kIdCancel); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            dialog, [dialog] { press(dialog, CBrakeSystemPreasureDlg::IDC_EDIT); }, Qt::QueuedConnection);
    });
    EXPECT_FALSE(layer.brakeSystemPressure(nullptr, copy));
    EXPECT_TRUE(sameSystem(copy, before));
    // OK of both: the copy carries the controller's algorithm.
    whenShown<CBrakeSystemPreasureDlg>([&](CBrakeSystemPreasureDlg* dialog) {
        whenShown<CABSSystemDlg>([dialog](CABSSystemDlg* abs) {
            abs->control<QComboBox>(CABSSystemDlg::IDC_ALGORITHM)->setCurrentIndex(1);
            press(abs, kIdOk);
            QMetaObject::invokeMethod(
                dialog, [dialog] { press(dialog, kIdOk); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            dialog, [dialog] { press(dialog, CBrakeSystemPreasureDlg::IDC_EDIT); }, Qt::QueuedConnection);
    });
    EXPECT_TRUE(layer.brakeSystemPressure(nullptr, copy));
    EXPECT_EQ(copy.abs.method, 1);
    EXPECT_TRUE(sameSystem(truck->brakeSystem, before));  // the caller writes it back
}

}  // namespace
