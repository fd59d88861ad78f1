/*
 * Connects the brake dialogs to the program shell. Each dialog works on data of its own, and the
 * caller's record is overwritten only when the dialog is accepted; a false result means that
 * nothing was changed. The layer also passes itself on as host, through which the assembly dialogs
 * can reach the temperature and status text.
 */
#include "editors/brake/dialogs/BrakeLayer.h"

#include "app/api/ShellServices.h"
#include "editors/brake/dialogs/C2DBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/CBrakeSystemPreasureDlg.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/EnvironmentModel.h"

bool BrakeLayer::brakeAssembly(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side)
{
    // A caller without a window gets the main window as parent.
    CBrakeAssemblyDlg dialog(host(), brakes, vehicle, axle, side, parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    brakes = dialog.brakes();
    return true;
}

bool BrakeLayer::brakeAssembly2D(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side)
{
    C2DBrakeAssemblyDlg dialog(host(), brakes, vehicle, axle, side, parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    brakes = dialog.brakes();
    return true;
}

bool BrakeLayer::brakeSystemPressure(QWidget* parent, VeBrakeSystem& system)
{
    VehicleManager* vehicles = shell_.caseVehicles();
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(vehicles->currentId()) : nullptr;
    // Without a current vehicle the dialog never opens, and the caller sees the same false as for
    // a cancel.
    if (!vehicle)
        return false;
    CBrakeSystemPreasureDlg dialog(system, *vehicle, parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    system = dialog.system();
    return true;
}

float BrakeLayer::caseTemperature() const
{
    EnvironmentModel* environment = shell_.caseEnvironment();
    // The fallback has to match kBrakeCaseTemperature, or described vehicles and dialogs would use
    // different temperatures.
    return environment ? environment->info().physical.airTemperature : 68.0f;
}

std::string BrakeLayer::statusText() const
{
    return shell_.statusText();
}

void BrakeLayer::setStatusText(const std::string& text)
{
    shell_.setStatusText(text);
}

void installBrakeDialogs()
{
    // Only a factory is registered here; the layer is built when that is called with a shell.
    addProgramDialogLayer("editors/brake", [](ShellServices& shell) { return std::make_unique<BrakeLayer>(shell); });
}
