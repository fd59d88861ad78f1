/*
 * Checks how report streams become lists of messages, how those messages print numbers and tables,
 * and how a report keeps its sections in a case file. A small byte builder writes records the way
 * a method would, the parser turns them into messages, and the tests compare the text those
 * messages give. Tests that check an angle in degrees first load a small language table, because
 * the conversion factor comes from there. The case-file tests write a report to memory and read it
 * back, or build the bytes of an older layout by hand and read those.
 */
#include "calc/records/MsgReport.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/TestLanguageTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The first row holds the factor from radians to degrees, and the angle row names rad as its
// stored unit. The expected texts further down, such as 57.296 for 1 and 28.65 for 0.5, all rest
// on that 57.29578.
const char* const kUnits =
    "Convert\trad\tdeg\t57.29578\n"
    "Calc\tTestAngleUnit\tfloat\tUNIT_ANGLE\trad\t*\t*\t*\t*\t6.1f\n"
    "\t\"Angle\"\n";
constexpr int32_t kAngle = 2;  // UNIT_ANGLE of the test table, shown in degrees

// Builds report streams and table bodies as a method writes them.
class Stream {
public:
    Stream& i32(int32_t v) { return raw(&v, 4); }
    Stream& f32(float v) { return raw(&v, 4); }
    // Returning the stream lets calls chain, so one line of a test can spell out a whole record.
    Stream& raw(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        bytes.insert(bytes.end(), c, c + n);
        return *this;
    }
    Stream& text(const std::string& t) { return raw(t.data(), t.size()); }
    // Both bytes are 15 unless a test passes others to probe which end marks the parser accepts.
    Stream& end(char a = 15, char b = 15)
    {
        bytes.push_back(a);
        bytes.push_back(b);
        return *this;
    }
    // A table-body string: count with the terminator, then the bytes.
    Stream& string(const std::string& t)
    {
        // The count takes in the terminator here, so "Name" is written as 5 and then five bytes.
        // Record texts and formats count only their characters and carry no terminator, so the two
        // forms must not be mixed.
        i32(int32_t(t.size() + 1));
        text(t);
        bytes.push_back('\0');
        return *this;
    }
    Stream& textRecord(const std::string& t) { return i32(65).i32(int32_t(t.size())).text(t).end(); }
    // After the code come the value, the quantity number that selects the display unit, the
    // format's length and the format itself. The float record differs only in its code and in the
    // type of the value.
    Stream& intRecord(int32_t v, int32_t q, const std::string& f)
    {
        return i32(68).i32(v).i32(q).i32(int32_t(f.size())).text(f).end();
    }
    Stream& floatRecord(float v, int32_t q, const std::string& f)
    {
        return i32(69).f32(v).i32(q).i32(int32_t(f.size())).text(f).end();
    }
    int32_t size() const { return int32_t(bytes.size()); }
    std::vector<char> bytes;
};

// A 2 x 3 table with column headers: a text, an int and a float; the second row empty.
Stream& tableRecord(Stream& s)
{
    // After the record code come the rows, the columns and a 0, which gives the layout with
    // headers above the columns.
    s.i32(70).i32(2).i32(3).i32(0);
    // The number of cells that follow, not rows times columns: only row 0 is filled, and row 1
    // stays empty because nothing names it.
    s.i32(3);
    // A cell is its kind, row and column, then a value whose form depends on the kind: a counted
    // string, an int or a float.
    s.i32(kCellText).i32(0).i32(0).string("ab");
    s.i32(kCellInt).i32(0).i32(1).i32(7);
    s.i32(kCellFloat).i32(0).i32(2).f32(1.0f);
    s.i32(3);
    // A header is its index, quantity, header width, cell width, header alignment, cell alignment,
    // header text and cell format. The two widths are equal here, so this table cannot show them
    // swapped; the rendering test uses different ones.
    s.i32(0).i32(0).i32(6).i32(6).i32(kAlignLeft).i32(kAlignLeft).string("Name").string("%s");
    s.i32(1).i32(0).i32(4).i32(4).i32(kAlignRight).i32(kAlignRight).string("N").string("%d");
    // Both the header text and the cell format have a %s that takes the unit's name, giving
    // "(deg)" in the header and "57.3 deg" in the cell.
    s.i32(2).i32(kAngle).i32(10).i32(10).i32(kAlignRight).i32(kAlignRight).string("Angle\n(%s)").string("%.1f %s");
    return s.end();
}

std::vector<std::string> texts(const MsgList& list)
{
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m->getText().value_or("<none>"));
    return out;
}

// Case version 99 is above the versions that shorten the section list, so all twenty sections get
// their place in the block.
std::vector<char> writeReport(MsgReport& report)
{
    CBinFile file;
    file.openMemory();
    EXPECT_TRUE(report.ReadWrite(file, kTransferWrite, 99));
    return file.memory();
}

}  // namespace

TEST(MsgReport, StreamWithEveryRecordKindBuildsItsMessages)
{
    TestLanguageTable language(kUnits);
    Stream s;
    s.textRecord("Impact at 1.2 s\n").intRecord(3, 0, "%d steps\n").floatRecord(0.5f, kAngle, "%.2f deg\n");
    // Code 64 stands alone, with no body and no end mark. It leaves one note and no message, and
    // reading goes on, so the table after it still arrives as the fourth message.
    s.i32(64);
    tableRecord(s);
    MsgList list;
    std::vector<std::string> notes;
    EXPECT_EQ(appendReportStream(list, s.bytes.data(), s.size(), &notes), kReportDone);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->tag(), Msg::kString);
    EXPECT_EQ(list[1]->tag(), Msg::kInt);
    EXPECT_EQ(list[2]->tag(), Msg::kFloat);
    EXPECT_EQ(list[3]->tag(), Msg::kTable);
    EXPECT_EQ(notes, std::vector<std::string>{"Unreachable Code reached!"});
    auto t = texts(list);
    EXPECT_EQ(t[0], "Impact at 1.2 s\n");
    EXPECT_EQ(t[1], "3 steps\n");
    EXPECT_EQ(t[2], "28.65 deg\n");  // 0.5 rad in the display unit
    // The columns are 6, 4 and 10 wide. The second header line has blanks for the first two
    // columns and five more before "(deg)", hence 15 spaces, and the empty row is 6 + 4 + 10 = 20
    // spaces.
    EXPECT_EQ(t[3], "Name     N     Angle\n" + std::string(15, ' ') + "(deg)\n" + "ab       7  57.3 deg\n" +
                        std::string(20, ' ') + "\n");
}

TEST(MsgReport, EndMarkNeedsOneByteFifteen)
{
    // The pair 14 and 16 adds up to 30 just as 15 and 15 does, so a test on the sum would not pass
    // here. The explicit std::tuple in the first element gives the list its type, which the bare
    // braces could not do alone.
    for (auto [a, b, ok] : {std::tuple{15, 0, true}, {0, 15, true}, {15, 15, true}, {14, 16, false}}) {
        Stream s;
        s.i32(65).i32(1).text("x").end(char(a), char(b));
        MsgList list;
        EXPECT_EQ(appendReportStream(list, s.bytes.data(), s.size()), ok ? kReportDone : kReportMalformed)
            << a << " " << b;
        // The record's text is complete in all four cases, yet a bad mark leaves the list empty: a
        // message counts only once its end mark has been accepted.
        EXPECT_EQ(list.size(), ok ? 1u : 0u);
    }
}

TEST(MsgReport, MalformedStreamsStopCleanlyAndKeepWhatCameBefore)
{
    struct Case {
        const char* what;
        std::vector<char> tail;
        const char* note;
    };
    // The parameter is taken by value because the chained calls return a reference to a temporary
    // stream. The copy is made before that temporary ends, and the bytes are copied out again on
    // return.
    auto bytesOf = [](Stream s) { return s.bytes; };
    // Each tail breaks one rule of the stream. The table of 100000 by 100000 has no cells, no
    // headers and a good end mark, so only its size can refuse it; the product, 10,000,000,000,
    // does not fit in 32 bits. Damage inside a known record gives the same note whatever the
    // record kind, while an unknown code is named in a note of its own.
    const Case cases[] = {
        {"a code cut short", {65, 0}, "QEL_STRING - EOR FAILURE!!!\n"},
        {"a text record code at the very end", bytesOf(Stream().i32(65)), "QEL_STRING - EOR FAILURE!!!\n"},
        {"a text length past the end", bytesOf(Stream().i32(65).i32(1000).text("abc").end()),
         "QEL_STRING - EOR FAILURE!!!\n"},
        {"a negative text length", bytesOf(Stream().i32(65).i32(-5).end()), "QEL_STRING - EOR FAILURE!!!\n"},
        {"a missing end mark", bytesOf(Stream().i32(65).i32(2).text("ab")), "QEL_STRING - EOR FAILURE!!!\n"},
        {"a number without its format", bytesOf(Stream().i32(69).f32(1).i32(0).i32(8).text("%f")),
         "QEL_STRING - EOR FAILURE!!!\n"},
        {"a table with a huge cell count", bytesOf(Stream().i32(70).i32(2).i32(2).i32(0).i32(0x7fffffff).end()),
         "QEL_STRING - EOR FAILURE!!!\n"},
        {"a table of absurd size", bytesOf(Stream().i32(70).i32(100000).i32(100000).i32(0).i32(0).i32(0).end()),
         "QEL_STRING - EOR FAILURE!!!\n"},
        {"a table cell string past the end",
         bytesOf(Stream().i32(70).i32(1).i32(1).i32(0).i32(1).i32(kCellText).i32(0).i32(0).i32(99).text("x")),
         "QEL_STRING - EOR FAILURE!!!\n"},
        {"a table header cut short",
         bytesOf(Stream().i32(70).i32(1).i32(1).i32(0).i32(0).i32(1).i32(0).i32(0)),
         "QEL_STRING - EOR FAILURE!!!\n"},
        {"an unknown record code", bytesOf(Stream().i32(66)), "MakeMessagesReport() unknown opcode 66\n"},
    };
    for (const Case& c : cases) {
        Stream s;
        // A good record goes in front of each damaged tail, to show that a failure does not take
        // back messages already built.
        s.textRecord("kept");
        s.raw(c.tail.data(), c.tail.size());
        MsgList list;
        std::vector<std::string> notes;
        EXPECT_EQ(appendReportStream(list, s.bytes.data(), s.size(), &notes), kReportMalformed) << c.what;
        ASSERT_EQ(list.size(), 1u) << c.what;
        EXPECT_EQ(list[0]->getText(), std::string("kept")) << c.what;
        // Exactly one note is expected, so reading must stop at the first failure and not search
        // the remaining bytes for another record.
        EXPECT_EQ(notes, std::vector<std::string>{c.note}) << c.what;
    }
}

TEST(MsgReport, FormatsFromAMethodArePrintedOnlyWhenTheyMatch)
{
    TestLanguageTable language(kUnits);
    struct Case {
        const char* format;
        bool isFloat;
        const char* text;
    };
    // A format is used for printing only if its conversion suits the number; otherwise the format
    // itself becomes the text. A format with no conversion still goes through printing, which is
    // why "100%%" comes out as "100%".
    const Case cases[] = {
        {"%n%s%s", true, "%n%s%s"},       // hostile: shown as it stands
        {"%s", false, "%s"},              // a text conversion for a number
        {"%*d", false, "%*d"},            // widths from arguments are refused
        {"%08.3f|", true, "0002.500|"},
        {"%d of them", false, "12 of them"},
        {"no conversion 100%%", false, "no conversion 100%"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Msg> m;
        if (c.isFloat)
            m = std::make_unique<FloatMsg>(2.5f, 0, c.format);
        else
            m = std::make_unique<IntMsg>(12, 0, c.format);
        EXPECT_EQ(m->getText(), std::string(c.text)) << c.format;
    }
    // A long format output is kept within the number text's limit.
    FloatMsg wide(1.0f, 0, "%1200.1f");
    // The format asks for 1200 characters, so an exact match with the limit shows that the output
    // was cut and not refused.
    EXPECT_EQ(wide.getText()->size(), kMaxNumberText);
}

TEST(MsgReport, NumberMessagesShowDisplayUnits)
{
    TestLanguageTable language(kUnits);
    // 1 rad times 57.29578 is 57.29578, which three decimals round to 57.296.
    EXPECT_EQ(FloatMsg(1.0f, kAngle, "%.3f").getText(), std::string("57.296"));
    // A whole number converts, then truncates toward zero.
    EXPECT_EQ(IntMsg(1, kAngle, "%d").getText(), std::string("57"));
    // The converted value is -57.29578. Rounding down would give -58, so this line tells
    // truncation toward zero from a floor.
    EXPECT_EQ(IntMsg(-1, kAngle, "%d").getText(), std::string("-57"));
    // An unknown quantity from a method leaves the value as it is.
    EXPECT_EQ(FloatMsg(1.5f, 999, "%.1f").getText(), std::string("1.5"));
    // A negative quantity needs its own check, because a test against the upper end of the table
    // alone would let -3 through as an index.
    EXPECT_EQ(FloatMsg(1.5f, -3, "%.1f").getText(), std::string("1.5"));
}

TEST(MsgReport, PaddingCentresCutsAndShowsOtherAlignmentsPlainly)
{
    struct Case {
        int32_t width;
        int32_t alignment;
        const char* text;
        const char* padded;
    };
    // Centring puts the smaller half of the spare space in front: 8 minus 5 leaves 3, so one space
    // before and two after. A centred cut drops the same way, 3 of the 6 surplus characters in
    // front. A right-aligned text that is too long still keeps its first characters, and a
    // negative width gives an empty field.
    const Case cases[] = {
        {8, kAlignCentre, "abcde", " abcde  "},
        {4, kAlignCentre, "abcdefghij", "defg"},  // characters 4 to 7
        {6, kAlignLeft, "ab", "ab    "},
        {3, kAlignLeft, "abcdef", "abc"},
        {6, kAlignRight, "ab", "    ab"},
        {3, kAlignRight, "abcdef", "abc"},
        // Other codes (the 0 of a header nobody set, a method's own code): the text left-justified.
        {6, 0, "x", "x     "},
        {4, 999, "12.75", "12.7"},
        {4, 1, "ab", "ab  "},
        {-2, kAlignLeft, "abc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(padField(c.width, c.alignment, c.text), c.padded) << c.text << " " << c.width;
    // The width of 1000 comes back as the field limit, so a width read from a stream cannot make a
    // field of its own size.
    EXPECT_EQ(padField(1000, kAlignLeft, "x").size(), kMaxPaddedField);
}

TEST(MsgReport, TablesRenderHeadersCellsAndRowHeaders)
{
    TestLanguageTable language(kUnits);
    // Column headers: one with two lines, one with three; empty and unknown cells.
    TableMsg columns(2, 2, true);
    // The header is 6 wide and the cells under it 12, and their alignments differ too, so
    // exchanging either pair would change the text expected below.
    columns.setHeader(0, 0, 6, 12, kAlignCentre, kAlignLeft, "A\nB", std::string("%s"));
    columns.setHeader(1, 0, 6, 12, kAlignRight, kAlignRight, "C\nD\nE", std::string("%d"));
    columns.setTextCell(0, 0, "txt");
    columns.setIntCell(0, 1, 42);
    // Cell (1, 1) is not set at all, and the last line of the text shows that it renders blank
    // just as this one does.
    columns.setEmptyCell(1, 0);
    // The longest header sets the number of header lines for the whole table: "C\nD\nE" has three,
    // so the column with "A\nB" gets a blank third line.
    EXPECT_EQ(columns.headerLineCount(), 3);
    EXPECT_EQ(columns.headerLineText(0, 2), "      ");  // a missing third line: a padded blank
    EXPECT_EQ(columns.cellPageText(1, 0), std::string(12, ' '));
    // Header lines fill from the top, and each field takes its own width: 6 + 6 characters in the
    // header lines and 12 + 12 in the rows below, so the headers do not stand over their cells.
    EXPECT_EQ(columns.getText(), "  A        C\n"
                                 "  B        D\n"
                                 "           E\n"
                                 "txt                   42\n" +
                                     std::string(24, ' ') + "\n");

    // Row headers: line 0 of each row's header in front of the row, nothing above the table.
    TableMsg rows(2, 1, false);
    // The second header line, "second", does not appear in the text expected below. A row shows
    // its header 5 wide, then its cell 4 wide, so "R1" is followed by three spaces and "   1".
    rows.setHeader(0, 0, 5, 4, kAlignLeft, kAlignRight, "R1\nsecond", std::string("%d"));
    rows.setHeader(1, 0, 5, 4, kAlignLeft, kAlignRight, "R2", std::string("%d"));
    rows.setIntCell(0, 0, 1);
    rows.setIntCell(1, 0, 2);
    EXPECT_EQ(rows.getText(), std::string("R1      1\nR2      2\n"));
    // Row 1 alone and without its header leaves only the cell, 4 wide.
    EXPECT_EQ(rows.getPageText(1, 1, 0, 1, false), std::string("   2\n"));

    // An unknown cell kind, cut to the width.
    Stream s;
    // A cell of an unknown kind carries no value, so the 1 after its row and column is already the
    // number of headers. Taking a value there would shift all that follows.
    s.i32(1).i32(1).i32(0).i32(1).i32(1010199).i32(0).i32(0).i32(1);
    s.i32(0).i32(0).i32(10).i32(16).i32(kAlignLeft).i32(kAlignLeft).string("H").string("%s");
    int32_t used = 0;
    auto odd = TableMsg::parse(s.bytes.data(), s.size(), used);
    ASSERT_TRUE(odd);
    // The parser gets the table's body only, without the record code in front or the end mark
    // behind, and reports how many bytes it took so that a caller can go on from there.
    EXPECT_EQ(used, s.size());
    // The text fills 16 characters, the cell width, and not the 10 of the header.
    EXPECT_EQ(odd->cellPageText(0, 0), "uninitialized   ");
    TableMsg marked(1, 1, true);
    marked.setHeader(0, 0, 10, 8, kAlignLeft, kAlignLeft, "H", std::nullopt);
    EXPECT_EQ(marked.cellPageText(0, 0), std::string(8, ' '));
}

TEST(MsgReport, HeaderIndexPastTheEndOverwritesTheLastHeaderAndCellsOutsideAreIgnored)
{
    Stream s;
    s.i32(1).i32(2).i32(0);
    s.i32(2);
    // Column 5 of a two-column table is dropped and not moved to the last column, unlike the
    // header index 7 below, which is brought back to 1. The cell's value must still be consumed or
    // the next cell would be read from the wrong place.
    s.i32(kCellInt).i32(0).i32(5).i32(9);      // outside: consumed, ignored
    s.i32(kCellInt).i32(-1).i32(0).i32(9);
    s.i32(1);
    // The cell format is a string count of 0 with no bytes after it, not even a terminator.
    s.i32(7).i32(0).i32(3).i32(4).i32(kAlignLeft).i32(kAlignLeft).string("Last").i32(0);
    int32_t used = 0;
    auto table = TableMsg::parse(s.bytes.data(), s.size(), used);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->header(1).lines, std::vector<std::string>{"Last"});
    EXPECT_TRUE(table->header(0).lines.empty());
    EXPECT_EQ(table->cell(0, 0).kind, kCellEmpty);
    EXPECT_EQ(table->cell(0, 1).kind, kCellEmpty);
}

TEST(MsgReport, TextBufferKeepsRoomForItsTerminator)
{
    TextBuffer empty;
    // A buffer that got no text yields none at all, which differs from the empty string that a
    // buffer made from "" yields at the end of the test.
    EXPECT_FALSE(empty.copyText());
    EXPECT_EQ(empty.length(), 0);
    TextBuffer buffer;
    ASSERT_TRUE(buffer.append("abc"));
    EXPECT_GE(buffer.capacity(), 4);  // three characters and the terminator
    ASSERT_TRUE(buffer.append(""));
    ASSERT_TRUE(buffer.append(std::string(100, 'x')));
    EXPECT_EQ(buffer.length(), 103);
    EXPECT_GE(buffer.capacity(), 104);
    EXPECT_EQ(buffer.copyText(), "abc" + std::string(100, 'x'));
    TextBuffer fromText("");
    EXPECT_EQ(fromText.copyText(), std::string());
}

TEST(MsgReport, ListTextIsNoneWithoutText)
{
    MsgList none;
    EXPECT_FALSE(getMsgListText(none));
    MsgList textless;
    textless.push_back(std::make_unique<TableMsg>(0, 0, true));  // renders nothing
    EXPECT_FALSE(getMsgListText(textless));
    textless.push_back(std::make_unique<StringMsg>("a"));
    textless.push_back(std::make_unique<StringMsg>("b"));
    // The table is still first in the list and adds nothing, so one message without text does not
    // hide the text of the others.
    EXPECT_EQ(getMsgListText(textless), std::string("ab"));
}

TEST(MsgReport, SectionReceivedTwiceKeepsTheSecondAndLeavesTheOthers)
{
    MsgReport report;
    Stream first, second, other;
    first.textRecord("one").textRecord("two");
    second.textRecord("three");
    other.textRecord("results");
    EXPECT_EQ(MsgReport::sectionOfType(100), 13);
    EXPECT_EQ(MsgReport::sectionOfType(101), 17);
    EXPECT_EQ(MsgReport::sectionOfType(102), -1);
    // Types 97 and 100 go to sections 8 and 13. A section's whole list is replaced on arrival, so
    // "one" and "two" must both be gone after the second delivery, not joined by "three".
    report.receiveSection(MsgReport::sectionOfType(97), first.bytes.data(), first.size());
    report.receiveSection(MsgReport::sectionOfType(100), other.bytes.data(), other.size());
    report.receiveSection(MsgReport::sectionOfType(97), second.bytes.data(), second.size());
    // The current section is the one received last, even though section 13 came in between.
    EXPECT_EQ(report.currentSection(), 8);
    EXPECT_EQ(texts(*report.section(8)), std::vector<std::string>{"three"});
    EXPECT_EQ(texts(*report.section(13)), std::vector<std::string>{"results"});
    // A section nothing arrived for has no list, which is not the same as an empty list.
    EXPECT_FALSE(report.section(0));
}

TEST(MsgReport, CaseFileBlockRoundTripsWithIdenticalBytes)
{
    MsgReport report(1.5f, 0.25f, 3.0f);
    Stream s;
    s.textRecord("text").intRecord(-4, 3, "%5d").floatRecord(2.25f, 7, "%g");
    tableRecord(s);
    report.receiveSection(0, s.bytes.data(), s.size());
    // The size of 0 matters, not the pointer: the section exists with no messages, and the file
    // must keep that apart from an absent section.
    report.receiveSection(17, s.bytes.data(), 0);  // present, empty
    std::vector<char> a = writeReport(report);

    MsgReport back;
    CBinFile file;
    file.openMemory(a);
    ASSERT_TRUE(back.ReadWrite(file, kTransferRead, 99));
    EXPECT_EQ(file.bytesLeft(), 0);
    EXPECT_EQ(back.timeOffset(), 1.5f);
    EXPECT_EQ(back.endTime(), 3.0f);
    EXPECT_EQ(back.currentSection(), 17);
    ASSERT_TRUE(back.section(17));
    EXPECT_TRUE(back.section(17)->empty());
    EXPECT_EQ(texts(*back.section(0)), texts(*report.section(0)));
    // Writing the report that was read must give the same bytes again, which covers fields that
    // the checks above do not look at, such as quantities and cell formats.
    EXPECT_EQ(writeReport(back), a);

    // A copy carries the same sections and times.
    MsgReport copy;
    copy.copyFrom(report);
    EXPECT_EQ(writeReport(copy).size(), a.size());
    // Clearing drops the sections and the begin and end times only.
    copy.clear();
    EXPECT_FALSE(copy.hasAnySection());
    EXPECT_EQ(copy.timeOffset(), 1.5f);
    EXPECT_EQ(copy.endTime(), 0.0f);
}

TEST(MsgReport, OlderBlocksHoldFewerSectionsByCaseVersion)
{
    // The count of sections depends on the case version and not on the block's own version, which
    // stays 1 in all four cases.
    for (auto [caseVersion, sections] : {std::pair{76, 18}, {77, 19}, {78, 19}, {79, 20}}) {
        Stream s;
        // The block starts with a two-byte version, the three times and the current section.
        s.raw("\x01\x00", 2).f32(0).f32(0).f32(0).i32(0);
        // A present section is a flag of 1, the message count and then the messages; an absent one
        // is a single 0.
        s.i32(1).i32(1).i32(Msg::kString).i32(2).text("hi");
        for (int i = 1; i < sections; ++i)
            s.i32(0);
        MsgReport report;
        report.ensureSection(19);  // stale: must not survive the read
        CBinFile file;
        file.openMemory(s.bytes);
        ASSERT_TRUE(report.ReadWrite(file, kTransferRead, caseVersion)) << caseVersion;
        // Reading too many sections would run out of bytes and too few would leave some behind, so
        // this pins the exact count for each version.
        EXPECT_EQ(file.bytesLeft(), 0) << caseVersion;
        EXPECT_EQ(texts(*report.section(0)), std::vector<std::string>{"hi"});
        for (int i = 1; i < MsgReport::kSectionCount; ++i)
            EXPECT_FALSE(report.section(i)) << caseVersion << " " << i;
    }
}

TEST(MsgReport, RawLayoutLeavesNoStaleSection)
{
    Stream s;
    s.f32(1).f32(2).f32(3);
    for (int i = 0; i < 18; ++i) {
        // The raw layout marks a section with one byte where the block uses four, and it has no
        // version in front and no current section.
        s.raw(i == 2 ? "\x01" : "\x00", 1);
        if (i == 2)
            s.i32(1).i32(Msg::kString).i32(1).text("r");
    }
    MsgReport report;
    // Section 0 lies among the eighteen the raw layout names and is marked absent there, while 19
    // lies beyond them. Both must be gone after the read, so clearing only the sections that are
    // read would not do.
    report.ensureSection(0);
    report.ensureSection(19);
    CBinFile file;
    file.openMemory(s.bytes);
    ASSERT_TRUE(report.readRaw(file, 50));
    EXPECT_EQ(report.endTime(), 3.0f);
    for (int i = 0; i < MsgReport::kSectionCount; ++i)
        EXPECT_EQ(report.section(i) != nullptr, i == 2) << i;
}

TEST(MsgReport, DamagedListsFailWithTheirMessage)
{
    MessageRecorder recorder;
    struct Case {
        const char* what;
        std::vector<char> bytes;
        const char* message;
    };
    const std::string damaged = languageText("ErPBReportBadFileReadMsg");
    const Case cases[] = {
        {"count cut short", {1, 0}, "ErPBReportBadFileReadMsg"},
        {"text longer than the file", Stream().i32(1).i32(Msg::kString).i32(50).text("abc").bytes,
         "ErPBReportBadFileReadMsg"},
        {"format cut short", Stream().i32(1).i32(Msg::kFloat).f32(1).i32(0).i32(9).bytes, "ErPBReportBadFileReadMsg"},
        {"table cells beyond the file", Stream().i32(1).i32(Msg::kTable).i32(100).i32(100).i32(0).i32(10000).bytes,
         "ErPBReportBadFileReadMsg"},
        {"unknown tag", Stream().i32(1).i32(77).bytes, "Unknown message type: 77\n"},
    };
    for (const Case& c : cases) {
        // Clearing the recorder for each case lets the check below demand exactly one message per
        // failure.
        recorder.clear();
        MsgList list;
        CBinFile file;
        file.openMemory(c.bytes);
        EXPECT_FALSE(readMsgList(list, file)) << c.what;
        ASSERT_EQ(recorder.shown().size(), 1u) << c.what;
        // A text that starts with "Er" is a key into the language table; the other one is compared
        // as it stands.
        std::string expected = std::string(c.message).rfind("Er", 0) == 0 ? languageText(c.message) : c.message;
        EXPECT_EQ(recorder.lastText(), expected) << c.what;
    }
}
