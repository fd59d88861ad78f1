// Looking up output steps during playback: 50 variables at 30 frames a second over tracks of
// 20,000 steps. Each lookup is timed twice on the same track: by walking the steps from the
// start, as the track's definition reads, and by bisecting the step times. Before timing, every
// probe time is checked to give the same step (and the same interpolated value) both ways.
#include "calc/records/OutputTracks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSteps = 20000;
constexpr float kInterval = 0.001f;
constexpr int kVariables = 50;

const CaVeOutputTrackManager& track()
{
    static CaVeOutputTrackManager t;
    if (t.isEmpty()) {
        for (int i = 0; i < kSteps; ++i) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            step->time = float(i) * kInterval;
            for (int v = 0; v < ve_out::kKinematic; ++v)
                step->kinematic[v] = float(i) * 0.5f + float(v);
            t.append(std::move(step));
        }
    }
    return t;
}

// Frame times of a playback at 30 frames a second over the track, and times exactly halfway
// between steps and on steps.
const std::vector<float>& probes()
{
    static std::vector<float> times;
    if (times.empty()) {
        const float end = float(kSteps - 1) * kInterval;
        for (float t = 0; t <= end; t += 1.0f / 30.0f)
            times.push_back(t);
        for (int i = 0; i + 1 < kSteps; i += 97) {
            times.push_back(track().times()[size_t(i)]);
            times.push_back((track().times()[size_t(i)] + track().times()[size_t(i) + 1]) * 0.5f);
        }
        times.push_back(-1.0f);
        times.push_back(end + 1.0f);
    }
    return times;
}

float interpolated(const CaVeOutputTrackManager& t, int32_t i, float time, int variable)
{
    const CaVeOutputTrackNode* c = t.stepAt(i);
    if (time >= c->time || i == 0)
        return c->kinematic[variable];
    const CaVeOutputTrackNode* p = t.stepAt(i - 1);
    if (p->time == c->time || p->kinematic[variable] == c->kinematic[variable])
        return p->kinematic[variable];
    return p->kinematic[variable] +
           (time - p->time) / (c->time - p->time) * (c->kinematic[variable] - p->kinematic[variable]);
}

void checkAgreement()
{
    const CaVeOutputTrackManager& t = track();
    for (float time : probes()) {
        if (t.findStepAtTime(time) != t.findStepAtTimeByWalk(time) ||
            t.interpolationIndex(time) != t.interpolationIndexByWalk(time)) {
            std::fprintf(stderr, "The two lookups disagree at t = %.9g\n", double(time));
            std::exit(1);
        }
    }
    std::fprintf(stderr, "Walk and bisection agree on %zu probe times.\n", probes().size());
}

void BM_ValueAt_Walk(benchmark::State& state)
{
    const CaVeOutputTrackManager& t = track();
    size_t k = 0;
    for (auto _ : state) {
        const float time = probes()[k++ % probes().size()];
        float sum = 0;
        for (int v = 0; v < kVariables; ++v)
            sum += interpolated(t, t.interpolationIndexByWalk(time), time, v % ve_out::kKinematic);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ValueAt_Bisection(benchmark::State& state)
{
    const CaVeOutputTrackManager& t = track();
    size_t k = 0;
    for (auto _ : state) {
        const float time = probes()[k++ % probes().size()];
        float sum = 0;
        for (int v = 0; v < kVariables; ++v)
            sum += interpolated(t, t.interpolationIndex(time), time, v % ve_out::kKinematic);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FindStep_Walk(benchmark::State& state)
{
    const CaVeOutputTrackManager& t = track();
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.findStepAtTimeByWalk(probes()[k++ % probes().size()]));
}

void BM_FindStep_Bisection(benchmark::State& state)
{
    const CaVeOutputTrackManager& t = track();
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.findStepAtTime(probes()[k++ % probes().size()]));
}

BENCHMARK(BM_ValueAt_Walk);
BENCHMARK(BM_ValueAt_Bisection);
BENCHMARK(BM_FindStep_Walk);
BENCHMARK(BM_FindStep_Bisection);

}  // namespace

int main(int argc, char** argv)
{
    checkAgreement();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
