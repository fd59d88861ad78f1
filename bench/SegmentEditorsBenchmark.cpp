// The segment panel and the segment editors (inertias, injury tolerances, joint data, the joint
// properties' 36 fields) opened and closed, each beside a plain QDialog of the same rows (labels,
// edit boxes, lists, buttons and radio buttons made and shown the same way), measured in the same
// run on the offscreen platform. Goal: each within 2 times its plain reference.
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuInertiaDlg.h"
#include "editors/human/dialogs/HuJointDataDlg.h"
#include "editors/human/dialogs/HuJointPropertiesDlg.h"
#include "foundation/Resources.h"
#include "model/HumanNode.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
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

namespace {

struct Setting {
    Resources resources;
    HumanNode human{true, false};
    Setting()
    {
        resources.startUp();
        setTheResources(&resources);
        HuJointList& list = human.segments[5].jointList;
        list.count = 2;
        list.entry[0].joint = 4;
        list.entry[1].joint = 5;
    }
};

Setting& setting()
{
    static Setting s;
    return s;
}

void openAndClose(QDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    dialog.close();
}

// A plain dialog: a list (with items) when asked, rows of a label and edit boxes, buttons,
// radio buttons, then OK and Cancel.
void plainDialog(int rows, int columns, int listItems, int buttons, int radios)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    if (listItems > 0) {
        auto* list = new QComboBox;
        for (int i = 0; i < listItems; ++i)
            list->addItem(QStringLiteral("Joint %1").arg(i));
        layout->addWidget(list);
    }
    for (int r = 0; r < radios; ++r)
        layout->addWidget(new QRadioButton(QStringLiteral("Type %1").arg(r)));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int r = 0; r < rows; ++r) {
        grid->addWidget(new QLabel(QStringLiteral("Stop elasticity for + axis rotation (ft*lb/deg) :")), r, 0);
        for (int c = 0; c < columns; ++c)
            grid->addWidget(new QLineEdit(QStringLiteral("166.6667")), r, c + 1);
    }
    for (int b = 0; b < buttons; ++b)
        layout->addWidget(new QPushButton(QStringLiteral("Button %1...").arg(b)));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    layout->addWidget(new QPushButton(QStringLiteral("Cancel")));
    openAndClose(dialog);
}

void BM_SegmentPanel(benchmark::State& state)
{
    setting();
    const bool offered[4] = {true, true, true, true};
    for (auto _ : state) {
        CHumCGDlg panel(5, offered);
        openAndClose(panel);
    }
}
BENCHMARK(BM_SegmentPanel)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfThePanelButtons(benchmark::State& state)
{
    setting();
    for (auto _ : state)
        plainDialog(0, 0, 0, 4, 0);
}
BENCHMARK(BM_PlainDialogOfThePanelButtons)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_InertiaEditor(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state) {
        HuInertiaDlg dialog(s.human.segments[5], 5, "Driver", 386.4, 170);
        openAndClose(dialog);
    }
}
BENCHMARK(BM_InertiaEditor)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfTheInertiaRows(benchmark::State& state)
{
    setting();
    for (auto _ : state)
        plainDialog(6, 1, 0, 0, 0);
}
BENCHMARK(BM_PlainDialogOfTheInertiaRows)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_InjuryToleranceEditor(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state) {
        CHuInjuryToleranceDlg dialog(*s.human.injuryTolerance, "Driver");
        openAndClose(dialog);
    }
}
BENCHMARK(BM_InjuryToleranceEditor)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfTheToleranceRows(benchmark::State& state)
{
    setting();
    for (auto _ : state)
        plainDialog(9, 1, 0, 0, 0);
}
BENCHMARK(BM_PlainDialogOfTheToleranceRows)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_JointDataEditor(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state) {
        HuJointDataDlg dialog(s.human.segments[5].jointList, s.human.joints.get(), 5, "Driver");
        openAndClose(dialog);
    }
}
BENCHMARK(BM_JointDataEditor)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfTheJointDataRows(benchmark::State& state)
{
    setting();
    for (auto _ : state)
        plainDialog(3, 1, 2, 1, 0);
}
BENCHMARK(BM_PlainDialogOfTheJointDataRows)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_JointPropertiesEditor(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state) {
        HuJointPropertiesDlg dialog(s.human.joints.get(), 5, "Driver", "Joint 6");
        openAndClose(dialog);
    }
}
BENCHMARK(BM_JointPropertiesEditor)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_PlainDialogOfTheJointPropertiesRows(benchmark::State& state)
{
    setting();
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* type = new QHBoxLayout;
        type->addWidget(new QLabel(QStringLiteral("Joint Type : ")));
        type->addWidget(new QRadioButton(QStringLiteral("Ball and Socket")));
        type->addWidget(new QRadioButton(QStringLiteral("Hinge")));
        layout->addLayout(type);
        // Two groups of rows under column headings: ten rows and two.
        for (int rows : {10, 2}) {
            auto* group = new QGroupBox(QStringLiteral("Rotation About"));
            auto* grid = new QGridLayout(group);
            for (int c = 0; c < 3; ++c)
                grid->addWidget(new QLabel(QStringLiteral("i Axis")), 0, c + 1);
            for (int r = 1; r <= rows; ++r) {
                grid->addWidget(new QLabel(QStringLiteral("Stop elasticity for + axis rotation (ft*lb/deg) :")), r, 0);
                for (int c = 0; c < 3; ++c)
                    grid->addWidget(new QLineEdit(QStringLiteral("166.6667")), r, c + 1);
            }
            layout->addWidget(group);
        }
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        layout->addWidget(new QPushButton(QStringLiteral("Cancel")));
        openAndClose(dialog);
    }
}
BENCHMARK(BM_PlainDialogOfTheJointPropertiesRows)->Iterations(100)->Unit(benchmark::kMillisecond);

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
