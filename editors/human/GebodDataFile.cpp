/*
 * Describes the body-data text file as a list of lines, each with pointers to the table cells its
 * numbers belong to, so that reading and writing follow one layout. gebodLayout builds the list
 * over the caller's tables. readGebodFile walks it, taking a data line from GebodLineReader and
 * having readGebodNumbers store its numbers; formatGebodFile walks it over a copy and prints them.
 * Lines are matched by position and not by label, so changing the order in gebodLayout changes the
 * format. Reading reports failure by a nonzero code, formatting by an exception.
 */
#include "editors/human/GebodDataFile.h"

#include "foundation/PlainNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kLabelWidth = 12;   // numbers start at column 13
constexpr int kTabFreeColumns = 40;
constexpr int kMinDataLine = 11;

// Builds the layout line by line.
class LayoutBuilder {
public:
    explicit LayoutBuilder(std::vector<GebodLine>& lines) : lines_(lines) {}

    // The reference returned points into the vector, so a line is filled before the next one is
    // started. Some formats use only the first number; the second is then ignored.
    GebodLine& start(GebodBlock block, const char* format, int a = 0, int b = 0)
    {
        lines_.emplace_back();
        GebodLine& line = lines_.back();
        line.block = block;
        char text[64];
        std::snprintf(text, sizeof text, format, a, b);
        // Pads or cuts the label to exactly 12 characters, which keeps the numbers of each line at
        // the same column.
        std::snprintf(line.label, sizeof line.label, "%-12.12s", text);
        return line;
    }
    static void add(GebodLine& line, double* cell) { line.real[line.count++] = cell; }
    static void add(GebodLine& line, int32_t* cell) { line.whole[line.count++] = cell; }

    // A table given per column: for each column, lines of rowsPerLine rows of that column.
    template <int Rows, int Cols>
    void columns(GebodBlock block, const char* name, double (&table)[Rows][Cols], int rowsPerLine)
    {
        for (int c = 0; c < Cols; ++c)
            for (int first = 0; first < Rows; first += rowsPerLine) {
                GebodLine& line = start(block, name, c, first);
                for (int r = first; r < first + rowsPerLine; ++r)
                    add(line, &table[r][c]);
            }
    }
    // count consecutive values from values[first].
    template <typename T>
    void run(GebodBlock block, const char* name, T* values, int first, int count, int labelNumber)
    {
        GebodLine& line = start(block, name, labelNumber, first);
        for (int i = first; i < first + count; ++i)
            add(line, &values[i]);
    }

private:
    std::vector<GebodLine>& lines_;
};

}  // namespace

// The lines point into t, so the tables must outlive the list and stay where they are.
std::vector<GebodLine> gebodLayout(GebodTables& t)
{
    std::vector<GebodLine> lines;
    lines.reserve(kGebodDataLineCount);
    LayoutBuilder b(lines);
    for (int i = 0; i < 3; ++i)
        b.run(GebodBlock::Unused, "UNUSED %d", t.unused, i * 6, 6, i + 1);
    b.columns(GebodBlock::Dimension, "DIM D%02d R%02d", t.dimension, 6);
    b.columns(GebodBlock::Geometry, "GEO G%02d R%02d", t.geometry, 7);
    b.columns(GebodBlock::Inertia, "INR W%02d R%02d", t.inertia, 7);
    b.columns(GebodBlock::Volume, "VOL V%02d R%02d", t.volume, 7);
    for (int sex = 0; sex < 2; ++sex) {
        const char* a = sex == 0 ? "CORR FA %d" : "CORR MA %d";
        const char* bName = sex == 0 ? "CORR FB %d" : "CORR MB %d";
        for (int i = 0; i < 5; ++i)
            b.run(GebodBlock::CorrectionVectors, a, t.correctionA[sex], i * 8, 8, i + 1);
        for (int i = 0; i < 5; ++i)
            b.run(GebodBlock::CorrectionVectors, bName, t.correctionB[sex], i * 8, 8, i + 1);
    }
    for (int w = 0; w < 3; ++w)
        for (int half = 0; half < 2; ++half)
            b.run(GebodBlock::CorrectionWeights, "CWT W%d R%02d", t.correctionWeight[w], half * 7, 7, w + 1);
    for (int sex = 0; sex < 2; ++sex)
        for (int i = 0; i < 6; ++i)
            b.run(GebodBlock::InertiaMinimums, sex == 0 ? "INRMIN F %d" : "INRMIN M %d", t.inertiaMinimum[sex],
                  i * 6, 6, i + 1);
    // The file's order of the angle columns, which differs from the table's. The label carries the
    // table's index, so the third and fourth lines are marked T2.
    for (int value : {0, 2, 4, 1, 3, 5})
        for (int half = 0; half < 2; ++half) {
            GebodLine& line = b.start(GebodBlock::JointAngles, "JANG T%d J%02d", value, half * 7);
            for (int j = half * 7; j < half * 7 + 7; ++j)
                LayoutBuilder::add(line, &t.jointAngle[j][value]);
        }
    for (int sex = 0; sex < 2; ++sex)
        for (int axis = 2; axis >= 0; --axis) {
            const char* name = sex == 0 ? "PAXF A%d S%02d" : "PAXM A%d S%02d";
            GebodLine& low = b.start(GebodBlock::PrincipalAxes, name, axis, 0);
            for (int s = 0; s < 8; ++s)
                LayoutBuilder::add(low, &t.principalAngle[sex][s][axis]);
            GebodLine& high = b.start(GebodBlock::PrincipalAxes, name, axis, 8);
            for (int s = 8; s < 15; ++s)
                LayoutBuilder::add(high, &t.principalAngle[sex][s][axis]);
        }
    for (int half = 0; half < 2; ++half)
        b.run(GebodBlock::JointTypes, "JTYPE %d J%02d", t.jointType, half * 7, 7, half + 1);
    for (int half = 0; half < 2; ++half)
        b.run(GebodBlock::ProximalSegments, "JSEG %d J%02d", t.proximalSegment, half * 7, 7, half + 1);
    for (int j = 0; j < 14; ++j)
        b.run(GebodBlock::JointProperties, "JPROP J%02d", t.jointProperty[j], 0, 10, j);
    for (int half = 0; half < 2; ++half)
        b.run(GebodBlock::Damping, "DAMP %d J%02d", t.damping, half * 7, 7, half + 1);
    for (int half = 0; half < 2; ++half)
        b.run(GebodBlock::Damping, "FDVEL %d J%02d", t.fullDampingVelocity, half * 7, 7, half + 1);
    b.run(GebodBlock::PercentileMeans, "PCT MEAN", t.percentileMean, 0, 4, 0);
    b.run(GebodBlock::PercentileDeviations, "PCT SD", t.percentileDeviation, 0, 4, 0);
    // Eleven tolerances on three lines of 4, 3 and 4.
    b.run(GebodBlock::InjuryTolerances, "TOL %d", t.tolerance, 0, 4, 1);
    b.run(GebodBlock::InjuryTolerances, "TOL %d", t.tolerance, 4, 3, 2);
    b.run(GebodBlock::InjuryTolerances, "TOL %d", t.tolerance, 7, 4, 3);
    return lines;
}

int32_t GebodLineReader::next(std::string& line, const char* keyword)
{
    line.clear();
    // An error sticks: later calls return the same code without reading on.
    if (error_)
        return error_;
    std::streambuf* buffer = in_.rdbuf();
    // Only the first characters are kept: a longer line is refused anyway.
    constexpr size_t kKept = kGebodMaxLineLength + 3;
    // Only a comment line leads to another round; any other line ends in a return.
    for (;;) {
        line.clear();
        int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof())
            return error_ = kGebodEndOfFile;
        size_t length = 0;
        // The end of the file also ends a line, so the last one needs no line feed.
        while (c != std::char_traits<char>::eof() && c != '\n') {
            if (length < kKept)
                line.push_back(static_cast<char>(c));
            // Counts characters that are not kept too, so that the length check sees the true
            // length.
            ++length;
            c = buffer->sbumpc();
        }
        // The line break: a line feed, and a carriage return before it.
        if (length <= kKept && !line.empty() && line.back() == '\r') {
            line.pop_back();
            --length;
        }
        // Checked before comments are skipped, so an overlong comment is refused as well.
        if (length > static_cast<size_t>(kGebodMaxLineLength)) {
            line.clear();
            return error_ = kGebodLineLength;
        }
        if (!line.empty() && line[0] == '#')
            continue;
        // Without a tab, find gives npos, which is larger than any column, so the line passes. A
        // tab after the first 40 columns is accepted.
        if (line.find('\t') < static_cast<size_t>(kTabFreeColumns)) {
            line.clear();
            return error_ = kGebodTab;
        }
        // A blank line is refused here too; only lines starting with '#' may stand between data
        // lines.
        if (line.size() < static_cast<size_t>(kMinDataLine)) {
            line.clear();
            return error_ = kGebodLineLength;
        }
        if (keyword && line.compare(0, std::strlen(keyword), keyword) != 0) {
            line.clear();
            return error_ = kGebodKeyword;
        }
        return 0;
    }
}

int32_t readGebodNumbers(const std::string& line, const GebodLine& layout)
{
    // Numbers are collected first and stored only when the whole line is good, so a bad line
    // leaves its cells as they were.
    double reals[GebodLine::kMaxCells];
    long wholes[GebodLine::kMaxCells];
    // An accepted line may be 11 characters, shorter than the label. The start is then its end,
    // and the first number fails to parse.
    const char* p = line.c_str() + std::min(line.size(), static_cast<size_t>(kLabelWidth));
    for (int i = 0; i < layout.count; ++i) {
        char* end = nullptr;
        if (layout.real[i]) {
            reals[i] = plainStrtod(p, &end);
            // Refuses a missing number as well as infinity and NaN. Text after the last number of
            // a line is not looked at.
            if (end == p || !std::isfinite(reals[i]))
                return kGebodNumbers;
        } else {
            wholes[i] = plainStrtol(p, &end);
            // An integer stands alone: "1.5" is no joint type.
            if (end == p || (*end != '\0' && *end != ' ' && *end != '\t') || wholes[i] < INT32_MIN ||
                wholes[i] > INT32_MAX)
                return kGebodNumbers;
        }
        p = end;
    }
    for (int i = 0; i < layout.count; ++i) {
        if (layout.real[i])
            *layout.real[i] = reals[i];
        else
            *layout.whole[i] = static_cast<int32_t>(wholes[i]);
    }
    return 0;
}

int32_t readGebodFile(std::istream& in, GebodTables& tables)
{
    GebodLineReader reader(in);
    std::string text;
    // Cells are written line by line, so after an error the tables hold the lines read before it.
    for (const GebodLine& line : gebodLayout(tables)) {
        if (int32_t code = reader.next(text))
            return code;
        if (int32_t code = readGebodNumbers(text, line))
            return code;
    }
    // Checked after the whole file is stored: a segment number has to lie from 0 to
    // kGebodSegmentCount - 1.
    for (int32_t segment : tables.proximalSegment)
        if (segment < 0 || segment >= kGebodSegmentCount)
            return kGebodNumbers;
    return 0;
}

int32_t readGebodFile(const std::string& path, GebodTables& tables)
{
    // Binary mode leaves line breaks as they are on every platform; the reader removes the
    // carriage return itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return kGebodFileOpen;
    return readGebodFile(in, tables);
}

namespace {

void appendComment(std::string& out, const std::string& note)
{
    std::string line = note.empty() ? "#" : "# " + note;
    // A line break inside a note would put the rest of it on a line without '#', to be read as
    // data.
    if (line.size() > static_cast<size_t>(kGebodMaxLineLength) || line.find('\n') != std::string::npos ||
        line.find('\r') != std::string::npos)
        throw std::invalid_argument("a note does not fit on one line of the body-data file: " + note);
    out += line;
    out += '\n';
}

}  // namespace

std::string formatGebodFile(const GebodTables& source, const std::vector<std::string>& heading,
                            const std::array<std::vector<std::string>, kGebodBlockCount>& notes)
{
    // The layout needs cells it could write to, so it is built over a copy and the source stays
    // const.
    GebodTables tables = source;
    std::string out;
    for (const std::string& note : heading)
        appendComment(out, note);
    // No block has the number -1, so the first line already brings its block's notes. After that,
    // notes are written only where the block changes.
    int block = -1;
    for (const GebodLine& line : gebodLayout(tables)) {
        if (static_cast<int>(line.block) != block) {
            block = static_cast<int>(line.block);
            for (const std::string& note : notes[block])
                appendComment(out, note);
        }
        std::string text(line.label, kLabelWidth);
        for (int i = 0; i < line.count; ++i) {
            text += ' ';
            if (line.real[i]) {
                // Nine significant digits are written, so a double with more comes back rounded.
                std::string number = plainFormat("%.9g", *line.real[i]);
                // Negative zero prints as "-0" and is written as plain 0.
                text += number == "-0" ? "0" : number;
            } else {
                text += std::to_string(*line.whole[i]);
            }
        }
        // The reader's own limit, so no line is written that it would refuse for its length.
        if (text.size() > static_cast<size_t>(kGebodMaxLineLength))
            throw std::invalid_argument(std::string("a data line is too long: ") + line.label);
        out += text;
        out += '\n';
    }
    return out;
}
