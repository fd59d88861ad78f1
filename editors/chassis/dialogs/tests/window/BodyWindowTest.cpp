// The vehicle menu's aerodynamic drag and body torsion in the running program: a click on the
// sample car's centre-of-gravity marker, the menu's button, then the dialog's list, box and
// buttons, all through the X server. A surface switched on with a drag coefficient out of range
// is refused with the focus on it; Cancel leaves the record's bytes; OK stores and marks only the
// events that use the vehicle.
#include "app/CMainToolBar.h"
#include "editors/chassis/dialogs/CAeroDynamicDragDlg.h"
#include "editors/chassis/dialogs/CBodyTorsionDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/vehicle/VehicleMenuRules.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/tests/window/VehicleWindowSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <cstring>

namespace {

using namespace vehiclewindow;

// Both tests hand runScript a list of steps, each made of a name, a condition to wait for and an
// action to run once it holds. Dialogs are looked up inside those lambdas because none of them
// exists while the list is being built.
class BodyWindowTest : public VehicleWindowFixture {
protected:
    void SetUp() override
    {
        installChassisDialogs();
        ASSERT_NO_FATAL_FAILURE(startOnTheSampleVehicle());
        // Both marks start at zero, so the values of modified() and needsRecalc checked at the end
        // come from the dialog under test and not from opening the sample.
        document().setModified(0);
        event->clearDirty();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the fixture is torn down first, and only then is the dialog
        // layer it ran with removed.
        VehicleWindowFixture::TearDown();
        removeProgramDialogLayer("editors/chassis");
    }
    // The command is captured by value because the action runs after this function has returned.
    Script::Step fromTheMenu(VehicleMenuCommand command)
    {
        return {"the vehicle menu", [] { return windowUp(shownDialog<CVehCGDlg>()); },
                [this, command] {
                    QPushButton* button = shownDialog<CVehCGDlg>()->button(command);
                    ASSERT_NE(button, nullptr);
                    ASSERT_TRUE(button->isEnabled());
                    user.click(button, button->rect().center());
                    user.sync();
                }};
    }
    // The action is empty; the step exists for its wait, so the checks after runScript see the
    // state once the vehicle menu and both dialogs have gone.
    Script::Step closed()
    {
        return {"the dialogs closed",
                [] {
                    return !shownDialog<CVehCGDlg>() && !shownDialog<CAeroDynamicDragDlg>() &&
                           !shownDialog<CBodyTorsionDlg>();
                },
                [] {}};
    }
    // Aims at the square at the left end, since the middle of a wide box can fall beyond its
    // label, where a click does nothing. A box 20 pixels high is clicked at (10, 10).
    void clickBox(QCheckBox* box)
    {
        user.click(box, QPoint(box->height() / 2, box->height() / 2));
        user.sync();
    }
};

}  // namespace

TEST_F(BodyWindowTest, DragOfASurfaceSwitchedOnIsCheckedAndCancelKeepsTheRecord)
{
    // A copy, not a reference, so that it still holds the old bytes after the dialog has run.
    const VeDrag before = vehicle()->drag;
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        fromTheMenu(VehicleMenuCommand::Drag),
        {"the drag dialog", [] { return windowUp(shownDialog<CAeroDynamicDragDlg>()); },
         [this] {
             CAeroDynamicDragDlg* d = shownDialog<CAeroDynamicDragDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "Vehicle - AeroDynamic Drag Dialog");
             saveScreenshot(d, pictureName("aerodynamic-drag"));
             pick(d->control<QComboBox>(CAeroDynamicDragDlg::IDC_SURFACE), QStringLiteral("FrontDevice"));
             auto* installed = d->control<QCheckBox>(CAeroDynamicDragDlg::IDC_INSTALLED);
             // A click toggles, so a surface that is already installed must not be clicked or it
             // would be switched off.
             if (!installed->isChecked())
                 clickBox(installed);
             // Input travels through the X server and takes effect later, hence the pumping until
             // the state shows.
             ASSERT_TRUE(pumpUntil(pump, [&] { return installed->isChecked(); }));
             auto* dragBox = d->control<QLineEdit>(CAeroDynamicDragDlg::IDC_DRAG);
             retype(user, dragBox, QStringLiteral("5"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return dragBox->text() == QStringLiteral("5"); }));
             // Emptied just before OK, so the wait below can only be met by a message that came
             // after this point.
             messages.clear();
             press(d, kIdOk);
             ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
             // rfind with position 0 tests for a prefix; whatever follows it in the message is
             // left open.
             EXPECT_EQ(messages.lastText().rfind("Error : Drag coefficient is out of range", 0), 0u)
                 << messages.lastText();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dragBox->hasFocus(); }));
             saveScreenshot(d, pictureName("aerodynamic-drag-refused"));
             press(d, kIdCancel);
         }},
        closed(),
    }));
    // Comparing the whole record also covers the installed switch, not just the coefficient.
    EXPECT_EQ(std::memcmp(&vehicle()->drag, &before, sizeof before), 0);
    EXPECT_EQ(document().modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);
}

TEST_F(BodyWindowTest, TorsionOkStoresAndMarksTheEventsOfTheVehicle)
{
    const VeTorsionData before = vehicle()->torsion;
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        fromTheMenu(VehicleMenuCommand::BodyTorsion),
        {"the torsion dialog", [] { return windowUp(shownDialog<CBodyTorsionDlg>()); },
         [this] {
             CBodyTorsionDlg* d = shownDialog<CBodyTorsionDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "Body Torsion Dialog");
             auto* stiffness = d->control<QLineEdit>(CBodyTorsionDlg::IDC_STIFFNESS);
             retype(user, stiffness, QStringLiteral("1500000"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return stiffness->text() == QStringLiteral("1500000"); }));
             saveScreenshot(d, pictureName("body-torsion"));
             press(d, kIdOk);
         }},
        closed(),
    }));
    EXPECT_EQ(vehicle()->torsion.frameAxisZ, before.frameAxisZ);
    // Asks only for a change of more than 1, not for the typed figure, so the sample's stiffness
    // must differ from what 1500000 is stored as.
    EXPECT_GT(std::fabs(vehicle()->torsion.stiffness - before.stiffness), 1.0f);
    EXPECT_EQ(document().modified(), 1);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleBodyTorsion"));
    // An unset variable counts as "1". The comparison is on text, so "1.0" would also return here.
    if (qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")) != QStringLiteral("1"))
        return;  // the file and the run once, at scale 1

    // The method receives the new torsion record (and the drag record as stored); saved, opened
    // again and saved again, the case keeps its bytes.
    const VeTorsionData sentTorsion = vehicle()->torsion;
    const VeDrag sentDrag = vehicle()->drag;
    std::vector<standin::ReceivedMessage> received;
    ASSERT_TRUE(runWithRecordLog(event, received));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_TORSION, sentTorsion));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_DRAG, sentDrag));
    const std::string firstPath = environment.file("torsion.qel");
    const std::string secondPath = environment.file("torsion-again.qel");
    ASSERT_TRUE(saveCaseAs(firstPath, "Torsion"));
    // Kept only as an address to compare with: the case counts as reopened once vehicle() is
    // non-null and points elsewhere.
    const VehicleNode* reopened = vehicle();
    ASSERT_TRUE(openCase(firstPath, [&] { return vehicle() && vehicle() != reopened; }));
    EXPECT_EQ(std::memcmp(&vehicle()->torsion, &sentTorsion, sizeof sentTorsion), 0);
    ASSERT_TRUE(saveCaseAs(secondPath, "Torsion"));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
}
