#include "editors/vehicle/dialogs/VehicleEditorLayer.h"

#include "app/api/ShellServices.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "model/VehicleManager.h"

#include <memory>

namespace {

constexpr const char* kLayerName = "editors/vehicle";

}  // namespace

VehicleEditorLayer::VehicleEditorLayer(ShellServices& shell) : shell_(shell) {}

bool VehicleEditorLayer::vehicleInfo(QWidget* parent, VehicleInfoRequest& request)
{
    if (!request.info)
        return false;
    VehicleInfoRules::Setup setup;
    setup.info = *request.info;
    setup.initFromVehicle = request.edit;
    setup.usedByCalculatedEvent = request.inCalculatedEvent;
    setup.vehicleId = request.id;
    CVeInfoDlg dialog(setup, shell_.caseVehicles(), request.vehicle, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *request.info = dialog.info();
    const VehicleInfoRules& rules = dialog.rules();
    request.type = rules.typeIndex();
    request.make = rules.list(VehicleInfoRules::Make).selectedText();
    request.model = rules.list(VehicleInfoRules::Model).selectedText();
    request.year = rules.list(VehicleInfoRules::Year).selectedText();
    request.style = rules.list(VehicleInfoRules::Style).selectedText();
    request.databaseFile = rules.databaseEntry();
    return true;
}

void installVehicleEditorDialogs()
{
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<VehicleEditorLayer>(shell); });
}

void removeVehicleEditorDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
