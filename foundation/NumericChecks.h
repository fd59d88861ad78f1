#pragma once
// Range checks and display formatting of numeric input against its language entry.
// Values handed in are in display units; the entry's limits (program units) are converted
// before comparing. A value outside the valid range shows an error box and answers 1 (the
// dialog refuses it); outside the typical range only a warning box, answering 0. The boxes name
// the field, show the limits and the value entered without the format's padding and with the
// display unit after each: "(Valid Range : min = -40.0 degF , max = 815.6 degF)", then
// "Value entered : 900.0 degF".
#include "foundation/Resources.h"

#include <functional>
#include <string>

// The printf format of an entry: "%" and its format word, lower-cased for Numeric, Calc and
// Coord3 entries (and sliders), as written for Column and Coord2 entries.
std::string fieldFormat(const ResourceNode& entry);
// "%" and the format word lower-cased.
std::string lowerCaseFormat(const std::string& formatWord);

// The value written with a printf format for one number (floating or integer conversion).
std::string formatNumber(const std::string& format, double value);
// A written number without the sign of a negative zero: "-0.00" becomes "0.00", and a padded
// "   -0.0" keeps its width ("    0.0"). Other texts come back as they are.
std::string withoutNegativeZero(std::string text);
// The value rounded by a format: written with it and read back.
double roundByFormat(const std::string& format, double value);

// 1 when the value lies outside the entry's valid range (an error box was shown), else 0.
// Calc entries are not checked; entries other than Numeric and Column answer 0.
int checkFieldRange(double value, const ResourceNode& entry);
// A cell of a grid against a Column entry; row as given, column counted from 0.
int checkGridCellRange(double value, const ResourceNode& entry, int row, int column);
// checkGridCellRange made ready once for the cells of one column: the limits are converted and
// rounded once, and texts are written only for a message (a table of ten thousand rows).
class GridCellRangeCheck {
public:
    explicit GridCellRangeCheck(const ResourceNode& entry);
    int check(double value, int row, int column) const;

private:
    const ResourceNode& entry_;
    bool checked_ = false;
    std::string format_, unit_;
    double typicalMin_ = 0, typicalMax_ = 0, validMin_ = 0, validMax_ = 0;
    std::string typicalMinText_, typicalMaxText_, validMinText_, validMaxText_;
};
// One component (0 x, 1 y, 2 z) of a Coord2 or Coord3 entry.
int checkCoordRange(double value, const ResourceNode& entry, int component);

// The limits of one component (0 for entries without components) of an entry's valid or typical
// range as the range messages show them: written with the field's format without its padding,
// in display units (programUnits: in the entry's program units); low or high empty where the
// range has no such limit, unit empty for a quantity without unit.
struct FieldRangeText {
    std::string low, high, unit;
};
FieldRangeText fieldRangeText(const ResourceNode& entry, int component, bool valid, bool programUnits = false);

// 10 to the number of decimals of the entry's format (the digit before its final letter).
int sliderScaleForField(const ResourceNode& entry);
int sliderScaleForFormat(const std::string& formatWord);

// A slider's integer range and position for a field: the valid range and the value, rounded
// by the format, times the scale, each truncated toward zero and held inside the int range
// (a "no limit" bound would overflow it).
struct FieldSliderRange {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int scale = 1;
};
FieldSliderRange fieldSliderRange(const ResourceNode& entry, double value);
// A scaled value truncated toward zero and held inside the int range.
int clampToInt(double value);

// Rows of a table read through its cell texts (row 0 holds the headings).
using GridCellText = std::function<std::string(int row, int column)>;
bool isGridRowBlank(const GridCellText& cell, int row, int columnCount);
bool isGridRowBlankInRange(const GridCellText& cell, int row, int firstColumn, int endColumn);
bool isGridRowFilled(const GridCellText& cell, int row, int columnCount);
bool isGridRowFilledInRange(const GridCellText& cell, int row, int firstColumn, int endColumn);
// The first row from 1 that is neither blank nor filled; the row count when there is none.
int firstIncompleteGridRow(const GridCellText& cell, int rowCount, int columnCount);
int firstIncompleteGridRowInRange(const GridCellText& cell, int rowCount, int firstColumn, int endColumn);
int hasIncompleteGridRow(const GridCellText& cell, int rowCount, int columnCount);
int hasIncompleteGridRowInRange(const GridCellText& cell, int rowCount, int firstColumn, int endColumn);
