/*
 * Takes stored results in program units to the numbers and texts that are shown or exported. A
 * value can pass through the centre of gravity shift, the sign rule, unit conversion and rounding
 * before NumberFormat prints it. The functions hold no state: settings and language entries are
 * looked up again at each call, so a change takes effect at once.
 */
#include "results/VariableValues.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "results/ResultsHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varout {

int vehicleVariableIndexPosition(int group)
{
    switch (group) {
    case 2: return 2;
    case 4: return 4;
    case 5: return 3;
    default: return 1;
    }
}

float cgCorrected(const PlVariableElement& element, float t, float value, CgRule rule)
{
    // The failed tests here and below hand the value back unchanged, so elements that are not
    // vehicles can be passed in too.
    const Configuration* settings = theConfiguration();
    if (!settings || settings->totalMassDimensions != 1 || !element.isVehicle || !element.object ||
        !element.object->isVehicle())
        return value;
    const int group = element.identity.group();
    if (group != 0 && group != 2 && group != 4 && group != 5)
        return value;
    // The variable index doubles as the axis. The range test also keeps offsets[axis] inside its
    // three entries.
    const int16_t axis = element.identity.v[vehicleVariableIndexPosition(group)];
    if (axis < 0 || axis > 2)
        return value;
    auto* vehicle = static_cast<const CaVeDataNode*>(element.object);
    float offsets[3] = {0, 0, 0};
    resultsHost().cgBasisOffsets(vehicle->getVehicleNode(), element.event ? element.event->gravity() : 386.4f,
                                 offsets);
    // Without a step for t the offsets stay in the vehicle's own axes and are still added.
    if (group == 0) {
        if (const CaVeOutputTrackNode* step = vehicle->outputTrack.findStepAtTime(t))
            resultsHost().bodyToEarth(offsets, step->kinematic[3], step->kinematic[4], step->kinematic[5]);
        return value + offsets[axis];
    }
    // An accelerometer under the Export rule falls through to the subtraction, as wheels and tires
    // do under both rules.
    if (group == 2 && rule == CgRule::Window)
        return value + offsets[axis];
    return value - offsets[axis];
}

bool negatedForTraditional(int group, int variableIndex)
{
    auto in = [variableIndex](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), variableIndex) != list.end();
    };
    switch (group) {
    case 0: return in({1, 2, 4, 5, 9, 11, 12, 16, 17, 23, 24, 27, 28});
    // This group lists its exceptions instead: index 3 keeps its sign, index 4 is negated.
    case 1: return variableIndex >= 0 && !in({3, 6, 9, 12, 13});
    case 2: return in({1, 2, 5, 6, 8, 9, 12, 13});
    case 4: return in({1, 2, 4, 5, 7, 8, 10, 11, 15, 20, 21, 33, 35, 36, 42});
    case 5: return in({1, 2, 7, 14, 15, 16, 20, 26, 27, 28, 34, 35, 37, 38, 39, 40, 41});
    case 6: return in({1, 2, 4, 5, 7, 8, 10, 11, 13, 14});
    case 8: return in({6, 21});
    default: return false;
    }
}

int formatDecimals(const std::string& format)
{
    // For "8.3f" the point is at 1 and the size is 4, so one character, "3", is cut out. "8.f"
    // leaves no digits and gives 0, not -1.
    const size_t dot = format.find('.');
    if (dot == std::string::npos || dot + 1 >= format.size())
        return -1;
    // The digits between the point and the conversion letter.
    const std::string digits = format.substr(dot + 1, format.size() - dot - 2);
    return std::clamp(std::atoi(digits.c_str()), 0, 15);
}

double roundToDecimals(double v, int decimals)
{
    if (decimals < 0 || !std::isfinite(v))
        return v;
    const double scale = std::pow(10.0, decimals);
    // Halves go up, also below zero: with no decimals 2.5 gives 3 and -2.5 gives -2.
    return std::floor(v * scale + 0.5) / scale;
}

std::string valueFormat(const PlVariableElement& element)
{
    const std::string* format = element.displayFormat();
    return "%" + (format && !format->empty() ? *format : std::string("f"));
}

std::string displayName(const PlVariableElement& element)
{
    if (element.fullName)
        return *element.fullName;
    return element.label ? element.label->text : std::string();
}

std::string unitName(const PlVariableElement& element)
{
    return element.label ? element.label->unitName().value_or("") : std::string();
}

float convert(const PlVariableElement& element, float value, int toDisplay)
{
    return element.label && element.label->hasUnit() ? element.label->convert(value, toDisplay) : value;
}

TimeDisplay timeDisplay()
{
    TimeDisplay time;
    Resources* table = theResources();
    ResourceNode* entry = nullptr;
    if (table && table->findNode("TimeDisplay", entry) == 0 && entry) {
        time.text = entry->text;
        time.unit = entry->unitName().value_or(time.unit);
        if (!entry->format.empty())
            time.format = "%" + entry->format;
    }
    return time;
}

NumberFormat::NumberFormat(std::string format) : format_(std::move(format))
{
    // Checked once here, so that print and append may hand the format straight to snprintf with
    // one double.
    plain_ = format_.size() < 16 && formatMatches(format_, {format_detail::ArgClass::Floating});
}

int NumberFormat::print(char* buffer, size_t size, double v) const
{
    if (!plain_)
        return -1;
    const int n = std::snprintf(buffer, size, format_.c_str(), v);
    // A length equal to size is a failure too, because the terminating zero took the last
    // character's place.
    return n >= 0 && size_t(n) < size ? n : -1;
}

void NumberFormat::append(std::string& out, double v) const
{
    if (plain_) {
        char buffer[64];
        const int n = std::snprintf(buffer, sizeof buffer, format_.c_str(), v);
        // A large value can outgrow the buffer: 1e300 with "%f" needs over 300 characters and goes
        // to formatText.
        if (n >= 0 && n < int(sizeof buffer)) {
            out.append(buffer, size_t(n));
            return;
        }
    }
    out += formatText(format_, v);
}

}  // namespace varout
