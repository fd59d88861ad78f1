// Tyre marks: the edge points of a sample, the time window, what a frame draws, the box and the
// copying of a vehicle's tracks.
#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks AllSkidsNode, which keeps one track of samples per tyre and draws a segment between
// neighbouring samples. Each test starts with a fresh, referenced node without tracks, fills it
// through addSkidPoint or add, and reads the result from collectSegments, track or an Inventor
// action; the static edgePoints is also tested directly. Many expected values rest on one number:
// a free radius of 0.3 loaded to 0.28 gives a contact patch of half-length sqrt(0.09 - 0.0784) =
// 0.1077.
class SkidMarks : public ::testing::Test {
protected:
    // Runs before the fixture object exists. That matters because skids is created by its member
    // initialiser, and Inventor needs the class registered by then.
    static void SetUpTestSuite() { initKitClasses(); }
    // This reference keeps the node alive while actions and a parent separator take and drop their
    // own.
    void SetUp() override { skids->ref(); }
    void TearDown() override { skids->unref(); }

    // A sample of tyre (vehicle, 0, 0, 0) at x = 10 t, 0.2 wide, deflected by 0.02.
    void add(float t, float opacity = 1.0f, int32_t vehicle = 1, int32_t tire = 0)
    {
        skids->addSkidPoint(vehicle, 0, 0, tire, t, SbVec3f(10 * t, 0, 0), 0.2f, opacity, 0.3f, 0.28f, 0, 0, 0, 0);
    }
    std::vector<AllSkidsNode::Segment> drawn(float t)
    {
        std::vector<AllSkidsNode::Segment> out;
        skids->collectSegments(t, out);
        return out;
    }
    // Where the drawn marks end along x.
    float reach(float t)
    {
        const auto segments = drawn(t);
        // corners[2] belongs to the segment's later end. NAN stands for a time at which nothing is
        // drawn.
        return segments.empty() ? NAN : segments.back().corners[2][0];
    }

    AllSkidsNode* skids = new AllSkidsNode;
};

void expectNear(const SbVec3f& got, const SbVec3f& want, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " axis " << i;
}

AllSkidsNode::Sample values(float free, float loaded, float camber = 0, float heading = 0, float steer = 0,
                            float travel = 0)
{
    // The sample's own point stays at the origin: edgePoints gets the position as an argument, and
    // the expected points lie round that one.
    return {0, SbVec3f(0, 0, 0), 1, free, loaded, camber, heading, steer, travel};
}

TEST_F(SkidMarks, EdgePoints)
{
    const float r = 0.3f, w = 0.1f;
    const float a = std::sqrt(r * r - (r - 0.02f) * (r - 0.02f));
    const float e = 0.3f;
    // At a camber of 0.3 the low side sinks by 0.02 + 0.1 * 0.3093 = 0.0509, so its half-length b
    // grows to 0.1672 and the right edge is expected at (1.1672, 2.1047). The other side leaves
    // the ground 0.02 / sin(0.3) = 0.0677 from the centre, at y = 1.9323.
    const float dipB = 0.02f + w * std::tan(e);
    const float b = std::sqrt(r * r - (r - dipB) * (r - dipB));
    const float pi = 3.14159265f;
    const struct {
        const char* what;
        AllSkidsNode::Sample v;
        SbVec3f left, right;
    } cases[] = {
        {"no deflection: the point", values(r, r), {1, 2, 0}, {1, 2, 0}},
        {"negative deflection: the point", values(r, 0.35f), {1, 2, 0}, {1, 2, 0}},
        {"camber 0: the front corners of the patch", values(r, 0.28f), {1 + a, 2 - w, 0}, {1 + a, 2 + w, 0}},
        {"sliding sideways: the rear and front corners", values(r, 0.28f, 0, 0, 0, pi / 2), {1 + a, 2 - w, 0},
         {1 - a, 2 - w, 0}},
        {"camber lifts side A: the point where the tread leaves the ground",
         values(r, 0.28f, e),
         {1, 2 - 0.02f / std::sin(e), 0},
         {1 + b, 2 + w / std::cos(e), 0}},
    };
    for (const auto& c : cases) {
        const auto edges = AllSkidsNode::edgePoints(SbVec3f(1, 2, 0), 2 * w, c.v);
        expectNear(edges[0], c.left, std::string(c.what) + " left");
        expectNear(edges[1], c.right, std::string(c.what) + " right");
    }
    // Turned: the edges lie w across the direction of travel, each at a front or rear corner
    // (which of the two, rounding decides).
    const struct {
        const char* what;
        float heading, steer;
    } turned[] = {{"heading a quarter turn", pi / 2, 0}, {"heading and steering share it", pi / 4, pi / 4},
                  {"steering alone", 0, pi / 2}, {"backwards", pi, 0}};
    for (const auto& c : turned) {
        // Heading and steering count as one angle. For a heading of a quarter turn across is (-1,
        // 0, 0), so the left edge is expected at x = 1.1 and the right one at 0.9.
        const float angle = c.heading + c.steer;
        const SbVec3f along(std::cos(angle), std::sin(angle), 0), across(-std::sin(angle), std::cos(angle), 0);
        const auto edges = AllSkidsNode::edgePoints(SbVec3f(1, 2, 0), 2 * w, values(r, 0.28f, 0, c.heading, c.steer));
        EXPECT_NEAR((edges[0] - SbVec3f(1, 2, 0)).dot(across), -w, 1e-5f) << c.what;
        EXPECT_NEAR((edges[1] - SbVec3f(1, 2, 0)).dot(across), w, 1e-5f) << c.what;
        EXPECT_NEAR(std::fabs((edges[0] - SbVec3f(1, 2, 0)).dot(along)), a, 1e-5f) << c.what;
        EXPECT_NEAR(std::fabs((edges[1] - SbVec3f(1, 2, 0)).dot(along)), a, 1e-5f) << c.what;
    }
}

TEST_F(SkidMarks, ImpossibleValuesGiveNumbers)
{
    // These inputs strain the formulas: a loaded radius of -0.5 puts 0.09 - 0.25 under the root,
    // and a camber of a right angle makes the tangent huge and the cosine almost zero.
    const struct {
        const char* what;
        AllSkidsNode::Sample v;
    } cases[] = {
        {"deflection beyond the radius", values(0.3f, -0.1f)},
        {"deflection beyond the diameter", values(0.3f, -0.5f)},
        {"camber of a right angle", values(0.3f, 0.28f, 1.5707964f)},
        {"camber beyond it", values(0.3f, 0.28f, 2.5f)},
        {"zero radius", values(0.0f, -0.1f)},
    };
    for (const auto& c : cases) {
        const auto edges = AllSkidsNode::edgePoints(SbVec3f(1, 2, 0), 0.2f, c.v);
        // The length bound further down divides by the cosine of the camber, so near a right angle
        // it runs into millions and this check for finite numbers is the one that counts.
        for (const SbVec3f& edge : edges)
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::isfinite(edge[i])) << c.what;
        // The half-lengths stay within the tyre: no point further than the radius and the width.
        for (const SbVec3f& edge : edges)
            EXPECT_LE((edge - SbVec3f(1, 2, 0)).length(), 0.3f + 0.2f / std::fabs(std::cos(c.v.camber)) + 1e-4f)
                << c.what;
    }
    // The same samples in a node: a box of numbers.
    skids->addSkidPoint(1, 0, 0, 0, 0, SbVec3f(0, 0, 0), 0.2f, 1, 0.3f, -0.5f, 0, 0, 0, 0);
    skids->addSkidPoint(1, 0, 0, 0, 1, SbVec3f(5, 0, 0), 0.2f, 1, 0.3f, -0.1f, 0, 0, 0, 0);
    SoGetBoundingBoxAction box(SbViewportRegion(10, 10));
    box.apply(skids);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(box.getBoundingBox().getMin()[i]));
        EXPECT_TRUE(std::isfinite(box.getBoundingBox().getMax()[i]));
    }
}

TEST_F(SkidMarks, TheBox)
{
    SoGetBoundingBoxAction box(SbViewportRegion(10, 10));
    box.apply(skids);
    // Without samples the node still reports a tiny box, not an empty one.
    expectNear(box.getBoundingBox().getMin(), SbVec3f(0, 0, 0), "no tracks min");
    expectNear(box.getBoundingBox().getMax(), SbVec3f(0.003f, 0.003f, 0.003f), "no tracks max");
    EXPECT_TRUE(drawn(100).empty());

    // One sample draws nothing but counts for the box, whatever the time.
    skids->addSkidPoint(1, 0, 0, 0, 50, SbVec3f(100, 0, 0), 0.2f, 1, 0.3f, 0.28f, 0, 0, 0, 0);
    EXPECT_TRUE(drawn(100).empty());
    // Each apply starts from an empty box, so the tiny one from before does not enter this result.
    box.apply(skids);
    const float a = std::sqrt(0.09f - 0.28f * 0.28f);
    // Both edges of the single sample lie at x = 100.1077, so the box has no extent in x.
    expectNear(box.getBoundingBox().getMin(), SbVec3f(100 + a, -0.1f, 0), "one sample min");
    expectNear(box.getBoundingBox().getMax(), SbVec3f(100 + a, 0.1f, 0), "one sample max");
}

TEST_F(SkidMarks, TheTimeWindow)
{
    for (int t = 0; t <= 10; ++t)
        add(static_cast<float>(t));
    // A max of -1 leaves the window open. Segments count by their start: time 3 gives those from
    // 0, 1, 2 and 3. With a min of 1.5 the segment from 1 to 2 drops out, leaving starts 2, 3 and
    // 4. An offset of 10 makes time 12 count as 2, so the marks reach x = 20.
    const struct {
        const char* what;
        float offset, min, max, time;
        int segments;
        float reach;
    } cases[] = {
        // A segment starting exactly at the end is still drawn, cut to no length.
        {"no window: up to the time", 0, 0, -1, 3, 4, 30},
        {"between samples: cut there", 0, 0, -1, 2.5f, 3, 25},
        {"the window ends at 5", 0, 0, 5, 7, 6, 50},
        {"the window ends between samples", 0, 0, 4.25f, 7, 5, 42.5f},
        {"before the window's end", 0, 0, 5, 3.5f, 4, 35},
        {"the window starts at 2", 0, 2, -1, 4, 3, 40},
        {"the window starts between samples", 0, 1.5f, -1, 4, 3, 40},
        {"time below the start: nothing", 0, 2, -1, 1.5f, 0, NAN},
        {"shifted by 10", 10, 0, 5, 12, 3, 20},
        {"shifted, before its start", 10, 0, 5, 9, 0, NAN},
        {"past the samples", 0, 0, -1, 50, 10, 100},
    };
    for (const auto& c : cases) {
        skids->setTimeRange(c.offset, c.min, c.max);
        const auto segments = drawn(c.time);
        EXPECT_EQ(static_cast<int>(segments.size()), c.segments) << c.what;
        // The corners lie at the front of the patch, 0.1077 beyond the sample's x. When nothing is
        // drawn there is no reach to compare.
        if (c.segments > 0)
            EXPECT_NEAR(reach(c.time), c.reach + std::sqrt(0.09f - 0.28f * 0.28f), 1e-4f) << c.what;
    }
}

TEST_F(SkidMarks, OpacityAndLines)
{
    // The sample at 1 is clear, which removes the segments 0-1 and 1-2. Those from 2 and 3 remain,
    // with opacities 0.5 and 0.25.
    const float opacity[] = {1, 0, 0.5f, 0.25f, 0.75f};
    for (int t = 0; t < 5; ++t)
        add(static_cast<float>(t), opacity[t]);
    // Quad mode: segments with a clear end are skipped; each has its first sample's opacity.
    auto quads = drawn(10);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].alpha, 0.25f);
    EXPECT_NEAR(quads[0].corners[0][0], 20 + std::sqrt(0.09f - 0.28f * 0.28f), 1e-4f);

    // Line mode: opacity does not count, undeflected first samples do.
    skids->lineMode = 1;
    EXPECT_EQ(drawn(10).size(), 4u);
    skids->addSkidPoint(1, 0, 0, 0, 5, SbVec3f(50, 0, 0), 0.2f, 1, 0.3f, 0.3f, 0, 0, 0, 0);
    skids->addSkidPoint(1, 0, 0, 0, 6, SbVec3f(60, 0, 0), 0.2f, 1, 0.3f, 0.28f, 0, 0, 0, 0);
    // Six segments exist now. The one from 4 to 5 stays although its end is undeflected; only the
    // start decides.
    EXPECT_EQ(drawn(10).size(), 5u) << "the segment from 5 has an undeflected start";
    // An undeflected sample in quad mode: a quad of no area, still drawn.
    skids->lineMode = 0;
    const auto flat = drawn(10);
    // Back in quad mode the segments from 2, 3, 4 and 5 are drawn, so flat[3] is the one that
    // starts at the undeflected sample.
    ASSERT_EQ(flat.size(), 4u);
    expectNear(flat[3].corners[0], SbVec3f(50, 0, 0), "collapsed left");
    expectNear(flat[3].corners[1], SbVec3f(50, 0, 0), "collapsed right");
}

TEST_F(SkidMarks, SamplesAndTracks)
{
    skids->addSkidPoint(1, 0, 0, 0, 0, SbVec3f(0, 0, 0), 0.2f, 1, 1.5f, 0, 0, 0, 0, 0);
    // A loaded radius of 0 is not stored as given: with a free radius of 1.5 it becomes 1.4.
    EXPECT_FLOAT_EQ(skids->track(0).samples[0].loadedRadius, 1.4f);
    skids->addSkidPoint(1, 0, 1, 0, 0, SbVec3f(0, 3, 0), 0.2f, 1, 1.5f, 1.2f, 0, 0, 0, 0);
    skids->addSkidPoint(1, 0, 0, 0, 1, SbVec3f(10, 0, 0), 0.2f, 1, 1.5f, 1.3f, 0, 0, 0, 0);
    skids->addSkidPoint(2, 0, 0, 0, 0, SbVec3f(0, 9, 0), 0.2f, 1, 1.5f, 1.3f, 0, 0, 0, 0);
    // Four calls make three tracks, because the third repeats the first four numbers of the first
    // call and adds its sample to that track.
    ASSERT_EQ(skids->trackCount(), 3);
    // The newest track first.
    EXPECT_EQ(skids->track(0).vehicleId, 2);
    EXPECT_EQ(skids->track(1).side, 1);
    EXPECT_EQ(skids->track(2).samples.size(), 2u);
    EXPECT_FLOAT_EQ(skids->track(2).samples[1].loadedRadius, 1.3f);

    // A new width for the track: every sample's edges from it.
    skids->addSkidPoint(1, 0, 0, 0, 2, SbVec3f(20, 0, 0), 0.6f, 1, 1.5f, 1.3f, 0, 0, 0, 0);
    const auto segments = drawn(5);
    ASSERT_FALSE(segments.empty());
    // These corners belong to the sample at time 1, which was added with width 0.2. Finding half
    // of 0.6 here shows that the new width reaches older samples.
    EXPECT_NEAR(segments.back().corners[0][1], -0.3f, 1e-5f);
    EXPECT_NEAR(segments.back().corners[1][1], 0.3f, 1e-5f);

    // Chosen so that a leftover would show: with the offset of 3 still in force, time 1 would
    // count as -2 and nothing would be drawn.
    skids->setTimeRange(3, 1, 2);
    skids->clearSkids();
    EXPECT_EQ(skids->trackCount(), 0);
    EXPECT_FLOAT_EQ(skids->timeOffset(), 0);
    add(0);
    add(1);
    EXPECT_EQ(drawn(1).size(), 1u) << "the window back to none";
}

TEST_F(SkidMarks, SamplesOutOfOrderAreScanned)
{
    // Times that fall back (copied in from another node): every segment is looked at in order,
    // the first starting after the end stops the track.
    for (float t : {0.0f, 1.0f, 2.0f, 0.5f, 3.0f})
        add(t);
    // The segments from 0 and 1 are drawn, then the one starting at 2 ends the scan, so the one
    // from 0.5 is not reached although it starts before 1.5.
    EXPECT_EQ(drawn(1.5f).size(), 2u);
    EXPECT_EQ(drawn(10).size(), 4u);
}

TEST_F(SkidMarks, CopyingAVehiclesTracks)
{
    auto* source = new AllSkidsNode;
    source->ref();
    for (int t = 0; t <= 10; ++t) {
        source->addSkidPoint(7, 0, 0, 0, static_cast<float>(t), SbVec3f(t, 0, 0), 0.2f, 1, 0.3f, 0.28f, 0, 0, 0, 0);
        source->addSkidPoint(7, 1, 0, 0, static_cast<float>(t), SbVec3f(t, 2, 0), 0.2f, 1, 0.3f, 0.28f, 0, 0, 0, 0);
        source->addSkidPoint(8, 0, 0, 0, static_cast<float>(t), SbVec3f(t, 5, 0), 0.2f, 1, 0.3f, 0.28f, 0, 0, 0, 0);
    }
    source->setTimeRange(2, 0, -1);
    // The window is in shifted time: with the source's offset of 2, times 3 to 5 pick its samples
    // 1 to 3. The copies carry the shifted time, so the first has time 3 but still the point at x
    // = 1.
    skids->copyTrackSamples(source, 7, 3, 5);
    ASSERT_EQ(skids->trackCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const AllSkidsNode::Track& track = skids->track(i);
        EXPECT_EQ(track.vehicleId, 7);
        ASSERT_EQ(track.samples.size(), 3u) << "both ends of the window";
        EXPECT_FLOAT_EQ(track.samples[0].time, 3);
        EXPECT_FLOAT_EQ(track.samples[2].time, 5);
        EXPECT_FLOAT_EQ(track.samples[0].point[0], 1);
        EXPECT_FLOAT_EQ(track.width, 0.2f);
    }
    // A null source and a vehicle the source does not hold both add nothing.
    skids->copyTrackSamples(nullptr, 7, 0, 10);
    skids->copyTrackSamples(source, 9, 0, 10);
    EXPECT_EQ(skids->trackCount(), 2);
    source->unref();
}

TEST_F(SkidMarks, TheMarksAreNotPicked)
{
    add(0);
    add(1);
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(skids);
    SoRayPickAction pick(SbViewportRegion(100, 100));
    // The ray crosses z = 0 at x = 5, y = 0, in the middle of the mark, so it would hit if marks
    // could be picked. Collecting all hits makes the zero count cover more than the nearest one.
    pick.setRay(SbVec3f(5, 0, -10), SbVec3f(0, 0, 1));
    pick.setPickAll(TRUE);
    pick.apply(root);
    EXPECT_EQ(pick.getPickedPointList().getLength(), 0);
    // This deletes the separator and drops its reference to skids; the fixture's own reference
    // keeps the node until TearDown.
    root->unref();
}

} // namespace
