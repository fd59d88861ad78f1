// Building the sub-kits of 100 vehicles as a rebuild does (three axles with their wheels, the
// body, contact planes, equipment icons, nine belt systems and nine airbags each), beside
// building the same number of plain nodes, and one idle pass of the sensor queues over them.
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BeltAnchorKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/BrakePedalKit.h"
#include "kits/vehicle/ConnectionKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/SteeringWheelKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/records/VeContact.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures what the parts of a vehicle cost without a whole vehicle kit around them. addVehicle
// hangs one vehicle's sub-kits under a separator; one benchmark times that construction, another
// does it once untimed and then times passes of the sensor queues. Each scene is referenced before
// it is filled, and its unref frees the whole tree. The kit classes must be initialised before any
// benchmark runs.
constexpr int kVehicles = 100;

// Adds 32 children per vehicle, so 3,200 for the 100 vehicles. The scene holds the references, so
// nothing is deleted here.
void addVehicle(SoSeparator* scene, const VeContactSurfaces& contacts)
{
    for (int a = 0; a < 3; ++a) {
        auto* axle = new AxelKit(a == 2 ? 2 : 1);
        // The axles sit 60 apart along x, at 0, -60 and -120, with the wheels at y = 32 on the
        // right and -32 on the left.
        axle->rightWheel()->setPosition(-60.0f * a, 32, 8);
        axle->leftWheel()->setPosition(-60.0f * a, -32, 8);
        axle->rightWheel()->setDimensions(0, 0, 8.8f, 14.6f, 9.8f, 8);
        axle->leftWheel()->setDimensions(0, 1, 8.8f, 14.6f, 9.8f, 8);
        scene->addChild(axle);
    }
    scene->addChild(new VehicleBodyKit);
    auto* planes = new ContactPlanesKit;
    planes->setContactSurfaces(contacts);
    scene->addChild(planes);
    scene->addChild(new EngineKit);
    scene->addChild(new BrakePedalKit);
    scene->addChild(new SteeringWheelKit);
    scene->addChild(new ConnectionKit);
    for (int i = 0; i < 4; ++i)
        scene->addChild(new BeltAnchorKit);
    scene->addChild(new AirbagIconKit(true));
    for (int seat = 0; seat < 9; ++seat)
        scene->addChild(new BeltSystemKit(seat < 2, seat < 2));
    for (int bag = 0; bag < 9; ++bag)
        scene->addChild(new AirbagKit(bag == 2));
}

void BM_BuildSubKitsOfHundredVehicles(benchmark::State& state)
{
    auto contacts = std::make_unique<VeContactSurfaces>();
    for (auto _ : state) {
        auto* scene = new SoSeparator;
        scene->ref();
        for (int v = 0; v < kVehicles; ++v)
            addVehicle(scene, *contacts);
        // Freeing the tree is kept out of the measured time.
        state.PauseTiming();
        scene->unref();
        state.ResumeTiming();
    }
    state.SetLabel("100 vehicles");
}
BENCHMARK(BM_BuildSubKitsOfHundredVehicles)->Unit(benchmark::kMillisecond);

// The baseline: as many plain separators with a cube as the kits above hold parts, roughly.
void BM_BuildPlainNodesForComparison(benchmark::State& state)
{
    for (auto _ : state) {
        auto* scene = new SoSeparator;
        scene->ref();
        // 100 times 300 makes 30,000 separators with a cube each, so 60,000 nodes below the root.
        for (int i = 0; i < kVehicles * 300; ++i) {
            auto* sep = new SoSeparator;
            sep->addChild(new SoCube);
            scene->addChild(sep);
        }
        state.PauseTiming();
        scene->unref();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildPlainNodesForComparison)->Unit(benchmark::kMillisecond);

void BM_IdleSensorPassOverHundredVehicles(benchmark::State& state)
{
    auto contacts = std::make_unique<VeContactSurfaces>();
    auto* scene = new SoSeparator;
    scene->ref();
    for (int v = 0; v < kVehicles; ++v)
        addVehicle(scene, *contacts);
    // Delay sensors queued while the scene was built are run here, so that the loop does not count
    // them.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    for (auto _ : state) {
        SoDB::getSensorManager()->processTimerQueue();
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    }
    // A 1 means that a delay sensor is still queued after the last pass, so the scene was not
    // fully idle.
    state.counters["pending"] = SoDB::getSensorManager()->isDelaySensorPending() ? 1 : 0;
    scene->unref();
}
BENCHMARK(BM_IdleSensorPassOverHundredVehicles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Inventor needs a node class registered with its type system before the first instance is
    // made.
    initKitClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
