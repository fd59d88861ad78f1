// The body-data file's line rules and layout: what a data line may hold, where each table's
// numbers stand, and a file written by the program's writer read back whole.
#include "editors/human/GebodDataFile.h"
#include "editors/human/tests/GebodTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace {

// Tables whose every cell holds a different number.
GebodTables numberedTables()
{
    GebodTables t;
    int n = 0;
    // The layout's lines hold pointers into t, so writing through them fills the tables that are
    // returned.
    for (GebodLine& line : gebodLayout(t))
        for (int i = 0; i < line.count; ++i) {
            ++n;
            if (line.real[i])
                *line.real[i] = n * 0.5 - 1000.25;
            else
                *line.whole[i] = n % 15;
        }
    return t;
}

std::string numberedText()
{
    std::array<std::vector<std::string>, kGebodBlockCount> notes;
    notes[static_cast<int>(GebodBlock::Geometry)] = {"joint places"};
    return formatGebodFile(numberedTables(), {"heading"}, notes);
}

// The text with its data line number `index` (0-based, comments not counted) replaced; a
// comment goes before it instead.
std::string withDataLine(const std::string& text, int index, const std::string& replacement)
{
    std::istringstream in(text);
    std::string line, out;
    int data = 0;
    while (std::getline(in, line)) {
        // The counter moves only for lines that are neither empty nor comments, because the
        // earlier tests cut the evaluation short; index 10 is thus the eleventh data line wherever
        // notes stand. A replacement starting with # goes in front and the data line stays, so the
        // number of data lines is unchanged.
        if (!line.empty() && line[0] != '#' && data++ == index)
            line = !replacement.empty() && replacement[0] == '#' ? replacement + "\n" + line : replacement;
        out += line + "\n";
    }
    return out;
}

std::string dataLine(const std::string& text, int index)
{
    std::istringstream in(text);
    std::string line;
    int data = 0;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && data++ == index)
            return line;
    return {};
}

int32_t readText(const std::string& text, GebodTables& tables)
{
    std::istringstream in(text);
    return readGebodFile(in, tables);
}

bool sameTables(GebodTables& a, GebodTables& b)
{
    // Both layouts list the cells in the same order, so the pointers pair up by line and position.
    std::vector<GebodLine> la = gebodLayout(a), lb = gebodLayout(b);
    for (size_t l = 0; l < la.size(); ++l)
        for (int i = 0; i < la[l].count; ++i)
            if (la[l].real[i] ? *la[l].real[i] != *lb[l].real[i] : *la[l].whole[i] != *lb[l].whole[i])
                return false;
    return true;
}

TEST(GebodDataFile, LayoutCoversEveryCellOnce)
{
    GebodTables t;
    const std::vector<GebodLine> lines = gebodLayout(t);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kGebodDataLineCount));
    std::set<const void*> cells;
    size_t count = 0;
    for (const GebodLine& line : lines)
        for (int i = 0; i < line.count; ++i) {
            // Addresses, not values, go into the set, so a cell listed twice leaves the set
            // smaller than the count.
            cells.insert(line.real[i] ? static_cast<const void*>(line.real[i]) : line.whole[i]);
            ++count;
        }
    EXPECT_EQ(cells.size(), count) << "a cell is written twice";
    // Everything but the two whole-number arrays is counted as doubles, and those arrays add 14
    // cells each. With no cell repeated, equal counts mean that none is left out. A new member of
    // another type has to be taken off here too.
    const size_t reals = (sizeof(GebodTables) - sizeof t.jointType - sizeof t.proximalSegment) / sizeof(double);
    EXPECT_EQ(count, reals + 28);
}

// Where the numbers of the tables given per column and of the interleaved blocks stand.
TEST(GebodDataFile, LinesHoldTheirTablesInFileOrder)
{
    GebodTables t;
    const std::vector<GebodLine> lines = gebodLayout(t);
    const struct {
        int line;
        const void* first;
        const void* last;
        int count;
    } cases[] = {
        {0, &t.unused[0], &t.unused[5], 6},
        {3, &t.dimension[0][0], &t.dimension[5][0], 6},            // column 0, rows 0-5
        {6, &t.dimension[18][0], &t.dimension[23][0], 6},          // column 0, rows 18-23
        {7, &t.dimension[0][1], &t.dimension[5][1], 6},            // column 1
        {146, &t.dimension[18][35], &t.dimension[23][35], 6},
        {147, &t.geometry[0][0], &t.geometry[6][0], 7},
        {148, &t.geometry[7][0], &t.geometry[13][0], 7},
        {257, &t.inertia[0][0], &t.inertia[6][0], 7},
        {329, &t.volume[0][0], &t.volume[6][0], 7},
        {353, &t.correctionA[0][0], &t.correctionA[0][7], 8},      // women's A
        {358, &t.correctionB[0][0], &t.correctionB[0][7], 8},      // women's B
        {363, &t.correctionA[1][0], &t.correctionA[1][7], 8},      // men's A
        {372, &t.correctionB[1][32], &t.correctionB[1][39], 8},
        {373, &t.correctionWeight[0][0], &t.correctionWeight[0][6], 7},
        {378, &t.correctionWeight[2][7], &t.correctionWeight[2][13], 7},
        {379, &t.inertiaMinimum[0][0], &t.inertiaMinimum[0][5], 6},
        {385, &t.inertiaMinimum[1][0], &t.inertiaMinimum[1][5], 6},
        {391, &t.jointAngle[0][0], &t.jointAngle[6][0], 7},        // T0 of joints 0-6
        {393, &t.jointAngle[0][2], &t.jointAngle[6][2], 7},        // then T2
        {398, &t.jointAngle[7][1], &t.jointAngle[13][1], 7},       // then T4, T1
        {403, &t.principalAngle[0][0][2], &t.principalAngle[0][7][2], 8},   // women, axis 2
        {404, &t.principalAngle[0][8][2], &t.principalAngle[0][14][2], 7},
        {409, &t.principalAngle[1][0][2], &t.principalAngle[1][7][2], 8},   // men, axis 2
        {414, &t.principalAngle[1][8][0], &t.principalAngle[1][14][0], 7},
        {415, &t.jointType[0], &t.jointType[6], 7},
        {417, &t.proximalSegment[0], &t.proximalSegment[6], 7},
        {419, &t.jointProperty[0][0], &t.jointProperty[0][9], 10},
        {433, &t.damping[0], &t.damping[6], 7},
        {435, &t.fullDampingVelocity[0], &t.fullDampingVelocity[6], 7},
        {437, &t.percentileMean[0], &t.percentileMean[3], 4},
        {438, &t.percentileDeviation[0], &t.percentileDeviation[3], 4},
        {439, &t.tolerance[0], &t.tolerance[3], 4},
        {440, &t.tolerance[4], &t.tolerance[6], 3},
        {441, &t.tolerance[7], &t.tolerance[10], 4},
    };
    for (const auto& c : cases) {
        const GebodLine& line = lines[c.line];
        // A cell is either real or whole; a null real pointer means that the whole one is in use.
        auto cell = [&](int i) -> const void* { return line.real[i] ? static_cast<const void*>(line.real[i]) : line.whole[i]; };
        EXPECT_EQ(line.count, c.count) << "line " << c.line;
        EXPECT_EQ(cell(0), c.first) << "line " << c.line;
        EXPECT_EQ(cell(line.count - 1), c.last) << "line " << c.line;
    }
}

TEST(GebodDataFile, WrittenFileReadsBackWhole)
{
    const std::string text = numberedText();
    GebodTables read;
    ASSERT_EQ(readText(text, read), 0);
    GebodTables expected = numberedTables();
    EXPECT_TRUE(sameTables(read, expected));
    // Labels of 12 characters, the numbers from column 13.
    EXPECT_EQ(dataLine(text, 0).substr(0, 13), "UNUSED 1     ");
    EXPECT_EQ(dataLine(text, 147).substr(0, 12), "GEO G00 R00 ");
}

TEST(GebodDataFile, CarriageReturnsAndMissingLastBreakReadWhole)
{
    GebodTables source = numberedTables();
    // This is the last cell of the last data line, so once the final break is removed its number
    // ends the text.
    source.tolerance[10] = 0.125;
    std::array<std::vector<std::string>, kGebodBlockCount> notes;
    std::string text = formatGebodFile(source, {"heading"}, notes);
    ASSERT_EQ(text.back(), '\n');
    text.pop_back();
    GebodTables read;
    ASSERT_EQ(readText(text, read), 0);
    EXPECT_EQ(read.tolerance[10], 0.125) << "the last digit of a last line without a break was lost";

    std::string crlf;
    // Every break becomes carriage return and line feed; the tables read must come out the same as
    // from plain breaks.
    for (char c : formatGebodFile(source, {"heading"}, notes))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    GebodTables fromCrlf;
    ASSERT_EQ(readText(crlf, fromCrlf), 0);
    EXPECT_TRUE(sameTables(fromCrlf, source));
}

// The length must be at least the text's own size: the subtraction is unsigned, and a smaller
// length would wrap to a huge count.
std::string padded(std::string text, size_t length) { return text + std::string(length - text.size(), ' '); }

// One data line replaced (a comment put before it), and the code reading gives.
TEST(GebodDataFile, LineRules)
{
    const struct {
        const char* what;
        int line;
        std::string text;
        // 0 means that the whole file was read. The cases fix the edges: 253 characters pass and
        // 254 do not, and comments have a length limit too; a TAB is refused in column 40 but
        // accepted in column 41 or in a comment; missing numbers are refused, surplus ones
        // ignored.
        int32_t code;
    } cases[] = {
        {"253 characters", 10, padded("DIM D01 R12  1 2 3 4 5 6", 253), 0},
        {"254 characters", 10, padded("DIM D01 R12  1 2 3 4 5 6", 254), kGebodLineLength},
        {"a long comment", 10, "#" + std::string(300, 'x'), kGebodLineLength},
        {"a blank data line", 10, "", kGebodLineLength},
        {"ten characters", 10, "DIM D01 R1", kGebodLineLength},
        {"a label without numbers", 10, "DIM D01 R12 ", kGebodNumbers},
        {"a TAB in the label", 10, "DIM\tD01 R12  1 2 3 4 5 6", kGebodTab},
        {"a TAB in column 40", 10, "DIM D01 R12  1 2 3 4 5 6" + std::string(15, ' ') + "\t7", kGebodTab},
        {"a TAB in column 41", 10, "DIM D01 R12  1 2 3 4 5 6" + std::string(16, ' ') + "\t7", 0},
        {"a TAB in a comment", 10, "#\tnote\t", 0},
        {"five numbers of six", 10, "DIM D01 R12  1 2 3 4 5", kGebodNumbers},
        {"a word for a number", 10, "DIM D01 R12  1 2 x 4 5 6", kGebodNumbers},
        {"not a number", 10, "DIM D01 R12  1 2 nan 4 5 6", kGebodNumbers},
        {"beyond the range", 10, "DIM D01 R12  1 2 1e999 4 5 6", kGebodNumbers},
        {"surplus numbers", 10, "DIM D01 R12  1 2 3 4 5 6 7 8", 0},
        {"a proximal segment of 15", 417, "JSEG 1 J00   0 1 2 3 0 15 6", kGebodNumbers},
        {"a negative proximal segment", 418, "JSEG 2 J07   0 8 9 -1 11 2 13", kGebodNumbers},
        {"a fractional joint type", 415, "JTYPE 1 J00  0 0 0 0 0 1.5 0", kGebodNumbers},
    };
    const std::string text = numberedText();
    for (const auto& c : cases) {
        GebodTables tables;
        EXPECT_EQ(readText(withDataLine(text, c.line, c.text), tables), c.code) << c.what;
    }
}

TEST(GebodDataFile, ShortAndMissingFiles)
{
    const std::string text = numberedText();
    GebodTables tables;
    // Cut after the 441st data line.
    const size_t cut = text.rfind('\n', text.size() - 2);
    // The text ends in a break, so the search for cut starts one character before it and finds the
    // end of the last line but one. What remains is whole lines, one data line short.
    EXPECT_EQ(readText(text.substr(0, cut + 1), tables), kGebodEndOfFile);
    EXPECT_EQ(readText("", tables), kGebodEndOfFile);
    EXPECT_EQ(readText("# only a comment\n", tables), kGebodEndOfFile);
    TempDir dir;
    // A file that cannot be opened has its own code, apart from one that is empty or ends early.
    EXPECT_EQ(readGebodFile(dir.file("absent.dat"), tables), kGebodFileOpen);
    EXPECT_EQ(readGebodFile(gebodtest::writeText(dir, text), tables), 0);
}

TEST(GebodDataFile, ReaderKeepsItsFirstErrorAndAsksForKeywords)
{
    std::istringstream in("# comment\nKEY 1       1 2\n\nKEY 2       3\nOTHER       4\n");
    GebodLineReader reader(in);
    std::string line;
    EXPECT_EQ(reader.next(line, "KEY"), 0);
    EXPECT_EQ(line, "KEY 1       1 2");
    // The first call skipped the comment and took KEY 1; the blank line now fails and clears the
    // text handed in.
    EXPECT_EQ(reader.next(line), kGebodLineLength);
    EXPECT_TRUE(line.empty());
    // KEY 2 comes next and is not blank, but the reader repeats its first error instead of moving
    // on.
    EXPECT_EQ(reader.next(line), kGebodLineLength) << "nothing is read after an error";

    std::istringstream keyed("KEY 1       1\nOTHER       4\n");
    GebodLineReader second(keyed);
    EXPECT_EQ(second.next(line, "KEY"), 0);
    // OTHER is refused for its label: a line of the same shape passed as KEY 1.
    EXPECT_EQ(second.next(line, "KEY"), kGebodKeyword);
    EXPECT_EQ(second.error(), kGebodKeyword);
}

TEST(GebodDataFile, WriterRefusesNotesTheReaderWouldRefuse)
{
    std::array<std::vector<std::string>, kGebodBlockCount> notes;
    // Notes are written as comment lines, and 260 characters exceed the 253 a line may hold.
    notes[0] = {std::string(260, 'n')};
    EXPECT_THROW(formatGebodFile(GebodTables(), {}, notes), std::invalid_argument);
    // A break inside a note would put its second half on a line without the comment sign, which
    // the reader takes for data.
    notes[0] = {"two\nlines"};
    EXPECT_THROW(formatGebodFile(GebodTables(), {}, notes), std::invalid_argument);
}

}  // namespace
