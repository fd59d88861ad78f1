#pragma once
// The rules of the collision pulse editor's table, without a window: what each pulse kind is
// called and where its files live, how many grid rows a table gets, which rows form the table,
// whether the grid differs from the stored table, the rows stored from the grid, the graph's
// lines per kind and the rows a paste grows the grid to.
#include "calc/records/CollisionPulse.h"
#include "foundation/NumericChecks.h"

#include <functional>
#include <string>
#include <vector>

class ResourceNode;

struct PulseKindInfo {
    const char* listKey;            // the kind list's text
    const char* columnKeys[6];      // columns 1 to 6 (column 0 is "PulseTime")
    int folderId;                   // DP_POSPULSE ... DP_IMPPULSE
    const char* extension;          // ".PosPulse" ...
    const char* graphTitleKey;
    const char* yTitleKey;
    const char* magnitudeKey;       // the entry the graph's magnitude is shown in
    const char* fileFilter;         // the file dialogs' filter
};
constexpr const char* kPulseTimeKey = "PulseTime";
constexpr int kPulseColumns = 7;

// The kind's description; kind must be 0 to 3.
const PulseKindInfo& pulseKindInfo(int kind);
bool isPulseKind(int kind);

// The kinds the method accepts (its four flags), in kind order, and the kind the editor starts
// on: the record's kind when accepted, else the first accepted of acceleration, position,
// velocity, impulse; -1 when none is accepted.
int startingPulseKind(int recordKind, const bool accepted[4]);

// Grid rows (heading row included) for a table of n rows: 51 for none, 52 for 1 to 51, else n + 1.
int pulseGridRows(int tableRows);

// The table's rows in the grid: from row 1 down to the first row whose time cell is blank.
int countPulseTableRows(const GridCellText& cell, int gridRows);

// How the columns of the shown kind read and write their values.
class PulseColumns {
public:
    virtual ~PulseColumns() = default;
    // A cell's number (display units) in program units.
    virtual float toProgram(int column, double displayValue) const = 0;
    // A program value as the cell shows it (converted and printed with the column's format).
    virtual std::string cellText(int column, float programValue) const = 0;
};

// The columns of a kind from the language entries ("PulseTime" and the kind's six); entries
// that are missing convert nothing and print with "%g".
class LanguagePulseColumns : public PulseColumns {
public:
    explicit LanguagePulseColumns(int kind);
    float toProgram(int column, double displayValue) const override;
    std::string cellText(int column, float programValue) const override;
    const ResourceNode* entry(int column) const { return entries_[column]; }
    std::string format(int column) const;

private:
    const ResourceNode* entries_[kPulseColumns] = {};
    // The columns' formats, read once: a table of ten thousand rows formats seventy thousand cells.
    std::string formats_[kPulseColumns];
    bool direct_[kPulseColumns] = {};
};

// Whether the grid differs from the stored table. loadedRows: the rows last loaded into it. A
// grid holding one row of zeros where nothing was loaded is not changed; otherwise a different
// row count or a cell that reads other than the stored value as shown is a change.
bool isPulseTableChanged(const GridCellText& cell, int gridRows, int loadedRows, const std::vector<PulseRow>& table,
                         const PulseColumns& columns);

// The rows of the table in the grid (rows 1 to countPulseTableRows), in program units.
std::vector<PulseRow> pulseRowsFromGrid(const GridCellText& cell, int gridRows, const PulseColumns& columns);

// The graph of a kind's table as typed: one line per translational column (1 to 3) that holds a
// value other than 0, each point a row's time and that column's value with its sign, in the
// column's display units (toDisplay(column, program value)); the first column alone when every
// value is 0. An empty table gives the first column with the single point (0, 0).
struct PulseGraphPoint {
    float x;
    float y;
};
struct PulseGraphSeries {
    int column = 1;
    std::vector<PulseGraphPoint> points;
};
std::vector<PulseGraphSeries> pulseGraphSeries(const CaCollisionPulse& pulse, int kind,
                                               const std::function<float(int column, float value)>& toDisplay);

// The lines of a pasted text (line feeds; a final one adds none) and the grid rows a paste of
// them grows the pulse grid to (lines + 51).
int pulsePasteLineCount(const std::string& text);
int pulseGridRowsForPaste(const std::string& text);

