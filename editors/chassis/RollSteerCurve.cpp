/*
 * Evaluates a cubic of the deflection at a fixed row of points, and turns a record's four
 * coefficients into rounded display values. Keys, record values, results and the curve's
 * parameters share one order, constant to cubic, so a change to one has to be made in all.
 */
#include "editors/chassis/RollSteerCurve.h"

#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/records/VeChassis.h"

std::array<RollSteerPoint, kRollSteerPoints> rollSteerCurve(float constant, float linear, float quadratic, float cubic)
{
    std::array<RollSteerPoint, kRollSteerPoints> points;
    float x = -5.0f;
    for (RollSteerPoint& point : points) {
        // The powers are multiplied in double and rounded to float, then each term and sum is
        // float again; regrouping them can change the last digits.
        const auto x3 = static_cast<float>(static_cast<double>(x) * x * x);
        const auto x2 = static_cast<float>(static_cast<double>(x) * x);
        const float cubicTerm = cubic * x3;
        const float quadraticTerm = quadratic * x2;
        const float sum = cubicTerm + quadraticTerm;
        const float withLinear = sum + linear * x;
        point.x = x;
        point.y = withLinear + constant;
        // The rounded steps add up, so the last of the 55 points lies near 5.8.
        x = static_cast<float>(static_cast<double>(x) + 0.2);
    }
    return points;
}

const std::vector<std::string>& rollSteerFieldKeys()
{
    static const std::vector<std::string> keys = {"VehRollSteerConst", "VehRollSteerLinear", "VehRollSteerQuad",
                                                  "VehRollSteerCubic"};
    return keys;
}

std::array<float, 4> shownRollSteerCoefficients(const VeRollSteer& record)
{
    const float values[4] = {record.constant, record.linear, record.quadratic, record.cubic};
    std::array<float, 4> shown {};
    for (size_t i = 0; i < 4; ++i) {
        // Without resources or an entry the record's value is given unconverted and unrounded.
        const ResourceNode* entry = theResources() ? theResources()->findNode(rollSteerFieldKeys()[i]) : nullptr;
        shown[i] = entry ? static_cast<float>(roundByFormat(fieldFormat(*entry), entry->convert(values[i], 1)))
                         : values[i];
    }
    return shown;
}
