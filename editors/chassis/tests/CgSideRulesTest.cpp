// The body sides of the two-dimensional vehicle without windows: overall length and overhang from
// the front or back distance, the overall width of the sides, the shown basis, and what OK writes
// (the other side kept symmetric, its crush record a copy).
#include "editors/chassis/CgSideRules.h"
#include "model/VehicleNode.h"

#include <cstring>
#include <gtest/gtest.h>

namespace cgsiderules {

void placeAxle(VehicleNode& vehicle, int axle, float right, float left)
{
    vehicle.wheels[axle][0].location.loc[0] = right;
    vehicle.wheels[axle][1].location.loc[0] = left;
}

TEST(CgSideRulesTest, LengthAndOverhangFollowTheDistance)
{
    const struct {
        CgSide side;
        float firstRight, firstLeft, lastRight, lastLeft, otherLength, distance;
        float overallLength, overhang;
    } cases[] = {
        // Front wheels at 55 and 58, back length -150: a front length of 100.
        {CgSide::Front, 55, 58, -100, -100, -150, 100, 250, 42},
        // Last wheels at -140 and -142, front length 90: a back length of -165.
        {CgSide::Back, 60, 60, -140, -142, 90, -165, 255, -23},
        {CgSide::Front, 60, 60, -100, -100, -165, 90, 255, 30},
    };
    for (const auto& c : cases) {
        VehicleNode vehicle;
        vehicle.info.NumAxles = 2;
        placeAxle(vehicle, 0, c.firstRight, c.firstLeft);
        placeAxle(vehicle, 1, c.lastRight, c.lastLeft);
        if (c.side == CgSide::Front)
            vehicle.cgToRear.length = c.otherLength;
        else
            vehicle.cgToFront.length = c.otherLength;
        const CgLengths lengths = cgLengthsOf(vehicle, c.side, c.distance);
        EXPECT_FLOAT_EQ(lengths.overallLength, c.overallLength) << c.distance;
        EXPECT_FLOAT_EQ(lengths.overhang, c.overhang) << c.distance;
    }
    VehicleNode noAxles;
    noAxles.info.NumAxles = 0;
    EXPECT_EQ(cgLengthsOf(noAxles, CgSide::Front, 90).overhang, 0.0f);
}

TEST(CgSideRulesTest, AnUnchangedDistanceInTheTotalMassBasisIsStoredAsItWas)
{
    VehicleNode vehicle;
    vehicle.info.NumAxles = 2;
    placeAxle(vehicle, 0, 60, 60);
    vehicle.cgToFront.length = 90;
    const BasisOffset offset(5, 0, 0);
    const float shown = cgShownDistance(vehicle, CgSide::Front, offset);
    EXPECT_FLOAT_EQ(shown, 85);
    const VeCrushStiffness crush = vehicle.crushStiffness[0];
    storeCgSide(vehicle, CgSide::Front, shown, offset, crush.a, crush.b, crush.kv);
    EXPECT_FLOAT_EQ(vehicle.cgToFront.length, 90);
    EXPECT_FLOAT_EQ(vehicle.cgToFront.overhang, 30);
    EXPECT_FLOAT_EQ(vehicle.cgToFront.overallLen, 90 - vehicle.cgToRear.length);
}

TEST(CgSideRulesTest, ASideKeepsTheVehicleSymmetric)
{
    VehicleNode vehicle;
    vehicle.crushStiffness[1].a = 111;  // right, before
    vehicle.crushStiffness[3].value7 = 7;
    const VeCrushStiffness rightBefore = vehicle.crushStiffness[1];
    storeCgSide(vehicle, CgSide::Left, -36, BasisOffset(), 300, 50, 120);
    EXPECT_FLOAT_EQ(vehicle.cgToLeftSide.distance, -36);
    EXPECT_FLOAT_EQ(vehicle.cgToRightSide.distance, 36);
    EXPECT_FLOAT_EQ(vehicle.cgToLeftSide.overallWidth, 72);
    EXPECT_FLOAT_EQ(vehicle.crushStiffness[3].a, 300);
    EXPECT_FLOAT_EQ(vehicle.crushStiffness[3].kv, 120);
    EXPECT_EQ(std::memcmp(&vehicle.crushStiffness[1], &vehicle.crushStiffness[3], sizeof(VeCrushStiffness)), 0)
        << "the right crush record a copy of the left";
    EXPECT_NE(vehicle.crushStiffness[1].a, rightBefore.a);
    EXPECT_FLOAT_EQ(cgStoredWidth(vehicle, CgSide::Right), 72);

    storeCgSide(vehicle, CgSide::Right, 33, BasisOffset(), 335, 56.7f, 100);
    EXPECT_FLOAT_EQ(vehicle.cgToRightSide.overallWidth, 66);
    EXPECT_FLOAT_EQ(vehicle.cgToLeftSide.distance, -33);
    EXPECT_FLOAT_EQ(vehicle.cgToLeftSide.overallWidth, 72) << "the other side's width is left";
    EXPECT_FLOAT_EQ(cgShownWidth(-30), 60);
}

// Each side writes the crush record and shifts by the basis axis its keys name.
TEST(CgSideRulesTest, EachSideWritesTheRecordAndAxisOfItsKeys)
{
    for (CgSide side : {CgSide::Front, CgSide::Back, CgSide::Right, CgSide::Left}) {
        SCOPED_TRACE(cgSideKeys(side).objectName);
        VehicleNode vehicle;
        const BasisOffset offset(5, -2, 0);
        storeCgSide(vehicle, side, 20, offset, 222, 33, 44);
        EXPECT_FLOAT_EQ(vehicle.crushStiffness[cgSideKeys(side).crushIndex].a, 222);
        EXPECT_FLOAT_EQ(vehicle.crushStiffness[cgSideKeys(side).crushIndex].b, 33);
        EXPECT_FLOAT_EQ(cgShownDistance(vehicle, side, offset), 20);
        EXPECT_FLOAT_EQ(cgShownDistance(vehicle, side, BasisOffset()), 20 + offset.offset(cgSideKeys(side).axis));
    }
}

}  // namespace cgsiderules
