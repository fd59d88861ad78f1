/*
 * Checks the catalogue that indexes the vehicles, humans and tires of a folder of databases,
 * narrows them down choice by choice and loads the chosen one from its file. Small key structs
 * become nodes, which are saved as real databases in a temporary folder, while byte-level helpers
 * write older or damaged files. The fixture registers the sections and redirects the folder paths
 * first, since both building and loading depend on them. A test then sets the selection fields and
 * calls a find or load method that works from that selection. Further tests build a database from
 * library files and hold the shipped one to plausible physical ranges.
 */
#include "CoinTestSetup.h"
#include "platform/tests/FileBytes.h"
#include "VehicleTestSupport.h"
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleLibraryFile.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/CommaDecimalLocale.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SbColor.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// The five values that choose a vehicle within one database. Two databases may hold the same five,
// and then the file name decides as well. The texts are plain pointers, so they must outlive the
// key, as literals do.
struct VehicleKey {
    int32_t type;
    const char* make;
    const char* model;
    const char* year;
    const char* style;
};

// Sex, age, height and weight are class numbers, not measurements; humanKeyBits() turns such
// numbers into one bit per group.
struct HumanKey {
    const char* name;
    int32_t sex, age, height, weight;
};

// The size is kept as its designation text, for instance "P195/65R15", from which the catalogue
// fills in dimensions that the record lacks.
struct TireKey {
    int32_t category;
    const char* manufacturer;
    const char* model;
    const char* size;
};

// Writes a four-byte code at a byte offset inside the record. The callers pass 44 and 48, so a
// change to the layout of HuInfo before or at those places would silently write into other fields.
// The offset plus 4 must stay within the struct.
void setCode(HuInfo& info, size_t offset, int32_t code) { std::memcpy(reinterpret_cast<char*>(&info) + offset, &code, 4); }

// The texts are copied without a length check, so a key must fit the description's fields. The
// node's name is make and model, such as "Acme Bolt", and the test of the damaged header expects
// to find that name again.
std::unique_ptr<VehicleNode> makeVehicle(const VehicleKey& k)
{
    std::unique_ptr<VehicleNode> v(new VehicleNode(false));
    VeDescription& d = v->info.description;
    d.Type = k.type;
    std::strcpy(d.Make, k.make);
    std::strcpy(d.Model, k.model);
    std::strcpy(d.Year, k.year);
    std::strcpy(d.Style, k.style);
    v->setName((std::string(k.make) + " " + k.model).c_str());
    return v;
}

std::unique_ptr<HumanNode> makeHuman(const HumanKey& k)
{
    std::unique_ptr<HumanNode> h(new HumanNode(true, false));
    std::snprintf(h->info.name, sizeof h->info.name, "%s", k.name);
    h->info.sex = k.sex;
    h->info.ageClass = k.age;
    setCode(h->info, 44, k.height);
    setCode(h->info, 48, k.weight);
    // The mass carries the weight code, so a human read back can be recognised: code 3 gives 3.5.
    h->segments[0].mass = 0.5f + k.weight;
    return h;
}

// The tread width is not set here, so a positive one seen later must have been worked out
// elsewhere. The radius is set to a known value to show that such filling in leaves given values
// alone.
std::unique_ptr<TireNode> makeTire(const TireKey& k)
{
    std::unique_ptr<TireNode> t(new TireNode(false));
    VeTireInfo& r = *t->record();
    std::snprintf(r.name, sizeof r.name, "%s %s", k.model, k.size);
    r.description.category = k.category;
    std::strcpy(r.description.manufacturer, k.manufacturer);
    std::strcpy(r.description.model, k.model);
    std::strcpy(r.description.sizeDesignation, k.size);
    r.physical.unloadedRadius = 13.5f;
    return t;
}

// Needs the three sections registered, or sectionAs() has nothing to give. The vehicles are stored
// in list order, which the damaged-header test relies on when it picks the third. A failed
// assertion ends this helper but not the test that called it.
void writeDatabase(const std::string& path, const std::vector<VehicleKey>& vehicles,
                   const std::vector<HumanKey>& humans = {}, const std::vector<TireKey>& tires = {})
{
    CaseFile db(true);
    auto* vl = db.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* hl = db.sectionAs<HumanManager>(CaseSection::Humans);
    auto* tl = db.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_TRUE(vl && hl && tl);
    for (const auto& k : vehicles)
        vl->addNode(makeVehicle(k), 0);
    for (const auto& k : humans)
        hl->addNode(makeHuman(k), 0);
    for (const auto& k : tires)
        tl->addNode(makeTire(k), 0);
    ASSERT_TRUE(db.saveAs(path, "Test database " + std::filesystem::path(path).filename().string()));
}

// Replaces a file that is already there. The stream closes on return, so the caller can read the
// file straight away.
void writeBytesMakingFolder(const std::string& path, const std::vector<char>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends the value as it lies in memory, in the machine's byte order and with any padding, so it
// suits only plain types without pointers.
template <typename T>
void put(std::vector<char>& out, const T& value)
{
    const char* p = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// A database of an older version, written as such a program wrote it: the vehicle in the old
// raw image, empty human and tire sections.
void writeOldDatabase(const std::string& path, const VehicleNode& vehicle, int32_t version)
{
    std::vector<char> out;
    char text[121] = {};
    // The version is held as tenths: 87 gives "Version 8.7".
    std::snprintf(text, sizeof text, "Version %d.%d", version / 10, version % 10);
    out.insert(out.end(), text, text + 121);
    char title[121] = "Old database";
    out.insert(out.end(), title, title + 121);
    CaseSeekTable table;
    // The positions follow from the sizes. Two texts of 121 bytes put the seek table at 242, the
    // table and the timing end at 286, and each empty section takes 12 bytes, giving 298 for the
    // tires and 310 for the vehicles.
    table.humanOffset = 286;
    table.tireOffset = 298;
    table.vehicleOffset = 310;
    put(out, table);
    put(out, CaseTiming());
    // An empty section is its tag and two zeros, 12 bytes, and the order must be humans and then
    // tires to agree with the offsets above.
    for (int32_t tag : {1000, 1002}) {
        put(out, tag);
        put(out, int32_t(0));
        put(out, int32_t(0));
    }
    put(out, int32_t(1001));
    put(out, int32_t(1));
    put(out, int32_t(1));
    // The image's position in the file: the vehicle section starts at 310, and three numbers, this
    // position and a 30-byte name bring it to 356.
    put(out, int32_t(356));
    char name[30] = "Old one";
    out.insert(out.end(), name, name + 30);
    // Stops here if a struct changed its size, since each offset written above would then point to
    // the wrong place.
    ASSERT_EQ(out.size(), 356u);
    std::vector<char> image = rawVehicleImage(vehicle, version);
    out.insert(out.end(), image.begin(), image.end());
    // The end is known only now, so the table written earlier without it is overwritten in place
    // at byte 242.
    table.endPosition = static_cast<int32_t>(out.size());
    std::memcpy(out.data() + 242, &table, sizeof table);
    writeBytesMakingFolder(path, out);
}

// Shared ground for the tests that need files. Registration comes first because the case files
// they make are filled section by section.
class VdbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        folderPath(DP_DB);
        // The paths for databases and for human, tire and vehicle library files all go below the
        // temporary folder. Only the database folder exists at this point; a test creates the
        // library folders it wants.
        for (bool perUser : {false, true}) {
            thePathMgr().setPath(DP_DB, dir.path() + "/", perUser);
            thePathMgr().setPath(DP_HBIN, dir.path() + "/HBin/", perUser);
            thePathMgr().setPath(DP_TBIN, dir.path() + "/Tbin/", perUser);
            thePathMgr().setPath(DP_VBIN, dir.path() + "/VBin/", perUser);
        }
    }

    TempDir dir;
    // Collects the messages shown, and hands out answers queued with answerNext() to the
    // questions.
    MessageRecorder boxes;
};

// Comet 2004 appears in two styles, so the style list has something to tell apart. The order
// matters: Bolt must stay third for the test that damages the third record.
const std::vector<VehicleKey> kFirst = {
    {0, "Acme", "Comet", "2004", "4-Door"},
    {0, "Acme", "Comet", "2004", "2-Door"},
    {0, "Acme", "Bolt", "2001", "Wagon"},
    {1, "Borg", "Hauler", "1999", "Crew Cab"},
};
// The first entry repeats a key of kFirst to give one vehicle in two databases; the last adds a
// second year for the same model.
const std::vector<VehicleKey> kSecond = {
    {0, "Acme", "Comet", "2004", "4-Door"},
    {0, "Zenith", "Z1", "2010", "Coupe"},
    {0, "Acme", "Comet", "1998", "4-Door"},
};

}  // namespace

TEST(VdbNames, KeyBitsAndNameTables)
{
    // Each row is four class numbers and the sum of their bits. Sex gives 1 or 2, age 4 to 64, the
    // code at offset 44 gives 128 to 512 and the one at 48 gives 1024 to 16384. The first row is
    // 2, 4 shifted by 1, 128 shifted by 1 and 1024 shifted by 3. In the last row 7, 9 and 9 lie
    // beyond their groups and take the highest bit of each.
    struct Case {
        int32_t sex, age, height, weight, bits;
    } cases[] = {
        {1, 1, 1, 3, 2 + 8 + 256 + 8192},      // a female 12-year-old
        {0, 0, 0, 0, 1 + 4 + 128 + 1024},
        {-1, 4, 2, 4, 2 + 64 + 512 + 16384},   // the generator's sex -1 counts as female
        {0, 7, 9, 9, 1 + 64 + 512 + 16384},
    };
    for (const Case& c : cases) {
        HuInfo info;
        info.sex = c.sex;
        info.ageClass = c.age;
        setCode(info, 44, c.height);
        setCode(info, 48, c.weight);
        EXPECT_EQ(humanKeyBits(info), c.bits) << c.sex << c.age << c.height << c.weight;
    }
    EXPECT_STREQ(vehicleTypeName(2), "Sport-Utility");
    EXPECT_STREQ(vehicleTypeName(8), "MovableBarrier");
    // Numbers past either end of the table must give a name too, since a type comes straight from
    // a file.
    EXPECT_STREQ(vehicleTypeName(10), "Unknown");
    EXPECT_STREQ(vehicleTypeName(-1), "Unknown");
    EXPECT_STREQ(tireCategoryName(3), "MobileHome");
    EXPECT_STREQ(tireCategoryName(4), "Unknown");
    EXPECT_EQ(databaseFileName("/a/b/c.db"), "c.db");
    // A path without a slash is its own file name.
    EXPECT_EQ(databaseFileName("c.db"), "c.db");
}

TEST_F(VdbTest, FolderOfDatabasesListsTheChoices)
{
    writeDatabase(dir.file("first.db"), kFirst,
                  {{"Woman", 1, 0, 1, 2}, {"Girl", 1, 1, 1, 3}, {"Man", 0, 0, 2, 4}},
                  {{0, "Tread", "Touring", "P195/65R15"}, {1, "Tread", "Rugged", "LT245/75R16"}});
    writeDatabase(dir.file("second.DB"), kSecond, {}, {{0, "Tread", "Touring", "P195/65R15"}});
    // Named as the generic database: skipped by the scan, whatever its letter case.
    writeDatabase(dir.file("GENERIC.db"), {{0, "Hidden", "X", "1", "Y"}});
    // The generic database is indexed from its own path only.
    writeDatabase(dir.file("sub-generic.bin"), {{2, "Generic", "Generic", "Generic", "Sport-Utility"}});
    // A folder whose name ends like a database must not be taken for one, nor cause a message.
    std::filesystem::create_directories(dir.file("folder.db"));

    // The generic file is named by its path and has another extension, so the scan of the folder
    // does not add it a second time.
    ASSERT_TRUE(createDatabaseCatalog(0, dir.file("sub-generic.bin")));
    VdbCatalog& c = *theVdbCatalog();
    EXPECT_TRUE(boxes.texts().empty());
    // Four from first.db, three from second.DB and the one of the generic file; the file named
    // GENERIC.db adds none.
    ASSERT_EQ(c.vehicles().size(), 8u);

    Strings list;
    c.listVehicleMakes(list, 0);
    // Borg is missing because its vehicle is of type 1. Acme occurs in both files and is listed
    // once.
    EXPECT_EQ(list, (Strings {"Acme", "Zenith"}));
    list.clear();
    c.listVehicleModels(list, 0, "Acme");
    EXPECT_EQ(list, (Strings {"Bolt", "Comet"}));
    list.clear();
    c.listVehicleYears(list, 0, "Acme", "Comet");
    // The years come from different files, 2004 from both and 1998 from second.DB alone, and are
    // merged in order.
    EXPECT_EQ(list, (Strings {"1998", "2004"}));
    list.clear();
    c.listVehicleStyles(list, 0, "Acme", "Comet", "2004");
    EXPECT_EQ(list, (Strings {"2-Door", "4-Door"}));
    list.clear();
    c.listVehicleDatabases(list, 0, "Acme", "Comet", "2004", "4-Door");
    EXPECT_EQ(list, (Strings {"first.db", "second.DB"})) << "the same key in two databases";
    list.clear();
    c.listVehicleMakes(list, 7);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(c.hasVehicleType(1));
    EXPECT_TRUE(c.hasVehicleType(2));
    EXPECT_FALSE(c.hasVehicleType(3));
    for (const auto& s : c.vehicles())
        EXPECT_STRNE(s.info.description.Make, "Hidden");

    // The generic database's vehicles are named by their description.
    const auto& generic = c.vehicles()[c.vehicles().size() - 1];
    // The entries are ordered by type, and the generic vehicle has the highest one here, so it is
    // the last.
    ASSERT_EQ(generic.info.description.Type, 2);
    VehicleNode describer(true);
    describer.info = generic.info;
    EXPECT_STREQ(generic.info.name, describer.describedName().c_str());

    list.clear();
    c.listTireManufacturers(list, 0);
    EXPECT_EQ(list, (Strings {"Tread"}));
    list.clear();
    c.listTireSizes(list, 0, "Tread", "Touring");
    EXPECT_EQ(list, (Strings {"P195/65R15"}));
    list.clear();
    c.listTireDatabases(list, 0, "Tread", "Touring", "P195/65R15");
    EXPECT_EQ(list, (Strings {"first.db", "second.DB"}));
    EXPECT_TRUE(c.hasTireCategory(1));
    EXPECT_FALSE(c.hasTireCategory(2));

    ASSERT_EQ(c.humans().size(), 3u);
    // The man was written third, so his place at the front comes from sorting and not from the
    // order in the file.
    EXPECT_EQ(c.humans()[0].info.sex, 0) << "sorted by sex first";
    // Both sex bits, 1 and 2.
    EXPECT_EQ(c.availableSexes(), 3);
    // The argument narrows the humans looked at: bit 2 leaves Woman with age bit 4 and Girl with
    // age bit 8.
    EXPECT_EQ(c.availableAgeClasses(2), 4 | 8) << "only the ages of the women and girls";
    EXPECT_EQ(c.availableAgeClasses(1), 4);
    // Sex 2 with age 8 leaves Girl alone, so this query and the next can each return just one bit
    // of her key, 256 and then 8192.
    EXPECT_EQ(c.availableWeightPercentiles(2 | 8), 256);
    EXPECT_EQ(c.availableHeightPercentiles(2 | 8 | 256), 8192);
    // Each query answers its own group of bits.
    EXPECT_EQ(c.availableWeightPercentiles(0) & kHumanHeightBits, 0);
    EXPECT_EQ(c.availableHeightPercentiles(0) & kHumanWeightBits, 0);
    bool foundGirl = false;
    for (const auto& h : c.humans())
        if (std::string(h.info.name) == "Girl") {
            foundGirl = true;
            EXPECT_EQ(h.keyBits, 2 + 8 + 256 + 8192);
        }
    EXPECT_TRUE(foundGirl);

    // The human is read whole from its database.
    std::unique_ptr<HumanNode> girl = c.loadHumanByFlags(2 + 8 + 256 + 8192);
    ASSERT_TRUE(girl);
    EXPECT_STREQ(girl->info.name, "Girl");
    ASSERT_TRUE(girl->hasRecords());
    // The weight code 3 plus 0.5 from makeHuman(), a value that is in the human's segments and so
    // shows they were read too.
    EXPECT_FLOAT_EQ(girl->segments[0].mass, 3.5f);
    // Man has the bits 1, 4, 512 and 16384. These differ in the age bit alone, and a near match
    // must not be returned in his place.
    EXPECT_FALSE(c.loadHumanByFlags(1 + 64 + 512 + 16384));

    // Selecting and loading a vehicle and a tire.
    c.setSelectedType(0);
    c.setSelectedMake("Acme");
    c.setSelectedModel("Comet");
    c.setSelectedYear("2004");
    c.setSelectedStyle("4-Door");
    // Written in other letter case than the file's own second.DB, which the search must accept.
    // The name is needed here because first.db has the same vehicle.
    c.setSelectedVehicleDatabase("SECOND.db");
    int32_t index = c.findSelectedVehicle();
    ASSERT_GE(index, 0);
    EXPECT_EQ(databaseFileName(c.vehicles()[static_cast<size_t>(index)].databasePath), "second.DB");
    // The version in tenths, the 9.9 that a database saved by the current code carries.
    EXPECT_EQ(c.selectedDatabaseVersion(), 99);
    std::unique_ptr<VehicleNode> v = c.loadSelectedVehicle();
    ASSERT_TRUE(v);
    EXPECT_STREQ(v->info.description.Make, "Acme");
    EXPECT_STREQ(v->info.name, "Acme Comet");
    c.setSelectedVehicleDatabase("third.db");
    // With a database name that fits no entry the other five choices are not enough. The index is
    // -1 and the load gives null.
    EXPECT_EQ(c.findSelectedVehicle(), -1);
    EXPECT_FALSE(c.loadSelectedVehicle());

    c.setSelectedTireCategory(1);
    c.setSelectedTireManufacturer("Tread");
    c.setSelectedTireModel("Rugged");
    c.setSelectedTireSize("LT245/75R16");
    EXPECT_GE(c.loadSelectedTire(), 0);
    EXPECT_STREQ(c.selectedTire().name, "Rugged LT245/75R16");
    VeTireInfo tire;
    c.getSelectedTire(tire);
    EXPECT_GT(tire.physical.treadWidth, 0) << "filled from the size designation";
    // The filling in must not replace a value the record already had.
    EXPECT_FLOAT_EQ(tire.physical.unloadedRadius, 13.5f);
}

TEST_F(VdbTest, UnreadableGenericDatabaseIsReportedAndTheOthersIndexed)
{
    writeDatabase(dir.file("first.db"), kFirst);
    writeBytesMakingFolder(dir.file("broken.db"), std::vector<char>(50, 'x'));
    // The result tells of the generic database alone: it is false although first.db was indexed.
    EXPECT_FALSE(createDatabaseCatalog(0, dir.file("missing.DB")));
    // There is one message, for the missing generic file. The 50 bytes of broken.db are passed
    // over without one.
    EXPECT_EQ(boxes.texts(), (Strings {"ErDBNotLoaded"}));
    EXPECT_EQ(theVdbCatalog()->vehicles().size(), kFirst.size());
    theVdbCatalog()->clear();
    EXPECT_TRUE(theVdbCatalog()->vehicles().empty());
}

TEST_F(VdbTest, AVehicleWhoseHeaderCannotBeReadIsListedMarked)
{
    writeDatabase(dir.file("first.db"), kFirst);
    std::vector<char> bytes = fileBytes(dir.file("first.db"));
    // The third vehicle's name length, 8 bytes into its record, made negative.
    CaseSeekTable table;
    std::memcpy(&table, bytes.data() + CaseFile::kSeekTablePosition, sizeof table);
    int32_t record = 0;
    // A section begins with 12 bytes, followed by entries of 34: a 4-byte record position and a
    // 30-byte name. Two entries are skipped, so the third's position is read 80 bytes after the
    // section's start.
    std::memcpy(&record, bytes.data() + table.vehicleOffset + 12 + 2 * 34, 4);
    const int32_t negative = -7;
    std::memcpy(bytes.data() + record + 8, &negative, 4);
    writeBytesMakingFolder(dir.file("first.db"), bytes);

    VdbSet set;
    // One bad record does not fail the whole file, because each entry has its own position and the
    // next can be read regardless.
    ASSERT_TRUE(set.load(dir.file("first.db")));
    ASSERT_EQ(set.vehicles.size(), kFirst.size());
    const VdbVehicleSummary& damaged = set.vehicles[2];
    EXPECT_TRUE(damaged.unreadable);
    EXPECT_EQ(damaged.offset, record);
    EXPECT_EQ(damaged.info.description.Type, 9);
    EXPECT_STREQ(damaged.info.description.Make, "VdbUnreadableEntry");
    // The description could not be read, so the name from the entry list takes the model's place.
    // That list lies outside the damaged record.
    EXPECT_STREQ(damaged.info.description.Model, "Acme Bolt");
    for (size_t i : {0u, 1u, 3u})
        EXPECT_FALSE(set.vehicles[i].unreadable) << i;

    // The catalogue offers it under "Other"; choosing it reports the read failure.
    VdbCatalog c;
    c.merge(set, false);
    Strings makes;
    c.listVehicleMakes(makes, 9);
    EXPECT_EQ(makes, (Strings{"VdbUnreadableEntry"}));
    c.setSelectedType(9);
    c.setSelectedMake("VdbUnreadableEntry");
    c.setSelectedModel("Acme Bolt");
    c.setSelectedVehicleDatabase("first.db");
    // Year and style are left unset, since the marked entry can be found without them.
    EXPECT_GE(c.findSelectedVehicle(), 0);
    boxes.clear();
    EXPECT_FALSE(c.loadSelectedVehicle());
    EXPECT_EQ(boxes.texts(), (Strings{"ErFileRead"}));
}

TEST_F(VdbTest, OlderDatabaseIsReadWithTheLegacyReaderAndTheVersionRestored)
{
    VehicleNode old(true);
    // An id apart from the plain base value, so that the check after loading can tell a restored
    // id from a newly given one.
    old.setId(kKindBaseVE + 4);
    old.setName("Old Coupe");
    old.info.description.Type = 0;
    std::strcpy(old.info.description.Make, "Acme");
    std::strcpy(old.info.description.Model, "Vintage");
    std::strcpy(old.info.description.Year, "1980");
    std::strcpy(old.info.description.Style, "Coupe");
    old.inertialData.weight = 2950;
    writeOldDatabase(dir.file("old.db"), old, 87);

    ASSERT_TRUE(createDatabaseCatalog(0, ""));
    VdbCatalog& c = *theVdbCatalog();
    ASSERT_EQ(c.vehicles().size(), 1u);
    c.setSelectedType(0);
    c.setSelectedMake("Acme");
    c.setSelectedModel("Vintage");
    c.setSelectedYear("1980");
    c.setSelectedStyle("Coupe");
    c.setSelectedVehicleDatabase("old.db");
    // Copies the entry found for the selection into the selected vehicle, so its name is there
    // before the vehicle itself is read.
    c.applySelectedVehicleSummary();
    EXPECT_STREQ(c.selectedVehicle().name, "Old Coupe");
    EXPECT_EQ(c.selectedDatabaseVersion(), 87);

    CaseFile open;
    // Stands for a case that is open in the current version. Loading from a database of version 87
    // must set the version for the reading and put 99 back afterwards.
    open.setFileVersion(99);
    std::unique_ptr<VehicleNode> v = c.loadSelectedVehicle(&open);
    ASSERT_TRUE(v) << (boxes.texts().empty() ? "" : boxes.lastText());
    EXPECT_EQ(v->id(), kKindBaseVE + 4);
    EXPECT_FLOAT_EQ(v->inertialData.weight, 2950);
    EXPECT_EQ(open.fileVersion(), 99) << "the open case keeps its version";

    // Under a user's decimal-comma locale the version text still reads 8.7, and the vehicle is
    // read in that version's layout.
    {
        CommaDecimalLocale comma;
        // The system may lack a locale with a decimal comma, and then there is nothing to test
        // here. Where there is one, parsing "8.7" by the locale could stop at the point and give
        // 80.
        if (comma.active()) {
            EXPECT_EQ(c.selectedDatabaseVersion(), 87);
            std::unique_ptr<VehicleNode> again = c.loadSelectedVehicle(&open);
            ASSERT_TRUE(again);
            EXPECT_FLOAT_EQ(again->inertialData.weight, 2950);
        }
    }

    // A database that vanished: the message, and the version is still restored.
    std::filesystem::remove(dir.file("old.db"));
    EXPECT_FALSE(c.loadSelectedVehicle(&open));
    // The failing path must restore the version as well; otherwise the open case would go on being
    // read in the wrong layout.
    EXPECT_EQ(open.fileVersion(), 99);
}

TEST_F(VdbTest, BasicDatabaseBuildFromLibraryFiles)
{
    // Two human and one tire library file; no vehicle library file: the build still writes.
    for (const char* name : {"a.hbin", "b.HBIN"}) {
        // The file object lives for one turn of the loop, so each library file is closed before
        // the build opens it. The two suffixes differ in letter case and both have to be found.
        CBinFile f;
        std::filesystem::create_directories(dir.file("HBin"));
        ASSERT_TRUE(f.open(dir.file(std::string("HBin/") + name), CBinFile::modeCreate));
        makeHuman({name, 1, 0, 1, 2})->write(f);
    }
    {
        CBinFile f;
        std::filesystem::create_directories(dir.file("Tbin"));
        ASSERT_TRUE(f.open(dir.file("Tbin/t.tbin"), CBinFile::modeCreate));
        ASSERT_TRUE(makeTire({0, "Tread", "Touring", "P195/65R15"})->write(f));
    }
    const std::string target = dir.file("basic.db");
    ASSERT_TRUE(loadDatabaseCatalog(1, target));
    // The target did not exist, so the message of success comes without a question before it.
    EXPECT_EQ(boxes.texts(), (Strings {"ErDBCreated"}));

    CaseFile db(true);
    ASSERT_TRUE(db.load(target, true));
    EXPECT_EQ(db.title(), "BASIC VRK DATABASE");
    // One human from each library file, which shows that b.HBIN was picked up too.
    EXPECT_EQ(db.sectionAs<HumanManager>(CaseSection::Humans)->count(), 2);
    EXPECT_EQ(db.sectionAs<TireManager>(CaseSection::Tires)->count(), 1);
    EXPECT_EQ(db.sectionAs<VehicleManager>(CaseSection::Vehicles)->count(), 0);

    // A vehicle library file added; Yes keeps the objects already there and adds the new ones.
    VehicleNode lib(true);
    lib.setId(kKindBaseVE + 9);
    lib.setName("Library car");
    std::strcpy(lib.info.description.Make, "Acme");
    std::vector<char> image = rawVehicleImage(lib, 99);
    // A vehicle library file is a head followed directly by the raw image, and the head states the
    // image's size. The image is therefore made first.
    VehicleLibraryHead head = makeVehicleLibraryHead(99, "Library car", static_cast<int32_t>(image.size()));
    std::vector<char> bytes(reinterpret_cast<char*>(&head), reinterpret_cast<char*>(&head) + sizeof head);
    bytes.insert(bytes.end(), image.begin(), image.end());
    writeBytesMakingFolder(dir.file("VBin/car.vbin"), bytes);
    boxes.clear();
    // The answer has to be queued before the build, which asks its question during the call.
    boxes.answerNext(MsgAnswer::Yes);
    ASSERT_TRUE(loadDatabaseCatalog(1, target));
    EXPECT_EQ(boxes.texts(), (Strings {"ErDBOverWrite", "ErDBCreated"}));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    CaseFile again(true);
    ASSERT_TRUE(again.load(target, true));
    // The two from the first build are kept and the same two library files are read again, so
    // equal humans are not merged. The tire likewise becomes two.
    EXPECT_EQ(again.sectionAs<HumanManager>(CaseSection::Humans)->count(), 4);
    EXPECT_EQ(again.sectionAs<TireManager>(CaseSection::Tires)->count(), 2);
    auto* vehicles = again.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_EQ(vehicles->count(), 1);
    EXPECT_STREQ(vehicles->vehicleAt(0)->info.name, "Library car");
    // The vehicle refers to the database it was put into, not to the library file it came from.
    EXPECT_EQ(vehicles->vehicleAt(0)->geometryFileName, target);
    // New objects got ids of their own.
    auto* humans = again.sectionAs<HumanManager>(CaseSection::Humans);
    std::set<int32_t> ids;
    for (int i = 0; i < humans->count(); ++i)
        ids.insert(humans->idAt(i));
    // Four different ids for four humans: those read again did not reuse the ids of the ones kept.
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(VdbTest, DeclinedOrFailedBuildLeavesTheDatabaseAlone)
{
    const std::string target = dir.file("kept.db");
    writeDatabase(target, kFirst);
    const std::vector<char> before = fileBytes(target);
    // Library files to build from.
    {
        CBinFile f;
        std::filesystem::create_directories(dir.file("HBin"));
        ASSERT_TRUE(f.open(dir.file("HBin/a.hbin"), CBinFile::modeCreate));
        makeHuman({"A", 0, 0, 1, 2})->write(f);
    }

    // With No the call fails after its question, without a further message.
    boxes.answerNext(MsgAnswer::No);
    EXPECT_FALSE(loadDatabaseCatalog(1, target));
    EXPECT_EQ(boxes.texts(), (Strings {"ErDBOverWrite"}));
    EXPECT_EQ(fileBytes(target), before);

    // Every library file unreadable: nothing is written.
    writeBytesMakingFolder(dir.file("HBin/a.hbin"), std::vector<char>(10, 0));
    writeBytesMakingFolder(dir.file("VBin/bad.vbin"), std::vector<char>(200, 'v'));
    boxes.clear();
    boxes.answerNext(MsgAnswer::Yes);
    // The answer is Yes, yet with no object read from any library file the build must not replace
    // a good database with an empty one.
    EXPECT_FALSE(loadDatabaseCatalog(1, target));
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], "ErDBOverWrite");
    EXPECT_EQ(fileBytes(target), before);

    // A target that cannot be written: the old file stays whole.
    std::filesystem::create_directories(dir.file("Tbin"));
    {
        // A readable tire library gives the build something to store, so that it gets as far as
        // writing and can fail there.
        CBinFile f;
        ASSERT_TRUE(f.open(dir.file("Tbin/t.tbin"), CBinFile::modeCreate));
        ASSERT_TRUE(makeTire({0, "Tread", "Touring", "P195/65R15"})->write(f));
    }
    const std::string blocked = dir.file("blocked/inner.db");
    std::filesystem::create_directories(dir.file("blocked"));
    writeDatabase(blocked, kSecond);
    const std::vector<char> blockedBefore = fileBytes(blocked);
    // Without write permission no new file can be made in the folder, though the database in it
    // can still be read.
    std::filesystem::permissions(dir.file("blocked"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    boxes.clear();
    boxes.answerNext(MsgAnswer::Yes);
    bool built = loadDatabaseCatalog(1, blocked);
    // Put back before any check, so that the temporary folder can be removed whatever the outcome.
    std::filesystem::permissions(dir.file("blocked"), std::filesystem::perms::owner_all);
    // The superuser is not held back by folder permissions, so the refusal can be expected of
    // other users only.
    if (::geteuid() != 0) {
        EXPECT_FALSE(built) << "a folder that refuses the new file";
    }
    EXPECT_EQ(fileBytes(blocked), built ? fileBytes(blocked) : blockedBefore);
}

TEST_F(VdbTest, ShippedGenericDatabaseOpensListsAndLoads)
{
    const std::string shipped = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    VdbSet set;
    ASSERT_TRUE(set.load(shipped));
    VdbCatalog c;
    c.merge(set, true);
    // Every vehicle type of the shipped set, humans of both sexes and a child, tires per category.
    for (int32_t type : {0, 1, 2, 3, 4, 5})
        EXPECT_TRUE(c.hasVehicleType(type)) << type;
    for (int32_t category : {0, 1, 2})
        EXPECT_TRUE(c.hasTireCategory(category)) << category;
    EXPECT_EQ(c.availableSexes(), 3);
    // An argument of 0 sets no condition, so the answer covers both sexes. The mask leaves out 4,
    // the bit of the adult class.
    EXPECT_NE(c.availableAgeClasses(0) & (8 | 16 | 32 | 64), 0) << "a child";

    // The whole selection is set anew for each vehicle, because choices left from the one before
    // would otherwise take part in the search.
    for (const auto& s : c.vehicles()) {
        c.setSelectedType(s.info.description.Type);
        c.setSelectedMake(s.info.description.Make);
        c.setSelectedModel(s.info.description.Model);
        c.setSelectedYear(s.info.description.Year);
        c.setSelectedStyle(s.info.description.Style);
        c.setSelectedVehicleDatabase("generic.DB");
        std::unique_ptr<VehicleNode> v = c.loadSelectedVehicle();
        ASSERT_TRUE(v) << s.info.name;
        const float mass = v->inertialData.mass;
        // Weight over mass must give gravity in inches per second squared, 386.4, which shows that
        // the two stored values agree with each other.
        EXPECT_NEAR(v->inertialData.weight / mass, 386.4f, 0.5f) << s.info.name;
        EXPECT_GT(v->wheels[0][0].tire.physical.unloadedRadius, 10) << s.info.name;
        EXPECT_GT(v->cgToFront.overallLen, 150) << s.info.name;
    }
    for (const auto& h : c.humans()) {
        std::unique_ptr<HumanNode> human = c.loadHumanByFlags(h.keyBits);
        ASSERT_TRUE(human) << h.info.name;
        float total = 0;
        for (int i = 0; i < kHumanSegmentCount; ++i)
            total += human->segments[i].mass;
        // The masses of all segments, turned into weight, must add up to the human's stated weight
        // within one unit.
        EXPECT_NEAR(total * 386.4f, human->info.weight, 1.0f) << h.info.name;
        // A body: every segment has a contact ellipsoid and holds its joints; the joint list of
        // the chest holds its own joint and those of the neck and both shoulders.
        for (int i = 0; i < kHumanSegmentCount; ++i) {
            const HuSegment& segment = human->segments[i];
            EXPECT_TRUE(segment.isSound(i)) << h.info.name << " segment " << i;
            ASSERT_EQ(segment.ellipsoids.count, 1) << h.info.name << " segment " << i;
            const Vector3& axes = segment.ellipsoids.ellipsoid[0].semiAxes;
            EXPECT_GT(std::min({axes.x, axes.y, axes.z}), 0.5f) << h.info.name << " segment " << i;
            // The limit follows the body's size: at a height of 70 no half-axis may reach 14.
            EXPECT_LT(std::max({axes.x, axes.y, axes.z}), 0.2f * human->info.height) << h.info.name << " segment " << i;
            // Segments 0 and 2 are where several limbs meet and need at least three joints; for
            // the others one is enough.
            EXPECT_GE(segment.jointList.count, i == 0 || i == 2 ? 3 : 1) << h.info.name << " segment " << i;
        }
        EXPECT_EQ(human->segments[2].jointList.count, 4);
    }
    for (const auto& t : c.tires()) {
        c.setSelectedTireCategory(t.description.category);
        c.setSelectedTireManufacturer(t.description.manufacturer);
        c.setSelectedTireModel(t.description.model);
        c.setSelectedTireSize(t.description.sizeDesignation);
        EXPECT_GE(c.loadSelectedTire(), 0) << t.name;
        EXPECT_GT(c.selectedTire().physical.mass, 0) << t.name;
    }
}

TEST_F(VdbTest, ShippedVehiclesHaveAPhysicalHandlingSummary)
{
    const std::string shipped = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
    // The file is opened as a case file and not through the catalogue, because the checks need the
    // whole nodes and tire tables.
    CaseFile database(true);
    ASSERT_TRUE(database.load(shipped, true)) << boxes.lastText();
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* tires = database.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_NE(vehicles, nullptr);
    ASSERT_NE(tires, nullptr);
    ASSERT_GE(vehicles->count(), 6);
    constexpr float kDegree = 0.017453293f;
    // The summaries are worked out with a case's gravity.
    ScopedGravity gravity;

    // Every tire: a lateral stiffness that grows with the load, a plausible share of it per degree.
    for (int i = 0; i < tires->count(); ++i) {
        const VeTireInfo& t = *tires->tireAt(i)->record();
        SCOPED_TRACE(t.name);
        const VeFyTable& slip = t.fyVsSlip;
        ASSERT_EQ(slip.numLoads, 3);
        for (int k = 0; k < 3; ++k) {
            // The stiffness is stored per radian. Multiplied by kDegree it is the force per
            // degree, which is compared with the load: at a load of 1000 it has to lie between 80
            // and 300.
            const float perDegree = slip.curves[k][0].stiffness * kDegree;
            EXPECT_GT(perDegree / slip.loads[k], 0.08f);
            EXPECT_LT(perDegree / slip.loads[k], 0.3f);
            EXPECT_GT(t.fyVsCamber.curves[k][0].stiffness, 0);
            EXPECT_LT(t.fyVsCamber.curves[k][0].stiffness, 0.2f * slip.curves[k][0].stiffness);
            // The first load has no smaller one to be compared with.
            if (k > 0)
                EXPECT_GT(slip.curves[k][0].stiffness, slip.curves[k - 1][0].stiffness);
        }
    }

    for (int i = 0; i < vehicles->count(); ++i) {
        VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(i));
        SCOPED_TRACE(v.getName());
        // Fills the handling record that the rest of the loop reads, so it must come before every
        // check on it.
        v.computeSteadyStateHandling();
        const VeSteadyStateHandling& h = v.handling;
        if (v.info.description.Type == 5 || v.info.description.Type == 6) {
            // A trailer (or dolly) has no driver: no summary is worked out; the record says so.
            EXPECT_EQ(v.info.DriverSide, 0);
            // The value -1 marks a summary that was not worked out; a real distribution lies
            // between 0 and 1, as checked below.
            EXPECT_EQ(h.rollCoupleDist, -1);
            continue;
        }
        const float weight = v.inertialData.mass * kDefaultGravity;
        EXPECT_GT(h.tireLoad[0], 0);
        EXPECT_GT(h.tireLoad[1], 0);
        // The two loads together must carry the whole vehicle, to a thousandth of its weight: a
        // vehicle of 3000 may be off by 3.
        EXPECT_NEAR(h.tireLoad[0] + h.tireLoad[1], weight, 1e-3f * weight);
        EXPECT_GT(h.weightDist, 0.3f);
        EXPECT_LT(h.weightDist, 0.7f);
        EXPECT_GT(h.rollCoupleDist, 0);
        EXPECT_LT(h.rollCoupleDist, 1);
        // Understeer gradient and roll flexibility, degrees per g.
        EXPECT_GT(h.understeer[0] / kDegree, -1.0f);
        EXPECT_LT(h.understeer[0] / kDegree, 10.0f);
        EXPECT_GT(h.rollFlexibility / kDegree, 0.0f);
        EXPECT_LT(h.rollFlexibility / kDegree, 15.0f);
        // Steering-wheel angle per g at 60 mph.
        EXPECT_GT(h.latAccelGain / kDegree, 10.0f);
        EXPECT_LT(h.latAccelGain / kDegree, 400.0f);
    }
}

TEST_F(VdbTest, ShippedVehiclesStandOnTheirWheelsInColoursOfTheirOwn)
{
    const std::string shipped = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
    CaseFile database(true);
    ASSERT_TRUE(database.load(shipped, true)) << boxes.lastText();
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    std::vector<SbColor> colours;
    for (int i = 0; i < vehicles->count(); ++i) {
        const VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(i));
        SCOPED_TRACE(v.getName());
        // z points down from the centre of gravity: the ground lies under the wheels, the body's
        // underside a clearance above it, so the wheels show below the generic body.
        const VeWheelInfo& wheel = v.wheels[0][0];
        // The wheel centre's depth plus the tire's radius. A centre 10 below the centre of gravity
        // and a radius of 13 put the ground at 23; an underside at 9 then leaves a clearance of
        // 14, between the limits of 4 and 52.
        const float ground = wheel.location.loc[2] + wheel.tire.physical.unloadedRadius;
        EXPECT_GT(ground - v.cgToBottom.distance, 4.0f) << "a ground clearance";
        EXPECT_LT(ground - v.cgToBottom.distance, wheel.tire.physical.unloadedRadius * 4.0f);
        EXPECT_GT(v.cgToBottom.distance, 0.0f) << "the underside below the centre of gravity";
        // The three numbers of the header vector are read as red, green and blue.
        const SbColor colour(v.info.headerVector);
        for (const SbColor& other : colours)
            EXPECT_GT((colour - other).length(), 0.2f) << "a colour of its own";
        // Added after the comparison, since a colour compared with itself has the distance 0. The
        // distance is over all three parts: a difference of 0.1 in each makes about 0.17 and is
        // too little.
        colours.push_back(colour);
    }
}
