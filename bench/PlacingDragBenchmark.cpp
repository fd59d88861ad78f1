// One drag step of a car towing a trailer over a large ground: 5,000 surfaces of 40 triangles
// each (200,000 triangles), as in EnvironmentPickBenchmark, with a two-axle car and a two-axle
// trailer hitched to it, both carrying the position window's draggers.
//   DragStep: the car's translator moves (the dragger's field set, the delayed sensors run):
//     the window's side writes the record, prints the three position fields, and fits the car
//     and then the trailer to the ground under their wheels (each wheel's ground height is one
//     vertical ray pick of the ground here, the attitude from the wheels as the program fits it).
//   RayPick: one plain ray pick of the whole scene from the camera at the car, the reference.
// Goal: a drag step within the wheel count plus two ray picks (4 + 4 + 2 = 10 here).
// The machine is shared: run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "calc/records/PositionRecords.h"
#include "events/setup/GroundFit.h"
#include "foundation/NumericChecks.h"
#include "kits/runtime/KitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleBodyShape.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 50;
constexpr float kSpacing = 30.0f;
const SbViewportRegion kViewport(1000, 500);

// A patch of 4 x 5 quads, two triangles each, 24 units square, gently sloped.
SoSeparator* patchAt(float x, float y)
{
    auto* patch = new SoSeparator;
    auto* points = new SoCoordinate3;
    auto* faces = new SoIndexedFaceSet;
    std::vector<SbVec3f> corners;
    for (int j = 0; j <= 5; ++j)
        for (int i = 0; i <= 4; ++i) {
            const float px = x + 6.0f * i - 12, py = y + 4.8f * j - 12;
            corners.emplace_back(px, py, 0.01f * px);
        }
    std::vector<int32_t> index;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i) {
            const int a = j * 5 + i;
            index.insert(index.end(), {a, a + 1, a + 6, -1, a, a + 6, a + 5, -1});
        }
    points->point.setValues(0, static_cast<int>(corners.size()), corners.data());
    faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
    patch->addChild(points);
    patch->addChild(faces);
    return patch;
}

std::unique_ptr<VehicleNode> twoAxleUnit(int32_t id, const char* name)
{
    auto v = std::make_unique<VehicleNode>();
    v->setId(id);
    v->setName(name);
    v->info.NumAxles = 2;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            std::strcpy(v->wheels[a][s].tire.description.sizeDesignation, "P225/75R16");
            v->wheels[a][s].location.loc[0] = 60.0f - 100.0f * a;
            v->wheels[a][s].location.loc[1] = s ? -32.0f : 32.0f;
        }
    return v;
}

// The view's side of a drag: the record, the three printed fields and the chain's ground fit.
// The ground under a wheel is a vertical ray pick of the ground.
class DragHost : public KitHost {
public:
    SoSeparator* ground = nullptr;
    std::vector<placing::ChainUnit> chain;
    PosVel record;
    std::string fields[3];
    int picks = 0;

    void notifyPosVelTranslation(float x, float y, float z) override
    {
        record.xPos = x;
        record.yPos = y;
        record.zPos = z;
        record.isUsed = 1;
        const float shown[3] = {x / 12.0f, y / 12.0f, z / 12.0f};
        for (int i = 0; i < 3; ++i)
            fields[i] = formatNumber("%10.2f", shown[i]);
        placing::fitChainToGround(chain);
    }
    float groundHeightAt(float x, float y) const override
    {
        SoRayPickAction pick(kViewport);
        pick.setRay(SbVec3f(x, y, 1000.0f), SbVec3f(0, 0, -1));
        pick.apply(ground);
        ++const_cast<DragHost*>(this)->picks;
        const SoPickedPoint* point = pick.getPickedPoint();
        return point ? point->getPoint()[2] : 0.0f;
    }
    int fitVehicleAttitude(bool isTrailer, const float* hitch, const float* connection, int axles, const float* g,
                           const float* radius, const float* x, const float* y, const float* z, float& height,
                           float& roll, float& pitch) const override
    {
        static const float origin[3] = {0, 0, 0};
        const float* reference = isTrailer && connection ? connection : origin;
        return computeVehicleAttitude(isTrailer ? 1 : 0, isTrailer && hitch ? hitch[2] : 0.0f, reference, axles, g,
                                      radius, x, y, z, height, roll, pitch);
    }
};

struct Scene {
    SoSeparator* root = nullptr;
    SoSeparator* ground = nullptr;
    std::unique_ptr<VehicleNode> car, trailer;
    VehicleKit* carKit = nullptr;
    SoTranslate2Dragger* translator = nullptr;
    DragHost host;
    PosVel trailerRecord;

    Scene()
    {
        initKitClasses();
        createGlobalFields();
        setKitHost(&host);
        root = new SoSeparator;
        root->ref();
        auto* camera = new SoOrthographicCamera;
        camera->position.setValue(kColumns * kSpacing / 2, kRows * kSpacing / 2, 1000);
        camera->height = kRows * kSpacing + 60;
        camera->nearDistance = 1;
        camera->farDistance = 2000;
        root->addChild(camera);
        ground = new SoSeparator;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                ground->addChild(patchAt(c * kSpacing, r * kSpacing));
        root->addChild(ground);
        host.ground = ground;
        car = twoAxleUnit(0x2000001, "Car");
        trailer = twoAxleUnit(0x2000002, "Trailer");
        carKit = new VehicleKit(car.get());
        carKit->rebuild(1);
        auto* trailerKit = new VehicleKit(trailer.get());
        trailerKit->rebuild(1);
        carKit->attachTrailer(trailerKit, true);
        carKit->setPosition(kColumns * kSpacing / 2, kRows * kSpacing / 2, 0);
        root->addChild(carKit);
        carKit->attachDraggers(nullptr);
        translator = static_cast<SoTranslate2Dragger*>(carKit->hierarchy()->getPart("vhkTranslator", FALSE));
        host.chain = {{carKit, &host.record}, {trailerKit, &trailerRecord}};
        SoGetBoundingBoxAction box(kViewport);
        box.apply(root);
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    }
};

Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

void DragStep(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.translator) {
        state.SkipWithError("the car has no translator");
        return;
    }
    int64_t i = 0;
    s.host.picks = 0;
    for (auto _ : state) {
        const SbVec3f at = s.translator->translation.getValue();
        s.translator->translation.setValue(at[0] + ((i++ & 1) ? -3.0f : 3.0f), at[1], at[2]);
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    }
    state.counters["groundPicksPerStep"] = double(s.host.picks) / double(std::max<int64_t>(i, 1));
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

void RayPick(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        SoRayPickAction pick(kViewport);
        pick.setPoint(SbVec2s(500, 250));
        pick.apply(s.root);
        benchmark::DoNotOptimize(pick.getPickedPoint());
    }
}
BENCHMARK(RayPick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
