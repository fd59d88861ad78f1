#pragma once
// The driver-controls and wheels sheets in the program: the layer that opens them for the
// vehicle selected in the view, in the current event.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventDriverDialogs.h"

class ShellServices;

class DriverLayer : public DialogLayer, public DriverControlsDialog, public WheelsDialog {
public:
    explicit DriverLayer(ShellServices& shell) : shell_(shell) {}

    // OK answers true only when a record of the copy changed, so an unchanged vehicle's event is
    // neither written nor marked for recalculation.
    bool driverControls(QWidget* parent, const std::string& title, CaDriverControls& controls) override;
    // The wheels sheet edits the records in place; true when a record changed, also when an Apply
    // changed it before Cancel, so the event is marked for recalculation whenever it changed.
    bool wheels(QWidget* parent, VehicleCalcRecords& records) override;

private:
    ShellServices& shell_;
};

// Whether two driver-control blocks differ in anything that is saved or sent.
bool driverControlsDiffer(const CaDriverControls& a, const CaDriverControls& b);

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installDriverDialogs();
