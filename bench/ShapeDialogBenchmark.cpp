// The shape dialog's refresh while an object is dragged (one setTranslation and one setRotation
// per sensor call: six values converted, formatted by their entries and written into six fields),
// beside formatting the same six numbers into six bare line edits.
//   DialogRefresh: the Cone Editor's setTranslation and setRotation.
//   BareFields: six numbers written with "%7.2f" into six QLineEdits.
//   Goal: DialogRefresh within 1.5 x BareFields.
// The machine is shared: run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "editor3d/dialogs/ShapeEditorDialog.h"
#include "foundation/tests/ShippedLanguage.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

void DialogRefresh(benchmark::State& state)
{
    testsupport::ShippedLanguage language;
    theConfiguration()->currentMode = 2;
    editor3d::ShapeEditorDialog dialog(editor3d::ShapeMember::Cone, nullptr, nullptr);
    dialog.show();
    float step = 0;
    for (auto _ : state) {
        step += 1;
        dialog.setTranslation(step, -2 * step, 12);
        dialog.setRotation(0.001f * step, 0.2f, -0.3f);
    }
    benchmark::DoNotOptimize(dialog.edit(editor3d::ShapeField::X)->text());
}
BENCHMARK(DialogRefresh)->Unit(benchmark::kMicrosecond);

void BareFields(benchmark::State& state)
{
    QWidget window;
    std::array<QLineEdit*, 6> edits{};
    for (QLineEdit*& edit : edits)
        edit = new QLineEdit(&window);
    window.show();
    float step = 0;
    for (auto _ : state) {
        step += 1;
        // The same six values in display units (feet and degrees).
        const float values[6] = {step / 12, -2 * step / 12, 1, 0.001f * step * 57.29578f, 0.2f * 57.29578f,
                                 -0.3f * 57.29578f};
        for (int i = 0; i < 6; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%7.2f", values[i]);
            edits[i]->setText(QString::fromLatin1(text).trimmed());
        }
    }
    benchmark::DoNotOptimize(edits[0]->text());
}
BENCHMARK(BareFields)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
