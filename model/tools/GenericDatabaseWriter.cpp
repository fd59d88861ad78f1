// Writes the generic database from its readable description (resources-src/generic-db.txt):
//   veldra_generic_db <description> <database file>
// Tires, humans and vehicles are filled from a few dimensions each and stored with the
// program's own database writer.
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "model/DatabaseDescription.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <database file>\n", argv[0]);
        return 2;
    }
    try {
        // The handling summaries are worked out with a case's gravity, weights in pounds.
        ScopedGravity gravity;
        std::vector<DescriptionBlock> blocks = readDatabaseDescription(std::string(argv[1]));
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        CaseFile database(true);
        auto* humans = database.sectionAs<HumanManager>(CaseSection::Humans);
        auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
        auto* tireList = database.sectionAs<TireManager>(CaseSection::Tires);
        if (!humans || !vehicles || !tireList)
            throw std::runtime_error("the database sections are not available");

        std::map<std::string, VeTireInfo> tires;
        for (const DescriptionBlock& b : blocks)
            if (b.kind == "tire") {
                std::unique_ptr<TireNode> tire = makeDescribedTire(b);
                tires[b.text("name")] = *tire->record();
                tireList->addNode(std::move(tire), 0);
            }
        for (const DescriptionBlock& b : blocks) {
            if (b.kind == "human")
                humans->addNode(makeDescribedHuman(b), 0);
            else if (b.kind == "vehicle")
                vehicles->addNode(makeDescribedVehicle(b, tires, describedBrakeFigures), 0);
        }
        if (!database.saveAs(argv[2], "GENERIC DATABASE")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], e.what());
        return 1;
    }
    return 0;
}
