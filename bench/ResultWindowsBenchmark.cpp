// The result-window section of a case: 60 open windows and full playback variable lists (ten
// events, twenty vehicles and twenty humans with twenty chosen variables each) saved and loaded,
// each beside a plain write and a plain read of the same bytes in the same run; and the lines of
// the playback variable box (10 objects x 20 variables) beside 200 direct valueAt calls. The
// "vs_plain" counter of each measure is its time over its plain counterpart's; the goals are 3.
// "cpu_vs_plain" is the same for the processor time of the thread (the figure to judge by on a
// machine that others load).
#include "foundation/AppServices.h"
#include "platform/LargeBlocks.h"
#include "platform/tests/TempDir.h"
#include "results/tests/ResultsTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <time.h>
#include <unistd.h>

using namespace resultstest;

namespace {

constexpr int kWindows = 60;
constexpr int kEvents = 10;
constexpr int kObjects = 20;
constexpr int kVariables = 20;
constexpr int kSteps = 2000;

double secondsOf(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Drives every object by the event that holds it, looked up as a sync table does: in a table
// made beforehand.
class ListedDrivers : public PlaybackDrivers {
public:
    explicit ListedDrivers(const PlaybackVarListMgr& lists)
    {
        for (int32_t slot = 0; slot < lists.vehicleCount(); ++slot)
            if (const CalcNode* event = lists.GetCalcIDForObject(lists.vehicleId(slot)))
                drivers_[lists.vehicleId(slot)] = event->id();
    }
    int32_t driverAt(int32_t objectId, float) const override
    {
        auto it = drivers_.find(objectId);
        return it == drivers_.end() ? 0 : it->second;
    }

private:
    std::map<int32_t, int32_t> drivers_;
};

struct Fixture {
    Fixture()
    {
        static TempDir dir;
        folder = dir.path();
        events.push_back(c.event);
        for (int e = 1; e < kEvents; ++e)
            events.push_back(c.newEvent());
        // Simulations: their damage profiles have windows of their own.
        for (CalcNode* event : events)
            event->header.setWord(CALC_HEADER::isSimulation, 1);
        for (int i = 0; i < kObjects; ++i) {
            const int32_t vehicleId = kKindBaseVE | (i + 1);
            const int32_t humanId = kKindBaseHU | (i + 1);
            c.vehicles()->addNode(settledVehicle(("Vehicle " + std::to_string(i)).c_str(), vehicleId), vehicleId);
            c.addCaseHuman(humanId);
            CalcNode& event = *events[size_t(i % kEvents)];
            CaVeDataNode& vehicle = joinEvent(event, vehicleId);
            for (int s = 0; s < kSteps; ++s)
                vehicle.outputTrack.append(vehicleStep(0.01f * float(s), float(s)));
            event.info.humanIds[event.info.numHumans++] = humanId;
            CalcObjectEntry& entry = event.header.objectEntries[event.header.numObjectEntries++];
            entry.headId = humanId;
            std::fill(std::begin(entry.memberIds), std::end(entry.memberIds), 0);
            entry.entryWord = 0;
            CaHuDataNode& human = addHuman(event, humanId);
            std::fill(std::begin(human.outputSetup.kinematic), std::end(human.outputSetup.kinematic), 1);
        }
        PlaybackVarListMgr& lists = c.manager->varLists();
        for (CalcNode* event : events)
            lists.addEvent(event->id());
        for (int slot = 0; slot < kObjects; ++slot) {
            const int32_t vehicleId = kKindBaseVE | (slot + 1);
            const int32_t humanId = kKindBaseHU | (slot + 1);
            CalcNode* event = lists.GetCalcIDForObject(vehicleId);
            for (int k = 0; k < kVariables; ++k) {
                vehicleLists.push_back({event, vehicleId, int16_t(k)});
                humanLists.push_back({event, humanId, int16_t(k)});
            }
        }
        fillLists();
        for (int w = 0; w < kWindows; ++w) {
            const int32_t kind = w == kWindows - 1 ? 18 : w % 18;
            std::unique_ptr<PlayPrevNode> node;
            if (kind == 18)
                node = std::make_unique<PlaybackNode>(c.manager);
            else
                node = std::make_unique<PreviewNode>(c.manager, kind, events[size_t(w % kEvents)]->id());
            node->setName("Window " + std::to_string(w));
            const int32_t id = c.manager->addResultNode(std::move(node));
            host.openWindow(restoredWindowPlace(kind, events[0], false)->list, id);
        }
        CBinFile file;
        if (!file.open(sectionPath(), CBinFile::modeCreate) || !c.manager->write(file))
            std::abort();
        file.close();
        std::FILE* in = std::fopen(sectionPath().c_str(), "rb");
        std::fseek(in, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(in)));
        std::rewind(in);
        if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
            std::abort();
        std::fclose(in);
    }
    struct Chosen {
        CalcNode* event;
        int32_t objectId;
        int16_t variable;
    };
    void fillLists()
    {
        PlaybackVarListMgr& lists = c.manager->varLists();
        lists.Init();
        for (const Chosen& chosen : vehicleLists) {
            const int32_t slot = lists.vehicleSlot(chosen.objectId);
            lists.vehicleList(slot).addVariable(chosen.event, chosen.event->vehicleData.findVehicle(chosen.objectId),
                                                {0, chosen.variable});
        }
        for (const Chosen& chosen : humanLists) {
            const int32_t slot = lists.humanSlot(chosen.objectId);
            lists.humanList(slot).addVariable(chosen.event, chosen.event->humanData.findHuman(chosen.objectId),
                                              {0, 0, chosen.variable});
        }
        lists.rebuildIndex();
    }
    std::string sectionPath() const { return folder + "/section.bin"; }

    ShippedLanguage language;
    MessageRecorder quiet;
    FakeHost host;
    FixtureCase c;
    std::vector<CalcNode*> events;
    std::vector<Chosen> vehicleLists, humanLists;
    std::string folder;
    std::vector<char> bytes;
};

Fixture& fixture()
{
    static Fixture* f = [] {
        // The heap as the program sets it up.
        platform::keepFreedHeapMemory();
        static ScopedGravity gravity;
        ensureScene();
        return new Fixture;
    }();
    return *f;
}

double g_plainWrite = 0;
double g_plainRead = 0;
double g_valueAt = 0;
double g_plainReadCpu = 0;
double g_valueAtCpu = 0;

void BM_PlainWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = f.folder + "/plain.bin";
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size())
            std::abort();
        std::fclose(out);
        total += secondsOf(start);
    }
    g_plainWrite = total / double(state.iterations());
    state.counters["KB"] = double(f.bytes.size()) / 1e3;
}

void BM_PlainRead(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<char> buffer(f.bytes.size());
    double total = 0;
    const double cpu = threadCpuSeconds();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::FILE* in = std::fopen(f.sectionPath().c_str(), "rb");
        if (std::fread(buffer.data(), 1, buffer.size(), in) != buffer.size())
            std::abort();
        std::fclose(in);
        benchmark::DoNotOptimize(buffer.data());
        total += secondsOf(start);
    }
    g_plainRead = total / double(state.iterations());
    g_plainReadCpu = (threadCpuSeconds() - cpu) / double(state.iterations());
}

void BM_SaveSection(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = f.folder + "/saved.bin";
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CBinFile file;
        if (!file.open(path, CBinFile::modeCreate) || !f.c.manager->write(file))
            std::abort();
        file.close();
        total += secondsOf(start);
    }
    const double mean = total / double(state.iterations());
    state.counters["vs_plain"] = g_plainWrite > 0 ? mean / g_plainWrite : 0;
}

void BM_LoadSection(benchmark::State& state)
{
    Fixture& f = fixture();
    double total = 0, cpuTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const double cpu = threadCpuSeconds();
        {
            auto manager = std::make_unique<PlaybackManager>(f.c.caseFile.get());
            CBinFile file;
            if (!file.openWholeForReading(f.sectionPath()) || !manager->read(file, 0, 0))
                std::abort();
            if (manager->count() != kWindows || manager->varLists().getDisplayItemCount() != 1 + 2 * kObjects * kVariables) {
                std::fprintf(stderr, "read %d windows and %d lines\n", manager->count(),
                             manager->varLists().getDisplayItemCount());
                std::abort();
            }
            total += secondsOf(start);
            cpuTotal += threadCpuSeconds() - cpu;
            // The list's destruction is not timed.
        }
    }
    const double mean = total / double(state.iterations());
    state.counters["vs_plain"] = g_plainRead > 0 ? mean / g_plainRead : 0;
    const double cpuMean = cpuTotal / double(state.iterations());
    state.counters["cpu_vs_plain"] = g_plainReadCpu > 0 ? cpuMean / g_plainReadCpu : 0;
}

// The box of the Video Creator: ten vehicles of twenty variables each.
struct BoxFixture {
    BoxFixture() : lists(fixture().c.manager->varLists())
    {
        Fixture& f = fixture();
        auto node = std::make_unique<PlaybackNode>(f.c.manager);
        node->setDrivers(std::make_unique<ListedDrivers>(lists));
        videoCreator = node.get();
        f.c.manager->addResultNode(std::move(node));
        f.c.manager->setVideoCreatorNode(videoCreator);
        for (int i = 0; i < 10 * kVariables; ++i)
            elements.push_back(lists.getVariable(i));
    }
    PlaybackVarListMgr& lists;
    PlaybackNode* videoCreator = nullptr;
    std::vector<PlVariableElement*> elements;
};

BoxFixture& box()
{
    static BoxFixture* b = new BoxFixture;
    return *b;
}

void BM_DirectValueAt(benchmark::State& state)
{
    BoxFixture& b = box();
    double total = 0;
    float t = 3.0f;
    const double cpu = threadCpuSeconds();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        float sum = 0;
        for (PlVariableElement* element : b.elements)
            sum += element->valueAt(t);
        benchmark::DoNotOptimize(sum);
        total += secondsOf(start);
        t = t > 15.0f ? 3.0f : t + 0.01f;
    }
    g_valueAt = total / double(state.iterations());
    g_valueAtCpu = (threadCpuSeconds() - cpu) / double(state.iterations());
}

void BM_FormatBoxLines(benchmark::State& state)
{
    BoxFixture& b = box();
    std::string label, value;
    double total = 0;
    float t = 3.0f;
    const double cpu = threadCpuSeconds();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int item = 1; item <= 10 * kVariables; ++item)
            b.lists.formatItem(t, item, label, value);
        benchmark::DoNotOptimize(value.data());
        total += secondsOf(start);
        t = t > 15.0f ? 3.0f : t + 0.01f;
    }
    const double mean = total / double(state.iterations());
    state.counters["vs_plain"] = g_valueAt > 0 ? mean / g_valueAt : 0;
    const double cpuMean = (threadCpuSeconds() - cpu) / double(state.iterations());
    state.counters["cpu_vs_plain"] = g_valueAtCpu > 0 ? cpuMean / g_valueAtCpu : 0;
}

}  // namespace

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectValueAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatBoxLines)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
