// The rules of the segment editors, without a display.
#include "editors/human/HumanSegmentRules.h"
#include "foundation/tests/TestLanguageTable.h"
#include "model/HumanNode.h"

#include <gtest/gtest.h>

namespace {

TEST(HumanSegmentRules, WeightAndMassThroughTheGravity)
{
    struct Case {
        double value, gravity, expected;
        bool refused;
    };
    // Weight from mass, then mass from weight (a gravity of 0 or less gives none).
    EXPECT_NEAR(weightOfMass(0.05, 386.4), 19.32, 1e-9);
    const Case cases[] = {{20, 386.4, 0.0517598, false}, {19.32, 386.4, 0.05, false}, {20, 0, 0, true}, {20, -1, 0, true}};
    for (const Case& c : cases) {
        double mass = -7;
        EXPECT_EQ(massOfWeight(c.value, c.gravity, mass), !c.refused) << c.gravity;
        if (!c.refused)
            EXPECT_NEAR(mass, c.expected, 1e-6) << c.value;
        else
            EXPECT_EQ(mass, -7) << "unchanged";
    }
}

TEST(HumanSegmentRules, TotalWeightIsTheGravityTimesTheFifteenMasses)
{
    HumanNode human(true, false);
    for (int s = 0; s < kHumanSegmentCount; ++s)
        human.segments[s].mass = 0.01f * float(s + 1);
    EXPECT_NEAR(totalWeight(human, 386.4), 386.4 * 1.2, 1e-3);
    HumanNode header(true, true);
    EXPECT_EQ(totalWeight(header, 386.4), 0);
}

TEST(HumanSegmentRules, EditorsReasonsAndCaptions)
{
    const std::pair<SegmentEditor, const char*> reasons[] = {
        {SegmentEditor::Inertia, "DirtyHumanInertia"},
        {SegmentEditor::Ellipsoids, "DirtyHumanEllipsoid"},
        {SegmentEditor::InjuryTolerance, "DirtyHumanInjuryTolerance"},
        {SegmentEditor::Joints, "DirtyHumanJoints"},
    };
    for (const auto& [editor, key] : reasons)
        EXPECT_STREQ(segmentEditorReasonKey(editor), key);
    EXPECT_EQ(segmentCaption(0), "Pelvis");
    EXPECT_EQ(segmentCaption(5), "Rt_Upper_Leg");
    EXPECT_EQ(segmentCaption(14), "Lt_Lower_Arm");
    EXPECT_EQ(segmentCaption(15), "");
    EXPECT_EQ(segmentCaption(-1), "");
    for (int j : {-1, 14, 15})
        EXPECT_FALSE(isJointNumber(j)) << j;
    for (int j : {0, 13})
        EXPECT_TRUE(isJointNumber(j)) << j;
}

TEST(SegmentInertiaRules, ShownStoredAndInTheRecordsOrder)
{
    TestLanguageTable table("Numeric\tSegMass\tfloat\tUNIT_NONE\t*\t0.001\t0.3\t0.0001\t1\t10.5f\n\t\"Mass\"\n"
                            "Numeric\tSegWeight\tfloat\tUNIT_NONE\t*\t0.4\t116\t0.04\t386\t10.2f\n\t\"Weight\"\n");
    (void)table;
    HuSegment segment;
    segment.mass = 0.05f;
    segment.inertia = Vector3(1, 2, 3);
    SegmentInertiaRules rules(segment, 386.4);
    EXPECT_NEAR(rules.weight(), 19.32, 1e-5);
    EXPECT_NEAR(rules.mass(), 0.05, 1e-7);
    // Unchanged: the same record.
    HuSegment same = segment;
    rules.storeInto(same);
    EXPECT_FLOAT_EQ(same.mass, 0.05f);
    EXPECT_FLOAT_EQ(same.inertia.x, 1);
    EXPECT_FLOAT_EQ(same.inertia.y, 2);
    EXPECT_FLOAT_EQ(same.inertia.z, 3);
    // Roll, pitch and yaw go to the record's first, second and third inertia.
    ASSERT_TRUE(rules.setWeight(20));
    EXPECT_NEAR(rules.mass(), 0.0517598, 1e-6);
    rules.setInertia(0, 4);
    rules.setInertia(1, 5);
    rules.setInertia(2, 6);
    rules.storeInto(same);
    EXPECT_NEAR(same.mass, 0.0517598, 1e-6);
    EXPECT_FLOAT_EQ(same.inertia.x, 4);
    EXPECT_FLOAT_EQ(same.inertia.y, 5);
    EXPECT_FLOAT_EQ(same.inertia.z, 6);
    // Without gravity the weight is refused and the mass stays.
    SegmentInertiaRules weightless(segment, 0);
    EXPECT_FALSE(weightless.setWeight(20));
    EXPECT_NEAR(weightless.mass(), 0.05, 1e-7);
}

}  // namespace
