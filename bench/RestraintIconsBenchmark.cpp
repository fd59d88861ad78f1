// The airbag icons and belt anchors of a vehicle with every seat's bag and both belts installed
// (9 bags and 36 anchors) built again as an OK of the airbag and belt dialogs builds them, beside
// a bare scene of as many spheres and cylinders, each under its own translation, built in the
// same run, and the 45 icon kits made alone (what the kits themselves cost). Goal: the icons
// within twice the bare shapes.
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/BeltAnchorKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBags = 9;
constexpr int kAnchors = 9 * 2 * 2;

std::unique_ptr<VehicleNode> fullyRestrained()
{
    auto v = std::make_unique<VehicleNode>();
    v->setId(0x2000001);
    v->setName("Benchmarked");
    for (int seat = 0; seat < 9; ++seat) {
        v->airbags.airbags[seat].inUse = 1;
        v->airbags.airbags[seat].coords[0] = 40.0f - 30.0f * (seat / 3);
        v->airbags.airbags[seat].coords[1] = -20.0f + 20.0f * (seat % 3);
        for (VeBeltPart& part : v->belts.belts[seat].parts)
            part.inUse = 1;
    }
    return v;
}

void BM_AirbagIconsAndBeltAnchors(benchmark::State& state)
{
    auto v = fullyRestrained();
    auto* kit = new VehicleKit(v.get());
    kit->ref();
    kit->rebuild(0);
    for (auto _ : state) {
        kit->buildAirbagIcons(v->airbags);
        kit->buildBeltAnchors(v->belts);
    }
    state.counters["icons"] = kBags + kAnchors;
    kit->unref();
}
BENCHMARK(BM_AirbagIconsAndBeltAnchors)->Unit(benchmark::kMicrosecond);

// The 45 icon kits made and dropped without a vehicle: what the kits themselves cost.
void BM_IconKitsAlone(benchmark::State& state)
{
    auto* root = new SoSeparator;
    root->ref();
    for (auto _ : state) {
        root->removeAllChildren();
        for (int i = 0; i < kBags; ++i)
            root->addChild(new AirbagIconKit(i == 2));
        for (int i = 0; i < kAnchors; ++i)
            root->addChild(new BeltAnchorKit);
    }
    state.counters["icons"] = kBags + kAnchors;
    root->unref();
}
BENCHMARK(BM_IconKitsAlone)->Unit(benchmark::kMicrosecond);

void BM_BareIconShapes(benchmark::State& state)
{
    auto v = fullyRestrained();
    auto* root = new SoSeparator;
    root->ref();
    for (auto _ : state) {
        root->removeAllChildren();
        auto* bags = new SoSeparator;
        for (const VeAirbag& bag : v->airbags.airbags) {
            auto* icon = new SoSeparator;
            auto* at = new SoTranslation;
            at->translation.setValue(bag.coords[0], bag.coords[1], bag.coords[2]);
            icon->addChild(at);
            auto* shape = new SoCylinder;
            shape->radius = bag.initRadius;
            shape->height = bag.length;
            icon->addChild(shape);
            bags->addChild(icon);
        }
        auto* anchors = new SoSeparator;
        for (const VeBelt& seat : v->belts.belts)
            for (const VeBeltPart& part : seat.parts)
                for (const VeBeltAnchor& anchor : part.anchors) {
                    auto* icon = new SoSeparator;
                    auto* at = new SoTranslation;
                    at->translation.setValue(anchor.point[0], anchor.point[1], anchor.point[2]);
                    icon->addChild(at);
                    icon->addChild(new SoSphere);
                    anchors->addChild(icon);
                }
        root->addChild(bags);
        root->addChild(anchors);
    }
    state.counters["icons"] = kBags + kAnchors;
    root->unref();
}
BENCHMARK(BM_BareIconShapes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    initKitClasses();
    createGlobalFields();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
