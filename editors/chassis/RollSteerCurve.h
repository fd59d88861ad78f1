#pragma once
// The roll steer of an independent suspension: the steer angle as a cubic of the deflection,
// drawn over 55 points from a deflection of -5 in steps of 0.2 (display units), worked out in
// single precision as the calculation reads the coefficients.
#include <array>
#include <string>
#include <vector>

struct VeRollSteer;

struct RollSteerPoint {
    float x = 0, y = 0;
};
constexpr int kRollSteerPoints = 55;

// The curve of the coefficients (constant, linear, quadratic, cubic).
std::array<RollSteerPoint, kRollSteerPoints> rollSteerCurve(float constant, float linear, float quadratic, float cubic);
// The record's coefficients in display units, rounded as their fields show them.
std::array<float, 4> shownRollSteerCoefficients(const VeRollSteer& record);

// The language keys of the coefficients in the order of the fields (constant, linear,
// quadratic, cubic).
const std::vector<std::string>& rollSteerFieldKeys();
