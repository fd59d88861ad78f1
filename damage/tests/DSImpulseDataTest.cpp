// The impulse quantities by hand: the segment helpers, the delta-V of four steps over a window
// that cuts the first and last segment, the force and moment between steps, the direction of
// the largest force, and the impulse found by time.
#include "damage/DSImpulseData.h"

#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace dsimpulse {
namespace {

void setWindow(CollisionEntry& e, float start, float end)
{
    std::memcpy(&e.head[12], &start, 4);
    std::memcpy(&e.head[13], &end, 4);
}

struct FourSteps {
    FourSteps()
    {
        table.numCollisions = 1;
        setWindow(table.collisions[0], 0.005f, 0.025f);
        std::strcpy(table.collisions[0].text, "12FDEW3");
        const float times[4] = {0, 0.01f, 0.02f, 0.03f}, acc[4] = {0, 100, 100, 0};
        const float fx[4] = {0, -300, -100, 0}, fy[4] = {0, 0, 50, 0};
        for (int s = 0; s < 4; ++s) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            step->time = times[s];
            step->kinematic[18] = acc[s];
            step->kinetic[6] = fx[s];
            step->kinetic[7] = fy[s];
            step->kinetic[9 + 2] = 10.0f * float(s);
            steps.append(std::move(step));
        }
    }
    RPT_COLLISION_VEH table;
    CaVeOutputTrackManager steps;
};

}  // namespace

TEST(DSImpulseSegments, HandWorkedValues)
{
    EXPECT_DOUBLE_EQ(lerpAt(0, 0, 2, 4, 1), 2);
    EXPECT_DOUBLE_EQ(lerpAt(0, 0, 2, 4, 3), 0) << "outside the segment";
    EXPECT_DOUBLE_EQ(lerpAt(1, 2, 1, 4, 1), 3) << "a segment of no length gives the mean";
    EXPECT_DOUBLE_EQ(areaUpTo(0, 0, 2, 4, 1), 1);
    EXPECT_DOUBLE_EQ(areaUpTo(0, 0, 2, 4, 5), 4);
    EXPECT_DOUBLE_EQ(areaUpTo(1, 0, 2, 4, 0.5), 0);
    EXPECT_NEAR(clippedArea(0, 0, 0.01, 100, 0.005, 0.025, 1), 0.25, 1e-12);
    EXPECT_NEAR(clippedArea(0.02, 100, 0.03, 0, 0.005, 0.025, 1), 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(clippedArea(0.03, 1, 0.04, 1, 0.005, 0.025, 1), 0);
    EXPECT_DOUBLE_EQ(windowLerp(0, 10, 2, 10, 1, 5, 1.5), 5) << "from 0 at the window's start";
    EXPECT_DOUBLE_EQ(windowLerp(0, 10, 2, 10, -1, 1, 0.5), 5) << "to 0 at the window's end";
}

TEST(DSImpulseData, DeltaVForceMomentAndDirectionOfFourSteps)
{
    FourSteps c;
    const ImpulseData data(&c.table, &c.steps);
    EXPECT_EQ(data.impulseAt(0.015), 0);
    EXPECT_EQ(data.impulseAt(0.03), -1);
    EXPECT_EQ(data.cdcText(0), "12FDEW3");
    EXPECT_EQ(data.cdcText(-1), "None");
    EXPECT_EQ(ImpulseData(nullptr, &c.steps).cdcText(0), "error");
    // 0.25 + 1.0 + 0.25 over the window; half way, 0.25 + 0.5.
    EXPECT_NEAR(data.deltaVTotal(0.025, 0), 1.5, 1e-5);
    EXPECT_NEAR(data.deltaVTotal(0.015, 0), 0.75, 1e-5);
    EXPECT_EQ(data.deltaVTotal(0.03, 0), 0) << "outside the window";
    // The force between the second and third steps; the moment half-open: 0 at the last step.
    EXPECT_NEAR(data.force(0.015, 0)[0], -200, 1e-3);
    EXPECT_NEAR(data.force(0.015, 0)[1], 25, 1e-3);
    EXPECT_NEAR(data.moment(0.015, 0, 2), 15, 1e-4);
    EXPECT_EQ(data.moment(0.03, 0, 2), 0);
    // The largest force, (-300, 0, 0): from behind the front, azimuth 0.
    float angles[2] = {9, 9};
    data.pdofAngles(0.02, 0, angles);
    EXPECT_NEAR(angles[0], 0, 1e-6);
    EXPECT_NEAR(angles[1], 0, 1e-6);
    // No force at all: (0, 0).
    for (int s = 0; s < 4; ++s)
        c.steps.stepAt(s)->kinetic[6] = c.steps.stepAt(s)->kinetic[7] = 0;
    angles[0] = angles[1] = 9;
    data.pdofAngles(0.02, 0, angles);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], 0);
    // A table whose count is beyond ten holds ten.
    c.table.numCollisions = 40;
    EXPECT_EQ(data.count(), 10);
}

TEST(DSImpulseData, TheCentreIsWeighedOverTheImpulsesVertices)
{
    FourSteps c;
    c.table.collisions[0].listA = {3, 7};
    // Step 2: vertex 3 at (10, 0, 0) weighing 1, vertex 7 at (0, 10, 0) weighing 3, vertex 5
    // (not of the impulse) far away.
    CaVeOutputTrackNode* step = c.steps.stepAt(2);
    step->resizeDamage(3);
    const float records[3][17] = {{1, 3, 10, 0, 0, 1, 0, 0}, {1, 7, 0, 10, 0, 0, 3, 0}, {1, 5, 999, 999, 999, 1, 0, 0}};
    for (int r = 0; r < 3; ++r)
        std::memcpy(&step->damage[size_t(r) * 17], records[r], sizeof records[r]);
    const ImpulseData data(&c.table, &c.steps);
    const SbVec3f centre = data.impulseCenter(0.02, 0);
    EXPECT_NEAR(centre[0], 2.5f, 1e-4f);
    EXPECT_NEAR(centre[1], 7.5f, 1e-4f);
    // Between the steps: from the centre before (none yet: the origin) to this one.
    const SbVec3f half = data.impulseCenter(0.015, 0);
    EXPECT_NEAR(half[0], 1.25f, 1e-4f);
    EXPECT_NEAR(half[1], 3.75f, 1e-4f);
}

}  // namespace dsimpulse
