// Opening the MORDEX options dialog, the largest of the calculation-method option dialogs,
// beside a bare QDialog with the same controls (ten captions and edit boxes, four check boxes,
// four radio buttons in a group, three group boxes, a defaults button, OK and Cancel), measured
// in the same run on the offscreen platform, each laid out to its size. Goal: within 2 times the
// bare reference.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/methods/CMethodOptionsDlg.h"
#include "foundation/Resources.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstring>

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

void BM_MordexOptionsDialogOpen(benchmark::State& state)
{
    language();
    CalcNode event(nullptr);
    std::strcpy(event.calcMethodName, "MORDEX");
    std::strcpy(event.eventName, "MORDEX, Junction");
    for (auto _ : state) {
        CMordexCalculationOptionsDlg dialog(event, 1.0f);
        benchmark::DoNotOptimize(dialog.sizeHint());
    }
}
BENCHMARK(BM_MordexOptionsDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_BareDialogOfTheSameControls(benchmark::State& state)
{
    language();
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* top = new QHBoxLayout;
        layout->addLayout(top);
        auto* checks = new QGroupBox(QStringLiteral("Program Options :"));
        auto* checkColumn = new QVBoxLayout(checks);
        for (int i = 0; i < 4; ++i)
            checkColumn->addWidget(new QCheckBox(QStringLiteral("Option %1").arg(i)));
        top->addWidget(checks);
        auto* basis = new QGroupBox;
        auto* basisColumn = new QVBoxLayout(basis);
        basisColumn->addWidget(new QLabel(QStringLiteral("Separation Velocity Basis :")));
        auto* group = new QButtonGroup(&dialog);
        for (int i = 0; i < 4; ++i) {
            auto* button = new QRadioButton(QStringLiteral("Basis %1").arg(i));
            group->addButton(button, i);
            basisColumn->addWidget(button);
        }
        top->addWidget(basis);
        auto* numbers = new QHBoxLayout;
        layout->addLayout(numbers);
        for (int section = 0; section < 2; ++section) {
            auto* box = new QGroupBox(QStringLiteral("Section %1 :").arg(section));
            auto* grid = new QGridLayout(box);
            for (int row = 0; row < 5; ++row) {
                grid->addWidget(new QLabel(QStringLiteral("Value %1 (%/100) :").arg(row)), row, 0);
                auto* edit = new QLineEdit(QStringLiteral("0.150"));
                grid->addWidget(edit, row, 1);
            }
            numbers->addWidget(box);
        }
        layout->addWidget(new QPushButton(QStringLiteral("Apply Defaults")));
        layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        benchmark::DoNotOptimize(dialog.sizeHint());
    }
}
BENCHMARK(BM_BareDialogOfTheSameControls)->Unit(benchmark::kMicrosecond);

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
