// Commands that delete or replace what a calculation works on, given while its run is paused:
// the sample case is played with a slow stand-in, paused with a click on the toolbar, and then
// the event is deleted with the toolbar's cross, a new case made, another case opened, the mode
// changed (and an environment added over the event's), the window closed or the program left.
// Each ends the run before anything goes, so the run that unwinds afterwards finds nothing
// freed, and the program goes on working. A paused run is not a running one: the commands the
// pause enables are enabled, and Save keeps what was computed.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/tests/RecordingDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/widgets/tests/x11/XServerInput.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

class RunEndingCommandsTest : public ::testing::Test {
protected:
    static std::string samplePath()
    {
        return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
    }
    void SetUp() override
    {
        ASSERT_TRUE(input.connected());
        std::filesystem::copy_file(samplePath(), casePath());
        std::filesystem::copy_file(samplePath(), otherCasePath());
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {casePath()});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=100"});
        command(cmd::ModeEvent);
        event = events()->getCurrentNode();
        ASSERT_NE(event, nullptr);
        eventId = event->id();
    }
    void TearDown() override
    {
        if (running && running->view()) {
            if (PhysicsProcess* process = running->view()->physicsProcess(); process && process->IsConnected())
                process->Stop();
            running->document()->setModified(0);
        }
        running.reset();
    }

    std::string casePath() const { return environment.file("Crossing.qel"); }
    std::string otherCasePath() const { return environment.file("Other.qel"); }
    CalcManager* events() const
    {
        return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    // A click on the toolbar button of the command, through the X server.
    void clickToolbar(int id)
    {
        QWidget* button = running->frame()->toolBar()->widgetForAction(running->frame()->action(id));
        ASSERT_NE(button, nullptr);
        input.click(button, button->rect().center());
        input.sync();
    }
    float shownTime() const
    {
        return running->frame()->toolBar()->timeField(cmd::FieldCurrentTime)->text().toFloat();
    }
    bool enabled(int id) const
    {
        running->frame()->refreshCommandStates();
        return running->frame()->action(id)->isEnabled();
    }

    // Plays the event; once the method runs, Pause is clicked, and once the method has answered,
    // `whilePaused` runs inside the run's own loop (as a user's command does).
    void playPauseThen(const std::function<void()>& whilePaused)
    {
        bool paused = false, done = false, clicked = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (done || !running || !running->view())
                return;
            if (!clicked && shownTime() > 0.2f) {
                clicked = true;
                clickToolbar(cmd::PlayPause);
            } else if (clicked && !paused && running->view()->methodPaused()) {
                paused = true;
                done = true;
                whilePaused();
            }
        });
        driver.start(30);
        command(cmd::PlayPlay);
        driver.stop();
        ran = paused;
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput input;
    std::unique_ptr<apptest::RunningApp> running;
    CalcNode* event = nullptr;
    int32_t eventId = 0;
    bool ran = false;
};

}  // namespace

TEST_F(RunEndingCommandsTest, APausedRunIsNotRunningAndSaveKeepsWhatWasComputed)
{
    PhysicsProcess* process = running->view()->physicsProcess();
    bool addNew = false, information = false, save = false, saveAs = false, newCase = false;
    std::vector<std::string> said;
    float computedTo = 0.0f;
    playPauseThen([&] {
        addNew = enabled(cmd::AddNewObject);
        information = enabled(cmd::ObjectInfo);
        save = enabled(cmd::FileSave);
        saveAs = enabled(cmd::FileSaveAs);
        newCase = enabled(cmd::FileNew);
        computedTo = event->getEndTime();
        // Save: the method is ended first, and the case file holds what it computed.
        command(cmd::FileSave);
        said = messages.texts();
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(addNew) << "Add New after the pause";
    EXPECT_TRUE(information) << "Information after the pause";
    EXPECT_TRUE(save && saveAs && newCase);
    for (const std::string& text : said) {
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeFileOps"));
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeMode"));
    }
    EXPECT_FALSE(process->IsConnected()) << "the save ended the paused method";
    EXPECT_GT(computedTo, 0.0f);
    EXPECT_EQ(running->document()->modified(), 0);

    // The saved case holds the computed steps.
    running->document()->setModified(0);
    ASSERT_TRUE(running->document()->openDocumentFile(casePath()));
    CalcNode* reopened = events()->getCurrentNode();
    ASSERT_NE(reopened, nullptr);
    EXPECT_NEAR(reopened->getEndTime(), computedTo, 0.06f);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(RunEndingCommandsTest, AModeChangeEndsThePausedRunAndAddPreviousPutsAnEnvironmentOverTheEvents)
{
    // Add Previous picks the other case's environment.
    auto dialogs = std::make_unique<RecordingDialogs>();
    int picks = 0;
    dialogs->onPickObject = [&](PickedObject& picked) {
        ++picks;
        picked.filePath = otherCasePath();
        picked.objectName = "Elm Street crossing";
        CaseSeekTable table;
        std::ifstream in(otherCasePath(), std::ios::binary);
        in.seekg(CaseFile::kSeekTablePosition);
        in.read(reinterpret_cast<char*>(&table), sizeof table);
        picked.objectOffset = table.environmentOffset;
        return true;
    };
    running->view()->replaceDialogs(std::move(dialogs));
    Mode reached = Mode::Event;
    playPauseThen([&] {
        command(cmd::ModeEnvironment);
        reached = running->view()->mode();
        command(cmd::AddPreviousObject);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(reached, Mode::Environment);
    EXPECT_EQ(picks, 1);
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    EXPECT_EQ(running->view()->mode(), Mode::Environment) << "the run's end changed nothing after the command";
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->currentText(), QStringLiteral("Elm Street crossing"));
    // Back to the event: it keeps what was computed and plays again.
    command(cmd::ModeEvent);
    EXPECT_EQ(running->view()->mode(), Mode::Event);
    EXPECT_GT(event->getEndTime(), 0.0f);
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeMode"));
}

TEST_F(RunEndingCommandsTest, DeletingThePausedEventWithTheToolbarsCross)
{
    playPauseThen([&] {
        messages.answerNext(MsgAnswer::Yes);
        clickToolbar(cmd::EditDelete);
        apptest::waitFor([&] { return events()->count() == 0; }, 20000);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(events()->count(), 0);
    EXPECT_EQ(events()->findEvent(eventId), nullptr);
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->count(), 0);
    EXPECT_EQ(running->view()->eventSceneKit(), nullptr);
    EXPECT_EQ(running->document()->modified(), 1);
    // The delete question only: the run's end is no failure of the method.
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, languageText("ErMethodEndedDuringRun"));
    // The program goes on: another mode and back.
    command(cmd::ModeVehicle);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
    command(cmd::ModeEvent);
    EXPECT_EQ(running->view()->mode(), Mode::Event);
}

TEST_F(RunEndingCommandsTest, NewAndOpenReplaceTheCaseOfAPausedRun)
{
    // New: the save question is answered No.
    playPauseThen([&] {
        messages.answerNext(MsgAnswer::No);
        command(cmd::FileNew);
    });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    EXPECT_TRUE(running->document()->caseFile().path().empty()) << "a new case";
    EXPECT_EQ(events()->count(), 0);
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeFileOps"));

    // Open: the case again, played and paused, then another case opened over it.
    ASSERT_TRUE(running->document()->openDocumentFile(casePath()));
    command(cmd::ModeEvent);
    event = events()->getCurrentNode();
    ASSERT_NE(event, nullptr);
    running->view()->openDialog = [&](const std::string&, std::string& path) {
        path = otherCasePath();
        return true;
    };
    messages.clear();
    playPauseThen([&] {
        messages.answerNext(MsgAnswer::No);
        command(cmd::FileOpen);
    });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    EXPECT_EQ(running->document()->caseFile().path(), otherCasePath());
    CalcNode* opened = events()->getCurrentNode();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getEndTime(), 0.0f) << "the opened case's event, not the one that ran";
    EXPECT_EQ(running->view()->mode(), Mode::Event);
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeFileOps"));
}

TEST_F(RunEndingCommandsTest, ClosingTheWindowAndExitEndAPausedRun)
{
    // The window manager's close button: the save question is answered No; the window closes.
    playPauseThen([&] {
        messages.answerNext(MsgAnswer::No);
        input.requestClose(running->frame());
        input.sync();
        apptest::waitFor([&] { return !running->frame()->isVisible(); }, 20000);
    });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(running->frame()->isVisible());
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeClosing"));
}

TEST_F(RunEndingCommandsTest, ExitEndsAPausedRun)
{
    playPauseThen([&] {
        messages.answerNext(MsgAnswer::No);
        command(cmd::AppExit);
    });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(running->frame()->isVisible());
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, languageText("ErShutDownPhysicsBeforeClosing"));
}
