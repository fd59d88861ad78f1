// The report windows: a 10,000-line text report printed to a PDF file through the print
// commands' page loop beside the same lines drawn with QPainter on a QPdfWriter in the same run
// (goal: within 1.5 times); and updateValues of ten key-results windows of 30 variables each per
// playback step beside the same valueInStep calls (goal: within 3 times). The "vs_plain" counter
// of each measure is its time over its plain counterpart's, measured in the same run. The key
// results write their texts when the table is drawn: "texts_us" is reading every Result text
// after a step, apart from the measured time.
#include "app/commands/ReportPrinting.h"
#include "platform/tests/TempDir.h"
#include "results/tests/ResultsTestSupport.h"
#include "results/windows/CKeyResultsDlg.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <clocale>
#include <memory>

using namespace resultstest;

namespace {

constexpr int kReportLines = 10000;
constexpr int kKeyWindows = 10;
constexpr int kKeyVariables = 30;
constexpr int kKeySteps = 500;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> reportLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < kReportLines; ++i)
        lines.push_back("Line " + std::to_string(i) + ": vehicle 1 at 12.345 ft, 6.789 ft, heading 45.00 deg, "
                        "speed 30.12 mph");
    return lines;
}

double printReport(const std::string& path, const std::vector<std::string>& lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    TextPrintJob job;
    job.lines = lines;
    job.header.caseTitle = "Crossing";
    job.header.windowTitle = "Messages : Crash";
    job.header.productVersion = "VELDRA Version 13.00";
    const auto start = std::chrono::steady_clock::now();
    if (printTextJob(printer, job) <= 0)
        std::abort();
    return secondsSince(start);
}

// The plain drawing: the same lines, font and page breaks, straight onto a PDF writer.
double drawPlain(const std::string& path, const std::vector<std::string>& lines)
{
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(1200);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10.5);
    painter.setFont(font);
    const QFontMetrics metrics(painter.font(), painter.device());
    const int lineHeight = metrics.height();
    const int bottom = int(writer.height() * 0.92);
    int y = writer.logicalDpiY();
    for (const std::string& line : lines) {
        if (y + lineHeight > bottom) {
            writer.newPage();
            y = writer.logicalDpiY();
        }
        y += lineHeight;
        painter.drawText(0, y, QString::fromStdString(line));
    }
    painter.end();
    return secondsSince(start);
}

void BM_TextReportPrintedToPdf(benchmark::State& state)
{
    static TempDir dir;
    const std::vector<std::string> lines = reportLines();
    double printed = 0, plain = 0;
    for (auto _ : state) {
        const double once = printReport(dir.file("report.pdf"), lines);
        printed += once;
        plain += drawPlain(dir.file("plain.pdf"), lines);
        state.SetIterationTime(once);
    }
    state.counters["plain_ms"] = 1000.0 * plain / double(state.iterations());
    state.counters["vs_plain"] = plain > 0 ? printed / plain : 0;
}
BENCHMARK(BM_TextReportPrintedToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

struct KeyResultsFixture {
    KeyResultsFixture()
    {
        c.event->header.setWord(CALC_HEADER::isSimulation, 1);
        for (int w = 0; w < kKeyWindows; ++w) {
            const int32_t id = kKindBaseVE | (w + 1);
            c.vehicles()->addNode(settledVehicle(("Vehicle " + std::to_string(w)).c_str(), id), id);
            CaVeDataNode& vehicle = joinEvent(*c.event, id);
            for (int s = 0; s < kKeySteps; ++s)
                vehicle.outputTrack.append(vehicleStep(0.01f * float(s), float(s)));
            for (int k = 0; k < kKeyVariables; ++k)
                vehicle.variableList()->appendBound(c.event, &vehicle, VariableIdentity {0, k % ve_out::kKinematic});
            auto window = std::make_unique<CKeyResultsDlg>(*c.event, vehicle, true, 0.0f, nullptr);
            window->setVariableList(vehicle.variableList());
            window->buildTable();
            windows.push_back(std::move(window));
            vehicles.push_back(&vehicle);
        }
    }
    ShippedLanguage language;
    TestCase c;
    std::vector<std::unique_ptr<CKeyResultsDlg>> windows;
    std::vector<CaVeDataNode*> vehicles;
};

void BM_KeyResultsPerPlaybackStep(benchmark::State& state)
{
    static KeyResultsFixture fixture;
    double windowsTime = 0, plainTime = 0, textsTime = 0;
    int step = 0;
    float sink = 0;
    int textSize = 0;
    auto updateWindows = [&](float t) {
        const auto start = std::chrono::steady_clock::now();
        for (auto& window : fixture.windows)
            window->updateValues(t);
        return secondsSince(start);
    };
    auto plainLookups = [&](float t) {
        const auto start = std::chrono::steady_clock::now();
        for (CaVeDataNode* vehicle : fixture.vehicles) {
            const CaVeOutputTrackNode* found = vehicle->outputTrack.findStepAtTime(t);
            for (const PlVariableElement& element : vehicle->variableList()->elements())
                sink += element.valueInStep(*found);
        }
        return secondsSince(start);
    };
    for (auto _ : state) {
        // A time between two steps of the track (after its last step there is none).
        const float t = 0.01f * float(step % (kKeySteps - 1)) + 0.004f;
        // The first to read a step finds it outside the cache: the two take turns at it.
        double once = 0;
        if (step++ % 2 == 0) {
            once = updateWindows(t);
            plainTime += plainLookups(t);
        } else {
            plainTime += plainLookups(t);
            once = updateWindows(t);
        }
        windowsTime += once;
        state.SetIterationTime(once);
        // What drawing the windows then writes: the text of every Result cell (not timed above).
        const auto start = std::chrono::steady_clock::now();
        for (auto& window : fixture.windows)
            for (int r = 0; r < window->table()->rowCount(); ++r)
                if (const QTableWidgetItem* item = window->table()->item(r, 1))
                    textSize += item->text().size();
        textsTime += secondsSince(start);
    }
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(textSize);
    state.counters["plain_us"] = 1e6 * plainTime / double(state.iterations());
    state.counters["vs_plain"] = plainTime > 0 ? windowsTime / plainTime : 0;
    state.counters["texts_us"] = 1e6 * textsTime / double(state.iterations());
}
BENCHMARK(BM_KeyResultsPerPlaybackStep)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
