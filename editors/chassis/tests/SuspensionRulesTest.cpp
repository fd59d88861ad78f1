// The suspension dialog's rules without windows: the types an axle offers, what a type enables,
// the roll couple distribution over axles and sides, and what OK writes with its copies.
#include "editors/chassis/SuspensionRules.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleNode.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A vehicle of the given axles (x from the front), type and driver side; every wheel with its
// own suspension values so copies show.
std::unique_ptr<VehicleNode> vehicleOf(int axles, int type = 0, int driverSide = 1)
{
    auto vehicle = std::make_unique<VehicleNode>();
    vehicle->info.NumAxles = axles;
    vehicle->info.description.Type = type;
    vehicle->info.DriverSide = driverSide;
    // All three axles are filled whatever the axle count. The ride rate is 100 + 10 * axle + side,
    // so wheel [1][1] has 111 and a copied value can be traced to its wheel. Side 0 lies at y =
    // +30 and side 1 at y = -30.
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            VeWheelInfo& wheel = vehicle->wheels[a][s];
            wheel.location.loc[0] = 60.0f - 70.0f * static_cast<float>(a);
            wheel.location.loc[1] = s == 0 ? 30.0f : -30.0f;
            wheel.location.loc[2] = 12.0f;
            wheel.suspension.springs.ride = 100.0f + static_cast<float>(10 * a + s);
            wheel.suspension.spindle.stubAxleLength = 3.0f;
        }
    return vehicle;
}

// An axle's share of the roll couple is kept in latLoadTransfer on both of its wheels, so the
// tests below look at both sides.
float share(const VehicleNode& vehicle, int axle, int side)
{
    return vehicle.wheels[axle][side].suspension.latLoadTransfer;
}

TEST(ChassisSuspensionRules, TypesOfferedAndShown)
{
    struct Case {
        int axles;
        int type;
        int axle;
        size_t offered;
    };
    // Two types or four are offered, depending on axle count, vehicle type and axle together. The
    // front axle of a three-axle dolly gets two, while that of a two-axle dolly gets four.
    const Case cases[] = {
        {2, 0, 0, 2}, {2, 0, 1, 2},  // a two-axle car
        {3, 2, 0, 2}, {3, 2, 1, 4}, {3, 2, 2, 4},  // a truck: its rear axles
        {2, 5, 0, 4}, {2, 5, 1, 4},  // a two-axle trailer
        {2, 6, 0, 4}, {3, 6, 0, 2}, {3, 6, 1, 4},  // dollies
        {1, 5, 0, 2},  // a one-axle trailer
    };
    for (const Case& c : cases) {
        auto vehicle = vehicleOf(c.axles, c.type);
        EXPECT_EQ(offeredSuspensionTypes(*vehicle, c.axle).size(), c.offered)
            << c.axles << " axles, type " << c.type << ", axle " << c.axle;
    }
    auto trailer = vehicleOf(2, 5);
    EXPECT_EQ(offeredSuspensionTypes(*trailer, 0),
              (std::vector<std::string> {"Independent", "Solid Axle", "Tandem 4 Spring", "Tandem Walking"}));
    // A stored tandem type on an axle that offers only two shows (and stores) "Solid Axle".
    EXPECT_EQ(shownSuspensionType(2, 2), kSolidAxle);
    // The second argument is how many types the axle offers: 3 is a valid index among four and
    // stays. A negative type, as in the last of these checks, falls back to the solid axle and not
    // to index 0.
    EXPECT_EQ(shownSuspensionType(3, 4), 3);
    EXPECT_EQ(shownSuspensionType(0, 2), 0);
    EXPECT_EQ(shownSuspensionType(-4, 2), kSolidAxle);

    // Independent suspension (0) enables anti-pitch and the tables, a solid axle (1) only the
    // inertias, and the two tandem types (2 and 3) the inertias and the inter-tandem load.
    const struct {
        int index;
        bool inertias, antiPitch, interTandem, tables;
    } controls[] = {
        {0, false, true, false, true}, {1, true, false, false, false},
        {2, true, false, true, false}, {3, true, false, true, false},
    };
    for (const auto& c : controls) {
        const SuspensionTypeControls got = controlsOfSuspensionType(c.index);
        EXPECT_EQ(got.inertias, c.inertias) << c.index;
        EXPECT_EQ(got.antiPitch, c.antiPitch) << c.index;
        EXPECT_EQ(got.interTandem, c.interTandem) << c.index;
        EXPECT_EQ(got.tables, c.tables) << c.index;
    }
}

TEST(ChassisSuspensionRules, RollCoupleEditableAndRefused)
{
    EXPECT_TRUE(rollCoupleEditable(*vehicleOf(2)));
    EXPECT_FALSE(rollCoupleEditable(*vehicleOf(1)));
    // A driver side of 0 turns editing off for type 5 but not for type 8, so the vehicle type has
    // to be looked at together with the driver side.
    EXPECT_FALSE(rollCoupleEditable(*vehicleOf(2, 5, 0)));  // no driver's side
    EXPECT_TRUE(rollCoupleEditable(*vehicleOf(2, 8, 0)));   // a movable barrier

    auto truck = vehicleOf(3);
    // The two rear axles of a three-axle vehicle carry equal shares, so the front is left with 1 -
    // 2v. A share of 0.6 would give it -0.2, while 0.5 still leaves 0. The front axle and two-axle
    // vehicles have no such limit: 0.9 on the front leaves 0.05 for each rear axle.
    EXPECT_TRUE(rollCoupleRefused(*truck, 1, 0.6f));
    EXPECT_TRUE(rollCoupleRefused(*truck, 2, 0.51f));
    EXPECT_FALSE(rollCoupleRefused(*truck, 1, 0.5f));
    EXPECT_FALSE(rollCoupleRefused(*truck, 0, 0.9f));
    EXPECT_FALSE(rollCoupleRefused(*vehicleOf(2), 1, 0.9f));
}

TEST(ChassisSuspensionRules, RollCoupleDistribution)
{
    struct Case {
        int axles;
        int axle;
        int side;
        float v;
        float expected[3];
    };
    // With two axles the other one gets 1 - v. With three, a front share v leaves (1 - v) / 2 for
    // each rear axle, and a rear share v is repeated on the other rear axle with 1 - 2v in front:
    // 0.2 gives 0.6, 0.2, 0.2. The edited side makes no difference, as both wheels of an axle get
    // the same share.
    const Case cases[] = {
        {2, 0, 0, 0.6f, {0.6f, 0.4f, -1}},
        {2, 1, 1, 0.7f, {0.3f, 0.7f, -1}},
        {3, 0, 0, 0.5f, {0.5f, 0.25f, 0.25f}},
        {3, 2, 1, 0.2f, {0.6f, 0.2f, 0.2f}},
        {3, 1, 0, 0.3f, {0.4f, 0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        auto vehicle = vehicleOf(c.axles);
        // The -1 marks wheels that were not written: a two-axle vehicle must leave its third row
        // of wheels at -1.
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s)
                vehicle->wheels[a][s].suspension.latLoadTransfer = -1;
        distributeRollCouple(*vehicle, c.axle, c.side, c.v);
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s)
                EXPECT_NEAR(share(*vehicle, a, s), c.expected[a], 1e-6)
                    << c.axles << " axles, axle " << c.axle << " at " << c.v << ": wheel " << a << s;
    }
}

// A typed share is shared out or refused; a share not typed never blocks OK: sound stored shares
// stay as they are, unsound ones are shared out again (from the edited axle's share when it can
// be, else from the front axle's), and no share outside 0 to 1 is left.
TEST(ChassisSuspensionRules, RollCoupleStepNeverBlocksAShareNotTyped)
{
    testsupport::ShippedLanguage language;
    // Each listed value goes to both wheels of the next axle. The list must not be longer than the
    // three axles, since the index is not checked; axles beyond a shorter list keep what they had.
    auto setShares = [](VehicleNode& v, std::initializer_list<float> shares) {
        int a = 0;
        for (float value : shares) {
            v.wheels[a][0].suspension.latLoadTransfer = value;
            v.wheels[a][1].suspension.latLoadTransfer = value;
            ++a;
        }
    };
    struct Case {
        const char* what;
        int axles, axle;
        std::initializer_list<float> stored;
        float shown;
        bool typed;
        RollCoupleStep step;
        float after[3];  // -1: not looked at
    };
    // In the first row the shown 0.55 is over one half and cannot be used for a rear axle, so the
    // front's 0.55 is: (1 - 0.55) / 2 = 0.225. In the second the edited axle's 0.4 can be used and
    // the front becomes 1 - 0.8 = 0.2. In the third neither can be used as it is; the front's -0.1
    // is raised to 0, leaving 0.5 each. Two axles at 0.55 add up to 1.1 and are still kept,
    // because each share is in range by itself.
    const Case cases[] = {
        {"the shipped trailer's rear axle", 3, 1, {0.55f, 0.55f, 0.55f}, 0.55f, false, RollCoupleStep::Repair,
         {0.55f, 0.225f, 0.225f}},
        {"a sound share on a rear axle beside an unsound one", 3, 1, {0.55f, 0.4f, 0.55f}, 0.4f, false,
         RollCoupleStep::Repair, {0.2f, 0.4f, 0.4f}},
        {"a front share below nothing", 3, 2, {-0.1f, 0.55f, 0.55f}, 0.55f, false, RollCoupleStep::Repair,
         {0, 0.5f, 0.5f}},
        {"a sound distribution", 3, 2, {0.4f, 0.3f, 0.3f}, 0.3f, false, RollCoupleStep::Keep, {0.4f, 0.3f, 0.3f}},
        {"shares that do not add up, each sound", 2, 0, {0.55f, 0.55f}, 0.55f, false, RollCoupleStep::Keep,
         {0.55f, 0.55f, -1}},
        {"typed above one half on a rear axle", 3, 1, {0.4f, 0.3f, 0.3f}, 0.6f, true, RollCoupleStep::Refuse,
         {0.4f, 0.3f, 0.3f}},
        {"typed on the front", 3, 0, {0.55f, 0.55f, 0.55f}, 0.5f, true, RollCoupleStep::Distribute, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        auto vehicle = vehicleOf(c.axles, 5, 0);
        setShares(*vehicle, c.stored);
        const RollCoupleStep step = rollCoupleStep(*vehicle, c.axle, c.shown, c.typed);
        EXPECT_EQ(step, c.step) << c.what;
        // rollCoupleStep only decides; the caller has to act on the answer. The rows for Keep and
        // Refuse therefore expect the stored shares unchanged, and the one for Distribute looks at
        // none.
        if (step == RollCoupleStep::Repair) {
            // The repair returns a text saying what it changed, and that text must name the first
            // axle by its label from the language table.
            const std::string told = repairRollCouple(*vehicle, c.axle, 0, c.shown);
            EXPECT_NE(told.find(languageText("VeAxle1")), std::string::npos) << told;
            EXPECT_TRUE(rollCoupleDistributionSound(*vehicle)) << c.what;
        }
        for (int a = 0; a < 3; ++a) {
            if (c.after[a] < 0)
                continue;
            for (int s = 0; s < 2; ++s)
                EXPECT_NEAR(share(*vehicle, a, s), c.after[a], 1e-6) << c.what << ": wheel " << a << s;
        }
    }
}

TEST(ChassisSuspensionRules, OkWritesTheWheelAndTheAxleLevelValuesOfItsPartner)
{
    auto vehicle = vehicleOf(2);
    // A copy, not a reference: the store below changes the partner wheel, and its earlier values
    // are needed to tell what was left alone.
    const VeSuspensionData partnerBefore = vehicle->wheels[0][1].suspension;
    // The work copy holds the wheel's suspension record, but the type, inter-tandem load and roll
    // couple are separate members of the edit, and the store takes them from there.
    SuspensionEdit edit;
    edit.work = vehicle->wheels[0][0].suspension;
    edit.work.springs = {321, 4000, 7, 25, 11, 3, 0.25f};
    edit.work.inertias = {500, 500 / 386.088f, 90};
    edit.work.rollSteer = {0.05f, 0.1f, 0.2f, 0.3f, 0.4f};
    edit.work.jounceRebound.flags = 1;
    edit.type = kIndependent;
    edit.interTandem = 2.5f;
    edit.rollCouple = 0.6f;
    // The pair is axle and side. With neither copy option set, the store still touches more than
    // this wheel: the partner on the same axle, and the shares of the other axle.
    storeSuspension(*vehicle, {0, 0}, edit);

    const VeSuspensionData& wheel = vehicle->wheels[0][0].suspension;
    EXPECT_EQ(std::memcmp(&wheel.springs, &edit.work.springs, sizeof wheel.springs), 0);
    EXPECT_EQ(wheel.type, kIndependent);
    EXPECT_EQ(wheel.interTandemLoad, 2.5f);
    EXPECT_EQ(wheel.jounceRebound.flags, 1);
    // What belongs to the axle reaches the partner: type, roll stiffness, roll centre, spacing,
    // inertias and the solid axle's roll-steer coefficient. What belongs to one wheel does not:
    // ride rate, damping, the linear roll-steer term, the stop flags and the inter-tandem load.
    const VeSuspensionData& partner = vehicle->wheels[0][1].suspension;
    EXPECT_EQ(partner.type, kIndependent);
    EXPECT_EQ(partner.springs.ride, partnerBefore.springs.ride);  // its own
    EXPECT_EQ(partner.springs.damping, partnerBefore.springs.damping);
    EXPECT_EQ(partner.springs.rollStiffness, 4000);
    EXPECT_EQ(partner.springs.rollCenter, 7);
    EXPECT_EQ(partner.springs.spacing, 25);
    EXPECT_EQ(std::memcmp(&partner.inertias, &edit.work.inertias, sizeof partner.inertias), 0);
    EXPECT_EQ(partner.rollSteer.solidCoefficient, 0.05f);
    EXPECT_EQ(partner.rollSteer.linear, partnerBefore.rollSteer.linear);
    EXPECT_EQ(partner.jounceRebound.flags, 0);
    EXPECT_EQ(partner.interTandemLoad, partnerBefore.interTandemLoad);
    // The 0.6 goes through the same sharing as a typed value, so the other axle ends up with 1 -
    // 0.6 = 0.4 on both sides.
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(share(*vehicle, 0, s), 0.6f);
        EXPECT_FLOAT_EQ(share(*vehicle, 1, s), 0.4f);
    }
}

TEST(ChassisSuspensionRules, CopyToTheOtherSideIsMirrored)
{
    auto vehicle = vehicleOf(2);
    SuspensionEdit edit;
    edit.work = vehicle->wheels[0][0].suspension;
    edit.work.spindle.steerAxis[0] = 60;
    edit.work.spindle.steerAxis[1] = 27;
    edit.work.spindle.steerAxis[2] = 12;
    edit.work.rollSteer = {0.05f, 0.1f, 0.2f, 0.3f, 0.4f};
    edit.rollCouple = 0.5f;
    edit.copyToOtherSide = true;
    storeSuspension(*vehicle, {0, 0}, edit);
    // Side 0 is the right wheel and side 1 the left. Mirroring turns the sign of the steer axis's
    // y and of the four curve coefficients from constant to cubic, while x, z and the solid axle's
    // coefficient stay as they are.
    const VeSuspensionData& right = vehicle->wheels[0][0].suspension;
    const VeSuspensionData& left = vehicle->wheels[0][1].suspension;
    EXPECT_EQ(left.springs.ride, right.springs.ride);
    EXPECT_EQ(left.spindle.steerAxis[0], 60);
    EXPECT_EQ(left.spindle.steerAxis[1], -27);
    EXPECT_EQ(left.spindle.steerAxis[2], 12);
    EXPECT_EQ(left.rollSteer.solidCoefficient, 0.05f);
    EXPECT_EQ(left.rollSteer.constant, -0.1f);
    EXPECT_EQ(left.rollSteer.linear, -0.2f);
    EXPECT_EQ(left.rollSteer.quadratic, -0.3f);
    EXPECT_EQ(left.rollSteer.cubic, -0.4f);
    // Everything else is the same bytes.
    VeSuspensionData back = mirroredSuspension(left);
    // Mirroring twice must give the starting record, since a sign turned twice is the same bits
    // again. Any other member altered along the way would show in this byte comparison.
    EXPECT_EQ(std::memcmp(&back, &right, sizeof back), 0);
    // The rear axle is untouched.
    EXPECT_EQ(vehicle->wheels[1][1].suspension.springs.ride, 111);
}

TEST(ChassisSuspensionRules, CopyToOtherAxles)
{
    // Both settings matter: without the other side only the edited side's wheels take the copied
    // values, although type and roll couple still reach both wheels of each axle.
    for (bool otherSide : {false, true}) {
        auto vehicle = vehicleOf(3);
        SuspensionEdit edit;
        edit.work = vehicle->wheels[1][1].suspension;
        edit.work.springs.ride = 555;
        edit.work.camber.solidCamber = 0.0349066f;
        // Each wheel's steer-axis point has to be worked out anew from that wheel's location; a
        // -999 found on any axle would mean the point had been copied along.
        edit.work.spindle.steerAxis[0] = -999;  // a point that belongs to no wheel
        edit.type = kTandemWalking;
        edit.rollCouple = 0.3f;
        edit.copyToOtherSide = otherSide;
        edit.copyToOtherAxles = true;
        storeSuspension(*vehicle, {1, 1}, edit);
        for (int a = 0; a < 3; ++a) {
            const VeWheelInfo& left = vehicle->wheels[a][1];
            const VeWheelInfo& right = vehicle->wheels[a][0];
            EXPECT_EQ(left.suspension.springs.ride, 555) << otherSide << " axle " << a;
            // Without the copy to the other side the right wheels keep their own rates of 100, 110
            // and 120.
            EXPECT_EQ(right.suspension.springs.ride, otherSide ? 555 : 100 + 10 * a) << otherSide << " axle " << a;
            // The front axle offers no tandem type: a solid axle, on both of its wheels.
            const int type = a == 0 ? kSolidAxle : kTandemWalking;
            EXPECT_EQ(left.suspension.type, type) << otherSide << " axle " << a;
            EXPECT_EQ(right.suspension.type, type) << otherSide << " axle " << a;
            // Copying to all axles overrides the 0.3 in the edit: equal suspensions get equal
            // shares, 1/3 on each of three axles.
            for (int s = 0; s < 2; ++s)
                EXPECT_FLOAT_EQ(vehicle->wheels[a][s].suspension.latLoadTransfer, 1.0f / 3.0f) << a << s;
            // Each steer-axis point from the wheel's own location.
            // (a solid axle's camber is its single value, a tandem's that of its table)
            const float camber = left.suspension.staticCamber();
            EXPECT_FLOAT_EQ(left.suspension.spindle.steerAxis[0], left.location.loc[0]) << a;
            // The point lies one stub-axle length of 3 inward from the wheel, tilted by the
            // camber. On the front axle the camber is 0.0349066 (2 degrees), so y = -30 + 2.9982 =
            // -27.0018 and z = 12 + 0.1047 = 12.1047.
            EXPECT_NEAR(left.suspension.spindle.steerAxis[1], -30 + 3 * std::cos(camber), 1e-5) << a;
            EXPECT_NEAR(left.suspension.spindle.steerAxis[2], 12 + 3 * std::sin(camber), 1e-5) << a;
            if (otherSide) {
                EXPECT_FLOAT_EQ(right.suspension.spindle.steerAxis[0], right.location.loc[0]) << a;
                // On the right the wheel sits at y = +30, so inward means subtracting; the left
                // wheel's camber can be used because both sides hold the same copy.
                EXPECT_NEAR(right.suspension.spindle.steerAxis[1], 30 - 3 * std::cos(camber), 1e-5) << a;
            }
        }
    }
    // On a two-axle car every axle and side gets 1/2.
    auto car = vehicleOf(2);
    SuspensionEdit edit;
    edit.work = car->wheels[0][0].suspension;
    // The 0.7 must not survive the copy, so it is chosen well away from the expected one half.
    edit.rollCouple = 0.7f;
    edit.copyToOtherAxles = true;
    storeSuspension(*car, {0, 0}, edit);
    for (int a = 0; a < 2; ++a)
        for (int s = 0; s < 2; ++s)
            EXPECT_FLOAT_EQ(share(*car, a, s), 0.5f);
}

TEST(ChassisSuspensionRules, ShippedFileHoldsEveryKeyOfTheSuspensionDialogs)
{
    Resources table;
    // Without the tables every lookup below would fail for the same reason, so the test stops
    // here.
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    for (const char* key :
         {"VehSpringsDataTitle", "VehSuspRideRate", "VehSuspAuxRollStiff", "VehRollCtrHt", "VehSuspLatSpringSpace",
          "VehSuspDamping", "VehSuspFriction", "VehSuspFrictionNullBand", "VehSuspDataTitle", "VehSuspLatLoadxfer",
          "VehSuspLongLoadxfer", "VehSuspCopyButn", "VehSuspCopyAxlesButn", "VehSuspInertiaTitle", "VehSuspSolidType",
          "VehSuspWeight", "VehSuspMass", "VehSuspInertia", "VehCamberDataTitle", "VehCamber",
          "VehRollSteerSolidTitle", "VehRollSteer", "VehSuspStopsTitle", "VehSuspDeflection",
          "VehSuspStopLinearRate", "VehSuspStopCubicRate", "VehSuspStopEnrgRatio", "ErVehSuspLatLoadXfer",
          "WrVehSuspLatLoadXferShared",
          "ErFieldNotANumber", "DirtyWheelSuspension"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    // The ranges the dialogs check against.
    const struct {
        // The typical range lies within the valid one. The roll couple's key allows 0 to 1 on any
        // axle, so these limits alone would accept 0.6 on the rear axle of a truck;
        // rollCoupleRefused has to be asked as well.
        const char* key;
        double validMin, validMax, typicalMin, typicalMax;
    } ranges[] = {
        {"VehSuspRideRate", 0, 20000, 50, 3000},  {"VehSuspDamping", 0, 500, 2, 80},
        {"VehSuspLatLoadxfer", 0, 1, 0, 1},        {"VehSuspStopEnrgRatio", 0, 1, 0, 1},
        {"VehSuspLongLoadxfer", 0, 10, 0, 5},
    };
    for (const auto& r : ranges) {
        const ResourceNode* entry = table.findNode(r.key);
        // An ASSERT, because the next lines read through the pointer and a missing key gives null.
        ASSERT_NE(entry, nullptr) << r.key;
        EXPECT_FLOAT_EQ(entry->limits[0].validMin, r.validMin) << r.key;
        EXPECT_FLOAT_EQ(entry->limits[0].validMax, r.validMax) << r.key;
        EXPECT_FLOAT_EQ(entry->limits[0].typicalMin, r.typicalMin) << r.key;
        EXPECT_FLOAT_EQ(entry->limits[0].typicalMax, r.typicalMax) << r.key;
    }
}

}  // namespace
