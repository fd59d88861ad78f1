// The user database: a vehicle saved under a key (the overwrite question, what counts as the same
// key), deleted again, the catalogue indexed after each change, and a file that cannot be read
// left as it was.
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/UserVehicleDatabase.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The texts go in through snprintf with each field's own size, so a text that is too long is cut
// to fit and still ends in a zero. The defaults leave the version empty and the geometry "NONE",
// which is why storedKeys() shows such a key with the tail "//NONE".
VeDescription keyOf(int32_t type, const char* make, const char* model, const char* year, const char* style,
                    const char* version = "", const char* geometry = "NONE")
{
    VeDescription key;
    key.Type = type;
    std::snprintf(key.Make, sizeof key.Make, "%s", make);
    std::snprintf(key.Model, sizeof key.Model, "%s", model);
    std::snprintf(key.Year, sizeof key.Year, "%s", year);
    std::snprintf(key.Style, sizeof key.Style, "%s", style);
    std::snprintf(key.VerNum, sizeof key.VerNum, "%s", version);
    std::snprintf(key.ImageFilename, sizeof key.ImageFilename, "%s", geometry);
    return key;
}

class UserDatabaseTest : public ::testing::Test {
protected:
    // The three sections are registered before the first CaseFile is made, because the generic
    // file is filled through its vehicle section. That file must also be on disk before
    // createDatabaseCatalog() indexes it.
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        folderPath(DP_DB);
        // Both values of perUser get the temporary folder, so a lookup of either kind lands there
        // and the tests touch no real database.
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_DB, dir.path() + "/", perUser);
        // A generic database with one vehicle, as the catalogue's first file.
        CaseFile generic(true);
        auto vehicle = std::make_unique<VehicleNode>(false);
        vehicle->info.description = keyOf(0, "Generic", "Generic", "Generic", "Sedan");
        generic.sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(std::move(vehicle));
        ASSERT_TRUE(generic.saveAs(dir.file("generic.DB"), "generic"));
        ASSERT_TRUE(createDatabaseCatalog(0, dir.file("generic.DB")));
        saved.setName("Striking car");
        saved.info.NumAxles = 3;
        saved.inertialData.mass = 9.5f;
    }
    // The catalogue and the path manager are reached through global accessors and outlive the
    // fixture. Without this reset the next test would start with entries and paths of a folder
    // that belonged to this one.
    void TearDown() override
    {
        theVdbCatalog()->clear();
        thePathMgr().init(PathMgr::ModeClassic);
    }

    // Each call makes a fresh database object, so whatever a save knows of earlier ones comes from
    // the file. The callback stands for the overwrite question: it counts itself and says yes on
    // Ok. The count is not reset within a test, so the tests compare running totals.
    UserDatabaseChange save(const VeDescription& key, MsgAnswer answer = MsgAnswer::Ok)
    {
        UserVehicleDatabase database;
        EXPECT_EQ(database.path(), dir.file("user.DB"));
        return saveVehicleToUserDatabase(
            saved, key,
            [&] {
                ++questions;
                return answer == MsgAnswer::Ok;
            },
            database);
    }
    // Reads the file anew and joins the description texts with slashes, in stored order. The type
    // is left out, so two vehicles that differ by type alone give equal strings. A file that does
    // not load gives an empty list, the same as a file without vehicles.
    std::vector<std::string> storedKeys()
    {
        UserVehicleDatabase database;
        std::vector<std::string> keys;
        if (database.load() != UserVehicleDatabase::Load::Loaded)
            return keys;
        for (const auto& node : database.vehicles()->nodes()) {
            const VeDescription& d = static_cast<VehicleNode&>(*node).info.description;
            keys.push_back(std::string(d.Make) + "/" + d.Model + "/" + d.Year + "/" + d.Style + "/" + d.VerNum + "/" +
                           d.ImageFilename);
        }
        return keys;
    }
    // Counts catalogue entries by exact make, letter case included, and by file name, so an entry
    // that comes from generic.DB does not add to the number.
    size_t catalogued(const char* make)
    {
        size_t n = 0;
        for (const VdbVehicleSummary& s : theVdbCatalog()->vehicles())
            n += std::string(s.info.description.Make) == make && databaseFileName(s.databasePath) == "user.DB";
        return n;
    }

    TempDir dir;
    MessageRecorder messages;
    // One vehicle serves every save; the key passed along is what tells the stored copies apart.
    VehicleNode saved {false};
    int questions = 0;
};

}  // namespace

TEST_F(UserDatabaseTest, AMissingFileIsMadeAndTheCatalogueSelectsTheSavedVehicle)
{
    ASSERT_EQ(save(keyOf(1, "Acme", "Hauler", "2001", "Crew Cab", "1.0", "hauler.iv")), UserDatabaseChange::Done);
    // No file exists yet, so no vehicle can hold this key and there is nothing to ask about.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(storedKeys(), (std::vector<std::string> {"Acme/Hauler/2001/Crew Cab/1.0/hauler.iv"}));
    // A second object loads the file, so the checks below are on what was written and not on what
    // the save still held in memory.
    UserVehicleDatabase database;
    ASSERT_EQ(database.load(), UserVehicleDatabase::Load::Loaded);
    const VehicleNode* stored = database.vehicles()->vehicleAt(0);
    // The vehicle keeps its name and records; only its description changed.
    EXPECT_STREQ(stored->info.name, "Striking car");
    EXPECT_EQ(stored->info.NumAxles, 3);
    EXPECT_FLOAT_EQ(stored->inertialData.mass, 9.5f);
    // keyOf() sets neither of these two fields, yet the stored description has to hold exactly
    // these texts.
    EXPECT_STREQ(stored->info.description.DefString, "Default String");
    EXPECT_EQ(std::string(stored->info.description.oldWheel), "");
    CaseFile file(true);
    ASSERT_TRUE(file.openAndCheckVersion(dir.file("user.DB")));
    EXPECT_EQ(file.title(), "USER DATA BASE");

    VdbCatalog& catalog = *theVdbCatalog();
    EXPECT_EQ(catalogued("Acme"), 1u);
    // The test sets no selection itself, so the one found here must come from the save.
    EXPECT_EQ(catalog.selectedVehicleDatabase(), "user.DB");
    EXPECT_STREQ(catalog.selectedVehicle().description.Model, "Hauler");
    EXPECT_EQ(catalog.selectedVehicle().description.Type, 1);
    EXPECT_GE(catalog.findSelectedVehicle(), 0);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(UserDatabaseTest, TheSameKeyAsksBeforeItReplaces)
{
    ASSERT_EQ(save(keyOf(0, "Acme", "Comet", "2004", "4-Door", "1")), UserDatabaseChange::Done);
    // The bytes are kept so that a cancelled save can be shown to leave the file identical, not
    // merely equal in content.
    const std::vector<char> before = fileBytes(dir.file("user.DB"));

    // Cancel at the question: nothing written.
    EXPECT_EQ(save(keyOf(0, "Acme", "Comet", "2004", "4-Door", "2"), MsgAnswer::Cancel), UserDatabaseChange::Cancelled);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(fileBytes(dir.file("user.DB")) == before);

    // Version and geometry file name are no part of the key: replaced, one vehicle of the key.
    EXPECT_EQ(save(keyOf(0, "Acme", "Comet", "2004", "4-Door", "2", "comet.iv")), UserDatabaseChange::Done);
    // One question for the cancelled save and one for this accepted one.
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(storedKeys(), (std::vector<std::string> {"Acme/Comet/2004/4-Door/2/comet.iv"}));
    EXPECT_EQ(catalogued("Acme"), 1u);

    // Letter case counts: a second vehicle, no question.
    EXPECT_EQ(save(keyOf(0, "ACME", "Comet", "2004", "4-Door")), UserDatabaseChange::Done);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(storedKeys().size(), 2u);
    // Another type is another key.
    EXPECT_EQ(save(keyOf(3, "Acme", "Comet", "2004", "4-Door")), UserDatabaseChange::Done);
    EXPECT_EQ(questions, 2);
    // The replaced Acme, the ACME in capitals and the Acme of type 3.
    EXPECT_EQ(storedKeys().size(), 3u);
    // Texts longer than 30 characters are cut.
    EXPECT_EQ(save(keyOf(0, "A make of thirty-one characters", "M", "Y", "S")), UserDatabaseChange::Done);
    // The make given has 31 characters, so its final "s" is lost. The new vehicle stands last in
    // the file, and the empty version leaves two slashes side by side.
    EXPECT_EQ(storedKeys().back(), "A make of thirty-one character/M/Y/S//NONE");
}

TEST_F(UserDatabaseTest, AFileThatCannotBeReadIsNeverWritten)
{
    // The three contents fail at different depths: 21 bytes of plain text, a known version text
    // followed by zeros for 161 bytes in all, and 412 bytes whose version text is 12.0.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", "not a database at all"},
        {"cut short", std::string("Version 9.9") + std::string(150, '\0')},
        {"from a later version", std::string("Version 12.0") + std::string(400, '\0')},
    };
    for (const Case& c : cases) {
        {
            // The inner block closes the stream, so all bytes are on disk before the save reads
            // them.
            std::ofstream out(dir.file("user.DB"), std::ios::binary);
            out << c.bytes;
        }
        messages.clear();
        EXPECT_EQ(save(keyOf(0, "Acme", "Comet", "2004", "4-Door")), UserDatabaseChange::Unreadable) << c.what;
        const std::vector<char> after = fileBytes(dir.file("user.DB"));
        EXPECT_EQ(std::string(after.begin(), after.end()), c.bytes) << c.what;
        ASSERT_FALSE(messages.texts().empty()) << c.what;
        EXPECT_NE(messages.lastText().find(dir.file("user.DB")), std::string::npos) << messages.lastText();
        // Deleting from it says it cannot be opened, and leaves it too.
        UserVehicleDatabase database;
        // The delete runs on the same bad file, so its message replaces the save's as the last
        // one.
        EXPECT_EQ(deleteVehicleFromUserDatabase(keyOf(0, "Acme", "Comet", "2004", "4-Door"), database),
                  UserDatabaseChange::Unreadable);
        EXPECT_EQ(messages.lastText(), "Unable to open file :" + dir.file("user.DB"));
        EXPECT_TRUE(fileBytes(dir.file("user.DB")) == after) << c.what;
        // Nothing is left beside it.
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++files;
        // The two are generic.DB from SetUp() and user.DB itself; a temporary file left over from
        // a refused save would make three.
        EXPECT_EQ(files, 2u) << c.what;
    }
}

TEST_F(UserDatabaseTest, DeleteRemovesTheVehicleFromTheFileAndTheCatalogue)
{
    ASSERT_EQ(save(keyOf(0, "Acme", "Comet", "2004", "4-Door")), UserDatabaseChange::Done);
    ASSERT_EQ(save(keyOf(0, "Acme", "Bolt", "2001", "Wagon")), UserDatabaseChange::Done);
    EXPECT_EQ(catalogued("Acme"), 2u);
    // The same database object serves all the deletes below, even after the file has been removed
    // from under it.
    UserVehicleDatabase database;
    // Not there: nothing changes.
    const std::vector<char> before = fileBytes(dir.file("user.DB"));
    // The make differs from the stored one by letter case alone, which is enough to make it
    // another key.
    EXPECT_EQ(deleteVehicleFromUserDatabase(keyOf(0, "acme", "Comet", "2004", "4-Door"), database),
              UserDatabaseChange::NotFound);
    EXPECT_TRUE(fileBytes(dir.file("user.DB")) == before);
    EXPECT_EQ(deleteVehicleFromUserDatabase(keyOf(0, "Acme", "Comet", "2004", "4-Door"), database),
              UserDatabaseChange::Done);
    EXPECT_EQ(storedKeys(), (std::vector<std::string> {"Acme/Bolt/2001/Wagon//NONE"}));
    EXPECT_EQ(catalogued("Acme"), 1u);
    std::vector<std::string> models;
    // The test does not rebuild the catalogue, so Comet can be missing from this list only if the
    // delete indexed the file again.
    theVdbCatalog()->listVehicleModels(models, 0, "Acme");
    EXPECT_EQ(models, (std::vector<std::string> {"Bolt"}));
    // No user database at all: cannot be opened.
    std::filesystem::remove(dir.file("user.DB"));
    // A file that is absent gives NotFound, while one that exists but cannot be read gives
    // Unreadable. A delete also does not create the file, as a save would.
    EXPECT_EQ(deleteVehicleFromUserDatabase(keyOf(0, "Acme", "Bolt", "2001", "Wagon"), database),
              UserDatabaseChange::NotFound);
    EXPECT_FALSE(std::filesystem::exists(dir.file("user.DB")));
}

TEST_F(UserDatabaseTest, TheShippedFileIsReadWhenTheUsersFolderHasNone)
{
    // The data root may not be written: the user's own folder receives the file, which starts from
    // the shipped one.
    TempDir shipped;
    {
        CaseFile database(true);
        auto vehicle = std::make_unique<VehicleNode>(false);
        vehicle->info.description = keyOf(0, "Shipped", "One", "1999", "Sedan");
        database.sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(std::move(vehicle));
        ASSERT_TRUE(database.saveAs(shipped.file("user.DB"), "USER DATA BASE"));
    }
    const std::vector<char> shippedBytes = fileBytes(shipped.file("user.DB"));
    // The first path is where the file is written, the second is where it is read from while the
    // first does not exist.
    UserVehicleDatabase database(dir.file("user.DB"), shipped.file("user.DB"));
    // No question function is passed. The shipped file holds no vehicle of this key, so none is
    // needed.
    ASSERT_EQ(saveVehicleToUserDatabase(saved, keyOf(0, "Acme", "Comet", "2004", "4-Door"), nullptr, database),
              UserDatabaseChange::Done);
    // storedKeys() opens the user's file by its default path. The shipped vehicle stands first, so
    // the new one was added to a copy of the shipped content.
    EXPECT_EQ(storedKeys(), (std::vector<std::string> {"Shipped/One/1999/Sedan//NONE", "Acme/Comet/2004/4-Door//NONE"}));
    EXPECT_TRUE(fileBytes(shipped.file("user.DB")) == shippedBytes);
}
