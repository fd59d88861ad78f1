#include "foundation/HelpPageUnits.h"

#include "foundation/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> splitMark(const std::string& mark)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = mark.find(':', start);
        parts.push_back(mark.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

std::string withUnit(const std::string& number, const std::string& unit)
{
    return unit.empty() ? number : number + " " + unit;
}

}  // namespace

std::string helpRangeText(const FieldRangeText& range)
{
    if (!range.low.empty() && !range.high.empty())
        return withUnit(range.low + " to " + range.high, range.unit);
    if (!range.low.empty())
        return "at least " + withUnit(range.low, range.unit);
    if (!range.high.empty())
        return "at most " + withUnit(range.high, range.unit);
    return "any value";
}

std::string helpQuantityText(const std::string& mark)
{
    const Resources* table = theResources();
    if (!table)
        return std::string();
    const std::vector<std::string> parts = splitMark(mark);
    if (parts.size() == 2 && parts[0] == "unittype") {
        const int type = table->unitTypeIndex(parts[1]);
        const std::string unit = type >= 0 ? shownUnitName(table->displayUnitName(type)) : std::string();
        return unit == "*" ? std::string() : unit;
    }
    if (parts.size() < 2)
        return std::string();
    const ResourceNode* entry = table->findNode(parts[1]);
    if (!entry || !entry->hasUnit())
        return std::string();
    if (parts[0] == "unit" && parts.size() == 2) {
        const std::optional<std::string> unit = entry->unitName();
        return unit && *unit != "*" ? *unit : std::string();
    }
    if ((parts[0] == "valid" || parts[0] == "typical") && parts.size() == 3) {
        const int component = std::atoi(parts[2].c_str());
        if (component < 0 || component >= std::max(1, entry->componentCount()))
            return std::string();
        return helpRangeText(fieldRangeText(*entry, component, parts[0] == "valid"));
    }
    return std::string();
}

std::string helpPageInDisplayUnits(const std::string& html)
{
    static const std::string open = "<span class=\"q\" data-q=\"";
    static const std::string close = "</span>";
    std::string result;
    result.reserve(html.size());
    size_t at = 0;
    for (;;) {
        const size_t mark = html.find(open, at);
        if (mark == std::string::npos)
            break;
        const size_t markEnd = html.find("\">", mark + open.size());
        const size_t end = markEnd == std::string::npos ? std::string::npos : html.find(close, markEnd);
        if (end == std::string::npos)
            break;
        const std::string text = helpQuantityText(html.substr(mark + open.size(), markEnd - mark - open.size()));
        result.append(html, at, mark - at);
        if (text.empty())
            result.append(html, mark, end + close.size() - mark);
        else
            result += "<span class=\"q\">" + text + close;
        at = end + close.size();
    }
    result.append(html, at, std::string::npos);
    return result;
}
