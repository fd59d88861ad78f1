/*
 * Supplies defaults for a combined material, moves one to and from its file, and samples its force
 * curve for drawing. Saving and opening both work through a temporary copy, so a failure never
 * leaves the caller's material half changed. The graph function is independent of the material
 * record: it takes plain numbers and returns points.
 */
#include "events/setup/CombinedMaterialRules.h"

#include "model/MaterialFile.h"

#include <algorithm>
#include <cmath>

namespace contacts {

const std::array<const char*, kCombinedFieldCount>& combinedMaterialKeys()
{
    static const std::array<const char*, kCombinedFieldCount> keys {
        "ComMaterialConst", "ComMaterialStiff1",   "ComMaterialStiff2",  "ComMaterialStiff3",
        "ComMaterialDamp",  "ComMaterialFriction", "ComMaterialForceMax", "ComMaterialDeflMax",
        "ComMaterialUnload", "ComMaterialPenetrnMax", "ComMaterialEdgeConst"};
    return keys;
}

const std::array<float, kCombinedFieldCount>& combinedMaterialNewValues()
{
    static const std::array<float, kCombinedFieldCount> values {0.0f,  491.4f, -18.0f, -3.4f, 0.55f, 0.5f,
                                                                1580.0f, 5.0f, 370.0f, 4.0f, 0.5f};
    return values;
}

void applyCombinedNew(MaterialProperties& material)
{
    material.setName("Default Combined Material");
    const auto& values = combinedMaterialNewValues();
    std::copy(values.begin(), values.end(), material.value);
}

bool combinedNameFits(const std::string& name)
{
    return name.size() <= MaterialProperties::kNameLimit;
}

std::string saveCombinedMaterial(const MaterialProperties& working, const std::string& name,
                                 const std::string& path)
{
    if (!combinedNameFits(name))
        return "ErNameTooLong";
    MaterialProperties saved(working);
    saved.setName(name);
    return MaterialFile::writeCombinedFile(saved, path) ? "" : "ErMatFileWriteFailed";
}

bool openCombinedMaterial(MaterialProperties& working, const std::string& path, std::string& errorText)
{
    char text[1024] = {};
    // Starts as a copy of working, so values the reader does not set keep their present ones.
    MaterialProperties read(working);
    if (!MaterialFile::readCombinedFile(read, path, text, sizeof text)) {
        errorText = text;
        return false;
    }
    working = read;
    errorText.clear();
    return true;
}

ForceDeflection forceDeflection(const std::array<double, 4>& c, double forceMax, double deflectionMax,
                                double unloadSlope)
{
    ForceDeflection graph;
    const double d = deflectionMax;
    // An infinite D would already make the first x 0 * inf, which is not a number, so no sampling
    // is tried.
    if (!std::isfinite(d))
        return graph;
    auto force = [&](double x) { return std::min(c[0] + x * (c[1] + x * (c[2] + x * c[3])), forceMax); };
    int count = 6;
    double step = d / 5;
    const double n = std::trunc(d);
    // D = 12.5 gives n = 12: 14 points with a step of 12.5 / 13, the last at 12.5. D = 300 would
    // need 302 points, so it gets 200 with a step of 300 / 199.
    if (n > 5) {
        // n + 2 points at step D / (D + 1 truncated); at most 200.
        if (n + 2 <= kMaxForceDeflectionPoints) {
            count = static_cast<int>(n) + 2;
            step = d / std::trunc(d + 1);
        } else {
            count = kMaxForceDeflectionPoints;
            step = d / (kMaxForceDeflectionPoints - 1);
        }
    }
    graph.loading.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double x = i * step;
        graph.loading.push_back({x, force(x)});
    }
    const double fEnd = graph.loading.back().y;
    if (unloadSlope == 0 || !std::isfinite(unloadSlope)) {
        graph.badUnloadSlope = true;
        return graph;
    }
    // The line of slope U through (D, Fend) is followed back to zero force. With c = 0, 491.4,
    // -18, -3.4, a cap of 1580 and D = 5, the cubic gives 1582, capped to 1580; U = 370 then
    // yields x0 = 5 - 4.27 = 0.73. U = 200 yields -2.9, which sets badUnloadSlope though the line
    // is still returned.
    const double x0 = d - fEnd / unloadSlope;
    graph.hasUnloading = true;
    graph.unloadStart = {x0, 0};
    graph.unloadEnd = {d, fEnd};
    graph.badUnloadSlope = x0 < 0;
    return graph;
}

}  // namespace contacts
