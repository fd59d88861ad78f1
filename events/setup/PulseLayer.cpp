/*
 * Opens three vehicle set-up windows as modal dialogs and hands back what the user accepted. The
 * pulse and accelerometer windows take the event and the selected vehicle from the shell, while
 * the mesh options get the event and a vehicle id from their caller. Each window edits a record of
 * its own; after OK it is compared with the existing record, and only a difference is copied back
 * and answered with true. A missing event or vehicle, Cancel or an unchanged record gives false
 * and writes nothing.
 */
#include "events/setup/PulseLayer.h"

#include "app/api/ProfilePath.h"
#include "app/api/ShellServices.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/CAccelerometersDlg.h"
#include "events/setup/CAdvancedMeshOptionsDlg.h"
#include "events/setup/CColPulseDlg.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "model/CgBasis.h"

#include <cstring>

// Null stands for no current event as well as for a selected object without vehicle data in it.
CaVeDataNode* PulseLayer::selectedVehicle() const
{
    CalcNode* event = shell_.currentEvent();
    return event ? event->vehicleData.findVehicle(shell_.selectedObjectId()) : nullptr;
}

bool PulseLayer::collisionPulse(QWidget* parent, CaCollisionPulse& pulse)
{
    CalcNode* event = shell_.currentEvent();
    CaVeDataNode* vehicle = selectedVehicle();
    if (!event || !vehicle)
        return false;
    bool accepted[4];
    // With no accepted kind startingPulseKind would give -1, so the user gets the message instead
    // of an editor without a kind to start on.
    acceptedPulseKinds(*event, accepted);
    if (!accepted[0] && !accepted[1] && !accepted[2] && !accepted[3]) {
        showMessageKey("ErPulseNoKind", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    PulseEditorContext context;
    context.event = event;
    context.events = shell_.caseEvents();
    context.vehicleId = vehicle->id();
    context.vehicleName = vehicle->getName();
    context.profilePath = applicationProfilePath();
    CColPulseDlg dialog(pulse, context, parent);
    if (dialog.exec() != QDialog::Accepted || samePulse(dialog.pulse(), pulse))
        return false;
    pulse.assignWhole(dialog.pulse());
    return true;
}

bool PulseLayer::accelerometers(QWidget* parent, CaAccelerometerData& accelerometers)
{
    CalcNode* event = shell_.currentEvent();
    CaVeDataNode* vehicle = selectedVehicle();
    if (!event || !vehicle)
        return false;
    // The places are shown in the dimensions basis of the user's settings.
    const BasisOffset basis = BasisOffset::ofVehicle(vehicle->getVehicleNode(), shell_.gravity());
    float offsets[3] = {basis.offset(0), basis.offset(1), basis.offset(2)};
    const bool threeDimensional = event->header.word(CALC_HEADER::isThreeDimensional) != 0;
    CAccelerometersDlg dialog(accelerometers, offsets, threeDimensional, vehicle->getName(), parent);
    // The comparison goes byte by byte, which needs a record of plain values.
    if (dialog.exec() != QDialog::Accepted ||
        std::memcmp(&dialog.record(), &accelerometers, sizeof accelerometers) == 0)
        return false;
    accelerometers = dialog.record();
    return true;
}

bool PulseLayer::advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId)
{
    CaVeDataNode* vehicle = event.vehicleData.findVehicle(vehicleId);
    if (!vehicle)
        return false;
    CAdvancedMeshOptionsDlg dialog(vehicle->records.advancedMesh, &vehicle->getVehicleNode(), parent);
    // ready() is asked first, so a dialog that is not ready is never run.
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted ||
        std::memcmp(&dialog.options(), &vehicle->records.advancedMesh, sizeof(CaAdvancedMeshOptions)) == 0)
        return false;
    vehicle->records.advancedMesh = dialog.options();
    return true;
}

void installPulseDialogs()
{
    // The layer keeps only a reference to the shell, so the shell must outlive it.
    addProgramDialogLayer("events/setup/pulses",
                          [](ShellServices& shell) { return std::make_unique<PulseLayer>(shell); });
}
