// The drawing translator on a generated R12 drawing of 100,000 entities (lines, 3-D faces,
// polylines, points and 1% arcs and circles) on 10 layers, beside the two references run on the
// same file in the same run: dxf2vrml (Debian's dime) and our DXF converter Sketchpipe. Then the
// same entities on 100 layers; an empty drawing (the fixed cost of a start) beside dxf2vrml on it;
// and, given a folder of outside DXF drawings (for example ezdxf's examples), drawconv and
// dxf2vrml over all of them, in turns, summed over the drawings both translate.
//
//   veldra_drawconv_bench [folder of outside drawings] [--benchmark_repetitions=N ...]
//
// Each program runs as a process with its output into a temporary folder and its standard output
// to /dev/null; the wall time from start to exit is the measure. The runs alternate between the
// programs. Goals: drawconv within 2x dxf2vrml and 1.5x Sketchpipe; 100 layers within 1.2x of 10;
// the empty drawing and the outside drawings within 1.5x dxf2vrml.
// Measure in a release build (see bench/startup_bench.sh for the build line).
#include "platform/ChildProcess.h"
#include "platform/drawing/DxfWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_folder;

std::string makeDrawing(int layers, int entities)
{
    drawing::DxfWriter dxf;
    dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1009").endSection();
    dxf.section("TABLES").text(0, "TABLE").text(2, "LAYER").integer(70, layers);
    for (int l = 0; l < layers; ++l)
        dxf.text(0, "LAYER").text(2, "L" + std::to_string(l)).integer(70, 0).integer(62, 1 + l % 7).text(6, "CONTINUOUS");
    dxf.text(0, "ENDTAB").endSection();
    dxf.section("ENTITIES");
    unsigned seed = 12345;
    auto random = [&seed](double lo, double hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < entities; ++i) {
        const std::string layer = "L" + std::to_string(i % layers);
        const double x = random(0, 1000), y = random(0, 1000);
        const int kind = i % 100;
        if (kind == 0) {
            dxf.entity("CIRCLE", layer).point(10, x, y, 0).real(40, random(1, 5));
        } else if (kind == 50) {
            dxf.entity("ARC", layer).point(10, x, y, 0).real(40, random(1, 5)).real(50, random(0, 360)).real(51, random(0, 360));
        } else if (kind % 7 == 1) {
            dxf.entity("3DFACE", layer).point(10, x, y, 0).point(11, x + 1, y, 0).point(12, x + 1, y + 1, 1).point(13, x, y + 1, 1);
        } else if (kind % 25 == 3) {
            dxf.entity("POLYLINE", layer).integer(66, 1).integer(70, 0).point(10, 0, 0, 0);
            for (int k = 0; k < 4; ++k)
                dxf.entity("VERTEX", layer).point(10, x + k, y + (k % 2), 0);
            dxf.text(0, "SEQEND");
        } else if (kind % 50 == 7) {
            dxf.entity("POINT", layer).point(10, x, y, 0);
        } else {
            dxf.entity("LINE", layer).point(10, x, y, 0).point(11, x + random(-5, 5), y + random(-5, 5), 0);
        }
    }
    dxf.endSection().endOfFile();
    const std::string path = g_folder + "/drawing" + std::to_string(layers) + ".dxf";
    dxf.save(path);
    return path;
}

// Runs the program with stdout to /dev/null (or to the file when given); seconds of wall time.
double runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& stdoutFile = "")
{
    const int out = ::open(stdoutFile.empty() ? "/dev/null" : stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> command {"sh", "-c", "exec \"$0\" \"$@\" >&3", program};
    command.insert(command.end(), args.begin(), args.end());
    const auto start = std::chrono::steady_clock::now();
    platform::ChildProcess child;
    if (!child.start("/bin/sh", command, {}, {out}, g_folder)) {
        ::close(out);
        return -1;
    }
    ::close(out);
    child.waitForExit(600000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return child.exitCode() == 0 ? seconds : -1;
}

const std::string kRoot = std::string(VELDRA_BUILD_ROOT) + "/resources/";
std::map<std::string, std::vector<double>> g_times;

void registerRun(const std::string& name, std::function<double()> run)
{
    benchmark::RegisterBenchmark(name.c_str(), [name, run](benchmark::State& state) {
        for (auto _ : state) {
            const double seconds = run();
            if (seconds < 0) {
                state.SkipWithError("the program failed");
                return;
            }
            state.SetIterationTime(seconds);
            g_times[name].push_back(seconds);
        }
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// The outside drawings' summed times: each drawing run by both programs in turn, counted when
// both translated it (exit 0).
struct OutsideSums {
    double drawconv = 0, dime = 0;
    int counted = 0, drawings = 0;
};

OutsideSums runOutside(const std::vector<std::string>& drawings)
{
    OutsideSums sums;
    for (const std::string& drawing : drawings) {
        ++sums.drawings;
        const double ours = runProgram(kRoot + "drawconv", {drawing, g_folder + "/outside.iv"});
        const double theirs = runProgram("/usr/bin/dxf2vrml", {drawing, "-o", g_folder + "/outside.wrl"});
        if (ours < 0 || theirs < 0)
            continue;
        sums.drawconv += ours;
        sums.dime += theirs;
        ++sums.counted;
    }
    return sums;
}

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/veldra-drawconv-bench-XXXXXX";
    g_folder = ::mkdtemp(pattern);
    const std::string ten = makeDrawing(10, 100000);
    const std::string hundred = makeDrawing(100, 100000);
    const std::string empty = makeDrawing(1, 0);
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> outside;
    if (argc > 1) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], error)) {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file() && extension == ".dxf")
                outside.push_back(entry.path().string());
        }
        std::sort(outside.begin(), outside.end());
    }
    registerRun("drawconv/empty drawing", [&] { return runProgram(kRoot + "drawconv", {empty, g_folder + "/empty.iv"}); });
    registerRun("dxf2vrml/empty drawing", [&] { return runProgram("/usr/bin/dxf2vrml", {empty, "-o", g_folder + "/empty.wrl"}); });
    // Alternating programs: each repetition of one program is followed by one of the next.
    registerRun("drawconv/10 layers", [&] { return runProgram(kRoot + "drawconv", {ten, g_folder + "/out10.iv"}); });
    registerRun("dxf2vrml/10 layers", [&] { return runProgram("/usr/bin/dxf2vrml", {ten, "-o", g_folder + "/out.wrl"}); });
    registerRun("Sketchpipe/10 layers",
                [&] { return runProgram(kRoot + "Sketchpipe", {ten}, g_folder + "/sketch.iv"); });
    registerRun("drawconv/100 layers", [&] { return runProgram(kRoot + "drawconv", {hundred, g_folder + "/out100.iv"}); });
    std::vector<OutsideSums> outsideRuns;
    if (!outside.empty()) {
        benchmark::RegisterBenchmark("outside drawings/drawconv and dxf2vrml in turns", [&](benchmark::State& state) {
            for (auto _ : state) {
                const OutsideSums sums = runOutside(outside);
                state.SetIterationTime(sums.drawconv + sums.dime);
                outsideRuns.push_back(sums);
            }
        })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    const double drawconv = median(g_times["drawconv/10 layers"]);
    const double dime = median(g_times["dxf2vrml/10 layers"]);
    const double sketch = median(g_times["Sketchpipe/10 layers"]);
    const double many = median(g_times["drawconv/100 layers"]);
    std::printf("\nmedians: drawconv %.3f s, dxf2vrml %.3f s, Sketchpipe %.3f s, drawconv on 100 layers %.3f s\n", drawconv,
                dime, sketch, many);
    std::printf("drawconv / dxf2vrml = %.2f (goal at most 2)\n", dime > 0 ? drawconv / dime : 0.0);
    std::printf("drawconv / Sketchpipe = %.2f (goal at most 1.5)\n", sketch > 0 ? drawconv / sketch : 0.0);
    std::printf("100 layers / 10 layers = %.2f (goal at most 1.2)\n", drawconv > 0 ? many / drawconv : 0.0);
    const double emptyOurs = median(g_times["drawconv/empty drawing"]), emptyDime = median(g_times["dxf2vrml/empty drawing"]);
    std::printf("empty drawing: drawconv %.4f s, dxf2vrml %.4f s, ratio %.2f (goal at most 1.5)\n", emptyOurs, emptyDime,
                emptyDime > 0 ? emptyOurs / emptyDime : 0.0);
    if (!outsideRuns.empty()) {
        std::vector<double> ours, theirs;
        for (const OutsideSums& s : outsideRuns) {
            ours.push_back(s.drawconv);
            theirs.push_back(s.dime);
        }
        const double o = median(ours), t = median(theirs);
        std::printf("outside drawings: %d of %d translated by both; drawconv %.3f s, dxf2vrml %.3f s summed, ratio %.2f "
                    "(goal at most 1.5)\n",
                    outsideRuns.front().counted, outsideRuns.front().drawings, o, t, t > 0 ? o / t : 0.0);
    }
    std::string clean = "rm -rf '" + g_folder + "'";
    return std::system(clean.c_str()) == 0 ? 0 : 1;
}
