// Apply of the drivetrain dialog on a full 15-row engine table (the checks, sorting, the torque
// column worked out and shown, both curves drawn again and painted into an image) beside filling
// a plain QTableWidget with the same 45 formatted cells and painting it, measured in the same run
// on the offscreen platform. Goal: within 2 times the plain table.
#include "editors/chassis/dialogs/CDrivetrainDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <clocale>

namespace {

struct EngineLanguage {
    Resources resources;
    EngineLanguage()
    {
        resources.startUp();
        setTheResources(&resources);
    }
};

EngineLanguage& engineLanguage()
{
    static EngineLanguage l;
    return l;
}

// Fifteen rows of an engine of 100 to 660 rad/s (about 950 to 6,300 rpm).
VeDrivetrain fullTable()
{
    VeDrivetrain d;
    d.engine.table[0].tableLen = 15;
    for (int i = 0; i < 15; ++i) {
        const float speed = 100.0f + 40.0f * i, power = 200000.0f + 60000.0f * i;
        d.engine.table[0].rows[i][0] = speed;
        d.engine.table[0].rows[i][1] = power;
        d.engine.table[0].rows[i][2] = power / speed;
    }
    return d;
}

void BM_EngineTableApplied(benchmark::State& state)
{
    engineLanguage();
    MessageRecorder messages;
    CDrivetrainDlg dialog(fullTable(), "Car");
    dialog.show();
    CEditGrid* grid = dialog.grid();
    int round = 0;
    for (auto _ : state) {
        // A power typed into the middle row each time, so that every Apply has work to do.
        grid->setTextMatrix(8, 1, QString::number(60 + (round++ % 2)));
        if (!dialog.apply())
            break;
        const QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    if (!messages.shown().empty())
        state.SkipWithError(messages.lastText().c_str());
}
BENCHMARK(BM_EngineTableApplied)->Unit(benchmark::kMillisecond);

// The plain table filled again each time, at the drivetrain dialog's size.
void BM_PlainTableFilled(benchmark::State& state)
{
    engineLanguage();
    const VeDrivetrain record = fullTable();
    QSize dialogSize;
    {
        CDrivetrainDlg dialog(record, "Car");
        dialog.show();
        dialogSize = dialog.size();
    }
    QTableWidget table(15, 3);
    table.resize(dialogSize);
    table.show();
    for (auto _ : state) {
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QString::asprintf("%10.2f", record.engine.table[0].rows[r][c])));
        const QPixmap picture = table.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_PlainTableFilled)->Unit(benchmark::kMillisecond);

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
