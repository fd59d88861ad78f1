#pragma once
// The rules of a combined contact material that need no window: its eleven shown values and their
// language entries, the values of New, the name check, and the force-deflection graph (loading
// curve capped at the maximum force, and the unloading line back to zero force).
#include "model/records/MaterialProperties.h"

#include <array>
#include <string>
#include <vector>

namespace contacts {

constexpr int kCombinedFieldCount = 11;
constexpr int kMaxForceDeflectionPoints = 200;

// The language entries of values 0 .. 10, in the order of the range checks.
const std::array<const char*, kCombinedFieldCount>& combinedMaterialKeys();
// Values 0 .. 10 of New.
const std::array<float, kCombinedFieldCount>& combinedMaterialNewValues();
// New: the default name and the New values; value 11 is kept.
void applyCombinedNew(MaterialProperties& material);
// A name the 32-byte field holds with its terminator (at most 30 characters).
bool combinedNameFits(const std::string& name);

// Save As: the name field must fit the record (no file is written otherwise); the values are the
// working copy's. The result names the message to show: "" on success, "ErNameTooLong", or
// "ErMatFileWriteFailed" when the file could not be written.
std::string saveCombinedMaterial(const MaterialProperties& working, const std::string& name,
                                 const std::string& path);
// Open: reads the file into the working copy; on failure the copy is unchanged and the reader's
// text is given back.
bool openCombinedMaterial(MaterialProperties& working, const std::string& path, std::string& errorText);

struct GraphPoint {
    double x = 0;
    double y = 0;
};

struct ForceDeflection {
    std::vector<GraphPoint> loading;
    bool hasUnloading = false;  // false for an unloading slope of 0
    GraphPoint unloadStart;     // (x0, 0)
    GraphPoint unloadEnd;       // (D, Fend)
    // The unloading line meets zero force below deflection 0, or the slope is 0.
    bool badUnloadSlope = false;
};

// The graph for the display values c0..c3 (force constant, stiffness coefficients), the maximum
// force, the maximum deflection D and the unloading slope U. Up to a deflection of 5 the curve has
// 6 points, beyond n + 2 for n = D truncated, at most 200; they run from 0 to D. A deflection that
// is not a finite number gives no points and no line.
ForceDeflection forceDeflection(const std::array<double, 4>& c, double forceMax, double deflectionMax,
                                double unloadSlope);

}  // namespace contacts
