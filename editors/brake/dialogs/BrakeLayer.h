#pragma once
// The brake editors in the program: the layer that answers the brake assembly of a wheel, made
// over the shell's services. The only file of the folder that knows the shell.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/BrakeDialogs.h"
#include "editors/brake/dialogs/BrakeHost.h"

class ShellServices;

class BrakeLayer : public DialogLayer,
                   public BrakeAssemblyDialog,
                   public BrakeAssembly2DDialog,
                   public BrakeSystemPressureDialog,
                   private BrakeHost {
public:
    explicit BrakeLayer(ShellServices& shell) : shell_(shell) {}

    // The brake of one wheel on the caller's copy; true after OK.
    bool brakeAssembly(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side) override;

    // The same in the two-dimensional model.
    bool brakeAssembly2D(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side) override;

    // The brake system of the vehicle on show, on the caller's copy; true after OK.
    bool brakeSystemPressure(QWidget* parent, VeBrakeSystem& system) override;

    BrakeHost& host() { return *this; }

private:
    float caseTemperature() const override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;

    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installBrakeDialogs();
