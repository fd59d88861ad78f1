// The crush analysis against values worked by hand for one car: centre of gravity 100 in behind
// the front, 90 in ahead of the rear, 33 in half width, 3000 lb (7.7702 lb·s²/in), yaw inertia
// 20,000 lb·in·s², A 335 lb/in, B 56.7 lb/in², a 60 in wide profile of three zones.
#include "calc/records/PositionRecords.h"
#include "damage/CrushCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

// Inside the namespace rather than a using-directive: the test files of a folder share one unity
// translation unit.
namespace crushcode {

namespace {

constexpr double kPi = 3.14159265358979323846;

CdcVehicleData handCar()
{
    CdcVehicleData car;
    car.cgToFront = 100;
    car.cgToRear = -90;
    car.cgToRight = 33;
    car.cgToLeft = -33;
    car.halfWidth = 33;
    car.mass = 7.7702f;
    car.yawInertia = 20000;
    car.storedYawInertia = 20000;
    return car;
}

// A profile the analyst typed: no value taken from the code but the impulse centre.
VehicleDamageData typedProfile(float depth, float pdofDegrees)
{
    VehicleDamageData d;
    std::strcpy(d.CDC, "12FDEW3");
    d.useDepth = d.useOffset = d.useWidth = 0;
    d.useImpulse = 1;
    d.numZones = 3;
    d.width = 60;
    d.offset = 0;
    for (float& c : d.crushDepths)
        c = 0;
    for (int i = 0; i < 4; ++i)
        d.crushDepths[i] = depth;
    for (int i = 0; i < 9; ++i) {
        d.stiffA[i] = 335;
        d.stiffB[i] = 56.7f;
    }
    d.PDOF[0] = float(pdofDegrees * kPi / 180);
    return d;
}

std::string crushRecordBytes(const VehicleDamageData& d)
{
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

}  // namespace

TEST(CrushCode, UniformCrushHeadOn)
{
    VehicleDamageData d = typedProfile(10, 0);
    CrushAnalysis a;
    ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0);
    EXPECT_NEAR(d.energy, 430478.0, 1.0);
    EXPECT_NEAR(d.force, 54120.0, 0.5);
    EXPECT_NEAR(a.centroidDepth, 5.0, 1e-9);
    EXPECT_NEAR(a.centroidOffset, 0.0, 1e-9);
    EXPECT_NEAR(d.impulseCenter[0], 95.0, 1e-4);
    EXPECT_NEAR(d.impulseCenter[1], 0.0, 1e-4);
    EXPECT_DOUBLE_EQ(a.effectiveMass, 1.0);
    EXPECT_DOUBLE_EQ(a.energyFactor, 1.0);
    EXPECT_NEAR(d.deltaVTot, 332.87, 0.01);
    EXPECT_NEAR(d.deltaVTot / 17.6, 18.91, 0.005);  // mph
    EXPECT_NEAR(d.deltaVFwd, -332.87, 0.01);
    EXPECT_NEAR(d.deltaVLat, 0.0, 1e-3);
    // Values typed stay as typed.
    EXPECT_EQ(d.numZones, 3);
    EXPECT_EQ(d.width, 60.0f);
    EXPECT_EQ(d.crushDepths[3], 10.0f);
}

TEST(CrushCode, ObliqueForceCorrectsEnergyAndTurnsTheCar)
{
    VehicleDamageData d = typedProfile(10, 30);
    CrushAnalysis a;
    ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0);
    EXPECT_NEAR(a.energyFactor, 4.0 / 3.0, 1e-6);
    EXPECT_NEAR(d.energy, 573971.0, 1.5);
    EXPECT_NEAR(d.force, 62492.0, 1.0);
    EXPECT_NEAR(a.momentArm, -47.5, 1e-4);
    EXPECT_NEAR(a.effectiveMass, 0.53288, 1e-5);
    EXPECT_NEAR(d.deltaVTot, 280.58, 0.01);
    EXPECT_NEAR(d.deltaVFwd, -242.99, 0.01);
    EXPECT_NEAR(d.deltaVLat, -140.29, 0.01);
}

TEST(CrushCode, NoCrushLeavesTheAbsorbedEnergyAndACentroidAtTheEdge)
{
    VehicleDamageData d = typedProfile(0, 0);
    CrushAnalysis a;
    ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0);
    EXPECT_NEAR(d.energy, 59378.3, 0.1);
    EXPECT_NEAR(a.centroidOffset, -30.0, 1e-9);
    EXPECT_EQ(a.centroidDepth, 0.0);
    // The impulse centre on the front extent at the profile's left end.
    EXPECT_NEAR(d.impulseCenter[0], 100.0, 1e-4);
    EXPECT_NEAR(d.impulseCenter[1], -30.0, 1e-4);
}

TEST(CrushCode, CodeWithAllUseFlagsGivesItsProfile)
{
    VehicleDamageData d = typedProfile(0, 0);
    d.useDepth = d.useOffset = d.useWidth = d.useImpulse = 1;
    d.width = 5;
    d.offset = 7;
    d.numZones = 6;
    d.crushDepths[4] = 3;  // beyond the code's four depths: kept
    CrushAnalysis a;
    ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0);
    EXPECT_EQ(a.side, Side::Front);
    EXPECT_EQ(a.shape, 3);
    EXPECT_EQ(d.numZones, 3);
    EXPECT_NEAR(d.width, 66.0, 1e-4);
    EXPECT_EQ(d.offset, 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(d.crushDepths[i], 31.25, 1e-5) << i;
    EXPECT_EQ(d.crushDepths[4], 3.0f);
    EXPECT_NEAR(d.energy, 2583500.0, 3.0);
    EXPECT_NEAR(d.deltaVTot, 815.46, 0.01);
}

TEST(CrushCode, ProfilesOfEachLocationAndHorizontalLetter)
{
    // v 100, u -90, t 33; zone 2: front 0.1875 v, back -0.126 u, sides 0.209 t.
    struct Case {
        const char* code;
        Side side;
        int shape;
        double width, offset, a;
        double depths[4];  // in units of a
    };
    const Case cases[] = {
        {"12FCEW2", Side::Front, 1, 0.666 * 33, 0, 18.75, {0, 1, 1, 0}},
        {"12FREW2", Side::Front, 2, 0.666 * 33, 0.666 * 33, 18.75, {0, 0.5, 0.5, 1}},
        {"12FLEW2", Side::Front, 4, 0.666 * 33, -0.666 * 33, 18.75, {1, 0.5, 0.5, 0}},
        {"12fyew2", Side::Front, 4, 1.32 * 33, -0.333 * 33, 18.75, {1, 0.5, 0.5, 0}},
        {"12FZEW2", Side::Front, 2, 1.32 * 33, 0.333 * 33, 18.75, {0, 0.5, 0.5, 1}},
        {"06BDEW2", Side::Back, 3, 66, 0, 11.34, {1, 1, 1, 1}},
        {"03RBEW2", Side::Right, 4, 38.7, -71.1, 6.897, {1, 0.5, 0.5, 0}},
        {"03RDEW2", Side::Right, 3, 69 + 51.3, 0, 6.897, {1, 1, 1, 1}},
        {"03RFEW2", Side::Right, 2, 63, 69, 6.897, {0, 0.5, 0.5, 1}},
        {"09LPEW2", Side::Left, 1, 37 + 51.3, 0, 6.897, {0, 1, 1, 0}},
        {"09LYEW2", Side::Left, 2, 100, 50, 6.897, {0, 0.5, 0.5, 1}},
        {"09LZEW2", Side::Left, 4, 90, -45, 6.897, {1, 0.5, 0.5, 0}},
        // An N in the sixth place: a narrow object, 16 in wide whatever the horizontal letter.
        {"12FDEN2", Side::Front, 3, 16, 0, 18.75, {1, 1, 1, 1}},
        {"09LZEN2", Side::Left, 4, 16, -45, 6.897, {1, 0.5, 0.5, 0}},
    };
    for (const Case& c : cases) {
        // The force square on the damaged side.
        const float pdof = c.side == Side::Front ? 0 : c.side == Side::Back ? 180 : c.side == Side::Right ? 90 : -90;
        VehicleDamageData d = typedProfile(0, pdof);
        std::strcpy(d.CDC, c.code);
        d.useDepth = d.useOffset = d.useWidth = 1;
        CrushAnalysis a;
        ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0) << c.code;
        EXPECT_EQ(a.side, c.side) << c.code;
        EXPECT_EQ(a.shape, c.shape) << c.code;
        EXPECT_NEAR(d.width, c.width, 1e-3) << c.code;
        EXPECT_NEAR(d.offset, c.offset, 1e-3) << c.code;
        EXPECT_NEAR(a.extentDepth, c.a, 1e-3) << c.code;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(d.crushDepths[i], c.depths[i] * a.extentDepth, 1e-4) << c.code << " " << i;
    }
}

TEST(CrushCode, UnreadableCodesAndUnanalysableProfilesLeaveTheRecord)
{
    struct Case {
        const char* code;
        int zones;
        float b, mass, pdofDegrees;
        int expected;
    };
    const Case cases[] = {
        {"12FDEW0", 3, 56.7f, 7.77f, 0, kUnreadableCode},   // extent zone 0
        {"12FDEWA", 3, 56.7f, 7.77f, 0, kUnreadableCode},   // a letter for the zone
        {"12FDEW", 3, 56.7f, 7.77f, 0, kUnreadableCode},    // no zone at all
        {"12XDEW3", 3, 56.7f, 7.77f, 0, kUnreadableCode},   // no such location
        {"12FPEW3", 3, 56.7f, 7.77f, 0, kUnreadableCode},   // P belongs to the sides
        {"03RCEW3", 3, 56.7f, 7.77f, 0, kUnreadableCode},   // C belongs to the ends
        {"None", 3, 56.7f, 7.77f, 0, kUnreadableCode},
        {"12FDEW3", 0, 56.7f, 7.77f, 0, kNotAnalysable},    // no zones
        {"12FDEW3", 12, 56.7f, 7.77f, 0, kNotAnalysable},   // more zones than the record holds
        {"12FDEW3", 3, 0, 7.77f, 0, kNotAnalysable},        // a zone without B
        {"12FDEW3", 3, 56.7f, 0, 0, kNotAnalysable},        // no mass
        {"12FDEW3", 3, 56.7f, 7.77f, 90, kNotAnalysable},   // force along the front
        {"03RDEW3", 3, 56.7f, 7.77f, 0, kNotAnalysable},    // force along the right side
    };
    for (const Case& c : cases) {
        VehicleDamageData d = typedProfile(10, c.pdofDegrees);
        std::strcpy(d.CDC, c.code);
        d.numZones = c.zones;
        for (float& b : d.stiffB)
            b = c.b;
        CdcVehicleData car = handCar();
        car.mass = c.mass;
        const std::string before = crushRecordBytes(d);
        EXPECT_EQ(computeCrushFromCdc(car, d), c.expected) << c.code;
        EXPECT_EQ(crushRecordBytes(d), before) << c.code;
    }
}

TEST(CrushCode, ObliqueFactorStopsAtTwoFromFortyFiveDegrees)
{
    struct Case {
        float degrees;
        double factor;
    };
    const Case cases[] = {{0, 1}, {30, 4.0 / 3.0}, {44.9f, 1 + std::pow(std::tan(44.9 * kPi / 180), 2)},
                          {45, 2}, {60, 2}, {-60, 2}, {330, 4.0 / 3.0}};
    for (const Case& c : cases) {
        VehicleDamageData d = typedProfile(10, c.degrees);
        CrushAnalysis a;
        ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0) << c.degrees;
        EXPECT_NEAR(a.energyFactor, c.factor, 1e-4) << c.degrees;
    }
    // On the right side the angle is taken from the side's normal: a force from 3 o'clock is square on.
    VehicleDamageData side = typedProfile(10, 90);
    std::strcpy(side.CDC, "03RDEW3");
    CrushAnalysis a;
    ASSERT_EQ(computeCrushFromCdc(handCar(), side, &a), 0);
    EXPECT_NEAR(a.energyFactor, 1.0, 1e-9);
    EXPECT_NEAR(side.impulseCenter[1], 33 - 5, 1e-4);
}

TEST(CrushCode, TypedImpulseCentreEntersTheMomentArmWhenNotDerived)
{
    VehicleDamageData d = typedProfile(10, 30);
    d.useImpulse = 0;
    d.impulseCenter[0] = 80;
    d.impulseCenter[1] = 10;
    CrushAnalysis a;
    ASSERT_EQ(computeCrushFromCdc(handCar(), d, &a), 0);
    EXPECT_NEAR(a.momentArm, 10 * std::cos(kPi / 6) - 80 * 0.5, 1e-4);
    EXPECT_EQ(d.impulseCenter[0], 80.0f);
    EXPECT_EQ(d.impulseCenter[1], 10.0f);
}

TEST(CrushCode, NineZonesUseTheTenthDepthOfTheirOwnRecord)
{
    // A call with a deep tenth depth first, then one whose tenth depth is 0: the second must not
    // see the first's depth.
    VehicleDamageData deep = typedProfile(10, 0);
    deep.numZones = 9;
    for (float& c : deep.crushDepths)
        c = 10;
    ASSERT_EQ(computeCrushFromCdc(handCar(), deep), 0);
    VehicleDamageData shallow = deep;
    shallow.crushDepths[9] = 0;
    ASSERT_EQ(computeCrushFromCdc(handCar(), shallow), 0);
    EXPECT_LT(shallow.energy, deep.energy);
    EXPECT_EQ(shallow.crushDepths[9], 0.0f);
    // Uniform 10 in over nine zones is the same energy as over three.
    VehicleDamageData three = typedProfile(10, 0);
    ASSERT_EQ(computeCrushFromCdc(handCar(), three), 0);
    EXPECT_NEAR(deep.energy, three.energy, 1.0);
}

TEST(CrushCode, ClockDirections)
{
    struct Case {
        int hour;
        float pdof;
    };
    const Case cases[] = {{12, 0.0f}, {3, float(kPi / 2)}, {9, float(-kPi / 2)}, {6, float(kPi)},
                          {1, float(kPi / 6)},  {11, float(-kPi / 6)}, {0, kNoPdof}, {13, kNoPdof}, {-3, kNoPdof}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(clockToPdof(c.hour), c.pdof) << c.hour;
    EXPECT_EQ(clockToPdof(12), 0.0f);
}

TEST(CrushCode, DamagedSideOfACode)
{
    EXPECT_EQ(damagedSideOfCode("12FDEW3", 8), 0);
    EXPECT_EQ(damagedSideOfCode("06bdew3", 8), 1);
    EXPECT_EQ(damagedSideOfCode("03RDEW3", 8), 2);
    EXPECT_EQ(damagedSideOfCode("09LDEW3", 8), 3);
    EXPECT_EQ(damagedSideOfCode("None", 8), -1);
    EXPECT_EQ(damagedSideOfCode("12F", 2), -1);  // the letter lies beyond what may be read
}

}  // namespace crushcode
