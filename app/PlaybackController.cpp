#include "app/PlaybackController.h"

#include "results/VideoRecording.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// The Video Creator cases by (source, destination).
constexpr int kScene = 0;          // (0, 0) plain playback of the window's scene
constexpr int kRecording = 1;      // (0, 1) playback with recording
constexpr int kReplay = 2;         // (1, 0) replay of the recorded video in the view
constexpr int kOutsidePlayer = 3;  // (1, 1) replay in the outside player

constexpr int32_t kPauseRequest = 104;
constexpr int32_t kStopRequest = 150;

}  // namespace

PlaybackController::PlaybackController(PlaybackState& state, PlaybackHost& host, PlaybackTimers& timers)
    : state_(state), host_(host), timers_(timers)
{
    timers_.setHandler([this](int id) { onTimer(id); });
}

int PlaybackController::videoCase() const
{
    if (!video_.creator)
        return -1;
    const int source = video_.creator->videoSource() != 0 ? 1 : 0;
    const int destination = video_.creator->videoDestination() != 0 ? 1 : 0;
    return source * 2 + destination;
}

// ---- shared operations

void PlaybackController::setButtons(int reset, int rewind, int reverse, int pause, int play, int end)
{
    const int states[6] = {reset, rewind, reverse, pause, play, end};
    for (int i = 0; i < 6; ++i)
        state_.buttons[i] = states[i];
    host_.pushButtonStates();
    if (video_.creator)
        video_.creator->playbackButtonsChanged();
}

void PlaybackController::setDirection(int direction)
{
    if (direction != 0 && direction != 1 && direction != 2 && direction != 6) {
        host_.showUnreachable();
        direction = 0;
    }
    state_.direction = direction;
    host_.enableTimeControlsForMode();
}

void PlaybackController::setCurrentTime(float t)
{
    if (host_.viewMode() == Mode::Event) {
        float end = 0.0f;
        if (host_.currentEventEndTime(end)) {
            state_.maxTime = end;
            if (t > state_.maxTime)
                t = state_.maxTime;
            if (t < 0.0f)
                t = 0.0f;
        }
    }
    state_.currentTime = t;
}

void PlaybackController::goToTime(float t)
{
    if (t < 0.0f)
        return;
    setCurrentTime(t);
    if (t == 0.0f)
        state_.calcHalted = false;
}

void PlaybackController::startPlaybackTimer()
{
    timers_.start(PlaybackTimers::kStep, 100);
}

std::string PlaybackController::recordingPath(const std::string& extension) const
{
    return recordingTarget(moviesFolder, recordingFile, extension);
}

void PlaybackController::openRecording()
{
    if (!video_.writer) {
        state_.videoWriterOpen = 0;
        state_.recordingActive = 1;
        return;
    }
    // The writer replaces an old recording only once the new one is closed whole; an old MPEG file
    // made from an earlier recording goes now, so that it is never offered for the new one.
    std::error_code ec;
    if (video_.creator)
        video_.creator->recordingFrameSize(frameWidth, frameHeight);
    if (prepareRecordingFolder)
        moviesFolder = prepareRecordingFolder();
    const std::string old = recordingPath(video_.writer->extension());
    if (old != recordingPath(".avi") && std::filesystem::exists(old, ec))
        std::filesystem::remove(old, ec);
    state_.videoWriterOpen = video_.writer->open(recordingPath(".avi"), frameWidth, frameHeight, 30, 0);
    state_.recordingActive = 1;
}

bool PlaybackController::renderFrame()
{
    if (!video_.creator || !video_.writer)
        return true;
    video_.creator->renderFrameToWriter(*video_.writer, frameWidth, frameHeight);
    if (!state_.videoWriterOpen)
        return true;
    video_.writer->addFrame();
    if (!video_.writer->frameFailed())
        return true;
    // The writer reported the failure and dropped the file: nothing more is written, and the
    // playback stops as a Pause stops it.
    state_.videoWriterOpen = 0;
    return false;
}

void PlaybackController::closeRecording(bool convert)
{
    if (video_.writer) {
        video_.writer->close();
        if (convert && video_.writer->mpegOutput())
            video_.writer->convertToMpeg();
    }
    state_.recordingActive = 0;
}

void PlaybackController::publishRecording()
{
    if (!video_.creator || !video_.writer || video_.creator->sourceCount() != 1)
        return;
    std::error_code ec;
    const std::string path = recordingPath(video_.writer->extension());
    if (!std::filesystem::exists(path, ec))
        return;
    video_.creator->addSource("AVI");
    video_.creator->setRecordedVideoPath(path);
}

// ---- Play

void PlaybackController::play()
{
    host_.storeCamera();
    if (host_.viewMode() == Mode::Event) {
        playEventMode();
        return;
    }
    playPlaybackMode();
}

void PlaybackController::playPlaybackMode()
{
    const bool playbackMode = host_.viewMode() == Mode::Playback;
    if (playbackMode)
        host_.reinstallSelectionRoot();
    const int videoCase = playbackMode ? this->videoCase() : -1;
    if (videoCase == kRecording) {
        openRecording();
        host_.refreshTimeStep();
        host_.updateTimeSlider();
    } else if (videoCase == kOutsidePlayer) {
        if (video_.externalPlayer)
            video_.externalPlayer(video_.creator->recordedVideoPath());
        return;
    } else if (videoCase == kReplay) {
        timers_.kill(PlaybackTimers::kReplayBack);
        setButtons(1, 0, 0, 1, 0, 0);
        setDirection(2);
        video_.creator->hideViewer();
        if (state_.videoReplayPaused == 1) {
            state_.videoReplayPaused = 0;
            if (video_.player)
                video_.player->resume();
        } else {
            if (video_.player && video_.player->hasWindow())
                video_.player->destroyWindow();
            if (video_.player)
                video_.player->play(video_.creator->recordedVideoPath());
        }
        timers_.start(PlaybackTimers::kReplayWatch, 100);
        return;
    }
    if (videoCase == kScene || videoCase == kRecording) {
        state_.maxTime = 0.0f;
        video_.creator->prepareScene();
    }
    if (state_.playbackPaused == 1) {
        state_.playbackPaused = 0;
        // The Video Creator's preparation left the maximum time at 0: it is taken again, or the
        // first tick would end the playback at once.
        if (videoCase == kScene || videoCase == kRecording)
            host_.updateTimeSlider();
    } else {
        state_.currentTime = 0.0f;
        host_.rewritePlaybackTimeFields();
        host_.updateTimeSlider();
    }
    if (videoCase == kRecording) {
        // The first frame: the prepared scene at the time the recording starts. Each tick then
        // steps on and adds the next one.
        host_.showTime();
        if (!renderFrame()) {
            closeRecording(false);
            return;
        }
    }
    setDirection(2);
    setButtons(0, 0, 0, 1, 0, 0);
    host_.runIdleOnce();
    startPlaybackTimer();
}

void PlaybackController::playEventMode()
{
    host_.reinstallSelectionRoot();
    const int32_t id = host_.selectedEventId();
    if (state_.freshRun == 1) {
        state_.buttons[3] = 1;
        host_.pushButtonStates();
    }
    if (!host_.eventExists(id))
        return;
    setButtons(0, 0, 0, 1, 0, 0);
    if (!host_.preparePlayedEvent(id))
        return;
    state_.runningEvent = id;
    // A running method is asked to pause before its scene is rebuilt; one that already answered
    // a pause has nothing more to answer.
    if (host_.linkConnected() && !host_.linkWaiting() && !host_.linkPaused())
        host_.waitForPhysics();
    host_.installEventScene(id);

    state_.maxTime = host_.eventEndTime(id);
    host_.refreshTimeStep();
    host_.refreshEventTimeFields();
    state_.calcHalted = false;
    setDirection(2);
    state_.playState = 2;
    if (host_.methodFirstWord(id) != 0) {
        setButtons(1, 0, 0, 0, 0, 0);
        host_.refillCameraList();
        host_.redraw();
    }
    if (state_.maxTime > 0.0f && state_.maxTime > state_.currentTime) {
        // Results that exist are replayed up to their end first.
        startPlaybackTimer();
        return;
    }
    if (host_.linkConnected()) {
        host_.markModified();
        host_.setControlWord(0);
        host_.continueCalculation();
        return;
    }
    if (host_.eventHasResults(id)) {
        // Nothing more to show or to compute: the buttons of the end, and the rebuilt scene at
        // the time the read-outs show.
        setButtons(1, 1, 1, 0, 0, 0);
        setDirection(0);
        host_.showTime();
        return;
    }

    host_.setWaitCursor(true);
    const bool started = host_.startCalculation(id);
    if (started && host_.sendAndVerify()) {
        host_.setWaitCursor(false);
        goToTime(0.0f);
        state_.calcHalted = false;
        host_.validateKeyResults(id);
        host_.markModified();
        state_.runEndedFromOutside = false;
        const bool ran = host_.runCalculation();
        if (state_.runEndedFromOutside) {
            // A command ended the run and may have deleted the event or replaced the case.
            state_.runEndedFromOutside = false;
            return;
        }
        if (!ran)
            host_.showMessageKey("ErEventPlayStartMsg");
        if (host_.linkConnected())
            host_.stopCalculation();
        if (host_.isSimulation(id))
            host_.updateKitsFromResults(id);
        if (state_.playState == 3)
            return;  // a Reset ended the run and has set the buttons
        setCurrentTime(host_.eventEndTime(id));
        host_.showTime();
        // The run is over: the buttons of the end of the results (the Pause of the run would
        // otherwise stay the only one).
        state_.calcHalted = true;
        state_.freshRun = 1;
        if (host_.eventHasResults(id))
            setButtons(1, 1, 1, 0, 0, 0);
        else
            setButtons(0, 0, 0, 0, 1, 0);
        setDirection(0);
        return;
    }
    host_.setWaitCursor(false);
    if (host_.linkConnected())
        host_.stopCalculation();
    state_.calcHalted = true;
    setButtons(0, 0, 0, 0, 1, 0);
    setCurrentTime(0.0f);
    goToTime(0.0f);
    host_.showTime();
}

// ---- Pause

void PlaybackController::pause()
{
    const bool playbackMode = host_.viewMode() == Mode::Playback;
    const int videoCase = playbackMode ? this->videoCase() : -1;
    if (videoCase == kReplay) {
        state_.videoReplayPaused = 1;
        if (video_.player)
            video_.player->pause();
        timers_.kill(PlaybackTimers::kReplayWatch);
        timers_.kill(PlaybackTimers::kReplayBack);
        setButtons(1, 1, 1, 0, 1, 1);
        return;
    }
    if (videoCase == kRecording && state_.recordingActive == 1) {
        closeRecording(true);
        state_.recordingPaused = 1;
        timers_.kill(PlaybackTimers::kStep);
        publishRecording();
    }
    setButtons(1, 1, 1, 0, 1, 1);
    if (playbackMode)
        state_.playbackPaused = 1;
    state_.playState = 0;
    if (host_.linkConnected() && !host_.linkWaiting() && !host_.linkPaused()) {
        host_.setControlWord(kPauseRequest);
        host_.waitForPhysics();
    }
    if (state_.freshRun == 1)
        state_.earlyPause = 1;
    state_.resumeAfterReplay = true;
    state_.calcHalted = true;
    setDirection(0);
}

// ---- Reverse, Rewind, End

void PlaybackController::reverse()
{
    host_.storeCamera();
    const Mode mode = host_.viewMode();
    const int videoCase = this->videoCase();
    if (videoCase == kReplay) {
        state_.videoReplayPaused = 0;
        timers_.kill(PlaybackTimers::kReplayWatch);
        setDirection(1);
        if (video_.player)
            (void)video_.player->position();
        setButtons(0, 0, 0, 1, 0, 0);
        timers_.start(PlaybackTimers::kReplayBack, 20);
        return;
    }
    if (videoCase == kRecording)
        openRecording();
    if (mode == Mode::Playback) {
        setButtons(0, 0, 0, 1, 0, 0);
        state_.playbackPaused = 0;
        setDirection(1);
        host_.refreshTimeStep();
        host_.updateTimeSlider();
        startPlaybackTimer();
        return;
    }
    if (!host_.eventExists(host_.selectedEventId()))
        return;
    setButtons(0, 0, 0, 1, 0, 0);
    state_.playState = 1;
    host_.hideToolWindows();
    if (state_.freshRun == 1 && state_.earlyPause == 1) {
        state_.freshRun = 0;
        state_.earlyPause = 0;
    }
    if (host_.linkConnected() && !host_.linkWaiting() && !host_.linkPaused())
        host_.waitForPhysics();
    setDirection(1);
    startPlaybackTimer();
}

void PlaybackController::rewind()
{
    host_.storeCamera();
    if (host_.viewMode() == Mode::Playback && videoCase() == kReplay) {
        state_.videoReplayPaused = 0;
        if (video_.player)
            video_.player->rewind();
        setButtons(1, 0, 0, 0, 1, 1);
        return;
    }
    setButtons(1, 0, 0, 0, 1, 1);
    state_.playbackPaused = 0;
    goToTime(0.0f);
    state_.calcHalted = true;
    host_.refreshDamageStudioWindows();
    host_.showTime();
    setDirection(0);
}

void PlaybackController::end()
{
    host_.storeCamera();
    if (host_.viewMode() == Mode::Playback && videoCase() == kReplay) {
        state_.videoReplayPaused = 0;
        if (video_.player)
            video_.player->step(video_.player->length() - 1);
        setButtons(1, 1, 1, 0, 0, 0);
        return;
    }
    setButtons(1, 1, 1, 0, 0, 0);
    goToTime(state_.maxTime);
    host_.refreshDamageStudioWindows();
    host_.showTime();
    setDirection(0);
}

// ---- Reset

void PlaybackController::reset()
{
    if (host_.viewMode() == Mode::Playback) {
        if (videoCase() == kReplay) {
            state_.videoReplayPaused = 0;
            if (video_.player)
                video_.player->rewind();
            setButtons(1, 0, 0, 0, 1, 1);
            return;
        }
        timers_.kill(PlaybackTimers::kStep);
        timers_.kill(PlaybackTimers::kReplayWatch);
        timers_.kill(PlaybackTimers::kReplayBack);
        rewind();
        return;
    }
    state_.freshRun = 1;
    const int32_t id = host_.selectedEventId();
    state_.playState = 3;
    if (host_.linkConnected()) {
        host_.setControlWord(kStopRequest);
        if (!host_.linkWaiting() && !host_.linkPaused())
            host_.waitForPhysics();
        host_.abortCalculation();
    }
    host_.setControlWord(0);
    state_.calcHalted = true;
    timers_.kill(PlaybackTimers::kStep);
    goToTime(0.0f);
    host_.refreshDamageStudioWindows();
    host_.showTime();
    if (host_.eventExists(id)) {
        host_.logLine("Reset hit!  In View::OnPblStop  1");
        host_.resetEventData(id, state_.simControlsSaved);
        state_.simControlsSaved = false;
        host_.logLine("Reset hit!  In View::OnPblStop  3");
    }
    host_.markModified();
    host_.reinstallSelectionRoot();
    setButtons(0, 0, 0, 0, 1, 0);
}

// ---- Timer ticks

void PlaybackController::onTimer(int id)
{
    const Mode mode = host_.viewMode();
    const bool playbackMode = mode == Mode::Playback;
    const int videoCase = playbackMode ? this->videoCase() : -1;
    if (playbackMode && state_.direction == 2)
        host_.runIdleOnce();
    if (state_.direction == 0)
        return;
    bool restartStepTimer = false;
    if (state_.direction == 2) {
        if (mode == Mode::Event) {
            host_.showTime();
            goToTime(state_.currentTime);
            setCurrentTime(state_.currentTime + state_.timeStep);
        } else if (playbackMode && (videoCase < 0 || videoCase == kScene)) {
            host_.refreshDamageStudioWindows();
            host_.showTime();
            goToTime(state_.currentTime);
            setCurrentTime(state_.currentTime + state_.timeStep);
        } else if (playbackMode && videoCase == kRecording && state_.maxTime > state_.currentTime) {
            // Slow frame writing stretches the interval instead of queueing ticks.
            timers_.kill(PlaybackTimers::kStep);
            restartStepTimer = true;
            // One step on, the last frame exactly at the end, and that frame shown and added.
            host_.updateTimeSlider();
            setCurrentTime(std::min(state_.currentTime + state_.timeStep, state_.maxTime));
            goToTime(state_.currentTime);
            host_.refreshDamageStudioWindows();
            host_.showTime();
            if (!renderFrame()) {
                pause();
                return;
            }
        } else if (playbackMode && videoCase == kReplay && id == PlaybackTimers::kReplayWatch) {
            if (video_.player && video_.player->position() == video_.player->length()) {
                setButtons(1, 1, 1, 0, 0, 0);
                timers_.kill(PlaybackTimers::kReplayWatch);
            }
            return;
        }
        if (state_.currentTime >= state_.maxTime && id == PlaybackTimers::kStep) {
            restartStepTimer = false;
            forwardEnd();
        }
    } else if (state_.direction == 1) {
        if (mode == Mode::Event) {
            setCurrentTime(state_.currentTime - state_.timeStep);
            host_.showTime();
            goToTime(state_.currentTime);
        } else if (playbackMode && (videoCase < 0 || videoCase == kScene)) {
            setCurrentTime(state_.currentTime - state_.timeStep);
            host_.refreshDamageStudioWindows();
            host_.showTime();
            goToTime(state_.currentTime);
        } else if (playbackMode && videoCase == kReplay) {
            if (id == PlaybackTimers::kReplayBack) {
                if (video_.player && video_.player->position() != 0) {
                    video_.player->step(-1);
                } else {
                    setButtons(1, 0, 0, 0, 1, 1);
                    timers_.kill(PlaybackTimers::kReplayBack);
                }
            }
            return;
        } else if (playbackMode && videoCase == kRecording) {
            setCurrentTime(state_.currentTime - state_.timeStep);
            host_.refreshDamageStudioWindows();
            host_.showTime();
            goToTime(state_.currentTime);
            if (!renderFrame()) {
                pause();
                return;
            }
        }
        if (state_.currentTime <= 0.0f && id == PlaybackTimers::kStep)
            backwardEnd();
    }
    if (restartStepTimer)
        startPlaybackTimer();
}

void PlaybackController::forwardEnd()
{
    timers_.kill(PlaybackTimers::kStep);
    const bool recording = host_.viewMode() == Mode::Playback && videoCase() == kRecording;
    if (recording) {
        closeRecording(true);
        state_.recordingPaused = 0;
        video_.creator->releaseRecordingRoot();
        publishRecording();
    }
    if (state_.resumeAfterReplay) {
        if (state_.maxTime > state_.currentTime) {
            state_.resumeAfterReplay = false;
            play();
            return;
        }
        if (host_.linkConnected()) {
            // The replay of a paused calculation reached its end: Play continues the method.
            play();
            return;
        }
    }
    // The end is shown as it is, not the last step before it.
    setDirection(0);
    setButtons(1, 1, 1, 0, 0, 0);
    setCurrentTime(state_.maxTime);
    host_.refreshDamageStudioWindows();
    host_.showTime();
}

void PlaybackController::backwardEnd()
{
    timers_.kill(PlaybackTimers::kStep);
    if (host_.viewMode() == Mode::Playback && videoCase() == kRecording) {
        closeRecording(false);
        state_.recordingPaused = 0;
        publishRecording();
    }
    setDirection(0);
    setButtons(1, 0, 0, 0, 1, 1);
    setCurrentTime(0.0f);
    host_.refreshDamageStudioWindows();
    host_.showTime();
}

// ---- Messages of the process link

void PlaybackController::onCalculationStopped()
{
    state_.calcHalted = true;
    state_.freshRun = 0;
    if (state_.playState == 3)
        return;
    const int r = host_.methodFirstWord(host_.selectedEventId()) == 0 ? 1 : 0;
    setButtons(1, r, r, 0, 0, 0);
    setDirection(0);
}

void PlaybackController::showCurrentSimulationTime()
{
    float end = 0.0f;
    if (!host_.currentEventEndTime(end))
        return;
    setCurrentTime(end);
    host_.showTime();
}

bool PlaybackController::abortCalculation()
{
    if (!host_.linkConnected())
        return false;
    host_.abortCalculation();
    state_.resumeAfterReplay = false;
    state_.runEndedFromOutside = true;
    state_.calcHalted = true;
    state_.freshRun = 1;
    timers_.kill(PlaybackTimers::kStep);
    setDirection(0);
    const int32_t id = state_.runningEvent;
    if (host_.eventExists(id) && host_.eventHasResults(id))
        setButtons(1, 1, 1, 0, 0, 0);
    else
        setButtons(0, 0, 0, 0, 1, 0);
    return true;
}
