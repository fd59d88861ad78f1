// The copy between a table's cells and a record's table, and the checks before a store, with the
// shipped language (US units) and the camber and anti-pitch columns of the suspension tables.
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/tests/ShippedLanguage.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// A table of cell texts, as a grid holds them: row 0 the headings, rows 1 to 16 the cells.
struct CellTable {
    // Keyed by row, counted from 1, and column, counted from 0. A cell that is not in the map
    // reads as blank.
    std::map<std::pair<int, int>, std::string> cells;
    // Fills a row from column 0 on. Cells beyond the given texts keep what they held.
    void set(int row, const std::vector<std::string>& texts)
    {
        for (size_t c = 0; c < texts.size(); ++c)
            cells[{row, static_cast<int>(c)}] = texts[c];
    }
    // The returned function refers to this table and does not copy it, so the table must outlive
    // it. Looking up with find() keeps a read from adding blank cells.
    GridCellText reader() const
    {
        return [this](int row, int column) {
            const auto found = cells.find({row, column});
            return found == cells.end() ? std::string() : found->second;
        };
    }
};

// Language keys of the columns, in column order. Column 0 is the key by which rows are sorted and
// compared for duplicates.
const std::vector<std::string> kCamberKeys = {"VehJounceRbnd", "VehWheelCamber", "VehHalfTrack"};
constexpr double kDegree = 3.14159265358979 / 180;

class TableRecordCopyTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
};

TEST_F(TableRecordCopyTest, RowsTypedAmongBlanksAreSortedByTheirKey)
{
    TableRecordCopy copy(kCamberKeys);
    CellTable table;
    table.set(2, {"20", "1", "0.5"});
    table.set(5, {"-10", "-1", "-0.25"});
    table.set(9, {"0", "0", "0"});
    // The braces hold whether equal keys are a fault and how many rows to look at.
    EXPECT_EQ(copy.check(table.reader(), {true, 16}).kind, TableFault::None) << messages.lastText();
    // Blank rows are dropped and the rest ordered by key: rows 2, 5 and 9 with keys 20, -10 and 0
    // come back as -10, 0, 20.
    const TableRows rows = copy.sortedRows(table.reader(), 16);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[0][0], -10);
    EXPECT_FLOAT_EQ(rows[1][0], 0);
    EXPECT_FLOAT_EQ(rows[2][0], 20);
    EXPECT_NEAR(rows[2][1], kDegree, 1e-6);  // degrees shown, radians stored
    EXPECT_FLOAT_EQ(rows[0][2], -0.25f);
    // Each column has its own number of decimals, here two, two and three.
    EXPECT_EQ(copy.cellTexts(rows)[0], (std::vector<std::string> {"-10.00", "-1.00", "-0.250"}));

    struct {
        float values[15][3];
        int32_t length = 15;
    } record;
    // All 15 * 3 = 45 values get a marker that no stored row contains, so a write beyond the three
    // rows would show.
    std::fill(&record.values[0][0], &record.values[0][0] + 45, 99.0f);
    storeRecordRows(rows, &record.values[0][0], 3, 15, record.length);
    EXPECT_EQ(record.length, 3);
    EXPECT_FLOAT_EQ(record.values[2][0], 20);
    EXPECT_FLOAT_EQ(record.values[3][0], 99) << "rows after the stored ones keep what they held";
}

TEST_F(TableRecordCopyTest, TheFirstFaultInTheCheckOrderIsShown)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::vector<std::string>>> rows;
        bool duplicates;
        TableFault::Kind kind;
        // Rows count from 1 and 0 means none; columns count from 0 and -1 means none. The second
        // row is set only for duplicate keys.
        int row, secondRow, column;
        std::string message;  // its beginning
    };
    const std::string duplicate26 = formatText(languageText("ErDuplicateRows"), 2, 6);
    // Duplicate keys are looked for before incomplete rows, and keys compare as numbers, so "10"
    // equals "10.0". Range faults are reported in row order, which is why the deflection in row 1
    // comes before the camber in row 3. Limits apply to the typed display values, such as 12
    // degrees.
    const Case cases[] = {
        {"equal keys in rows 2 and 6, before the incomplete row 4",
         {{2, {"10", "1", "0"}}, {4, {"5", "1", ""}}, {6, {"10.0", "2", "0"}}},
         true, TableFault::DuplicateKeys, 2, 6, 0, duplicate26},
        {"equal keys are no fault of a table of fixed keys", {{2, {"10", "1", "0"}}, {6, {"10", "2", "0"}}}, false,
         TableFault::None, 0, 0, -1, ""},
        {"a blanked value in row 5", {{1, {"1", "0", "0"}}, {5, {"2", "", "0"}}}, true, TableFault::IncompleteRow, 5, 0,
         -1, "Row 5 of table has missing entry(ies)."},
        {"a camber of 12 degrees in row 3, column 2", {{1, {"1", "0", "0"}}, {3, {"2", "12", "0"}}}, true,
         TableFault::CellRange, 3, 0, 1, "Error : "},
        {"blank rows between filled ones pass unchecked",
         {{1, {"1", "0", "0"}}, {5, {"2", "0", "0"}}}, true, TableFault::None, 0, 0, -1, ""},
        {"a deflection of 40 in in row 1 comes before the camber of row 3",
         {{1, {"40", "0", "0"}}, {3, {"2", "12", "0"}}}, true, TableFault::CellRange, 1, 0, 0, "Error : "},
    };
    for (const Case& c : cases) {
        messages.clear();
        // A new copy has written no texts yet, so it treats each cell as typed and none is exempt
        // from the range check.
        TableRecordCopy copy(kCamberKeys);
        CellTable table;
        for (const auto& row : c.rows)
            table.set(row.first, row.second);
        const TableFault fault = copy.check(table.reader(), {c.duplicates, 16});
        EXPECT_EQ(fault.kind, c.kind) << c.what;
        EXPECT_EQ(fault.row, c.row) << c.what;
        EXPECT_EQ(fault.secondRow, c.secondRow) << c.what;
        EXPECT_EQ(fault.column, c.column) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(messages.shown().empty()) << c.what << ": " << messages.lastText();
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the expected text.
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << c.what << ": " << messages.lastText();
        // The message counts columns from 1 and the fault from 0: a fault in column 1 of row 3
        // reads "row(3) , col(2)".
        if (c.kind == TableFault::CellRange)
            EXPECT_NE(messages.lastText().find(formatText("row(%d) , col(%d)", c.row, c.column + 1)), std::string::npos)
                << messages.lastText();
        if (c.kind == TableFault::IncompleteRow)
            EXPECT_EQ(messages.shown().back().caption, "Error");
    }
}

TEST_F(TableRecordCopyTest, AnUnchangedCellStoresItsValueExactly)
{
    TableRecordCopy copy(kCamberKeys);
    // Values that the shown decimals cannot hold.
    const TableRows record = {{-1.2345678f, 0.0123456f, 0.1234567f}, {3.3333333f, -0.0077777f, 0.0f}};
    CellTable table;
    // cellTexts() also makes the copy remember which value each cell was written from. Without
    // this call the later reads would have only the rounded texts.
    const auto texts = copy.cellTexts(record);
    for (size_t r = 0; r < texts.size(); ++r)
        table.set(static_cast<int>(r) + 1, texts[r]);
    // Compared without a tolerance: -1.2345678 is shown as -1.23 and must still come back in full.
    EXPECT_EQ(copy.sortedRows(table.reader(), 16), record);
    // A changed cell is read from its text.
    table.set(2, {"3.33", "1.00", "0.000"});
    const TableRows changed = copy.sortedRows(table.reader(), 16);
    EXPECT_FLOAT_EQ(changed[1][0], 3.3333333f) << "the unchanged key";
    EXPECT_NEAR(changed[1][1], kDegree, 1e-7);
    // The graphs' points are the values as shown.
    EXPECT_FLOAT_EQ(copy.shownValue(0, -1.2345678f), -1.23f);
    // 0.0123456 rad is 0.7073 degrees, shown with two decimals as 0.71. The result stays in
    // display units and is not turned back into radians.
    EXPECT_NEAR(copy.shownValue(1, 0.0123456f), 0.71, 1e-6);
}

TEST_F(TableRecordCopyTest, CellsStillShowingTheRecordsValuesAreNotRangeChecked)
{
    TableRecordCopy copy(kCamberKeys);
    // Deflections of 140 in and 70 rad of camber: far outside the columns' ranges, as a table
    // made by the program or read from a file may be.
    const TableRows record = {{0, 0, 0}, {140, 70, 28}};
    CellTable table;
    const auto texts = copy.cellTexts(record);
    for (size_t r = 0; r < texts.size(); ++r)
        table.set(static_cast<int>(r) + 1, texts[r]);
    EXPECT_EQ(copy.check(table.reader(), {true, 16}).kind, TableFault::None) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << "not even a warning: " << messages.lastText();
    EXPECT_EQ(copy.sortedRows(table.reader(), 16), record);

    // A typed value is checked, also in a row whose other cells are unchanged.
    table.set(2, {texts[1][0], "45.00", texts[1][2]});
    const TableFault typed = copy.check(table.reader(), {true, 16});
    EXPECT_EQ(typed.kind, TableFault::CellRange);
    EXPECT_EQ(typed.row, 2);
    EXPECT_EQ(typed.column, 1);
    // A typed row beside them too.
    messages.clear();
    // Putting the written text back makes the cell exempt again, which leaves the new row 3 as the
    // only possible fault.
    table.set(2, texts[1]);
    table.set(3, {"50", "0", "0"});
    const TableFault key = copy.check(table.reader(), {true, 16});
    EXPECT_EQ(key.kind, TableFault::CellRange);
    EXPECT_EQ(key.row, 3);
    EXPECT_EQ(key.column, 0);
}

// A cell is exempt from the range check only while it shows its own record value: the text
// another cell shows, typed into this one, is read and checked as typed.
TEST_F(TableRecordCopyTest, ARecordTextTypedIntoAnotherCellIsCheckedAsTyped)
{
    TableRecordCopy copy(kCamberKeys);
    const TableRows record = {{-5, 0, 30}, {5, 5.0f, 30}};  // 5 rad of camber: out of range
    CellTable table;
    const auto texts = copy.cellTexts(record);
    for (size_t r = 0; r < texts.size(); ++r)
        table.set(static_cast<int>(r) + 1, texts[r]);
    // 5 rad is 286.4789 degrees. The text is pinned because the steps below type it into another
    // cell.
    ASSERT_EQ(texts[1][1], "286.48");
    EXPECT_EQ(copy.check(table.reader(), {true, 16}).kind, TableFault::None) << messages.lastText();
    table.set(1, {texts[0][0], "286.48", texts[0][2]});
    const TableFault fault = copy.check(table.reader(), {true, 16});
    EXPECT_EQ(fault.kind, TableFault::CellRange);
    EXPECT_EQ(fault.row, 1);
    EXPECT_EQ(fault.column, 1);
    // Row 1 still sorts first, with key -5. Read from its text, 286.48 degrees gives about 5.00002
    // rad, which differs from the stored 5.
    EXPECT_NE(copy.sortedRows(table.reader(), 16)[0][1], 5.0f) << "read from its text, not the other cell's value";
    // The row counts from 1 and the column from 0. The same text counts as written in row 2 only.
    EXPECT_FALSE(copy.showsWrittenValue(1, 1, "286.48"));
    EXPECT_TRUE(copy.showsWrittenValue(2, 1, "286.48"));
}

TEST_F(TableRecordCopyTest, RecordTablesOfAnyLengthInTheFile)
{
    float values[4][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    // The arguments after the values are the columns per row, the rows the record has room for,
    // and the length it claims. That length comes from a file, so it is limited to the range from
    // 0 to the room: -3 gives no rows and 900 gives four.
    EXPECT_EQ(recordRows(&values[0][0], 2, 4, 2).size(), 2u);
    EXPECT_EQ(recordRows(&values[0][0], 2, 4, -3).size(), 0u);
    EXPECT_EQ(recordRows(&values[0][0], 2, 4, 900).size(), 4u);
    int32_t length = 0;
    // Six rows are offered to a record with room for four: the extra two are dropped and the
    // length says 4.
    storeRecordRows(TableRows(6, std::vector<float> {1, 1}), &values[0][0], 2, 4, length);
    EXPECT_EQ(length, 4) << "never past the record's rows";
}

TEST_F(TableRecordCopyTest, MissingKeysAreNamedInOneBox)
{
    EXPECT_TRUE(languageKeysPresent(kCamberKeys));
    EXPECT_TRUE(messages.shown().empty());
    // The key that exists is not mentioned, and the two missing ones share a single message, one
    // line each in the order given.
    EXPECT_FALSE(languageKeysPresent({"VehJounceRbnd", "NoSuchKeyOne", "NoSuchKeyTwo"}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(),
              "Unable to find resource for \"NoSuchKeyOne\"!\nUnable to find resource for \"NoSuchKeyTwo\"!");
}

}  // namespace
