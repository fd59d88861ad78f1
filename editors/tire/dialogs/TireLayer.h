#pragma once
// The tire editors in the program: the layer that answers the tire dialog of the wheel menu,
// made over the shell's services. The only file of the folder that knows the shell.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/TireDialogs.h"
#include "editors/tire/dialogs/TireHost.h"

class ShellServices;

class TireLayer : public DialogLayer, public TireInfoDialog, private TireHost {
public:
    explicit TireLayer(ShellServices& shell) : shell_(shell) {}

    bool tireInfo(QWidget* parent, VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot) override;

    TireHost& host() { return *this; }

private:
    float gravity() const override;
    TireManager* caseTires() const override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    int threeDMode() const override;

    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installTireDialogs();
