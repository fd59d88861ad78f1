#pragma once
// The tire page of the two-dimensional vehicle without windows: the eight values it shows come
// from one load row of the tire's tables (the middle of three loads, else the first) at the first
// speed and from the physical data, and go back there; the velocity dependence is the slide
// friction's change per unit of speed between the first and last speed of that row, and a new
// one typed makes the friction table two speeds, 100 apart.
#include "model/records/VeTireInfo.h"

// The load row shown: 0 for one or two loads, 1 for three.
int twoDLoadIndex(const VeTireFrictionData& friction);

// (slide at the last speed - slide at the first) / (last speed - first speed) of the row; 0 when
// the speeds lie less than 10 apart.
float shownVelocityDependence(const VeTireFrictionData& friction, int loadIndex);

struct TwoDTireValues {
    float muxPeak = 0, muSlide = 0, slipAtPeak = 0, velocityDependence = 0, cornering = 0, minSkidFz = 0,
          radius = 0, deflRate1 = 0;
};
TwoDTireValues twoDTireValues(const VeTireInfo& tire);

// The values written back. Only a velocity dependence the user changed makes the friction table
// anew (0: one speed; else speeds s0 and s0 + 100, the row's second cell peak and slide the first
// cell's plus 100 v); an unchanged one leaves every speed as it was.
void storeTwoDTire(VeTireInfo& tire, const TwoDTireValues& values, bool velocityChanged);
