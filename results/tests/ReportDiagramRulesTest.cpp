// The rules of the report windows without widgets: the text report's scroll arithmetic, the
// key-results rows, CG corrections, columns and return place, and the geometry and scenes of the
// damage-profile and momentum diagrams.
#include "calc/records/ResultRecords.h"
#include "results/DamageProfileDiagram.h"
#include "results/KeyResultsRules.h"
#include "results/MomentumDiagram.h"
#include "results/ReportScroll.h"
#include "results/tests/ResultsTestSupport.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// ---- text report scrolling

TEST(ReportScroll, BarSetUpForVisibleAndTextSizes)
{
    // The first three numbers describe the new and old sizes, then come the content's position and
    // the bar's own position. A wanted page of 0 means the bar is off, which is what the check of
    // enabled() ties together.
    struct Case {
        const char* what;
        int visible, text, page, position, barPosition;
        int wantPage, wantPosition, wantMaximum, wantDelta;
    };
    // A kept place scales with the page: 400 * 100 / 200 = 200, and 300 * 400 / 200 = 600. In the
    // limited case 380 * 600 / 200 = 1140 is cut to 1000 - 600 - 1 = 399. The maximum is text - 1,
    // and delta is the old bar position minus the new position, so 380 - 399 gives -19.
    const Case cases[] = {
        {"text fits: bar off at 0", 400, 300, 0, 0, 0, 0, 0, 0, 0},
        {"text fits after being scrolled: content moves back", 400, 300, 200, 90, 90, 0, 0, 0, 90},
        {"equal sizes fit", 300, 300, 0, 0, 0, 0, 0, 0, 0},
        {"first set-up of a longer text", 200, 1000, 0, 0, 0, 200, 0, 999, 0},
        {"shrinking keeps the relative place", 100, 1000, 200, 400, 400, 100, 200, 999, 200},
        {"growing keeps the relative place", 400, 2000, 200, 300, 300, 400, 600, 1999, -300},
        {"limited to text - visible - 1", 600, 1000, 200, 380, 380, 600, 399, 999, -19},
        {"position without a page stays", 200, 1000, 0, 120, 120, 200, 120, 999, 0},
    };
    for (const Case& c : cases) {
        const ReportScrollBar bar = setupReportScrollBar(c.visible, c.text, c.page, c.position, c.barPosition);
        EXPECT_EQ(bar.page, c.wantPage) << c.what;
        EXPECT_EQ(bar.position, c.wantPosition) << c.what;
        EXPECT_EQ(bar.maximum, c.wantMaximum) << c.what;
        EXPECT_EQ(bar.delta, c.wantDelta) << c.what;
        EXPECT_EQ(bar.enabled(), c.wantPage > 0) << c.what;
    }
}

TEST(ReportScroll, StepsAreClampedToTheText)
{
    // The wanted number is the signed change of the position, not the new position. The cases give
    // a track value just for the two thumb codes and pass 0 for the rest.
    struct Case {
        const char* what;
        ReportScrollCode code;
        int position, page, text, track;
        int want;
    };
    using C = ReportScrollCode;
    // A line is 60 pixels and a page is the page size. The change is cut so that the position
    // stays between 0 and text - page, here 800: from 770 a line down moves 30, from 700 a page
    // down moves 100. A thumb code gives the limited track value minus the position, 450 - 100 =
    // 350. With page 0 the bar is off and the change is 0.
    const Case cases[] = {
        {"line down", C::LineDown, 0, 200, 1000, 0, 60},
        {"line up at the top", C::LineUp, 0, 200, 1000, 0, 0},
        {"line up near the top", C::LineUp, 40, 200, 1000, 0, -40},
        {"line down near the end", C::LineDown, 770, 200, 1000, 0, 30},
        {"line down at the end", C::LineDown, 800, 200, 1000, 0, 0},
        {"page down", C::PageDown, 100, 200, 1000, 0, 200},
        {"page up", C::PageUp, 300, 200, 1000, 0, -200},
        {"page down past the end", C::PageDown, 700, 200, 1000, 0, 100},
        {"thumb track", C::ThumbTrack, 100, 200, 1000, 450, 350},
        {"thumb position back", C::ThumbPosition, 500, 200, 1000, 20, -480},
        {"thumb beyond the end", C::ThumbTrack, 0, 200, 1000, 999, 800},
        {"other codes do nothing", C::Other, 100, 200, 1000, 0, 0},
        {"a bar that is not needed does not move", C::LineDown, 0, 0, 150, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportScrollDelta(c.code, c.position, c.page, c.text, c.track), c.want) << c.what;
}

TEST(ReportScroll, WheelSteps)
{
    struct Case {
        int lines, delta;
        bool pages, up;
        int steps;
    };
    // Steps grow with both the notches and the lines: 6 lines are two steps a notch, and -240 is
    // two notches, so 4 steps. Results below one are raised to one. A line count of -1 is the
    // system's setting for scrolling by pages, and there -240 still gives a single step.
    const Case cases[] = {
        {3, 120, false, true, 1},    // one notch, the default three lines: one 60-pixel step
        {3, -120, false, false, 1},  //
        {3, 60, false, true, 1},     // half a notch still one step
        {3, 360, false, true, 3},    //
        {6, -240, false, false, 4},  //
        {1, 120, false, true, 1},    // fewer lines than three: still one step
        {-1, 120, true, true, 1},    // page scrolling
        {-1, -240, true, false, 1},  //
        {3, 0, false, false, 1},     // delta 0 counts as down
    };
    for (const Case& c : cases) {
        const ReportWheelSteps s = reportWheelSteps(c.lines, c.delta);
        EXPECT_EQ(s.pages, c.pages) << c.lines << " " << c.delta;
        EXPECT_EQ(s.up, c.up) << c.lines << " " << c.delta;
        EXPECT_EQ(s.steps, c.steps) << c.lines << " " << c.delta;
    }
}

// ---- key results

std::string rowsText(const std::vector<KeyResultsRow>& rows)
{
    // The rows become one short string so that a test compares kinds, numbers and order at once.
    // Groups and variables carry their number, and an empty row is a dot.
    std::string text;
    for (const KeyResultsRow& row : rows) {
        // There is no default branch: a new kind of row would leave no mark in the text until it
        // gets a case here, and the comparisons would not see it.
        switch (row.kind) {
        case KeyResultsRow::Kind::Header: text += "H "; break;
        case KeyResultsRow::Kind::Group: text += "G" + std::to_string(row.group) + " "; break;
        case KeyResultsRow::Kind::Variable: text += "v" + std::to_string(row.variable) + " "; break;
        case KeyResultsRow::Kind::Empty: text += ". "; break;
        }
    }
    return text;
}

TEST(KeyResultsRules, RowsOfGroupedLists)
{
    // The place of an entry in groups is the variable's number, its value is the variable's group,
    // and want is in the form rowsText writes.
    struct Case {
        std::vector<int> groups;
        const char* want;
    };
    // A group row appears whenever the group differs from that of the variable before, so {0, 4,
    // 0} shows G0 twice and the list is not sorted. Empty rows fill up to ten rows below the
    // header: two groups with four variables make six rows and leave four empty. Eleven variables
    // with their group row make twelve, so nothing is added.
    const Case cases[] = {
        {{}, "H . . . . . . . . . . "},
        {{0, 0, 0}, "H G0 v0 v1 v2 . . . . . . "},
        {{0, 4, 0}, "H G0 v0 G4 v1 G0 v2 . . . . "},
        {{2, 2, 5, 5}, "H G2 v0 v1 G5 v2 v3 . . . . "},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "H G0 v0 v1 v2 v3 v4 v5 v6 v7 v8 v9 v10 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsText(keyResultsRows(c.groups)), c.want);
    // Row numbers count the header as row 0 and include the group rows: H is 0, G0 is 1, v0 is 2,
    // G4 is 3, v1 is 4, G0 is 5 and v2 is 6.
    EXPECT_EQ(keyResultsVariableRows(keyResultsRows({0, 4, 0})), (std::vector<int> {2, 4, 6}));
}

TEST(KeyResultsRules, ReconstructionRowsAndValues)
{
    int32_t flags[16] = {};
    EXPECT_TRUE(reconResultRows(flags).empty());
    flags[0] = 1;
    flags[5] = 1;
    // A flag counts as set when it is not zero, so 7 selects its row just as 1 does.
    flags[15] = 7;
    EXPECT_EQ(reconResultRows(flags), (std::vector<int> {0, 5, 15}));
    // Flags, label keys and values share one index. If the key table were reordered alone, a label
    // would stand beside another quantity's value.
    EXPECT_STREQ(kReconKeyResultKeys[0], "VehKeyResVinit");
    EXPECT_STREQ(kReconKeyResultKeys[5], "VehKeyResDeltaV");
    EXPECT_STREQ(kReconKeyResultKeys[15], "VehKeyResNumWarn");

    // Value i lies at byte 4 + 4 i of the record.
    RPT_RECON_KEY_RESULTS_DATA record;
    // The values are written as raw bytes instead of through members, so the test also fails when
    // the layout of the record shifts.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
    for (int i = 0; i < 15; ++i) {
        const float v = 10.0f * float(i + 1);
        std::memcpy(bytes + 4 + 4 * i, &v, 4);
    }
    // The warning count is an integer that follows value 14, which fills bytes 60 to 63. It has to
    // be converted to float, not copied as bits: the bits of integer 3 read as a float would be
    // about 4e-45.
    const int32_t warnings = 3;
    std::memcpy(bytes + 64, &warnings, 4);
    for (int i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ(reconResultValue(record, i), 10.0f * float(i + 1)) << i;
    EXPECT_FLOAT_EQ(reconResultValue(record, 15), 3.0f);
}

TEST(KeyResultsRules, CgCorrectionPerGroup)
{
    // The three offsets differ in size, and one is negative, so a mixed-up axis or a lost sign
    // changes the result.
    const float offsets[3] = {1.5f, -2.0f, 4.0f};
    // The first number of an identity is the variable's group, and the following ones are indices
    // whose meaning depends on that group. Here -1 marks a place that is not used.
    struct Case {
        const char* what;
        std::array<int16_t, 8> identity;
        float want;
    };
    // The coordinate sits at a different index in each corrected group: 1 for group 0, 2 for group
    // 2, 4 for group 4 and 3 for group 5. It picks one of three offsets, so -1, 3 or 7 must give 0
    // and not be used as an index. Groups 4 and 5 subtract: coordinate 2 of a tire gives -4.
    const Case cases[] = {
        {"kinematic x", {0, 0, -1, -1, -1, -1, -1, -1}, 1.5f},
        {"kinematic z", {0, 2, -1, -1, -1, -1, -1, -1}, 4.0f},
        {"kinematic roll (index 3) unchanged", {0, 3, -1, -1, -1, -1, -1, -1}, 0.0f},
        {"accelerometer y at index 2", {2, 1, 1, -1, -1, -1, -1, -1}, -2.0f},
        {"accelerometer coordinate missing", {2, 1, -1, -1, -1, -1, -1, -1}, 0.0f},
        {"tire z at index 4, subtracted", {4, 0, 0, 0, 2, -1, -1, -1}, -4.0f},
        {"tire value beyond the coordinates", {4, 0, 0, 0, 7, -1, -1, -1}, 0.0f},
        {"wheel x at index 3, subtracted", {5, 0, 0, 0, -1, -1, -1, -1}, -1.5f},
        {"kinetic unchanged", {1, 0, -1, -1, -1, -1, -1, -1}, 0.0f},
        {"driver unchanged", {8, 1, -1, -1, -1, -1, -1, -1}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cgBasisCorrection(c.identity.data(), offsets), c.want) << c.what;
}

TEST(KeyResultsRules, ColumnsAndReturnPlace)
{
    // Without a vertical bar the bar's width is reduced by its delta.
    EXPECT_EQ(keyResultsColumns(300, 400, 200, 12, 8, 65).first, 300 - 2 * 4 - 65);
    // With 100 against 200 the vertical bar is needed, so its full width comes off twice: 300 - 24
    // - 65 = 211. In the case above just 12 - 8 = 4 comes off twice, which leaves 227.
    EXPECT_EQ(keyResultsColumns(300, 100, 200, 12, 8, 65).first, 300 - 2 * 12 - 65);
    EXPECT_EQ(keyResultsColumns(300, 100, 200, 12, 8, 65).second, 65);
    // 50 - 24 - 65 would be -39. The first column's width stops at 0 and does not go negative.
    EXPECT_EQ(keyResultsColumns(50, 100, 200, 12, 8, 65).first, 0);
    EXPECT_EQ(keyResultsColumnTwoWidth(""), 65);
    EXPECT_EQ(keyResultsColumnTwoWidth("80"), 80);
    // Text that holds no number falls back to the default width of 65.
    EXPECT_EQ(keyResultsColumnTwoWidth("wide"), 65);

    struct Case {
        const char* what;
        int left, top;
        bool moved;
    };
    // The window is 240 x 300 on a screen of 1280 x 1024 and moves just when no part of it is left
    // on the screen. At -100 its right edge is at 140, so it stays; at -250 the edge is at -10, so
    // it comes back.
    const Case cases[] = {
        {"on the screen", 200, 200, false},
        {"right of the screen", 1300, 200, true},
        {"below the screen", 200, 1100, true},
        {"partly left stays", -100, 200, false},
        {"wholly left comes back", -250, 200, true},
        {"partly above stays", 200, -50, false},
    };
    for (const Case& c : cases) {
        // An empty result means the window stays where it is. Otherwise the result holds the fixed
        // place 110, 110 with the window's own size.
        const auto place = keyResultsReturnPlace(c.left, c.top, 240, 300, 1280, 1024);
        EXPECT_EQ(place.has_value(), c.moved) << c.what;
        if (place) {
            EXPECT_EQ(place->x, 110);
            EXPECT_EQ(place->y, 110);
            EXPECT_EQ(place->width, 240);
            EXPECT_EQ(place->height, 300);
        }
    }
}

// The first places of key-results windows in a view of 1000 x 600 at (100, 50): side by side from
// the top right, 8 pixels apart and from the edges; a full row goes on below; rows beyond the view
// start again at the top, a gap further in.
TEST(KeyResultsRules, WindowsOpenSideBySideInsideTheView)
{
    struct Case {
        int index;
        int x, y;
    };
    // Three windows of 300 x 250 fit in a row, two rows in the height.
    const Case cases[] = {
        {0, 1100 - 308, 58},       {1, 1100 - 616, 58},       {2, 1100 - 924, 58},
        {3, 1100 - 308, 58 + 258}, {5, 1100 - 924, 58 + 258}, {6, 1100 - 308 - 8, 58 + 8},
    };
    for (const Case& c : cases) {
        // The view is passed as edges, not as a size: right is 100 + 1000 and bottom is 50 + 600.
        // Index 5 is row 1, column 2, so x = 1100 - 3 * 308 = 176 and y = 58 + 258 = 316. A third
        // row would end at 58 + 2 * 258 + 250 = 824, below 650, so index 6 starts over, moved by
        // 8.
        const KeyResultsPlace place = keyResultsFirstPlace(c.index, 300, 250, 100, 50, 1100, 650, 8);
        EXPECT_EQ(place.x, c.x) << c.index;
        EXPECT_EQ(place.y, c.y) << c.index;
        EXPECT_EQ(place.width, 300);
        EXPECT_EQ(place.height, 250);
    }
    // A view narrower than a window: one a row, still right-aligned.
    EXPECT_EQ(keyResultsFirstPlace(1, 300, 250, 0, 0, 200, 1000, 8).y, 8 + 258);
}

// ---- damage profile

VehicleDamageData damageOn(const char* cdc, int zones, float width, float offset)
{
    VehicleDamageData damage;
    std::memset(damage.CDC, 0, sizeof damage.CDC);
    // At most size - 1 characters are copied into the cleared array, so the code stays terminated
    // however long the argument is.
    std::strncpy(damage.CDC, cdc, sizeof damage.CDC - 1);
    // The count is stored unchecked on purpose of the tests, which pass 40 and -3 to see how the
    // geometry limits it.
    damage.numZones = zones;
    damage.width = width;
    damage.offset = offset;
    // The ten depths run 10, 12, up to 28. As no two are equal, a point built from the wrong depth
    // shows up in the comparison.
    for (int i = 0; i < 10; ++i)
        damage.crushDepths[i] = 10.0f + 2.0f * float(i);
    return damage;
}

TEST(DamageProfileRules, ProfilePointsPerSide)
{
    // Rear and left are signed coordinates, not distances, and so are negative.
    DamageOutline outline;
    outline.front = 90;
    outline.rear = -165;
    outline.right = 33;
    outline.left = -33;
    // The points list holds the undamaged edge first and then the crushed line, with zones + 1
    // points in each half. The shift centres the profile on the vehicle's side.
    struct Case {
        const char* what;
        const char* cdc;
        int zones;
        float width, offset;
        std::vector<std::array<float, 2>> points;
        std::array<float, 2> shift;
    };
    // The third character of the code names the side. For the front, a width of 60 over three
    // zones gives steps of 20, and the depths go inward from 90: 80, 78, 76, 74. At the rear they
    // go the other way, -165 + 10 = -155. The shift is offset - width / 2, so 5 - 20 = -15;
    // without zones there is no width to halve and the offset 12 stands alone.
    const Case cases[] = {
        {"front, three zones", "12FDEW2", 3, 60, 0,
         {{0, 90}, {20, 90}, {40, 90}, {60, 90}, {0, 80}, {20, 78}, {40, 76}, {60, 74}}, {-30, 0}},
        {"lower-case f", "12fdew2", 3, 60, 0,
         {{0, 90}, {20, 90}, {40, 90}, {60, 90}, {0, 80}, {20, 78}, {40, 76}, {60, 74}}, {-30, 0}},
        {"back, offset 5", "06BDEW2", 2, 40, 5, {{0, -165}, {20, -165}, {40, -165}, {0, -155}, {20, -153}, {40, -151}},
         {-15, 0}},
        {"left side", "09LYEW3", 1, 100, -20, {{-33, 0}, {-33, 100}, {-23, 0}, {-21, 100}}, {0, -70}},
        {"right side", "03rpew3", 1, 100, 0, {{33, 0}, {33, 100}, {23, 0}, {21, 100}}, {0, -50}},
        {"no zones: one depth line at the offset", "12FDEW2", 0, 60, 12, {{0, 90}, {0, 80}}, {12, 0}},
    };
    for (const Case& c : cases) {
        CrushProfileGeometry profile;
        ASSERT_TRUE(crushProfileGeometry(damageOn(c.cdc, c.zones, c.width, c.offset), outline, profile)) << c.what;
        EXPECT_EQ(profile.depthCount, c.zones + 1) << c.what;
        ASSERT_EQ(profile.points.size(), c.points.size()) << c.what;
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_FLOAT_EQ(profile.points[i][0], c.points[i][0]) << c.what << " point " << i;
            EXPECT_FLOAT_EQ(profile.points[i][1], c.points[i][1]) << c.what << " point " << i;
        }
        EXPECT_FLOAT_EQ(profile.shift[0], c.shift[0]) << c.what;
        EXPECT_FLOAT_EQ(profile.shift[1], c.shift[1]) << c.what;
    }

    // More zones than the record holds depths: ten depths, none read past the record.
    CrushProfileGeometry many;
    ASSERT_TRUE(crushProfileGeometry(damageOn("12FDEW2", 40, 90, 0), outline, many));
    EXPECT_EQ(many.depthCount, 10);
    EXPECT_EQ(many.points.size(), 20u);
    // Index 19 is the last crushed point and takes the tenth depth, 10 + 2 * 9 = 28.
    EXPECT_FLOAT_EQ(many.points[19][1], 90 - 28);
    EXPECT_FLOAT_EQ(many.points[9][0], 90);  // the width spread over nine zones
    CrushProfileGeometry negative;
    // A negative count is treated like no zones and leaves one depth line.
    ASSERT_TRUE(crushProfileGeometry(damageOn("12FDEW2", -3, 60, 0), outline, negative));
    EXPECT_EQ(negative.depthCount, 1);

    CrushProfileGeometry none;
    // A third character that names no side, or a code too short to have one, makes the function
    // return false. The scene builder's handling of such a code is tested further down.
    EXPECT_FALSE(crushProfileGeometry(damageOn("12XDEW2", 3, 60, 0), outline, none));
    EXPECT_FALSE(crushProfileGeometry(damageOn("", 3, 60, 0), outline, none));
}

TEST(DamageProfileRules, EntriesDrawnAndTheSecondVehiclesShift)
{
    RPT_DAMAGE_PROFILE_DATA record;
    record.entries[0].id = 11;
    record.entries[1].id = 12;
    // Stands in for the lookup of a vehicle in the case, so the rule can be tested without
    // building one.
    auto inCase = [](int32_t id) { return id == 11 || id == 12; };
    record.count = 1;
    EXPECT_EQ(drawnDamageEntries(record, inCase), (std::vector<int> {0})) << "count 1: the second entry is not drawn";
    record.count = 2;
    EXPECT_EQ(drawnDamageEntries(record, inCase), (std::vector<int> {0, 1}));
    record.entries[1].id = 99;
    EXPECT_EQ(drawnDamageEntries(record, inCase), (std::vector<int> {0}));
    record.entries[0].id = 98;
    EXPECT_TRUE(drawnDamageEntries(record, inCase).empty()) << "a first vehicle not in the case: no diagram";

    DamageOutline narrow;
    narrow.right = 30;
    DamageOutline wide;
    wide.right = 40;
    // The width is twice the right side plus 40: 2 * 30 + 40 = 100 and 2 * 40 + 40 = 120.
    EXPECT_FLOAT_EQ(damageDiagramWidth(narrow), 100);
    EXPECT_FLOAT_EQ(damageDiagramWidth(wide), 120);
    // The shift is half of each width plus a gap of 24, (100 + 120) / 2 + 24 = 134, which keeps
    // two centred diagrams from overlapping.
    EXPECT_FLOAT_EQ(secondDamageDiagramShift(100, 120), 134);
}

TEST(DamageProfileRules, SceneOfTwoVehiclesAndABadCode)
{
    resultstest::ensureScene();
    TestCase testCase;
    VehicleNode* first = testCase.addCaseVehicle(kVehicle1, "Sedan");
    VehicleNode* second = testCase.addCaseVehicle(kVehicle2, "Van");
    // These distances give the diagram widths 100 and 120 that the shift expected below is worked
    // out from.
    first->cgToRightSide.distance = 30;
    second->cgToRightSide.distance = 40;
    RPT_DAMAGE_PROFILE_DATA record;
    record.count = 2;
    record.entries[0].id = kVehicle1;
    record.entries[0].damage = damageOn("12FDEW2", 3, 60, 0);
    record.entries[1].id = kVehicle2;
    record.entries[1].damage = damageOn("03RPEW3", 2, 80, 10);

    ShippedLanguage language;
    MessageRecorder messages;
    EXPECT_EQ(buildDamageProfileScene(nullptr, testCase.vehicles()), nullptr);
    SoSeparator* scene = buildDamageProfileScene(&record, testCase.vehicles());
    ASSERT_NE(scene, nullptr);
    // A new Open Inventor node has a reference count of 0, and applying an action refs and unrefs
    // it, which would delete the scene. This reference holds it until the matching unref.
    scene->ref();
    ASSERT_EQ(scene->getNumChildren(), 3);
    // The translation stands between the two diagrams because a separator's children are traversed
    // in order: it moves what follows it, so the first diagram stays in place.
    auto* shift = dynamic_cast<SoTranslation*>(scene->getChild(1));
    ASSERT_NE(shift, nullptr);
    EXPECT_FLOAT_EQ(shift->translation.getValue()[0], (100.0f + 120.0f) / 2 + 24);
    // The first diagram holds material, font, axes, outline, force and the crush profile, whose
    // transform centres it at the offset.
    auto* firstDiagram = static_cast<SoSeparator*>(scene->getChild(0));
    ASSERT_EQ(firstDiagram->getNumChildren(), 6);
    auto* profile = static_cast<SoSeparator*>(firstDiagram->getChild(5));
    auto* centre = dynamic_cast<SoTransform*>(profile->getChild(0));
    ASSERT_NE(centre, nullptr);
    // The front profile is 60 wide with offset 0, so it moves by 0 - 60 / 2.
    EXPECT_FLOAT_EQ(centre->translation.getValue()[0], -30);
    // Transform, coordinates, the crushed surface and four depth lines.
    EXPECT_EQ(profile->getNumChildren(), 3 + 4);
    SoGetBoundingBoxAction box(SbViewportRegion(400, 400));
    box.apply(scene);
    EXPECT_FALSE(box.getBoundingBox().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
    scene->unref();

    // A code naming no side: the message, and the diagram without its crush profile.
    record.count = 1;
    record.entries[0].damage.CDC[2] = 'Q';
    SoSeparator* bad = buildDamageProfileScene(&record, testCase.vehicles());
    ASSERT_NE(bad, nullptr);
    bad->ref();
    // The recorder has been listening since before the first scene, so this exact list also says
    // that the sound record gave no message and the bad code gave one.
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErBadCDCString")}));
    // With count 1 there is neither a shift nor a second diagram. The diagram itself has five
    // children instead of six, as the crush profile is left out.
    EXPECT_EQ(bad->getNumChildren(), 1);
    EXPECT_EQ(static_cast<SoSeparator*>(bad->getChild(0))->getNumChildren(), 5);
    bad->unref();
}

// ---- momentum diagram

RPT_MOMENTUM_DIAGRAM_DAMAGE momentumRecord(std::array<float, 3> p1, std::array<float, 3> q1, std::array<float, 3> p2,
                                           std::array<float, 3> q2)
{
    // Entry 0 takes the first vehicle's pair and entry 1 the second's. In each entry the p vector
    // goes to first and the q vector to second.
    RPT_MOMENTUM_DIAGRAM_DAMAGE record;
    for (int k = 0; k < 3; ++k) {
        record.entries[0].first[k] = p1[size_t(k)];
        record.entries[0].second[k] = q1[size_t(k)];
        record.entries[1].first[k] = p2[size_t(k)];
        record.entries[1].second[k] = q2[size_t(k)];
    }
    return record;
}

TEST(MomentumRules, PointsVectorsAndStepping)
{
    // Both sums are the same: (100, 0) + (0, 50) and (60, 20) + (40, 30) each give (100, 50). That
    // is why the last two expected points coincide.
    const auto record = momentumRecord({100, 0, 0}, {60, 20, 0}, {0, 50, 0}, {40, 30, 0});
    const MomentumPoints p = momentumDiagramPoints(record);
    const MomentumPoints want = {{{0, 0, 0}, {0, 0, 0}, {100, 0, 0}, {60, 20, 0}, {100, 50, 0}, {100, 50, 0}}};
    EXPECT_EQ(p, want) << "momentum conserved: vectors 2, 4 and 5 end at P1 + P2";

    struct Step {
        int from, next, previous;
    };
    // The count runs from 1 to 6 and wraps at both ends, so stepping never arrives at an empty
    // diagram.
    const Step steps[] = {{1, 2, 6}, {2, 3, 1}, {5, 6, 4}, {6, 1, 5}};
    for (const Step& s : steps) {
        EXPECT_EQ(nextMomentumVectorCount(s.from), s.next) << s.from;
        EXPECT_EQ(previousMomentumVectorCount(s.from), s.previous) << s.from;
    }
    // Next six times from six builds the diagram up one vector at a time.
    std::vector<int> shown;
    int n = 6;
    for (int i = 0; i < 6; ++i)
        shown.push_back(n = nextMomentumVectorCount(n));
    EXPECT_EQ(shown, (std::vector<int> {1, 2, 3, 4, 5, 6}));
}

TEST(MomentumRules, HeadTurnsOntoTheDirection)
{
    struct Case {
        std::array<float, 3> direction;
    };
    // The direction (-3, 0, 0) is the special one: it is opposite to the head's own x direction,
    // where the cross product is zero and gives no axis for the half turn. The lengths vary
    // because a direction need not be normalized by the caller.
    const Case cases[] = {{{1, 0, 0}}, {{0, 2, 0}}, {{-3, 0, 0}}, {{1, 1, 1}}, {{0, 0, -5}}, {{-1, -2, 0}}};
    for (const Case& c : cases) {
        const MomentumHeadTurn turn = momentumHeadTurn(c.direction);
        SbVec3f turned;
        SbRotation(SbVec3f(turn.axis[0], turn.axis[1], turn.axis[2]), turn.angle).multVec(SbVec3f(1, 0, 0), turned);
        SbVec3f want(c.direction[0], c.direction[1], c.direction[2]);
        // Turning the unit x vector keeps its length at 1, so the wanted direction has to be
        // brought to unit length before the two are compared.
        want.normalize();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(turned[k], want[k], 1e-5) << c.direction[0] << " " << c.direction[1] << " " << c.direction[2];
    }
    // A zero, NaN or infinite direction has no usable unit vector. It must give angle 0 and a
    // finite axis, or the bad numbers would pass into the rotation nodes of the scene.
    for (const std::array<float, 3>& nothing : {std::array<float, 3> {0, 0, 0},
                                                std::array<float, 3> {NAN, 1, 0},
                                                std::array<float, 3> {INFINITY, 0, 0}}) {
        const MomentumHeadTurn turn = momentumHeadTurn(nothing);
        EXPECT_EQ(turn.angle, 0.0f);
        EXPECT_TRUE(std::isfinite(turn.axis[0]) && std::isfinite(turn.axis[1]) && std::isfinite(turn.axis[2]));
    }
}

// Looks at the rotation and scale nodes below root and reports infinities as well as NaN. The
// search skips children that a switch hides, so callers show all six vectors first.
bool sceneHasNaN(SoNode* root)
{
    SoSearchAction search;
    // By default the action stops at the first match; ALL collects the paths to all of them.
    search.setInterest(SoSearchAction::ALL);
    search.setType(SoRotation::getClassTypeId());
    search.apply(root);
    const SoPathList& rotations = search.getPaths();
    for (int i = 0; i < rotations.getLength(); ++i) {
        const float* q = static_cast<SoRotation*>(rotations[i]->getTail())->rotation.getValue().getValue();
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(q[k]))
                return true;
    }
    // The action is used again for the scales, and its one path list is refilled. The reference
    // named rotations refers to that same list and must not be read after this second apply.
    search.setType(SoScale::getClassTypeId());
    search.apply(root);
    const SoPathList& scales = search.getPaths();
    for (int i = 0; i < scales.getLength(); ++i) {
        const SbVec3f s = static_cast<SoScale*>(scales[i]->getTail())->scaleFactor.getValue();
        if (!std::isfinite(s[0]) || !std::isfinite(s[1]) || !std::isfinite(s[2]))
            return true;
    }
    return false;
}

TEST(MomentumRules, DiagramSwitchesAndZeroVectors)
{
    resultstest::ensureScene();
    MomentumDiagram diagram(momentumRecord({100, 0, 0}, {60, 20, 0}, {0, 50, 0}, {40, 30, 0}));
    // Counts the vectors whose switch is set to show all its children; a switch with another
    // setting counts as hidden.
    auto shownCount = [&diagram] {
        int on = 0;
        for (int i = 0; i < 6; ++i)
            on += diagram.vectorSwitch(i)->whichChild.getValue() == SO_SWITCH_ALL ? 1 : 0;
        return on;
    };
    EXPECT_EQ(shownCount(), 1) << "a new diagram shows vector 1 only";
    EXPECT_EQ(diagram.vectorSwitch(0)->whichChild.getValue(), SO_SWITCH_ALL);
    // 0 hides all vectors, and 9 is cut to the six there are. The loop ends with all six shown,
    // which the search for NaN after it relies on.
    for (int n : {0, 3, 6, 9}) {
        diagram.showVectors(n);
        EXPECT_EQ(shownCount(), std::min(n, 6)) << n;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(diagram.vectorSwitch(i)->whichChild.getValue() == SO_SWITCH_ALL, i < n) << n << " " << i;
    }
    EXPECT_FALSE(sceneHasNaN(diagram.root()));
    const float red[3] = {1, 0, 0}, green[3] = {0, 1, 0};
    diagram.setColors(red, green);

    // The first vehicle keeps its momentum: a zero impulse whose head and disc have size 0, and
    // no NaN anywhere; the same when nothing moves at all.
    for (const auto& record : {momentumRecord({50, 10, 0}, {50, 10, 0}, {0, 20, 0}, {0, 20, 0}),
                               momentumRecord({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}),
                               momentumRecord({NAN, 0, 0}, {0, INFINITY, 0}, {0, 0, 0}, {0, 0, 0})}) {
        MomentumDiagram still(record);
        // A new diagram shows just the first vector. The others have to be switched on, or neither
        // the search nor the bounding box would reach them.
        still.showVectors(6);
        EXPECT_FALSE(sceneHasNaN(still.root()));
        SoGetBoundingBoxAction box(SbViewportRegion(400, 400));
        box.apply(still.root());
        const SbBox3f bounds = box.getBoundingBox();
        // A diagram without any extent may give an empty box, whose corners describe no real
        // bounds, so they are checked just for a box that holds something.
        if (!bounds.isEmpty()) {
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(std::isfinite(bounds.getMin()[k]) && std::isfinite(bounds.getMax()[k]));
        }
    }
}

}  // namespace
