#include "editors/human/HumanMaterialCurve.h"

#include "model/MaterialCurve.h"

#include <cmath>

namespace {

double lawAt(const HumanMaterialValues& v, double x)
{
    return double(v.constant) + double(v.k1) * x + double(v.k2) * x * x + double(v.k3) * x * x * x;
}

// Where the force of the law stops rising: the larger root of k1 + 2 k2 x + 3 k3 x^2 for a
// falling cubic, the vertex of a falling parabola; none when the force grows without end.
bool turningPoint(const HumanMaterialValues& v, double& x)
{
    const double k1 = v.k1, k2 = v.k2, k3 = v.k3;
    if (k3 == 0) {
        if (k2 >= 0)
            return false;
        x = -k1 / (2 * k2);
        return true;
    }
    if (k3 > 0)
        return false;
    const double discriminant = 4 * k2 * k2 - 12 * k3 * k1;
    if (discriminant < 0) {
        // The slope is negative everywhere: the force is highest at the start.
        x = 0;
        return true;
    }
    const double root = std::sqrt(discriminant);
    const double a = (-2 * k2 + root) / (6 * k3);
    const double b = (-2 * k2 - root) / (6 * k3);
    x = a > b ? a : b;
    return true;
}

float unloadStartOf(float maxDeflection, float lastForce, float slope)
{
    return -(lastForce - slope * maxDeflection) / slope;
}

}  // namespace

const float kHumanMaterialNewValues[10] = {0, 982.8f, -18, -3.4f, 0.55f, 0.5f, 1580, 2.5f, 740, 4};

int humanMaterialPointCount(float maxDeflection)
{
    if (!(maxDeflection >= 0) || !std::isfinite(maxDeflection))
        return 6;
    const double whole = std::trunc(double(maxDeflection));
    // Beyond ten million points the curve gains nothing on a screen.
    if (whole > 1.0e7)
        return 10000002;
    return whole <= 5 ? 6 : int(whole) + 2;
}

HumanMaterialCurve humanMaterialCurve(const HumanMaterialValues& values, float fallbackSlope)
{
    HumanMaterialCurve curve;
    computeHumanMaterialCurve(values, fallbackSlope, curve);
    return curve;
}

void computeHumanMaterialCurve(const HumanMaterialValues& values, float fallbackSlope, HumanMaterialCurve& curve)
{
    double x = 0;
    curve.hasPeak = turningPoint(values, x);
    curve.peakDeflection = curve.hasPeak ? x : 0;
    curve.peakForce = curve.hasPeak ? lawAt(values, x) : 0;
    curve.maxForceUnreached = curve.hasPeak && double(values.maxForce) > curve.peakForce;
    const int n = humanMaterialPointCount(values.maxDeflection);
    const float step = values.maxDeflection / float(n - 1);
    // The storage of an earlier curve is used again.
    curve.x.resize(size_t(n));
    curve.force.resize(size_t(n));
    float* xs = curve.x.data();
    float* fs = curve.force.data();
    for (int i = 0; i < n; ++i) {
        // The last point lies at the maximum deflection itself.
        const float at = i == n - 1 ? values.maxDeflection : float(i) * step;
        const float f = materialLoadingForce(values.constant, values.k1, values.k2, values.k3, at);
        xs[i] = at;
        fs[i] = f < values.maxForce ? f : values.maxForce;
    }
    curve.lastForce = fs[n - 1];
    curve.unloadSlope = values.unloadSlope;
    curve.unloadStart = unloadStartOf(values.maxDeflection, curve.lastForce, values.unloadSlope);
    curve.slopeRefused = !(curve.unloadStart >= 0);
    if (curve.slopeRefused) {
        curve.unloadSlope = fallbackSlope;
        curve.unloadStart = unloadStartOf(values.maxDeflection, curve.lastForce, fallbackSlope);
    }
}
