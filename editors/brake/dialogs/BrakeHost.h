#pragma once
// What the brake dialogs ask of the program: the case's temperature (the lining and reference
// temperature of the torque model) and the status pane, which a dialog keeps and restores
// around a sub-dialog.
#include <string>

class BrakeHost {
public:
    virtual ~BrakeHost() = default;
    // The air temperature of the case's environment (degF), 68 without an environment.
    virtual float caseTemperature() const = 0;
    virtual std::string statusText() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
};
