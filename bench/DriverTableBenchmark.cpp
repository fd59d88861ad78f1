// A 10,000-row wheel-force brake table pasted from the clipboard into the driver-controls sheet,
// the grid grown for it, checked and stored on OK, beside a plain QTableWidget filled with the
// same numbers, measured in the same run on the offscreen platform. Goal: within 2 times the
// plain table.
#include "calc/CalcNode.h"
#include "events/driver/CDriverControlsSheet.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <clocale>

namespace {

constexpr int kRows = 10000;

// Row i holds i / 1000 and four values that repeat every 50, 40, 30 and 20 rows: i = 1234 gives
// 1.234, 134.0, 144.0, 124.0 and 144.0. The first column rises strictly, from 0.000 to 9.999, so
// no two rows share it.
std::string clipboardText()
{
    std::string text;
    for (int i = 0; i < kRows; ++i)
        text += formatText("%.3f\t%.1f\t%.1f\t%.1f\t%.1f\n", i * 0.001, 100.0 + i % 50, 110.0 + i % 40,
                           120.0 + i % 30, 130.0 + i % 20);
    return text;
}

struct Setup {
    Resources resources;
    MessageRecorder messages;
    CalcNode event;
    VehicleNode car{false};
    std::string text = clipboardText();
    Setup()
    {
        resources.startUp();
        // The pointer stays valid through the benchmarks because the one Setup is a static in
        // setup().
        setTheResources(&resources);
        for (int offset : {104, 108, 112})
            event.header.setWord(offset, 1);
        car.info.NumAxles = 2;
        car.info.DriverSide = 1;
        event.brakePageShown = 1;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_DriverBrakeTablePasteCheckStore(benchmark::State& state)
{
    Setup& s = setup();
    QApplication::clipboard()->setText(QString::fromStdString(s.text));
    for (auto _ : state) {
        // New controls each time, so a table stored by the previous iteration cannot satisfy the
        // size check below. Building and destroying the sheet count in the measured time.
        CaDriverControls controls;
        controls.brakes.tableInUse = 1;
        CDriverControlsSheet sheet(s.event, s.car, controls);
        auto* grid = findControl<CEditGrid>(&sheet, CBrakePage::IDC_GRID);
        grid->setRowCol(1, 0);
        grid->paste();
        sheet.accept();
        if (controls.brakes.table(1).size() != kRows || !s.messages.shown().empty()) {
            static std::string why;
            why = "the table was not stored whole (" + std::to_string(controls.brakes.table(1).size()) + " rows; " +
                  s.messages.lastText() + ")";
            state.SkipWithError(why.c_str());
        }
    }
}
// Registered ahead of the plain table, which reads the clipboard text set here.
BENCHMARK(BM_DriverBrakeTablePasteCheckStore)->Unit(benchmark::kMillisecond);

void BM_PlainTableOfTheSameNumbers(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // Row 0 stays empty; the numbers fill rows 1 to 10000.
        QTableWidget table(kRows + 1, 5);
        const QString text = QApplication::clipboard()->text();
        // The text ends in a newline. Keeping the empty part after it would give a 10,001st line,
        // whose row index 10001 is past the table's last.
        const QStringList lines = text.split(QLatin1Char('\n'), QString::SkipEmptyParts);
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList values = lines[r].split(QLatin1Char('\t'));
            for (int c = 0; c < values.size(); ++c)
                table.setItem(r + 1, c,
                              new QTableWidgetItem(QString::asprintf(c == 0 ? "%8.3f" : "%8.1f", values[c].toDouble())));
        }
        benchmark::DoNotOptimize(table.item(kRows, 4));
    }
    (void)s;
}
BENCHMARK(BM_PlainTableOfTheSameNumbers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On Unix the QApplication constructor adopts the environment's locale, so the decimal point
    // is restored after it and before setup() formats the numbers.
    std::setlocale(LC_NUMERIC, "C");
    // Built here so that starting the resources and formatting the text fall outside the timed
    // loops.
    setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
