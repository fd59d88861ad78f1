/*
 * Opens the pulse, accelerometer and mesh option editors and copies their results back into the
 * caller's or vehicle's record. The first two work on the view's current event and selected
 * vehicle, while the mesh options use the event and vehicle id passed in. All three follow one
 * pattern: find the vehicle, run the dialog modally, compare its record with the original, and
 * assign only after OK with a real difference. A false result therefore means the record was not
 * changed here.
 */
#include "events/setup/PulseDialogs.h"

#include "app/AppProfile.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "model/CgBasis.h"
#include "app/commands/EventMarks.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/CAccelerometersDlg.h"
#include "events/setup/CAdvancedMeshOptionsDlg.h"
#include "events/setup/CColPulseDlg.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"

#include <cstring>

PulseDialogs::PulseDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath)
    : ForwardingDialogFactory(std::move(beneath)), view_(view)
{
}

bool PulseDialogs::provides(DialogKind dialog) const
{
    return dialog == DialogKind::CollisionPulse || dialog == DialogKind::Accelerometers ||
           dialog == DialogKind::AdvancedMeshOptions || ForwardingDialogFactory::provides(dialog);
}

CaVeDataNode* PulseDialogs::selectedVehicle() const
{
    // Looked up anew on each call, so no vehicle pointer is kept between dialogs. Null without an
    // event or when the selected id belongs to no vehicle in it.
    CalcNode* event = currentEvent(view_.document());
    return event ? event->vehicleData.findVehicle(view_.selectedObjectId) : nullptr;
}

bool PulseDialogs::collisionPulse(QWidget* parent, CaCollisionPulse& pulse)
{
    CalcNode* event = currentEvent(view_.document());
    CaVeDataNode* vehicle = selectedVehicle();
    if (!event || !vehicle)
        return false;
    bool accepted[4];
    acceptedPulseKinds(*event, accepted);
    // An event that accepts none of the four pulse kinds leaves nothing to edit, so the user gets
    // a message instead of the editor.
    if (!accepted[0] && !accepted[1] && !accepted[2] && !accepted[3]) {
        showMessageKey("ErPulseNoKind", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    PulseEditorContext context;
    context.event = event;
    context.events = eventsOf(view_.document());
    context.vehicleId = vehicle->id();
    context.vehicleName = vehicle->getName();
    context.profilePath = applicationProfilePath();
    CColPulseDlg dialog(pulse, context, parent);
    // The comparison has to come before assignWhole, while pulse still holds the old content.
    if (dialog.exec() != QDialog::Accepted || samePulse(dialog.pulse(), pulse))
        return false;
    pulse.assignWhole(dialog.pulse());
    return true;
}

bool PulseDialogs::accelerometers(QWidget* parent, CaAccelerometerData& accelerometers)
{
    CalcNode* event = currentEvent(view_.document());
    CaVeDataNode* vehicle = selectedVehicle();
    if (!event || !vehicle)
        return false;
    // The offsets stay zero unless dimensions refer to the total mass; the dialog then gets no
    // shift between the two bases.
    float offsets[3] = {0, 0, 0};
    const Configuration* configuration = theConfiguration();
    // The document is tested here because the loop reads gravity from it.
    if (configuration && configuration->totalMassDimensions && view_.document()) {
        for (int axis = 0; axis < 3; ++axis) {
            int32_t status = kCgBasisOk;
            offsets[axis] =
                convertVehicleCGBasis(vehicle->getVehicleNode(), axis, 1, nullptr, status, view_.document()->getGravity());
        }
    }
    const bool threeDimensional = event->header.word(CALC_HEADER::isThreeDimensional) != 0;
    CAccelerometersDlg dialog(accelerometers, offsets, threeDimensional, vehicle->getName(), parent);
    // Compares bytes, not numbers: a value that goes from 0.0 to -0.0 counts as a change.
    if (dialog.exec() != QDialog::Accepted ||
        std::memcmp(&dialog.record(), &accelerometers, sizeof accelerometers) == 0)
        return false;
    accelerometers = dialog.record();
    return true;
}

bool PulseDialogs::advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId)
{
    CaVeDataNode* vehicle = event.vehicleData.findVehicle(vehicleId);
    if (!vehicle)
        return false;
    CAdvancedMeshOptionsDlg dialog(vehicle->records.advancedMesh, &vehicle->getVehicleNode(), parent);
    // ready() is asked first, so a dialog that could not be prepared is never shown and the call
    // ends like a cancel.
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted ||
        std::memcmp(&dialog.options(), &vehicle->records.advancedMesh, sizeof(CaAdvancedMeshOptions)) == 0)
        return false;
    vehicle->records.advancedMesh = dialog.options();
    return true;
}

void installPulseDialogs()
{
    addProgramDialogLayer("events/setup/pulses", [](CVELDRAView& view, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<PulseDialogs>(view, std::move(beneath));
    });
}
