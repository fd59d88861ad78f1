// The three waiting loops of a calculation: Run (the run itself), WaitForPhysics (a pause
// request) and Abort (a stop during a run). Each waits for the link's signals and, with windows,
// for window input, which it dispatches: a pause or reset pressed during a run runs inside the
// run loop, and the outer loop learns of the stop through the finished flag. Every look-interval
// without either, a loop asks the windows whether to go on waiting for a method that shows no
// progress (the user may end it; the loop then ends with the end of the receive thread).
#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <cerrno>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// How long a loop waits for a signal or input before it looks at the method's progress.
constexpr int kLoopLookMs = 250;
// Every signal but 7 ("a message came"): the run and abort loops have nothing to do for a message
// as such, and a loop woken for each of a run's messages would cost the receive thread a wake-up
// of this thread per message. They take signal 7 whenever they wake for another reason, so that
// it still tells a wait inside them (the pause's) whether a message came since they last looked.
constexpr uint32_t kAllButMessageCame = 0x7f;
using MethodWait = PhysicsLinkUi::MethodWait;

}  // namespace

int PhysicsLinkUi::waitForLinkOrInput(LinkSignals& signals, uint32_t mask, int timeoutMs)
{
    return signals.waitAny(mask, timeoutMs);
}

void PhysicsLinkUi::showMessageNow(const std::string& text)
{
    showMessage(text, MsgButtons::Ok, MsgIcon::Error);
}

void PhysicsProcess::failedWait(int hit)
{
    ui_->showMessageNow(formatText("WaitForMultipleEvents failed.  (%d/%d)", hit, errno));
}

// The event's work on the main thread during a run, under the lock the receive thread stores
// with, so that no store runs while the event reads or changes what the stores fill.
void PhysicsProcess::withEvent(const std::function<void(PhysicsEvent&)>& work)
{
    if (!event_)
        return;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    work(*event_);
}

void PhysicsProcess::stepRefresh()
{
    if (!event_)
        return;
    float newest = 0;
    withEvent([&](PhysicsEvent& e) {
        e.refreshAfterStep();
        newest = e.newestOutputTime();
    });
    ui_->stepRefreshed(event_->eventId(), newest);
}

bool PhysicsProcess::finishRun()
{
    Stop();
    const int32_t error = lastProcessError();
    if (error == 0)
        return true;
    if (error < -1000000000) {
        ShowLocatedError(error);
        return false;
    }
    int32_t type = 0;
    Resources* table = theResources();
    ui_->showMessageNow(table ? table->errorText(error, type) : formatText("Unknown error (%d)", error));
    setLastProcessError(0);
    return true;
}

// The receive thread ended without the method finishing: it died, closed the channel or was
// ended by the user. The event keeps what arrived but counts as not calculated; the user is told
// unless it was the user who ended it.
void PhysicsProcess::brokeOff()
{
    logDebugLine("The calculation method ended before it finished the run.");
    Stop();
    withEvent([](PhysicsEvent& e) { e.runBrokeOff(); });
    if (!endedByUser_.load())
        ui_->showMessageNow(languageText("ErMethodEndedDuringRun"));
}

bool PhysicsProcess::Run()
{
    finished_.store(0);
    abortRequested_.store(false);
    withEvent([](PhysicsEvent& e) { e.clearEventData(); });
    ui_->startBusyAnimation();
    pausedByUs_.store(false);
    noteProgress();
    if (!SendOpcode(PhysicsOpcode::RUN)) {
        ui_->stopBusyAnimation();
        return false;
    }
    WaitScope scope(*this, MethodWait::Run);
    for (;;) {
        const int hit = ui_->waitForLinkOrInput(signals_, kAllButMessageCame, kLoopLookMs);
        signals_.reset(7);
        switch (hit) {
        case 3:
            withEvent([](PhysicsEvent& e) { e.updateToCurrentStep(); });
            stepRefresh();
            signals_.reset(3);
            break;
        case 4:
            withEvent([](PhysicsEvent& e) { e.updateToCurrentStep(); });
            methodPaused();
            break;
        case 5:
        case 6:
            withEvent([](PhysicsEvent& e) {
                e.updateToCurrentStep();
                e.takeResults();
            });
            signals_.reset(hit);
            return finishRun();
        case PhysicsLinkUi::kWindowInput:
            ui_->dispatchInput();
            break;
        case LinkSignals::kReceiveEnded:
            if (finished())
                return endedFromNestedLoop();
            brokeOff();
            // A run the user ended has ended as asked: the event keeps what arrived.
            return endedByUser_.load();
        case LinkSignals::kTimedOut:
            scope.between();
            break;
        default:
            failedWait(hit);
            return false;
        }
        if (finished())
            return endedFromNestedLoop();
    }
}

// The method answered a pause request (signal 4).
void PhysicsProcess::methodPaused()
{
    signals_.reset(4);
    waiting_.store(0);
    pausedByUs_.store(true);
    ui_->postCalculationStopped();
}

// The method finished or stopped (signal 5 or 6) while a pause or stop was waited for.
void PhysicsProcess::methodEnded(int hit)
{
    signals_.reset(hit);
    withEvent([](PhysicsEvent& e) { e.takeResults(); });
    Stop();
}

// A pause, continue or abort handled inside the run loop stopped the method.
bool PhysicsProcess::endedFromNestedLoop()
{
    withEvent([](PhysicsEvent& e) {
        e.updateToCurrentStep();
        e.takeResults();
    });
    return true;
}

void PhysicsProcess::WaitForPhysics()
{
    ui_->stopBusyAnimation();
    ui_->setWaitCursor(true);
    ui_->openProgress("Waiting for physics");
    registerActive(this);
    waiting_.store(1);
    WaitScope scope(*this, MethodWait::Pause);
    for (bool done = false; !done;) {
        const int hit = ui_->waitForLinkOrInput(signals_, 0xff, kLoopLookMs);
        switch (hit) {
        case 0:
        case 1:
            continue;
        case 2:
            signals_.reset(2);  // a refusal now answers nothing: taken so the wait does not spin
            continue;
        case 3:
            ui_->setWaitCursor(false);
            signals_.reset(3);
            stepRefresh();
            if (waiting_.load() == 0) {
                if (finished())
                    done = true;
                else
                    SendOpcode(PhysicsOpcode::STEP);
            }
            break;
        case 4:
            ui_->setWaitCursor(false);
            methodPaused();
            break;
        case 5:
        case 6:
            ui_->setWaitCursor(false);
            methodEnded(hit);
            done = true;
            break;
        case 7:
            done = true;  // any message answers the pause request
            break;
        case PhysicsLinkUi::kWindowInput:
            ui_->setWaitCursor(true);
            ui_->dispatchInput();
            break;
        case LinkSignals::kReceiveEnded:
            if (!finished())
                brokeOff();
            done = true;
            break;
        case LinkSignals::kTimedOut:
            scope.between();
            break;
        default:
            failedWait(hit);
            done = true;
            break;
        }
        if (!done) {
            std::this_thread::yield();
            done = finished();
        }
    }
    ui_->closeProgress();
    ui_->setWaitCursor(false);
}

void PhysicsProcess::Abort()
{
    ui_->setWaitCursor(true);
    abortRequested_.store(true);
    // A busy method may not take the STOP at once: the write is bounded, and the wait below
    // ends when the method ends in any way.
    int32_t stop = int32_t(PhysicsOpcode::STOP);
    sendWithin(int32_t(MessageType::OPCODE), &stop, 4, timeouts_.stopWriteMs);
    WaitScope scope(*this, MethodWait::Abort);
    for (bool done = finished() || !IsConnected(); !done;) {
        const int hit = ui_->waitForLinkOrInput(signals_, kAllButMessageCame, kLoopLookMs);
        signals_.reset(7);
        switch (hit) {
        case 0:
        case 1:
            continue;
        case 2:
            signals_.reset(2);
            continue;
        case 3:
            ui_->setWaitCursor(false);
            signals_.reset(3);
            stepRefresh();
            // As in the pause wait: a method that goes on after a pause is answered; it takes
            // the STOP sent above next (a send gives up at once once an abort was asked for).
            if (waiting_.load() == 0 && !finished())
                SendOpcode(PhysicsOpcode::STEP);
            break;
        case 4:
            methodPaused();
            break;
        case 5:
        case 6:
            methodEnded(hit);
            done = true;
            break;
        case PhysicsLinkUi::kWindowInput:
            ui_->dispatchInput();
            break;
        case LinkSignals::kReceiveEnded:
            Stop();
            done = true;
            break;
        case LinkSignals::kTimedOut:
            scope.between();
            break;
        default:
            failedWait(hit);
            done = true;
            break;
        }
        if (!done)
            done = finished();
    }
    ui_->setWaitCursor(false);
}
