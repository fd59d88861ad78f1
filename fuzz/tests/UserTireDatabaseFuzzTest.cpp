// The tire editors' files: damaged copies of a user tire database read through the user
// database (a file that cannot be read is neither replaced by a save nor changed by a deletion)
// and indexed into the catalogue beside the generic database, whose tire lists the tire
// selection then walks through every item of every list.
#include "editors/tire/TireChoice.h"
#include "editors/tire/UserTireDatabase.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "fuzz/tests/FuzzSupport.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "platform/tests/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace fuzz;

VeTireInfo fuzzedTire(int32_t category, const char* model, const char* size)
{
    VeTireInfo tire;
    tire.description.category = category;
    std::snprintf(tire.description.manufacturer, sizeof tire.description.manufacturer, "Acme");
    std::snprintf(tire.description.model, sizeof tire.description.model, "%s", model);
    std::snprintf(tire.description.sizeDesignation, sizeof tire.description.sizeDesignation, "%s", size);
    std::snprintf(tire.name, sizeof tire.name, "%s %s", model, size);
    return tire;
}

void writeTireDatabase(const std::string& path, const std::vector<VeTireInfo>& tires)
{
    CaseFile database(true);
    for (const VeTireInfo& tire : tires) {
        auto node = std::make_unique<TireNode>(false);
        *node->record() = tire;
        node->setComment("a tire of the fuzz test");
        database.sectionAs<TireManager>(CaseSection::Tires)->addNode(std::move(node));
    }
    ASSERT_TRUE(database.saveAs(path, "USER DATA BASE"));
}

// Every item of every list chosen in turn, the selected tire read each time.
void walkTheLists(VdbCatalog* catalog)
{
    TireChoice choice;
    choice.open(catalog, fuzzedTire(0, "Road", "P195/65R15"), "Unknown");
    for (size_t t = 0; t < choice.types().size(); ++t) {
        choice.choose(catalog, TireChoice::List::Type, static_cast<int>(t));
        for (TireChoice::List list : {TireChoice::List::Manufacturer, TireChoice::List::Model, TireChoice::List::Size,
                                      TireChoice::List::Database})
            for (size_t i = 0; i < choice.items(list).size(); ++i) {
                choice.choose(catalog, list, static_cast<int>(i));
                if (catalog) {
                    choice.applySelection(*catalog);
                    VeTireInfo selected;
                    catalog->getSelectedTire(selected);
                }
            }
    }
}

TEST(UserTireDatabaseFuzz, DamagedDatabasesAreIndexedAndNeverReplacedWhenUnreadable)
{
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    TempDir dir;
    folderPath(DP_DB);
    for (bool perUser : {false, true})
        thePathMgr().setPath(DP_DB, dir.path() + "/", perUser);
    writeTireDatabase(dir.file("generic.DB"), {fuzzedTire(0, "Touring", "P195/65R15")});
    const std::string path = dir.file("user.DB");
    writeTireDatabase(path, {fuzzedTire(0, "Road", "P195/65R15"), fuzzedTire(2, "Haul", "11R22.5"),
                             fuzzedTire(1, "Trail", "LT245/75R16")});
    const Bytes good = fileBytes(path);
    MessageRecorder messages;
    MutationPlan plan;
    plan.seed = 75;
    plan.truncations = 120;
    plan.flips = 120;
    plan.words = 160;
    // The seek table, the tires' section directory and the first tire's description.
    for (size_t at = 242; at < 520 && at < good.size(); at += 4)
        plan.hotSpots.push_back(at);
    int unreadable = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        // The catalogue over the database folder: the damaged file is indexed or passed over.
        createDatabaseCatalog(0, dir.file("generic.DB"));
        walkTheLists(theVdbCatalog());
        UserTireDatabase database(path);
        const UserTireDatabase::Load state = database.load();
        EXPECT_EQ(fileBytes(path), m.bytes) << m.what;
        if (state == UserTireDatabase::Load::Loaded) {
            database.find(fuzzedTire(2, "Haul", "11R22.5").description);
            return;
        }
        ++unreadable;
        EXPECT_FALSE(database.write()) << m.what;
        UserTireDatabase saving(path);
        EXPECT_EQ(saveTireToUserDatabase(fuzzedTire(0, "Road", "P195/65R15"), [] { return true; }, saving),
                  UserDatabaseChange::Unreadable)
            << m.what;
        UserTireDatabase deleting(path);
        EXPECT_EQ(deleteTireFromUserDatabase(fuzzedTire(2, "Haul", "11R22.5").description, deleting),
                  UserDatabaseChange::Unreadable)
            << m.what;
        EXPECT_EQ(fileBytes(path), m.bytes) << m.what;
    });
    EXPECT_GT(unreadable, 0);
    theVdbCatalog()->clear();
    thePathMgr().init(PathMgr::ModeClassic);
}

}  // namespace
