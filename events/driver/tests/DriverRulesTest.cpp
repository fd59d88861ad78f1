// The rules of the driver controls: pages per method and vehicle, axle columns, the time
// tables' store and checks, insert duplicate row, gear sorting, light rules and the springs.
#include "app/tests/AppTestSupport.h"
#include "events/driver/DriverRules.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "model/VehicleNode.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace driver;
using apptest::ShippedLanguage;

namespace {

// Starts from a default header and marks the listed word offsets with 1, the mark by which the
// rules see that a method accepts a control. Tests that expect a page to be missing rely on the
// offsets left out not counting as accepted.
CALC_HEADER headerWith(std::initializer_list<int> offsets)
{
    CALC_HEADER h;
    for (int offset : offsets)
        h.setWord(offset, 1);
    return h;
}

// Word offsets into the method header, one per control or table kind. The sheet tests use the same
// numbers from their own support header, which is not included here, so a change of offset has to
// be made in both places.
constexpr int kWot = 92, kTractive = 96, kTractFriction = 100, kPedal = 104, kWheel = 108, kFriction = 112,
              kWheelData = 116, kGear = 120, kSteerWheel = 124, kSteerTires = 128, kLights = 272;

// Sets just the facts the driver rules ask for. A driverSide or engine of 0 means none. driveAxle
// is a code that drivenAxles decodes, not an axle number, and steer holds three flags whatever the
// axle count is; left out, it makes the front axle steer.
std::unique_ptr<VehicleNode> vehicleOf(int axles, int driverSide, int engine, int driveAxle,
                                       std::array<int, 3> steer = {1, 0, 0})
{
    auto v = std::make_unique<VehicleNode>(false);
    v->info.NumAxles = axles;
    v->info.DriverSide = driverSide;
    v->info.EngineLocation = engine;
    v->info.DriveAxle = driveAxle;
    for (int i = 0; i < 3; ++i)
        v->steering.axles[i].isSteerable = steer[i];
    return v;
}

// Reduces columns to their keys in display order, so one vector comparison checks both which
// columns exist and how they are ordered.
std::vector<std::string> keysOf(const TableColumns& columns)
{
    std::vector<std::string> keys;
    for (const auto& c : columns)
        keys.push_back(c.key);
    return keys;
}

// GoogleTest builds a new fixture for each test, so neither a change to the language table's
// entries nor a recorded message is carried from one test to the next through these members.
class DriverRulesTest : public ::testing::Test {
protected:
    ShippedLanguage language;
    MessageRecorder messages;
};

}  // namespace

TEST_F(DriverRulesTest, PagesFollowTheMethodAndTheVehicle)
{
    // With every control accepted, a page missing from the result can be missing only because of
    // the vehicle.
    const CALC_HEADER all = headerWith({kWot, kTractive, kTractFriction, kPedal, kWheel, kFriction, kWheelData, kGear,
                                        kSteerWheel, kSteerTires, kLights});
    // The unique_ptr makes a Case movable but not copyable. That is why the cases sit in a plain
    // array initialised in place, and not in a std::vector filled from a braced list, which would
    // have to copy them.
    struct Case {
        const char* name;
        std::unique_ptr<VehicleNode> vehicle;
        CALC_HEADER header;
        std::vector<Page> pages;
    };
    // A page needs both an accepted control and a vehicle that can use it. The trailer has no
    // driver, no engine and no steered axle, so Steer, Throttle and Gear drop out of the six and
    // Brake, WheelData and Light stay. Drive code 5 on two axles drives nothing, so accepting the
    // tractive table alone yields no throttle page.
    Case cases[] = {
        {"car, every control", vehicleOf(2, 1, 1, 2), all,
         {Page::Steer, Page::Brake, Page::Throttle, Page::Gear, Page::WheelData, Page::Light}},
        {"trailer: no driver, no engine", vehicleOf(2, 0, 0, 0, {0, 0, 0}), all,
         {Page::Brake, Page::WheelData, Page::Light}},
        {"trailer under a pedal-only method", vehicleOf(2, 0, 0, 0), headerWith({kPedal}), {}},
        {"driverless car, steering wheel table only", vehicleOf(2, 0, 1, 2), headerWith({kSteerWheel}), {}},
        {"driverless car, tire steer table", vehicleOf(2, 0, 1, 2), headerWith({kSteerTires}), {Page::Steer}},
        {"no steerable axle", vehicleOf(2, 1, 1, 2, {0, 0, 0}), headerWith({kSteerWheel, kSteerTires}), {}},
        {"no engine: no throttle, no gear", vehicleOf(2, 1, 0, 2), headerWith({kWot, kGear}), {}},
        {"drive code outside the axles", vehicleOf(2, 1, 1, 5), headerWith({kTractive}), {}},
        {"WOT needs a driver", vehicleOf(2, 0, 1, 2), headerWith({kWot}), {}},
        {"no axle: no brake page", vehicleOf(0, 1, 1, 0), headerWith({kWheel}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetPages(*c.vehicle, c.header), c.pages) << c.name;
}

TEST_F(DriverRulesTest, DrivenAxlesByCode)
{
    // The meaning of a code depends on the axle count. Code 3 drives both axles of a two-axle
    // vehicle but just the last one of a three-axle vehicle, where 4 is axles 1 and 2, 5 is axles
    // 2 and 3, and 6 is all three. A code that does not fit the count drives none.
    struct Case {
        int axles, code;
        std::array<bool, 3> driven;
    } cases[] = {
        {1, 1, {true, false, false}}, {2, 1, {true, false, false}}, {2, 2, {false, true, false}},
        {2, 3, {true, true, false}},  {2, 4, {true, true, false}},  {3, 1, {true, false, false}},
        {3, 2, {false, true, false}}, {3, 3, {false, false, true}}, {3, 4, {true, true, false}},
        {3, 5, {false, true, true}},  {3, 6, {true, true, true}},   {2, 5, {false, false, false}},
        {1, 2, {false, false, false}}, {3, 0, {false, false, false}},
    };
    for (const auto& c : cases) {
        std::array<bool, 3> flags{};
        const int n = drivenAxles(c.axles, c.code, flags);
        EXPECT_EQ(flags, c.driven) << c.axles << " axles, code " << c.code;
        // The return value has to agree with the flags: three axles with code 5 give {false, true,
        // true} and 2.
        EXPECT_EQ(n, std::count(c.driven.begin(), c.driven.end(), true));
    }
}

TEST_F(DriverRulesTest, ColumnsFollowTheAxles)
{
    // Axles 1 and 3 steer and axle 2 does not, which leaves a gap that the columns must skip
    // without renumbering axle 3.
    auto steer13 = vehicleOf(3, 1, 1, 5, {1, 0, 1});
    std::array<bool, 3> steerable{};
    EXPECT_EQ(steerableAxles(*steer13, steerable), 2);
    const TableColumns steer = steerColumns(1, steerable);
    EXPECT_EQ(keysOf(steer), (std::vector<std::string>{"SteerTimeCol", "SteerWheelAxle1RCol", "SteerWheelAxle1LCol",
                                                       "SteerWheelAxle3RCol", "SteerWheelAxle3LCol"}));
    // A slot is tied to the axle, not to the position on screen. Right is 2 * axle - 1 and left is
    // 2 * axle, so axle 3 has slots 5 and 6 although its columns are the fourth and fifth shown.
    // Closing the gap would store axle 3's values under axle 2.
    EXPECT_EQ(steer[3].slot, 5);
    EXPECT_EQ(steer[4].slot, 6);

    std::array<bool, 3> driven{};
    drivenAxles(2, 2, driven);
    const TableColumns tract = throttleColumns(1, driven);
    EXPECT_EQ(keysOf(tract),
              (std::vector<std::string>{"ThrottleTimeCol", "ThrottleTractAxle2RCol", "ThrottleTractAxle2LCol"}));
    // The same numbering holds for the throttle: axle 2 right is slot 3 even as the first column
    // after the time.
    EXPECT_EQ(tract[1].slot, 3);
    // Kind 0 has the time and one value, however many axles there are. The per-wheel kinds have
    // the time and two columns per axle: 1 + 2 * 3 = 7.
    EXPECT_EQ(brakeColumns(0, 3).size(), 2u);
    EXPECT_EQ(brakeColumns(2, 3).size(), 7u);
    EXPECT_EQ(brakeColumns(1, 1).back().key, "BrakeWheelAxle1LCol");
    // Every column key is in the language table as a Column entry with two heading lines.
    for (const TableColumns& columns : {brakeColumns(0, 3), brakeColumns(1, 3), brakeColumns(2, 3),
                                        steerColumns(0, {true, true, true}), steerColumns(1, {true, true, true}),
                                        throttleColumns(0, {true, true, true}), throttleColumns(1, {true, true, true}),
                                        throttleColumns(2, {true, true, true})})
        for (const auto& c : columns) {
            ResourceNode* entry = language.table.findNode(c.key);
            // This must be an ASSERT, since the next checks read through the pointer.
            ASSERT_NE(entry, nullptr) << c.key;
            EXPECT_EQ(entry->kind, ResourceKind::Column) << c.key;
            EXPECT_FALSE(entry->text2.empty()) << c.key;
        }
}

TEST_F(DriverRulesTest, TablesOffered)
{
    const CALC_HEADER brakes = headerWith({kPedal, kWheel, kFriction});
    // The numbers are table kinds, not positions in a list. The pedal table, kind 0, needs a
    // driver; the wheel force and friction tables do not.
    EXPECT_EQ(brakeTablesOffered(*vehicleOf(2, 0, 0, 0), brakes), (std::vector<int>{1, 2}));
    EXPECT_EQ(brakeTablesOffered(*vehicleOf(2, 1, 1, 2), brakes), (std::vector<int>{0, 1, 2}));
    const CALC_HEADER throttle = headerWith({kWot, kTractive, kTractFriction});
    // With a driver the offer is WOT and tractive, and the friction table is left out although the
    // header accepts it. Without one WOT goes and both tractive kinds are offered.
    EXPECT_EQ(throttleTablesOffered(*vehicleOf(2, 1, 1, 2), throttle), (std::vector<int>{0, 1}));
    EXPECT_EQ(throttleTablesOffered(*vehicleOf(2, 0, 1, 2), throttle), (std::vector<int>{1, 2}));
}

TEST_F(DriverRulesTest, StoreKeepsRowsWithATimeInOrderAndConverts)
{
    const TableColumns columns = brakeColumns(1, 2);
    TableCells cells = {
        {"", "", "", "", ""},
        {"2.0", "100", "110", "120", "130"},
        {"1.0", "1", "2", "3", ""},  // a blank reads 0
        {"", "", "", "", ""},
    };
    // The first and last rows have no time and are dropped. Column slots count from 1 and the
    // wheels array from 0, so the last of the four wheel columns, axle 2 left, lands in wheels[3].
    std::vector<TimeRow> rows = cellsToTable(cells, columns);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[0].time, 2.0f);  // not sorted
    EXPECT_FLOAT_EQ(rows[0].wheels[0], 100.0f);
    EXPECT_FLOAT_EQ(rows[0].wheels[3], 130.0f);
    EXPECT_FLOAT_EQ(rows[0].wheels[4], 0.0f);  // axle 3 stays 0
    EXPECT_FLOAT_EQ(rows[1].wheels[3], 0.0f);
    // An empty grid stores one row of zeros.
    rows = cellsToTable({{"", ""}}, brakeColumns(0, 2));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].time, 0.0f);
    // Angles go through the entry's conversion: degrees shown, radians stored.
    rows = cellsToTable({{"0.5", "90.00"}}, steerColumns(0, {true, false, false}));
    EXPECT_NEAR(rows[0].value, 1.5707964f, 1e-5);
    // The way back turns radians into degrees again and pads the text to eight characters, hence
    // the three leading spaces.
    const TableCells back = tableToCells(rows, steerColumns(0, {true, false, false}));
    EXPECT_EQ(back[0][1], "   90.00");
}

TEST_F(DriverRulesTest, ChecksEveryColumnOfEveryFilledRow)
{
    const TableColumns columns = brakeColumns(2, 2);  // friction: valid 0..2
    // Expected rows are numbered from 1, as the user sees them, while columns count from 0 with
    // the time as column 0. The range fault in the fourth wheel column of the second row is
    // therefore row 2, column 4.
    struct Case {
        const char* name;
        TableCells cells;
        TableFault::Kind kind;
        int row, secondRow, column;
    } cases[] = {
        {"clean", {{"0", "0.5", "0.5", "0.5", "0.5"}, {"1", "0.7", "0.7", "0.7", "0.7"}}, TableFault::None, 0, 0, 0},
        {"left column out of range (a right-only check misses it)",
         {{"0", "0.5", "0.5", "0.5", "0.5"}, {"1", "0.5", "0.5", "0.5", "3.0"}}, TableFault::Range, 2, 0, 4},
        {"duplicate times", {{"1", "0", "0", "0", "0"}, {"", "", "", "", ""}, {"1.000", "0", "0", "0", "0"}},
         TableFault::Duplicate, 1, 3, 0},
        {"half-filled row", {{"1", "0", "0", "0", "0"}, {"2", "0", "", "0", "0"}}, TableFault::Incomplete, 2, 0, 0},
        {"blank time in a filled row", {{"", "0", "0", "0", "0"}}, TableFault::Incomplete, 1, 0, 0},
        {"negative time", {{"-1", "0", "0", "0", "0"}}, TableFault::Range, 1, 0, 0},
    };
    for (auto& c : cases) {
        // Recorded messages add up, so they are cleared for each case; otherwise a fault in an
        // earlier case would make the check for an empty list fail on a later clean one.
        messages.clear();
        // Times are compared as numbers, so "1" and "1.000" are duplicates. The blank row between
        // them is skipped by the check but still counted, which makes the pair rows 1 and 3.
        const TableFault f = checkTable(c.cells, columns);
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.row, c.kind == TableFault::None ? 0 : c.row) << c.name;
        // The second row means something just for duplicates and the column just for range faults,
        // so each is compared for its own kind.
        if (c.kind == TableFault::Duplicate)
            EXPECT_EQ(f.secondRow, c.secondRow);
        if (c.kind == TableFault::Range)
            EXPECT_EQ(f.column, c.column) << c.name;
        EXPECT_EQ(messages.shown().empty(), c.kind == TableFault::None) << c.name;
    }
    // The long row far down is checked too.
    messages.clear();
    TableCells longTable(250, {"", "", "", "", ""});
    // Index 240 is row 241 to the user, and 9 lies above the upper limit of 2.
    longTable[240] = {"5", "0.1", "0.1", "0.1", "9"};
    EXPECT_EQ(checkTable(longTable, columns).kind, TableFault::Range);
    EXPECT_EQ(checkTable(longTable, columns).row, 241);
    messages.clear();
    checkTable({{"1", "0", "0", "0", "0"}, {"1", "0", "0", "0", "0"}}, columns);
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 1, 2));
    messages.clear();
    checkTable({{"1", "0", "", "0", "0"}}, columns);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Row 1 of table has missing entry(ies).");
    EXPECT_EQ(messages.shown()[0].caption, "Error");
}

TEST_F(DriverRulesTest, CompactingKeepsOrder)
{
    TableCells cells = {{"", ""}, {"3", "1"}, {"", ""}, {"1", "2"}, {"2", "3"}, {"", ""}};
    EXPECT_EQ(compactRows(cells), (TableCells{{"3", "1"}, {"1", "2"}, {"2", "3"}}));
}

TEST_F(DriverRulesTest, InsertDuplicateRow)
{
    // Rows below move down to the first blank row, which is consumed.
    TableCells cells = {{"0.000", "1", "2"}, {"0.500", "3", "4"}, {"", "", ""}, {"9.000", "9", "9"}};
    // The copy's time is 0.000 + 0.02, written with the given format. The 0.500 row moves into the
    // blank row at index 2, so the 9.000 row stays where it was and the table keeps its four rows.
    ASSERT_TRUE(insertDuplicateRow(cells, 0, 0.02f, "%8.3f"));
    EXPECT_EQ(cells, (TableCells{{"0.000", "1", "2"}, {"   0.020", "1", "2"}, {"0.500", "3", "4"}, {"9.000", "9", "9"}}));
    // A full table grows by one row: nothing is overwritten, nothing written past the end.
    TableCells full = {{"0.000", "1"}, {"1.000", "2"}};
    // Duplicating the last row leaves nothing to move. The copy at 1.000 + 0.5 is appended and the
    // table grows from two rows to three.
    ASSERT_TRUE(insertDuplicateRow(full, 1, 0.5f, "%.3f"));
    EXPECT_EQ(full, (TableCells{{"0.000", "1"}, {"1.000", "2"}, {"1.500", "2"}}));
    // No blank row is left to take up the shift, so each row below index 0 moves down by one and
    // 1.000 ends at index 2.
    ASSERT_TRUE(insertDuplicateRow(full, 0, 0.5f, "%.3f"));
    EXPECT_EQ(full.size(), 4u);
    EXPECT_EQ(full[2], (std::vector<std::string>{"1.000", "2"}));
    // A blank row or an index outside the table does nothing.
    EXPECT_FALSE(insertDuplicateRow(cells, 7, 0.1f, "%.3f"));
    TableCells blank = {{"", ""}, {"1", "1"}};
    EXPECT_FALSE(insertDuplicateRow(blank, 0, 0.1f, "%.3f"));
}

TEST_F(DriverRulesTest, GridGrowsForLongTablesAndPastes)
{
    // A long table gets 51 rows on top of its own, 10000 + 51 = 10051. A single row would need 52,
    // so the minimum of 200 applies.
    EXPECT_EQ(gridRowsFor(1), 200);
    EXPECT_EQ(gridRowsFor(10000), 10051);
    // The arguments are the current rows, the pasted lines and the row the paste starts at. 250 +
    // 1 + 50 = 301 rows are needed here. 100 lines would need 151, and a grid of 200 is not
    // shrunk.
    EXPECT_EQ(gridRowsForPaste(200, 250, 1), 301);
    EXPECT_EQ(gridRowsForPaste(200, 100, 1), 200);
    EXPECT_EQ(gridRowsForPaste(200, 250, 40), 340);
}

TEST_F(DriverRulesTest, GearListsAndSorting)
{
    VeDrivetrain d;
    d.transmission.trailing = 1;
    EXPECT_EQ(transmissionGearKeys(d), (std::vector<std::string>{"ShiftNeutral", "ShiftReverse", "ShiftDrive"}));
    d.transmission.trailing = 0;
    d.transmission.Type = 12;
    // With trailing at 0 the list is neutral, reverse and one key per forward gear: 12 + 2 = 14
    // here and 5 + 2 = 7 below. The first forward gear is index 2, so index 13 is the twelfth.
    auto manual = transmissionGearKeys(d);
    ASSERT_EQ(manual.size(), 14u);
    EXPECT_EQ(manual[13], "ShiftTwelfth");
    d.transmission.Type = 5;
    EXPECT_EQ(transmissionGearKeys(d).size(), 7u);
    for (const auto& key : manual)
        EXPECT_TRUE(language.table.hasLabel(key)) << key;
    d.differential.numRatios = 3;
    EXPECT_EQ(differentialGearKeys(d), (std::vector<std::string>{"ShiftHigh", "ShiftMed", "ShiftLow"}));
    d.differential.numRatios = 2;
    EXPECT_EQ(differentialGearKeys(d), (std::vector<std::string>{"ShiftHigh", "ShiftLow"}));
    EXPECT_TRUE(differentialOffered(d));
    d.differential.numRatios = 1;
    EXPECT_FALSE(differentialOffered(d));

    // The return value tells whether two of the counted shifts share a time. The fourth entry also
    // has time 1, but with a count of 3 it is neither compared nor moved.
    GearShift shifts[10] = {{3, 4}, {1, 2}, {2, 3}, {1, 9}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_FALSE(sortShifts(shifts, 3));
    EXPECT_EQ(shifts[0].time, 1);
    EXPECT_EQ(shifts[0].gear, 2);
    EXPECT_EQ(shifts[2].gear, 4);
    EXPECT_EQ(shifts[3].gear, 9);  // beyond the count: untouched
    GearShift same[10] = {{2, 1}, {1, 2}, {2, 3}};
    EXPECT_TRUE(sortShifts(same, 3));
    EXPECT_EQ(same[1].gear, 1);  // equal times keep their order
    GearShift beyond[10] = {{1, 1}, {5, 2}, {5, 3}};
    EXPECT_FALSE(sortShifts(beyond, 2));  // equal times beyond the count are not compared

    // Counts are held within 0..10 and gears within the list. With seven gears the valid indexes
    // are 0..6, so 20 and -1 both become 0. tableShown falls back to 0 because the differential
    // table it names is not offered.
    CaGearData g;
    g.numShifts = 55;
    g.numDiffShifts = -3;
    g.shifts[0].gear = 20;
    g.shifts[1].gear = -1;
    g.diffShifts[0].gear = 4;
    g.tableShown = 1;
    sanitizeGearData(g, 7, 2, false);
    EXPECT_EQ(g.numShifts, 10);
    EXPECT_EQ(g.numDiffShifts, 0);
    EXPECT_EQ(g.shifts[0].gear, 0);
    EXPECT_EQ(g.shifts[1].gear, 0);
    EXPECT_EQ(g.diffShifts[0].gear, 4) << "a list not offered keeps its bytes";
    EXPECT_EQ(g.tableShown, 0);

    // Shifts not in force keep their gears; a new record's differential rows (gear 1) stay so
    // for a one-ratio differential, whose list is not offered.
    CaGearData fresh;
    fresh.numShifts = 1;
    fresh.shifts[0].gear = 30;
    fresh.shifts[4].gear = 30;
    // Copied before the call below changes fresh, so the two-ratio case starts from the same
    // untouched values.
    const CaGearData offered = fresh;
    sanitizeGearData(fresh, 7, 1, false);
    EXPECT_EQ(fresh.shifts[0].gear, 0);
    EXPECT_EQ(fresh.shifts[4].gear, 30);
    for (const GearShift& shift : fresh.diffShifts)
        EXPECT_EQ(shift.gear, 1);
    CaGearData twoRatios = offered;
    twoRatios.numDiffShifts = 1;
    // Two ratios allow the indexes 0 and 1. This row is in force and its list is offered, so the 5
    // is reset to 0.
    twoRatios.diffShifts[0].gear = 5;
    sanitizeGearData(twoRatios, 7, 2, true);
    EXPECT_EQ(twoRatios.diffShifts[0].gear, 0);
    EXPECT_EQ(twoRatios.diffShifts[1].gear, 1);
}

TEST_F(DriverRulesTest, LightRules)
{
    // Type 8 shows why the check box is an input: with driver controls checked the end column is
    // shut off, and unchecked it opens again. Types 0 and 1 get the two time columns and nothing
    // else.
    struct Case {
        int type;
        bool driverChecked;
        bool driver, cycle, toggle, start, end;
    } cases[] = {
        {6, true, true, false, false, false, false}, {7, false, true, false, false, true, true},
        {8, true, true, true, true, true, false},    {8, false, true, true, true, true, true},
        {9, false, false, true, false, true, true},  {1, false, false, false, false, true, true},
        {0, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        const LightEnabling e = lightEnabling(c.type, c.driverChecked);
        EXPECT_EQ(e.driverControls, c.driver) << c.type;
        EXPECT_EQ(e.cycleTime, c.cycle) << c.type;
        EXPECT_EQ(e.toggleAngle, c.toggle) << c.type;
        EXPECT_EQ(e.startColumn, c.start) << c.type;
        EXPECT_EQ(e.endColumn, c.end) << c.type;
    }
    EXPECT_STREQ(lightKindKey(9), "EmergencyFlasherLight");
    EXPECT_STREQ(lightKindKey(12), "UnknownLight");
    EXPECT_TRUE(keepsInSelection(1, 5, 5));   // tail light joins a headlight
    EXPECT_FALSE(keepsInSelection(1, 6, 6));  // a brake light does not
    EXPECT_TRUE(keepsInSelection(6, 6, 6));

    using Rows = std::array<std::pair<std::string, std::string>, 5>;
    // Rows not given are pairs of empty strings and are passed over. The intervals come back
    // sorted by start, so 1 to 3 precedes 5 to 8 although it was entered second.
    IntervalCheck ok = checkActivationTable(Rows{{{"5", "8"}, {"1", "3"}}});
    ASSERT_EQ(ok.result, IntervalCheck::Ok);
    ASSERT_EQ(ok.intervals.size(), 2u);
    EXPECT_EQ(ok.intervals[0], (std::pair<float, float>{1, 3}));
    // Sorted, the second interval starts at 3 before the first one ends at 4. An interval that
    // ends before it starts is reported in the same way.
    EXPECT_EQ(checkActivationTable(Rows{{{"1", "4"}, {"3", "6"}}}).result, IntervalCheck::Times);
    EXPECT_EQ(checkActivationTable(Rows{{{"4", "1"}}}).result, IntervalCheck::Times);
    EXPECT_EQ(checkActivationTable(Rows{{{"1", ""}}}).result, IntervalCheck::EmptyCell);
    EXPECT_EQ(checkActivationTable(Rows{}).result, IntervalCheck::Empty);
    IntervalCheck negative = checkActivationTable(Rows{{{"-2", "5"}}});
    // The sign of a time is dropped: -2 is read as 2, which makes the interval 2 to 5.
    EXPECT_EQ(negative.intervals[0].first, 2.0f);

    CaLightData lights;
    // Without entries the index falls back to 0; with three entries, further down, 7 is held at
    // the last one, 2.
    lights.current = 7;
    clampCurrentLight(lights);
    EXPECT_EQ(lights.current, 0);
    lights.entries.resize(3);
    lights.current = 7;
    clampCurrentLight(lights);
    EXPECT_EQ(lights.current, 2);
}

TEST_F(DriverRulesTest, SpringsFromTheTireSize)
{
    VehicleNode vehicle(false);
    std::strcpy(vehicle.wheels[0][0].tire.description.sizeDesignation, "P215/65R15");
    vehicle.wheels[0][0].tire.description.category = 0;
    float w = 0, rim = 0, R = 0;
    ASSERT_TRUE(tireDimensions(vehicle, 0, 0, w, rim, R));
    ASSERT_GT(R, rim);
    // The results are in inches, and rim is a radius: 15 / 2 = 7.5. The section width is 215 mm /
    // 25.4, about 8.46.
    EXPECT_NEAR(rim, 7.5f, 1e-4);
    EXPECT_NEAR(w, 215.0f / 25.4f, 1e-3);

    CaTireTerrainData record;
    rebuildSprings(record, vehicle, 0, 0, 0, 6);
    const TireTerrainTire& t = record.axles[0].sides[0].tires[0];
    EXPECT_EQ(t.numSprings, 6);
    // n springs split the sidewall between rim and R into n + 1 equal parts and sit on the inner
    // divisions. With six springs the first is one seventh out and the last six sevenths, so none
    // lies on the rim or the outer radius.
    EXPECT_NEAR(t.radialDist[0], rim + (R - rim) / 7.0f, 1e-4);
    EXPECT_NEAR(t.radialDist[5], rim + 6.0f * (R - rim) / 7.0f, 1e-4);
    EXPECT_NEAR(t.lateralDist[2], w / 2, 1e-5);
    EXPECT_NEAR(t.maxDeflection[0], w + 0.02f, 1e-5);
    EXPECT_EQ(t.stiffness[4], 1.0f);

    // A damaged count is read as 4, never divided by zero or used as an index.
    for (int32_t bad : {-1, 0, 3, 7, 1000000}) {
        EXPECT_EQ(springCountInUse(bad), 4) << bad;
        CaTireTerrainData damaged;
        damaged.axles[0].sides[0].tires[0].numSprings = bad;
        damaged.initFromVehicle(vehicle.info, vehicle.wheels, tireParser(), 0, 0, 0);
        // Four springs divide the sidewall into five parts, so a first distance of one fifth
        // proves that 4 was used, for the negative, zero and huge counts as well as for 3 and 7.
        EXPECT_NEAR(damaged.axles[0].sides[0].tires[0].radialDist[0], rim + (R - rim) / 5.0f, 1e-4) << bad;
    }
}
