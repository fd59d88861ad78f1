// The main view's playback and the calculation of the current event: the six playback commands
// (their rules are PlaybackController's), the event's scene in the view, and the process link's
// user interface on the GUI thread: its waiting loops are nested event loops that let the
// commands the buttons allow run inside a calculation, while the short waits for a method's
// answer keep the playback timers still and refuse every command.
#include "app/CMainFrame.h"
#include "app/AppHelpers.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/api/EventObjectsWindow.h"
#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "app/MethodWaits.h"
#include "app/TimeDisplay.h"
#include "app/ViewHelpers.h"
#include "app/ViewPlaybackHost.h"
#include "app/ViewPlaybackTimers.h"
#include "app/ViewVideo.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/KeyResultsWindow.h"
#include "calc/EventAnimator.h"
#include "calc/EventSceneHost.h"
#include "calc/LinkSignals.h"
#include "calc/PhysicsProcess.h"
#include "foundation/Configuration.h"
#include "foundation/DebugLog.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ProgressWnd.h"
#include "kits/display/BitmapKit.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleNode.h"
#include "model/records/CameraSetup.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSelection.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// The event mode's command states and the busy states of the calculation, as the toolbar shows
// them.
void refreshToolbar(CMainFrame* frame)
{
    if (frame)
        frame->refreshCommandStates();
}

// The view's render area as the event animator draws into it.
class ViewerArea : public AnimatorRenderArea {
public:
    explicit ViewerArea(SoQtExaminerViewer* viewer) : viewer_(viewer) {}
    SoGLRenderAction* glRenderAction() override { return viewer_ ? viewer_->getGLRenderAction() : nullptr; }
    void render() override
    {
        if (viewer_ && viewer_->getWidget()->isVisible())
            viewer_->render();
    }

private:
    SoQtExaminerViewer* viewer_;
};

}  // namespace

// ---- Construction

void CVELDRAView::createPlayback()
{
    playbackTimers_ = std::make_unique<ViewPlaybackTimers>(this);
    playbackHost_ = std::make_unique<ViewPlaybackHost>(*this);
    playbackController_ = std::make_unique<PlaybackController>(playbackState_, *playbackHost_, *playbackTimers_);
    // Recordings go to the movies folder, or to the user's own when it is missing or read-only.
    playbackController_->moviesFolder = recordingFolder(false);
    playbackController_->prepareRecordingFolder = [] { return recordingFolder(true); };
    video_ = std::make_unique<ViewVideo>(*this);
    video_->install();
    sceneHost_ = std::make_unique<ViewSceneHost>(*this);
    setEventSceneHost(sceneHost_.get());
}

void CVELDRAView::destroyPlayback()
{
    if (sceneHost_)
        setEventSceneHost(nullptr);
    animator_.reset();
    progress_.reset();
    // The timers tick no more into a view that goes.
    playbackTimers_.reset();
    video_.reset();
}

void CVELDRAView::setVideoServices(const VideoServices& services)
{
    playbackController_->setVideo(services);
}

void CVELDRAView::registerPlaybackCommands()
{
    registerCommand(cmd::PlayPlay, [this] { OnEvtPblPlay(); });
    registerCommand(cmd::PlayPause, [this] { OnPblPause(); });
    registerCommand(cmd::PlayReverse, [this] { OnPblReverse(); });
    registerCommand(cmd::PlayRewind, [this] { OnPblRewind(); });
    registerCommand(cmd::PlayEnd, [this] { OnPblEnd(); });
    registerCommand(cmd::PlayReset, [this] { OnPblStop(); });
}

// ---- The six commands

void CVELDRAView::OnEvtPblPlay()
{
    playbackController_->play();
}

void CVELDRAView::OnPblPause()
{
    playbackController_->pause();
}

void CVELDRAView::OnPblReverse()
{
    playbackController_->reverse();
}

void CVELDRAView::OnPblRewind()
{
    playbackController_->rewind();
}

void CVELDRAView::OnPblEnd()
{
    playbackController_->end();
}

void CVELDRAView::OnPblStop()
{
    playbackController_->reset();
}

void CVELDRAView::goToTime(float time)
{
    playbackController_->goToTime(time);
}

void CVELDRAView::OnCalculationStopped()
{
    playbackController_->onCalculationStopped();
}

void CVELDRAView::showCurrentSimulationTime()
{
    playbackController_->showCurrentSimulationTime();
}

void CVELDRAView::abortCalculation()
{
    // Every caller is about to change or replace what the run works on (a file or mode command,
    // another or a deleted event): the run ends first, and the run loop still on the stack finds
    // no event to work on when it unwinds.
    playbackController_->abortCalculation();
    if (physicsProcess_)
        physicsProcess_->releaseEvent();
    methodPaused_ = false;
    // The run loop looks at once whether its run has ended (a window close reaches here without
    // a command).
    if (calculationLoops_ > 0)
        Q_EMIT loopInputHandled();
}

// ---- The event's scene in the view

void CVELDRAView::showSceneAt(float time)
{
    if (viewer_)
        viewer_->setAutoRedraw(FALSE);
    if (animator_ && mode_ == Mode::Event) {
        ViewerArea area(viewer_);
        animator_->setTime(time, &area);
    } else {
        setGlobalFloat("time", time);
    }
    if (viewer_) {
        viewer_->setAutoRedraw(TRUE);
        viewer_->scheduleRedraw();
    }
}

void CVELDRAView::ensureEventAnimator(CalcNode& event)
{
    if (animator_ || !events())
        return;
    const int32_t id = event.id();
    animator_ = std::make_unique<EventAnimator>(1, 1, &id, events());
}

void CVELDRAView::installSceneOf(CalcNode& event)
{
    SceneKit* scene = event.sceneKit();
    if (sceneKit_ && sceneKit_ != scene && selectionRoot_ && selectionRoot_->findChild(sceneKit_) >= 0)
        selectionRoot_->removeChild(sceneKit_);
    sceneKit_ = scene;
    if (selectionRoot_ && selectionRoot_->findChild(scene) < 0)
        selectionRoot_->addChild(scene);
}

void CVELDRAView::showEventScene(CalcNode& event)
{
    if (cameraKit_)
        cameraKit_->setCameraRecord(event.cameras);
    installSceneOf(event);
    showRootInViewer();
}

void CVELDRAView::setCalcScene()
{
    CalcManager* list = events();
    CalcNode* event = list ? list->getEvent(list->currentId(), "CVELDRAView::setCalcScene") : nullptr;
    playbackState_.simControlsSaved = false;
    savedSimControls.reset();
    if (!event)
        return;
    enableTimeControls(event->header.word(CALC_HEADER::isSimulation) ? 4 : 1);
    setEventTimeFields(event);
    if (frame_ && frame_->toolBar())
        if (QLabel* field = frame_->toolBar()->timeField(cmd::FieldCurrentTime))
            field->setText(QStringLiteral("0.0000"));
    if (sceneKit_ && selectionRoot_ && selectionRoot_->findChild(sceneKit_) >= 0) {
        sceneKit_->clear();
        selectionRoot_->removeChild(sceneKit_);
    }
    sceneKit_ = event->sceneKit();
    CreateCalcNodeSG(event);
    playbackState_.direction = 6;
}

void CVELDRAView::CreateCalcNodeSG(CalcNode* event)
{
    if (!event) {
        showMessageKey("ErInvalidSceneMsg");
        return;
    }
    event->refreshSceneGraph();
    EnvironmentModel* environment = environmentModel();
    if (environment && environment->hasBackgroundImage() && viewer_) {
        sceneKit_ = event->sceneKit();
        sceneKit_->removeBackgroundImage();
        const std::string image = environment->info().backgroundFile.path;
        auto* bitmap = new BitmapKit(image.c_str(), viewer_);
        sceneKit_->setBackgroundImage(bitmap, image.c_str());
    }

    // The camera follows the event's current camera.
    if (cameraKit_) {
        attachCameraTargets(cameraKit_, event, event->cameras.currentCamera());
        cameraKit_->setCameraRecord(event->cameras);
    }

    const int32_t id = event->id();
    animator_ = std::make_unique<EventAnimator>(1, 1, &id, events());

    if (event->header.word(CALC_HEADER::acceptsContacts) && event->contactsChanged) {
        showMessageKey("ErContactsChanged");
        event->rebuildInteractions();
        event->contactsChanged = 0;
    }
    if (!event->keyResultsFlag)
        events()->createKeyResults(id, playbackState_.currentTime, false);
    for (int32_t i = 0; i < event->vehicleData.count(); ++i)
        if (KeyResultsWindow* window = event->vehicleData.vehicleAt(i)->keyResultsWindow())
            window->setShown(switches_.showKeyResults);
    for (int32_t i = 0; i < event->humanData.count(); ++i)
        if (KeyResultsWindow* window = event->humanData.humanAt(i)->keyResultsWindow())
            window->setShown(switches_.showKeyResults);
}

void CVELDRAView::attachCameraTargets(CameraKit* kit, CalcNode* event, const CameraEntry& camera)
{
    if (!kit)
        return;
    // The eye and the look-at point follow the event's object-based targets; an index outside
    // the list (a damaged file among them) is none.
    std::vector<CameraTarget> targets;
    if (event)
        event->getObjectBasedCameraInfo(targets);
    auto targetPath = [&targets](int32_t index) -> SoPath* {
        return index >= 0 && size_t(index) < targets.size() ? targets[size_t(index)].path : nullptr;
    };
    kit->setEyePath(targetPath(camera.selectedView));
    kit->setTargetPath(targetPath(camera.viewValue));
}

void CVELDRAView::DeleteCalcNode()
{
    // The method ends and lets go of the event before the event goes.
    abortCalculation();
    CalcManager* list = events();
    if (!list || !frame_ || !frame_->toolBar())
        return;
    QComboBox* combo = frame_->toolBar()->objectCombo();
    const int index = combo->currentIndex();
    if (index < 0) {
        showMessageKey("ErNoItemsExistsMsg");
        return;
    }
    const bool lastSelected = index == combo->count() - 1;
    const int32_t id = combo->itemData(index).toInt();
    CalcNode* event = list->getEvent(id, "CVELDRAView::DeleteCalcNode");
    if (!event)
        return;
    list->setCurrentId(id);
    // The event's scene leaves the view before the event goes: its kits show the event's copies.
    if (SceneKit* scene = event->existingSceneKit(); scene && selectionRoot_ && selectionRoot_->findChild(scene) >= 0)
        selectionRoot_->removeChild(scene);
    if (sceneKit_ == event->existingSceneKit())
        sceneKit_ = nullptr;
    if (cameraKit_) {
        cameraKit_->setEyePath(nullptr);
        cameraKit_->setTargetPath(nullptr);
    }
    animator_.reset();
    if (eventObjectsWindow_)
        eventObjectsWindow_->deleteAllItems();
    if (!list->removeNode(id)) {
        showMessageKey("ErNoNodeRemovedOrDeletedMsg");
        return;
    }
    combo->removeItem(index);
    if (combo->count() > 0) {
        const int next = lastSelected ? combo->count() - 1 : index;
        combo->setCurrentIndex(next);
        list->setCurrentId(combo->itemData(next).toInt());
        if (CalcNode* shown = list->getEvent(list->currentId(), "2nd call,CVELDRAView::DeleteCalcNode")) {
            if (cameraKit_)
                cameraKit_->setCameraRecord(shown->cameras);
            installSceneOf(*shown);
            showRootInViewer();
        }
        enterMode(Mode::Event);
    } else {
        combo->clear();
        list->setCurrentId(0);
        destroyEventObjectsWindow();
        takeScenesOutOfRoot(false, false, true);
        setPlaybackButtons(0, 0, 0, 0, 0, 0);
    }
    if (document_)
        document_->setModified(1);
}

// ---- The process link's user interface

void CVELDRAView::postResultsReceived(int32_t eventId)
{
    QMetaObject::invokeMethod(
        this,
        [this, eventId] {
            CalcManager* list = events();
            if (CalcNode* event = list ? list->findEvent(eventId) : nullptr)
                event->applyReceivedResults();
        },
        Qt::QueuedConnection);
}

void CVELDRAView::postCalculationStopped()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            methodPaused_ = physicsProcess_ && physicsProcess_->IsConnected();
            OnCalculationStopped();
            if (calculationLoops_ > 0)
                Q_EMIT loopInputHandled();
        },
        Qt::QueuedConnection);
}

int CVELDRAView::waitForLinkOrInput(LinkSignals& signals, uint32_t mask, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int hit = signals.waitAny(mask, 0);
        if (hit != LinkSignals::kTimedOut)
            return hit;
        const qint64 left = timeoutMs < 0 ? 200 : timeoutMs - waited.elapsed();
        if (left <= 0)
            return LinkSignals::kTimedOut;
        // A nested event loop handles window input, timers and posted messages until a signal
        // changes or a command ran (the loop then looks whether the run has ended).
        bool inputHandled = false;
        QEventLoop loop;
        const auto onSignals = connect(this, &CVELDRAView::linkSignalsChanged, &loop, &QEventLoop::quit);
        const auto onInput = connect(this, &CVELDRAView::loopInputHandled, &loop, [&] {
            inputHandled = true;
            loop.quit();
        });
        // A look at the signals now and then, should a change notice come before the loop runs;
        // the caller looks at the method's progress when its time is up.
        QTimer look;
        look.setSingleShot(true);
        connect(&look, &QTimer::timeout, &loop, &QEventLoop::quit);
        look.start(int(std::min<qint64>(left, 200)));
        loop.exec();
        disconnect(onSignals);
        disconnect(onInput);
        if (inputHandled)
            return kWindowInput;
    }
}

int CVELDRAView::waitSliceMs() const
{
    // The window answers within a few of these.
    return 10;
}

void CVELDRAView::methodWaitBegins(MethodWait what)
{
    methodWaits_->begins(what);
}

void CVELDRAView::methodWaitEnds(MethodWait what)
{
    methodWaits_->ends(what);
}

bool CVELDRAView::keepWaiting(MethodWait what, int64_t idleMs)
{
    return methodWaits_->keepWaiting(what, idleMs);
}

bool CVELDRAView::dispatchInput()
{
    // The queued input ran in the nested loop already; the toolbar shows the states it left.
    refreshToolbar(frame_);
    return true;
}

void CVELDRAView::openProgress(const std::string& title)
{
    progress_ = std::make_unique<ProgressWnd>();
    progress_->begin(title.c_str(), false, false, frame_);
    progress_->setProgress(0, 100, 1);
    progress_->setPos(0);
}

void CVELDRAView::closeProgress()
{
    progress_.reset();
}

void CVELDRAView::stepRefreshed(int32_t eventId, float /*newestTime*/)
{
    CalcManager* list = events();
    CalcNode* event = list ? list->findEvent(eventId) : nullptr;
    if (!event)
        return;
    event->refreshTireMarks();
    event->updateBelts();
    showCurrentSimulationTime();
}

void CVELDRAView::showMessageNow(const std::string& text)
{
    ++linkMessagesShown_;
    showMessage(text, MsgButtons::Ok, MsgIcon::Error);
}
