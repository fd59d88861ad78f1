// A site drawing of many separate entities, the whole way the program takes it: an environment
// made from it in the running program (Environment mode, New, the drawing chosen, OK: drawconv's
// translation under its progress window, the import, the first frame drawn), the case saved, and
// the saved case reopened in a program started afresh (File > Open to the first frame drawn) and
// in the program that saved it.
// Beside it, in the same run, the reference: drawconv on the same drawing, the scene library's
// own read of the scene it wrote and a bare examiner viewer's first frame of that scene.
//
//   veldra_large_site_bench [--entities 25000,100000] [--rounds 3] [--keep]
//
// The drawings are R12 DXF of N/2 LINEs and N/2 3DFACEs on 10 layers (drawconv writes each line
// as a shape of its own and the faces of a layer as one face set). Each side runs in a process of
// its own, made from this program, so that its peak memory is its own; the rounds alternate the
// sides. Per entity count the medians are printed with the ratios to the reference: wall time,
// processor time (the process and the programs it waited for), peak resident memory, and the
// longest the program's event loop went without turning meanwhile.
// Goals: showing and reopening each within 5x of the reference at both sizes; the largest size
// within 5x the time of the smallest (4x is linear); peak memory within 3x the reference's.
// Run under the X virtual framebuffer, in a release build of its own.
#include "app/CMainFrame.h"
#include "app/CVELDRAApp.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "environment/CEnvInfoDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/EnvironmentModel.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "platform/drawing/DxfWriter.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// N/2 lines of up to 5 units and N/2 unit faces, scattered over 1000 x 1000 on 10 layers.
void writeDrawing(const std::string& path, int entities)
{
    constexpr int kLayers = 10;
    drawing::DxfWriter dxf;
    dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1009").endSection();
    dxf.section("TABLES").text(0, "TABLE").text(2, "LAYER").integer(70, kLayers);
    for (int l = 0; l < kLayers; ++l)
        dxf.text(0, "LAYER").text(2, "L" + std::to_string(l)).integer(70, 0).integer(62, 1 + l % 7).text(6, "CONTINUOUS");
    dxf.text(0, "ENDTAB").endSection();
    dxf.section("ENTITIES");
    unsigned seed = 12345;
    auto random = [&seed](double lo, double hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < entities; ++i) {
        const std::string layer = "L" + std::to_string(i % kLayers);
        const double x = random(0, 1000), y = random(0, 1000);
        if (i % 2 == 0)
            dxf.entity("LINE", layer).point(10, x, y, 0).point(11, x + random(-5, 5), y + random(-5, 5), 0);
        else
            dxf.entity("3DFACE", layer).point(10, x, y, 0).point(11, x + 1, y, 0).point(12, x + 1, y + 1, 1).point(13, x, y + 1, 1);
    }
    dxf.endSection().endOfFile();
    dxf.save(path);
}

// The figures a side reports, one "name value" per line, into the file it is given.
class Report {
public:
    explicit Report(std::string path) : path_(std::move(path)) {}
    void set(const std::string& name, double value) { values_[name] = value; }
    void fail(const std::string& why) { problem_ = why; }
    ~Report()
    {
        std::ofstream out(path_);
        for (const auto& [name, value] : values_)
            out << name << ' ' << value << '\n';
        if (!problem_.empty())
            out << "problem " << problem_ << '\n';
    }

private:
    std::string path_;
    std::map<std::string, double> values_;
    std::string problem_;
};

// Counts the frames a viewer draws: a callback node at the end of the viewer's own scene.
void countFrame(void* frames, SoAction* action)
{
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        ++*static_cast<int*>(frames);
}

// Waits until the counter moves on from before, up to the bound; true when it did.
bool waitForFrame(const int& frames, int before, int boundMs)
{
    QElapsedTimer bound;
    bound.start();
    while (frames == before && bound.elapsed() < boundMs)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return frames != before;
}

// The longest time the program went without answering: neither the event loop ran a 10 ms timer
// nor a progress window let the windows paint. A progress window delivers what waits but no
// timers, so an event posted to the watch stands for it: whenever the timer has not run just
// before, the event is posted again as soon as it arrives, and so arrives at each next delivery.
class StallWatch : public QObject {
public:
    StallWatch()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            note();
            lastTimer_ = Clock::now();
            post();
        });
    }
    void start()
    {
        longest_ = 0;
        last_ = lastTimer_ = Clock::now();
        running_ = true;
        timer_.start();
        post();
    }
    double stop()
    {
        timer_.stop();
        running_ = false;
        return std::max(longest_, msSince(last_));
    }

protected:
    void customEvent(QEvent*) override
    {
        posted_ = false;
        if (!running_)
            return;
        note();
        if (msSince(lastTimer_) > 5)
            post();
    }

private:
    void note()
    {
        longest_ = std::max(longest_, msSince(last_));
        last_ = Clock::now();
    }
    void post()
    {
        if (posted_)
            return;
        posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    QTimer timer_;
    Clock::time_point last_;
    Clock::time_point lastTimer_;
    double longest_ = 0;
    bool running_ = false;
    bool posted_ = false;
};

// The process's peak resident memory so far, in MB (its high-water mark).
double peakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// --- The reference ---------------------------------------------------------------------------

int runReference(const std::string& drawing, const std::string& folder, Report& report, int argc, char** argv)
{
    const std::string scene = folder + "/reference.iv";
    const std::string translator = std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv";
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SoQt::init(static_cast<QWidget*>(nullptr));

    const Clock::time_point start = Clock::now();
    {
        platform::ChildProcess child;
        if (!child.start(translator, {"drawconv", drawing, scene})) {
            report.fail("drawconv did not start");
            return 1;
        }
        int status = 0;
        while (::waitpid(child.pid(), &status, 0) < 0 && errno == EINTR) {
        }
        child.forget();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            report.fail("drawconv failed");
            return 1;
        }
    }
    const double translated = msSince(start);
    SoInput in;
    if (!in.openFile(scene.c_str())) {
        report.fail("the scene was not written");
        return 1;
    }
    SoSeparator* root = SoDB::readAll(&in);
    if (!root) {
        report.fail("the scene was not read");
        return 1;
    }
    root->ref();
    const double read = msSince(start);

    QMainWindow window;
    window.setGeometry(10, 10, 1000, 800);
    auto* holder = new QWidget(&window);
    window.setCentralWidget(holder);
    auto* viewer = new SoQtExaminerViewer(holder, "BareViewer", TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER);
    int frames = 0;
    auto* counter = new SoCallback;
    counter->setCallback(countFrame, &frames);
    root->addChild(counter);
    viewer->setSceneGraph(root);
    window.show();
    const bool drawn = waitForFrame(frames, 0, 600000);
    const double shown = msSince(start);
    if (!drawn)
        report.fail("the bare viewer drew nothing");
    report.set("translate_ms", translated);
    report.set("read_ms", read - translated);
    report.set("frame_ms", shown - read);
    report.set("total_ms", shown);
    window.hide();
    delete viewer;
    root->unref();
    return drawn ? 0 : 1;
}

// --- The program -------------------------------------------------------------------------------

// A home and data root of the run's own, with the drawing translator linked into it, and the
// program started on an empty case with the environment's dialogs in its factory.
struct RunningProgram {
    std::unique_ptr<CVELDRAApp> app;
    bool started = false;

    explicit RunningProgram(const std::string& home)
    {
        const std::string data = home + "/data/";
        platform::setEnv("HOME", home);
        platform::setEnv("XDG_CONFIG_HOME", home + "/.config");
        platform::setEnv("XDG_DATA_HOME", home + "/.local/share");
        platform::setEnv("QELFILES", data);
        thePathMgr().init(PathMgr::ModeClassic);
        installEnvironmentDialogs();
        CVELDRAApp::Options options;
        options.installMessageSink = false;
        app = std::make_unique<CVELDRAApp>(options);
        started = app->initInstance({});
        for (int i = 0; i < 200 && started && !app->frame()->isVisible(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

// Makes the data root of a home: the shipped support files and the translators.
void prepareHome(const std::string& home)
{
    const std::string data = home + "/data/";
    fs::create_directories(data + "temp");
    std::error_code ec;
    fs::copy(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles", data + "SupportFiles",
             fs::copy_options::recursive, ec);
    for (const char* program : {"drawconv", "Sketchpipe"})
        fs::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/" + program, data + program, ec);
}

// Runs the action on the next modal window of the type once it is shown, from inside that
// window's own event loop.
template <typename T>
void whenModal(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!found || !found->windowHandle() || !found->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

// The number of pickable objects of the environment's scene, gathered or not.
int pickableObjects(EnvironmentModel& model)
{
    SoSeparator* root = model.sceneRootWithLights();
    SoSearchAction search;
    search.setType(PickableShapeKit::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    const int count = search.getPaths().getLength();
    model.gatherPickableObjects(true);
    return count;
}

struct ViewFrames {
    int frames = 0;
    SoCallback* counter = nullptr;
    SoGroup* scene = nullptr;
    explicit ViewFrames(CVELDRAView* view)
    {
        scene = dynamic_cast<SoGroup*>(view->viewer()->getSceneManager()->getSceneGraph());
        if (!scene)
            return;
        counter = new SoCallback;
        counter->ref();
        counter->setCallback(countFrame, &frames);
        scene->addChild(counter);
    }
    ~ViewFrames()
    {
        if (!counter)
            return;
        scene->removeChild(counter);
        counter->unref();
    }
};

// Environment mode, New, the dialog filled with the drawing and OK; then Save As, and File > Open
// of the saved case.
int runShowAndSave(const std::string& drawing, const std::string& home, const std::string& casePath, Report& report,
                   int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RunningProgram program(home);
    if (!program.started || !program.app->view() || !program.app->view()->viewer()) {
        report.fail("the program did not start");
        return 1;
    }
    CVELDRAView* view = program.app->view();
    CMainFrame* frame = program.app->frame();
    MessageRecorder messages;
    frame->action(cmd::ModeEnvironment)->trigger();
    QApplication::processEvents();
    ViewFrames frames(view);
    if (!frames.counter) {
        report.fail("the viewer has no scene of its own");
        return 1;
    }
    StallWatch stalls;
    Clock::time_point okClicked;
    bool filled = false;
    whenModal<CEnvInfoDlg>([&](CEnvInfoDlg* dialog) {
        QWidget* terrain = dialog->page(CEnvInfoDlg::TerrainPage);
        findControl<QRadioButton>(terrain, CEnvInfoTerrainPage::IDC_MAP)->click();
        whenModal<QFileDialog>([&](QFileDialog* files) {
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            if (!name) {
                files->reject();
                return;
            }
            name->setText(QString::fromStdString(drawing));
            static_cast<QDialog*>(files)->accept();
        });
        findControl<QPushButton>(terrain, CEnvInfoTerrainPage::IDC_MAP_OPEN)->click();
        filled = findControl<QLineEdit>(terrain, CEnvInfoTerrainPage::IDC_MAP_FILE)->text() ==
                 QString::fromStdString(fs::path(drawing).filename().string());
        if (!filled) {
            dialog->reject();
            return;
        }
        QApplication::processEvents();
        stalls.start();
        okClicked = Clock::now();
        findControl<QPushButton>(dialog, kIdOk)->click();
    });
    frame->action(cmd::AddNewObject)->trigger();
    const double commandMs = msSince(okClicked);
    const int before = frames.frames;
    const bool drawn = waitForFrame(frames.frames, before, 1200000);
    const double shownMs = msSince(okClicked);
    report.set("show_stall_ms", stalls.stop());
    EnvironmentModel* model = view->environmentModel();
    if (!filled || !drawn || !model || !model->sceneRoot()) {
        report.fail(!filled ? "the dialog did not take the drawing"
                            : !drawn ? "the view was not drawn" : "no environment: " + messages.lastText());
        return 1;
    }
    report.set("show_ms", shownMs);
    report.set("show_command_ms", commandMs);
    report.set("shown_peak_mb", peakMb());

    // Save As, the dialog answered with the case's path.
    view->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = casePath;
        choice.caseTitle = "Large site";
        return true;
    };
    stalls.start();
    const Clock::time_point saveClicked = Clock::now();
    frame->action(cmd::FileSaveAs)->trigger();
    const double savedMs = msSince(saveClicked);
    report.set("save_stall_ms", stalls.stop());
    std::error_code ec;
    const auto size = fs::file_size(casePath, ec);
    if (ec || program.app->document()->modified() != 0) {
        report.fail("the case was not saved: " + messages.lastText());
        return 1;
    }
    report.set("save_ms", savedMs);
    report.set("case_mb", double(size) / 1e6);
    report.set("objects", pickableObjects(*model));
    program.app->document()->setModified(0);
    report.set("saved_peak_mb", peakMb());

    // The saved case opened again in the same program (File > Open to the first frame).
    view->openDialog = [&](const std::string&, std::string& chosen) {
        chosen = casePath;
        return true;
    };
    stalls.start();
    const Clock::time_point openClicked = Clock::now();
    const int beforeOpen = frames.frames;
    frame->action(cmd::FileOpen)->trigger();
    const bool reopened = waitForFrame(frames.frames, beforeOpen, 1200000);
    const double reopenedMs = msSince(openClicked);
    report.set("reopen_same_stall_ms", stalls.stop());
    EnvironmentModel* again = view->environmentModel();
    if (!reopened || !again || again->sceneIsPending()) {
        report.fail("the case was not opened again: " + messages.lastText());
        return 1;
    }
    report.set("reopen_same_ms", reopenedMs);
    return 0;
}

// A program started afresh, Environment mode, File > Open of the saved case to its first frame.
int runReopen(const std::string& home, const std::string& casePath, Report& report, int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RunningProgram program(home);
    if (!program.started || !program.app->view() || !program.app->view()->viewer()) {
        report.fail("the program did not start");
        return 1;
    }
    CVELDRAView* view = program.app->view();
    CMainFrame* frame = program.app->frame();
    MessageRecorder messages;
    frame->action(cmd::ModeEnvironment)->trigger();
    QApplication::processEvents();
    ViewFrames frames(view);
    if (!frames.counter) {
        report.fail("the viewer has no scene of its own");
        return 1;
    }
    view->openDialog = [&](const std::string&, std::string& chosen) {
        chosen = casePath;
        return true;
    };
    StallWatch stalls;
    stalls.start();
    const Clock::time_point openClicked = Clock::now();
    const int before = frames.frames;
    frame->action(cmd::FileOpen)->trigger();
    const double commandMs = msSince(openClicked);
    const bool drawn = waitForFrame(frames.frames, before, 1200000);
    const double shownMs = msSince(openClicked);
    report.set("reopen_stall_ms", stalls.stop());
    EnvironmentModel* model = view->environmentModel();
    if (!drawn || !model || program.app->document()->caseFile().path() != casePath || model->sceneIsPending()) {
        report.fail(!drawn ? "the view was not drawn" : "the case was not opened: " + messages.lastText());
        return 1;
    }
    report.set("reopen_ms", shownMs);
    report.set("reopen_command_ms", commandMs);
    report.set("objects", pickableObjects(*model));
    return 0;
}

// --- The runs ----------------------------------------------------------------------------------

struct Run {
    std::map<std::string, double> values;
    double wallMs = 0, cpuMs = 0, peakMb = 0;
    std::string problem;
};

// Runs this program as one side, its output into the folder's log, and reads what it reported,
// with its processor time and peak resident memory (its own and those of the programs it waited for).
Run runSideLogged(const std::vector<std::string>& args, const std::string& folder)
{
    Run run;
    const std::string result = folder + "/result.txt";
    std::error_code ec;
    fs::remove(result, ec);
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        run.problem = "this program's path is unknown";
        return run;
    }
    self[length] = '\0';
    std::vector<std::string> command {"sh", "-c", "exec \"$0\" \"$@\" >>side.log 2>&1", self, "--side"};
    command.insert(command.end(), args.begin(), args.end());
    command.push_back(result);
    const Clock::time_point start = Clock::now();
    platform::ChildProcess child;
    if (!child.start("/bin/sh", command, {}, {}, folder)) {
        run.problem = "the side did not start";
        return run;
    }
    int status = 0;
    rusage usage {};
    while (::wait4(child.pid(), &status, 0, &usage) < 0 && errno == EINTR) {
    }
    child.forget();
    run.wallMs = msSince(start);
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakMb = usage.ru_maxrss / 1024.0;
    std::ifstream in(result);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "problem") {
            std::getline(words, run.problem);
            continue;
        }
        double value = 0;
        if (words >> value)
            run.values[name] = value;
    }
    if (run.problem.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        run.problem = "the side ended with status " + std::to_string(status);
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

struct Figures {
    std::map<std::string, std::vector<double>> values;
    void add(const std::string& side, const Run& run)
    {
        for (const auto& [name, value] : run.values)
            values[side + "." + name].push_back(value);
        values[side + ".cpu_ms"].push_back(run.cpuMs);
        values[side + ".peak_mb"].push_back(run.peakMb);
    }
    double operator()(const std::string& name) const
    {
        auto found = values.find(name);
        return found == values.end() ? 0 : median(found->second);
    }
};

double loadAverage()
{
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--side") == 0) {
        // --side reference <drawing> <folder> <result> | show <drawing> <home> <case> <result> |
        // reopen <home> <case> <result>
        qputenv("QT_QPA_PLATFORM", "xcb");
        const std::string side = argc > 2 ? argv[2] : "";
        int qtArgc = 1;
        if (side == "reference" && argc == 6) {
            Report report(argv[5]);
            return runReference(argv[3], argv[4], report, qtArgc, argv);
        }
        if (side == "show" && argc == 7) {
            Report report(argv[6]);
            return runShowAndSave(argv[3], argv[4], argv[5], report, qtArgc, argv);
        }
        if (side == "reopen" && argc == 6) {
            Report report(argv[5]);
            return runReopen(argv[3], argv[4], report, qtArgc, argv);
        }
        std::fprintf(stderr, "unknown side\n");
        return 2;
    }

    std::vector<int> sizes {25000, 100000};
    int rounds = 3;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--entities") == 0 && i + 1 < argc) {
            sizes.clear();
            std::stringstream list(argv[++i]);
            std::string item;
            while (std::getline(list, item, ','))
                sizes.push_back(std::atoi(item.c_str()));
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: %s [--entities 25000,100000] [--rounds 3] [--keep]\n", argv[0]);
            return 2;
        }
    }
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "the benchmark needs an X server (DISPLAY is not set)\n");
        return 1;
    }
    char pattern[] = "/tmp/veldra-sitebench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string home = folder + "/home";
    prepareHome(home);
    std::printf("load average %.1f at the start; folder %s\n", loadAverage(), folder.c_str());
    std::map<int, Figures> figures;
    std::map<int, std::string> drawings;
    for (int n : sizes) {
        drawings[n] = folder + "/site-" + std::to_string(n) + ".dxf";
        writeDrawing(drawings[n], n);
    }
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        for (int n : sizes) {
            const std::string drawing = drawings[n];
            const std::string casePath = folder + "/site-" + std::to_string(n) + ".qel";
            // The sides take turns: the reference first in even rounds, last in odd ones.
            auto reference = [&] {
                Run run = runSideLogged({"reference", drawing, folder}, folder);
                if (!run.problem.empty()) {
                    std::printf("reference %d: %s\n", n, run.problem.c_str());
                    failed = true;
                }
                figures[n].add("reference", run);
            };
            if (round % 2 == 0)
                reference();
            Run shown = runSideLogged({"show", drawing, home, casePath}, folder);
            Run reopened = shown.problem.empty() ? runSideLogged({"reopen", home, casePath}, folder) : Run {};
            for (const Run* run : {&shown, &reopened})
                if (!run->problem.empty()) {
                    std::printf("program %d: %s\n", n, run->problem.c_str());
                    failed = true;
                }
            figures[n].add("show", shown);
            figures[n].add("reopen", reopened);
            if (round % 2 == 1)
                reference();
            std::printf("round %d, %d entities: reference %.0f ms, shown %.0f ms, saved %.0f ms, reopened %.0f ms "
                        "(load %.1f)\n",
                        round + 1, n, figures[n].values["reference.total_ms"].back(), shown.values["show_ms"],
                        shown.values["save_ms"], reopened.values["reopen_ms"], loadAverage());
            std::fflush(stdout);
        }
    }
    std::printf("\nmedians of %d rounds (load average %.1f at the end)\n", rounds, loadAverage());
    for (int n : sizes) {
        const Figures& f = figures[n];
        const double ref = f("reference.total_ms");
        std::printf("\n%d entities (%.0f objects shown, %.0f reopened), case file %.1f MB\n", n, f("show.objects"),
                    f("reopen.objects"), f("show.case_mb"));
        std::printf("  reference: %.0f ms (drawconv %.0f, read %.0f, first frame %.0f), processor %.0f ms, peak %.0f MB\n",
                    ref, f("reference.translate_ms"), f("reference.read_ms"), f("reference.frame_ms"),
                    f("reference.cpu_ms"), f("reference.peak_mb"));
        std::printf("  shown:     %.0f ms = %.2fx (command %.0f ms), processor %.0f ms with the save and the second"
                    " opening, peak %.0f MB = %.2fx when shown (%.0f MB once saved, %.0f MB in all), longest stall"
                    " %.0f ms\n",
                    f("show.show_ms"), f("show.show_ms") / ref, f("show.show_command_ms"), f("show.cpu_ms"),
                    f("show.shown_peak_mb"), f("show.shown_peak_mb") / f("reference.peak_mb"), f("show.saved_peak_mb"),
                    f("show.peak_mb"), f("show.show_stall_ms"));
        std::printf("  saved:     %.0f ms = %.2fx, longest stall %.0f ms\n", f("show.save_ms"), f("show.save_ms") / ref,
                    f("show.save_stall_ms"));
        std::printf("  reopened in the program that saved it: %.0f ms = %.2fx, longest stall %.0f ms\n",
                    f("show.reopen_same_ms"), f("show.reopen_same_ms") / ref, f("show.reopen_same_stall_ms"));
        std::printf("  reopened:  %.0f ms = %.2fx (command %.0f ms), processor %.0f ms, peak %.0f MB = %.2fx,"
                    " longest stall %.0f ms\n",
                    f("reopen.reopen_ms"), f("reopen.reopen_ms") / ref, f("reopen.reopen_command_ms"),
                    f("reopen.cpu_ms"), f("reopen.peak_mb"), f("reopen.peak_mb") / f("reference.peak_mb"),
                    f("reopen.reopen_stall_ms"));
    }
    if (sizes.size() >= 2) {
        const Figures& small = figures[sizes.front()];
        const Figures& large = figures[sizes.back()];
        const double factor = double(sizes.back()) / sizes.front();
        std::printf("\n%d against %d entities (%.0fx): reference %.2fx, shown %.2fx, saved %.2fx, reopened %.2fx\n",
                    sizes.back(), sizes.front(), factor, large("reference.total_ms") / small("reference.total_ms"),
                    large("show.show_ms") / small("show.show_ms"), large("show.save_ms") / small("show.save_ms"),
                    large("reopen.reopen_ms") / small("reopen.reopen_ms"));
    }
    if (!keep) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return failed ? 1 : 0;
}
