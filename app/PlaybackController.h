#pragma once
// The main view's playback and the calculation control of its playback buttons: Reset, Rewind,
// Reverse, Pause, Play and End, the step timers, video recording and replay through the Video
// Creator, and in event mode the start, pause, continuation and reset of the event's calculation
// method. The rules live here; the view (PlaybackHost) shows the time, installs scenes and drives
// the process link. Everything runs on the GUI thread.
#include "app/FrameRules.h"
#include "app/PlaybackServices.h"

#include <cstdint>
#include <functional>
#include <string>

// The playback state: the view's members and the process-wide values of playback.
struct PlaybackState {
    float currentTime = 0.0f;
    float maxTime = 10.0f;
    float timeStep = 0.1f;
    float outputInterval = 0.0f;
    // 0 idle, 1 reversing, 2 playing or calculating, 3 reset under way, 4 event mode entered.
    int playState = 0;
    int recordingActive = 0;
    int recordingPaused = 0;
    int videoReplayPaused = 0;
    // 0 stopped, 1 backward, 2 forward, 6 an event's scene was just installed.
    int direction = 0;
    // Reset, Rewind, Reverse, Pause, Play, End.
    int buttons[6] = {};
    int playbackPaused = 0;
    bool resumeAfterReplay = false;
    bool calcHalted = true;
    int videoWriterOpen = 0;
    int freshRun = 1;
    int earlyPause = 0;
    // The id of the event Play last started.
    int32_t runningEvent = 0;
    // A command ended the run from outside (abortCalculation): the Play that started it does
    // nothing more when it unwinds.
    bool runEndedFromOutside = false;
    // The view's saved-simulation-controls flag (the Simulation Controls dialog sets it).
    bool simControlsSaved = false;
};

// What the controller asks of the view.
class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;
    virtual Mode viewMode() const = 0;

    // ---- time display
    // The end time of the current event; false without one.
    virtual bool currentEventEndTime(float& end) const = 0;
    // The read-outs and slider at state.currentTime; the scene follows the global "time".
    virtual void showTime() = 0;
    // state.timeStep and state.outputInterval from the display step, and the interval box.
    virtual void refreshTimeStep() = 0;
    // The slider's range and state.maxTime from the result windows (playback mode).
    virtual void updateTimeSlider() = 0;
    virtual void rewritePlaybackTimeFields() = 0;
    // The current event's time fields and slider range.
    virtual void refreshEventTimeFields() = 0;
    virtual void enableTimeControlsForMode() = 0;
    // The toolbar shows the six button states now.
    virtual void pushButtonStates() = 0;
    // Lets the application run its idle processing once.
    virtual void runIdleOnce() {}
    virtual void refreshDamageStudioWindows() {}
    virtual void showUnreachable() = 0;

    // ---- view
    // The viewer's present camera into the current free camera.
    virtual void storeCamera() = 0;
    // The selection root as the viewer's scene again, the selection cleared.
    virtual void reinstallSelectionRoot() = 0;
    virtual void hideToolWindows() {}
    virtual void refillCameraList() {}
    virtual void redraw() {}
    virtual void setWaitCursor(bool /*on*/) {}
    virtual void markModified() {}
    virtual void showMessageKey(const char* key) = 0;
    virtual void logLine(const std::string& /*text*/) {}

    // ---- the event of event mode
    // The event id of the toolbar object list's selected entry (0 without one).
    virtual int32_t selectedEventId() const = 0;
    virtual bool eventExists(int32_t id) const = 0;
    // Play steps 4 to 7: lights, current event, body meshes, scene, stamp, kits; false when the
    // event is missing (the lookup has said so).
    virtual bool preparePlayedEvent(int32_t id) = 0;
    // Play step 9: the event's scene as the view's scene, connected to "time".
    virtual void installEventScene(int32_t id) = 0;
    // The first word of the event's method description.
    virtual int32_t methodFirstWord(int32_t id) const = 0;
    virtual bool isSimulation(int32_t id) const = 0;
    virtual bool eventHasResults(int32_t id) const = 0;
    virtual float eventEndTime(int32_t id) const = 0;
    // Reset steps 4 to 6: results cleared (the saved simulation controls put back when asked),
    // time fields, damage-studio marks, body meshes, kits and scene rebuilt.
    virtual void resetEventData(int32_t id, bool restoreSimControls) = 0;
    // After a run of a simulation: the kits brought up to the received results.
    virtual void updateKitsFromResults(int32_t id) = 0;
    virtual void validateKeyResults(int32_t id) = 0;

    // ---- the process link
    virtual bool linkConnected() const = 0;
    // A pause request is waiting for its answer.
    virtual bool linkWaiting() const = 0;
    // The method answered a pause and has not been told to continue.
    virtual bool linkPaused() const = 0;
    // The request word of the control block (0, 104, 150).
    virtual void setControlWord(int32_t word) = 0;
    virtual void waitForPhysics() = 0;
    virtual bool continueCalculation() = 0;
    virtual void abortCalculation() = 0;
    virtual void stopCalculation() = 0;
    // Play step 15: the scene connected to time, surface patches, the method started for the
    // event with its start values; false when the method could not be started.
    virtual bool startCalculation(int32_t id) = 0;
    virtual bool sendAndVerify() = 0;
    // Runs the calculation; returns when it has ended (false: it failed and nobody has said why).
    virtual bool runCalculation() = 0;
};

class PlaybackController {
public:
    PlaybackController(PlaybackState& state, PlaybackHost& host, PlaybackTimers& timers);

    void setVideo(const VideoServices& video) { video_ = video; }
    const VideoServices& video() const { return video_; }
    PlaybackState& state() { return state_; }

    // The six commands.
    void play();
    void pause();
    void reverse();
    void rewind();
    void end();
    void reset();
    // A tick of a playback timer (logical id).
    void onTimer(int id);
    // The method acknowledged a pause (view message 1125).
    void onCalculationStopped();
    // The newest output time of the running event (view message 1124, and each output step).
    void showCurrentSimulationTime();
    // A connected process is ended from outside the playback (a file or mode command, another or
    // a deleted event): Abort, no replay resumes it, the replay of its steps stops, and the
    // buttons are those of the end of what it computed.
    bool abortCalculation();

    void setButtons(int reset, int rewind, int reverse, int pause, int play, int end);
    void setDirection(int direction);
    void setCurrentTime(float t);
    void goToTime(float t);

    // The Video Creator case (source, destination), or -1 without a Video Creator in playback mode.
    int videoCase() const;

    // The folder recordings go to ("Default" and the writer's extension there), set by the view;
    // made ready (found again and created when missing) by prepareRecordingFolder, when set,
    // each time a recording starts.
    std::string moviesFolder;
    std::function<std::string()> prepareRecordingFolder;
    // A file the user named for recordings in Video Setup (its extension follows the writer's);
    // empty: the default recording in the movies folder.
    std::string recordingFile;
    // The file a recording of that extension (".avi", ".mp4") is written to.
    std::string recordingPath(const std::string& extension) const;
    int frameWidth = 640;
    int frameHeight = 480;

private:
    void playPlaybackMode();
    void playEventMode();
    void startPlaybackTimer();
    void openRecording();
    // Renders and writes one frame; false when the writer failed (the recording must stop).
    bool renderFrame();
    void closeRecording(bool convert);
    void publishRecording();
    void forwardEnd();
    void backwardEnd();

    PlaybackState& state_;
    PlaybackHost& host_;
    PlaybackTimers& timers_;
    VideoServices video_;
};
