// The extent rules (derived sizes, the dimensions basis, what OK writes) and the crush stiffness
// rules (the derived three-dimensional set, the conversion height, the graph's samples and
// curve, the stored view), in program units.
#include "editors/vehicle/CrushStiffnessRules.h"
#include "editors/vehicle/ExtentRules.h"
#include "foundation/Configuration.h"
#include "model/VehicleNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A two-axle vehicle with its wheels where the test puts them.
struct TwoAxles {
    // The flag passed to the node has no part in what follows; the constructor below sets axle
    // count, wheel positions and radii, and the tests fill in the side distances themselves.
    VehicleNode vehicle {false};
    // The defaults set the two wheels of an axle at different x: the front pair at 50 and 49, the
    // rear pair at -110 and -112. An overhang measured from the wrong wheel of a pair therefore
    // misses its expected value by 1 or 2 units.
    TwoAxles(float frontX = 50, float rearRightX = -110, float rearLeftX = -112)
    {
        vehicle.info.NumAxles = 2;
        // The loop covers each wheel slot of the node, not just the two axles in use. The test
        // that later raises NumAxles to 3 therefore has to set only the x of the third pair; its
        // height and radius are already there.
        for (auto& axle : vehicle.wheels)
            for (int side = 0; side < 2; ++side) {
                // Side 0 is the right one, at positive y. This agrees with the right side distance
                // being positive and the left one negative in the tests below.
                axle[side].location.loc[1] = side == 0 ? 30 : -30;
                axle[side].location.loc[2] = 10;
                axle[side].tire.physical.unloadedRadius = 13;
            }
        vehicle.wheels[0][0].location.loc[0] = frontX;
        vehicle.wheels[0][1].location.loc[0] = frontX - 1;
        vehicle.wheels[1][0].location.loc[0] = rearRightX;
        vehicle.wheels[1][1].location.loc[0] = rearLeftX;
    }
};

}  // namespace

// Each case gives one side a new distance and lists the sizes that follow from it. The opposite
// side's distance comes from the vehicle: Front 100 with the rear stored at -165 gives a length of
// 265, and the front overhang is 100 - 50 = 50.
TEST(ExtentRules, DerivedSizesOfEachSide)
{
    TwoAxles car;
    VehicleNode& v = car.vehicle;
    v.cgToFront.length = 90;
    v.cgToRear.length = -165;
    v.cgToRightSide.distance = 33.2f;
    v.cgToLeftSide.distance = -33.2f;
    const float h = v.computeCGHeight();
    // The later cases rely on this sign. With h negative, -h is the distance down to the ground,
    // so a bottom at -h - 6 clears it by 6, and a top at -35 stands |h - 35| above it.
    ASSERT_LT(h, 0) << "the centre of gravity stands above the ground";
    struct Case {
        ExtentSide side;
        float d;
        std::vector<float> derived;
    } cases[] = {
        {ExtentSide::Back, -165, {-53, 255}},          // behind the rearmost wheel of the last axle
        {ExtentSide::Front, 90, {40, 255}},            // ahead of the foremost wheel of the first axle
        {ExtentSide::Front, 100, {50, 265}},
        {ExtentSide::RightSide, 33.2f, {66.4f}},
        {ExtentSide::LeftSide, -33.2f, {66.4f}},
        {ExtentSide::LeftSide, -40, {73.2f}},
        {ExtentSide::Top, -35, {std::fabs(h - 35)}},
        {ExtentSide::Bottom, -h - 6, {6}},             // the bottom 6 above the ground
    };
    for (const Case& c : cases) {
        ExtentRules rules(v, c.side, BasisOffset());
        // The second argument asks for the distance to be copied to the other side. It is false
        // here, so LeftSide -40 is combined with the stored right distance of 33.2 and gives 73.2,
        // not 80.
        const ExtentRules::Derived derived = rules.derive(c.d, false);
        // A wrong count has to end the test here, because the loop below indexes the expected
        // vector by derived.count and would run past its end.
        ASSERT_EQ(derived.count, static_cast<int>(c.derived.size())) << int(c.side);
        for (int i = 0; i < derived.count; ++i)
            EXPECT_NEAR(derived.values[i], c.derived[size_t(i)], 1e-4) << int(c.side) << " " << c.d << " " << i;
        EXPECT_FALSE(derived.belowGround);
    }
    EXPECT_FLOAT_EQ(computeOverallLength(90, -165), 255);
    EXPECT_FLOAT_EQ(computeOverallWidth(33.2f, -33.2f), 66.4f);
    // A third axle: the rear overhang is measured from it.
    v.info.NumAxles = 3;
    v.wheels[2][0].location.loc[0] = -150;
    // The rearmost wheel of the pair counts again: -165 - (-151) = -14. Measured from the second
    // axle the result would still be -53.
    v.wheels[2][1].location.loc[0] = -151;
    EXPECT_FLOAT_EQ(computeRearOverhang(v, -165), -14);
    // No axles: no overhangs, no clearance.
    v.info.NumAxles = 0;
    EXPECT_FLOAT_EQ(computeFrontOverhang(v, 90), 0);
    EXPECT_FLOAT_EQ(computeRearOverhang(v, -165), 0);
    // A distance of 500 lies far below the ground for this vehicle, yet with no axles the
    // clearance is 0 and the flag stays false, so the missing wheels do not cause a refusal.
    EXPECT_FLOAT_EQ(computeGroundClearance(v, h, 500).clearance, 0);
    EXPECT_FALSE(computeGroundClearance(v, h, 500).belowGround);
}

TEST(ExtentRules, ABottomBelowTheGroundIsRefusedAndNothingWritten)
{
    TwoAxles car;
    VehicleNode& v = car.vehicle;
    const float h = v.computeCGHeight();
    const CGToBottom before = v.cgToBottom;
    ExtentRules rules(v, ExtentSide::Bottom, BasisOffset());
    // One unit past -h is one unit under the ground. derive() reports this in the flag and holds
    // the clearance at 0 instead of giving -1.
    const ExtentRules::Derived derived = rules.derive(-h + 1, false);
    EXPECT_TRUE(derived.belowGround);
    EXPECT_FLOAT_EQ(derived.values[0], 0);
    VeCrushStiffness crush;
    // A fresh record has an a of 335, so 1 is a value that can reach the vehicle only through
    // store(). That makes both the refusal and the later acceptance visible in entry 5, the
    // bottom's.
    crush.a = 1;
    EXPECT_FALSE(rules.store(-h + 1, false, crush, v));
    EXPECT_FLOAT_EQ(v.cgToBottom.distance, before.distance);
    EXPECT_FLOAT_EQ(v.cgToBottom.overallHeight, before.overallHeight);
    EXPECT_FLOAT_EQ(v.crushStiffness[5].a, VeCrushStiffness().a);
    // On the ground: stored, the clearance 0.
    EXPECT_TRUE(rules.store(-h, false, crush, v));
    // For the bottom side the field overallHeight holds the ground clearance. The limit itself is
    // allowed: a distance of exactly -h gives 0 and is stored.
    EXPECT_FLOAT_EQ(v.cgToBottom.overallHeight, 0);
    EXPECT_FLOAT_EQ(v.crushStiffness[5].a, 1);
}

// Both sides run through the same steps with the signs mirrored, so that the copy is proved in
// each direction. Right distances are positive and left ones negative, and the width is right
// minus left.
TEST(ExtentRules, CopyToTheOtherSideWritesItsDistanceWidthAndCrush)
{
    for (ExtentSide side : {ExtentSide::LeftSide, ExtentSide::RightSide}) {
        TwoAxles car;
        VehicleNode& v = car.vehicle;
        v.cgToRightSide = CGToRightSide();
        v.cgToLeftSide = CGToLeftSide();
        VeCrushStiffness crush;
        crush.a = 123;
        crush.kvPerWidth = 4;
        const bool left = side == ExtentSide::LeftSide;
        ExtentRules rules(v, side, BasisOffset());
        // With the copy flag the other side counts as the mirror image of this one, so the width
        // is 35 - (-35) = 70 before anything has been stored.
        EXPECT_FLOAT_EQ(rules.derive(left ? -35 : 35, true).values[0], 70);
        ASSERT_TRUE(rules.store(left ? -35 : 35, true, crush, v));
        EXPECT_FLOAT_EQ(v.cgToLeftSide.distance, -35);
        EXPECT_FLOAT_EQ(v.cgToRightSide.distance, 35);
        EXPECT_FLOAT_EQ(v.cgToLeftSide.overallWidth, 70);
        EXPECT_FLOAT_EQ(v.cgToRightSide.overallWidth, 70);
        // Entry 1 belongs to the right side and entry 3 to the left. Comparing the bytes covers
        // the whole record, including fields this test does not set.
        EXPECT_EQ(std::memcmp(&v.crushStiffness[1], &v.crushStiffness[3], sizeof crush), 0);
        EXPECT_FLOAT_EQ(v.crushStiffness[1].a, 123);
        // Unchecked: only this side; the width is the difference of the two distances.
        ASSERT_TRUE(rules.store(left ? -40 : 40, false, VeCrushStiffness(), v));
        EXPECT_FLOAT_EQ(left ? v.cgToRightSide.distance : v.cgToLeftSide.distance, left ? 35 : -35);
        // The side being edited gets 40 + 35 = 75, while the other side keeps the 70 from the
        // first store. After an unchecked store the two overallWidth fields can therefore differ.
        EXPECT_FLOAT_EQ(left ? v.cgToLeftSide.overallWidth : v.cgToRightSide.overallWidth, 75);
        EXPECT_FLOAT_EQ(left ? v.cgToRightSide.overallWidth : v.cgToLeftSide.overallWidth, 70);
        EXPECT_FLOAT_EQ(v.crushStiffness[left ? 1 : 3].a, 123);
    }
}

TEST(ExtentRules, TheTotalMassBasisShowsAndStoresAboutTheOffset)
{
    TwoAxles car;
    VehicleNode& v = car.vehicle;
    v.cgToFront.length = 90;
    v.cgToRear.length = -165;
    ExtentRules back(v, ExtentSide::Back, BasisOffset(2.5f, 0, 0));
    // The shown distance is the stored one minus the offset along the side's own axis: -165 - 2.5
    // = -167.5. Storing adds the offset back, so the round trip returns -165.
    EXPECT_FLOAT_EQ(back.shownDistance(), -167.5f);
    EXPECT_FLOAT_EQ(back.storedFromShown(-167.5f), -165);
    // The sizes do not depend on the basis.
    EXPECT_FLOAT_EQ(back.derive(back.storedFromShown(-167.5f), false).values[1], 255);
    ExtentRules top(v, ExtentSide::Top, BasisOffset(2.5f, 0, -1.25f));
    // The top uses the z part of the offset and ignores the x part of 2.5. Subtracting -1.25 adds
    // 1.25 to the stored distance.
    EXPECT_FLOAT_EQ(top.shownDistance(), v.cgToTop.distance + 1.25f);
    ExtentRules sprung(v, ExtentSide::Back, BasisOffset());
    EXPECT_FLOAT_EQ(sprung.shownDistance(), -165);
}

TEST(ExtentRules, SidesAndBarriers)
{
    // The crush index runs front, right, back, left, top, bottom. It picks the entry of the
    // vehicle's crushStiffness array, so a changed number would attach a side to another side's
    // stiffness.
    struct Case {
        ExtentSide side;
        const char* marker;
        int crush;
        const char* key;
        const char* reason;
    } cases[] = {
        {ExtentSide::Front, "front", 0, "Xf", "DirtyVehicleFrontCgStiff"},
        {ExtentSide::Back, "back", 2, "Xr", "DirtyVehicleBackCgStiff"},
        {ExtentSide::RightSide, "rightside", 1, "Yr", "DirtyVehicleRightCgStiff"},
        {ExtentSide::LeftSide, "leftside", 3, "Yl", "DirtyVehicleLeftCgStiff"},
        {ExtentSide::Top, "top", 4, "Zt", "DirtyVehicleTopCgStiff"},
        {ExtentSide::Bottom, "bottom", 5, "Zb", "DirtyVehicleBottomCgStiff"},
    };
    for (const Case& c : cases) {
        const ExtentSideFacts& f = extentSideFacts(c.side);
        EXPECT_STREQ(f.marker, c.marker);
        EXPECT_EQ(f.crushIndex, c.crush);
        EXPECT_STREQ(f.distance.key, c.key);
        EXPECT_STREQ(f.reasonKey, c.reason);
    }
    VehicleNode v(false);
    for (int32_t type : {0, 5, 6, 7, 8, 9}) {
        v.info.description.Type = type;
        // Types 7 and 8 are the fixed and the movable barrier, and they are the two refused here.
        // The neighbours 6 and 9 are in the list to pin both ends of that range.
        EXPECT_EQ(ExtentRules(v, ExtentSide::Front, BasisOffset()).stiffnessAllowed(), type != 7 && type != 8) << type;
    }
}

TEST(CrushStiffnessRules, AFreshRecordGetsItsThreeDimensionalSet)
{
    VeCrushStiffness record;
    // These two fields are not part of the derived set, though value11 lies between its words.
    // Their odd values show that the derivation writes around them.
    record.value3 = 7;
    record.value11 = 8;
    ASSERT_TRUE(deriveThreeDimensionalSet(record));
    EXPECT_FLOAT_EQ(record.convHeight(), 30);
    // The three-dimensional a is the two-dimensional one over the conversion height: 335 / 30 =
    // 11.1667. The c and d terms start at 0, and both crush limits at 60.
    EXPECT_NEAR(record.a3d(), 11.1667f, 1e-4);
    EXPECT_NEAR(record.b3d(), 1.89f, 1e-5);
    EXPECT_NEAR(record.kv3d(), 3.3333f, 1e-4);
    EXPECT_FLOAT_EQ(record.c3d(), 0);
    EXPECT_FLOAT_EQ(record.d3d(), 0);
    EXPECT_FLOAT_EQ(record.satCrush(), 60);
    EXPECT_FLOAT_EQ(record.maxCrush(), 60);
    EXPECT_FLOAT_EQ(record.value3, 7);
    EXPECT_FLOAT_EQ(record.value11, 8);
    // A set up record keeps its set.
    record.a3d() = 99;
    // A false result means that nothing was derived. Without that rule a second call would
    // overwrite the user's 99 with 11.1667.
    EXPECT_FALSE(deriveThreeDimensionalSet(record));
    EXPECT_FLOAT_EQ(record.a3d(), 99);
    // The accessors are the record's words 4 to 10 and 12.
    EXPECT_EQ(&record.convHeight(), record.words() + 4);
    EXPECT_EQ(&record.maxCrush(), record.words() + 10);
    EXPECT_EQ(&record.kv3d(), record.words() + 12);
}

TEST(CrushStiffnessRules, ANewConversionHeightRescalesTheCoefficients)
{
    VeCrushStiffness record;
    deriveThreeDimensionalSet(record);
    CrushCoefficients values = coefficientsOf(record, CrushStiffnessView::ThreeDimensional);
    // The derived c and d are 0, which scaling leaves at 0, so they get other values here to show
    // that they are scaled too.
    values.c = 0.3f;
    values.d = 0.02f;
    // Each coefficient is multiplied by old over new height, 30 / 60 = 0.5, so a goes from 11.1667
    // to 5.5833. Saturation and maximum are crush depths and keep their 60.
    ASSERT_TRUE(rescaleForConversionHeight(30, 60, values));
    EXPECT_NEAR(values.a, 5.5833f, 1e-4);
    EXPECT_NEAR(values.b, 0.945f, 1e-5);
    EXPECT_NEAR(values.kv, 1.6667f, 1e-4);
    EXPECT_FLOAT_EQ(values.c, 0.15f);
    EXPECT_FLOAT_EQ(values.d, 0.01f);
    EXPECT_FLOAT_EQ(values.saturation, 60);
    EXPECT_FLOAT_EQ(values.maximum, 60);
    // A height not above 0 (or an old one that is not) is refused and changes nothing.
    const CrushCoefficients kept = values;
    for (auto [oldHeight, newHeight] : {std::pair {60.0f, 0.0f}, {60.0f, -5.0f}, {0.0f, 30.0f},
                                        {60.0f, std::numeric_limits<float>::infinity()}}) {
        EXPECT_FALSE(rescaleForConversionHeight(oldHeight, newHeight, values)) << oldHeight << " " << newHeight;
        EXPECT_FLOAT_EQ(values.a, kept.a);
    }
}

// The number of samples follows the maximum: 60 gives 62 and 6 gives 8, two more than the maximum.
// The small, zero and negative cases get 6, and 1e9 is held to 200. The step is the maximum over
// count - 1, so 4 gives 4 / 5 = 0.8.
TEST(CrushStiffnessRules, TheGraphsSamplesAndCurve)
{
    struct Case {
        float maximum;
        size_t count;
        float step;
    } cases[] = {
        {60, 62, 60.0f / 61}, {4, 6, 0.8f}, {5, 6, 1}, {5.5f, 6, 1.1f}, {6, 8, 6.0f / 7}, {0, 6, 0},
        {1e9f, 200, 1e9f / 199}, {-10, 6, -2},
    };
    for (const Case& c : cases) {
        const std::vector<float> x = crushSamples(c.maximum);
        ASSERT_EQ(x.size(), c.count) << c.maximum;
        EXPECT_FLOAT_EQ(x.front(), 0) << c.maximum;
        EXPECT_FLOAT_EQ(x.back(), c.maximum) << c.maximum;
        // The tolerance grows with the step, since a float near five million cannot be held to
        // 1e-6. The constant part keeps it above 0 when the step itself is 0.
        EXPECT_NEAR(x[1], c.step, std::fabs(c.step) * 1e-5 + 1e-6) << c.maximum;
    }
    // A maximum that is not a number is treated like 0: six samples ending at 0, so no undefined
    // value reaches the graph.
    const std::vector<float> undefined = crushSamples(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(undefined.size(), 6u);
    EXPECT_FLOAT_EQ(undefined.back(), 0);

    VeCrushStiffness record;
    deriveThreeDimensionalSet(record);
    CrushCoefficients values = coefficientsOf(record, CrushStiffnessView::ThreeDimensional);
    // Lowering the saturation from 60 to 20 puts the flat part of the curve inside the sampled
    // range. Up to 20 the force rises to 11.1667 + 1.89 * 20 = 48.9667, and at 60 it is still
    // that.
    values.saturation = 20;
    EXPECT_NEAR(crushForce(values, 0), 11.1667f, 1e-4);
    EXPECT_NEAR(crushForce(values, 10), 11.1667f + 18.9f, 1e-4);
    EXPECT_NEAR(crushForce(values, 20), 48.9667f, 1e-4);
    EXPECT_NEAR(crushForce(values, 60), 48.9667f, 1e-4);
    values.c = 0.1f;
    values.d = 0.01f;
    // The force is a + b x + c x² + d x³. At a crush of 2 the terms after a are 1.89 * 2 = 3.78,
    // 0.1 * 4 = 0.4 and 0.01 * 8 = 0.08.
    EXPECT_NEAR(crushForce(values, 2), 11.1667f + 3.78f + 0.4f + 0.08f, 1e-4);
}

TEST(CrushStiffnessRules, EachViewStoresItsOwnSetAndTheSettingsChooseTheView)
{
    VeCrushStiffness record;
    deriveThreeDimensionalSet(record);
    VeCrushStiffness derived = record;
    CrushCoefficients two = coefficientsOf(record, CrushStiffnessView::TwoDimensional);
    EXPECT_FLOAT_EQ(two.a, 335);
    two.a = 400;
    two.c = 5;  // shown disabled in the 2-D view: not stored
    // The height of 99 is passed but belongs to the other view. The comparison of words 4 to 12
    // below proves that neither it nor the c of 5 reaches the three-dimensional set.
    storeCoefficients(two, CrushStiffnessView::TwoDimensional, 99, record);
    EXPECT_FLOAT_EQ(record.a, 400);
    EXPECT_EQ(std::memcmp(record.words() + 4, derived.words() + 4, 9 * sizeof(float)), 0);
    CrushCoefficients three = coefficientsOf(record, CrushStiffnessView::ThreeDimensional);
    three.a = 20;
    three.maximum = 80;
    storeCoefficients(three, CrushStiffnessView::ThreeDimensional, 45, record);
    EXPECT_FLOAT_EQ(record.a3d(), 20);
    EXPECT_FLOAT_EQ(record.maxCrush(), 80);
    // The new height is stored beside the coefficients as given: a stays 20 and is not rescaled
    // from 30 to 45. Rescaling is a separate call that has to come before storing.
    EXPECT_FLOAT_EQ(record.convHeight(), 45);
    EXPECT_FLOAT_EQ(record.a, 400);

    Configuration configuration;
    struct Case {
        int32_t stored;
        CrushStiffnessView view;
    } cases[] = {{0, CrushStiffnessView::TwoDimensional}, {1, CrushStiffnessView::ThreeDimensional},
                 {2, CrushStiffnessView::TwoDimensional}, {-1, CrushStiffnessView::TwoDimensional},
                 {0x7fffffff, CrushStiffnessView::TwoDimensional}};
    // Just the stored value 1 selects the three-dimensional view. Values outside the known
    // choices, such as 2 or -1, fall back to the two-dimensional one, as does a missing
    // configuration.
    for (const Case& c : cases) {
        configuration.stiffnessViewChoice = c.stored;
        EXPECT_EQ(storedCrushStiffnessView(&configuration), c.view) << c.stored;
    }
    EXPECT_EQ(storedCrushStiffnessView(nullptr), CrushStiffnessView::TwoDimensional);
}
