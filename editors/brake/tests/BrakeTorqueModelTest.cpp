// The brake torque model against values worked out by hand from its formulas, on the base designer
// numbers at 68 degF (lining friction 0.25 + 0.05 * 0.68 = 0.284), and its guards.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTorqueModel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <gtest/gtest.h>

namespace {

void expectNear(float actual, double expected, const char* what, int type)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-4) << what << " of type " << type;
}

TEST(BrakeTorqueModelTest, EveryDesignerTypeOnTheBaseNumbers)
{
    struct Case {
        int type;
        double brakeFactor, actuationFactor, torque;
    };
    const Case cases[] = {
        {kBrakeDisc, 0.568, 4.8106, 15.028},      // R = (13 + 9) / 4 = 5.5
        {kBrakeDuplex, 1.9069, 0.33134, 3.1591},
        {kBrake1Piston, 1.5762, 0.33134, 2.6113},
        {kBrake2Piston, 2.1665, 0.33134, 3.5892},
        {kBrakeSCam, 1.5762, 135.0, 1063.93},
        {kBrake1Wedge, 1.5762, 107.04, 843.55},
        // Equal wedge angles: the wedge force per shoe of the single wedge, 1020.53 / (1.9069 x 5).
        {kBrake2Wedge, 1.9069, 107.04, 1020.53},
        {kBrakeAirDisc, 0.568, 275.18, 859.67},
    };
    for (const Case& c : cases) {
        const VeBrakes b = baseBrakeRecord(c.type);
        float pushOut = -1, factor = -1, actuation = -1;
        const float torque = brakeTorqueModel(b, 68, 68, 0, pushOut, factor, actuation, 0);
        expectNear(factor, c.brakeFactor, "brake factor", c.type);
        expectNear(actuation, c.actuationFactor, "actuation factor", c.type);
        expectNear(torque, c.torque, "torque ratio", c.type);
        // Disc types take the push-out pressure of set 0 (0), drum types that of set 1 (100).
        EXPECT_EQ(pushOut, c.type == kBrakeDisc || c.type == kBrakeAirDisc ? 0.0f : 100.0f) << c.type;
    }
    // Duo-servo: its torque ratio alone is given by hand.
    const VeBrakes duo = baseBrakeRecord(kBrakeDuoServo);
    const BrakeModelResult r = evaluateBrake(duo, 68, 0);
    expectNear(r.torque, 5.5130, "torque ratio", kBrakeDuoServo);
}

// The dual wedge's actuation factor is the mean wedge force per shoe, (A / t1 + A / t2) x eta / 4
// (t the tangent of half a wedge angle): with tangents 0.2 and 0.4 that is 3.75 A eta / 4; with equal
// wedges the torque ratio is brake factor x actuation factor x drum radius, as for the other types.
TEST(BrakeTorqueModelTest, TheDualWedgeShowsTheActuationFactorItsTorqueUses)
{
    VeBrakes b = baseBrakeRecord(kBrake2Wedge);
    const float area = b.data[1].var[22], eta = b.data[1].var[2], r = b.data[1].var[4] / 2;
    BrakeModelResult equal = evaluateBrake(b, 68, 0);
    EXPECT_NEAR(equal.torque, equal.brakeFactor * equal.actuationFactor * r, equal.torque * 1e-5);
    b.data[1].var[26] = float(2 * std::atan(0.2));
    b.data[1].var[27] = float(2 * std::atan(0.4));
    const BrakeModelResult unequal = evaluateBrake(b, 68, 0);
    EXPECT_NEAR(unequal.actuationFactor, (area / 0.2 + area / 0.4) * eta / 4, 1e-3);
}

TEST(BrakeTorqueModelTest, GenericAndUnknownTypesLeaveTheFactorsAlone)
{
    VeBrakes b = baseBrakeRecord(kBrakeGeneric);
    b.torque = 12.5f;
    b.pressure = 7;
    float pushOut = -1, factor = -2, actuation = -3;
    EXPECT_EQ(brakeTorqueModel(b, 68, 68, 0, pushOut, factor, actuation, 0), 12.5f);
    EXPECT_EQ(pushOut, 7.0f);
    EXPECT_EQ(factor, -2.0f);
    EXPECT_EQ(actuation, -3.0f);
    for (int type : {10, -1, 1000}) {
        b.currentType = type;
        pushOut = -1;
        EXPECT_EQ(brakeTorqueModel(b, 68, 68, 0, pushOut, factor, actuation, 0), 0.0f) << type;
        EXPECT_EQ(pushOut, 0.0f);
        EXPECT_EQ(factor, -2.0f);
        EXPECT_EQ(actuation, -3.0f);
    }
}

TEST(BrakeTorqueModelTest, TablesAndStrokeFactor)
{
    VeBrakes b = baseBrakeRecord(kBrakeSCam);
    // Above the last temperature: the last friction; below a first temperature above 0: the line
    // through the origin.
    EXPECT_FLOAT_EQ(brakemodel::liningFriction(b, 2000), 0.4f);
    b.frictionTempData.var[0][0] = 50;
    EXPECT_FLOAT_EQ(brakemodel::liningFriction(b, 25), 0.125f);
    // No friction points: friction 0, so brake factor and torque ratio 0.
    b = baseBrakeRecord(kBrakeSCam);
    b.numLiningTemps = 0;
    BrakeModelResult r = evaluateBrake(b, 68, 0);
    EXPECT_EQ(r.brakeFactor, 0.0f);
    EXPECT_EQ(r.torque, 0.0f);
    // A speed table starting above 0: at wheel speed 0 the multiplier, and a disc's factor, is 0.
    b = baseBrakeRecord(kBrakeDisc);
    b.frictionVelData.var[0][0] = 100;
    EXPECT_EQ(evaluateBrake(b, 68, 0).brakeFactor, 0.0f);
    // Counts read from a file beyond the six points are held to six.
    b = baseBrakeRecord(kBrakeDisc);
    b.numLiningTemps = 1000000;
    b.numLiningVels = -5;
    EXPECT_FLOAT_EQ(brakemodel::liningFriction(b, 700), 0.4f);
    EXPECT_EQ(brakemodel::frictionMultiplier(b, 10), 0.0f);

    // Stroke factor: 1 at zero stroke, f2 at s2, falling to 0 at smax and 0 beyond (a chamber at
    // the end of its stroke gives no force).
    float set0[29] = {};
    set0[14] = 0.9f;
    set0[15] = 2;
    set0[16] = 2.5f;
    set0[17] = 0;
    const std::pair<float, float> strokes[] = {{0, 1}, {1, 0.95f}, {2, 0.9f}, {2.25f, 0.45f}, {2.5f, 0}, {3, 0}, {10, 0}};
    for (const auto& [stroke, factor] : strokes)
        EXPECT_FLOAT_EQ(brakemodel::chamberStrokeFactor(68, 68, stroke, set0), factor) << stroke;
    // So is the S-cam's torque ratio beyond the stroke: 0, not negative.
    b = baseBrakeRecord(kBrakeSCam);
    std::copy(set0 + 14, set0 + 18, b.data[0].var + 14);
    float pushOut = 0, factor = 0, actuation = 0;
    EXPECT_EQ(brakeTorqueModel(b, 68, 68, 0, pushOut, factor, actuation, 3.0f), 0.0f);
    EXPECT_EQ(actuation, 0.0f);
    // The expansion: 100 degF above the reference with 0.01 in/degF is a stroke of 1 in.
    set0[17] = 0.01f;
    EXPECT_NEAR(brakemodel::chamberStrokeFactor(168, 68, 0, set0), 0.95f, 1e-6);
    // A rated stroke of 0 at zero stroke: f2.
    set0[15] = 0;
    set0[17] = 0;
    EXPECT_FLOAT_EQ(brakemodel::chamberStrokeFactor(68, 68, 0, set0), 0.9f);

    // Types 4 and 5 differ in the secondary shoe alone: with equal shoes type 5 is the larger.
    b = baseBrakeRecord(kBrake1Piston);
    const float single = evaluateBrake(b, 68, 0).brakeFactor;
    b.currentType = kBrake2Piston;
    EXPECT_GT(evaluateBrake(b, 68, 0).brakeFactor, single);
}

// Each zero denominator makes the result undefined (NaN), never an infinity or a number.
TEST(BrakeTorqueModelTest, DegenerateGeometryIsUndefined)
{
    struct Case {
        const char* what;
        int type;
        int set, entry;
        float value;
    };
    const Case cases[] = {
        {"drum radius 0, S-cam", kBrakeSCam, 1, 4, 0},
        {"drum radius 0, duplex", kBrakeDuplex, 1, 4, 0},
        {"drum radius 0, duo-servo", kBrakeDuoServo, 1, 4, 0},
        {"S-cam radius 0", kBrakeSCam, 1, 25, 0},
        {"wedge angle 0, single wedge", kBrake1Wedge, 1, 26, 0},
        {"primary wedge angle 0, dual wedge", kBrake2Wedge, 1, 26, 0},
        {"secondary wedge angle 0, dual wedge", kBrake2Wedge, 1, 27, 0},
        {"abutment distance 0, duo-servo", kBrakeDuoServo, 1, 14, 0},
        {"lining arc 0, single piston", kBrake1Piston, 1, 6, 0},
        {"maximum stroke equal to the rated stroke", kBrakeSCam, 0, 16, 0},  // with s2 below
    };
    for (const Case& c : cases) {
        VeBrakes b = baseBrakeRecord(c.type);
        b.data[c.set].var[c.entry] = c.value;
        if (c.set == 0 && c.entry == 16) {
            b.data[0].var[15] = 0;  // s = s2 = smax = 0
        }
        const BrakeModelResult r = evaluateBrake(b, 68, 0);
        EXPECT_TRUE(std::isnan(r.torque)) << c.what << ": " << r.torque;
        EXPECT_FALSE(brakeResultDefined(r.torque)) << c.what;
    }
    // A rated stroke of 0 with a negative stroke (the lining colder than the reference).
    VeBrakes b = baseBrakeRecord(kBrakeAirDisc);
    b.data[0].var[15] = 0;
    float pushOut = 0, factor = 0, actuation = 0;
    EXPECT_TRUE(std::isnan(brakeTorqueModel(b, 0, 68, 0, pushOut, factor, actuation, 0)));
    // A self-locking leading shoe: G = H.
    const float g = brakemodel::pivotShoeFactor(false, 2.268928f, 0.7853982f, 4, 5, 8, 0.284f);
    ASSERT_TRUE(std::isfinite(g));
    // Find the friction at which the leading shoe locks: factor = mu c/r / (G - H), H = mu (1 + ...).
    const float arc = 2.268928f, start = 0.7853982f, a = 4, r = 5;
    const float psi = arc + 2 * start;
    const float gg = (a / r) * (arc - std::sin(arc) * std::cos(psi)) / (4 * std::sin(arc / 2) * std::sin(psi / 2));
    const float hUnit = 1 + (a / r) * std::cos(arc / 2) * std::cos(psi / 2);
    const float lockMu = gg / hUnit;
    const float locked = brakemodel::pivotShoeFactor(false, arc, start, a, r, 8, lockMu);
    EXPECT_TRUE(std::isnan(locked) || std::fabs(locked) > 1e5f) << locked;
    EXPECT_FALSE(std::isinf(locked));
    // Zero abutment geometry in the abutment factor's denominators.
    EXPECT_TRUE(std::isnan(brakemodel::abutmentShoeFactor(2.27f, 0.17f, 0, 4, 4, 1.5f, 0.25f, 0, 0.284f)));
}

TEST(BrakeTorqueModelTest, TypeKeys)
{
    EXPECT_STREQ(brakeTypeKey(0), "BrakeGenericType");
    EXPECT_STREQ(brakeTypeKey(6), "BrakeSCamType");
    EXPECT_STREQ(brakeTypeKey(9), "BrakeAirDiscType");
    EXPECT_EQ(brakeTypeKey(10), nullptr);
    EXPECT_EQ(brakeTypeKey(-1), nullptr);
}

}  // namespace
