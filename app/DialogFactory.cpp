/*
 * Builds the chain of dialog factories a view uses and tells which dialog a command depends on.
 * The chain starts with a factory that refuses nearly everything; each further layer takes
 * ownership of the one beneath, answers for its own dialogs and passes the rest down, so the layer
 * added last is asked first. Layers are registered by name in one list shared by the whole
 * program, which is read only when a factory is made, so they must be added before that. The base
 * class bodies at the end leave the caller's records as they were, except for two that run real
 * dialogs.
 */
#include "app/DialogFactory.h"

#include "app/commands/EditorCommands.h"
#include "app/CCopyObjectDlg.h"
#include "app/AppProfile.h"
#include "app/CFileOpen.h"
#include "app/CommandIds.h"
#include "app/CommandState.h"
#include "app/CVELDRAView.h"
#include "app/ForwardingDialogFactory.h"
#include "app/commands/ObjectCommands.h"
#include "app/PlaybackCameraDialogs.h"
#include "app/VariableOutputDialogs.h"
#include "results/windows/CPreviewWindowDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Every dialog of a subsystem still to come answers as Cancel does.
class UnavailableDialogs : public DialogFactory {
public:
    // None of the dialogs that commands open (DialogKind) exists here: the layers above bring them.
    bool provides(DialogKind) const override { return false; }
    // Null stands for "no window" here, so a caller has to test the pointer before using it.
    PositionVelocityWindow* positionVelocity(QWidget*, CalcNode&, int32_t, bool, int) override { return nullptr; }
    bool driverControls(QWidget*, const std::string&, CaDriverControls&) override { return false; }
    bool damageProfile(QWidget*, VehicleDamageData&, int32_t) override { return false; }
    bool collisionPulse(QWidget*, CaCollisionPulse&) override { return false; }
    bool vehicleMesh(QWidget*, CaMeshData&) override { return false; }
    bool payload(QWidget*, CaPayloadData*) override { return false; }
    bool wheels(QWidget*, VehicleCalcRecords&) override { return false; }
    bool accelerometers(QWidget*, CaAccelerometerData&) override { return false; }
    // 0 means the dialog could not be shown, which differs from 2, the answer for a real Cancel.
    int contacts(QWidget*, CaContactData&, int32_t, bool) override { return 0; }
    bool airbags(QWidget*, CalcNode&, int32_t) override { return false; }
    bool belts(QWidget*, CalcNode&, int32_t) override { return false; }
    bool eventSignals(QWidget*, CalcNode&, TrafficSignalTable&) override { return false; }
    bool calculationOptions(QWidget*, CalcOptionsDialog, CalcNode&) override { return false; }
    bool torvexOptions(QWidget*, CalcNode&, TorvexOptions&) override { return false; }
    bool surfaceInfo(QWidget*, SurfaceInfoOptions&) override { return false; }
    bool showPath(QWidget*, ShowPathOptions&) override { return false; }
    bool simulationControls(QWidget*, SimulationControls&) override { return false; }
    bool openReportWindow(QWidget*, int, CalcNode&, const std::string&) override { return false; }
    // The one function of this bottom layer that runs a real dialog. It has no DialogKind, so it
    // does not conflict with provides answering false for each kind.
    bool previewWindow(QWidget* parent, CalcManager* events, const ResultWindowTitles& titles,
                       PreviewWindowRequest& request) override
    {
        CPreviewWindowDialog dialog(events, titles, applicationProfilePath(), request.damageStudioAvailable, true,
                                    parent);
        // Edit mode has to be set before exec, since exec returns only once the user has closed
        // the dialog.
        if (request.editNode)
            dialog.setEditMode(request.editNode, request.name);
        // Leaving here keeps the request exactly as the caller filled it.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The results are read while the dialog object still exists; it is destroyed on return.
        // All five fields are written in edit mode as well.
        request.name = dialog.name();
        request.kind = dialog.selectedKind();
        request.eventId = dialog.selectedEventId();
        request.title = dialog.title();
        request.reportType = dialog.reportTypeText();
        return true;
    }
    bool playbackOptions(QWidget*) override { return false; }
    bool cameraSetup(QWidget*) override { return false; }
    bool overlays(QWidget*, OverlayList&, bool) override { return false; }
    bool customKeyResults(QWidget*, CalcNode&, int32_t, PlVariableList&) override { return false; }
    bool exportVariables(QWidget*, std::string&) override { return false; }
    // An empty pointer tells the caller that there is no editor session to work with.
    std::unique_ptr<EditorSession> createEditor(QWidget*) override { return nullptr; }
    bool editorViewerOptions(QWidget*) override { return false; }
};

// The report windows of the view's events: made as Edit > Add > New makes them.
class ReportWindowDialogs : public ForwardingDialogFactory {
public:
    // The layer beneath passes to the base class, which forwards to it; the view is only referred
    // to.
    ReportWindowDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath)
        : ForwardingDialogFactory(std::move(beneath)), view_(view)
    {
    }
    bool provides(DialogKind dialog) const override
    {
        // Claims its own kind first and leaves any other to the layers beneath, down to
        // UnavailableDialogs, which answers false. Without this line the report commands would
        // count as having no dialog, although openReportWindow works.
        return dialog == DialogKind::ReportWindow || ForwardingDialogFactory::provides(dialog);
    }
    bool openReportWindow(QWidget*, int kind, CalcNode& event, const std::string& title) override
    {
        // The parent is not used: the view's object commands make the window, and their answer
        // goes back unchanged.
        return view_.objectCommands().openResultWindow(kind, &event, title);
    }

private:
    // Not owned: the view must outlive the factory.
    CVELDRAView& view_;
};

// The layers in the order they were added, each under its name.
std::vector<std::pair<std::string, DialogFactoryLayer>>& programLayers()
{
    // A static inside the function exists from the first call on, even when that call comes from
    // the start-up code of another source file.
    static std::vector<std::pair<std::string, DialogFactoryLayer>> layers;
    return layers;
}

}  // namespace

// Searches the fixed table first, then applies the rule for reports. On false, kind is not
// touched, so the caller must not read it then. Two commands may share a dialog: SetCameraMenu and
// SetCamera both give CameraSetup.
bool commandDialog(int command, DialogKind& kind)
{
    static const std::pair<int, DialogKind> kTable[] = {
        {cmd::SetupPositionVelocity, DialogKind::PositionVelocity},
        {cmd::SetupDriverControls, DialogKind::DriverControls},
        {cmd::SetupDamageProfiles, DialogKind::DamageProfile},
        {cmd::SetupCollisionPulse, DialogKind::CollisionPulse},
        {cmd::SetupVehicleMesh, DialogKind::VehicleMesh},
        {cmd::SetupPayload, DialogKind::Payload},
        {cmd::SetupWheels, DialogKind::Wheels},
        {cmd::SetupAccelerometers, DialogKind::Accelerometers},
        {cmd::SetupContacts, DialogKind::Contacts},
        {cmd::SetupAirbags, DialogKind::Airbags},
        {cmd::SetupBelts, DialogKind::Belts},
        {cmd::SetupSignals, DialogKind::EventSignals},
        {cmd::CalculationOptions, DialogKind::CalculationOptions},
        {cmd::TorvexOptions, DialogKind::TorvexOptions},
        {cmd::GetSurfaceInfo, DialogKind::SurfaceInfo},
        {cmd::ShowPath, DialogKind::ShowPath},
        {cmd::SimulationControls, DialogKind::SimulationControls},
        {cmd::PlaybackOptions, DialogKind::PlaybackOptions},
        {cmd::SetCameraMenu, DialogKind::CameraSetup},
        {cmd::SetCamera, DialogKind::CameraSetup},
        {cmd::Overlays, DialogKind::Overlays},
        {cmd::FileExport, DialogKind::ExportVariables},
        {cmd::EditorLaunch, DialogKind::Editor},
        {cmd::EditorViewer, DialogKind::EditorViewerOptions},
        {cmd::ShapeSignal, DialogKind::SignalEditor},
    };
    for (const auto& [id, dialog] : kTable) {
        if (id == command) {
            kind = dialog;
            return true;
        }
    }
    // Every report command opens its result window (Trajectory Simulation has no action).
    if (reportIndexOfCommand(command) >= 0 && command != cmd::ReportNoAction) {
        // All reports share this one kind; which report is meant travels separately, as the kind
        // number given to openReportWindow.
        kind = DialogKind::ReportWindow;
        return true;
    }
    return false;
}

// Wraps from the inside out. With layers A and B added in that order, a call meets B, then A, then
// the playback and camera dialogs, the variable output dialogs, the report windows and last
// UnavailableDialogs.
std::unique_ptr<DialogFactory> makeProgramDialogFactory(CVELDRAView& view)
{
    std::unique_ptr<DialogFactory> factory =
        std::make_unique<ReportWindowDialogs>(view, std::make_unique<UnavailableDialogs>());
    // The variable export and the custom key-results list come with the results subsystem.
    factory = std::make_unique<VariableOutputDialogs>(view, std::move(factory));
    // Options > Playback and View > Set Camera come with the results subsystem too.
    factory = std::make_unique<PlaybackCameraDialogs>(view, std::move(factory));
    // Each layer is given ownership of the chain so far. One that returns null has already taken
    // it, so a fresh UnavailableDialogs stands in: the factory is never null, but the dialogs
    // beneath that layer are gone and later layers build on the bare one.
    for (const auto& layer : programLayers())
        if (std::unique_ptr<DialogFactory> layered = layer.second(view, std::move(factory)))
            factory = std::move(layered);
        else
            factory = std::make_unique<UnavailableDialogs>();
    return factory;
}

// Factories already made keep the layers they were built with. The function must not be empty,
// because it is called without a test when a factory is made.
void addProgramDialogLayer(const std::string& name, DialogFactoryLayer layer)
{
    for (auto& entry : programLayers()) {
        if (entry.first == name) {
            // Replacing in place keeps the position: after A, B and a second A, the order is still
            // A, B, with the new A beneath B.
            entry.second = std::move(layer);
            return;
        }
    }
    programLayers().emplace_back(name, std::move(layer));
}

void removeProgramDialogLayer(const std::string& name)
{
    auto& layers = programLayers();
    // The remaining layers keep their order, and an unknown name changes nothing. A layer removed
    // and added again goes to the end and so becomes the outermost.
    layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const auto& entry) { return entry.first == name; }),
                 layers.end());
}

// ---- Objects: every dialog of a subsystem still to come answers as Cancel does.

bool DialogFactory::previewWindow(QWidget*, CalcManager*, const ResultWindowTitles&, PreviewWindowRequest&)
{
    // As with the other defaults, a class that derives directly from DialogFactory and does not
    // override this cuts off any factory beneath it: the call ends here.
    return false;
}

bool DialogFactory::humanBodyData(QWidget*, HumanBodyDataRequest&)
{
    // The human in the request stays where the caller put it.
    return false;
}

bool DialogFactory::humanInfo(QWidget*, HuInfo&, int32_t, bool)
{
    return false;
}

bool DialogFactory::vehicleInfo(QWidget*, VehicleInfoRequest&)
{
    return false;
}

bool DialogFactory::environmentInfo(QWidget*, EnInfo&, bool, bool&, bool&, const EnvironmentInfoServices&)
{
    // Both change flags keep the values the caller preset.
    return false;
}

bool DialogFactory::terrainMaterial(QWidget*, MaterialProperties&)
{
    return false;
}

bool DialogFactory::eventInfo(QWidget*, HumanManager&, VehicleManager&, CalcNode&, bool)
{
    return false;
}

bool DialogFactory::copyEvent(QWidget*, CalcManager&)
{
    return false;
}

bool DialogFactory::advancedMeshOptions(QWidget*, CalcNode&, int32_t)
{
    return false;
}

bool DialogFactory::crushStiffness(QWidget*, CrushStiffness, VehicleDamageData&, int)
{
    return false;
}

EventObjectsWindow* DialogFactory::eventObjectsTree(QWidget*)
{
    return nullptr;
}

// A real dialog, not a refusal: UnavailableDialogs does not override it. The refusal test is
// handed to the dialog, and name is written only after OK, so on Cancel it keeps its old value
// rather than taking the proposed one.
bool DialogFactory::copyObjectName(QWidget* parent, int modeValue, const std::string& proposedName, std::string& name,
                                   const std::function<std::string(const std::string&)>& refusal)
{
    CCopyObjectDlg dialog(modeValue, proposedName, refusal, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.newName;
    return true;
}

// Also a real dialog. The three fields are filled together after OK; on Cancel, picked is left
// alone, so a caller must go by the result and not by whether the path is empty.
bool DialogFactory::pickObjectFromFile(QWidget* parent, int modeIndex, PickedObject& picked)
{
    CFileOpen dialog(modeIndex, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    picked.filePath = dialog.filePath;
    picked.objectName = dialog.objectName;
    picked.objectOffset = dialog.objectOffset;
    return true;
}

bool DialogFactory::humanSegment(QWidget*, int)
{
    return false;
}

bool DialogFactory::vehicleCG(QWidget*, const std::string&)
{
    return false;
}

bool DialogFactory::cgExtent(QWidget*, CgExtent, VehicleNode&)
{
    return false;
}

bool DialogFactory::wheel(QWidget*, const std::string&)
{
    return false;
}

bool DialogFactory::drivetrain(QWidget*, VeDrivetrain&)
{
    return false;
}

bool DialogFactory::brakeSystemPressure(QWidget*, VeBrakeSystem&)
{
    return false;
}

bool DialogFactory::steeringSystem(QWidget*, VeSteeringSystem&)
{
    return false;
}

bool DialogFactory::airbag(QWidget*, VeAirbags&)
{
    return false;
}

bool DialogFactory::beltRestraints(QWidget*, VeBeltRestraints&)
{
    return false;
}

bool DialogFactory::interVehicleConnection(QWidget*, VeConnection&)
{
    return false;
}

bool DialogFactory::brakeAssembly(QWidget*, VeBrakes&, VehicleNode&, int, int)
{
    return false;
}

bool DialogFactory::playbackSignals(QWidget*, EventSignal&, TrafficSignalTable&)
{
    return false;
}

// With no return value, the caller cannot tell that nothing was opened.
void DialogFactory::imageTool(QWidget*) {}
void DialogFactory::signalEditor(QWidget*, TrafficSignalTable&, TrafficSignal&, PickableSignalKit*) {}
