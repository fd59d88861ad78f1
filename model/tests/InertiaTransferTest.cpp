// The transfer of mass and inertias between the sprung body and the whole vehicle: an independent
// front axle and a solid rear axle, single and twin tires, no axles, the total-mass basis.
#include "model/InertiaTransfer.h"
#include "model/VehicleNode.h"

#include <gtest/gtest.h>

namespace {

// Front axle independent, rear solid (axle mass 0.5, inertia 20), four single tires of mass 0.1
// (steer inertia 1, polar 2) at (50, +-30, 10) and (-60, +-30, 10); a total mass of 12.
struct TransferVehicle {
    VehicleNode vehicle {false};
    TransferVehicle()
    {
        vehicle.info.NumAxles = 2;
        vehicle.inertialData.mass = 12;
        const float xs[2] = {50, -60};
        for (int a = 0; a < 2; ++a)
            for (int side = 0; side < 2; ++side) {
                VeWheelInfo& w = vehicle.wheels[a][side];
                w.location.loc[0] = xs[a];
                w.location.loc[1] = side == 0 ? 30 : -30;
                w.location.loc[2] = 10;
                w.numTires = 1;
                w.suspension.type = a == 0 ? 0 : 1;
                w.suspension.inertias.mass = 0.5f;
                w.suspension.inertias.inertia = 20;
                w.tire.physical.mass = 0.1f;
                w.tire.physical.steerInertia = 1;
                w.tire.physical.polarInertia = 2;
            }
    }
};

}  // namespace

TEST(InertiaTransfer, TheUnsprungPartsBetweenSprungAndTotal)
{
    TransferVehicle v;
    InertiaTransfer transfer(v.vehicle, BasisOffset());
    EXPECT_FLOAT_EQ(transfer.unsprungMass(), 0.9f);
    struct Case {
        int axis;
        float share;
    } cases[] = {{0, 474}, {1, 3068}, {2, 3404}};
    for (const Case& c : cases) {
        float sprung = 1000, total = 0;
        ASSERT_TRUE(transfer.transferInertia(sprung, total, c.axis, false)) << c.axis;
        EXPECT_NEAR(total - sprung, c.share, 1e-2) << c.axis;
        // And back from the total.
        float back = 0;
        ASSERT_TRUE(transfer.transferInertia(back, total, c.axis, true));
        EXPECT_NEAR(back, 1000, 1e-2);
    }
    float sprung = 0, total = 12;
    EXPECT_TRUE(transfer.transferMass(sprung, total, true));
    EXPECT_FLOAT_EQ(sprung, 11.1f);
    sprung = 5;
    EXPECT_TRUE(transfer.transferMass(sprung, total, false));
    EXPECT_FLOAT_EQ(total, 5.9f);
    // A total inertia smaller than the unsprung share: written, but false.
    float small = 0, smallTotal = 400;
    EXPECT_FALSE(transfer.transferInertia(small, smallTotal, 0, true));
    EXPECT_FLOAT_EQ(small, -74);
    // Another axis: false, nothing written.
    float untouched = 7, untouchedTotal = 8;
    EXPECT_FALSE(transfer.transferInertia(untouched, untouchedTotal, 3, false));
    EXPECT_FLOAT_EQ(untouchedTotal, 8);
}

TEST(InertiaTransfer, TwinTiresNoAxlesAndTheTotalMassBasis)
{
    TransferVehicle twin;
    for (auto& axle : twin.vehicle.wheels)
        for (VeWheelInfo& w : axle)
            w.numTires = 2;
    InertiaTransfer doubled(twin.vehicle, BasisOffset());
    EXPECT_FLOAT_EQ(doubled.unsprungMass(), 1.3f);
    float share = 0;
    ASSERT_TRUE(doubled.unsprungInertia(0, share));
    EXPECT_NEAR(share, 70 + 2 * 404, 1e-2);  // the tire terms twice, the axle once

    TransferVehicle none;
    none.vehicle.info.NumAxles = 0;
    InertiaTransfer bare(none.vehicle, BasisOffset());
    EXPECT_FLOAT_EQ(bare.unsprungMass(), 0);
    for (int axis = 0; axis < 3; ++axis) {
        float sprung = 321, total = 0;
        ASSERT_TRUE(bare.transferInertia(sprung, total, axis, false));
        EXPECT_FLOAT_EQ(total, 321) << axis;
    }

    // About the total-mass centre of gravity: the sprung mass's own lever counts, each wheel's
    // lever is taken from there.
    TransferVehicle shifted;
    InertiaTransfer about(shifted.vehicle, BasisOffset(-2, 0, 1));
    ASSERT_TRUE(about.unsprungInertia(2, share));
    const float sprungMass = 12 - 0.9f;
    const float expected = sprungMass * 4 + (58 * 58 * 0.5f + 20) +
                           2 * ((52 * 52 + 900) * 0.1f + 1) + 2 * ((58 * 58 + 900) * 0.1f + 1);
    EXPECT_NEAR(share, expected, 1e-2);

    // A stored mass not above the unsprung mass: no transfer.
    TransferVehicle light;
    light.vehicle.inertialData.mass = 0.5f;
    float sprung = 10, total = 0;
    EXPECT_FALSE(InertiaTransfer(light.vehicle, BasisOffset()).transferInertia(sprung, total, 1, false));
    EXPECT_FLOAT_EQ(total, 0);
}

TEST(InertiaTransfer, ScaleByMassRatio)
{
    float inertias[3] = {100, 200, 300};
    EXPECT_TRUE(InertiaTransfer::scaleByMassRatio(10, 11, inertias));
    EXPECT_FLOAT_EQ(inertias[0], 110);
    EXPECT_FLOAT_EQ(inertias[2], 330);
    EXPECT_FALSE(InertiaTransfer::scaleByMassRatio(0, 11, inertias));
    EXPECT_FLOAT_EQ(inertias[1], 220);
}
