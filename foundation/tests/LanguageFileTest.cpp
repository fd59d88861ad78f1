/*
 * Checks how a language file is read into a Resources table and what the table then answers. A
 * test writes its text to a temporary file, loads it and looks at the entries, the texts and
 * conversion factors found, or the message box a failed load shows. The unit types have to be set
 * before a load, because an entry that names an unknown one is refused. The table and the recorder
 * last for a whole test, so the loops over many faulty files take a new table for each file and
 * clear the recorder.
 */
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "platform/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

namespace {

// A table with a few unit types, loading language texts written to a temporary file.
class LanguageFile : public ::testing::Test {
protected:
    // The position in this list is the unit type's number: UT_LENGTH is 1 and UT_MASS is 2, which
    // the tests below count on.
    void SetUp() override { table.setUnitTypes({"UT_NONE", "UT_LENGTH", "UT_MASS", "UT_TEMP"}); }

    // Writes to the same file name on each call, as the expected error messages quote
    // 'language.rsc'. Entries go into the fixture's one table, so a second load in a test meets
    // what the first one left there.
    bool load(const std::string& text)
    {
        writeTextFile(dir.file("language.rsc"), text);
        return table.loadLanguageFile(dir.file("language.rsc"));
    }

    TempDir dir;
    Resources table;
    MessageRecorder recorder;
};

// Builds the full text of a load error: the file's name without its folder, the message on a line
// of its own and a closing line break.
std::string inFile(const std::string& message)
{
    return "Error in file 'language.rsc':\n" + message + "\n";
}

// Twelve entries that also vary the layout: tabs or spaces between words, a comment and a blank
// line, a * for a limit left open, NULL with and without quotes, and Windows line ends on the last
// entry. The two Convert lines share their units on purpose, which is no duplicate label.
const char* const kAllKinds =
    "- a comment line\n"
    "Numeric\tVehMass\tfloat\tUT_MASS\tlb*sec2/in\t1  100 0.5 *\t8.3f\n"
    "\t\"Vehicle mass\"\n"
    "\n"
    "Calc CalcOnly float UT_LENGTH in * * * * 8.2f\n"
    "\t\"Calc text\"\n"
    "Coord2 Pos2 float UT_LENGTH in 8.2f\n"
    "\t\"Position\"\n"
    "\t-10 10 -100 100 \"X\"\n"
    "\t-20 20 -200 200 NULL\n"
    "Coord3 Pos3 float UT_LENGTH in 8.2F\n"
    "\t\"Point\"\n"
    "\t0 1 2 3 Xc\n"
    "\t4 5 6 7 Yc\n"
    "\t8 9 10 * Zc\n"
    "Label Lbl\n"
    "\t\"Some label\"\n"
    "Convert in ft 0.25\n"
    "Convert in ft 0.5\n"
    "Menu MenuFileNew x&New\n"
    "\t\"&New\"\n"
    "Error ErTest Q\n"
    "\t\"Line one\\nLine two\"\n"
    "Column Col float UT_LENGTH in 8.2f\n"
    "\t\"NULL\"\n"
    "\t\"Second\"\n"
    "\t1 2 3 4\n"
    "Picture Pic\n"
    "\tbitmap.bmp other\n"
    "Label LastOne\r\n"
    "\t\"The end\"\r\n";

}  // namespace

TEST_F(LanguageFile, ReadsEveryKindOfEntry)
{
    ASSERT_TRUE(load(kAllKinds)) << recorder.lastText();
    EXPECT_TRUE(recorder.shown().empty());
    // Both Convert lines are counted here, although a look-up by label does not find them.
    ASSERT_EQ(table.entries().size(), 12u);

    ResourceNode* mass = table.findNode("VehMass");
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->kind, ResourceKind::Numeric);
    EXPECT_EQ(mass->unitType, 2);
    // The head line gives typical minimum and maximum, then valid minimum and maximum: "1  100 0.5
    // *" leaves just the valid maximum open.
    EXPECT_FLOAT_EQ(mass->limits[0].typicalMin, 1.0f);
    EXPECT_FLOAT_EQ(mass->limits[0].typicalMax, 100.0f);
    EXPECT_FLOAT_EQ(mass->limits[0].validMin, 0.5f);
    EXPECT_EQ(mass->limits[0].validMax, kNoLimitMax);
    EXPECT_EQ(mass->format, "8.3f");
    EXPECT_EQ(mass->text, "Vehicle mass");
    EXPECT_EQ(table.programUnitName(2), "lb*sec2/in");

    ResourceNode* calc = table.findNode("CalcOnly");
    ASSERT_NE(calc, nullptr);
    // An open limit depends on its place: a * read as a minimum becomes kNoLimitMin, one read as a
    // maximum kNoLimitMax.
    EXPECT_EQ(calc->limits[0].typicalMin, kNoLimitMin);
    EXPECT_EQ(calc->limits[0].validMax, kNoLimitMax);

    ResourceNode* pos2 = table.findNode("Pos2");
    ASSERT_NE(pos2, nullptr);
    EXPECT_EQ(pos2->componentCount(), 2);
    EXPECT_EQ(pos2->componentNames[0], "X");
    // The unquoted word NULL in the name's place stands for an empty name, not for the four
    // letters.
    EXPECT_EQ(pos2->componentNames[1], "");
    EXPECT_FLOAT_EQ(pos2->limits[1].validMin, -200.0f);

    ResourceNode* pos3 = table.findNode("Pos3");
    ASSERT_NE(pos3, nullptr);
    EXPECT_EQ(pos3->componentCount(), 3);
    EXPECT_EQ(pos3->format, "8.2F");
    EXPECT_EQ(pos3->componentNames[2], "Zc");
    EXPECT_FLOAT_EQ(pos3->limits[2].validMin, 10.0f);
    EXPECT_EQ(pos3->limits[2].validMax, kNoLimitMax);
    // realName() gives a coordinate's own text, while getText() answers the same label with a
    // COORD3 marker, as the next test shows.
    EXPECT_EQ(pos3->realName(), "Point");

    // The character comes from the head line's word x&New, not from the text "&New".
    EXPECT_EQ(table.findNode("MenuFileNew")->menuChar, 'x');
    ResourceNode* error = table.findNode("ErTest");
    EXPECT_EQ(error->errorType, kErrorTypeQuestion);
    // The file holds a backslash and an n; the reader turns the pair into one line break.
    EXPECT_EQ(error->text, "Line one\nLine two");
    ResourceNode* column = table.findNode("Col");
    // A first text of "NULL" is stored empty, which makes getText() fall back to the second text.
    EXPECT_EQ(column->text, "");
    EXPECT_EQ(column->text2, "Second");
    EXPECT_FLOAT_EQ(column->limits[0].validMax, 4.0f);
    ResourceNode* picture = table.findNode("Pic");
    EXPECT_EQ(picture->pictureLabel, "Pic");
    EXPECT_EQ(picture->pictureWord1, "bitmap.bmp");
    EXPECT_EQ(picture->pictureWord2, "other");

    // Convert entries are never found by label, and both stay.
    EXPECT_EQ(table.findNode("in"), nullptr);
    // Two lines convert in to ft, by 0.25 and by 0.5; the first one in the file answers.
    EXPECT_FLOAT_EQ(table.conversionFactor("in", "ft"), 0.25f);
}

TEST_F(LanguageFile, TextsByKind)
{
    ASSERT_TRUE(load(kAllKinds));
    // Expected answers of getText(). Coordinates give a marker, and pictures, Convert units and
    // unknown labels give the not-found text with the label in it. The backslash in ?\?!! keeps
    // the compiler from reading a trigraph; the string itself holds two plain question marks.
    struct Case {
        const char* label;
        const char* text;
    } cases[] = {
        {"VehMass", "Vehicle mass"},       // first entry
        {"LastOne", "The end"},            // last entry
        {"CalcOnly", "Calc text"},
        {"Lbl", "Some label"},
        {"MenuFileNew", "&New"},
        {"ErTest", "Line one\nLine two"},
        {"Col", "Second"},                 // empty first text: the second
        {"Pos2", "?\?!! COORD2 ?\?!!"},
        {"Pos3", "?\?!! COORD3 ?\?!!"},
        {"Pic", "!!!ERROR!!!! Translation Not found for 'Pic'"},
        {"in", "!!!ERROR!!!! Translation Not found for 'in'"},
        {"Nothing", "!!!ERROR!!!! Translation Not found for 'Nothing'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.getText(c.label), c.text) << c.label;
}

TEST_F(LanguageFile, LookupsCompareThirtyCharacters)
{
    // The label has 31 characters, the longest that loads. The look-up below differs from it in
    // the 31st alone and so still finds it.
    ASSERT_TRUE(load("Label ABCDEFGHIJKLMNOPQRSTUVWXYZ0123A\n\t\"long\"\n"));
    ResourceNode* node = nullptr;
    EXPECT_EQ(table.findNode("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123Z", node), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text, "long");
    ResourceNode* untouched = node;
    EXPECT_EQ(table.findNode("", node), kResourceNotFound);
    // With 29 characters the label is a mere prefix of the stored one, and a prefix is no match. A
    // failed look-up leaves the caller's pointer as it was.
    EXPECT_EQ(table.findNode("ABCDEFGHIJKLMNOPQRSTUVWXYZ012", node), kResourceNotFound);
    EXPECT_EQ(node, untouched);
    EXPECT_TRUE(table.hasLabel("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    // Upper and lower case are told apart.
    EXPECT_FALSE(table.hasLabel("abcdefghijklmnopqrstuvwxyz0123"));
}

TEST_F(LanguageFile, RealNameAndUnitNameWarnOnKindsWithoutThem)
{
    ASSERT_TRUE(load(kAllKinds));
    EXPECT_EQ(table.findNode("Col")->realName(), "");
    EXPECT_EQ(table.findNode("Lbl")->realName(), "Some label");
    EXPECT_EQ(table.findNode("Lbl")->unitName(), std::nullopt);
    EXPECT_EQ(table.findNode("MenuFileNew")->unitName(), std::nullopt);
    // Column, Label and Menu answer without a warning. This has to be checked before the calls
    // below, which do add messages.
    EXPECT_TRUE(recorder.shown().empty());

    EXPECT_EQ(table.findNode("ErTest")->realName(), "");
    EXPECT_EQ(recorder.lastText(), "Warning: realName requested for >>unknown<< node!\n");
    EXPECT_EQ(table.findNode("Pic")->unitName(), std::nullopt);
    EXPECT_EQ(recorder.lastText(), "Warning: unitName requested for >>unknown<< node!\n");
    // Built by hand, because findNode() does not return Convert entries.
    ResourceNode convert(ResourceKind::Convert, "in", &table);
    EXPECT_EQ(convert.realName(), "");
    EXPECT_EQ(recorder.lastText(), "Warning: realName requested for CONVERT node!\n");
    EXPECT_EQ(convert.unitName(), std::nullopt);
    // The three are realName() of the Error, unitName() of the Picture and realName() of the
    // Convert node; unitName() of the Convert node gives no value and no warning.
    EXPECT_EQ(recorder.shown().size(), 3u);
}

TEST_F(LanguageFile, EveryLoadErrorNamesItsLine)
{
    // One character over the 31 that a label or unit name may have.
    const std::string longLabel(32, 'L');
    const std::string longUnit(32, 'u');
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"Label A\n\t\"a\"\nnumeric N float UT_LENGTH in 0 1 0 1 8.2f\n\t\"n\"\n",
         inFile("Bad opCode 'numeric' on line no. 3")},
        {"\nLabel\n\t\"a\"\n", inFile("Bad program label on line no. 2")},
        {"Label ABCDEFGHIJKLMNOPQRSTUVWXYZ0123A\n\t\"a\"\nLabel ABCDEFGHIJKLMNOPQRSTUVWXYZ0123B\n\t\"b\"\n",
         inFile("Duplicate Program Label 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123B' found on line no. 3")},
        {"Label Same\n\t\"a\"\nError Same E\n\t\"b\"\n", inFile("Duplicate Program Label 'Same' found on line no. 3")},
        {"- c\nNumeric N float UT_BOGUS in 0 1 0 1 8.2f\n\t\"n\"\n", inFile("Bad units name 'UT_BOGUS' on line no. 2")},
        {"Coord3 P float UT_Length in 8.2f\n\t\"p\"\n", inFile("Bad units name 'UT_Length' on line no. 1")},
        {"Column C float mass in 8.2f\n\t\"c\"\n", inFile("Bad units name 'mass' on line no. 1")},
        // Missing follow-up lines at the end of the file.
        {"Label A\n\t\"a\"\nNumeric N float UT_LENGTH in 0 1 0 1 8.2f\n",
         inFile("Missing translation '8.2f' on line no. 3")},
        {"Calc C float UT_LENGTH in 0 1 0 1 8.2f\n", inFile("Missing translation 'C' on line no. 2")},
        {"Coord2 P float UT_LENGTH in 7.1f\n", inFile("Missing translation '7.1f' on line no. 2")},
        {"Coord3 P float UT_LENGTH in 7.1f\n", inFile("Missing translation '7.1f' on line no. 2")},
        {"Column C float UT_LENGTH in 7.1f\n", inFile("Missing translation '7.1f' on line no. 2")},
        {"Label A\n\t\"first text\"\nLabel B\n", inFile("Missing translation 'first text' on line no. 4")},
        {"Convert in ft 0.5\nPicture P\n", inFile("Missing translation '0.5' on line no. 3")},
        {"Menu M x&Menu\n", inFile("Missing translation 'x&Menu' on line no. 2")},
        {"Error E1 E\n", inFile("Missing translation 'E' on line no. 2")},
        {"Column C float UT_LENGTH in 8.2f\n\t\"one\"\n", inFile("Missing translation 'one' on line no. 3")},
        {"Column C float UT_LENGTH in 8.2f\n\t\"one\"\n\t\"two\"\n", inFile("Missing translation 'two' on line no. 4")},
        {"Coord3 P float UT_LENGTH in 8.2f\n\t\"p\"\n\t0 1 2 3 X\n\t0 1 2 3 Y\n",
         inFile("Missing translation 'Y' on line no. 5")},
        // A Label text line without a quoted text; a bad Error type letter.
        {"Label A\nno quotes here\n", inFile("Missing translation '' on line no. 3")},
        {"Label A\n- a comment inside the entry\nLabel B\n\t\"b\"\n", inFile("Missing translation '' on line no. 3")},
        {"Label A\n\t\"a\"\nError E1 X\n\t\"text\"\n", inFile("Missing translation 'X' on line no. 4")},
        // Fields that do not fit their buffers; head lines that lack words.
        {"Label " + longLabel + "\n\t\"a\"\n",
         inFile("Program label '" + longLabel + "' is longer than 31 characters on line no. 1")},
        {"Numeric N float UT_LENGTH in 0 1 0 1 %10.4f.xyz\n\t\"n\"\n",
         inFile("Format '%10.4f.xyz' is longer than 9 characters on line no. 1")},
        {"Convert " + longUnit + " ft 2\n", inFile("Unit name '" + longUnit + "' is longer than 31 characters on line no. 1")},
        {"Convert in " + longUnit + " 2\n", inFile("Unit name '" + longUnit + "' is longer than 31 characters on line no. 1")},
        {"Numeric N float UT_LENGTH in 0 1\n\t\"n\"\n", inFile("Missing word after '1' on line no. 1")},
        {"Convert in ft\n", inFile("Missing word after 'ft' on line no. 1")},
        {"Picture P\n\tonlyone\n", inFile("Missing word after 'onlyone' on line no. 2")},
        {"Picture P\n\n", inFile("Missing word on line no. 2")},
        {"Label A\n\t\"a\"\nConvert in\n", inFile("Missing word after 'in' on line no. 3")},
        {"Menu M\n\t\"m\"\n", inFile("Missing word after 'M' on line no. 1")},
        {"Coord2 P float UT_LENGTH in 8.2f\n\t\"p\"\n\t0 1 2 3\n", inFile("Missing word after '3' on line no. 3")},
    };
    for (const Case& c : cases) {
        // A new table per case, since labels such as A and N come back in many cases and would be
        // duplicates in a shared one.
        Resources fresh;
        fresh.setUnitTypes({"UT_NONE", "UT_LENGTH", "UT_MASS", "UT_TEMP"});
        writeTextFile(dir.file("language.rsc"), c.file);
        recorder.clear();
        EXPECT_FALSE(fresh.loadLanguageFile(dir.file("language.rsc"))) << c.file;
        // One message per failed load: reading stops at the first error. The check also guards the
        // accesses to the recorded message below, and a failure here ends the whole test.
        ASSERT_EQ(recorder.shown().size(), 1u) << c.file;
        EXPECT_EQ(recorder.lastText(), c.message) << c.file;
        EXPECT_EQ(recorder.shown()[0].buttons, MsgButtons::Ok);
    }
}

TEST_F(LanguageFile, CommentsAndBlankLinesBetweenEntriesAndEmptyTexts)
{
    // A lone dash is a comment, a line of blanks and tabs counts as empty, and a text may be
    // indented with spaces as well as with a tab.
    ASSERT_TRUE(load("-\n- comment\n\n   \t \nLabel A\n\t\"NULL\"\n\nLabel B\n  \"b\"\n"));
    EXPECT_EQ(table.entries().size(), 2u);
    EXPECT_EQ(table.getText("A"), "");
    EXPECT_EQ(table.getText("B"), "b");
}

// The accepted text at the end writes its literal in two pieces, because a hex escape takes in all
// hex digits that follow and would swallow the e after \x9f.
TEST_F(LanguageFile, EmptyAndBinaryFilesAreLoadErrorsNamingTheFile)
{
    std::string random;
    uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state: the shift leaves nine bits and the cast keeps the
        // lower eight. The fixed seed makes the bytes the same on each run.
        random += static_cast<char>(state >> 23);
    }
    const std::string noEntries = inFile("The file holds no entries");
    struct Case {
        const char* what;
        // A std::string and not a C string, so that the zero byte in one of the cases does not end
        // the data.
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", noEntries},
        {"comments and blank lines only", "- nothing here\n\n   \n-\n", noEntries},
        {"random bytes", random, ""},
        {"a zero byte in a text", std::string("Label A\n\t\"a\"\nLabel B\n\t\"b") + '\0' + "c\"\n",
         inFile("Not a text file: binary data on line no. 4")},
        {"an escape character", "Label A\n\t\"a\x1b[2J\"\n", inFile("Not a text file: binary data on line no. 2")},
    };
    for (const Case& c : cases) {
        recorder.clear();
        Resources fresh;
        fresh.setUnitTypes({"UT_NONE"});
        writeTextFile(dir.file("language.rsc"), c.bytes);
        EXPECT_FALSE(fresh.loadLanguageFile(dir.file("language.rsc"))) << c.what;
        ASSERT_EQ(recorder.shown().size(), 1u) << c.what;
        const std::string& text = recorder.lastText();
        // For the random bytes no exact message is given; they are held to the heading and to
        // printable characters alone.
        if (!c.message.empty())
            EXPECT_EQ(text, c.message) << c.what;
        // Searching backwards from position 0 can match nowhere but at the start, so this tests
        // how the message begins.
        EXPECT_EQ(text.rfind("Error in file 'language.rsc':\n", 0), 0u) << c.what;
        // Nothing of the file's bytes reaches the message.
        for (char ch : text)
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << c.what << ": " << static_cast<int>(ch);
    }
    // Texts in other scripts are no binary data.
    EXPECT_TRUE(load("Label A\n\t\"Stra\xc3\x9f" "e\"\n"));
}

TEST_F(LanguageFile, LongTextsAreCut)
{
    std::string text(150, 't');
    std::string error(100, 'e');
    // The Error's text is 100 + 1 + 100 = 201 characters once its \n is a single line break. It is
    // cut to 200 after that change, which leaves 99 of the last 100 letters; the Label's 150 are
    // cut to 120.
    ASSERT_TRUE(load("Label A\n\t\"" + text + "\"\nError B W\n\t\"" + error + "\\n" + error + "\"\n"));
    EXPECT_EQ(table.getText("A"), std::string(120, 't'));
    EXPECT_EQ(table.getText("B"), error + "\n" + std::string(99, 'e'));
}

TEST_F(LanguageFile, MissingFileAndEntriesKeptAfterAFailure)
{
    // A file that cannot be found has a message of its own, without the 'Error in file' heading.
    EXPECT_FALSE(table.loadLanguageFile(dir.file("none.rsc")));
    EXPECT_EQ(recorder.lastText(), "Language Resource File (Language.rsc) not found.\nCannot run QEL.");
    EXPECT_FALSE(load("Label A\n\t\"a\"\nLabel B\n"));
    // A load that fails is not undone: A stays usable, and B is in the table too although its text
    // is missing.
    EXPECT_EQ(table.entries().size(), 2u);
    EXPECT_EQ(table.getText("A"), "a");
}

TEST_F(LanguageFile, NumbersBeyondFloatRangeAreClamped)
{
    // 1e39 is beyond a float, whose largest value is about 3.4e38, and 1e400 is beyond a double as
    // well. Both end at FLT_MAX instead of infinity. A leading plus sign and a number that starts
    // with its point are accepted: .5e1 is 5.
    ASSERT_TRUE(load("Numeric N float UT_LENGTH in -1e39 1e39 +2.5 .5e1 8.2f\n\t\"n\"\nConvert a b 1e400\n"));
    const ResourceLimits& limits = table.findNode("N")->limits[0];
    EXPECT_EQ(limits.typicalMin, -FLT_MAX);
    EXPECT_EQ(limits.typicalMax, FLT_MAX);
    EXPECT_FLOAT_EQ(limits.validMin, 2.5f);
    EXPECT_FLOAT_EQ(limits.validMax, 5.0f);
    EXPECT_EQ(table.conversionFactor("a", "b"), FLT_MAX);
}

TEST_F(LanguageFile, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    // Has to stand before the load, as the numbers are converted while the file is read. A
    // conversion that follows the locale would stop at the point and read -1.5 as -1.
    CommaDecimalLocale comma;
    // Without such a locale the test would prove nothing, so it is skipped, not passed.
    if (!comma.active())
        GTEST_SKIP() << "no decimal-comma locale can be built here";
    ASSERT_TRUE(load("Numeric N float UT_LENGTH in -1.5 2.25 0.125 1e3 8.2f\n\t\"n\"\nConvert in ft 0.0833\n"));
    const ResourceLimits& limits = table.findNode("N")->limits[0];
    EXPECT_FLOAT_EQ(limits.typicalMin, -1.5f);
    EXPECT_FLOAT_EQ(limits.typicalMax, 2.25f);
    EXPECT_FLOAT_EQ(limits.validMin, 0.125f);
    EXPECT_FLOAT_EQ(limits.validMax, 1000.0f);
    EXPECT_FLOAT_EQ(table.conversionFactor("in", "ft"), 0.0833f);
}

TEST_F(LanguageFile, FirstEntryNamingAUnitTypeSetsItsProgramUnit)
{
    // Both entries load although they name different units for UT_LENGTH; the later ft does not
    // replace in.
    ASSERT_TRUE(load("Numeric A float UT_LENGTH in 0 1 0 1 8.2f\n\t\"a\"\n"
                     "Numeric B float UT_LENGTH ft 0 1 0 1 8.2f\n\t\"b\"\n"));
    EXPECT_EQ(table.programUnitName(1), "in");
    EXPECT_EQ(table.unitTypeIndex("UT_LENGTH"), 1);
    // Names are compared with their case, and -1 means that there is no such unit type.
    EXPECT_EQ(table.unitTypeIndex("ut_length"), -1);
}

TEST_F(LanguageFile, ErrorTextOfCalculationCodes)
{
    // The lists run in parallel: ERR_A and ERR_A2 share code 5, ERR_B has code 7. The file has no
    // entry for ERR_A2 or ERR_B, so code 5 must find its text through ERR_A, and ERR_B2 must not
    // pass for ERR_B.
    table.setErrorCodes({"ERR_A", "ERR_B", "ERR_A2"}, {5, 7, 5});
    ASSERT_TRUE(load("Error ERR_A W\n\t\"Code five\"\nError ERR_B2 E\n\t\"other\"\n"));
    // Starts at a value that none of the answers gives, so the first check fails if the type is
    // not written.
    int32_t type = -1;
    EXPECT_EQ(table.errorText(5, type), "Code five");
    EXPECT_EQ(type, kErrorTypeWarning);
    EXPECT_EQ(table.errorText(7, type), "Unknown error (7)");
    // The type is set even when no text is found: 2 for the listed code 7, 1 for the unlisted -9.
    EXPECT_EQ(type, 2);
    EXPECT_EQ(table.errorText(-9, type), "Unknown error (-9)");
    EXPECT_EQ(type, 1);
}
