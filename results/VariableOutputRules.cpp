/*
 * Holds the rules behind the output table, its clipboard text, the editor grid and the graph, all
 * without drawing anything. OutputTable::setup fixes the row times, headers and formats once; cell
 * then checks its bounds and picks a header or computes a value, and copyText builds on cell. The
 * free functions are independent of the table and work out editor rows, parse typed numbers,
 * choose which variables share a graph and supply its times and colours.
 */
#include "results/VariableOutputRules.h"

#include "calc/CaDataNode.h"
#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "results/ResultWindowKinds.h"
#include "results/VariableValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace varout {

namespace {

// The row count of the table, header included.
int tableRows(float endTime, float interval)
{
    // Two rows mean the header and a single data row at time 0, so a table is never without data
    // rows.
    if (!(interval > 0.0f) || !std::isfinite(interval) || !std::isfinite(endTime) || endTime < 0.0f)
        return 2;
    // Adding 0.5 rounds to the nearest step. End 1.0 at 0.1 gives 10 + 2 = 12 rows, the header and
    // 11 times; end 1.06 gives 13, and setup cuts the last time back to 1.06.
    const float rows = endTime / interval + 0.5f;
    // Far more rows than any screen or clipboard can use: the table stops there.
    return int(std::min(rows, 1.0e7f)) + 2;
}

std::string leftTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string trimmed(const std::string& text)
{
    std::string s = leftTrimmed(text);
    const size_t last = s.find_last_not_of(" \t\r\n");
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

std::string rightTrimmed(const std::string& text)
{
    const size_t last = text.find_last_not_of(" \t\r\n");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// A cell of the clipboard text stays one cell: its line breaks become spaces.
std::string oneLine(std::string text)
{
    // A "\r\n" pair turns into one space, because the carriage return is removed and not replaced.
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

struct HeaderParts {
    std::string first, second, third;
};

HeaderParts splitHeader(const std::string& header)
{
    HeaderParts parts;
    const size_t brk = header.find('\n');
    if (brk == std::string::npos) {
        parts.first = header;
        return parts;
    }
    parts.first = header.substr(0, brk);
    // Trimming here skips the empty second line that setup writes for a name without a comma, so
    // such a name still lands in the second part and its unit in the third.
    const std::string rest = leftTrimmed(header.substr(brk + 1));
    const size_t second = rest.find('\n');
    if (second == std::string::npos) {
        parts.second = rest;
        return parts;
    }
    parts.second = rest.substr(0, second);
    parts.third = trimmed(rest.substr(second + 1));
    return parts;
}

}  // namespace

void OutputTable::setup(CalcNode* event, const PlVariableList& variables, float interval)
{
    event_ = event;
    variables_ = variables;
    const float end = event ? event->getEndTime() : 0.0f;
    const int rows = tableRows(end, interval);
    times_.clear();
    times_.reserve(size_t(rows - 1));
    float t = 0.0f;
    for (int r = 1; r < rows; ++r) {
        // The running sum can step past the end, so the time shown and evaluated is held at the
        // end time.
        times_.push_back(t > end ? end : t);
        t += interval > 0.0f ? interval : 0.0f;
    }
    timeFormat_ = timeDisplay().format;
    // Decided once for the event; value applies the correction only when this is set.
    cgShift_ = event && isSimulationMethod(*event);
    headers_.clear();
    formats_.clear();
    for (const PlVariableElement& element : variables_.elements()) {
        formats_.push_back(valueFormat(element));
        const std::string object = element.object ? element.object->getName().substr(0, 14) : std::string();
        const std::string name = displayName(element);
        std::string text = object + "\n";
        const size_t comma = name.rfind(',');
        // Either branch gives four lines: object, two name lines and the unit. Without a comma the
        // first name line stays empty, which splitHeader relies on.
        if (comma == std::string::npos)
            text += "\n" + name.substr(0, 14);
        else
            text += name.substr(0, comma).substr(0, 12) + "\n" + name.substr(comma + 1).substr(0, 12);
        text += "\n(" + unitName(element) + ")";
        headers_.push_back(text);
    }
}

std::string OutputTable::header(int column) const
{
    if (column == 0)
        return kTimeHeader;
    // Column 0 is time, so variable columns are shifted by one; at() throws for a column beyond
    // the last variable.
    return headers_.at(size_t(column - 1));
}

std::string OutputTable::value(int row, int column) const
{
    const float t = timeOfRow(row);
    if (column == 0)
        return formatText(timeFormat_, t);
    const PlVariableElement& element = variables_.at(column - 1);
    float v = element.valueAt(t);
    if (cgShift_)
        v = cgCorrected(element, t, v, CgRule::Window);
    // Conversion comes before rounding so that the decimals apply to the displayed unit.
    v = convert(element, v, 1);
    const std::string& format = formats_.at(size_t(column - 1));
    return NumberFormat(format)(roundToDecimals(double(v), formatDecimals(format)));
}

std::string OutputTable::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return std::string();
    return row == 0 ? header(column) : value(row, column);
}

std::string OutputTable::copyText(int firstRow, int lastRow, int firstColumn, int lastColumn) const
{
    // A selection dragged backwards arrives with its ends reversed; swapping first lets the limits
    // below work on ordered ranges.
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rowCount() - 1);
    // The time column leads every line; a selection that holds it starts at the first variable.
    firstColumn = std::max(firstColumn, 1);
    lastColumn = std::min(lastColumn, columnCount() - 1);
    std::string objects = "\t", names, units;
    const HeaderParts time = splitHeader(kTimeHeader);
    names = oneLine(time.first) + "\t";
    units = oneLine(time.second) + "\t";
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const HeaderParts parts = splitHeader(header(c));
        objects += oneLine(parts.first) + "\t";
        names += oneLine(parts.second) + "\t";
        units += oneLine(parts.third) + "\t";
    }
    std::string text = rightTrimmed(objects) + "\r\n" + rightTrimmed(names) + "\r\n" + rightTrimmed(units) + "\r\n";
    for (int r = firstRow; r <= lastRow; ++r) {
        std::string line = oneLine(cell(r, 0)) + "\t";
        for (int c = firstColumn; c <= lastColumn; ++c)
            line += oneLine(cell(r, c)) + "\t";
        // Removes just the tab behind the last cell. The line has at least the tab after the time,
        // so it is never empty here.
        line.pop_back();
        text += line + "\r\n";
    }
    return text;
}

EditorRows editorRows(float endTime, float interval)
{
    EditorRows rows;
    if (!std::isfinite(endTime) || endTime < 0.0f)
        endTime = 0.0f;
    const float quotient = float(double(endTime) / 0.1);
    // The cap keeps the conversions to int in range. End 1.0 gives a = 11, so n = 13 and there are
    // 11 data rows, 0 to 1.0.
    rows.a = std::min(float(quotient * 100.0f) / 100.0f + 1.0f, 1.0e6f);
    const int n = rows.a == 1.0f ? 1 : int(rows.a + 2.0f);
    // The interval only decides whether the grid gets one more row; the data rows themselves are
    // fixed at steps of 0.1.
    rows.gridRows = endTime > (rows.a - 1.0f) * interval ? n + 1 : n;
    rows.dataRows = int(rows.a);
    // Every data row has a row of the grid (at the end time 0 the count above leaves none).
    rows.gridRows = std::max(rows.gridRows, rows.dataRows + 1);
    float t = 0.0f;
    for (int j = 1; j <= rows.dataRows; ++j) {
        rows.times.push_back(t);
        // The step is added in double and rounded to float each time, so the times can differ
        // slightly from multiples of 0.1.
        t = float(double(t) + 0.1);
    }
    return rows;
}

bool parseEditorCell(const std::string& text, float& value)
{
    const std::string s = trimmed(text);
    // An empty cell counts as 0 and is accepted, not reported as bad input.
    if (s.empty()) {
        value = 0.0f;
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text has to be a number: "1.5 m" is refused and value keeps what it had.
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return false;
    value = float(v);
    // A number such as 1e39 is finite as a double but too large for a float, so it is tested again
    // after the conversion.
    return std::isfinite(value);
}

GraphPlan planGraph(const std::vector<std::string>& units)
{
    GraphPlan plan;
    const int count = int(units.size());
    if (count == 0)
        return plan;
    int considered = count;
    if (count >= 7) {
        plan.tooManySets = 6;
        considered = 6;
    }
    plan.graphed.push_back(0);
    // Takes the leading run of equal units, among the first six at most. Units ft, ft, deg, ft
    // give the variables 0 and 1 and set tooManyUnits to 2; the later ft is not picked up.
    for (int i = 1; i < considered && units[size_t(i)] == units[size_t(i - 1)]; ++i)
        plan.graphed.push_back(i);
    if (int(plan.graphed.size()) < considered)
        plan.tooManyUnits = int(plan.graphed.size());
    return plan;
}

void seriesColour(int i, int& red, int& green, int& blue)
{
    // The remainder keeps each part within 0 to 255 for i from 0 upwards: i = 3 gives 44, 150,
    // 150.
    red = (100 * i) % 256;
    green = 150;
    blue = (50 * i) % 256;
}

std::vector<float> graphTimes(float endTime, float interval)
{
    std::vector<float> times;
    int count = 1;
    // Truncates where tableRows rounds: end 1.06 at 0.1 gives 11 points, the last near 1.0.
    // Unusable input leaves the single time 0.
    if (interval > 0.0f && std::isfinite(interval) && std::isfinite(endTime) && endTime > 0.0f)
        count = int(std::min(endTime / interval, 1.0e6f)) + 1;
    times.reserve(size_t(count));
    float t = 0.0f;
    for (int k = 0; k < count; ++k) {
        times.push_back(t);
        t += interval;
    }
    return times;
}

PlVariableList editableVariables(const PlVariableList& variables)
{
    PlVariableList editable;
    // The chosen elements keep their order from the source list.
    for (const PlVariableElement& element : variables.elements())
        if (element.isFlagOne())
            editable.appendElement(element);
    return editable;
}

}  // namespace varout
