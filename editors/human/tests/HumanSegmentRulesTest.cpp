// The rules of the segment editors, without a display.
#include "editors/human/HumanSegmentRules.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/tests/TestLanguageTable.h"
#include "platform/tests/TempDir.h"
#include "model/HumanNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Checks the arithmetic and bookkeeping behind the segment editors with plain records and no
// widgets. The rules objects are built from a segment or from a joint list with its joints, edited
// through their setters, and looked at again after storeInto writes them to a record. Limits and
// units come from language tables built inside each test that needs them, so those tables are set
// up before the rules or conversions that follow. Refused input is tested as closely as accepted
// input: a refusal has to leave the old value in place.
TEST(HumanSegmentRules, WeightAndMassThroughTheGravity)
{
    struct Case {
        double value, gravity, expected;
        bool refused;
    };
    // Weight from mass, then mass from weight (a gravity of 0 or less gives none).
    EXPECT_NEAR(weightOfMass(0.05, 386.4), 19.32, 1e-9);
    // Mass is weight over gravity: 20 / 386.4 = 0.0517598. Zero would divide by zero and -1 would
    // give a negative mass, so both are refused.
    const Case cases[] = {{20, 386.4, 0.0517598, false}, {19.32, 386.4, 0.05, false}, {20, 0, 0, true}, {20, -1, 0, true}};
    for (const Case& c : cases) {
        // A marker that no accepted case yields, so a write to the output during a refusal shows
        // up.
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
    // The masses run from 0.01 to 0.15 and add up to 0.01 * 120 = 1.2. As they all differ, leaving
    // out one segment or counting another in its place changes the sum.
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
    // Segment numbers end at 14; a number on either side gives an empty caption, not a read
    // outside the names.
    EXPECT_EQ(segmentCaption(15), "");
    EXPECT_EQ(segmentCaption(-1), "");
    // There is one joint number fewer than there are segments: 14 is a segment but not a joint.
    for (int j : {-1, 14, 15})
        EXPECT_FALSE(isJointNumber(j)) << j;
    for (int j : {0, 13})
        EXPECT_TRUE(isJointNumber(j)) << j;
}

TEST(SegmentInertiaRules, ShownStoredAndInTheRecordsOrder)
{
    // The table is a named object so that it lives to the end of the test; a temporary would be
    // gone before the rules are built.
    TestLanguageTable table("Numeric\tSegMass\tfloat\tUNIT_NONE\t*\t0.001\t0.3\t0.0001\t1\t10.5f\n\t\"Mass\"\n"
                            "Numeric\tSegWeight\tfloat\tUNIT_NONE\t*\t0.4\t116\t0.04\t386\t10.2f\n\t\"Weight\"\n");
    (void)table;
    HuSegment segment;
    segment.mass = 0.05f;
    segment.inertia = Vector3(1, 2, 3);
    SegmentInertiaRules rules(segment, 386.4);
    // The tolerance is wider than for the plain functions because the record holds a float: 0.05f
    // is off by about 7e-10, which times 386.4 is already about 3e-7.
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
    // Three different values, so that two swapped axes cannot pass.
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

// A segment with the hip (joint 4) and the knee (joint 5), the knee shown first.
HuJointList hipAndKnee()
{
    HuJointList list;
    list.count = 2;
    // An index into the entries, not a joint number: 1 picks the entry that holds joint 5.
    list.currentIndex = 1;
    list.entry[0].joint = 4;
    list.entry[0].position = Vector3(0, 0, -8);
    list.entry[1].joint = 5;
    list.entry[1].position = Vector3(0.5f, 0, 9);
    return list;
}

TEST(SegmentJointRules, EntriesChosenTypedAndStored)
{
    TestLanguageTable table("Coord3\tJointCoord\tfloat\tUNIT_LENGTH\tin\t10.2f\n\t\"Coordinates\"\n"
                            "\t-30\t30\t-100\t100\ti\n\t-30\t30\t-100\t100\tj\n\t-30\t30\t-100\t100\tk\n");
    (void)table;
    HuJoint joints[kHumanJointCount];
    // The joints are indexed by joint number, so this marks the knee; the mark has to come back
    // out of storeInto at the same index.
    joints[5].jointType = 1;
    SegmentJointRules rules(hipAndKnee(), joints);
    EXPECT_EQ(rules.count(), 2);
    EXPECT_EQ(rules.current(), 1);
    EXPECT_EQ(rules.currentJoint(), 5);
    EXPECT_DOUBLE_EQ(rules.shownPosition(0), 0.5);
    EXPECT_DOUBLE_EQ(rules.shownPosition(2), 9);
    // A position typed for the knee stays with it when the hip is chosen.
    rules.setShownPosition({1, 2, 3});
    rules.choose(0);
    EXPECT_EQ(rules.currentJoint(), 4);
    // Still the hip's own -8, not the 3 just typed: the edit went to the entry that was current at
    // the time.
    EXPECT_DOUBLE_EQ(rules.shownPosition(2), -8);
    // An entry outside the list is not chosen.
    rules.choose(2);
    EXPECT_EQ(rules.current(), 0);
    // Fresh targets, so the positions and the joint type checked below must have been carried over
    // by the rules.
    HuJointList stored;
    HuJoint storedJoints[kHumanJointCount];
    rules.storeInto(stored, storedJoints);
    EXPECT_EQ(stored.currentIndex, 0);  // the next opening starts on the entry chosen last
    EXPECT_FLOAT_EQ(stored.entry[1].position.x, 1);
    EXPECT_FLOAT_EQ(stored.entry[1].position.z, 3);
    EXPECT_FLOAT_EQ(stored.entry[0].position.z, -8);
    EXPECT_EQ(storedJoints[5].jointType, 1);
}

TEST(SegmentJointRules, AnEmptyListOrAnUnknownJointStoresNothingWrong)
{
    HuJoint joints[kHumanJointCount];
    // Empty: no entry takes the coordinates.
    HuJointList empty;
    // The array slot exists even when the count says it is unused. The 7s show that typing writes
    // nothing there, and the 0 shown below that it is not read either.
    empty.entry[0].position = Vector3(7, 7, 7);
    SegmentJointRules none(empty, joints);
    EXPECT_EQ(none.current(), -1);
    EXPECT_FALSE(none.canEditProperties());
    none.setShownPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(none.list().entry[0].position.x, 7);
    EXPECT_EQ(none.shownPosition(0), 0);
    // Joint numbers 14 and above (or below 0) name no joint: no properties to edit.
    for (int32_t bad : {14, 15, -1}) {
        HuJointList list = hipAndKnee();
        // Entry 1 is the current one, so the bad number reaches currentJoint, which answers -1
        // even for 14 and 15.
        list.entry[1].joint = bad;
        SegmentJointRules rules(list, joints);
        EXPECT_FALSE(rules.entryNamesJoint(1)) << bad;
        EXPECT_FALSE(rules.canEditProperties()) << bad;
        EXPECT_EQ(rules.currentJoint(), -1) << bad;
        EXPECT_EQ(jointItemKey(bad), "") << bad;
        // The hip in the same list can still be edited: the refusal belongs to the entry, not to
        // the list.
        rules.choose(0);
        EXPECT_TRUE(rules.canEditProperties());
    }
    EXPECT_EQ(jointItemKey(0), "HumanJoint0");
    EXPECT_EQ(jointItemKey(13), "HumanJoint13");
    // A damaged count is kept within the list's four entries.
    HuJointList damaged = hipAndKnee();
    // 9 is cut to 4; index 7 lies beyond that and falls back to the first entry, not to the last.
    damaged.count = 9;
    damaged.currentIndex = 7;
    SegmentJointRules clipped(damaged, joints);
    EXPECT_EQ(clipped.count(), 4);
    EXPECT_EQ(clipped.current(), 0);
}

TEST(JointPropertyRows, InTheRecordsOrderStoredPerRadianShownPerDegree)
{
    HuJoint joint;
    const Vector3* rows[kJointPropertyRows] = {
        &joint.angleMax,         &joint.angleMin,        &joint.stopElastMax,     &joint.stopElastMin,
        &joint.energyDissip,     &joint.linearElasticCoeff, &joint.quadElasticCoeff, &joint.cubicElasticCoeff,
        &joint.dampingConst,     &joint.fullDampingVel,  &joint.tolAngleMax,      &joint.tolAngleMin};
    // Addresses are compared, not values, so each row must be the very field of this joint and
    // edits through it reach the record.
    for (int row = 0; row < kJointPropertyRows; ++row)
        EXPECT_EQ(&jointPropertyRow(joint, row), rows[row]) << jointPropertyKey(row);

    testsupport::ShippedLanguage language;
    TempDir dir;
    {
        // The inner block closes the stream, so the text is on disk before loadUnitsFile reads it.
        std::ofstream units(dir.file("units.us"));
        units << "UNIT_TORSIONAL_STIFFNESS\tin*lb/deg\nUNIT_TORSIONAL_DAMPING\tin*lb*sec/deg\n"
                 "UNIT_TORSIONAL_STIFFNESS_QUADRATIC\tin*lb/deg2\nUNIT_TORSIONAL_STIFFNESS_CUBIC\tin*lb/deg3\n";
    }
    ASSERT_TRUE(language.table.loadUnitsFile(dir.file("units.us")));
    language.table.computeConversionFactors();
    struct Case {
        const char* key;
        const char* programUnit;
        double shown, stored;
    };
    // Angles are multiplied by pi/180: 10 becomes 0.174533. A coefficient per degree grows by
    // 180/pi = 57.2958 for each power of the angle: 10 becomes 572.958, then 32828.06 when squared
    // and 1880910 when cubed. The unitless 0.5 stays as it is.
    const Case cases[] = {
        {"JointAngleMax", "rad", 10, 0.174533},
        {"TolJointAngleMin", "rad", -10, -0.174533},
        {"JointStopElastMax", "in*lb/rad", 10, 572.958},
        {"LinearElasticCoeff", "in*lb/rad", 10, 572.958},
        {"QuadElasticCoeff", "in*lb/rad2", 10, 32828.06},
        {"CubicElasticCoeff", "in*lb/rad3", 10, 1880910},
        {"DampingConst", "in*lb*sec/rad", 10, 572.958},
        {"FullDampingVel", "rad/sec", 10, 0.174533},
        {"JointEnergyDissip", "*", 0.5, 0.5},
    };
    for (const Case& c : cases) {
        const ResourceNode* e = language.table.findNode(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->kind, ResourceKind::Coord3) << c.key;
        EXPECT_EQ(language.table.programUnitName(e->unitType), c.programUnit) << c.key;
        // The tolerance is relative because the results run from 0.17 to 1.9 million; fabs keeps
        // it positive for the negative angle.
        EXPECT_NEAR(e->convert(static_cast<float>(c.shown), 0), c.stored, std::fabs(c.stored) * 1e-5) << c.key;
    }
    // The generated humans' values lie in the typical ranges (no warning on OK without edits).
    const ResourceNode* stop = language.table.findNode("JointStopElastMax");
    EXPECT_LE(stop->limits[0].typicalMin, 114591.56f);
    EXPECT_GE(stop->limits[0].typicalMax, 114591.56f);
}

}  // namespace
