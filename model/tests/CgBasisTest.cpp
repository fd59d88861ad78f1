// The centre-of-gravity basis of vehicle coordinates: the offset of the total-mass centre of
// gravity from the sprung-mass one, vehicle-fixed to earth-fixed vectors, the change of basis of
// a placed vehicle, and the shown and stored coordinates of the dialogs.
#include "model/CgBasis.h"

#include "model/VehicleNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A vehicle with the given wheels: x and y per axle (right wheel at -y), tire mass 1 per tire.
std::unique_ptr<VehicleNode> makeVehicle(int axles, const std::vector<float>& xs, float halfTrack, float totalMass,
                                         int suspensionType)
{
    auto node = std::make_unique<VehicleNode>(false);
    VehicleNode& vehicle = *node;
    vehicle.info.NumAxles = axles;
    vehicle.inertialData.mass = totalMass;
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& wheel = vehicle.wheels[i][side];
            wheel.location.loc[0] = i < static_cast<int>(xs.size()) ? xs[static_cast<size_t>(i)] : 0.0f;
            wheel.location.loc[1] = side == 0 ? -halfTrack : halfTrack;
            wheel.location.loc[2] = -10.0f;
            wheel.numTires = 1;
            wheel.tire.physical.mass = 1.0f;
            wheel.suspension.type = suspensionType;
            wheel.suspension.inertias.mass = 2.0f;
        }
    }
    return node;
}

TEST(CgBasis, CgBasisOfOneAxleIsTheFrontMomentOverTheTotalWeight)
{
    // One axle at x = 50, type 0: each wheel weighs 1 x g.
    auto vehicle = makeVehicle(1, {50}, 30, 10, 0);
    int32_t status = -1;
    const float g = 386.4f;
    float x = convertVehicleCGBasis(*vehicle, 0, 1, nullptr, status, g);
    EXPECT_EQ(status, kCgBasisOk);
    EXPECT_NEAR(x, (2 * g * 50) / (10 * g), 1e-4);
}

TEST(CgBasis, CgBasisOfTwoAxlesBothDirections)
{
    const float g = 386.4f;
    // Type 1: each wheel adds half its 2-unit suspension mass: 2 x g per wheel.
    auto vehicle = makeVehicle(2, {40, -60}, 30, 20, 1);
    int32_t status = -1;
    const float wheel = 2 * g;
    const float total = 20 * g;
    const float moments = 2 * wheel * 40 + 2 * wheel * -60;
    EXPECT_NEAR(convertVehicleCGBasis(*vehicle, 0, 1, nullptr, status, g), moments / total, 1e-3);
    EXPECT_EQ(status, kCgBasisOk);
    // The other direction divides by the sprung weight, with the caller's coordinates.
    const float coordinates[] = {40, 40, -60, -60};
    const float sprung = total - 4 * wheel;
    EXPECT_NEAR(convertVehicleCGBasis(*vehicle, 0, 2, coordinates, status, g), -moments / sprung, 1e-3);
    // y: right wheels at -30, left at +30 balance; z: every wheel at -10.
    EXPECT_NEAR(convertVehicleCGBasis(*vehicle, 1, 1, nullptr, status, g), 0.0f, 1e-4);
    EXPECT_NEAR(convertVehicleCGBasis(*vehicle, 2, 1, nullptr, status, g), 4 * wheel * -10 / total, 1e-3);
    // Type 0 wheels count their tires only.
    auto plain = makeVehicle(2, {40, -60}, 30, 20, 0);
    EXPECT_NEAR(convertVehicleCGBasis(*plain, 0, 1, nullptr, status, g),
                (2 * g * 40 + 2 * g * -60) / total, 1e-3);
}

TEST(CgBasis, CgBasisSpecialCases)
{
    const float g = 386.4f;
    int32_t status = 0;
    auto vehicle = makeVehicle(2, {40, -60}, 30, 20, 1);
    EXPECT_EQ(convertVehicleCGBasis(*vehicle, 3, 1, nullptr, status, g), 0.0f);
    EXPECT_EQ(status, kCgBasisBadAxis);
    // Both axles at the same x: 0 on that axis.
    auto stacked = makeVehicle(2, {10, 10}, 30, 20, 1);
    EXPECT_EQ(convertVehicleCGBasis(*stacked, 0, 1, nullptr, status, g), 0.0f);
    EXPECT_EQ(status, kCgBasisOk);
    // No axles.
    auto none = makeVehicle(0, {}, 30, 20, 1);
    EXPECT_EQ(convertVehicleCGBasis(*none, 0, 1, nullptr, status, g), 0.0f);
    EXPECT_EQ(status, kCgBasisOk);
    // Weights of zero: no tires and no unsprung mass, or no total mass.
    auto bare = makeVehicle(2, {40, -60}, 30, 20, 0);
    for (auto& axle : bare->wheels)
        for (auto& wheel : axle)
            wheel.numTires = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int direction : {1, 2}) {
            const float coordinates[] = {1, 2, 3, 4, 5, 6};
            float result = convertVehicleCGBasis(*bare, axis, direction, coordinates, status, g);
            EXPECT_TRUE(std::isfinite(result)) << axis << " " << direction;
            if (axis != 2) {
                EXPECT_EQ(status, kCgBasisZeroWeight) << axis << " " << direction;
            }
        }
    }
    auto massless = makeVehicle(2, {40, -60}, 30, 0, 1);
    EXPECT_EQ(convertVehicleCGBasis(*massless, 0, 1, nullptr, status, g), 0.0f);
    EXPECT_EQ(status, kCgBasisZeroWeight);
    // All the weight unsprung: the sprung weight is 0 for the other direction.
    auto allWheels = makeVehicle(1, {40}, 30, 2, 0);
    const float coordinates[] = {40, 40};
    EXPECT_TRUE(std::isfinite(convertVehicleCGBasis(*allWheels, 2, 2, coordinates, status, 1.0f)));
    EXPECT_EQ(status, kCgBasisZeroWeight);
}

TEST(CgBasis, RotateBodyToGlobal)
{
    float x = 1, y = 2, z = 3;
    rotateBodyToGlobal(x, y, z, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FLOAT_EQ(z, 3);
    x = 1, y = 0, z = 0;
    rotateBodyToGlobal(x, y, z, 0, 0, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    EXPECT_NEAR(z, 0, 1e-6);
    // Against Rz(yaw) Ry(pitch) Rx(roll) applied in turn.
    const float roll = 0.3f, pitch = -0.4f, yaw = 1.1f;
    x = 3, y = -2, z = 5;
    rotateBodyToGlobal(x, y, z, roll, pitch, yaw);
    double v[3] = {3, -2, 5};
    auto turn = [&v](int a, int b, double angle) {
        double va = v[a] * std::cos(angle) - v[b] * std::sin(angle);
        double vb = v[a] * std::sin(angle) + v[b] * std::cos(angle);
        v[a] = va;
        v[b] = vb;
    };
    turn(1, 2, roll);
    turn(2, 0, pitch);
    turn(0, 1, yaw);
    EXPECT_NEAR(x, v[0], 1e-5);
    EXPECT_NEAR(y, v[1], 1e-5);
    EXPECT_NEAR(z, v[2], 1e-5);
}

TEST(CgBasis, ABasisChangeTurnsTheOffsetIntoEarthAxesAndNegatesItForTheTotalMassBasis)
{
    const float g = 386.4f;
    auto vehicle = makeVehicle(2, {40, -60}, 30, 20, 1);
    float body[3];
    ASSERT_TRUE(cgBasisOffsets(*vehicle, g, body));
    // Turned a quarter to the left: the vehicle's x lies along the earth's y.
    float toSprung[3], toTotal[3];
    basisChangeOffset(*vehicle, g, 0, 0, static_cast<float>(M_PI / 2), 0, toSprung);
    basisChangeOffset(*vehicle, g, 0, 0, static_cast<float>(M_PI / 2), 1, toTotal);
    EXPECT_NEAR(toSprung[0], -body[1], 1e-4);
    EXPECT_NEAR(toSprung[1], body[0], 1e-4);
    EXPECT_NEAR(toSprung[2], body[2], 1e-4);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(toTotal[axis], -toSprung[axis]) << axis;
}

TEST(BasisOffset, ShownIsStoredLessTheOffsetAndStoredIsShownPlusIt)
{
    struct Case {
        const char* what;
        BasisOffset basis;
        int axis;
        float stored;
        float shown;
    };
    const Case cases[] = {
        {"sprung-mass basis", BasisOffset(), 0, -165.0f, -165.0f},
        {"total mass, back extent", BasisOffset(2.5f, 0, 0), 0, -165.0f, -167.5f},
        {"total mass, front extent", BasisOffset(2.5f, 0, 0), 0, 90.0f, 87.5f},
        {"offset on another axis", BasisOffset(2.5f, 0, 0), 1, 33.2f, 33.2f},
        {"negative offset", BasisOffset(0, 0, -4.25f), 2, -10.0f, -5.75f},
        {"zero stays zero without offset", BasisOffset(), 2, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.basis.shown(c.axis, c.stored), c.shown) << c.what;
        // A value shown and stored again unedited is the value it was.
        EXPECT_FLOAT_EQ(c.basis.stored(c.axis, c.basis.shown(c.axis, c.stored)), c.stored) << c.what;
    }
}

TEST(BasisOffset, TheVehiclesOffsetCountsOnlyInTheTotalMassBasis)
{
    const float g = 386.4f;
    auto vehicle = makeVehicle(2, {40, -60}, 30, 20, 1);
    float expected[3];
    cgBasisOffsets(*vehicle, g, expected);
    ASSERT_NE(expected[0], 0.0f);
    struct Case {
        int32_t basis;
        bool offset;
    };
    for (const Case& c : {Case {0, false}, Case {1, true}, Case {2, false}, Case {-1, false}}) {
        const BasisOffset basis = BasisOffset::ofVehicle(*vehicle, g, c.basis);
        EXPECT_EQ(basis.none(), !c.offset) << c.basis;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(basis.offset(axis), c.offset ? expected[axis] : 0.0f) << c.basis << " " << axis;
    }
    // A vehicle whose offset cannot be had (no mass) shows its coordinates as stored.
    auto massless = makeVehicle(2, {40, -60}, 30, 0, 1);
    EXPECT_TRUE(BasisOffset::ofVehicle(*massless, g, 1).none());
}

}  // namespace
