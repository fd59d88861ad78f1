#pragma once
// The rules of the variable output window, its value editor and its graph, without widgets: the
// table's times, headers and cells, the text a copy of a block puts on the clipboard, the
// editor's rows and how its cells go back into the output tracks, and the graph's series.
#include "calc/PlVariableList.h"

#include <cstdint>
#include <string>
#include <vector>

class CalcNode;

namespace varout {

// The table: row 0 the headers, then one row per output time; column 0 the time, then one column
// per variable. Cells are worked out when asked for.
class OutputTable {
public:
    // interval: the case's playback output interval; one that is not a positive number gives
    // the header row and the time 0 only.
    void setup(CalcNode* event, const PlVariableList& variables, float interval);
    int rowCount() const { return int(times_.size()) + 1; }
    int columnCount() const { return variables_.count() + 1; }
    // The time of a row (1..).
    float timeOfRow(int row) const { return times_.at(size_t(row - 1)); }
    std::string cell(int row, int column) const;
    // The block's text as the clipboard gets it: three header lines, then one line per row.
    std::string copyText(int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    const PlVariableList& variables() const { return variables_; }

    static constexpr const char* kTimeHeader = "Time \n(sec)";

private:
    std::string header(int column) const;
    std::string value(int row, int column) const;

    CalcNode* event_ = nullptr;
    PlVariableList variables_;
    std::vector<float> times_;
    std::vector<std::string> headers_;
    std::vector<std::string> formats_;
    std::string timeFormat_;
    bool cgShift_ = false;
};

// The editor's rows: times 0, 0.1, 0.2 ... up to the event's end.
struct EditorRows {
    float a = 1.0f;        // the single-precision row measure
    int gridRows = 2;      // rows of the grid, header included
    int dataRows = 1;      // rows 1..dataRows hold times
    std::vector<float> times;
};
EditorRows editorRows(float endTime, float interval);

// A cell of the editor read back: empty is 0; anything but a number is refused.
bool parseEditorCell(const std::string& text, float& value);

// The graph: which variables are drawn and what is said about the others.
struct GraphPlan {
    std::vector<int> graphed;  // indices into the variables
    int tooManySets = 0;       // the number allowed when "GraphTooManySets" is said, else 0
    int tooManyUnits = -1;     // the number collected when "GraphTooManyUnits" is said, else -1
};
GraphPlan planGraph(const std::vector<std::string>& units);
// The colour of series i.
void seriesColour(int i, int& red, int& green, int& blue);
// The times of a series' points: 0, interval, ... (integer part of end / interval + 1 points);
// the time 0 alone when the interval is not a positive number.
std::vector<float> graphTimes(float endTime, float interval);

// The variables the editor may change (their object's set-up flags them with 1).
PlVariableList editableVariables(const PlVariableList& variables);

}  // namespace varout
