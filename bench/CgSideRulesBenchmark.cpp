// The body sides of the two-dimensional vehicle as a side dialog works them over 10^6 random
// edits (a vehicle of one to three axles, a side, a typed distance, A, B and Kv): the distance
// shown, the overall length and overhang that follow it, and what OK writes (the side's record,
// the other side kept symmetric, the crush record copied), beside a plain loop of the same
// arithmetic on the same vehicles, measured in the same run. Goal: within 1.2 times the plain
// loop.
#include "editors/chassis/CgSideRules.h"
#include "model/VehicleNode.h"
#include "model/records/VeInfo.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kEdits = 1000000;
constexpr int kVehicles = 64;  // distinct random vehicles, cycled
constexpr int kKinds = 4096;   // distinct random edits, cycled

struct Edit {
    int vehicle;
    CgSide side;
    float distance, a, b, kv;
};

struct Edits {
    std::vector<std::unique_ptr<VehicleNode>> vehicles;
    std::vector<Edit> edits;
    BasisOffset offset {3.5f, -0.25f, 0.0f};
    Edits()
    {
        std::mt19937 random(124);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int v = 0; v < kVehicles; ++v) {
            auto vehicle = std::make_unique<VehicleNode>(false);
            vehicle->info.NumAxles = 1 + static_cast<int>(random() % 3);
            for (int a = 0; a < 3; ++a)
                for (int s = 0; s < 2; ++s)
                    vehicle->wheels[a][s].location.loc[0] = 60.0f - 70.0f * static_cast<float>(a) + 4 * unit(random);
            vehicle->cgToFront.length = 90 + 20 * unit(random);
            vehicle->cgToRear.length = -100 - 60 * unit(random);
            vehicle->cgToRightSide.distance = 30 + 10 * unit(random);
            vehicle->cgToLeftSide.distance = -vehicle->cgToRightSide.distance;
            vehicles.push_back(std::move(vehicle));
        }
        const CgSide sides[4] = {CgSide::Front, CgSide::Back, CgSide::Right, CgSide::Left};
        edits.resize(kKinds);
        for (Edit& edit : edits) {
            edit.vehicle = static_cast<int>(random() % kVehicles);
            edit.side = sides[random() % 4];
            const bool lengthwise = edit.side == CgSide::Front || edit.side == CgSide::Back;
            const float sign = edit.side == CgSide::Back || edit.side == CgSide::Left ? -1.0f : 1.0f;
            edit.distance = sign * (lengthwise ? 80 + 80 * unit(random) : 25 + 20 * unit(random));
            edit.a = 100 + 400 * unit(random);
            edit.b = 20 + 180 * unit(random);
            edit.kv = 100 * unit(random);
        }
    }
};

Edits& edits()
{
    static Edits e;
    return e;
}

void BM_CgSideRules(benchmark::State& state)
{
    Edits& e = edits();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kEdits; ++i) {
            const Edit& edit = e.edits[static_cast<size_t>(i % kKinds)];
            VehicleNode& vehicle = *e.vehicles[static_cast<size_t>(edit.vehicle)];
            // What the dialog shows: the distance, then what follows from the typed one.
            float shown = cgShownDistance(vehicle, edit.side, e.offset);
            if (edit.side == CgSide::Front || edit.side == CgSide::Back) {
                const CgLengths lengths = cgLengthsOf(vehicle, edit.side, e.offset.stored(0, edit.distance));
                shown += lengths.overallLength + lengths.overhang;
            } else {
                shown += cgShownWidth(edit.distance);
            }
            storeCgSide(vehicle, edit.side, edit.distance, e.offset, edit.a, edit.b, edit.kv);
            sum += shown;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CgSideRules)->Unit(benchmark::kMillisecond);

// The same arithmetic written out: the shown distance, the lengths from the first or last
// axle's wheels (the width of a side), the records written, the crush record copied to the other side.
void BM_PlainLoopOfTheSameArithmetic(benchmark::State& state)
{
    Edits& e = edits();
    const float ox = e.offset.offset(0), oy = e.offset.offset(1);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kEdits; ++i) {
            const Edit& edit = e.edits[static_cast<size_t>(i % kKinds)];
            VehicleNode& vehicle = *e.vehicles[static_cast<size_t>(edit.vehicle)];
            const int axles = std::min(vehicle.info.NumAxles, 3);
            auto lengthsOf = [&](bool front, float stored, float& overall, float& overhang) {
                overhang = 0;
                if (front) {
                    overall = stored - vehicle.cgToRear.length;
                    if (axles > 0)
                        overhang = stored - std::max(vehicle.wheels[0][0].location.loc[0],
                                                     vehicle.wheels[0][1].location.loc[0]);
                } else {
                    overall = vehicle.cgToFront.length - stored;
                    if (axles > 0)
                        overhang = stored - std::min(vehicle.wheels[axles - 1][0].location.loc[0],
                                                     vehicle.wheels[axles - 1][1].location.loc[0]);
                }
            };
            float overall = 0, overhang = 0, shown = 0;
            int crushIndex = 0;
            switch (edit.side) {
            case CgSide::Front:
                shown = vehicle.cgToFront.length - ox;
                lengthsOf(true, edit.distance + ox, overall, overhang);
                shown += overall + overhang;
                lengthsOf(true, edit.distance + ox, overall, overhang);
                vehicle.cgToFront.length = edit.distance + ox;
                vehicle.cgToFront.overhang = overhang;
                vehicle.cgToFront.overallLen = overall;
                crushIndex = 0;
                break;
            case CgSide::Back:
                shown = vehicle.cgToRear.length - ox;
                lengthsOf(false, edit.distance + ox, overall, overhang);
                shown += overall + overhang;
                lengthsOf(false, edit.distance + ox, overall, overhang);
                vehicle.cgToRear.length = edit.distance + ox;
                vehicle.cgToRear.overhang = overhang;
                vehicle.cgToRear.overallLen = overall;
                crushIndex = 2;
                break;
            case CgSide::Right: {
                shown = vehicle.cgToRightSide.distance - oy + 2 * std::fabs(edit.distance);
                const float stored = edit.distance + oy;
                vehicle.cgToRightSide.distance = stored;
                vehicle.cgToLeftSide.distance = -stored;
                vehicle.cgToRightSide.overallWidth = stored + stored;
                crushIndex = 1;
                break;
            }
            case CgSide::Left: {
                shown = vehicle.cgToLeftSide.distance - oy + 2 * std::fabs(edit.distance);
                const float stored = edit.distance + oy;
                vehicle.cgToLeftSide.distance = stored;
                vehicle.cgToRightSide.distance = -stored;
                vehicle.cgToLeftSide.overallWidth = -stored - stored;
                crushIndex = 3;
                break;
            }
            }
            // The copy first, then A, B and Kv into both records, as the rules write them.
            VeCrushStiffness& crush = vehicle.crushStiffness[crushIndex];
            if (crushIndex == 1 || crushIndex == 3) {
                VeCrushStiffness& other = vehicle.crushStiffness[4 - crushIndex];
                other = crush;
                other.a = edit.a;
                other.b = edit.b;
                other.kv = edit.kv;
            }
            crush.a = edit.a;
            crush.b = edit.b;
            crush.kv = edit.kv;
            sum += shown;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOfTheSameArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
