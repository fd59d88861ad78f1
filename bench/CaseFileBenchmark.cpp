// Saving, loading and scanning a large case, each measured alternately with its reference in
// the same run (reference, case, reference, case ...), medians reported: a slow spell of the
// machine then falls on both alike. The case at 1x: 100 vehicles, 50 humans, 100 tires and an
// environment of 100 road objects of 1000 triangles each (100,000 triangles and as many surface
// patches), about 21 MB; the same case at 4x and 10x (each count that many times, about 84 and
// 210 MB).
//
// Goals ("vs_reference" counters, each beside its "goal" counter): at every size a load within 5
// times a plain read of the same bytes and a save within 2 times a write with fsync and rename of
// the same bytes; the 10x load within 12 times the 1x load ("vs_1x"); the binary scene scanner's
// pass over the case's scene (what the load checks before it keeps the scene unread) within 2
// times the plain read of the whole case. Each load also counts its page faults ("faults" and
// "faults_per_MB": memory first touched, which grows with the bytes, not with the number of loads).
// The scene's read, moved from the load to the first time the scene is shown, is measured against
// the same plain read for information; the load together with that first read (the case as it is
// first displayed) within 10 times the plain read, in wall time and in processor time of the
// thread ("cpu_vs_reference": the figure to judge by on a machine that others load).
#include "foundation/AppServices.h"
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/SceneScan.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// The counts of the case at 1x; a case at scale s holds s times as many of each.
constexpr int kVehicles = 100;
constexpr int kHumans = 50;
constexpr int kTires = 100;
constexpr int kRoadObjects = 100;
constexpr int kGridColumns = 25, kGridRows = 20;  // 2 x 25 x 20 = 1000 triangles per object

std::string g_folder;

// One benchmark case: its file, its bytes and the environment scene as the file holds it.
struct BenchCase {
    std::string path;
    std::vector<char> bytes;
    std::vector<char> sceneBytes;
};
std::map<int, BenchCase> g_cases;

void makeCase(int scale);

// The case of that scale, made when first asked for.
const BenchCase& benchCase(int scale)
{
    if (!g_cases.count(scale))
        makeCase(scale);
    return g_cases.at(scale);
}

// A road object: a flat grid of triangles facing up (z points down), placed by its transform.
PickableShapeKit* roadObject(int number)
{
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(PickableShapeKit::EdTypeRoad);
    kit->poName = "Asphalt";
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    auto* transform = static_cast<SoTransform*>(object->getPart("transform", TRUE));
    transform->translation.setValue(static_cast<float>(number % 30) * 3000, static_cast<float>(number / 30) * 3000, 0);
    auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
    std::vector<SbVec3f> points;
    for (int r = 0; r <= kGridRows; ++r)
        for (int c = 0; c <= kGridColumns; ++c)
            points.emplace_back(c * 100.0f, r * 100.0f, 0.01f * ((r * 7 + c * 3) % 11));
    coords->point.setValues(0, static_cast<int>(points.size()), points.data());
    std::vector<int32_t> index;
    auto at = [](int r, int c) { return r * (kGridColumns + 1) + c; };
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            for (int32_t v : {at(r, c), at(r + 1, c), at(r, c + 1), -1, at(r, c + 1), at(r + 1, c), at(r + 1, c + 1), -1})
                index.push_back(v);
        }
    auto* faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
    object->setPart("shape", faces);
    return kit;
}

void fillCase(CaseFile& c, int scale)
{
    auto* humans = c.sectionAs<HumanManager>(CaseSection::Humans);
    auto* vehicles = c.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* tires = c.sectionAs<TireManager>(CaseSection::Tires);
    auto* environment = c.sectionAs<EnvironmentHolder>(CaseSection::Environment);
    for (int i = 0; i < kHumans * scale; ++i) {
        std::unique_ptr<HumanNode> human(new HumanNode(false, false));
        std::snprintf(human->info.name, sizeof human->info.name, "Occupant %d", i);
        // As a human taken from a database: an empty source name would be filled in with the
        // case file's name by the load, and the saved case would differ from the loaded one.
        human->setSourceName("generic.DB");
        human->info.location = i % 2 ? 9 : 2;
        humans->addNode(human.release());
    }
    for (int i = 0; i < kVehicles * scale; ++i) {
        std::unique_ptr<VehicleNode> vehicle(new VehicleNode(false));
        vehicle->setName(("Vehicle " + std::to_string(i)).c_str());
        vehicle->inertialData.mass = 8.5f;
        vehicle->inertialData.weight = 8.5f * kDefaultGravity;
        // As a vehicle the program made or read: its brake design data complete (a load
        // completes them, and the saved case would differ from the loaded one).
        vehicle->repairBrakeDesignData();
        VehicleNode* added = vehicle.get();
        vehicles->addNode(vehicle.release());
        // The light list names its vehicle, as a load sets it.
        added->lights.ownerId = added->id();
    }
    for (int i = 0; i < kTires * scale; ++i) {
        std::unique_ptr<TireNode> tire(new TireNode(false));
        std::snprintf(tire->record()->name, sizeof tire->record()->name, "Tire %d", i);
        std::strcpy(tire->record()->description.sizeDesignation, "P215/65R15");
        tires->addNode(tire.release());
    }
    auto* root = new SoSeparator;
    for (int i = 0; i < kRoadObjects * scale; ++i)
        root->addChild(roadObject(i));
    environment->model()->setScene(root, false);
}

double secondsOf(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <class F>
double timed(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return secondsOf(start);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of the measured operation and of its reference, their ratio and its goal.
void report(benchmark::State& state, const std::vector<double>& measured, const std::vector<double>& reference,
            size_t bytes, double goal)
{
    const double m = median(measured);
    const double r = median(reference);
    state.counters["median_ms"] = m * 1e3;
    state.counters["reference_ms"] = r * 1e3;
    state.counters["vs_reference"] = r > 0 ? m / r : 0;
    if (goal > 0)
        state.counters["goal"] = goal;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

std::vector<char> fileBytes(const std::string& path)
{
    std::vector<char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        std::abort();
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        std::abort();
    std::fclose(file);
    return bytes;
}

void makeCase(int scale)
{
    BenchCase& made = g_cases[scale];
    made.path = g_folder + "/large-" + std::to_string(scale) + "x.qel";
    CaseFile c(false);
    fillCase(c, scale);
    if (!c.saveAs(made.path, "Large case"))
        std::abort();
    // The scene block without its two leading and one closing tag words; the file holds the
    // objects that showing gathers apart in the root.
    EnvironmentModel* environment = c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    environment->restorePickableObjects();
    CBinFile block;
    block.openMemory();
    if (environment->writeScene(block) != 0)
        std::abort();
    made.sceneBytes.assign(block.memory().begin() + 8, block.memory().end() - 4);
    made.bytes = fileBytes(made.path);
}

void setUp()
{
    static ScopedGravity gravity;
    static MessageRecorder quiet;
    SoDB::init();
    initKitClasses();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    registerEnvironmentSection();
    char folder[] = "/tmp/veldra-bench-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    g_folder = folder;
}

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The references: the case's bytes read into memory, and written with fsync and renamed over
// the file before, as a save puts a case in place.
void plainRead(const std::string& path, std::vector<char>& buffer)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file || std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
        std::abort();
    std::fclose(file);
    benchmark::DoNotOptimize(buffer.data());
}

void plainWriteWithFsync(const std::vector<char>& bytes, const std::string& path)
{
    const std::string part = path + ".part";
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    if (std::rename(part.c_str(), path.c_str()) != 0)
        std::abort();
}

// The median load of each size, for the larger loads against the 1x load.
std::map<int, double> g_loadMedians;

void BM_LoadCase(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const BenchCase& bench = benchCase(scale);
    std::vector<char> buffer(bench.bytes.size());
    std::vector<double> measured, reference;
    long faults = 0;
    for (auto _ : state) {
        reference.push_back(timed([&] { plainRead(bench.path, buffer); }));
        double seconds = 0;
        {
            const long faultsBefore = minorFaults();
            const auto start = std::chrono::steady_clock::now();
            CaseFile c(false);
            if (!c.load(bench.path, false))
                std::abort();
            benchmark::DoNotOptimize(&c);
            // Only the load is timed, not the case's destruction.
            seconds = secondsOf(start);
            faults += minorFaults() - faultsBefore;
            if (!c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model()->sceneIsPending())
                std::abort();
        }
        measured.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    report(state, measured, reference, bench.bytes.size(), 5);
    const double perLoad = static_cast<double>(faults) / static_cast<double>(state.iterations());
    state.counters["faults"] = perLoad;
    state.counters["faults_per_MB"] = perLoad / (static_cast<double>(bench.bytes.size()) / 1e6);
    g_loadMedians[scale] = median(measured);
    if (scale != 1 && g_loadMedians.count(1) && g_loadMedians[1] > 0) {
        state.counters["vs_1x"] = g_loadMedians[scale] / g_loadMedians[1];
        state.counters["goal_vs_1x"] = 1.2 * scale;
    }
}

void BM_SaveCase(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const BenchCase& bench = benchCase(scale);
    CaseFile c(false);
    if (!c.load(bench.path, false))
        std::abort();
    const std::string path = g_folder + "/saved.qel";
    const std::string plainPath = g_folder + "/plain.bin";
    std::vector<double> measured, reference;
    for (auto _ : state) {
        reference.push_back(timed([&] { plainWriteWithFsync(bench.bytes, plainPath); }));
        const double seconds = timed([&] {
            if (!c.saveAs(path, "Large case"))
                std::abort();
        });
        measured.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    // The unchanged case is saved byte for byte as it was loaded.
    const std::vector<char> bytes = fileBytes(path);
    state.counters["identical"] = bytes == bench.bytes;
    if (bytes != bench.bytes) {
        const size_t common = std::min(bytes.size(), bench.bytes.size());
        const auto differ = std::mismatch(bench.bytes.begin(), bench.bytes.begin() + static_cast<std::ptrdiff_t>(common),
                                          bytes.begin());
        state.counters["first_difference"] = double(differ.first - bench.bytes.begin());
        state.counters["saved_MB"] = double(bytes.size()) / 1e6;
    }
    report(state, measured, reference, bench.bytes.size(), 2);
    std::remove(path.c_str());
    std::remove(plainPath.c_str());
}

void BM_SceneScan(benchmark::State& state)
{
    const BenchCase& bench = benchCase(1);
    std::vector<char> buffer(bench.bytes.size());
    std::vector<double> measured, reference;
    for (auto _ : state) {
        reference.push_back(timed([&] { plainRead(bench.path, buffer); }));
        const double seconds = timed([&] {
            const SceneScan scan = scanBinaryScene(bench.sceneBytes.data(), bench.sceneBytes.size(), SceneScanExtent::FirstNode);
            if (!scan.ok || scan.end != bench.sceneBytes.size())
                std::abort();
        });
        measured.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    report(state, measured, reference, bench.bytes.size(), 2);
    state.counters["scene_MB"] = static_cast<double>(bench.sceneBytes.size()) / 1e6;
}

// The scene's read and check, now done when the scene is first shown.
void BM_SceneReadWhenShown(benchmark::State& state)
{
    const BenchCase& bench = benchCase(1);
    std::vector<char> buffer(bench.bytes.size());
    std::vector<double> measured, reference;
    for (auto _ : state) {
        reference.push_back(timed([&] { plainRead(bench.path, buffer); }));
        SoNode* node = nullptr;
        const double seconds = timed([&] {
            size_t used = 0;
            if (!readCheckedNode(bench.sceneBytes.data(), bench.sceneBytes.size(), node, &used, nullptr))
                std::abort();
        });
        node->unref();
        measured.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    report(state, measured, reference, bench.bytes.size(), 0);
    state.counters["scene_MB"] = static_cast<double>(bench.sceneBytes.size()) / 1e6;
}

// The case loaded and its scene read as when first displayed, with the plain read in turns.
void BM_LoadAndFirstDisplay(benchmark::State& state)
{
    const BenchCase& bench = benchCase(1);
    std::vector<char> buffer(bench.bytes.size());
    std::vector<double> measured, reference, measuredCpu, referenceCpu;
    for (auto _ : state) {
        double cpu = threadCpuSeconds();
        reference.push_back(timed([&] { plainRead(bench.path, buffer); }));
        referenceCpu.push_back(threadCpuSeconds() - cpu);
        double seconds = 0;
        {
            cpu = threadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            CaseFile c(false);
            if (!c.load(bench.path, false))
                std::abort();
            EnvironmentModel* model = c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
            SoSeparator* root = model->sceneRoot();
            if (!root || model->sceneIsPending())
                std::abort();
            benchmark::DoNotOptimize(root);
            seconds = secondsOf(start);
            measuredCpu.push_back(threadCpuSeconds() - cpu);
        }
        measured.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    report(state, measured, reference, bench.bytes.size(), 10);
    const double m = median(measuredCpu);
    const double r = median(referenceCpu);
    state.counters["cpu_ms"] = m * 1e3;
    state.counters["reference_cpu_ms"] = r * 1e3;
    state.counters["cpu_vs_reference"] = r > 0 ? m / r : 0;
}

BENCHMARK(BM_LoadCase)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_SaveCase)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(BM_SceneScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(51);
BENCHMARK(BM_SceneReadWhenShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LoadAndFirstDisplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv)
{
    setUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string cleanup = "rm -rf '" + g_folder + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
