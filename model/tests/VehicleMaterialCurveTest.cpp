#include "model/MaterialCurve.h"
#include "model/records/MaterialProperties.h"

#include <gtest/gtest.h>

namespace {

VehicleMaterialCurve defaultVehicleCurve(double maxForce = 1580, float maxDeflection = 2.5f, double unload = 740)
{
    MaterialProperties m;
    m.initVehicle();
    return vehicleMaterialCurve(m.value[0], m.value[1], m.value[2], m.value[3], maxForce, maxDeflection, unload);
}

}  // namespace

TEST(VehicleMaterialCurveTest, DefaultMaterialSamplesPeakAndUnloadingLine)
{
    const VehicleMaterialCurve curve = defaultVehicleCurve();
    const float x[] = {0, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
    const float f[] = {0, 486.475f, 961.4f, 1422.225f, 1580, 1580};
    ASSERT_EQ(curve.x.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(curve.x[i], x[i], 1e-5) << i;
        EXPECT_NEAR(curve.force[i], f[i], 2e-3) << i;
    }
    EXPECT_NEAR(curve.unloadStart, 0.3649, 1e-4);
    EXPECT_FLOAT_EQ(curve.endForce, 1580);
    EXPECT_FALSE(curve.unloadRefused);
    EXPECT_TRUE(curve.hasPeak);
    EXPECT_NEAR(curve.peakDeflection, 8.2086, 1e-3);
    EXPECT_NEAR(curve.peakForce, 4974, 1);
    EXPECT_FALSE(curve.forceRefused);
}

TEST(VehicleMaterialCurveTest, SampleCountsAndStepsEndAtTheMaximumDeflection)
{
    struct Case {
        float d;
        int count;
        float step;
    } cases[] = {{2.5f, 6, 0.5f}, {5.9f, 6, 1.18f}, {6, 8, 6.0f / 7}, {10, 12, 10.0f / 11}, {0, 6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(vehicleMaterialSampleCount(c.d), c.count) << c.d;
        EXPECT_NEAR(vehicleMaterialSampleStep(c.d), c.step, 1e-6) << c.d;
        const VehicleMaterialCurve curve = defaultVehicleCurve(1580, c.d);
        ASSERT_EQ(int(curve.x.size()), c.count);
        EXPECT_FLOAT_EQ(curve.x.back(), c.d);
    }
}

TEST(VehicleMaterialCurveTest, AHugeDeflectionTakesAtMostTwoHundredSamplesWithBothEnds)
{
    for (float d : {198.5f, 1e9f, 3.4e38f}) {
        const VehicleMaterialCurve curve = defaultVehicleCurve(1580, d);
        ASSERT_LE(curve.x.size(), size_t(VehicleMaterialCurve::kMostSamples)) << d;
        EXPECT_EQ(curve.x.front(), 0) << d;
        EXPECT_EQ(curve.x.back(), d) << d;
    }
    EXPECT_EQ(vehicleMaterialSampleCount(198.5f), 200);
}

TEST(VehicleMaterialCurveTest, PeakTestRefusesAForceAboveThePeakOnly)
{
    EXPECT_TRUE(defaultVehicleCurve(6000).forceRefused);
    EXPECT_FALSE(defaultVehicleCurve(4970).forceRefused);
    // Without a cubic term, or without a real root of the slope, any force passes.
    EXPECT_TRUE(vehicleMaterialForceReachable(0, 982.8f, -18, 0, 1e9f));
    EXPECT_TRUE(vehicleMaterialForceReachable(0, 982.8f, 0, 3.4f, 1e9f));
    bool peak = true;
    EXPECT_TRUE(vehicleMaterialForceReachable(0, 0, 0, 0, 1e9f, nullptr, nullptr, &peak));
    EXPECT_FALSE(peak);
}

// A stiffening curve (K3 > 0) grows without bound and reaches every force: the greater root of
// its slope is a minimum, often at a negative deflection. Only a curve that turns down at a
// positive deflection leaves a force out of reach.
TEST(VehicleMaterialCurveTest, OnlyAMaximumAtAPositiveDeflectionLeavesAForceOutOfReach)
{
    struct Case {
        float c, k1, k2, k3, maxForce;
        bool reachable;
        float reachedAt;  // a deflection where the curve gives the force (0: not looked at)
    } cases[] = {
        {0, 982.8f, 100, 1, 1580, true, 1.405f},
        {0, 982.8f, 60, 1, 1580, true, 1.475f},
        {0, 500, 200, 10, 5000, true, 3.665f},
        {0, 982.8f, -18, -3.4f, 6000, false, 0},  // turns down at 8.2 with 4974
        {0, 982.8f, -18, -3.4f, 4970, true, 0},
        {5000, 0, 0, -1, 5000, true, 0},       // reached at once, the curve falling from there
        {0, 982.8f, 0, 3.4f, 1e9f, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vehicleMaterialForceReachable(c.c, c.k1, c.k2, c.k3, c.maxForce), c.reachable)
            << c.k1 << " " << c.k2 << " " << c.k3 << " to " << c.maxForce;
        if (c.reachedAt > 0)
            EXPECT_NEAR(materialLoadingForce(c.c, c.k1, c.k2, c.k3, c.reachedAt), c.maxForce, 15) << c.reachedAt;
    }
    bool peak = true;
    EXPECT_TRUE(vehicleMaterialForceReachable(0, 982.8f, 100, 1, 1e9f, nullptr, nullptr, &peak));
    EXPECT_FALSE(peak) << "a stiffening curve has no peak";
}

TEST(VehicleMaterialCurveTest, AnUnloadingLineLeftOfZeroIsRefused)
{
    EXPECT_TRUE(defaultVehicleCurve(1580, 2.5f, 100).unloadRefused);  // 2.5 - 1580/100 < 0
    EXPECT_FALSE(defaultVehicleCurve(1580, 2.5f, 632).unloadRefused); // exactly 0
    EXPECT_TRUE(defaultVehicleCurve(1580, 2.5f, 0).unloadRefused);
}
