#pragma once
// The dialogs of the driver controls and wheels (events/driver), for the selected vehicle of the
// current event.
#include <string>

class QWidget;
class CaDriverControls;
class VehicleCalcRecords;

// Set-up > Driver Controls: the seven pages edit the copy; title is the sheet's caption. True
// only when OK changed a record of the copy.
class DriverControlsDialog {
public:
    virtual ~DriverControlsDialog() = default;
    virtual bool driverControls(QWidget* parent, const std::string& title, CaDriverControls& controls) = 0;
};

// Set-up > Wheels: the blow-out, brake, displacement and tire-terrain pages edit the vehicle's
// records in place; true when a record changed (an Apply before Cancel too).
class WheelsDialog {
public:
    virtual ~WheelsDialog() = default;
    virtual bool wheels(QWidget* parent, VehicleCalcRecords& records) = 0;
};
