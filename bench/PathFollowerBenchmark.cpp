// OK of the driver-controls sheet with the path follower on, for an event of 20 vehicles whose
// positions are set on a curve, all following their paths: the sheet built, the path-follower page
// shown, every sub-page stored on OK, the working copy written back and the event's path display
// rebuilt (20 tubes), beside the bare rebuild of the same path display, in the same run on the
// offscreen platform. Goal: within 1.5 times the bare rebuild.
// The machine is shared: run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/EventSceneHost.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include "kits/display/OverlayKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoGroup.h>
#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cmath>
#include <memory>

namespace {

constexpr int kVehicles = 20;

class ActiveViewHost : public EventSceneHost {
public:
    bool hasActiveView() const override { return true; }
};

struct PathSetup {
    Resources resources;
    MessageRecorder messages;
    ActiveViewHost host;
    std::unique_ptr<CaseFile> caseFile;
    CalcNode* event = nullptr;
    std::vector<VehicleNode*> cars;

    PathSetup()
    {
        resources.startUp();
        setTheResources(&resources);
        setEventSceneHost(&host);
        registerVehicleSection();
        registerEventSection();
        caseFile = std::make_unique<CaseFile>();
        auto* events = caseFile->sectionAs<CalcManager>(CaseSection::Events);
        auto* vehicles = caseFile->sectionAs<VehicleManager>(CaseSection::Vehicles);
        event = new CalcNode(events);
        events->addEvent(event);
        for (int offset : {116, 132, 136})
            event->header.setWord(offset, 1);
        event->info.showPath.showCurvedPath = 1;
        event->info.numVehicles = kVehicles;
        for (int i = 0; i < kVehicles; ++i) {
            auto* car = new VehicleNode(false);
            car->setName(("Car " + std::to_string(i)).c_str());
            car->info.NumAxles = 2;
            car->info.DriverSide = 1;
            const int32_t id = vehicles->allocateId();
            vehicles->addNode(car, id);
            cars.push_back(car);
            event->info.vehicleIds[i] = id;
            auto node = std::make_unique<CaVeDataNode>();
            CaVeDataNode& data = *node;
            event->vehicleData.add(std::move(node), id);
            data.records.driver.pathFollower.usePathFollower = 1;
            // Three positions on an arc, one arc per vehicle.
            const int stages[3] = {0, 3, 7};
            for (int k = 0; k < 3; ++k) {
                PosVel& p = data.records.positions[stages[k]];
                p.isUsed = 1;
                p.xPos = -600.0f + 600.0f * k;
                p.yPos = 300.0f * i + (k == 1 ? 150.0f : 0.0f);
                p.zPos = -20.0f;
            }
        }
        event->InitVehicleNodeCopies();
        event->buildPathSplines();
        // Three nodes (material, points, faces) per tube.
        auto* contents = static_cast<SoGroup*>(event->pathSplineOverlay()->getPart("okContents", TRUE));
        tubes = contents->getNumChildren() / 3;
    }
    int tubes = 0;
};

PathSetup& pathSetup()
{
    static PathSetup s;
    return s;
}

void BM_PathFollowerSheetOkWithPathRebuild(benchmark::State& state)
{
    PathSetup& s = pathSetup();
    if (s.tubes != kVehicles)
        state.SkipWithError("the path display holds another number of tubes");
    CalcNode& event = *s.event;
    CaVeDataNode* data = event.vehicleData.vehicleAt(0);
    for (auto _ : state) {
        CaDriverControls copy = data->records.driver;
        CDriverControlsSheet sheet(event, *s.cars[0], copy);
        auto* page = sheet.pageOf(driver::Page::PathFollower);
        sheet.setActivePage(sheet.tabs()->indexOf(page));
        sheet.accept();
        if (sheet.result() != QDialog::Accepted)
            state.SkipWithError("the sheet refused OK");
        data->records.driver = copy;
        event.buildPathSplines();
    }
}
BENCHMARK(BM_PathFollowerSheetOkWithPathRebuild)->Unit(benchmark::kMillisecond);

void BM_BarePathSplines(benchmark::State& state)
{
    PathSetup& s = pathSetup();
    for (auto _ : state)
        s.event->buildPathSplines();
}
BENCHMARK(BM_BarePathSplines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SoDB::init();
    initKitClasses();
    createGlobalFields();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
