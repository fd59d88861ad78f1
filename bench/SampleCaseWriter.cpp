// Writes a case file for the benchmarks: the given numbers of vehicles and humans, taken from the
// shipped generic database in turn. Usage: veldra_sample_case <case path> <vehicles> <humans>
#include "app/CVELDRADoc.h"
#include "foundation/Configuration.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <case path> <vehicles> <humans>\n", argv[0]);
        return 2;
    }
    const int vehicleCount = std::atoi(argv[2]);
    const int humanCount = std::atoi(argv[3]);
    static Resources resources;
    if (resources.startUp() != kStartUpOk)
        return 1;
    setTheResources(&resources);
    thePathMgr().init(PathMgr::ModeAutomatic);
    initKitClasses();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    registerEnvironmentSection();

    CVELDRADoc document(nullptr, nullptr);
    VdbCatalog* catalog = theVdbCatalog();
    CaseFile& file = document.caseFile();
    auto* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* humans = file.sectionAs<HumanManager>(CaseSection::Humans);
    if (!catalog || catalog->vehicles().empty() || catalog->humans().empty() || !vehicles || !humans) {
        std::fprintf(stderr, "the generic database is missing\n");
        return 1;
    }
    for (int i = 0; i < vehicleCount; ++i) {
        const VdbVehicleSummary& summary = catalog->vehicles()[static_cast<size_t>(i) % catalog->vehicles().size()];
        catalog->setSelectedType(summary.info.description.Type);
        catalog->setSelectedMake(summary.info.description.Make);
        catalog->setSelectedModel(summary.info.description.Model);
        catalog->setSelectedYear(summary.info.description.Year);
        catalog->setSelectedStyle(summary.info.description.Style);
        catalog->setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
        std::unique_ptr<VehicleNode> vehicle = catalog->loadSelectedVehicle(&file);
        if (!vehicle)
            return 1;
        vehicle->setName(("Vehicle " + std::to_string(i + 1)).c_str());
        vehicles->addNode(vehicle.release());
    }
    for (int i = 0; i < humanCount; ++i) {
        const VdbHumanSummary& summary = catalog->humans()[static_cast<size_t>(i) % catalog->humans().size()];
        std::unique_ptr<HumanNode> human = catalog->loadHumanByInfo(summary.info);
        if (!human)
            return 1;
        std::snprintf(human->info.name, sizeof human->info.name, "Human %d", i + 1);
        humans->addNode(human.release());
    }
    return document.saveCaseTo(argv[1], "Benchmark case") ? 0 : 1;
}
