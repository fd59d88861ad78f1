// The two-dimensional model's brake dialogs over a fake shell, on the offscreen platform: the
// antilock row, the copies, the designer button by vehicle type, and the air brake's geometry
// with its chamber list mapped by area.
#include "app/api/tests/FakeShellServices.h"
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/brake/dialogs/C2DBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/C2DBrakeDesigner.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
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

void typeInto(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString shownIn(QWidget* dialog, int id)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text().trimmed() : QStringLiteral("<none>");
}

bool sameBrakes(const VeBrakes& a, const VeBrakes& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class TwoDHost : public BrakeHost {
public:
    float caseTemperature() const override { return 68; }
    std::string statusText() const override { return status; }
    void setStatusText(const std::string& text) override { status = text; }
    std::string status;
};

class TwoDBrakeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vehicle.setName("Grey truck");
        vehicle.info.NumAxles = 3;
        vehicle.info.description.Type = 4;
        for (auto& axle : vehicle.wheels)
            for (VeWheelInfo& wheel : axle)
                wheel.brake = baseBrakeRecord(kBrakeGeneric);
    }
    std::unique_ptr<C2DBrakeAssemblyDlg> open(int axle, int side)
    {
        auto dialog =
            std::make_unique<C2DBrakeAssemblyDlg>(host, vehicle.wheels[axle][side].brake, vehicle, axle, side);
        dialog->show();
        return dialog;
    }

    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    TwoDHost host;
    VehicleNode vehicle;
};

TEST_F(TwoDBrakeDialogsTest, TheAntilockSwitchOpensItsRowAndAClampedValueIsStored)
{
    VeBrakes& wheel = vehicle.wheels[0][1].brake;
    wheel.antilockOn = 0;
    wheel.effectiveness = 7;
    auto dialog = open(0, 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brake Assembly : Grey truck  (Axle 1, Left)"));
    EXPECT_EQ(shownIn(dialog.get(), C2DBrakeAssemblyDlg::IDC_EFFECT), QStringLiteral("1.00"));
    for (int id : {C2DBrakeAssemblyDlg::IDC_EFFECT, C2DBrakeAssemblyDlg::IDC_EFFECT_SLIDER,
                   C2DBrakeAssemblyDlg::IDC_EFFECT_LABEL})
        EXPECT_FALSE(dialog->control(id)->isEnabled()) << id;
    EXPECT_TRUE(dialog->control<QCheckBox>(C2DBrakeAssemblyDlg::IDC_COPY_SIDE)->isChecked());
    EXPECT_FALSE(dialog->control<QCheckBox>(C2DBrakeAssemblyDlg::IDC_COPY_AXLES)->isChecked());
    press(dialog.get(), C2DBrakeAssemblyDlg::IDC_ANTILOCK_ON);
    EXPECT_TRUE(dialog->control(C2DBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
    // Typed 0.456: the slider at 45 (hundredths, truncated).
    typeInto(dialog.get(), C2DBrakeAssemblyDlg::IDC_EFFECT, QStringLiteral("0.456"));
    EXPECT_EQ(dialog->control<QSlider>(C2DBrakeAssemblyDlg::IDC_EFFECT_SLIDER)->value(), 45);
    press(dialog.get(), C2DBrakeAssemblyDlg::IDC_ANTILOCK_ON);
    EXPECT_FALSE(dialog->control(C2DBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
    press(dialog.get(), C2DBrakeAssemblyDlg::IDC_ANTILOCK_ON);
    typeInto(dialog.get(), C2DBrakeAssemblyDlg::IDC_EFFECT, QStringLiteral("1.00"));
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog->brakes().effectiveness, 1.0f);
    EXPECT_EQ(dialog->brakes().antilockOn, 1);
    // Nothing else of the record moves: type, torque ratio and factors are the full model's.
    VeBrakes expected = wheel;
    expected.effectiveness = 1;
    expected.antilockOn = 1;
    EXPECT_TRUE(sameBrakes(dialog->brakes(), expected));
}

TEST_F(TwoDBrakeDialogsTest, RefusedTextKeepsTheFocusAndStoresNothing)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{"1.5", "Error : Antilock effectiveness is out of range"},
                          {"abc", "Antilock effectiveness : 'abc' is not a number."}};
    for (const Case& c : cases) {
        messages.clear();
        const VeBrakes otherAxle = vehicle.wheels[2][1].brake;
        vehicle.wheels[1][0].brake.antilockOn = 1;
        auto dialog = open(1, 0);
        typeInto(dialog.get(), C2DBrakeAssemblyDlg::IDC_EFFECT, QString::fromLatin1(c.typed));
        press(dialog.get(), kIdOk);
        EXPECT_NE(dialog->result(), QDialog::Accepted) << c.typed;
        ASSERT_FALSE(messages.shown().empty()) << c.typed;
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << messages.lastText();
        EXPECT_EQ(dialog->focusWidget(), dialog->control<QLineEdit>(C2DBrakeAssemblyDlg::IDC_EFFECT));
        EXPECT_TRUE(sameBrakes(dialog->brakes(), vehicle.wheels[1][0].brake));
        EXPECT_TRUE(sameBrakes(vehicle.wheels[2][1].brake, otherAxle));
    }
}

TEST_F(TwoDBrakeDialogsTest, CopiesReachTheWheelsChosen)
{
    struct Case {
        bool otherSide, otherAxles;
        int reached;  // wheels, the dialog's own not counted
    };
    const Case cases[] = {{true, false, 1}, {false, true, 2}, {true, true, 5}, {false, false, 0}};
    for (const Case& c : cases) {
        SetUp();
        auto dialog = open(1, 1);
        typeInto(dialog.get(), C2DBrakeAssemblyDlg::IDC_EFFECT, QStringLiteral("0.42"));
        auto* side = dialog->control<QCheckBox>(C2DBrakeAssemblyDlg::IDC_COPY_SIDE);
        auto* axles = dialog->control<QCheckBox>(C2DBrakeAssemblyDlg::IDC_COPY_AXLES);
        if (side->isChecked() != c.otherSide)
            press(dialog.get(), C2DBrakeAssemblyDlg::IDC_COPY_SIDE);
        if (axles->isChecked() != c.otherAxles)
            press(dialog.get(), C2DBrakeAssemblyDlg::IDC_COPY_AXLES);
        press(dialog.get(), kIdOk);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        int reached = 0;
        for (int axle = 0; axle < 3; ++axle)
            for (int s = 0; s < 2; ++s)
                if (!(axle == 1 && s == 1) && vehicle.wheels[axle][s].brake.effectiveness == 0.42f)
                    ++reached;
        EXPECT_EQ(reached, c.reached) << c.otherSide << c.otherAxles;
    }
}

TEST_F(TwoDBrakeDialogsTest, TheDesignerButtonIsForTrucksTrailersAndDollies)
{
    for (int type = 0; type < 10; ++type) {
        vehicle.info.description.Type = type;
        auto dialog = open(0, 0);
        EXPECT_EQ(dialog->control(C2DBrakeAssemblyDlg::IDC_DESIGNER)->isEnabled(), type >= 4 && type <= 6) << type;
        EXPECT_EQ(dialog->control<QPushButton>(C2DBrakeAssemblyDlg::IDC_DESIGNER)->text(),
                  QStringLiteral("Brake Designer"));
    }
}

TEST_F(TwoDBrakeDialogsTest, TheDesignerShowsTheStoredChamberByAreaAndKeepsItsPosition)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeGeneric);
    brakes.data[1].var[21] = 3;  // 20 in^2 in the full designer's list
    brakes.data[1].var[22] = 20;
    C2DBrakeDesigner designer(host, brakes, kBrakeSCam);
    designer.show();
    EXPECT_EQ(designer.windowTitle(), QStringLiteral("2D Brake Designer"));
    auto* chamber = designer.control<QComboBox>(C2DBrakeDesigner::IDC_CHAMBER);
    EXPECT_EQ(chamber->count(), 6);
    EXPECT_EQ(chamber->currentText(), QStringLiteral("Type 20"));
    EXPECT_EQ(designer.control<QLabel>(C2DBrakeDesigner::IDC_DRUM_LABEL)->text().remove(QLatin1Char('&')),
              QStringLiteral("Drum diameter (in) :"));
    press(&designer, kIdOk);
    ASSERT_EQ(designer.result(), QDialog::Accepted) << messages.lastText();
    // Not an S-cam wheel: the record comes back byte for byte.
    EXPECT_TRUE(sameBrakes(designer.brakes(), brakes));
}

TEST_F(TwoDBrakeDialogsTest, OkOnAnSCamWheelStoresTheModelsTorqueRatio)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    brakes.currentType = kBrakeSCam;
    brakes.torque = brakes.brakeFactor = brakes.actuationFactor = 0;
    C2DBrakeDesigner designer(host, brakes, kBrakeSCam);
    designer.show();
    EXPECT_EQ(shownIn(&designer, C2DBrakeDesigner::IDC_DRUM), QStringLiteral("10.00"));
    EXPECT_EQ(shownIn(&designer, C2DBrakeDesigner::IDC_SLACK), QStringLiteral("6.00"));
    EXPECT_EQ(shownIn(&designer, C2DBrakeDesigner::IDC_RADIUS), QStringLiteral("0.500"));
    press(&designer, kIdOk);
    ASSERT_EQ(designer.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_NEAR(designer.brakes().torque, 1063.93, 1063.93e-4);
    EXPECT_EQ(designer.brakes().currentType, kBrakeSCam);
}

TEST_F(TwoDBrakeDialogsTest, TheDesignerChecksInItsOrderAndRefusesText)
{
    struct Case {
        int box;
        const char* typed;
        const char* message;
    };
    // Slack adjuster, S-cam radius, drum and stroke are checked in this order: with the stroke
    // and the slack adjuster both refused, the slack adjuster has the focus.
    const Case cases[] = {
        {C2DBrakeDesigner::IDC_SLACK, "50", "Error : Slack adjuster length is out of range"},
        {C2DBrakeDesigner::IDC_DRUM, "ten", "Drum diameter (in) : 'ten' is not a number."},
        {C2DBrakeDesigner::IDC_STROKE, "", "Maximum stroke (in) : '' is not a number."},
    };
    for (const Case& c : cases) {
        messages.clear();
        const VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
        C2DBrakeDesigner designer(host, brakes, kBrakeSCam);
        designer.show();
        typeInto(&designer, C2DBrakeDesigner::IDC_STROKE, QStringLiteral("9"));
        typeInto(&designer, c.box, QString::fromLatin1(c.typed));
        press(&designer, kIdOk);
        EXPECT_NE(designer.result(), QDialog::Accepted) << c.typed;
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << messages.lastText();
        EXPECT_EQ(designer.focusWidget(), designer.control<QLineEdit>(c.box)) << c.typed;
        EXPECT_TRUE(sameBrakes(designer.brakes(), brakes));
    }
}

TEST_F(TwoDBrakeDialogsTest, TheDesignersRecordReachesTheWheelOnlyThroughTheAssemblysOk)
{
    apitest::FakeShellServices shell;
    BrakeLayer layer(shell);
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    const VeBrakes before = brakes;
    auto designDrum = [](C2DBrakeAssemblyDlg* dialog) {
        whenShown<C2DBrakeDesigner>([](C2DBrakeDesigner* designer) {
            designer->control<QComboBox>(C2DBrakeDesigner::IDC_CHAMBER)->setCurrentIndex(5);
            typeInto(designer, C2DBrakeDesigner::IDC_DRUM, QStringLiteral("12"));
            press(designer, kIdOk);
        });
        press(dialog, C2DBrakeAssemblyDlg::IDC_DESIGNER);
    };
    whenShown<C2DBrakeAssemblyDlg>([&](C2DBrakeAssemblyDlg* dialog) {
        designDrum(dialog);
        press(dialog, kIdCancel);
    });
    EXPECT_FALSE(layer.brakeAssembly2D(nullptr, brakes, vehicle, 0, 0));
    EXPECT_TRUE(sameBrakes(brakes, before));

    whenShown<C2DBrakeAssemblyDlg>([&](C2DBrakeAssemblyDlg* dialog) {
        designDrum(dialog);
        press(dialog, kIdOk);
    });
    ASSERT_TRUE(layer.brakeAssembly2D(nullptr, brakes, vehicle, 0, 0));
    EXPECT_EQ(brakes.data[1].var[4], 12.0f);
    EXPECT_EQ(brakes.data[1].var[21], 6.0f);
    EXPECT_EQ(brakes.data[1].var[22], 36.0f);
}

}  // namespace
