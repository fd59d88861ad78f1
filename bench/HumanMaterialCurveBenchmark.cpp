// The human material curve of a maximum deflection of 499,998 (500,000 loading points, each the
// force law held at the maximum force, with the turning point and the unloading line), worked
// out again into the same curve as the dialog does at each change, beside
// one plain pass of the force law over the same 500,000 deflections in the same run (goal:
// within 1.2 times the plain pass). The dialog builds the curve on the GUI thread at opening,
// New, Open..., Apply and OK.
#include "editors/human/HumanMaterialCurve.h"
#include "model/MaterialCurve.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kDeflection = 499998.0f;  // 500,000 points

HumanMaterialValues longMaterial()
{
    HumanMaterialValues v;
    v.k1 = 982.8f;
    v.k2 = -18;
    v.k3 = -3.4f;
    v.maxForce = 1580;
    v.maxDeflection = kDeflection;
    v.unloadSlope = 740;
    return v;
}

void HumanMaterialCurveOf500000Points(benchmark::State& state)
{
    const HumanMaterialValues v = longMaterial();
    // As the dialog does: one curve worked out again at each change.
    HumanMaterialCurve curve;
    for (auto _ : state) {
        computeHumanMaterialCurve(v, 740, curve);
        benchmark::DoNotOptimize(curve.force.data());
    }
}
BENCHMARK(HumanMaterialCurveOf500000Points)->Unit(benchmark::kMillisecond);

// The reference: the force law at the same 500,000 deflections, nothing else.
void PlainPassOfTheForceLaw(benchmark::State& state)
{
    const float step = kDeflection / 499999.0f;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < 500000; ++i)
            sum += materialLoadingForce(0, 982.8f, -18, -3.4f, float(i) * step);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainPassOfTheForceLaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
