#include "app/ViewResultsHost.h"

#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/ViewVideo.h"
#include "app/api/EventObjectsWindow.h"
#include "app/options/RenderSettings.h"
#include "foundation/Configuration.h"
#include "results/PlaybackManager.h"
#include "results/ResultWindowMakers.h"
#include "results/windows/CKeyResultsDlg.h"
#include "results/windows/CPlayBackDlg.h"
#include "app/PlaybackController.h"
#include "results/windows/CResultWindow.h"
#include "results/windows/ReportWindowMakers.h"
#include "results/windows/AddedResultWindows.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/ReportCommands.h"
#include "results/windows/CVariableOutputReportDlg.h"
#include "app/AppProfile.h"
#include "app/AppHelpers.h"
#include "model/EnvironmentModel.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/Qt/viewers/SoQtViewer.h>
#include <QGuiApplication>
#include <QScreen>

ViewResultsHost::ViewResultsHost(CVELDRAView& view) : view_(view) {}

ViewResultsHost::~ViewResultsHost()
{
    if (!installed_)
        return;
    keyResultsWindows_.reset();
    CKeyResultsDlg::selectVariables = nullptr;
    CKeyResultsDlg::keyResultsShown = nullptr;
    for (int32_t kind = 0; kind < kResultWindowKindCount; ++kind)
        resultWindowMakers().install(kind, nullptr);
    setResultsHost(previous_);
}

void ViewResultsHost::install()
{
    if (installed_)
        return;
    installed_ = true;
    previous_ = setResultsHost(this);
    // Until a kind brings a window of its own, the common result window shows it. The Video
    // Creator has its own window (below).
    for (int32_t kind = 0; kind < kResultWindowKindCount; ++kind) {
        if (kind == kindNumber(ResultWindowKind::Playback))
            continue;
        resultWindowMakers().install(kind, [this](const ResultWindowRequest& request) {
            const bool made = makeBasicResultWindow(*this, *request.node, request.event, request.place, request.title,
                                                    request.restoring);
            view_.refreshResultWindowCounts();
            return made;
        });
    }
    // The Video Creator window, new from File > Video Creator or restored with its case.
    installVideoCreatorMaker(*this, [this] { view_.refreshResultWindowCounts(); });
    // The report windows: text and graphic reports and the trajectory simulation.
    installReportWindowMakers(*this, [this] { view_.refreshResultWindowCounts(); });
    // The key-results windows of the events' objects, over the main window.
    keyResultsWindows_ = std::make_unique<KeyResultsWindowsInstaller>(
        [this]() -> QWidget* { return view_.frame(); },
        [this]() -> QWidget* {
            EventObjectsWindow* objects = view_.eventObjectsWindow();
            return objects ? objects->widget() : nullptr;
        });
    CKeyResultsDlg::selectVariables = [this](QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) {
        return view_.dialogs().ask(&CustomKeyResultsDialog::customKeyResults, parent, event, objectId, list);
    };
    CKeyResultsDlg::keyResultsShown = [this](bool shown) { view_.setKeyResultsShown(shown ? 1 : 0); };
    // The variable output window.
    resultWindowMakers().install(kindNumber(ResultWindowKind::VariableOutput), [this](const ResultWindowRequest& request) {
        const bool made = makeVariableOutputWindow(*this, *request.node, request.event, request.place, request.title,
                                                   request.restoring);
        view_.refreshResultWindowCounts();
        return made;
    });
    // The windows other folders bring (the damage-profiles window).
    installAddedResultWindowMakers(*this, [this] { view_.refreshResultWindowCounts(); });
}

void ViewResultsHost::connectReportCommands(ReportCommands& commands)
{
    // A new report font size reaches the open text reports at once.
    commands.invalidateReportWindows = [this] {
        for (PrintableResultWindow* window : view_.resultWindows.list(ResultList::TextReport))
            window->refresh();
    };
}

void ViewResultsHost::markCaseModified()
{
    if (view_.document())
        view_.document()->setModified(1);
}

int32_t ViewResultsHost::selectedObjectId() const
{
    return view_.selectedObjectId;
}

std::string ViewResultsHost::profilePath() const
{
    return applicationProfilePath();
}

TrafficSignalTable* ViewResultsHost::trafficSignals()
{
    EnvironmentModel* environment = environmentOf(view_.document());
    return environment ? &environment->info().signals : nullptr;
}

bool ViewResultsHost::editPlaybackSignals(QWidget* parent, EventSignal& start)
{
    TrafficSignalTable* table = trafficSignals();
    return table && view_.dialogs().ask(&PlaybackSignalsDialog::playbackSignals, parent, start, *table);
}

std::vector<int32_t> ViewResultsHost::openWindowIds(ResultList list) const
{
    return view_.resultWindows.idsOf(list);
}

ResultWindowTitles* ViewResultsHost::windowTitles()
{
    return &view_.resultWindowTitles;
}

bool ViewResultsHost::isOnScreen(int x, int y) const
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(x, y))
            return true;
    return false;
}

bool ViewResultsHost::damageStudioAvailable() const
{
    // The damage studio comes with the damage analysis, which adds its window.
    return hasResultWindowMakerInstaller(kDamageStudioWindows);
}

CameraKit* ViewResultsHost::mainViewCameraKit() const
{
    return view_.cameraKit();
}

void ViewResultsHost::applyRenderAreaOptions(ResultList list, int32_t nodeId)
{
    const Configuration* settings = theConfiguration();
    if (!settings)
        return;
    for (PrintableResultWindow* window : view_.resultWindows.list(list)) {
        if (window->windowId() != nodeId)
            continue;
        SoQtRenderArea* area = window->renderArea();
        if (!area)
            continue;
        area->setTransparencyType(static_cast<SoGLRenderAction::TransparencyType>(settings->getTransparencyType()));
        if (auto* viewer = dynamic_cast<SoQtViewer*>(area)) {
            applyAntialiasing(viewer, settings->renderOptions.antiAliasLevel);
            applyShadingType(viewer, settings->renderOptions.shadingType);
        } else {
            const int16_t passes = settings->renderOptions.antiAliasLevel;
            area->setAntialiasing(FALSE, passes > 1 ? passes : 1);
        }
        area->scheduleRedraw();
    }
}

ResultWindowRegistry& ViewResultsHost::resultWindows()
{
    return view_.resultWindows;
}

ResultWindowTitles& ViewResultsHost::resultWindowTitles()
{
    return view_.resultWindowTitles;
}

PlaybackManager* ViewResultsHost::playbackManager()
{
    return view_.playbackManager();
}

float ViewResultsHost::currentTime() const
{
    return view_.currentTime();
}

void ViewResultsHost::ensureEventAnimator(CalcNode& event)
{
    view_.ensureEventAnimator(event);
}

void ViewResultsHost::goToTime(float time)
{
    view_.goToTime(time);
    view_.showTime(false);
}

bool ViewResultsHost::caseLoading() const
{
    return view_.loading() != 0;
}

void ViewResultsHost::resultWindowActivated(int32_t nodeId)
{
    view_.selectResultWindow(nodeId);
}

void ViewResultsHost::setVideoCreator(VideoCreatorWindow* window)
{
    VideoServices services = view_.playback().video();
    services.creator = window;
    view_.setVideoServices(services);
}

void ViewResultsHost::videoCreatorApplied()
{
    view_.setPlaybackButtons(0, 0, 0, 0, 1, 1);
    view_.updateTimeSlider();
}

VideoCreatorServices ViewResultsHost::videoCreatorServices()
{
    return view_.video() ? view_.video()->services() : VideoCreatorServices {};
}

void ViewResultsHost::resultWindowClosed(int32_t nodeId)
{
    view_.removeResultWindow(nodeId);
}

void ViewResultsHost::setStatusText(const std::string& text)
{
    if (view_.frame())
        view_.frame()->setStatusText(text);
}

QWidget* ViewResultsHost::resultWindowParent()
{
    return view_.frame();
}
