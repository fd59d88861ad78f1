/*
 * Runs the setup dialogs for the current event and carries their results into the event, the case
 * and the view. Most handlers go the same way: fetch the current event, often the selected
 * vehicle, show a status text, ask the dialog, and on OK call markEdited with the key of the
 * reason. Some dialogs work on a copy that is stored only on OK, others edit the event's data
 * directly, and this decides what must be saved or compared beforehand. A few handlers differ on
 * purpose: some mark only the case, and the mesh marks neither case nor event. The free functions
 * prepare new events and keep vehicle pairs in step.
 */
#include "app/commands/SetupCommands.h"
#include "app/AppHelpers.h"

#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/api/dialogs/DamageDialogs.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/dialogs/EventDriverDialogs.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/EventMarks.h"
#include "app/api/PositionVelocityWindow.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/Resources.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

}  // namespace

// Compares the full name, case included, so "TALVEC" and "TALVEC4" stay apart. When no entry
// matches, the argument is left untouched and must not be read.
bool calcOptionsDialogOf(const std::string& methodName, CalcOptionsDialog& dialog)
{
    static const std::pair<const char*, CalcOptionsDialog> table[] = {
        {"MORDEX", CalcOptionsDialog::Mordex}, {"BRUNIK", CalcOptionsDialog::Brunik},
        {"TALVEC", CalcOptionsDialog::Talvec}, {"TALVEC4", CalcOptionsDialog::TalvecFour},
        {"SOLPAR", CalcOptionsDialog::Solpar}, {"DOWRIN", CalcOptionsDialog::Dowrin},
        {"FAXELT", CalcOptionsDialog::Faxelt}, {"RAVLIN", CalcOptionsDialog::Ravlin},
        {"VUSK", CalcOptionsDialog::Vusk},     {"QOJ", CalcOptionsDialog::Qoj},
        {"GRIMEL", CalcOptionsDialog::Grimel},
    };
    for (const auto& [name, which] : table)
        if (methodName == name) {
            dialog = which;
            return true;
        }
    return false;
}

// Copies an edited vehicle's pair values to its partners, so that both sides of a pair hold the
// same. If the vehicle at index 1 of three was edited, vehicle 0 receives that vehicle's entry 0
// in its own entry 1, and vehicle 2 receives entry 2 in its entry 1.
void shareVehicleMeshEntries(CalcNode& event, int32_t vehicleId)
{
    CaVeDataManager& vehicles = event.vehicleData;
    const int32_t k = vehicles.indexOf(vehicleId);
    CaVeDataNode* source = vehicles.findVehicle(vehicleId);
    constexpr int32_t kEntries = 21;
    // The index serves as a position in the pair tables, so an unknown vehicle or one from index
    // 21 on is left out. The loop below has the same limit for the partners.
    if (!source || k < 0 || k >= kEntries)
        return;
    const CaMeshData& from = source->records.mesh;
    for (int32_t j = 0; j < vehicles.count() && j < kEntries; ++j) {
        if (j == k)
            continue;
        CaVeDataNode* other = vehicles.vehicleAt(j);
        if (!other)
            break;
        CaMeshData& to = other->records.mesh;
        to.interVehicleMu[k] = from.interVehicleMu[j];
        to.interVehicle[k] = from.interVehicle[j];
    }
}

void setNewEventStepDefaults(CalcNode& event)
{
    SimulationControls& controls = event.info.simControls;
    // A three-dimensional method starts with a step an eighth as long as the others, 0.0025
    // against 0.02.
    controls.vehicleTrajectoryStep = event.header.word(CALC_HEADER::isThreeDimensional) != 0 ? 0.0025f : 0.02f;
    // Humans in the event shorten the output interval and the run. Without them both keep the
    // values they already have.
    if (event.humanData.count() > 0) {
        controls.outputInterval = 0.005f;
        controls.maxTime = 0.25f;
    }
}

void initNewEventContacts(CalcNode& event)
{
    // Comes before the contact test, so methods that take no contacts get their defaults too.
    // Options that are already set are not overwritten.
    if (event.info.methodOptions.optionsSet == 0)
        event.setCalcMethodDefaults();
    if (event.header.word(CALC_HEADER::acceptsContacts) == 0)
        return;
    // One interaction for each pair of entries, with each entry also paired with itself: 3 entries
    // need 3 x 4 / 2 = 6. The old table is cleared first, and the new one is allocated before
    // initInteractions is called.
    const int32_t n = event.header.usableEntries();
    event.interactions.clear();
    event.interactions.allocate(n * (n + 1) / 2);
    event.initInteractions();
}

// ---- The commands

class SetupCommands::StatusText {
public:
    // The text stands as long as the object lives, so a handler that returns early or is cancelled
    // needs no clean-up of its own. The destructor sets an empty text and does not bring back an
    // earlier one.
    StatusText(CVELDRAView& view, const char* text) : view_(view) { view_.setStatusText(text); }
    ~StatusText() { view_.setStatusText(std::string()); }

private:
    CVELDRAView& view_;
};

SetupCommands::SetupCommands(CVELDRAView& view) : view_(view) {}

void SetupCommands::registerCommands()
{
    // Both camera commands lead to the same handler.
    const std::pair<int, void (SetupCommands::*)()> handlers[] = {
        {cmd::SetupPositionVelocity, &SetupCommands::OnEventsetupPositionvelocity},
        {cmd::SetupDriverControls, &SetupCommands::OnSetupDriverControls},
        {cmd::SetupDamageProfiles, &SetupCommands::OnSetupDamageProfiles},
        {cmd::SetupCollisionPulse, &SetupCommands::OnSetupCollisionPulse},
        {cmd::SetupVehicleMesh, &SetupCommands::OnSetupVehicleMesh},
        {cmd::SetupPayload, &SetupCommands::OnSetupPayload},
        {cmd::SetupWheels, &SetupCommands::OnSetupWheels},
        {cmd::SetupAccelerometers, &SetupCommands::OnSetupAccelerometers},
        {cmd::SetupContacts, &SetupCommands::OnSetupContacts},
        {cmd::SetupAirbags, &SetupCommands::OnSetupAirbags},
        {cmd::SetupBelts, &SetupCommands::OnSetupBelts},
        {cmd::SetupSignals, &SetupCommands::OnSetupSignals},
        {cmd::CalculationOptions, &SetupCommands::OnOptionsCalculationOptions},
        {cmd::TorvexOptions, &SetupCommands::OnOptionsCollisionMesh},
        {cmd::GetSurfaceInfo, &SetupCommands::OnOptionsGetSurfaceInfo},
        {cmd::ShowPath, &SetupCommands::OnOptionsShowPath},
        {cmd::SimulationControls, &SetupCommands::OnOptionsSimulationControls},
        {cmd::PlaybackOptions, &SetupCommands::OnOptionsPlayback},
        {cmd::Overlays, &SetupCommands::OnViewOverlays},
        {cmd::SetCameraMenu, &SetupCommands::OnViewSetCamera},
        {cmd::SetCamera, &SetupCommands::OnViewSetCamera},
    };
    for (const auto& [command, handler] : handlers) {
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        auto member = handler;
        view_.registerCommand(command, [this, member] { (this->*member)(); });
    }
}

void SetupCommands::markCaseModified()
{
    if (view_.document())
        view_.document()->setModified(1);
}

// The common last step of an accepted edit. Handlers that change only things outside the event's
// calculation mark the case alone instead.
void SetupCommands::markEdited(CalcNode& event, const char* reasonKey)
{
    markCaseModified();
    markEventDirty(event, reasonKey);
    // The status bar shows the event's new state at once, not at the next run.
    view_.refreshFrameStatus();
}

namespace {

// Whether an OK left a record (a fixed-size image of the file's bytes) as it was: such an OK
// marks neither the case nor the event.
template <typename Record>
bool sameBytes(const Record& a, const Record& b)
{
    static_assert(std::is_standard_layout_v<Record>, "compared byte for byte");
    // Every byte counts, padding included, so the two records should stem from one another by
    // copying. Values that compare equal but differ in their bytes, such as 0.0 and -0.0, count as
    // a change.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The cast is not checked at run time and relies on the vehicle data holding CaVeDataNode objects.
// Callers test the result for null before using it.
CaVeDataNode* selectedVehicle(CalcNode& event, int32_t id, const char* tag)
{
    return static_cast<CaVeDataNode*>(event.vehicleData.getNode(id, tag));
}

}  // namespace

void SetupCommands::OnEventsetupPositionvelocity()
{
    CalcNode* event = currentEvent(view_.document());
    if (view_.mode() != Mode::Event || !event)
        return;
    const int32_t id = view_.selectedObjectId;
    const int position = event->header.word(0) != 0 ? 3 : 0;
    const bool human = isIdOfKind(id, kKindBaseHU);
    // The window stays open; so does its status text.
    view_.setStatusText("Position Velocity Dialog");
    // The window outlives this call, so its pointer is kept in the view, where OnSetupPayload
    // finds it to refresh the display. When no window comes back, the earlier pointer stays.
    if (PositionVelocityWindow* window = view_.dialogs().ask(&PositionVelocityDialog::positionVelocity, view_.frame(),
                                                             *event, id, human, position))
        view_.positionVelocityWindow = window;
    view_.setFocus(Qt::OtherFocusReason);
}

void SetupCommands::OnSetupDriverControls()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    // Set before the vehicle is looked up, so it is up to date even when the handler then ends
    // without a dialog. It needs the event's object tree to be open as well as a human's id.
    view_.selectedIsHuman = view_.eventObjectsTreeOpen && isIdOfKind(view_.selectedObjectId, kKindBaseHU);
    CaVeDataNode* vehicle = selectedVehicle(*event, view_.selectedObjectId, "CVELDRAView::OnSetupDriverControls");
    if (!vehicle)
        return;
    StatusText status(view_, "Driver Controls Dialog");
    // The dialog edits a copy, so cancelling leaves the record alone. Any OK marks the event here,
    // changed or not.
    CaDriverControls copy = vehicle->records.driver;
    if (view_.dialogs().ask(&DriverControlsDialog::driverControls, view_.frame(), languageText("DriverData"), copy)) {
        vehicle->records.driver = copy;
        markEdited(*event, "DirtyEventSetupDriverControls");
    }
}

void SetupCommands::OnSetupDamageProfiles()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    CaVeDataNode* vehicle = selectedVehicle(*event, view_.selectedObjectId, "CVELDRAView::OnSetupDamageProfiles");
    if (!vehicle)
        return;
    StatusText status(view_, "Damage Profile Dialog");
    VehicleDamageData copy = vehicle->records.damage;
    // The comparison has to come before the copy is stored; afterwards the two would always be
    // equal and no edit would be marked.
    if (view_.dialogs().ask(&DamageProfileDialog::damageProfile, view_.frame(), copy, vehicle->id()) &&
        !sameBytes(copy, vehicle->records.damage)) {
        vehicle->records.damage = copy;
        markEdited(*event, "DirtyEventSetupDamageProfile");
    }
}

void SetupCommands::OnSetupCollisionPulse()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    CaVeDataNode* vehicle = selectedVehicle(*event, view_.selectedObjectId, "CVELDRAView::OnSetupCollisionPulse");
    if (!vehicle)
        return;
    StatusText status(view_, "Collision Pulse Dialog");
    CaCollisionPulse copy;
    copy.assignWhole(vehicle->records.pulse);
    if (view_.dialogs().ask(&CollisionPulseDialog::collisionPulse, view_.frame(), copy)) {
        // A table the editor emptied stays empty.
        vehicle->records.pulse.assignWhole(copy);
        markEdited(*event, "DirtyEventSetupPulse");
    }
}

void SetupCommands::OnSetupVehicleMesh()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    CaVeDataNode* vehicle = selectedVehicle(*event, view_.selectedObjectId, "CVELDRAView::OnSetupVehicleMesh");
    if (!vehicle)
        return;
    // Read before the new text replaces it, because this handler puts the earlier text back at the
    // end where the others clear it.
    const std::string saved = view_.statusText();
    view_.setStatusText("Vehicle Mesh Dialog");
    // The dialog edits the vehicle's own mesh record. The partners can therefore be brought into
    // step only after the OK, when the record holds the new values.
    if (view_.dialogs().ask(&VehicleMeshDialog::vehicleMesh, view_.frame(), vehicle->records.mesh)) {
        if (CalcManager* events = eventsOf(view_.document()))
            events->markMeshDirty(vehicle->id());
        shareVehicleMeshEntries(*event, vehicle->id());
        view_.refreshFrameStatus();
    }
    // The mesh settings go with the event's objects; the case and the event are not marked.
    view_.setStatusText(saved);
}

void SetupCommands::OnSetupPayload()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    PositionVelocityWindow* window = view_.positionVelocityWindow;
    const bool windowShown = window && window->isVisible();
    const int32_t id = view_.selectedObjectId;
    // A selection that is not a vehicle is allowed: the dialog then gets no payload record. Only a
    // vehicle's id without a matching vehicle ends the command.
    CaVeDataNode* vehicle = isIdOfKind(id, kKindBaseVE) ? selectedVehicle(*event, id, "CVELDRAView::OnSetupPayload") : nullptr;
    if (isIdOfKind(id, kKindBaseVE) && !vehicle)
        return;
    StatusText status(view_, "Payload Dialog");
    // Taken before the dialog opens, since the dialog writes straight into the record and the old
    // values would be gone.
    const CaPayloadData before = vehicle ? vehicle->records.payload : CaPayloadData();
    if (!view_.dialogs().ask(&PayloadDialog::payload, view_.frame(), vehicle ? &vehicle->records.payload : nullptr))
        return;
    // The mesh mark and the redisplay below follow every OK, even one without a change, because
    // the comparison comes after them.
    if (vehicle)
        if (CalcManager* events = eventsOf(view_.document()))
            events->markMeshDirty(vehicle->id());
    if (windowShown)
        window->redisplay();
    // An OK that changed nothing leaves the case and the event as they were.
    if (vehicle && sameBytes(before, vehicle->records.payload))
        return;
    // Also reached after an OK without a vehicle, where there is no record to compare, so that
    // case always counts as an edit.
    markEdited(*event, "DirtyEventSetupPayload");
}

void SetupCommands::OnSetupWheels()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    CaVeDataNode* vehicle = selectedVehicle(*event, view_.selectedObjectId, "CVELDRAView::OnSetupWheels");
    if (!vehicle)
        return;
    StatusText status(view_, "Wheels Dialog");
    // The dialog receives all records of the vehicle and edits them in place. There is no earlier
    // copy to compare, so an OK is enough to mark the event.
    if (view_.dialogs().ask(&WheelsDialog::wheels, view_.frame(), vehicle->records))
        markEdited(*event, "DirtyEventSetupWheels");
}

void SetupCommands::OnSetupAccelerometers()
{
    CalcNode* event = currentEvent(view_.document());
    // Tests the kind of the id before the lookup, so a selected human ends the command without a
    // search among the vehicles.
    if (!event || !isIdOfKind(view_.selectedObjectId, kKindBaseVE))
        return;
    CaVeDataNode* vehicle = selectedVehicle(*event, view_.selectedObjectId, "CVELDRAView::OnSetupAccelerometers");
    if (!vehicle)
        return;
    StatusText status(view_, "Accelerometers Dialog");
    if (view_.dialogs().ask(&AccelerometersDialog::accelerometers, view_.frame(), vehicle->records.accelerometers))
        markEdited(*event, "DirtyEventSetupAccel");
}

void SetupCommands::OnSetupContacts()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "Contacts Dialog");
    // No vehicle is looked up, because the table belongs to the whole event. The id goes along
    // with a flag that says whether it is a human's.
    const int32_t id = view_.selectedObjectId;
    // Only an OK that changed the table marks the event.
    if (view_.dialogs().ask(&ContactsDialog::contacts, view_.frame(), event->interactions, id,
                            isIdOfKind(id, kKindBaseHU)) == 1)
        markEdited(*event, "DirtyEventSetupContacts");
}

void SetupCommands::OnSetupAirbags()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "AirBag Restraints Dialog");
    // The dialog works on the event itself and gets the selected id with it, so no kind of object
    // is ruled out here.
    if (view_.dialogs().ask(&AirbagsDialog::airbags, view_.frame(), *event, view_.selectedObjectId))
        markEdited(*event, "DirtyEventSetupAirbag");
}

void SetupCommands::OnSetupBelts()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "Belt Restraints Dialog");
    if (view_.dialogs().ask(&BeltsDialog::belts, view_.frame(), *event, view_.selectedObjectId))
        markEdited(*event, "DirtyEventSetupBelts");
}

void SetupCommands::OnSetupSignals()
{
    CalcNode* event = currentEvent(view_.document());
    EnvironmentModel* environment = environmentOf(view_.document());
    // Besides the event this needs its mode to be active and an environment, which supplies the
    // signals.
    if (view_.mode() != Mode::Event || !event || !environment)
        return;
    // The start is saved with the case; the event needs no recalculation (the lights read it).
    if (view_.dialogs().ask(&EventSignalsDialog::eventSignals, view_.frame(), *event, environment->info().signals) &&
        view_.document())
        view_.document()->setModified(1);
}

void SetupCommands::OnOptionsCalculationOptions()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "Calculation Options Dialog");
    CalcOptionsDialog dialog;
    // A method without an entry in the table has no options dialog, and the command ends quietly.
    // The variable has no value until this call returns true, so it must not be used earlier.
    if (!calcOptionsDialogOf(event->calcMethodName, dialog))
        return;
    if (view_.dialogs().ask(&CalculationOptionsDialog::calculationOptions, view_.frame(), dialog, *event))
        markEdited(*event, "DirtyEventCalcOptions");
}

void SetupCommands::OnOptionsCollisionMesh()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "TORVEX Options Dialog");
    TorvexOptions copy = event->info.torvexOptions;
    // The dialog gets the event as well as the copy, but the options reach the event only after an
    // OK that changed them.
    if (view_.dialogs().ask(&TorvexOptionsDialog::torvexOptions, view_.frame(), *event, copy) &&
        !sameBytes(copy, event->info.torvexOptions)) {
        event->info.torvexOptions = copy;
        markEdited(*event, "DirtyEventTorvexOptions");
    }
}

void SetupCommands::OnOptionsGetSurfaceInfo()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "Get Surface Information Options Dialog");
    SurfaceInfoOptions copy = event->info.surfaceInfo;
    if (!view_.dialogs().ask(&SurfaceInfoDialog::surfaceInfo, view_.frame(), copy) ||
        sameBytes(copy, event->info.surfaceInfo))
        return;
    event->info.surfaceInfo = copy;
    markEdited(*event, "DirtyEventGetSurfaceInfo");
    // Runs only after a real change, with the new options already stored in the event. Without an
    // environment the edit itself still stands.
    if (EnvironmentModel* environment = environmentOf(view_.document()))
        environment->collectSurfacePatches();
}

void SetupCommands::OnOptionsShowPath()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "Show Curved Path Dialog");
    ShowPathOptions copy = event->info.showPath;
    if (!view_.dialogs().ask(&ShowPathDialog::showPath, view_.frame(), copy))
        return;
    // An OK that changed nothing leaves the event as it was.
    if (sameBytes(copy, event->info.showPath))
        return;
    // Stored before the splines are rebuilt, because that call takes no options and works on the
    // event itself.
    event->info.showPath = copy;
    markEdited(*event, "DirtyEventShowCurvedPath");
    // The path display follows the new choice.
    event->buildPathSplines();
}

void SetupCommands::OnOptionsSimulationControls()
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    StatusText status(view_, "Simulation Controls Dialog");
    // Controls still waiting for a Reset come first, so opening the dialog again shows the latest
    // edit and not the values the event was calculated with.
    SimulationControls controls =
        view_.savedSimControls ? *view_.savedSimControls : event->info.simControls;
    if (!view_.dialogs().ask(&SimulationControlsDialog::simulationControls, view_.frame(), controls))
        return;
    // A calculated event keeps the controls it was calculated with until its Reset clears the
    // results; the view holds the new ones meanwhile (Reset writes them into the event).
    if (event->calculated) {
        // The flag in the playback state must change together with this pointer, in both branches,
        // or the two would disagree about whether controls are waiting.
        view_.savedSimControls = std::make_unique<SimulationControls>(controls);
        view_.playbackState().simControlsSaved = true;
    } else {
        event->info.simControls = controls;
        // Drops controls left from an earlier edit. Otherwise the next visit would start from them
        // and not from the event's own.
        view_.savedSimControls.reset();
        view_.playbackState().simControlsSaved = false;
    }
    // Applies to both branches, so an event whose new controls are only waiting is marked as well.
    markEdited(*event, "DirtyEventSimulationControls");
    // The toolbar's maximum time, output interval and step, and the time slider's range.
    view_.setEventTimeFields(event);
}

void SetupCommands::OnOptionsPlayback()
{
    StatusText status(view_, "Playback Options Dialog");
    // Needs no current event, and an OK marks the case alone.
    if (view_.dialogs().ask(&PlaybackOptionsDialog::playbackOptions, view_.frame()))
        markCaseModified();
}

void SetupCommands::OnViewOverlays()
{
    EnvironmentModel* environment = environmentOf(view_.document());
    if (!environment)
        return;
    {
        // Lives in a block of its own, so the status text is cleared before the camera list and
        // the view are refreshed.
        StatusText status(view_, "Overlays Dialog");
        environment->ConnectOverlaysToScene(environment->sceneRoot());
        if (view_.dialogs().ask(&OverlaysDialog::overlays, view_.frame(), environment->overlays(),
                                environment->hasBackgroundImage() != 0))
            markCaseModified();
    }
    // Done after a cancelled dialog too; only the mark on the case depends on the OK.
    view_.fillCameraCombo(0);
    view_.update();
}

void SetupCommands::OnViewSetCamera()
{
    // Comes before the dialog opens and happens whether or not it is then accepted.
    view_.applyCurrentCamera();
    StatusText status(view_, "Camera Setup Dialog");
    if (view_.dialogs().ask(&CameraSetupDialog::cameraSetup, view_.frame()))
        markCaseModified();
}
