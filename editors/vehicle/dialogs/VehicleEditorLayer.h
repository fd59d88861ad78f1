#pragma once
// The vehicle editor's dialogs in the program: the layer that answers the shell's vehicle
// dialogs. The only file of the folder that knows the shell: the dialogs see the case's vehicle
// list through what it hands them.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/VehicleEditorDialogs.h"

class ShellServices;

class VehicleEditorLayer : public DialogLayer,
                           public VehicleInfoDialog,
                           public CgExtentDialog,
                           public VehicleCGDialog,
                           public InterVehicleConnectionDialog {
public:
    explicit VehicleEditorLayer(ShellServices& shell);

    // The vehicle information: the working copy of request.info edited; on OK the chosen
    // database key (type, make, model, year, style, database file name) in the request.
    bool vehicleInfo(QWidget* parent, VehicleInfoRequest& request) override;
    // The extent dialog of the side, in the user's dimensions basis; OK has written the side's
    // extent and crush records (and with "Copy To Other Side" the other side's).
    bool cgExtent(QWidget* parent, CgExtent which, VehicleNode& vehicle) override;
    // The vehicle menu of the case's current vehicle; true when it ended with "Color..." (the
    // opener then shows the body colour).
    bool vehicleCG(QWidget* parent, const std::string& clickedName) override;
    // The connections of the case's current vehicle (the record given is that vehicle's), in the
    // user's dimensions basis; true after OK wrote the record.
    bool interVehicleConnection(QWidget* parent, VeConnection& connection) override;

private:
    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installVehicleEditorDialogs();
void removeVehicleEditorDialogs();
