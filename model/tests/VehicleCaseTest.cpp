#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/tests/VehicleTestSupport.h"
#include "model/tests/CoinTestSetup.h"
#include "platform/tests/TempDir.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<char>;

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CaseGravity : public AppServices {
public:
    float getGravity() const override { return kDefaultGravity; }
};

class VehicleCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = setAppServices(&gravity_);
        registerVehicleSection();
    }
    void TearDown() override
    {
        registerCaseSection(CaseSection::Vehicles, nullptr);
        setAppServices(previous_);
    }

private:
    CaseGravity gravity_;
    AppServices* previous_ = nullptr;
};

void addVehicle(VehicleManager& list, const char* name, const char* make, int type)
{
    std::unique_ptr<VehicleNode> node(new VehicleNode(false));
    node->setName(name);
    std::strcpy(node->info.description.Make, make);
    std::strcpy(node->info.description.Model, "Model");
    node->info.description.Type = type;
    node->setGeometryFileName(std::string("/geometry/") + name + ".wrl");
    node->wheels[1][0].brake.lag = 3;
    // Brake-designer data as every load leaves it.
    node->repairBrakeDesignData();
    VeLight light;
    std::strcpy(light.nodeName, "Tail");
    const int32_t id = list.allocateId();
    node->lights.ownerId = id;
    node->lights.add(light);
    list.addNode(std::move(node), id);
}

}  // namespace

TEST_F(VehicleCaseTest, CaseWithVehiclesWrittenReadAndWrittenAgainIsIdentical)
{
    TempDir dir;
    CaseFile original;
    VehicleManager* vehicles = original.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    addVehicle(*vehicles, "Sedan", "Acme", 0);
    addVehicle(*vehicles, "Van", "ACME", 3);
    ASSERT_TRUE(original.saveAs(dir.file("first.qel"), "Two vehicles"));

    CaseFile read;
    ASSERT_TRUE(read.load(dir.file("first.qel"), false));
    VehicleManager* loaded = read.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_EQ(loaded->count(), 2);
    EXPECT_EQ(loaded->vehicleAt(1)->getName(), "Van");
    EXPECT_EQ(loaded->vehicleAt(0)->geometryFileName, "/geometry/Sedan.wrl");
    EXPECT_EQ(loaded->currentId(), loaded->idAt(1));
    EXPECT_EQ(loaded->getName(loaded->idAt(0)), "Sedan");
    ASSERT_TRUE(read.saveAs(dir.file("second.qel"), "Two vehicles"));
    EXPECT_EQ(fileBytes(dir.file("first.qel")), fileBytes(dir.file("second.qel")));

    // Database listings read the headers only.
    CaseFile database(true);
    ASSERT_TRUE(database.load(dir.file("first.qel"), true));
    EXPECT_EQ(database.sectionAs<VehicleManager>(CaseSection::Vehicles)->count(), 2);
}

TEST_F(VehicleCaseTest, FindByDescriptionIsExactAndTakesTheFirst)
{
    VehicleManager list;
    addVehicle(list, "One", "Acme", 0);
    addVehicle(list, "Two", "ACME", 0);
    addVehicle(list, "Three", "Acme", 0);
    VeDescription key;
    key.Type = 0;
    std::strcpy(key.Make, "ACME");
    std::strcpy(key.Model, "Model");
    ASSERT_NE(list.findByDescription(key), nullptr);
    EXPECT_EQ(list.findByDescription(key)->getName(), "Two");
    std::strcpy(key.Make, "Acme");
    EXPECT_EQ(list.findByDescription(key)->getName(), "One");
    key.Type = 1;
    EXPECT_EQ(list.findByDescription(key), nullptr);
}

TEST_F(VehicleCaseTest, UnknownIdShowsTheMissingNodeMessage)
{
    MessageRecorder recorder;
    VehicleManager list;
    EXPECT_EQ(list.getName(kKindBaseVE | 5), "");
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_NE(recorder.lastText().find("VehicleManager::getName"), std::string::npos);
}

namespace {

// A vehicle section in memory: the directory and each vehicle's record.
Bytes sectionWith(std::vector<Bytes> records, int32_t firstOffset = 0)
{
    SectionDirectory directory(static_cast<int32_t>(records.size()));
    directory.tag = VehicleManager::kSectionTag;
    CBinFile file;
    file.openMemory();
    directory.write(file, false);
    for (const Bytes& r : records) {
        directory.addEntry(static_cast<int32_t>(file.tell()) + firstOffset, "v");
        file.writeChecked(r.data(), static_cast<int32_t>(r.size()));
    }
    directory.write(file, true);
    return file.memory();
}

}  // namespace

TEST_F(VehicleCaseTest, OldCaseVersionsReadTheRawImage)
{
    VehicleNode source;
    source.setId(kKindBaseVE | 3);
    source.setName("Raw");
    for (int v : {70, 85}) {
        CBinFile file;
        file.openMemory(sectionWith({rawVehicleImage(source, v)}));
        VehicleManager list;
        ASSERT_TRUE(list.readSection(file, 0, false, v)) << v;
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.vehicleAt(0)->getName(), "Raw");
        EXPECT_EQ(list.idAt(0), kKindBaseVE | 3);
    }
    // Versions 86 and 87 follow the raw image with the versioned record.
    CBinFile record;
    record.openMemory();
    source.setName("Versioned");
    ASSERT_TRUE(source.ReadWrite(record, false));
    source.setName("Raw");
    Bytes both = rawVehicleImage(source, 86);
    both.insert(both.end(), record.memory().begin(), record.memory().end());
    CBinFile file;
    file.openMemory(sectionWith({both}));
    VehicleManager list;
    ASSERT_TRUE(list.readSection(file, 0, false, 86));
    EXPECT_EQ(list.vehicleAt(0)->getName(), "Versioned");

    // Header listings of old files.
    CBinFile headers;
    headers.openMemory(sectionWith({rawVehicleImage(source, 80), rawVehicleImage(source, 80)}));
    VehicleManager listing;
    listing.readHeaders(headers, 0, 80);
    EXPECT_EQ(listing.count(), 2);
}

TEST_F(VehicleCaseTest, DamagedSectionsFailCleanlyAndKeepWhatWasRead)
{
    VehicleNode good;
    good.setId(kKindBaseVE | 1);
    good.setName("Good");
    CBinFile record;
    record.openMemory();
    ASSERT_TRUE(good.ReadWrite(record, false));
    Bytes goodBytes = record.memory();
    Bytes truncated(goodBytes.begin(), goodBytes.begin() + 500);

    MessageRecorder recorder;
    CBinFile file;
    Bytes section = sectionWith({goodBytes, truncated});
    file.openMemory(section);
    VehicleManager list;
    EXPECT_FALSE(list.readSection(file, 0, true, 99));
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(recorder.shown().size(), 1u);

    // A listing still lists the damaged header, marked and named by its directory entry, and
    // reads the rest.
    Bytes badHeader = goodBytes;
    int32_t negative = -7;
    std::memcpy(&badHeader[8], &negative, 4);  // the name's length
    CBinFile headers;
    headers.openMemory(sectionWith({badHeader, goodBytes}));
    VehicleManager listing;
    listing.readHeaders(headers, 0, 99);
    ASSERT_EQ(listing.count(), 2);
    EXPECT_TRUE(listing.vehicleAt(0)->headerUnreadable);
    EXPECT_EQ(listing.vehicleAt(0)->getName(), "v");
    EXPECT_GT(listing.vehicleAt(0)->recordOffset, 0);
    EXPECT_NE(listing.vehicleAt(0)->id(), listing.vehicleAt(1)->id());
    EXPECT_FALSE(listing.vehicleAt(1)->headerUnreadable);
    EXPECT_EQ(listing.vehicleAt(1)->getName(), "Good");

    // A directory with a count beyond its capacity is refused before anything is read.
    Bytes badDirectory = sectionWith({goodBytes});
    int32_t huge = 0x7fffffff;
    std::memcpy(&badDirectory[8], &huge, 4);
    CBinFile bad;
    bad.openMemory(badDirectory);
    VehicleManager none;
    EXPECT_FALSE(none.readSection(bad, 0, false, 99));
    EXPECT_EQ(none.count(), 0);
}

TEST_F(VehicleCaseTest, LoadedVehiclesGetAKitAndKeepTheirLights)
{
    VehicleManager list;
    addVehicle(list, "Sedan", "Acme", 0);
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(list.writeSection(file));
    CBinFile in;
    in.openMemory(file.memory());
    VehicleManager loaded;
    ASSERT_TRUE(loaded.readSection(in, 0, false, 99));
    VehicleNode* vehicle = loaded.vehicleAt(0);
    ASSERT_NE(vehicle->kit, nullptr);
    EXPECT_EQ(vehicle->lights.count(), 1);
    // A database read builds no kit.
    CBinFile again;
    again.openMemory(file.memory());
    VehicleManager database;
    ASSERT_TRUE(database.readSection(again, 0, true, 99));
    EXPECT_EQ(database.vehicleAt(0)->kit, nullptr);
}
