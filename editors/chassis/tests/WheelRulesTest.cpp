// The wheel menu's and the wheel location's rules without windows: wheel codes, title pieces,
// the side and axle-order checks, the mirror, the image scopes, the steer axis, and what OK
// writes in either dimensions basis.
#include "editors/chassis/WheelRules.h"
#include "foundation/FormatText.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleNode.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Standard gravity in inches per second squared, given to each WheelLocationRules and BasisOffset
// here, so the offsets compared with each other come from one value.
constexpr float kGravity = 386.088f;

// A vehicle with the given wheel x per axle (front first), right wheels at +30, left at -30,
// all at z 12, and unsprung masses that move the total-mass centre of gravity.
std::unique_ptr<VehicleNode> vehicleWithAxles(std::vector<float> xs)
{
    // The wheel array has room for three axles whatever the count. Only the first xs.size() axles
    // get locations and masses here; the others keep the values of a new VehicleNode.
    auto vehicle = std::make_unique<VehicleNode>();
    vehicle->info.NumAxles = static_cast<int32_t>(xs.size());
    vehicle->inertialData.mass = 10.0f;
    for (size_t axle = 0; axle < xs.size(); ++axle) {
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& wheel = vehicle->wheels[axle][side];
            wheel.location.loc[0] = xs[axle];
            wheel.location.loc[1] = side == 0 ? 30.0f : -30.0f;
            wheel.location.loc[2] = 12.0f;
            // The tyre gets heavier axle by axle, so axles at equal distances do not cancel. For x
            // 50 and -50 the wheels weigh in with 0.5 and 0.55, and the sum of mass times x is 2 *
            // (0.5 * 50 - 0.55 * 50) = -5 instead of 0.
            wheel.tire.physical.mass = 0.1f + 0.05f * static_cast<float>(axle);
            wheel.suspension.inertias.mass = 0.4f;
        }
    }
    return vehicle;
}

// Returns a copy, so a location taken before a store can still be compared with == afterwards.
std::array<float, 3> locationOf(const VehicleNode& vehicle, int axle, int side)
{
    const float* loc = vehicle.wheels[axle][side].location.loc;
    return {loc[0], loc[1], loc[2]};
}

TEST(ChassisWheelRules, WheelCodesNameAxleAndSide)
{
    struct Case {
        const char* code;
        int axle;
        int side;
    };
    // The digit counts axles from 1 and the letter gives the side, 0 for right and 1 for left.
    // Anything else, including a capital letter, a fourth axle or a trailing space, gives {0, 0}.
    // That is also the answer for "1r", so the result alone does not show that a code was bad.
    const Case cases[] = {
        {"1l", 0, 1}, {"1r", 0, 0}, {"2l", 1, 1}, {"2r", 1, 0}, {"3l", 2, 1}, {"3r", 2, 0},
        {"x9", 0, 0}, {"", 0, 0},   {"3L", 0, 0}, {"4l", 0, 0}, {"1l ", 0, 0},
    };
    for (const Case& c : cases) {
        const WheelPosition wheel = wheelOfCode(c.code);
        EXPECT_EQ(wheel.axle, c.axle) << c.code;
        EXPECT_EQ(wheel.side, c.side) << c.code;
    }
}

TEST(ChassisWheelRules, TitlePiecesAndTheLocationTitle)
{
    // One index is tried both as an axle and as a side. Index 2 is a good axle but no side, and -1
    // and 3 are neither, yet each still yields a key.
    const struct {
        int index;
        const char* axle;
        const char* side;
    } cases[] = {
        {0, "VeAxle1", "VeRightSide"}, {1, "VeAxle2", "VeLeftSide"}, {2, "VeAxle3", "VeNoSide"},
        {3, "VeBadAxle", "VeNoSide"},  {-1, "VeBadAxle", "VeNoSide"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(axleTextKey(c.index), c.axle) << c.index;
        EXPECT_STREQ(sideTextKey(c.index), c.side) << c.index;
    }
    // The titles below are display text, not keys, so the language is set up first; the key checks
    // above need none.
    testsupport::ShippedLanguage language;
    // Axle 2 and side 1 count from 0, while the title counts axles from 1: "Axle 3, Left".
    EXPECT_EQ(wheelDialogTitle("VehWheelLocation", 2, 1), "Wheel Location(Axle 3, Left)");
    EXPECT_EQ(wheelDialogTitle("VehWheelLocation", 0, 0), "Wheel Location(Axle 1, Right)");
}

TEST(ChassisWheelRules, SideCheckAgainstTheOtherWheelOfTheAxle)
{
    struct Case {
        int side;
        float partnerY;  // the other wheel of the axle
        float enteredY;
        WheelLocationRefusal refusal;
    };
    // A right wheel needs a y above 0 and above its partner's, a left wheel a y below both. In the
    // fourth row 35 is on the right of the centre line but still refused, because the left partner
    // stands at 40.
    const Case cases[] = {
        {0, -30, 0, WheelLocationRefusal::RightSide},   // on the centre line
        {0, -30, -30, WheelLocationRefusal::RightSide},  // on the left
        {0, -30, 30, WheelLocationRefusal::None},
        {0, 40, 35, WheelLocationRefusal::RightSide},   // left of its left partner
        {1, 30, 25, WheelLocationRefusal::LeftSide},    // 25 is not below 0
        {1, 30, -30, WheelLocationRefusal::None},
        {1, -20, -10, WheelLocationRefusal::LeftSide},  // right of its right partner
        {1, 30, 0, WheelLocationRefusal::LeftSide},
    };
    for (const Case& c : cases) {
        auto vehicle = vehicleWithAxles({50, -50});
        // Only the partner is moved. 1 - side is the other wheel of the same axle.
        vehicle->wheels[0][1 - c.side].location.loc[1] = c.partnerY;
        WheelLocationRules rules(*vehicle, {0, c.side}, kGravity, 0);
        EXPECT_EQ(rules.checkSide(c.enteredY), c.refusal) << c.side << " " << c.enteredY;
        // The x of 50 is the front axle's own and lies ahead of the rear at -50, so the order
        // check has nothing to refuse and the full check must give the side's answer.
        EXPECT_EQ(rules.check({50, c.enteredY, 12}, false), c.refusal) << c.side << " " << c.enteredY;
    }
    EXPECT_STREQ(refusalMessageKey(WheelLocationRefusal::RightSide), "ErBadWheelLocRightSide");
    EXPECT_STREQ(refusalMessageKey(WheelLocationRefusal::LeftSide), "ErBadWheelLocLeftSide");
    EXPECT_STREQ(refusalMessageKey(WheelLocationRefusal::AxleOrder), "ErBadWheelLocAxle");
}

TEST(ChassisWheelRules, AxleOrderCheck)
{
    struct Case {
        std::vector<float> axles;
        WheelPosition wheel;
        float enteredX;
        bool copy;
        WheelLocationRefusal refusal;
    };
    // Going from front to rear, x may stay equal or fall, but not rise. A middle wheel is bound on
    // both sides: with axles at 50, 0 and -50, an entered 60 passes the front axle and -60 falls
    // behind the rear one, so both are refused. With one axle there is no neighbour, and even -500
    // is accepted.
    const Case cases[] = {
        {{50, -50}, {1, 0}, 60, false, WheelLocationRefusal::AxleOrder},  // rear ahead of front
        {{50, -50}, {1, 0}, 50, false, WheelLocationRefusal::None},       // equal x allowed
        {{50, -50}, {1, 1}, 49, false, WheelLocationRefusal::None},
        {{50, -50}, {0, 1}, -60, false, WheelLocationRefusal::AxleOrder}, // front behind rear
        {{50}, {0, 0}, -500, false, WheelLocationRefusal::None},          // a one-axle trailer
        {{50, 0, -50}, {1, 0}, 60, false, WheelLocationRefusal::AxleOrder},
        {{50, 0, -50}, {1, 0}, -60, false, WheelLocationRefusal::AxleOrder},
        {{50, 0, -50}, {2, 1}, -40, false, WheelLocationRefusal::None},
    };
    for (const Case& c : cases) {
        auto vehicle = vehicleWithAxles(c.axles);
        WheelLocationRules rules(*vehicle, c.wheel, kGravity, 0);
        EXPECT_EQ(rules.checkAxleOrder(c.enteredX, c.copy), c.refusal) << c.wheel.axle << c.wheel.side << " " << c.enteredX;
    }
    // The wheel mirrored to the other side is checked too: its side's front wheel stands further back.
    auto vehicle = vehicleWithAxles({50, -50});
    // The front wheels now stand at 50 on the right and 40 on the left. A rear x of 45 is behind
    // the right one, but copied to the left it would be ahead of 40, so only the call with the
    // copy is refused.
    vehicle->wheels[0][1].location.loc[0] = 40;
    WheelLocationRules rules(*vehicle, {1, 0}, kGravity, 0);
    EXPECT_EQ(rules.checkAxleOrder(45, false), WheelLocationRefusal::None);
    EXPECT_EQ(rules.checkAxleOrder(45, true), WheelLocationRefusal::AxleOrder);
    // Side first: a wrong side is the one refusal even when the order is wrong too.
    EXPECT_EQ(rules.check({60, -30, 12}, false), WheelLocationRefusal::RightSide);
    // The same x of 60 with a good y shows that the order really was wrong in the check before.
    EXPECT_EQ(rules.check({60, 30, 12}, false), WheelLocationRefusal::AxleOrder);
}

TEST(ChassisWheelRules, StoreInTheSprungMassBasisWritesTheEnteredAndMirroredLocation)
{
    auto vehicle = vehicleWithAxles({50, -50});
    // Taken before the store, to show that a wheel of another axle is not touched.
    const std::array<float, 3> rearLeft = locationOf(*vehicle, 1, 1);
    // The last argument selects the dimensions basis. With 0 the shown location is the stored one,
    // so exact comparison is right here; with 1 an offset lies between them.
    WheelLocationRules rules(*vehicle, {0, 0}, kGravity, 0);
    EXPECT_EQ(rules.shownLocation(), (std::array<float, 3> {50, 30, 12}));
    rules.store(*vehicle, {100, 30, 12}, true);
    EXPECT_EQ(locationOf(*vehicle, 0, 0), (std::array<float, 3> {100, 30, 12}));
    EXPECT_EQ(locationOf(*vehicle, 0, 1), (std::array<float, 3> {100, -30, 12}));
    EXPECT_EQ(locationOf(*vehicle, 1, 1), rearLeft);
    // Without the mirror the partner stays.
    WheelLocationRules again(*vehicle, {0, 1}, kGravity, 0);
    again.store(*vehicle, {90, -31, 11}, false);
    EXPECT_EQ(locationOf(*vehicle, 0, 1), (std::array<float, 3> {90, -31, 11}));
    EXPECT_EQ(locationOf(*vehicle, 0, 0), (std::array<float, 3> {100, 30, 12}));
}

TEST(ChassisWheelRules, StoreInTheTotalMassBasis)
{
    for (int axles : {1, 2, 3}) {
        std::vector<float> xs = {60, -40, -90};
        // Cuts the list to the first axles: 60 alone, then 60 and -40, then all three.
        xs.resize(static_cast<size_t>(axles));
        auto vehicle = vehicleWithAxles(xs);
        vehicle->wheels[0][0].location.loc[1] = 31.37f;  // not symmetric: a y offset too
        // Holds all three axles even when the vehicle has fewer, so a write to an unused axle's
        // location is noticed too.
        float wheelsBefore[3][2][3];
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s)
                std::memcpy(wheelsBefore[a][s], vehicle->wheels[a][s].location.loc, sizeof wheelsBefore[a][s]);

        // OK with the location as shown stores the very same bytes.
        WheelLocationRules unchanged(*vehicle, {0, 0}, kGravity, 1);
        // Without a real offset the byte comparison below would pass trivially and prove nothing,
        // so the test stops here.
        ASSERT_FALSE(unchanged.offset().none());
        // Taking an offset off and adding it again can change the last bit of a float. An
        // unchanged location must not drift that way each time OK is pressed, hence memcmp and not
        // a tolerance.
        unchanged.store(*vehicle, unchanged.shownLocation(), false);
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s)
                EXPECT_EQ(std::memcmp(wheelsBefore[a][s], vehicle->wheels[a][s].location.loc, sizeof wheelsBefore[a][s]), 0)
                    << axles << " axles, wheel " << a << s;

        // A moved wheel: the offset is that of the new positions, every other wheel is shown where
        // it was, the moved one where it was entered.
        WheelLocationRules rules(*vehicle, {0, 0}, kGravity, 1);
        // Six places for three axles of two wheels: k / 2 is the axle and k % 2 the side, so k = 3
        // is the left wheel of the second axle. Only the first 2 * axles entries are filled and
        // read.
        std::array<std::array<float, 3>, 6> shownBefore;
        for (int k = 0; k < 2 * axles; ++k)
            for (int axis = 0; axis < 3; ++axis)
                shownBefore[k][axis] = rules.offset().shown(axis, vehicle->wheels[k / 2][k % 2].location.loc[axis]);
        const std::array<float, 3> entered = {80, 34, 15};
        // Moving one wheel moves the total-mass centre of gravity and with it the offset. For the
        // other wheels to be shown where they were, their stored locations have to change as well.
        rules.store(*vehicle, entered, false);
        // Computed anew from the stored vehicle, as an editor opened later would see it.
        const BasisOffset after = BasisOffset::ofVehicle(*vehicle, kGravity, 1);
        for (int k = 0; k < 2 * axles; ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                const float shown = after.shown(axis, vehicle->wheels[k / 2][k % 2].location.loc[axis]);
                const float expected = k == 0 ? entered[axis] : shownBefore[k][axis];
                // The values have gone through the old and the new offset in float, so they agree
                // only within a tolerance.
                EXPECT_NEAR(shown, expected, 1e-3) << axles << " axles, wheel " << k << " axis " << axis;
            }
        }
        // Confirms that the move did shift the centre of gravity along x; otherwise the loop above
        // would not have tested a changed offset. It relies on rules still giving the offset from
        // before the store.
        EXPECT_NE(after.offset(0), rules.offset().offset(0));
    }
}

TEST(ChassisWheelRules, MirrorInTheTotalMassBasisIsInTheShownBasis)
{
    auto vehicle = vehicleWithAxles({50, -50});
    WheelLocationRules rules(*vehicle, {0, 0}, kGravity, 1);
    // Both front wheels go from x 50 to 100, so the offset after the store has to account for the
    // mirrored wheel as well as the entered one.
    rules.store(*vehicle, {100, 30, 12}, true);
    const BasisOffset after = BasisOffset::ofVehicle(*vehicle, kGravity, 1);
    const float* left = vehicle->wheels[0][1].location.loc;
    // The left wheel is read back through the new offset: the mirror turns the sign of the y
    // shown, 30 to -30, and keeps x and z.
    EXPECT_NEAR(after.shown(0, left[0]), 100, 1e-3);
    EXPECT_NEAR(after.shown(1, left[1]), -30, 1e-3);
    EXPECT_NEAR(after.shown(2, left[2]), 12, 1e-3);
}

TEST(ChassisWheelRules, SteerAxisFollowsLocationCamberAndSide)
{
    struct Case {
        int side;
        float location[3];
        float camberDegrees;
        float stubAxle;
        float steerAxis[3];
    };
    // The steer axis lies one stub axle inboard of the wheel, tilted by the camber. For the left
    // wheel at y -30 with 2 degrees and a length of 4, y is -30 + 4 * cos(2°) = -26.0024 and z is
    // 10 + 4 * sin(2°) = 10.1396. With a length of 0 it falls on the wheel location itself.
    const Case cases[] = {
        {0, {50, 30, 10}, 0, 4, {50, 26, 10}},
        {1, {50, -30, 10}, 2, 4, {50, -26.0024f, 10.1396f}},
        {1, {0, -25, 0}, 0, 0, {0, -25, 0}},
    };
    for (const Case& c : cases) {
        VeWheelInfo wheel;
        std::memcpy(wheel.location.loc, c.location, sizeof c.location);
        wheel.suspension.type = 1;
        // The cases give camber in degrees, while the record holds radians.
        wheel.suspension.camber.solidCamber = c.camberDegrees * 3.14159265f / 180.0f;
        wheel.suspension.spindle.stubAxleLength = c.stubAxle;
        updateSteerAxis(wheel, c.side);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(wheel.suspension.spindle.steerAxis[axis], c.steerAxis[axis], 1e-4) << c.side << " " << axis;
    }
    // An independent suspension takes its camber from the table at zero deflection.
    VeWheelInfo wheel;
    wheel.location.loc[0] = 10;
    wheel.location.loc[1] = 20;
    wheel.location.loc[2] = 5;
    wheel.suspension.type = 0;
    wheel.suspension.camber.tableLength = 2;
    // A row begins with the deflection, followed by the camber in radians. The second row has a
    // different camber, so reading the wrong row would miss the expected 0.1.
    const float table[2][3] = {{0, 0.1f, 0}, {1, 0.2f, 0}};
    std::memcpy(wheel.suspension.camber.curve, table, sizeof table);
    wheel.suspension.spindle.stubAxleLength = 2;
    updateSteerAxis(wheel, 0);
    // For a right wheel inboard means a smaller y: 20 - 2 * cos(0.1) is about 18.01, and z rises
    // to about 5.2.
    EXPECT_NEAR(wheel.suspension.spindle.steerAxis[1], 20 - 2 * std::cos(0.1f), 1e-5);
    EXPECT_NEAR(wheel.suspension.spindle.steerAxis[2], 5 + 2 * std::sin(0.1f), 1e-5);
}

TEST(ChassisWheelRules, ImageScopesNamesAndFilters)
{
    using S = WheelImageScope;
    EXPECT_EQ(wheelsOfImageScope(S::ThisWheel, {1, 1}, 3), (std::vector<WheelPosition> {{1, 1}}));
    // The whole axle is listed right wheel first, whichever of its wheels was chosen.
    EXPECT_EQ(wheelsOfImageScope(S::ThisAxle, {1, 1}, 3), (std::vector<WheelPosition> {{1, 0}, {1, 1}}));
    EXPECT_EQ(wheelsOfImageScope(S::AllWheels, {1, 1}, 2), (std::vector<WheelPosition> {{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(wheelsOfImageScope(S::AllWheels, {0, 0}, 3).size(), 6u);
    // An axle count above three is held to three, so no wheel outside the array is named.
    EXPECT_EQ(wheelsOfImageScope(S::AllWheels, {0, 0}, 7).size(), 6u);

    // "All Wheels" / "New" on a two-axle vehicle clears four names and leaves the third axle's.
    auto vehicle = vehicleWithAxles({50, -50});
    // Fills all three axles of a two-axle vehicle, so that the third can show whether it was left
    // alone.
    for (auto& axle : vehicle->wheels)
        for (VeWheelInfo& wheel : axle)
            std::strcpy(wheel.wheelImage, "rim.bmp");
    setWheelImages(*vehicle, S::AllWheels, {0, 0}, "");
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s)
            EXPECT_STREQ(vehicle->wheels[a][s].wheelImage, a < 2 ? "" : "rim.bmp") << a << s;
    // Chosen through the right wheel, the name must also reach the left one, and the front axle
    // must stay empty.
    setWheelImages(*vehicle, S::ThisAxle, {1, 0}, "chrome.tif");
    EXPECT_STREQ(vehicle->wheels[1][1].wheelImage, "chrome.tif");
    EXPECT_STREQ(vehicle->wheels[0][0].wheelImage, "");

    // Exactly 30 characters is the longest name that fits; one more is refused.
    const std::string thirty(30, 'w');
    EXPECT_TRUE(wheelImageNameFits(thirty));
    EXPECT_FALSE(wheelImageNameFits(thirty + "w"));
    setWheelImages(*vehicle, S::ThisWheel, {0, 1}, thirty);
    // Reading the field back as a C string also shows that a terminator follows the longest name.
    EXPECT_EQ(std::string(vehicle->wheels[0][1].wheelImage), thirty);

    const auto& filters = wheelImageFilters();
    // The loop below indexes descriptions by the filter count, so a longer list would read past
    // its seven entries.
    ASSERT_EQ(filters.size(), 7u);
    const char* const descriptions[] = {"All Image Files(*.tif;*.rgb;*.jpg;*.jpeg;*.gif;*.bmp;*.bw)",
                                        "TIFF Image Files(*.tiff;*.tif)", "RGB Image Files(*.rgb)",
                                        "JPEG Image Files(*.jpg;*.jpeg)", "GIF Image Files(*.gif)",
                                        "Black & White Image File(*.bw)", "Bitmap Image Files(*.bmp)"};
    for (size_t i = 0; i < filters.size(); ++i)
        EXPECT_EQ(filters[i].first, descriptions[i]);
    // 72 characters reach just into the second filter. That covers the whole first entry, whose
    // patterns are parted by spaces here and not by semicolons, and the ";;" between entries.
    EXPECT_EQ(wheelImageFilterText().substr(0, 72),
              "All Image Files (*.tif *.rgb *.jpg *.jpeg *.gif *.bmp *.bw);;TIFF Image ");
}

TEST(ChassisWheelRules, ShippedFileHoldsEveryKeyOfTheWheelDialogs)
{
    Resources table;
    // Without the tables each lookup below would fail for the same reason, so the test stops here.
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    // A missing key does not end the loop, so one run reports all that are absent.
    for (const char* key : {"VehWheelMenuLabel", "VehWheelSuspButn", "VehWheelBrakeButn", "VehWheelTireButn",
                            "VehWheelLocation", "VehWheelImage", "VehSuspCopyButn", "VehWheelCoords", "VeAxle1",
                            "VeAxle2", "VeAxle3", "VeBadAxle", "VeRightSide", "VeLeftSide", "VeNoSide",
                            "ErBadWheelLocRightSide", "ErBadWheelLocLeftSide", "ErBadWheelLocAxle",
                            "DirtyWheelLocation", "DirtyWheelSuspension", "DirtyWheelTire", "DirtyWheelBrakes"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    ASSERT_TRUE(table.hasLabel("ErWheelImageNameTooLong"));
    EXPECT_EQ(formatText(table.getText("ErWheelImageNameTooLong"), 30),
              "Specified name is too long.  Please rename the wheel image file to less than 30 characters.");
    const ResourceNode* coords = table.findNode("VehWheelCoords");
    // The node is dereferenced next, so a missing one has to end the test.
    ASSERT_NE(coords, nullptr);
    EXPECT_EQ(coords->componentCount(), 3);
    EXPECT_EQ(coords->componentNames[1], "y");
}

}  // namespace
