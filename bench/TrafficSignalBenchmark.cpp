// Traffic-signal drawing (run under the X virtual framebuffer).
//   Chart/Widget: the event signal set-up's timing chart of a 60 s signal of eight lights,
//     1,000 pixels wide, painted by the chart widget into an image (sampling and painting).
//   Chart/Precomputed: the chart's columns painted one by one from a colour array computed
//     beforehand, the reference. Goal: the widget within 2 times the reference.
//   Chart/PrecomputedRuns: the rectangles the widget fills (equal neighbouring columns as one)
//     painted from an array computed beforehand: the stricter reference, the painting alone.
//   Chart/WidgetChanged: the widget painted after each change of a light's duration, so that it
//     works its rectangles out again every time (no goal: how long a change takes to show).
//   Preview/TestTick: one test-mode tick of the signal editor on the largest layout (eight lights:
//     no layout has more) and the preview redrawn.
//   Preview/Redraw: the unchanged preview redrawn, the reference. Goal: within 1.5 times.
// The machine is shared: run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "environment/CEventSignalsSetupDlg.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "environment/SignalRules.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A 60 s signal of eight lights: the two-by-four layout's timings stretched five times.
TrafficSignalTable eightLightTable()
{
    TrafficSignalTable table;
    table.addSignals(1);
    TrafficSignal& s = table.signal(0);
    s.setLayout(8);
    for (int i = 0; i < s.lightCount; ++i) {
        s.lights[i].primary.start *= 5;
        s.lights[i].primary.duration *= 5;
    }
    s.cycleLength();
    return table;
}

void BM_ChartWidget(benchmark::State& state)
{
    TrafficSignalTable table = eightLightTable();
    SignalChartWidget chart;
    chart.resize(1000, 80);
    chart.setSignal(&table, 0, 60);
    QImage image(1000, 80, QImage::Format_RGB32);
    for (auto _ : state) {
        chart.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ChartWidget)->Name("Chart/Widget")->Unit(benchmark::kMicrosecond);

void BM_ChartPrecomputed(benchmark::State& state)
{
    TrafficSignalTable table = eightLightTable();
    const std::vector<signalrules::ChartColumn> columns = signalrules::chartColumns(table, 0, 60, 1000, 80);
    QImage image(1000, 80, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        for (const signalrules::ChartColumn& column : columns)
            for (const signalrules::ChartBand& band : column.bands)
                painter.fillRect(column.x, band.top, 1, band.bottom - band.top, QColor(QRgb(band.rgb)));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ChartPrecomputed)->Name("Chart/Precomputed")->Unit(benchmark::kMicrosecond);

void BM_ChartPrecomputedRuns(benchmark::State& state)
{
    TrafficSignalTable table = eightLightTable();
    const std::vector<signalrules::ChartRect> rects =
        signalrules::chartRects(signalrules::chartColumns(table, 0, 60, 1000, 80));
    QImage image(1000, 80, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        for (const signalrules::ChartRect& rect : rects)
            painter.fillRect(rect.x, rect.top, rect.width, rect.height, QColor(QRgb(rect.rgb)));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ChartPrecomputedRuns)->Name("Chart/PrecomputedRuns")->Unit(benchmark::kMicrosecond);

void BM_ChartWidgetChanged(benchmark::State& state)
{
    TrafficSignalTable table = eightLightTable();
    SignalChartWidget chart;
    chart.resize(1000, 80);
    chart.setSignal(&table, 0, 60);
    QImage image(1000, 80, QImage::Format_RGB32);
    float& duration = table.signal(0).lights[7].primary.duration;
    const float original = duration;
    bool shortened = false;
    for (auto _ : state) {
        shortened = !shortened;
        duration = shortened ? original - 1 : original;
        chart.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ChartWidgetChanged)->Name("Chart/WidgetChanged")->Unit(benchmark::kMicrosecond);

struct PreviewFixture {
    TrafficSignalTable table = eightLightTable();
    CTrafficSignalEditorDlg editor;
    bool shown = false;
    PreviewFixture()
    {
        editor.SetGlobalPtr(&table.signal(0));
        editor.show();
        shown = QTest::qWaitForWindowExposed(&editor, 30000) &&
                QTest::qWaitForWindowExposed(editor.viewer()->getGLWidget(), 30000);
        editor.viewer()->render();
        editor.startTest();
    }
};

void BM_PreviewTick(benchmark::State& state)
{
    PreviewFixture fixture;
    if (!fixture.shown) {
        state.SkipWithError("the signal editor's preview was never shown");
        return;
    }
    for (auto _ : state) {
        fixture.editor.tick();
        if (!fixture.editor.testRunning())
            fixture.editor.startTest();
        fixture.editor.viewer()->render();
    }
}
BENCHMARK(BM_PreviewTick)->Name("Preview/TestTick")->Unit(benchmark::kMicrosecond);

void BM_PreviewRedraw(benchmark::State& state)
{
    PreviewFixture fixture;
    if (!fixture.shown) {
        state.SkipWithError("the signal editor's preview was never shown");
        return;
    }
    for (auto _ : state)
        fixture.editor.viewer()->render();
}
BENCHMARK(BM_PreviewRedraw)->Name("Preview/Redraw")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SoDB::init();
    SoQt::init(static_cast<QWidget*>(nullptr));
    initKitClasses();
    createGlobalFields();
    // The shipped language table: the editor's entries.
    Resources table;
    table.setRootFolder(std::string(VELDRA_SOURCE_ROOT) + "/resources/");
    std::vector<std::string> names;
    std::vector<int32_t> values;
    table.parseEnumHeader(table.sysFolder() + "units.h", names, values);
    table.setUnitTypes(names);
    table.loadLanguageFile(table.sysFolder() + "language.rsc");
    table.loadUnitsFile(table.sysFolder() + "units.us");
    table.computeConversionFactors();
    setTheResources(&table);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    setTheResources(nullptr);
    return 0;
}
