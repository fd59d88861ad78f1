/*
 * Writes groups of points and index lists as ASCII Inventor text, and holds the coordinate and
 * name checks that go with it. writeInventorText cleans each group name through sceneSafeName
 * itself, but it writes coordinates and indices as they come. Callers therefore have to check the
 * coordinates before they hand the groups over.
 */
#include "methods/converters/InventorTextWriter.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>

bool isSceneCoordinate(double value)
{
    // The limit is single precision: 1e39 is finite as a double but is refused, FLT_MAX being
    // about 3.4e38.
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

bool groupsHaveSceneCoordinates(const std::vector<ConverterGroup>& groups)
{
    for (const ConverterGroup& group : groups)
        for (const auto& p : group.points)
            if (!isSceneCoordinate(p[0]) || !isSceneCoordinate(p[1]) || !isSceneCoordinate(p[2]))
                return false;
    return true;
}

std::string sceneSafeName(const std::string& name)
{
    std::string safe;
    // Works byte by byte, so "2nd floor" becomes "_2nd_floor", and different names such as "a b"
    // and "a-b" can end up equal. The unsigned type keeps bytes above 127 valid for isalnum.
    for (unsigned char c : name)
        safe += (std::isalnum(c) || c == '_') ? static_cast<char>(c) : '_';
    if (!safe.empty() && std::isdigit(static_cast<unsigned char>(safe[0])))
        safe.insert(safe.begin(), '_');
    return safe;
}

namespace {

std::string number(double value)
{
    char buffer[40];
    // Nine significant digits are enough to bring back any single-precision value exactly.
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

void writeIndexLists(std::ostream& out, const std::vector<std::vector<int>>& lists)
{
    out << "      coordIndex [\n";
    for (const auto& list : lists) {
        out << "        ";
        for (int index : list)
            out << index << ", ";
        // -1 closes each face or line, so 0, 1, 2 is written as "0, 1, 2, -1,".
        out << "-1,\n";
    }
    out << "      ]\n";
}

}  // namespace

void writeInventorText(std::ostream& out, const std::vector<ConverterGroup>& groups)
{
    out << "#Inventor V2.1 ascii\n\nSeparator {\n";
    for (const ConverterGroup& group : groups) {
        if (group.empty())
            continue;
        std::string name = sceneSafeName(group.name);
        out << "  " << (name.empty() ? std::string() : "DEF " + name + " ") << "Separator {\n";
        out << "    Coordinate3 {\n      point [\n";
        for (const auto& p : group.points)
            out << "        " << number(p[0]) << ' ' << number(p[1]) << ' ' << number(p[2]) << ",\n";
        out << "      ]\n    }\n";
        if (!group.faces.empty()) {
            out << "    IndexedFaceSet {\n";
            writeIndexLists(out, group.faces);
            out << "    }\n";
        }
        if (!group.lines.empty()) {
            out << "    IndexedLineSet {\n";
            writeIndexLists(out, group.lines);
            out << "    }\n";
        }
        out << "  }\n";
    }
    out << "}\n";
}
