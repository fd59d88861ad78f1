// Details of the running program as a user meets them: the caption of a new case, the commands
// whose dialogs are still to come (disabled, also for their keys, until a factory or a layer of
// the program's factory has them), the playback buttons of Playback mode with nothing to play,
// and a program whose root folder is read-only, which writes its auto-saves and location list
// into the user's data folder.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/CCopyObjectDlg.h"
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/tests/RecordingDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "model/LocationDatabase.h"
#include "model/VdbCatalog.h"
#include "kits/display/KitParts.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/SbBox.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSwitch.h>

#include <QAction>
#include <QGLWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string shippedSamplePath()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
}

// A layer as a subsystem adds one: it brings the simulation controls (counting the times they
// open) and nothing else.
class SimulationControlsLayer : public DialogLayer, public SimulationControlsDialog {
public:
    explicit SimulationControlsLayer(int& opened) : opened_(opened) {}
    bool simulationControls(QWidget*, SimulationControls&) override
    {
        ++opened_;
        return false;
    }

private:
    int& opened_;
};

class ShellDetailsWindowTest : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& arguments = {})
    {
        running = std::make_unique<apptest::RunningApp>(arguments);
        ASSERT_TRUE(running->started);
        running->frame()->activateWindow();
        running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                            "/resources/SupportFiles/CalcMethods");
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    bool enabled(int id) const
    {
        running->frame()->refreshCommandStates();
        return running->frame()->action(id)->isEnabled();
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
};

}  // namespace

TEST_F(ShellDetailsWindowTest, ANewCaseIsCaptionedByItsTitleAlone)
{
    start({shippedSamplePath()});
    EXPECT_TRUE(running->frame()->windowTitle().endsWith(QStringLiteral("Crossing.qel)")))
        << running->frame()->windowTitle().toStdString();
    command(cmd::FileNew);
    EXPECT_EQ(running->frame()->windowTitle(), QStringLiteral("VELDRA - Untitled"));
}

TEST_F(ShellDetailsWindowTest, CommandsWhoseDialogIsStillToComeAreDisabledKeysIncluded)
{
    start({shippedSamplePath()});
    XServerInput input;
    ASSERT_TRUE(input.connected());
    command(cmd::ModeEvent);
    // (The method options, TORVEX, vehicle mesh and surface information dialogs come with the
    // event dialogs' layer too.)
    const int eventCommands[] = {cmd::ShowPath, cmd::Overlays, cmd::EditorViewer};
    for (int id : eventCommands)
        EXPECT_FALSE(enabled(id)) << id;
    // File > Video Creator plays result windows together: Playback mode only.
    EXPECT_FALSE(enabled(cmd::FileVideo));
    // The playback options and the camera set-up come with the shell's own layers.
    for (int id : {cmd::PlaybackOptions, cmd::SetCameraMenu, cmd::SetCamera})
        EXPECT_TRUE(enabled(id)) << id;
    // The simulation controls come with the event dialogs' layer, which this program leaves out.
    EXPECT_FALSE(enabled(cmd::SimulationControls));
    command(cmd::ModeEnvironment);
    EXPECT_FALSE(enabled(cmd::EditorLaunch)) << "Ctrl+L";
    EXPECT_FALSE(enabled(cmd::EditorViewer));

    // A layer that has the dialogs: the commands enable themselves, and Ctrl+Y opens its dialog.
    auto dialogs = std::make_unique<RecordingDialogs>();
    RecordingDialogs* recording = dialogs.get();
    running->view()->replaceDialogs(std::move(dialogs));
    EXPECT_TRUE(enabled(cmd::EditorLaunch));
    command(cmd::ModeEvent);
    for (int id : {cmd::SimulationControls, cmd::PlaybackOptions, cmd::SetCameraMenu, cmd::Overlays, cmd::EditorViewer})
        EXPECT_TRUE(enabled(id)) << id;
    input.typeKey(running->frame(), 'y', XServerInput::kControl);
    input.sync();
    apptest::waitFor([&] { return !recording->lines().empty(); }, 10000);
    ASSERT_FALSE(recording->lines().empty()) << "Ctrl+Y opened nothing";
    EXPECT_EQ(recording->lines().back(), "simulationControls");

    // The program's own layers again: disabled again.
    running->view()->replaceDialogs(nullptr);
    EXPECT_FALSE(enabled(cmd::SimulationControls));

    // A subsystem's layer among the program's: the dialog it brings enables its command and
    // its key, the dialogs of no layer stay disabled.
    int opened = 0;
    addProgramDialogLayer("shell-details-test",
                          [&opened](ShellServices&) { return std::make_unique<SimulationControlsLayer>(opened); });
    struct RemoveLayer {
        ~RemoveLayer() { removeProgramDialogLayer("shell-details-test"); }
    } removeLayer;
    running->view()->replaceDialogs(nullptr);
    EXPECT_TRUE(enabled(cmd::SimulationControls));
    for (int id : eventCommands)
        EXPECT_FALSE(enabled(id)) << id;
    input.typeKey(running->frame(), 'y', XServerInput::kControl);
    input.sync();
    EXPECT_TRUE(apptest::waitFor([&] { return opened == 1; }, 10000)) << "Ctrl+Y did not reach the layer";

    // The Signal tool opens the traffic signal editor, which the environment's layer brings.
    command(cmd::ModeEnvironment);
    EXPECT_FALSE(enabled(cmd::ShapeSignal)) << "no layer brings the signal editor";
    installEnvironmentDialogs();
    struct RemoveEnvironmentLayer {
        ~RemoveEnvironmentLayer() { removeEnvironmentDialogs(); }
    } removeEnvironmentLayer;
    running->view()->replaceDialogs(nullptr);
    EXPECT_TRUE(enabled(cmd::ShapeSignal));
    EXPECT_FALSE(enabled(cmd::EditorLaunch)) << "the 3-D editor is still to come";
}

TEST_F(ShellDetailsWindowTest, ALayerThatCouldNotBeMadeLeavesTheShellsDialogsAndTheLayersBeneathWorking)
{
    int opened = 0;
    addProgramDialogLayer("shell-details-beneath",
                          [&opened](ShellServices&) { return std::make_unique<SimulationControlsLayer>(opened); });
    addProgramDialogLayer("shell-details-null", [](ShellServices&) { return std::unique_ptr<DialogLayer>(); });
    struct RemoveLayers {
        ~RemoveLayers()
        {
            removeProgramDialogLayer("shell-details-null");
            removeProgramDialogLayer("shell-details-beneath");
        }
    } removeLayers;
    start({shippedSamplePath()});
    command(cmd::ModeEvent);
    EXPECT_TRUE(enabled(cmd::SimulationControls)) << "the layer beneath the one that could not be made";
    for (int id : {cmd::PlaybackOptions, cmd::SetCameraMenu, cmd::SetCamera})
        EXPECT_TRUE(enabled(id)) << id;

    // The shell's own small dialog: Edit > Copy of a vehicle asks the copy's name.
    command(cmd::ModeVehicle);
    ASSERT_TRUE(enabled(cmd::EditCopy));
    bool asked = false;
    apptest::whenModal<CCopyObjectDlg>([&asked](CCopyObjectDlg* dialog) {
        asked = true;
        dialog->reject();
    });
    command(cmd::EditCopy);
    EXPECT_TRUE(asked) << "Edit > Copy asked no name";
}

TEST_F(ShellDetailsWindowTest, PlaybackModeWithNothingToPlayHasNoPlaybackButtons)
{
    start({shippedSamplePath()});
    command(cmd::ModeEvent);
    command(cmd::PlayPlay);
    CalcNode* event =
        running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_TRUE(apptest::waitFor([&] { return event->calculated == 1; }, 120000));
    command(cmd::PlayRewind);
    EXPECT_TRUE(enabled(cmd::PlayPlay)) << "Event mode plays the event";
    command(cmd::ModePlayback);
    for (int id = cmd::PlayReset; id <= cmd::PlayEnd; ++id)
        EXPECT_FALSE(enabled(id)) << id << ": no result window plays";
}

TEST_F(ShellDetailsWindowTest, AReadOnlyRootFolderSendsTheProgramsFilesToTheUsersDataFolder)
{
    // The data root as an installation leaves it: nobody writes there.
    const std::string root = environment.dataRoot();
    auto writable = [&](bool on) {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory())
                ::chmod(entry.path().c_str(), on ? 0755 : 0555);
        ::chmod(root.c_str(), on ? 0755 : 0555);
    };
    writable(false);
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore {[&] { writable(true); }};
    thePathMgr().init(PathMgr::ModeClassic);
    ASSERT_FALSE(thePathMgr().dataRootWritable());
    const std::string user = environment.home.path() + "/.local/share/veldra/";

    start();
    EXPECT_EQ(folderPath(DP_TEMP), user + "temp/");
    ASSERT_NE(theVdbCatalog(), nullptr);
    EXPECT_FALSE(theVdbCatalog()->vehicles().empty()) << "the shipped database is read from the root";

    // An auto-save of a changed case lands in the user's folder.
    ASSERT_NE(apptest::addDatabaseVehicle(*running->document(), 0, "Saved car"), nullptr);
    running->document()->setModified(1);
    running->view()->autoSave();
    bool saved = false;
    for (const auto& entry : fs::directory_iterator(user + "temp/"))
        saved = saved || entry.is_regular_file();
    EXPECT_TRUE(saved) << "no auto-save in " << user << "temp/";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // The location list is written there when the program ends, and read from there next time.
    running->document()->setModified(0);
    running.reset();
    EXPECT_TRUE(fs::exists(user + "SupportFiles/DB/" + kLocationDatabaseName));
    EXPECT_FALSE(fs::exists(root + "SupportFiles/DB/" + kLocationDatabaseName + ".tmp"));
    EXPECT_EQ(readableFile(DP_DB, kLocationDatabaseName), user + "SupportFiles/DB/" + kLocationDatabaseName);
}

TEST_F(ShellDetailsWindowTest, VehicleModesBodyIsSeeThroughSoTheIconsInsideShow)
{
    start();
    running->placeForPictures();
    VehicleNode* vehicle = apptest::addDatabaseVehicle(*running->document(), 0, "See-through car");
    ASSERT_NE(vehicle, nullptr);
    command(cmd::ModeVehicle);
    SoQtExaminerViewer* viewer = running->view()->viewer();
    viewer->viewAll();
    running->settledPicture("vehicle-mode-see-through");
    ASSERT_TRUE(vehicle->kit);
    VehicleHierarchyKit* hierarchy = vehicle->kit->hierarchy();
    auto* engineSwitch = anyPartOf<SoSwitch>(hierarchy, "vhkEngineSwitch");
    ASSERT_NE(engineSwitch, nullptr);

    // Where the engine icon inside the body is drawn.
    SoSearchAction search;
    search.setType(EngineKit::getClassTypeId());
    search.setInterest(SoSearchAction::FIRST);
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(viewer->getSceneGraph());
    SoBaseKit::setSearchingChildren(FALSE);
    ASSERT_NE(search.getPath(), nullptr);
    const SbViewportRegion& region = viewer->getViewportRegion();
    SoGetBoundingBoxAction box(region);
    box.apply(search.getPath());
    const SbViewVolume volume = viewer->getCamera()->getViewVolume(region.getViewportAspectRatio());

    auto frame = [&] {
        viewer->render();
        return static_cast<QGLWidget*>(viewer->getGLWidget())->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = frame();
    const int saved = engineSwitch->whichChild.getValue();
    engineSwitch->whichChild = SO_SWITCH_NONE;
    const QImage hidden = frame();
    engineSwitch->whichChild = saved;
    hidden.save(QString::fromStdString(apptest::screenshotPath("vehicle-mode-engine-hidden")));
    // The pixels of the icon's box on the screen.
    QRect area;
    const SbBox3f bounds = box.getXfBoundingBox().project();
    for (int corner = 0; corner < 8; ++corner) {
        const SbVec3f point((corner & 1) ? bounds.getMax()[0] : bounds.getMin()[0],
                            (corner & 2) ? bounds.getMax()[1] : bounds.getMin()[1],
                            (corner & 4) ? bounds.getMax()[2] : bounds.getMin()[2]);
        SbVec3f screen;
        volume.projectToScreen(point, screen);
        area |= QRect(static_cast<int>(screen[0] * shown.width()), static_cast<int>((1.0f - screen[1]) * shown.height()), 1, 1);
    }
    area &= shown.rect();
    ASSERT_FALSE(area.isEmpty());
    // The icon changes the picture where it lies: it shows through the half-transparent body.
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shown.pixel(x, y) != hidden.pixel(x, y))
                ++changed;
    EXPECT_GT(changed, area.width() * area.height() / 5) << "the engine icon is hidden by the body";
    EXPECT_GT(vehicle->kit->getTransparency(), 0.0f) << "Vehicle mode draws the body see-through";
}
