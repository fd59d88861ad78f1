#pragma once
// The force-deflection law of a contact material and the curve the material dialogs draw of it:
// a cubic loading curve F(x) = C + K1 x + K2 x^2 + K3 x^3 (single precision, the powers taken in
// double and rounded) and a straight unloading line of slope U that leaves the curve at its end
// point. The vehicle and terrain material dialogs share it.
#include <vector>

// The loading law at a deflection.
float materialLoadingForce(float c, float k1, float k2, float k3, float x);

// The terrain material's curve: the deflection where the loading curve last crosses the maximum
// force upward (steps of 0.001 up to 500), eleven samples from 0 to it, and the unloading line
// from (x0, 0) to (crossing, maximum force).
struct TerrainMaterialCurve {
    bool accepted = false;
    const char* refusalKey = nullptr;  // "ErMatBadFmax" or "ErMatBadUnloadSlope" when refused
    float crossing = 0;
    float unloadStart = 0;  // x0
    float maxForce = 0;
    float x[11] = {};
    float force[11] = {};
};
TerrainMaterialCurve terrainMaterialCurve(float c, float k1, float k2, float k3, float unloadSlope, float maxForce);

// The vehicle contact material's curve: samples from 0 to the maximum deflection D (6 when D is
// below 6, else the integer part of D plus 2, at most kMostSamples with both ends kept), each
// force limited to the maximum force; the peak test (a curve that turns down, K3 < 0, at a
// positive deflection x* reaches no force above F(x*) and its start); and the unloading line
// from (x0, 0) to the last sample, refused when x0 is negative.
struct VehicleMaterialCurve {
    static constexpr int kMostSamples = 200;

    // The peak of the loading curve and whether the maximum force lies above it. Without a peak
    // at a positive deflection (K3 of 0 or more, no real root of the slope, or its greater root
    // not above 0) any maximum force passes.
    bool hasPeak = false;
    float peakDeflection = 0;  // x*
    float peakForce = 0;       // F(x*)
    bool forceRefused = false;

    std::vector<float> x, force;
    float endForce = 0;     // Fe, the last sample's force
    float unloadStart = 0;  // x0 = D - Fe / U
    bool unloadRefused = false;
};

// How many samples the curve takes of a maximum deflection, and their step.
int vehicleMaterialSampleCount(float maxDeflection);
float vehicleMaterialSampleStep(float maxDeflection);
// The peak test alone: true when the maximum force can be reached (no peak, or at most F(x*) or
// the curve's start).
bool vehicleMaterialForceReachable(float c, float k1, float k2, float k3, float maxForce, float* peakX = nullptr,
                                   float* peakF = nullptr, bool* hasPeak = nullptr);
// The whole curve of the values (display units of one system).
VehicleMaterialCurve vehicleMaterialCurve(float c, float k1, float k2, float k3, double maxForce, float maxDeflection,
                                          double unloadSlope);
