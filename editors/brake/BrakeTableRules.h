#pragma once
// The rules of the brake's small tables: the lining friction over temperature with its
// multiplier over sliding speed (two tables of at most six points, checked together), and an
// air brake's stroke factor over push-rod stroke. Cells are read through their texts
// (GridCellText); each column is a language Column entry (TableRecordCopy), so the rules run
// without a display. Values in the record are in program units, the cells in display units.
#include "foundation/TableRecordCopy.h"
#include "model/records/VeChassis.h"

#include <cstdint>
#include <string>
#include <vector>

// Six points a table; the grids have one spare row (row 7) that is never stored.
constexpr int kBrakeTablePoints = 6;
constexpr int kBrakeTableLastRow = kBrakeTablePoints + 1;

// The column keys: lining temperature and friction, sliding speed and friction multiplier,
// push-rod stroke and stroke factor.
std::vector<std::string> liningTemperatureKeys();
std::vector<std::string> slidingSpeedKeys();
std::vector<std::string> strokeFactorKeys();

// A point count read from a file, held to 0..6.
int brakeTableCount(int32_t stored);

// The points of a two-column table in program units: the friction tables keep their columns
// apart (var[0] the keys, var[1] the values), the stroke table in auxCurveX and auxCurveY.
TableRows brakeTableRows(const VeBrakeTable& table, int32_t count);
void storeBrakeTableRows(const TableRows& rows, VeBrakeTable& table, int32_t& count);
TableRows strokeFactorRows(const VeBrakes& brakes);
void storeStrokeFactorRows(const TableRows& rows, VeBrakes& brakes);

// Which table a fault is in (0 temperature or the stroke table, 1 speed) and what it is; the
// kinds beyond TableRecordCopy's: a filled spare row (TooManyRows), a key that does not rise
// above the row before it (NotRising).
struct BrakeTableFault {
    enum Kind { None, DuplicateKeys, IncompleteRow, TooManyRows, CellRange, NotRising };
    Kind kind = None;
    int table = 0;
    int row = 0, secondRow = 0;
    int column = -1;
};

// The friction tables' checks, the first fault shown and returned: equal keys in the temperature
// table, then in the speed table ("ErDuplicateRows" with both rows); then per table a partly
// filled row, a filled row 7 ("ErTableRowsMax" with 6), a cell out of range (rows 1 to 6, the
// range box naming row and column), a key not above the key of the filled row before it
// ("ErBrakeTableNotRising" with the row). A value outside only its typical range warns and passes.
BrakeTableFault checkFrictionTables(const TableRecordCopy& temperatures, const GridCellText& temperatureCells,
                                    const TableRecordCopy& speeds, const GridCellText& speedCells);
// The filled rows 1 to 6 of a checked table, in row order, in program units (blank rows closed up).
TableRows brakeTablePoints(const TableRecordCopy& copy, const GridCellText& cells);

// The graph of the lining friction: one series per sliding-speed point j (1..), named "Sp -j",
// coloured (0, 125(j-1) mod 256, 125j mod 256); point i is the temperature i and the friction i
// times the multiplier of speed point j, in display units as the cells show them.
struct FrictionSeries {
    std::string name;
    int red = 0, green = 0, blue = 0;
    std::vector<std::pair<float, float>> points;
};
std::vector<FrictionSeries> frictionSeries(const VeBrakes& brakes, const TableRecordCopy& temperatures,
                                           const TableRecordCopy& speeds);
