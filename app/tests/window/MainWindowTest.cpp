// The application started whole in the test process on the X server: its window with menus,
// toolbar, status bar and 3-D view, its files, its placement and its close.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/AppProfile.h"
#include "app/GlobalFieldAccess.h"
#include "app/TimerMgr.h"
#include "app/WindowPlacement.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/widgets/ControlIds.h"

#include <Inventor/SoInput.h>
#include <Inventor/lists/SbStringList.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using apptest::Bytes;
using apptest::fileBytes;

class MainWindowTest : public ::testing::Test {
protected:
    apptest::AppEnvironment environment;
    MessageRecorder messages;
};

bool near(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) <= 3 && std::abs(qGreen(pixel) - g) <= 3 && std::abs(qBlue(pixel) - b) <= 3;
}

TEST_F(MainWindowTest, StartsWithDefaultsInVehicleModeWithAnEmptyView)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(running.frame()->modeIndex(), 1);
    EXPECT_EQ(running.frame()->modeValue(), 2);
    EXPECT_EQ(running.view()->mode(), Mode::Vehicle);
    EXPECT_EQ(running.frame()->getStatusText(), "Vehicle Mode");
    EXPECT_TRUE(running.frame()->action(cmd::ModeVehicle)->isChecked());
    EXPECT_EQ(running.frame()->windowTitle().toStdString().rfind("VELDRA - Untitled", 0), 0u);
    // The shipped generic database is in the catalogue; the case has no vehicles, so the
    // object list is empty.
    EXPECT_EQ(running.frame()->toolBar()->objectCombo()->count(), 0);
    EXPECT_EQ(running.view()->productVersionText(), "VELDRA Version 13.00");

    // The start-up folders exist in the data root.
    for (int id : {DP_TEMP, DP_COLPULSE, DP_POSPULSE, DP_VELPULSE, DP_ACCPULSE, DP_IMPPULSE, DP_EXPORT,
                   DP_EXPORTFORMATS, DP_EXPORTOUTPUT})
        EXPECT_TRUE(platform::directoryExists(folderPath(id))) << folderIdName(id);

    // A first start opens at four fifths of the screen (FirstStartWindowTest); the picture is
    // taken at a fixed size.
    running.frame()->setGeometry(20, 20, 1240, 860);
    apptest::waitFor([&] { return running.frame()->geometry().width() == 1240; });
    // Images named by a bare file name are looked for among the vehicle images first, then among
    // the environment images.
    const SbStringList& searched = SoInput::getDirectories();
    ASSERT_GE(searched.getLength(), 2);
    auto folderText = [](const SbString* s) { return std::string(s->getString()); };
    auto withoutSlash = [](std::string folder) {
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        return folder;
    };
    EXPECT_EQ(folderText(searched[0]), withoutSlash(folderPath(DP_VEHICLESIMAGES)));
    EXPECT_EQ(folderText(searched[1]), withoutSlash(folderPath(DP_ENVIRONIMAGES)));

    QImage picture = running.settledPicture("main-window");
    ASSERT_FALSE(picture.isNull());
    // The middle of the 3-D view shows the background colour of the preferences.
    QWidget* area = running.view()->viewer()->getGLWidget();
    QPoint centre = area->mapTo(running.frame(), area->rect().center());
    EXPECT_TRUE(near(picture.pixel(centre), 17, 137, 214)) << std::hex << picture.pixel(centre);
}

TEST_F(MainWindowTest, SaveAsAndOpenThroughTheMenuKeepTheCaseByteForByte)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    apptest::addSampleObjects(running.document()->caseFile());
    running.document()->setModified(1);
    const std::string first = environment.file("first.qel");
    const std::string second = environment.file("second.qel");
    running.view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& c) {
        c.path = first;
        c.caseTitle = "Menu case";
        return true;
    };
    running.frame()->action(cmd::FileSaveAs)->trigger();
    ASSERT_TRUE(platform::fileExists(first));
    EXPECT_EQ(running.document()->modified(), 0);
    EXPECT_NE(running.frame()->windowTitle().toStdString().find("Menu case"), std::string::npos);

    running.view()->openDialog = [&](const std::string&, std::string& path) {
        path = first;
        return true;
    };
    running.frame()->action(cmd::FileOpen)->trigger();
    EXPECT_EQ(running.document()->caseFile().path(), first);
    // In Vehicle mode the opened vehicle is listed.
    EXPECT_EQ(running.frame()->toolBar()->objectCombo()->count(), 1);
    EXPECT_EQ(running.frame()->toolBar()->objectCombo()->currentText(), "Blue sedan");
    running.view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& c) {
        c.path = second;
        c.caseTitle = "Menu case";
        return true;
    };
    running.frame()->action(cmd::FileSaveAs)->trigger();
    EXPECT_EQ(fileBytes(second), fileBytes(first));
    EXPECT_EQ(running.frame()->recentFiles().paths().front(), second);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(MainWindowTest, ACaseNamedOnTheCommandLineOpens)
{
    const std::string path = environment.file("named.qel");
    {
        // The program's scene-graph classes and case sections, as its start-up registers them.
        CVELDRAApp::initSceneGraph();
        apptest::ShippedLanguage language;
        CVELDRADoc maker(nullptr, nullptr, CVELDRADoc::Options {false});
        apptest::addSampleObjects(maker.caseFile());
        ASSERT_TRUE(maker.saveCaseTo(path, "Named on the command line"));
    }
    apptest::RunningApp running({path});
    ASSERT_TRUE(running.started);
    EXPECT_EQ(running.document()->caseFile().path(), path);
    EXPECT_EQ(running.document()->caseFile().title(), "Named on the command line");
    EXPECT_NE(running.frame()->windowTitle().toStdString().find(path), std::string::npos);
    // The vehicle's kit was built: every kit class was registered before the case was read.
    auto* vehicles = running.document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_EQ(vehicles->count(), 1);
    EXPECT_NE(vehicles->vehicleAt(0)->kit, nullptr);
    // Saved, reopened and saved again: the same bytes.
    running.document()->setModified(1);
    running.frame()->action(cmd::FileSave)->trigger();
    const Bytes saved = fileBytes(path);
    ASSERT_TRUE(running.document()->openDocumentFile(path));
    running.frame()->action(cmd::FileSave)->trigger();
    EXPECT_EQ(fileBytes(path), saved);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(MainWindowTest, ACaseThatIsNoFileEndsTheStartUp)
{
    apptest::RunningApp running({environment.file("missing.qel")});
    EXPECT_FALSE(running.started);
    EXPECT_EQ(running.app->exitCode(), 1);
    EXPECT_NE(messages.lastText().find("missing.qel"), std::string::npos);
}

TEST_F(MainWindowTest, ADamagedCaseOnTheCommandLineLeavesAnUntitledCase)
{
    const std::string path = environment.file("damaged.qel");
    std::ofstream(path) << "Version 9.9 but nothing else";
    apptest::RunningApp running({path});
    ASSERT_TRUE(running.started);
    EXPECT_EQ(running.document()->caseFile().path(), "");
    EXPECT_EQ(running.document()->caseFile().title(), "Untitled");
    EXPECT_FALSE(messages.shown().empty());
}

TEST_F(MainWindowTest, ClosingAModifiedUntitledCaseWithYesThenCancelKeepsTheProgram)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    running.document()->setModified(1);
    messages.answerNext(MsgAnswer::Yes);
    running.view()->saveAsDialog = [](const std::string&, const std::string&, const std::string&, SaveAsChoice&) {
        return false;
    };
    EXPECT_FALSE(running.frame()->close());
    EXPECT_TRUE(running.frame()->isVisible());
    EXPECT_FALSE(running.frame()->closing());
    // No closes the program.
    messages.answerNext(MsgAnswer::No);
    EXPECT_TRUE(running.frame()->close());
}

TEST_F(MainWindowTest, ThePlacementIsRememberedFromOneRunToTheNext)
{
    {
        apptest::RunningApp running;
        ASSERT_TRUE(running.started);
        running.frame()->setGeometry(120, 90, 900, 700);
        ASSERT_TRUE(apptest::waitFor([&] { return running.frame()->geometry().width() == 900; }));
        ASSERT_TRUE(running.frame()->close());
    }
    StoredPlacement stored = readStoredPlacement(applicationProfilePath());
    EXPECT_EQ(stored.rect.width(), 900);
    EXPECT_EQ(stored.rect.height(), 700);
    EXPECT_EQ(stored.icon, 0);
    EXPECT_EQ(stored.max, 0);
    {
        apptest::RunningApp running;
        ASSERT_TRUE(running.started);
        QRect shown = running.frame()->geometry();
        EXPECT_EQ(shown.width(), 900);
        EXPECT_EQ(shown.height(), 700);
        EXPECT_EQ(shown.left(), stored.rect.left);
        EXPECT_EQ(shown.top(), stored.rect.top);
        running.frame()->showMaximized();
        apptest::waitFor([&] { return running.frame()->isMaximized(); });
        ASSERT_TRUE(running.frame()->close());
    }
    stored = readStoredPlacement(applicationProfilePath());
    EXPECT_EQ(stored.max, 1);
    EXPECT_EQ(stored.rect.width(), 900);
    {
        apptest::RunningApp running;
        ASSERT_TRUE(running.started);
        EXPECT_TRUE(apptest::waitFor([&] { return running.frame()->windowState() & Qt::WindowMaximized; }));
        // A placement stored on a screen to the left that is not there now comes back onto this one.
        ASSERT_TRUE(running.frame()->close());
    }
    writeStoredPlacement(applicationProfilePath(), StoredPlacement {{-1920, 100, -1000, 800}, 0, 0});
    {
        apptest::RunningApp running;
        ASSERT_TRUE(running.started);
        QRect shown = running.frame()->geometry();
        EXPECT_GE(shown.left(), 0);
        EXPECT_EQ(shown.width(), 920);
    }
}

TEST_F(MainWindowTest, DisplaySwitchesAndSettingsAtStartUp)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    Configuration* configuration = theConfiguration();
    ASSERT_NE(configuration, nullptr);
    // The defaults: belt anchors and connections shown, the rest hidden.
    CommandContext context = running.view()->commandContext();
    EXPECT_TRUE(context.showBeltAnchors);
    EXPECT_TRUE(context.showConnections);
    EXPECT_FALSE(context.showAxes);
    EXPECT_TRUE(context.showKeyResults);
    EXPECT_EQ(running.view()->autoSaveTimerId() >= TimerMgr::kFirstId, true);
    EXPECT_EQ(TimerMgr::instance().interval(running.view()->autoSaveTimerId()), 5 * 60000);

    // The global fields follow the mode and the settings.
    struct Field {
        const char* name;
        int value;
    };
    const Field fields[] = {
        {"qelMode", 2},          {"axisSwitch", -1},        {"contactsSwitch", -1},
        {"beltAnchorsSwitch", 0}, {"connectionsSwitch", 0},  {"velVectorSwitch", -1},
        {"showOverlaySkidmarks", -1}, {"showOverlayTracks", -1}, {"showTargets", -1},
        {"useComplexVehicleGeometry", 1}, {"cgMarkersAreSprung", 0}, {"pickSphereSwitch", -1},
    };
    for (const Field& field : fields) {
        EXPECT_TRUE(hasGlobalField(field.name)) << field.name;
        EXPECT_EQ(globalInt(field.name, 99), field.value) << field.name;
    }
    EXPECT_FLOAT_EQ(globalFloat("time", 99), -1.0f);
}

// Settings written before the start: the program takes them.
void storeSettings(const std::function<void(Configuration&)>& change)
{
    Configuration configuration;
    change(configuration);
    ASSERT_TRUE(saveConfiguration(configuration, Resources::configFilePath()));
}

TEST_F(MainWindowTest, StoredSettingsDecideModeSwitchesAndFields)
{
    storeSettings([](Configuration& c) {
        c.currentMode = 4;
        c.skidmarksState = 1;
        c.axesState = 1;
        c.renderOptions.vehNature = 1;
        c.totalMassDimensions = 1;
        c.userPrefs.autoBackup = 0;
    });
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(running.view()->mode(), Mode::Playback);
    EXPECT_EQ(globalInt("qelMode"), 5);
    EXPECT_FALSE(running.view()->viewer()->getWidget()->isVisible());
    EXPECT_EQ(globalInt("showOverlaySkidmarks", 99), 0);
    EXPECT_TRUE(running.view()->commandContext().showSkidmarks);
    EXPECT_EQ(globalInt("axisSwitch", 99), 0);
    // Simple vehicle bodies.
    EXPECT_EQ(globalInt("useComplexVehicleGeometry", 99), 0);
    EXPECT_EQ(globalInt("cgMarkersAreSprung", 99), 1);
    EXPECT_EQ(running.view()->autoSaveTimerId(), 0);
    EXPECT_EQ(running.frame()->getStatusText(), "Playback Mode");
}

}  // namespace
