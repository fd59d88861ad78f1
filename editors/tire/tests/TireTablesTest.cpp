// The tire tables per load and speed without windows: keys added, deleted and edited with their
// rows and columns, the refusals, damaged counts, and the points of the friction, lateral force
// and roll-off graphs against hand-worked values.
#include "editors/tire/TireTables.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace tiretablesrules {

// A curve marked by its stiffness, so a test can follow where it went.
void mark(VeFyTable& t)
{
    // The tens give the row and the units the column, both from 1: curves[1][2] is marked 23.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.curves[i][j].stiffness = static_cast<float>(10 * (i + 1) + (j + 1));
}

TEST(LoadSpeedTableTest, AddingALoadCopiesTheSelectedRowAndMovesTheOthersOn)
{
    VeFyVsSlipAngle t;
    mark(t);
    t.numLoads = 2;  // 100, 200
    // The lists work on the record they are made from, so the checks below read the edits directly
    // in t.
    FyTableLists lists = fyTableLists(t);
    // 50 sorts before 100 and takes row 0, but its curves come from the selected row 1. The rows
    // marked 10 and 20 become 20, 10, 20.
    const TableEdit edit = lists.add(TableKind::First, 50, 1);  // 200 selected
    ASSERT_TRUE(edit.done);
    EXPECT_EQ(edit.index, 0);
    EXPECT_EQ(t.numLoads, 3);
    EXPECT_EQ(t.loads[0], 50);
    EXPECT_EQ(t.loads[1], 100);
    EXPECT_EQ(t.loads[2], 200);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(t.curves[0][j].stiffness, 20 + j + 1) << "row 0 copies 200's row";
        EXPECT_EQ(t.curves[1][j].stiffness, 10 + j + 1) << "100's row moved on";
        EXPECT_EQ(t.curves[2][j].stiffness, 20 + j + 1) << "200's row moved on";
    }
    // A fourth load is refused and nothing changes.
    const VeFyVsSlipAngle before = t;
    const TableEdit fourth = lists.add(TableKind::First, 400, 0);
    EXPECT_FALSE(fourth.done);
    EXPECT_EQ(fourth.errorKey, "ErMorethan3");
    EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);
}

TEST(LoadSpeedTableTest, AddingASpeedBetweenTwoCopiesTheSelectedColumn)
{
    // The new record already has speed 0 as its first key. With 40 set as the second, 20 belongs
    // between them at index 1.
    VeTireFrictionData t;
    t.numSpeeds = 2;
    t.speeds[1] = 40;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.entries[i][j].muxPeak = static_cast<float>(i * 10 + j);
    FrictionLists lists = frictionLists(t);
    const TableEdit edit = lists.add(TableKind::Second, 20, 0);
    ASSERT_TRUE(edit.done);
    EXPECT_EQ(edit.index, 1);
    EXPECT_EQ(t.numSpeeds, 3);
    // The record has one load, yet the three rows are checked: a speed's column moves through the
    // whole table, including rows beyond numLoads.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.entries[i][0].muxPeak, i * 10);
        EXPECT_EQ(t.entries[i][1].muxPeak, i * 10) << "copy of the selected speed 0";
        EXPECT_EQ(t.entries[i][2].muxPeak, i * 10 + 1) << "speed 40 moved on";
    }
}

TEST(LoadSpeedTableTest, AnEqualKeyIsRefusedWhenAddedOrEdited)
{
    VeFyVsSlipAngle t;
    t.numLoads = 2;
    FyTableLists lists = fyTableLists(t);
    // The table has room for a third load, so this refusal comes from the equal key and not from
    // the count.
    EXPECT_EQ(lists.add(TableKind::First, 200, 0).errorKey, "ErTireValueExists");
    EXPECT_EQ(t.numLoads, 2);
    EXPECT_EQ(lists.edit(TableKind::First, 0, 200).errorKey, "ErTireValueExists");
    // A refused edit must leave the old key in place.
    EXPECT_EQ(t.loads[0], 100);
    // Editing a key to its own value is no clash.
    EXPECT_TRUE(lists.edit(TableKind::First, 0, 100).done);
    // The dialogs compare keys as shown.
    const SameKey shownEqual = [](float a, float b) { return std::fabs(a - b) < 0.05f; };
    EXPECT_EQ(lists.add(TableKind::First, 200.01f, 0, shownEqual).errorKey, "ErTireValueExists");
}

TEST(LoadSpeedTableTest, DeletingTheMiddleSpeedMovesTheThirdBackAndZeroesTheFreedColumn)
{
    VeTireFrictionData t;
    t.numSpeeds = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.entries[i][j].muSlide = static_cast<float>(i * 10 + j + 1);
    FrictionLists lists = frictionLists(t);
    const TableEdit edit = lists.remove(TableKind::Second, 1);
    ASSERT_TRUE(edit.done);
    EXPECT_EQ(edit.index, 1) << "the value that moved into its place";
    EXPECT_EQ(t.numSpeeds, 2);
    EXPECT_EQ(t.speeds[1], 40);
    EXPECT_EQ(t.speeds[2], 0);
    // Written out with zeros because a default entry is not empty: it starts with usable friction
    // values, which a freed column must not get.
    const VeTireFrictionEntry zero{0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.entries[i][1].muSlide, i * 10 + 3);
        EXPECT_EQ(std::memcmp(&t.entries[i][2], &zero, sizeof zero), 0);
    }
    // Deleting the last selects the one before it.
    EXPECT_EQ(lists.remove(TableKind::Second, 1).index, 0);
}

TEST(LoadSpeedTableTest, DeleteRefusals)
{
    VeTireFrictionData t;  // one load, one speed
    FrictionLists lists = frictionLists(t);
    // With one load and one speed left the refusal carries a message key. With a second speed, as
    // set below, the single load is still kept, but the error key is empty, so a caller must look
    // at done and not at the key alone.
    const TableEdit both = lists.remove(TableKind::First, 0);
    EXPECT_FALSE(both.done);
    EXPECT_EQ(both.errorKey, "ErDelLoadSp");
    t.numSpeeds = 2;
    const TableEdit single = lists.remove(TableKind::First, 0);
    EXPECT_FALSE(single.done) << "a list of one keeps it";
    EXPECT_TRUE(single.errorKey.empty());
    EXPECT_EQ(t.numLoads, 1);

    VeSlipVsRollOff r;
    // The roll-off table names slips and slip angles, so the same refusal has its own key.
    EXPECT_EQ(rollOffLists(r).remove(TableKind::Second, 0).errorKey, "ErDelLSoSA");
}

TEST(LoadSpeedTableTest, EditingALoadMovesItsCurvesWithIt)
{
    VeFyVsSlipAngle t;
    mark(t);
    t.numLoads = 3;  // 100, 200, 300
    FyTableLists lists = fyTableLists(t);
    // 250 sorts between 200 and 300, so the edited load goes from index 0 to index 1. Its row has
    // to move too, otherwise 250 would take over the curves of 200.
    const TableEdit edit = lists.edit(TableKind::First, 0, 250);
    ASSERT_TRUE(edit.done);
    EXPECT_EQ(edit.index, 1);
    EXPECT_EQ(t.loads[0], 200);
    EXPECT_EQ(t.loads[1], 250);
    EXPECT_EQ(t.loads[2], 300);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(t.curves[0][j].stiffness, 20 + j + 1);
        EXPECT_EQ(t.curves[1][j].stiffness, 10 + j + 1) << "100's curves follow it";
        EXPECT_EQ(t.curves[2][j].stiffness, 30 + j + 1);
    }
}

TEST(LoadSpeedTableTest, RollOffTakesSixKeysAndRefusesTheSeventh)
{
    VeSlipVsRollOff r;
    RollOffLists lists = rollOffLists(r);
    rollOffEntry(r, 0, 0) = {0.5f, 0.25f};
    // Each add selects the column made just before it, so the values of the first column are
    // handed on until the six columns hold them.
    for (int i = 1; i < 6; ++i)
        ASSERT_TRUE(lists.add(TableKind::Second, static_cast<float>(2 * i), i - 1).done);
    EXPECT_EQ(r.numSlipAngles, 6);
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(r.entries[0][j][0], 0.5f);
    EXPECT_EQ(lists.add(TableKind::Second, 20, 0).errorKey, "ErMorethan6");
    // A slip angle below all others: item 0, a copy of the selected column, the others on.
    lists.remove(TableKind::Second, 5);
    rollOffEntry(r, 0, 2) = {0.7f, 0.6f};
    const TableEdit edit = lists.add(TableKind::Second, -1, 2);
    EXPECT_EQ(edit.index, 0);
    EXPECT_EQ(r.entries[0][0][0], 0.7f);
    // The selected column 2 was copied to the front and then stands at index 3 itself, one place
    // on.
    EXPECT_EQ(r.entries[0][3][1], 0.6f);
    EXPECT_EQ(r.extraValue, 1.0f) << "the kept factor is not touched";
}

TEST(LoadSpeedTableTest, DamagedCountsAreHeldInsideTheRecord)
{
    // Loads and speeds are held within 1 to 3, the points of a curve within 0 to 9: 4, -2, 9
    // becomes 3, 1, 9. The result tells whether anything had to be changed.
    struct Case {
        int32_t loads, speeds, points;
        bool changed;
        int32_t loadsAfter, speedsAfter, pointsAfter;
    } cases[] = {
        {1, 1, 9, false, 1, 1, 9}, {0, 3, 0, true, 1, 3, 0}, {4, -2, 9, true, 3, 1, 9},
        {2, 2, 10, true, 2, 2, 9}, {3, 3, -1, true, 3, 3, 0},
    };
    for (const Case& c : cases) {
        VeFyVsCamberAngle t;
        t.numLoads = c.loads;
        t.numSpeeds = c.speeds;
        // The last curve lies outside the counts in some cases, such as 2 loads and 2 speeds, and
        // its 10 points must still be cut to 9.
        t.curves[2][2].numPoints = c.points;
        EXPECT_EQ(clampTableCounts(t), c.changed) << c.loads << " " << c.speeds << " " << c.points;
        EXPECT_EQ(t.numLoads, c.loadsAfter);
        EXPECT_EQ(t.numSpeeds, c.speedsAfter);
        EXPECT_EQ(t.curves[2][2].numPoints, c.pointsAfter);
    }
    // This table is larger, so its two counts are held within 1 to 6.
    VeSlipVsRollOff r;
    r.numLongSlips = 7;
    r.numSlipAngles = 0;
    EXPECT_TRUE(clampTableCounts(r));
    EXPECT_EQ(r.numLongSlips, 6);
    EXPECT_EQ(r.numSlipAngles, 1);
    VeTireFrictionData f;
    EXPECT_FALSE(clampTableCounts(f));
}

// Compares just the points listed, so a case can leave out those that add nothing. The first of
// each pair is the index in the curve.
void expectCurve(const std::array<CurvePoint, 10>& curve, const std::vector<std::pair<int, CurvePoint>>& expected)
{
    for (const auto& e : expected) {
        EXPECT_NEAR(curve[static_cast<size_t>(e.first)].x, e.second.x, 1e-5) << "point " << e.first;
        EXPECT_NEAR(curve[static_cast<size_t>(e.first)].y, e.second.y, 1e-5) << "point " << e.first;
    }
}

TEST(FrictionCurveTest, TenPointsAgainstHandValues)
{
    const VeTireFrictionEntry defaults;
    expectCurve(frictionCurve(defaults, 1.0f, 100),
                {{0, {0, 0}},
                 {1, {0.0031667f, 0.158333f}},
                 {2, {0.0063333f, 0.316667f}},
                 {3, {0.0095f, 0.475f}},
                 {4, {0.0563333f, 0.633333f}},
                 {5, {0.1031667f, 0.95f}},
                 {6, {0.15f, 0.95f}},
                 {7, {0.4333333f, 0.8666667f}},
                 {8, {0.7166667f, 0.7833333f}},
                 {9, {1.0f, 0.7f}}});
    // Worked with load 200: point 3 lies at half the peak, y = 0.45, and x3 = 0.45 * 200 / 5000 =
    // 0.018. Points 1 and 2 divide the way there into thirds. Points 4 and 5 divide the way from
    // 0.018 to the peak slip 0.2, and points 7 and 8 the way on to slip 1, where the sliding value
    // 0.6 holds.
    const VeTireFrictionEntry e{0.9f, 0.9f, 0.6f, 0.2f, 5000};
    const auto curve = frictionCurve(e, 1.0f, 200);
    expectCurve(curve, {{1, {0.006f, 0.15f}},
                        {3, {0.018f, 0.45f}},
                        {4, {0.0786667f, 0.6f}},
                        {5, {0.1393333f, 0.9f}},
                        {6, {0.2f, 0.9f}},
                        {7, {0.4666667f, 0.8f}},
                        {9, {1.0f, 0.6f}}});
    // An in-use factor of 0.5 halves every y; the points up to x3 move in with it.
    const auto half = frictionCurve(e, 0.5f, 200);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(half[i].y, curve[i].y / 2, 1e-6) << i;
    EXPECT_NEAR(half[3].x, curve[3].x / 2, 1e-6);
    // The slip at the peak is a value of the entry and does not depend on the in-use factor.
    EXPECT_EQ(half[6].x, curve[6].x);
}

TEST(FrictionCurveTest, DegenerateDataDrawOnlyFinitePoints)
{
    // The third case makes x3 = 0.45 * 200 / 5000 = 0.018 equal to the slip at the peak, so the
    // stretch between them has no length.
    const struct {
        VeTireFrictionEntry entry;
        float load;
    } cases[] = {
        {{0.9f, 0.9f, 0.6f, 0.2f, 0}, 200},      // K = 0
        {{0.9f, 0.9f, 0.6f, 0.2f, 5000}, 0},     // load 0
        {{0.9f, 0.9f, 0.6f, 0.018f, 5000}, 200}  // slip at peak equal to x3
    };
    for (const auto& c : cases) {
        const auto curve = frictionCurve(c.entry, 1.0f, c.load);
        const std::vector<CurvePoint> all(curve.begin(), curve.end());
        const std::vector<CurvePoint> kept = finitePoints(all);
        // Each case must lose at least one point, or it would not test the filter, and must keep
        // two, the fewest that make a line.
        EXPECT_LT(kept.size(), all.size());
        EXPECT_GE(kept.size(), 2u);
        for (const CurvePoint& p : kept)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(LateralForceGraphTest, OriginFirstForAPositiveFirstAngleAndForcesScaled)
{
    // An origin is put in front when the first angle is above 0 and not doubled when the data
    // already start there. A single point at angle 0 gives no graph, since one point makes no
    // line. The factor scales the force alone: 180 * 0.5 = 90.
    const struct {
        std::vector<CurvePoint> points;
        float inUse;
        std::vector<CurvePoint> expected;
    } cases[] = {
        {{{1, 100}, {2, 180}}, 1.0f, {{0, 0}, {1, 100}, {2, 180}}},
        {{{0, 0}, {2, 180}}, 0.5f, {{0, 0}, {2, 90}}},
        {{{0, 50}}, 1.0f, {}},
        {{}, 1.0f, {}},
        {{{3, 40}}, 1.0f, {{0, 0}, {3, 40}}},
    };
    for (const auto& c : cases) {
        const auto graph = lateralForceGraph(c.points, c.inUse);
        // An ASSERT, because the loop below indexes both lists by the size of the graph.
        ASSERT_EQ(graph.size(), c.expected.size());
        for (size_t i = 0; i < graph.size(); ++i) {
            EXPECT_FLOAT_EQ(graph[i].x, c.expected[i].x);
            EXPECT_FLOAT_EQ(graph[i].y, c.expected[i].y);
        }
    }
}

TEST(RollOffLinesTest, TwoSlipsGiveALongLineAndALateralOneInThreeDimensions)
{
    VeSlipVsRollOff r;
    EXPECT_TRUE(rollOffLines(r, 0, true).longitudinal.empty()) << "one slip: nothing drawn";
    r.numLongSlips = 2;  // 0.1, 0.2
    // The indexes are slip, slip angle, and then which of the two factors; 0 is the one drawn
    // against slip in the longitudinal line.
    r.entries[0][0][0] = 1.0f;
    r.entries[1][0][0] = 0.8f;
    const RollOffLines three = rollOffLines(r, 0, true);
    ASSERT_EQ(three.longitudinal.size(), 2u);
    EXPECT_FLOAT_EQ(three.longitudinal[1].x, 0.2f);
    EXPECT_FLOAT_EQ(three.longitudinal[1].y, 0.8f);
    EXPECT_EQ(three.lateral.size(), 2u);
    // The same data without the third dimension leave the lateral line out.
    EXPECT_TRUE(rollOffLines(r, 0, false).lateral.empty());
}

}  // namespace tiretablesrules
