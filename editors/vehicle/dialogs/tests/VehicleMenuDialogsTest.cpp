// The vehicle menu and its own editors on the offscreen platform, opened through the layer over a
// fake shell: which buttons a program without their editors disables, the refusals, "Color..."
// as the menu's OK, a geometry file opened from another folder; the inertia dialog's checks,
// Apply and Cancel; moving the reference point; the handling figures.
#include "app/api/tests/FakeShellServices.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "editors/vehicle/dialogs/CMoveCgDlg.h"
#include "editors/vehicle/dialogs/CVeInertiaDlg.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/CVehHandlingPropertiesDlg.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/AppServices.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Opens the vehicle menu through the layer, presses its buttons by command id and checks the
// vehicle, the messages and the calls the shell recorded. This helper polls until a modal dialog
// of the wanted type is visible and then runs the action on it once. It is armed before menu(),
// which returns only when the menu has ended; for an editor behind a button, a second wait is
// armed inside the first action before the button is pressed. menu() is true for "Color..." and
// false after the other commands, so a change made by an editor shows as "modified" among the
// shell's calls. Two tests build the inertia dialog directly and need no wait.
template <typename T>
void menuWhenUp(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        // While the menu is on top, a wait for one of its editors gets null from the cast and
        // keeps polling.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The action may run a nested event loop, in which a timer still running would fire again.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

void retypeInto(QLineEdit* edit, const QString& text)
{
    // Typed as key events, so the box treats the text as an edit by the user.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void pressId(QWidget* dialog, int id)
{
    auto* button = findControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    // click() works on any kind of button but does nothing on a disabled one. If the button opens
    // a modal dialog, the call returns only after that dialog has ended.
    button->click();
}

// A chassis layer that has the airbag dialog only, and accepts it.
class AirbagsOnly : public DialogLayer, public AirbagDialog {
public:
    int opened = 0;
    // Answers as OK would, without a window and without touching the record, so what the shell
    // records afterwards is the work of the menu alone.
    bool airbag(QWidget*, VeAirbags&) override
    {
        ++opened;
        return true;
    }
};

class VehicleMenuDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialogs keep their choices in the profile of a home of the test's own.
        env.set("HOME", home.path());
        env.set("XDG_CONFIG_HOME", home.path() + "/.config");
        auto car = std::make_unique<VehicleNode>(false);
        car->setName("Striking car");
        car->info.NumAxles = 2;
        // With the gravity of 386.4 this makes a weight of 3864, the sum the handling test expects
        // from its two tire weights.
        car->inertialData.mass = 10;
        car->inertialData.inertia[0] = 3000;
        car->inertialData.inertia[1] = 20000;
        car->inertialData.inertia[2] = 22000;
        for (int a = 0; a < 2; ++a)
            for (int side = 0; side < 2; ++side) {
                // The front axle is at x = 50 and the rear one at -60, with the wheels 30 to
                // either side. The wheel centre at z = 10 and the radius of 12 make the CG height
                // of 22 that the Move CG test reads.
                VeWheelInfo& w = car->wheels[a][side];
                w.location.loc[0] = a == 0 ? 50 : -60;
                w.location.loc[1] = side == 0 ? 30 : -30;
                w.location.loc[2] = 10;
                w.tire.physical.unloadedRadius = 12;
                // Four wheels of 0.1 weigh 0.4 x 386.4 = 154.56, which is the bound the refused
                // weight of 100 falls below.
                w.tire.physical.mass = 0.1f;
                w.suspension.type = 0;
            }
        // A vehicle whose CG was moved before: the Move CG dialog has to start from these shifts
        // and not from zero.
        car->changeCG[0] = 2;
        car->changeCG[2] = 1;
        // Taken before the move; the manager owns the node afterwards, and this pointer stays
        // valid as long as the manager keeps it.
        vehicle = car.get();
        // menu() passes no vehicle, so the one to be edited has to be the current one.
        vehicles.setCurrentId(vehicles.addNode(std::move(car)));
        shell.vehicles = &vehicles;
        shell.caseGravity = 386.4f;
        shell.registry.add(std::make_unique<VehicleEditorLayer>(shell));
        folderPath(DP_VEHICLESIMAGES);
        // Both settings of the folder lead to the temporary one, so no test reads or writes a real
        // images folder.
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_VEHICLESIMAGES, images.path() + "/", perUser);
    }
    // The path manager outlives the fixture, while the temporary images folder set in it does not.
    void TearDown() override { thePathMgr().init(PathMgr::ModeClassic); }
    // The string names the part the menu is opened for, and the menu takes its title "Sprung Mass"
    // from it.
    bool menu() { return shell.registry.ask(&VehicleCGDialog::vehicleCG, nullptr, std::string("cg_sprung")); }

    TempDir home;
    // Declared after the home folder and so destroyed before it.
    EnvGuard env;
    vehicleeditortest::ShippedTexts language;
    // The same value as shell.caseGravity in SetUp(); the weights expected in the tests rest on
    // both being equal.
    ScopedGravity gravity {386.4f};
    MessageRecorder messages;
    VehicleManager vehicles;
    VehicleNode* vehicle = nullptr;
    TempDir images;
    apitest::FakeShellServices shell;
};

}  // namespace

TEST_F(VehicleMenuDialogsTest, ButtonsWithoutTheirEditorAreDisabledAndColorIsTheMenusOk)
{
    menuWhenUp<CVehCGDlg>([](CVehCGDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Sprung Mass"));
        // These have their editor in the layer of SetUp() or are handled by the menu itself; the
        // four after them need a layer that is not registered yet.
        for (VehicleMenuCommand c : {VehicleMenuCommand::Inertias, VehicleMenuCommand::MoveCG, VehicleMenuCommand::Color,
                                     VehicleMenuCommand::GeometryFile, VehicleMenuCommand::Handling,
                                     VehicleMenuCommand::ContactSurfaces, VehicleMenuCommand::Connections,
                                     VehicleMenuCommand::Lights})
            EXPECT_TRUE(d->button(c)->isEnabled()) << vehicleMenuEntry(c).templateText;
        for (VehicleMenuCommand c : {VehicleMenuCommand::Belts, VehicleMenuCommand::Airbags,
                                     VehicleMenuCommand::Drag, VehicleMenuCommand::BodyTorsion})
            EXPECT_FALSE(d->button(c)->isEnabled()) << vehicleMenuEntry(c).templateText;
        EXPECT_EQ(d->button(VehicleMenuCommand::Inertias)->text(), QStringLiteral("Inertias..."));
        // Found by its position, so an entry put in before it moves the index.
        EXPECT_FALSE(d->geometryMenu()->actions().at(3)->isEnabled());  // Save
        // The id of "Color...", the command that ends the menu with true.
        pressId(d, 1049);
    });
    EXPECT_TRUE(menu());

    // A layer with the airbags: its button enabled; OK marks the case modified.
    auto airbags = std::make_unique<AirbagsOnly>();
    // The registry takes over the layer in the next line; this pointer is kept to read its
    // counter.
    AirbagsOnly* bags = airbags.get();
    shell.registry.add(std::move(airbags));
    menuWhenUp<CVehCGDlg>([](CVehCGDlg* d) {
        ASSERT_TRUE(d->button(VehicleMenuCommand::Airbags)->isEnabled());
        pressId(d, 1551);
    });
    // False although the airbag editor answered OK: the menu's result tells whether a color is
    // wanted, not whether something changed.
    EXPECT_FALSE(menu());
    // The calls are not cleared between the two menus, so the exact list below also shows that the
    // one ended by "Color..." recorded none.
    EXPECT_EQ(bags->opened, 1);
    // The airbag icons rebuilt are drawn again.
    EXPECT_EQ(shell.calls, (std::vector<std::string> {"status Vehicle - AirBag Restraints Dialog", "modified",
                                                      "redraw", "status "}));
}

TEST_F(VehicleMenuDialogsTest, HandlingIsRefusedWithoutTwoAxlesAndShowsTheFiguresOtherwise)
{
    vehicle->info.NumAxles = 1;
    // The button ends the menu even when its command is refused, so no Cancel is needed for menu()
    // to return.
    menuWhenUp<CVehCGDlg>([](CVehCGDlg* d) { pressId(d, 4191); });
    EXPECT_FALSE(menu());
    EXPECT_EQ(messages.lastText(), languageText("ErVehHandling"));

    vehicle->info.NumAxles = 2;
    vehicle->info.DriverSide = 1;
    // Tires that deflect under load: the figures can be worked out.
    for (auto& axle : vehicle->wheels)
        for (VeWheelInfo& w : axle)
            w.tire.physical.deflRate1 = 1500;
    // Drops the refusal above, so that the check for no messages at the end is about the second
    // run.
    messages.clear();
    bool shown = false;
    menuWhenUp<CVehCGDlg>([&](CVehCGDlg* d) {
        menuWhenUp<CVehHandlingPropertiesDlg>([&](CVehHandlingPropertiesDlg* h) {
            shown = true;
            EXPECT_EQ(h->windowTitle(), QStringLiteral("Handling Properties: Striking car"));
            EXPECT_TRUE(h->field(0)->isReadOnly());
            // Both tires' static weights make up the vehicle's weight.
            const double front = h->field(5)->text().toDouble(), rear = h->field(6)->text().toDouble();
            // 10 x 386.4 = 3864; the tolerance covers the rounding of the two displayed texts.
            EXPECT_NEAR(front + rear, 3864, 0.2);
            pressId(h, kIdCancel);
        });
        pressId(d, 4191);
    });
    EXPECT_FALSE(menu());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    // Looking at the figures must not mark the case as modified.
    EXPECT_EQ(std::find(shell.calls.begin(), shell.calls.end(), "modified"), shell.calls.end());
}

TEST_F(VehicleMenuDialogsTest, AGeometryFileOfAnotherFolderIsCopiedIntoTheImagesFolder)
{
    TempDir elsewhere;
    // In a folder of its own, so the file has to be copied before the vehicle can name it without
    // a path.
    const std::string body = elsewhere.file("wagon.iv");
    std::ofstream(body) << "#Inventor V2.1 ascii\nSeparator { Cube {} }\n";
    // The answer the fake shell gives when the menu asks for a file.
    shell.chosenFiles.push_back(body);
    const int32_t stamp = vehicle->lights.changeStamp;
    menuWhenUp<CVehCGDlg>([](CVehCGDlg* d) {
        for (QAction* action : d->geometryMenu()->actions())
            if (action->objectName() == QString::number(CVehCGDlg::ID_OPEN))
                action->trigger();
    });
    EXPECT_FALSE(menu());
    // The record keeps the bare file name, without the folder it was chosen from.
    EXPECT_STREQ(vehicle->info.description.ImageFilename, "wagon.iv");
    EXPECT_TRUE(fileBytes(images.file("wagon.iv")) == fileBytes(body));
    // One file opened raises the stamp by exactly one.
    EXPECT_EQ(vehicle->lights.changeStamp, stamp + 1);
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    // The request starts in the images folder, wherever the chosen file turns out to be.
    EXPECT_EQ(shell.fileRequests[0].folder, images.path() + "/");
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "modified"), shell.calls.end());
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "status File Open Dialog"), shell.calls.end());
}

TEST_F(VehicleMenuDialogsTest, InertiaChecksApplyCancelAndOk)
{
    // A copy for a comparison byte by byte, which also notices a field written back with a
    // slightly different value.
    const VeInertialData stored = vehicle->inertialData;
    // Out of range: the message, the focus on the Total box of that axis; Cancel after Apply
    // stores nothing.
    menuWhenUp<CVehCGDlg>([&](CVehCGDlg* d) {
        menuWhenUp<CVeInertiaDlg>([&](CVeInertiaDlg* i) {
            EXPECT_TRUE(i->basicView());
            // The mass is not typed; it follows from the weight.
            EXPECT_TRUE(i->box(CVeInertiaDlg::IDC_TOTAL_MASS)->isReadOnly());
            // The three-component entry's own text names the inertias.
            const QString roll = findControl<QLabel>(i, CVeInertiaDlg::IDC_ROLL_LABEL)->text();
            EXPECT_TRUE(roll.startsWith(QStringLiteral("Inertia (")) && roll.endsWith(QStringLiteral(") - Roll :")))
                << roll.toStdString();
            retypeInto(i->box(CVeInertiaDlg::IDC_TOTAL_YAW), QStringLiteral("90000000"));
            pressId(i, CVeInertiaDlg::IDC_APPLY);
            // OK after the refused Apply has to refuse as well, or the dialog would close with the
            // value in it.
            pressId(i, kIdOk);
            EXPECT_TRUE(i->isVisible());
            EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
            EXPECT_EQ(i->focusWidget(), i->box(CVeInertiaDlg::IDC_TOTAL_YAW));
            pressId(i, kIdCancel);
        });
        pressId(d, 2509);
    });
    EXPECT_FALSE(menu());
    EXPECT_EQ(std::memcmp(&vehicle->inertialData, &stored, sizeof stored), 0);
    EXPECT_EQ(std::find(shell.calls.begin(), shell.calls.end(), "modified"), shell.calls.end());

    // A total yaw typed and OK without Apply: its sprung one stored; the mass left as it was
    // keeps its stored weight.
    messages.clear();
    float share = 0;
    // The part of the yaw inertia that belongs to the unsprung masses, worked out before the
    // dialog changes the vehicle. Index 2 is yaw.
    InertiaTransfer(*vehicle, BasisOffset()).unsprungInertia(2, share);
    menuWhenUp<CVehCGDlg>([&](CVehCGDlg* d) {
        menuWhenUp<CVeInertiaDlg>([&](CVeInertiaDlg* i) {
            retypeInto(i->box(CVeInertiaDlg::IDC_TOTAL_YAW), QStringLiteral("2000.0"));  // lb*sec2*ft
            pressId(i, kIdOk);
        });
        pressId(d, 2509);
    });
    EXPECT_FALSE(menu());
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    // The box is in feet and the record in inches: 2000 x 12 = 24000 in total, and the sprung
    // inertia stored is that less the unsprung share.
    EXPECT_NEAR(vehicle->inertialData.inertia[2], 24000 - share, 0.5);
    // The weight box was not edited, so weight and mass must come back as stored and not be worked
    // out from each other.
    EXPECT_FLOAT_EQ(vehicle->inertialData.weight, stored.weight);
    EXPECT_FLOAT_EQ(vehicle->inertialData.mass, stored.mass);
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "modified"), shell.calls.end());
}

TEST_F(VehicleMenuDialogsTest, ARefusedWeightKeepsTheInertiaDialogOpenAndNoGravityMakesWeightsReadOnly)
{
    // A copy handed to the dialog by reference, so its OK is seen here and the vehicle keeps its
    // own record.
    VeInertialData record = vehicle->inertialData;
    {
        CVeInertiaDlg dialog(*vehicle, record, BasisOffset(), 386.4f, std::string());
        dialog.show();
        retypeInto(dialog.box(CVeInertiaDlg::IDC_TOTAL_WEIGHT), QStringLiteral("100"));  // less than the tires
        pressId(&dialog, kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages.lastText(), languageText("ErVehWeightRefused"));
        EXPECT_EQ(dialog.focusWidget(), dialog.box(CVeInertiaDlg::IDC_TOTAL_WEIGHT));
        // A refused OK must not have stored part of the input.
        EXPECT_FLOAT_EQ(record.mass, 10);
        // 4250.4 / 386.4 = 11, the mass expected below. With the weight edited, the stored weight
        // is worked out anew as gravity times mass.
        retypeInto(dialog.box(CVeInertiaDlg::IDC_TOTAL_WEIGHT), QStringLiteral("4250.4"));
        pressId(&dialog, kIdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_NEAR(record.mass, 11, 1e-4);
        EXPECT_FLOAT_EQ(record.weight, 386.4f * record.mass);
    }
    // With a gravity of 0 a weight cannot be divided back into a mass, so neither weight box takes
    // input.
    CVeInertiaDlg weightless(*vehicle, record, BasisOffset(), 0, std::string());
    EXPECT_TRUE(weightless.box(CVeInertiaDlg::IDC_TOTAL_WEIGHT)->isReadOnly());
    EXPECT_TRUE(weightless.box(CVeInertiaDlg::IDC_SPRUNG_WEIGHT)->isReadOnly());
}

// Every refused value of the inertia dialog gets its message and the focus, at Apply and at OK:
// a total that leaves no sprung inertia, a text that is no number (the number message, not the
// weight's). An unchanged OK stores the same bytes; the basic view shows no product caption
// without its box.
TEST_F(VehicleMenuDialogsTest, TheInertiaDialogSaysWhatItRefusesAndNeverDropsIt)
{
    VeInertialData record = vehicle->inertialData;
    // If an unchanged OK worked the weight out again from the mass, this odd hundredth would be
    // lost and the comparison of the bytes would fail.
    record.weight += 0.01f;  // a stored weight that is not g x mass
    const VeInertialData stored = record;
    {
        CVeInertiaDlg dialog(*vehicle, record, BasisOffset(), 386.4f, std::string());
        dialog.show();
        // isVisibleTo() asks whether the label itself is hidden within the dialog, whatever the
        // state of the window.
        EXPECT_FALSE(findControl<QLabel>(&dialog, CVeInertiaDlg::IDC_PRODUCT_LABEL)->isVisibleTo(&dialog));
        pressId(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(std::memcmp(&record, &stored, sizeof record), 0);
    }
    CVeInertiaDlg dialog(*vehicle, record, BasisOffset(), 386.4f, std::string());
    dialog.show();
    // The dialog is shown without a modal loop, so it is made the active window for the focus
    // checks and the Enter key below.
    QApplication::setActiveWindow(&dialog);
    pressId(&dialog, CVeInertiaDlg::IDC_VIEW);
    ASSERT_FALSE(dialog.basicView());
    EXPECT_TRUE(findControl<QLabel>(&dialog, CVeInertiaDlg::IDC_PRODUCT_LABEL)->isVisibleTo(&dialog));
    QLineEdit* roll = dialog.box(CVeInertiaDlg::IDC_TOTAL_ROLL);
    // A negative total leaves nothing for the sprung mass once the unsprung share is taken off.
    retypeInto(roll, QStringLiteral("-5"));
    messages.clear();
    pressId(&dialog, CVeInertiaDlg::IDC_APPLY);
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErVehInertiaRefused")}));
    // The refused text stays in the box and is selected, so the user sees what was wrong and can
    // type over it.
    EXPECT_EQ(roll->text(), QStringLiteral("-5"));
    EXPECT_EQ(dialog.focusWidget(), roll);
    EXPECT_EQ(roll->selectedText(), QStringLiteral("-5"));
    // Enter (OK) does not drop it either.
    messages.clear();
    // Return in a line edit reaches the dialog's default button, which is a different way to OK
    // than the click used elsewhere.
    QTest::keyClick(roll, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErVehInertiaRefused")}));
    EXPECT_EQ(std::memcmp(&record, &stored, sizeof record), 0);
    // A text that is no number gets the number message, naming the weight.
    retypeInto(roll, dialog.box(CVeInertiaDlg::IDC_SPRUNG_ROLL)->text());
    retypeInto(dialog.box(CVeInertiaDlg::IDC_TOTAL_WEIGHT), QStringLiteral("abc"));
    messages.clear();
    pressId(&dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message names the field and quotes the text as typed.
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErFieldNotANumber"), languageText("VehWeight"), "abc"));
    EXPECT_EQ(dialog.focusWidget(), dialog.box(CVeInertiaDlg::IDC_TOTAL_WEIGHT));
    EXPECT_EQ(std::memcmp(&record, &stored, sizeof record), 0);
}

TEST_F(VehicleMenuDialogsTest, MoveCgShiftsEveryCoordinateAndTheBody)
{
    // Both values are read before the dialog opens, as the checks at the end are on differences.
    const float front = vehicle->cgToFront.length;
    const float wheelX = vehicle->wheels[1][0].location.loc[0];
    menuWhenUp<CVehCGDlg>([&](CVehCGDlg* d) {
        menuWhenUp<CMoveCgDlg>([&](CMoveCgDlg* m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Move CG: Striking car"));
            const QString dx = findControl<QLabel>(m, CMoveCgDlg::IDC_DX_LABEL)->text();
            EXPECT_TRUE(dx.startsWith(QStringLiteral("Shift of the CG  (")) && dx.endsWith(QStringLiteral(") - Dx : ")))
                << dx.toStdString();
            EXPECT_EQ(m->box(CMoveCgDlg::IDC_DX)->text(), QStringLiteral("2.00"));
            EXPECT_EQ(m->box(CMoveCgDlg::IDC_DZ)->text(), QStringLiteral("1.00"));
            const double height = m->box(CMoveCgDlg::IDC_HEIGHT)->text().toDouble();
            EXPECT_NEAR(height, 22, 0.01);
            // Apply with Dz 4 higher: the height 4 lower; the vehicle untouched.
            retypeInto(m->box(CMoveCgDlg::IDC_DZ), QStringLiteral("5"));
            pressId(m, CMoveCgDlg::IDC_APPLY);
            // Raising Dz from 1 to 5 lowers the height shown from 22 to 18. Apply works on the
            // display, and the vehicle changes at OK.
            EXPECT_NEAR(m->box(CMoveCgDlg::IDC_HEIGHT)->text().toDouble(), height - 4, 0.01);
            EXPECT_FLOAT_EQ(vehicle->cgToFront.length, front);
            // Dz above the height shown.
            retypeInto(m->box(CMoveCgDlg::IDC_DZ), QStringLiteral("30"));
            pressId(m, kIdOk);
            EXPECT_TRUE(m->isVisible());
            EXPECT_EQ(messages.lastText(), languageText("ErBadCGHeight"));
            EXPECT_EQ(m->focusWidget(), m->box(CMoveCgDlg::IDC_DZ));
            // Dz goes back to its stored 1, so the accepted move is along x alone.
            retypeInto(m->box(CMoveCgDlg::IDC_DZ), QStringLiteral("1"));
            retypeInto(m->box(CMoveCgDlg::IDC_DX), QStringLiteral("5"));
            pressId(m, kIdOk);
        });
        pressId(d, 2510);
    });
    EXPECT_FALSE(menu());
    // The boxes hold the shift since the start and not the step: from 2 to 5 is a move of 3, so
    // the distance to the front shrinks by 3 and the rear wheel goes from -60 to -63.
    EXPECT_FLOAT_EQ(vehicle->cgToFront.length, front - 3);
    EXPECT_FLOAT_EQ(vehicle->wheels[1][0].location.loc[0], wheelX - 3);
    // The record takes the typed shifts themselves, 5, 0 and 1, from which the next Move CG
    // starts.
    EXPECT_FLOAT_EQ(vehicle->changeCG[0], 5);
    EXPECT_FLOAT_EQ(vehicle->changeCG[1], 0);
    EXPECT_FLOAT_EQ(vehicle->changeCG[2], 1);
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "status Vehicle - MoveCG Dialog"), shell.calls.end());
}
