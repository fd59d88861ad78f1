/*
 * Turns the variables of an event's vehicles into a text table of fixed-width cells, and saves or
 * loads bare index sets as a format file. After the public members are set, prepare resolves
 * names, units, formats and signs once into columns; buildLine reads those columns to make one
 * row, and write joins the rows. Table cells and valueText share appendValue, so both show the
 * same digits. Both writers use an atomic file that has to be committed as the last step.
 */
#include "results/VariableExport.h"

#include "foundation/CBinFile.h"
#include "foundation/FormatText.h"
#include "platform/AtomicFile.h"
#include "results/VariableValues.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace varexport {

namespace {

// Appends exactly width characters whatever the length, which keeps the columns aligned. Three
// characters in a cell of 24 get (24 - 3) / 2 = 10 spaces before and 11 behind.
void appendCentered(std::string& out, const char* text, size_t length, int width = kCellWidth)
{
    const size_t w = size_t(width);
    if (length >= w) {
        out.append(text, w);
        return;
    }
    const size_t before = (w - length) / 2;
    out.append(before, ' ');
    out.append(text, length);
    out.append(w - length - before, ' ');
}

void appendCentered(std::string& out, const std::string& text)
{
    appendCentered(out, text.data(), text.size());
}

// The text without spaces at either end.
void trimSpaces(const char*& begin, size_t& length)
{
    // Only the pointer and the length move, so the characters stay where they are and begin is
    // valid just as long as the caller's buffer.
    while (length && *begin == ' ') {
        ++begin;
        --length;
    }
    while (length && begin[length - 1] == ' ')
        --length;
}

}  // namespace

namespace {

// The group has to pass its range test before it is used to look up where the variable index sits,
// so the order of the && terms matters.
bool negates(const PlVariableElement& element, bool traditional)
{
    const int group = element.identity.group();
    return traditional && element.isVehicle && group >= 0 && group < ve_out::kGroupCount &&
           varout::negatedForTraditional(group, element.identity.v[varout::vehicleVariableIndexPosition(group)]);
}

// The value printed, rounded to the format's decimals, trimmed and centred.
void appendValue(std::string& out, const PlVariableElement& element, float t, bool negate,
                 const varout::NumberFormat& format, int decimals, bool centre)
{
    // The order counts: correction and sign change work on the value before conversion, and
    // rounding comes last so that it applies to the number in its printed unit.
    float v = element.valueAt(t);
    v = varout::cgCorrected(element, t, v, varout::CgRule::Export);
    if (negate)
        v = -v;
    v = varout::convert(element, v, 1);
    const double rounded = varout::roundToDecimals(double(v), decimals);
    char buffer[64];
    // Declared outside the fallback below because begin may point into it until the value has been
    // appended.
    std::string text;
    const char* begin = buffer;
    int n = format.print(buffer, sizeof buffer, rounded);
    if (n < 0) {
        format.append(text, rounded);
        begin = text.data();
        n = int(text.size());
    }
    size_t length = size_t(n);
    trimSpaces(begin, length);
    if (centre)
        appendCentered(out, begin, length);
    else
        out.append(begin, length);
}

}  // namespace

std::string centerText(const std::string& text, int width)
{
    std::string out;
    appendCentered(out, text.data(), text.size(), width);
    return out;
}

NameParts splitLongName(const std::string& name)
{
    NameParts parts;
    const size_t w = size_t(kCellWidth);
    const std::string head = name.substr(0, w);
    // The comma is searched only in the first 24 characters. "Axle 1 Right Tire, Outer Slip Angle"
    // splits at index 17; the second part keeps its leading space, which later counts as text when
    // the cell is centred.
    const size_t comma = head.rfind(',');
    if (comma == std::string::npos) {
        parts.first = head;
        parts.second = name.size() > w ? name.substr(w, w) : std::string();
    } else {
        parts.first = name.substr(0, comma);
        parts.second = name.substr(comma + 1, w);
    }
    return parts;
}

int32_t dataRowCount(float endTime, float interval)
{
    // The negated comparison also refuses a NaN interval, which "interval <= 0" would let through.
    if (!(interval > 0.0f) || !std::isfinite(interval) || !std::isfinite(endTime) || endTime < 0.0f)
        return 0;
    // End 1.0 at interval 0.25 gives 5 rows, 0 to 1.0. End 1.1 gives 5.4, cut to 5, so the last
    // row stays at 1.0 and the end time gets no row.
    const float rows = endTime / interval + 1.0f;
    // A huge quotient would make rows no file can hold.
    if (!(rows < 2.0e9f))
        return 0;
    return int32_t(rows);
}

void OutputFileWriter::prepare()
{
    const varout::TimeDisplay time = varout::timeDisplay();
    timeText_ = time.text;
    timeUnit_ = time.unit;
    timeFormat_ = time.format;
    timeNumber_ = varout::NumberFormat(timeFormat_);
    columns_.clear();
    for (const VehicleColumns& vehicle : vehicles)
        for (const PlVariableElement& element : vehicle.variables.elements()) {
            const std::string format = varout::valueFormat(element);
            // The column stores the element's address, not a copy. After any change to vehicles,
            // prepare has to run again before a line is built.
            columns_.push_back({&element, vehicle.name, varout::displayName(element), varout::unitName(element),
                                varout::NumberFormat(format), varout::formatDecimals(format),
                                negates(element, traditional)});
        }
}

// Looks up the format and sign itself, so it works without prepare, unlike buildLine.
std::string OutputFileWriter::valueText(const PlVariableElement& element, float t, bool traditional)
{
    const std::string format = varout::valueFormat(element);
    std::string out;
    appendValue(out, element, t, negates(element, traditional), varout::NumberFormat(format),
                varout::formatDecimals(format), false);
    return out;
}

void OutputFileWriter::appendValueCell(std::string& line, const Column& column, float t) const
{
    appendValue(line, *column.element, t, column.negate, column.format, column.decimals, true);
}

std::string OutputFileWriter::buildLine(int32_t row) const
{
    std::string line;
    line.reserve((columns_.size() + 1) * (kCellWidth + separator.size()));
    const std::string blank(size_t(kCellWidth), ' ');
    // Called before each variable cell, so separators stand only between cells and no line ends
    // with one.
    auto next = [&]() { line += separator; };
    switch (row) {
    case 0:
        line += blank;
        for (const Column& c : columns_) {
            next();
            appendCentered(line, c.vehicle);
        }
        return line;
    case 1:
        line += blank;
        for (const Column& c : columns_) {
            next();
            // A name that fits in one cell leaves this row blank and appears in row 2, next to its
            // unit; only longer names use both rows.
            if (c.name.size() <= size_t(kCellWidth))
                line += blank;
            else
                appendCentered(line, splitLongName(c.name).first);
        }
        return line;
    case 2:
        appendCentered(line, timeText_);
        for (const Column& c : columns_) {
            next();
            if (c.name.size() <= size_t(kCellWidth))
                appendCentered(line, c.name);
            else
                appendCentered(line, splitLongName(c.name).second);
        }
        return line;
    case 3:
        appendCentered(line, "(" + timeUnit_ + ")");
        for (const Column& c : columns_) {
            next();
            appendCentered(line, "(" + c.unit + ")");
        }
        return line;
    default:
        break;
    }
    // Multiplying the row number, instead of adding the interval repeatedly, keeps rounding errors
    // from piling up over a long table. Row 4 is time 0.
    const float t = float(row - 4) * interval;
    appendCentered(line, timeNumber_(t));
    for (const Column& c : columns_) {
        next();
        appendValueCell(line, c, t);
    }
    return line;
}

bool OutputFileWriter::write(const std::string& path, std::string& error) const
{
    platform::AtomicFile file(path);
    if (!file.isOpen()) {
        // The fallback code gives a real reason when the file reports failure without an error
        // number.
        error = std::strerror(file.error() ? file.error() : EACCES);
        return false;
    }
    std::string buffer;
    buffer.reserve(1 << 20);
    const int32_t lines = lineCount();
    for (int32_t row = 0; row < lines; ++row) {
        buffer += buildLine(row);
        buffer += "\r\n";
        // Flushing at about 1 MiB bounds the memory used, however many rows there are.
        if (buffer.size() >= (1u << 20)) {
            if (!file.write(buffer.data(), buffer.size())) {
                error = std::strerror(file.error() ? file.error() : EIO);
                return false;
            }
            buffer.clear();
        }
    }
    // The commit is reached only when the remaining bytes were written; with an empty buffer it
    // still has to run, or the new content would not take effect.
    if ((!buffer.empty() && !file.write(buffer.data(), buffer.size())) || !file.commit()) {
        error = std::strerror(file.error() ? file.error() : EIO);
        return false;
    }
    return true;
}

std::vector<char> formatBytes(const PlVariableList& variables)
{
    CBinFile out;
    out.openMemory();
    // ReadWriteIndices serves both directions, so it gets a copy and the caller's const list stays
    // untouched.
    PlVariableList copy(variables);
    copy.ReadWriteIndices(out, kTransferWrite, nullptr, nullptr);
    return out.memory();
}

bool writeFormatFile(const std::string& path, const PlVariableList& variables, std::string& error)
{
    const std::vector<char> bytes = formatBytes(variables);
    platform::AtomicFile file(path);
    if (!file.isOpen() || !file.write(bytes.data(), bytes.size()) || !file.commit()) {
        error = std::strerror(file.error() ? file.error() : EACCES);
        return false;
    }
    return true;
}

bool readFormatFile(const std::string& path, PlVariableList& variables, CalcNode* event, CaDataNode* object)
{
    CBinFile file;
    if (!file.open(path, CBinFile::modeRead))
        return false;
    try {
        // With both an event and an object the list reads and binds itself; if either is missing,
        // the block is read by hand below.
        if (event && object)
            return variables.ReadWriteIndices(file, kTransferRead, event, object);
        int16_t version = 0;
        char tag[31] = {};
        int32_t n = 0;
        // Each index set takes 16 bytes. The product is formed in 64 bits and compared with the
        // bytes left, so a damaged count is refused before the loop starts.
        if (!file.transferValue(version, kTransferRead) || !file.transferString(tag, sizeof tag, kTransferRead) ||
            std::strcmp(tag, "Vl") != 0 || !file.transferValue(n, kTransferRead) || n < 0 ||
            int64_t(n) * 16 > file.bytesLeft())
            return false;
        for (int32_t i = 0; i < n; ++i) {
            VariableIdentity identity;
            if (!file.transfer(identity.v, sizeof identity.v, kTransferRead))
                return false;
            // Elements are added behind those already in the list; nothing is cleared here.
            variables.appendElement(PlVariableElement(nullptr, nullptr, identity));
        }
        return true;
    } catch (const std::exception&) {
        // A standard exception thrown while reading counts as an unreadable file, so callers only
        // have to test the result.
        return false;
    }
}

}  // namespace varexport
