// The Options and Help commands of the running program: each opens its dialog over the main
// window with its status text, and what OK changes reaches the view, the status bar and the
// case; the distance tool stays with the view and the error console collects the kits' errors.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/ViewUtilities.h"
#include "model/CgBasis.h"
#include "app/commands/OptionCommands.h"
#include "app/api/PositionVelocityWindow.h"
#include "app/options/CErrorDlg.h"
#include "app/options/CRenderDlg.h"
#include "app/options/CUnitsDlg.h"
#include "app/options/CUserPrefDlg.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcNode.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/runtime/KitHost.h"
#include "kits/scene/MarkersKit.h"
#include "kits/scene/QELSelection.h"
#include "kits/scene/SceneKit.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QMouseEvent>
#include <QTest>

#include <Inventor/nodes/SoComplexity.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test starts a RunningApp and drives it through the frame's actions or the view's
// OptionCommands, then reads the outcome back from the document's modified flag, the
// configuration, the status bar labels, the viewer and the markers. Modal dialogs are answered
// through runWithDialog, which queues the answer before it triggers the command; the distance tool
// and the error console stay open beside the test and are asked directly. Settings live in
// theConfiguration(), outside the running program object, so several tests put values back at the
// end. The modified flag is set to 0 before a step whose effect on it is checked, and again where
// a test has changed the case.
class OptionCommandsWindow : public ::testing::Test {
protected:
    apptest::AppEnvironment environment;
    MessageRecorder messages;
};

// Runs the command; while its modal dialog is up, the action sees it and the status text.
void runWithDialog(apptest::RunningApp& running, int command, std::function<void(QDialog&)> action,
                   std::string* statusWhileOpen = nullptr)
{
    // Set only from inside the timer's callback, so a command that opens no dialog cannot pass
    // unnoticed.
    bool seen = false;
    // The callback has to be queued before the trigger: the trigger does not return while the
    // modal dialog is up, and the dialog's own event loop is what fires this timer.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failing ASSERT leaves only this lambda, not the test; seen then stays false and the
        // check after the trigger fails as well.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // Read before the action runs, since the action closes the dialog and the text belongs to
        // the time it is open.
        if (statusWhileOpen)
            *statusWhileOpen = running.frame()->getStatusText();
        // The action must end in accept() or reject(); otherwise the dialog's loop keeps running
        // and the trigger never comes back.
        action(*dialog);
    });
    running.frame()->action(command)->trigger();
    EXPECT_TRUE(seen) << command;
}

TEST_F(OptionCommandsWindow, RenderCommandAppliesTheOptionsAndTheComplexity)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    std::string status;
    runWithDialog(
        running, cmd::RenderOptions,
        [](QDialog& dialog) {
            findControl<QRadioButton>(&dialog, CRenderDlg::IDC_WIREFRAME)->click();
            findControl<QLineEdit>(&dialog, CRenderDlg::IDC_RENDER_EDIT)->setText("8.0");
            dialog.accept();
        },
        &status);
    EXPECT_EQ(status, "Render Dialog");
    // The status text lasts only as long as the dialog; it is empty again once the command has
    // returned.
    EXPECT_EQ(running.frame()->getStatusText(), "");
    EXPECT_EQ(running.document()->modified(), 1);
    EXPECT_EQ(running.view()->viewer()->getDrawStyle(SoQtViewer::STILL), SoQtViewer::VIEW_LINE);
    // The edit field works on a scale ten times that of the node: 8.0 typed in the dialog arrives
    // as a complexity of 0.8.
    EXPECT_FLOAT_EQ(running.view()->complexity()->value.getValue(), 0.8f);

    // Cancel leaves the case alone, but the complexity still follows the settings.
    running.document()->setModified(0);
    // Written straight into the configuration, behind the dialog's back. The dialog is then
    // rejected, so finding 0.3 in the complexity node shows that the command applies the stored
    // quality whatever the dialog's result.
    theConfiguration()->renderOptions.renderQuality = 0.3f;
    runWithDialog(running, cmd::RenderOptions, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(running.document()->modified(), 0);
    EXPECT_FLOAT_EQ(running.view()->complexity()->value.getValue(), 0.3f);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    running.document()->setModified(0);
}

TEST_F(OptionCommandsWindow, PreferencesAndUnitsReachTheViewAndTheStatusBar)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    runWithDialog(running, cmd::Preferences, [](QDialog& dialog) {
        findControl<QRadioButton>(&dialog, CUserPrefDlg::IDC_BACKUP_OFF)->click();
        findControl<QRadioButton>(&dialog, CUserPrefDlg::IDC_BASIS_TOTAL)->click();
        dialog.accept();
    });
    EXPECT_EQ(running.document()->modified(), 1);
    EXPECT_EQ(theConfiguration()->userPrefs.autoBackup, 0);
    // An id of 0 means that no timer is running, as Qt gives running timers other ids.
    EXPECT_EQ(running.view()->autoSaveTimerId(), 0) << "the backup timer stops with the backups";
    // The texts of all labels are joined, so the search does not depend on which pane shows what;
    // the bar between them keeps two neighbouring texts from forming a match together.
    const std::string panes = [&] {
        std::string all;
        for (QLabel* label : running.frame()->statusBar()->findChildren<QLabel*>())
            all += label->text().toStdString() + "|";
        return all;
    }();
    EXPECT_NE(panes.find("Total Mass"), std::string::npos) << panes;
    EXPECT_NE(panes.find("OFF"), std::string::npos) << panes;

    running.document()->setModified(0);
    runWithDialog(running, cmd::Units, [](QDialog& dialog) {
        findControl<QRadioButton>(&dialog, CUnitsDlg::IDC_SI)->click();
        dialog.accept();
    });
    EXPECT_EQ(theConfiguration()->unitSystem, 1);
    EXPECT_EQ(running.document()->modified(), 1);
    // Collected anew, because the earlier string is a copy taken before the units changed.
    std::string after;
    for (QLabel* label : running.frame()->statusBar()->findChildren<QLabel*>())
        after += label->text().toStdString() + "|";
    EXPECT_NE(after.find("S.I. Units"), std::string::npos) << after;
    theConfiguration()->setUnitSystem(0);
    running.document()->setModified(0);
}

// OK in the preferences marks the events for recalculation only when a preference the methods
// receive changed (the diagnostic level, the dimension basis, the skid-mark spacing); the
// auto-backup interval, the date style or the monitor width leave their results alone.
TEST_F(OptionCommandsWindow, PreferencesMarkTheEventsOnlyForWhatTheMethodsReceive)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    // The case needs an event, as the recalculation mark is kept on the event's node.
    CalcNode* event = apptest::addEvent(running.document()->caseFile(), "Crash");
    ASSERT_NE(event, nullptr);
    // The rows run in order on one running program, and what a row stores is not put back until
    // the end of the test. A new row must therefore change something from the state the rows above
    // it leave, not from the defaults.
    const struct {
        const char* what;
        std::function<void(QDialog&)> change;
        bool marks;
    } cases[] = {
        {"auto-backup interval", [](QDialog& d) { findControl<QLineEdit>(&d, CUserPrefDlg::IDC_MINUTES)->setText("9"); }, false},
        {"date style", [](QDialog& d) { findControl<QRadioButton>(&d, CUserPrefDlg::IDC_DATE_DMY)->click(); }, false},
        {"monitor width", [](QDialog& d) { findControl<QLineEdit>(&d, CUserPrefDlg::IDC_MONITOR)->setText("21"); }, false},
        {"nothing", [](QDialog&) {}, false},
        {"diagnostic level", [](QDialog& d) { findControl<QRadioButton>(&d, CUserPrefDlg::IDC_LEVEL3)->click(); }, true},
        {"skid-mark spacing", [](QDialog& d) { findControl<QLineEdit>(&d, CUserPrefDlg::IDC_SKID)->setText("2"); }, true},
        {"dimension basis", [](QDialog& d) { findControl<QRadioButton>(&d, CUserPrefDlg::IDC_BASIS_TOTAL)->click(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the mark left by the row before, so that needsRecalc speaks for this row
        // alone.
        event->clearDirty();
        running.document()->setModified(0);
        runWithDialog(running, cmd::Preferences, [&](QDialog& dialog) {
            c.change(dialog);
            dialog.accept();
        });
        // OK marks the case as modified for each row, even the one that changes nothing; only the
        // event's mark tells the rows apart.
        EXPECT_EQ(running.document()->modified(), 1);
        EXPECT_EQ(event->needsRecalc, c.marks ? 1 : 0);
        // The reason text is compared only where a mark is expected; the other rows say nothing
        // about its content.
        if (c.marks)
            EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventOptionsPrefs"));
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // The dimension basis is held beside userPrefs, not in it, so resetting the preferences alone
    // would leave the total-mass basis switched on.
    theConfiguration()->totalMassDimensions = 0;
    theConfiguration()->userPrefs = UserPrefs();
    running.document()->setModified(0);
}

TEST_F(OptionCommandsWindow, DistanceToolStaysWithTheViewAndHidesOnAModeChange)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    // Starts from the event mode, so that the switch to the vehicle mode further down is a real
    // change of mode.
    running.frame()->action(cmd::ModeEvent)->trigger();
    OptionCommands& options = running.view()->optionCommands();
    // Called directly and without runWithDialog: the tool is not modal, so the call returns while
    // the tool stays open.
    options.OnOptionsDistanceTool();
    CDistanceToolDlg* tool = options.distanceTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(options.attachedDistanceTool(), tool);
    EXPECT_EQ(running.frame()->getStatusText(), "Distance Tool");
    // Only the Z of the "to" point is typed, which gives a line along the z axis and hence a
    // zenith of 90 degrees.
    findControl<QLineEdit>(tool, CDistanceToolDlg::IDC_TO_Z)->setText("2");
    ASSERT_TRUE(tool->apply());
    EXPECT_EQ(options.distanceMarkers().getNumMarkers(), 2);
    EXPECT_FLOAT_EQ(tool->value(CDistanceToolDlg::Zenith), 90.0f);
    // Places the tool inside the frame's upper right corner. With the frame's right edge at x =
    // 900 and a tool 300 wide, it goes to x = 600, 80 pixels below the frame's top.
    tool->move(running.frame()->geometry().topRight() - QPoint(tool->width(), -80));
    QApplication::processEvents();
    running.settledPicture("distance-tool-over-the-view");

    // The mode change hides the tool, detaches it from the view and clears the markers, but the
    // dialog object itself lives on, which the reopening below relies on.
    running.frame()->action(cmd::ModeVehicle)->trigger();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(options.attachedDistanceTool(), nullptr);
    EXPECT_EQ(options.distanceMarkers().getNumMarkers(), 0);
    options.OnOptionsDistanceTool();
    EXPECT_EQ(options.distanceTool(), tool) << "made once";
    // No apply() is called this time: opening the tool is enough to set both markers from the
    // values it kept.
    EXPECT_EQ(options.distanceMarkers().getNumMarkers(), 2) << "the stored distance comes back";
}

TEST_F(OptionCommandsWindow, KitErrorsGoToTheErrorConsole)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    // The first message comes without a line end and the second with one. The expected text has
    // exactly one after each, so the console adds a line end only where it is missing.
    kitHost().errorConsole("VehicleKit: geometry file missing");
    kitHost().errorConsole("VehicleKit: light switch without name\n");
    // The test never opens the console; the first error has to create and show it.
    CErrorDlg* console = running.view()->optionCommands().errorConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(console->text().toStdString(),
              "VehicleKit: geometry file missing\nVehicleKit: light switch without name\n");
}

TEST_F(OptionCommandsWindow, EveryCommandOfTheShellsMenusHasAHandler)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    // The list is kept by hand, so a command added to the menus is covered only once it is entered
    // here.
    const int commands[] = {
        cmd::FilePrint, cmd::FilePrintAll, cmd::FileExport, cmd::SetCameraMenu, cmd::SetCamera, cmd::Overlays,
        cmd::SetupPositionVelocity, cmd::SetupDriverControls, cmd::SetupDamageProfiles, cmd::SetupCollisionPulse,
        cmd::SetupVehicleMesh, cmd::SetupPayload, cmd::SetupWheels, cmd::SetupAccelerometers, cmd::SetupContacts,
        cmd::SetupAirbags, cmd::SetupBelts, cmd::SetupSignals, cmd::CreateDatabase, cmd::ShowKeyResults,
        cmd::ShowAxes, cmd::ShowContacts, cmd::ShowBeltAnchors, cmd::ShowVelocityVectors, cmd::ShowSkidmarks,
        cmd::ShowTracks, cmd::ShowTargets, cmd::ShowConnections, cmd::Autoposition, cmd::DistanceTool, cmd::ShowPath,
        cmd::Grid, cmd::SimulationControls, cmd::CalculationOptions, cmd::TorvexOptions, cmd::GetSurfaceInfo,
        cmd::RenderOptions, cmd::PlaybackOptions, cmd::Preferences, cmd::Units, cmd::EditorLaunch, cmd::EditorClose,
        cmd::EditorViewer, cmd::EditorMaterialColor, cmd::EditorMaterialTexture, cmd::EditorObjectAttributes,
        cmd::ManipulatorDirect, cmd::ManipulatorJack, cmd::ManipulatorTrackball, cmd::ManipulatorCenterball,
        cmd::ManipulatorHandleBox, cmd::ManipulatorTransformBox, cmd::ManipulatorTabBox, cmd::ShapeSurface,
        cmd::ShapeCone, cmd::ShapeCylinder, cmd::ShapeSphere, cmd::ShapeBox, cmd::ShapeText, cmd::ShapeLight,
        cmd::ShapeSignal, cmd::ShapeEdit, cmd::ReportAccidentHistory, cmd::ReportVariableOutput, cmd::ReportNoAction,
        cmd::FontSize8, cmd::FontSize16, cmd::AppAbout, cmd::TechnicalSupport,
    };
    // Asks only whether a handler exists and runs none, so no dialog opens. EXPECT lets the loop
    // go on, and one run names all the commands without a handler.
    for (int command : commands)
        EXPECT_TRUE(running.view()->hasHandler(command)) << command;
}

// Stands in for the window that shows an object's position: it claims to be visible, names the
// object and its attitude, and records what the program asks of it instead of drawing.
class FakePositionWindow : public PositionVelocityWindow {
public:
    bool isVisible() const override { return true; }
    bool showsHuman() const override { return human; }
    int32_t objectId() const override { return id; }
    // Angles are in radians. A yaw of a quarter turn moves an offset along the vehicle's x axis
    // wholly into y, so a shift that ignored the attitude would show up in the wrong component.
    void currentAttitude(float& roll, float& pitch, float& yaw) const override
    {
        roll = 0;
        pitch = 0;
        yaw = float(M_PI / 2);
    }
    void shiftShownPosition(float x, float y, float z) override { shifts.push_back({x, y, z}); }
    void redisplay() override { ++redisplays; }
    bool human = false;
    int32_t id = 0;
    // One entry for each call, so the size tells how often the program shifted the position and
    // the entries tell by how much.
    std::vector<std::array<float, 3>> shifts;
    int redisplays = 0;
};

TEST_F(OptionCommandsWindow, ABasisChangeShiftsTheShownVehiclePosition)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    apptest::addSampleObjects(running.document()->caseFile());
    auto* vehicles = running.document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    const VehicleNode& vehicle = *vehicles->vehicleAt(0);
    FakePositionWindow window;
    // The id ties the window to the first vehicle, the one the expected offset is worked out for.
    window.id = vehicles->idAt(0);
    running.view()->positionVelocityWindow = &window;
    float expected[3];
    // Uses the same attitude the fake window reports, and basis 1 for the total mass. It is
    // computed before the command runs, as the command changes the basis.
    basisChangeOffset(vehicle, running.document()->getGravity(), 0, 0, float(M_PI / 2), 1, expected);
    runWithDialog(running, cmd::Preferences, [](QDialog& dialog) {
        findControl<QRadioButton>(&dialog, CUserPrefDlg::IDC_BASIS_TOTAL)->click();
        dialog.accept();
    });
    // ASSERT, because the next lines index the first entry and would read past an empty vector.
    ASSERT_EQ(window.shifts.size(), 1u);
    EXPECT_FLOAT_EQ(window.shifts[0][0], expected[0]);
    EXPECT_FLOAT_EQ(window.shifts[0][1], expected[1]);
    // The vehicle's total-mass CG sits behind the sprung one: turned by the yaw of 90 degrees
    // the x offset becomes a y offset, negated for the total-mass basis.
    int32_t status = 0;
    const float cgX = convertVehicleCGBasis(vehicle, 0, 1, nullptr, status, running.document()->getGravity());
    // Turning (cgX, 0) by 90 degrees gives (0, cgX), and the sign change gives (0, -cgX): a cgX of
    // -0.5 would mean a shift of about (0, 0.5). The tolerances are needed because the cosine of a
    // rounded quarter turn is not exactly zero.
    EXPECT_NEAR(expected[1], -cgX, 1e-4);
    EXPECT_NEAR(expected[0], 0.0f, 1e-3);

    // The same basis again moves nothing; a human in the window is not shifted.
    runWithDialog(running, cmd::Preferences, [](QDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(window.shifts.size(), 1u);
    window.human = true;
    runWithDialog(running, cmd::Preferences, [](QDialog& dialog) {
        // Goes back to the sprung basis, a real change, so the shift that fails to come is due to
        // the human in the window and not to an unchanged basis.
        findControl<QRadioButton>(&dialog, CUserPrefDlg::IDC_BASIS_SPRUNG)->click();
        dialog.accept();
    });
    EXPECT_EQ(window.shifts.size(), 1u);
    runWithDialog(running, cmd::Units, [](QDialog& dialog) { dialog.accept(); });
    // The count covers the whole test: OK in the units dialog redisplays the window once, and the
    // three runs of the preferences before it did not.
    EXPECT_EQ(window.redisplays, 1);
    // The fake window is a local object that is destroyed before the running program, so the view
    // must let go of it here.
    running.view()->positionVelocityWindow = nullptr;
    theConfiguration()->setUnitSystem(0);
    running.document()->setModified(0);
}

// The distance tool in the view: its markers are the scene's marker kit and it takes the view's
// clicks before the selection does; once hidden, clicks select again.
TEST_F(OptionCommandsWindow, DistanceToolPlacesAndDragsItsMarkersByClicksInTheView)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    // A vehicle gives the view its scene root kit.
    ASSERT_NE(apptest::addDatabaseVehicle(*running.document(), 0, "Blue car"), nullptr);
    running.frame()->action(cmd::ModeVehicle)->trigger();
    SoSelection* root = running.view()->selectionRoot();
    // The casts below are unchecked, so the type has to be confirmed first.
    ASSERT_TRUE(root->isOfType(QELSelection::getClassTypeId())) << root->getTypeId().getName().getString();
    auto* selection = static_cast<QELSelection*>(root);
    auto* scene = static_cast<SceneKit*>(findNodeOfType(SceneKit::getClassTypeId(), root));
    ASSERT_NE(scene, nullptr);
    // A block of 200 units to measure on.
    auto* block = new SoSeparator;
    // The test holds its own reference, which keeps the block alive when it is taken out of the
    // scene at the end.
    block->ref();
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(0.3f, 0.5f, 0.8f);
    block->addChild(material);
    auto* cube = new SoCube;
    // A cube node is centred on the origin, so its faces lie at plus and minus 100; onTheBlock
    // below depends on this size.
    cube->width = cube->height = cube->depth = 200;
    block->addChild(cube);
    scene->addChild(block);
    running.frame()->setGeometry(20, 20, 880, 700);
    // The window system carries out the resize in its own time. The camera and the click positions
    // depend on the final size, so both wait for it.
    apptest::waitFor([&] { return running.frame()->geometry().width() == 880; });
    SoQtExaminerViewer* viewer = running.view()->viewer();
    viewer->viewAll();
    // While the examiner viewer is in viewing mode it uses the mouse to move the camera; with
    // viewing off, the clicks go on to the scene.
    viewer->setViewing(FALSE);
    QWidget* area = viewer->getGLWidget();
    const QPoint middle = area->rect().center();

    int selections = 0;
    // The callback is a plain function pointer and can capture nothing, so the counter travels as
    // its user data.
    auto countSelection = [](void* data, SoPath*) { ++*static_cast<int*>(data); };
    root->addSelectionCallback(countSelection, &selections);

    OptionCommands& options = running.view()->optionCommands();
    options.OnOptionsDistanceTool();
    CDistanceToolDlg* tool = options.distanceTool();
    ASSERT_NE(tool, nullptr);
    // Moved to the right of the frame, where the tool does not cover the part of the view being
    // clicked.
    tool->move(running.frame()->geometry().topRight() + QPoint(20, 0));
    MarkersKit* markers = selection->getMarkersKit();
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(selection->getMarkersKit(), markers) << "one kit for the view";

    // The first click puts the green "from" marker on the block, the second the red "to".
    const auto onTheBlock = [](const SbVec3f& p) {
        // A point is on the cube's surface when its largest coordinate is 100 in size: (100, 20,
        // -35) passes, while (50, 20, 10) lies inside and fails.
        const float extent = std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
        return std::fabs(extent - 100.0f) < 1.0f;
    };
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, middle);
    ASSERT_TRUE(apptest::waitFor([&] { return markers->getNumMarkers() == 1; }, 5000));
    EXPECT_TRUE(onTheBlock(markers->getMarkerPosition(0)));
    // Far enough from the first click to give a second, distinct point; the total distance checked
    // below must be greater than zero.
    const QPoint aside = middle + QPoint(40, 25);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, aside);
    ASSERT_TRUE(apptest::waitFor([&] { return markers->getNumMarkers() == 2; }, 5000));
    EXPECT_TRUE(onTheBlock(markers->getMarkerPosition(1)));
    EXPECT_EQ(options.distanceMarkers().getNumMarkers(), 2);
    EXPECT_GT(tool->value(CDistanceToolDlg::Total), 0.0f);
    EXPECT_EQ(selections, 0) << "the tool took the clicks";
    running.settledPicture("distance-tool-markers-in-the-view");

    // A press on marker 1 takes it; a move with the button held drags it; the release ends it.
    const SbVec3f before = markers->getMarkerPosition(1);
    // Pressed exactly where the second click put marker 1, so that the press hits the marker and
    // not the bare block.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, aside);
    // The event names no button as its cause, since a move changes none, but lists the left one as
    // held; that is what makes it a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(aside + QPoint(-30, -40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &drag);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, aside + QPoint(-30, -40));
    ASSERT_TRUE(apptest::waitFor([&] { return markers->getMarkerPosition(1) != before; }, 5000));
    EXPECT_TRUE(onTheBlock(markers->getMarkerPosition(1)));
    // With the button released the tool holds no marker, which it reports as -1.
    EXPECT_EQ(tool->currentMarker(), -1);
    // The press took the existing marker and did not place a third one.
    EXPECT_EQ(markers->getNumMarkers(), 2);

    // Keys stop at the view's selection: a scene node listening for them hears nothing, while
    // it hears a mouse button.
    auto* listener = new SoEventCallback;
    int keys = 0, buttons = 0;
    listener->addEventCallback(SoKeyboardEvent::getClassTypeId(), [](void* data, SoEventCallback*) {
        ++*static_cast<int*>(data);
    }, &keys);
    listener->addEventCallback(SoMouseButtonEvent::getClassTypeId(), [](void* data, SoEventCallback*) {
        ++*static_cast<int*>(data);
    }, &buttons);
    // Goes in at the front of the block, so an event passing through the scene reaches the
    // listener before the material and the cube.
    block->insertChild(listener, 0);
    SoKeyboardEvent key;
    key.setKey(SoKeyboardEvent::A);
    key.setState(SoButtonEvent::DOWN);
    // Handed straight to the scene manager, so neither Qt nor the window's keyboard focus plays a
    // part.
    viewer->getSceneManager()->processEvent(&key);
    EXPECT_EQ(keys, 0);
    SoMouseButtonEvent press;
    // The second button, as the tool is still open and places its markers with the left one.
    press.setButton(SoMouseButtonEvent::BUTTON2);
    press.setState(SoButtonEvent::DOWN);
    press.setPosition(SbVec2s(5, 5));
    viewer->getSceneManager()->processEvent(&press);
    // This also backs the key check above: the listener can be reached, so its silence on the key
    // is not due to its place in the scene.
    EXPECT_EQ(buttons, 1);
    block->removeChild(listener);

    // Hidden, the tool leaves no markers and the clicks go back to the selection.
    options.hideDistanceTool();
    EXPECT_EQ(markers->getNumMarkers(), 0);
    EXPECT_EQ(options.attachedDistanceTool(), nullptr);
    // The same spot as the first click, with the block still there: the click that placed a marker
    // before now selects.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_TRUE(apptest::waitFor([&] { return selections > 0; }, 5000));
    EXPECT_EQ(markers->getNumMarkers(), 0);
    // Removed with the same function and data pair it was added with, before the local counter
    // goes away. The selection is then emptied while the block is still in the scene, so no
    // selected path is left leading through a removed node.
    root->removeSelectionCallback(countSelection, &selections);
    root->deselectAll();
    scene->removeChild(block);
    block->unref();
}

}  // namespace
