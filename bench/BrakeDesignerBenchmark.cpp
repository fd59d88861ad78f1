// Each of the nine brake designers opened and closed 20 times, each time to its first drawn frame
// of the brake's picture, beside a bare window holding an examiner viewer on the same scene (bench/
// BareViewerWindow.cpp's viewer), in the same run; the resident memory before and after the
// designer's rounds. Goal: within 1.5 times the bare window each; memory flat. Run under the X
// virtual framebuffer from the build folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_brake_designer_bench
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/BrakeSceneView.h"
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "platform/GraphicsLibraries.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

namespace {

bool g_drawn = false;

void markDrawn(void*, SoAction* action)
{
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        g_drawn = true;
}

// Adds the first-frame mark at the top of the scene the viewer shows.
void watchFirstFrame(SoQtExaminerViewer* viewer)
{
    auto* root = static_cast<SoSeparator*>(viewer->getSceneGraph());
    auto* mark = new SoCallback;
    mark->setCallback(markDrawn);
    root->insertChild(mark, 0);
}

bool waitDrawn()
{
    QElapsedTimer bound;
    bound.start();
    while (!g_drawn && bound.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return g_drawn;
}

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

class BenchHost : public BrakeHost {
public:
    float caseTemperature() const override { return 68; }
    std::string statusText() const override { return std::string(); }
    void setStatusText(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SoQt::init(static_cast<QWidget*>(nullptr));
    thePathMgr().init(PathMgr::ModeClassic);
    Resources resources;
    resources.startUp();
    setTheResources(&resources);
    MessageRecorder messages;
    BenchHost host;
    const int rounds = 20;
    using Clock = std::chrono::steady_clock;
    auto time = [&](const std::function<bool()>& round) {
        const auto start = Clock::now();
        for (int i = 0; i < rounds; ++i)
            if (!round()) {
                std::fprintf(stderr, "round %d drew no frame\n", i);
                return -1.0;
            }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
    };
    for (int type = 1; type < kBrakeTypeCount; ++type) {
        const DesignerTable& table = *designerTableOf(type);
        const VeBrakes brakes = baseBrakeRecord(type);
        auto bare = [&] {
            QWidget window;
            window.setGeometry(10, 10, 700, 560);
            auto* viewer = new SoQtExaminerViewer(&window, "BareViewer", TRUE, SoQtFullViewer::BUILD_ALL,
                                                  SoQtViewer::BROWSER);
            SoSeparator* scene = BrakeSceneView::readScene(table.sceneFile);
            auto* root = scene ? scene : new SoSeparator;
            root->ref();
            viewer->setSceneGraph(root);
            viewer->viewAll();
            watchFirstFrame(viewer);
            g_drawn = false;
            window.show();
            const bool drawn = waitDrawn();
            window.close();
            delete viewer;
            root->unref();
            return drawn;
        };
        // The designer's time split: building the dialog, then showing it to its first frame.
        double buildMs = 0;
        auto designer = [&] {
            const auto built = Clock::now();
            CBrakeDesignerDlg dialog(host, table, brakes, 0, 0);
            buildMs += std::chrono::duration<double, std::milli>(Clock::now() - built).count();
            if (!dialog.sceneView() || !dialog.sceneView()->scene())
                return false;
            watchFirstFrame(dialog.sceneView()->viewer());
            g_drawn = false;
            dialog.show();
            const bool drawn = waitDrawn();
            dialog.reject();
            return drawn;
        };
        // One of each first: the scene file is read once.
        bare();
        designer();
        const double bareMs = time(bare);
        const long before = residentKb();
        buildMs = 0;
        const double designerMs = time(designer);
        const double designerBuildMs = buildMs / rounds;
        const long after = residentKb();
        const double designerAgainMs = time(designer);
        const long last = residentKb();
        std::printf("%-18s bare %.2f ms, designer %.2f ms (%.2f x; built in %.2f ms), again %.2f ms; memory %ld, %ld, "
                    "%ld kB\n",
                    table.typeKey, bareMs, designerMs, designerMs / bareMs, designerBuildMs, designerAgainMs, before,
                    after, last);
    }
    holdGraphicsLibraries();
    return 0;
}
