// The tire dialogs' rules without windows: the five lists over the catalogue (a category
// missing from it), the user's tire database (save, replace, delete, a damaged file left as it
// was), what OK of the tire selection checks and writes, and the weight shown for a mass.
#include "editors/tire/TireChoice.h"
#include "editors/tire/TireRules.h"
#include "editors/tire/UserTireDatabase.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Sets the four key fields and the name; the other fields keep what VeTireInfo starts with.
// snprintf cuts a text that is too long for its field and still ends it with a zero.
VeTireInfo tireOf(int32_t category, const char* manufacturer, const char* model, const char* size,
                  const char* name)
{
    VeTireInfo tire;
    tire.description.category = category;
    std::snprintf(tire.description.manufacturer, sizeof tire.description.manufacturer, "%s", manufacturer);
    std::snprintf(tire.description.model, sizeof tire.description.model, "%s", model);
    std::snprintf(tire.description.sizeDesignation, sizeof tire.description.sizeDesignation, "%s", size);
    std::snprintf(tire.name, sizeof tire.name, "%s", name);
    return tire;
}

// strnlen stops at the given size, so a field filled to its last byte without a closing zero is
// not read past its end. Callers pass at most the size of the field.
std::string text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A database folder whose generic database holds a passenger car tire and a heavy-truck tire:
// no light-truck tire, so the Type list's positions are not the category numbers.
class TireDatabaseTest : public ::testing::Test {
protected:
    // The order matters: the sections are registered before a CaseFile is asked for its tire
    // section, the paths point at the temporary folder before the catalogue is built, and
    // generic.DB is on disk before the catalogue is created from it.
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        folderPath(DP_DB);
        // The shared and the per-user path get the same folder, so user.DB appears beside
        // generic.DB and the tests can reach both through dir.file().
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_DB, dir.path() + "/", perUser);
        CaseFile generic(true);
        auto* tires = generic.sectionAs<TireManager>(CaseSection::Tires);
        for (const VeTireInfo& tire : {tireOf(0, "Generic", "Touring", "P195/65R15", "P195/65R15 Touring"),
                                       tireOf(2, "Generic", "Highway", "11R22.5", "11R22.5 Highway")}) {
            // The node is filled while this loop still holds it. The move then hands it to the
            // manager and leaves the local pointer null, so nothing may be set through it
            // afterwards.
            auto node = std::make_unique<TireNode>(false);
            *node->record() = tire;
            node->record()->physical.unloadedRadius = 12.5f;
            tires->addNode(std::move(node));
        }
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // catalogue without its generic database. TearDown still runs.
        ASSERT_TRUE(generic.saveAs(dir.file("generic.DB"), "generic"));
        ASSERT_TRUE(createDatabaseCatalog(0, dir.file("generic.DB")));
    }
    void TearDown() override
    {
        // The catalogue and the path manager are reached through global accessors and outlive the
        // fixture. They are reset here, before the TempDir member is destroyed, so the next test
        // does not start with this test's folder.
        theVdbCatalog()->clear();
        thePathMgr().init(PathMgr::ModeClassic);
    }

    // A new UserTireDatabase for each call makes a save start from the file rather than from what
    // an earlier save left in memory. The lambda takes the place of the replace question: it
    // counts that it was asked and lets the save go on for Ok alone.
    UserDatabaseChange saveTire(const VeTireInfo& tire, MsgAnswer answer = MsgAnswer::Ok)
    {
        UserTireDatabase database;
        return saveTireToUserDatabase(
            tire,
            [&] {
                ++questions;
                return answer == MsgAnswer::Ok;
            },
            database);
    }
    // Reads the file again with its own database object, so the tests see what was really written.
    // The names come in stored order, which shows that a replaced tire moves to the end. A failed
    // load gives an empty list, the same as a file without tires.
    std::vector<std::string> storedNames()
    {
        std::vector<std::string> names;
        UserTireDatabase database;
        if (database.load() != UserTireDatabase::Load::Loaded)
            return names;
        for (int32_t i = 0; i < database.tires()->count(); ++i)
            names.push_back(database.tires()->tireAt(i)->getName());
        return names;
    }
    // The key the Save As dialog gives for the size.
    VeTireInfo savedTire(const char* size, const char* name)
    {
        // Category, manufacturer and model are fixed, so two tires from this helper have the same
        // key exactly when their sizes match apart from letter case. The name is not part of the
        // key: "Replacing tire" takes the place of "Road tire".
        TireSaveKey key;
        key.category = 0;
        key.manufacturer = "Acme";
        key.model = "Road";
        key.size = size;
        key.name = name;
        float width = 0, rim = 0;
        // This check must come before tireToSave because it fills the width passed on there. It is
        // an EXPECT because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(checkTireSaveSize(key, width, rim), 0);
        return tireToSave(tireOf(0, "Generic", "Touring", "P195/65R15", "old"), key, width);
    }

    testsupport::ShippedLanguage language;
    TempDir dir;
    // Records the message boxes, so a test can check that none was shown or read the text of the
    // last one.
    MessageRecorder messages;
    // Counts over the whole test and is not reset between saves, so the expected values are
    // running totals.
    int questions = 0;
};

}  // namespace

TEST_F(TireDatabaseTest, TheTypeListKeepsEachItemsCategory)
{
    TireChoice choice;
    // The texts differ from the generic tire's in length and in letter case: "generic" must find
    // "Generic", "High" must find "Highway" and "11R" must find "11R22.5".
    const VeTireInfo wheelTire = tireOf(2, "generic", "High", "11R", "Truck tire");
    choice.open(theVdbCatalog(), wheelTire, "Unknown");
    // An ASSERT, because the next line reads the second item and would run past the end of a
    // shorter list.
    ASSERT_EQ(choice.types().size(), 2u);
    EXPECT_EQ(choice.types()[1].name, "HeavyTruck");
    // The wheel's heavy-truck tire chooses the second item; texts are matched by their start.
    EXPECT_EQ(choice.chosen(TireChoice::List::Type), 1);
    EXPECT_EQ(choice.category(), 2);
    EXPECT_EQ(choice.manufacturer(), "Generic");
    EXPECT_EQ(choice.model(), "Highway");
    EXPECT_EQ(choice.size(), "11R22.5");
    EXPECT_EQ(choice.database(), "generic.DB");
    // The chosen tire comes from generic.DB, and deleting is offered for tires of the user
    // database.
    EXPECT_FALSE(choice.deleteAllowed());

    // Choosing a type alone also refills the lists below it: the size becomes the passenger car
    // tire's without a further choice.
    choice.choose(theVdbCatalog(), TireChoice::List::Type, 0);
    EXPECT_EQ(choice.category(), 0);
    EXPECT_EQ(choice.size(), "P195/65R15");
    choice.choose(theVdbCatalog(), TireChoice::List::Type, 1);
    const VeTireDescription key = choice.key();
    EXPECT_EQ(key.category, 2);

    // OK stores the item's category, not the list position.
    VehicleNode vehicle(false);
    TireInfoChoice chosen;
    chosen.name = "Truck tire";
    chosen.key = key;
    EXPECT_EQ(checkTireInfo(chosen).refusal, TireInfoRefusal::None);
    // A copy of the wheel, as a dialog would hold it. storeTireInfo gets both the vehicle and this
    // copy, and the checks below read the vehicle.
    VeWheelInfo slot = vehicle.wheels[0][0];
    storeTireInfo(vehicle, 0, 0, slot, chosenTire(wheelTire, chosen), chosen);
    EXPECT_EQ(vehicle.wheels[0][0].tire.description.category, 2);
    EXPECT_EQ(text(vehicle.wheels[0][0].tire.description.sizeDesignation, 31), "11R22.5");

    // The catalogue's selection follows the lists, and the tire of the key is read.
    choice.applySelection(*theVdbCatalog());
    EXPECT_EQ(theVdbCatalog()->selectedTire().description.category, 2);
    // The name is the catalogue's and not the wheel's "Truck tire", which shows that the record
    // was read through the key.
    EXPECT_EQ(text(theVdbCatalog()->selectedTire().name, 32), "11R22.5 Highway");
}

TEST_F(TireDatabaseTest, WithoutACatalogueOnlyUnknownIsListed)
{
    TireChoice choice;
    // With no catalogue the category is still taken from the wheel's tire, here 1, although the
    // Type list is empty. The last argument is the text that the Database list shows.
    choice.open(nullptr, tireOf(1, "A", "B", "C", "D"), "Unknown");
    EXPECT_TRUE(choice.types().empty());
    EXPECT_TRUE(choice.items(TireChoice::List::Manufacturer).empty());
    EXPECT_EQ(choice.items(TireChoice::List::Database), std::vector<std::string> {"Unknown"});
    EXPECT_EQ(choice.category(), 1);
    EXPECT_FALSE(choice.deleteAllowed());
}

TEST_F(TireDatabaseTest, SaveReplaceAndDeleteInTheUserDatabase)
{
    const VeTireInfo first = savedTire("P195/65R15", "Road tire");
    // The section width of 195 mm, in inches.
    EXPECT_NEAR(first.physical.maxWidth, 7.677f, 5e-4);
    EXPECT_EQ(text(first.description.databaseName, 31), "user.DB");
    ASSERT_EQ(saveTire(first), UserDatabaseChange::Done);
    // The first save finds no user.DB and no tire of this key, so it creates the file without
    // asking.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Road tire"}));
    // The catalogue lists it from "user.DB" and selects it.
    std::vector<std::string> databases;
    theVdbCatalog()->listTireDatabases(databases, 0, "Acme", "Road", "P195/65R15");
    EXPECT_EQ(databases, std::vector<std::string> {"user.DB"});
    EXPECT_EQ(text(theVdbCatalog()->selectedTire().description.manufacturer, 31), "Acme");
    TireChoice choice;
    choice.open(theVdbCatalog(), first, "Unknown");
    EXPECT_TRUE(choice.deleteAllowed());

    // A second tire, then the first key again: asked, and with OK one tire of the key, at the end.
    ASSERT_EQ(saveTire(savedTire("P205/55R16", "Other tire")), UserDatabaseChange::Done);
    // The lower-case size gives the same key as the first tire. Cancel must leave the file as it
    // was; Ok removes "Road tire" and appends the new record, so "Other tire" moves to the front.
    const VeTireInfo again = savedTire("p195/65r15", "Replacing tire");
    ASSERT_EQ(saveTire(again, MsgAnswer::Cancel), UserDatabaseChange::Cancelled);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Road tire", "Other tire"}));
    ASSERT_EQ(saveTire(again), UserDatabaseChange::Done);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Other tire", "Replacing tire"}));

    // Delete removes the tire of the key; a key that is not there changes nothing.
    UserTireDatabase database;
    VeTireDescription key = first.description;
    // The stored size is in capitals, so this lower-case key also checks that deleting ignores
    // letter case.
    std::snprintf(key.sizeDesignation, sizeof key.sizeDesignation, "%s", "p195/65r15");
    EXPECT_EQ(deleteTireFromUserDatabase(key, database), UserDatabaseChange::Done);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Other tire"}));
    EXPECT_EQ(deleteTireFromUserDatabase(key, database), UserDatabaseChange::NotFound);
    // Neither the cancelled save nor the delete that found nothing may show a message; both are
    // reported through the return value.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A size typed in lower case is saved as the database is searched: saved twice, the second save
// asks and replaces, and the file holds one record of the key. A record an older save left in
// lower case is the same key.
TEST_F(TireDatabaseTest, OneKeyOneRecordWhateverTheLetterCaseOfTheSize)
{
    const VeTireInfo lower = savedTire("p195/65r15", "Road tire");
    EXPECT_EQ(text(lower.description.sizeDesignation, 31), "P195/65R15");
    ASSERT_EQ(saveTire(lower), UserDatabaseChange::Done);
    // The file length after one save is kept, because a second record of the same key would make
    // the file longer even if the names looked right.
    const auto once = fileBytes(dir.file("user.DB")).size();
    ASSERT_EQ(saveTire(savedTire("p195/65r15", "Road tire")), UserDatabaseChange::Done);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Road tire"}));
    EXPECT_EQ(fileBytes(dir.file("user.DB")).size(), once);

    // A record of a lower-case size written before: found, replaced, deleted by either case.
    {
        // The older record is appended directly, without tireToSave, which would turn its size
        // into capitals. The block ends the life of this database object before the next save
        // opens the file.
        UserTireDatabase database;
        ASSERT_EQ(database.load(), UserTireDatabase::Load::Loaded);
        VeTireInfo older = lower;
        std::snprintf(older.description.sizeDesignation, sizeof older.description.sizeDesignation, "%s",
                      "p205/55r16");
        std::snprintf(older.name, sizeof older.name, "%s", "Older tire");
        ASSERT_TRUE(database.append(older));
        ASSERT_TRUE(database.write());
    }
    ASSERT_EQ(saveTire(savedTire("P205/55R16", "Newer tire")), UserDatabaseChange::Done);
    // The running total: one question for the repeated P195 save and one for the P205 save that
    // met the lower-case record.
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Road tire", "Newer tire"}));
    UserTireDatabase database;
    VeTireDescription key = lower.description;
    std::snprintf(key.sizeDesignation, sizeof key.sizeDesignation, "%s", "p195/65r15");
    EXPECT_EQ(deleteTireFromUserDatabase(key, database), UserDatabaseChange::Done);
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Newer tire"}));
}

TEST_F(TireDatabaseTest, AUserDatabaseInAnotherLetterCaseIsTheOneWritten)
{
    ASSERT_EQ(saveTire(savedTire("P195/65R15", "Road tire")), UserDatabaseChange::Done);
    // After the rename, path() must give the name found in the folder. A fixed "user.DB" would
    // start a second file and leave the first tire behind. The check needs a file system that
    // tells letter case apart.
    std::filesystem::rename(dir.file("user.DB"), dir.file("USER.db"));
    UserTireDatabase database;
    EXPECT_EQ(database.path(), dir.file("USER.db"));
    ASSERT_EQ(saveTire(savedTire("P205/55R16", "Other tire")), UserDatabaseChange::Done);
    EXPECT_FALSE(std::filesystem::exists(dir.file("user.DB")));
    EXPECT_EQ(storedNames(), (std::vector<std::string> {"Road tire", "Other tire"}));
}

TEST_F(TireDatabaseTest, ADamagedUserDatabaseIsNeitherReplacedNorChanged)
{
    ASSERT_EQ(saveTire(savedTire("P195/65R15", "Road tire")), UserDatabaseChange::Done);
    std::vector<char> bytes = fileBytes(dir.file("user.DB"));
    // Cutting 1000 bytes off the end leaves a file that exists but cannot be loaded. The file must
    // be longer than that, since the subtraction is unsigned.
    bytes.resize(bytes.size() - 1000);
    writeBytes(dir.file("user.DB"), bytes);
    EXPECT_EQ(saveTire(savedTire("P205/55R16", "Other tire")), UserDatabaseChange::Unreadable);
    // The bytes are compared with the damaged ones, so a save that wrote anything, even a good new
    // file, would fail here.
    EXPECT_EQ(fileBytes(dir.file("user.DB")), bytes);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_NE(messages.lastText().find("Unable to open file :" + dir.file("user.DB")), std::string::npos)
        << messages.lastText();
    UserTireDatabase database;
    // Deleting has to load the file first, so it stops in the same way and leaves the bytes alone.
    // The name "x" does not matter, as it is not in the key.
    EXPECT_EQ(deleteTireFromUserDatabase(savedTire("P195/65R15", "x").description, database),
              UserDatabaseChange::Unreadable);
    EXPECT_EQ(fileBytes(dir.file("user.DB")), bytes);
}

TEST(TireRulesTest, OkRefusesABlankNameAndAnUnreadableSize)
{
    testsupport::ShippedLanguage language;
    // The name is checked before the size: with both empty the refusal is BlankName and the size
    // code stays 0. A name of spaces counts as blank.
    struct Case {
        const char* name;
        const char* size;
        TireInfoRefusal refusal;
        int32_t code;
    } cases[] = {
        {"Road tire", "P195/65R15", TireInfoRefusal::None, 0},
        {"   ", "P195/65R15", TireInfoRefusal::BlankName, 0},
        {"", "", TireInfoRefusal::BlankName, 0},
        {"Road tire", "", TireInfoRefusal::SizeDesignation, -5501},
        {"Road tire", "P195/65R1#", TireInfoRefusal::SizeDesignation, -5501},
    };
    for (const Case& c : cases) {
        TireInfoChoice choice;
        choice.name = c.name;
        std::snprintf(choice.key.sizeDesignation, sizeof choice.key.sizeDesignation, "%s", c.size);
        const TireInfoCheck check = checkTireInfo(choice);
        EXPECT_EQ(check.refusal, c.refusal) << c.name << " " << c.size;
        EXPECT_EQ(check.sizeCode, c.code) << c.size;
    }
    EXPECT_EQ(tireSizeMessage(-5501), languageText("ErPhys5501"));
    EXPECT_EQ(tireSizeMessage(-5503), languageText("ErPhys5503"));
    // -5502 gets the general text, while the codes on either side of it have texts of their own.
    EXPECT_EQ(tireSizeMessage(-5502), "Bad or Incompatible Tire Data.");
}

TEST(TireRulesTest, OkWritesTheWheelItsPartnerAndTheOtherAxles)
{
    // The dialog's wheel is axle 0, side 1, which is number 1. The other side adds number 0, the
    // other axles add number 3 on the same side, and both together add number 2 as well. Count and
    // spacing stay on the chosen axle even when the tire goes to the others.
    struct Case {
        bool otherSide;
        bool axles;
        // Which wheels (axle * 2 + side) get the tire; which get count and spacing.
        std::vector<int> tire;
        std::vector<int> count;
    } cases[] = {
        {false, false, {1}, {1}},
        {true, false, {0, 1}, {0, 1}},
        {false, true, {1, 3}, {1}},
        {true, true, {0, 1, 2, 3}, {0, 1}},
    };
    for (const Case& c : cases) {
        VehicleNode vehicle(false);
        vehicle.info.NumAxles = 2;
        TireInfoChoice choice;
        choice.name = "A long tire name of more than thirty characters";
        choice.key = tireOf(1, "Generic", "Highway", "LT245/75R16", "").description;
        choice.database = "generic.DB";
        choice.dual = true;
        choice.spacing = 13.5f;
        choice.copyToOtherSide = c.otherSide;
        choice.copyToOtherAxles = c.axles;
        // chosenTire must replace the key and name given here with those of the choice and keep
        // the physical data, which the radius of 15.4 makes visible.
        VeTireInfo tire = tireOf(0, "x", "y", "z", "w");
        tire.physical.unloadedRadius = 15.4f;
        VeWheelInfo slot = vehicle.wheels[0][1];
        storeTireInfo(vehicle, 0, 1, slot, chosenTire(tire, choice), choice);
        // The loop runs over three axles although the vehicle has two, so a copy that went past
        // NumAxles would be seen at wheels 4 and 5.
        for (int w = 0; w < 6; ++w) {
            const VeWheelInfo& wheel = vehicle.wheels[w / 2][w % 2];
            const bool getsTire = std::find(c.tire.begin(), c.tire.end(), w) != c.tire.end();
            const bool getsCount = std::find(c.count.begin(), c.count.end(), w) != c.count.end();
            EXPECT_EQ(wheel.tire.physical.unloadedRadius, getsTire ? 15.4f : 0.0f) << w;
            // Wheels that are left out keep the starting values of a new vehicle, one tire and a
            // spacing of 12.
            EXPECT_EQ(wheel.numTires, getsCount ? 2 : 1) << w;
            EXPECT_EQ(wheel.tireSpacing, getsCount ? 13.5f : 12.0f) << w;
            if (getsTire) {
                // The name is cut to its first 30 characters, and the last of them is a space.
                EXPECT_EQ(text(wheel.tire.name, 32), "A long tire name of more than ") << w;
                EXPECT_EQ(wheel.tire.description.category, 1);
                EXPECT_EQ(text(wheel.tire.description.databaseName, 31), "generic.DB");
                // The dual mark belongs to the tire and travels with it, so wheel 3 has it in the
                // third case although its numTires stays 1.
                EXPECT_EQ(wheel.tire.dual, 1);
            }
        }
        // The caller's own copy of the wheel is updated together with the vehicle, so the two do
        // not drift apart.
        EXPECT_EQ(slot.numTires, 2);
        EXPECT_EQ(slot.tire.physical.unloadedRadius, 15.4f);
    }
}

TEST(TireRulesTest, WeightShownForAMassAndBack)
{
    // Weight is mass times gravity: 0.05176 * 386.4 = 20.0. The way back divides: 40 / 386.4 =
    // 0.10352.
    EXPECT_NEAR(tireWeightOfMass(0.05176f, 386.4f), 20.0, 0.01);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f", tireWeightOfMass(0.05176f, 386.4f));
    EXPECT_STREQ(shown, "20.0");
    EXPECT_NEAR(tireMassOfWeight(40.0, 386.4f, 0.05176f), 0.10352f, 1e-5);
    // A gravity of 0 keeps the stored mass rather than dividing by it.
    EXPECT_EQ(tireMassOfWeight(40.0, 0.0f, 0.05176f), 0.05176f);
    // NaN compares unequal to 0, so a plain test for zero would let it through and the mass would
    // become NaN.
    EXPECT_EQ(tireMassOfWeight(40.0, NAN, 0.05176f), 0.05176f);
}

TEST(TireRulesTest, TitlesAndCategoryNames)
{
    testsupport::ShippedLanguage language;
    // Axle and side are counted from 0: axle 1 takes the text of the second axle, and side 0 is
    // the right one.
    EXPECT_EQ(tireInfoTitle("Car", 1, 0), languageText("TireInformationTitle") + "Car  (" + languageText("VeAxle2") +
                                              ", " + languageText("VeRightSide") + " Side)");
    EXPECT_EQ(tirePhysicalDataTitle(tireOf(0, "Generic", "Touring", "P195/65R15", "Road")),
              languageText("TirePhysicalDataTitle") + "  Road  (Generic  Touring  P195/65R15)");
    EXPECT_EQ(tireCategoryOfName("HeavyTruck"), 2);
    // Category names must match in letter case, and an unknown name falls back to category 0. The
    // database name below ignores letter case but must match as a whole, so a further ending is
    // refused.
    EXPECT_EQ(tireCategoryOfName("heavytruck"), 0);
    EXPECT_TRUE(isUserDatabaseName("USER.db"));
    EXPECT_FALSE(isUserDatabaseName("user.DB.bak"));
}
