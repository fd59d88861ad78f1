#include "app/ShellDialogLayers.h"

#include "app/AppProfile.h"
#include "app/CCopyObjectDlg.h"
#include "app/CFileOpen.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/PlaybackCameraDialogs.h"
#include "app/VariableOutputDialogs.h"
#include "app/api/dialogs/DamageDialogs.h"
#include "app/api/dialogs/Editor3dDialogs.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/dialogs/EventDriverDialogs.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/api/dialogs/ShellDialogs.h"
#include "app/commands/ObjectCommands.h"
#include "app/CommandState.h"
#include "results/windows/CPreviewWindowDialog.h"

#include <utility>

namespace {

class ShellDialogs : public DialogLayer, public CopyObjectNameDialog, public PickObjectFromFileDialog {
public:
    bool copyObjectName(QWidget* parent, int modeValue, const std::string& proposedName, std::string& name,
                        const std::function<std::string(const std::string&)>& refusal) override
    {
        CCopyObjectDlg dialog(modeValue, proposedName, refusal, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.newName;
        return true;
    }
    bool pickObjectFromFile(QWidget* parent, int modeIndex, PickedObject& picked) override
    {
        CFileOpen dialog(modeIndex, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        picked.filePath = dialog.filePath;
        picked.objectName = dialog.objectName;
        picked.objectOffset = dialog.objectOffset;
        return true;
    }
};

// The report windows of the view's events, made as Edit > Add > New makes them, and the
// new-window dialog itself.
class ResultWindowDialogs : public DialogLayer, public ReportWindowDialog, public PreviewWindowDialog {
public:
    explicit ResultWindowDialogs(CVELDRAView& view) : view_(view) {}

    bool openReportWindow(QWidget*, int kind, CalcNode& event, const std::string& title) override
    {
        return view_.objectCommands().openResultWindow(kind, &event, title);
    }
    bool previewWindow(QWidget* parent, CalcManager* events, const ResultWindowTitles& titles,
                       PreviewWindowRequest& request) override
    {
        CPreviewWindowDialog dialog(events, titles, applicationProfilePath(), request.damageStudioAvailable, true,
                                    parent);
        if (request.editNode)
            dialog.setEditMode(request.editNode, request.name);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        request.name = dialog.name();
        request.kind = dialog.selectedKind();
        request.eventId = dialog.selectedEventId();
        request.title = dialog.title();
        request.reportType = dialog.reportTypeText();
        return true;
    }

private:
    CVELDRAView& view_;
};

template <class Dialog>
bool layerHas(const DialogRegistry& dialogs)
{
    return dialogs.has<Dialog>();
}

using DialogCheck = bool (*)(const DialogRegistry&);

// The dialog a command opens when that is all the command does.
DialogCheck dialogOfCommand(int command)
{
    static const std::pair<int, DialogCheck> kTable[] = {
        {cmd::SetupPositionVelocity, &layerHas<PositionVelocityDialog>},
        {cmd::SetupDriverControls, &layerHas<DriverControlsDialog>},
        {cmd::SetupDamageProfiles, &layerHas<DamageProfileDialog>},
        {cmd::SetupCollisionPulse, &layerHas<CollisionPulseDialog>},
        {cmd::SetupVehicleMesh, &layerHas<VehicleMeshDialog>},
        {cmd::SetupPayload, &layerHas<PayloadDialog>},
        {cmd::SetupWheels, &layerHas<WheelsDialog>},
        {cmd::SetupAccelerometers, &layerHas<AccelerometersDialog>},
        {cmd::SetupContacts, &layerHas<ContactsDialog>},
        {cmd::SetupAirbags, &layerHas<AirbagsDialog>},
        {cmd::SetupBelts, &layerHas<BeltsDialog>},
        {cmd::SetupSignals, &layerHas<EventSignalsDialog>},
        {cmd::CalculationOptions, &layerHas<CalculationOptionsDialog>},
        {cmd::TorvexOptions, &layerHas<TorvexOptionsDialog>},
        {cmd::GetSurfaceInfo, &layerHas<SurfaceInfoDialog>},
        {cmd::ShowPath, &layerHas<ShowPathDialog>},
        {cmd::SimulationControls, &layerHas<SimulationControlsDialog>},
        {cmd::PlaybackOptions, &layerHas<PlaybackOptionsDialog>},
        {cmd::SetCameraMenu, &layerHas<CameraSetupDialog>},
        {cmd::SetCamera, &layerHas<CameraSetupDialog>},
        {cmd::Overlays, &layerHas<OverlaysDialog>},
        {cmd::FileExport, &layerHas<ExportVariablesDialog>},
        {cmd::EditorLaunch, &layerHas<EditorDialog>},
        {cmd::EditorViewer, &layerHas<EditorViewerOptionsDialog>},
        {cmd::ShapeSignal, &layerHas<SignalEditorDialog>},
    };
    for (const auto& [id, check] : kTable)
        if (id == command)
            return check;
    // Every report command opens its result window (Trajectory Simulation has no action).
    if (reportIndexOfCommand(command) >= 0 && command != cmd::ReportNoAction)
        return &layerHas<ReportWindowDialog>;
    return nullptr;
}

}  // namespace

std::unique_ptr<DialogLayer> makeShellDialogs()
{
    return std::make_unique<ShellDialogs>();
}

void addResultDialogLayers(CVELDRAView& view, DialogRegistry& registry)
{
    registry.add(std::make_unique<ResultWindowDialogs>(view));
    registry.add(std::make_unique<VariableOutputDialogs>(view));
    registry.add(std::make_unique<PlaybackCameraDialogs>(view));
}

bool commandOpensDialog(int command)
{
    return dialogOfCommand(command) != nullptr;
}

bool commandDialogExists(int command, const DialogRegistry& dialogs)
{
    const DialogCheck check = dialogOfCommand(command);
    return !check || check(dialogs);
}
