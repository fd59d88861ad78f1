#include "editors/chassis/dialogs/ChassisLayer.h"

#include "app/api/ShellServices.h"
#include "app/api/dialogs/TireDialogs.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

bool ChassisLayer::wheel(QWidget* parent, const std::string& wheelId)
{
    if (!vehicleOnShow())
        return false;
    CWheelDlg menu(host(), wheelId, parent ? parent : shell_.mainWindow());
    return menu.exec() == QDialog::Accepted;
}

VehicleNode* ChassisLayer::vehicleOnShow() const
{
    VehicleManager* vehicles = shell_.caseVehicles();
    return vehicles ? vehicles->findVehicle(vehicles->currentId()) : nullptr;
}

int ChassisLayer::threeDMode() const
{
    return shell_.threeDMode();
}

float ChassisLayer::gravity() const
{
    return shell_.gravity();
}

void ChassisLayer::setCaseModified()
{
    shell_.setCaseModified();
}

void ChassisLayer::markEventsUsingVehicle(int32_t vehicleId, const std::string& reasonKey)
{
    shell_.markEventsUsingObject(vehicleId, reasonKey);
}

std::string ChassisLayer::statusText() const
{
    return shell_.statusText();
}

void ChassisLayer::setStatusText(const std::string& text)
{
    shell_.setStatusText(text);
}

std::string ChassisLayer::chooseFile(const FileRequest& request)
{
    return shell_.chooseFile(request);
}

void ChassisLayer::redraw()
{
    shell_.redraw();
}

bool ChassisLayer::hasTireDialog() const
{
    return shell_.dialogs().has<TireInfoDialog>();
}

bool ChassisLayer::tireInfo(QWidget* parent, VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot)
{
    return shell_.dialogs().ask(&TireInfoDialog::tireInfo, parent, vehicle, axle, side, slot);
}

void installChassisDialogs()
{
    addProgramDialogLayer("editors/chassis", [](ShellServices& shell) { return std::make_unique<ChassisLayer>(shell); });
}
