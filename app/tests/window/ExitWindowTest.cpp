// File > Exit and the main window's close in the running program, with the program's windows
// open: the traffic signal editor and its light panel, the key results windows, the result
// windows and the Video Creator (the event objects and position/velocity windows: the event
// management's window tests). The program's event loop runs as in the program; Exit asks each question once, a No
// keeps everything open, and otherwise every window closes and the loop ends. The program itself,
// started as a process on a case that reopens its result windows and the Video Creator, ends too.
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/windows/CKeyResultsDlg.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/ReportSceneFrame.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <xcb/xcb.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kLoopBoundMs = 120000;

// The windows of another program on the X server, found by the start of their title, closed as
// the window manager closes them and given keys as a user types them.
class OtherProgramWindows {
public:
    OtherProgramWindows() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherProgramWindows()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    // The first shown top-level window whose title starts with the text (is the text, with
    // whole); 0 when none.
    xcb_window_t find(const std::string& titleStart, bool whole = false)
    {
        if (!connection_)
            return 0;
        xcb_window_t found = 0;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!mapped)
                continue;
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr);
            if (name) {
                const std::string title(static_cast<const char*>(xcb_get_property_value(name)),
                                        size_t(xcb_get_property_value_length(name)));
                if (whole ? title == titleStart : title.rfind(titleStart, 0) == 0)
                    found = children[i];
                free(name);
            }
        }
        free(tree);
        return found;
    }
    void requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }
    // Return pressed in the window (its default button).
    void pressReturn(xcb_window_t window)
    {
        xcb_get_keyboard_mapping_reply_t* map = nullptr;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
        map = xcb_get_keyboard_mapping_reply(connection_,
                                             xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        uint8_t code = 0;
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int k = 0; k < count && !code; ++k)
                for (int j = 0; j < map->keysyms_per_keycode && !code; ++j)
                    if (syms[k * map->keysyms_per_keycode + j] == 0xff0d)
                        code = uint8_t(setup->min_keycode + k);
            free(map);
        }
        for (bool press : {true, false}) {
            xcb_key_press_event_t event;
            std::memset(&event, 0, sizeof event);
            event.response_type = uint8_t(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE);
            event.detail = code;
            event.root = root_;
            event.event = window;
            event.same_screen = 1;
            xcb_send_event(connection_, 0, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&event));
        }
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};
constexpr int kLoopOverrun = 99;

class ExitWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installEnvironmentDialogs();
        ASSERT_TRUE(input.connected());
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   casePath());
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {casePath()});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                            "/resources/SupportFiles/CalcMethods");
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    std::string casePath() const { return environment.file("Crossing.qel"); }
    void command(int id)
    {
        running->frame()->refreshCommandStates();
        running->frame()->action(id)->trigger();
    }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    CalcNode* event() const
    {
        return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    }
    void runEvent()
    {
        command(cmd::ModeEvent);
        ASSERT_NE(event(), nullptr);
        command(cmd::PlayPlay);
        PhysicsProcess* process = running->view()->physicsProcess();
        ASSERT_TRUE(apptest::waitFor([&] { return event()->calculated == 1 && !process->IsConnected(); }, 120000));
    }
    // The program's windows on the screen besides the main window.
    std::vector<QWidget*> otherWindowsShown() const
    {
        std::vector<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != running->frame() && window->isVisible() && !(window->windowType() == Qt::Popup) &&
                !(window->windowType() == Qt::ToolTip))
                shown.push_back(window);
        return shown;
    }
    static std::string names(const std::vector<QWidget*>& windows)
    {
        std::string text;
        for (QWidget* w : windows)
            text += std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\" ";
        return text;
    }
    // File > Exit with clicks: the menu's title, then its item.
    void chooseExit()
    {
        QMenuBar* bar = running->frame()->menuBar();
        QMenu* file = running->frame()->menu("File");
        ASSERT_NE(file, nullptr);
        input.click(bar, bar->actionGeometry(file->menuAction()).center());
        input.sync();
        QAction* exit = running->frame()->action(cmd::AppExit);
        ASSERT_TRUE(pumpUntil(pump, [&] { return file->isVisible() && !file->actionGeometry(exit).isEmpty(); }));
        input.click(file, file->actionGeometry(exit).center());
        input.sync();
    }
    // Runs the program's event loop with the script started inside it: 0 when the program ended
    // its loop, kLoopOverrun when the loop was still running at the bound.
    static int runProgramLoop(const std::function<void()>& script)
    {
        QTimer::singleShot(0, script);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(kLoopOverrun); });
        bound.start(kLoopBoundMs);
        return QApplication::exec();
    }
    size_t asked(const std::string& key) const
    {
        const std::vector<std::string> texts = messages.texts();
        return size_t(std::count(texts.begin(), texts.end(), languageText(key)));
    }
    // A trajectory window of the current event, as Edit > Add > New makes it.
    void openTrajectoryWindow()
    {
        command(cmd::ModePlayback);
        PlaybackManager* manager = running->view()->playbackManager();
        auto node = std::make_unique<PreviewNode>(manager, 15, event()->id());
        PreviewNode* made = node.get();
        manager->addResultNode(std::move(node));
        ResultWindowRequest request;
        request.node = made;
        request.event = event();
        request.place = ResultWindowPlace {ResultList::Trajectory, 15};
        request.title = "Trajectory-" + event()->getName();
        ASSERT_TRUE(resultWindowMakers().make(request));
        running->view()->refreshResultWindowCounts();
    }
    void keepPicture(const std::string& name)
    {
        running->settledPicture(name + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString());
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput input;
    std::unique_ptr<apptest::RunningApp> running;
};

}  // namespace

TEST_F(ExitWindowTest, ExitWithTheSignalEditorOpenEndsTheProgram)
{
    command(cmd::ModeEnvironment);
    command(cmd::ShapeSignal);
    ASSERT_TRUE(apptest::waitFor([&] { return otherWindowsShown().size() >= 2; })) << names(otherWindowsShown());
    keepPicture("exit-signal-editor");
    // The placed signal changed the case: its question once, answered No.
    messages.answerNext(MsgAnswer::No);
    EXPECT_EQ(runProgramLoop([&] { chooseExit(); }), 0) << "the program's loop ended";
    EXPECT_EQ(asked("ErSaveConfirmMsg"), 1u);
    EXPECT_FALSE(running->frame()->isVisible());
    EXPECT_TRUE(otherWindowsShown().empty()) << names(otherWindowsShown());
}

TEST_F(ExitWindowTest, ClosingTheMainWindowWithTheKeyResultsWindowsOpenEndsTheProgram)
{
    runEvent();
    running->document()->setModified(0);
    if (!running->view()->keyResultsShown())
        command(cmd::ShowKeyResults);
    int keyResults = 0;
    for (QWidget* window : otherWindowsShown())
        keyResults += qobject_cast<CKeyResultsDlg*>(window) ? 1 : 0;
    EXPECT_GE(keyResults, 1) << names(otherWindowsShown());
    keepPicture("exit-key-results");
    const int keyResultsSetting = theConfiguration()->keyResState;
    // The window manager's close request of the main window.
    EXPECT_EQ(runProgramLoop([&] {
                  input.requestClose(running->frame());
                  input.sync();
              }),
              0);
    EXPECT_FALSE(running->frame()->isVisible());
    EXPECT_TRUE(otherWindowsShown().empty()) << names(otherWindowsShown());
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(theConfiguration()->keyResState, keyResultsSetting) << "closing kept the Show Key Results setting";
}

TEST_F(ExitWindowTest, ExitWithTheVideoCreatorAsksOnceAndNoKeepsEverythingOpen)
{
    runEvent();
    openTrajectoryWindow();
    command(cmd::FileVideo);
    ASSERT_TRUE(apptest::waitFor([&] { return CPlayBackDlg::current() && CPlayBackDlg::current()->isVisible(); }));
    running->document()->setModified(0);
    const std::vector<QWidget*> before = otherWindowsShown();
    ASSERT_GE(before.size(), 2u) << names(before);
    CPlayBackDlg* creator = CPlayBackDlg::current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(creator, 30000));
    creator->sceneFrame()->viewer()->render();
    pump();
    apptest::windowPicture(creator).save(QString::fromStdString(apptest::screenshotPath(
        "exit-video-creator-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));

    bool checkedNo = false;
    EXPECT_EQ(runProgramLoop([&] {
                  // No: the program, the Video Creator and the trajectory window stay.
                  messages.answerNext(MsgAnswer::No);
                  chooseExit();
                  ASSERT_TRUE(pumpUntil(pump, [&] { return asked("OnCloseVideoCreatorMsg") == 1; }));
                  for (int i = 0; i < 10; ++i)
                      pump();
                  EXPECT_EQ(asked("OnCloseVideoCreatorMsg"), 1u) << "asked once";
                  EXPECT_TRUE(running->frame()->isVisible());
                  EXPECT_EQ(otherWindowsShown().size(), before.size()) << names(otherWindowsShown());
                  checkedNo = true;
                  // Yes: everything closes and the program ends.
                  messages.answerNext(MsgAnswer::Yes);
                  chooseExit();
              }),
              0);
    EXPECT_TRUE(checkedNo);
    EXPECT_EQ(asked("OnCloseVideoCreatorMsg"), 2u);
    EXPECT_EQ(asked("ErSaveConfirmMsg"), 0u);
    EXPECT_EQ(CPlayBackDlg::current(), nullptr);
    EXPECT_TRUE(otherWindowsShown().empty()) << names(otherWindowsShown());
}

// The program as a process: started on a case that reopens a trajectory window and the Video
// Creator in Playback mode; once they are on the screen its main window is closed as the window
// manager closes it and the Video Creator's question answered with Return (Yes): the process ends.
TEST_F(ExitWindowTest, TheProgramProcessEndsWithItsResultWindowsAndTheVideoCreatorOpen)
{
    runEvent();
    openTrajectoryWindow();
    command(cmd::FileVideo);
    CPlayBackDlg* creator = CPlayBackDlg::current();
    ASSERT_TRUE(apptest::waitFor([&] { return CPlayBackDlg::current() && CPlayBackDlg::current()->isVisible(); }));
    creator = CPlayBackDlg::current();
    const std::string creatorTitle = creator->windowTitle().toStdString();
    const std::string saved = environment.file("Windows.qel");
    ASSERT_TRUE(running->document()->saveCaseTo(saved, "Windows"));
    running->document()->setModified(0);
    // The settings remember Playback mode for the program's start.
    running.reset();

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(*e);
    env.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::string(VELDRA_BUILD_ROOT) + "/VELDRA";
    std::string argument = saved;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const std::string errors = environment.file("stderr.txt");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 2) < 0)
            _exit(126);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    bool reaped = false;
    auto ended = [&] { return reaped || (reaped = waitpid(pid, &status, WNOHANG) == pid); };
    auto idle = [] { QThread::msleep(20); };
    OtherProgramWindows windows;
    xcb_window_t main = 0;
    const bool shown = pumpUntil(idle, [&] {
        main = windows.find("VELDRA - ");
        return ended() || (main && windows.find(creatorTitle));
    }, kLoopBoundMs);
    EXPECT_TRUE(shown && !ended()) << "the program shows its main window and the Video Creator";
    if (main && !ended()) {
        windows.requestClose(main);
        // The Video Creator's question, in a box titled with the program's name.
        xcb_window_t box = 0;
        pumpUntil(idle, [&] { return ended() || (box = windows.find("VELDRA", true)) != 0; }, kLoopBoundMs);
        EXPECT_NE(box, 0u) << "the Video Creator's question";
        if (box)
            windows.pressReturn(box);
    }
    const bool over = pumpUntil(idle, ended, kLoopBoundMs);
    if (!over) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(over) << "the process kept running after its main window closed\n" << text.str();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
}

// A case saved with its Video Creator larger than this screen (saved on a larger screen, or at a
// smaller scale) reopens with the window whole on the screen.
TEST_F(ExitWindowTest, ARestoredVideoCreatorFitsTheScreenItIsOn)
{
    runEvent();
    openTrajectoryWindow();
    command(cmd::FileVideo);
    ASSERT_TRUE(apptest::waitFor([&] { return CPlayBackDlg::current() && CPlayBackDlg::current()->isVisible(); }));
    PlayPrevNode& node = CPlayBackDlg::current()->playbackNode();
    node.x = 0;
    node.y = 0;
    node.width = 2112;
    node.height = 1320;
    const std::string saved = environment.file("Large.qel");
    ASSERT_TRUE(running->document()->saveCaseTo(saved, "Large"));
    running->document()->setModified(0);
    ASSERT_TRUE(running->document()->openDocumentFile(saved));
    ASSERT_TRUE(apptest::waitFor([&] { return CPlayBackDlg::current() && CPlayBackDlg::current()->isVisible(); }));
    CPlayBackDlg* reopened = CPlayBackDlg::current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened, 30000));
    const QRect area = reopened->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(reopened->geometry()))
        << reopened->geometry().width() << "x" << reopened->geometry().height() << " on " << area.width() << "x"
        << area.height();
    EXPECT_GT(reopened->width(), area.width() / 2) << "still a large window";
    running->document()->setModified(0);
}
