// Playback of keyed animation: 10 humans (15 transform engines each) and 10 vehicles (5 each)
// with 20,000 keys per engine, the global time swept over 1,000 frames of the whole track.
//   Engines: the real path, the global "time" set and every driven part read per frame.
//   Search / Scan: the same keys located per frame by the bisection the engines use and by the
//   key-by-key scan from the first key, with the same interpolation.
// Counters: worst_frame_ms and mean_frame_ms per sweep; a frame at 30 frames a second has 33 ms.
#include "kits/runtime/KeySearch.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoTranslation.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kEngines = 10 * 15 + 10 * 5;
constexpr int kKeys = 20000;
constexpr int kFrames = 1000;
constexpr float kKeyStep = 0.001f;

struct Scene {
    std::vector<TransformIntervalEngine*> engines;
    std::vector<SoRotation*> rolls;
    std::vector<SoTranslation*> moves;
    SoSFFloat* time = nullptr;
};

Scene& scene()
{
    static Scene s = [] {
        Scene built;
        initKitClasses();
        createGlobalFields();
        built.time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
        for (int e = 0; e < kEngines; ++e) {
            auto* engine = new TransformIntervalEngine;
            engine->ref();
            for (int k = 0; k < kKeys; ++k) {
                const float v = static_cast<float>((k * 7 + e) % 101) * 0.01f;
                engine->appendTransformValue(v, -v, 2 * v, SbVec3f(v, 1, e));
                engine->keyTimes.push_back(static_cast<float>(k) * kKeyStep);
            }
            auto* roll = new SoRotation;
            roll->ref();
            roll->rotation.connectFrom(&engine->rollResult);
            auto* move = new SoTranslation;
            move->ref();
            move->translation.connectFrom(&engine->translationResult);
            engine->inputValue.connectFrom(built.time);
            built.engines.push_back(engine);
            built.rolls.push_back(roll);
            built.moves.push_back(move);
        }
        return built;
    }();
    return s;
}

float frameTime(int frame)
{
    return static_cast<float>(frame) * (kKeys * kKeyStep) / kFrames + 0.0004f;
}

// Runs one sweep of frames, timing each; reports the worst and the mean frame.
template <typename Frame>
void sweep(benchmark::State& state, Frame frame)
{
    double worst = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            frame(f);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
}

void Engines(benchmark::State& state)
{
    Scene& s = scene();
    sweep(state, [&](int f) {
        s.time->setValue(frameTime(f));
        for (size_t e = 0; e < s.engines.size(); ++e) {
            benchmark::DoNotOptimize(s.rolls[e]->rotation.getValue());
            benchmark::DoNotOptimize(s.moves[e]->translation.getValue());
        }
    });
}

template <KeySpan (*Locate)(const float*, size_t, float)>
void Located(benchmark::State& state)
{
    Scene& s = scene();
    sweep(state, [&](int f) {
        const float t = frameTime(f);
        for (TransformIntervalEngine* engine : s.engines) {
            KeySpan span = Locate(engine->keyTimes.data(), engine->keyTimes.size(), t);
            const size_t i = static_cast<size_t>(span.index);
            SbVec3f p = engine->translationValues[i];
            float roll = engine->rollValues[i];
            if (span.fraction != 0.0f) {
                p = interpolateKeys(p, engine->translationValues[i + 1], span.fraction);
                roll = interpolateKeys(roll, engine->rollValues[i + 1], span.fraction);
            }
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(roll);
        }
    });
}

BENCHMARK(Engines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Located<locateKey>)->Name("Search")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Located<locateKeyByScan>)->Name("Scan")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
