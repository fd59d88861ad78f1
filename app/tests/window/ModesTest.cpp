// The five editing modes in the running application: mode values in step, the object list, the
// status text, the scenes with objects from the shipped database (pictures), the auto-save that
// a mode change runs, and the recovery of an auto-saved case.
#include "app/AutoSave.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "app/TimerMgr.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/SceneKit.h"
#include "translator/tests/SitePlan.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
    }
    void TearDown() override { running.reset(); }

    void command(int id) { running->frame()->action(id)->trigger(); }
    QComboBox* objects() const { return running->frame()->toolBar()->objectCombo(); }
    std::vector<std::string> objectNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < objects()->count(); ++i)
            names.push_back(objects()->itemText(i).toStdString());
        return names;
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
};

TEST_F(ModesTest, EveryModeCommandKeepsTheModeInStepEverywhere)
{
    struct Case {
        int command;
        Mode mode;
        const char* status;
    };
    const Case cases[] = {
        {cmd::ModeHuman, Mode::Human, "Human Mode"},
        {cmd::ModeEnvironment, Mode::Environment, "Environment Mode"},
        {cmd::ModeEvent, Mode::Event, "Event Mode"},
        {cmd::ModePlayback, Mode::Playback, "Playback Mode"},
        {cmd::ModeVehicle, Mode::Vehicle, "Vehicle Mode"},
    };
    for (const Case& c : cases) {
        command(c.command);
        EXPECT_EQ(running->view()->mode(), c.mode) << c.status;
        EXPECT_EQ(running->frame()->modeValue(), modeValue(c.mode)) << c.status;
        EXPECT_EQ(running->frame()->modeIndex(), modeIndex(c.mode)) << c.status;
        EXPECT_EQ(globalInt("qelMode"), modeValue(c.mode)) << c.status;
        EXPECT_EQ(theConfiguration()->currentMode, modeIndex(c.mode)) << c.status;
        EXPECT_EQ(running->frame()->getStatusText(), c.status);
        EXPECT_TRUE(running->frame()->action(c.command)->isChecked()) << c.status;
        EXPECT_EQ(running->view()->viewer()->getWidget()->isVisible(), c.mode != Mode::Playback) << c.status;
        // No objects of the mode's kind: an empty object list.
        EXPECT_EQ(objects()->count(), 0) << c.status;
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// The scene drawconv wrote for the case (in the temporary folder); empty when there is none.
std::string writtenScene()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath(DP_TEMP), error))
        if (entry.path().extension() == ".iv")
            return entry.path().string();
    return std::string();
}

TEST_F(ModesTest, ADrawingAsTheEnvironmentsGeometryIsTranslatedByDrawconvAndShown)
{
    CVELDRADoc& document = *running->document();
    // The translator in the program root of the test's own.
    std::filesystem::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv", environment.dataRoot() + "drawconv");
    const std::string drawing = environment.file("site plan.dxf");
    std::ofstream(drawing) << translatortest::sitePlanDrawing();
    EnvironmentModel* model = apptest::setEnvironmentGeometry(document, drawing, "Site plan");
    ASSERT_NE(model, nullptr);
    command(cmd::ModeEnvironment);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(model->geometryFilePath(), drawing) << "the environment keeps the drawing's name";
    ASSERT_NE(running->view()->environmentScene(), nullptr);
    // The import refuses a scene it cannot take with a message: none was shown.
    EXPECT_TRUE(std::filesystem::exists(folderPath(DP_TEMP) + "Drawing - Untitled.iv") ||
                !std::filesystem::is_empty(folderPath(DP_TEMP)))
        << "drawconv wrote the scene";
    // The site plan is drawn in metres, 120 m across from kerb end to kerb end: the written
    // scene is 120 m across in the program's inches.
    std::string problem;
    SoSeparator* written = readCheckedSceneFile(writtenScene(), &problem);
    ASSERT_NE(written, nullptr) << problem;
    written->ref();
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(written);
    const SbVec3f size = box.getBoundingBox().getSize();
    written->unref();
    const float across = 120.0f / 0.0254f;
    EXPECT_NEAR(size[0], across, across * 0.01f);
    EXPECT_NEAR(size[1], across, across * 0.01f);
    running->view()->viewer()->setCameraType(SoOrthographicCamera::getClassTypeId());
    running->view()->viewer()->getCamera()->position.setValue(0, 0, 100);
    running->view()->viewer()->getCamera()->orientation.setValue(SbRotation::identity());
    running->view()->viewer()->viewAll();
    running->settledPicture("drawing-terrain");
}

// A DWG drawing of libredwg's test data (VELDRA_OUTSIDE_DWG names its test/test-data folder)
// goes through drawconv's DWG bridge into the view.
TEST_F(ModesTest, ADwgDrawingAsTheEnvironmentsGeometryIsTranslatedThroughTheBridgeAndShown)
{
    const char* outside = std::getenv("VELDRA_OUTSIDE_DWG");
    if (!outside || !std::filesystem::exists(std::string(outside) + "/example_2000.dwg"))
        GTEST_SKIP() << "VELDRA_OUTSIDE_DWG names no folder with example_2000.dwg";
    CVELDRADoc& document = *running->document();
    std::filesystem::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv", environment.dataRoot() + "drawconv");
    const std::string drawing = environment.file("example.dwg");
    std::filesystem::copy_file(std::string(outside) + "/example_2000.dwg", drawing);
    EnvironmentModel* model = apptest::setEnvironmentGeometry(document, drawing, "Example");
    ASSERT_NE(model, nullptr);
    command(cmd::ModeEnvironment);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    ASSERT_NE(running->view()->environmentScene(), nullptr);
    std::string problem;
    SoSeparator* written = readCheckedSceneFile(writtenScene(), &problem);
    ASSERT_NE(written, nullptr) << problem;
    written->ref();
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(written);
    EXPECT_FALSE(box.getBoundingBox().isEmpty()) << "drawconv wrote the drawing's shapes";
    written->unref();
    running->view()->viewer()->setCameraType(SoOrthographicCamera::getClassTypeId());
    running->view()->viewer()->getCamera()->orientation.setValue(SbRotation::identity());
    running->view()->viewer()->viewAll();
    running->settledPicture("dwg-terrain");
}

TEST_F(ModesTest, ObjectsOfTheShippedDatabaseShowInTheirModes)
{
    CVELDRADoc& document = *running->document();
    ASSERT_NE(apptest::addDatabaseVehicle(document, 0, "Blue car"), nullptr);
    ASSERT_NE(apptest::addDatabaseVehicle(document, 4, "Truck"), nullptr);
    ASSERT_NE(apptest::addDatabaseHuman(document, 0, "Driver"), nullptr);
    ASSERT_NE(apptest::addDatabaseHuman(document, 3, "Walker"), nullptr);
    apptest::setEnvironmentGeometry(document, std::string(VELDRA_TEST_DATA) + "/crossing.iv", "Elm Street crossing");

    command(cmd::ModeVehicle);
    EXPECT_EQ(objectNames(), (std::vector<std::string> {"Blue car", "Truck"}));
    EXPECT_EQ(objects()->currentText(), "Truck");
    EXPECT_TRUE(running->view()->selectionRoot()->findChild(running->view()->objectSceneKit()) >= 0);
    ASSERT_EQ(running->view()->objectSceneKit()->numChildren(), 1);
    EXPECT_EQ(running->view()->objectSceneKit()->child(0),
              reinterpret_cast<SoNode*>(document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles)
                                            ->vehicleAt(1)->kit.get()));
    running->settledPicture("mode-vehicle");

    command(cmd::ModeHuman);
    EXPECT_EQ(objectNames(), (std::vector<std::string> {"Driver", "Walker"}));
    running->view()->viewer()->viewAll();
    running->settledPicture("mode-human");

    command(cmd::ModeEnvironment);
    EXPECT_EQ(objectNames(), (std::vector<std::string> {"Elm Street crossing"}));
    EXPECT_EQ(objects()->currentData().toInt(), 0);
    ASSERT_NE(running->view()->environmentScene(), nullptr);
    EXPECT_TRUE(running->view()->selectionRoot()->findChild(running->view()->environmentScene()) >= 0);
    EXPECT_FALSE(running->view()->selectionRoot()->findChild(running->view()->objectSceneKit()) >= 0);
    running->view()->viewer()->viewAll();
    running->settledPicture("mode-environment");
    // The viewer moved the environment's camera rig: the stored camera became the free one and
    // the case is modified.
    EXPECT_EQ(document.modified(), 1);

    command(cmd::ModeEvent);
    running->settledPicture("mode-event");
    command(cmd::ModePlayback);
    running->settledPicture("mode-playback");
    EXPECT_EQ(running->frame()->toolBar()->timeField(cmd::FieldFrameNumber)->text(), "0");
    EXPECT_EQ(running->frame()->toolBar()->timeField(cmd::FieldCurrentTime)->text(), "0.0000");
    EXPECT_EQ(running->frame()->toolBar()->timeSlider()->value(), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Leaves without the save question the camera moves raised.
    document.setModified(0);
}

TEST_F(ModesTest, AModeChangeRunsADueAutoSaveOfAModifiedCase)
{
    CVELDRAView* view = running->view();
    CVELDRADoc& document = *running->document();
    view->localClock = [] {
        std::tm t {};
        t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13, t.tm_min = 5, t.tm_sec = 9;
        return t;
    };
    const std::string temp = folderPath(DP_TEMP);
    ASSERT_NE(view->autoSaveTimerId(), 0);

    // The timer only marks the auto-save as due; nothing is written until the mode changes.
    TimerMgr::instance().fire(view->autoSaveTimerId());
    EXPECT_EQ(document.autoSaveDue, 1);
    command(cmd::ModeHuman);
    EXPECT_TRUE(findAutoSaveFiles(temp).empty()) << "an unmodified case is not auto-saved";
    EXPECT_EQ(document.autoSaveDue, 1);

    apptest::addDatabaseVehicle(document, 1, "Pickup");
    document.setModified(1);
    command(cmd::ModeVehicle);
    EXPECT_EQ(findAutoSaveFiles(temp), (std::vector<std::string> {temp + "Autosave - Untitled.tmp"}));
    EXPECT_TRUE(fs::exists(temp + "Autosave - Untitled_12-15-26_13-05-09.qel"));
    EXPECT_EQ(document.autoSaveDue, 0);
    EXPECT_EQ(document.modified(), 1);
    EXPECT_EQ(document.caseFile().path(), "");
    EXPECT_EQ(running->frame()->getStatusText(), "Vehicle Mode");

    // No further auto-save until the timer fires again.
    fs::remove(temp + "Autosave - Untitled.tmp");
    command(cmd::ModeHuman);
    EXPECT_TRUE(findAutoSaveFiles(temp).empty());
    // A timer while auto-backup is off marks nothing.
    theConfiguration()->userPrefs.autoBackup = 0;
    TimerMgr::instance().fire(view->autoSaveTimerId());
    EXPECT_EQ(document.autoSaveDue, 0);
    theConfiguration()->userPrefs.autoBackup = 1;
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // The end of the program deletes the auto-save files.
    apptest::writeBytes(temp + "Autosave - Untitled.tmp", apptest::Bytes {'x'});
    document.setModified(0);
    running.reset();
    EXPECT_TRUE(findAutoSaveFiles(temp).empty());
}

TEST_F(ModesTest, ARecoveredCaseOpensUnderItsRecoveredNameAndAsksForANameAtOnce)
{
    // An auto-save left behind by a program that ended badly.
    const std::string temp = folderPath(DP_TEMP);
    {
        CVELDRADoc maker(nullptr, nullptr, CVELDRADoc::Options {false});
        apptest::addDatabaseVehicle(maker, 2, "Van");
        ASSERT_TRUE(maker.saveCaseTo(temp + "Autosave - Crash 12.tmp", ""));
    }
    std::vector<std::string> proposals;
    running->view()->saveAsDialog = [&](const std::string& proposed, const std::string&, const std::string&,
                                        SaveAsChoice&) {
        proposals.push_back(proposed);
        return false;
    };
    messages.answerNext(MsgAnswer::Yes);
    running->app->recoverAutoSavedCase();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), "A temporary recovery case file was found.\nWould you like to recover this case?");
    EXPECT_EQ(running->document()->caseFile().path(), "Recovered Case - Crash 12.qel");
    EXPECT_EQ(running->app->flags().recoveredCase, 1);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(proposals, (std::vector<std::string> {"Recovered Case - Crash 12.qel"}));
    EXPECT_EQ(running->document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles)->count(), 1);
    // Cancelled Save As: the case stays open and modified, the auto-save file stays.
    EXPECT_EQ(findAutoSaveFiles(temp).size(), 1u);

    // Named now: the auto-save files go and the case is an ordinary one.
    const std::string named = environment.file("Crash 12.qel");
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                        SaveAsChoice& choice) {
        choice.path = named;
        choice.caseTitle = "Crash 12";
        return true;
    };
    running->frame()->action(cmd::FileSave)->trigger();
    EXPECT_EQ(running->document()->caseFile().path(), named);
    EXPECT_EQ(running->app->flags().recoveredCase, 0);
    EXPECT_TRUE(findAutoSaveFiles(temp).empty());

    // No recovery file: no question.
    messages.clear();
    running->app->recoverAutoSavedCase();
    EXPECT_TRUE(messages.shown().empty());
}

// A case auto-saved and then lost with the program comes back with its title, and its Save As
// opens in the case's own folder (not the program's).
TEST_F(ModesTest, ARecoveredCaseKeepsItsTitleAndIsOfferedItsFolder)
{
    CVELDRADoc& document = *running->document();
    const std::string temp = folderPath(DP_TEMP);
    const std::string caseFolder = environment.file("cases");
    fs::create_directories(caseFolder);
    apptest::addDatabaseVehicle(document, 2, "Van");
    ASSERT_TRUE(document.saveCaseTo(caseFolder + "/Crash 12.qel", "Crash at noon"));
    document.pathName = caseFolder + "/Crash 12.qel";
    document.setModified(1);
    document.autoSaveDue = 1;
    command(cmd::ModeVehicle);
    ASSERT_EQ(findAutoSaveFiles(temp), (std::vector<std::string> {temp + "Autosave - Crash 12.tmp"}));
    {
        CVELDRADoc reread(nullptr, nullptr, CVELDRADoc::Options {false});
        ASSERT_TRUE(reread.onOpenDocument(temp + "Autosave - Crash 12.tmp"));
        EXPECT_EQ(reread.caseFile().title(), "Crash at noon");
    }

    // The next start finds the auto-save file (the recovery asks the save question of the case
    // still open first: No).
    std::string folderOffered, titleOffered;
    running->view()->saveAsDialog = [&](const std::string&, const std::string& folder, const std::string& title,
                                        SaveAsChoice&) {
        folderOffered = folder;
        titleOffered = title;
        return false;
    };
    messages.answerNext(MsgAnswer::Yes);
    messages.answerNext(MsgAnswer::No);
    running->app->recoverAutoSavedCase();
    EXPECT_EQ(running->document()->caseFile().path(), "Recovered Case - Crash 12.qel");
    EXPECT_EQ(running->document()->caseFile().title(), "Crash at noon");
    EXPECT_EQ(titleOffered, "Crash at noon");
    EXPECT_EQ(fs::path(folderOffered), fs::path(caseFolder));
    running->document()->setModified(0);
}

}  // namespace
