// Opening the camber dialog on a full 15-row table (the grid filled, both graphs drawn: the
// dialog shown and painted into an image) beside a plain QTableWidget of 15 x 3 formatted cells
// shown and painted the same way, measured in the same run on the offscreen platform. Goal:
// within 2 times the plain table.
#include "editors/chassis/dialogs/CCamberDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <clocale>

namespace {

struct CamberLanguage {
    Resources resources;
    CamberLanguage()
    {
        resources.startUp();
        setTheResources(&resources);
    }
};

CamberLanguage& camberLanguage()
{
    static CamberLanguage l;
    return l;
}

VeCamber fullTable()
{
    VeCamber camber;
    for (int i = 0; i < VeCamber::kMaxRows; ++i) {
        camber.curve[i][0] = -7.0f + i;
        camber.curve[i][1] = 0.0017453f * static_cast<float>(i - 7);
        camber.curve[i][2] = 0.05f * static_cast<float>(i - 7);
    }
    return camber;
}

void BM_CamberDialogOpened(benchmark::State& state)
{
    camberLanguage();
    MessageRecorder messages;
    const VeCamber record = fullTable();
    for (auto _ : state) {
        CCamberDlg dialog(record, 0, 0);
        dialog.show();
        const QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        dialog.reject();
    }
    if (!messages.shown().empty())
        state.SkipWithError(messages.lastText().c_str());
}
BENCHMARK(BM_CamberDialogOpened)->Unit(benchmark::kMillisecond);

void BM_PlainTableOfFormattedCells(benchmark::State& state)
{
    camberLanguage();
    const VeCamber record = fullTable();
    for (auto _ : state) {
        QTableWidget table(15, 3);
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QString::asprintf("%8.2f", record.curve[r][c])));
        table.show();
        const QPixmap picture = table.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_PlainTableOfFormattedCells)->Unit(benchmark::kMillisecond);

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
