/*
 * Turns the text cells of a pulse grid into table rows, and works out from a table the grid size
 * and the graph lines. Grid row 0 is the heading, so grid row r + 1 shows table row r; column 0
 * holds the time and column c the row's value c - 1. countPulseTableRows decides which rows count,
 * and both the change test and the reading of rows go by it. LanguagePulseColumns converts between
 * display and program units and supplies the cell text that the change test compares with.
 */
#include "events/setup/PulseTable.h"

#include "foundation/FormatText.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by kind number, so the entries must stand in the order of the record's kind constants; a
// swapped pair would give each kind the other's titles, folder and extension.
const PulseKindInfo kPulseKinds[CaCollisionPulse::kNumKinds] = {
    {"PulseTypePos",
     {"PulsePosX", "PulsePosY", "PulsePosZ", "PulsePosRoll", "PulsePosPitch", "PulsePosYaw"},
     DP_POSPULSE,
     ".PosPulse",
     "EventCollPulsePosGraphTitle",
     "EventCollPulseGraphPosYTitle",
     "EventTotalDist",
     "Position Files (*.PosPulse);;All Files (*)"},
    {"PulseTypeVel",
     {"PulseVelU", "PulseVelV", "PulseVelW", "PulseVelRoll", "PulseVelPitch", "PulseVelYaw"},
     DP_VELPULSE,
     ".VelPulse",
     "EventCollPulseVelGraphTitle",
     "EventCollPulseGraphVelYTitle",
     "EventTotalVel",
     "Velocity Files (*.VelPulse);;All Files (*)"},
    {"PulseTypeAcc",
     {"PulseAccelX", "PulseAccelY", "PulseAccelZ", "PulseAccelRoll", "PulseAccelPitch", "PulseAccelYaw"},
     DP_ACCPULSE,
     ".AccPulse",
     "EventCollPulseAccGraphTitle",
     "EventCollPulseGraphAccYTitle",
     "EventTotalAcc",
     "Acceleration Files (*.AccPulse);;All Files (*)"},
    {"PulseTypeImp",
     {"PulseFx", "PulseFy", "PulseFz", "PulseMx", "PulseMy", "PulseMz"},
     DP_IMPPULSE,
     ".ImpPulse",
     "EventCollPulseImpGraphTitle",
     "EventCollPulseGraphImpYTitle",
     "EventTotalImp",
     "Impulse Files (*.ImpPulse);;All Files (*)"},
};

std::string trimmedPulseCell(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// atof takes the leading number and ignores the rest: "12abc" gives 12, and an empty cell or "abc"
// gives 0 without an error.
double pulseCellNumber(const std::string& text)
{
    return std::atof(text.c_str());
}

}  // namespace

const PulseKindInfo& pulseKindInfo(int kind)
{
    // A number outside the kinds gets the acceleration entry, which keeps the index inside the
    // array.
    return kPulseKinds[isPulseKind(kind) ? kind : CaCollisionPulse::acceleration];
}

bool isPulseKind(int kind)
{
    return kind >= 0 && kind < CaCollisionPulse::kNumKinds;
}

int startingPulseKind(int recordKind, const bool accepted[4])
{
    // The range test comes first because it guards the index. With record kind impulse and only
    // position and velocity accepted, the list below gives position.
    if (isPulseKind(recordKind) && accepted[recordKind])
        return recordKind;
    for (int kind : {CaCollisionPulse::acceleration, CaCollisionPulse::position, CaCollisionPulse::velocity,
                     CaCollisionPulse::impulse})
        if (accepted[kind])
            return kind;
    return -1;
}

int pulseGridRows(int tableRows)
{
    if (tableRows <= 0)
        return 51;
    // Tables of 1 to 51 rows share one size; beyond that the grid holds just the heading and the
    // rows, so 52 rows give 53.
    if (tableRows <= 51)
        return 52;
    return tableRows + 1;
}

int countPulseTableRows(const GridCellText& cell, int gridRows)
{
    if (gridRows < 2)
        return 0;
    int row = 1;
    // A gap ends the table: with times in rows 1, 2 and 4 the loop stops at row 3 and the answer
    // is 2, whatever row 3 holds in its other columns.
    while (row < gridRows && !trimmedPulseCell(cell(row, 0)).empty())
        ++row;
    return row - 1;
}

LanguagePulseColumns::LanguagePulseColumns(int kind)
{
    Resources* table = theResources();
    const PulseKindInfo& info = pulseKindInfo(kind);
    for (int c = 0; c < kPulseColumns; ++c) {
        entries_[c] = table ? table->findNode(c == 0 ? kPulseTimeKey : info.columnKeys[c - 1]) : nullptr;
        formats_[c] = entries_[c] ? fieldFormat(*entries_[c]) : std::string("%g");
        // Calling snprintf with a format that expects another argument type would be undefined, so
        // cellText takes the short way only for formats that pass here.
        direct_[c] = formatMatches(formats_[c], {format_detail::ArgClass::Floating});
    }
}

std::string LanguagePulseColumns::format(int column) const
{
    return formats_[column];
}

float LanguagePulseColumns::toProgram(int column, double displayValue) const
{
    const ResourceNode* e = entries_[column];
    // The second argument of convert sets the direction: 0 from display to program units, 1 the
    // other way.
    return e && e->hasUnit() ? e->convert(static_cast<float>(displayValue), 0) : static_cast<float>(displayValue);
}

std::string LanguagePulseColumns::cellText(int column, float programValue) const
{
    const ResourceNode* e = entries_[column];
    const float shown = e && e->hasUnit() ? e->convert(programValue, 1) : programValue;
    if (direct_[column]) {
        // A format of one floating conversion, checked once: snprintf writes what formatNumber would.
        char small[128];
        const int n = std::snprintf(small, sizeof small, formats_[column].c_str(), static_cast<double>(shown));
        // A count of 128 or more means the text was cut to fit the buffer, and a negative one an
        // error; both fall through to formatNumber.
        if (n >= 0 && n < static_cast<int>(sizeof small))
            return std::string(small, static_cast<size_t>(n));
    }
    return formatNumber(formats_[column], shown);
}

bool isPulseTableChanged(const GridCellText& cell, int gridRows, int loadedRows, const std::vector<PulseRow>& table,
                         const PulseColumns& columns)
{
    const int rows = countPulseTableRows(cell, gridRows);
    // Without this case the row count of 1 against 0 would already report a change.
    if (rows == 1 && loadedRows == 0) {
        for (int c = 0; c < kPulseColumns; ++c)
            if (pulseCellNumber(cell(1, c)) != 0.0)
                return true;
        return false;
    }
    // The size test also keeps the loop below from indexing past the table when loadedRows is
    // larger than it.
    if (rows != loadedRows || rows > static_cast<int>(table.size()))
        return true;
    // A cell is compared with the stored value as the grid shows it, so a value that the
    // column's format rounds does not count as an edit.
    for (int r = 0; r < rows; ++r) {
        const PulseRow& row = table[static_cast<size_t>(r)];
        for (int c = 0; c < kPulseColumns; ++c) {
            const float stored = c == 0 ? row.time : row.values[c - 1];
            // Both sides are compared as numbers, not as text: a stored 1.23456 shown as "1.23"
            // equals a cell of "1.23" or "1.230".
            if (pulseCellNumber(cell(r + 1, c)) != pulseCellNumber(columns.cellText(c, stored)))
                return true;
        }
    }
    return false;
}

std::vector<PulseRow> pulseRowsFromGrid(const GridCellText& cell, int gridRows, const PulseColumns& columns)
{
    const int rows = countPulseTableRows(cell, gridRows);
    std::vector<PulseRow> out;
    out.reserve(static_cast<size_t>(rows));
    for (int r = 1; r <= rows; ++r) {
        PulseRow row{};
        row.time = columns.toProgram(0, pulseCellNumber(cell(r, 0)));
        for (int c = 1; c < kPulseColumns; ++c)
            row.values[c - 1] = columns.toProgram(c, pulseCellNumber(cell(r, c)));
        out.push_back(row);
    }
    return out;
}

std::vector<PulseGraphSeries> pulseGraphSeries(const CaCollisionPulse& pulse, int kind,
                                               const std::function<float(int column, float value)>& toDisplay)
{
    auto shown = [&toDisplay](int column, float value) { return toDisplay ? toDisplay(column, value) : value; };
    if (!isPulseKind(kind) || pulse.count(kind) == 0)
        return {PulseGraphSeries {1, {{0.0f, 0.0f}}}};
    const std::vector<PulseRow>& table = pulse.table(kind);
    std::vector<PulseGraphSeries> lines;
    for (int column = 1; column <= 3; ++column) {
        const bool used = std::any_of(table.begin(), table.end(),
                                      [column](const PulseRow& row) { return row.values[column - 1] != 0.0f; });
        // Column 3 is let through while no line exists, so the result is never empty. When all
        // values are 0, columns 1 and 2 are skipped, column 3 gets here unused, and the line is
        // then given column 1 in its place.
        if (!used && !(column == 3 && lines.empty()))
            continue;
        PulseGraphSeries line;
        line.column = lines.empty() && !used ? 1 : column;
        line.points.reserve(table.size());
        for (const PulseRow& row : table)
            line.points.push_back({row.time, shown(line.column, row.values[line.column - 1])});
        lines.push_back(std::move(line));
    }
    return lines;
}

int pulsePasteLineCount(const std::string& text)
{
    if (text.empty())
        return 0;
    // Two lines give 2 with or without a line feed at the end, and a lone line feed gives 1.
    int lines = 0;
    for (char c : text)
        if (c == '\n')
            ++lines;
    if (text.back() != '\n')
        ++lines;
    return lines;
}

int pulseGridRowsForPaste(const std::string& text)
{
    // Three pasted lines give 54; an empty text gives 51, the size pulseGridRows gives an empty
    // table.
    return pulsePasteLineCount(text) + 51;
}
