#include "foundation/AppServices.h"
#include "model/VehicleNode.h"
#include "model/tests/VehicleTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = setAppServices(&gravity_); }
    void TearDown() override { setAppServices(previous_); }

private:
    CaseGravity gravity_;
    AppServices* previous_ = nullptr;
};

std::vector<char> writeVehicle(VehicleNode& node)
{
    CBinFile file;
    file.openMemory();
    EXPECT_TRUE(node.ReadWrite(file, false));
    return file.memory();
}

// A vehicle that differs from the defaults in every record family.
void fillVehicle(VehicleNode& n)
{
    n.setId(0x5645003);
    n.setName("Test sedan");
    std::strcpy(n.info.description.Make, "Acme");
    std::strcpy(n.info.description.Year, "1999");
    n.info.NumAxles = 2;
    n.setGeometryFileName("/data/geometry/sedan.wrl");
    n.createdInCase = true;
    n.changeCG[0] = 1.5f;
    n.initialTotalCG[2] = -2;
    n.cgToFront.length = 80;
    n.cdcZone.values[3] = 4;
    n.cdcExtent.values[1][9] = 6;
    for (int k = 0; k < 6; ++k)
        n.crushStiffness[k].a = 300.0f + k;
    n.inertialData.mass = 10;
    std::strcpy(n.contactSurfaces.surfaces[4].name, "Pillar");
    n.belts.belts[3].parts[1].anchors[0].point[1] = -12;
    n.airbags.airbags[2].inUse = 1;
    n.connection.rearType = 4;
    n.drag.sets[5].Area = 20;
    std::strcpy(n.drivetrain.engine.name, "V6");
    n.drivetrain.ess.hasESP = 1;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            VeWheelInfo& w = n.wheels[a][s];
            w.location.loc[0] = a == 0 ? 50.0f : -60.0f - 40.0f * (a - 1);
            w.location.loc[1] = s == 0 ? 30.0f : -30.0f;
            w.location.loc[2] = 10;
            w.tire.physical.unloadedRadius = 12;
            w.tire.physical.deflRate1 = 1200;
            w.tire.physical.mass = 0.1f;
            w.tire.physical.nominalPressure = 33;
            std::strcpy(w.tire.name, "Tire");
            w.brake.data[0].var[0] = 2;
            w.brake.data[1].var[28] = 3;
            w.brake.data[0].var[28] = 20;
            w.brake.lag = 11.0f + a;
            std::strcpy(w.wheelImage, "rim.bmp");
        }
    n.brakeSystem.systemFlags[2] = 5;
    n.steering.axles[1].ratio = 16;
    VeLight light;
    std::strcpy(light.nodeName, "HeadLeft");
    light.lightType = 1;
    n.lights.ownerId = n.id();
    n.lights.add(light);
    n.lights.add(light);
}

}  // namespace

TEST_F(VehicleTest, NameIsKeptToThirtyCharacters)
{
    VehicleNode node;
    node.setName(std::string(40, 'n').c_str());
    EXPECT_EQ(node.getName(), std::string(30, 'n'));
}

TEST_F(VehicleTest, MoveOfTheReferencePoint)
{
    VehicleNode node;
    node.moveCG(1, 0, 0);
    EXPECT_FLOAT_EQ(node.cgToFront.length, 89);
    EXPECT_FLOAT_EQ(node.cgToRear.length, -166);
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(node.wheels[0][s].location.loc[0], 0);
        EXPECT_FLOAT_EQ(node.wheels[1][s].location.loc[0], 0);
        EXPECT_FLOAT_EQ(node.wheels[2][s].location.loc[0], 1);
        EXPECT_FLOAT_EQ(node.wheels[0][s].suspension.spindle.steerAxis[0], 0);
    }
    EXPECT_FLOAT_EQ(node.connection.frontPoint[0], 99);
    EXPECT_FLOAT_EQ(node.airbags.airbags[8].coords[0], 99);
    EXPECT_FLOAT_EQ(node.belts.belts[8].parts[1].anchors[1].point[0], 99);
    EXPECT_FLOAT_EQ(node.contactSurfaces.surfaces[1].corners[2][0], -21);
    EXPECT_FLOAT_EQ(node.contactSurfaces.surfaces[2].corners[0][0], 0);  // not in use

    VehicleNode raised;
    raised.moveCG(0, 0, 2);
    EXPECT_FLOAT_EQ(raised.wheels[0][0].suspension.springs.rollCenter, -2);
    EXPECT_FLOAT_EQ(raised.cgToTop.distance, -37);
}

TEST_F(VehicleTest, DescriptiveText)
{
    struct Case {
        const char* year;
        const char* make;
        int type;
        const char* expected;
    } cases[] = {
        {"1999", "Acme", 0, "1999 Acme Roadster Mid Size"},
        {"1999", "GENERIC", 4, "Mid Size Truck"},
        {"1999", "generics", 8, "Mid Size Movable Barrier"},
        {"Generic", "Acme", 0, "Mid Size Passenger Car"},
        {"1999", "Generic", 12, "Mid Size "},
    };
    for (const Case& c : cases) {
        VehicleNode node;
        std::strcpy(node.info.description.Year, c.year);
        std::strcpy(node.info.description.Make, c.make);
        std::strcpy(node.info.description.Model, "Roadster");
        std::strcpy(node.info.description.Style, "Mid Size");
        node.info.description.Type = c.type;
        EXPECT_EQ(node.describe(), c.expected);
    }
    // A generic style that names its type already does not repeat it; a name is cut between
    // words, to the style when the whole does not fit.
    struct Named {
        const char* style;
        int type;
        const char* described;
        const char* name;
    } named[] = {
        {"Crew Cab Pickup", 1, "Crew Cab Pickup", "Crew Cab Pickup"},
        {"Passenger Van", 3, "Passenger Van", "Passenger Van"},
        {"4-Door Sport-Utility", 2, "4-Door Sport-Utility Multi Purpose", "4-Door Sport-Utility"},
        {"Minivan", 3, "Minivan Van", "Minivan Van"},
        {"Extended Cargo", 3, "Extended Cargo Van", "Extended Cargo Van"},
        {"2-Axle Car", 0, "2-Axle Car", "2-Axle Car"},
        {"4-Door Sedan", 0, "4-Door Sedan Passenger Car", "4-Door Sedan Passenger Car"},
    };
    for (const Named& c : named) {
        VehicleNode node;
        std::strcpy(node.info.description.Make, "Generic");
        std::strcpy(node.info.description.Style, c.style);
        node.info.description.Type = c.type;
        EXPECT_EQ(node.describe(), c.described);
        EXPECT_EQ(node.describedName(), c.name);
    }
    VehicleNode long_;
    std::strcpy(long_.info.description.Year, "1999");
    std::strcpy(long_.info.description.Make, "Acme");
    std::strcpy(long_.info.description.Model, "Roadster Grand Touring");
    std::strcpy(long_.info.description.Style, "Mid Size");
    EXPECT_EQ(long_.describedName(), "1999 Acme Roadster Grand");
}

TEST_F(VehicleTest, CopyOfAnAxleAndOfAVehicle)
{
    VehicleNode node;
    fillVehicle(node);
    node.copyAxleFromPrevious(3);
    EXPECT_FLOAT_EQ(node.wheels[2][0].location.loc[0], node.wheels[1][0].location.loc[0] - 51.5f);
    EXPECT_FLOAT_EQ(node.wheels[2][1].brake.lag, node.wheels[1][1].brake.lag);

    VehicleNode copy;
    copy.setId(0x5645009);
    copy.copyData(node);
    EXPECT_EQ(copy.id(), 0x5645009);
    EXPECT_TRUE(copy.geometryFileName.empty());
    EXPECT_FALSE(copy.createdInCase);
    EXPECT_FLOAT_EQ(copy.cdcExtent.values[1][9], 6);
    EXPECT_FLOAT_EQ(copy.cdcZone.values[3], 4);
    ASSERT_EQ(copy.lights.count(), 2);
    copy.lights.ownerId = copy.id();
    copy.lights.prefixNamesWithId();
    EXPECT_EQ(std::string(copy.lights.entries[1].name), std::to_string(copy.id()) + "0001");
}

TEST_F(VehicleTest, CGHeightFromTheWheels)
{
    VehicleNode node;
    // Default wheels lie 1 inch above the CG with no tire radius: the CG is 1 inch above ground.
    EXPECT_FLOAT_EQ(node.computeCGHeight(), 1);
    for (auto& axle : node.wheels)
        for (auto& w : axle)
            w.tire.physical.unloadedRadius = 12;
    EXPECT_FLOAT_EQ(node.computeCGHeight(), -11);
    node.info.NumAxles = 0;  // the body's bottom corners stand in
    EXPECT_FLOAT_EQ(node.computeCGHeight(), -35);
}

TEST(VehicleCGBasis, ConvertsBetweenSprungAndTotalMass)
{
    float x = 40, dRear = 0;
    EXPECT_EQ(convertCGDimensionBasis(1, 3000, 200, 200, 100, x, dRear), 0);
    EXPECT_FLOAT_EQ(x, (40.0f * 3000 + 200 * 100) / 3400);
    EXPECT_FLOAT_EQ(dRear, x - 100);
    EXPECT_EQ(convertCGDimensionBasis(0, 3000, 200, 200, 100, x, dRear), 0);
    EXPECT_NEAR(x, 40, 1e-4);
    float y = 5, d = 9;
    EXPECT_EQ(convertCGDimensionBasis(1, 3000, 200, 0, 100, y, d), 0);
    EXPECT_FLOAT_EQ(d, 0);
    EXPECT_EQ(convertCGDimensionBasis(1, 0, 200, 0, 100, y, d), -999);
    EXPECT_EQ(convertCGDimensionBasis(2, 10, 0, 0, 100, y, d), -999);
}

TEST_F(VehicleTest, RecordWrittenReadAndWrittenAgainIsIdentical)
{
    VehicleNode first;
    fillVehicle(first);
    VehicleNode second;
    fillVehicle(second);
    second.setId(0x5645004);
    second.info.NumAxles = 3;
    // The lists of a loaded vehicle follow its id.
    second.lights.ownerId = second.id();
    second.lights.prefixNamesWithId();

    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(first.ReadWrite(file, false));
    const int64_t secondStart = file.tell();
    ASSERT_TRUE(second.ReadWrite(file, false));
    const std::vector<char> bytes = file.memory();

    CBinFile in;
    in.openMemory(bytes);
    VehicleNode a, b;
    ASSERT_TRUE(a.ReadWrite(in, true));
    EXPECT_EQ(in.tell(), secondStart);
    ASSERT_TRUE(b.ReadWrite(in, true));
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(a.recordOffset, 0);
    EXPECT_EQ(b.recordOffset, secondStart);
    EXPECT_EQ(a.id(), first.id());
    EXPECT_EQ(a.geometryFileName, first.geometryFileName);
    EXPECT_TRUE(a.createdInCase);
    EXPECT_EQ(b.info.NumAxles, 3);
    EXPECT_EQ(a.lights.ownerId, a.id());

    // The end offset stored in the first record is where the second begins.
    int32_t endOffset = 0;
    {
        CBinFile probe;
        probe.openMemory(bytes);
        probe.seek(6, CBinFile::begin);
        VeInfo info;
        ASSERT_TRUE(info.transfer(probe, kTransferRead));
        char name[260];
        ASSERT_TRUE(probe.transferString(name, 260, kTransferRead));
        probe.seek(4, CBinFile::current);
        probe.transferValue(endOffset, kTransferRead);
    }
    EXPECT_EQ(endOffset, secondStart);

    CBinFile again;
    again.openMemory();
    ASSERT_TRUE(a.ReadWrite(again, false));
    ASSERT_TRUE(b.ReadWrite(again, false));
    ASSERT_EQ(again.memory().size(), bytes.size());
    for (size_t k = 0; k < bytes.size(); ++k)
        ASSERT_EQ(again.memory()[k], bytes[k]) << "first difference at byte " << k;
}

// A vehicle whose lights were named under another id (a database record put into a case under
// the case's next id) saves its lights as its own: the bytes a reopened case saves again.
TEST_F(VehicleTest, LightsNamedUnderAnotherIdAreSavedAsTheVehicleReadsThemBack)
{
    VehicleNode moved;
    fillVehicle(moved);
    moved.setId(0x5645000);
    ASSERT_EQ(moved.lights.ownerId, 0x5645003);
    const std::vector<char> bytes = writeVehicle(moved);

    CBinFile in;
    in.openMemory(bytes);
    VehicleNode read;
    ASSERT_TRUE(read.ReadWrite(in, true));
    EXPECT_EQ(read.lights.ownerId, 0x5645000);
    ASSERT_EQ(read.lights.count(), 2);
    EXPECT_STREQ(read.lights.entries[0].name, "904601600000");
    EXPECT_STREQ(read.lights.entries[1].name, "904601600001");
    EXPECT_TRUE(writeVehicle(read) == bytes) << "the record read back saves the same bytes";
}

TEST_F(VehicleTest, HeaderOnlyReadLeavesTheFileAtTheNextRecord)
{
    VehicleNode first;
    fillVehicle(first);
    VehicleNode second;
    second.setName("Second");
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(first.ReadWrite(file, false));
    ASSERT_TRUE(second.ReadWrite(file, false));
    CBinFile in;
    in.openMemory(file.memory());
    VehicleNode light(true), next(true);
    ASSERT_TRUE(light.ReadWrite(in, true, 0, true, true));
    EXPECT_EQ(light.getName(), "Test sedan");
    ASSERT_TRUE(next.ReadWrite(in, true, 0, true, true));
    EXPECT_EQ(next.getName(), "Second");
}

TEST_F(VehicleTest, ThirtyOneCharacterTextsReadBackWithThirty)
{
    VehicleNode node;
    std::memset(node.info.description.Model, 'm', 30);
    std::memset(node.wheels[0][0].tire.description.model, 't', 31);  // no terminator in a 31-byte field
    node.wheels[0][0].tire.description.sizeDesignation[0] = 'X';
    std::vector<char> bytes = writeVehicle(node);
    CBinFile in;
    in.openMemory(bytes);
    VehicleNode read;
    ASSERT_TRUE(read.ReadWrite(in, true));
    EXPECT_EQ(std::strlen(read.info.description.Model), 30u);
    EXPECT_EQ(std::strlen(read.wheels[0][0].tire.description.model), 30u);
}

TEST_F(VehicleTest, DamagedRecordsFailCleanly)
{
    VehicleNode source;
    fillVehicle(source);
    const std::vector<char> good = writeVehicle(source);

    // Every truncation fails.
    for (size_t length = 0; length < good.size(); length += 97) {
        CBinFile in;
        in.openMemory(std::vector<char>(good.begin(), good.begin() + static_cast<long>(length)));
        VehicleNode node;
        EXPECT_FALSE(node.ReadWrite(in, true)) << length;
    }

    // Lengths and counts patched into the record.
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    } cases[] = {
        {"record version below 1", 0, 0x7fff8000},
        {"negative name length", 2 + 4 + 2, -5},
        {"huge name length", 2 + 4 + 2, 0x7fffffff},
        {"negative description text", 2 + 4 + 2 + 4 + 10 + 2 + 4, -1},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        std::memcpy(&bytes[c.offset], &c.value, 4);
        CBinFile in;
        in.openMemory(bytes);
        VehicleNode node;
        EXPECT_FALSE(node.ReadWrite(in, true)) << c.what;
    }

    for (int32_t count : {-1, 3, 1000000, 0x7fffffff}) {
        VehicleNode withLights;
        fillVehicle(withLights);
        std::vector<char> bytes = writeVehicle(withLights);
        // Find the list header: version 4, owner id, count 2, value1 0, value2 0.
        size_t at = 0;
        for (size_t k = 0; k + 18 <= bytes.size(); ++k) {
            int16_t v;
            int32_t owner, n;
            std::memcpy(&v, &bytes[k], 2);
            std::memcpy(&owner, &bytes[k + 2], 4);
            std::memcpy(&n, &bytes[k + 6], 4);
            if (v == 4 && owner == withLights.id() && n == 2)
                at = k + 6;
        }
        ASSERT_NE(at, 0u);
        std::memcpy(&bytes[at], &count, 4);
        CBinFile in;
        in.openMemory(bytes);
        VehicleNode node;
        EXPECT_FALSE(node.ReadWrite(in, true)) << count;
    }

    // A table length beyond its table.
    VehicleNode badCamber;
    badCamber.wheels[2][1].suspension.camber.tableLength = 40;
    std::vector<char> bytes = writeVehicle(badCamber);
    CBinFile in;
    in.openMemory(bytes);
    VehicleNode node;
    EXPECT_FALSE(node.ReadWrite(in, true));
}

namespace {

// The versioned record as older versions stored it.
std::vector<char> writeVersion(VehicleNode& n, int16_t v)
{
    CBinFile f;
    f.openMemory();
    f.transferValue(v, kTransferWrite);
    int32_t storedId = n.id();
    f.transferValue(storedId, kTransferWrite);
    n.info.transfer(f, kTransferWrite);
    char name[260] = {};
    std::strcpy(name, n.geometryFileName.c_str());
    f.transferString(name, 260, kTransferWrite);
    int32_t created = n.createdInCase;
    f.transferValue(created, kTransferWrite);
    int64_t endAt = f.tell();
    int32_t end = 0;
    if (v > 3)
        f.transferValue(end, kTransferWrite);
    f.transfer(n.changeCG, 12, kTransferWrite);
    if (v >= 7)
        f.transfer(n.initialTotalCG, 12, kTransferWrite);
    n.cgToFront.transfer(f, 0);
    n.cgToRear.transfer(f, 0);
    n.cgToRightSide.transfer(f, 0);
    n.cgToLeftSide.transfer(f, 0);
    n.cgToTop.transfer(f, 0);
    n.cgToBottom.transfer(f, 0);
    n.cdcZone.transfer(f, 0);
    n.cdcExtent.transfer(f, 0);
    for (int k = 0; k < (v >= 8 ? 6 : 1); ++k)
        n.crushStiffness[k].transfer(f, 0);
    n.inertialData.transfer(f, 0);
    n.torsion.transfer(f, 0);
    n.contactSurfaces.transfer(f, 0);
    n.belts.transfer(f, 0);
    n.airbags.transfer(f, 0);
    n.connection.transfer(f, 0);
    n.drag.transfer(f, 0);
    n.drivetrain.transfer(f, 0);
    for (auto& axle : n.wheels)
        for (auto& w : axle)
            w.transfer(f, 0);
    n.brakeSystem.transfer(f, 0);
    n.steering.transfer(f, 0);
    if (v > 8) {
        // The list of that time: version 3, no fourth header word.
        int16_t lv = 3;
        f.transferValue(lv, 0);
        f.transferValue(n.lights.ownerId, 0);
        int32_t count = n.lights.count();
        f.transferValue(count, 0);
        f.transferValue(n.lights.current, 0);
        for (auto& e : n.lights.entries) {
            f.transferValue(e.inUse, 0);
            f.transferString(e.name, 31, 0);
            f.transferString(e.nodeName, 121, 0);
            f.transferString(e.description, 121, 0);
            f.transferValue(e.lightType, 0);
            f.transfer(e.color1, 4 * 19, 0);
        }
    }
    if (v == 2 || v == 3) {
        std::string heapName = "/heap/name.wrl";
        f.transferAllocString(heapName, 0);
    }
    if (v > 3) {
        int32_t e = static_cast<int32_t>(f.tell());
        f.seek(endAt, CBinFile::begin);
        f.transferValue(e, 0);
    }
    return f.memory();
}

}  // namespace

TEST_F(VehicleTest, OlderRecordVersionsReadWithTheirBranches)
{
    VehicleNode source;
    fillVehicle(source);
    source.lights.changeStamp = 9;
    for (int16_t v : {3, 7, 9, 10, 11, 12}) {
        SCOPED_TRACE(v);
        std::vector<char> bytes = writeVersion(source, v);
        CBinFile in;
        in.openMemory(bytes);
        VehicleNode node;
        ASSERT_TRUE(node.ReadWrite(in, true));
        EXPECT_EQ(in.bytesLeft(), 0);
        EXPECT_EQ(node.id(), source.id());
        EXPECT_FLOAT_EQ(node.crushStiffness[0].a, 300);
        EXPECT_FLOAT_EQ(node.crushStiffness[5].a, v >= 8 ? 305.0f : 335.0f);
        EXPECT_FLOAT_EQ(node.initialTotalCG[2], v >= 7 ? -2.0f : 0.0f);
        EXPECT_EQ(node.lights.count(), v > 8 ? 2 : 0);
        EXPECT_EQ(node.lights.changeStamp, 0);
        EXPECT_EQ(node.geometryFileName, v == 3 ? "/heap/name.wrl" : source.geometryFileName);
        // Old connection records get their defaults from the mass.
        if (v < 10)
            EXPECT_FLOAT_EQ(node.connection.linearStiffness, 10 * kDefaultGravity);
        else
            EXPECT_FLOAT_EQ(node.connection.linearStiffness, source.connection.linearStiffness);
        // Brake data of records before 11 is upgraded.
        EXPECT_FLOAT_EQ(node.wheels[0][0].brake.data[0].var[28], v < 11 ? 15.6f : 20.0f);
    }

    // A header-only read of version 3 stops after the created flag.
    std::vector<char> bytes = writeVersion(source, 3);
    CBinFile in;
    in.openMemory(bytes);
    VehicleNode light(true);
    ASSERT_TRUE(light.ReadWrite(in, true, 0, true, true));
    CBinFile probe;
    probe.openMemory(bytes);
    probe.seek(6, CBinFile::begin);
    VeInfo info;
    info.transfer(probe, kTransferRead);
    char name[260];
    probe.transferString(name, 260, kTransferRead);
    EXPECT_EQ(in.tell(), probe.tell() + 4);
}

TEST_F(VehicleTest, BrakeDesignRepairBoundaries)
{
    struct Case {
        float kind, index, w;
        bool kept;
    } cases[] = {
        {2.9f, 3, 20, true}, {0.5f, 3, 20, false}, {3, 6, 10, true}, {3, 6, 30, true},
        {3, 7, 20, false},   {1, 0, 9.9f, false},  {1, -0.5f, 30.1f, false}, {NAN, 1, 20, false},
        {1e30f, 1, 20, false},
    };
    for (const Case& c : cases) {
        VehicleNode node;
        VeBrakes& b = node.wheels[1][0].brake;
        b.data[0].var[0] = c.kind;
        b.data[1].var[28] = c.index;
        b.data[0].var[28] = c.w;
        b.data[0].var[2] = 123;
        node.repairBrakeDesignData();
        EXPECT_EQ(b.data[0].var[2] == 123, c.kept) << c.kind << " " << c.index << " " << c.w;
        if (!c.kept) {
            EXPECT_FLOAT_EQ(b.data[0].var[28], 15.6f);
            EXPECT_EQ(b.numLiningTemps, 4);
            EXPECT_FLOAT_EQ(b.frictionVelData.var[0][3], 1200);
        }
    }
}

TEST_F(VehicleTest, BrakeRepairByBrakeKindAndVehicleType)
{
    VehicleNode trailer;
    trailer.info.description.Type = 5;
    trailer.brakeSystem.brakeSystemType = 1;
    trailer.repairBrakeDesignData();
    for (int a = 0; a < 3; ++a) {
        EXPECT_FLOAT_EQ(trailer.wheels[a][1].brake.data[1].var[4], 16.5f);
        EXPECT_FLOAT_EQ(trailer.wheels[a][1].brake.data[0].var[4], 17.08f);
    }
    VehicleNode truck;
    truck.info.description.Type = 4;
    truck.brakeSystem.brakeSystemType = 1;
    truck.repairBrakeDesignData();
    EXPECT_FLOAT_EQ(truck.wheels[0][0].brake.data[1].var[4], 15);
    EXPECT_FLOAT_EQ(truck.wheels[1][0].brake.data[1].var[4], 16.5f);
    EXPECT_FLOAT_EQ(truck.wheels[2][1].brake.data[1].var[22], 30);

    VehicleNode car;
    car.wheels[0][0].brake.auxCurveLength = 0;
    car.repairBrakeDesignData();
    EXPECT_FLOAT_EQ(car.wheels[0][0].brake.data[0].var[12], 0.375f);
    EXPECT_FLOAT_EQ(car.wheels[0][0].brake.data[0].var[1], 2.5f);
    EXPECT_FLOAT_EQ(car.wheels[1][0].brake.data[0].var[1], 1.75f);
    // The aux curve is filled from the designer values on every wheel.
    EXPECT_EQ(car.wheels[2][1].brake.auxCurveLength, 3);
    EXPECT_FLOAT_EQ(car.wheels[2][1].brake.auxCurveX[1], car.wheels[2][1].brake.data[0].var[15]);
    EXPECT_FLOAT_EQ(car.wheels[2][1].brake.auxCurveY[1], car.wheels[2][1].brake.data[0].var[14]);

    VehicleNode old;
    old.wheels[0][0].brake.data[0].var[8] = 3;
    old.wheels[0][0].brake.data[1].var[21] = 5;
    old.wheels[0][1].brake.data[1].var[21] = 1;
    old.upgradeBrakeData();
    EXPECT_FLOAT_EQ(old.wheels[0][0].brake.data[0].var[10], 3);
    EXPECT_FLOAT_EQ(old.wheels[0][0].brake.data[1].var[21], 6);
    EXPECT_FLOAT_EQ(old.wheels[0][1].brake.data[1].var[21], 1);
    EXPECT_FLOAT_EQ(old.wheels[2][1].brake.data[1].var[23], 18);
}

namespace {

// Fills every 4-byte word of a record with a distinct value that is exact as float and as int.
template <typename R>
void fillWords(R& record)
{
    static_assert(sizeof(R) % 4 == 0, "word record");
    auto* words = reinterpret_cast<int32_t*>(&record);
    for (size_t k = 0; k < sizeof(R) / 4; ++k) {
        float value = static_cast<float>(k + 1) * 0.5f;
        std::memcpy(&words[k], &value, 4);
    }
}

// The versioned form of a record whose fields are all 4-byte words in table order: its int16
// version followed by the record's image.
template <typename R>
std::vector<char> expectedForm(const R& record, int16_t version)
{
    std::vector<char> bytes(2 + sizeof(R));
    std::memcpy(bytes.data(), &version, 2);
    std::memcpy(bytes.data() + 2, &record, sizeof(R));
    return bytes;
}

template <typename R>
std::vector<char> writtenForm(R& record)
{
    CBinFile file;
    file.openMemory();
    EXPECT_TRUE(record.transfer(file, kTransferWrite));
    return file.memory();
}

template <typename R>
void expectImageForm(R& record, int16_t version, const char* what)
{
    SCOPED_TRACE(what);
    const std::vector<char> expected = expectedForm(record, version);
    const std::vector<char> written = writtenForm(record);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(written[k], expected[k]) << "first difference at byte " << k;
    // And it reads back into the same image.
    CBinFile in;
    in.openMemory(written);
    R read;
    ASSERT_TRUE(read.transfer(in, kTransferRead));
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(std::memcmp(&read, &record, sizeof(R)), 0);
}

}  // namespace

TEST_F(VehicleTest, WordRecordsAreWrittenAsVersionAndImage)
{
    VeBrakes brakes;
    fillWords(brakes);
    brakes.proportioningOn = 1;
    brakes.antilockOn = 0;
    expectImageForm(brakes, 2, "brakes");

    VeBrakeSystem system;
    fillWords(system);
    expectImageForm(system, 2, "brake system");

    VeSteeringSystem steering;
    fillWords(steering);
    for (auto& a : steering.axles)
        a.isSteerable = 1;
    expectImageForm(steering, 1, "steering");

    VeDrag drag;
    fillWords(drag);
    for (auto& s : drag.sets)
        s.isUsed = 0;
    expectImageForm(drag, 1, "drag");

    VeCrushStiffness crush;
    fillWords(crush);
    expectImageForm(crush, 1, "crush stiffness");

    VeInertialData inertial;
    fillWords(inertial);
    expectImageForm(inertial, 1, "inertial data");

    VeTirePhysicalData physical;
    fillWords(physical);
    expectImageForm(physical, 1, "tire physical data");

    VeTireFrictionData friction;
    fillWords(friction);
    friction.numLoads = 3;
    friction.numSpeeds = 2;
    expectImageForm(friction, 1, "tire friction");

    VeFyVsSlipAngle slip;
    fillWords(slip);
    slip.numLoads = 2;
    slip.numSpeeds = 3;
    for (auto& row : slip.curves)
        for (auto& c : row)
            c.numPoints = 9;
    expectImageForm(slip, 1, "lateral force table");

    VeSlipVsRollOff rollOff;
    fillWords(rollOff);
    rollOff.numLongSlips = 6;
    rollOff.numSlipAngles = 4;
    expectImageForm(rollOff, 1, "roll-off table");
}

namespace {

class FormBuilder {
public:
    void version(int16_t v) { put(&v, 2); }
    void put(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    }
    void word(float f) { put(&f, 4); }
    std::vector<char> bytes;
};

void expectBytes(const std::vector<char>& written, const std::vector<char>& expected)
{
    ASSERT_EQ(written.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(written[k], expected[k]) << "first difference at byte " << k;
}

}  // namespace

TEST_F(VehicleTest, NestedAndColumnRecordsFollowTheirStoredOrder)
{
    {
        SCOPED_TRACE("suspension");
        VeSuspensionData s;
        fillWords(s);
        s.camber.tableLength = 15;
        s.antiPitch.tableLength = 7;
        const char* p = reinterpret_cast<const char*>(&s);
        FormBuilder f;
        f.version(1);
        f.put(p, 12);
        const size_t parts[][2] = {{12, 28}, {40, 12}, {52, 36}, {88, 64}, {152, 188}, {340, 124}, {464, 20}};
        for (const auto& part : parts) {
            f.version(1);
            f.put(p + part[0], part[1]);
        }
        expectBytes(writtenForm(s), f.bytes);
    }
    {
        SCOPED_TRACE("drivetrain");
        VeDrivetrain d;
        fillWords(d);
        std::memset(d.engine.name, 0, sizeof d.engine.name);
        std::strcpy(d.engine.name, "V8");
        d.engine.table[0].tableLen = 8;
        d.engine.table[1].tableLen = 15;
        FormBuilder f;
        f.version(1);
        f.version(1);
        f.put(&d.engine.leading, 4);
        int32_t length = 2;
        f.put(&length, 4);
        f.put("V8", 2);
        f.put(&d.engine.table, sizeof d.engine.table);
        f.put(&d.engine.idleSpeed, 4);
        f.version(1);
        f.put(&d.transmission, sizeof d.transmission);
        f.version(1);
        f.put(&d.differential, sizeof d.differential);
        f.put(&d.inertia, 4);
        f.version(1);
        f.put(&d.ess, sizeof d.ess);
        expectBytes(writtenForm(d), f.bytes);
    }
    {
        SCOPED_TRACE("connection");
        VeConnection c;
        fillWords(c);
        c.frontType = 2;
        c.rearType = 6;
        FormBuilder f;
        f.version(1);
        f.put(&c, 40);
        // The block at offsets 40 to 72 by columns.
        for (float v : {c.maxArticulation[0], c.freePlay, c.linearDamping, c.maxArticulation[1], c.linearStiffness,
                        c.angularDamping, c.maxArticulation[2], c.angularStiffness, c.reserved})
            f.word(v);
        f.word(c.maxForce);
        f.word(c.maxTorque);
        expectBytes(writtenForm(c), f.bytes);
    }
    {
        SCOPED_TRACE("crush-code extent");
        VeCdcExtent e;
        fillWords(e);
        FormBuilder f;
        f.version(1);
        for (int i = 0; i < 10; ++i)
            for (int row = 0; row < 4; ++row)
                f.word(e.values[row][i]);
        expectBytes(writtenForm(e), f.bytes);
    }
}

namespace {

// Builds a versioned form from the layout tables: texts as their length and characters.
class TextFormBuilder : public FormBuilder {
public:
    void text(const char* s)
    {
        int32_t n = static_cast<int32_t>(std::strlen(s));
        put(&n, 4);
        put(s, static_cast<size_t>(n));
    }
    void i(int32_t v) { put(&v, 4); }
    void words(const void* p, int n) { put(p, 4 * static_cast<size_t>(n)); }
    void material(const MaterialProperties& m)
    {
        version(1);
        text(m.name);
        words(m.value, 12);
    }
};

}  // namespace

TEST_F(VehicleTest, RecordsWithTextsFollowTheirTableOrder)
{
    {
        SCOPED_TRACE("header");
        VeInfo info;
        std::strcpy(info.name, "Sedan");
        info.description.Type = 3;
        std::strcpy(info.description.Make, "Make");
        std::strcpy(info.description.spare[8], "Spare9");
        std::strcpy(info.description.oldWheel, "Wheel");
        info.NumAxles = 3;
        info.DriverSide = 4;
        info.EngineLocation = 5;
        info.DriveAxle = 6;
        info.headerVector[2] = 7;
        TextFormBuilder f;
        f.version(1);
        f.text("Sedan");
        f.version(1);
        f.i(3);
        for (const char* t : {"Make", "", "", "", "NONE", "", "Default String", "", "", "", "", "", "", "", "",
                              "Spare9", "Wheel"})
            f.text(t);
        f.i(3);
        f.i(4);
        f.i(5);
        f.i(6);
        f.words(info.headerVector, 3);
        expectBytes(writtenForm(info), f.bytes);
    }
    {
        SCOPED_TRACE("contact surfaces");
        VeContactSurfaces c;
        c.count = 3;
        c.selected = 8;
        c.bindMode = 9;
        c.surfaces[1].corners[2][1] = 41;
        TextFormBuilder f;
        f.version(1);
        f.i(3);
        f.i(8);
        f.i(9);
        for (const auto& s : c.surfaces) {
            f.text(s.name);
            f.i(s.id);
            f.words(s.corners, 9);
            f.material(s.material);
        }
        expectBytes(writtenForm(c), f.bytes);
    }
    {
        SCOPED_TRACE("belts");
        VeBeltRestraints b;
        b.count = 4;
        b.belts[3].numParts = 2;
        b.belts[3].parts[1].inUse = 1;
        b.belts[3].parts[1].anchors[1].point[0] = 12;
        TextFormBuilder f;
        f.version(1);
        f.i(4);
        for (const auto& belt : b.belts) {
            f.i(belt.numParts);
            for (const auto& part : belt.parts) {
                f.i(part.inUse);
                for (const auto& anchor : part.anchors) {
                    f.words(anchor.point, 3);
                    f.material(anchor.material);
                }
            }
        }
        expectBytes(writtenForm(b), f.bytes);
    }
    {
        SCOPED_TRACE("airbags");
        VeAirbags a;
        a.count = 2;
        a.airbags[1].inUse = 1;
        a.airbags[1].columnAngle = 0.25f;
        std::strcpy(a.airbags[1].name, "Driver");
        TextFormBuilder f;
        f.version(1);
        f.i(2);
        for (const auto& bag : a.airbags) {
            f.i(bag.inUse);
            f.words(bag.coords, 22);
            f.text(bag.name);
        }
        expectBytes(writtenForm(a), f.bytes);
    }
    {
        SCOPED_TRACE("light list");
        VeLightList list;
        list.ownerId = 12;
        list.current = 3;
        list.changeStamp = 4;
        VeLight light;
        light.inUse = 1;
        std::strcpy(light.name, "120000");
        std::strcpy(light.nodeName, "HeadLight_L");
        std::strcpy(light.description, "Head, left");
        light.lightType = 1;
        light.color1[0] = 0.1f;
        light.color2[1] = 0.2f;
        light.color3[2] = 0.3f;
        light.direction[1] = -0.17f;
        light.dropoff = 2;
        list.entries.push_back(light);
        TextFormBuilder f;
        f.version(4);
        f.i(12);
        f.i(1);
        f.i(3);
        f.i(4);
        f.i(1);
        f.text("120000");
        f.text("HeadLight_L");
        f.text("Head, left");
        f.i(1);
        for (int k = 0; k < 3; ++k)
            for (const float* c : {light.color1, light.color2, light.color3})
                f.word(c[k]);
        f.words(&light.shininess, 3);
        f.words(light.location, 3);
        f.words(light.direction, 2);
        f.word(light.coneAngle);
        f.word(light.dropoff);
        expectBytes(writtenForm(list), f.bytes);
    }
    {
        SCOPED_TRACE("wheel and tire");
        VeWheelInfo w;
        w.numTires = 2;
        w.tireSpacing = 13;
        std::strcpy(w.wheelImage, "rim.bmp");
        std::strcpy(w.tire.name, "Tire");
        w.tire.description.category = 2;
        std::strcpy(w.tire.description.manufacturer, "Maker");
        std::strcpy(w.tire.description.spareText, "Spare");
        w.tire.dual = 1;
        w.tire.tireSpacing = -1;
        TextFormBuilder tire;
        tire.version(1);
        tire.text("Tire");
        tire.version(1);
        tire.i(2);
        for (const char* t : {"Maker", "", "", "", "Spare"})
            tire.text(t);
        tire.i(1);
        tire.word(-1);
        tire.version(1);
        tire.words(&w.tire.physical, 18);
        tire.version(1);
        tire.words(&w.tire.friction, 54);
        for (const VeFyTable* t : {static_cast<const VeFyTable*>(&w.tire.fyVsSlip),
                                   static_cast<const VeFyTable*>(&w.tire.fyVsCamber)}) {
            tire.version(1);
            tire.words(t, 189);
        }
        tire.version(1);
        tire.words(&w.tire.rollOff, 87);
        expectBytes(writtenForm(w.tire), tire.bytes);

        TextFormBuilder f;
        f.version(1);
        f.version(1);
        f.words(w.location.loc, 3);
        const std::vector<char> suspension = writtenForm(w.suspension);
        f.put(suspension.data(), suspension.size());
        f.i(2);
        f.word(13);
        f.put(tire.bytes.data(), tire.bytes.size());
        const std::vector<char> brake = writtenForm(w.brake);
        f.put(brake.data(), brake.size());
        f.text("rim.bmp");
        expectBytes(writtenForm(w), f.bytes);
    }
}

TEST_F(VehicleTest, VehicleRecordStoresItsPartsInTableOrder)
{
    VehicleNode n;
    fillVehicle(n);
    const std::vector<char> written = writeVehicle(n);

    TextFormBuilder f;
    auto part = [&f](const std::vector<char>& bytes) { f.put(bytes.data(), bytes.size()); };
    f.version(VehicleNode::kRecordVersion);
    f.i(n.id());
    part(writtenForm(n.info));
    f.text(n.geometryFileName.c_str());
    f.i(1);  // created in the case
    f.i(static_cast<int32_t>(written.size()));  // end offset
    f.words(n.changeCG, 3);
    f.words(n.initialTotalCG, 3);
    part(writtenForm(n.cgToFront));
    part(writtenForm(n.cgToRear));
    part(writtenForm(n.cgToRightSide));
    part(writtenForm(n.cgToLeftSide));
    part(writtenForm(n.cgToTop));
    part(writtenForm(n.cgToBottom));
    part(writtenForm(n.cdcZone));
    part(writtenForm(n.cdcExtent));
    for (auto& c : n.crushStiffness)
        part(writtenForm(c));
    part(writtenForm(n.inertialData));
    part(writtenForm(n.torsion));
    part(writtenForm(n.contactSurfaces));
    part(writtenForm(n.belts));
    part(writtenForm(n.airbags));
    part(writtenForm(n.connection));
    part(writtenForm(n.drag));
    part(writtenForm(n.drivetrain));
    for (auto& axle : n.wheels)
        for (auto& wheel : axle)
            part(writtenForm(wheel));
    part(writtenForm(n.brakeSystem));
    part(writtenForm(n.steering));
    part(writtenForm(n.lights));
    expectBytes(written, f.bytes);
}
