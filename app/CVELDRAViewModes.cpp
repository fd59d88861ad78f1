// The main view's five editing modes, the environment scene, the time read-outs and slider, the
// cameras of what the view shows, and the auto-save and recovery.
#include "app/AutoSave.h"
#include "app/AppHelpers.h"
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/MethodHeaderRequests.h"
#include "app/MainViewer.h"
#include "app/ViewHelpers.h"
#include "app/commands/ConverterLaunch.h"
#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "app/TimeDisplay.h"
#include "app/commands/ObjectCommands.h"
#include "app/commands/OptionCommands.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/AerialPhotoSurface.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/CameraSetup.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/VideoRecording.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>
#include <Inventor/nodes/SoTransform.h>

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

constexpr int kTimeFields[] = {cmd::FieldMaxSimTime, cmd::FieldIntegrationStep, cmd::FieldOutputInterval,
                               cmd::FieldCurrentTime, cmd::FieldFrameNumber};

}  // namespace

// ---- The case's objects

EnvironmentModel* CVELDRAView::environmentModel() const
{
    if (!document_)
        return nullptr;
    auto* holder = document_->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    return holder ? holder->model() : nullptr;
}

CalcManager* CVELDRAView::events() const
{
    return document_ ? document_->caseFile().sectionAs<CalcManager>(CaseSection::Events) : nullptr;
}

CalcNode* CVELDRAView::currentEvent() const
{
    CalcManager* list = events();
    return list ? list->findEvent(list->currentId()) : nullptr;
}

int CVELDRAView::threeDMode() const
{
    return viewThreeDMode(currentEvent());
}

int CVELDRAView::vehicleDialogMode() const
{
    return viewVehicleDialogMode(threeDMode());
}

// ---- Mode commands

void CVELDRAView::OnModeHuman()
{
    enterMode(Mode::Human);
}

void CVELDRAView::OnModeVehicle()
{
    enterMode(Mode::Vehicle);
}

void CVELDRAView::OnModeEnvironment()
{
    enterMode(Mode::Environment);
}

void CVELDRAView::OnModeEvent()
{
    enterMode(Mode::Event);
}

void CVELDRAView::OnModePlayback()
{
    enterMode(Mode::Playback);
}

void CVELDRAView::enterMode(Mode mode)
{
    // The events may name methods not heard from yet (a case was opened).
    if (methodHeaders_)
        methodHeaders_->askForEvents();
    if (!beginModeChange(mode))
        return;
    switch (mode) {
    case Mode::Human:
        enterHumanMode();
        break;
    case Mode::Vehicle:
        enterVehicleMode();
        break;
    case Mode::Environment:
        enterEnvironmentMode();
        break;
    case Mode::Event:
        enterEventMode();
        break;
    case Mode::Playback:
        enterPlaybackMode();
        break;
    }
    setWaitCursor(false);
}

bool CVELDRAView::beginModeChange(Mode mode)
{
    if (document_ && !document_->checkNoRunningCalculation(true))
        return false;
    setWaitCursor(true);
    setStatusText(languageText(modeInfo(mode).statusKey));
    Configuration* configuration = theConfiguration();
    if (viewer_ && configuration) {
        configuration->viewing = viewer_->isViewing() ? 1 : 0;
        configuration->spinning = viewer_->isAnimationEnabled() ? 1 : 0;
        storeHeadlight();
    }
    // The free camera of what the view showed keeps where the user left it.
    applyCurrentCamera();
    // Every mode change hides the key results windows of the events: their values are those of
    // the time the event stands at, which the new mode does not show (Event mode shows them again
    // with the event's scene).
    GetRidofKeyResultsDlg();
    mode_ = mode;
    if (frame_)
        frame_->setModeValue(modeValue(mode));
    setGlobalInt("qelMode", modeValue(mode));
    enableTimeControls(1);
    if (frame_)
        frame_->setModeIndex(modeIndex(mode));
    if (configuration)
        configuration->currentMode = modeIndex(mode);
    if (frame_ && frame_->toolBar())
        frame_->toolBar()->objectCombo()->clear();
    showResultWindowsForMode();
    // The traffic signal editor and its light panel belong to Environment mode.
    if (mode != Mode::Environment && dialogs_)
        dialogs_->hideModeToolWindows();
    return true;
}

void CVELDRAView::finishModeChange(bool runDueAutoSave)
{
    if (frame_)
        frame_->setModeValue(modeValue(mode_));
    updateEventObjectsWindow();
    fillCameraCombo(0);
    update();
    refreshFrameStatus();
    if (runDueAutoSave && document_ && document_->autoSaveDue)
        autoSave();
}

void CVELDRAView::hideToolWindows()
{
    // The distance tool; the position/velocity window and the image tool come with the event
    // set-up and the environment editor.
    if (optionCommands_)
        optionCommands_->hideDistanceTool();
    // The events' key results belong to Event and Playback modes: they leave with them and come
    // back with the event's scene when Event mode is entered again.
    if (mode_ != Mode::Event && mode_ != Mode::Playback)
        GetRidofKeyResultsDlg();
}

void CVELDRAView::takeScenesOutOfRoot(bool objectScene, bool environment, bool eventScene)
{
    if (!selectionRoot_)
        return;
    if (objectScene && objectSceneKit_) {
        objectSceneKit_->clear();
        if (selectionRoot_->findChild(objectSceneKit_) >= 0)
            selectionRoot_->removeChild(objectSceneKit_);
    }
    if (environment && environmentScene_ && selectionRoot_->findChild(environmentScene_) >= 0)
        selectionRoot_->removeChild(environmentScene_);
    if (eventScene && sceneKit_) {
        if (selectionRoot_->findChild(sceneKit_) >= 0)
            selectionRoot_->removeChild(sceneKit_);
        sceneKit_ = nullptr;
    }
}

void CVELDRAView::showRootInViewer()
{
    if (!viewer_)
        return;
    if (viewer_->getSceneGraph() != selectionRoot_)
        viewer_->setSceneGraph(selectionRoot_);
    attachViewerCamera();
}

void CVELDRAView::enterHumanMode()
{
    if (viewer_) {
        viewer_->setBackgroundColor(SbColor(backgroundColor_));
        viewer_->setAutoClipping(TRUE);
        viewer_->getWidget()->show();
    }
    setGlobalInt("drawHumanJointSwitch", 0);
    hideToolWindows();
    takeScenesOutOfRoot(true, true, true);
    setModeCamera();
    ObjectCommands::setEditPickSwitches();
    objectCommands_->installPickCallback(ObjectCommands::PickCallback::None);
    HumanManager* humans = document_ ? document_->caseFile().sectionAs<HumanManager>(CaseSection::Humans) : nullptr;
    if (humans && !humans->isEmpty() && frame_) {
        for (int32_t i = 0; i < humans->count(); ++i)
            frame_->addObjectComboItem(humans->humanAt(i)->getName(), humans->idAt(i));
        QComboBox* combo = frame_->toolBar()->objectCombo();
        combo->setCurrentIndex(std::max(0, combo->findData(humans->currentId())));
        objectCommands_->installPickCallback(ObjectCommands::PickCallback::Human);
        if (HumanNode* current = humans->findHuman(humans->currentId()))
            showObjectKit(reinterpret_cast<SoNode*>(current->humanKit()));
        showRootInViewer();
        applyHeadlight();
    }
    finishModeChange(true);
}

void CVELDRAView::enterVehicleMode()
{
    if (viewer_) {
        const Configuration* configuration = theConfiguration();
        if (configuration)
            viewer_->setAntialiasing(FALSE, std::max<int>(1, configuration->renderOptions.antiAliasLevel));
        viewer_->setBackgroundColor(SbColor(backgroundColor_));
        viewer_->setAutoClipping(TRUE);
        viewer_->getWidget()->show();
    }
    hideToolWindows();
    takeScenesOutOfRoot(true, true, true);
    setModeCamera();
    ObjectCommands::setEditPickSwitches();
    objectCommands_->installPickCallback(ObjectCommands::PickCallback::None);
    if (camera_) {
        camera_->position.setValue(0, 200, 10);
        camera_->pointAt(SbVec3f(0, 0, 0));
        camera_->nearDistance = 1;
        camera_->farDistance = 2500;
        camera_->focalDistance = 200;
    }
    VehicleManager* vehicles =
        document_ ? document_->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
    if (vehicles && !vehicles->isEmpty() && frame_) {
        for (int32_t i = 0; i < vehicles->count(); ++i)
            frame_->addObjectComboItem(vehicles->vehicleAt(i)->getName(), vehicles->idAt(i));
        QComboBox* combo = frame_->toolBar()->objectCombo();
        combo->setCurrentIndex(std::max(0, combo->findData(vehicles->currentId())));
        objectCommands_->installPickCallback(ObjectCommands::PickCallback::Vehicle);
        if (VehicleNode* current = vehicles->findVehicle(vehicles->currentId()))
            showObjectKit(reinterpret_cast<SoNode*>(current->kit.get()));
        showRootInViewer();
        if (viewer_)
            viewer_->viewAll();
        applyHeadlight();
    }
    finishModeChange(true);
}

void CVELDRAView::enterEnvironmentMode()
{
    if (viewer_) {
        viewer_->getWidget()->show();
        viewer_->setAutoClipping(FALSE);
    }
    applyHeadlight();
    hideToolWindows();
    takeScenesOutOfRoot(true, false, true);
    setModeCamera();
    ObjectCommands::setEditPickSwitches();
    objectCommands_->installPickCallback(ObjectCommands::PickCallback::Environment);
    EnvironmentModel* model = environmentModel();
    if (model) {
        if (model->loadedFlag() == 1 && frame_)
            frame_->addObjectComboItem(model->info().name, 0);
        model->overlays().setBackdropVisible(model->hasBackgroundImage() ? 1 : 0);
        if (model->sceneRoot())
            model->ConnectOverlaysToScene(model->sceneRoot());
        if (model->loadedFlag() == 1) {
            const EnTerrain& terrain = model->info().terrain;
            setEnvironmentScene(terrain.flipX, terrain.scale, false);
            if (viewer_) {
                const float* colour = model->info().sky.skyColor;
                viewer_->setBackgroundColor(SbColor(colour[0], colour[1], colour[2]));
            }
        }
        environmentScene_ = model->sceneKit();
        if (cameraKit_) {
            cameraKit_->setCameraRecord(model->cameras());
            cameraKit_->setEyePath(nullptr);
            cameraKit_->setTargetPath(nullptr);
        }
    }
    showRootInViewer();
    finishModeChange(true);
}

void CVELDRAView::enterEventMode()
{
    if (viewer_)
        viewer_->getWidget()->show();
    applyHeadlight();
    playbackState_.playState = 4;
    ObjectCommands::setEventPickSwitches();
    objectCommands_->installPickCallback(ObjectCommands::PickCallback::Event);
    takeScenesOutOfRoot(true, true, false);
    setModeCamera();
    fillCameraCombo(0);
    CalcManager* list = events();
    if (list && frame_) {
        for (int32_t i = 0; i < list->count(); ++i)
            frame_->addObjectComboItem(list->eventAt(i)->getName(), list->idAt(i));
    }
    if (EnvironmentModel* model = environmentModel(); model && viewer_) {
        const float* colour = model->info().sky.skyColor;
        viewer_->setBackgroundColor(SbColor(colour[0], colour[1], colour[2]));
    }
    if (viewer_)
        viewer_->setAutoClipping(FALSE);
    CalcNode* event = currentEvent();
    if (event && frame_) {
        QComboBox* combo = frame_->toolBar()->objectCombo();
        combo->setCurrentIndex(std::max(0, combo->findData(list->currentId())));
        // The event objects window first: the key results windows the scene opens stand beside it.
        updateEventObjectsWindow();
        // The event's calculation scene: time fields, scene, camera and animator; the scene
        // joins the root after the camera kit.
        setCalcScene();
        showEventScene(*event);
        if (const float maxTime = getDisplayMaxTime(), step = getDisplayTimeStep(); step > 0.0f && maxTime > 0.0f)
            frame_->toolBar()->timeSlider()->setRange(0, int(maxTime / step));
        if (event->hasResults) {
            playbackController_->setDirection(6);
            setCurrentTime(0.0f);
            showTime(false);
            setPlaybackButtons(1, 0, 0, 0, 1, 1);
            if (frame_)
                frame_->setModeValue(modeValue(mode_));
            updateEventObjectsWindow();
            fillCameraCombo(0);
            update();
            refreshFrameStatus();
            return;  // an event with results enters without an auto-save
        }
        setCurrentTime(0.0f);
        showTime(false);
        event->setCurrentPosition(-1);
    }
    setPlaybackButtons(0, 0, 0, 0, list && list->count() > 0 ? 1 : 0, 0);
    finishModeChange(true);
}

void CVELDRAView::enterPlaybackMode()
{
    hideToolWindows();
    ObjectCommands::setEventPickSwitches();
    objectCommands_->installPickCallback(ObjectCommands::PickCallback::Event);
    takeScenesOutOfRoot(true, true, true);
    if (viewer_)
        viewer_->getWidget()->hide();
    setCursor(Qt::ArrowCursor);
    setTimeField(cmd::FieldMaxSimTime, timeFieldText("TimeDisplay", 0.0));
    const float interval = document_ ? document_->caseFile().timing().frameInterval : 0.0f;
    setTimeField(cmd::FieldOutputInterval, timeFieldText("OpSimOutputTime", interval));
    setTimeField(cmd::FieldFrameNumber, "0");
    setTimeField(cmd::FieldCurrentTime, timeFieldText("TimeDisplay", 0.0));
    if (frame_ && frame_->toolBar())
        frame_->toolBar()->timeSlider()->setValue(0);
    playbackState_.currentTime = 0.0f;
    // With a time-based result window open the playback buttons offer Play and End.
    if (!resultWindows.list(ResultList::Trajectory).empty() || !resultWindows.list(ResultList::DamageProfile).empty() ||
        !resultWindows.list(ResultList::DamageStudio).empty())
        setPlaybackButtons(0, 0, 0, 0, 1, 1);
    refreshTimeStep();
    if (frame_ && frame_->toolBar())
        frame_->toolBar()->timeSlider()->setRange(0, 0);
    if (document_ && document_->autoSaveDue)
        autoSave();
    // The open result windows in the toolbar's list; the current one's kind becomes the view's.
    fillResultWindowCombo();
    finishModeChange(false);
}

void CVELDRAView::showObjectKit(SoNode* kit)
{
    if (!objectSceneKit_ || !selectionRoot_)
        return;
    objectSceneKit_->clear();
    // Appended, not made the main object: appending gives the vehicle's light switches their
    // engines, which light the lamps while the lights dialog tests them.
    if (kit)
        objectSceneKit_->addChild(kit);
    if (selectionRoot_->findChild(objectSceneKit_) < 0)
        selectionRoot_->addChild(objectSceneKit_);
}

void CVELDRAView::refreshFrameStatus()
{
    if (!frame_)
        return;
    EventStateView eventState;
    eventState.eventMode = mode_ == Mode::Event;
    if (CalcNode* event = currentEvent()) {
        eventState.hasCurrentEvent = true;
        eventState.needsRecalculation = event->needsRecalc != 0;
        eventState.calculated = event->calculated != 0;
        eventState.reason = std::string(event->dirtyReason, strnlen(event->dirtyReason, sizeof event->dirtyReason));
    }
    frame_->refreshStatusPanes(eventState);
}

// ---- Environment scene

void CVELDRAView::applyEnvironmentChanges(bool reload)
{
    EnvironmentModel* model = environmentModel();
    if (!model)
        return;
    EnInfo& info = model->info();
    if (reload) {
        const bool geometry = info.terrain.type == 1;
        setEnvironmentScene(geometry ? info.terrain.flipX : 0, geometry ? info.terrain.scale : 1.0f, true);
    }
    info.updateSunDirection();
    model->placeSun();
    model->applyFogAndSky();
}

void CVELDRAView::setEnvironmentScene(int flip, float scale, bool full)
{
    EnvironmentModel* model = environmentModel();
    if (!model || !selectionRoot_)
        return;
    setWaitCursor(true);
    struct Cursor {
        CVELDRAView* view;
        ~Cursor() { view->setWaitCursor(false); }
    } cursor {this};
    if (environmentScene_ && selectionRoot_->findChild(environmentScene_) >= 0)
        selectionRoot_->removeChild(environmentScene_);

    EnInfo& info = model->info();
    if (full)
        info.signals.clear();
    info.updateSunDirection();
    environmentScene_ = model->sceneKit();

    if (info.terrain.type == 0 && !info.geometryFile.enabled)
        model->setScene(new SoSeparator, false);

    if (info.backgroundFile.changed) {
        // The background image is drawn by the bitmap kit of the environment kits; until it
        // exists the image is not shown, and the overlay list only learns whether there is one.
        info.backgroundFile.changed = 0;
        model->overlays().setHasBackdrop(1);
    }
    if (!info.backgroundFile.enabled || info.sky.useSkyDome)
        model->overlays().setHasBackdrop(0);

    if (info.geometryFile.changed) {
        info.geometryFile.changed = 0;
        // A drawing is translated by drawconv first, and the scene it wrote is imported; the
        // environment keeps the drawing's name.
        std::string geometry = info.geometryFile.path;
        const bool drawing = isDrawingFile(geometry);
        if (drawing) {
            geometry = convertDrawing(*model);
            if (geometry.empty())
                return;  // the launch has said why
        }
        // drawconv's scene is in the drawing's axes (y up the sheet), the earth frame has z
        // down: turned half about x, the drawing shows as drawn from above. "Flip About X-Axis"
        // turns it back. Stored cases keep the scene they stored.
        if (!model->importGeometry(geometry.c_str(), drawing ? !flip : flip, scale))
            return;  // the import has said why; the previous scene stays out of the view
        model->ConnectOverlaysToScene(model->sceneRoot());
        if (environmentScene_)
            environmentScene_->setMainObject(model->environmentKit());
    } else if (info.textureFile.changed) {
        info.textureFile.changed = 0;
        // The aerial photo as the environment kit's image surface, so that the image tool finds,
        // measures and places it: its corners at the stored bounds, turned by the stored angle and
        // moved so that the stored origin point lies at the scene's origin. It sits in a group
        // of its own, which keeps it in the kit's goods when the pickable objects are gathered.
        const EnTerrain& terrain = info.terrain;
        AerialPhotoPlacement placement;
        std::copy(terrain.aerialBounds, terrain.aerialBounds + 4, placement.bounds);
        placement.angle = terrain.aerialOrigin[0];
        placement.originX = terrain.aerialOrigin[1];
        placement.originY = terrain.aerialOrigin[2];
        auto* root = new SoSeparator;
        auto* plane = new SoSeparator;
        plane->setName("ReferenceImagePlane");
        plane->addChild(makeAerialPhotoSurface(info.textureFile.path, placement));
        root->addChild(plane);
        model->setScene(root, false);
        model->ConnectOverlaysToScene(model->sceneRoot());
        if (environmentScene_)
            environmentScene_->setMainObject(model->environmentKit());
    }

    if (cameraKit_) {
        cameraKit_->setCameraRecord(model->cameras());
        cameraKit_->setEyePath(nullptr);
        cameraKit_->setTargetPath(nullptr);
    }
    model->applyFogAndSky();
    model->updateSkyDome();
    if (viewer_) {
        const float* colour = info.sky.skyColor;
        viewer_->setBackgroundColor(SbColor(colour[0], colour[1], colour[2]));
    }
    model->placeSun();

    takeScenesOutOfRoot(true, false, false);
    if (environmentScene_ && selectionRoot_->findChild(environmentScene_) < 0)
        selectionRoot_->addChild(environmentScene_);
    if (EnvironmentKit* kit = model->environmentKit()) {
        // The origin marker is drawn see-through once the environment kit carries one.
        if (kit->getNodekitCatalog()->getPartNumber("ekOriginSphere") >= 0) {
            if (auto* material =
                    dynamic_cast<SoMaterial*>(kit->getPart("ekOriginSphere.poObject.appearance.material", FALSE)))
                material->transparency.setValue(0.6f);
        }
    }
    if (viewer_) {
        viewer_->setTransparencyType(SoGLRenderAction::SCREEN_DOOR);
        const Configuration* configuration = theConfiguration();
        viewer_->setTransparencyType(viewTransparencyType(configuration ? configuration->getTransparencyType() : 4));
    }
    showRootInViewer();
    applyHeadlight();
}

// ---- Auto-save and recovery

void CVELDRAView::autoSave()
{
    if (!document_)
        return;
    const std::string folder = folderOrEmpty(DP_TEMP);
    if (folder.empty())
        return;
    autoSaveCase(*document_, folder, localClock ? localClock() : localNow());
}

bool CVELDRAView::findRecoveryFile(std::string& path)
{
    path.clear();
    const std::string folder = folderOrEmpty(DP_TEMP);
    std::vector<std::string> found = folder.empty() ? std::vector<std::string>() : findAutoSaveFiles(folder);
    if (found.empty())
        return false;
    if (showMessage("A temporary recovery case file was found.\nWould you like to recover this case?",
                    MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    path = found.front();
    return true;
}

// ---- Time display

float CVELDRAView::getDisplayMaxTime() const
{
    if (mode_ == Mode::Playback)
        return const_cast<CVELDRAView*>(this)->GetMaxSimulationTimeOfTrajs();
    CalcNode* event = currentEvent();
    return event ? event->info.simControls.maxTime : 0.0f;
}

float CVELDRAView::getDisplayTimeStep() const
{
    if (mode_ == Mode::Event) {
        // Playback in event mode steps by the event's trajectory time step, the value the
        // "Output Time Interval" box shows.
        CalcNode* event = currentEvent();
        return event ? event->getTrajectoryTimeStep() : 0.0f;
    }
    if (mode_ == Mode::Playback) {
        // A recording of the Video Creator's live playback steps by one frame of the recording
        // speed instead (its whole frames per second, within the speeds the settings offer).
        if (playbackController_ && playbackController_->videoCase() == 1)
            if (const Configuration* settings = theConfiguration())
                return 1.0f / std::floor(std::min(recordingSpeed(settings->videoFrameRate), 300.0f));
        return document_ ? document_->caseFile().timing().frameInterval : 0.0f;
    }
    return 0.0f;
}

float CVELDRAView::GetMaxSimulationTimeOfTrajs()
{
    float maxTime = 0.0f;
    PlaybackManager* manager = playbackManager();
    PlaybackNode* videoCreator = manager ? manager->videoCreatorNode() : nullptr;
    if (videoCreator && !resultWindows.list(ResultList::VideoCreator).empty()) {
        // The Video Creator plays until the last of its windows ends.
        float step = 0.0f;
        videoCreator->findFrameInfo(maxTime, step);
    } else if (CalcManager* list = events()) {
        for (ResultList kind : {ResultList::Trajectory, ResultList::DamageStudio, ResultList::DamageProfile})
            for (PrintableResultWindow* window : resultWindows.list(kind)) {
                CalcNode* shown = window->reportEvent();
                CalcNode* event =
                    shown ? list->getEvent(shown->id(), "CVELDRAView::GetMaxSimulationTimeOfTrajs") : nullptr;
                if (!event)
                    continue;
                maxTime = std::max(maxTime, event->getEndTime());
                // A trajectory window plays its event to the end of its playback window (time
                // shift plus end), which the Video Creator may have moved past the last step.
                // Times read from a case file count only when they are finite.
                const float playedTo = event->report.timeOffset() + event->report.endTime();
                if (kind == ResultList::Trajectory && std::isfinite(playedTo))
                    maxTime = std::max(maxTime, playedTo);
            }
    }
    enableTimeControls(maxTime > 0.0f ? 5 : 1);
    return maxTime;
}

void CVELDRAView::setTimeField(int id, const std::string& text)
{
    if (!frame_ || !frame_->toolBar())
        return;
    if (QLabel* field = frame_->toolBar()->timeField(id))
        field->setText(qs(text));
}

void CVELDRAView::enableTimeControls(int level)
{
    if (!frame_ || !frame_->toolBar())
        return;
    CMainToolBar* bar = frame_->toolBar();
    const bool on = level > 3;
    for (int id : kTimeFields)
        if (QLabel* field = bar->timeField(id))
            field->setEnabled(on && !(id == cmd::FieldIntegrationStep && level == 5));
    bar->timeSlider()->setEnabled(on);
    if (!on)
        bar->timeSlider()->setValue(0);
}

void CVELDRAView::setEventTimeFields(CalcNode* event)
{
    if (!frame_ || !frame_->toolBar() || !event)
        return;
    const float maxTime = getDisplayMaxTime();
    const float step = getDisplayTimeStep();
    frame_->toolBar()->timeSlider()->setRange(0, eventSliderRange(maxTime, step));
    playbackState_.maxTime = maxTime;
    setTimeField(cmd::FieldMaxSimTime, timeFieldText("TimeDisplay", maxTime));
    setTimeField(cmd::FieldOutputInterval, timeFieldText("OpSimOutputTime", step));
    // The simulation-control value stored before the trajectory time step.
    setTimeField(cmd::FieldIntegrationStep,
                 timeFieldText("OpSimVeTrajectory", event->info.simControls.vehicleSeparationStep));
}

void CVELDRAView::setPlaybackTimeFields()
{
    setTimeField(cmd::FieldMaxSimTime, timeFieldText("TimeDisplay", GetMaxSimulationTimeOfTrajs()));
    setTimeField(cmd::FieldOutputInterval, timeFieldText("OpSimOutputTime", playbackState_.outputInterval));
}

void CVELDRAView::refreshOutputIntervalBox()
{
    setTimeField(cmd::FieldOutputInterval, timeFieldText("OpSimOutputTime", getDisplayTimeStep()));
}

void CVELDRAView::refreshTimeStep()
{
    playbackState_.timeStep = playbackState_.outputInterval = getDisplayTimeStep();
    refreshOutputIntervalBox();
}

void CVELDRAView::updateTimeSlider()
{
    refreshTimeStep();
    setPlaybackTimeFields();
    if (frame_ && frame_->toolBar())
        frame_->toolBar()->timeSlider()->setRange(0, playbackSliderRange(getDisplayMaxTime(), getDisplayTimeStep()));
    playbackState_.maxTime = getDisplayMaxTime();
    refreshOutputIntervalBox();
}

void CVELDRAView::setCurrentTime(float time)
{
    playbackController_->setCurrentTime(time);
}

void CVELDRAView::showTime(bool advance)
{
    CalcNode* event = currentEvent();
    if (!event || !frame_ || !frame_->toolBar())
        return;
    const float now = playbackState_.currentTime;
    QSlider* slider = frame_->toolBar()->timeSlider();
    // One rule for the number and the slider, whatever range the slider has.
    const int frame = frameNumber(now, getDisplayMaxTime(), getDisplayTimeStep());
    setTimeField(cmd::FieldFrameNumber, std::to_string(frame));
    setTimeField(cmd::FieldCurrentTime, timeFieldText("TimeDisplay", now));
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(frame);
    }
    // The scene follows the global time field: the animator sets it and draws once.
    showSceneAt(now);
    if (advance)
        setCurrentTime(now + event->getTrajectoryTimeStep());
}

void CVELDRAView::setPlaybackButtons(int reset, int rewind, int reverse, int pause, int play, int end)
{
    playbackController_->setButtons(reset, rewind, reverse, pause, play, end);
}

void CVELDRAView::onTimeSliderMoved(int position)
{
    QSlider* slider = frame_ && frame_->toolBar() ? frame_->toolBar()->timeSlider() : nullptr;
    CalcNode* event = currentEvent();
    float time = 0.0f;
    const bool hasObjects = event && (event->info.numHumans + event->info.numVehicles) > 0;
    if (!sliderTime(hasObjects, getDisplayMaxTime(), playbackState_.timeStep, position, time)) {
        if (slider)
            slider->setValue(0);
        return;
    }
    const PlaybackButtons buttons = buttonsAtTime(time, getDisplayMaxTime());
    setPlaybackButtons(buttons.state[0], buttons.state[1], buttons.state[2], buttons.state[3], buttons.state[4],
                       buttons.state[5]);
    setCurrentTime(time);
    showTime(false);
}

// ---- Cameras

CameraSetup* CVELDRAView::getCurrentCameraSetup() const
{
    if (mode_ == Mode::Environment) {
        EnvironmentModel* model = environmentModel();
        return model ? &model->cameras() : nullptr;
    }
    if (mode_ == Mode::Event) {
        CalcNode* event = currentEvent();
        return event ? &event->cameras : nullptr;
    }
    if (mode_ == Mode::Playback) {
        // The current result window's own set-up while a Video Creator is open.
        PlaybackManager* manager = playbackManager();
        if (manager && !resultWindows.list(ResultList::VideoCreator).empty() && manager->resultNode(manager->currentId()))
            return manager->getCurrentCameraSetup();
    }
    return nullptr;
}

CameraKit* CVELDRAView::getCurrentCameraKit() const
{
    return mode_ == Mode::Environment || mode_ == Mode::Event ? cameraKit_ : nullptr;
}

int CVELDRAView::cameraIndexFromList(int listIndex) const
{
    return viewEdited_ ? listIndex - 1 : listIndex;
}

int CVELDRAView::listIndexOfCamera() const
{
    const CameraSetup* setup = getCurrentCameraSetup();
    const int current = setup ? setup->current() : 0;
    return viewEdited_ ? current + 1 : current;
}

void CVELDRAView::applyCurrentCamera()
{
    if (loading_)
        return;
    CameraSetup* setup = getCurrentCameraSetup();
    if (!setup || setup->current() >= 0)
        return;
    // Environment mode: the environment's free camera; Event mode: the current event's (the
    // set-up is the event's there).
    if ((mode_ == Mode::Environment || mode_ == Mode::Event) && cameraKit_)
        cameraKit_->getCameraRecord(*setup);
}

void CVELDRAView::fillCameraCombo(int flag)
{
    if (!frame_ || !frame_->toolBar())
        return;
    if (flag & 0xFF)
        viewEdited_ = 0;
    QComboBox* combo = frame_->toolBar()->cameraCombo();
    combo->clear();
    CameraSetup* setup = getCurrentCameraSetup();
    if (!setup)
        return;
    if (setup->current() < 0)
        viewEdited_ = 1;
    if (viewEdited_ == 1)
        combo->addItem(qs(languageText("EditedViewLabel")));
    for (int i = 0; i < setup->count(); ++i)
        combo->addItem(QString::fromLatin1(setup->camera(i).name, static_cast<int>(strnlen(setup->camera(i).name, sizeof setup->camera(i).name))));
    combo->setCurrentIndex(listIndexOfCamera());
}

void CVELDRAView::onCameraComboChanged(int index)
{
    CameraSetup* setup = getCurrentCameraSetup();
    CameraKit* kit = getCurrentCameraKit();
    if (!setup || !kit)
        return;
    const int camera = cameraIndexFromList(index);
    if (camera < 0 || camera >= setup->count())
        return;
    if (setup->current() < 0)
        kit->getCameraRecord(*setup);
    setup->setCurrent(camera);
    attachCameraTargets(kit, mode_ == Mode::Event ? currentEvent() : nullptr, setup->camera(camera));
    kit->setCameraRecord(*setup);
    if (document_)
        document_->setModified(1);
}
