#pragma once
// The body-data file (Gebod.dat in the body-data folder): every coefficient of the body-data
// generator as text, one data line after the other in a fixed order, with no keywords. Each data
// line has a 12-character label and its numbers from column 13; "#" lines are comments. The
// generator (GebodModel) reads it anew at every generation through readGebodFile; the build
// writes the shipped file from readable tables (tools/GebodFileWriter.cpp) through
// formatGebodFile. Both walk the same line layout (gebodLayout), so they cannot drift apart.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// Result codes of reading the file (0: read).
enum GebodFileCode : int32_t {
    kGebodFileOpen = -100,         // the file cannot be opened
    kGebodEndOfFile = -110,        // the file ends before its last data line
    kGebodLineLength = -120,       // a line of 254 or more characters, or a data line under 11
    kGebodKeyword = -130,          // a data line without the keyword asked for
    kGebodTab = -140,              // a TAB within the first 40 characters of a data line
    kGebodNumbers = -150,          // a data line with too few readable numbers, or an index out of range
};

constexpr int kGebodMaxLineLength = 253;
constexpr int kGebodDataLineCount = 442;
constexpr int kGebodSegmentCount = 15;
constexpr int kGebodJointCount = 14;

// The tables of the file, in the units the file gives them.
struct GebodTables {
    double unused[18] = {};                 // read and kept, used by no computation
    double dimension[24][36] = {};          // dimension regressions: rows (coefficients, intercepts) x D0..D35
    double geometry[14][55] = {};           // joint-place regressions: women rows 0-6, men 7-13
    double inertia[14][36] = {};            // principal-inertia regressions
    double volume[14][12] = {};             // segment-volume regressions
    double correctionA[2][40] = {};         // geometry correction vectors: [0] women, [1] men
    double correctionB[2][40] = {};
    double correctionWeight[3][14] = {};    // first, second and limb weight of each geometry row
    double inertiaMinimum[2][36] = {};      // women, men; times 1.0716e-5 in slug-in^2
    double jointAngle[14][6] = {};          // T0..T5 of each joint (degrees)
    double principalAngle[2][15][3] = {};   // women, men; segment; axis x, y, z (degrees)
    int32_t jointType[14] = {};             // 0 ball and socket, 1 hinge
    int32_t proximalSegment[14] = {};       // 0..14
    double jointProperty[14][10] = {};      // x: linear, quadratic, cubic, dissipation, offset; then z
    double damping[14] = {};
    double fullDampingVelocity[14] = {};
    double percentileMean[4] = {};          // women weight, women height, men weight, men height
    double percentileDeviation[4] = {};
    double tolerance[11] = {};              // the injury tolerances in record order
};

// The blocks of the file, in file order.
enum class GebodBlock {
    Unused, Dimension, Geometry, Inertia, Volume, CorrectionVectors, CorrectionWeights, InertiaMinimums,
    JointAngles, PrincipalAxes, JointTypes, ProximalSegments, JointProperties, Damping, PercentileMeans,
    PercentileDeviations, InjuryTolerances
};
constexpr int kGebodBlockCount = 17;

// One data line: its block, its label and the table cells its numbers go to, in order.
struct GebodLine {
    static constexpr int kMaxCells = 10;
    GebodBlock block;
    char label[13];
    int count = 0;
    double* real[kMaxCells] = {};     // a real number's cell, or null
    int32_t* whole[kMaxCells] = {};   // an integer's cell where real is null
};

// The 442 data lines of the file in order, pointing into the tables.
std::vector<GebodLine> gebodLayout(GebodTables& tables);

// The line rules of the file: each call gives the next data line, "#" comments skipped. A line
// of more than 253 characters before its break, or a data line under 11 characters, is refused
// (-120); a TAB within the first 40 characters of a data line is refused (-140). Only a trailing
// line feed and carriage return are taken off, so a last line without a break reads whole. Once
// an error is met, every further call gives it again and reads nothing.
class GebodLineReader {
public:
    explicit GebodLineReader(std::istream& in) : in_(in) {}
    // 0 and the line, or the error code. keyword: when given, a data line whose label does not
    // begin with it is refused (-130); the file's own reading asks for none.
    int32_t next(std::string& line, const char* keyword = nullptr);
    int32_t error() const { return error_; }

private:
    std::istream& in_;
    int32_t error_ = 0;
};

// Reads the numbers of one data line (from column 13) into the line's cells: -150 when fewer
// than its count can be read; surplus numbers are ignored.
int32_t readGebodNumbers(const std::string& line, const GebodLine& layout);

// Reads a whole file into the tables: 0, or the first error. On error the tables hold what was
// read before it. A proximal segment outside 0..14 is refused (-150).
int32_t readGebodFile(std::istream& in, GebodTables& tables);
int32_t readGebodFile(const std::string& path, GebodTables& tables);

// The file's text: the heading lines (as "#" lines), then each block with its notes (as "#"
// lines) before its first data line. Throws std::invalid_argument for a line that the reader
// would refuse (a note of more than 253 characters).
std::string formatGebodFile(const GebodTables& tables, const std::vector<std::string>& heading,
                            const std::array<std::vector<std::string>, kGebodBlockCount>& notes);
