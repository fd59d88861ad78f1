// The variable output window's table and copy text, the value editor's rows and cells, the
// graph's series, and the output groups of the variable selection.
#include "foundation/Configuration.h"
#include "results/VariableGroups.h"
#include "results/VariableOutputRules.h"
#include "results/VariableValues.h"
#include "results/tests/ResultsTestSupport.h"

#include <gtest/gtest.h>

using namespace resultstest;

namespace {

// One vehicle whose kinematics go from base 0 at 0 s to base 22 at the end time.
struct TableCase : FixtureCase {
    // Two steps are enough because values between them are interpolated: with an end of 2 s, the
    // base at 1 s is 11, so {0, 0} reads 11 and {0, 3}, three places further on, reads 14.
    explicit TableCase(float end)
    {
        vehicle->outputTrack.append(vehicleStep(0.0f, 0.0f));
        vehicle->outputTrack.append(vehicleStep(end, 22.0f));
        event->header.setWord(CALC_HEADER::isSimulation, 1);
        EXPECT_TRUE(variables.addVariable(event, vehicle, {0, 0}));
        EXPECT_TRUE(variables.addVariable(event, vehicle, {0, 3}));
    }
    PlVariableList variables;
};

}  // namespace

// The row count is the header plus one row per time: 2.2 s at 0.25 s gives nine rows for 0 to 2.0,
// one for 2.2 and the header, 11 in all. An interval of zero or less cannot step forward, so it
// leaves a single time.
TEST(VariableOutputTable, RowsRunFromZeroToTheEndTime)
{
    ShippedLanguage language;
    const struct {
        float end, interval;
        int rows;
        float last;
    } cases[] = {
        {2.0f, 0.25f, 10, 2.0f},  // the header and 9 times from 0 to 2.0
        {2.2f, 0.25f, 11, 2.2f},  // not a multiple: the last row shows the end itself
        {1.0f, 0.0f, 2, 0.0f},    // no interval: the time 0 only
        {1.0f, -1.0f, 2, 0.0f},
    };
    for (const auto& c : cases) {
        TableCase t(c.end);
        varout::OutputTable table;
        table.setup(t.event, t.variables, c.interval);
        EXPECT_EQ(table.rowCount(), c.rows) << c.end;
        EXPECT_EQ(table.columnCount(), 3);
        // Rows count the header as row 0, so rowCount() - 1 is the last time and row 1 is the time
        // 0.
        EXPECT_FLOAT_EQ(table.timeOfRow(table.rowCount() - 1), c.last) << c.end;
        EXPECT_EQ(table.cell(1, 0), "0.0000");
    }
}

TEST(VariableOutputTable, HeadersAndCellsInDisplayUnits)
{
    ShippedLanguage language;
    TableCase t(2.0f);
    varout::OutputTable table;
    table.setup(t.event, t.variables, 0.25f);
    EXPECT_EQ(table.cell(0, 0), "Time \n(sec)");
    // A name without a comma leaves the second line empty.
    EXPECT_EQ(table.cell(0, 1), "Car one\n\nX position\n(ft)");
    EXPECT_EQ(table.cell(0, 2), "Car one\n\nRoll angle\n(deg)");
    // 1.0 s: X 11 in = 0.92 ft, roll 14 rad = 802.14 deg; printed with "10.2f", not trimmed.
    EXPECT_EQ(table.cell(5, 0), "1.0000");
    // Row 5 is the fourth step after row 1, 4 x 0.25 = 1.0 s. The field is ten characters wide, so
    // the leading blanks belong to the text.
    EXPECT_EQ(table.cell(5, 1), "      0.92");
    EXPECT_EQ(table.cell(5, 2), "    802.14");
    // A row past the end reads as empty text instead of failing.
    EXPECT_EQ(table.cell(99, 1), "");
    // A name with commas: the text before the last one and the text after it, 12 characters each.
    std::fill(std::begin(t.vehicle->outputSetup.tires), std::end(t.vehicle->outputSetup.tires), 1);
    PlVariableList tire;
    ASSERT_TRUE(tire.addVariable(t.event, t.vehicle, {4, 0, 0, 0, 1}));
    const std::string name = *tire.at(0).fullName;
    ASSERT_EQ(name, "Axle 1, " + languageText("VeRightSide") + ", " + languageText("OuterOut") + ", " +
                        languageText("VehTirey"));
    table.setup(t.event, tire, 0.25f);
    // The cut is at the last comma, so the part after it keeps its leading blank, which counts as
    // one of its 12 characters.
    const size_t comma = name.rfind(',');
    EXPECT_EQ(table.cell(0, 1), "Car one\n" + name.substr(0, 12) + "\n" + name.substr(comma + 1, 12) + "\n(" +
                                    tire.at(0).label->unitName().value_or("") + ")");
}

TEST(VariableOutputTable, TheWindowAddsTheCgOffsetToAnAccelerometersPlace)
{
    ShippedLanguage language;
    Configuration settings;
    Configuration* previous = theConfiguration();
    setTheConfiguration(&settings);
    settings.totalMassDimensions = 1;
    TableCase t(2.0f);
    FakeHost host;
    host.cgOffsets[0] = 12.0f;
    std::fill(std::begin(t.vehicle->outputSetup.accelerometer), std::end(t.vehicle->outputSetup.accelerometer), 1);
    PlVariableList accel;
    ASSERT_TRUE(accel.addVariable(t.event, t.vehicle, {2, 0, 0}));
    varout::OutputTable table;
    table.setup(t.event, accel, 1.0f);
    EXPECT_EQ(table.cell(1, 1), "      1.00");  // 0 + 12 in
    // The global pointer goes back before settings, a local object, is destroyed.
    setTheConfiguration(previous);
}

TEST(VariableOutputTable, CopiedBlocksHaveThreeHeaderLinesThenTheRows)
{
    ShippedLanguage language;
    TableCase t(2.0f);
    varout::OutputTable table;
    table.setup(t.event, t.variables, 0.25f);
    // The arguments are first row, last row, first column and last column, both ends included. The
    // time column is put in front though the selection does not hold it. At 1.25 s the base is
    // 13.75, so X is 13.75 / 12 = 1.15 ft and the roll angle 16.75 rad = 959.70 deg.
    EXPECT_EQ(table.copyText(5, 6, 1, 2),
              "\tCar one\tCar one\r\n"
              "Time \tX position\tRoll angle\r\n"
              "(sec)\t(ft)\t(deg)\r\n"
              "1.0000\t      0.92\t    802.14\r\n"
              "1.2500\t      1.15\t    959.70\r\n");
    // Only the header row: the three header lines and the header row as a data line.
    EXPECT_EQ(table.copyText(0, 0, 2, 2),
              "\tCar one\r\n"
              "Time \tRoll angle\r\n"
              "(sec)\t(deg)\r\n"
              "Time  (sec)\tCar one  Roll angle (deg)\r\n");
    // A selection that holds the time column starts at the first variable.
    EXPECT_EQ(table.copyText(1, 1, 0, 1), "\tCar one\r\nTime \tX position\r\n(sec)\t(ft)\r\n"
                                          "0.0000\t      0.00\r\n");
}

TEST(VariableOutputEditor, RowsEveryTenthOfASecondUpToTheEnd)
{
    // The data rows follow the end alone: A is ten times the end plus 1, and its whole part is
    // their number. The interval matters for the grid rows only: with 0.05, (4.5 - 1) x 0.05 =
    // 0.175 s falls short of 0.35 s and the grid gets one more row.
    const struct {
        float end, interval;
        int dataRows, gridRows;
    } cases[] = {
        {0.35f, 0.1f, 4, 6},   // A = 4.5: 0, 0.1, 0.2, 0.3
        {0.35f, 0.05f, 4, 7},  // the end lies beyond (A - 1) x the interval
        {0.0f, 0.1f, 1, 2},    // A = 1: the header and the time 0
        {1.0f, 0.1f, 11, 13},
    };
    for (const auto& c : cases) {
        const varout::EditorRows rows = varout::editorRows(c.end, c.interval);
        EXPECT_EQ(rows.dataRows, c.dataRows) << c.end;
        EXPECT_EQ(rows.gridRows, c.gridRows) << c.end << " / " << c.interval;
        ASSERT_EQ(int(rows.times.size()), c.dataRows);
        // Times stay a tenth apart whatever the interval, and the tolerance allows for 0.1 not
        // being exact in binary.
        EXPECT_NEAR(rows.times.back(), 0.1f * float(c.dataRows - 1), 1e-5);
    }
    EXPECT_FLOAT_EQ(varout::editorRows(0.35f, 0.1f).a, 4.5f);
}

TEST(VariableOutputEditor, CellsReadBackAsNumbersOrAreRefused)
{
    // Blank text counts as 0 and blanks around a number are skipped, but other text left over
    // after it refuses the cell. So do "nan" and "1e400", which is beyond the range of a double.
    const struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"", true, 0.0f}, {"  ", true, 0.0f}, {" 2.5 ", true, 2.5f}, {"-1e2", true, -100.0f},
        {"abc", false, 0}, {"2.5x", false, 0}, {"nan", false, 0}, {"1e400", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a cell accepted without writing its number fails
        // the comparison. After a refusal the value is not looked at.
        float v = -7.0f;
        EXPECT_EQ(varout::parseEditorCell(c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
}

TEST(VariableOutputEditor, AValueGoesIntoTheNearerStepAndHalfwayIntoTheLater)
{
    ShippedLanguage language;
    FixtureCase c;
    c.vehicle->outputTrack.append(vehicleStep(0.0f, 0.0f));
    c.vehicle->outputTrack.append(vehicleStep(0.2f, 10.0f));
    PlVariableList list;
    ASSERT_TRUE(list.addVariable(c.event, c.vehicle, {0, 0}));
    // 0.09 s lies 0.09 from the first step and 0.11 from the second. The number is stored as
    // given, without a change of units.
    list.at(0).setValueAt(0.09f, 5.0f);
    EXPECT_FLOAT_EQ(c.vehicle->outputTrack.stepAt(0)->kinematic[0], 5.0f);
    list.at(0).setValueAt(0.1f, 7.0f);  // halfway
    EXPECT_FLOAT_EQ(c.vehicle->outputTrack.stepAt(1)->kinematic[0], 7.0f);
    EXPECT_FLOAT_EQ(c.vehicle->outputTrack.stepAt(0)->kinematic[0], 5.0f);
}

TEST(VariableOutputEditor, OnlyVariablesFlaggedOneAreEditable)
{
    ShippedLanguage language;
    FixtureCase c;
    PlVariableList list;
    ASSERT_TRUE(list.addVariable(c.event, c.vehicle, {0, 0}));
    ASSERT_TRUE(list.addVariable(c.event, c.vehicle, {0, 1}));
    // The flag changes after the list is built, so the filter has to go by the setup as it is now,
    // not as it was when the variable was added.
    c.vehicle->outputSetup.kinematic[1] = 2;  // recorded, not editable
    const PlVariableList editable = varout::editableVariables(list);
    ASSERT_EQ(editable.count(), 1);
    EXPECT_EQ(editable.at(0).identity, (VariableIdentity {0, 0}));
}

TEST(VariableOutputGraph, SeriesLimitsAndColours)
{
    // At most six series are graphed, and they share one unit. The first other unit ends the plan:
    // in m, m, deg, m the deg at index 2 leaves two series, and the last m is dropped although its
    // unit fits. tooManyUnits is -1 when no unit ends the plan.
    const struct {
        std::vector<std::string> units;
        size_t graphed;
        int tooManySets, tooManyUnits;
    } cases[] = {
        {std::vector<std::string>(8, "m"), 6, 6, -1},
        {{"m", "m", "deg", "m"}, 2, 0, 2},
        {{"m"}, 1, 0, -1},
        {{}, 0, 0, -1},
        {{"m", "m", "m", "m", "m", "m", "deg"}, 6, 6, -1},  // the seventh is not considered
    };
    for (const auto& c : cases) {
        const varout::GraphPlan plan = varout::planGraph(c.units);
        EXPECT_EQ(plan.graphed.size(), c.graphed);
        EXPECT_EQ(plan.tooManySets, c.tooManySets);
        EXPECT_EQ(plan.tooManyUnits, c.tooManyUnits);
    }
    int r = 0, g = 0, b = 0;
    varout::seriesColour(3, r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({44, 150, 150}));
    // 2.0 / 0.25 = 8 steps and the time 0 make nine times. An interval of zero or NaN gives no
    // usable step and leaves a single time.
    EXPECT_EQ(varout::graphTimes(2.0f, 0.25f).size(), 9u);
    EXPECT_EQ(varout::graphTimes(2.0f, 0.0f).size(), 1u);
    EXPECT_EQ(varout::graphTimes(2.0f, std::nanf("")).size(), 1u);
}

TEST(VariableGroups, RowDataPacksTheLeadingIndices)
{
    const std::vector<std::vector<int16_t>> sets = {{0}, {2, 4}, {4, 2, 1, 1}, {10, 8, 3}, {0, 14}, {9, 15, 15, 15, 15}};
    for (const auto& set : sets) {
        const int32_t data = vargroups::encodeGroupData(set.data(), int(set.size()));
        // Decoding puts -1 behind the last index, so the buffer must have room for one more than
        // the count.
        int16_t back[8];
        int count = 0;
        ASSERT_TRUE(vargroups::decodeGroupData(data, back, count));
        ASSERT_EQ(count, int(set.size()));
        for (size_t i = 0; i < set.size(); ++i)
            EXPECT_EQ(back[i], set[i]);
        EXPECT_EQ(back[count], -1);
    }
    int16_t back[8];
    int count = 0;
    // The count sits in the lowest three bits and each index takes four bits above it, the first
    // one lowest: 4 + 32 + 256 + 2048 + 32768 = 35108.
    EXPECT_EQ(vargroups::encodeGroupData(std::vector<int16_t>{4, 2, 1, 1}.data(), 4),
              4 | (4 << 3) | (2 << 7) | (1 << 11) | (1 << 15));
    // 0 carries a count of zero and 7 a count of seven; both are refused.
    EXPECT_FALSE(vargroups::decodeGroupData(0, back, count));
    EXPECT_FALSE(vargroups::decodeGroupData(7, back, count));
}

TEST(VariableGroups, RowsOfVehiclesAndHumans)
{
    ShippedLanguage language;
    // A null filter keeps every row. The first argument adds one row when it is true, 74 against
    // 73.
    const auto all = vargroups::vehicleRows(false, nullptr);
    EXPECT_EQ(all.size(), 73u);
    EXPECT_EQ(vargroups::vehicleRows(true, nullptr).size(), 74u);
    EXPECT_EQ(all[2].text, "Accelerometers - Accelerometer 1");
    EXPECT_EQ(all[7].text, "Tires - Axle 1, " + languageText("VeRightSide") + ", " + languageText("OuterOut"));
    // Export mode: only groups 0, 1, 2, 4, 5, 6, 7, 8.
    const auto exported = vargroups::vehicleRows(
        false, [](const vargroups::GroupRow& row) { return vargroups::exportOffersGroup(row.prefix.group()); });
    EXPECT_EQ(exported.size(), 1u + 1 + 5 + 12 + 6 + 3);
    EXPECT_EQ(vargroups::humanRows(0, false, nullptr).size(), 15u + 14 + 4 + 1);
    EXPECT_EQ(vargroups::humanRows(9, false, nullptr).size(), 15u + 14);  // no belts or airbags at location 9
    const struct {
        bool vehicle;
        std::initializer_list<int> prefix;
        int leading;
        size_t labels;
    } groups[] = {
        {true, {0}, 1, 32}, {true, {1}, 1, 24}, {true, {2, 0}, 2, 17}, {true, {4, 0, 0, 0}, 4, 43},
        {true, {5, 0, 0}, 3, 67}, {true, {6}, 1, 15}, {true, {7}, 1, 8}, {true, {8}, 1, 22},
        {true, {9}, 7, 7}, {true, {10, 0, 0}, 3, 8}, {true, {11, 0}, 2, 8},
        {false, {0, 0}, 2, 22}, {false, {1, 0}, 2, 21}, {false, {2}, 7, 7}, {false, {3, 0, 0}, 3, 6},
        {false, {4, 0}, 2, 7},
    };
    for (const auto& g : groups) {
        vargroups::GroupRow row;
        row.prefix = VariableIdentity(g.prefix);
        // The number of leading indices is given apart from the prefix because the prefix does not
        // tell it: group 9 has one index there and 7 leading.
        row.leading = g.leading;
        EXPECT_EQ(vargroups::variableLabels(g.vehicle, row).size(), g.labels) << row.prefix.group();
    }
}
