#pragma once
// The collision pulse editor, the accelerometers and the advanced mesh options in the program:
// the layer that opens them for the current event and the selected vehicle.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventSetupDialogs.h"

class CaVeDataNode;
class ShellServices;

class PulseLayer : public DialogLayer,
                   public CollisionPulseDialog,
                   public AccelerometersDialog,
                   public AdvancedMeshOptionsDialog {
public:
    explicit PulseLayer(ShellServices& shell) : shell_(shell) {}

    // OK answers true only when the record changed (the caller then marks the event).
    bool collisionPulse(QWidget* parent, CaCollisionPulse& pulse) override;
    bool accelerometers(QWidget* parent, CaAccelerometerData& accelerometers) override;
    bool advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId) override;

private:
    CaVeDataNode* selectedVehicle() const;
    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installPulseDialogs();
