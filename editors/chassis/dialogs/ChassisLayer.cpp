/*
 * Runs the chassis dialogs for the vehicle on show and passes their needs on to the shell. The
 * record editors share one path: find the vehicle, open the dialog on the caller's record, and
 * copy the dialog's record back only when it was accepted. Steering and drivetrain then mark the
 * case and the events themselves, while the other record editors only report the OK. The wheel
 * menu works differently: it receives the layer itself as its host and calls back through the
 * small forwarding methods.
 */
#include "editors/chassis/dialogs/ChassisLayer.h"

#include "app/api/ShellServices.h"
#include "editors/chassis/SteeringRules.h"
#include "editors/chassis/dialogs/CSteeringSystemDlg.h"
#include "app/api/dialogs/TireDialogs.h"
#include "editors/chassis/dialogs/CAeroDynamicDragDlg.h"
#include "editors/chassis/dialogs/CAirBagDlg.h"
#include "editors/chassis/dialogs/CBeltRestraintsDlg.h"
#include "editors/chassis/dialogs/CBodyTorsionDlg.h"
#include "editors/chassis/dialogs/CDrivetrainDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/TableRecordCopy.h"
#include "model/CgBasis.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

bool ChassisLayer::wheel(QWidget* parent, const std::string& wheelId)
{
    // Without a vehicle the menu does not open, and the caller sees the same false as after a
    // Cancel.
    if (!vehicleOnShow())
        return false;
    CWheelDlg menu(host(), wheelId, parent ? parent : shell_.mainWindow());
    return menu.exec() == QDialog::Accepted;
}

bool ChassisLayer::steeringSystem(QWidget* parent, VeSteeringSystem& steering)
{
    VehicleNode* vehicle = vehicleOnShow();
    // Read once, so the language keys checked and the dialog built belong to the same model.
    const bool twoDimensional = threeDMode() == 0;
    if (!vehicle || !languageKeysPresent(steeringLanguageKeys(twoDimensional)))
        return false;
    const int numAxles = vehicle->info.NumAxles;
    // This message does not end the call by itself: with one or more axles the dialog still opens.
    // Only the count below 1 returns early.
    if (offeredSteeringAxles(numAxles) == 0)
        showMessageKey("ErBadAxles", MsgButtons::Ok, MsgIcon::Error);
    if (numAxles < 1) {
        // Nothing to edit: ends as a Cancel, nothing marked.
        showMessageKey("ErAxleLTEZ", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    QWidget* owner = parent ? parent : shell_.mainWindow();
    // Both models are handled through the base type, so everything from here on is the same for
    // the two dialogs.
    std::unique_ptr<CSteeringSystemDlg> dialog =
        twoDimensional ? std::make_unique<C2DSteeringSystemDlg>(vehicle->getName(), numAxles, steering, owner)
                       : std::make_unique<CSteeringSystemDlg>(vehicle->getName(), numAxles, steering, owner);
    // The editor has settled its axle by the end of construction, so the warning appears before
    // the dialog does.
    if (dialog->editor().axleWasReset())
        showMessageKey("WrSteerAxleShown", MsgButtons::Ok, MsgIcon::Warning);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // The caller's record is untouched until here, so every earlier return leaves the steering as
    // it was. The new values are in place before the marks are set.
    steering = dialog->record();
    setCaseModified();
    markEventsUsingVehicle(vehicle->id(), "DirtyVehicleSteeringSystem");
    return true;
}

bool ChassisLayer::drivetrain(QWidget* parent, VeDrivetrain& drivetrain)
{
    VehicleNode* vehicle = vehicleOnShow();
    if (!vehicle || !languageKeysPresent(CDrivetrainDlg::languageKeys()))
        return false;
    CDrivetrainDlg dialog(drivetrain, vehicle->getName(), parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK; a Cancel neither changes the caller's record nor marks anything.
    drivetrain = dialog.record();
    setCaseModified();
    markEventsUsingVehicle(vehicle->id(), "DirtyVehicleDrivetrain");
    return true;
}

bool ChassisLayer::aerodynamicDrag(QWidget* parent, VeDrag& drag)
{
    VehicleNode* vehicle = vehicleOnShow();
    if (!vehicle)
        return false;
    // The offset is worked out anew at each opening from the vehicle and the gravity, so the
    // dialog shows positions in the basis that holds now.
    CAeroDynamicDragDlg dialog(drag, vehicle->getName(), BasisOffset::ofVehicle(*vehicle, shell_.gravity()),
                               parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Nothing is marked here. True means that OK was accepted, even when no value differs.
    drag = dialog.record();
    return true;
}

bool ChassisLayer::bodyTorsion(QWidget* parent, VeTorsionData& torsion)
{
    VehicleNode* vehicle = vehicleOnShow();
    if (!vehicle)
        return false;
    // The offset is taken off for display and put back for the record: an axis at z = 10 in with
    // an offset of 3 shows 7 in, which is 0.58 ft.
    CBodyTorsionDlg dialog(torsion, vehicle->getName(), BasisOffset::ofVehicle(*vehicle, shell_.gravity()),
                           parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    torsion = dialog.record();
    return true;
}

bool ChassisLayer::airbag(QWidget* parent, VeAirbags& airbags)
{
    VehicleNode* vehicle = vehicleOnShow();
    if (!vehicle)
        return false;
    // Besides the record and the offset, this dialog needs the vehicle's contact surfaces.
    CAirBagDlg dialog(airbags, vehicle->getName(), vehicle->contactSurfaces,
                      BasisOffset::ofVehicle(*vehicle, shell_.gravity()), parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    airbags = dialog.record();
    return true;
}

bool ChassisLayer::beltRestraints(QWidget* parent, VeBeltRestraints& belts)
{
    VehicleNode* vehicle = vehicleOnShow();
    if (!vehicle)
        return false;
    CBeltRestraintsDlg dialog(belts, vehicle->getName(), BasisOffset::ofVehicle(*vehicle, shell_.gravity()),
                              parent ? parent : shell_.mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    belts = dialog.record();
    return true;
}

VehicleNode* ChassisLayer::vehicleOnShow() const
{
    // Looked up at each call, so a change of the current vehicle is seen at once. Callers must
    // test for null, which is the answer when the case has no vehicle list.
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
    // The shell marks by object id; the vehicle's own id serves as that.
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
    // True when a tire dialog is registered with the shell, which lets the wheel menu reach it
    // without depending on the folder that provides it.
    return shell_.dialogs().has<TireInfoDialog>();
}

bool ChassisLayer::tireInfo(QWidget* parent, VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot)
{
    return shell_.dialogs().ask(&TireInfoDialog::tireInfo, parent, vehicle, axle, side, slot);
}

void installChassisDialogs()
{
    // The factory gives the registry ownership of the layer. The layer keeps only a reference to
    // the shell, so the shell must outlive it.
    addProgramDialogLayer("editors/chassis", [](ShellServices& shell) { return std::make_unique<ChassisLayer>(shell); });
}
