// The tire tables' rules beside plain loops of the same work, measured in the same run:
// 10^6 random adds, edits and deletes of loads and speeds on 756-byte lateral force records
// (each operation on a fresh copy of a random record) beside the same copies with the rows and
// columns moved by hand; and the friction curve of 10^6 pairs beside its ten points written out.
// Goals: within 2 times and 1.2 times the plain loops.
#include "editors/tire/TireTables.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kOperations = 1000000;
constexpr int kKinds = 4096;

struct Operation {
    int kind;    // 0 add, 1 delete, 2 edit
    bool first;  // loads or speeds
    int index;
    float value;
};

const std::vector<VeFyVsSlipAngle>& randomTables()
{
    static const std::vector<VeFyVsSlipAngle> tables = [] {
        std::mt19937 random(756);
        std::vector<VeFyVsSlipAngle> made(kKinds);
        for (VeFyVsSlipAngle& t : made) {
            t.numLoads = 1 + static_cast<int32_t>(random() % 3);
            t.numSpeeds = 1 + static_cast<int32_t>(random() % 3);
            for (int i = 0; i < 3; ++i) {
                t.loads[i] = static_cast<float>(100 * (i + 1));
                t.speeds[i] = static_cast<float>(20 * i);
                for (auto& curve : t.curves[i])
                    curve.stiffness = static_cast<float>(random() % 60000);
            }
        }
        return made;
    }();
    return tables;
}

const std::vector<Operation>& randomOperations()
{
    static const std::vector<Operation> operations = [] {
        std::mt19937 random(3);
        std::vector<Operation> made(kKinds);
        for (Operation& o : made)
            o = {static_cast<int>(random() % 3), random() % 2 == 0, static_cast<int>(random() % 3),
                 static_cast<float>(random() % 1000) + 0.5f};
        return made;
    }();
    return operations;
}

void BM_LoadSpeedTableOperations(benchmark::State& state)
{
    const auto& tables = randomTables();
    const auto& operations = randomOperations();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kOperations; ++i) {
            VeFyVsSlipAngle t = tables[static_cast<size_t>(i % kKinds)];
            const Operation& o = operations[static_cast<size_t>((i * 7) % kKinds)];
            FyTableLists lists = fyTableLists(t);
            const TableKind kind = o.first ? TableKind::First : TableKind::Second;
            if (o.kind == 0)
                lists.add(kind, o.value, o.index);
            else if (o.kind == 1)
                lists.remove(kind, o.index);
            else
                lists.edit(kind, o.index, o.value);
            sum += t.curves[i % 3][0].stiffness + static_cast<float>(t.numLoads);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LoadSpeedTableOperations)->Unit(benchmark::kMillisecond);

// The same operations with the keys and curves moved by hand, without the refusals' checks.
void plainMoveRow(VeFyVsSlipAngle& t, bool first, int from, int to)
{
    if (first)
        std::memcpy(t.curves[to], t.curves[from], sizeof t.curves[0]);
    else
        for (auto& row : t.curves)
            row[to] = row[from];
}

void BM_PlainLoopOfTheSameCopies(benchmark::State& state)
{
    const auto& tables = randomTables();
    const auto& operations = randomOperations();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kOperations; ++i) {
            VeFyVsSlipAngle t = tables[static_cast<size_t>(i % kKinds)];
            const Operation& o = operations[static_cast<size_t>((i * 7) % kKinds)];
            int32_t& n = o.first ? t.numLoads : t.numSpeeds;
            float* keys = o.first ? t.loads : t.speeds;
            const int index = o.index < n ? o.index : n - 1;
            if (o.kind == 0 && n < 3) {
                int place = 0;
                while (place < n && keys[place] < o.value)
                    ++place;
                for (int k = n; k > place; --k) {
                    keys[k] = keys[k - 1];
                    plainMoveRow(t, o.first, k - 1, k);
                }
                keys[place] = o.value;
                plainMoveRow(t, o.first, index < place ? index : index + 1, place);
                ++n;
            } else if (o.kind == 1 && n > 1) {
                for (int k = index; k + 1 < n; ++k) {
                    keys[k] = keys[k + 1];
                    plainMoveRow(t, o.first, k + 1, k);
                }
                --n;
            } else if (o.kind == 2) {
                VeTireCurve moving[3];
                for (int j = 0; j < 3; ++j)
                    moving[j] = o.first ? t.curves[index][j] : t.curves[j][index];
                for (int k = index; k + 1 < n; ++k) {
                    keys[k] = keys[k + 1];
                    plainMoveRow(t, o.first, k + 1, k);
                }
                int place = 0;
                while (place < n - 1 && keys[place] < o.value)
                    ++place;
                for (int k = n - 1; k > place; --k) {
                    keys[k] = keys[k - 1];
                    plainMoveRow(t, o.first, k - 1, k);
                }
                keys[place] = o.value;
                for (int j = 0; j < 3; ++j)
                    (o.first ? t.curves[place][j] : t.curves[j][place]) = moving[j];
            }
            sum += t.curves[i % 3][0].stiffness + static_cast<float>(t.numLoads);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOfTheSameCopies)->Unit(benchmark::kMillisecond);

const std::vector<VeTireFrictionEntry>& randomEntries()
{
    static const std::vector<VeTireFrictionEntry> entries = [] {
        std::mt19937 random(216);
        std::uniform_real_distribution<float> mu(0.3f, 1.2f), slip(0.05f, 0.3f), stiffness(1000, 60000);
        std::vector<VeTireFrictionEntry> made(kKinds);
        for (VeTireFrictionEntry& e : made)
            e = {mu(random), mu(random), mu(random) * 0.7f, slip(random), stiffness(random)};
        return made;
    }();
    return entries;
}

void BM_FrictionCurve(benchmark::State& state)
{
    const auto& entries = randomEntries();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kOperations; ++i) {
            const auto curve = frictionCurve(entries[static_cast<size_t>(i % kKinds)], 0.9f, 1000);
            sum += curve[static_cast<size_t>(i % 10)].y + curve[static_cast<size_t>((i + 3) % 10)].x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FrictionCurve)->Unit(benchmark::kMillisecond);

void BM_PlainLoopOfTheTenPoints(benchmark::State& state)
{
    const auto& entries = randomEntries();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kOperations; ++i) {
            const VeTireFrictionEntry& e = entries[static_cast<size_t>(i % kKinds)];
            const float f = 0.9f, load = 1000;
            float x[10], y[10];
            y[3] = 0.5f * e.muxPeak * f;
            x[3] = y[3] / (e.longStiffness / load);
            x[0] = y[0] = 0;
            x[6] = e.slipMuxPeak;
            y[6] = e.muxPeak * f;
            x[9] = 1.0f;
            y[9] = e.muSlide * f;
            const float k03 = y[3] / x[3];
            x[1] = x[3] / 3;
            y[1] = k03 * x[1];
            x[2] = 2 * x[3] / 3;
            y[2] = k03 * x[2];
            const float k36 = (y[6] - y[3]) / (x[6] - x[3]);
            const float rise = (x[6] - x[3]) / 3;
            x[4] = x[3] + rise;
            y[4] = k36 * x[4] + (y[6] - k36 * x[6]);
            x[5] = x[3] + 2 * rise;
            y[5] = y[6];
            const float k69 = (y[9] - y[6]) / (x[9] - x[6]);
            const float fall = (1.0f - x[6]) / 3;
            x[7] = x[6] + fall;
            y[7] = k69 * x[7] + (y[9] - k69 * x[9]);
            x[8] = x[6] + 2 * fall;
            y[8] = k69 * x[8] + (y[9] - k69 * x[9]);
            // The ten points handed on as the rules hand them.
            std::array<CurvePoint, 10> curve;
            for (int k = 0; k < 10; ++k)
                curve[static_cast<size_t>(k)] = {x[k], y[k]};
            benchmark::DoNotOptimize(curve.data());
            sum += curve[static_cast<size_t>(i % 10)].y + curve[static_cast<size_t>((i + 3) % 10)].x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOfTheTenPoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
