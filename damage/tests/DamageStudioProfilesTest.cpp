// The damage studio's profiles by hand: which profile a layer shows at a time, the profile list,
// a blank profile made ready, the elevation row shown, the slider ranges of a code's side, the
// simulated values an impulse gives its profile, and a body cast onto a profile's surface.
#include "damage/DamageStudioProfiles.h"

#include "calc/records/OutputTracks.h"
#include "damage/DSImpulseData.h"
#include "damage/DamageStudioRules.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace damagestudio {
namespace {

void setWindow(CollisionEntry& e, float start, float end)
{
    damageprofile::setHeadFloat(e, 48, start);
    damageprofile::setHeadFloat(e, 52, end);
}

TEST(DamageStudioProfiles, TheProfileOfALayerAtATime)
{
    auto record = std::make_unique<DamageStudioRecord>();
    RPT_COLLISION_VEH vehicle;
    vehicle.numCollisions = 2;
    setWindow(vehicle.collisions[0], 0.1f, 0.2f);
    setWindow(vehicle.collisions[1], 0.5f, 0.6f);
    layerTable(*record, Simulated).numCollisions = 2;

    struct Case {
        const char* what;
        int layer, stored;
        double t;
        int expected;
    };
    const Case cases[] = {
        {"auto, in the first impulse", Simulated, -1, 0.15, 0},
        {"auto, in the second", Simulated, -1, 0.55, 1},
        {"auto, between impulses: none", Simulated, -1, 0.3, -1},
        {"a stored profile whatever the time", Simulated, 1, 0.3, 1},
        {"dimensions: the stored one", Dimensions, 3, 0.15, 3},
        {"dimensions: automatic is the first", Dimensions, -1, 0.15, 0},
        {"dimensions: beyond ten is the tenth", Dimensions, 40, 0.15, 9},
    };
    for (const Case& c : cases) {
        setLayerProfile(*record, c.layer, c.stored);
        EXPECT_EQ(currentProfile(*record, c.layer, &vehicle, c.t), c.expected) << c.what;
        EXPECT_EQ(layerBlock(*record, c.layer).profile, c.stored) << c.what;
    }
    // An empty simulated table shows none.
    layerTable(*record, Simulated).numCollisions = 0;
    setLayerProfile(*record, Simulated, -1);
    EXPECT_EQ(currentProfile(*record, Simulated, &vehicle, 0.15), -1);
}

TEST(DamageStudioProfiles, TheProfileListAndABlankProfile)
{
    EXPECT_EQ(profileItems(Simulated, 2), (std::vector<std::string> {" Auto", "  1", "  2"}));
    EXPECT_EQ(profileItems(Simulated, 40).size(), 11u);
    EXPECT_EQ(profileItems(Dimensions, 0).size(), 10u);
    EXPECT_EQ(profileItems(Dimensions, 0).back(), " 10");
    EXPECT_EQ(profileOfItem(Simulated, 0), -1);
    EXPECT_EQ(profileOfItem(Dimensions, 0), 0);
    EXPECT_EQ(itemOfProfile(Simulated, -1), 0);
    EXPECT_EQ(itemOfProfile(Dimensions, 4), 4);

    auto record = std::make_unique<DamageStudioRecord>();
    CollisionEntry& blank = layerTable(*record, Dimensions).collisions[2];
    blank.head[0] = -1;
    blank.words124[6] = 7;
    CollisionEntry& ready = profileEntry(*record, Dimensions, 2);
    EXPECT_EQ(&ready, &blank);
    EXPECT_EQ(ready.head[0], 0);
    EXPECT_EQ(damageprofile::codeText(ready), "None");
    // A profile in use is left as it is.
    ready.words124[6] = 4;
    EXPECT_EQ(profileEntry(*record, Dimensions, 2).words124[6], 4);
}

TEST(DamageStudioProfiles, TheElevationRowShownAndTheRangesOfACodesSide)
{
    CollisionEntry e;
    for (auto& row : e.pulses)
        row.flag = 0;
    EXPECT_EQ(shownElevationRow(e, 3), 0) << "no row used";
    e.pulses[2].flag = 1;
    EXPECT_EQ(shownElevationRow(e, 3), 2) << "the first used row";
    e.pulses[3].flag = 1;
    EXPECT_EQ(shownElevationRow(e, 3), 3) << "the stored row, used";
    EXPECT_EQ(shownElevationRow(e, 9), 2);

    const damageprofile::Extents x{-165, 90, -33, 35, -36, 20};
    const std::optional<SliderRanges> front = cdcSliderRanges("12fdew3", x);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->offsetMin, -33);
    EXPECT_EQ(front->widthMax, 68);
    EXPECT_EQ(front->elevationMax, 20);
    const std::optional<SliderRanges> right = cdcSliderRanges("03RFMS4", x);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->offsetMax, 90);
    EXPECT_EQ(right->widthMax, 255);
    EXPECT_EQ(right->elevationMin, -36);
    const std::optional<SliderRanges> top = cdcSliderRanges("12TDDW1", x);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->elevationMin, -33) << "a roof's rows run across y";
    EXPECT_FALSE(cdcSliderRanges("00FDEW3", x));
    EXPECT_FALSE(cdcSliderRanges("None", x));
}

TEST(DamageStudioProfiles, AnImpulseGivesItsProfileTheValuesOfTheTime)
{
    RPT_COLLISION_VEH table;
    table.numCollisions = 1;
    setWindow(table.collisions[0], 0.005f, 0.025f);
    CaVeOutputTrackManager steps;
    const float times[4] = {0, 0.01f, 0.02f, 0.03f}, acc[4] = {0, 100, 100, 0}, fx[4] = {0, -300, -100, 0};
    for (int s = 0; s < 4; ++s) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = times[s];
        step->kinematic[18] = acc[s];
        step->kinetic[6] = fx[s];
        steps.append(std::move(step));
    }
    const dsimpulse::ImpulseData impulses(&table, &steps);
    CollisionEntry profile;
    storeSimulatedValues(profile, impulses, 0, 0.015);
    EXPECT_NEAR(damageprofile::headFloat(profile, 72), 0.75, 1e-5) << "the delta-V so far";
    EXPECT_NEAR(damageprofile::headFloat(profile, 32), -200, 1e-3) << "the force at the time";
    EXPECT_NEAR(damageprofile::headFloat(profile, 20), 0, 1e-6) << "from behind the front";
    // No impulse: the profile is left.
    damageprofile::setHeadFloat(profile, 72, 9);
    storeSimulatedValues(profile, impulses, -1, 0.015);
    EXPECT_EQ(damageprofile::headFloat(profile, 72), 9);
}

TEST(DamageStudioProfiles, ABodyIsCastOntoTheProfilesSurface)
{
    // A front profile 60 wide over z -20..20, crushed 10 over all its points: the surface is the
    // plane x = 90 (the front at 100).
    CollisionEntry e;
    e.word112 = damageprofile::Front;
    const float w = 60, offset = 0;
    std::memcpy(&e.words124[0], &w, 4);
    std::memcpy(&e.words124[1], &offset, 4);
    e.words124[5] = 5;
    e.words124[6] = 5;
    for (int r = 0; r < 5; ++r) {
        damageprofile::setRowLevel(e, r, -20.0f + 10.0f * float(r));
        for (int i = 0; i < 5; ++i)
            e.pulses[r].first[i] = 10;
    }
    const damageprofile::ProfileGrid grid =
        damageprofile::buildProfileGrid(e, SbVec3f(-100, -40, -30), SbVec3f(100, 40, 20));
    std::vector<Vector3> body = {
        Vector3(100, 0, 0),   // on the front: pushed back to the surface
        Vector3(95, 10, 5),   // inside the crush depth: pushed back too
        Vector3(80, 0, 0),    // behind the surface: stays
        Vector3(100, 35, 0),  // beside the width: stays
        Vector3(-100, 0, 0),  // the back: stays
    };
    EXPECT_EQ(projectOntoProfile(body, grid, damageprofile::crushDirection(damageprofile::Front)), 2);
    EXPECT_NEAR(body[0].x, 90, 1e-4);
    EXPECT_NEAR(body[1].x, 90, 1e-4);
    EXPECT_EQ(body[1].y, 10);
    EXPECT_EQ(body[2].x, 80);
    EXPECT_EQ(body[3].x, 100);
    EXPECT_EQ(body[4].x, -100);
}

}  // namespace
}  // namespace damagestudio
