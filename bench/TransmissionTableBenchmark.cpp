// Opening the transmission dialog on a 12-gear record (the ratio grid filled, the shift lines
// drawn: the dialog shown and painted into an image) beside a plain QTableWidget of 13 x 2
// formatted cells shown and painted the same way, measured in the same run on the offscreen
// platform. Goal: within 2 times the plain table.
#include "editors/chassis/dialogs/CTransmissionDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <clocale>

namespace {

struct TransmissionLanguage {
    Resources resources;
    TransmissionLanguage()
    {
        resources.startUp();
        setTheResources(&resources);
    }
};

TransmissionLanguage& transmissionLanguage()
{
    static TransmissionLanguage l;
    return l;
}

// Twelve forward gears from 14.8 down to 0.73, reverse -13.
VeTransmissionData twelveGears()
{
    VeTransmissionData t;
    t.Type = 12;
    t.table[10][1] = -13.0f;
    for (int g = 1; g <= 12; ++g)
        t.table[10][g + 1] = 14.8f / (1.0f + 0.3f * static_cast<float>(g - 1) * static_cast<float>(g - 1) / 6.0f);
    return t;
}

void BM_TransmissionDialogOpened(benchmark::State& state)
{
    transmissionLanguage();
    MessageRecorder messages;
    const VeTransmissionData record = twelveGears();
    for (auto _ : state) {
        CTransmissionDlg dialog(record, "Truck");
        dialog.show();
        const QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        dialog.reject();
    }
    if (!messages.shown().empty())
        state.SkipWithError(messages.lastText().c_str());
}
BENCHMARK(BM_TransmissionDialogOpened)->Unit(benchmark::kMillisecond);

// The plain table at the transmission dialog's size.
void BM_PlainTableOfGearCells(benchmark::State& state)
{
    transmissionLanguage();
    const VeTransmissionData record = twelveGears();
    QSize dialogSize;
    {
        CTransmissionDlg dialog(record, "Truck");
        dialog.show();
        dialogSize = dialog.size();
    }
    for (auto _ : state) {
        QTableWidget table(13, 2);
        table.resize(dialogSize);
        for (int r = 0; r < 13; ++r) {
            table.setItem(r, 0, new QTableWidgetItem(QStringLiteral("Gear %1").arg(r)));
            table.setItem(r, 1, new QTableWidgetItem(QString::asprintf("%8.3f", record.table[10][r + 1])));
        }
        table.show();
        const QPixmap picture = table.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_PlainTableOfGearCells)->Unit(benchmark::kMillisecond);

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
