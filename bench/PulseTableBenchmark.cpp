// The collision pulse editor with a 10,000-row acceleration pulse, on the offscreen platform:
// - pasted from the clipboard into the editor, the grid grown for it, checked, stored and graphed
//   by Apply, beside a plain QTableWidget filled with the same numbers in the same run (goal:
//   within 2 times the plain table);
// - the pulse graph's redraw beside QPainter::drawPolyline of the same points in the same
//   picture (goal: within 3 times the plain polyline).
#include "calc/CalcNode.h"
#include "calc/records/CalcHeader.h"
#include "events/setup/CColPulseDlg.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <clocale>
#include <memory>

namespace {

constexpr int kRows = 10000;
constexpr int kKind = CaCollisionPulse::acceleration;
// The graph's control in the benchmark, about its size in the dialog on a 1280 x 1024 screen.
constexpr int kGraphWidth = 900;
constexpr int kGraphHeight = 300;

// A crash pulse of ten seconds in milliseconds: a rising and falling forward deceleration with
// smaller side, vertical and rotational parts.
std::string clipboardText()
{
    std::string text;
    for (int i = 0; i < kRows; ++i) {
        const double t = i * 0.001;
        text += formatText("%.3f\t%.2f\t%.2f\t%.2f\t%.3f\t%.3f\t%.3f\n", t, -400.0 * (i % 500) / 500.0,
                           30.0 + i % 70, -5.0 + i % 11, 0.1 * (i % 13), -0.2 * (i % 7), 0.05 * (i % 17));
    }
    return text;
}

struct Setup {
    Resources resources;
    MessageRecorder messages;
    CalcNode event;
    std::string text = clipboardText();
    Setup()
    {
        resources.startUp();
        setTheResources(&resources);
        event.header.setWord(CALC_HEADER::acceptsPulse + 4 * kKind, 1);
    }
    PulseEditorContext context()
    {
        PulseEditorContext c;
        c.event = &event;
        c.vehicleName = "Car";
        return c;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void failUnlessStored(benchmark::State& state, const CaCollisionPulse& pulse, Setup& s)
{
    if (pulse.count(kKind) == kRows && s.messages.shown().empty())
        return;
    static std::string why;
    why = "the pulse was not stored whole (" + std::to_string(pulse.count(kKind)) + " rows; " +
          s.messages.lastText() + ")";
    state.SkipWithError(why.c_str());
}

void BM_PulsePasteStoreGraph(benchmark::State& state)
{
    Setup& s = setup();
    QApplication::clipboard()->setText(QString::fromStdString(s.text));
    QImage picture(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        CaCollisionPulse pulse;
        pulse.pulseType = kKind;
        CColPulseDlg dialog(pulse, s.context());
        dialog.graph().window()->resize(kGraphWidth, kGraphHeight);
        dialog.grid().setRowCol(1, 0);
        dialog.grid().paste();
        dialog.onApply();
        picture.fill(Qt::white);
        QPainter painter(&picture);
        dialog.graph().draw(painter);
        painter.end();
        failUnlessStored(state, dialog.pulse(), s);
    }
}
BENCHMARK(BM_PulsePasteStoreGraph)->Unit(benchmark::kMillisecond);

void BM_PlainPulseTableOfTheSameNumbers(benchmark::State& state)
{
    setup();
    for (auto _ : state) {
        QTableWidget table(kRows + 1, 7);
        const QString text = QApplication::clipboard()->text();
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList values = lines[r].split(QLatin1Char('\t'));
            for (int c = 0; c < values.size(); ++c)
                table.setItem(r + 1, c,
                              new QTableWidgetItem(QString::asprintf(c == 0 ? "%10.4f" : "%10.2f", values[c].toDouble())));
        }
        benchmark::DoNotOptimize(table.item(kRows, 6));
    }
}
BENCHMARK(BM_PlainPulseTableOfTheSameNumbers)->Unit(benchmark::kMillisecond);

// A dialog holding the pasted pulse, its graph drawn once (which lays the graph out).
struct GraphedPulse {
    std::unique_ptr<CColPulseDlg> dialog;
    QImage picture{kGraphWidth, kGraphHeight, QImage::Format_RGB32};
    QPolygon points;
    GraphedPulse()
    {
        Setup& s = setup();
        QApplication::clipboard()->setText(QString::fromStdString(s.text));
        CaCollisionPulse pulse;
        pulse.pulseType = kKind;
        dialog = std::make_unique<CColPulseDlg>(pulse, s.context());
        dialog->graph().window()->resize(kGraphWidth, kGraphHeight);
        dialog->grid().setRowCol(1, 0);
        dialog->grid().paste();
        dialog->onApply();
        picture.fill(Qt::white);
        QPainter painter(&picture);
        dialog->graph().draw(painter);
        const GraphPlot::Series& series = dialog->graph().series(0);
        for (int k = 0; k < series.count; ++k)
            points << dialog->graph().mapPoint(series.x[size_t(k)], series.y[size_t(k)]);
    }
};

GraphedPulse& graphed()
{
    static GraphedPulse g;
    return g;
}

void BM_PulseGraphRedraw(benchmark::State& state)
{
    GraphedPulse& g = graphed();
    if (g.points.size() != kRows)
        state.SkipWithError("the graph does not hold the pulse's points");
    for (auto _ : state) {
        g.picture.fill(Qt::white);
        QPainter painter(&g.picture);
        g.dialog->graph().draw(painter);
    }
}
BENCHMARK(BM_PulseGraphRedraw)->Unit(benchmark::kMillisecond);

void BM_PlainPolylineOfTheSamePoints(benchmark::State& state)
{
    GraphedPulse& g = graphed();
    for (auto _ : state) {
        g.picture.fill(Qt::white);
        QPainter painter(&g.picture);
        painter.setPen(QPen(QColor(0, 0, 160), 1));
        painter.drawPolyline(g.points);
    }
}
BENCHMARK(BM_PlainPolylineOfTheSamePoints)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    graphed().dialog.reset();
    return 0;
}
