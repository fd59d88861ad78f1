#include "events/methods/EventDialogs.h"

#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/commands/PositionVelocityWindow.h"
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
#include "app/AppHelpers.h"
#include "app/CommandIds.h"
#include "foundation/Configuration.h"
#include "model/EnvironmentModel.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <QLabel>

namespace {

template <typename List>
List* caseList(CVELDRAView& view, CaseSection section)
{
    CVELDRADoc* document = view.document();
    return document ? document->caseFile().sectionAs<List>(section) : nullptr;
}

}  // namespace

CalcManager* ViewEventDialogHost::caseEvents()
{
    return caseList<CalcManager>(view_, CaseSection::Events);
}

HumanManager* ViewEventDialogHost::caseHumans()
{
    return caseList<HumanManager>(view_, CaseSection::Humans);
}

VehicleManager* ViewEventDialogHost::caseVehicles()
{
    return caseList<VehicleManager>(view_, CaseSection::Vehicles);
}

void ViewEventDialogHost::renewResultWindowTitles()
{
    requestResultWindowTitleRenewal(view_.resultWindows);
}

std::unique_ptr<PhysicsProcess> ViewEventDialogHost::makeProbeProcess()
{
    auto process = std::make_unique<PhysicsProcess>(&view_);
    // The probe runs the methods the view's own link runs, as it runs them.
    if (const PhysicsProcess* own = view_.physicsProcess()) {
        process->setMethodsFolder(own->methodsFolder());
        process->setExtraEnvironment(own->extraEnvironment());
        process->setTimeouts(own->timeouts());
    }
    return process;
}

void ViewEventDialogHost::resetPlaybackToStart()
{
    view_.resetPlaybackAfterObjectChange();
}

void ViewEventDialogHost::setDocumentModified()
{
    if (CVELDRADoc* document = view_.document())
        document->setModified(1);
}

void ViewEventDialogHost::setSelectedObject(int32_t id, bool isHuman)
{
    view_.setSelectedObject(id, isHuman);
}

void ViewEventDialogHost::setPositionWindowShowsHuman(bool human)
{
    if (view_.positionVelocityWindow)
        view_.positionVelocityWindow->setShowsHuman(human);
}

void ViewEventDialogHost::hidePositionVelocityWindow()
{
    view_.hidePositionVelocityWindow();
}

void ViewEventDialogHost::redrawView()
{
    if (view_.viewer())
        view_.viewer()->scheduleRedraw();
    view_.update();
}

void ViewEventDialogHost::hideKeyResultsWindows()
{
    view_.GetRidofKeyResultsDlg();
}

EventDialogs::EventDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath)
    : ForwardingDialogFactory(std::move(beneath)), view_(view), host_(std::make_unique<ViewEventDialogHost>(view))
{
}

EventDialogs::~EventDialogs() = default;

bool EventDialogs::provides(DialogKind dialog) const
{
    switch (dialog) {
    case DialogKind::SimulationControls:
    case DialogKind::CalculationOptions:
    case DialogKind::TorvexOptions:
    case DialogKind::VehicleMesh:
    case DialogKind::SurfaceInfo:
        return true;
    default:
        return ForwardingDialogFactory::provides(dialog);
    }
}

bool EventDialogs::eventInfo(QWidget* parent, HumanManager& humans, VehicleManager& vehicles, CalcNode& event,
                             bool edit)
{
    const PhysicsProcess* link = view_.physicsProcess();
    const std::string folder = link ? link->methodsFolder() : folderPath(DP_CALCMETHODS);
    CEventInfoDlg dialog(humans, vehicles, event, host_->caseEvents(),
                         edit ? EventInfoMode::ExistingEvent : EventInfoMode::NewEvent, folder, host_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EventDialogs::copyEvent(QWidget* parent, CalcManager& events)
{
    // A copy needs an event to copy.
    if (events.currentId() == 0 || !events.findEvent(events.currentId()))
        return false;
    CCopyEventDialog dialog(events, host_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EventDialogs::simulationControls(QWidget* parent, SimulationControls& controls)
{
    CSimulationControlsDlg dialog(controls, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    controls = dialog.controls();
    return true;
}

EventObjectsWindow* EventDialogs::eventObjectsTree(QWidget* parent)
{
    auto* window = new CEventHumVehDlg(*host_, parent);
    window->initialise();
    return window;
}

bool EventDialogs::calculationOptions(QWidget* parent, CalcOptionsDialog dialog, CalcNode& event)
{
    CVELDRADoc* document = view_.document();
    std::unique_ptr<CMethodOptionsDlg> options =
        makeMethodOptionsDialog(dialog, event, document ? document->getGravity() : 1.0f, parent);
    return options && options->exec() == QDialog::Accepted;
}

bool EventDialogs::torvexOptions(QWidget* parent, CalcNode& event, TorvexOptions& options)
{
    Configuration* settings = theConfiguration();
    CTorvexOptionsDlg dialog(event, options, settings ? &settings->bUseTorvexIntervals : nullptr,
                             [this](const std::string& trajectory, const std::string& output) {
                                 CMainFrame* frame = view_.frame();
                                 CMainToolBar* bar = frame ? frame->toolBar() : nullptr;
                                 if (!bar)
                                     return;
                                 if (QLabel* field = bar->timeField(cmd::FieldIntegrationStep))
                                     field->setText(QString::fromStdString(trajectory));
                                 if (QLabel* field = bar->timeField(cmd::FieldOutputInterval))
                                     field->setText(QString::fromStdString(output));
                             },
                             parent);
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.options();
    return true;
}

bool EventDialogs::vehicleMesh(QWidget* parent, CaMeshData& mesh)
{
    CalcManager* events = host_->caseEvents();
    CalcNode* event = events ? events->findEvent(events->currentId()) : nullptr;
    VehicleManager* vehicles = host_->caseVehicles();
    const int32_t vehicleId = view_.selectedObjectId;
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
        EnvironmentModel* environment = environmentOf(view_.document());
        context.partners = meshPartners(eventVehicles, vehicleId,
                                        environment ? std::string(environment->info().name) : std::string());
    }
    // The advanced mesh options belong to the event set-up, whichever layer brings them.
    if (event && view_.dialogs().provides(DialogKind::AdvancedMeshOptions))
        context.advanced = [this, event, vehicleId](QWidget* owner) {
            // They are stored on their own OK, whatever becomes of the mesh dialog.
            if (view_.dialogs().advancedMeshOptions(owner, *event, vehicleId)) {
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

bool EventDialogs::surfaceInfo(QWidget* parent, SurfaceInfoOptions& options)
{
    CGetSurfaceInfoDlg dialog(options, parent);
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.options();
    return true;
}

void installEventDialogs()
{
    addProgramDialogLayer("events/methods", [](CVELDRAView& view, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<EventDialogs>(view, std::move(beneath));
    });
}
