// Rebuilding vehicle kits: one vehicle whose body is a 500,000-triangle geometry file with 40
// light switches (rebuilt and its lights scanned), beside a plain read of the same file in the
// same run; a rebuild of 100 vehicles with their generic bodies; and a search by name over the
// scene of those 100 vehicles as their kits leave the search-into-kits setting, beside the same
// search with searching inside kits switched on; the lights dialog's Test clicked on the heavy
// body in vehicle mode (the global switch, the kit's lights coloured from the dialog's working
// copy and every light switch's engine evaluated, as the next frame draws them) beside a bare
// search for the light switches of the same kit's body.
#include "bench/HeavyVehicleBody.h"
#include "editors/vehicle/dialogs/VehLightsDlg.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/VehicleLightEngine.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <clocale>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_folder;
const char* const kBodyFile = "heavy.iv";

std::unique_ptr<VehicleNode> vehicle(const char* file, int32_t id)
{
    auto v = std::make_unique<VehicleNode>();
    v->setId(id);
    v->setName("Benchmarked");
    std::strncpy(v->info.description.ImageFilename, file, sizeof v->info.description.ImageFilename - 1);
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            std::strcpy(v->wheels[a][s].tire.description.sizeDesignation, "P225/75R16");
            v->wheels[a][s].location.loc[0] = 60.0f - 100.0f * a;
            v->wheels[a][s].location.loc[1] = s ? -32.0f : 32.0f;
        }
    return v;
}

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

void BM_RebuildWithTheHeavyBodyAndScanItsLights(benchmark::State& state)
{
    auto v = vehicle(kBodyFile, 0x2000001);
    int lights = 0;
    for (auto _ : state) {
        auto* kit = new VehicleKit(v.get());
        kit->ref();
        kit->rebuild(1);
        kit->scanLights();
        lights = v->lights.count();
        kit->unref();
    }
    state.counters["lights"] = lights;
}
BENCHMARK(BM_RebuildWithTheHeavyBodyAndScanItsLights)->Unit(benchmark::kMillisecond);

void BM_RebuildHundredVehicles(benchmark::State& state)
{
    std::vector<std::unique_ptr<VehicleNode>> vehicles;
    for (int i = 0; i < 100; ++i)
        vehicles.push_back(vehicle("none", 0x2000001 + i));
    for (auto _ : state) {
        auto* scene = new SoSeparator;
        scene->ref();
        for (auto& v : vehicles) {
            auto* kit = new VehicleKit(v.get());
            scene->addChild(kit);
            kit->rebuild(1);
        }
        state.PauseTiming();
        scene->unref();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildHundredVehicles)->Unit(benchmark::kMillisecond);

// A search by name over 100 vehicles: arg 0 with the setting the kits leave, 1 with searching
// inside kits on.
void BM_SearchOverHundredVehicles(benchmark::State& state)
{
    std::vector<std::unique_ptr<VehicleNode>> vehicles;
    auto* scene = new SoSeparator;
    scene->ref();
    SoBaseKit::setSearchingChildren(FALSE);
    for (int i = 0; i < 100; ++i) {
        vehicles.push_back(vehicle("none", 0x2000001 + i));
        auto* kit = new VehicleKit(vehicles.back().get());
        scene->addChild(kit);
        kit->rebuild(1);
    }
    const SbBool left = SoBaseKit::isSearchingChildren();
    if (state.range(0))
        SoBaseKit::setSearchingChildren(TRUE);
    for (auto _ : state) {
        SoSearchAction search;
        search.setName("nothing of that name");
        search.apply(scene);
        benchmark::DoNotOptimize(search.getPath());
    }
    state.counters["searching_left_on"] = left ? 1 : 0;
    SoBaseKit::setSearchingChildren(FALSE);
    scene->unref();
}
BENCHMARK(BM_SearchOverHundredVehicles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The heavy body's kit as vehicle mode shows it: its lights scanned, each light switch driven by
// a disabled light engine (which follows the global testing switch).
struct LitBody {
    std::unique_ptr<VehicleNode> vehicle;
    VehicleKit* kit = nullptr;
    std::vector<SoSwitch*> lights;
};

LitBody& litBody()
{
    static LitBody body;
    if (body.kit)
        return body;
    body.vehicle = vehicle(kBodyFile, 0x2000001);
    body.kit = new VehicleKit(body.vehicle.get());
    body.kit->ref();
    body.kit->rebuild(1);
    body.kit->scanLights();
    const SbBool searching = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    SoSearchAction search;
    search.setType(SoSwitch::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(body.kit->getBodySeparator(true));
    SoBaseKit::setSearchingChildren(searching);
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        auto* light = static_cast<SoSwitch*>(search.getPaths()[i]->getTail());
        if (std::strncmp(light->getName().getString(), "QEL_LIGHTID_", 12) != 0)
            continue;
        auto* engine = new VehicleLightEngine;
        engine->setEnabled(0);
        light->whichChild.connectFrom(&engine->whichChild);
        body.lights.push_back(light);
    }
    return body;
}

// One click of Test: it turns the test on and off by turns; each click colours the lights.
void BM_LightsTestClickOnTheHeavyBody(benchmark::State& state)
{
    LitBody& body = litBody();
    VehLightsDlg dialog(body.vehicle->lights, "Benchmarked",
                        [&body](VeLightList& lights) { applyVehicleLightColors(lights, body.kit->getBodySeparator(true)); });
    auto* test = findControl<QPushButton>(&dialog, VehLightsDlg::IDC_TEST);
    int lit = 0;
    for (auto _ : state) {
        test->click();
        lit = 0;
        for (SoSwitch* light : body.lights)
            lit += light->whichChild.getValue() == 0 ? 1 : 0;
        benchmark::DoNotOptimize(lit);
    }
    state.counters["lights"] = static_cast<double>(body.lights.size());
}
BENCHMARK(BM_LightsTestClickOnTheHeavyBody)->Unit(benchmark::kMillisecond);

void BM_SearchForTheLightSwitchesOfTheHeavyBody(benchmark::State& state)
{
    LitBody& body = litBody();
    int found = 0;
    for (auto _ : state) {
        const SbBool searching = SoBaseKit::isSearchingChildren();
        SoBaseKit::setSearchingChildren(TRUE);
        SoSearchAction search;
        search.setType(SoSwitch::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(body.kit->getBodySeparator(true));
        SoBaseKit::setSearchingChildren(searching);
        found = 0;
        for (int i = 0; i < search.getPaths().getLength(); ++i)
            found += std::strncmp(search.getPaths()[i]->getTail()->getName().getString(), "QEL_LIGHTID_", 12) == 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["lights"] = found;
}
BENCHMARK(BM_SearchForTheLightSwitchesOfTheHeavyBody)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    testsupport::ShippedLanguage texts;
    initKitClasses();
    createGlobalFields();
    char pattern[] = "/tmp/veldra-bench-vehicles-XXXXXX";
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
