// The variable export of 100,000 rows x 50 variables (two vehicles, 25 kinematic variables each,
// at an output interval of 0.1 ms over 10 s) beside plain fprintf of the same numbers with the
// same widths into a file, in the same run. The "vs_plain" counter is the export's time over the
// plain write's; the goal is 2 or less. The track holds 1,001 steps (an output step is 6 KB; the
// export's work is per row and variable).
#include "platform/tests/TempDir.h"
#include "results/VariableExport.h"
#include "results/VariableValues.h"
#include "results/tests/ResultsTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace resultstest;

namespace {

constexpr int kVariablesPerVehicle = 25;
constexpr float kEnd = 10.0f;
constexpr float kInterval = 0.0001f;

struct ExportCase {
    ExportCase()
    {
        c.vehicles()->addNode(settledVehicle("Truck two", kVehicle2), kVehicle2);
        CaVeDataNode* second = &joinEvent(*c.event, kVehicle2);
        for (int k = 0; k <= 1000; ++k) {
            const float t = 0.01f * float(k);
            c.vehicle->outputTrack.append(vehicleStep(t, 3.0f * t));
            second->outputTrack.append(vehicleStep(t, 30.0f - 2.0f * t));
        }
        writer.interval = kInterval;
        writer.endTime = c.event->getEndTime();
        writer.vehicles.push_back({"Car one", PlVariableList()});
        writer.vehicles.push_back({"Truck two", PlVariableList()});
        for (int v = 0; v < kVariablesPerVehicle; ++v) {
            writer.vehicles[0].variables.addVariable(c.event, c.vehicle, {0, v});
            writer.vehicles[1].variables.addVariable(c.event, second, {0, v});
        }
        writer.prepare();
    }
    ShippedLanguage language;
    FixtureCase c;
    varexport::OutputFileWriter writer;
};

ExportCase& exportCase()
{
    static ExportCase instance;
    return instance;
}

double plainSeconds = 0.0;

// The same rows as numbers in display units, written by fprintf with the cells' width.
void BM_PlainFprintf(benchmark::State& state)
{
    ExportCase& e = exportCase();
    const int32_t rows = e.writer.dataRows();
    std::vector<double> values;
    values.reserve(size_t(rows) * 50);
    for (int32_t k = 0; k < rows; ++k)
        for (const varexport::VehicleColumns& v : e.writer.vehicles)
            for (const PlVariableElement& element : v.variables.elements())
                values.push_back(varout::convert(element, element.valueAt(float(k) * kInterval), 1));
    TempDir dir;
    const std::string path = dir.file("plain.txt");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* file = std::fopen(path.c_str(), "wb");
        size_t at = 0;
        for (int32_t k = 0; k < rows; ++k) {
            std::fprintf(file, "%24.4f", double(float(k) * kInterval));
            for (int c = 0; c < 50; ++c)
                std::fprintf(file, "\t%24.2f", values[at++]);
            std::fputs("\r\n", file);
        }
        std::fclose(file);
        plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainFprintf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VariableExport(benchmark::State& state)
{
    ExportCase& e = exportCase();
    TempDir dir;
    const std::string path = dir.file("export.qvo");
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!e.writer.write(path, error))
            state.SkipWithError(error.c_str());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = e.writer.dataRows();
    if (plainSeconds > 0)
        state.counters["vs_plain"] = seconds / plainSeconds;
}
BENCHMARK(BM_VariableExport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
