// The impulse quantities by hand: the segment helpers, the delta-V of four steps over a window
// that cuts the first and last segment, the force and moment between steps, the direction of
// the largest force, and the impulse found by time.
#include "damage/DSImpulseData.h"

#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "model/records/VeInfo.h"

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
    EXPECT_EQ(data.deltaVTotal(0.004, 0), 0) << "before the window";
    EXPECT_NEAR(data.deltaVTotal(0.03, 0), 1.5, 1e-5) << "after the window: all of it";
    EXPECT_NEAR(data.deltaVTotal(0.5, 0), 1.5, 1e-5) << "after the track";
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

TEST(DSImpulseData, TheImpulseAndTheDeltaVVectorOfFourSteps)
{
    FourSteps c;
    const ImpulseData data(&c.table, &c.steps);
    // x: -0.75 - 2.0 - 0.25 (the window cuts the first and last segments from 0); y: 0.25 + 0.125.
    EXPECT_NEAR(data.impulse(0.025, 0), std::sqrt(9.0 + 0.375 * 0.375), 1e-4);
    EXPECT_NEAR(data.forceMagnitude(0.015, 0), std::sqrt(200.0 * 200 + 25 * 25), 1e-3);
    // The force from behind the front (azimuth 0): the delta-V points back along x.
    EXPECT_NEAR(data.deltaV(0.025, 0, 0), -1.5, 1e-5);
    EXPECT_NEAR(data.deltaV(0.025, 0, 1), 0, 1e-6);
    EXPECT_NEAR(data.deltaV(0.025, 0, 2), 0, 1e-6);
    // A unit direction: 30 degrees down from the side.
    const SbVec3f d = directionFromPdof(float(M_PI / 2), float(M_PI / 6));
    EXPECT_NEAR(d[0], 0, 1e-6);
    EXPECT_NEAR(d[1], std::sqrt(3.0) / 2, 1e-6);
    EXPECT_NEAR(d[2], -0.5, 1e-6);
    EXPECT_NEAR(d.length(), 1, 1e-6);
    // The record's dimensions; none outside the table.
    const float w = 120, o = 10, h = 30, ho = -4;
    std::memcpy(&c.table.collisions[0].words124[0], &w, 4);
    std::memcpy(&c.table.collisions[0].words124[1], &o, 4);
    std::memcpy(&c.table.collisions[0].words124[2], &h, 4);
    std::memcpy(&c.table.collisions[0].words124[3], &ho, 4);
    EXPECT_EQ(data.damageWidth(0), 120);
    EXPECT_EQ(data.widthOffset(0), 10);
    EXPECT_EQ(data.damageHeight(0), 30);
    EXPECT_EQ(data.heightOffset(0), -4);
    EXPECT_EQ(data.damageWidth(-1), 0);
    EXPECT_EQ(data.damageWidth(1), 0);
}

TEST(DSImpulseData, TheLargestCrushRisesFromTheWindowsStartAndFollowsAGrowingTrack)
{
    FourSteps c;
    // Ten vertices at (i, 0, 0); the impulse's set names 3, 7 and 50 (outside the mesh).
    VeGeometry mesh;
    std::vector<float> positions;
    for (int i = 0; i < 10; ++i)
        positions.insert(positions.end(), {float(i), 0, 0});
    const std::vector<int32_t> flags(10, 0);
    mesh.setMesh(10, 0, positions.data(), nullptr, flags.data());
    c.table.collisions[0].listA = {7, 50, 3};
    auto put = [&c](int s, const std::vector<std::vector<float>>& records) {
        CaVeOutputTrackNode* step = c.steps.stepAt(s);
        step->resizeDamage(int32_t(records.size()));
        for (size_t r = 0; r < records.size(); ++r)
            std::memcpy(&step->damage[r * 17], records[r].data(), records[r].size() * 4);
    };
    // Step 1: vertex 3 moved 4; vertex 5 (not of the impulse) 100. Step 2: vertex 7 moved 10,
    // vertex 50 named (no vertex of the mesh).
    put(1, {{1, 3, 3, 4, 0}, {1, 5, 105, 0, 0}});
    put(2, {{1, 3, 3, 4, 0}, {1, 7, 7, 0, 10}, {1, 50, 1e6f, 0, 0}});
    const ImpulseData data(&c.table, &c.steps, &mesh);
    struct Case {
        double t, crush;
    };
    const Case cases[] = {
        {0.005, 0},  // the window's start: from 0
        {0.0075, 2}, // half way to the first step's 4
        {0.015, 7},  // from 4 to 10
        {0.025, 10}, // the last step moved nothing more: the largest so far
        {0.5, 10},   // after the track: the crush stays
    };
    for (const Case& k : cases)
        EXPECT_NEAR(data.maxCrush(k.t, 0), k.crush, 1e-6) << "t " << k.t;
    EXPECT_EQ(data.maxCrush(0.015, -1), 0);
    EXPECT_EQ(ImpulseData(&c.table, &c.steps).maxCrush(0.015, 0), 0) << "no mesh, nothing measured";

    // The track grows: the kept sums take the new step (vertex 3 moved 20).
    auto step = std::make_unique<CaVeOutputTrackNode>();
    step->time = 0.04f;
    c.steps.append(std::move(step));
    put(4, {{1, 3, 3, 20, 0}});
    EXPECT_NEAR(data.maxCrush(0.035, 0), 15, 1e-6);

    // Run again from the start (other steps): nothing kept from the old ones counts.
    c.steps.deleteAll();
    for (float time : {0.0f, 0.01f}) {
        auto again = std::make_unique<CaVeOutputTrackNode>();
        again->time = time;
        c.steps.append(std::move(again));
    }
    put(1, {{1, 7, 7, 0, 2}});
    EXPECT_NEAR(data.maxCrush(0.0075, 0), 1, 1e-5);
}

// What an impulse leaves stays once its window has closed (0.005 to 0.025 s, steps at 0, 0.01,
// 0.02 and 0.03 s): the largest crush goes on rising to the step after the window and stays after
// the track, the impulse stays the force integrated over the whole window. By hand: vertex 3
// moved 4 at 0.01 s, vertex 7 moved 10 at 0.02 s, vertex 3 moved 20 at 0.03 s; the force x
// -300, -100 at 0.01 and 0.02 s, y 50 at 0.02 s, cut to 0 at the window's edges.
TEST(DSImpulseData, CrushAndImpulseStayAfterTheWindow)
{
    FourSteps c;
    VeGeometry mesh;
    std::vector<float> positions;
    for (int i = 0; i < 10; ++i)
        positions.insert(positions.end(), {float(i), 0, 0});
    const std::vector<int32_t> flags(10, 0);
    mesh.setMesh(10, 0, positions.data(), nullptr, flags.data());
    c.table.collisions[0].listA = {3, 7};
    const std::vector<std::vector<float>> moves[4] = {
        {}, {{1, 3, 3, 4, 0}}, {{1, 3, 3, 4, 0}, {1, 7, 7, 0, 10}}, {{1, 3, 3, 20, 0}, {1, 7, 7, 0, 10}}};
    for (int s = 1; s < 4; ++s) {
        CaVeOutputTrackNode* step = c.steps.stepAt(s);
        step->resizeDamage(int32_t(moves[s].size()));
        for (size_t r = 0; r < moves[s].size(); ++r)
            std::memcpy(&step->damage[r * 17], moves[s][r].data(), moves[s][r].size() * 4);
    }
    const ImpulseData data(&c.table, &c.steps, &mesh);
    const double wholeWindow = std::sqrt(3.0 * 3.0 + 0.375 * 0.375);
    struct Case {
        double t, crush, impulse;
    };
    const Case cases[] = {
        {0.004, 0, 0},           // before the window
        {0.0075, 2, 0.1875},     // from 0 at the window's start to 4
        {0.015, 7, std::hypot(2.0, 0.0625)},  // half way from 4 to 10
        {0.025, 15, wholeWindow},  // the window's end: half way to 20
        {0.03, 20, wholeWindow},   // after the window
        {0.5, 20, wholeWindow},    // after the track
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(data.maxCrush(k.t, 0), k.crush, 1e-6) << "t " << k.t;
        EXPECT_NEAR(data.impulse(k.t, 0), k.impulse, 1e-4) << "t " << k.t;
    }

    // The impulse whose values last: the one of the time, else the one ended last.
    EXPECT_EQ(data.impulseSoFar(0.004), -1);
    EXPECT_EQ(data.impulseSoFar(0.015), 0);
    EXPECT_EQ(data.impulseSoFar(0.5), 0);
    c.table.numCollisions = 2;
    setWindow(c.table.collisions[1], 0.1f, 0.2f);
    EXPECT_EQ(data.impulseSoFar(0.05), 0);
    EXPECT_EQ(data.impulseSoFar(0.15), 1);
    EXPECT_EQ(data.impulseSoFar(0.5), 1);
}

// The delta-V vector is the delta-V along the unit direction of the largest force: a force 30
// degrees down from straight behind, (-300, 0, 173.2) at its largest, over the window's delta-V
// of 1.5 gives (-1.299, 0, 0.75), of length 1.5.
TEST(DSImpulseData, TheDeltaVComponentsAreTheTotalAlongAUnitDirection)
{
    FourSteps c;
    const float tan30 = float(std::tan(M_PI / 6));
    for (int s = 0; s < 4; ++s)
        c.steps.stepAt(s)->kinetic[8] = -c.steps.stepAt(s)->kinetic[6] * tan30;
    const ImpulseData data(&c.table, &c.steps);
    float angles[2] = {0, 0};
    data.pdofAngles(0.025, 0, angles);
    EXPECT_NEAR(angles[0], 0, 1e-6);
    EXPECT_NEAR(angles[1], M_PI / 6, 1e-6);
    const double v[3] = {data.deltaV(0.025, 0, 0), data.deltaV(0.025, 0, 1), data.deltaV(0.025, 0, 2)};
    EXPECT_NEAR(v[0], -1.5 * std::sqrt(3.0) / 2, 1e-5);
    EXPECT_NEAR(v[1], 0, 1e-6);
    EXPECT_NEAR(v[2], 0.75, 1e-5);
    EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), data.deltaVTotal(0.025, 0), 1e-5);
    // After the window the same vector: the whole window's delta-V along the direction it ended in.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(data.deltaV(0.5, 0, k), v[k], 1e-5) << k;
}

}  // namespace dsimpulse
