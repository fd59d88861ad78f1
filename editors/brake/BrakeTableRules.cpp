/*
 * Checks the cells of the brake's small grids, turns them into points and copies points between
 * row lists and the record's fixed arrays. checkFrictionTables is the gate: it stops at the first
 * fault, and brakeTablePoints, which checks nothing itself, relies on its having passed. The store
 * functions then write the rows into the record. frictionSeries draws from the record and not from
 * the cells, so edits reach the graph only once they are stored.
 */
#include "editors/brake/BrakeTableRules.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <cstdlib>

namespace {

// Text of nothing but blanks comes back empty, which the callers here take as a blank cell.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A cell's number as the C library reads it (no number gives 0).
double cellNumberOf(const std::string& text)
{
    // Reading stops at the first character that cannot belong to a number, so "12 x" gives 12.
    return std::strtod(text.c_str(), nullptr);
}

// The first two rows (1..lastRow) whose keys are equal; false when none.
bool equalKeys(const GridCellText& cells, int lastRow, int& first, int& second)
{
    for (int r = 1; r <= lastRow; ++r) {
        const std::string a = trimmed(cells(r, 0));
        if (a.empty())
            continue;
        // The lowest first row wins, then its nearest partner: keys 100, 200, 100, 200 give rows 1
        // and 3.
        for (int s = r + 1; s <= lastRow; ++s) {
            const std::string b = trimmed(cells(s, 0));
            // Keys are compared as numbers, so "100" and "100.0" are equal. Blank cells must be
            // left out first, since they would read as 0 and match a real key of 0.
            if (!b.empty() && cellNumberOf(a) == cellNumberOf(b)) {
                first = r;
                second = s;
                return true;
            }
        }
    }
    return false;
}

// One table after the duplicates: partly filled rows, the spare row, ranges, rising keys.
BrakeTableFault checkOneTable(const TableRecordCopy& copy, const GridCellText& cells, int table)
{
    TableChecks checks;
    // checkFrictionTables has already searched both tables for equal keys, so the shared check is
    // told not to. Its last row is 6, which keeps the spare row out of the range check.
    checks.duplicateKeys = false;
    checks.lastRow = kBrakeTablePoints;
    const int incomplete = firstIncompleteGridRow(cells, kBrakeTableLastRow + 1, copy.columns());
    // A result above row 7 means that no row is partly filled.
    if (incomplete <= kBrakeTableLastRow) {
        showMessage(missingEntriesText(incomplete), MsgButtons::Ok, MsgIcon::Error, "Error");
        return {BrakeTableFault::IncompleteRow, table, incomplete, 0, -1};
    }
    // Partly filled rows have already returned, so a row 7 that is not blank here is a complete
    // seventh point.
    if (!isGridRowBlank(cells, kBrakeTableLastRow, copy.columns())) {
        showMessage(formatText(languageText("ErTableRowsMax"), kBrakeTablePoints), MsgButtons::Ok, MsgIcon::Error);
        return {BrakeTableFault::TooManyRows, table, kBrakeTableLastRow, 0, -1};
    }
    const TableFault fault = copy.check(cells, checks);
    if (fault.kind == TableFault::CellRange)
        return {BrakeTableFault::CellRange, table, fault.row, 0, fault.column};
    // Any other fault of the shared check is passed on as an incomplete row, so the caller still
    // gets a row and column to go to.
    if (fault.kind != TableFault::None)
        return {BrakeTableFault::IncompleteRow, table, fault.row, 0, fault.column};
    bool before = false;
    double previous = 0;
    for (int r = 1; r <= kBrakeTablePoints; ++r) {
        const std::string key = trimmed(cells(r, 0));
        if (key.empty())
            continue;
        const double value = cellNumberOf(key);
        // Blank rows leave the previous key in place: with 100, blank, 90 it is row 3 that is
        // refused. The negated comparison refuses equal keys too, and any comparison with a value
        // that is not a number.
        if (before && !(value > previous)) {
            showMessage(formatText(languageText("ErBrakeTableNotRising"), r), MsgButtons::Ok, MsgIcon::Error);
            return {BrakeTableFault::NotRising, table, r, 0, 0};
        }
        before = true;
        previous = value;
    }
    return {};
}

}  // namespace

std::vector<std::string> liningTemperatureKeys()
{
    return {"LiningTemp", "LiningFriction"};
}

std::vector<std::string> slidingSpeedKeys()
{
    return {"SlidingSpeed", "FrictionMult"};
}

std::vector<std::string> strokeFactorKeys()
{
    return {"BrakeStroke", "BrakeStrokeFactor"};
}

int brakeTableCount(int32_t stored)
{
    // A stored -1 gives 0 and a stored 9 gives 6, so loops over the fixed arrays stay inside them.
    return stored < 0 ? 0 : stored > kBrakeTablePoints ? kBrakeTablePoints : stored;
}

TableRows brakeTableRows(const VeBrakeTable& table, int32_t count)
{
    TableRows rows;
    for (int i = 0; i < brakeTableCount(count); ++i)
        rows.push_back({table.var[0][i], table.var[1][i]});
    return rows;
}

void storeBrakeTableRows(const TableRows& rows, VeBrakeTable& table, int32_t& count)
{
    int n = 0;
    for (const std::vector<float>& row : rows) {
        // A seventh row or a row without two values ends the copy, and later rows are dropped.
        // Array places from the new count on keep their old contents, so readers must go by the
        // count.
        if (n == kBrakeTablePoints || row.size() < 2)
            break;
        table.var[0][n] = row[0];
        table.var[1][n] = row[1];
        ++n;
    }
    count = n;
}

TableRows strokeFactorRows(const VeBrakes& brakes)
{
    TableRows rows;
    for (int i = 0; i < brakeTableCount(brakes.auxCurveLength); ++i)
        rows.push_back({brakes.auxCurveX[i], brakes.auxCurveY[i]});
    return rows;
}

void storeStrokeFactorRows(const TableRows& rows, VeBrakes& brakes)
{
    int n = 0;
    for (const std::vector<float>& row : rows) {
        // Same stopping rule as storeBrakeTableRows, here for the separate x and y arrays of the
        // stroke curve.
        if (n == kBrakeTablePoints || row.size() < 2)
            break;
        brakes.auxCurveX[n] = row[0];
        brakes.auxCurveY[n] = row[1];
        ++n;
    }
    brakes.auxCurveLength = n;
}

BrakeTableFault checkFrictionTables(const TableRecordCopy& temperatures, const GridCellText& temperatureCells,
                                    const TableRecordCopy& speeds, const GridCellText& speedCells)
{
    const GridCellText* cells[2] = {&temperatureCells, &speedCells};
    // Both tables are searched before either gets its other checks, so equal speed keys are
    // reported ahead of a partly filled temperature row.
    for (int table = 0; table < 2; ++table) {
        int first = 0, second = 0;
        // The search includes the spare row: a key in row 7 that equals row 2 is reported as a
        // duplicate, not as one row too many.
        if (equalKeys(*cells[table], kBrakeTableLastRow, first, second)) {
            showMessage(formatText(languageText("ErDuplicateRows"), first, second), MsgButtons::Ok, MsgIcon::Error);
            return {BrakeTableFault::DuplicateKeys, table, first, second, 0};
        }
    }
    const BrakeTableFault fault = checkOneTable(temperatures, temperatureCells, 0);
    if (fault.kind != BrakeTableFault::None)
        return fault;
    return checkOneTable(speeds, speedCells, 1);
}

TableRows brakeTablePoints(const TableRecordCopy& copy, const GridCellText& cells)
{
    TableRows rows;
    for (int r = 1; r <= kBrakeTablePoints; ++r) {
        // The key cell alone decides whether a row counts as filled.
        if (trimmed(cells(r, 0)).empty())
            continue;
        std::vector<float> row;
        for (int c = 0; c < copy.columns(); ++c)
            row.push_back(copy.cellValue(r, c, cells(r, c)));
        rows.push_back(row);
    }
    return rows;
}

std::vector<FrictionSeries> frictionSeries(const VeBrakes& brakes, const TableRecordCopy& temperatures,
                                           const TableRecordCopy& speeds)
{
    const TableRows lining = brakeTableRows(brakes.frictionTempData, brakes.numLiningTemps);
    const TableRows multipliers = brakeTableRows(brakes.frictionVelData, brakes.numLiningVels);
    std::vector<FrictionSeries> series;
    for (size_t j = 1; j <= multipliers.size(); ++j) {
        FrictionSeries s;
        s.name = "Sp -" + std::to_string(j);
        // Series 1 gets green 0 and blue 125, series 2 gets 125 and 250, series 3 gets 250 and 119
        // (375 mod 256). Each series takes as green the blue of the one before.
        s.green = static_cast<int>((125 * (j - 1)) % 256);
        s.blue = static_cast<int>((125 * j) % 256);
        // The multiplier is taken as its cell shows it, before the product is formed. Without any
        // speed points the loop does not run and the graph has no series, even when lining points
        // exist.
        const float multiplier = speeds.shownValue(1, multipliers[j - 1][1]);
        for (const std::vector<float>& point : lining)
            s.points.emplace_back(temperatures.shownValue(0, point[0]), temperatures.shownValue(1, point[1]) * multiplier);
        series.push_back(s);
    }
    return series;
}
