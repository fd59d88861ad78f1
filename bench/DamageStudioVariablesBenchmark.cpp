// The damage studio's variable box: one refresh of its texts with 20 picked variables (every
// impulse quantity and the track variables) for a car of an event of four, whose track holds
// 2,000 output steps of 2,000 deformed-vertex records each.
//   RefreshWhileScrubbing: the box's lines formatted at a time that moves on each refresh, as the
//     time slider drags it (the per-step sums of the records kept from the first refresh).
//   FirstRefresh: the same with the kept sums dropped before each refresh: the records are read.
//   PlainRecordPass: the reference: one plain pass over the same records, summing each record's
//     weighted position and the largest move of its vertex.
// Goal: a refresh within 2 x PlainRecordPass.
#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/DSPlVarListMgr.h"
#include "foundation/QelManager.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 2000;
constexpr int kRecords = 2000;
constexpr int kVehicles = 4;
constexpr float kStep = 0.001f;

struct Bench {
    Bench()
    {
        event.info.numVehicles = kVehicles;
        for (int v = 0; v < kVehicles; ++v) {
            ids[v] = kKindBaseVE + 1 + v;
            event.info.vehicleIds[v] = ids[v];
            event.vehicleData.add(event.vehicleData.createNode(), ids[v]);
        }
        // The car shown: a mesh of kRecords vertices, one impulse over the middle of the track
        // naming every vertex, and every step moving every vertex a little further.
        CaVeDataNode* car = event.vehicleData.vehicleAt(0);
        std::vector<float> positions;
        for (int k = 0; k < kRecords; ++k)
            positions.insert(positions.end(), {float(k % 50), float(k / 50), 0});
        const std::vector<int32_t> flags(size_t(kRecords), 0);
        car->getVehicleNode().geometry.setMesh(kRecords, 0, positions.data(), nullptr, flags.data());
        auto slots = std::make_unique<std::array<RPT_COLLISION_VEH, kResultObjectSlots>>();
        RPT_COLLISION_VEH& table = (*slots)[0];
        table.numCollisions = 1;
        const float start = 0.2f, end = 1.8f;
        std::memcpy(&table.collisions[0].head[12], &start, 4);
        std::memcpy(&table.collisions[0].head[13], &end, 4);
        std::strcpy(table.collisions[0].text, "12FDEW3");
        for (int k = 0; k < kRecords; ++k)
            table.collisions[0].listA.push_back(k);
        event.setCollisionSlots(std::move(slots));
        for (int s = 0; s < kSteps; ++s) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            step->time = float(s) * kStep;
            step->kinematic[18] = 100.0f * std::sin(float(s) * 0.01f);
            for (int k = 6; k < 12; ++k)
                step->kinetic[k] = float(s % 97) - 40.0f + float(k);
            step->resizeDamage(kRecords);
            for (int k = 0; k < kRecords; ++k) {
                float* r = &step->damage[size_t(k) * 17];
                r[0] = 1;
                r[1] = float(k);
                r[2] = float(k % 50) - 0.001f * float(s);
                r[3] = float(k / 50);
                r[4] = 0;
                r[5] = 1 + 0.001f * float(k % 7);
            }
            car->outputTrack.append(std::move(step));
        }
        lists.bind(&event);
        dsvariables::OptionsChoice choice;
        for (int n = 0; n < lists.getListSize() && choice.picked.size() < 20; ++n)
            if (n != 0)
                choice.picked.push_back(n);
        dsvariables::applyOptions(lists, choice);
    }
    // The box's texts at t, as a render of the box asks for them.
    size_t refresh(float t)
    {
        size_t length = 0;
        std::string caption, value;
        for (int line = 0; line < lists.lineCount(); ++line) {
            lists.formatLine(ids[0], t, line, caption, value);
            length += caption.size() + value.size();
        }
        return length;
    }

    testsupport::ShippedLanguage language;
    CalcNode event;
    int32_t ids[kVehicles] = {};
    DSPlVarListMgr lists;
};

Bench& bench()
{
    static Bench b;
    return b;
}

void RefreshWhileScrubbing(benchmark::State& state)
{
    Bench& b = bench();
    b.refresh(1.0f);
    int i = 0;
    for (auto _ : state) {
        const float t = 0.25f + 0.0013f * float(i++ % 1000);
        benchmark::DoNotOptimize(b.refresh(t));
    }
    state.counters["lines"] = double(b.lists.lineCount());
}
BENCHMARK(RefreshWhileScrubbing)->Unit(benchmark::kMillisecond);

void FirstRefresh(benchmark::State& state)
{
    Bench& b = bench();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Bound again: the slots' impulse quantities start without kept sums.
        b.lists.bind(&b.event);
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.refresh(0.25f + 0.0013f * float(i++ % 1000)));
    }
}
BENCHMARK(FirstRefresh)->Unit(benchmark::kMillisecond);

void PlainRecordPass(benchmark::State& state)
{
    Bench& b = bench();
    const CaVeOutputTrackManager& track = b.event.vehicleData.vehicleAt(0)->outputTrack;
    for (auto _ : state) {
        double weight = 0, sum[3] = {0, 0, 0}, largest = 0;
        for (int s = 0; s < track.count(); ++s) {
            const CaVeOutputTrackNode* step = track.stepAt(s);
            const float* r = step->damage.data();
            for (int k = 0; k < step->damageCount; ++k, r += 17) {
                const double w = std::sqrt(double(r[5]) * r[5] + double(r[6]) * r[6] + double(r[7]) * r[7]);
                weight += w;
                for (int c = 0; c < 3; ++c)
                    sum[c] += w * r[2 + c];
                const double dx = r[2] - float(k % 50), dy = r[3] - float(k / 50);
                largest = std::max(largest, std::sqrt(dx * dx + dy * dy + double(r[4]) * r[4]));
            }
        }
        benchmark::DoNotOptimize(weight + sum[0] + sum[1] + sum[2] + largest);
    }
}
BENCHMARK(PlainRecordPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
