// Damaged copies of a user database of two vehicles read through the user database: nothing
// crashes, reading leaves the file as it is, and a file that cannot be read is neither replaced
// by a save nor by a deletion.
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "fuzz/tests/FuzzSupport.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/UserVehicleDatabase.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace fuzz;

VeDescription savedKey(const char* model)
{
    VeDescription key;
    key.Type = 1;
    std::snprintf(key.Make, sizeof key.Make, "Acme");
    std::snprintf(key.Model, sizeof key.Model, "%s", model);
    std::snprintf(key.Year, sizeof key.Year, "2001");
    std::snprintf(key.Style, sizeof key.Style, "Crew Cab");
    return key;
}

TEST(UserVehicleDatabaseFuzz, DamagedFilesAreReadWithoutHarmAndNeverReplacedWhenUnreadable)
{
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    TempDir dir;
    const std::string path = dir.file("user.DB");
    {
        CaseFile database(true);
        for (const char* model : {"Hauler", "Mover"}) {
            auto vehicle = std::make_unique<VehicleNode>(false);
            vehicle->info.description = savedKey(model);
            vehicle->setName(model);
            database.sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(std::move(vehicle));
        }
        ASSERT_TRUE(database.saveAs(path, UserVehicleDatabase::kTitle));
    }
    const Bytes good = fileBytes(path);
    MessageRecorder messages;
    VehicleNode toSave(false);
    MutationPlan plan;
    plan.seed = 66;
    plan.truncations = 200;
    plan.flips = 150;
    plan.words = 250;
    // The seek table and the vehicles' section directory.
    for (size_t at = 242; at < 330 && at < good.size(); at += 4)
        plan.hotSpots.push_back(at);
    int unreadable = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        UserVehicleDatabase database(path);
        const UserVehicleDatabase::Load state = database.load();
        EXPECT_EQ(fileBytes(path), m.bytes) << m.what;
        if (state == UserVehicleDatabase::Load::Loaded) {
            database.find(savedKey("Hauler"));
            return;
        }
        ++unreadable;
        EXPECT_EQ(state, UserVehicleDatabase::Load::Unreadable) << m.what;
        EXPECT_FALSE(database.write()) << m.what;
        UserVehicleDatabase saving(path);
        EXPECT_EQ(saveVehicleToUserDatabase(toSave, savedKey("Hauler"), [] { return true; }, saving),
                  UserDatabaseChange::Unreadable)
            << m.what;
        UserVehicleDatabase deleting(path);
        EXPECT_EQ(deleteVehicleFromUserDatabase(savedKey("Mover"), deleting), UserDatabaseChange::Unreadable)
            << m.what;
        EXPECT_EQ(fileBytes(path), m.bytes) << m.what;
    });
    EXPECT_GT(unreadable, 0);
}

}  // namespace
