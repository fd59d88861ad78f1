// The main window's keys while another window of the program is the active one, keys sent through
// the X server: F5 plays, Ctrl+P prints and Alt with a menu's letter opens that menu of the main
// window, from a trajectory window and from the Video Creator; the editing keys stay the window's
// own, and a modal dialog takes none of them.
#include "app/CommandIds.h"
#include "app/commands/ObjectCommands.h"
#include "app/commands/ReportCommands.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/CTrajectoryReportDlg.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr uint16_t kAltMask = 8;  // the X state mask of Mod1, the Alt key

class ShortcutsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.connected());
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   environment.file("Crossing.qel"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {environment.file("Crossing.qel")});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                            "/resources/SupportFiles/CalcMethods");
        running->view()->reportCommands().choosePrinter = [this](QPrinter&) {
            ++printerChoices;
            return false;
        };
        command(cmd::ModeEvent);
        event = running->view()->currentEvent();
        ASSERT_NE(event, nullptr);
        command(cmd::PlayPlay);
        PhysicsProcess* process = running->view()->physicsProcess();
        ASSERT_TRUE(apptest::waitFor([&] { return event->calculated == 1 && !process->IsConnected(); }, 120000));
        command(cmd::ModePlayback);
        // A trajectory window as Edit > Add > New makes it.
        ASSERT_TRUE(running->view()->objectCommands().openResultWindow(15, event, "Trajectory-" + event->getName()));
        running->document()->setModified(0);
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id)
    {
        running->frame()->refreshCommandStates();
        running->frame()->action(id)->trigger();
    }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    template <typename T>
    T* shown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
                return found;
        return nullptr;
    }
    void activate(QWidget* window)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30000));
    }
    void press(QWidget* window, uint32_t keysym, uint16_t modifiers = 0)
    {
        running->frame()->refreshCommandStates();
        input.typeKey(window, keysym, modifiers);
        input.sync();
    }
    // F5, Ctrl+P and Alt+F from the window, each reaching the main window's command or menu.
    void expectMainWindowKeysIn(QWidget* window, const std::string& what, bool print = true)
    {
        activate(window);
        QSignalSpy play(running->frame()->action(cmd::PlayPlay), &QAction::triggered);

        press(window, XServerInput::kKeyF5);
        EXPECT_TRUE(pumpUntil(pump, [&] { return play.count() == 1; }, 20000)) << what << ": F5";
        command(cmd::PlayPause);
        if (print) {
            activate(window);
            const int choicesBefore = printerChoices;
            press(window, 'p', XServerInput::kControl);
            EXPECT_TRUE(pumpUntil(pump, [&] { return printerChoices == choicesBefore + 1; }, 20000)) << what << ": Ctrl+P";
        }
        activate(window);
        QMenu* file = running->frame()->menu("File");
        ASSERT_NE(file, nullptr);
        press(window, 'f', kAltMask);
        EXPECT_TRUE(pumpUntil(pump, [&] { return file->isVisible(); }, 20000)) << what << ": Alt+F";
        if (file->isVisible()) {
            apptest::windowPicture(file).save(QString::fromStdString(apptest::screenshotPath(
                "shortcut-file-menu-" + what + "-scale" +
                qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));
            input.typeKey(file, XServerInput::kKeyEscape);
            input.sync();
            EXPECT_TRUE(pumpUntil(pump, [&] { return !file->isVisible(); }, 20000));
        }
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput input;
    std::unique_ptr<apptest::RunningApp> running;
    CalcNode* event = nullptr;
    int printerChoices = 0;
};

}  // namespace

TEST_F(ShortcutsWindowTest, TheMainWindowsKeysWorkInATrajectoryWindow)
{
    CTrajectoryReportDlg* trajectory = shown<CTrajectoryReportDlg>();
    ASSERT_NE(trajectory, nullptr);
    // Print is for the report and picture windows, not for a trajectory window alone.
    expectMainWindowKeysIn(trajectory, "trajectory", false);
    // The editing keys are not the main window's there: Ctrl+C is the window's own.
    QSignalSpy copy(running->frame()->action(cmd::EditCopy), &QAction::triggered);
    activate(trajectory);
    press(trajectory, 'c', XServerInput::kControl);
    for (int i = 0; i < 10; ++i)
        pump();
    EXPECT_EQ(copy.count(), 0);
}

TEST_F(ShortcutsWindowTest, TheMainWindowsKeysWorkInATextReportWindow)
{
    ASSERT_TRUE(running->view()->objectCommands().openResultWindow(8, event, "Messages : " + event->getName()));
    QWidget* report = nullptr;
    ASSERT_TRUE(apptest::waitFor([&] {
        for (PrintableResultWindow* window : running->view()->resultWindows.list(ResultList::TextReport))
            if (window->widget() && window->widget()->isVisible())
                report = window->widget();
        return report != nullptr;
    }));
    expectMainWindowKeysIn(report, "text-report");
}

TEST_F(ShortcutsWindowTest, TheMainWindowsKeysWorkInTheVideoCreator)
{
    command(cmd::FileVideo);
    ASSERT_TRUE(apptest::waitFor([&] { return CPlayBackDlg::current() && CPlayBackDlg::current()->isVisible(); }));
    expectMainWindowKeysIn(CPlayBackDlg::current(), "video-creator");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
