// The DWG bridge as drawconv starts it (node --liftoff-only) beside the same script under plain
// node, in the same run, on the largest DWG drawing of a folder of outside drawings (never part
// of the repository, for example libredwg's test data):
//
//   veldra_dwgbridge_bench <folder of DWG drawings> [--benchmark_repetitions=N ...]
//
// Each run is a process of its own; its wall time from start to exit and its peak resident
// memory are measured. Goals: the bridge as drawconv starts it takes at most 1/5 of the wall time
// and 1/3 of the peak memory of plain node.
//
// Apart from the conversion, the bridge's fixed cost of every drawing (node started, the module
// loaded, compiled and started: the script's --start-only), and the smallest drawing of the
// folder through the bridge (goal: under 1 s). Node 20 keeps no compiled WebAssembly between
// processes (its serializer gives no module back and it has no code cache for WebAssembly), so
// every drawing pays the fixed cost; the liftoff compiler alone keeps it small.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Measure {
    double seconds = -1;
    double peakMb = 0;
};

// Runs node with the arguments (output to /dev/null); its wall time and peak memory.
Measure runNode(const std::vector<std::string>& args)
{
    Measure m;
    std::vector<char*> argv;
    std::vector<std::string> all {"node"};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execvp("node", argv.data());
        ::_exit(127);
    }
    if (pid < 0)
        return m;
    int status = 0;
    rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0) {
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        m.seconds = -1;
    return m;
}

std::map<std::string, std::vector<Measure>> g_runs;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: veldra_dwgbridge_bench <folder of DWG drawings>\n");
        return 2;
    }
    std::string largest, smallest;
    uintmax_t size = 0, smallestSize = UINTMAX_MAX;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1], error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (!entry.is_regular_file() || extension != ".dwg")
            continue;
        if (entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path().string();
        }
        if (entry.file_size() < smallestSize) {
            smallestSize = entry.file_size();
            smallest = entry.path().string();
        }
    }
    if (largest.empty()) {
        std::fprintf(stderr, "no DWG drawing under %s\n", argv[1]);
        return 2;
    }
    char pattern[] = "/tmp/veldra-dwgbridge-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string script = std::string(VELDRA_BUILD_ROOT) + "/resources/dwgbridge/dwg2dxf.mjs";
    std::printf("drawing: %s (%ju bytes); smallest %s (%ju bytes)\n", largest.c_str(), size, smallest.c_str(), smallestSize);
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"bridge/liftoff-only", {"--liftoff-only", script, largest, folder + "/a.dxf"}},
        {"bridge/plain node", {script, largest, folder + "/b.dxf"}},
        {"bridge/fixed cost", {"--liftoff-only", script, "--start-only"}},
        {"bridge/smallest drawing", {"--liftoff-only", script, smallest, folder + "/c.dxf"}},
    };
    // Registered in turn: each repetition of one is followed by one of the other.
    for (const auto& [name, args] : runs) {
        benchmark::RegisterBenchmark(name.c_str(), [name = name, args = args](benchmark::State& state) {
            for (auto _ : state) {
                const Measure m = runNode(args);
                if (m.seconds < 0) {
                    state.SkipWithError("the bridge failed");
                    return;
                }
                state.SetIterationTime(m.seconds);
                state.counters["peak_MB"] = m.peakMb;
                g_runs[name].push_back(m);
            }
        })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    auto medianOf = [](const std::string& name, bool memory) {
        std::vector<double> values;
        for (const Measure& m : g_runs[name])
            values.push_back(memory ? m.peakMb : m.seconds);
        return median(values);
    };
    const double fastTime = medianOf("bridge/liftoff-only", false), plainTime = medianOf("bridge/plain node", false);
    const double fastMb = medianOf("bridge/liftoff-only", true), plainMb = medianOf("bridge/plain node", true);
    std::printf("\nmedians: liftoff-only %.2f s %.0f MB, plain node %.2f s %.0f MB\n", fastTime, fastMb, plainTime, plainMb);
    std::printf("wall time ratio %.2f (goal at most 0.20), peak memory ratio %.2f (goal at most 0.33)\n",
                plainTime > 0 ? fastTime / plainTime : 0.0, plainMb > 0 ? fastMb / plainMb : 0.0);
    const double fixed = medianOf("bridge/fixed cost", false), small = medianOf("bridge/smallest drawing", false);
    std::printf("fixed cost of a drawing (node, module loaded, compiled, started) %.2f s; the smallest drawing %.2f s "
                "(goal under 1 s), of which its conversion %.2f s\n",
                fixed, small, small - fixed);
    fs::remove_all(folder, error);
    benchmark::Shutdown();
    return 0;
}
