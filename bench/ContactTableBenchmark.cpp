// The contacts window's table copies on an event of 20 humans and 20 vehicles (820 interaction
// records, about 20 MB): the copy made on opening, the comparison that decides whether OK marks
// the event, and the copy back on OK, beside two memcpy of the same bytes (goal: within 2x).
#include "events/setup/ContactPairs.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

constexpr int kContactBenchRecords = 820;

CaContactData& contactBenchTable()
{
    static CaContactData table = [] {
        CaContactData t;
        t.allocate(kContactBenchRecords);
        for (int32_t i = 0; i < t.count(); ++i) {
            t.at(i).inUse = 1;
            t.at(i).id1 = 0x10000 + i;
            t.at(i).id2 = 0x20000 + i;
            t.at(i).contacts[i % ContactInteraction::kNumEntries].inUse = 1;
        }
        return t;
    }();
    return table;
}

void BM_ContactTableOpenCompareOk(benchmark::State& state)
{
    CaContactData& event = contactBenchTable();
    for (auto _ : state) {
        CaContactData work(event);
        const bool same = contacts::sameContactTables(work, event);
        benchmark::DoNotOptimize(same);
        event = work;  // OK after a change
        benchmark::DoNotOptimize(event.interactions());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof(ContactInteraction)) * kContactBenchRecords);
}
BENCHMARK(BM_ContactTableOpenCompareOk)->Unit(benchmark::kMillisecond);

void BM_ContactTableCompareOnly(benchmark::State& state)
{
    CaContactData& event = contactBenchTable();
    CaContactData work(event);
    for (auto _ : state)
        benchmark::DoNotOptimize(contacts::sameContactTables(work, event));
}
BENCHMARK(BM_ContactTableCompareOnly)->Unit(benchmark::kMillisecond);

void BM_ContactTableMemcpyReference(benchmark::State& state)
{
    const size_t bytes = sizeof(ContactInteraction) * kContactBenchRecords;
    std::vector<char> a(bytes, 1), b(bytes, 0);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        std::memcpy(a.data(), b.data(), bytes);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_ContactTableMemcpyReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
