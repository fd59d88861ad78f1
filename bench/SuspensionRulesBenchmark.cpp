// What OK of the suspension dialog writes (SuspensionRules: the roll couple over the axles, the
// partner's axle-level values, the mirrored copy and the copy to every axle with each wheel's
// steer-axis point) over 10^6 random three-axle sets, beside a plain loop that assigns the same
// 484-byte suspension records to the same wheels, measured in the same run. Goal: within 1.5
// times the plain loop.
#include "editors/chassis/SuspensionRules.h"
#include "model/VehicleNode.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int kSets = 1000000;
constexpr int kKinds = 4096;  // distinct random sets, cycled

struct Set {
    SuspensionEdit edit;
    WheelPosition wheel;
};

struct Sets {
    std::vector<Set> sets;
    VehicleNode truck {false};
    Sets()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        truck.info.NumAxles = 3;
        truck.info.description.Type = 2;
        truck.info.DriverSide = 1;
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s) {
                truck.wheels[a][s].location.loc[0] = 100.0f - 120.0f * static_cast<float>(a);
                truck.wheels[a][s].location.loc[1] = s == 0 ? 40.0f : -40.0f;
                truck.wheels[a][s].location.loc[2] = 18.0f;
            }
        sets.resize(kKinds);
        for (Set& set : sets) {
            set.wheel = {static_cast<int>(random() % 3), static_cast<int>(random() % 2)};
            set.edit.work.springs.ride = 100.0f + 3000.0f * unit(random);
            set.edit.work.spindle.stubAxleLength = 5.0f * unit(random);
            set.edit.work.camber.solidCamber = 0.05f * unit(random);
            set.edit.work.rollSteer.constant = unit(random);
            set.edit.type = static_cast<int>(random() % 4);
            set.edit.interTandem = 5.0f * unit(random);
            set.edit.rollCouple = 0.5f * unit(random);
            set.edit.copyToOtherSide = random() % 2 != 0;
            set.edit.copyToOtherAxles = random() % 2 != 0;
        }
    }
};

Sets& sets()
{
    static Sets s;
    return s;
}

void BM_SuspensionRulesStore(benchmark::State& state)
{
    Sets& s = sets();
    VehicleNode& truck = s.truck;
    for (auto _ : state) {
        for (int i = 0; i < kSets; ++i) {
            const Set& set = s.sets[static_cast<size_t>(i % kKinds)];
            storeSuspension(truck, set.wheel, set.edit);
        }
        benchmark::DoNotOptimize(&truck);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_SuspensionRulesStore)->Unit(benchmark::kMillisecond);

// The records the rules write, assigned whole: the edited wheel and its partner, and with the
// copy to every axle both wheels of every axle.
void BM_PlainRecordAssignment(benchmark::State& state)
{
    Sets& s = sets();
    VehicleNode& truck = s.truck;
    for (auto _ : state) {
        for (int i = 0; i < kSets; ++i) {
            const Set& set = s.sets[static_cast<size_t>(i % kKinds)];
            const int first = set.edit.copyToOtherAxles ? 0 : set.wheel.axle;
            const int last = set.edit.copyToOtherAxles ? 3 : set.wheel.axle + 1;
            for (int a = first; a < last; ++a) {
                truck.wheels[a][0].suspension = set.edit.work;
                truck.wheels[a][1].suspension = set.edit.work;
            }
        }
        benchmark::DoNotOptimize(&truck);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_PlainRecordAssignment)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
