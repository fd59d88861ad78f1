#pragma once
// What the chassis editors' dialogs need of the program around them, and nothing more: the
// vehicle on show, the view's vehicle model, the case's gravity, the marks a confirmed edit
// leaves, the status pane, the file dialog and the main window. The folder's layer
// (ChassisLayer) makes one over the shell; tests give their own.
#include "foundation/widgets/FileChooser.h"

#include <cstdint>
#include <string>

class QWidget;
class VehicleNode;
struct VeWheelInfo;

class ChassisHost {
public:
    virtual ~ChassisHost() = default;
    // The vehicle on show (the current one of the case's vehicle list); null when there is none.
    virtual VehicleNode* vehicleOnShow() const = 0;
    // Non-zero while vehicles are edited with the full three-dimensional model.
    virtual int threeDMode() const = 0;
    // The case's gravitational constant (program units).
    virtual float gravity() const = 0;
    // The case has changes to save.
    virtual void setCaseModified() = 0;
    // The events that use the vehicle need recalculation, for the reason the key's text gives.
    virtual void markEventsUsingVehicle(int32_t vehicleId, const std::string& reasonKey) = 0;
    // Status pane 0.
    virtual std::string statusText() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // A file chosen in the file dialog; empty after Cancel.
    virtual std::string chooseFile(const FileRequest& request) = 0;
    // The 3-D view drawn again.
    virtual void redraw() = 0;
    // The tire editors' tire dialog (another folder's), when the program has one: the tire of
    // the wheel on a copy of it (slot), true after OK.
    virtual bool hasTireDialog() const { return false; }
    virtual bool tireInfo(QWidget* /*parent*/, VehicleNode& /*vehicle*/, int /*axle*/, int /*side*/,
                          VeWheelInfo& /*slot*/)
    {
        return false;
    }
};
