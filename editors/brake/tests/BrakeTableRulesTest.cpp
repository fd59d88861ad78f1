// The lining friction and stroke factor tables without a display: the checks in their order on
// the cells' texts, the packing into the record, and the friction graph's series.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTableRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Cells of a grid: rows 1 to 7, two columns; unset cells are blank.
struct Cells {
    // A key is {row, column}. Writing one entry directly, as some cases below do with {4, 1},
    // makes a partly filled row, which row() cannot.
    std::map<std::pair<int, int>, std::string> text;
    void row(int r, const std::string& key, const std::string& value)
    {
        text[{r, 0}] = key;
        text[{r, 1}] = value;
    }
    GridCellText reader() const
    {
        // The lambda holds a pointer to this Cells, so the object must outlive the reader; a
        // temporary passed to check() lasts until that call's full expression ends. Using find()
        // keeps the lookup const, where operator[] would insert blank cells.
        return [this](int r, int c) {
            const auto found = text.find({r, c});
            return found == text.end() ? std::string() : found->second;
        };
    }
};

class BrakeTableRulesTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    TableRecordCopy temperatures {liningTemperatureKeys()};
    TableRecordCopy speeds {slidingSpeedKeys()};
    BrakeTableFault check(const Cells& t, const Cells& s)
    {
        // Without this, front() could return a message left by an earlier check in the same test.
        messages.clear();
        // The argument order sets the table number in a fault: 0 for temperatures, 1 for speeds.
        return checkFrictionTables(temperatures, t.reader(), speeds, s.reader());
    }
};

TEST_F(BrakeTableRulesTest, FaultsInTheirOrderAndWhatTheyName)
{
    Cells good;
    good.row(1, "0", "0.25");
    good.row(2, "200", "0.35");
    struct Case {
        const char* what;
        std::function<void(Cells&, Cells&)> make;
        BrakeTableFault::Kind kind;
        int table, row, column;
        const char* message;  // the start of the text shown
    };
    // The cases pin precedence as well as detection. Row 5 with 200.0 also fails to rise above row
    // 2, yet the duplicate is reported, and by value, since the texts "200" and "200.0" differ. In
    // the second case the speed table's duplicate wins over the incomplete temperature row, so
    // duplicates are sought in both tables before incomplete rows in either.
    const Case cases[] = {
        {"equal temperatures in rows 2 and 5 (frictions differ)",
         [](Cells& t, Cells&) { t.row(5, "200.0", "0.4"); }, BrakeTableFault::DuplicateKeys, 0, 2, -1,
         "Rows 2 and 5 of the table have the same value"},
        {"equal speeds before a partly filled temperature row",
         [](Cells& t, Cells& s) {
             t.text[{3, 0}] = "300";
             s.row(1, "10", "1");
             s.row(2, "10", "0.9");
         },
         BrakeTableFault::DuplicateKeys, 1, 1, -1, "Rows 1 and 2 of the table"},
        {"a partly filled row", [](Cells& t, Cells&) { t.text[{4, 1}] = "0.4"; }, BrakeTableFault::IncompleteRow, 0,
         4, -1, "Row 4 of table has missing entry(ies)."},
        {"a point in the spare row", [](Cells& t, Cells&) { t.row(7, "700", "0.4"); }, BrakeTableFault::TooManyRows,
         0, 7, -1, "The table holds at most 6 rows."},
        {"a friction of 2.0", [](Cells& t, Cells&) { t.row(3, "300", "2.0"); }, BrakeTableFault::CellRange, 0, 3, 1,
         "Error : Friction Coefficient"},
        {"a falling temperature", [](Cells& t, Cells&) { t.row(4, "100", "0.3"); }, BrakeTableFault::NotRising, 0, 4,
         0, "Row 4 of the table: the value in the first column must be greater"},
        {"a falling speed after a blank row",
         [](Cells&, Cells& s) {
             // Row 2 stays blank, so 50 in row 3 is compared with 100 in row 1. The fault names
             // grid row 3, not the position after blank rows are closed up.
             s.row(1, "100", "1");
             s.row(3, "50", "0.9");
         },
         BrakeTableFault::NotRising, 1, 3, 0, "Row 3 of the table"},
        {"a multiplier out of range", [](Cells&, Cells& s) { s.row(1, "0", "3"); }, BrakeTableFault::CellRange, 1, 1,
         1, "Error : Friction Multiplier"},
    };
    for (const Case& c : cases) {
        // Both tables start afresh for each case, so one case's fault cannot hide the next; the
        // speed table starts blank.
        Cells t = good, s;
        c.make(t, s);
        const BrakeTableFault fault = check(t, s);
        EXPECT_EQ(fault.kind, c.kind) << c.what;
        EXPECT_EQ(fault.table, c.table) << c.what;
        EXPECT_EQ(fault.row, c.row) << c.what;
        // A column of -1 marks a fault that concerns a whole row, so its column is left unchecked.
        if (c.column >= 0)
            EXPECT_EQ(fault.column, c.column) << c.what;
        ASSERT_FALSE(messages.shown().empty()) << c.what;
        // rfind with position 0 can match only at the start of the text, which makes this a prefix
        // test.
        EXPECT_EQ(messages.shown().front().text.rfind(c.message, 0), 0u) << c.what << ": " << messages.lastText();
    }
    // A duplicate names two rows, earlier first.
    Cells t = good;
    t.row(5, "200", "0.4");
    EXPECT_EQ(check(t, Cells()).secondRow, 5);
    EXPECT_EQ(check(good, Cells()).kind, BrakeTableFault::None);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(BrakeTableRulesTest, PointsInRowOrderBlankRowsClosedUpAndCounts)
{
    Cells t;
    t.row(1, "0", "0.25");
    t.row(2, "100", "0.30");
    // Row 3 is left blank, so the point from grid row 4 must become the third one, at index 2.
    t.row(4, "400", "0.40");
    ASSERT_EQ(check(t, Cells()).kind, BrakeTableFault::None);
    VeBrakes brakes;
    storeBrakeTableRows(brakeTablePoints(temperatures, t.reader()), brakes.frictionTempData, brakes.numLiningTemps);
    EXPECT_EQ(brakes.numLiningTemps, 3);
    // The first index of var picks the column (0 for keys, 1 for values) and the second the packed
    // point. 400 is exact in a float and can be compared directly, while 0.4 is not.
    EXPECT_EQ(brakes.frictionTempData.var[0][2], 400.0f);
    EXPECT_FLOAT_EQ(brakes.frictionTempData.var[1][2], 0.4f);
    const TableRows rows = brakeTableRows(brakes.frictionTempData, brakes.numLiningTemps);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], 100.0f);

    // All blank: a count of 0; the points beyond the count keep what they held.
    storeBrakeTableRows(brakeTablePoints(temperatures, Cells().reader()), brakes.frictionTempData,
                        brakes.numLiningTemps);
    EXPECT_EQ(brakes.numLiningTemps, 0);
    EXPECT_EQ(brakes.frictionTempData.var[0][2], 400.0f);

    // Counts from a file are held to 0..6.
    for (const auto& [stored, held] : std::vector<std::pair<int32_t, int>> {{-3, 0}, {0, 0}, {6, 6}, {7, 6}, {1 << 30, 6}})
        EXPECT_EQ(brakeTableCount(stored), held) << stored;
    // A count of 99 must give six rows, so that reading the record stays within its points.
    brakes.numLiningVels = 99;
    EXPECT_EQ(brakeTableRows(brakes.frictionVelData, brakes.numLiningVels).size(), 6u);
}

TEST_F(BrakeTableRulesTest, TheStrokeTableOfANewRecordAndItsPacking)
{
    VeBrakes brakes;
    const TableRows rows = strokeFactorRows(brakes);
    ASSERT_EQ(rows.size(), 3u);
    const float expected[3][2] = {{0, 1.0f}, {2.0f, 0.9f}, {2.5f, 0.0f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i][0], expected[i][0]);
        EXPECT_EQ(rows[i][1], expected[i][1]);
    }
    // Two rows replace three, so the stored count must drop to 2 as well.
    storeStrokeFactorRows({{0, 1}, {1.5f, 0.95f}}, brakes);
    EXPECT_EQ(brakes.auxCurveLength, 2);
    EXPECT_EQ(brakes.auxCurveX[1], 1.5f);
    EXPECT_EQ(brakes.auxCurveY[1], 0.95f);
    // A negative count must give no rows rather than turn into a huge unsigned size.
    brakes.auxCurveLength = -1;
    EXPECT_TRUE(strokeFactorRows(brakes).empty());
}

TEST_F(BrakeTableRulesTest, TheGraphsSeriesComputedByHand)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    brakes.numLiningVels = 2;
    brakes.frictionVelData.var[1][0] = 1.0f;
    brakes.frictionVelData.var[1][1] = 0.9f;
    // There is one series per speed point, with one point per lining temperature. Its height is
    // the friction times that speed's multiplier: at 400 degrees the second series has 0.4 x 0.9 =
    // 0.36.
    const std::vector<FrictionSeries> series = frictionSeries(brakes, temperatures, speeds);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].name, "Sp -1");
    EXPECT_EQ(series[1].name, "Sp -2");
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas.
    EXPECT_EQ((std::vector<int> {series[0].red, series[0].green, series[0].blue}), (std::vector<int> {0, 0, 125}));
    EXPECT_EQ((std::vector<int> {series[1].red, series[1].green, series[1].blue}), (std::vector<int> {0, 125, 250}));
    ASSERT_EQ(series[1].points.size(), 4u);
    EXPECT_EQ(series[1].points[3].first, 400.0f);
    EXPECT_NEAR(series[1].points[3].second, 0.36, 1e-6);
    EXPECT_NEAR(series[0].points[0].second, 0.25, 1e-6);
    // Six speed points: the six colours.
    brakes.numLiningVels = 6;
    // Blue rises by 125 per series and wraps at 256: 125, 250, 375 - 256 = 119, 244, 369 - 256 =
    // 113, 238. Green is the blue of the series before, starting from 0.
    const int greens[6] = {0, 125, 250, 119, 244, 113}, blues[6] = {125, 250, 119, 244, 113, 238};
    const std::vector<FrictionSeries> six = frictionSeries(brakes, temperatures, speeds);
    ASSERT_EQ(six.size(), 6u);
    for (size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(six[j].green, greens[j]) << j;
        EXPECT_EQ(six[j].blue, blues[j]) << j;
    }
}

TEST_F(BrakeTableRulesTest, SiCellsShowDisplayUnitsAndTheRecordKeepsProgramUnits)
{
    ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.si"));
    ASSERT_TRUE(language.table.computeConversionFactors());
    TableRecordCopy si {liningTemperatureKeys()}, stroke {strokeFactorKeys()};
    // 68 degF is (68 - 32) x 5/9 = 20 degC. The cell text may be padded on the left, so the
    // comparison starts at its first non-blank character.
    const auto texts = si.cellTexts({{68.0f, 0.35f}});
    EXPECT_EQ(texts[0][0].substr(texts[0][0].find_first_not_of(' ')), "20.0");
    // A stroke of 2 in is 2 x 25.4 = 50.8 mm.
    const auto strokes = stroke.cellTexts({{2.0f, 0.9f}});
    EXPECT_EQ(strokes[0][0].substr(strokes[0][0].find_first_not_of(' ')), "50.80");
    // Unchanged texts give the exact program values back.
    EXPECT_EQ(si.cellValue(1, 0, texts[0][0]), 68.0f);
    // cellValue counts rows from 1 while the texts are indexed from 0, so row 1 goes with
    // strokes[0].
    EXPECT_EQ(stroke.cellValue(1, 0, strokes[0][0]), 2.0f);
    // An edited text is really converted, 100 x 9/5 + 32 = 212, hence the tolerance.
    EXPECT_NEAR(si.cellValue(1, 0, "100.0"), 212.0, 1e-3);
}

TEST_F(BrakeTableRulesTest, AHigherFrictionRaisesTheSCamTorqueRatioAsTheModelSays)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    EXPECT_NEAR(evaluateBrake(brakes, 68, brakes.data[1].var[3]).torque, 1063.93, 0.1);
    for (int i = 0; i < brakes.numLiningTemps; ++i)
        brakes.frictionTempData.var[1][i] *= 1.1f;
    // Scaling all the points scales the interpolated friction too, from 0.284 to 0.3124 at 68
    // degF. The torque ratio is not proportional to friction, so the test asks for a rise of more
    // than 5 percent, not for an exact figure.
    const float raised = evaluateBrake(brakes, 68, brakes.data[1].var[3]).torque;
    EXPECT_GT(raised, 1063.93f * 1.05f);
}

}  // namespace
