#pragma once
// The copy between an editable table of numbers and the fixed-size table of a record, and the
// checks a table dialog runs before it stores: two rows with the same key (the first column),
// a row partly filled, a cell outside its column's valid range, in this order, only the first
// fault reported. Each column is a Column entry of the language table: its unit, format and
// ranges. Cells are read through their texts (GridCellText), so the rules run without a display.
//
// A record table is rows of floats in program units, row r column c at values[r * columns + c];
// the rows in use come first (tableLength). A cell's text is the value in display units printed
// with the column's format. A cell whose text is still the one written into that cell for a value
// stores that value exactly, so confirming an unchanged table stores the same bytes; the same
// text typed into another cell is read (and checked) as typed.
#include "foundation/NumericChecks.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ResourceNode;

struct TableFault {
    enum Kind { None, DuplicateKeys, IncompleteRow, CellRange };
    Kind kind = None;
    int row = 0;        // the grid row of the fault (the earlier one of two equal keys)
    int secondRow = 0;  // the later row of two equal keys
    int column = -1;    // the column of a cell out of range, from 0
};

// Which checks a dialog runs, over which grid rows (row 0 holds the headings).
struct TableChecks {
    bool duplicateKeys = true;
    // Grid rows 1 to lastRow are checked for duplicates, incomplete rows and ranges.
    int lastRow = 0;
    // The leading columns checked (0: every column); the others are the dialog's own, worked
    // out from these (an engine's torque from its speed and power).
    int columns = 0;
};

using TableRows = std::vector<std::vector<float>>;

class TableRecordCopy {
public:
    explicit TableRecordCopy(std::vector<std::string> columnKeys);

    int columns() const { return static_cast<int>(keys_.size()); }
    const std::string& key(int column) const { return keys_.at(static_cast<size_t>(column)); }
    // The column's entry; null when the language table lacks it.
    const ResourceNode* entry(int column) const;
    // "%" and the column's format text ("%g" without an entry).
    std::string format(int column) const;
    // The display unit name of the column's entry ("" without one).
    std::string unitName(int column) const;

    // A program value as the cell of a grid row shows it; the text is remembered for that cell
    // with the value (replacing what was written there before).
    std::string cellText(int row, int column, float programValue);
    // A cell's text in program units: the value written for that cell when the text is still the
    // one written there, else the number the text begins with (blank or no number: 0) converted
    // back.
    float cellValue(int row, int column, const std::string& text) const;
    // Whether a cell's text is the one written into it for a value (which it then stores exactly).
    bool showsWrittenValue(int row, int column, const std::string& text) const;
    // A program value in display units, rounded to the shown decimals (the graphs' points).
    float shownValue(int column, float programValue) const;

    // The checks in their order; the first fault is shown (ErDuplicateRows with both rows; the
    // missing-entries text with the row; the range box naming row and column) and returned.
    // A value outside only its typical range warns and passes; blank rows are not checked, nor
    // a cell still showing a value written for the record (it stores that value unchanged).
    TableFault check(const GridCellText& cell, const TableChecks& checks) const;

    // Grid rows 1 to lastRow with a key cell, ascending by key (equal keys keep their order),
    // in program units.
    TableRows sortedRows(const GridCellText& cell, int lastRow) const;
    // The texts of rows shown from grid row 1 on, one row of cell texts each; what was written
    // for any cell before is forgotten.
    std::vector<std::vector<std::string>> cellTexts(const TableRows& rows);

private:
    std::vector<std::string> keys_;
    // Per cell (grid row, column): the text written there and the value it stands for.
    std::map<std::pair<int, int>, std::pair<std::string, float>> written_;
};

// The rows in use of a record table (tableLength held inside 0 to maxRows).
TableRows recordRows(const float* values, int columns, int maxRows, int32_t tableLength);
// Rows written into a record table from its first row on (at most maxRows); the rows after them
// keep what they held. tableLength becomes the number written.
void storeRecordRows(const TableRows& rows, float* values, int columns, int maxRows, int32_t& tableLength);

// The text of a missing-entries fault: "Row 5 of table has missing entry(ies)."
std::string missingEntriesText(int row);

// Whether the language table holds every key a dialog reads. When it lacks some, one box names
// them all ("Unable to find resource for "key"!", a line each) and the answer is false: the
// dialog is then not shown.
bool languageKeysPresent(const std::vector<std::string>& keys);
