// The brake torque model over all ten brake types beside a plain inline loop of the S-cam
// formulas (goal: within 2 times per call), and opening and closing the brake assembly dialog
// beside a bare QDialog of seven slider and edit rows (goal: within 2 times), measured in the same
// run on the offscreen platform. The vehicle's brake system dialog, then its anti-lock
// controller's, beside a bare QDialog of six slider and edit rows (goal: within 2 times).
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/CABSSystemDlg.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/CBrakeSystemPreasureDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cmath>

namespace {

struct BrakeBenchLanguage {
    Resources resources;
    BrakeBenchLanguage()
    {
        resources.startUp();
        setTheResources(&resources);
    }
};

BrakeBenchLanguage& brakeBenchLanguage()
{
    static BrakeBenchLanguage l;
    return l;
}

void BM_BrakeModelAllTypes(benchmark::State& state)
{
    VeBrakes records[kBrakeTypeCount];
    for (int t = 0; t < kBrakeTypeCount; ++t)
        records[t] = baseBrakeRecord(t);
    float temperature = 68;
    for (auto _ : state) {
        for (const VeBrakes& b : records) {
            float pushOut = 0, factor = 0, actuation = 0;
            benchmark::DoNotOptimize(brakeTorqueModel(b, temperature, temperature, 0, pushOut, factor, actuation, 0));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBrakeTypeCount);
}
BENCHMARK(BM_BrakeModelAllTypes)->Iterations(100000);

// The S-cam formulas written out in one inline loop: two pivoted shoes, the friction from the
// first two table points, the stroke factor at zero stroke.
void BM_InlineSCamFormulas(benchmark::State& state)
{
    const VeBrakes b = baseBrakeRecord(kBrakeSCam);
    const float* d1 = b.data[1].var;
    const float* d0 = b.data[0].var;
    float temperature = 68;
    for (auto _ : state) {
        for (int i = 0; i < kBrakeTypeCount; ++i) {
            benchmark::DoNotOptimize(temperature);
            const float* t = b.frictionTempData.var[0];
            const float* f = b.frictionTempData.var[1];
            const float mu = f[0] + (f[1] - f[0]) * (temperature - t[0]) / (t[1] - t[0]);
            const float r = d1[4] * 0.5f;
            float shoes = 0;
            for (int shoe = 0; shoe < 2; ++shoe) {
                const float arc = d1[shoe ? 9 : 6], start = d1[shoe ? 10 : 7];
                const float psi = arc + 2 * start;
                const float ar = d1[12] / r;
                const float g = ar * (arc - std::sin(arc) * std::cos(psi)) / (4 * std::sin(arc * 0.5f) * std::sin(psi * 0.5f));
                const float h = mu * (1 + ar * std::cos(arc * 0.5f) * std::cos(psi * 0.5f));
                shoes += mu * (d1[13] / r) / (shoe ? g + h : g - h);
            }
            const float stroke = (d0[15] - 0) / d0[15] * (1 - d0[14]) + d0[14];
            const float actuation = d1[22] * d1[2] * d1[24] / d1[25] * 0.5f * stroke;
            benchmark::DoNotOptimize(shoes * actuation * r);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBrakeTypeCount);
}
BENCHMARK(BM_InlineSCamFormulas)->Iterations(100000);

class BenchBrakeHost : public BrakeHost {
public:
    float caseTemperature() const override { return 68; }
    std::string statusText() const override { return std::string(); }
    void setStatusText(const std::string&) override {}
};

void BM_BrakeAssemblyOpenAndClose(benchmark::State& state)
{
    brakeBenchLanguage();
    MessageRecorder messages;
    BenchBrakeHost host;
    VehicleNode vehicle;
    vehicle.info.NumAxles = 2;
    vehicle.wheels[0][0].brake = baseBrakeRecord(kBrakeSCam);
    for (auto _ : state) {
        CBrakeAssemblyDlg dialog(host, vehicle.wheels[0][0].brake, vehicle, 0, 0);
        benchmark::DoNotOptimize(dialog.sizeHint());
        dialog.reject();
    }
    if (!messages.shown().empty())
        state.SkipWithError(messages.lastText().c_str());
}
BENCHMARK(BM_BrakeAssemblyOpenAndClose)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_BareDialogOfSevenSliderRows(benchmark::State& state)
{
    brakeBenchLanguage();
    for (auto _ : state) {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        for (int row = 0; row < 7; ++row) {
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 100000);
            slider->setValue(100 * row);
            auto* edit = new QLineEdit(QString::number(row * 1.5, 'f', 2));
            grid->addWidget(new QLabel(QStringLiteral("Time lag (sec) :")), row, 0);
            grid->addWidget(slider, row, 1);
            grid->addWidget(edit, row, 2);
        }
        grid->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), 7, 0, 1, 3);
        benchmark::DoNotOptimize(dialog.sizeHint());
        dialog.reject();
    }
}
BENCHMARK(BM_BareDialogOfSevenSliderRows)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_BrakeSystemThenControllerOpenAndClose(benchmark::State& state)
{
    brakeBenchLanguage();
    MessageRecorder messages;
    VehicleNode vehicle;
    vehicle.info.NumAxles = 3;
    vehicle.brakeSystem.hasABS = 1;
    for (auto _ : state) {
        CBrakeSystemPreasureDlg pressure(vehicle.brakeSystem, vehicle);
        benchmark::DoNotOptimize(pressure.sizeHint());
        VeBrakeSystem copy = pressure.system();
        CABSSystemDlg controller(copy, vehicle);
        benchmark::DoNotOptimize(controller.sizeHint());
        controller.reject();
        pressure.reject();
    }
    if (!messages.shown().empty())
        state.SkipWithError(messages.lastText().c_str());
}
BENCHMARK(BM_BrakeSystemThenControllerOpenAndClose)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_BareDialogOfSixSliderRows(benchmark::State& state)
{
    brakeBenchLanguage();
    for (auto _ : state) {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        for (int row = 0; row < 6; ++row) {
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 100000);
            slider->setValue(100 * row);
            auto* edit = new QLineEdit(QString::number(row * 1.5, 'f', 2));
            grid->addWidget(new QLabel(QStringLiteral("Cycle rate (Hz) :")), row, 0);
            grid->addWidget(slider, row, 1);
            grid->addWidget(edit, row, 2);
        }
        grid->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), 6, 0, 1, 3);
        benchmark::DoNotOptimize(dialog.sizeHint());
        dialog.reject();
    }
}
BENCHMARK(BM_BareDialogOfSixSliderRows)->Iterations(100)->Unit(benchmark::kMicrosecond);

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
