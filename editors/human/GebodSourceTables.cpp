/*
 * Turns a folder of CSV tables into one GebodSource: the numbers go into the arrays of
 * GebodTables, the notes into a list per block. readGebodSource takes the tables one after
 * another, and readTable checks a table's shape and parses its numbers, so the copying loops index
 * rows and columns without tests of their own. A fault in any table leaves by exception, so the
 * caller gets a complete source or none. Where a table has notes, the block's title is pushed
 * before them and so heads the list.
 */
#include "editors/human/GebodSourceTables.h"

#include "foundation/PlainNumbers.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

struct CsvTable {
    std::string name;
    std::vector<std::string> notes;
    std::vector<std::vector<double>> rows;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    throw std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
}

// Cuts at every comma and knows no quoting, so a label cannot contain one. Empty fields are kept:
// "a,,b" gives three fields and "a," gives two, which lets the field count in readTable notice a
// missing value.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // After the last comma the count wraps to a huge number, which substr clips to the end of
        // the line.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// A table of the given size: rows x columns numbers after each row's label.
CsvTable readTable(const std::string& folder, const std::string& name, size_t rows, size_t columns)
{
    const std::string path = folder + "/" + name;
    std::ifstream in(path);
    if (!in)
        fail(path, 0, "cannot be opened");
    CsvTable table;
    table.name = name;
    std::string line;
    bool header = false;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and notes count too, so the number in a message matches the line an editor
        // shows.
        ++number;
        // A file with Windows line ends can leave a carriage return here; it would cling to the
        // last field and make its number fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == '#') {
            if (header)
                fail(path, number, "notes belong before the header");
            // Drops the "#" and the spaces after it. A bare "#" finds no text and is kept as an
            // empty note.
            const size_t text = line.find_first_not_of(' ', 1);
            table.notes.push_back(text == std::string::npos ? std::string() : line.substr(text));
            continue;
        }
        std::vector<std::string> fields = splitFields(line);
        // The header is measured like the data lines: a table of 18 columns needs 19 fields in
        // each.
        if (fields.size() != columns + 1)
            fail(path, number, "expected " + std::to_string(columns + 1) + " fields, found " + std::to_string(fields.size()));
        // The first line that is neither blank nor a note is taken as the header. Its words are
        // not compared with anything, so the position of a column alone decides where its numbers
        // go.
        if (!header) {
            header = true;
            continue;
        }
        std::vector<double> values;
        for (size_t i = 1; i < fields.size(); ++i) {
            char* end = nullptr;
            const double value = plainStrtod(fields[i].c_str(), &end);
            // An empty field has no character at which parsing could stop, so it needs a test of
            // its own; "1.5x" is caught by the character left over. The field number in the
            // message counts the label as field 1.
            if (fields[i].empty() || *end != '\0' || !std::isfinite(value))
                fail(path, number, "field " + std::to_string(i + 1) + " is not a number: '" + fields[i] + "'");
            values.push_back(value);
        }
        table.rows.push_back(values);
    }
    // Too many rows are noticed only here, after the whole file is read, hence a message without a
    // line number.
    if (table.rows.size() != rows)
        fail(path, 0, "expected " + std::to_string(rows) + " rows, found " + std::to_string(table.rows.size()));
    return table;
}

// The size comes from the target array, not from the table, so the table must have been read with
// at least that many rows and columns.
template <int Rows, int Cols>
void fill(double (&target)[Rows][Cols], const CsvTable& table)
{
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            target[r][c] = table.rows[r][c];
}

// The bound of 1e9 keeps the cast within int32_t. So -3 passes and 1.5 is refused; the message
// names the table but no line.
int32_t wholeNumber(const CsvTable& table, double value, const char* what)
{
    if (value != std::floor(value) || std::fabs(value) > 1e9)
        throw std::runtime_error(table.name + ": " + what + " must be a whole number");
    return static_cast<int32_t>(value);
}

}  // namespace

GebodSource readGebodSource(const std::string& folder)
{
    GebodSource source;
    GebodTables& t = source.tables;
    auto notes = [&](GebodBlock block, const CsvTable& table) {
        auto& list = source.notes[static_cast<int>(block)];
        list.insert(list.end(), table.notes.begin(), table.notes.end());
    };
    auto title = [&](GebodBlock block, const std::string& text) { source.notes[static_cast<int>(block)].push_back(text); };
    source.heading = {
        "Body-data file of the body-data generator.",
        "Written by the program's build (editors/human/tools/GebodFileWriter.cpp) from the tables in",
        "resources-src/body-data; their sources and fits: resources-src/reference-data.md.",
        "Each data line: a 12-character label, then its numbers from column 13."};

    CsvTable unused = readTable(folder, "unused.csv", 1, 18);
    for (int i = 0; i < 18; ++i)
        t.unused[i] = unused.rows[0][i];
    title(GebodBlock::Unused, "Unused values (3 lines of 6).");
    notes(GebodBlock::Unused, unused);

    CsvTable dimension = readTable(folder, "dimension-regression.csv", 24, 36);
    fill(t.dimension, dimension);
    title(GebodBlock::Dimension, "Dimension regressions, 24 rows x D0..D35, per column 4 lines of rows 0-5, 6-11, 12-17, 18-23.");
    notes(GebodBlock::Dimension, dimension);

    CsvTable geometry = readTable(folder, "geometry-regression.csv", 14, 55);
    fill(t.geometry, geometry);
    title(GebodBlock::Geometry, "Joint-place regressions, 14 rows x G0..G54, per column 2 lines of rows 0-6, 7-13.");
    notes(GebodBlock::Geometry, geometry);
    CsvTable inertia = readTable(folder, "inertia-regression.csv", 14, 36);
    fill(t.inertia, inertia);
    title(GebodBlock::Inertia, "Principal-inertia regressions, 14 rows x W0..W35, per column 2 lines of rows 0-6, 7-13.");
    notes(GebodBlock::Inertia, inertia);
    CsvTable volume = readTable(folder, "volume-regression.csv", 14, 12);
    fill(t.volume, volume);
    title(GebodBlock::Volume, "Segment-volume regressions, 14 rows x V0..V11, per column 2 lines of rows 0-6, 7-13.");
    notes(GebodBlock::Volume, volume);

    CsvTable correction = readTable(folder, "geometry-correction.csv", 4, 40);
    // The file's rows alternate A and B: rows 0 and 1 go to index 0 (women), rows 2 and 3 to index
    // 1 (men).
    for (int i = 0; i < 40; ++i) {
        t.correctionA[0][i] = correction.rows[0][i];
        t.correctionB[0][i] = correction.rows[1][i];
        t.correctionA[1][i] = correction.rows[2][i];
        t.correctionB[1][i] = correction.rows[3][i];
    }
    title(GebodBlock::CorrectionVectors, "Geometry correction vectors: women A, women B, men A, men B, 5 lines of 8 each.");
    notes(GebodBlock::CorrectionVectors, correction);
    CsvTable weights = readTable(folder, "geometry-correction-weights.csv", 14, 3);
    // The file has one line per regression row, the array one vector per weight, so the indices
    // change places.
    for (int r = 0; r < 14; ++r)
        for (int w = 0; w < 3; ++w)
            t.correctionWeight[w][r] = weights.rows[r][w];
    title(GebodBlock::CorrectionWeights, "Correction weights: first, second and limb weight of rows 0-6 and 7-13.");
    notes(GebodBlock::CorrectionWeights, weights);
    CsvTable minimums = readTable(folder, "inertia-minimums.csv", 2, 36);
    fill(t.inertiaMinimum, minimums);
    title(GebodBlock::InertiaMinimums, "Inertia minimums: women W0..W35, then men, six per line.");
    notes(GebodBlock::InertiaMinimums, minimums);

    CsvTable joints = readTable(folder, "joints.csv", 14, 20);
    for (int j = 0; j < 14; ++j) {
        // The 20 columns of a joint: 0 type, 1 proximal segment, 2 to 7 angles, 8 to 17
        // properties, 18 damping, 19 full-damping velocity.
        const std::vector<double>& row = joints.rows[j];
        t.jointType[j] = wholeNumber(joints, row[0], "a joint type");
        t.proximalSegment[j] = wholeNumber(joints, row[1], "a proximal segment");
        // wholeNumber would let 15 or -1 through. The text of the message spells out 0..14 and
        // must follow if kGebodSegmentCount changes.
        if (t.proximalSegment[j] < 0 || t.proximalSegment[j] >= kGebodSegmentCount)
            throw std::runtime_error(joints.name + ": a proximal segment lies outside 0..14");
        for (int v = 0; v < 6; ++v)
            t.jointAngle[j][v] = row[2 + v];
        for (int v = 0; v < 10; ++v)
            t.jointProperty[j][v] = row[8 + v];
        t.damping[j] = row[18];
        t.fullDampingVelocity[j] = row[19];
    }
    title(GebodBlock::JointAngles, "Joint angles T0..T5 (degrees): values 0, 2, 4, 1, 3, 5 of joints 0-6 and 7-13.");
    notes(GebodBlock::JointAngles, joints);
    // This one table fills five blocks. Its notes go to the joint angles alone, and the other
    // titles point back there.
    title(GebodBlock::JointTypes, "Joint types of joints 0-6 and 7-13 (0 ball and socket, 1 hinge); source as the joint angles.");
    title(GebodBlock::ProximalSegments, "Proximal segments of joints 0-6 and 7-13; source as the joint angles.");
    title(GebodBlock::JointProperties,
          "Per joint: x linear, quadratic, cubic coefficient, dissipation, offset, then z; source as the joint angles.");
    title(GebodBlock::Damping, "Damping of joints 0-6, 7-13; full-damping velocity of joints 0-6, 7-13; source as the joint angles.");

    CsvTable axes = readTable(folder, "principal-axes.csv", 15, 6);
    for (int s = 0; s < 15; ++s)
        for (int axis = 0; axis < 3; ++axis) {
            // Columns 0 to 2 go to index 0 (women), 3 to 5 to index 1 (men): column 4 of a row
            // becomes axis entry 1 of the men.
            t.principalAngle[0][s][axis] = axes.rows[s][axis];
            t.principalAngle[1][s][axis] = axes.rows[s][3 + axis];
        }
    title(GebodBlock::PrincipalAxes, "Principal-axis angles (degrees): women axis 2, 1, 0, then men, segments 0-7 and 8-14.");
    notes(GebodBlock::PrincipalAxes, axes);

    // Row 0 holds the means and row 1 the deviations, both in the column order the title gives;
    // one table again serves two blocks.
    CsvTable percentiles = readTable(folder, "percentiles.csv", 2, 4);
    for (int i = 0; i < 4; ++i) {
        t.percentileMean[i] = percentiles.rows[0][i];
        t.percentileDeviation[i] = percentiles.rows[1][i];
    }
    title(GebodBlock::PercentileMeans, "Percentile means: women weight, women height, men weight, men height.");
    notes(GebodBlock::PercentileMeans, percentiles);
    title(GebodBlock::PercentileDeviations, "Percentile standard deviations in the same order; source as the means.");

    CsvTable tolerances = readTable(folder, "injury-tolerances.csv", 1, 11);
    for (int i = 0; i < 11; ++i)
        t.tolerance[i] = tolerances.rows[0][i];
    title(GebodBlock::InjuryTolerances, "Injury tolerances in the order of the human's tolerance record.");
    notes(GebodBlock::InjuryTolerances, tolerances);
    return source;
}
