// The damage-profiles window on an event of four cars whose bodies carry 300 crushed copies each:
//   open:  from making the window to its first frame drawn, beside a bare examiner viewer in a
//          bare widget given the first car's kit under a camera and a light (goal: 1.3 x);
//   step:  Next Vehicle and the frame after it, beside removing the shown kit from a bare scene,
//          adding the next one and drawing (goal: 1.5 x).
// Each side is measured in the same run, alternately, and its fastest round counts; "vs_bare" is
// the window's time over the bare one's. Drawing needs OpenGL: run under the X virtual
// framebuffer, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_damage_profiles_window_bench
#include "damage/VehicleBodyMesh.h"
#include "damage/tests/BodyMeshTestSupport.h"
#include "damage/windows/CDamageProfilesReportDlg.h"
#include "kits/vehicle/VehicleKit.h"
#include "results/ResultWindowKinds.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"
#include "results/windows/ResultWindowRegistry.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace bodymeshtest;

constexpr int kCars = 4;
constexpr int kCopies = 300;
constexpr int kRounds = 15;
constexpr int kSteps = 40;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class BenchWindowHost : public ResultWindowHost {
public:
    explicit BenchWindowHost(PlaybackManager* manager) : manager_(manager) {}
    ResultWindowRegistry& resultWindows() override { return registry_; }
    ResultWindowTitles& resultWindowTitles() override { return titles_; }
    PlaybackManager* playbackManager() override { return manager_; }
    bool caseLoading() const override { return false; }
    void resultWindowActivated(int32_t) override {}
    void resultWindowClosed(int32_t) override {}
    QWidget* resultWindowParent() override { return nullptr; }

private:
    PlaybackManager* manager_;
    ResultWindowRegistry registry_;
    ResultWindowTitles titles_;
};

// Four cars in one event, each kit's body carrying 300 crushed copies.
struct CrushedEvent : resultstest::ResultsCase {
    CrushedEvent()
    {
        for (int c = 0; c < kCars; ++c) {
            const int32_t id = kVehicle1 + c;
            vehicles()->addNode(resultstest::settledVehicle(("Car " + std::to_string(c + 1)).c_str(), id), id);
            // Each car at a place of its own at position 0, which the event's scene builds a kit for.
            PosVel& place = resultstest::joinEvent(*event, id).records.positions[0];
            place.isUsed = 1;
            place.yPos = 130.0f * float(c);
        }
        event->buildSceneGraph();
        for (int c = 0; c < kCars; ++c) {
            VehicleKit* kit = event->getVehicleFromIndex(c, 0);
            CaVeDataNode* data = event->vehicleData.findVehicle(kVehicle1 + c);
            if (!kit || !data)
                continue;
            auto mesh = std::make_unique<VehicleBodyMesh>();
            mesh->generateBodyMeshInfo(data->getVehicleNode(), kit->getBodyDrawSwitch(), *event);
            for (int s = 0; s < kCopies; ++s) {
                std::vector<std::vector<float>> records;
                for (size_t i = 0; i < mesh->uniqueVertices().size(); ++i) {
                    const SbVec3f& v = mesh->uniqueVertices()[i];
                    if (v[0] > 0)
                        records.push_back(record(1, float(i), v[0] - 0.05f * float(s + 1), v[1], v[2]));
                }
                const CaVeOutputTrackNode step = crushStep(0.01f * float(s + 1), records);
                mesh->addCrushedMesh(step, kit);
                mesh->addMeshTime(step.time, kit);
            }
            copies += kit->getBodyGeometryCount() - 2;
            meshes.push_back(std::move(mesh));
        }
    }
    MessageRecorder messages;
    std::vector<std::unique_ptr<VehicleBodyMesh>> meshes;
    int copies = 0;
};

void drawNow(SoQtViewer* viewer)
{
    viewer->render();
    QApplication::processEvents();
}

struct Timing {
    double window = 1e9, bare = 1e9;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SoQt::init(static_cast<QWidget*>(nullptr));
    ShippedLanguage language;
    CrushedEvent c;
    if (c.copies < kCars * kCopies) {
        std::fprintf(stderr, "only %d crushed copies were made\n", c.copies);
        return 1;
    }
    BenchWindowHost host(c.manager);
    const QSize size(640, 480);

    Timing open, step;
    for (int round = 0; round < kRounds; ++round) {
        // The window: made, shown and drawn once.
        auto node = std::make_unique<PreviewNode>(c.manager, 2, c.event->id());
        PreviewNode* made = node.get();
        c.manager->addResultNode(std::move(node));
        auto start = std::chrono::steady_clock::now();
        auto* window = new CDamageProfilesReportDlg(host, *made, c.event,
                                                    ResultWindowPlace {ResultList::DamageProfile, 2}, "Damage Profiles",
                                                    false);
        window->resize(size);
        drawNow(window->sceneFrame()->viewer());
        open.window = std::min(open.window, secondsSince(start));
        start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSteps; ++s) {
            window->stepVehicle(1);
            drawNow(window->sceneFrame()->viewer());
        }
        step.window = std::min(step.window, secondsSince(start) / kSteps);
        window->close();
        delete window;

        // The bare viewer with the first car's kit.
        start = std::chrono::steady_clock::now();
        auto* holder = new QWidget;
        holder->resize(size);
        auto* layout = new QVBoxLayout(holder);
        auto* viewer = new SoQtExaminerViewer(holder);
        layout->addWidget(viewer->getWidget());
        auto* root = new SoSeparator;
        root->ref();
        auto* camera = new SoPerspectiveCamera;
        camera->position.setValue(200, 160, -200);
        camera->pointAt(SbVec3f(0, 0, 0));
        camera->nearDistance = 2;
        camera->farDistance = 5000;
        root->addChild(camera);
        root->addChild(new SoDirectionalLight);
        root->addChild(c.event->getVehicleFromIndex(0, 0));
        viewer->setSceneGraph(root);
        holder->show();
        drawNow(viewer);
        open.bare = std::min(open.bare, secondsSince(start));
        start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSteps; ++s) {
            root->removeChild(2);
            root->addChild(c.event->getVehicleFromIndex((s + 1) % kCars, 0));
            drawNow(viewer);
        }
        step.bare = std::min(step.bare, secondsSince(start) / kSteps);
        viewer->setSceneGraph(nullptr);
        delete viewer;
        delete holder;
        root->unref();
    }
    std::printf("crushed copies per car: %d\n", c.copies / kCars);
    std::printf("open to first frame: window %.2f ms, bare %.2f ms, vs_bare %.2f (goal 1.3)\n", open.window * 1e3,
                open.bare * 1e3, open.window / open.bare);
    std::printf("next vehicle and frame: window %.3f ms, bare %.3f ms, vs_bare %.2f (goal 1.5)\n", step.window * 1e3,
                step.bare * 1e3, step.window / step.bare);
    return 0;
}
