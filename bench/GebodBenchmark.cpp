// The body-data generator: 200 generations each of an adult and a child (basis 3, the shipped
// body-data file read anew each time, as the dialog's OK does), beside a plain std::getline
// parse of the same file in the same run (goal: within 3 times the plain parse). The child's
// slice counts are reported as counters.
//   veldra_gebod_bench [--benchmark_...]   (run from the build folder)
#include "editors/human/GebodModel.h"
#include "foundation/PlainNumbers.h"
#include "model/HumanNode.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

const std::string kFile = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/Gebod.dat";

void generate(benchmark::State& state, GebodSubject subject)
{
    HumanNode human(true, false);
    GebodModel model;
    model.dataFile = kFile;
    model.subjectType = static_cast<int32_t>(subject);
    model.basis = 3;
    model.ageMonths = 72;
    model.weight = subject == GebodSubject::Child ? 46 : 170;
    model.height = subject == GebodSubject::Child ? 45.5 : 69;
    for (auto _ : state) {
        if (model.generate(human) != 0) {
            state.SkipWithError(("generation failed with " + std::to_string(model.errorCode)).c_str());
            return;
        }
        benchmark::DoNotOptimize(human.segments[0].mass);
    }
    if (subject == GebodSubject::Child) {
        state.counters["pelvisSlices"] = model.slices[0].count;
        state.counters["abdomenSlices"] = model.slices[1].count;
        state.counters["chestSlices"] = model.slices[2].count;
        state.counters["footSlices"] = model.slices[10].count;
    }
}

void AdultGeneration(benchmark::State& state) { generate(state, GebodSubject::Male); }
BENCHMARK(AdultGeneration)->Iterations(200)->Unit(benchmark::kMicrosecond);

void ChildGeneration(benchmark::State& state) { generate(state, GebodSubject::Child); }
BENCHMARK(ChildGeneration)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The reference: every line of the file read with std::getline and the numbers after each data
// line's label converted, nothing else.
void PlainGetlineParse(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream in(kFile);
        std::string line;
        double sum = 0;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line.size() < 12)
                continue;
            const char* p = line.c_str() + 12;
            for (;;) {
                char* end = nullptr;
                const double value = plainStrtod(p, &end);
                if (end == p)
                    break;
                sum += value;
                p = end;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainGetlineParse)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
