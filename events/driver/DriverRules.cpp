/*
 * Decides which pages, tables and columns a vehicle and a calculation header allow, and moves time
 * tables between stored rows and grid text. The functions work on their arguments and on the
 * language resource table, whose entries supply unit conversion, number formats and limits. A
 * table goes out through tableToCells, is edited as text, is checked by checkTable and comes back
 * through cellsToTable. The check belongs before the reading, because cellsToTable drops rows
 * without a time, which checkTable reports as incomplete when other cells are filled. The
 * remaining functions keep gear, light and tire spring records within their ranges.
 */
#include "events/driver/DriverRules.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace driver {

namespace {

bool headerSet(const CALC_HEADER& h, int offset)
{
    return h.word(offset) != 0;
}
// Each group's flags lie 4 apart in the header, in the same order as the group's table numbers:
// the brake flags for pedal, wheel and friction stand for tables 0, 1 and 2.
constexpr int kThrottleWot = CALC_HEADER::acceptsThrottle;
constexpr int kThrottleTractive = CALC_HEADER::acceptsThrottle + 4;
constexpr int kThrottleFriction = CALC_HEADER::acceptsThrottle + 8;
constexpr int kBrakePedal = CALC_HEADER::acceptsBrakes;
constexpr int kBrakeWheel = CALC_HEADER::acceptsBrakes + 4;
constexpr int kBrakeFriction = CALC_HEADER::acceptsBrakes + 8;
constexpr int kSteerWheel = CALC_HEADER::acceptsSteer;
constexpr int kSteerTires = CALC_HEADER::acceptsSteer + 4;

// strtod reads the leading number and ignores what follows, so "12abc" gives 12 and a text without
// a number gives 0; no error is reported.
double readNumber(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Null when there is no resource table, so callers test the result before using it.
const ResourceNode* entryOf(const std::string& key)
{
    Resources* table = theResources();
    return table ? table->findNode(key) : nullptr;
}

// The second argument of convert picks the direction: 0 from display to program units, 1 in
// toDisplay for the way back. Without an entry the number passes through unchanged.
float toProgram(const std::string& key, double display)
{
    const ResourceNode* entry = entryOf(key);
    return entry ? entry->convert(static_cast<float>(display), 0) : static_cast<float>(display);
}

float toDisplay(const std::string& key, float program)
{
    const ResourceNode* entry = entryOf(key);
    return entry ? entry->convert(program, 1) : program;
}

// Maps a column's slot to the float it fills. Slots 1 to 6 are wheels[0] to wheels[5]; a slot
// outside 0 to 6, such as the 7 used for single-value tables, lands on value.
float& slotOf(TimeRow& row, int slot)
{
    if (slot == 0)
        return row.time;
    if (slot >= 1 && slot <= 6)
        return row.wheels[slot - 1];
    return row.value;
}

float slotValue(const TimeRow& row, int slot)
{
    // The cast only lets reading share slotOf's mapping; the row is not written here.
    return slotOf(const_cast<TimeRow&>(row), slot);
}

// Adds a right and a left column for each flagged axle. Slots follow the axle number and not the
// column position: with only axle 2 flagged the columns get slots 3 and 4, so they still fill
// wheels[2] and wheels[3].
void addAxlePairs(TableColumns& columns, const std::array<bool, 3>& axles, const char* prefix)
{
    for (int k = 1; k <= 3; ++k) {
        if (!axles[k - 1])
            continue;
        columns.push_back({formatText("%sAxle%dRCol", prefix, k), 2 * k - 1});
        columns.push_back({formatText("%sAxle%dLCol", prefix, k), 2 * k});
    }
}

}  // namespace

// ---------------------------------------------------------------------------- pages

const char* pageKey(Page page)
{
    switch (page) {
    case Page::Steer: return "SteerPage";
    case Page::Brake: return "BrakePage";
    case Page::Throttle: return "ThrottlePage";
    case Page::Gear: return "GearPage";
    case Page::PathFollower: return "PathFollowerPage";
    case Page::WheelData: return "WheelDataPage";
    case Page::Light: return "LightPage";
    }
    return "";
}

// The upper limit matches the three-element flag arrays and the steering axles that loops index
// with this count.
int axleCount(const VehicleNode& vehicle)
{
    return std::clamp<int32_t>(vehicle.info.NumAxles, 0, 3);
}

bool brakeApplicable(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    const bool pedal = headerSet(h, kBrakePedal), wheel = headerSet(h, kBrakeWheel),
               friction = headerSet(h, kBrakeFriction);
    if (!(pedal || wheel || friction) || vehicle.info.NumAxles == 0)
        return false;
    // Only the pedal table depends on a driver position; wheel force or friction is enough for a
    // vehicle whose DriverSide is 0.
    return wheel || friction || (pedal && vehicle.info.DriverSide != 0);
}

bool steerApplicable(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    // The flags are filled only because steerableAxles needs somewhere to put them; here just the
    // count matters.
    std::array<bool, 3> flags{};
    if (steerableAxles(vehicle, flags) == 0)
        return false;
    if (!headerSet(h, kSteerWheel) && !headerSet(h, kSteerTires))
        return false;
    // Steering given at the tires needs no driver, so it is accepted before the DriverSide test
    // that the steering wheel table depends on.
    if (headerSet(h, kSteerTires))
        return true;
    return vehicle.info.DriverSide != 0;
}

bool throttleApplicable(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    const bool wot = headerSet(h, kThrottleWot), tractive = headerSet(h, kThrottleTractive),
               friction = headerSet(h, kThrottleFriction);
    if (!(wot || tractive || friction))
        return false;
    // A throttle needs a driven axle and an engine whatever table is used. Only after both tests
    // do the tables differ: tractive and friction need no driver, WOT alone does.
    std::array<bool, 3> driven{};
    if (drivenAxles(vehicle.info.NumAxles, vehicle.info.DriveAxle, driven) == 0)
        return false;
    if (vehicle.info.EngineLocation == 0)
        return false;
    if (tractive || friction)
        return true;
    return vehicle.info.DriverSide != 0;
}

bool gearApplicable(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    return headerSet(h, CALC_HEADER::acceptsGear) && vehicle.info.EngineLocation != 0;
}

bool pathFollowerApplicable(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    return headerSet(h, CALC_HEADER::acceptsPathFollower) && vehicle.info.DriverSide != 0;
}

// The order of the tests is the order of the pages in the result, so a new page must be tested at
// the place where its tab belongs.
std::vector<Page> sheetPages(const VehicleNode& vehicle, const CALC_HEADER& h, bool withPathFollower)
{
    std::vector<Page> pages;
    if (steerApplicable(vehicle, h))
        pages.push_back(Page::Steer);
    if (brakeApplicable(vehicle, h))
        pages.push_back(Page::Brake);
    if (throttleApplicable(vehicle, h))
        pages.push_back(Page::Throttle);
    if (gearApplicable(vehicle, h))
        pages.push_back(Page::Gear);
    if (withPathFollower && pathFollowerApplicable(vehicle, h))
        pages.push_back(Page::PathFollower);
    if (headerSet(h, CALC_HEADER::acceptsWheelData))
        pages.push_back(Page::WheelData);
    if (headerSet(h, CALC_HEADER::acceptsLights))
        pages.push_back(Page::Light);
    return pages;
}

int indexOfTitle(const std::vector<std::string>& titles, int count, const std::string& title)
{
    // A count larger than the list is cut to the list's size, so the loop cannot run past the
    // titles.
    const int n = std::min<int>(count, static_cast<int>(titles.size()));
    for (int i = 0; i < n; ++i)
        if (titles[i] == title)
            return i;
    return -1;
}

int pageToOpen(const std::vector<std::string>& titles, int remembered, int count)
{
    // Checked against both limits before titles is indexed; a remembered page that no longer
    // exists opens page 0.
    if (remembered < 0 || remembered >= count || remembered >= static_cast<int>(titles.size()))
        return 0;
    // Searching by title means that equal titles resolve to the earliest: with titles A, B, B and
    // remembered 2 the answer is 1.
    const int first = indexOfTitle(titles, count, titles[remembered]);
    return first < 0 ? 0 : first;
}

// ---------------------------------------------------------------------------- axles

int steerableAxles(const VehicleNode& vehicle, std::array<bool, 3>& flags)
{
    // Cleared first, so axles beyond the vehicle's count stay false and a reused array keeps
    // nothing from an earlier call.
    flags = {false, false, false};
    int n = 0;
    for (int i = 0; i < axleCount(vehicle); ++i) {
        flags[i] = vehicle.steering.axles[i].isSteerable != 0;
        n += flags[i] ? 1 : 0;
    }
    return n;
}

// Turns the axle count and drive-axle code into flags and returns how many are set. The same code
// means different things for different counts: code 3 drives both axles of a two-axle vehicle but
// only the third axle of a three-axle one. An unlisted pair leaves all flags false and returns 0,
// which throttleApplicable takes as no throttle page.
int drivenAxles(int32_t numAxles, int32_t driveAxle, std::array<bool, 3>& f)
{
    f = {false, false, false};
    if (numAxles == 1 && driveAxle == 1)
        f = {true, false, false};
    else if (numAxles == 2 && driveAxle == 1)
        f = {true, false, false};
    else if (numAxles == 2 && driveAxle == 2)
        f = {false, true, false};
    else if (numAxles == 2 && (driveAxle == 3 || driveAxle == 4))
        f = {true, true, false};
    else if (numAxles == 3 && driveAxle >= 1 && driveAxle <= 3)
        f[driveAxle - 1] = true;
    else if (numAxles == 3 && driveAxle == 4)
        f = {true, true, false};
    else if (numAxles == 3 && driveAxle == 5)
        f = {false, true, true};
    else if (numAxles == 3 && driveAxle == 6)
        f = {true, true, true};
    return static_cast<int>(std::count(f.begin(), f.end(), true));
}

// ---------------------------------------------------------------------------- table columns

TableColumns brakeColumns(int table, int numAxles)
{
    // Time comes first in each table, and the checks and cellsToTable rely on it by reading the
    // time from cell 0. For table 1 and two axles the slots are 0, 1, 2, 3, 4; for table 0 they
    // are 0 and 7.
    TableColumns columns{{"BrakeTimeCol", 0}};
    if (table == 0) {
        columns.push_back({"BrakePedalCol", 7});
        return columns;
    }
    std::array<bool, 3> axles{};
    for (int k = 0; k < std::clamp(numAxles, 0, 3); ++k)
        axles[k] = true;
    addAxlePairs(columns, axles, table == 1 ? "BrakeWheel" : "BrakeFriction");
    return columns;
}

std::vector<int> brakeTablesOffered(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    // Holds table numbers and not positions: without a pedal table the first item can be 1, so a
    // list index must be translated through this vector.
    std::vector<int> tables;
    if (headerSet(h, kBrakePedal) && vehicle.info.DriverSide != 0)
        tables.push_back(0);
    if (headerSet(h, kBrakeWheel))
        tables.push_back(1);
    if (headerSet(h, kBrakeFriction))
        tables.push_back(2);
    return tables;
}

TableColumns steerColumns(int table, const std::array<bool, 3>& steerable)
{
    TableColumns columns{{"SteerTimeCol", 0}};
    if (table == 0)
        columns.push_back({"SteerAngleCol", 7});
    else
        addAxlePairs(columns, steerable, "SteerWheel");
    return columns;
}

TableColumns throttleColumns(int table, const std::array<bool, 3>& driven)
{
    TableColumns columns{{"ThrottleTimeCol", 0}};
    if (table == 0)
        columns.push_back({"ThrottleWOTPercentCol", 7});
    else
        addAxlePairs(columns, driven, table == 1 ? "ThrottleTract" : "ThrottleFriction");
    return columns;
}

// Also decides in throttleTablesOffered which pair of tables the list holds.
bool wotOffered(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    return headerSet(h, kThrottleWot) && vehicle.info.DriverSide != 0;
}

std::vector<int> throttleTablesOffered(const VehicleNode& vehicle, const CALC_HEADER& h)
{
    return wotOffered(vehicle, h) ? std::vector<int>{0, 1} : std::vector<int>{1, 2};
}

// ---------------------------------------------------------------------------- table cells

bool isBlankCell(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool isBlankRow(const std::vector<std::string>& row)
{
    // A row without cells counts as blank too, since all_of is true for an empty range.
    // insertDuplicateRow relies on this to reach copy[0] only when there is a cell.
    return std::all_of(row.begin(), row.end(), isBlankCell);
}

std::string columnFormat(const std::string& key)
{
    const ResourceNode* entry = entryOf(key);
    // The entry's format is stored without its percent sign, which is added here.
    return entry ? "%" + entry->format : std::string("%8.3f");
}

TableCells tableToCells(const std::vector<TimeRow>& rows, const TableColumns& columns)
{
    // Formats are looked up once per column and not once per cell. Each value is then converted to
    // display units before it is formatted, so the text holds only the digits the format keeps.
    std::vector<std::string> formats;
    for (const TableColumn& c : columns)
        formats.push_back(columnFormat(c.key));
    TableCells cells;
    cells.reserve(rows.size());
    for (const TimeRow& row : rows) {
        std::vector<std::string> line;
        line.reserve(columns.size());
        for (size_t c = 0; c < columns.size(); ++c)
            line.push_back(formatNumber(formats[c], toDisplay(columns[c].key, slotValue(row, columns[c].slot))));
        cells.push_back(std::move(line));
    }
    return cells;
}

// The reverse of tableToCells. Columns beyond the end of a short line are left at the zeros of the
// fresh row, as are slots that no column covers.
std::vector<TimeRow> cellsToTable(const TableCells& cells, const TableColumns& columns)
{
    std::vector<const ResourceNode*> entries;
    for (const TableColumn& c : columns)
        entries.push_back(entryOf(c.key));
    std::vector<TimeRow> rows;
    for (const auto& line : cells) {
        // The time cell alone decides whether a row counts, so a row with values but no time is
        // left out.
        if (line.empty() || isBlankCell(line[0]))
            continue;
        TimeRow row{};
        for (size_t c = 0; c < columns.size() && c < line.size(); ++c) {
            const float display = isBlankCell(line[c]) ? 0.0f : static_cast<float>(readNumber(line[c]));
            slotOf(row, columns[c].slot) = entries[c] ? entries[c]->convert(display, 0) : display;
        }
        rows.push_back(row);
    }
    // The result is never empty: a grid without times gives one row of zeros.
    if (rows.empty())
        rows.push_back(TimeRow{});
    return rows;
}

// Remembers for each time the first row that held it; emplace does not overwrite, so later repeats
// are paired with that first row. Among several repeats the one with the smallest earlier row
// wins. Times 1, 2, 2, 1 first give rows 2 and 3, then the last row replaces this with 1 and 4.
// Times are compared as numbers, so "1" and "1.0" are equal.
TableFault findDuplicateTimes(const TableCells& cells)
{
    // The first row (in order) whose time an earlier row holds; reported as (earlier, later).
    std::map<double, int> seen;
    TableFault best;
    for (size_t r = 0; r < cells.size(); ++r) {
        if (cells[r].empty() || isBlankCell(cells[r][0]))
            continue;
        const double t = readNumber(cells[r][0]);
        auto [it, added] = seen.emplace(t, static_cast<int>(r) + 1);
        // The strict comparison keeps the first repeat found: three equal times in rows 1, 2 and 3
        // report 1 and 2.
        if (!added && (best.kind == TableFault::None || it->second < best.row)) {
            best.kind = TableFault::Duplicate;
            best.row = it->second;
            best.secondRow = static_cast<int>(r) + 1;
        }
    }
    return best;
}

TableFault findIncompleteRow(const TableCells& cells, int columnCount)
{
    for (size_t r = 0; r < cells.size(); ++r) {
        int filled = 0;
        // Cells missing at the end of a short row count as blank, and cells beyond columnCount are
        // not looked at.
        for (int c = 0; c < columnCount; ++c)
            filled += c < static_cast<int>(cells[r].size()) && !isBlankCell(cells[r][c]) ? 1 : 0;
        // A row with no filled cell passes, so blank rows may stand between filled ones.
        if (filled != 0 && filled != columnCount) {
            TableFault fault;
            fault.kind = TableFault::Incomplete;
            fault.row = static_cast<int>(r) + 1;
            return fault;
        }
    }
    return {};
}

// Checks the display values as typed, without conversion. In a row that is not blank, an empty
// cell is checked as 0, so it can fail if 0 lies outside the limits. Columns without a resource
// entry have no limits and are skipped.
TableFault checkRanges(const TableCells& cells, const TableColumns& columns)
{
    std::vector<const ResourceNode*> entries;
    for (const TableColumn& c : columns)
        entries.push_back(entryOf(c.key));
    // Each column's limits are made ready at its first filled cell.
    std::vector<std::optional<GridCellRangeCheck>> ranges(columns.size());
    for (size_t r = 0; r < cells.size(); ++r) {
        if (isBlankRow(cells[r]))
            continue;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!entries[c])
                continue;
            static const std::string noText;
            const std::string& text = c < cells[r].size() ? cells[r][c] : noText;
            const double value = isBlankCell(text) ? 0.0 : readNumber(text);
            if (!ranges[c])
                ranges[c].emplace(*entries[c]);
            // The check gets the row counted from 1 and the column from 0, and the fault carries
            // them in the same way.
            if (ranges[c]->check(value, static_cast<int>(r) + 1, static_cast<int>(c)) != 0) {
                TableFault fault;
                fault.kind = TableFault::Range;
                fault.row = static_cast<int>(r) + 1;
                fault.column = static_cast<int>(c);
                return fault;
            }
        }
    }
    return {};
}

void showTableFault(const TableFault& fault)
{
    if (fault.kind == TableFault::Duplicate)
        showMessage(formatText(languageText("ErDuplicateRows"), fault.row, fault.secondRow));
    else if (fault.kind == TableFault::Incomplete)
        showMessage(formatText("Row %d of table has missing entry(ies).", fault.row), MsgButtons::Ok, MsgIcon::Error,
                    "Error");
}

// Duplicate times are looked for first, then incomplete rows, and only one fault is shown. Ranges
// come last, since they are checked only once no row is partly filled.
TableFault checkTable(const TableCells& cells, const TableColumns& columns)
{
    TableFault fault = findDuplicateTimes(cells);
    if (fault.kind == TableFault::None)
        fault = findIncompleteRow(cells, static_cast<int>(columns.size()));
    // Returning here keeps the range check, which shows its own box, from adding a second message.
    if (fault.kind != TableFault::None) {
        showTableFault(fault);
        return fault;
    }
    return checkRanges(cells, columns);
}

TableCells compactRows(const TableCells& cells)
{
    TableCells out;
    out.reserve(cells.size());
    for (const auto& row : cells)
        if (!isBlankRow(row))
            out.push_back(row);
    return out;
}

bool insertDuplicateRow(TableCells& cells, int r, float timeStep, const std::string& timeFormat)
{
    if (r < 0 || r >= static_cast<int>(cells.size()) || isBlankRow(cells[r]))
        return false;
    const size_t width = cells[r].size();
    int empty = -1;
    // The search starts below r, so blank rows above it are not used and row r keeps its index.
    for (int k = r + 1; k < static_cast<int>(cells.size()); ++k)
        if (isBlankRow(cells[k])) {
            empty = k;
            break;
        }
    if (empty < 0) {
        // A full table grows by one row instead of losing its next row.
        cells.push_back(std::vector<std::string>(width));
        empty = static_cast<int>(cells.size()) - 1;
    }
    // Taking out the blank row before inserting the copy keeps the row count. With r = 1 and row 3
    // blank, row 3 goes, the copy becomes row 2 and the old row 2 becomes row 3; rows from 4 on do
    // not move.
    cells.erase(cells.begin() + empty);
    std::vector<std::string> copy = cells[r];
    copy.resize(width);
    // A row whose time cell is blank reads as 0, so its copy gets timeStep itself as the time.
    copy[0] = formatNumber(timeFormat, readNumber(cells[r][0]) + timeStep);
    cells.insert(cells.begin() + r + 1, std::move(copy));
    return true;
}

// The 51 is the heading row plus the 50 spare rows: 149 table rows still give 200, while 150 give
// 201.
int gridRowsFor(int tableRows)
{
    // As many as the old fixed grid had, and always 50 empty rows below a long table.
    return std::max(200, tableRows + 51);
}

int gridRowsForPaste(int gridRows, int lineCount, int currentRow)
{
    // A current row below 1 counts as 1. For example, 180 lines pasted at row 10 into a grid of
    // 200 give 10 + 180 + 50 = 240 rows.
    return std::max(gridRows, std::max(currentRow, 1) + lineCount + 50);
}

// ---------------------------------------------------------------------------- gears

std::vector<std::string> transmissionGearKeys(const VeDrivetrain& d)
{
    std::vector<std::string> keys{"ShiftNeutral", "ShiftReverse"};
    // With trailing set there is a single forward choice, and Type is not consulted.
    if (d.transmission.trailing != 0) {
        keys.push_back("ShiftDrive");
        return keys;
    }
    static const char* const forward[] = {"ShiftFirst",  "ShiftSecond",  "ShiftThird",    "ShiftFourth",
                                          "ShiftFifth",  "ShiftSixth",   "ShiftSeventh",  "ShiftEighth",
                                          "ShiftNineth", "ShiftTenth",   "ShiftEleventh", "ShiftTwelfth"};
    // The upper limit is the length of the forward array and keeps the loop inside it. Type 4
    // gives six keys with neutral and reverse, and Type 0 gives four because the count is raised
    // to 2.
    const int gears = std::clamp<int32_t>(d.transmission.Type, 2, 12);
    for (int g = 0; g < gears; ++g)
        keys.push_back(forward[g]);
    return keys;
}

std::vector<std::string> differentialGearKeys(const VeDrivetrain& d)
{
    std::vector<std::string> keys;
    const int32_t n = d.differential.numRatios;
    // The tests run from high to low, which sets the order of the list: 2 gives high and low, 3
    // gives high, medium and low.
    if (n >= 1)
        keys.push_back("ShiftHigh");
    if (n == 3)
        keys.push_back("ShiftMed");
    if (n == 2 || n == 3)
        keys.push_back("ShiftLow");
    return keys;
}

bool differentialOffered(const VeDrivetrain& d)
{
    return d.differential.numRatios != 1;
}

void sanitizeGearData(CaGearData& g, int transmissionChoices, int differentialChoices, bool differential)
{
    // The counts are limited before the loops, because the loops index the shift rows with them.
    g.numShifts = std::clamp<int32_t>(g.numShifts, 0, 10);
    g.numDiffShifts = std::clamp<int32_t>(g.numDiffShifts, 0, 10);
    // Only the shifts in force of a list offered are mended: the others keep their bytes (a new
    // record's differential rows hold 1 whatever the differential has).
    for (int k = 0; k < g.numShifts; ++k)
        if (g.shifts[k].gear < 0 || g.shifts[k].gear >= transmissionChoices)
            g.shifts[k].gear = 0;
    // The same mending as above, but only when the differential list is offered. At least one
    // choice is assumed, so index 0 stays valid even for an empty list.
    for (int k = 0; differential && k < g.numDiffShifts; ++k)
        if (g.diffShifts[k].gear < 0 || g.diffShifts[k].gear >= std::max(differentialChoices, 1))
            g.diffShifts[k].gear = 0;
    // Value 1 is kept only while the differential list is offered; without it the list shown falls
    // back to 0.
    if (g.tableShown != 0 && !(g.tableShown == 1 && differential))
        g.tableShown = 0;
}

bool sortShifts(GearShift* shifts, int count)
{
    // The array is passed as a bare pointer, so the count is limited to 10 here before it sets the
    // end of the sort.
    count = std::clamp(count, 0, 10);
    std::stable_sort(shifts, shifts + count, [](const GearShift& a, const GearShift& b) { return a.time < b.time; });
    // After sorting, equal times are neighbours, so one pass over adjacent pairs finds them. Times
    // 3, 1, 3 become 1, 3, 3 and the answer is true.
    for (int i = 1; i < count; ++i)
        if (shifts[i].time == shifts[i - 1].time)
            return true;
    return false;
}

// ---------------------------------------------------------------------------- lights

const char* lightKindKey(int32_t type)
{
    static const char* const keys[] = {"UnknownLight", "HeadLight",  "FogLight",    "DrivingLight",
                                       "RunningLight", "TailLight",  "BrakeLight",  "BackupLight",
                                       "SignalLight",  "EmergencyFlasherLight"};
    // Types index the array directly, so anything outside 1 to 9 is sent to the unknown entry
    // before indexing.
    return type >= 1 && type <= 9 ? keys[type] : keys[0];
}

LightEnabling lightEnabling(int32_t type, bool driverChecked)
{
    LightEnabling e;
    switch (type) {
    case 6:
    case 7:
        e.driverControls = true;
        // When the driver controls drive the light, types 6 and 7 lose both time columns, while
        // type 8 below loses only the end column and keeps its start times editable.
        if (driverChecked)
            e.startColumn = e.endColumn = false;
        break;
    case 8:
        e.driverControls = e.cycleTime = e.toggleAngle = true;
        if (driverChecked)
            e.endColumn = false;
        break;
    case 9:
        e.cycleTime = true;
        break;
    default:
        break;
    }
    return e;
}

bool lightGroupRule(int32_t a, int32_t b)
{
    // Both types must belong to the group; two equal types outside it, such as 2 and 2, give
    // false. That is why keepsInSelection tests for an equal type first.
    auto grouped = [](int32_t t) { return t == 1 || t == 4 || t == 5; };
    return grouped(a) && grouped(b);
}

bool keepsInSelection(int32_t currentType, int32_t clickedType, int32_t itemType)
{
    return itemType == currentType || lightGroupRule(currentType, clickedType);
}

// Reads the rows into intervals, then reports the first problem in the order empty table,
// half-filled row, wrong times. Wholly blank rows are skipped and may stand anywhere. The
// intervals are sorted only when the first two tests pass.
IntervalCheck checkActivationTable(const std::array<std::pair<std::string, std::string>, 5>& rows)
{
    IntervalCheck check;
    bool emptyCell = false;
    for (const auto& [start, end] : rows) {
        const bool s = !isBlankCell(start), e = !isBlankCell(end);
        if (!s && !e)
            continue;
        if (s != e)
            emptyCell = true;
        // The sign of a typed time is dropped after conversion, so -2 counts as 2. A missing half
        // is entered as 0 just to keep the row, and the table is then refused as EmptyCell.
        check.intervals.emplace_back(std::abs(toProgram("VehLightTimeStart", s ? readNumber(start) : 0.0)),
                                     std::abs(toProgram("VehLightTimeEnd", e ? readNumber(end) : 0.0)));
    }
    if (check.intervals.empty()) {
        check.result = IntervalCheck::Empty;
        return check;
    }
    if (emptyCell) {
        check.result = IntervalCheck::EmptyCell;
        return check;
    }
    // Sorting by start lets the loop compare each interval with its next neighbour only, whatever
    // order the rows were typed in.
    std::stable_sort(check.intervals.begin(), check.intervals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < check.intervals.size(); ++i) {
        const bool ordered = check.intervals[i].first < check.intervals[i].second;
        // Both comparisons are strict: an interval of no length fails, and so do touching ones,
        // such as 0 to 2 followed by 2 to 3. The last interval has no neighbour and needs only its
        // own order.
        const bool apart = i + 1 == check.intervals.size() || check.intervals[i].second < check.intervals[i + 1].first;
        if (!ordered || !apart) {
            check.result = IntervalCheck::Times;
            break;
        }
    }
    return check;
}

const char* intervalMessageKey(IntervalCheck::Result result)
{
    switch (result) {
    case IntervalCheck::Empty: return "ErLightTableEmpty";
    case IntervalCheck::EmptyCell: return "ErLightTableEmptyCell";
    case IntervalCheck::Times: return "ErLightTimes";
    case IntervalCheck::Ok: break;
    }
    return "";
}

void clampCurrentLight(CaLightData& lights)
{
    // The empty list is handled apart because clamp would otherwise get an upper limit of -1,
    // below its lower limit, which is undefined.
    lights.current = lights.entries.empty() ? 0 : std::clamp<int32_t>(lights.current, 0, lights.count() - 1);
}

// ---------------------------------------------------------------------------- springs

int32_t springCountInUse(int32_t stored)
{
    return stored == 2 || stored == 4 || stored == 6 ? stored : 4;
}

// Adapts the size parser to the callback that initFromVehicle expects: the three sizes are passed
// on, while tread width, tread depth and pressure go to locals and are dropped.
TireDimensionsParser tireParser()
{
    return [](const VeTireDescription& tire, float& w, float& r, float& R) {
        float treadWidth = 0, treadDepth = 0, pressure = 0;
        parseTireSizeDesignation(tire.sizeDesignation, tire.category, w, r, R, treadWidth, treadDepth, pressure);
    };
}

bool tireDimensions(const VehicleNode& vehicle, int axle, int side, float& width, float& rim, float& unloaded)
{
    // Zeroed before the index check, so a call that returns false leaves zeros and not the
    // caller's old values.
    width = rim = unloaded = 0;
    if (axle < 0 || axle > 2 || side < 0 || side > 1)
        return false;
    tireParser()(vehicle.wheels[axle][side].tire.description, width, rim, unloaded);
    return true;
}

void rebuildSprings(CaTireTerrainData& record, const VehicleNode& vehicle, int axle, int side, int location,
                    int32_t newCount)
{
    // Any index outside its range leaves the record untouched. Axle is 0 to 2, side and location
    // are 0 or 1.
    if (axle < 0 || axle > 2 || side < 0 || side > 1 || location < 0 || location > 1)
        return;
    // The new count is stored before initFromVehicle runs on the same axle, side and location, so
    // the record already holds it then. An unsupported count is stored as 4: asking for 5 gives 4.
    record.axles[axle].sides[side].tires[location].numSprings = springCountInUse(newCount);
    record.initFromVehicle(vehicle.info, vehicle.wheels, tireParser(), axle, side, location);
}

}  // namespace driver
