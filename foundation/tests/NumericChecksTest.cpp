#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/tests/TestLanguageTable.h"

#include <climits>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <vector>

namespace {

const char* const kEntries =
    "Convert\trad\tdeg\t57.29578\n"
    "Numeric\tTestLen\tfloat\tUNIT_LENGTH\tin\t0\t10\t0\t10\t5.1F\n"
    "\t\"Test length\"\n"
    "Numeric\tTestTyp\tfloat\tUNIT_LENGTH\tin\t2\t8\t0\t10\t5.1f\n"
    "\t\"Usual length\"\n"
    "Calc\tTestCalc\tfloat\tUNIT_LENGTH\tin\t0\t1\t0\t1\t5.1f\n"
    "\t\"Computed\"\n"
    "Numeric\tTestAngle\tfloat\tUNIT_ANGLE\trad\t-3.1415927\t3.1415927\t-3.1415927\t3.1415927\t6.1f\n"
    "\t\"Steer angle\"\n"
    "Numeric\tTestFree\tfloat\tUNIT_LENGTH\tin\t*\t*\t*\t*\t8.2f\n"
    "\t\"Free\"\n"
    "Numeric\tTestOpen\tfloat\tUNIT_LENGTH\tin\t0\t*\t0\t*\t10.3f\n"
    "\t\"Relaxation length\"\n"
    "Numeric\tTestBelow\tfloat\tUNIT_LENGTH\tin\t*\t5\t*\t10\t10.3f\n"
    "\t\"Depth\"\n"
    "Column\tTestOpenCol\tfloat\tUNIT_LENGTH\tin\t8.3f\n"
    "\t\"Time\"\n"
    "\t\"(sec)\"\n"
    "\t0\t*\t0\t*\n"
    "Column\tTestCol\tfloat\tUNIT_LENGTH\tin\t8.3f\n"
    "\t\"Force\"\n"
    "\t\"(lb)\"\n"
    "\t0\t5\t-1\t10\n"
    "Coord3\tTestPos\tfloat\tUNIT_LENGTH\tin\t8.2F\n"
    "\t\"Position\"\n"
    "\t-100\t100\t-1234.5\t1234.5\tX\n"
    "\t-100\t100\t-10\t10\tY\n"
    "\t-100\t100\t-10\t10\tZ\n"
    "Coord2\tTestXY\tfloat\tUNIT_LENGTH\tin\t6.1f\n"
    "\t\"Point\"\n"
    "\t-5\t5\t-10\t10\tX\n"
    "\t-5\t5\t-10\t10\tY\n";

struct CheckCase {
    const char* what;
    const char* label;
    double value;
    int answer;
    std::vector<std::string> messages;
};

TEST(NumericChecks, FieldRange)
{
    TestLanguageTable language(kEntries);
    const CheckCase cases[] = {
        {"rounds into the range", "TestLen", 10.04, 0, {}},
        {"rounds out of the range", "TestLen", 10.06, 1,
         {"Error : Test length is out of range\n\n(Valid Range : min = 0.0 in , max = 10.0 in)\n\n"
          "Value entered : 10.1 in"}},
        {"equal to the maximum", "TestLen", 10.0, 0, {}},
        {"below the valid minimum", "TestLen", -0.3, 1,
         {"Error : Test length is out of range\n\n(Valid Range : min = 0.0 in , max = 10.0 in)\n\n"
          "Value entered : -0.3 in"}},
        {"outside the typical range only", "TestTyp", 1.0, 0,
         {"Warning : Usual length is out of usual range\n\n(Typical Range : min = 2.0 in , max = 8.0 in)\n\n"
          "Value entered : 1.0 in"}},
        {"inside both ranges", "TestTyp", 5.0, 0, {}},
        {"calc entries are not checked", "TestCalc", 1e9, 0, {}},
        {"limits converted to display units", "TestAngle", 180.0, 0, {}},
        {"converted limit exceeded", "TestAngle", 180.2, 1,
         {"Error : Steer angle is out of range\n\n(Valid Range : min = -180.0 deg , max = 180.0 deg)\n\n"
          "Value entered : 180.2 deg"}},
        {"column subject is both texts", "TestCol", 11, 1,
         {"Error : Force(lb) is out of range\n\n(Valid Range : min = -1.000 in , max = 10.000 in)\n\n"
          "Value entered : 11.000 in"}},
        {"no limits", "TestFree", -1e30, 0, {}},
        // A range without an upper (or lower) limit says so rather than printing the largest float.
        {"no upper limit", "TestOpen", -0.5, 1,
         {"Error : Relaxation length is out of range\n\n(Valid Range : min = 0.000 in , no upper limit)\n\n"
          "Value entered : -0.500 in"}},
        {"no lower limit", "TestBelow", 12.0, 1,
         {"Error : Depth is out of range\n\n(Valid Range : no lower limit , max = 10.000 in)\n\n"
          "Value entered : 12.000 in"}},
        {"no lower typical limit", "TestBelow", 7.0, 0,
         {"Warning : Depth is out of usual range\n\n(Typical Range : no lower limit , max = 5.000 in)\n\n"
          "Value entered : 7.000 in"}},
    };
    for (const CheckCase& c : cases) {
        MessageRecorder recorder;
        EXPECT_EQ(checkFieldRange(c.value, language.entry(c.label)), c.answer) << c.what;
        EXPECT_EQ(recorder.texts(), c.messages) << c.what;
        for (const auto& shown : recorder.shown())
            EXPECT_EQ(shown.caption, shown.icon == MsgIcon::Error ? "Error" : "Warning") << c.what;
    }
}

TEST(NumericChecks, GridCellSubjectNamesRowAndColumn)
{
    TestLanguageTable language(kEntries);
    MessageRecorder recorder;
    EXPECT_EQ(checkGridCellRange(10.0004, language.entry("TestCol"), 3, 1), 1) << "the value is not rounded";
    EXPECT_EQ(recorder.lastText(),
              "Error : Force (lb) row(3) , col(2) is out of range\n\n(Valid Range : min = -1.000 in , max = 10.000 in)"
              "\n\nValue entered : 10.000 in");
    recorder.clear();
    EXPECT_EQ(checkGridCellRange(-1, language.entry("TestOpenCol"), 2, 0), 1);
    EXPECT_EQ(recorder.lastText(),
              "Error : Time (sec) row(2) , col(1) is out of range\n\n(Valid Range : min = 0.000 in , no upper limit)"
              "\n\nValue entered : -1.000 in");
    recorder.clear();
    EXPECT_EQ(checkGridCellRange(7, language.entry("TestCol"), 1, 0), 0);
    EXPECT_NE(recorder.lastText().find("Warning : Force (lb) row(1) , col(1) is out of usual range"), std::string::npos);
}

TEST(NumericChecks, AGridColumnCheckMadeOnceAnswersAsEachCellCheck)
{
    TestLanguageTable language(kEntries);
    const GridCellRangeCheck column(language.entry("TestCol"));
    const GridCellRangeCheck notAColumn(language.entry("TestTyp"));
    // Inside, below the typical range, beyond the valid range, then inside again: the limits and
    // texts made once serve every cell.
    const double values[] = {5.0, 7.0, 10.0004, -2.0, 5.0, 0.5};
    for (size_t i = 0; i < std::size(values); ++i) {
        const int row = int(i) + 1;
        MessageRecorder each;
        const int expected = checkGridCellRange(values[i], language.entry("TestCol"), row, 1);
        const std::vector<std::string> expectedTexts = each.texts();
        each.clear();
        EXPECT_EQ(column.check(values[i], row, 1), expected) << values[i];
        EXPECT_EQ(each.texts(), expectedTexts) << values[i];
        each.clear();
        EXPECT_EQ(notAColumn.check(1e9, row, 1), 0) << "only column entries are checked";
        EXPECT_TRUE(each.texts().empty());
    }
}

TEST(NumericChecks, CoordinatesCompareWithTheTrueLimits)
{
    TestLanguageTable language(kEntries);
    const ResourceNode& pos = language.entry("TestPos");
    MessageRecorder recorder;
    // The exponent forms show the limit as 1.2e+03, yet 1234.4 is inside the range.
    EXPECT_EQ(checkCoordRange(1234.4, pos, 0), 0);
    EXPECT_EQ(checkCoordRange(1234.5, pos, 0), 0) << "the limit itself";
    EXPECT_EQ(recorder.texts().size(), 2u) << "both only outside the typical range";
    recorder.clear();
    EXPECT_EQ(checkCoordRange(1234.6, pos, 0), 1);
    EXPECT_EQ(recorder.lastText(),
              "Error : Position - X is out of range\n\n(Valid Range : min = -1.23e+03 in , max = 1.2e+03 in)\n\n"
              "Value entered : 1234.60 in");
    recorder.clear();
    EXPECT_EQ(checkCoordRange(-10.5, pos, 2), 1);
    EXPECT_NE(recorder.lastText().find("Position - Z"), std::string::npos);
    recorder.clear();
    EXPECT_EQ(checkCoordRange(5, pos, 1), 0);
    EXPECT_TRUE(recorder.shown().empty());

    const ResourceNode& xy = language.entry("TestXY");
    EXPECT_EQ(checkCoordRange(10.04, xy, 1), 1) << "Coord2 values are not rounded";
    EXPECT_EQ(recorder.lastText(),
              "Error : Point - Y is out of range\n\n(Valid Range : min = -10.0 in , max = 10.0 in)\n\nValue entered : 10.0 in");
    EXPECT_EQ(checkCoordRange(1, xy, 2), 0) << "a Coord2 entry has no z";
}

TEST(NumericChecks, SliderScaleAndRange)
{
    const std::map<std::string, int> scales = {{"10.2f", 100}, {"8.0f", 1}, {"5.3F", 1000}, {"d", 1}, {"6.1e", 10}};
    for (const auto& [format, scale] : scales)
        EXPECT_EQ(sliderScaleForFormat(format), scale) << format;

    TestLanguageTable language(kEntries);
    FieldSliderRange range = fieldSliderRange(language.entry("TestLen"), 4.56);
    EXPECT_EQ(range.scale, 10);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 100);
    EXPECT_EQ(range.position, 46);

    range = fieldSliderRange(language.entry("TestAngle"), -90.04);
    EXPECT_EQ(range.minimum, -1800);
    EXPECT_EQ(range.maximum, 1800);
    EXPECT_EQ(range.position, -900) << "truncated toward zero";

    range = fieldSliderRange(language.entry("TestFree"), 1.0);
    EXPECT_EQ(range.minimum, INT_MIN) << "no limit is held inside the int range";
    EXPECT_EQ(range.maximum, INT_MAX);
    EXPECT_EQ(range.position, 100);
}

TEST(NumericChecks, FormatsAndRounding)
{
    EXPECT_EQ(formatNumber("%8.3f", 2.5), "   2.500");
    EXPECT_EQ(formatNumber("%4d", 2.6), "   3") << "an integer format takes the nearest integer";
    EXPECT_DOUBLE_EQ(roundByFormat("%5.1f", 10.04), 10.0);
    EXPECT_EQ(lowerCaseFormat("10.2F"), "%10.2f");
}

TEST(NumericChecks, ANegativeZeroLosesItsSign)
{
    const std::pair<std::string, std::string> cases[] = {
        {"-0.00", "0.00"},     {"   -0.0", "    0.0"}, {"-0", "0"},          {"-0.01", "-0.01"},
        {"  -10.00", "  -10.00"}, {"0.00", "0.00"},   {"-", "-"},            {"", ""},
        {"-.", "-."},          {"x-0.0", "x-0.0"},    {formatNumber("%6.2f", -0.001), "  0.00"},
    };
    for (const auto& [written, shown] : cases)
        EXPECT_EQ(withoutNegativeZero(written), shown) << "'" << written << "'";
}

TEST(NumericChecks, IncompleteGridRows)
{
    std::map<std::pair<int, int>, std::string> cells;
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c)
            cells[{r, c}] = "1.0";
    cells[{4, 1}] = " 2";
    GridCellText cell = [&](int r, int c) {
        auto it = cells.find({r, c});
        return it == cells.end() ? std::string() : it->second;
    };
    EXPECT_TRUE(isGridRowFilled(cell, 1, 3));
    EXPECT_TRUE(isGridRowBlank(cell, 5, 3));
    EXPECT_TRUE(isGridRowBlank(cell, 4, 0)) << "no columns";
    EXPECT_EQ(firstIncompleteGridRow(cell, 5, 3), 4);
    EXPECT_EQ(hasIncompleteGridRow(cell, 5, 3), 1);
    EXPECT_EQ(firstIncompleteGridRowInRange(cell, 5, 1, 2), 5) << "column 1 alone is filled in row 4";
    EXPECT_EQ(hasIncompleteGridRowInRange(cell, 5, 1, 2), 0);
    cells[{4, 0}] = "1";
    cells[{4, 2}] = "\t3";
    EXPECT_EQ(firstIncompleteGridRow(cell, 5, 3), 5);
    EXPECT_EQ(hasIncompleteGridRow(cell, 5, 3), 0);
    cells[{2, 2}] = "   ";
    EXPECT_EQ(firstIncompleteGridRow(cell, 5, 3), 2) << "blanks count as empty";
}

}  // namespace
