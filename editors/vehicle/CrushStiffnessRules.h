#pragma once
// The crush stiffness dialog without its widgets: the two coefficient sets of one side of a
// vehicle (the two-dimensional A, B and Kv; the three-dimensional set per unit of height with its
// conversion height, C, D, saturation and maximum crush), the three-dimensional set derived from
// the two-dimensional one when it was never set up, its rescaling for a new conversion height,
// the force curve the graph shows, and the view the dialog opens with.
//
// Every value here is in program units (pounds, inches).
#include "model/records/VeInfo.h"

#include <cstdint>
#include <vector>

class Configuration;

// Which set the dialog shows: the value of Configuration::stiffnessViewChoice.
enum class CrushStiffnessView : int32_t { TwoDimensional = 0, ThreeDimensional = 1 };

// The view the settings choose; anything but 0 or 1 (a damaged settings file) shows 2-D.
CrushStiffnessView storedCrushStiffnessView(const Configuration* configuration);

// A record whose conversion height is 0 or less gets its three-dimensional set from the
// two-dimensional one: height 30, A, B and Kv per unit of that height, C = D = 0, saturation and
// maximum crush 60. Values 3 and 11 of the record stay. True when it did.
bool deriveThreeDimensionalSet(VeCrushStiffness& record);

// The coefficients of one set as the dialog shows them.
struct CrushCoefficients {
    float kv = 0, a = 0, b = 0, c = 0, d = 0, saturation = 0, maximum = 0;
};
CrushCoefficients coefficientsOf(const VeCrushStiffness& record, CrushStiffnessView view);
// Writes the coefficients the view edits: 2-D Kv, A and B; 3-D all seven (and the height given).
void storeCoefficients(const CrushCoefficients& values, CrushStiffnessView view, float conversionHeight,
                       VeCrushStiffness& record);

// A new conversion height: Kv, A, B, C and D times old / new (saturation and maximum crush
// stay). Refused (false, nothing changed) when the new height is not above 0 or the old one is
// not above 0.
bool rescaleForConversionHeight(float oldHeight, float newHeight, CrushCoefficients& values);

// The crush positions the graph samples, from 0 to the maximum crush inclusive: one more than the
// whole inches of the maximum (M = 60: 62 samples, 60/61 apart), six for a maximum of 5 or less;
// never more than kMaxCrushSamples, 0 and the maximum kept as the ends.
constexpr int kMaxCrushSamples = 200;
std::vector<float> crushSamples(float maximumCrush);

// The force per unit width at a crush: A + Bx + Cx^2 + Dx^3 up to the saturation crush, and the
// force at the saturation crush beyond it.
float crushForce(const CrushCoefficients& values, float crush);
