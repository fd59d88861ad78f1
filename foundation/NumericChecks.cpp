#include "foundation/NumericChecks.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The conversion letter of a one-number printf format.
char conversionLetter(const std::string& format)
{
    for (auto it = format.rbegin(); it != format.rend(); ++it)
        if (std::isalpha(static_cast<unsigned char>(*it)))
            return *it;
    return 0;
}

std::string leftTrimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

struct Rounded {
    std::string text;
    double value;
};

Rounded rounded(const std::string& format, double value)
{
    std::string text = formatNumber(format, value);
    return {text, std::strtod(text.c_str(), nullptr)};
}

// A number as a message shows it: the format's padding dropped, the display unit after it.
std::string shown(const std::string& formatted, const std::string& unit)
{
    std::string text = leftTrimmed(formatted);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return unit.empty() ? text : text + " " + unit;
}

// The display unit of an entry for messages; empty for a quantity without unit.
std::string messageUnit(const ResourceNode& entry)
{
    const std::optional<std::string> unit = entry.hasUnit() ? entry.unitName() : std::nullopt;
    return unit && *unit != "*" ? *unit : std::string();
}

// A limit the language table gives as "*" (none): it is held as the largest float, which no
// message prints.
bool unbounded(double limit)
{
    return !(std::fabs(limit) < static_cast<double>(kNoLimitMax));
}

// The text of a limit as a message shows it; empty for a range without that limit.
std::string limitText(const std::string& format, double limit)
{
    return unbounded(limit) ? std::string() : formatNumber(format, limit);
}

// The value and the range as the boxes show them; an empty limit text stands for no limit.
struct RangeText {
    std::string subject, minText, maxText, valueText, unit;
};

// "min = 0.000 in , max = 10.000 in", or with "no lower limit" / "no upper limit" in place of a
// limit the range does not have.
std::string rangeLimits(const RangeText& r)
{
    const std::string low = r.minText.empty() ? "no lower limit" : "min = " + shown(r.minText, r.unit);
    const std::string high = r.maxText.empty() ? "no upper limit" : "max = " + shown(r.maxText, r.unit);
    return low + " , " + high;
}

void showRangeError(const RangeText& r)
{
    showMessage("Error : " + r.subject + " is out of range\n\n(Valid Range : " + rangeLimits(r) +
                    ")\n\nValue entered : " + shown(r.valueText, r.unit),
                MsgButtons::Ok, MsgIcon::Error, "Error");
}

void showRangeWarning(const RangeText& r)
{
    showMessage("Warning : " + r.subject + " is out of usual range\n\n(Typical Range : " + rangeLimits(r) +
                    ")\n\nValue entered : " + shown(r.valueText, r.unit),
                MsgButtons::Ok, MsgIcon::Warning, "Warning");
}

// The check of step 3 and 4 on limits already in display units; the value as compared.
int checkLimits(double value, const std::string& format, bool roundValue, const ResourceLimits& limits,
                const std::string& subject, const std::string& unit)
{
    const Rounded typicalMin = rounded(format, limits.typicalMin);
    const Rounded typicalMax = rounded(format, limits.typicalMax);
    const Rounded validMin = rounded(format, limits.validMin);
    const Rounded validMax = rounded(format, limits.validMax);
    const Rounded typed = rounded(format, value);
    const double v = roundValue ? typed.value : value;
    if (validMin.value > v || v > validMax.value) {
        showRangeError({subject, limitText(format, limits.validMin), limitText(format, limits.validMax), typed.text,
                        unit});
        return 1;
    }
    if (typicalMin.value > v || v > typicalMax.value)
        showRangeWarning({subject, limitText(format, limits.typicalMin), limitText(format, limits.typicalMax),
                          typed.text, unit});
    return 0;
}

ResourceLimits displayLimits(const ResourceNode& entry, int component)
{
    const ResourceLimits& p = entry.limits[component];
    ResourceLimits d;
    d.typicalMin = entry.convert(p.typicalMin, 1);
    d.typicalMax = entry.convert(p.typicalMax, 1);
    d.validMin = entry.convert(p.validMin, 1);
    d.validMax = entry.convert(p.validMax, 1);
    return d;
}

// A limit in single precision: a value typed as the limit shown passes.
bool beyond(double value, float limit, bool above)
{
    const double slack = std::fabs(static_cast<double>(limit)) * 1e-6;
    return above ? value > limit + slack : value < limit - slack;
}

}  // namespace

std::string lowerCaseFormat(const std::string& formatWord)
{
    std::string result = "%";
    for (char c : formatWord)
        result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string fieldFormat(const ResourceNode& entry)
{
    if (entry.kind == ResourceKind::Column || entry.kind == ResourceKind::Coord2)
        return "%" + entry.format;
    return lowerCaseFormat(entry.format);
}

std::string formatNumber(const std::string& format, double value)
{
    switch (conversionLetter(format)) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
        // An integer field: the nearest integer, not the bits of a double.
        return formatText(format, static_cast<long long>(std::llround(std::isfinite(value) ? value : 0.0)));
    default:
        return formatText(format, value);
    }
}

std::string withoutNegativeZero(std::string text)
{
    const size_t minus = text.find_first_not_of(' ');
    if (minus == std::string::npos || text[minus] != '-')
        return text;
    const size_t last = text.find_last_not_of(' ');
    const size_t digits = minus + 1;
    if (digits > last || text.find_first_not_of("0.", digits) <= last || text.find('0', digits) > last)
        return text;
    text.erase(minus, 1);
    if (minus > 0)
        text.insert(0, 1, ' ');
    return text;
}

double roundByFormat(const std::string& format, double value)
{
    return rounded(format, value).value;
}

FieldRangeText fieldRangeText(const ResourceNode& entry, int component, bool valid, bool programUnits)
{
    FieldRangeText result;
    if (!entry.hasUnit() || component < 0 || component >= std::max(1, entry.componentCount()))
        return result;
    const ResourceLimits& p = entry.limits[component];
    const ResourceLimits limits = programUnits ? p : displayLimits(entry, component);
    if (programUnits) {
        const std::string unit = theResources() ? theResources()->programUnitName(entry.unitType) : std::string();
        result.unit = unit == "*" ? std::string() : shownUnitName(unit);
    } else {
        result.unit = messageUnit(entry);
    }
    // The formats of the messages: a Coord3 entry's valid range in exponent form.
    std::string lowFormat = fieldFormat(entry), highFormat = fieldFormat(entry);
    if (entry.kind == ResourceKind::Coord3 && valid) {
        lowFormat = "%7.2e";
        highFormat = "%7.2g";
    }
    auto text = [](const std::string& format, double limit) {
        const std::string written = limitText(format, limit);
        return written.empty() ? written : shown(written, std::string());
    };
    result.low = text(lowFormat, valid ? limits.validMin : limits.typicalMin);
    result.high = text(highFormat, valid ? limits.validMax : limits.typicalMax);
    return result;
}

int checkFieldRange(double value, const ResourceNode& entry)
{
    if (entry.kind != ResourceKind::Numeric && entry.kind != ResourceKind::Column)
        return 0;  // Calc entries are never checked; other kinds have no field range
    const std::string subject = entry.kind == ResourceKind::Column ? entry.text + entry.text2 : entry.text;
    return checkLimits(value, fieldFormat(entry), true, displayLimits(entry, 0), subject, messageUnit(entry));
}

int checkGridCellRange(double value, const ResourceNode& entry, int row, int column)
{
    return GridCellRangeCheck(entry).check(value, row, column);
}

GridCellRangeCheck::GridCellRangeCheck(const ResourceNode& entry) : entry_(entry)
{
    if (entry.kind != ResourceKind::Column)
        return;
    checked_ = true;
    format_ = "%" + entry.format;
    unit_ = messageUnit(entry);
    const ResourceLimits limits = displayLimits(entry, 0);
    const Rounded typicalMin = rounded(format_, limits.typicalMin);
    const Rounded typicalMax = rounded(format_, limits.typicalMax);
    const Rounded validMin = rounded(format_, limits.validMin);
    const Rounded validMax = rounded(format_, limits.validMax);
    typicalMin_ = typicalMin.value;
    typicalMax_ = typicalMax.value;
    validMin_ = validMin.value;
    validMax_ = validMax.value;
    typicalMinText_ = limitText(format_, limits.typicalMin);
    typicalMaxText_ = limitText(format_, limits.typicalMax);
    validMinText_ = limitText(format_, limits.validMin);
    validMaxText_ = limitText(format_, limits.validMax);
}

int GridCellRangeCheck::check(double value, int row, int column) const
{
    if (!checked_)
        return 0;
    // A cell is compared as typed, not rounded by its format.
    const bool invalid = validMin_ > value || value > validMax_;
    if (!invalid && !(typicalMin_ > value || value > typicalMax_))
        return 0;
    const std::string subject = entry_.text + " " + entry_.text2 + " " + formatText("row(%d) , ", row) +
                                formatText("col(%d)", column + 1);
    const std::string typed = formatNumber(format_, value);
    if (invalid) {
        showRangeError({subject, validMinText_, validMaxText_, typed, unit_});
        return 1;
    }
    showRangeWarning({subject, typicalMinText_, typicalMaxText_, typed, unit_});
    return 0;
}

int checkCoordRange(double value, const ResourceNode& entry, int component)
{
    if (component < 0 || component >= entry.componentCount() ||
        (entry.kind != ResourceKind::Coord2 && entry.kind != ResourceKind::Coord3))
        return 0;
    const std::string subject = entry.text + " - " + entry.componentNames[component];
    const ResourceLimits limits = displayLimits(entry, component);
    const std::string unit = messageUnit(entry);
    if (entry.kind == ResourceKind::Coord2)
        return checkLimits(value, "%" + entry.format, false, limits, subject, unit);

    // Coord3: the valid range is shown in exponent form but compared with the true limits, so a
    // value near a limit is not refused by the rounding of the display.
    const std::string format = lowerCaseFormat(entry.format);
    if (beyond(value, limits.validMin, false) || beyond(value, limits.validMax, true)) {
        showRangeError({subject, limitText("%7.2e", limits.validMin), limitText("%7.2g", limits.validMax),
                        formatNumber(format, value), unit});
        return 1;
    }
    const Rounded typicalMin = rounded(format, limits.typicalMin);
    const Rounded typicalMax = rounded(format, limits.typicalMax);
    if (typicalMin.value > value || value > typicalMax.value)
        showRangeWarning({subject, limitText(format, limits.typicalMin), limitText(format, limits.typicalMax),
                          formatNumber(format, value), unit});
    return 0;
}

int sliderScaleForFormat(const std::string& formatWord)
{
    if (formatWord.size() < 2)
        return 1;
    const char digit = formatWord[formatWord.size() - 2];
    if (!std::isdigit(static_cast<unsigned char>(digit)))
        return 1;
    int scale = 1;
    for (int i = 0; i < digit - '0'; ++i)
        scale *= 10;
    return scale;
}

int sliderScaleForField(const ResourceNode& entry)
{
    return sliderScaleForFormat(entry.format);
}

int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);  // toward zero
}

FieldSliderRange fieldSliderRange(const ResourceNode& entry, double value)
{
    FieldSliderRange range;
    if (!isNumericKind(entry.kind))
        return range;
    const std::string format = lowerCaseFormat(entry.format);
    const double validMin = roundByFormat(format, entry.convert(entry.limits[0].validMin, 1));
    const double validMax = roundByFormat(format, entry.convert(entry.limits[0].validMax, 1));
    const double v = roundByFormat(format, value);
    range.scale = sliderScaleForField(entry);
    range.minimum = clampToInt(validMin * range.scale);
    range.maximum = clampToInt(validMax * range.scale);
    range.position = clampToInt(v * range.scale);
    return range;
}

bool isGridRowBlankInRange(const GridCellText& cell, int row, int firstColumn, int endColumn)
{
    for (int c = firstColumn; c < endColumn; ++c)
        if (!leftTrimmed(cell(row, c)).empty())
            return false;
    return true;
}

bool isGridRowBlank(const GridCellText& cell, int row, int columnCount)
{
    return isGridRowBlankInRange(cell, row, 0, columnCount);
}

bool isGridRowFilledInRange(const GridCellText& cell, int row, int firstColumn, int endColumn)
{
    for (int c = firstColumn; c < endColumn; ++c)
        if (leftTrimmed(cell(row, c)).empty())
            return false;
    return true;
}

bool isGridRowFilled(const GridCellText& cell, int row, int columnCount)
{
    return isGridRowFilledInRange(cell, row, 0, columnCount);
}

int firstIncompleteGridRowInRange(const GridCellText& cell, int rowCount, int firstColumn, int endColumn)
{
    for (int r = 1; r < rowCount; ++r)
        if (!isGridRowBlankInRange(cell, r, firstColumn, endColumn) &&
            !isGridRowFilledInRange(cell, r, firstColumn, endColumn))
            return r;
    return rowCount;
}

int firstIncompleteGridRow(const GridCellText& cell, int rowCount, int columnCount)
{
    return firstIncompleteGridRowInRange(cell, rowCount, 0, columnCount);
}

int hasIncompleteGridRowInRange(const GridCellText& cell, int rowCount, int firstColumn, int endColumn)
{
    return firstIncompleteGridRowInRange(cell, rowCount, firstColumn, endColumn) < rowCount ? 1 : 0;
}

int hasIncompleteGridRow(const GridCellText& cell, int rowCount, int columnCount)
{
    return hasIncompleteGridRowInRange(cell, rowCount, 0, columnCount);
}
