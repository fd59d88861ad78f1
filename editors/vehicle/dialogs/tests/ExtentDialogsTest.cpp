// The extent dialogs and the crush stiffness dialog on the offscreen platform, opened through the
// layer over a fake shell (U.S. display units: lengths in feet, crush in inches): what they show,
// what OK and Cancel store, the refusals with the focus on the refused box, the conversion height,
// the graph and the view kept for the next opening.
#include "app/api/tests/FakeShellServices.h"
#include "editors/vehicle/dialogs/CCGExtentDlg.h"
#include "editors/vehicle/dialogs/CVe3DStiffnessDlg.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/CQelSlider.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Row = CVe3DStiffnessDlg::Row;

template <typename T>
void onModal(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void click(QWidget* dialog, int id)
{
    auto* button = findControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

class ExtentDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vehicle.setName("Striking car");
        vehicle.info.NumAxles = 2;
        const float xs[2] = {50, -110};
        for (int axle = 0; axle < 2; ++axle)
            for (int side = 0; side < 2; ++side) {
                VeWheelInfo& w = vehicle.wheels[axle][side];
                w.location.loc[0] = xs[axle] - float(side) * 2;  // the left rear wheel at -112
                w.location.loc[1] = side == 0 ? 30 : -30;
                w.location.loc[2] = 10;
                w.tire.physical.unloadedRadius = 13;
            }
        shell.registry.add(std::make_unique<VehicleEditorLayer>(shell));
        language.configuration.stiffnessViewChoice = 0;
    }
    bool extent(CgExtent which) { return shell.registry.ask(&CgExtentDialog::cgExtent, nullptr, which, vehicle); }
    static QLineEdit* box(QWidget* dialog, int id) { return findControl<QLineEdit>(dialog, id); }

    vehicleeditortest::ShippedTexts language;
    MessageRecorder messages;
    VehicleNode vehicle {false};
    apitest::FakeShellServices shell;
};

}  // namespace

TEST_F(ExtentDialogsTest, TheBackDialogShowsTheDistanceAndSizesAndOkStoresThem)
{
    vehicle.cgToRear.overhang = -53;  // behind the -112 wheel, as the distance gives it
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("CG to Back"));
        EXPECT_EQ(box(d, 1628)->text(), QStringLiteral("-13.750"));  // -165 in
        EXPECT_EQ(box(d, 1629)->text(), QStringLiteral("-4.417"));   // -53 in behind the -112 wheel
        EXPECT_EQ(box(d, 1630)->text(), QStringLiteral("21.250"));   // 255 in
        // The sizes only show: they look read-only and take no focus, so Tab passes them.
        for (int id : {1629, 1630}) {
            EXPECT_TRUE(box(d, id)->isReadOnly()) << id;
            EXPECT_EQ(box(d, id)->focusPolicy(), Qt::NoFocus) << id;
            EXPECT_EQ(box(d, id)->palette().color(QPalette::Base), d->palette().color(QPalette::Window)) << id;
        }
        EXPECT_NE(box(d, 1628)->nextInFocusChain(), box(d, 1629));
        EXPECT_EQ(findControl<QLabel>(d, 2096)->text().remove(QLatin1Char('&')), QStringLiteral("CG to back (ft) :"));
        typeInto(box(d, 1628), QStringLiteral("-14.5"));
        EXPECT_EQ(box(d, 1630)->text(), QStringLiteral("22.000"));  // live
        click(d, kIdOk);
    });
    ASSERT_TRUE(extent(CgExtent::Back));
    EXPECT_FLOAT_EQ(vehicle.cgToRear.length, -174);
    EXPECT_FLOAT_EQ(vehicle.cgToRear.overallLen, 264);
    EXPECT_FLOAT_EQ(vehicle.cgToRear.overhang, -62);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();

    // Cancel stores nothing.
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        typeInto(box(d, 1628), QStringLiteral("-10"));
        click(d, kIdCancel);
    });
    EXPECT_FALSE(extent(CgExtent::Back));
    EXPECT_FLOAT_EQ(vehicle.cgToRear.length, -174);
}

// Sizes stored otherwise than the distance gives them (a rear overhang counted positive, a
// bottom's overall height): shown as stored while the distance is, kept by an OK without an
// edit, and worked out from a new distance once one is typed.
TEST_F(ExtentDialogsTest, SizesLeftAsStoredAreShownAndKeptUntilTheDistanceChanges)
{
    vehicle.cgToRear.overhang = 53;
    vehicle.cgToBottom.overallHeight = 57;
    const CGToRear rear = vehicle.cgToRear;
    const CGToBottom bottom = vehicle.cgToBottom;
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        EXPECT_EQ(box(d, 1629)->text(), QStringLiteral("4.417"));
        click(d, kIdOk);
    });
    ASSERT_TRUE(extent(CgExtent::Back));
    EXPECT_EQ(std::memcmp(&vehicle.cgToRear, &rear, sizeof rear), 0);
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) { click(d, kIdOk); });
    ASSERT_TRUE(extent(CgExtent::Bottom));
    EXPECT_EQ(std::memcmp(&vehicle.cgToBottom, &bottom, sizeof bottom), 0);
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        typeInto(box(d, 1628), QStringLiteral("-14.5"));
        EXPECT_EQ(box(d, 1629)->text(), QStringLiteral("-5.167"));
        click(d, kIdOk);
    });
    ASSERT_TRUE(extent(CgExtent::Back));
    EXPECT_FLOAT_EQ(vehicle.cgToRear.overhang, -62);
}

TEST_F(ExtentDialogsTest, OutOfRangeAndBelowTheGroundKeepTheDialogOpenWithTheFocusOnTheDistance)
{
    const CGToRear rear = vehicle.cgToRear;
    onModal<CCGExtentDlg>([&](CCGExtentDlg* d) {
        typeInto(box(d, 1628), QStringLiteral("5"));  // the back ahead of the centre of gravity
        click(d, kIdOk);
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        EXPECT_EQ(d->focusWidget(), box(d, 1628));
        typeInto(box(d, 1628), QStringLiteral("far"));
        messages.clear();
        click(d, kIdOk);
        EXPECT_NE(messages.lastText().find("is not a number"), std::string::npos) << messages.lastText();
        click(d, kIdCancel);
    });
    EXPECT_FALSE(extent(CgExtent::Back));
    EXPECT_EQ(std::memcmp(&vehicle.cgToRear, &rear, sizeof rear), 0);

    const float h = vehicle.computeCGHeight();
    const CGToBottom bottom = vehicle.cgToBottom;
    onModal<CCGExtentDlg>([&](CCGExtentDlg* d) {
        messages.clear();
        // The bottom a foot below the centre of gravity's height over the ground.
        typeInto(box(d, 1915), QString::number((-h + 12) / 12.0, 'f', 3));
        EXPECT_EQ(box(d, 1916)->text(), QStringLiteral("0.000"));
        EXPECT_TRUE(messages.texts().empty()) << "no message while typing";
        click(d, kIdOk);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.lastText(), languageText("ErGroundClearance"));
        EXPECT_EQ(d->focusWidget(), box(d, 1915));
        typeInto(box(d, 1915), QString::number((-h - 6) / 12.0, 'f', 3));
        click(d, kIdOk);
    });
    ASSERT_TRUE(extent(CgExtent::Bottom));
    EXPECT_NEAR(vehicle.cgToBottom.distance, -h - 6, 0.01);
    EXPECT_NEAR(vehicle.cgToBottom.overallHeight, 6, 0.01);
    EXPECT_NE(vehicle.cgToBottom.distance, bottom.distance);
}

TEST_F(ExtentDialogsTest, CopyToTheOtherSideAndTheStiffnessOnAWorkingCopy)
{
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        EXPECT_EQ(box(d, 1895)->text(), QStringLiteral("5.533"));  // 66.4 in
        auto* copy = findControl<QCheckBox>(d, 4169);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->text(), QStringLiteral("Copy To Other Side"));
        EXPECT_FALSE(copy->isChecked());
        typeInto(box(d, 1894), QStringLiteral("-3"));
        copy->setChecked(true);
        EXPECT_EQ(box(d, 1895)->text(), QStringLiteral("6.000"));
        // The stiffness of the side: A changed in its dialog, taken back into the working copy.
        onModal<CVe3DStiffnessDlg>([](CVe3DStiffnessDlg* s) {
            EXPECT_TRUE(s->control<QRadioButton>(CVe3DStiffnessDlg::IDC_2D)->isChecked());
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Vehicle Exterior Stiffness: Striking car"));
            typeInto(s->box(CVe3DStiffnessDlg::A), QStringLiteral("300"));
            click(s, kIdOk);
        });
        click(d, 1896);
        EXPECT_FLOAT_EQ(d->crushCopy().a, 300);
        click(d, kIdOk);
    });
    ASSERT_TRUE(extent(CgExtent::LeftSide));
    EXPECT_FLOAT_EQ(vehicle.cgToLeftSide.distance, -36);
    EXPECT_FLOAT_EQ(vehicle.cgToRightSide.distance, 36);
    EXPECT_FLOAT_EQ(vehicle.cgToLeftSide.overallWidth, 72);
    EXPECT_FLOAT_EQ(vehicle.cgToRightSide.overallWidth, 72);
    EXPECT_FLOAT_EQ(vehicle.crushStiffness[3].a, 300);
    EXPECT_EQ(std::memcmp(&vehicle.crushStiffness[1], &vehicle.crushStiffness[3], sizeof(VeCrushStiffness)), 0);

    // Cancel of the extent dialog after a stiffness change stores nothing.
    const VeCrushStiffness front = vehicle.crushStiffness[0];
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        onModal<CVe3DStiffnessDlg>([](CVe3DStiffnessDlg* s) {
            typeInto(s->box(CVe3DStiffnessDlg::B), QStringLiteral("90"));
            click(s, kIdOk);
        });
        click(d, 1889);
        EXPECT_FLOAT_EQ(d->crushCopy().b, 90);
        click(d, kIdCancel);
    });
    EXPECT_FALSE(extent(CgExtent::Front));
    EXPECT_EQ(std::memcmp(&vehicle.crushStiffness[0], &front, sizeof front), 0);

    // A barrier has no stiffness to edit.
    vehicle.info.description.Type = 8;
    onModal<CCGExtentDlg>([](CCGExtentDlg* d) {
        EXPECT_FALSE(d->control(1917)->isEnabled());
        click(d, kIdCancel);
    });
    EXPECT_FALSE(extent(CgExtent::Bottom));
}

TEST_F(ExtentDialogsTest, TheTotalMassBasisShowsAboutTheOffsetAndAnUnchangedOkKeepsTheDistance)
{
    CCGToBackDlg dialog(vehicle, BasisOffset(30, 0, 0));  // 2.5 ft
    EXPECT_EQ(dialog.distanceBox()->text(), QStringLiteral("-16.250"));
    dialog.show();
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(vehicle.cgToRear.length, -165);
    EXPECT_FLOAT_EQ(vehicle.cgToRear.overallLen, 255);
}

TEST_F(ExtentDialogsTest, TheStiffnessDialogsSetsConversionHeightGraphAndView)
{
    VeCrushStiffness fresh;
    {
        CVe3DStiffnessDlg dialog(fresh, "Car");
        ASSERT_FALSE(dialog.entriesMissing());
        // Opened in 2-D (the stored view), its 3-D set already derived.
        EXPECT_EQ(dialog.view(), CrushStiffnessView::TwoDimensional);
        EXPECT_EQ(dialog.box(CVe3DStiffnessDlg::A)->text(), QStringLiteral("335.00"));
        EXPECT_FALSE(dialog.box(CVe3DStiffnessDlg::C)->isEnabled());
        EXPECT_FALSE(dialog.control(CVe3DStiffnessDlg::IDC_CONV)->isEnabled());
        EXPECT_FLOAT_EQ(dialog.stiffness().convHeight(), 30);
        EXPECT_FLOAT_EQ(dialog.stiffness().satCrush(), 60);
        // 62 samples at 60/61, flat from the saturation crush on; the Kv line to Kv x M.
        const GraphPlot::Series& curve = dialog.graph().series(0);
        ASSERT_EQ(curve.count, 62);
        EXPECT_NEAR(curve.x[1], 60.0f / 61, 1e-5);
        EXPECT_FLOAT_EQ(curve.x[61], 60);
        EXPECT_EQ(dialog.graph().series(1).count, 2);
        EXPECT_FLOAT_EQ(dialog.graph().series(1).y[1], 6000);
    }

    // 3-D: the set per unit height; a new conversion height rescales; 0 is refused and put back.
    VeCrushStiffness stored = fresh;
    language.configuration.stiffnessViewChoice = 1;
    onModal<CVe3DStiffnessDlg>([&](CVe3DStiffnessDlg* d) {
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::A)->text(), QStringLiteral("11.167"));
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::B)->text(), QStringLiteral("1.8900"));
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::Kv)->text(), QStringLiteral("3.3333"));
        auto* conv = d->control<QLineEdit>(CVe3DStiffnessDlg::IDC_CONV);
        EXPECT_EQ(conv->text(), QStringLiteral("30.00"));
        typeInto(conv, QStringLiteral("0"));
        d->box(CVe3DStiffnessDlg::A)->setFocus();
        Q_EMIT conv->editingFinished();
        EXPECT_EQ(conv->text(), QStringLiteral("30.00"));
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        typeInto(conv, QStringLiteral("60"));
        Q_EMIT conv->editingFinished();
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::A)->text(), QStringLiteral("5.583"));
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::B)->text(), QStringLiteral("0.9450"));
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::Kv)->text(), QStringLiteral("1.6667"));
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::Saturation)->text(), QStringLiteral("60.00"));
        // The saturation crush at 20 with C = D = 0: the curve flat at A + 20 B from 20 on.
        typeInto(d->box(CVe3DStiffnessDlg::Saturation), QStringLiteral("20"));
        click(d, CVe3DStiffnessDlg::IDC_APPLY);
        const GraphPlot::Series& curve = d->graph().series(0);
        EXPECT_NEAR(curve.y[curve.count - 1], 5.58333f + 20 * 0.945f, 1e-3);
        EXPECT_NEAR(curve.y[30], curve.y[curve.count - 1], 1e-4);
        click(d, kIdOk);
    });
    CVe3DStiffnessDlg probe(stored, "Car");
    ASSERT_EQ(probe.exec(), QDialog::Accepted);
    stored = probe.stiffness();
    EXPECT_FLOAT_EQ(stored.convHeight(), 60);
    EXPECT_NEAR(stored.a3d(), 5.58333f, 1e-4);
    EXPECT_FLOAT_EQ(stored.satCrush(), 20);
    EXPECT_FLOAT_EQ(stored.a, 335);  // the 2-D set as it was
    EXPECT_EQ(language.configuration.stiffnessViewChoice, 1);

    // OK in 2-D keeps the 3-D set; Cancel keeps the view.
    onModal<CVe3DStiffnessDlg>([](CVe3DStiffnessDlg* d) {
        click(d, CVe3DStiffnessDlg::IDC_2D);
        EXPECT_EQ(d->view(), CrushStiffnessView::TwoDimensional);
        EXPECT_EQ(d->box(CVe3DStiffnessDlg::A)->text(), QStringLiteral("335.00"));
        typeInto(d->box(CVe3DStiffnessDlg::A), QStringLiteral("350"));
        click(d, kIdOk);
    });
    CVe3DStiffnessDlg twoD(stored, "Car");
    ASSERT_EQ(twoD.exec(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(twoD.stiffness().a, 350);
    EXPECT_EQ(std::memcmp(const_cast<VeCrushStiffness&>(twoD.stiffness()).words() + 4, stored.words() + 4,
                          9 * sizeof(float)),
              0);
    EXPECT_EQ(language.configuration.stiffnessViewChoice, 0);
    onModal<CVe3DStiffnessDlg>([](CVe3DStiffnessDlg* d) {
        click(d, CVe3DStiffnessDlg::IDC_3D);
        click(d, kIdCancel);
    });
    CVe3DStiffnessDlg cancelled(stored, "Car");
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
    EXPECT_EQ(language.configuration.stiffnessViewChoice, 0);
}
