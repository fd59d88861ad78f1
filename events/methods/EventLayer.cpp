#include "events/methods/EventLayer.h"

#include "app/api/PositionVelocityWindow.h"
#include "app/api/ShellServices.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/methods/CCopyEventDialog.h"
#include "events/methods/CEventHumVehDlg.h"
#include "events/methods/CEventInfoDlg.h"
#include "events/methods/CGetSurfaceInfoDlg.h"
#include "events/methods/CMethodOptionsDlg.h"
#include "events/methods/CSimulationControlsDlg.h"
#include "events/methods/CTorvexOptionsDlg.h"
#include "events/methods/CVehicleMeshDlg.h"
#include "foundation/Configuration.h"
#include "model/EnvironmentModel.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

CalcManager* ShellEventDialogHost::caseEvents()
{
    return shell_.caseEvents();
}

HumanManager* ShellEventDialogHost::caseHumans()
{
    return shell_.caseHumans();
}

VehicleManager* ShellEventDialogHost::caseVehicles()
{
    return shell_.caseVehicles();
}

void ShellEventDialogHost::renewResultWindowTitles()
{
    shell_.renewResultWindowTitles();
}

std::unique_ptr<PhysicsProcess> ShellEventDialogHost::makeProbeProcess()
{
    return shell_.makeProbeProcess();
}

void ShellEventDialogHost::resetPlaybackToStart()
{
    shell_.resetPlaybackToStart();
}

void ShellEventDialogHost::setDocumentModified()
{
    shell_.setCaseModified();
}

void ShellEventDialogHost::setSelectedObject(int32_t id, bool isHuman)
{
    shell_.setSelectedObject(id, isHuman);
}

void ShellEventDialogHost::setPositionWindowShowsHuman(bool human)
{
    if (PositionVelocityWindow* window = shell_.positionVelocityWindow())
        window->setShowsHuman(human);
}

void ShellEventDialogHost::hidePositionVelocityWindow()
{
    // The window stays with the user's work: it shows the object just picked.
    shell_.positionWindowFollowsSelection();
}

void ShellEventDialogHost::redrawView()
{
    shell_.redraw();
}

void ShellEventDialogHost::hideKeyResultsWindows()
{
    shell_.hideKeyResultsWindows();
}

EventLayer::EventLayer(ShellServices& shell)
    : shell_(shell), host_(std::make_unique<ShellEventDialogHost>(shell))
{
}

EventLayer::~EventLayer() = default;

bool EventLayer::eventInfo(QWidget* parent, HumanManager& humans, VehicleManager& vehicles, CalcNode& event,
                             bool edit)
{
    const std::string folder = shell_.methodsFolder();
    CEventInfoDlg dialog(humans, vehicles, event, host_->caseEvents(),
                         edit ? EventInfoMode::ExistingEvent : EventInfoMode::NewEvent, folder, host_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EventLayer::copyEvent(QWidget* parent, CalcManager& events)
{
    // A copy needs an event to copy.
    if (events.currentId() == 0 || !events.findEvent(events.currentId()))
        return false;
    CCopyEventDialog dialog(events, host_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EventLayer::simulationControls(QWidget* parent, SimulationControls& controls)
{
    CSimulationControlsDlg dialog(controls, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    controls = dialog.controls();
    return true;
}

EventObjectsWindow* EventLayer::eventObjectsTree(QWidget* parent)
{
    auto* window = new CEventHumVehDlg(*host_, parent);
    window->initialise();
    return window;
}

bool EventLayer::calculationOptions(QWidget* parent, CalcOptionsDialog dialog, CalcNode& event)
{
    std::unique_ptr<CMethodOptionsDlg> options = makeMethodOptionsDialog(dialog, event, shell_.gravity(), parent);
    return options && options->exec() == QDialog::Accepted;
}

bool EventLayer::torvexOptions(QWidget* parent, CalcNode& event, TorvexOptions& options)
{
    Configuration* settings = theConfiguration();
    CTorvexOptionsDlg dialog(event, options, settings ? &settings->bUseTorvexIntervals : nullptr,
                             [this](const std::string& trajectory, const std::string& output) {
                                 shell_.showTimeFields(trajectory, output);
                             },
                             parent);
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.options();
    return true;
}

bool EventLayer::vehicleMesh(QWidget* parent, CaMeshData& mesh)
{
    CalcManager* events = host_->caseEvents();
    CalcNode* event = events ? events->findEvent(events->currentId()) : nullptr;
    VehicleManager* vehicles = host_->caseVehicles();
    const int32_t vehicleId = shell_.selectedObjectId();
    VehicleMeshContext context;
    if (vehicles)
        if (VehicleNode* vehicle = vehicles->findVehicle(vehicleId))
            context.vehicleName = vehicle->getName();
    if (event) {
        context.pairIndex = meshPairIndex(torvexPairValueMode(event->info.torvexOptions));
        // The header word at byte 268 says whether the method takes per-partner pair values.
        context.pairEditable = event->header.word(268) != 0;
        std::vector<std::pair<int32_t, std::string>> eventVehicles;
        for (int32_t k = 0; k < event->vehicleData.count(); ++k) {
            CaVeDataNode* node = event->vehicleData.vehicleAt(k);
            const int32_t id = node ? node->id() : 0;
            VehicleNode* vehicle = vehicles ? vehicles->findVehicle(id) : nullptr;
            eventVehicles.emplace_back(id, vehicle ? vehicle->getName() : std::string());
        }
        EnvironmentModel* environment = shell_.caseEnvironment();
        context.partners = meshPartners(eventVehicles, vehicleId,
                                        environment ? std::string(environment->info().name) : std::string());
    }
    // The advanced mesh options belong to the event set-up, whichever layer brings them.
    if (event && shell_.dialogs().has<AdvancedMeshOptionsDialog>())
        context.advanced = [this, event, vehicleId](QWidget* owner) {
            // They are stored on their own OK, whatever becomes of the mesh dialog.
            if (shell_.dialogs().ask(&AdvancedMeshOptionsDialog::advancedMeshOptions, owner, *event, vehicleId)) {
                host_->setDocumentModified();
                event->markDirty(languageText("DirtyEventSetupMesh"));
            }
        };
    CVehicleMeshDlg dialog(mesh, context, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    host_->setDocumentModified();
    if (event)
        event->markDirty(languageText("DirtyEventSetupMesh"));
    return true;
}

bool EventLayer::surfaceInfo(QWidget* parent, SurfaceInfoOptions& options)
{
    CGetSurfaceInfoDlg dialog(options, parent);
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.options();
    return true;
}

void installEventDialogs()
{
    addProgramDialogLayer("events/methods", [](ShellServices& shell) { return std::make_unique<EventLayer>(shell); });
}
