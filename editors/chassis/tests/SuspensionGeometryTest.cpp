// The spindle's offset and stub-axle length, and the roll-steer curve.
#include "editors/chassis/RollSteerCurve.h"
#include "editors/chassis/SpindleGeometry.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleNode.h"
#include "model/records/VeChassis.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The geometry functions take radians; the tables here are written in degrees and converted with
// this factor.
constexpr float kDegree = 3.14159265f / 180;

TEST(SpindleGeometry, OffsetAndStubAxleLengthWorkOutEachOther)
{
    struct Case {
        float offset, kingPinDeg, camberDeg, radius, length;
    };
    // With no camber the king-pin adds radius times its tangent: 2 + 12 * tan(10 degrees) = 2 +
    // 2.1159 = 4.1159. With neither angle the length equals the offset, negative values included.
    const Case cases[] = {
        {2, 10, 0, 12, 4.1159f},
        {2, 10, 1, 12, 3.8948f},
        {2, 0, 0, 12, 2},
        {-1.5f, 0, 0, 14, -1.5f},
    };
    for (const Case& c : cases) {
        const SpindleCoupling coupling {c.camberDeg * kDegree, c.radius};
        // The last argument is what comes back when no length can be worked out; -99 is far from
        // every expected result, so falling back to it would fail the row.
        const float length = stubAxleLengthFor(c.offset, c.kingPinDeg * kDegree, coupling, -99);
        EXPECT_NEAR(length, c.length, 5e-4) << c.offset << " " << c.kingPinDeg << " " << c.camberDeg;
        EXPECT_NEAR(steeringOffsetFor(length, c.kingPinDeg * kDegree, coupling, -99), c.offset, 5e-4);
    }
    // The length 3.8948 gives back the offset 2.0000.
    EXPECT_NEAR(steeringOffsetFor(3.8948f, 10 * kDegree, {1 * kDegree, 12}, 0), 2.0f, 5e-5);
}

TEST(SpindleGeometry, AKingPinOfNinetyDegreesLeavesTheOtherValueAsItWas)
{
    // Pi over two rounded to single precision has a cosine of about -4.4e-8, not 0, so the
    // fallbacks expected here cannot depend on an exact zero.
    const float right = 3.14159265f / 2;
    // The divisor tan(k) sin(c) + cos(c) is 0 with c = 0 and k = 90 degrees.
    EXPECT_FLOAT_EQ(stubAxleLengthFor(2, right, {0, 12}, 7.5f), 7.5f);
    EXPECT_FLOAT_EQ(steeringOffsetFor(2, right, {0, 12}, 1.25f), 1.25f);
    EXPECT_FLOAT_EQ(steeringOffsetFor(2, -right, {0, 12}, 1.25f), 1.25f);
    // A camber that makes the divisor 0 for an ordinary king-pin: tan(k) = -cot(c).
    EXPECT_FLOAT_EQ(stubAxleLengthFor(2, 10 * kDegree, {-80 * kDegree, 12}, 7.5f), 7.5f);
    // 88 degrees still gives a length.
    EXPECT_NE(stubAxleLengthFor(2, 88 * kDegree, {0, 12}, 7.5f), 7.5f);
}

TEST(SpindleGeometry, TheCouplingOfAWheelIsItsStaticCamberAndItsTiresRadius)
{
    VehicleNode vehicle;
    // The two sides get different radii, so reading the tire of the wrong wheel is noticed.
    vehicle.wheels[1][1].tire.physical.unloadedRadius = 14;
    vehicle.wheels[1][0].tire.physical.unloadedRadius = 13;
    VeSuspensionData suspension;
    suspension.type = 0;  // independent: the camber table at no deflection
    suspension.camber.tableLength = 2;
    suspension.camber.curve[0][0] = -1;
    suspension.camber.curve[0][1] = -0.01f;
    suspension.camber.curve[1][0] = 1;
    suspension.camber.curve[1][1] = 0.03f;
    // Zero deflection lies halfway between the table's points at -1 and 1, so the camber is the
    // mean of -0.01 and 0.03, which is 0.01.
    const SpindleCoupling left = spindleCouplingOf(vehicle, 1, 1, suspension);
    EXPECT_NEAR(left.camber, 0.01f, 1e-6);
    EXPECT_FLOAT_EQ(left.tireRadius, 14);
    EXPECT_FLOAT_EQ(spindleCouplingOf(vehicle, 1, 0, suspension).tireRadius, 13);
    // The table is still filled in, so the 0.02 proves that type 1 takes the single value instead.
    suspension.type = 1;
    suspension.camber.solidCamber = 0.02f;
    EXPECT_FLOAT_EQ(spindleCouplingOf(vehicle, 1, 0, suspension).camber, 0.02f);
}

TEST(RollSteerCurve, FiftyFivePointsFromMinusFiveInSinglePrecision)
{
    // The arguments are the constant, linear, quadratic and cubic coefficients. At x = -5 this
    // gives 0.5 - 5 + 0.1 * 25 = -2, and the cubic curve below gives 0.01 * -125 = -1.25.
    const auto quadratic = rollSteerCurve(0.5f, 1, 0.1f, 0);
    EXPECT_EQ(quadratic.size(), 55u);
    EXPECT_FLOAT_EQ(quadratic[0].x, -5);
    EXPECT_FLOAT_EQ(quadratic[0].y, -2.0f);
    EXPECT_NEAR(quadratic[54].x, 5.8f, 1e-5);
    // x steps by 0.2 added in double precision and rounded to single each time.
    float x = -5.0f;
    for (int i = 0; i < 54; ++i)
        x = static_cast<float>(static_cast<double>(x) + 0.2);
    // The comparison is exact on purpose: the rounding of all 54 steps is part of the result, and
    // working out -5 + 0.2 * i directly could differ in the last bits.
    EXPECT_EQ(quadratic[54].x, x);
    const auto cubic = rollSteerCurve(0, 0, 0, 0.01f);
    EXPECT_FLOAT_EQ(cubic[0].y, -1.25f);
    const auto line = rollSteerCurve(0, 1, 0, 0);
    for (const RollSteerPoint& p : line)
        EXPECT_FLOAT_EQ(p.y, p.x);
}

TEST(RollSteerCurve, TheCoefficientsAsTheirFieldsShowThem)
{
    testsupport::ShippedLanguage language;
    VeRollSteer record;
    record.constant = 0.12345f;
    record.cubic = 0.0123456f;
    const auto shown = shownRollSteerCoefficients(record);
    // The coefficients come back rounded as their fields print them, with fewer decimals for the
    // constant (0.12345 gives 0.123) than for the cubic term (0.0123456 gives 0.01235).
    EXPECT_FLOAT_EQ(shown[0], 0.123f);
    EXPECT_FLOAT_EQ(shown[1], 1.0f);
    EXPECT_FLOAT_EQ(shown[3], 0.01235f);
}

}  // namespace
