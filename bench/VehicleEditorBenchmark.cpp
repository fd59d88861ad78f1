// The vehicle editor's dialogs on a vehicle whose body is the 500,000-triangle geometry of the
// vehicle kit benchmark, drawn into an offscreen frame buffer (an OpenGL context of the X server):
// - the back extent dialog's OK to the view drawn again (the dialog stores the distance, the kit
//   is rebuilt with its geometry read again, the vehicle drawn), beside a plain read of the same
//   body file in the same run (goal: within 1.3 times);
// - the move-CG dialog's OK to the view drawn again (the vehicle's coordinates moved, the body
//   translated, the kit rebuilt without reading the geometry), beside a bare rebuild of the kit
//   drawn the same way (goal: within 1.1 times);
// - the contact surfaces dialog's OK with 25 surfaces to the view drawn again (a corner moved, the
//   record checked and kept, the kit rebuilt without reading the geometry; the dialog is opened
//   and closed outside the timing), beside a bare setContactPlanes and
//   rebuild(0) drawn the same way (goal: within 1.1 times);
// - 1,000,000 inertia transfers of a three-axle vehicle beside a plain loop of the same sums over
//   arrays filled beforehand (goal: within 1.5 times).
// Run it under an X server with GLX (xvfb-run): the drawing needs an OpenGL context.
#include "bench/HeavyVehicleBody.h"
#include "bench/SceneBenchSupport.h"
#include "editors/vehicle/dialogs/CCGExtentDlg.h"
#include "editors/vehicle/dialogs/CMoveCgDlg.h"
#include "editors/vehicle/dialogs/CVeContactSurfaceDlg.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/CgBasis.h"
#include "model/InertiaTransfer.h"
#include "model/VehicleNode.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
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
    scenebench::OffscreenGl gl;
    std::unique_ptr<scenebench::OffscreenDrawing> drawing;
    bool drawable = false;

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
        camera->viewAll(root, SbViewportRegion(320, 240));
        drawable = gl.make(320, 240);
        if (drawable)
            drawing = std::make_unique<scenebench::OffscreenDrawing>(gl, root, SbColor(1, 1, 1));
    }
    ~Scene()
    {
        drawing.reset();
        root->unref();
    }
    // The scene drawn into the frame buffer, finished before it returns.
    bool draw()
    {
        if (!drawable)
            return false;
        drawing->draw();
        return true;
    }
};

void BM_BackDialogOkToRedrawnView(benchmark::State& state)
{
    Scene scene;
    if (!scene.draw()) {
        state.SkipWithError("no OpenGL context (run under an X server with GLX)");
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

// A three-axle vehicle for the inertia transfer: a solid rear tandem, twin tires on its axles.
std::unique_ptr<VehicleNode> threeAxles()
{
    auto v = std::make_unique<VehicleNode>(false);
    v->info.NumAxles = 3;
    v->inertialData.mass = 60;
    const float xs[3] = {120, -90, -140};
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            VeWheelInfo& w = v->wheels[a][s];
            w.location.loc[0] = xs[a];
            w.location.loc[1] = s ? -40.0f : 40.0f;
            w.location.loc[2] = 20;
            w.numTires = a == 0 ? 1 : 2;
            w.suspension.type = a == 0 ? 0 : 1;
            w.suspension.inertias.mass = 3;
            w.suspension.inertias.inertia = 400;
            w.tire.physical.mass = 0.4f;
            w.tire.physical.steerInertia = 8;
            w.tire.physical.polarInertia = 12;
        }
    return v;
}

void BM_TransferInertiaMillionTimes(benchmark::State& state)
{
    auto v = threeAxles();
    const InertiaTransfer transfer(*v, BasisOffset::ofVehicle(*v, kGravity));
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < 1000000; ++i) {
            float sprung = 20000.0f + float(i & 7), total = 0;
            transfer.transferInertia(sprung, total, i % 3, false);
            sum += total;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TransferInertiaMillionTimes)->Unit(benchmark::kMillisecond);

// The same sums in a plain loop over the wheel records copied into arrays beforehand.
void BM_PlainLoopOfTheSameSums(benchmark::State& state)
{
    auto v = threeAxles();
    const BasisOffset offset = BasisOffset::ofVehicle(*v, kGravity);
    float c[3], wheel[3][2][3], axleMass[3], axleInertia[3], tireMass[3][2], tires[3][2], steer[3][2], polar[3][2];
    bool solid[3];
    float unsprung = 0;
    for (int k = 0; k < 3; ++k)
        c[k] = offset.offset(k);
    for (int a = 0; a < 3; ++a) {
        solid[a] = v->wheels[a][0].suspension.type != 0;
        axleMass[a] = v->wheels[a][0].suspension.inertias.mass;
        axleInertia[a] = v->wheels[a][0].suspension.inertias.inertia;
        if (solid[a])
            unsprung += axleMass[a];
        for (int s = 0; s < 2; ++s) {
            const VeWheelInfo& w = v->wheels[a][s];
            for (int k = 0; k < 3; ++k)
                wheel[a][s][k] = w.location.loc[k];
            tireMass[a][s] = w.tire.physical.mass;
            tires[a][s] = float(w.numTires);
            steer[a][s] = w.tire.physical.steerInertia;
            polar[a][s] = w.tire.physical.polarInertia;
            unsprung += tires[a][s] * tireMass[a][s];
        }
    }
    const int roles[3][3] = {{1, 2, 2}, {2, 0, 0}, {0, 1, 0}};
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < 1000000; ++i) {
            const int axis = i % 3;
            const int d = roles[axis][0], b = roles[axis][1], at = roles[axis][2];
            const float ms = v->inertialData.mass - unsprung;
            float m = ms * (c[d] * c[d] + c[b] * c[b]);
            for (int a = 0; a < 3; ++a) {
                if (solid[a]) {
                    const float centre = (wheel[a][0][at] + wheel[a][1][at]) / 2 - c[at];
                    m += centre * centre * axleMass[a] + (axis != 1 ? axleInertia[a] : 0);
                }
                for (int s = 0; s < 2; ++s) {
                    const float dd = wheel[a][s][d] - c[d], db = wheel[a][s][b] - c[b];
                    m += tires[a][s] * ((dd * dd + db * db) * tireMass[a][s] + (axis == 1 ? polar[a][s] : steer[a][s]));
                }
            }
            sum += 20000.0f + float(i & 7) + m;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOfTheSameSums)->Unit(benchmark::kMillisecond);

void BM_MoveCgOkToRedrawnView(benchmark::State& state)
{
    Scene scene;
    if (!scene.draw()) {
        state.SkipWithError("no OpenGL context (run under an X server with GLX)");
        return;
    }
    const BasisOffset offset = BasisOffset::ofVehicle(*scene.vehicle, kGravity);
    int n = 0;
    for (auto _ : state) {
        CMoveCgDlg dialog(*scene.vehicle, offset, false, kGravity);
        // The reference point a tenth of an inch forward, then back again.
        QLineEdit* dx = dialog.box(CMoveCgDlg::IDC_DX);
        dx->setText(QString::number(dx->text().toDouble() + (n++ % 2 ? -0.1 : 0.1), 'f', 2));
        dialog.accept();
        if (dialog.result() != QDialog::Accepted) {
            state.SkipWithError("the dialog refused the shift");
            break;
        }
        for (int k = 0; k < 3; ++k)
            scene.vehicle->changeCG[k] = dialog.moveVector()[size_t(k)];
        scene.draw();
    }
}
BENCHMARK(BM_MoveCgOkToRedrawnView)->Unit(benchmark::kMillisecond);

void BM_BareRebuildToRedrawnView(benchmark::State& state)
{
    Scene scene;
    if (!scene.draw()) {
        state.SkipWithError("no OpenGL context (run under an X server with GLX)");
        return;
    }
    for (auto _ : state) {
        scene.kit->rebuild(0);
        scene.draw();
    }
}
BENCHMARK(BM_BareRebuildToRedrawnView)->Unit(benchmark::kMillisecond);

// 25 contact surfaces on the vehicle, each a triangle of its own.
void fillContactSurfaces(VehicleNode& vehicle)
{
    VeContactSurfaces& s = vehicle.contactSurfaces;
    s.count = VeContactSurfaces::kCapacity;
    for (int i = 0; i < s.count; ++i) {
        std::snprintf(s.surfaces[i].name, sizeof s.surfaces[i].name, "Surface %d", i);
        const float x = 100.0f - 8.0f * float(i);
        const float corners[3][3] = {{x, -30, -20}, {x + 6, -30, -20}, {x, 30, -40}};
        std::memcpy(s.surfaces[i].corners, corners, sizeof corners);
    }
}

void BM_ContactSurfacesOkToRedrawnView(benchmark::State& state)
{
    Scene scene;
    fillContactSurfaces(*scene.vehicle);
    scene.kit->rebuild(0);
    if (!scene.draw()) {
        state.SkipWithError("no OpenGL context (run under an X server with GLX)");
        return;
    }
    const BasisOffset offset = BasisOffset::ofVehicle(*scene.vehicle, kGravity);
    int n = 0;
    for (auto _ : state) {
        // The dialog opened and a corner typed (a little forward, then back again) before the OK.
        state.PauseTiming();
        auto dialog = std::make_unique<CVeContactSurfaceDlg>(scene.vehicle->contactSurfaces, scene.vehicle->getName(),
                                                             offset);
        auto* x = findControl<QLineEdit>(dialog.get(), CVeContactSurfaceDlg::cornerId(0, 0));
        x->setText(QString::number(x->text().toDouble() + (n++ % 2 ? -0.01 : 0.01), 'f', 2));
        state.ResumeTiming();
        dialog->accept();
        if (dialog->result() != QDialog::Accepted) {
            state.SkipWithError("the dialog refused the corner");
            break;
        }
        scene.vehicle->contactSurfaces = dialog->rules().record();
        scene.kit->rebuild(0);
        scene.draw();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContactSurfacesOkToRedrawnView)->Unit(benchmark::kMillisecond);

void BM_BareContactPlanesAndRebuildToRedrawnView(benchmark::State& state)
{
    Scene scene;
    fillContactSurfaces(*scene.vehicle);
    scene.kit->rebuild(0);
    if (!scene.draw()) {
        state.SkipWithError("no OpenGL context (run under an X server with GLX)");
        return;
    }
    for (auto _ : state) {
        scene.kit->setContactPlanes(scene.vehicle->contactSurfaces);
        scene.kit->rebuild(0);
        scene.draw();
    }
}
BENCHMARK(BM_BareContactPlanesAndRebuildToRedrawnView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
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
