// The quantities of a help page in the user's units: a marked unit or range is shown as the
// dialogs and the range messages show it now, a page without marks or with an unknown entry keeps
// its own text, and the look-ups of the help are seen by a lookup observer.
#include "foundation/HelpPageUnits.h"
#include "foundation/NumericChecks.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

namespace {

class HelpPageUnitsTest : public ::testing::Test {
protected:
    void useUnits(const char* file)
    {
        ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + file));
        ASSERT_TRUE(language.table.computeConversionFactors());
    }
    testsupport::ShippedLanguage language;
};

TEST_F(HelpPageUnitsTest, RangesReadAsTheRangeMessagesWriteThem)
{
    EXPECT_EQ(helpRangeText({"0.00", "500.00", "in"}), "0.00 to 500.00 in");
    EXPECT_EQ(helpRangeText({"0.0", "", "lb"}), "at least 0.0 lb");
    EXPECT_EQ(helpRangeText({"", "2.00", ""}), "at most 2.00");
    EXPECT_EQ(helpRangeText({"", "", "sec"}), "any value");
}

TEST_F(HelpPageUnitsTest, AMarkedQuantityFollowsTheUnitSystem)
{
    // The brake lag (seconds in every system) and the grid spacing (inches, feet or metres).
    const std::string page = "<p>Unit: <span class=\"q\" data-q=\"unit:GridDimension\">in</span>. "
                             "Valid range: <span class=\"q\" data-q=\"valid:GridDimension:0\">1.00 to 12000.00 in</span>. "
                             "Lag: <span class=\"q\" data-q=\"typical:BrakeTimeLag:0\">0.000 to 10.000 sec</span>. "
                             "Along <span class=\"q\" data-q=\"unittype:UNIT_LENGTH\">in</span>.</p>";
    useUnits("units.us");
    EXPECT_EQ(helpPageInDisplayUnits(page),
              "<p>Unit: <span class=\"q\">ft</span>. Valid range: <span class=\"q\">0.08 to 1000.00 ft</span>. "
              "Lag: <span class=\"q\">0.000 to 0.500 sec</span>. Along <span class=\"q\">ft</span>.</p>");
    useUnits("units.si");
    EXPECT_EQ(helpPageInDisplayUnits(page),
              "<p>Unit: <span class=\"q\">m</span>. Valid range: <span class=\"q\">0.03 to 304.80 m</span>. "
              "Lag: <span class=\"q\">0.000 to 0.500 sec</span>. Along <span class=\"q\">m</span>.</p>");
    // What the grid dialog's caption and range message say.
    const ResourceNode* grid = language.table.findNode("GridDimension");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(*grid->unitName(), "m");
    EXPECT_EQ(helpQuantityText("valid:GridDimension:0"), helpRangeText(fieldRangeText(*grid, 0, true)));
}

TEST_F(HelpPageUnitsTest, TemperaturesAreSpelledRight)
{
    useUnits("units.us");
    EXPECT_EQ(helpQuantityText("unittype:UNIT_TEMPERATURE"), "Fahrenheit");
    useUnits("units.si");
    EXPECT_EQ(helpQuantityText("unittype:UNIT_TEMPERATURE"), "Celsius");
}

TEST_F(HelpPageUnitsTest, UnknownMarksAndPagesWithoutMarksKeepTheirText)
{
    const std::string page = "<p><span class=\"q\" data-q=\"unit:NoSuchEntry\">in</span> "
                             "<span class=\"q\" data-q=\"valid:GridDimension:7\">1 to 2</span> "
                             "<span class=\"q\" data-q=\"unittype:UNIT_NOTHING\">x</span> "
                             "<span class=\"q\" data-q=\"unit:HelpBack\">y</span> "
                             "<span class=\"q\" data-q=\"unterminated";
    EXPECT_EQ(helpPageInDisplayUnits(page), page);
    EXPECT_EQ(helpPageInDisplayUnits("<p>No quantities.</p>"), "<p>No quantities.</p>");
}

std::vector<std::string>* g_seen = nullptr;
void seeLookup(const ResourceNode& entry)
{
    if (g_seen)
        g_seen->push_back(entry.label);
}

TEST_F(HelpPageUnitsTest, ALookupObserverIsToldOfEveryEntryFound)
{
    std::vector<std::string> seen;
    g_seen = &seen;
    const ResourceLookupObserver before = setResourceLookupObserver(&seeLookup);
    languageText("HelpBack");
    language.table.findNode("GridDimension");
    language.table.findNode("NoSuchEntry");
    setResourceLookupObserver(before);
    g_seen = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string> {"HelpBack", "GridDimension"}));
}

}  // namespace
