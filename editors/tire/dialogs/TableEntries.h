#pragma once
// The language entries the tire table dialogs read: an entry by key, its display unit and a
// graph axis title with that unit.
#include "foundation/Resources.h"

#include <string>

inline const ResourceNode* tableEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// The entry's display unit; "" for plain numbers ("*") and without the entry.
inline std::string tableUnit(const std::string& key)
{
    const ResourceNode* entry = tableEntry(key);
    const std::string unit = entry ? entry->unitName().value_or(std::string()) : std::string();
    return unit == "*" ? std::string() : unit;
}

// "text(unit)", or the text alone for plain numbers.
inline std::string axisTitle(const std::string& text, const std::string& unit)
{
    return unit.empty() ? text : text + "(" + unit + ")";
}
