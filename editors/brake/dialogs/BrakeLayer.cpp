#include "editors/brake/dialogs/BrakeLayer.h"

#include "app/api/ShellServices.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "model/EnvironmentModel.h"

bool BrakeLayer::brakeAssembly(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side)
{
    CBrakeAssemblyDlg dialog(host(), brakes, vehicle, axle, side, parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    brakes = dialog.brakes();
    return true;
}

float BrakeLayer::caseTemperature() const
{
    EnvironmentModel* environment = shell_.caseEnvironment();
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
    addProgramDialogLayer("editors/brake", [](ShellServices& shell) { return std::make_unique<BrakeLayer>(shell); });
}
