/*
 * Reads the mesh in one pass, keeping a single file-wide vertex list while faces and lines go to
 * the last group builder. Each corner is resolved against the vertices read so far, then
 * renumbered by that builder, which copies the point into its group on first use. A group or
 * object line opens the next builder, and groups that gained no face or line are dropped at the
 * end.
 */
#include "methods/converters/ObjReader.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

// The vertex index of one face corner ("7", "7/2", "7//3", "-1"), 0-based, or -1 when it
// names no vertex read so far.
int cornerIndex(const std::string& word, size_t vertexCount)
{
    std::string first = word.substr(0, word.find('/'));
    if (first.empty())
        return -1;
    char* end = nullptr;
    long value = std::strtol(first.c_str(), &end, 10);
    // Trailing characters ("7a") and 0 are refused, as OBJ numbering starts at 1.
    if (*end != '\0' || value == 0)
        return -1;
    // Negative numbers count back from the newest vertex: with 8 vertices read, "8" and "-1" both
    // give 7, while "-9" gives -1 and is refused below.
    long index = value > 0 ? value - 1 : static_cast<long>(vertexCount) + value;
    if (index < 0 || static_cast<size_t>(index) >= vertexCount)
        return -1;
    return static_cast<int>(index);
}

struct GroupBuilder {
    ConverterGroup group;
    std::map<int, int> localIndex;  // global vertex index -> index in group.points

    // Needs a valid global index. If a group's first face uses 4, 5, 6 they become 0, 1, 2; a
    // later face 6, 5, 9 becomes 2, 1, 3.
    int use(int global, const std::vector<std::array<double, 3>>& vertices)
    {
        auto found = localIndex.find(global);
        if (found != localIndex.end())
            return found->second;
        int local = static_cast<int>(group.points.size());
        group.points.push_back(vertices[static_cast<size_t>(global)]);
        localIndex.emplace(global, local);
        return local;
    }
};

}  // namespace

ObjReadResult readObj(std::istream& in)
{
    ObjReadResult result;
    std::vector<std::array<double, 3>> vertices;
    // One builder exists from the start, so back() is valid and faces ahead of any group line have
    // a home.
    std::vector<GroupBuilder> builders(1);
    builders.back().group.name = "default";

    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        if (keyword == "v") {
            std::array<double, 3> p{};
            if (!(words >> p[0] >> p[1] >> p[2]) || !isSceneCoordinate(p[0]) || !isSceneCoordinate(p[1]) ||
                !isSceneCoordinate(p[2])) {
                // A vertex that cannot be read still takes its number, so later indices stay right.
                p = {0.0, 0.0, 0.0};
                ++result.skippedElements;
            }
            vertices.push_back(p);
        } else if (keyword == "f" || keyword == "l") {
            std::vector<int> globals;
            std::string word;
            bool bad = false;
            while (words >> word) {
                int index = cornerIndex(word, vertices.size());
                if (index < 0)
                    bad = true;
                globals.push_back(index);
            }
            size_t least = keyword == "f" ? 3 : 2;
            // Rejecting before any use() call keeps a skipped face from leaving points in the
            // group.
            if (bad || globals.size() < least) {
                ++result.skippedElements;
                continue;
            }
            GroupBuilder& builder = builders.back();
            std::vector<int> locals;
            for (int global : globals)
                locals.push_back(builder.use(global, vertices));
            (keyword == "f" ? builder.group.faces : builder.group.lines).push_back(locals);
        } else if (keyword == "g" || keyword == "o") {
            std::string name;
            // Takes the rest of the line, so a name with spaces stays whole.
            std::getline(words >> std::ws, name);
            while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
                name.pop_back();
            // A builder still without faces or lines is only renamed: "o Car" directly followed by
            // "g Door" gives one group, "Door".
            if (builders.back().group.empty())
                builders.back().group.name = name;
            else {
                builders.emplace_back();
                builders.back().group.name = name;
            }
        }
    }
    for (GroupBuilder& builder : builders)
        if (!builder.group.empty())
            result.groups.push_back(std::move(builder.group));
    return result;
}
