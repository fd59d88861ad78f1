#pragma once
// The values of output variables as the variable output window, its graph and the variable
// export show them: the shift of a vehicle's positions to the total-mass centre of gravity, the
// sign convention of the export, display units, the rounding to the display format's decimals,
// and the names and units of a variable. No widgets.
#include "calc/PlVariableList.h"

#include <cstdint>
#include <string>

namespace varout {

// Which groups get the CG offset added and which subtracted: the export subtracts it from an
// accelerometer's place, the variable output window adds it.
enum class CgRule { Export, Window };

// The position of the variable index in an index set: 1 for the kinematic, kinetic, connection,
// drivetrain and driver groups, 2 accelerometers, 3 wheels, 4 tires (vehicle groups).
int vehicleVariableIndexPosition(int group);

// The value of the element at t shifted to the total-mass centre of gravity (only for vehicles;
// a kinematic offset turned to earth axes by the step nearest to t).
float cgCorrected(const PlVariableElement& element, float t, float value, CgRule rule);

// Whether the traditional sign convention negates the vehicle variable (group, variable index).
bool negatedForTraditional(int group, int variableIndex);

// The digits after the point of a display format ("8.3f" gives 3); -1 when it has none.
int formatDecimals(const std::string& format);
// v rounded to the decimals in double precision; unchanged when there are none.
double roundToDecimals(double v, int decimals);

// The variable's display format with its "%", "%f" when it has none.
std::string valueFormat(const PlVariableElement& element);
// The variable's display name (its places and its own name, joined by ", ").
std::string displayName(const PlVariableElement& element);
// The variable's display unit name; empty when it has none.
std::string unitName(const PlVariableElement& element);
// Program to display units (toDisplay 1) or back (0) through the variable's entry.
float convert(const PlVariableElement& element, float value, int toDisplay);

// The time entry "TimeDisplay": its text, unit and format with "%" (defaults without the entry).
struct TimeDisplay {
    std::string text = "Time";
    std::string unit = "sec";
    std::string format = "%.4f";
};
TimeDisplay timeDisplay();

// A float printed with a printf format from the language file: fast for a format of one
// floating conversion, the checked formatter for anything else.
class NumberFormat {
public:
    explicit NumberFormat(std::string format = "%f");
    const std::string& text() const { return format_; }
    // Appends the value printed with the format.
    void append(std::string& out, double v) const;
    // Prints into the buffer; the length, or -1 when the format needs the checked formatter or
    // the text does not fit.
    int print(char* buffer, size_t size, double v) const;
    std::string operator()(double v) const
    {
        std::string s;
        append(s, v);
        return s;
    }

private:
    std::string format_;
    bool plain_ = false;
};

}  // namespace varout
