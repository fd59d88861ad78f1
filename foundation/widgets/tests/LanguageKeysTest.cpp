// Every language key the toolkit names is in the shipped language file, and the texts used as
// formats take the numbers the code passes.
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetLanguageKeys, ShippedFileHoldsEveryKey)
{
    Resources table;
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    // These keys are only looked up, and a missing one does not stop the loop, so one run names
    // every key that is absent.
    for (const char* key : {"ErFieldNotANumber", "ErNegativeValue", "ErGraphCanNotDrawMsg", "ErGraphMemNotAllotMsg",
                            "ErGraphOutOfBoundMsg", "ErGraphPointsOutBoundMsg", "ErGraphPrnNotAtchMsg",
                            "DontBugMeAnyMore", "MediumFontWidthMultiplier", "LargeFontWidthMultiplier",
                            "GridKeyRefused", "GridKeyUseDecimalPoint", "GridAccessibleName", "GraphAccessibleName"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    for (const char* key : {"ErPasteTooManyCols", "ErPasteTooFewCols", "ErPasteTooManyRows", "ErPasteTooMuchData"}) {
        // The text is fetched only after its key is known to exist; a missing key ends the whole
        // test here, so later keys stay unchecked in that run.
        ASSERT_TRUE(table.hasLabel(key)) << key;
        EXPECT_TRUE(formatMatches(table.getText(key), {format_detail::ArgClass::Integer, format_detail::ArgClass::Integer}))
            << key;
    }
    // This text takes three arguments, two integers and then a text, so it cannot share the loop
    // above.
    ASSERT_TRUE(table.hasLabel("ErPasteNotANumber"));
    EXPECT_TRUE(formatMatches(table.getText("ErPasteNotANumber"),
                              {format_detail::ArgClass::Integer, format_detail::ArgClass::Integer,
                               format_detail::ArgClass::Text}));
}

}  // namespace
