#include "calc/records/VehicleCalcRecords.h"

#include "RecordTestSupport.h"
#include "model/TireSizeDesignation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const TireDimensionsParser kParser = [](const VeTireDescription& tire, float& w, float& r, float& R) {
    float treadWidth, treadDepth, pressure;
    parseTireSizeDesignation(tire.sizeDesignation, tire.category, w, r, R, treadWidth, treadDepth, pressure);
};

VehicleCalcRecords busyRecords()
{
    VehicleCalcRecords v;
    v.positions[3].isUsed = 1;
    v.positions[3].xPos = 400.0f;
    v.damage.numZones = 4;
    v.payload.payloads[1].payloadExists = 1;
    v.driver.steer.allocTable(1, 2);
    v.driver.lights.syncWithLights(1, {6});
    v.pulse.allocTable(0, 2);
    v.blowOut.axles[1].sides[0].tires[1].isBlown = 1;
    v.blowOut.axles[2].selectedSide = 1;
    v.tireTerrain.axles[0].sides[1].tires[0].table[69] = 3.0f;
    v.tireTerrain.axles[2].sides[0].tires[1].curbOnly = 1;
    v.wheelDamage.axles[1].sides[1].useTorvex = 1;
    v.wheelDamage.axles[1].sides[1].momentMax = 5.0f;
    v.brakes.axles[0].sides[1].failureExtent = 0.5f;
    v.accelerometers.devices[4].used = 1;
    v.accelerometers.devices[4].switchedOn = 1;
    v.belts.belts[8][1].slack[1] = 2.0f;
    v.airbags.bags[3].contacts[44] = 1;
    v.mesh.groups[6] = 1;
    v.mesh.interVehicle[20].relaxation = 0.2f;
    v.mesh.value300 = 4;
    v.advancedMesh.cull.on = 1;
    v.advancedMesh.cull.fifth = 7.0f;
    return v;
}

TEST(VehicleCalcRecords, DefaultsOfTheParts)
{
    VehicleCalcRecords v;
    EXPECT_EQ(v.blowOut.axles[2].sides[1].tires[1].rollingMult, 10.0f);
    EXPECT_EQ(v.blowOut.axles[0].sides[0].tires[0].duration, 0.1f);
    const TireTerrainTire& t = v.tireTerrain.axles[1].sides[1].tires[1];
    EXPECT_EQ(t.numSprings, 4);
    EXPECT_EQ(t.angularIncrement, 0.06981317f);
    EXPECT_EQ(t.stiffness[5], 1.0f);
    EXPECT_EQ(t.sidewallMu, 0.7f);
    const WheelDamageSide& w = v.wheelDamage.axles[0].sides[0];
    EXPECT_EQ(w.initialForce, 100000.0f);
    EXPECT_EQ(w.forceRate, 10000.0f);
    EXPECT_EQ(w.forceMax, 1000000.0f);
    EXPECT_EQ(w.initialMoment, 1200000.0f);
    EXPECT_EQ(w.momentRate, 6875493.5f);
    EXPECT_EQ(w.momentMax, 12000000.0f);
    EXPECT_EQ(v.brakes.axles[2].sides[1].liningT0, 68.0f);
    EXPECT_EQ(v.brakes.axles[2].sides[1].adjustSlack, 1.5f);
    EXPECT_EQ(v.airbags.bags[8].fillDuration, 0.05f);
    EXPECT_EQ(v.mesh.maxSideLength, 20.0f);
    EXPECT_EQ(v.mesh.value12, 2);
    EXPECT_EQ(v.mesh.interVehicleMu[20], 0.55f);
    EXPECT_EQ(v.mesh.interVehicle[0].restitution, 0.05f);
    EXPECT_EQ(v.advancedMesh.superTess.radius, 12.0f);
    EXPECT_EQ(v.advancedMesh.superTess.fifth, 5.0f);
    EXPECT_EQ(v.advancedMesh.cull.fifth, 0.0f);
}

TEST(VehicleCalcRecords, WrittenReadAndWrittenAgainGivesIdenticalBytes)
{
    VehicleCalcRecords v = busyRecords();
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(v, &bytes));
    VehicleCalcRecords back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    EXPECT_EQ(std::memcmp(&back.tireTerrain, &v.tireTerrain, sizeof v.tireTerrain), 0);
    EXPECT_EQ(std::memcmp(&back.wheelDamage, &v.wheelDamage, sizeof v.wheelDamage), 0);
    EXPECT_EQ(std::memcmp(&back.airbags, &v.airbags, sizeof v.airbags), 0);
    EXPECT_EQ(std::memcmp(&back.mesh, &v.mesh, sizeof v.mesh), 0);
    EXPECT_EQ(back.driver.lights.count(), 1);
    EXPECT_EQ(back.pulse.count(0), 2);

    VehicleCalcRecords copy;
    copy = v;
    EXPECT_EQ(writeRecord(copy), bytes);
}

TEST(VehicleCalcRecords, VersionOneSetHasNoAdvancedMeshOptions)
{
    VehicleCalcRecords v = busyRecords();
    std::vector<char> bytes = writeRecord(v);
    std::vector<char> v1(bytes.begin(), bytes.end() - static_cast<long>(writeRecord(v.advancedMesh).size()));
    v1[0] = 1;
    VehicleCalcRecords back;
    int64_t used = 0;
    ASSERT_EQ(readRecord(back, v1, &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(v1.size()));
    EXPECT_EQ(back.advancedMesh.cull.on, 0);
    EXPECT_EQ(back.advancedMesh.superTess.fifth, 5.0f);
    EXPECT_EQ(back.mesh.value300, 4);
}

TEST(VehicleCalcRecords, OldFillerBlockCarriesTwentyFiveBytes)
{
    VehicleCalcRecords v = busyRecords();
    std::vector<char> bytes = writeRecord(v);
    size_t fillerAt = 2 + writeRecord(v.damage).size() + writeRecord(v.payload).size() + (2 + 8 * 76);
    ASSERT_EQ(valueAt<int16_t>(bytes.data(), fillerAt), 2);
    std::vector<char> old = bytes;
    int16_t one = 1;
    std::memcpy(old.data() + fillerAt, &one, 2);
    old.insert(old.begin() + static_cast<long>(fillerAt + 2), 25, 'x');
    VehicleCalcRecords back;
    ASSERT_EQ(readRecord(back, old), 1);
    EXPECT_EQ(writeRecord(back), bytes);
}

TEST(VehicleCalcRecords, TireTerrainVersionThreeCarriesFiftyTableValues)
{
    CaTireTerrainData t;
    for (auto& a : t.axles)
        for (auto& s : a.sides)
            for (auto& tire : s.tires)
                for (int i = 0; i < 70; ++i)
                    tire.table[i] = static_cast<float>(i);
    t.axles[2].sides[1].tires[1].bothSidewalls = 1;
    t.axles[2].sides[1].tires[1].curbOnly = 1;

    // Version 3 writes 50 values; built here from a version-4 writer's parts.
    BlockBuilder b;
    b.i16(3).i32(0);
    for (int a = 0; a < 3; ++a) {
        b.i32(0);
        for (int s = 0; s < 2; ++s) {
            b.i32(0);
            for (int k = 0; k < 2; ++k) {
                b.i32(1).zeros(200);
                b.f32(0.3f).f32(1.0f).f32(0.1f).i32(1).i32(1).i32(1).i32(6);
                b.zeros(24).zeros(24).zeros(24).zeros(24).f32(0.9f);
            }
        }
    }
    int64_t used = 0;
    ASSERT_EQ(readRecord(t, b.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(b.size()));
    const TireTerrainTire& tire = t.axles[1].sides[0].tires[1];
    EXPECT_EQ(tire.contactModel, 1);
    EXPECT_EQ(tire.table[49], 0.0f);
    EXPECT_EQ(tire.table[50], 50.0f);  // beyond the old table: kept
    EXPECT_EQ(tire.table[69], 69.0f);
    EXPECT_EQ(tire.numSprings, 6);
    EXPECT_EQ(tire.sidewallMu, 0.9f);

    // Version 1 has neither the both-sidewalls nor the curb word.
    BlockBuilder b1;
    b1.i16(1).i32(0);
    for (int a = 0; a < 3; ++a) {
        b1.i32(0);
        for (int s = 0; s < 2; ++s) {
            b1.i32(0);
            for (int k = 0; k < 2; ++k)
                b1.i32(0).zeros(200).f32(0.3f).f32(1.0f).f32(0.1f).i32(0).i32(2).zeros(96).f32(0.7f);
        }
    }
    ASSERT_EQ(readRecord(t, b1.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(b1.size()));
    EXPECT_EQ(t.axles[2].sides[1].tires[1].bothSidewalls, 1);
    EXPECT_EQ(t.axles[2].sides[1].tires[1].curbOnly, 1);
    EXPECT_EQ(t.axles[2].sides[1].tires[1].numSprings, 2);
}

TEST(VehicleCalcRecords, WheelDamageVersionOneTakesTheDefaultForces)
{
    BlockBuilder b;
    b.i16(1).i32(0);
    for (int a = 0; a < 3; ++a) {
        b.i32(0);
        for (int s = 0; s < 2; ++s)
            b.u8(1).u8(1).f32(0.5f).f32(0.2f).f32(1).f32(2).f32(3).f32(0.1f).f32(5.0f).f32(1).f32(2).f32(3);
    }
    CaWheelDamage w;
    w.axles[0].sides[0].useTorvex = 1;
    int64_t used = 0;
    ASSERT_EQ(readRecord(w, b.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(b.size()));
    for (auto& a : w.axles)
        for (auto& s : a.sides) {
            EXPECT_EQ(s.isDamaged, 1);
            EXPECT_EQ(s.useTorvex, 0);
            EXPECT_EQ(s.autoStart, 1);
            EXPECT_EQ(s.startTime, 0.5f);
            EXPECT_EQ(s.displacement[2], 3.0f);
            EXPECT_EQ(s.torque, 5.0f);
            EXPECT_EQ(s.initialForce, 100000.0f);
            EXPECT_EQ(s.forceRate, 10000.0f);
            EXPECT_EQ(s.forceMax, 1000000.0f);
            EXPECT_EQ(s.initialMoment, 1200000.0f);
            EXPECT_EQ(s.momentRate, 6875493.5f);
            EXPECT_EQ(s.momentMax, 12000000.0f);
        }
}

TEST(VehicleCalcRecords, AccelerometerVersionOneLacksTheSwitchWord)
{
    BlockBuilder b;
    b.i16(1).i32(3);
    for (int i = 0; i < 5; ++i)
        b.u8(1).f32(1.0f).f32(2.0f).f32(static_cast<float>(i));
    CaAccelerometerData a;
    a.devices[2].switchedOn = 1;
    ASSERT_EQ(readRecord(a, b.bytes()), 1);
    EXPECT_EQ(a.selected, 3);
    EXPECT_EQ(a.devices[4].location[2], 4.0f);
    EXPECT_EQ(a.devices[2].switchedOn, 1);
}

struct WheelDamageCase {
    float mass;
    int32_t numTires;
    float force;
};

TEST(VehicleCalcRecords, WheelDamageForcesFromTheVehicle)
{
    const WheelDamageCase cases[] = {
        {10.0f, 2, 12000.0f},  // 3,864 lb: 3,000 × 2 × 2
        {10.0f, 1, 6000.0f},
        {2.0f, 1, 200.0f},     // 772.8 lb: no whole thousand, 100 × 2
        {12.603f, 1, 8000.0f}, // 4,870 lb
    };
    for (const auto& c : cases) {
        VeInertialData inertia;
        inertia.mass = c.mass;
        VeWheelInfo wheels[3][2];
        for (auto& axle : wheels)
            for (auto& side : axle)
                side.numTires = c.numTires;
        CaWheelDamage w;
        w.axles[1].sides[0].isDamaged = 1;
        w.axles[1].sides[0].duration = 3.0f;
        w.axles[1].sides[0].camberChange = 0.2f;
        w.initFromVehicle(inertia, wheels);
        for (auto& a : w.axles)
            for (auto& s : a.sides) {
                EXPECT_EQ(s.initialForce, c.force) << c.mass;
                EXPECT_FLOAT_EQ(s.forceRate, c.force * 0.1f);
                EXPECT_EQ(s.forceMax, c.force * 10.0f);
                EXPECT_EQ(s.initialMoment, c.force * 12.0f);
                EXPECT_FLOAT_EQ(s.momentRate, c.force * 0.1f * 687.5494f);
                EXPECT_EQ(s.momentMax, c.force * 120.0f);
                EXPECT_EQ(s.isDamaged, 0);
                EXPECT_EQ(s.duration, 0.1f);
                EXPECT_EQ(s.camberChange, 0.0f);
            }
    }
}

TEST(VehicleCalcRecords, TireTerrainSpringsFromTheVehicle)
{
    VeInfo info;
    info.NumAxles = 2;
    VeWheelInfo wheels[3][2];
    std::strcpy(wheels[0][0].tire.description.sizeDesignation, "P215/65R15");
    std::strcpy(wheels[0][1].tire.description.sizeDesignation, "P215/65R15");
    std::strcpy(wheels[1][0].tire.description.sizeDesignation, "P235/75R16");
    std::strcpy(wheels[1][1].tire.description.sizeDesignation, "P235/75R16");
    for (auto& axle : wheels)
        for (auto& side : axle)
            side.tire.description.category = 0;

    float w = 0, r = 0, R = 0;
    kParser(wheels[1][0].tire.description, w, r, R);
    ASSERT_GT(R, r);
    ASSERT_GT(w, 0.0f);

    CaTireTerrainData t;
    t.axles[1].sides[0].tires[0].numSprings = 6;
    t.axles[1].sides[0].tires[1].numSprings = 2;
    t.initFromVehicle(info, wheels, kParser);
    for (const TireTerrainTire& tire : t.axles[1].sides[0].tires) {
        for (int k = 1; k <= 6; ++k) {
            // With the spring number of the side's first tire (6).
            float expected = static_cast<float>(R - (1.0 - k / 7.0) * (R - r));
            EXPECT_FLOAT_EQ(tire.radialDist[k - 1], expected) << k;
            EXPECT_EQ(tire.lateralDist[k - 1], w / 2.0f);
            EXPECT_EQ(tire.stiffness[k - 1], 1.0f);
            EXPECT_EQ(tire.maxDeflection[k - 1], w);
        }
    }
    EXPECT_EQ(t.axles[2].sides[0].tires[0].radialDist[0], 0.0f);  // beyond the vehicle's axles

    // Once the first tire has springs, an "all tires" call changes nothing.
    CaTireTerrainData before = t;
    std::strcpy(wheels[1][0].tire.description.sizeDesignation, "P255/70R17");
    t.initFromVehicle(info, wheels, kParser);
    EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);

    // One tire given: that tire with its own spring number and 0.02 added to the deflection.
    t.initFromVehicle(info, wheels, kParser, 1, 0, 1);
    kParser(wheels[1][0].tire.description, w, r, R);
    const TireTerrainTire& one = t.axles[1].sides[0].tires[1];
    EXPECT_FLOAT_EQ(one.radialDist[0], static_cast<float>(R - (1.0 - 1 / 3.0) * (R - r)));
    EXPECT_FLOAT_EQ(one.radialDist[1], static_cast<float>(R - (1.0 - 2 / 3.0) * (R - r)));
    EXPECT_EQ(one.maxDeflection[5], w + 0.02f);
    EXPECT_EQ(std::memcmp(&t.axles[1].sides[0].tires[0], &before.axles[1].sides[0].tires[0], sizeof(TireTerrainTire)),
              0);
}

TEST(VehicleCalcRecords, SpringDistancesAreWorkedOutInFloat32)
{
    // Rim radius 6, unloaded radius 8, six springs: spring 2 lies at 8 - (1 - 2/7) x 2, where
    // float32 arithmetic and double arithmetic round to neighbouring values.
    const TireDimensionsParser fixed = [](const VeTireDescription&, float& w, float& r, float& R) {
        w = 8.0f;
        r = 6.0f;
        R = 8.0f;
    };
    const float factor = static_cast<float>(1.0 - 2.0 / 7.0);
    const float expected = 8.0f - factor * 2.0f;
    ASSERT_NE(expected, static_cast<float>(8.0 - (1.0 - 2.0 / 7.0) * 2.0));
    VeInfo info;
    VeWheelInfo wheels[3][2];
    CaTireTerrainData all;
    all.axles[0].sides[0].tires[0].numSprings = 6;
    all.initFromVehicle(info, wheels, fixed);
    EXPECT_EQ(all.axles[0].sides[0].tires[1].radialDist[1], expected);
    CaTireTerrainData one;
    one.axles[1].sides[1].tires[0].numSprings = 6;
    one.initFromVehicle(info, wheels, fixed, 1, 1, 0);
    EXPECT_EQ(one.axles[1].sides[1].tires[0].radialDist[1], expected);
}

TEST(VehicleCalcRecords, AVehicleAddedToAnEventGetsItsWheelValues)
{
    VeInfo info;
    info.NumAxles = 2;
    info.DriveAxle = 1;
    VeInertialData inertia;
    inertia.mass = 10.0f;
    VeWheelInfo wheels[3][2];
    for (auto& axle : wheels)
        for (auto& side : axle) {
            side.numTires = 2;
            std::strcpy(side.tire.description.sizeDesignation, "11R22.5");
            side.tire.description.category = 2;
        }
    VehicleCalcRecords v;
    v.initFromVehicle(info, inertia, wheels, kParser);
    for (auto& a : v.wheelDamage.axles)
        for (auto& s : a.sides)
            EXPECT_EQ(s.initialForce, 12000.0f);
    EXPECT_EQ(v.driver.wheels.wheels[0].lockUp, 0.2f);
    EXPECT_EQ(v.driver.wheels.wheels[1].lockUp, 0.2f);
    EXPECT_EQ(v.driver.wheels.wheels[2].lockUp, 0.01f);
    float w = 0, r = 0, R = 0;
    kParser(wheels[0][0].tire.description, w, r, R);
    EXPECT_EQ(v.tireTerrain.axles[1].sides[1].tires[1].lateralDist[5], w / 2.0f);
    EXPECT_GT(v.tireTerrain.axles[0].sides[0].tires[0].radialDist[0], r);
    EXPECT_EQ(v.tireTerrain.axles[2].sides[0].tires[0].lateralDist[0], 0.0f);
}

}  // namespace
