// The variable output window's first screen for 100,001 rows x 50 variables (two vehicles, 25
// kinematic variables each, a row every 0.1 ms over 10 s): from making the window to its first
// picture, beside a bare QTableView of the same size over a model that returns the same numbers
// already worked out, in the same run. Each side is made once untimed first (fonts and styles
// loaded), and its fastest round counts: the "vs_plain" counter is the window's fastest time over
// the bare view's; the goal is 1.5 or less.
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowKinds.h"
#include "results/VariableValues.h"
#include "results/tests/ResultsTestSupport.h"
#include "results/windows/CVariableOutputReportDlg.h"
#include "results/windows/ResultWindowHost.h"
#include "results/windows/ResultWindowRegistry.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace resultstest;

namespace {

constexpr int kVariablesPerVehicle = 25;
constexpr float kInterval = 0.0001f;

double firstScreenSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The main view as the window sees it: its lists and titles, and the case's result-window list.
class FirstScreenHost : public ResultWindowHost {
public:
    explicit FirstScreenHost(PlaybackManager* manager) : manager_(manager) {}
    ResultWindowRegistry& resultWindows() override { return registry_; }
    ResultWindowTitles& resultWindowTitles() override { return titles_; }
    PlaybackManager* playbackManager() override { return manager_; }
    bool caseLoading() const override { return false; }
    void resultWindowActivated(int32_t) override {}
    void resultWindowClosed(int32_t) override {}
    QWidget* resultWindowParent() override { return nullptr; }

private:
    PlaybackManager* manager_;
    ResultWindowRegistry registry_;
    ResultWindowTitles titles_;
};

struct FirstScreenCase {
    FirstScreenCase()
    {
        c.vehicles()->addNode(settledVehicle("Truck two", kVehicle2), kVehicle2);
        CaVeDataNode* second = &joinEvent(*c.event, kVehicle2);
        for (int k = 0; k <= 1000; ++k) {
            const float t = 0.01f * float(k);
            c.vehicle->outputTrack.append(vehicleStep(t, 3.0f * t));
            second->outputTrack.append(vehicleStep(t, 30.0f - 2.0f * t));
        }
        c.caseFile->timing().frameInterval = kInterval;
        for (int v = 0; v < kVariablesPerVehicle; ++v) {
            c.event->variableList.addVariable(c.event, c.vehicle, {0, v});
            c.event->variableList.addVariable(c.event, second, {0, v});
        }
    }
    ShippedLanguage language;
    FakeHost resultsHost;
    FixtureCase c;
};

FirstScreenCase& firstScreenCase()
{
    static FirstScreenCase instance;
    return instance;
}

// The bare model: the numbers worked out beforehand, printed when asked for.
class PlainNumbersModel : public QAbstractTableModel {
public:
    PlainNumbersModel(int rows, int columns, std::vector<double> values)
        : rows_(rows), columns_(columns), values_(std::move(values))
    {
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return QString::number(values_[size_t(index.row()) * size_t(columns_) + size_t(index.column())], 'f', 3);
    }

private:
    int rows_;
    int columns_;
    std::vector<double> values_;
};

double plainFirstScreen = 0.0;

void BM_BareTableViewFirstScreen(benchmark::State& state)
{
    FirstScreenCase& e = firstScreenCase();
    const PlVariableList& variables = e.c.event->variableList;
    const float end = e.c.event->getEndTime();
    const int rows = int(end / kInterval + 0.5f) + 1;
    const int columns = variables.count() + 1;
    // Only the rows a first screen can show need numbers; the rest stay 0.
    std::vector<double> values(size_t(rows) * size_t(columns), 0.0);
    for (int r = 0; r < std::min(rows, 200); ++r) {
        const float t = float(r) * kInterval;
        values[size_t(r) * size_t(columns)] = t;
        for (int c = 1; c < columns; ++c)
            values[size_t(r) * size_t(columns) + size_t(c)] =
                varout::convert(variables.at(c - 1), variables.at(c - 1).valueAt(t), 1);
    }
    PlainNumbersModel model(rows, columns, std::move(values));
    auto firstScreen = [&model] {
        const auto start = std::chrono::steady_clock::now();
        QTableView view;
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.resize(800, 600);
        view.show();
        const QPixmap picture = view.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        return firstScreenSecondsSince(start);
    };
    firstScreen();
    double fastest = 1e9;
    for (auto _ : state)
        fastest = std::min(fastest, firstScreen());
    plainFirstScreen = fastest;
    state.counters["rows"] = rows;
    state.counters["fastest_ms"] = fastest * 1000.0;
}
BENCHMARK(BM_BareTableViewFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VariableOutputWindowFirstScreen(benchmark::State& state)
{
    FirstScreenCase& e = firstScreenCase();
    FirstScreenHost host(e.c.manager);
    int rows = 0;
    // One window made, pictured and closed; the time from making it to its picture.
    auto firstScreen = [&]() -> double {
        auto node = std::make_unique<PreviewNode>(e.c.manager, 16, e.c.event->id());
        PlayPrevNode* added = node.get();
        if (e.c.manager->addResultNode(std::move(node)) == 0)
            return -1.0;
        const auto start = std::chrono::steady_clock::now();
        auto* window = new CVariableOutputReportDlg(host, *added, e.c.event, *newWindowPlace(16, e.c.event),
                                                    "Variable Output-Crash", false);
        window->resize(800, 600);
        const QPixmap picture = window->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        const double seconds = firstScreenSecondsSince(start);
        rows = window->findChild<QTableView*>()->model()->rowCount();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seconds;
    };
    if (firstScreen() < 0) {
        state.SkipWithError("no result-window node");
        return;
    }
    double fastest = 1e9;
    for (auto _ : state)
        fastest = std::min(fastest, firstScreen());
    state.counters["rows"] = rows;
    state.counters["fastest_ms"] = fastest * 1000.0;
    if (plainFirstScreen > 0)
        state.counters["vs_plain"] = fastest / plainFirstScreen;
}
BENCHMARK(BM_VariableOutputWindowFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
