// The pulse editor's table rules without a window: grid rows, the rows of the table, the check
// for unsaved edits, the rows stored, the graph's points of each kind, the rows a paste grows
// the grid to, and the kind the editor starts on.
#include "app/tests/AppTestSupport.h"
#include "events/setup/PulseTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Cells of a grid as text, row 0 the headings.
class PulseCells {
public:
    void set(int row, int column, const std::string& text) { cells_[{row, column}] = text; }
    void setRow(int row, std::initializer_list<const char*> texts)
    {
        int c = 0;
        for (const char* t : texts)
            set(row, c++, t);
    }
    GridCellText reader() const
    {
        return [this](int row, int column) {
            auto it = cells_.find({row, column});
            return it == cells_.end() ? std::string() : it->second;
        };
    }

private:
    std::map<std::pair<int, int>, std::string> cells_;
};

// Columns that keep program units and print with two decimals.
class PlainPulseColumns : public PulseColumns {
public:
    float toProgram(int, double value) const override { return float(value); }
    std::string cellText(int, float value) const override { return formatNumber("%.2f", value); }
};

PulseRow tableRow(float time, float a, float b = 0, float c = 0)
{
    PulseRow row{};
    row.time = time;
    row.values[0] = a;
    row.values[1] = b;
    row.values[2] = c;
    return row;
}

}  // namespace

TEST(PulseTable, GridRowsForATable)
{
    const std::pair<int, int> cases[] = {{0, 51}, {1, 52}, {30, 52}, {51, 52}, {52, 53}, {60, 61}, {10000, 10001}};
    for (auto [rows, grid] : cases)
        EXPECT_EQ(pulseGridRows(rows), grid) << rows;
}

TEST(PulseTable, TheTableEndsAtTheFirstBlankTime)
{
    PulseCells cells;
    cells.setRow(1, {"0.0", "1", "2", "3", "4", "5", "6"});
    cells.setRow(2, {" 0.1", "1", "2", "3", "4", "5", "6"});
    cells.set(3, 0, "   ");
    cells.set(3, 1, "7");
    cells.setRow(4, {"0.3", "1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(countPulseTableRows(cells.reader(), 51), 2);
    EXPECT_EQ(countPulseTableRows(cells.reader(), 2), 1);
    EXPECT_EQ(countPulseTableRows(cells.reader(), 1), 0);
    EXPECT_EQ(countPulseTableRows(PulseCells().reader(), 51), 0);
}

TEST(PulseTable, ChangedCheck)
{
    const PlainPulseColumns columns;
    const std::vector<PulseRow> table = {tableRow(0.0f, 1.5f), tableRow(0.1f, 2.25f)};
    PulseCells loaded;
    loaded.setRow(1, {"0.00", "1.50", "0.00", "0.00", "0.00", "0.00", "0.00"});
    loaded.setRow(2, {"0.10", "2.25", "0.00", "0.00", "0.00", "0.00", "0.00"});
    EXPECT_FALSE(isPulseTableChanged(loaded.reader(), 52, 2, table, columns));

    PulseCells edited = loaded;
    edited.set(2, 1, "2.26");
    EXPECT_TRUE(isPulseTableChanged(edited.reader(), 52, 2, table, columns));
    PulseCells longer = loaded;
    longer.setRow(3, {"0.2", "0", "0", "0", "0", "0", "0"});
    EXPECT_TRUE(isPulseTableChanged(longer.reader(), 52, 2, table, columns));
    PulseCells shorter = loaded;
    shorter.set(2, 0, "");
    EXPECT_TRUE(isPulseTableChanged(shorter.reader(), 52, 2, table, columns));
    // The same number written otherwise is no change; a value the format rounds is none either.
    PulseCells rewritten = loaded;
    rewritten.set(2, 1, "2.250");
    EXPECT_FALSE(isPulseTableChanged(rewritten.reader(), 52, 2, table, columns));
    const std::vector<PulseRow> finer = {tableRow(0.0f, 1.5f), tableRow(0.1f, 2.2512f)};
    EXPECT_FALSE(isPulseTableChanged(loaded.reader(), 52, 2, finer, columns));

    // Nothing loaded: one row of zeros is no change, a non-zero cell is.
    PulseCells zeros;
    zeros.setRow(1, {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"});
    EXPECT_FALSE(isPulseTableChanged(zeros.reader(), 51, 0, {}, columns));
    zeros.set(1, 6, "0.01");
    EXPECT_TRUE(isPulseTableChanged(zeros.reader(), 51, 0, {}, columns));
    EXPECT_FALSE(isPulseTableChanged(PulseCells().reader(), 51, 0, {}, columns));
}

TEST(PulseTable, RowsStoredFromTheGridInProgramUnits)
{
    apptest::ShippedLanguage language;
    const LanguagePulseColumns columns(CaCollisionPulse::velocity);
    ASSERT_NE(columns.entry(0), nullptr);
    ASSERT_NE(columns.entry(6), nullptr);
    EXPECT_EQ(columns.entry(1)->label, "PulseVelU");
    PulseCells cells;
    cells.setRow(1, {"0.0000", "100.00", "0", "0", "0", "0", "0.5"});
    cells.setRow(2, {"0.0100", "90.00", "1", "0", "0", "0", "0"});
    const std::vector<PulseRow> rows = pulseRowsFromGrid(cells.reader(), 52, columns);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[1].time, 0.01f);
    EXPECT_FLOAT_EQ(rows[0].values[0], columns.entry(1)->convert(100.0f, 0));
    EXPECT_FLOAT_EQ(rows[0].values[5], columns.entry(6)->convert(0.5f, 0));
    // Shown again as the grid writes it.
    EXPECT_EQ(columns.cellText(0, rows[1].time), formatNumber(columns.format(0), 0.01));
}

// The graph shows the table as typed: the sign and the peak of each translational column that
// holds values, in display units, the factors not applied; a table of zeros draws its first column.
TEST(PulseTable, TheGraphDrawsEachUsedColumnAsTyped)
{
    auto tenth = [](int column, float v) { return column == 2 ? v / 10 : v; };
    CaCollisionPulse pulse;
    pulse.factors[0] = 2;
    pulse.allocTable(CaCollisionPulse::acceleration, 3);
    pulse.table(CaCollisionPulse::acceleration)[0] = tableRow(0.0f, 0, 0, 0);
    pulse.table(CaCollisionPulse::acceleration)[1] = tableRow(0.05f, -500, 0, 0);
    pulse.table(CaCollisionPulse::acceleration)[2] = tableRow(0.1f, 0, 0, 0);
    auto lines = pulseGraphSeries(pulse, CaCollisionPulse::acceleration, tenth);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].column, 1);
    ASSERT_EQ(lines[0].points.size(), 3u);
    EXPECT_EQ(lines[0].points[1].x, 0.05f);
    EXPECT_EQ(lines[0].points[1].y, -500.0f) << "the sign and the peak as typed";
    EXPECT_EQ(lines[0].points[2].y, 0.0f);

    // Two columns in use: a line each, in display units.
    pulse.table(CaCollisionPulse::acceleration)[2] = tableRow(0.1f, 0, 300, 0);
    lines = pulseGraphSeries(pulse, CaCollisionPulse::acceleration, tenth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].column, 2);
    EXPECT_EQ(lines[1].points[2].y, 30.0f);

    // Positions as typed, not steps between rows; the vertical column alone.
    pulse.allocTable(CaCollisionPulse::position, 2);
    pulse.table(CaCollisionPulse::position)[0] = tableRow(0.5f, 0, 0, -2.5f);
    pulse.table(CaCollisionPulse::position)[1] = tableRow(0.6f, 0, 0, 4);
    lines = pulseGraphSeries(pulse, CaCollisionPulse::position, tenth);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].column, 3);
    EXPECT_EQ(lines[0].points[0].y, -2.5f);

    // Zeros: the first column; no table: the point (0, 0).
    pulse.allocTable(CaCollisionPulse::velocity, 2);
    pulse.table(CaCollisionPulse::velocity)[0] = tableRow(0.0f, 0);
    pulse.table(CaCollisionPulse::velocity)[1] = tableRow(0.1f, 0);
    lines = pulseGraphSeries(pulse, CaCollisionPulse::velocity, tenth);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].column, 1);
    EXPECT_EQ(lines[0].points.size(), 2u);
    CaCollisionPulse empty;
    empty.freeTable(CaCollisionPulse::acceleration);
    lines = pulseGraphSeries(empty, CaCollisionPulse::acceleration, tenth);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 1u);
    EXPECT_EQ(lines[0].points[0].x, 0.0f);
    EXPECT_EQ(lines[0].points[0].y, 0.0f);
}

TEST(PulseTable, APasteGrowsTheGridToItsLinesAndFiftyOneRows)
{
    EXPECT_EQ(pulsePasteLineCount(""), 0);
    EXPECT_EQ(pulsePasteLineCount("1\t2"), 1);
    EXPECT_EQ(pulsePasteLineCount("1\t2\n"), 1);
    EXPECT_EQ(pulsePasteLineCount("1\n2\n3"), 3);
    EXPECT_EQ(pulsePasteLineCount("1\r\n2\r\n"), 2);
    EXPECT_EQ(pulseGridRowsForPaste("1\n2\n3\n"), 54);
}

TEST(PulseTable, TheKindTheEditorStartsOn)
{
    const bool all[4] = {true, true, true, true};
    const bool positionAndImpulse[4] = {true, false, false, true};
    const bool velocityOnly[4] = {false, true, false, false};
    const bool none[4] = {false, false, false, false};
    EXPECT_EQ(startingPulseKind(1, all), 1);
    EXPECT_EQ(startingPulseKind(2, positionAndImpulse), 0);
    EXPECT_EQ(startingPulseKind(3, positionAndImpulse), 3);
    EXPECT_EQ(startingPulseKind(9, velocityOnly), 1);
    EXPECT_EQ(startingPulseKind(-1, all), 2);
    EXPECT_EQ(startingPulseKind(2, none), -1);
    EXPECT_STREQ(pulseKindInfo(CaCollisionPulse::impulse).extension, ".ImpPulse");
    EXPECT_STREQ(pulseKindInfo(CaCollisionPulse::velocity).columnKeys[2], "PulseVelW");
}
