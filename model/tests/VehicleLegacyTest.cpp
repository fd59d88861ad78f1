#include "foundation/AppServices.h"
#include "model/VehicleNode.h"
#include "model/tests/VehicleTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class LegacyVehicleTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = setAppServices(&gravity_); }
    void TearDown() override { setAppServices(previous_); }

private:
    CaseGravity gravity_;
    AppServices* previous_ = nullptr;
};

void fillSource(VehicleNode& n)
{
    n.setId(0x5645002);
    n.setName("Old truck");
    std::strcpy(n.info.description.Make, "Acme");
    n.info.description.Type = 4;
    n.setGeometryFileName("C:\\geo\\truck.wrl");
    n.createdInCase = false;
    n.initialTotalCG[0] = 3;
    n.cgToFront.length = 95;
    n.cdcZone.values[0] = 1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c)
            n.cdcExtent.values[r][c] = 10.0f * r + c;
    for (int k = 0; k < 6; ++k) {
        n.crushStiffness[k].a = 300.0f + k;
        n.crushStiffness[k].width = 0;
    }
    n.inertialData.mass = 20;
    std::strcpy(n.contactSurfaces.surfaces[0].name, "Dash");
    n.connection.frontType = 2;
    n.connection.linearStiffness = 1234;
    n.connection.maxForce = 55;
    n.drag.sets[0].airDrag = 0.33f;
    n.drivetrain.inertia = 7.5f;
    n.drivetrain.differential.trailing = 1;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            VeWheelInfo& w = n.wheels[a][s];
            w.location.loc[0] = a == 0 ? 80.0f : -60.0f - 40.0f * (a - 1);
            w.location.loc[1] = s == 0 ? 36.0f : -36.0f;
            w.location.loc[2] = 12;
            w.suspension.latLoadTransfer = 0.7f;
            w.numTires = a == 0 ? 1 : 2;
            w.tire.physical.unloadedRadius = 20;
            w.tire.physical.deflRate1 = 4000;
            w.tire.physical.mass = 0.3f;
            w.tire.physical.nominalPressure = 80;
            std::strcpy(w.tire.name, "Steer");
            w.brake.data[0].var[0] = 2;
            w.brake.data[1].var[28] = 3;
            w.brake.data[0].var[28] = 20;
            w.brake.lag = 21;
            w.brake.auxCurveLength = 2;
            std::strcpy(w.wheelImage, "rim.bmp");
        }
    n.brakeSystem.brakeSystemType = 0;
    n.brakeSystem.systemFlags[1] = 9;
    n.brakeSystem.abs.sourceVeh = 7;
    n.steering.axles[0].ratio = 20;
    n.info.NumAxles = 3;
}

bool readImage(VehicleNode& node, const std::vector<char>& bytes, int v)
{
    CBinFile in;
    in.openMemory(bytes);
    return node.readLegacy(in, 0, true, v);
}

}  // namespace

TEST_F(LegacyVehicleTest, EveryVersionBandReadsWithItsConversions)
{
    VehicleNode source;
    fillSource(source);
    for (int v : {40, 43, 44, 50, 57, 58, 65, 70, 71, 75, 78, 80, 81, 82, 83, 84, 85, 88, 89, 90, 92, 93, 96, 97, 100}) {
        SCOPED_TRACE(v);
        std::vector<char> bytes = rawVehicleImage(source, v);
        VehicleNode node;
        ASSERT_TRUE(readImage(node, bytes, v));
        EXPECT_EQ(node.id(), source.id());
        EXPECT_EQ(node.getName(), "Old truck");
        EXPECT_EQ(node.geometry.NumVerts, 0);
        EXPECT_EQ(node.geometry.BindTo, 0);
        EXPECT_FLOAT_EQ(node.initialTotalCG[0], v > 88 ? 3.0f : 0.0f);
        EXPECT_FLOAT_EQ(node.cgToFront.length, 95);
        EXPECT_FLOAT_EQ(node.cdcZone.values[0], v > 77 ? 1.0f : 0.0f);
        if (v >= 78 && v <= 80) {
            EXPECT_FLOAT_EQ(node.cdcExtent.values[1][4], node.cdcExtent.values[0][4]);
            EXPECT_FLOAT_EQ(node.cdcExtent.values[3][4], 34);
        } else if (v > 80) {
            EXPECT_FLOAT_EQ(node.cdcExtent.values[1][4], 14);
        }
        // Widths of old crush records become 30 and the per-width values follow.
        EXPECT_FLOAT_EQ(node.crushStiffness[5].a, 305);
        EXPECT_FLOAT_EQ(node.crushStiffness[5].width, 30);
        EXPECT_FLOAT_EQ(node.crushStiffness[5].aPerWidth, 305.0f / 30);
        EXPECT_FLOAT_EQ(node.crushStiffness[5].value9, 60);
        EXPECT_STREQ(node.contactSurfaces.surfaces[0].name, "Dash");
        EXPECT_EQ(node.connection.frontType, 2);
        EXPECT_FLOAT_EQ(node.connection.linearStiffness, v <= 92 ? 20 * kDefaultGravity : 1234.0f);
        EXPECT_FLOAT_EQ(node.connection.maxForce, v <= 81 ? 1000000.0f : v > 70 ? 55.0f : 1000000.0f);
        EXPECT_FLOAT_EQ(node.drag.sets[0].airDrag, 0.33f);
        EXPECT_FLOAT_EQ(node.drivetrain.inertia, 7.5f);
        EXPECT_EQ(node.drivetrain.transmission.trailing, v < 71 ? 0 : 1);
        if (v < 71)
            EXPECT_FLOAT_EQ(node.drivetrain.transmission.groups[0][0], 0.8f * 13 + 0.2f * 20);
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s) {
                const VeWheelInfo& w = node.wheels[a][s];
                EXPECT_FLOAT_EQ(w.location.loc[0], source.wheels[a][s].location.loc[0]);
                EXPECT_EQ(w.numTires, a == 0 ? 1 : 2);
                EXPECT_STREQ(w.tire.name, "Steer");
                EXPECT_FLOAT_EQ(w.tire.physical.unloadedRadius, 20);
                EXPECT_FLOAT_EQ(w.tire.physical.nominalPressure, v >= 71 ? 80.0f : 0.0f);
                EXPECT_FLOAT_EQ(w.tire.friction.entries[2][2].longStiffness, 5000);
                EXPECT_FLOAT_EQ(w.brake.lag, 21);
                // Only the layouts that carry the aux curve and take its length change it.
                EXPECT_EQ(w.brake.auxCurveLength, (v == 83 || v == 84 || v > 96) ? 2 : 3);
                EXPECT_STREQ(w.wheelImage, v >= 45 ? "rim.bmp" : "");
                // Designer data of old files is upgraded; all of it stays valid.
                EXPECT_FLOAT_EQ(w.brake.data[0].var[28], v < 97 ? 15.6f : 20.0f);
            }
        EXPECT_EQ(node.brakeSystem.systemFlags[1], v > 96 ? 9 : 1);
        EXPECT_EQ(node.brakeSystem.abs.sourceVeh, v < 42 ? 0 : v < 43 ? 0 : 7);
        EXPECT_FLOAT_EQ(node.steering.axles[0].ratio, 20);
        EXPECT_EQ(node.geometryFileName, "C:\\geo\\truck.wrl");
        EXPECT_FALSE(node.createdInCase);
        EXPECT_EQ(node.lights.count(), 0);
        EXPECT_EQ(node.lights.changeStamp, v > 89 ? 4 : 0);
        // The handling summary is computed from the records.
        EXPECT_GT(node.handling.tireLoad[0], 0);
    }
}

TEST_F(LegacyVehicleTest, AxleSharesOfTheRollCoupleForOldFiles)
{
    VehicleNode source;
    fillSource(source);
    std::vector<char> bytes = rawVehicleImage(source, 84);
    VehicleNode node;
    ASSERT_TRUE(readImage(node, bytes, 84));
    const float r = node.handling.rollCoupleDist;
    ASSERT_GT(r, 0);
    ASSERT_LT(r, 1);
    EXPECT_FLOAT_EQ(node.wheels[0][0].suspension.latLoadTransfer, r);
    EXPECT_FLOAT_EQ(node.wheels[1][1].suspension.latLoadTransfer, 0.5f * (1 - r));
    EXPECT_FLOAT_EQ(node.wheels[2][0].suspension.latLoadTransfer, 0.5f * (1 - r));

    // A stored share is kept.
    VehicleNode newer;
    ASSERT_TRUE(readImage(newer, rawVehicleImage(source, 85), 85));
    EXPECT_FLOAT_EQ(newer.wheels[1][0].suspension.latLoadTransfer, 0.7f);

    // A single-axle vehicle shares the couple evenly.
    source.info.NumAxles = 1;
    VehicleNode single;
    ASSERT_TRUE(readImage(single, rawVehicleImage(source, 84), 84));
    EXPECT_FLOAT_EQ(single.wheels[0][1].suspension.latLoadTransfer, 0.5f);
}

TEST_F(LegacyVehicleTest, OptionalTailAndLightHeader)
{
    VehicleNode source;
    fillSource(source);
    source.createdInCase = true;
    VehicleNode longName;
    ASSERT_TRUE(readImage(longName, rawVehicleImage(source, 97, 250), 97));
    EXPECT_TRUE(longName.geometryFileName.empty());

    VehicleNode lights;
    ASSERT_TRUE(readImage(lights, rawVehicleImage(source, 97, -1, 5), 97));
    EXPECT_EQ(lights.lights.count(), 0);
    EXPECT_TRUE(lights.createdInCase);

    // Cut after the steering record: no name, created in the case.
    std::vector<char> full = rawVehicleImage(source, 97);
    size_t steeringEnd = full.size() - (4 + source.geometryFileName.size() + 4 + 56 + 20);
    VehicleNode cut;
    source.createdInCase = false;
    ASSERT_TRUE(readImage(cut, std::vector<char>(full.begin(), full.begin() + static_cast<long>(steeringEnd)), 97));
    EXPECT_TRUE(cut.geometryFileName.empty());
    EXPECT_TRUE(cut.createdInCase);
}

TEST_F(LegacyVehicleTest, StubAxlesOfVeryOldFilesAreRecomputed)
{
    VehicleNode source;
    fillSource(source);
    for (auto& axle : source.wheels)
        for (auto& w : axle) {
            w.suspension.spindle.steering = 2;
            w.suspension.spindle.stubAxleLength = 99;
        }
    source.steering.axles[1].isSteerable = 0;
    // Only the first byte of the flag counts: stray bytes after a zero byte leave it off.
    source.steering.axles[2].isSteerable = static_cast<int32_t>(0xCCCCCC00u);
    VehicleNode node;
    ASSERT_TRUE(readImage(node, rawVehicleImage(source, 58), 58));
    // Solid axles have no camber: the stub axle is the ground offset.
    EXPECT_FLOAT_EQ(node.wheels[0][0].suspension.spindle.stubAxleLength, 2);
    EXPECT_FLOAT_EQ(node.wheels[0][0].suspension.spindle.steerAxis[1], 34);
    EXPECT_FLOAT_EQ(node.wheels[0][1].suspension.spindle.steerAxis[1], -34);
    // Below 57 the stub axle was not stored; a non-steerable axle keeps what it had.
    EXPECT_FLOAT_EQ(node.wheels[1][0].suspension.spindle.stubAxleLength, 99);
    EXPECT_FLOAT_EQ(node.wheels[2][1].suspension.spindle.stubAxleLength, 99);
    VehicleNode older;
    ASSERT_TRUE(readImage(older, rawVehicleImage(source, 50), 50));
    EXPECT_FLOAT_EQ(older.wheels[1][0].suspension.spindle.stubAxleLength, 0);
}

TEST_F(LegacyVehicleTest, HeaderOnlyReadsFindTheNameInEveryBand)
{
    VehicleNode source;
    fillSource(source);
    source.createdInCase = false;
    for (int v : {40, 44, 50, 57, 65, 71, 78, 80, 82, 84, 86, 88, 89, 93, 97}) {
        SCOPED_TRACE(v);
        std::vector<char> bytes = rawVehicleImage(source, v);
        CBinFile in;
        in.openMemory(bytes);
        VehicleNode light(true);
        ASSERT_TRUE(light.readHeaderLegacy(in, 0, v));
        EXPECT_EQ(light.id(), source.id());
        EXPECT_EQ(light.getName(), "Old truck");
        EXPECT_EQ(light.geometryFileName, source.geometryFileName);
        EXPECT_FALSE(light.createdInCase);
    }
    CBinFile empty;
    empty.openMemory({});
    VehicleNode light(true);
    EXPECT_FALSE(light.readHeaderLegacy(empty, 0, 80));
}

TEST_F(LegacyVehicleTest, DamagedImagesFailCleanly)
{
    VehicleNode source;
    fillSource(source);
    for (int v : {50, 70, 84, 97}) {
        std::vector<char> good = rawVehicleImage(source, v);
        size_t required = static_cast<size_t>(4 + 592 + legacyImageBodySize(v));
        for (size_t length = 0; length < required; length += 211) {
            VehicleNode node;
            EXPECT_FALSE(readImage(node, std::vector<char>(good.begin(), good.begin() + static_cast<long>(length)), v))
                << v << " " << length;
        }
    }
    struct Case {
        const char* what;
        void (*damage)(VehicleNode&);
    } cases[] = {
        {"camber rows", [](VehicleNode& n) { n.wheels[1][1].suspension.camber.tableLength = 16; }},
        {"anti-pitch rows", [](VehicleNode& n) { n.wheels[0][0].suspension.antiPitch.tableLength = 1 << 30; }},
        {"tire loads", [](VehicleNode& n) { n.wheels[2][0].tire.fyVsSlip.numLoads = -3; }},
        {"engine table", [](VehicleNode& n) { n.drivetrain.engine.table[0].tableLen = 99; }},
    };
    for (const Case& c : cases)
        for (int v : {65, 97}) {
            VehicleNode damaged;
            fillSource(damaged);
            c.damage(damaged);
            VehicleNode node;
            EXPECT_FALSE(readImage(node, rawVehicleImage(damaged, v), v)) << c.what << " " << v;
        }
}
