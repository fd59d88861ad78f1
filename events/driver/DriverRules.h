#pragma once
// The rules of the driver-controls sheet and the tire-terrain page, without windows: which pages
// and tables a method and a vehicle allow, the columns of the time tables, reading a table from
// its cell texts and checking it, inserting a duplicate row, the gear lists and their sorting,
// the light rules and the rebuild of a tire's sidewall springs.
#include "calc/records/CalcHeader.h"
#include "calc/records/DriverControls.h"
#include "calc/records/VehicleCalcRecords.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class VehicleNode;
struct VeDrivetrain;

namespace driver {

// ---- Pages of the sheet
enum class Page { Steer, Brake, Throttle, Gear, PathFollower, WheelData, Light };
// The page keys in the sheet's fixed order; each key's text is the page's tab title.
const char* pageKey(Page page);

bool brakeApplicable(const VehicleNode& vehicle, const CALC_HEADER& header);
bool steerApplicable(const VehicleNode& vehicle, const CALC_HEADER& header);
bool throttleApplicable(const VehicleNode& vehicle, const CALC_HEADER& header);
bool gearApplicable(const VehicleNode& vehicle, const CALC_HEADER& header);
bool pathFollowerApplicable(const VehicleNode& vehicle, const CALC_HEADER& header);
// The pages the sheet shows, in its fixed order (the path-follower page only withPathFollower).
std::vector<Page> sheetPages(const VehicleNode& vehicle, const CALC_HEADER& header, bool withPathFollower = false);
// The page to open: the first page whose title equals the remembered one, else the first.
int pageToOpen(const std::vector<std::string>& titles, int remembered, int count);
// The index of a title among the first count titles; -1 when none matches.
int indexOfTitle(const std::vector<std::string>& titles, int count, const std::string& title);

// ---- Axles
// Axles 1..3 that steer (from the steering system, within the vehicle's axle count).
int steerableAxles(const VehicleNode& vehicle, std::array<bool, 3>& flags);
// Axles driven by a drive-axle code for an axle count (any other combination drives none).
int drivenAxles(int32_t numAxles, int32_t driveAxle, std::array<bool, 3>& flags);
// The vehicle's axle count kept inside 0..3.
int axleCount(const VehicleNode& vehicle);

// ---- Time tables
// One grid column: its language entry and the float of the row it fills (0 time, 1..6 the
// wheels, 7 the single value).
struct TableColumn {
    std::string key;
    int slot;
};
using TableColumns = std::vector<TableColumn>;

// Brake tables 0 pedal force, 1 wheel force, 2 friction.
TableColumns brakeColumns(int table, int numAxles);
std::vector<int> brakeTablesOffered(const VehicleNode& vehicle, const CALC_HEADER& header);
// Steer tables 0 steering wheel, 1 at the wheels (the path table is never shown).
TableColumns steerColumns(int table, const std::array<bool, 3>& steerable);
// Throttle tables 0 WOT, 1 tractive, 2 friction; the list offers WOT and tractive when WOT is
// offered, else tractive and friction.
TableColumns throttleColumns(int table, const std::array<bool, 3>& driven);
bool wotOffered(const VehicleNode& vehicle, const CALC_HEADER& header);
std::vector<int> throttleTablesOffered(const VehicleNode& vehicle, const CALC_HEADER& header);

// The data rows of a grid as text (grid row r + 1 is cells[r]).
using TableCells = std::vector<std::vector<std::string>>;

bool isBlankCell(const std::string& text);
bool isBlankRow(const std::vector<std::string>& row);
// The printf format of a column ("%" and its entry's format).
std::string columnFormat(const std::string& key);
// The table's rows in display units, formatted with the column formats.
TableCells tableToCells(const std::vector<TimeRow>& rows, const TableColumns& columns);
// One table row per row with a time, in order; one zero row when there is none. Empty cells
// read 0; values are converted to program units.
std::vector<TimeRow> cellsToTable(const TableCells& cells, const TableColumns& columns);

// What a table check found. Rows are grid rows (data row index + 1).
struct TableFault {
    enum Kind { None, Duplicate, Incomplete, Range };
    Kind kind = None;
    int row = 0;
    int secondRow = 0;
    int column = 0;
};
// Two filled time cells with the same number.
TableFault findDuplicateTimes(const TableCells& cells);
// The first row that holds some but not all of the columns.
TableFault findIncompleteRow(const TableCells& cells, int columnCount);
// Every column of every row that is not blank against its entry's valid range (the grid-cell
// range check shows its error or warning box); the first value outside the valid range.
TableFault checkRanges(const TableCells& cells, const TableColumns& columns);
// The three checks in order with their messages; None when the table may be stored.
TableFault checkTable(const TableCells& cells, const TableColumns& columns);
// The message of a fault (duplicate times, missing entries); range faults were shown already.
void showTableFault(const TableFault& fault);
// The filled rows moved up over blank rows, in their order.
TableCells compactRows(const TableCells& cells);
// Inserts a copy of data row r below it with the time advanced by timeStep (written with the
// time format): the rows down to the first blank one move down by one; with no blank row below
// the table grows by one row. Nothing for a blank row or an index outside the table.
bool insertDuplicateRow(TableCells& cells, int r, float timeStep, const std::string& timeFormat);
// The grid rows (heading included) that hold a table of n rows with room to add to it.
int gridRowsFor(int tableRows);
// The grid rows for a paste of lineCount lines at data row currentRow (1-based): never fewer
// than before.
int gridRowsForPaste(int gridRows, int lineCount, int currentRow);

// ---- Gears
std::vector<std::string> transmissionGearKeys(const VeDrivetrain& drivetrain);
std::vector<std::string> differentialGearKeys(const VeDrivetrain& drivetrain);
bool differentialOffered(const VeDrivetrain& drivetrain);
// Counts kept within 0..10, the gear indexes of the shifts in force of each list offered within
// their lists (else 0), the list shown 0 or 1; the other rows keep their bytes.
void sanitizeGearData(CaGearData& gears, int transmissionChoices, int differentialChoices, bool differential);
// Sorts the first count shifts by time, keeping each gear with its time and equal times in
// their order; true when two of them have the same time.
bool sortShifts(GearShift* shifts, int count);

// ---- Lights
const char* lightKindKey(int32_t type);
struct LightEnabling {
    bool driverControls = false;  // "Use Driver Controls" enabled
    bool cycleTime = false;
    bool toggleAngle = false;
    bool startColumn = true;
    bool endColumn = true;
};
LightEnabling lightEnabling(int32_t type, bool driverControlsChecked);
// Headlights, running lights and tail lights may be edited together.
bool lightGroupRule(int32_t currentType, int32_t clickedType);
// A selected item stays in a multiple selection.
bool keepsInSelection(int32_t currentType, int32_t clickedType, int32_t itemType);
// The activation table check: five rows of (start, end) texts in display units; conv turns a
// display value into program units.
struct IntervalCheck {
    enum Result { Ok, Empty, EmptyCell, Times };
    Result result = Ok;
    std::vector<std::pair<float, float>> intervals;  // sorted, program units
};
IntervalCheck checkActivationTable(const std::array<std::pair<std::string, std::string>, 5>& rows);
const char* intervalMessageKey(IntervalCheck::Result result);
// The current entry within the entries (0 for an empty list).
void clampCurrentLight(CaLightData& lights);

// ---- Tire-terrain springs
// The spring count in use: 2, 4 or 6; any other stored count reads as 4.
int32_t springCountInUse(int32_t stored);
// Section width, rim radius and unloaded radius of the vehicle's tire at (axle, side).
bool tireDimensions(const VehicleNode& vehicle, int axle, int side, float& width, float& rim, float& unloaded);
// The tire's springs rebuilt for a new count from its size.
void rebuildSprings(CaTireTerrainData& record, const VehicleNode& vehicle, int axle, int side, int location,
                    int32_t newCount);
// The parser of the program's tire sizes.
TireDimensionsParser tireParser();

}  // namespace driver
