#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"

#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<char>;

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HumanTireCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerHumanSection();
        registerTireSection();
    }
    void TearDown() override
    {
        registerCaseSection(CaseSection::Humans, nullptr);
        registerCaseSection(CaseSection::Tires, nullptr);
    }
};

void fillCase(CaseFile& c)
{
    HumanManager* humans = c.sectionAs<HumanManager>(CaseSection::Humans);
    ASSERT_NE(humans, nullptr);
    for (const char* name : {"Driver", "Pedestrian"}) {
        std::unique_ptr<HumanNode> human(new HumanNode(true, false));
        std::strcpy(human->info.name, name);
        human->info.location = std::strcmp(name, "Pedestrian") == 0 ? 9 : 2;
        human->segments[2].ellipsoids.count = 2;
        human->segments[2].jointList.count = 1;
        human->segments[2].jointList.entry[0].joint = 10;  // joint 11, the right shoulder
        human->segments[2].jointList.entry[0].position = Vector3(0, 7, -9);
        human->setSourceName("generic.DB");
        humans->addNode(human.release());
    }
    TireManager* tires = c.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_NE(tires, nullptr);
    for (const char* name : {"Front", "Rear"}) {
        std::unique_ptr<TireNode> tire(new TireNode(false));
        std::strcpy(tire->record()->name, name);
        std::strcpy(tire->record()->description.model, name);
        tire->record()->tireSpacing = 11.0f;
        tire->setComment(std::string("comment on ") + name);
        tires->addNode(tire.release());
    }
}

TEST_F(HumanTireCaseTest, CaseWithTwoHumansAndTwoTiresRoundTrips)
{
    TempDir dir;
    CaseFile original;
    fillCase(original);
    ASSERT_TRUE(original.saveAs(dir.file("first.qel"), "Two of each"));

    CaseFile read;
    ASSERT_TRUE(read.load(dir.file("first.qel"), false));
    HumanManager* humans = read.sectionAs<HumanManager>(CaseSection::Humans);
    TireManager* tires = read.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_EQ(humans->count(), 2);
    ASSERT_EQ(tires->count(), 2);
    EXPECT_TRUE(humans->isPedestrian(humans->idAt(1)));
    EXPECT_FALSE(humans->humanAt(0)->isLight());
    // Slot (2,11) holds the shoulder position for the figure.
    EXPECT_EQ(humans->humanAt(0)->humanJointTranslation(7)->translation.getValue(), SbVec3f(0, 7, -9));
    EXPECT_EQ(tires->tireAt(1)->comment(), "comment on Rear");
    EXPECT_FLOAT_EQ(tires->tireAt(1)->record()->tireSpacing, 11.0f);
    ASSERT_TRUE(read.saveAs(dir.file("second.qel"), "Two of each"));

    Bytes first = fileBytes(dir.file("first.qel"));
    EXPECT_EQ(fileBytes(dir.file("second.qel")), first);
    EXPECT_GT(first.size(), 2u * 10600 + 2u * 2400);

    // A database read gives light humans without scene parts.
    CaseFile database;
    ASSERT_TRUE(database.load(dir.file("first.qel"), true));
    EXPECT_TRUE(database.sectionAs<HumanManager>(CaseSection::Humans)->humanAt(1)->isLight());
    EXPECT_EQ(database.sectionAs<HumanManager>(CaseSection::Humans)->humanAt(1)->humanKit(), nullptr);
}

TEST_F(HumanTireCaseTest, ContainerVersionChoosesTheInformationLayout)
{
    HumanManager humans;
    std::unique_ptr<HumanNode> human(new HumanNode(true, false));
    std::strcpy(human->info.name, "Old timer");
    human->info.ageMonths = 500;
    humans.addNode(human.release());
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(humans.writeSection(out));
    // The record as a version 88 file held it: 56 bytes less of information.
    Bytes bytes = out.memory();
    const size_t record = 12 + 34;
    bytes.erase(bytes.begin() + record + 4 + 132, bytes.begin() + record + 4 + 188);

    CaseFile container;
    container.setFileVersion(88);
    CBinFile in;
    in.openMemory(bytes);
    HumanManager read;
    ASSERT_TRUE(read.readSection(in, 0, true, container));
    EXPECT_EQ(read.humanAt(0)->getName(), "Old timer");
    EXPECT_FLOAT_EQ(read.humanAt(0)->info.ageMonths, 24.0f);
    EXPECT_EQ(read.humanAt(0)->info.basis, 3);
}

TEST_F(HumanTireCaseTest, DamagedHumanSectionFailsTheLoad)
{
    TempDir dir;
    CaseFile original;
    fillCase(original);
    ASSERT_TRUE(original.saveAs(dir.file("case.qel"), "Damaged"));
    Bytes bytes = fileBytes(dir.file("case.qel"));
    // The second human's segment 0 claims nine contact ellipsoids.
    int32_t humanSection;
    std::memcpy(&humanSection, bytes.data() + 242 + 12, 4);
    int32_t second;
    std::memcpy(&second, bytes.data() + humanSection + 12 + 34, 4);
    int32_t nine = 9;
    std::memcpy(bytes.data() + second + 4 + 188 + 28, &nine, 4);
    {
        std::ofstream out(dir.file("case.qel"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    MessageRecorder messages;
    CaseFile read;
    EXPECT_FALSE(read.load(dir.file("case.qel"), false));
    ASSERT_FALSE(messages.shown().empty());
}

}  // namespace
