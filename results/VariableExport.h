#pragma once
// The variable export without widgets: the export output file (.qvo), a text table of 24-character
// cells, one time column and, per vehicle of the event, one column per variable of its list; and
// the export format file (.qxp), the index sets of the variables, bound to each vehicle in turn.
#include "calc/PlVariableList.h"
#include "results/VariableValues.h"

#include <cstdint>
#include <string>
#include <vector>

class CalcNode;

namespace varexport {

constexpr int kCellWidth = 24;

// Cut to the width, or centred in it (the odd space goes behind).
std::string centerText(const std::string& text, int width = kCellWidth);

// A display name longer than a cell: the first part is its first 24 characters and the second
// the next 24, unless a comma occurs among the first 24: then the split is at the last such
// comma and the second part is up to 24 characters after it.
struct NameParts {
    std::string first;
    std::string second;
};
NameParts splitLongName(const std::string& name);

// The number of data rows: the integer part of (end / interval + 1) in single precision; 0 when
// the interval is not a positive number (it never reaches the division then).
int32_t dataRowCount(float endTime, float interval);

// One vehicle's columns: its name and its bound variables.
struct VehicleColumns {
    std::string name;
    PlVariableList variables;
};

class OutputFileWriter {
public:
    std::string separator = "\t";
    float interval = 0.1f;  // seconds
    float endTime = 0.0f;   // seconds
    bool traditional = false;
    std::vector<VehicleColumns> vehicles;

    // Looks up the time entry and every column's format; call after the members are set.
    void prepare();
    int32_t dataRows() const { return dataRowCount(endTime, interval); }
    // All rows: the four header rows, then the data rows.
    int32_t lineCount() const { return 4 + dataRows(); }
    // Row 0..3 the headers, 4 + k data row k; without the line end.
    std::string buildLine(int32_t row) const;
    // The cell of a variable at time t as the file shows it, before centring.
    static std::string valueText(const PlVariableElement& element, float t, bool traditional);
    // Writes every line, each ended by "\r\n", into the file (replaced whole, or left as it
    // was when anything fails); false with the system's reason in error.
    bool write(const std::string& path, std::string& error) const;

private:
    struct Column {
        const PlVariableElement* element;
        std::string vehicle;
        std::string name;
        std::string unit;
        varout::NumberFormat format;
        int decimals;
        bool negate;
    };
    void appendValueCell(std::string& line, const Column& column, float t) const;
    std::vector<Column> columns_;
    std::string timeText_, timeUnit_, timeFormat_;
    varout::NumberFormat timeNumber_;
};

// The format file: the list's index sets as the indices block, written whole or not at all.
bool writeFormatFile(const std::string& path, const PlVariableList& variables, std::string& error);
// The bytes of the indices block of a list.
std::vector<char> formatBytes(const PlVariableList& variables);
// Reads a format file into the list, keeping the variables the object records (every index set,
// unbound, when no event or object is given); false when the file cannot be read or is not a
// format block.
bool readFormatFile(const std::string& path, PlVariableList& variables, CalcNode* event, CaDataNode* object);

}  // namespace varexport
