// The vehicle editor's dialogs on a vehicle whose body is the 500,000-triangle geometry of the
// vehicle kit benchmark, on the offscreen platform and drawn into an offscreen image:
// - the back extent dialog's OK to the view drawn again (the dialog stores the distance, the kit
//   is rebuilt with its geometry read again, the vehicle drawn), beside a plain read of the same
//   body file in the same run (goal: within 1.3 times).
// Run it under an X server with GLX (xvfb-run) for the drawing.
#include "bench/HeavyVehicleBody.h"
#include "editors/vehicle/dialogs/CCGExtentDlg.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/CgBasis.h"
#include "model/VehicleNode.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string g_folder;
const char* const kBodyFile = "heavy.iv";
constexpr float kGravity = 386.088f;

// A two-axle vehicle with the heavy body, its kit built, in a scene with a camera and a light.
struct Scene {
    std::unique_ptr<VehicleNode> vehicle;
    VehicleKit* kit = nullptr;
    SoSeparator* root = nullptr;
    SoOrthographicCamera* camera = nullptr;
    SoOffscreenRenderer renderer {SbViewportRegion(320, 240)};

    Scene()
    {
        vehicle = std::make_unique<VehicleNode>(false);
        vehicle->setId(0x2000001);
        vehicle->setName("Benchmarked");
        vehicle->info.NumAxles = 2;
        std::strncpy(vehicle->info.description.ImageFilename, kBodyFile,
                     sizeof vehicle->info.description.ImageFilename - 1);
        for (int a = 0; a < 2; ++a)
            for (int s = 0; s < 2; ++s) {
                VeWheelInfo& w = vehicle->wheels[a][s];
                w.location.loc[0] = 50.0f - 160.0f * a;
                w.location.loc[1] = s ? -30.0f : 30.0f;
                w.location.loc[2] = 10;
                w.tire.physical.unloadedRadius = 13;
            }
        vehicle->cgToRear.length = -165;
        root = new SoSeparator;
        root->ref();
        camera = new SoOrthographicCamera;
        root->addChild(camera);
        root->addChild(new SoDirectionalLight);
        kit = new VehicleKit(vehicle.get());
        root->addChild(kit);
        kit->rebuild(1);
        camera->viewAll(root, renderer.getViewportRegion());
    }
    ~Scene() { root->unref(); }
    bool draw() { return renderer.render(root) == TRUE; }
};

void BM_BackDialogOkToRedrawnView(benchmark::State& state)
{
    Scene scene;
    if (!scene.draw()) {
        state.SkipWithError("no offscreen drawing (run under an X server with GLX)");
        return;
    }
    const BasisOffset offset = BasisOffset::ofVehicle(*scene.vehicle, kGravity);
    int n = 0;
    for (auto _ : state) {
        CCGToBackDlg dialog(*scene.vehicle, offset);
        // The distance a little further back, then forward again.
        const double shown = dialog.distanceBox()->text().toDouble();
        dialog.distanceBox()->setText(QString::number(shown + (n++ % 2 ? 0.05 : -0.05), 'f', 3));
        dialog.accept();
        if (dialog.result() != QDialog::Accepted) {
            state.SkipWithError("the dialog refused the distance");
            break;
        }
        scene.kit->rebuild(1);
        scene.draw();
    }
}
BENCHMARK(BM_BackDialogOkToRedrawnView)->Unit(benchmark::kMillisecond);

void BM_ReadAllOfTheBodyFile(benchmark::State& state)
{
    const std::string path = g_folder + kBodyFile;
    for (auto _ : state) {
        SoInput in;
        in.openFile(path.c_str());
        SoSeparator* scene = SoDB::readAll(&in);
        benchmark::DoNotOptimize(scene);
        scene->ref();
        scene->unref();
    }
}
BENCHMARK(BM_ReadAllOfTheBodyFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    Resources resources;
    resources.startUp();
    setTheResources(&resources);
    initKitClasses();
    createGlobalFields();
    char pattern[] = "/tmp/veldra-bench-vehicle-editor-XXXXXX";
    g_folder = std::string(::mkdtemp(pattern)) + "/";
    folderPath(DP_VEHICLESIMAGES);
    for (bool perUser : {false, true})
        thePathMgr().setPath(DP_VEHICLESIMAGES, g_folder, perUser);
    benchbody::writeHeavyBody(g_folder + kBodyFile);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return 0;
}
