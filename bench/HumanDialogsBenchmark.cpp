// The body-data and human information dialogs opened and closed, each beside a plain QDialog of
// the same rows (labels, edit boxes, lists, sliders and radio buttons made and shown the same
// way), measured in the same run on the offscreen platform. Goal: each within 2 times its plain
// reference.
#include "editors/human/dialogs/CHuInfoDlg.h"
#include "editors/human/dialogs/HuGebodDlg.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <clocale>

namespace {

// State shared by the benchmarks. It is built in place and not copied, because setTheResources is
// given the address of its own member.
struct Setting {
    Resources resources;
    HumanManager humans;
    VdbCatalog catalog;
    Setting()
    {
        resources.startUp();
        setTheResources(&resources);
        VdbSet set;
        // Three entries that differ only in their key bits: 4357, 4358 and 2593.
        for (int32_t key : {1 | 4 | 256 | 4096, 2 | 4 | 256 | 4096, 1 | 32 | 512 | 2048}) {
            VdbHumanSummary s;
            s.keyBits = key;
            set.humans.push_back(s);
        }
        catalog.merge(set, false);
    }
};

// Built at the first call, not at program load, so that main has already made the QApplication and
// set the locale. Callers ask for it before their timed loop, which keeps the loading out of the
// figures.
Setting& setting()
{
    static Setting s;
    return s;
}

// show() does not wait for the user as exec() would, so the pending events are delivered here to
// bring layout and painting into the measured time. The dialog lives on the caller's stack; its
// destruction at the end of each iteration is timed as well.
void openAndClose(QDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    dialog.close();
}

void BM_BodyDataDialog(benchmark::State& state)
{
    Setting& s = setting();
    HumanNode human(true, false);
    HuGebodDlg::Setup setup;
    setup.humans = &s.humans;
    for (auto _ : state) {
        HuGebodDlg dialog(setup, human);
        openAndClose(dialog);
    }
}
// The iteration count is fixed, so a dialog and its plain reference are opened equally often.
BENCHMARK(BM_BodyDataDialog)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfTheBodyDataRows(benchmark::State& state)
{
    // The result is not needed, but the call gives this reference the same loaded resources when a
    // filter selects it alone.
    setting();
    for (auto _ : state) {
        // The layouts hand their widgets to the dialog as parent, so everything made with new
        // below is freed with it in each iteration.
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* top = new QGridLayout;
        layout->addLayout(top);
        top->addWidget(new QLabel(QStringLiteral("Human Name :")), 0, 0);
        top->addWidget(new QLineEdit(QStringLiteral("Untitled Human")), 0, 1);
        for (int r = 1; r <= 3; ++r) {
            top->addWidget(new QLabel(QStringLiteral("List :")), r, 0);
            auto* list = new QComboBox;
            // The first list gets 10 items and the other two 4 each, 18 in all.
            for (int i = 0; i < (r == 1 ? 10 : 4); ++i)
                list->addItem(QStringLiteral("Item %1").arg(i));
            top->addWidget(list, r, 1);
        }
        auto* grid = new QGridLayout;
        layout->addLayout(grid);
        for (int r = 0; r < 3; ++r) {
            grid->addWidget(new QLabel(QStringLiteral("Weight (lb) :")), r, 0);
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setRange(200, 2615);
            grid->addWidget(slider, r, 1);
            grid->addWidget(new QLineEdit(QStringLiteral("130.0")), r, 2);
            grid->addWidget(new QRadioButton(QStringLiteral("%-tile")), r, 3);
            grid->addWidget(new QRadioButton(QStringLiteral("lb")), r, 4);
        }
        // This layout has no parent yet; its widgets pass to the dialog only at the addLayout
        // below.
        auto* file = new QHBoxLayout;
        file->addWidget(new QLabel(QStringLiteral("File Name :")));
        file->addWidget(new QLineEdit);
        file->addWidget(new QPushButton(QStringLiteral("Select ...")));
        layout->addLayout(file);
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        layout->addWidget(new QPushButton(QStringLiteral("Cancel")));
        openAndClose(dialog);
    }
}
BENCHMARK(BM_PlainDialogOfTheBodyDataRows)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_HumanInfoDialog(benchmark::State& state)
{
    Setting& s = setting();
    HuInfo info;
    for (auto _ : state) {
        CHuInfoDlg dialog(info, &s.catalog, &s.humans, 0, true);
        openAndClose(dialog);
    }
}
BENCHMARK(BM_HumanInfoDialog)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfTheInfoRows(benchmark::State& state)
{
    setting();
    for (auto _ : state) {
        QDialog dialog;
        auto* form = new QFormLayout(&dialog);
        form->addRow(new QLabel(QStringLiteral("Human Name :")), new QLineEdit(QStringLiteral("Untitled Human")));
        for (int r = 0; r < 5; ++r) {
            auto* list = new QComboBox;
            // 10 items in the first list and 2 in each of the other four, again 18.
            for (int i = 0; i < (r == 0 ? 10 : 2); ++i)
                list->addItem(QStringLiteral("Item %1").arg(i));
            form->addRow(new QLabel(QStringLiteral("List :")), list);
        }
        form->addRow(new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("Cancel")));
        openAndClose(dialog);
    }
}
BENCHMARK(BM_PlainDialogOfTheInfoRows)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On Unix the QApplication constructor adopts the user's locale, so the decimal point is
    // restored after it; set earlier, this would be overwritten.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
