/*
 * Holds the arithmetic behind a crush stiffness dialog: free functions without shared state that
 * work on a caller's record or coefficient set. deriveThreeDimensionalSet fills in a missing 3-D
 * set, coefficientsOf copies one set out for editing, and storeCoefficients writes it back.
 * crushSamples and crushForce together give the points of the force curve.
 */
#include "editors/vehicle/CrushStiffnessRules.h"

#include "foundation/Configuration.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultConversionHeight = 30;
constexpr float kDefaultCrush = 60;

}  // namespace

CrushStiffnessView storedCrushStiffnessView(const Configuration* configuration)
{
    return configuration && configuration->stiffnessViewChoice == 1 ? CrushStiffnessView::ThreeDimensional
                                                                      : CrushStiffnessView::TwoDimensional;
}

// A positive conversion height marks the set as present, so a second call changes nothing and
// returns false. A 2-D kv of 60 becomes 60 / 30 = 2.
bool deriveThreeDimensionalSet(VeCrushStiffness& record)
{
    if (record.convHeight() > 0)
        return false;
    record.convHeight() = kDefaultConversionHeight;
    record.c3d() = 0;
    record.d3d() = 0;
    record.satCrush() = kDefaultCrush;
    record.maxCrush() = kDefaultCrush;
    record.kv3d() = record.kv / kDefaultConversionHeight;
    record.a3d() = record.a / kDefaultConversionHeight;
    record.b3d() = record.b / kDefaultConversionHeight;
    return true;
}

// C, D, saturation and maximum come from the 3-D set in both views; storeCoefficients does not
// write them back in the 2-D view.
CrushCoefficients coefficientsOf(const VeCrushStiffness& record, CrushStiffnessView view)
{
    CrushCoefficients values;
    const bool three = view == CrushStiffnessView::ThreeDimensional;
    values.kv = three ? record.kv3d() : record.kv;
    values.a = three ? record.a3d() : record.a;
    values.b = three ? record.b3d() : record.b;
    values.c = record.c3d();
    values.d = record.d3d();
    values.saturation = record.satCrush();
    values.maximum = record.maxCrush();
    return values;
}

void storeCoefficients(const CrushCoefficients& values, CrushStiffnessView view, float conversionHeight,
                       VeCrushStiffness& record)
{
    if (view == CrushStiffnessView::TwoDimensional) {
        record.kv = values.kv;
        record.a = values.a;
        record.b = values.b;
        return;
    }
    record.convHeight() = conversionHeight;
    record.kv3d() = values.kv;
    record.a3d() = values.a;
    record.b3d() = values.b;
    record.c3d() = values.c;
    record.d3d() = values.d;
    record.satCrush() = values.saturation;
    record.maxCrush() = values.maximum;
}

bool rescaleForConversionHeight(float oldHeight, float newHeight, CrushCoefficients& values)
{
    // The negated comparisons also refuse NaN, which a plain <= 0 test would let through.
    if (!(newHeight > 0) || !(oldHeight > 0) || !std::isfinite(newHeight))
        return false;
    // Going from height 30 to 15 gives a ratio of 2, so each coefficient doubles and its product
    // with the height stays the same.
    const float ratio = oldHeight / newHeight;
    for (float* value : {&values.kv, &values.a, &values.b, &values.c, &values.d})
        *value *= ratio;
    return true;
}

std::vector<float> crushSamples(float maximumCrush)
{
    const float m = std::isfinite(maximumCrush) ? maximumCrush : 0.0f;
    // The whole inches of the maximum, held to what the sample count allows.
    const double whole = std::trunc(std::min<double>(m, kMaxCrushSamples));
    // The cap on whole keeps the cast within int range for huge maxima. A maximum of 5.9 gives 6
    // samples, 6 gives 8, and 199 would give 201 but is held to 200.
    int count = whole > 5 ? static_cast<int>(whole) + 2 : 6;
    count = std::min(count, kMaxCrushSamples);
    std::vector<float> samples(static_cast<size_t>(count));
    const float step = m / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = static_cast<float>(i) * step;
    // Rounding in the multiplication could miss the maximum slightly, so the end is set exactly.
    samples.back() = m;
    return samples;
}

float crushForce(const CrushCoefficients& values, float crush)
{
    // Beyond saturation the force stays flat: with A = 100, B = 10, C = D = 0 and saturation 60, a
    // crush of 70 gives 700, the same as 60.
    const float x = crush < values.saturation ? crush : values.saturation;
    return values.a + values.b * x + values.c * x * x + values.d * x * x * x;
}
