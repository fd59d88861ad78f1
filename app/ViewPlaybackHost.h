#pragma once
// The view's side of playback and of the event scene: what the playback rules and an event's
// scene ask of the main view, and the scope of a waiting loop of the process link (the run lets
// the commands the toolbar allows run inside it; the short waits for a method's answer refuse
// every command and keep the playback timers still).
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/PlaybackController.h"
#include "app/ViewHelpers.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/EventSceneHost.h"
#include "calc/PhysicsProcess.h"
#include "foundation/Configuration.h"
#include "foundation/DebugLog.h"
#include "foundation/MessageBox.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleNode.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>

#include <QComboBox>

// A waiting loop of the process link on the stack. The run lets the commands the toolbar allows
// run inside it; the short waits (a pause answer, the end of an abort) refuse every command and
// keep the playback timers still.
class CalculationLoopScope {
public:
    CalculationLoopScope(CVELDRAView& view, bool refusing) : view_(view), refusing_(refusing), inCommand_(view.inCommand_)
    {
        ++view_.calculationLoops_;
        if (refusing_) {
            ++view_.refusingLoops_;
            timersWereSuspended_ = view_.playbackTimers_->suspended();
            view_.playbackTimers_->suspend(true);
        } else {
            // The command that started the run stays on the stack: Pause and Reset must still run.
            view_.inCommand_ = false;
        }
    }
    ~CalculationLoopScope()
    {
        --view_.calculationLoops_;
        if (refusing_) {
            --view_.refusingLoops_;
            view_.playbackTimers_->suspend(timersWereSuspended_);
        } else {
            view_.inCommand_ = inCommand_;
        }
    }

private:
    CVELDRAView& view_;
    bool refusing_;
    bool inCommand_;
    bool timersWereSuspended_ = false;
};

// What the playback rules ask of the view.
class ViewPlaybackHost : public PlaybackHost {
public:
    explicit ViewPlaybackHost(CVELDRAView& view) : view_(view) {}

    Mode viewMode() const override { return view_.mode(); }
    bool currentEventEndTime(float& end) const override
    {
        CalcNode* event = view_.currentEvent();
        end = event ? event->getEndTime() : 0.0f;
        return event != nullptr;
    }
    void showTime() override { view_.showTime(false); }
    void refreshTimeStep() override { view_.refreshTimeStep(); }
    void updateTimeSlider() override { view_.updateTimeSlider(); }
    void rewritePlaybackTimeFields() override { view_.setPlaybackTimeFields(); }
    void refreshEventTimeFields() override
    {
        // The fields and the slider's range; the playback keeps its own maximum time.
        const float kept = view_.playbackState_.maxTime;
        view_.setEventTimeFields(view_.currentEvent());
        view_.playbackState_.maxTime = kept;
    }
    void enableTimeControlsForMode() override
    {
        CalcNode* event = view_.currentEvent();
        const bool eventTimes = view_.mode() == Mode::Event && event;
        view_.enableTimeControls(eventTimes && event->header.word(CALC_HEADER::isSimulation) ? 4 : 1);
    }
    // The buttons change as a run starts, ends or is reset: the event-state pane follows.
    void pushButtonStates() override
    {
        if (view_.frame_)
            view_.frame_->refreshCommandStates();
        view_.refreshFrameStatus();
    }
    void runIdleOnce() override { if (view_.frame_) view_.frame_->refreshCommandStates(); }
    void showUnreachable() override { showMessage("Unreachable Code reached!"); }
    void storeCamera() override { view_.applyCurrentCamera(); }
    void reinstallSelectionRoot() override
    {
        view_.showRootInViewer();
        view_.clearSelection();
    }
    void hideToolWindows() override { view_.hideToolWindows(); }
    void refillCameraList() override { view_.fillCameraCombo(0); }
    void redraw() override
    {
        if (view_.viewer_)
            view_.viewer_->scheduleRedraw();
    }
    void setWaitCursor(bool on) override { view_.setWaitCursor(on); }
    void markModified() override
    {
        if (view_.document_)
            view_.document_->setModified(1);
    }
    void showMessageKey(const char* key) override { ::showMessageKey(key); }
    void logLine(const std::string& text) override { logDebugLine(text); }

    int32_t selectedEventId() const override
    {
        if (view_.frame_ && view_.frame_->toolBar() && view_.mode() == Mode::Event) {
            QComboBox* combo = view_.frame_->toolBar()->objectCombo();
            if (combo->currentIndex() >= 0)
                return combo->currentData().toInt();
            return 0;
        }
        CalcNode* event = view_.currentEvent();
        return event ? event->id() : 0;
    }
    bool eventExists(int32_t id) const override { return event(id) != nullptr; }
    bool preparePlayedEvent(int32_t id) override
    {
        CalcManager* list = view_.events();
        CalcNode* played = list ? list->getEvent(id, "CVELDRAView::OnEvtPblPlay") : nullptr;
        if (!played)
            return false;
        for (int32_t i = 0; i < played->vehicleData.count(); ++i) {
            CaVeDataNode& vehicle = *played->vehicleData.vehicleAt(i);
            vehicle.records.driver.lights.syncWithVehicle(vehicle.getVehicleNode().lights);
        }
        list->setCurrentId(id);
        if (played->header.word(CALC_HEADER::isSimulation) && played->header.word(CALC_HEADER::usesBodyMesh)) {
            for (int32_t i = 0; i < played->vehicleData.count(); ++i) {
                CaVeDataNode& vehicle = *played->vehicleData.vehicleAt(i);
                if (played->calculated && vehicle.hasBodyMesh())
                    continue;
                vehicle.clearCrushedMeshes();
                vehicle.generateBodyMesh(played);
            }
        }
        played->refreshSceneGraph();
        played->attachEnvironment();
        view_.hideToolWindows();
        view_.hidePositionVelocityWindow();
        const Configuration* configuration = theConfiguration();
        played->stampRun(view_.productVersionText(), dateTextNow(configuration ? configuration->userPrefs.dateStyle : 0),
                         timeTextNow());
        played->setCurrentPosition(-1);
        played->refreshVehicleKits();
        return true;
    }
    void installEventScene(int32_t id) override
    {
        CalcNode* played = event(id);
        if (!played)
            return;
        view_.installSceneOf(*played);
        played->sceneKit()->connectToTime();
    }
    int32_t methodFirstWord(int32_t id) const override
    {
        CalcNode* e = event(id);
        return e ? e->header.word(0) : 0;
    }
    bool isSimulation(int32_t id) const override
    {
        CalcNode* e = event(id);
        return e && e->header.word(CALC_HEADER::isSimulation) != 0;
    }
    bool eventHasResults(int32_t id) const override
    {
        CalcNode* e = event(id);
        return e && e->hasResults != 0;
    }
    float eventEndTime(int32_t id) const override
    {
        CalcNode* e = event(id);
        return e ? e->getEndTime() : 0.0f;
    }
    void resetEventData(int32_t id, bool restoreSimControls) override
    {
        CalcNode* e = event(id);
        if (!e)
            return;
        e->clearEventData();
        if (restoreSimControls && view_.savedSimControls)
            e->info.simControls = *view_.savedSimControls;
        view_.savedSimControls.reset();
        view_.setEventTimeFields(e);
        e->refreshBodyMeshes();
        logDebugLine("Reset hit!  In View::OnPblStop  2");
        e->resetVehicleKits();
        e->buildSceneGraph();
    }
    void updateKitsFromResults(int32_t id) override
    {
        if (CalcNode* e = event(id)) {
            e->updateToCurrentStep();
            e->applyReceivedResults();
            // The key results made before the run know now what the method records: their
            // tables are built again (with the recorded kinematics when nothing was chosen).
            if (e->keyResultsFlag)
                e->createKeyResults(view_.currentTime(), false);
        }
    }
    void validateKeyResults(int32_t id) override
    {
        if (CalcNode* e = event(id))
            e->validateKeyResultsList();
    }

    bool linkConnected() const override { return process() && process()->IsConnected(); }
    bool linkWaiting() const override { return process() && process()->waiting(); }
    bool linkPaused() const override { return linkConnected() && view_.methodPaused_; }
    void setControlWord(int32_t word) override
    {
        if (process())
            process()->setControlRequest(word);
    }
    void waitForPhysics() override
    {
        if (!process())
            return;
        CalculationLoopScope loop(view_, true);
        process()->WaitForPhysics();
    }
    bool continueCalculation() override
    {
        if (!process())
            return false;
        view_.methodPaused_ = false;
        return process()->Continue();
    }
    void abortCalculation() override
    {
        if (!process())
            return;
        {
            CalculationLoopScope loop(view_, true);
            process()->Abort();
        }
        view_.methodPaused_ = false;
    }
    void stopCalculation() override
    {
        if (process())
            process()->Stop();
        view_.methodPaused_ = false;
    }
    bool startCalculation(int32_t id) override
    {
        CalcNode* e = event(id);
        PhysicsProcess* link = process();
        if (!e || !link)
            return false;
        if (link->IsConnected())
            link->Stop();
        if (view_.viewer_)
            view_.viewer_->setAutoRedraw(FALSE);
        e->sceneKit()->connectToTime();
        if (view_.viewer_)
            view_.viewer_->setAutoRedraw(TRUE);
        if (EnvironmentModel* environment = view_.environmentModel())
            environment->collectSurfacePatches();
        link->setWaiting(false);
        view_.methodPaused_ = false;
        e->setLinkUi(&view_);
        const bool started = link->Start(e);
        // The run is under way: the event's vehicles take their start values.
        e->storedWord = 1;
        e->applyVehicleStartValues();
        return started;
    }
    bool sendAndVerify() override
    {
        // The waits of SendAndVerify handle the window's events with every command refused
        // (MethodWaits): the window repaints, and the user may end a method that stays silent.
        return process() && process()->SendAndVerify();
    }
    bool runCalculation() override
    {
        if (!process())
            return false;
        CalculationLoopScope loop(view_, false);
        view_.methodPaused_ = false;
        // A run that ended with the link's own message (the method died, a wait failed) has
        // been explained: it counts as run, so that no second box follows.
        const int shownBefore = view_.linkMessagesShown_;
        return process()->Run() || view_.linkMessagesShown_ != shownBefore;
    }

private:
    CalcNode* event(int32_t id) const
    {
        CalcManager* list = view_.events();
        return list && id ? list->findEvent(id) : nullptr;
    }
    PhysicsProcess* process() const { return view_.physicsProcess_.get(); }

    CVELDRAView& view_;
};

// What an event's scene needs of the view.
class ViewSceneHost : public EventSceneHost {
public:
    explicit ViewSceneHost(CVELDRAView& view) : view_(view) {}
    CameraKit* viewCameraKit() const override { return view_.cameraKit(); }
    void setViewBackground(const float rgb[3]) override
    {
        if (view_.viewer())
            view_.viewer()->setBackgroundColor(SbColor(rgb[0], rgb[1], rgb[2]));
    }
    bool hasActiveView() const override { return view_.initialised(); }

private:
    CVELDRAView& view_;
};

