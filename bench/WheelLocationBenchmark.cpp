// Open and OK of the wheel location dialog in the total-mass basis on a three-axle vehicle (the
// basis offset computed at open, the checks and the offset solved for the new positions at OK),
// beside a bare QDialog with three captions and edit boxes whose texts are read back at OK,
// measured in the same run on the offscreen platform. Goal: within 2 times the bare reference.
#include "editors/chassis/dialogs/CWheelLocationDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <clocale>

namespace {

struct Language {
    Resources resources;
    Language()
    {
        resources.startUp();
        setTheResources(&resources);
    }
};

Language& language()
{
    static Language l;
    return l;
}

// A three-axle truck: wheels 40 in either side of the centre line, unsprung masses that move the
// total-mass centre of gravity away from the sprung one.
VehicleNode& truck()
{
    static VehicleNode vehicle;
    static bool made = false;
    if (!made) {
        vehicle.info.NumAxles = 3;
        vehicle.inertialData.mass = 60.0f;
        const float xs[3] = {120.0f, -80.0f, -130.0f};
        for (int axle = 0; axle < 3; ++axle) {
            for (int side = 0; side < 2; ++side) {
                VeWheelInfo& wheel = vehicle.wheels[axle][side];
                wheel.location.loc[0] = xs[axle];
                wheel.location.loc[1] = side == 0 ? 40.0f : -40.0f;
                wheel.location.loc[2] = 20.0f;
                wheel.tire.physical.mass = 0.4f;
                wheel.suspension.inertias.mass = 2.0f;
            }
        }
        made = true;
    }
    return vehicle;
}

void BM_WheelLocationOpenAndOk(benchmark::State& state)
{
    language();
    MessageRecorder messages;
    VehicleNode& vehicle = truck();
    int turn = 0;
    for (auto _ : state) {
        // x moved a little forward, then back, so OK solves the offset for moved wheels.
        const int axle = turn % 3;
        CWheelLocationDlg dialog(vehicle, axle, 0, 386.088f, 1, 1);
        benchmark::DoNotOptimize(dialog.sizeHint());
        QLineEdit* x = dialog.control<QLineEdit>(CWheelLocationDlg::IDC_X);
        x->setText(QString::number(x->text().toDouble() + ((turn / 3) % 2 ? -0.05 : 0.05), 'f', 2));
        dialog.accept();
        if (dialog.result() != QDialog::Accepted)
            state.SkipWithError("OK refused");
        ++turn;
    }
    if (!messages.shown().empty())
        state.SkipWithError(messages.lastText().c_str());
}
BENCHMARK(BM_WheelLocationOpenAndOk)->Unit(benchmark::kMicrosecond);

void BM_BareDialogOfThreeEdits(benchmark::State& state)
{
    language();
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QFormLayout(&dialog);
        QLineEdit* edits[3];
        const char* names[3] = {"Coordinates (ft) - x :", "y :", "z :"};
        for (int c = 0; c < 3; ++c) {
            edits[c] = new QLineEdit(QString::number(10.0 * c, 'f', 2));
            layout->addRow(new QLabel(QString::fromLatin1(names[c])), edits[c]);
        }
        layout->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        benchmark::DoNotOptimize(dialog.sizeHint());
        double sum = 0;
        for (QLineEdit* edit : edits)
            sum += edit->text().toDouble();
        benchmark::DoNotOptimize(sum);
        dialog.accept();
    }
}
BENCHMARK(BM_BareDialogOfThreeEdits)->Unit(benchmark::kMicrosecond);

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
