// The two-dimensional tire page's values without windows: the load row shown, the velocity
// dependence read from and written into the friction table, and an unchanged value that leaves
// the speeds alone.
#include "editors/tire/TwoDTireRules.h"

#include <cstring>
#include <gtest/gtest.h>

namespace twodtirerules {

// The row depends on the load count alone: 1 and 2 loads give row 0, 3 and 9 give row 1, and an
// empty table (0) falls back to row 0.
TEST(TwoDTireRulesTest, TheLoadRowShown)
{
    VeTireFrictionData friction;
    for (const auto& c : {std::pair<int, int>{1, 0}, {2, 0}, {3, 1}, {0, 0}, {9, 1}}) {
        friction.numLoads = c.first;
        EXPECT_EQ(twoDLoadIndex(friction), c.second) << c.first;
    }
}

// The value shown is the slope of muSlide between the first and last speed: (0.6 - 0.7) / (100 -
// 0) = -0.001. With one speed both ends are the same entry, and the expected value is 0.
TEST(TwoDTireRulesTest, VelocityDependenceShown)
{
    const struct {
        int speeds;
        float s0, sLast, slide0, slideLast, shown;
    } cases[] = {
        {1, 0, 0, 0.7f, 0.7f, 0},
        {2, 0, 100, 0.7f, 0.6f, -0.001f},
        {2, 0, 9, 0.7f, 0.6f, 0},  // speeds less than 10 apart
        {3, 0, 40, 0.7f, 0.7f, 0},
    };
    // The three-speed case fills just the two ends, so its middle entry keeps its default and must
    // not matter to the result.
    for (const auto& c : cases) {
        VeTireFrictionData friction;
        friction.numSpeeds = c.speeds;
        friction.speeds[0] = c.s0;
        friction.speeds[c.speeds - 1] = c.sLast;
        friction.entries[0][0].muSlide = c.slide0;
        friction.entries[0][c.speeds - 1].muSlide = c.slideLast;
        EXPECT_NEAR(shownVelocityDependence(friction, 0), c.shown, 1e-7) << c.speeds << " " << c.sLast;
    }
}

// The last argument of storeTwoDTire says whether the velocity dependence was changed; it decides
// between rebuilding the speeds and leaving them alone.
TEST(TwoDTireRulesTest, AChangedVelocityDependenceMakesTwoSpeedsAndAnUnchangedOneKeepsThree)
{
    VeTireInfo tire;
    tire.friction.entries[0][0].muxPeak = 0.9f;
    TwoDTireValues v = twoDTireValues(tire);
    EXPECT_EQ(v.velocityDependence, 0);
    EXPECT_FLOAT_EQ(v.cornering, 8594.37f);
    v.velocityDependence = -0.001f;
    storeTwoDTire(tire, v, true);
    EXPECT_EQ(tire.friction.numSpeeds, 2);
    EXPECT_FLOAT_EQ(tire.friction.speeds[1], 100);
    // The second speed's entry follows the line from the first: 0.9 - 0.001 * 100 = 0.8, and
    // muSlide drops by the same 0.1.
    EXPECT_NEAR(tire.friction.entries[0][1].muxPeak, 0.8f, 1e-6);
    EXPECT_NEAR(tire.friction.entries[0][1].muSlide, 0.6f, 1e-6);
    EXPECT_NEAR(twoDTireValues(tire).velocityDependence, -0.001f, 1e-7) << "shown again on reopening";

    VeTireInfo three;
    three.friction.numSpeeds = 3;
    three.friction.entries[0][2].muSlide = 0.5f;
    const VeTireFrictionData before = three.friction;
    storeTwoDTire(three, twoDTireValues(three), false);
    // A byte comparison covers the whole friction table, including entries past the counts in use.
    EXPECT_EQ(std::memcmp(&three.friction, &before, sizeof before), 0);
    // Typed as 0: one speed.
    TwoDTireValues zero = twoDTireValues(three);
    zero.velocityDependence = 0;
    storeTwoDTire(three, zero, true);
    EXPECT_EQ(three.friction.numSpeeds, 1);
}

// With three loads the shown row is 1, so edits land there while row 0 keeps its 0.95. The radius
// belongs to the tire as a whole and has no row.
TEST(TwoDTireRulesTest, TheValuesGoBackToTheShownRow)
{
    VeTireInfo tire;
    tire.friction.numLoads = 3;
    TwoDTireValues v = twoDTireValues(tire);
    v.muxPeak = 1.1f;
    v.cornering = 9000;
    v.radius = 13;
    storeTwoDTire(tire, v, false);
    EXPECT_FLOAT_EQ(tire.friction.entries[1][0].muxPeak, 1.1f);
    EXPECT_FLOAT_EQ(tire.friction.entries[0][0].muxPeak, 0.95f);
    EXPECT_FLOAT_EQ(tire.fyVsSlip.curves[1][0].stiffness, 9000);
    EXPECT_FLOAT_EQ(tire.physical.unloadedRadius, 13);
}

}  // namespace twodtirerules
