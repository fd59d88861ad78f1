#pragma once
// The vehicle editor's tests: database files of a few vehicles in a folder of the test's own,
// indexed as the program's catalogue, with the shipped language texts.
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vehicleeditortest {

using ShippedTexts = testsupport::ShippedLanguage;

struct DatabaseVehicle {
    int32_t type;
    const char *make, *model, *year, *style;
    const char* name;  // empty: the make and model
    int32_t axles, driver, engine, drive;
};

inline std::unique_ptr<VehicleNode> databaseVehicle(const DatabaseVehicle& v)
{
    auto vehicle = std::make_unique<VehicleNode>(false);
    VeDescription& d = vehicle->info.description;
    d.Type = v.type;
    std::snprintf(d.Make, sizeof d.Make, "%s", v.make);
    std::snprintf(d.Model, sizeof d.Model, "%s", v.model);
    std::snprintf(d.Year, sizeof d.Year, "%s", v.year);
    std::snprintf(d.Style, sizeof d.Style, "%s", v.style);
    std::snprintf(d.VerNum, sizeof d.VerNum, "v-%s %s", v.make, v.model);
    const std::string name = v.name && *v.name ? v.name : std::string(v.make) + " " + v.model;
    vehicle->setName(name.c_str());
    vehicle->info.NumAxles = v.axles;
    vehicle->info.DriverSide = v.driver;
    vehicle->info.EngineLocation = v.engine;
    vehicle->info.DriveAxle = v.drive;
    return vehicle;
}

// A database folder of the test's own, made the folder table's database folder.
class DatabaseFolder {
public:
    DatabaseFolder()
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        folderPath(DP_DB);
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_DB, path(), perUser);
    }
    ~DatabaseFolder()
    {
        if (VdbCatalog* catalog = theVdbCatalog())
            catalog->clear();
        thePathMgr().init(PathMgr::ModeClassic);
    }

    std::string path() const { return dir.path() + "/"; }
    std::string file(const std::string& name) const { return path() + name; }

    // Writes a database file holding the vehicles.
    bool write(const std::string& name, const std::vector<DatabaseVehicle>& vehicles)
    {
        CaseFile database(true);
        auto* list = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
        if (!list)
            return false;
        for (const DatabaseVehicle& v : vehicles)
            list->addNode(databaseVehicle(v), 0);
        return database.saveAs(file(name), "Test database " + name);
    }
    // The program's catalogue made from the folder, "generic.DB" as the generic database.
    bool index() { return createDatabaseCatalog(0, file("generic.DB")); }

    TempDir dir;
    ShippedTexts language;
};

}  // namespace vehicleeditortest
