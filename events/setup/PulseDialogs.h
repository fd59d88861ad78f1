#pragma once
// The collision pulse editor, the accelerometers and the advanced mesh options in the program:
// the layer of the program's dialog factory that opens them for the main view's current event
// and selected vehicle.
#include "app/ForwardingDialogFactory.h"

#include <memory>

class CVELDRAView;
class CaVeDataNode;

class PulseDialogs : public ForwardingDialogFactory {
public:
    PulseDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath);

    bool provides(DialogKind dialog) const override;

    // OK answers true only when the record changed (the caller then marks the event).
    bool collisionPulse(QWidget* parent, CaCollisionPulse& pulse) override;
    bool accelerometers(QWidget* parent, CaAccelerometerData& accelerometers) override;
    bool advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId) override;

private:
    CaVeDataNode* selectedVehicle() const;
    CVELDRAView& view_;
};

// Adds the layer to the program's dialog factory (the program calls it once at start-up).
void installPulseDialogs();
