// The variable export: the 24-character cells, long names, row counts, rounding, the sign
// convention, the export output file byte by byte, read back by another program, and the
// export format file.
#include "foundation/Configuration.h"
#include "platform/tests/TempDir.h"
#include "results/VariableExport.h"
#include "results/VariableValues.h"
#include "results/tests/ResultsTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace resultstest;

namespace {

std::string spaces(size_t n)
{
    return std::string(n, ' ');
}

// A text with the spaces worked out by hand in front and behind.
std::string pad(size_t before, const std::string& text, size_t after)
{
    return spaces(before) + text + spaces(after);
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitOn(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// Two vehicles of one simulation event, each recording its kinematics; the first goes from
// base 0 at 0 s to base 12 at 1 s, the second from 24 to 0.
struct TwoVehicleCase : FixtureCase {
    TwoVehicleCase()
    {
        vehicles()->addNode(settledVehicle("Truck two", kVehicle2), kVehicle2);
        second = &joinEvent(*event, kVehicle2);
        vehicle->outputTrack.append(vehicleStep(0.0f, 0.0f));
        vehicle->outputTrack.append(vehicleStep(1.0f, 12.0f));
        second->outputTrack.append(vehicleStep(0.0f, 24.0f));
        second->outputTrack.append(vehicleStep(1.0f, 0.0f));
        event->header.setWord(CALC_HEADER::isSimulation, 1);
    }
    // X, Y and roll of the vehicle, bound as the export binds a format.
    PlVariableList kinematics(CaVeDataNode* v)
    {
        PlVariableList list;
        for (int index : {0, 1, 3})
            EXPECT_TRUE(list.addVariable(event, v, {0, index}));
        return list;
    }
    varexport::OutputFileWriter writer(float interval, bool traditional = false)
    {
        varexport::OutputFileWriter w;
        w.interval = interval;
        w.endTime = event->getEndTime();
        w.traditional = traditional;
        w.vehicles.push_back({"Car one", kinematics(vehicle)});
        w.vehicles.push_back({"Truck two", kinematics(second)});
        w.prepare();
        return w;
    }
    CaVeDataNode* second = nullptr;
};

}  // namespace

TEST(VariableExport, CellsAreCentredOrCutToTwentyFourCharacters)
{
    const std::string twentyFour = "abcdefghijklmnopqrstuvwx";
    const struct {
        std::string text, cell;
    } cases[] = {
        {"", spaces(24)},
        {"abc", pad(10, "abc", 11)},           // the odd space goes behind
        {"abcd", pad(10, "abcd", 10)},
        {twentyFour, twentyFour},
        {twentyFour + "yz", twentyFour},       // longer: its first 24 characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(varexport::centerText(c.text), c.cell) << c.text;
        EXPECT_EQ(varexport::centerText(c.text).size(), 24u);
    }
}

TEST(VariableExport, LongNamesSplitAtTheLastCommaAmongTheFirstTwentyFour)
{
    const struct {
        std::string name, first, second;
    } cases[] = {
        // 25 characters without a comma: 24 and 1.
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwx", "y"},
        // A comma among the first 24: the split is at the last one.
        {"Tires, Axle 1, Right side, Outer tire, Lateral force", "Tires, Axle 1", " Right side, Outer tire,"},
        // A comma only after the first 24 characters does not count.
        {"Longitudinal acceleration, x", "Longitudinal acceleratio", "n, x"},
    };
    for (const auto& c : cases) {
        const varexport::NameParts parts = varexport::splitLongName(c.name);
        EXPECT_EQ(parts.first, c.first) << c.name;
        EXPECT_EQ(parts.second, c.second) << c.name;
    }
}

TEST(VariableExport, DataRowsFollowTheSinglePrecisionQuotient)
{
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    ASSERT_LT(justBelowOne / 0.1f, 10.0f);
    const struct {
        float end, interval;
        int32_t rows;
    } cases[] = {
        {1.0f, 0.1f, 11},          // the quotient is 10 in single precision
        {justBelowOne, 0.1f, 10},  // just below 10
        {2.0f, 0.25f, 9},
        {0.0f, 0.1f, 1},
        // An interval that is not a positive number never reaches the division.
        {1.0f, 0.0f, 0},
        {1.0f, -0.1f, 0},
        {1.0f, std::nanf(""), 0},
        {1.0e9f, 1.0e-9f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(varexport::dataRowCount(c.end, c.interval), c.rows) << c.end << " / " << c.interval;
}

TEST(VariableExport, ValuesAreRoundedToTheFormatsDecimalsAndPrintedWithIt)
{
    EXPECT_EQ(varout::formatDecimals("8.3f"), 3);
    EXPECT_EQ(varout::formatDecimals(".4f"), 4);
    EXPECT_EQ(varout::formatDecimals("10.0f"), 0);
    EXPECT_EQ(varout::formatDecimals("g"), -1);
    EXPECT_EQ(varout::formatDecimals("8."), -1);
    const double rounded = varout::roundToDecimals(1.23456, 3);
    EXPECT_DOUBLE_EQ(rounded, 1.235);
    const std::string printed = varout::NumberFormat("%8.3f")(rounded);
    EXPECT_EQ(printed, "   1.235");
    // Trimmed, then centred: 19 spaces, 9 in front.
    EXPECT_EQ(varexport::centerText("1.235"), pad(9, "1.235", 10));
    EXPECT_DOUBLE_EQ(varout::roundToDecimals(-2.5, 0), -2.0);  // floor(v + 0.5)
    EXPECT_EQ(varout::roundToDecimals(1.5, -1), 1.5);
    // A format from the language file that is no single number conversion is printed as text.
    EXPECT_EQ(varout::NumberFormat("%s")(2.0), "%s");
}

TEST(VariableExport, TheTraditionalConventionNegatesTheListedVariables)
{
    const struct {
        int group, index;
        bool negated;
    } cases[] = {
        {0, 0, false}, {0, 1, true},  {0, 2, true},  {0, 3, false}, {0, 28, true}, {0, 29, false},
        {1, 0, true},  {1, 3, false}, {1, 13, false}, {1, 23, true},
        {2, 0, false}, {2, 1, true},  {2, 13, true},  {2, 14, false},
        {4, 41, false}, {4, 42, true}, {4, 15, true},
        {5, 36, false}, {5, 41, true}, {5, 14, true},
        {6, 0, false}, {6, 14, true},
        {7, 1, false},
        {8, 6, true},  {8, 21, true}, {8, 20, false},
        {10, 1, false}, {11, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(varout::negatedForTraditional(c.group, c.index), c.negated) << c.group << "/" << c.index;
}

// The whole file of two vehicles, worked out by hand: US units (ft, deg), "10.2f", time ".4f".
TEST(VariableExport, TheOutputFileOfTwoVehiclesByteByByte)
{
    ShippedLanguage language;
    TwoVehicleCase c;
    TempDir dir;
    const std::string path = dir.file("out.qvo");
    varexport::OutputFileWriter writer = c.writer(0.5f);
    writer.separator = "\t";
    ASSERT_EQ(writer.lineCount(), 7);
    std::string error;
    ASSERT_TRUE(writer.write(path, error)) << error;
    // Short names stay whole on the third row.
    const std::string car = pad(8, "Car one", 9), truck = pad(7, "Truck two", 8);
    const std::string x = pad(7, "X position", 7), y = pad(7, "Y position", 7), roll = pad(7, "Roll angle", 7);
    const std::string ft = pad(10, "(ft)", 10), deg = pad(9, "(deg)", 10);
    const std::vector<std::string> expected = {
        spaces(24) + "\t" + car + "\t" + car + "\t" + car + "\t" + truck + "\t" + truck + "\t" + truck,
        spaces(24) + "\t" + spaces(24) + "\t" + spaces(24) + "\t" + spaces(24) + "\t" + spaces(24) + "\t" +
            spaces(24) + "\t" + spaces(24),
        pad(10, "Time", 10) + "\t" + x + "\t" + y + "\t" + roll + "\t" + x + "\t" + y + "\t" + roll,
        pad(9, "(sec)", 10) + "\t" + ft + "\t" + ft + "\t" + deg + "\t" + ft + "\t" + ft + "\t" + deg,
        // t = 0: car 0, 1, 3 in/rad; truck 24, 25, 27.
        pad(9, "0.0000", 9) + "\t" + pad(10, "0.00", 10) + "\t" + pad(10, "0.08", 10) + "\t" + pad(9, "171.89", 9) +
            "\t" + pad(10, "2.00", 10) + "\t" + pad(10, "2.08", 10) + "\t" + pad(8, "1546.99", 9),
        // t = 0.5: car 6, 7, 9; truck 12, 13, 15.
        pad(9, "0.5000", 9) + "\t" + pad(10, "0.50", 10) + "\t" + pad(10, "0.58", 10) + "\t" + pad(9, "515.66", 9) +
            "\t" + pad(10, "1.00", 10) + "\t" + pad(10, "1.08", 10) + "\t" + pad(9, "859.44", 9),
        // t = 1: car 12, 13, 15; truck 0, 1, 3.
        pad(9, "1.0000", 9) + "\t" + pad(10, "1.00", 10) + "\t" + pad(10, "1.08", 10) + "\t" + pad(9, "859.44", 9) +
            "\t" + pad(10, "0.00", 10) + "\t" + pad(10, "0.08", 10) + "\t" + pad(9, "171.89", 9),
    };
    std::string all;
    for (const std::string& line : expected)
        all += line + "\r\n";
    EXPECT_EQ(fileText(path), all);
}

TEST(VariableExport, TraditionalSignsAndTheTotalMassBasisChangeOnlyTheirVariables)
{
    ShippedLanguage language;
    Configuration settings;
    Configuration* previous = theConfiguration();
    setTheConfiguration(&settings);
    TwoVehicleCase c;
    FakeHost host;
    const PlVariableList list = c.kinematics(c.vehicle);
    // t = 0.5: X 6 in, Y 7 in, roll 9 rad.
    EXPECT_EQ(varexport::OutputFileWriter::valueText(list.at(0), 0.5f, true), "0.50");
    EXPECT_EQ(varexport::OutputFileWriter::valueText(list.at(1), 0.5f, true), "-0.58");
    EXPECT_EQ(varexport::OutputFileWriter::valueText(list.at(2), 0.5f, true), "515.66");
    // On the total-mass basis X and Y move by the offset (no rotation from the fake host).
    settings.totalMassDimensions = 1;
    host.cgOffsets[0] = 6.0f;
    host.cgOffsets[1] = -7.0f;
    EXPECT_EQ(varexport::OutputFileWriter::valueText(list.at(0), 0.5f, false), "1.00");
    EXPECT_EQ(varexport::OutputFileWriter::valueText(list.at(1), 0.5f, false), "0.00");
    EXPECT_EQ(varexport::OutputFileWriter::valueText(list.at(2), 0.5f, false), "515.66");
    // An accelerometer's place: the export subtracts the offset.
    std::fill(std::begin(c.vehicle->outputSetup.accelerometer), std::end(c.vehicle->outputSetup.accelerometer), 1);
    PlVariableList accel;
    ASSERT_TRUE(accel.addVariable(c.event, c.vehicle, {2, 0, 0}));
    c.vehicle->outputTrack.stepAt(1)->accelerometer[0] = 24.0f;
    // At 1 s the place is 24 in; less the 6 in of the offset, 18 in.
    const PlVariableElement& place = accel.at(0);
    std::string text = varout::NumberFormat(varout::valueFormat(place))(
        varout::roundToDecimals(varout::convert(place, 18.0f, 1), varout::formatDecimals(*place.displayFormat())));
    text.erase(0, text.find_first_not_of(' '));
    EXPECT_EQ(varexport::OutputFileWriter::valueText(place, 1.0f, false), text);
    EXPECT_EQ(text, "1.50");
    setTheConfiguration(previous);
}

// Read back by python3's csv module with a tab delimiter: names, units and every value.
TEST(VariableExport, AnotherProgramReadsTheFileBack)
{
    ShippedLanguage language;
    TwoVehicleCase c;
    TempDir dir;
    const std::string path = dir.file("two.qvo");
    varexport::OutputFileWriter writer = c.writer(0.1f);
    std::string error;
    ASSERT_TRUE(writer.write(path, error)) << error;
    const std::string out = dir.file("cells.txt");
    const std::string script = "import csv,sys\n"
                               "rows=csv.reader(open(sys.argv[1],newline=''),delimiter='\\t')\n"
                               "out=open(sys.argv[2],'w')\n"
                               "[out.write('|'.join(c.strip() for c in r)+'\\n') for r in rows]\n";
    const std::string scriptPath = dir.file("read.py");
    std::ofstream(scriptPath) << script;
    ASSERT_EQ(std::system(("python3 " + scriptPath + " " + path + " " + out).c_str()), 0);
    std::vector<std::string> lines = splitOn(fileText(out), "\n");
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ASSERT_EQ(lines.size(), size_t(4 + 11));
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : lines)
        cells.push_back(splitOn(line, "|"));
    const PlVariableList lists[2] = {c.kinematics(c.vehicle), c.kinematics(c.second)};
    const char* names[2] = {"Car one", "Truck two"};
    for (size_t col = 1; col <= 6; ++col) {
        const PlVariableElement& element = lists[(col - 1) / 3].at(int((col - 1) % 3));
        EXPECT_EQ(cells[0][col], names[(col - 1) / 3]);
        EXPECT_EQ(cells[2][col], *element.fullName);
        EXPECT_EQ(cells[3][col], "(" + element.label->unitName().value_or("") + ")");
        for (size_t row = 4; row < cells.size(); ++row) {
            const float t = float(row - 4) * 0.1f;
            const double shown = element.label->convert(element.valueAt(t), 1);
            const int decimals = varout::formatDecimals(element.label->format);
            EXPECT_NEAR(std::strtod(cells[row][col].c_str(), nullptr), shown, 0.5 * std::pow(10.0, -decimals) + 1e-9)
                << row << "/" << col;
            EXPECT_EQ(cells[row][col], varout::NumberFormat("%.2f")(varout::roundToDecimals(shown, decimals)));
        }
    }
    EXPECT_EQ(cells[14][0], "1.0000");
}

TEST(VariableExport, AnEventWithoutVehiclesGivesOnlyTheTimeColumn)
{
    ShippedLanguage language;
    TempDir dir;
    varexport::OutputFileWriter writer;
    writer.interval = 0.5f;
    writer.endTime = 1.0f;
    writer.prepare();
    std::string error;
    ASSERT_TRUE(writer.write(dir.file("t.qvo"), error));
    EXPECT_EQ(fileText(dir.file("t.qvo")), spaces(24) + "\r\n" + spaces(24) + "\r\n" + pad(10, "Time", 10) + "\r\n" +
                                               pad(9, "(sec)", 10) + "\r\n" + pad(9, "0.0000", 9) + "\r\n" +
                                               pad(9, "0.5000", 9) + "\r\n" + pad(9, "1.0000", 9) + "\r\n");
}

// A folder the file cannot be made in: false with the reason, and the old file stays.
TEST(VariableExport, AnOutputFileThatCannotBeMadeChangesNothing)
{
    ShippedLanguage language;
    TempDir dir;
    varexport::OutputFileWriter writer;
    writer.interval = 0.5f;
    writer.endTime = 1.0f;
    writer.prepare();
    std::ofstream(dir.file("plain")) << "not a folder";
    std::string error;
    EXPECT_FALSE(writer.write(dir.file("plain") + "/x.qvo", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fileText(dir.file("plain")), "not a folder");
}

TEST(VariableExport, TheFormatFileIsTheIndicesBlockAndWritesBackTheSame)
{
    ShippedLanguage language;
    TwoVehicleCase c;
    TempDir dir;
    PlVariableList format;
    format.appendElement(PlVariableElement(nullptr, nullptr, {0, 1}));
    format.appendElement(PlVariableElement(nullptr, nullptr, {4, 2, 1, 0, 42}));
    format.appendElement(PlVariableElement(nullptr, nullptr, {2, 4, 16}));
    Bytes expected;
    expected.i16(3).i32(2).raw("Vl", 2).i32(3);
    for (std::initializer_list<int> set : {std::initializer_list<int>{0, 1, -1, -1, -1, -1, -1, -1},
                                           {4, 2, 1, 0, 42, -1, -1, -1},
                                           {2, 4, 16, -1, -1, -1, -1, -1}})
        for (int v : set)
            expected.i16(int16_t(v));
    ASSERT_EQ(expected.size(), 12u + 48u);
    const std::string path = dir.file("three.qxp");
    std::string error;
    ASSERT_TRUE(varexport::writeFormatFile(path, format, error)) << error;
    const std::string written = fileText(path);
    EXPECT_EQ(written, std::string(expected.data.begin(), expected.data.end()));
    // Read and written again: the same bytes.
    PlVariableList back;
    ASSERT_TRUE(varexport::readFormatFile(path, back, nullptr, nullptr));
    ASSERT_EQ(back.count(), 3);
    ASSERT_TRUE(varexport::writeFormatFile(dir.file("again.qxp"), back, error));
    EXPECT_EQ(fileText(dir.file("again.qxp")), written);
    // Bound to a vehicle that records only its kinematics: the other two are left out.
    PlVariableList bound;
    ASSERT_TRUE(varexport::readFormatFile(path, bound, c.event, c.vehicle));
    ASSERT_EQ(bound.count(), 1);
    EXPECT_EQ(bound.at(0).identity, (VariableIdentity {0, 1}));
    // A wrong tag or a count beyond the bytes: not a format.
    std::string damaged = written;
    damaged[6] = 'X';
    std::ofstream(dir.file("bad.qxp"), std::ios::binary) << damaged;
    PlVariableList none;
    EXPECT_FALSE(varexport::readFormatFile(dir.file("bad.qxp"), none, nullptr, nullptr));
    damaged = written;
    damaged[8] = 4;
    std::ofstream(dir.file("bad.qxp"), std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_FALSE(varexport::readFormatFile(dir.file("bad.qxp"), none, nullptr, nullptr));
    EXPECT_FALSE(varexport::readFormatFile(dir.file("missing.qxp"), none, nullptr, nullptr));
}
