#include "app/ViewShellServices.h"

#include "app/AppHelpers.h"
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/api/EventObjectsWindow.h"
#include "app/commands/ConverterLaunch.h"
#include "calc/CalcManager.h"
#include "calc/PhysicsProcess.h"
#include "kits/scene/SceneKit.h"
#include "model/TireManager.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSelection.h>

#include <QLabel>

CalcManager* ViewShellServices::caseEvents() const
{
    CVELDRADoc* document = view_.document();
    return document ? document->caseFile().sectionAs<CalcManager>(CaseSection::Events) : nullptr;
}

TireManager* ViewShellServices::caseTires() const
{
    CVELDRADoc* document = view_.document();
    return document ? document->caseFile().sectionAs<TireManager>(CaseSection::Tires) : nullptr;
}

HumanManager* ViewShellServices::caseHumans() const
{
    return humansOf(view_.document());
}

VehicleManager* ViewShellServices::caseVehicles() const
{
    return vehiclesOf(view_.document());
}

EnvironmentModel* ViewShellServices::caseEnvironment() const
{
    return environmentOf(view_.document());
}

float ViewShellServices::gravity() const
{
    return view_.document() ? view_.document()->getGravity() : 1.0f;
}

void ViewShellServices::setCaseModified()
{
    if (CVELDRADoc* document = view_.document())
        document->setModified(1);
}

int ViewShellServices::threeDMode() const
{
    return view_.threeDMode();
}

int ViewShellServices::vehicleDialogMode() const
{
    return view_.vehicleDialogMode();
}

void ViewShellServices::redraw()
{
    if (view_.viewer())
        view_.viewer()->scheduleRedraw();
    view_.update();
}

void ViewShellServices::clearPickSelection()
{
    if (SoSelection* root = view_.selectionRoot())
        root->deselectAll();
}

void ViewShellServices::attachVehicleLights(SoNode* kit)
{
    SceneKit* scene = view_.objectSceneKit();
    if (kit && scene && scene->hasChild(kit))
        scene->attachLightEngines(kit);
}

std::string ViewShellServices::statusText() const
{
    return view_.statusText();
}

void ViewShellServices::setStatusText(const std::string& text)
{
    view_.setStatusText(text);
}

QWidget* ViewShellServices::mainWindow() const
{
    return view_.frame();
}

QWidget* ViewShellServices::viewWindow() const
{
    return &view_;
}

QWidget* ViewShellServices::eventObjectsWidget() const
{
    EventObjectsWindow* window = view_.eventObjectsWindow();
    return window ? window->widget() : nullptr;
}

std::string ViewShellServices::chooseFile(const FileRequest& request)
{
    return ::chooseFile(view_.frame() ? static_cast<QWidget*>(view_.frame()) : &view_, request);
}

bool ViewShellServices::convertDrawing(const std::string& drawing, const std::string& output)
{
    ProgressProgramRunner runner(view_.frame() ? static_cast<QWidget*>(view_.frame()) : &view_);
    ConverterLaunch launch(runner);
    return launch.convertDrawing(drawing, output);
}

int32_t ViewShellServices::selectedObjectId() const
{
    return view_.selectedObjectId;
}

bool ViewShellServices::selectedIsHuman() const
{
    return view_.selectedIsHuman;
}

void ViewShellServices::setSelectedObject(int32_t id, bool isHuman)
{
    view_.setSelectedObject(id, isHuman);
}

void ViewShellServices::setPositionVelocityWindow(PositionVelocityWindow* window)
{
    view_.positionVelocityWindow = window;
}

PositionVelocityWindow* ViewShellServices::positionVelocityWindow() const
{
    return view_.positionVelocityWindow;
}

void ViewShellServices::positionWindowFollowsSelection()
{
    view_.positionWindowFollowsSelection();
}

void ViewShellServices::resetPlaybackToStart()
{
    view_.resetPlaybackAfterObjectChange();
}

void ViewShellServices::hideKeyResultsWindows()
{
    view_.GetRidofKeyResultsDlg();
}

void ViewShellServices::renewResultWindowTitles()
{
    requestResultWindowTitleRenewal(view_.resultWindows);
}

void ViewShellServices::showTimeFields(const std::string& integrationStep, const std::string& outputInterval)
{
    CMainFrame* frame = view_.frame();
    CMainToolBar* bar = frame ? frame->toolBar() : nullptr;
    if (!bar)
        return;
    if (QLabel* field = bar->timeField(cmd::FieldIntegrationStep))
        field->setText(QString::fromStdString(integrationStep));
    if (QLabel* field = bar->timeField(cmd::FieldOutputInterval))
        field->setText(QString::fromStdString(outputInterval));
}

std::string ViewShellServices::methodsFolder() const
{
    const PhysicsProcess* link = view_.physicsProcess();
    return link ? link->methodsFolder() : folderOrEmpty(DP_CALCMETHODS);
}

std::unique_ptr<PhysicsProcess> ViewShellServices::makeProbeProcess()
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

DialogRegistry& ViewShellServices::dialogs()
{
    return view_.dialogs();
}
