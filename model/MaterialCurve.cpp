#include "model/MaterialCurve.h"

#include <algorithm>
#include <cmath>

float materialLoadingForce(float c, float k1, float k2, float k3, float x)
{
    const double xd = x;
    const float x2 = static_cast<float>(xd * xd);
    const float x3 = static_cast<float>(xd * xd * xd);
    return c + k1 * x + k2 * x2 + k3 * x3;
}

TerrainMaterialCurve terrainMaterialCurve(float c, float k1, float k2, float k3, float unloadSlope, float maxForce)
{
    TerrainMaterialCurve curve;
    curve.maxForce = maxForce;
    curve.refusalKey = "ErMatBadFmax";
    if (c > maxForce)
        return curve;
    // The last upward crossing of the maximum force wins; x accumulates in single precision.
    float x = 0;
    float previous = materialLoadingForce(c, k1, k2, k3, 0);
    float crossing = -1;
    while (x < 500.0f) {
        x += 0.001f;
        const float f = materialLoadingForce(c, k1, k2, k3, x);
        if (previous < maxForce && f > maxForce)
            crossing = x;
        previous = f;
    }
    if (crossing < 0)
        return curve;
    float sample = 0;
    for (int i = 0; i < 11; ++i) {
        curve.x[i] = sample;
        curve.force[i] = materialLoadingForce(c, k1, k2, k3, sample);
        sample += crossing / 10.0f;
    }
    curve.crossing = crossing;
    // An unloading slope of 0 (or one that ends the line left of zero) gives no line to draw.
    const float x0 = unloadSlope != 0 ? crossing - maxForce / unloadSlope : -1.0f;
    curve.unloadStart = x0;
    if (!(x0 >= 0)) {
        curve.refusalKey = "ErMatBadUnloadSlope";
        return curve;
    }
    curve.accepted = true;
    curve.refusalKey = nullptr;
    return curve;
}

int vehicleMaterialSampleCount(float maxDeflection)
{
    // A huge or non-finite deflection takes the most samples rather than a count it cannot hold.
    if (!(maxDeflection < float(VehicleMaterialCurve::kMostSamples)))
        return maxDeflection < 6.0f ? 6 : VehicleMaterialCurve::kMostSamples;
    const int whole = static_cast<int>(maxDeflection);
    if (whole <= 5)
        return 6;
    return std::min(whole + 2, int(VehicleMaterialCurve::kMostSamples));
}

float vehicleMaterialSampleStep(float maxDeflection)
{
    // Below 6 the six samples are D / 5 apart; above, one more than the whole part of D.
    const int count = vehicleMaterialSampleCount(maxDeflection);
    return maxDeflection / static_cast<float>(count - 1);
}

bool vehicleMaterialForceReachable(float c, float k1, float k2, float k3, float maxForce, float* peakX, float* peakF,
                                   bool* hasPeak)
{
    if (hasPeak)
        *hasPeak = false;
    // Only a maximum of the loading curve at a positive deflection can leave a force out of
    // reach, and the cubic has one only when it turns down (K3 < 0): with K3 > 0 it grows
    // without bound, the greater root of its slope being a minimum.
    if (!(k3 < 0))
        return true;
    const float b = 2.0f * k2 / (3.0f * k3);
    const float q = k1 / (3.0f * k3);
    const float discriminant = b * b - 4.0f * q;
    if (!(discriminant >= 0) || !std::isfinite(discriminant))
        return true;
    const float r = std::sqrt(discriminant);
    const float x = (r - b) / 2.0f;
    if (!(x > 0))
        return true;
    const float f = materialLoadingForce(c, k1, k2, k3, x);
    if (hasPeak)
        *hasPeak = true;
    if (peakX)
        *peakX = x;
    if (peakF)
        *peakF = f;
    // A force at or below the curve's start is reached at once.
    return !(maxForce > f) || !(maxForce > c);
}

VehicleMaterialCurve vehicleMaterialCurve(float c, float k1, float k2, float k3, double maxForce, float maxDeflection,
                                          double unloadSlope)
{
    VehicleMaterialCurve curve;
    float px = 0, pf = 0;
    curve.forceRefused =
        !vehicleMaterialForceReachable(c, k1, k2, k3, static_cast<float>(maxForce), &px, &pf, &curve.hasPeak);
    curve.peakDeflection = px;
    curve.peakForce = pf;

    const int count = vehicleMaterialSampleCount(maxDeflection);
    const float step = vehicleMaterialSampleStep(maxDeflection);
    curve.x.resize(size_t(count));
    curve.force.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        // The last sample lies exactly at D.
        const float x = i + 1 == count ? maxDeflection : static_cast<float>(i) * step;
        const float f = materialLoadingForce(c, k1, k2, k3, x);
        curve.x[size_t(i)] = x;
        curve.force[size_t(i)] = f < maxForce ? f : static_cast<float>(maxForce);
    }
    curve.endForce = curve.force.back();
    if (unloadSlope != 0)
        curve.unloadStart = static_cast<float>(maxDeflection - curve.endForce / unloadSlope);
    else
        curve.unloadStart = curve.endForce == 0 ? maxDeflection : -1.0f;
    curve.unloadRefused = curve.unloadStart < 0 || !std::isfinite(curve.unloadStart);
    return curve;
}
