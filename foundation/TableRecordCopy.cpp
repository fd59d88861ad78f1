/*
 * Prints the rows of a record table as cell texts and reads them back without losing digits to the
 * printing. cellTexts goes through cellText, which notes in written_ the text and the exact value
 * of a cell; cellValue and check look there before they read a cell's number. The notes go by grid
 * row, so once rows have moved in the grid, cellTexts has to run again for them to match. Filling
 * a grid takes recordRows, then cellTexts; storing takes check, then sortedRows, then
 * storeRecordRows.
 */
#include "foundation/TableRecordCopy.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

std::string trimmedCell(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A cell read as the C library reads it: blank or no number gives 0.
double cellNumber(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

TableRecordCopy::TableRecordCopy(std::vector<std::string> columnKeys) : keys_(std::move(columnKeys)) {}

const ResourceNode* TableRecordCopy::entry(int column) const
{
    return theResources() ? theResources()->findNode(key(column)) : nullptr;
}

std::string TableRecordCopy::format(int column) const
{
    const ResourceNode* e = entry(column);
    // The entry holds its format without the percent sign: ".2f" becomes "%.2f".
    return e ? "%" + e->format : std::string("%g");
}

std::string TableRecordCopy::unitName(int column) const
{
    const ResourceNode* e = entry(column);
    if (!e)
        return std::string();
    return e->unitName().value_or(std::string());
}

std::string TableRecordCopy::cellText(int row, int column, float programValue)
{
    const ResourceNode* e = entry(column);
    const double shown = e ? e->convert(programValue, 1) : programValue;
    const std::string text = trimmedCell(withoutNegativeZero(formatNumber(format(column), shown)));
    // With "%.2f" and no conversion, 1.23456 is noted as "1.23" with 1.23456 beside it. The text
    // is kept trimmed because showsWrittenValue trims the cell's text before comparing.
    written_[{row, column}] = {text, programValue};
    return text;
}

bool TableRecordCopy::showsWrittenValue(int row, int column, const std::string& text) const
{
    const auto found = written_.find({row, column});
    return found != written_.end() && found->second.first == trimmedCell(text);
}

float TableRecordCopy::cellValue(int row, int column, const std::string& text) const
{
    // Must come before the text is parsed: the shown "1.23" would otherwise replace a stored
    // 1.23456.
    if (showsWrittenValue(row, column, text))
        return written_.find({row, column})->second.second;
    const ResourceNode* e = entry(column);
    const auto value = static_cast<float>(cellNumber(trimmedCell(text)));
    return e ? e->convert(value, 0) : value;
}

float TableRecordCopy::shownValue(int column, float programValue) const
{
    const ResourceNode* e = entry(column);
    const double shown = e ? e->convert(programValue, 1) : programValue;
    return static_cast<float>(roundByFormat(format(column), shown));
}

TableFault TableRecordCopy::check(const GridCellText& cell, const TableChecks& checks) const
{
    TableFault fault;
    // Held to the columns there are, as key() throws for a column beyond them.
    const int columnCount = checks.columns > 0 ? std::min(checks.columns, columns()) : columns();
    if (checks.duplicateKeys) {
        // The first row that has an equal key further down, with the first such row.
        for (int r = 1; r <= checks.lastRow && fault.kind == TableFault::None; ++r) {
            const std::string a = trimmedCell(cell(r, 0));
            // Blank keys read as 0, so two empty rows, or an empty row and a key of 0, would count
            // as duplicates.
            if (a.empty())
                continue;
            for (int s = r + 1; s <= checks.lastRow; ++s) {
                const std::string b = trimmedCell(cell(s, 0));
                // Keys are compared as shown numbers, not as texts or stored values: "1" equals
                // "1.0", and 1.01 and 1.04 shown with one decimal are equal. For keys 5, 3, 3, 5
                // the fault names rows 1 and 4.
                if (!b.empty() && cellNumber(a) == cellNumber(b)) {
                    fault = {TableFault::DuplicateKeys, r, s, 0};
                    break;
                }
            }
        }
        if (fault.kind != TableFault::None) {
            showMessage(formatText(languageText("ErDuplicateRows"), fault.row, fault.secondRow), MsgButtons::Ok,
                        MsgIcon::Error);
            return fault;
        }
    }
    // The count passed includes heading row 0: with lastRow 5 it is 6. A result above lastRow
    // means that no row is partly filled.
    const int incomplete = firstIncompleteGridRow(cell, checks.lastRow + 1, columnCount);
    if (incomplete <= checks.lastRow) {
        showMessage(missingEntriesText(incomplete), MsgButtons::Ok, MsgIcon::Error, "Error");
        return {TableFault::IncompleteRow, incomplete, 0, -1};
    }
    std::vector<std::unique_ptr<GridCellRangeCheck>> ranges;
    for (int c = 0; c < columnCount; ++c) {
        const ResourceNode* e = entry(c);
        // A column without an entry gets a null place, so that ranges stays indexed by column;
        // such a column has no range to check.
        ranges.push_back(e ? std::make_unique<GridCellRangeCheck>(*e) : nullptr);
    }
    for (int r = 1; r <= checks.lastRow; ++r) {
        // A blank row is not stored, so its cells are not checked (a column whose range leaves
        // out 0 would refuse it).
        if (isGridRowBlank(cell, r, columnCount))
            continue;
        for (int c = 0; c < columnCount; ++c) {
            // A cell still showing a value of the record stores that value unchanged: the user
            // typed nothing there to refuse (a record's own defaults may lie outside a range).
            if (showsWrittenValue(r, c, cell(r, c)))
                continue;
            const auto& range = ranges[static_cast<size_t>(c)];
            if (range && range->check(static_cast<float>(cellNumber(trimmedCell(cell(r, c)))), r, c))
                return {TableFault::CellRange, r, 0, c};
        }
    }
    return fault;
}

TableRows TableRecordCopy::sortedRows(const GridCellText& cell, int lastRow) const
{
    struct Keyed {
        double key;
        std::vector<float> values;
    };
    std::vector<Keyed> rows;
    for (int r = 1; r <= lastRow; ++r) {
        const std::string keyText = trimmedCell(cell(r, 0));
        // A row without a key is dropped, whatever its other cells hold, so check must run first
        // to catch partly filled rows.
        if (keyText.empty())
            continue;
        Keyed row {cellNumber(keyText), {}};
        for (int c = 0; c < columns(); ++c)
            row.values.push_back(cellValue(r, c, cell(r, c)));
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    TableRows sorted;
    for (Keyed& row : rows)
        sorted.push_back(std::move(row.values));
    return sorted;
}

std::vector<std::vector<std::string>> TableRecordCopy::cellTexts(const TableRows& rows)
{
    // Without this, a text typed into a row past the end of a now shorter table could match an old
    // note and store its value.
    written_.clear();
    std::vector<std::vector<std::string>> texts;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<float>& row = rows[r];
        std::vector<std::string> line;
        for (int c = 0; c < columns() && c < static_cast<int>(row.size()); ++c)
            line.push_back(cellText(static_cast<int>(r) + 1, c, row[static_cast<size_t>(c)]));
        texts.push_back(std::move(line));
    }
    return texts;
}

TableRows recordRows(const float* values, int columns, int maxRows, int32_t tableLength)
{
    // A negative length gives no rows, and 12 with maxRows 10 gives 10. maxRows must not be
    // negative, which clamp requires.
    const int n = std::clamp<int32_t>(tableLength, 0, maxRows);
    TableRows rows;
    for (int r = 0; r < n; ++r)
        rows.emplace_back(values + r * columns, values + (r + 1) * columns);
    return rows;
}

void storeRecordRows(const TableRows& rows, float* values, int columns, int maxRows, int32_t& tableLength)
{
    // Rows past maxRows are dropped without a message, and a row shorter than columns leaves the
    // rest of its record row as it was.
    const int n = std::min(static_cast<int>(rows.size()), maxRows);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < columns && c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c)
            values[r * columns + c] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    tableLength = n;
}

std::string missingEntriesText(int row)
{
    return formatText("Row %d of table has missing entry(ies).", row);
}

bool languageKeysPresent(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys) {
        if (theResources() && theResources()->findNode(key))
            continue;
        if (!text.empty())
            text += "\n";
        text += "Unable to find resource for \"" + key + "\"!";
    }
    if (text.empty())
        return true;
    showMessage(text, MsgButtons::Ok, MsgIcon::Error);
    return false;
}
