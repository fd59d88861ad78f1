// A new environment from a DXF drawing in the running program, from the OK of the environment
// information dialog to the drawn 3-D view, beside the environment model's import of the same
// drawing the way the program imports it, in the same run. Goal: within 1.5 times the model's
// import. Run under the X virtual framebuffer.
//
// The program's side: Environment mode, New; the dialog, as the user fills it, gets the drawing
// through its Open... (the file dialog answered with the drawing) and Flip X; the clock starts
// at the click on OK and stops at the first frame the viewer draws after the command is done
// (the dialog's checks, the translation by drawconv with its progress window, the import, the
// scene put into the view).
// The reference: drawconv started on the drawing and waited for, and its scene imported by a
// fresh environment model, with the same flip and scale.
#include "app/CMainFrame.h"
#include "app/CVELDRAApp.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "environment/CEnvInfoDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/ControlIds.h"
#include "model/EnvironmentModel.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using BenchClock = std::chrono::steady_clock;

const char* const kDrawing = VELDRA_SOURCE_ROOT "/methods/converters/tests/data/site.dxf";

// A home and data root of the benchmark's own, with the drawing translator linked into it, the
// drawing copied into it, and the program started on an empty case with the environment's
// dialogs in its factory.
struct RunningProgram {
    std::string home;
    std::string drawing;
    std::unique_ptr<CVELDRAApp> app;
    bool started = false;

    RunningProgram()
    {
        char pattern[] = "/tmp/veldra-envbench-XXXXXX";
        home = ::mkdtemp(pattern);
        const std::string data = home + "/data/";
        platform::setEnv("HOME", home);
        platform::setEnv("XDG_CONFIG_HOME", home + "/.config");
        platform::setEnv("XDG_DATA_HOME", home + "/.local/share");
        platform::setEnv("QELFILES", data);
        fs::create_directories(data + "temp");
        std::error_code ec;
        fs::copy(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles", data + "SupportFiles",
                 fs::copy_options::recursive, ec);
        for (const char* program : {"drawconv", "Sketchpipe"})
            fs::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/" + program, data + program, ec);
        drawing = home + "/site.dxf";
        fs::copy_file(kDrawing, drawing, ec);
        thePathMgr().init(PathMgr::ModeClassic);
        installEnvironmentDialogs();
        CVELDRAApp::Options options;
        options.installMessageSink = false;
        app = std::make_unique<CVELDRAApp>(options);
        started = app->initInstance({});
        for (int i = 0; i < 200 && started && !app->frame()->isVisible(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ~RunningProgram()
    {
        app.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

RunningProgram* theProgram = nullptr;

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

// Counts the frames the viewer draws: a callback node at the end of the viewer's own scene.
void countFrame(void* frames, SoAction* action)
{
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        ++*static_cast<int*>(frames);
}

// Environment mode, New, the dialog filled with the drawing and OK: the time from the click on
// OK to the first frame drawn after the command.
void BM_NewEnvironmentOkToDrawnView(benchmark::State& state)
{
    CVELDRAView* view = theProgram->app->view();
    CMainFrame* frame = theProgram->app->frame();
    if (!view || !view->viewer()) {
        state.SkipWithError("the program has no 3-D view");
        return;
    }
    frame->action(cmd::ModeEnvironment)->trigger();
    QApplication::processEvents();
    int frames = 0;
    auto* viewerScene = dynamic_cast<SoGroup*>(view->viewer()->getSceneManager()->getSceneGraph());
    if (!viewerScene) {
        state.SkipWithError("the viewer has no scene of its own");
        return;
    }
    auto* counter = new SoCallback;
    counter->ref();
    counter->setCallback(countFrame, &frames);
    viewerScene->addChild(counter);
    MessageRecorder messages;  // answers Yes to overwriting the previous iteration's environment
    const std::string drawing = theProgram->drawing;
    std::string problem;
    double commandMs = 0, frameMs = 0;
    for (auto _ : state) {
        BenchClock::time_point okClicked;
        bool filled = false;
        whenModal<CEnvInfoDlg>([&](CEnvInfoDlg* dialog) {
            QWidget* terrain = dialog->page(CEnvInfoDlg::TerrainPage);
            findControl<QRadioButton>(terrain, CEnvInfoTerrainPage::IDC_MAP)->click();
            whenModal<QFileDialog>([&](QFileDialog* files) {
                // The drawing's path in the file name box, then Return, as the user types it.
                auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                if (!name) {
                    files->reject();
                    return;
                }
                name->setText(QString::fromStdString(drawing));
                static_cast<QDialog*>(files)->accept();
            });
            findControl<QPushButton>(terrain, CEnvInfoTerrainPage::IDC_MAP_OPEN)->click();
            auto* flip = findControl<QCheckBox>(terrain, CEnvInfoTerrainPage::IDC_FLIP);
            if (!flip->isChecked())
                flip->click();
            filled = findControl<QLineEdit>(terrain, CEnvInfoTerrainPage::IDC_MAP_FILE)->text() == "site.dxf";
            if (!filled) {
                dialog->reject();
                return;
            }
            QApplication::processEvents();
            okClicked = BenchClock::now();
            findControl<QPushButton>(dialog, kIdOk)->click();
        });
        frame->action(cmd::AddNewObject)->trigger();
        const BenchClock::time_point commandDone = BenchClock::now();
        const int before = frames;
        QElapsedTimer bound;
        bound.start();
        while (frames == before && bound.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        const BenchClock::time_point drawn = BenchClock::now();
        if (!filled || frames == before) {
            problem = !filled ? "the dialog did not take the drawing" : "the view was not drawn";
            break;
        }
        EnvironmentModel* model = view->environmentModel();
        if (!model || !view->environmentScene() || !model->sceneRoot() || model->geometryFilePath() != drawing ||
            model->info().terrain.flipX != 1) {
            problem = "the drawing was not imported: " + messages.lastText();
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(drawn - okClicked).count());
        commandMs += std::chrono::duration<double, std::milli>(commandDone - okClicked).count();
        frameMs += std::chrono::duration<double, std::milli>(drawn - commandDone).count();
    }
    // Where the time goes: OK to the command's end, and from there to the drawn frame.
    state.counters["command_ms"] = benchmark::Counter(commandMs, benchmark::Counter::kAvgIterations);
    state.counters["frame_ms"] = benchmark::Counter(frameMs, benchmark::Counter::kAvgIterations);
    viewerScene->removeChild(counter);
    counter->unref();
    if (!problem.empty())
        state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_NewEnvironmentOkToDrawnView)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The reference: the drawing translated by drawconv into a scene file, waited for, and the scene
// imported by a fresh environment model, as the program imports a drawing.
void BM_ModelImportReference(benchmark::State& state)
{
    const std::string translator = theProgram->home + "/data/drawconv";
    const std::string scene = theProgram->home + "/data/temp/reference.iv";
    std::string problem;
    double translateMs = 0, importMs = 0;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        std::error_code ec;
        fs::remove(scene, ec);
        platform::ChildProcess child;
        if (!child.start(translator, {"drawconv", theProgram->drawing, scene})) {
            problem = "drawconv did not start";
            break;
        }
        int status = 0;
        while (::waitpid(child.pid(), &status, 0) < 0 && errno == EINTR) {
        }
        child.forget();
        const auto translated = BenchClock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            problem = "drawconv failed";
            break;
        }
        EnvironmentModel model;
        if (!model.importGeometry(scene.c_str(), 1, 1.0f)) {
            problem = "the scene was not imported";
            break;
        }
        benchmark::DoNotOptimize(model.sceneRoot());
        const auto imported = BenchClock::now();
        state.SetIterationTime(std::chrono::duration<double>(imported - start).count());
        translateMs += std::chrono::duration<double, std::milli>(translated - start).count();
        importMs += std::chrono::duration<double, std::milli>(imported - translated).count();
    }
    state.counters["translate_ms"] = benchmark::Counter(translateMs, benchmark::Counter::kAvgIterations);
    state.counters["import_ms"] = benchmark::Counter(importMs, benchmark::Counter::kAvgIterations);
    if (!problem.empty())
        state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_ModelImportReference)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "the benchmark needs an X server (DISPLAY is not set)\n");
        return 1;
    }
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RunningProgram program;
    if (!program.started) {
        std::fprintf(stderr, "the program did not start (an X server is needed)\n");
        return 1;
    }
    theProgram = &program;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theProgram = nullptr;
    return 0;
}
