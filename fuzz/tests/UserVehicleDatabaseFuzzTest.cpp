// The vehicle editor's files: damaged copies of a user database of two vehicles read through the
// user database (nothing crashes, reading leaves the file as it is, and a file that cannot be
// read is neither replaced by a save nor by a deletion); damaged settings files, whose crush
// stiffness view always comes out as one of the two views.
#include "editors/vehicle/CrushStiffnessRules.h"
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/Configuration.h"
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

// Builds the key used both for the stored vehicles and for the later find, save and delete calls.
// Only the model varies, so savedKey("Hauler") matches the first vehicle written.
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

// Saves one good database, then puts each damaged copy at the same path and loads it. A copy that
// loads is only searched; one that doesn't must refuse a direct write, a save and a deletion.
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
            // The manager takes ownership here, so the description and name have to be set first.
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
        // Checked straight after loading, so a change made by load itself is not mistaken for one
        // made by the later write, save or delete.
        EXPECT_EQ(fileBytes(path), m.bytes) << m.what;
        if (state == UserVehicleDatabase::Load::Loaded) {
            // The result is ignored: damage may have altered the key, so the search only has to
            // finish.
            database.find(savedKey("Hauler"));
            return;
        }
        ++unreadable;
        EXPECT_EQ(state, UserVehicleDatabase::Load::Unreadable) << m.what;
        EXPECT_FALSE(database.write()) << m.what;
        UserVehicleDatabase saving(path);
        // The callback always answers true, so it can't be what stops the save. Saving and
        // deleting each get a new database object, independent of the load above.
        EXPECT_EQ(saveVehicleToUserDatabase(toSave, savedKey("Hauler"), [] { return true; }, saving),
                  UserDatabaseChange::Unreadable)
            << m.what;
        UserVehicleDatabase deleting(path);
        EXPECT_EQ(deleteVehicleFromUserDatabase(savedKey("Mover"), deleting), UserDatabaseChange::Unreadable)
            << m.what;
        EXPECT_EQ(fileBytes(path), m.bytes) << m.what;
    });
    // Without at least one unreadable copy, the refusal checks above would never have run.
    EXPECT_GT(unreadable, 0);
}

TEST(UserVehicleDatabaseFuzz, DamagedSettingsGiveOneOfTheTwoStiffnessViews)
{
    MessageRecorder messages;
    // Serializes a configuration in memory. The two images differ only in the view choice set
    // here, so comparing them shows where that value is stored.
    auto written = [](int32_t view) {
        Configuration configuration;
        configuration.stiffnessViewChoice = view;
        CBinFile out;
        out.openMemory();
        EXPECT_TRUE(configuration.write(out));
        return out.memory();
    };
    const Bytes good = written(1);
    const Bytes other = written(0);
    // Equal sizes keep other[at] in range in the loop below.
    ASSERT_EQ(good.size(), other.size());
    MutationPlan plan;
    plan.seed = 67;
    // The view's word and the version before it.
    for (size_t at = 0; at < good.size(); ++at)
        if (good[at] != other[at])
            for (size_t near = at >= 8 ? at - 8 : 0; near <= at + 8 && near < good.size(); ++near)
                plan.hotSpots.push_back(near);
    plan.hotSpots.push_back(0);
    // Offset 0 is always added, so more than one entry proves that a differing byte was found.
    ASSERT_GT(plan.hotSpots.size(), 1u);
    int read = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        Configuration configuration;
        CBinFile in;
        in.openMemory(m.bytes);
        if (!configuration.read(in))
            return;
        ++read;
        const CrushStiffnessView view = storedCrushStiffnessView(&configuration);
        EXPECT_TRUE(view == CrushStiffnessView::TwoDimensional || view == CrushStiffnessView::ThreeDimensional) << m.what;
        // Only a stored 1 means three-dimensional; a damaged value such as 7 must come out as
        // two-dimensional.
        EXPECT_EQ(view == CrushStiffnessView::ThreeDimensional, configuration.stiffnessViewChoice == 1) << m.what;
    });
    EXPECT_GT(read, 0);
}

}  // namespace
