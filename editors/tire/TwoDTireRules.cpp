/*
 * Reduces a tire's tables to eight single values and writes such values back. Reading and storing
 * both choose the row with twoDLoadIndex, so the values return to the cells they came from. That
 * holds while the number of loads stays the same in between.
 */
#include "editors/tire/TwoDTireRules.h"

#include <cmath>

namespace {

int speedCount(const VeTireFrictionData& friction)
{
    return friction.numSpeeds < 1 ? 1 : (friction.numSpeeds > 3 ? 3 : friction.numSpeeds);
}

}  // namespace

int twoDLoadIndex(const VeTireFrictionData& friction)
{
    const int loads = friction.numLoads < 1 ? 1 : (friction.numLoads > 3 ? 3 : friction.numLoads);
    // The cast cuts off the fraction: 1, 2 and 3 loads give 0, 0.5 and 1, so rows 0, 0 and 1.
    return static_cast<int>(static_cast<float>(loads) * 0.5f - 0.5f);
}

float shownVelocityDependence(const VeTireFrictionData& friction, int loadIndex)
{
    const int last = speedCount(friction) - 1;
    const float d = friction.speeds[last] - friction.speeds[0];
    // The negated test also gives 0 for a difference that is not a number. With one speed the
    // difference is 0, so that case ends here too.
    if (!(std::fabs(d) >= 10))
        return 0;
    return (friction.entries[loadIndex][last].muSlide - friction.entries[loadIndex][0].muSlide) / d;
}

TwoDTireValues twoDTireValues(const VeTireInfo& tire)
{
    const int row = twoDLoadIndex(tire.friction);
    const VeTireFrictionEntry& cell = tire.friction.entries[row][0];
    TwoDTireValues v;
    v.muxPeak = cell.muxPeak;
    v.muSlide = cell.muSlide;
    v.slipAtPeak = cell.slipMuxPeak;
    v.velocityDependence = shownVelocityDependence(tire.friction, row);
    v.cornering = tire.fyVsSlip.curves[row][0].stiffness;
    v.minSkidFz = tire.physical.minSkidFz;
    v.radius = tire.physical.unloadedRadius;
    v.deflRate1 = tire.physical.deflRate1;
    return v;
}

void storeTwoDTire(VeTireInfo& tire, const TwoDTireValues& values, bool velocityChanged)
{
    const int row = twoDLoadIndex(tire.friction);
    VeTireFrictionEntry& cell = tire.friction.entries[row][0];
    cell.muxPeak = values.muxPeak;
    cell.muSlide = values.muSlide;
    cell.slipMuxPeak = values.slipAtPeak;
    tire.fyVsSlip.curves[row][0].stiffness = values.cornering;
    tire.physical.minSkidFz = values.minSkidFz;
    tire.physical.unloadedRadius = values.radius;
    tire.physical.deflRate1 = values.deflRate1;
    if (!velocityChanged)
        return;
    const float v = values.velocityDependence;
    if (v == 0) {
        tire.friction.numSpeeds = 1;
        return;
    }
    tire.friction.numSpeeds = 2;
    tire.friction.speeds[1] = tire.friction.speeds[0] + 100;
    VeTireFrictionEntry& faster = tire.friction.entries[row][1];
    // A slide of 0.7 with v = -0.001 becomes 0.6 at the second speed; shownVelocityDependence then
    // reads (0.6 - 0.7) / 100 and shows -0.001 again.
    faster.muxPeak = cell.muxPeak + 100 * v;
    faster.muSlide = cell.muSlide + 100 * v;
}
