/*
 * Runs a modal tire dialog for one wheel and copies the result into the caller's slot after OK.
 * The shell's three-dimensional mode picks the dialog: zero gives the two-dimensional page. The
 * remaining methods pass the dialogs' questions on to the shell, so the dialogs depend on TireHost
 * alone.
 */
#include "editors/tire/dialogs/TireLayer.h"

#include "app/api/ShellServices.h"
#include "editors/tire/dialogs/C2DTireDataDlg.h"
#include "editors/tire/dialogs/CTireInfoDlg.h"
#include "foundation/TableRecordCopy.h"
#include "model/VehicleNode.h"

bool TireLayer::tireInfo(QWidget* parent, VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot)
{
    if (shell_.threeDMode() == 0) {
        // The two-dimensional model's tire page.
        if (!languageKeysPresent(C2DTireDataDlg::languageKeys()))
            return false;
        C2DTireDataDlg page(host(), vehicle, axle, side, slot, parent ? parent : shell_.mainWindow());
        if (page.exec() != QDialog::Accepted)
            return false;
        slot = page.slot();
        return true;
    }
    CTireInfoDlg dialog(host(), vehicle, axle, side, slot, parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    slot = dialog.slot();
    return true;
}

float TireLayer::gravity() const
{
    return shell_.gravity();
}

TireManager* TireLayer::caseTires() const
{
    return shell_.caseTires();
}

std::string TireLayer::statusText() const
{
    return shell_.statusText();
}

void TireLayer::setStatusText(const std::string& text)
{
    shell_.setStatusText(text);
}

int TireLayer::threeDMode() const
{
    return shell_.threeDMode();
}

void installTireDialogs()
{
    // The layer is made later from the shell handed to this function.
    addProgramDialogLayer("editors/tire", [](ShellServices& shell) { return std::make_unique<TireLayer>(shell); });
}
