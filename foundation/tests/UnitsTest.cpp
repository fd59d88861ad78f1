/*
 * Checks how a Resources table turns text files into unit conversions. A language file gives each
 * unit type its program unit and the factors between units, a units file gives the display units,
 * and computeConversionFactors() joins the two into one factor per type, so it has to run after
 * both loads. The Units fixture holds the table that its tests share and names unit types by their
 * index in the list handed to setUnitTypes(). Two tests read enumerations from C headers, and the
 * last one compares the shipped factors with sizes worked out independently by siSize().
 */
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ResourceTestSupport.h"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// names and values run in parallel: values[i] is the number expected for names[i].
struct EnumCase {
    const char* name;
    const char* header;
    std::vector<std::string> names;
    std::vector<int32_t> values;
};

}  // namespace

TEST(EnumHeader, ReadsTheMembersOfTheFirstEnumeration)
{
    // A member without a value gets its index in the list, not the previous value plus one: C
    // after "B = 5" is 2, and B after "A = 10" is 1. In the first case D has neither a comma nor
    // the closing brace on its line and is not among the expected names.
    const EnumCase cases[] = {
        {"one member per line", "/* unit types */\n#pragma once\nenum Units {\n  A,\n  B = 5,\n  C,\n  D\n};\n",
         {"A", "B", "C"}, {0, 5, 2}},
        {"value-less member takes its position", "enum E {\n  A = 10,\n  B,\n  C = -3,\n  D,\n};\n",
         {"A", "B", "C", "D"}, {10, 1, -3, 3}},
        {"on one line", "enum E {A, B = 4};\nenum F {X, Y};\n", {"A", "B"}, {0, 4}},
        {"brace on a line of its own", "enum E \n{\n\tFIRST,\n\tSECOND,\n};\n", {"FIRST", "SECOND"}, {0, 1}},
        {"name and brace on later lines", "enum\nE\n{\n  P,\n};\n", {"P"}, {0}},
        {"windows line ends", "enum E {\r\n  A,\r\n  B = 2,\r\n};\r\n", {"A", "B"}, {0, 2}},
        {"closing brace after a member", "enum E {\n  A,\n  B }; \n", {"A", "B"}, {0, 1}},
        {"no closing brace", "enum E {\n  A,\n  B,\n", {"A", "B"}, {0, 1}},
    };
    TempDir dir;
    Resources table;
    for (const EnumCase& c : cases) {
        writeTextFile(dir.file("units.h"), c.header);
        // Leftover entries show that the parse replaces what the vectors held instead of appending
        // to it.
        std::vector<std::string> names{"stale"};
        std::vector<int32_t> values{99};
        EXPECT_TRUE(table.parseEnumHeader(dir.file("units.h"), names, values)) << c.name;
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
}

TEST(EnumHeader, FailsWithoutEnumOrFile)
{
    TempDir dir;
    Resources table;
    MessageRecorder recorder;
    std::vector<std::string> names;
    std::vector<int32_t> values;

    // "enumerate" only begins with the keyword, so a search for the bare letters would wrongly
    // accept this header.
    writeTextFile(dir.file("ErrorRet.h"), "#define X 1\nint enumerate;\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(table.parseEnumHeader(dir.file("ErrorRet.h"), names, values));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error reading file '" + dir.file("ErrorRet.h") + "':  No 'enum' keyword\n");
    // A header without an enumeration is reported on stderr alone; a header that cannot be opened
    // goes to the message box, as the next calls show with units.h, which this test does not
    // write.
    EXPECT_TRUE(recorder.shown().empty());

    // Before the language file is read the message is a fixed text naming the file ...
    EXPECT_FALSE(table.parseEnumHeader(dir.file("units.h"), names, values));
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_NE(recorder.lastText().find(dir.file("units.h")), std::string::npos);

    // ... afterwards the language text, with the file's path.
    writeTextFile(dir.file("language.rsc"), "Error ErNoUnitsFile E\n\t\"Missing %s here\"\n");
    ASSERT_TRUE(table.loadLanguageFile(dir.file("language.rsc")));
    EXPECT_FALSE(table.parseEnumHeader(dir.file("units.h"), names, values));
    EXPECT_EQ(recorder.lastText(), "Missing " + dir.file("units.h") + " here");
}

namespace {

// A table whose unit types have the given program units, display units read from a file.
class Units : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests use these positions as type numbers: UT_LENGTH is 1, UT_TEMP 2, UT_ACCEL 3,
        // UT_MASS 4, UT_WEIGHT 5, UT_STIFF 6. A new name belongs at the end, or those numbers
        // shift.
        table.setUnitTypes({"UT_NONE", "UT_LENGTH", "UT_TEMP", "UT_ACCEL", "UT_MASS", "UT_WEIGHT", "UT_STIFF", "UT_COUNT"});
        // The four limits after the unit are typical minimum and maximum, then valid minimum and
        // maximum, with "*" for no limit. The second "Convert in m" is there to show that the
        // first entry of a pair counts.
        writeTextFile(dir.file("language.rsc"),
                      "Numeric Len float UT_LENGTH in 0 120 -12 *  8.2f\n\t\"Length\"\n"
                      "Numeric Temp float UT_TEMP Farenheit 0 100 * * 8.1f\n\t\"Temperature\"\n"
                      "Numeric Acc float UT_ACCEL in/sec2 0 1 0 1 8.3f\n\t\"Acceleration\"\n"
                      "Numeric Mass float UT_MASS lb*sec2/in 1 10 * 100 8.3f\n\t\"Mass\"\n"
                      "Numeric Weight float UT_WEIGHT lb 0 0 0 0 8.1f\n\t\"Weight\"\n"
                      "Numeric Stiff float UT_STIFF N/mm 0 1 0 1 8.1f\n\t\"Stiffness\"\n"
                      "Label Lbl\n\t\"text\"\n"
                      "Convert in ft 0.0833333333\n"
                      "Convert in m 0.0254\n"
                      "Convert in m 99\n"
                      "Convert lb/in N/mm 0.175126835\n");
        ASSERT_TRUE(table.loadLanguageFile(dir.file("language.rsc")));
    }

    // The factors are computed even when the load fails, so they match whatever units were read
    // before the error. Display units stay in the table from one call to the next.
    bool loadUnits(const std::string& text)
    {
        writeTextFile(dir.file("units.test"), text);
        bool ok = table.loadUnitsFile(dir.file("units.test"));
        table.computeConversionFactors();
        return ok;
    }

    TempDir dir;
    Resources table;
    MessageRecorder recorder;
};

}  // namespace

TEST_F(Units, FactorsFromConvertEntries)
{
    // UT_MASS and UT_WEIGHT are left out on purpose, for the check of unnamed types below.
    ASSERT_TRUE(loadUnits("UT_NONE\nUT_LENGTH ft # feet\nUT_TEMP Celsius\nUT_ACCEL g\nUT_STIFF \"lb/in\"\n"));
    EXPECT_EQ(table.displayUnitName(0), "*");
    EXPECT_FLOAT_EQ(table.conversionFactorOf(0), 1.0f);
    EXPECT_FLOAT_EQ(table.conversionFactorOf(1), 0.0833333333f);
    // The last argument gives the direction: 1 goes from program to display unit (24 in * 0.08333
    // = 2 ft), 0 goes back (2 ft / 0.08333 = 24 in).
    EXPECT_FLOAT_EQ(table.convertUnits(1, 24.0f, 1), 2.0f);
    EXPECT_FLOAT_EQ(table.convertUnits(1, 2.0f, 0), 24.0f);
    // A factor of 0 marks a pair that no fixed factor can convert: temperatures also need an
    // offset, and g depends on the gravity in force. convertUnits() still converts such types, by
    // formula.
    EXPECT_EQ(table.conversionFactorOf(2), 0.0f);
    EXPECT_EQ(table.conversionFactorOf(3), 0.0f);
    // Program unit N/mm, display unit lb/in: the entry from lb/in to N/mm gives its inverse.
    EXPECT_FLOAT_EQ(table.conversionFactorOf(6), 1.0f / 0.175126835f);
    // Types the file does not name keep an empty display unit and convert nothing.
    EXPECT_EQ(table.displayUnitName(4), "");
    EXPECT_FLOAT_EQ(table.convertUnits(4, 3.0f, 1), 3.0f);

    EXPECT_FLOAT_EQ(table.conversionFactor("in", "in"), 1.0f);
    EXPECT_FLOAT_EQ(table.conversionFactor("in", "m"), 0.0254f);  // the first entry of the pair
    EXPECT_FLOAT_EQ(table.conversionFactor("m", "in"), 1.0f / 0.0254f);
    // A pair without an entry in either direction gives 1, so values pass through unscaled.
    EXPECT_FLOAT_EQ(table.conversionFactor("in", "furlong"), 1.0f);
    EXPECT_EQ(table.conversionFactor("Celsius", "Farenheit"), 0.0f);
    EXPECT_EQ(table.conversionFactor("g", "in/sec2"), 0.0f);
}

TEST_F(Units, NoDataAndNoLimitValuesPassUnchanged)
{
    // The units are picked to reach each way of converting: by factor (m), by formula (Celsius, g)
    // and unchanged (lb to lb, or kg, which has no Convert entry).
    ASSERT_TRUE(loadUnits("UT_NONE\nUT_LENGTH m\nUT_TEMP Celsius\nUT_ACCEL g\nUT_MASS kg\nUT_WEIGHT lb\n"
                          "UT_STIFF N/mm\nUT_COUNT *\n"));
    FixedGravity gravity(386.4f);
    for (int type = 0; type < table.unitTypeCount(); ++type) {
        for (int toDisplay : {0, 1}) {
            // The comparison is exact because these constants are markers, not quantities: once
            // scaled or offset, they would no longer equal the constant that code tests for.
            for (float value : {kNoDataValue, kNoLimitMax, kNoLimitMin})
                EXPECT_EQ(table.convertUnits(type, value, toDisplay), value) << type << " " << toDisplay;
        }
    }
}

TEST_F(Units, TemperaturesAndGravity)
{
    ASSERT_TRUE(loadUnits("UT_TEMP Celsius\nUT_ACCEL g\n"));
    FixedGravity gravity(386.4f);
    // (212 - 32) / 1.8 = 100. The check at -40, where both scales agree, holds only if offset and
    // scale are both right.
    EXPECT_FLOAT_EQ(table.convertUnits(2, 212.0f, 1), 100.0f);
    EXPECT_FLOAT_EQ(table.convertUnits(2, 100.0f, 0), 212.0f);
    EXPECT_FLOAT_EQ(table.convertUnits(2, -40.0f, 1), -40.0f);
    // Gravity is fixed at 386.4 in/sec2, so 386.4 in/sec2 is 1 g and 2 g is 772.8 in/sec2.
    EXPECT_FLOAT_EQ(table.convertUnits(3, 386.4f, 1), 1.0f);
    EXPECT_FLOAT_EQ(table.convertUnits(3, 2.0f, 0), 772.8f);
    // The first argument is the unit the value is in, and it picks the formula: the second may be
    // any text here. A first unit without a formula returns the value as it came.
    EXPECT_FLOAT_EQ(convertSpecialUnits("Celsius", "anything", 0.0f), 32.0f);
    EXPECT_FLOAT_EQ(convertSpecialUnits("Farenheit", "", 32.0f), 0.0f);
    EXPECT_FLOAT_EQ(convertSpecialUnits("in", "ft", 5.0f), 5.0f);

    // Through an entry, and 0 for an entry without a unit type.
    EXPECT_FLOAT_EQ(table.findNode("Temp")->convert(32.0f, 1), 0.0f);
    EXPECT_EQ(*table.findNode("Acc")->unitName(), "g");
    EXPECT_EQ(table.findNode("Lbl")->convert(5.0f, 1), 0.0f);
}

TEST_F(Units, UnitTypeOutsideTheListIsACallerError)
{
    EXPECT_THROW(table.convertUnits(-1, 1.0f, 1), std::invalid_argument);
    // Valid types run from 0 to unitTypeCount() - 1, so the count itself is the first one out of
    // range. Converting throws there, while asking for the name just gives an empty string.
    EXPECT_THROW(table.convertUnits(table.unitTypeCount(), 1.0f, 0), std::invalid_argument);
    EXPECT_EQ(table.displayUnitName(-1), "");
    EXPECT_EQ(table.displayUnitName(table.unitTypeCount()), "");
}

TEST_F(Units, UnitsFileErrors)
{
    // UT_BOGUS is reported for its missing unit, not its unknown name, so the unit is checked
    // first. UT_Length shows that type names are case-sensitive.
    struct Case {
        const char* file;
        std::string message;
    } cases[] = {
        {"UT_LENGTH ft\nUT_TEMP\n", "No unit specified for UT_TEMP: Unit file corrupted!"},
        {"UT_BOGUS\n", "No unit specified for UT_BOGUS: Unit file corrupted!"},
        {"UT_LENGTH ft\nUT_Length m\n", "Bad Type name UT_Length: Unit file corrupted!"},
    };
    for (const Case& c : cases) {
        recorder.clear();
        EXPECT_FALSE(loadUnits(c.file)) << c.file;
        ASSERT_EQ(recorder.shown().size(), 1u);
        EXPECT_EQ(recorder.lastText(), c.message);
    }
    // What was read before the failure stays.
    EXPECT_EQ(table.displayUnitName(1), "ft");

    recorder.clear();
    EXPECT_FALSE(table.loadUnitsFile(dir.file("units.none")));
    EXPECT_EQ(recorder.lastText(), "ERROR: Could not find Units file " + dir.file("units.none"));
}

TEST_F(Units, WordSeparatorsCommentsAndReplacedUnits)
{
    // Colons, quotes, commas, semicolons, tabs, a backspace and a carriage return all separate
    // words here. Words after the unit are ignored, and the last line needs no line end.
    ASSERT_TRUE(loadUnits("# heading\n\n  UT_LENGTH: 'ft', extra words\r\nUT_TEMP;Celsius\nUT_LENGTH\tm # later wins\n"
                          "UT_MASS\b\"kg\""));
    EXPECT_EQ(table.displayUnitName(1), "m");
    EXPECT_EQ(table.displayUnitName(2), "Celsius");
    EXPECT_EQ(table.displayUnitName(4), "kg");
    // A second file keeps every unit it does not name.
    ASSERT_TRUE(loadUnits("UT_LENGTH ft\n"));
    EXPECT_EQ(table.displayUnitName(1), "ft");
    EXPECT_EQ(table.displayUnitName(2), "Celsius");
    // An entry finds its unit through its unit type, so it follows the newly loaded file without
    // being reloaded itself.
    EXPECT_EQ(*table.findNode("Len")->unitName(), "ft");
}

// The unit files spell the unit "Farenheit" and the conversion goes by that name; what a label
// shows is spelled right, and the values convert as before.
TEST_F(Units, FahrenheitIsShownSpelledRight)
{
    ASSERT_TRUE(loadUnits("UT_TEMP Farenheit\n"));
    EXPECT_EQ(table.displayUnitName(2), "Farenheit") << "the unit's name in the files";
    EXPECT_EQ(*table.findNode("Temp")->unitName(), "Fahrenheit");
    // Program and display unit are both "Farenheit" here, so the value must come back unchanged.
    EXPECT_FLOAT_EQ(table.findNode("Temp")->convert(68.0f, 1), 68.0f);
    ASSERT_TRUE(loadUnits("UT_TEMP Celsius\n"));
    EXPECT_FLOAT_EQ(table.findNode("Temp")->convert(212.0f, 1), 100.0f);
}

TEST_F(Units, WeightLimitsFromMass)
{
    FixedGravity gravity(386.4f);
    EXPECT_EQ(table.setWeightLimitsFromMass("Weight", "NoMass"), kResourceNotFound);
    EXPECT_EQ(table.setWeightLimitsFromMass("NoWeight", "Mass"), kResourceNotFound);
    ASSERT_EQ(table.setWeightLimitsFromMass("Weight", "Mass"), 0);
    // Each mass limit is multiplied by gravity: 1, 10 and 100 become 386.4, 3864 and 38640. The
    // open valid minimum is carried over as no limit, not multiplied.
    const ResourceLimits& w = table.findNode("Weight")->limits[0];
    EXPECT_FLOAT_EQ(w.typicalMin, 386.4f);
    EXPECT_FLOAT_EQ(w.typicalMax, 3864.0f);
    EXPECT_EQ(w.validMin, kNoLimitMin);
    EXPECT_FLOAT_EQ(w.validMax, 38640.0f);
}

#include "foundation/tests/ShippedLanguage.h"

namespace {

// The size of a unit in coherent S.I. units, from the exact and derived factors of NIST Special
// Publication 811 (2008), appendix B: 1 in = 0.0254 m, 1 lbf = 4.4482216152605 N, 1 hp (550 ft lbf/s)
// = 745.69987158227 W, 1 mi/h = 0.44704 m/s; angles in radians. A unit is a product of words
// joined by "*" and "/", a word's trailing digit its power ("sec2").
double siSize(const std::string& unit)
{
    // The entry "1" allows reciprocals such as "1/sec". Compound words are built from their parts:
    // psi is one lbf over a square inch, rpm is 2 pi radians in 60 seconds.
    static const std::map<std::string, double> words = {
        {"1", 1},         {"in", 0.0254},        {"ft", 0.3048},   {"m", 1},         {"cm", 0.01},
        {"mm", 0.001},    {"lb", 4.4482216152605}, {"N", 1},       {"kg", 1},        {"sec", 1},
        {"msec", 0.001},  {"rad", 1},            {"deg", 3.14159265358979323846 / 180},
        {"rpm", 2 * 3.14159265358979323846 / 60}, {"psi", 4.4482216152605 / (0.0254 * 0.0254)},
        {"kPa", 1000},    {"mph", 0.44704},      {"km/h", 1 / 3.6}, {"hp", 745.69987158227},
        {"kW", 1000},     {"J", 1},              {"g", 1}};
    // Example: "lb*sec2/in" gives 4.44822 * 1^2 / 0.0254 = 175.127.
    double size = 1;
    int sign = 1;
    size_t at = 0;
    // The bound includes the end of the text, so an empty unit or one ending in an operator yields
    // an empty word, which the lookup rejects with an exception.
    while (at <= unit.size()) {
        size_t next = unit.find_first_of("*/", at);
        std::string word = unit.substr(at, next == std::string::npos ? std::string::npos : next - at);
        // "km/h" is one word.
        if (word == "km" && next != std::string::npos && unit.compare(next, 2, "/h") == 0) {
            word = "km/h";
            // Moves on to the operator after the "h", if there is one; otherwise the slash inside
            // "km/h" would be taken as a division.
            next = unit.find_first_of("*/", next + 1);
        }
        int power = 1;
        // "1" is a word in itself; treated as a power, it would leave an empty name to look up.
        // Only one digit is taken.
        if (!word.empty() && word != "1" && std::isdigit(static_cast<unsigned char>(word.back()))) {
            power = word.back() - '0';
            word.pop_back();
        }
        const auto it = words.find(word);
        if (it == words.end())
            throw std::runtime_error("no size for the unit word " + word + " of " + unit);
        size *= std::pow(it->second, sign * power);
        if (next == std::string::npos)
            break;
        // The sign holds for the next word alone, so "a/b*c" means (a/b)*c.
        sign = unit[next] == '/' ? -1 : 1;
        at = next + 1;
    }
    return size;
}

}  // namespace

// Every conversion factor of the shipped language file is the ratio of its two units' sizes by
// NIST SP 811, to the eight significant digits the file gives.
TEST(ShippedUnits, EveryConversionFactorIsTheRatioOfItsUnits)
{
    Resources table;
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    int factors = 0;
    for (const auto& entry : table.entries()) {
        if (entry->kind != ResourceKind::Convert)
            continue;
        SCOPED_TRACE(entry->label + " to " + entry->secondUnit);
        // For "lb/in" to "N/mm" this is 175.1268 / 1000 = 0.1751268.
        const double expected = siSize(entry->label) / siSize(entry->secondUnit);
        // The tolerance is relative, since factors differ widely in size. Rounding to eight digits
        // accounts for at most 5e-8 of it.
        EXPECT_NEAR(entry->factor, expected, 2e-7 * expected);
        ++factors;
    }
    // Without this, a table holding no Convert entries would pass with nothing compared.
    EXPECT_GT(factors, 0);
}
