// The steering rules' clamp of a record as the dialogs load it (every value of the three axles
// held in its valid range, the gear ratio by its magnitude with its sign kept) over 10^6 random
// 184-byte steering records, beside a plain loop that clamps the same eight values of the same
// records with the limits written out, measured in the same run. Goal: within 1.2 times the
// plain loop.
#include "editors/chassis/SteeringRules.h"
#include "foundation/Resources.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRecords = 1000000;
constexpr int kKinds = 4096;  // distinct random records, cycled

struct SteeringLanguage {
    Resources resources;
    SteeringLanguage()
    {
        resources.startUp();
        setTheResources(&resources);
    }
};

const std::vector<VeSteeringSystem>& randomRecords()
{
    static const std::vector<VeSteeringSystem> records = [] {
        std::mt19937 random(184);
        std::uniform_real_distribution<float> wide(-100.0f, 100.0f);
        std::vector<VeSteeringSystem> made(kKinds);
        for (VeSteeringSystem& record : made)
            for (VeSteeringAxle& axle : record.axles) {
                axle.ratio = wide(random);
                axle.columnFriction = wide(random) * 40;
                axle.columnInertia = wide(random);
                axle.column = wide(random) * 1e5f;
                axle.linkageMass = wide(random) / 10;
                axle.linkage = wide(random) * 1e6f;
                axle.linkageDamping = wide(random) * 1e3f;
                axle.frictionLag = wide(random) / 10;
            }
        return made;
    }();
    return records;
}

void BM_SteeringRulesClamp(benchmark::State& state)
{
    static SteeringLanguage language;
    const std::vector<VeSteeringSystem>& records = randomRecords();
    const SteeringLimits limits(false);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kRecords; ++i) {
            VeSteeringSystem record = records[static_cast<size_t>(i % kKinds)];
            clampSteeringRecord(record, limits, false);
            sum += record.axles[i % 3].ratio;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SteeringRulesClamp)->Unit(benchmark::kMillisecond);

// The clamps written out, with the same treatment of a value that is no number.
float plainClamp(float v, float lo, float hi)
{
    return v != v ? lo : (v >= hi ? hi : (v <= lo ? lo : v));
}

void BM_PlainLoopOfTheSameClamps(benchmark::State& state)
{
    static SteeringLanguage language;
    const std::vector<VeSteeringSystem>& records = randomRecords();
    const SteeringLimits limits(false);
    const float* lo = limits.lo.data();
    const float* hi = limits.hi.data();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kRecords; ++i) {
            VeSteeringSystem record = records[static_cast<size_t>(i % kKinds)];
            for (VeSteeringAxle& a : record.axles) {
                const float m = std::fabs(a.ratio) >= hi[0] ? hi[0] : (std::fabs(a.ratio) <= lo[0] ? lo[0] : std::fabs(a.ratio));
                a.ratio = a.ratio != a.ratio ? lo[0] : (a.ratio >= 0 ? m : -m);
                a.columnFriction = plainClamp(a.columnFriction, lo[1], hi[1]);
                a.columnInertia = plainClamp(a.columnInertia, lo[2], hi[2]);
                a.column = plainClamp(a.column, lo[3], hi[3]);
                a.linkageMass = plainClamp(a.linkageMass, lo[4], hi[4]);
                a.linkage = plainClamp(a.linkage, lo[5], hi[5]);
                a.linkageDamping = plainClamp(a.linkageDamping, lo[6], hi[6]);
                a.frictionLag = plainClamp(a.frictionLag, lo[7], hi[7]);
            }
            sum += record.axles[i % 3].ratio;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOfTheSameClamps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
