#include "editors/vehicle/dialogs/VehicleEditorLayer.h"

#include "app/api/ShellServices.h"
#include "editors/vehicle/dialogs/CCGExtentDlg.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "model/CgBasis.h"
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

namespace {

std::unique_ptr<CCGExtentDlg> makeExtentDialog(CgExtent which, VehicleNode& vehicle, const BasisOffset& offset,
                                               QWidget* parent)
{
    switch (which) {
    case CgExtent::Front:
        return std::make_unique<CCGToFrontDlg>(vehicle, offset, parent);
    case CgExtent::Back:
        return std::make_unique<CCGToBackDlg>(vehicle, offset, parent);
    case CgExtent::RightSide:
        return std::make_unique<CCgToRightSideDlg>(vehicle, offset, parent);
    case CgExtent::LeftSide:
        return std::make_unique<CCgToLeftSideDlg>(vehicle, offset, parent);
    case CgExtent::Top:
        return std::make_unique<CCgToTop>(vehicle, offset, parent);
    case CgExtent::Bottom:
        return std::make_unique<CCgToBottDlg>(vehicle, offset, parent);
    }
    return nullptr;
}

}  // namespace

bool VehicleEditorLayer::cgExtent(QWidget* parent, CgExtent which, VehicleNode& vehicle)
{
    std::unique_ptr<CCGExtentDlg> dialog =
        makeExtentDialog(which, vehicle, BasisOffset::ofVehicle(vehicle, shell_.gravity()), parent);
    if (!dialog || dialog->entriesMissing())
        return false;
    return dialog->exec() == QDialog::Accepted;
}

void installVehicleEditorDialogs()
{
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<VehicleEditorLayer>(shell); });
}

void removeVehicleEditorDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
