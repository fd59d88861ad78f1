// The vehicle information rules over a catalogue of small database files: the drive lists, the
// wizard rule, the name check, the cascade of the key lists and the enabled states, and what OK
// gives.
#include "editors/vehicle/VehicleInfoRules.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vehicleeditortest::DatabaseVehicle;
using vehicleeditortest::DatabaseFolder;
using List = VehicleInfoRules::List;

namespace {

// Gives the shown texts in list order, so that one comparison checks content, order and length
// together.
std::vector<std::string> texts(const ChoiceList& list)
{
    std::vector<std::string> out;
    for (const ChoiceList::Item& item : list.items)
        out.push_back(item.text);
    return out;
}

// Gives the codes behind the items. They can differ from the positions: in the type list, position
// 2 holds code 5.
std::vector<int32_t> data(const ChoiceList& list)
{
    std::vector<int32_t> out;
    for (const ChoiceList::Item& item : list.items)
        out.push_back(item.data);
    return out;
}

// Gives the place of the first item with exactly this text, or -1 when there is none. The tests
// look entries up this way where the order of the list is not what they check.
int position(const ChoiceList& list, const std::string& text)
{
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].text == text)
            return static_cast<int>(i);
    return -1;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and a
// newly indexed catalogue. A test may rewrite a database file, as the last one does, without
// affecting the others.
class VehicleInfoRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last four numbers are axles, driver location, engine location and drive code. The
        // pickup has code 6 on two axles, a code which the two-axle drive list does not offer, and
        // a later test depends on that mismatch.
        folder.write("generic.DB", {
            {0, "Generic", "Generic", "Generic", "4-Door Sedan", "", 2, 1, 1, 2},
            {0, "Generic", "Generic", "Generic", "3-Axle Limousine", "", 3, 1, 1, 5},
            {1, "Generic", "Generic", "Generic", "Crew Cab Pickup", "", 2, 1, 1, 6},
            {5, "Generic", "Generic", "Generic", "Van Trailer", "", 2, 0, 0, 0},
            {7, "Generic", "Generic", "Generic", "Wall", "", 0, 0, 0, 0},
            {8, "Generic", "Generic", "Generic", "Cart", "", 2, 0, 0, 0},
        });
        // The two Comets differ in style, engine and drive, so a change of style shows in the
        // layout lists. Borg exists only as a pickup, and Bolt only as a wagon of 2001.
        folder.write("acme.db", {
            {0, "Acme", "Comet", "2004", "4-Door", "Acme Comet 4-Door", 2, 1, 1, 4},
            {0, "Acme", "Comet", "2004", "2-Door", "Acme Comet 2-Door", 2, 1, 3, 2},
            {0, "Acme", "Bolt", "2001", "Wagon", "Acme Bolt Wagon", 2, 3, 1, 1},
            {1, "Borg", "Hauler", "1999", "Crew Cab", "Borg Hauler", 3, 1, 1, 5},
        });
        // This is the same key as the 4-Door Comet in acme.db, under another name and with drive
        // code 2 instead of 4. The database list therefore has two entries for that key, and the
        // tests can see which one was used.
        folder.write("user.DB", {{0, "Acme", "Comet", "2004", "4-Door", "My Comet", 2, 1, 1, 2}});
        // Indexing reads the folder as it is at this moment, so it has to come after the three
        // writes. A file written later is not in the catalogue until index() is called again.
        folder.index();
    }

    VehicleInfoRules started(const VehicleInfoRules::Setup& setup)
    {
        VehicleInfoRules rules(setup);
        // The constructor just takes the setup; start() has to run before a test reads or chooses
        // from the lists.
        rules.start();
        return rules;
    }
    // Chooses by text and passes the position on to the rules. The function must return void
    // because ASSERT_GE leaves it with a plain return. A missing text thus ends this helper and
    // marks the test as failed, but the test itself goes on.
    static void choose(VehicleInfoRules& rules, List list, const std::string& text)
    {
        const int at = position(rules.list(list), text);
        ASSERT_GE(at, 0) << text;
        rules.choose(list, at);
    }

    // Its constructor points the program's database path at a temporary folder, and its destructor
    // clears the catalogue and resets the paths. It has to outlive the rules objects a test makes,
    // which work on that catalogue.
    DatabaseFolder folder;
    MessageRecorder messages;
};

}  // namespace

// A list position is not the same as a drive code: with two axles the codes are 0, 1, 2, 4, so
// code 4 is at position 3. Code that stores a position as a code would be wrong for two axles and
// right for three.
TEST(VehicleInfoTables, DriveListsFollowTheNumberOfAxles)
{
    struct Case {
        int32_t axles;
        std::vector<int32_t> codes;
    } cases[] = {
        {0, {0}},
        {1, {0, 1}},
        {2, {0, 1, 2, 4}},
        {3, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driveCodesForAxles(c.axles), c.codes) << c.axles;
    struct Shown {
        int32_t code, axles;
        // Each expected position is the code held to the range of the list. Code 6 with two axles
        // gives the last place, 3; with one axle it gives 1; code -1 gives the first place.
        int position;
    } shown[] = {
        {4, 2, 3}, {6, 2, 3}, {5, 2, 3}, {2, 2, 2}, {0, 2, 0}, {2, 1, 1}, {6, 1, 1}, {5, 3, 5}, {6, 3, 6}, {3, 0, 0},
        {-1, 3, 0},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(drivePositionForCode(s.code, s.axles), s.position) << s.code << " with " << s.axles;
    EXPECT_STREQ(driveAxleKey(4), "VeAxle12");
    EXPECT_STREQ(driveAxleKey(6), "VeAxleAll");
    // The codes end at 6, and past them the result is a null pointer, not an empty text. The same
    // holds for type 9, so a caller has to check before making a string of it.
    EXPECT_EQ(driveAxleKey(7), nullptr);
    EXPECT_STREQ(vehicleTypeKey(2), "MultiPurpose");
    EXPECT_EQ(vehicleTypeKey(9), nullptr);
}

// The rule needs make, model and year to be generic, an axle count equal to the database
// vehicle's, a suitable type and no calculated event. Each failing row breaks a condition that the
// first row meets.
TEST(VehicleInfoTables, WizardRule)
{
    struct Case {
        const char* what;
        int32_t type, chosen, database;
        // The year "Generic Sedan" passes, so the text need not be the bare word, and letter case
        // does not count. "Mid-Size" as the model fails even though make and year are generic.
        const char *make, *model, *year;
        bool calculated, on;
    } cases[] = {
        {"generic two-axle car", 0, 2, 2, "Generic", "Generic", "Generic", false, true},
        {"any letter case", 0, 3, 3, "GENERIC", "generic", "Generic Sedan", false, true},
        {"another make", 0, 2, 2, "Acme", "Generic", "Generic", false, false},
        {"model not generic", 0, 2, 2, "Generic", "Mid-Size", "Generic", false, false},
        {"year not generic", 0, 2, 2, "Generic", "Generic", "2004", false, false},
        {"fixed barrier", 7, 0, 0, "Generic", "Generic", "Generic", false, false},
        {"movable barrier", 8, 2, 2, "Generic", "Generic", "Generic", false, false},
        {"axles unlike the database vehicle's", 0, 3, 2, "Generic", "Generic", "Generic", false, false},
        {"a car with one axle", 0, 1, 1, "Generic", "Generic", "Generic", false, false},
        {"trailer with one axle", 5, 1, 1, "Generic", "Generic", "Generic", false, true},
        {"dolly with three axles", 6, 3, 3, "Generic", "Generic", "Generic", false, true},
        {"type Other", 9, 2, 2, "Generic", "Generic", "Generic", false, false},
        {"a vehicle of a calculated event", 0, 2, 2, "Generic", "Generic", "Generic", true, false},
    };
    // One axle is refused for a car but accepted for a trailer, so the least number of axles
    // depends on the type. Two and three axles pass for a car when the database vehicle has as
    // many.
    for (const Case& c : cases)
        EXPECT_EQ(wizardRuleHolds(c.type, c.chosen, c.database, c.make, c.model, c.year, c.calculated), c.on)
            << c.what;
}

TEST(VehicleInfoTables, NameCheck)
{
    VehicleManager vehicles;
    // Returns the id that the manager gave the vehicle. The test needs it to ask about a name as
    // the vehicle that already owns it.
    auto add = [&](const char* name) {
        auto vehicle = std::make_unique<VehicleNode>(true);
        vehicle->setName(name);
        return vehicles.addNode(std::move(vehicle));
    };
    const int32_t taken = add("Striking car");
    add("Struck car");
    struct Case {
        std::string name;
        int32_t ownId;
        // Length is decided first: 30 characters pass, and 31 are too long even for a vehicle that
        // is already in the list. Empty and blank names give the same result as a duplicate, and
        // so the same message key.
        VehicleNameCheck result;
    } cases[] = {
        {std::string(30, 'n'), 0, VehicleNameCheck::Ok},
        {std::string(31, 'n'), 0, VehicleNameCheck::TooLong},
        {std::string(31, 'n'), taken, VehicleNameCheck::TooLong},
        {"", 0, VehicleNameCheck::NotAvailable},
        {"   ", 0, VehicleNameCheck::NotAvailable},
        {"Struck car", 0, VehicleNameCheck::NotAvailable},
        {"Struck car", taken, VehicleNameCheck::NotAvailable},
        {"Striking car", taken, VehicleNameCheck::Ok},  // its own name, when editing
        {"striking car", 0, VehicleNameCheck::Ok},      // letter case counts
        {"Striking car", 0, VehicleNameCheck::NotAvailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkVehicleName(c.name, &vehicles, c.ownId), c.result) << "'" << c.name << "' " << c.ownId;
    EXPECT_STREQ(vehicleNameMessageKey(VehicleNameCheck::TooLong), "ErVehicleNameTooLong");
    EXPECT_STREQ(vehicleNameMessageKey(VehicleNameCheck::NotAvailable), "ErDupName");
}

TEST(VehicleInfoTables, EveryKeyOfTheListsIsInTheShippedLanguageFile)
{
    vehicleeditortest::ShippedTexts language;
    std::vector<std::string> keys = {"One", "Two", "Three", "None", "Left", "Center", "Right", "Front", "Mid", "Rear",
                                     "Unknown", "ErDupName", "ErVehicleNameTooLong", "QuDeleteVehicle",
                                     "ErInDeleti", "DirtyVehicleInfo"};
    // The loops stop at the last type and at code 6 because the key functions return null beyond
    // them, and a std::string cannot be made from a null pointer.
    for (int32_t t = 0; t < kVehicleTypeCount; ++t)
        keys.push_back(vehicleTypeKey(t));
    for (int32_t code = 0; code <= 6; ++code)
        keys.push_back(driveAxleKey(code));
    for (const std::string& key : keys)
        EXPECT_NE(theResources()->findNode(key), nullptr) << key;
    // A key and its text can be quite different words. The tests below choose by the shown text,
    // so they depend on the shipped language file and not on the keys.
    EXPECT_EQ(languageText("MultiPurpose"), "Sport Utility");
}

TEST_F(VehicleInfoRulesTest, ANewVehicleStartsFromTheCataloguesFirstEntries)
{
    VehicleInfoRules rules = started({});
    // Only types that occur in the catalogue are offered. The databases hold 0, 1, 5, 7 and 8, so
    // "Trailer", code 5, is at position 2.
    EXPECT_EQ(data(rules.list(List::Type)), (std::vector<int32_t> {0, 1, 5, 7, 8}));
    EXPECT_EQ(texts(rules.list(List::Type))[2], "Trailer");
    EXPECT_EQ(rules.typeIndex(), 0);
    const std::string make = rules.list(List::Make).selectedText();
    EXPECT_EQ(rules.list(List::Make).selected, 0);
    EXPECT_EQ(texts(rules.list(List::Axles)), (std::vector<std::string> {"One", "Two", "Three"}));
    // The name is the database vehicle's, suggested by the dialog itself.
    EXPECT_FALSE(rules.name().empty());
    // When the name equals the last suggestion, the user has not typed one. This is how a
    // suggested name can be told from a typed one that has to be kept.
    EXPECT_EQ(rules.name(), rules.lastSuggestedName());
    EXPECT_EQ(rules.name(), std::string(theVdbCatalog()->selectedVehicle().name));
    EXPECT_EQ(texts(rules.list(List::Driver)), (std::vector<std::string> {"None", "Left", "Center", "Right"}));
    EXPECT_EQ(texts(rules.list(List::Engine)), (std::vector<std::string> {"None", "Front", "Mid", "Rear"}));
    EXPECT_FALSE(rules.selectionChangedSinceLoad());
    for (int l = 0; l < VehicleInfoRules::ListCount; ++l)
        EXPECT_TRUE(rules.list(static_cast<List>(l)).enabled) << l;
}

TEST_F(VehicleInfoRulesTest, TheCatalogueVehicleSetsAxlesAndDriveAndATypedNameStays)
{
    VehicleInfoRules rules = started({});
    // The choices go from the top of the key down, since a new make refills the model list and a
    // new model the lists below it. A style looked up earlier might not be in its list yet.
    choose(rules, List::Make, "Acme");
    choose(rules, List::Model, "Comet");
    choose(rules, List::Style, "4-Door");
    EXPECT_TRUE(rules.selectionChangedSinceLoad());
    // Acme Comet 4-Door: two axles, driven axles code 4 at the fourth place.
    EXPECT_EQ(rules.list(List::Axles).selected, 1);
    EXPECT_EQ(texts(rules.list(List::Drive)), (std::vector<std::string> {"None", "Axle 1", "Axle 2", "Axles 1 and 2"}));
    // The stored code is 4, and position 3 is where the two-axle list keeps it. Two axles are
    // themselves at position 1, after "One".
    EXPECT_EQ(rules.list(List::Drive).selected, 3);
    EXPECT_EQ(rules.name(), "Acme Comet 4-Door");
    EXPECT_EQ(rules.list(List::Database).items.size(), 2u);
    EXPECT_GE(position(rules.list(List::Database), "acme.db"), 0);
    // The test picks acme.db explicitly because it does not rely on which of the two databases
    // comes first. A vehicle from there cannot be deleted, while the one from user.DB below can.
    rules.choose(List::Database, position(rules.list(List::Database), "acme.db"));
    EXPECT_FALSE(rules.deleteEnabled());

    // A database other than the first: its vehicle's name, whether or not the name was typed.
    rules.setName("Typed");
    choose(rules, List::Database, "user.DB");
    EXPECT_EQ(rules.name(), "My Comet");
    EXPECT_TRUE(rules.deleteEnabled());

    // A typed name stays through a change of style, make and type.
    rules.setName("Striking car");
    choose(rules, List::Style, "2-Door");
    EXPECT_EQ(rules.name(), "Striking car");
    // The engine changes to 3 and the drive to 2, the values of the 2-Door Comet. The layout
    // follows the database vehicle even while the typed name is kept.
    EXPECT_EQ(rules.list(List::Engine).selected, 3);
    EXPECT_EQ(rules.list(List::Drive).selected, 2);
    choose(rules, List::Type, "Pickup");
    EXPECT_EQ(rules.name(), "Striking car");

    // Three axles of a database vehicle with code 6 on two: the last entry.
    choose(rules, List::Type, "Pickup");
    choose(rules, List::Make, "Generic");
    EXPECT_EQ(rules.list(List::Axles).selected, 1);
    // The generic pickup has code 6, which two axles do not offer, so the last entry stands in for
    // it. With three axles the list has seven entries and the selection moves to 6, the place of
    // that code.
    EXPECT_EQ(rules.list(List::Drive).selected, 3);
    rules.choose(List::Axles, 2);
    EXPECT_EQ(rules.list(List::Drive).items.size(), 7u);
    EXPECT_EQ(rules.list(List::Drive).selected, 6);
    rules.choose(List::Axles, 0);
    EXPECT_EQ(data(rules.list(List::Drive)), (std::vector<int32_t> {0, 1}));
    // With one axle the list shrinks to two entries, and the selection moves to the last of them
    // instead of pointing past the end.
    EXPECT_EQ(rules.list(List::Drive).selected, 1);
}

// A trailer and a movable barrier keep axles and driver but lose engine and drive. The fixed
// barrier loses all four, and its axle list shrinks to a single "None".
TEST_F(VehicleInfoRulesTest, TypeRulesGoByTheTypeIndex)
{
    struct Case {
        const char* type;
        bool axles, driver, engine, drive;
        std::vector<std::string> axleItems;
        bool wizard;  // the generic vehicle of the type
    } cases[] = {
        {"Passenger Car", true, true, true, true, {"One", "Two", "Three"}, true},
        {"Trailer", true, true, false, false, {"One", "Two", "Three"}, true},
        {"Movable Barrier", true, true, false, false, {"One", "Two", "Three"}, false},
        {"Fixed Barrier", false, false, false, false, {"None"}, false},
    };
    for (const Case& c : cases) {
        // Each case starts with new rules, so that a selection or a locked list left by one type
        // cannot influence the next.
        VehicleInfoRules rules = started({});
        choose(rules, List::Type, c.type);
        EXPECT_EQ(rules.list(List::Axles).enabled, c.axles) << c.type;
        EXPECT_EQ(rules.list(List::Driver).enabled, c.driver) << c.type;
        EXPECT_EQ(rules.list(List::Engine).enabled, c.engine) << c.type;
        EXPECT_EQ(rules.list(List::Drive).enabled, c.drive) << c.type;
        EXPECT_EQ(texts(rules.list(List::Axles)), c.axleItems) << c.type;
        // Type 0 also has vehicles of Acme, so the make is chosen before asking for the wizard
        // rule. With Acme selected, the passenger car row would be false for a reason other than
        // its type.
        choose(rules, List::Make, "Generic");
        EXPECT_EQ(rules.wizardRuleHolds(), c.wizard) << c.type;
    }
    // The fixed barrier's "None": OK stores no axle.
    VehicleInfoRules barrier = started({});
    choose(barrier, List::Type, "Fixed Barrier");
    barrier.setName("Wall");
    // The single entry is at position 0, which in the other axle lists means one axle. Here it has
    // to be stored as 0 axles, so position plus one would be wrong.
    EXPECT_EQ(barrier.accept().NumAxles, 0);
    EXPECT_EQ(barrier.accept().description.Type, 7);
}

TEST_F(VehicleInfoRulesTest, NoDriverMeansNoEngineAndNoDrivenAxle)
{
    VehicleInfoRules rules = started({});
    choose(rules, List::Make, "Acme");
    // Position 0 of the driver list is "None". Choosing it resets engine and drive to 0 as well as
    // disabling them, so no earlier engine or driven axle can reach accept() from a disabled list.
    rules.choose(List::Driver, 0);
    EXPECT_EQ(rules.list(List::Engine).selected, 0);
    EXPECT_EQ(rules.list(List::Drive).selected, 0);
    EXPECT_FALSE(rules.list(List::Engine).enabled);
    EXPECT_FALSE(rules.list(List::Drive).enabled);
    rules.setName("No driver");
    const VeInfo info = rules.accept();
    EXPECT_EQ(info.DriverSide, 0);
    EXPECT_EQ(info.EngineLocation, 0);
    EXPECT_EQ(info.DriveAxle, 0);
    // Giving the driver a place again opens both lists. For a trailer the type decides first, so
    // the same step leaves the engine list disabled.
    rules.choose(List::Driver, 3);
    EXPECT_TRUE(rules.list(List::Engine).enabled);
    EXPECT_TRUE(rules.list(List::Drive).enabled);
    // A trailer keeps both disabled whatever its driver location.
    choose(rules, List::Type, "Trailer");
    rules.choose(List::Driver, 1);
    EXPECT_FALSE(rules.list(List::Engine).enabled);
}

TEST_F(VehicleInfoRulesTest, OkGivesTheChosenKeyLayoutAndNameWithTheDriveCodeOfTheItem)
{
    VehicleInfoRules rules = started({});
    choose(rules, List::Type, "Pickup");
    choose(rules, List::Make, "Borg");
    rules.setName("Hauler");
    // The axles are chosen before the drive because the drive list depends on them. Position 5
    // exists only with three axles, where it is also code 5.
    rules.choose(List::Axles, 2);
    rules.choose(List::Drive, 5);
    // Driver 3 and engine 2 differ from the 1 and 1 of the Borg in the database. The result below
    // therefore proves that accept() takes the user's choices and not the catalogue's values.
    rules.choose(List::Driver, 3);
    rules.choose(List::Engine, 2);
    const VeInfo info = rules.accept();
    EXPECT_STREQ(info.name, "Hauler");
    EXPECT_EQ(info.description.Type, 1);
    EXPECT_STREQ(info.description.Make, "Borg");
    EXPECT_STREQ(info.description.Model, "Hauler");
    EXPECT_STREQ(info.description.Year, "1999");
    EXPECT_STREQ(info.description.Style, "Crew Cab");
    EXPECT_EQ(info.NumAxles, 3);
    EXPECT_EQ(info.DriveAxle, 5);
    EXPECT_EQ(info.DriverSide, 3);
    EXPECT_EQ(info.EngineLocation, 2);
    // The user chose no database here. Only acme.db holds this key, so the entry was selected by
    // the cascade.
    EXPECT_EQ(rules.databaseEntry(), "acme.db");
    // The catalogue was told the selection: the opener loads that vehicle.
    EXPECT_GE(theVdbCatalog()->findSelectedVehicle(), 0);
}

TEST_F(VehicleInfoRulesTest, AVehicleOfNoDatabaseShowsItsOwnValues)
{
    // The make is in the catalogue but the model Rocket is not, so the lists have to mix entries
    // of the databases with the vehicle's own. The layout 3, 5, 2, 3 matches none of the Acme
    // cars, so copied catalogue values would show.
    VeInfo own;
    std::snprintf(own.name, sizeof own.name, "Old one");
    own.description.Type = 0;
    std::snprintf(own.description.Make, sizeof own.description.Make, "Acme");
    std::snprintf(own.description.Model, sizeof own.description.Model, "Rocket");
    std::snprintf(own.description.Year, sizeof own.description.Year, "1962");
    std::snprintf(own.description.Style, sizeof own.description.Style, "Fins");
    own.NumAxles = 3;
    own.DriveAxle = 5;
    own.DriverSide = 2;
    own.EngineLocation = 3;
    VehicleInfoRules::Setup setup;
    setup.info = own;
    // With this flag the rules start from setup.info instead of from the catalogue's first
    // entries.
    setup.initFromVehicle = true;
    setup.vehicleId = 7;
    VehicleInfoRules rules = started(setup);
    EXPECT_EQ(rules.list(List::Make).selectedText(), "Acme");
    EXPECT_EQ(rules.list(List::Model).selectedText(), "Rocket");
    EXPECT_EQ(texts(rules.list(List::Model)).back(), "Rocket");  // appended after the database's
    EXPECT_EQ(rules.list(List::Year).selectedText(), "1962");
    EXPECT_EQ(rules.list(List::Style).selectedText(), "Fins");
    // No database holds this key, so the list has the one entry "Unknown", and there is nothing to
    // delete.
    EXPECT_EQ(texts(rules.list(List::Database)), (std::vector<std::string> {"Unknown"}));
    EXPECT_FALSE(rules.deleteEnabled());
    EXPECT_EQ(rules.list(List::Axles).selected, 2);
    EXPECT_EQ(rules.list(List::Drive).selected, 5);
    EXPECT_EQ(rules.list(List::Driver).selected, 2);
    EXPECT_EQ(rules.list(List::Engine).selected, 3);
    EXPECT_EQ(rules.name(), "Old one");
    // Adding the vehicle's own entries while loading does not count as a change of selection by
    // the user.
    EXPECT_FALSE(rules.selectionChangedSinceLoad());
    // OK unchanged gives the vehicle's own key back.
    const VeInfo back = rules.accept();
    EXPECT_STREQ(back.description.Model, "Rocket");
    EXPECT_EQ(back.NumAxles, 3);
    EXPECT_EQ(back.DriveAxle, 5);
}

TEST_F(VehicleInfoRulesTest, AVehicleOfACalculatedEventHasOnlyItsName)
{
    VehicleInfoRules::Setup setup;
    // This one flag locks the lists and turns the wizard rule off, while the rest of the setup is
    // that of a new vehicle.
    setup.usedByCalculatedEvent = true;
    VehicleInfoRules rules = started(setup);
    for (int l = 0; l < VehicleInfoRules::ListCount; ++l)
        EXPECT_FALSE(rules.list(static_cast<List>(l)).enabled) << l;
    EXPECT_FALSE(rules.wizardRuleHolds());
    // A choice in a locked list is not taken.
    const int before = rules.list(List::Make).selected;
    // The next position is used because type 0 has two makes, Acme and Generic. From the first of
    // them this is a real entry, so the choice fails because of the lock and not because of its
    // range.
    rules.choose(List::Make, before + 1);
    EXPECT_EQ(rules.list(List::Make).selected, before);
}

TEST_F(VehicleInfoRulesTest, TheWizardRuleFollowsTheChoices)
{
    VehicleInfoRules rules = started({});
    choose(rules, List::Make, "Generic");
    // The style is chosen by name because the generic passenger cars include a limousine with
    // three axles. The steps below need the sedan, whose two axles are the number to compare with.
    choose(rules, List::Style, "4-Door Sedan");
    EXPECT_TRUE(rules.wizardRuleHolds());
    rules.choose(List::Axles, 2);  // unlike the database vehicle's two
    EXPECT_FALSE(rules.wizardRuleHolds());
    rules.choose(List::Axles, 1);
    // The rule is worked out from the current selections, so going back to two axles makes it hold
    // again. Nothing remembers that it failed in between.
    EXPECT_TRUE(rules.wizardRuleHolds());
    choose(rules, List::Make, "Acme");
    EXPECT_FALSE(rules.wizardRuleHolds());
}

TEST_F(VehicleInfoRulesTest, SaveAsKeyAndTheRefillFromTheCataloguesSelection)
{
    VehicleInfoRules rules = started({});
    choose(rules, List::Make, "Acme");
    choose(rules, List::Model, "Bolt");
    const VeInfo key = rules.keyForSaveAs();
    EXPECT_STREQ(key.description.Make, "Acme");
    EXPECT_STREQ(key.description.Model, "Bolt");
    // The version text comes from the database vehicle, not from a list: the test support writes
    // it as "v-" with make and model. It shows that the key carries more than the user chose.
    EXPECT_STREQ(key.description.VerNum, "v-Acme Bolt");
    EXPECT_EQ(rules.lastSuggestedName(), rules.name());

    // Another vehicle in the user database: the catalogue indexed again, its selection there.
    folder.write("user.DB", {{0, "Acme", "Comet", "2004", "4-Door", "My Comet", 2, 1, 1, 2},
                             {0, "Acme", "Nova", "2020", "Coupe", "My Nova", 2, 1, 1, 2}});
    folder.index();
    // The catalogue is fetched after index(), since that call creates it; a reference taken before
    // might refer to the old one.
    VdbCatalog& catalog = *theVdbCatalog();
    // The selection goes straight into the catalogue, from the type down to the database, without
    // passing through the rules object. That object still shows the Bolt until it is told to
    // refill.
    catalog.setSelectedType(0);
    catalog.setSelectedMake("Acme");
    catalog.setSelectedModel("Nova");
    catalog.setSelectedYear("2020");
    catalog.setSelectedStyle("Coupe");
    catalog.setSelectedVehicleDatabase("user.DB");
    // The summary is applied once the whole key and the database are set, and before the refill,
    // which reads its values from the catalogue's selection.
    catalog.applySelectedVehicleSummary();
    rules.refillFromCatalogSelection();
    EXPECT_EQ(rules.list(List::Model).selectedText(), "Nova");
    EXPECT_EQ(rules.list(List::Year).selectedText(), "2020");
    EXPECT_EQ(rules.list(List::Style).selectedText(), "Coupe");
    // Only the user database holds the Nova, so the list has one entry. Delete is enabled again,
    // which shows that the refill also updates the enabled states and not just the texts.
    EXPECT_EQ(texts(rules.list(List::Database)), (std::vector<std::string> {"user.DB"}));
    EXPECT_TRUE(rules.deleteEnabled());
}
