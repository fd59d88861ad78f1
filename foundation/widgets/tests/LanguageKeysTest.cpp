// Every language key the toolkit names is in the shipped language file, and the texts used as
// formats take the numbers the code passes.
#include "foundation/FormatText.h"
#include "foundation/Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetLanguageKeys, ShippedFileHoldsEveryKey)
{
    Resources table;
    table.setRootFolder(std::string(VELDRA_SOURCE_ROOT) + "/resources/");
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(table.parseEnumHeader(table.sysFolder() + "units.h", names, values));
    table.setUnitTypes(names);
    ASSERT_TRUE(table.loadLanguageFile(table.sysFolder() + "language.rsc"));
    for (const char* key : {"ErFieldNotANumber", "ErNegativeValue", "ErGraphCanNotDrawMsg", "ErGraphMemNotAllotMsg",
                            "ErGraphOutOfBoundMsg", "ErGraphPointsOutBoundMsg", "ErGraphPrnNotAtchMsg",
                            "DontBugMeAnyMore", "MediumFontWidthMultiplier", "LargeFontWidthMultiplier",
                            "GridKeyRefused", "GridKeyUseDecimalPoint", "GridAccessibleName", "GraphAccessibleName"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    for (const char* key : {"ErPasteTooManyCols", "ErPasteTooFewCols", "ErPasteTooManyRows", "ErPasteTooMuchData"}) {
        ASSERT_TRUE(table.hasLabel(key)) << key;
        EXPECT_TRUE(formatMatches(table.getText(key), {format_detail::ArgClass::Integer, format_detail::ArgClass::Integer}))
            << key;
    }
    ASSERT_TRUE(table.hasLabel("ErPasteNotANumber"));
    EXPECT_TRUE(formatMatches(table.getText("ErPasteNotANumber"),
                              {format_detail::ArgClass::Integer, format_detail::ArgClass::Integer,
                               format_detail::ArgClass::Text}));
}

}  // namespace
