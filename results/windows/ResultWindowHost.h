#pragma once
// What a result window asks of the main view that opened it: the lists it registers in, the
// titles of the open windows, the case's result-window list (which owns the window's node), and
// the view's bookkeeping when a window becomes active or closes. The view implements it.
#include <cstdint>
#include <functional>
#include <string>

class CalcNode;
class PlaybackManager;
class QWidget;
class ResultWindowRegistry;
class ResultWindowTitles;
class TrafficSignalTable;
class VideoCreatorWindow;
struct EventSignal;
class VideoRecorder;
class VideoReplayPlayer;

// The view's video parts the Video Creator window works with; a missing one is null or empty.
struct VideoCreatorServices {
    VideoRecorder* recorder = nullptr;       // the main frame's video writer: its options and format
    VideoReplayPlayer* player = nullptr;     // the replay of a recorded video inside the window
    std::string* currentVideoFile = nullptr;  // the view's current video file (empty: the default one)
    std::string* recordingFile = nullptr;     // the file recordings go to (empty: the default one)
    std::string moviesFolder;
    float playbackInterval = 0.0f;  // the case's playback step (the rate of the compressor test)
    // The widget the replayed video is painted over.
    std::function<void(QWidget*)> setReplayFrame;
    // The six playback buttons (Reset, Rewind, Reverse, Pause, Play, End; 1 enables).
    std::function<void(int, int, int, int, int, int)> setPlaybackButtons;
    std::function<int(int index)> playbackButton;
    // Moves the playback to its start and shows it there.
    std::function<void()> goToStart;
    // Stops the view's replay timers (forward watch and backward step).
    std::function<void()> stopReplayTimers;
    // Enables or disables the toolbar's time slider; refreshes the time step and the slider.
    std::function<void(bool)> enableTimeSlider;
    std::function<void()> updateTimeSlider;
    // The main window's Play and Pause commands, as its toolbar gives them.
    std::function<void()> play;
    std::function<void()> pause;
};

class ResultWindowHost {
public:
    virtual ~ResultWindowHost() = default;
    virtual ResultWindowRegistry& resultWindows() = 0;
    virtual ResultWindowTitles& resultWindowTitles() = 0;
    // The open case's result-window list; null without a case.
    virtual PlaybackManager* playbackManager() = 0;
    // While a case is being opened windows do not write their place into their node.
    virtual bool caseLoading() const = 0;
    // The window with the node id became the active window (the view selects it in its list).
    virtual void resultWindowActivated(int32_t nodeId) = 0;
    // The window with the node id has closed and dropped its node (the view forgets it).
    virtual void resultWindowClosed(int32_t nodeId) = 0;
    // The widget result windows are made over (they stay on top of it).
    virtual QWidget* resultWindowParent() = 0;
    // The text of the main window's status pane (a closing window empties it).
    virtual void setStatusText(const std::string& /*text*/) {}
    // The main view's playback time (seconds).
    virtual float currentTime() const { return 0.0f; }
    // The main view animates the event when it has no event animator yet (a window that shows
    // the event's scene at the view's time opens with one).
    virtual void ensureEventAnimator(CalcNode& /*event*/) {}
    // The main view goes to the time and shows the scene there.
    virtual void goToTime(float /*time*/) {}

    // ---- the variable output window
    // The case changed (values edited, variables chosen): it asks before it is closed unsaved.
    virtual void markCaseModified() {}
    // The object the view has selected (the selection dialog starts on it); 0 when none.
    virtual int32_t selectedObjectId() const { return 0; }
    // The application's profile file (questions the user switched off are kept there).
    virtual std::string profilePath() const { return std::string(); }

    // ---- the Video Creator
    // The open Video Creator window that playback and recording drive; null when it closes.
    virtual void setVideoCreator(VideoCreatorWindow* /*window*/) {}
    // The Video Creator was applied to the window itself: Play and End on, the time slider
    // follows the played events.
    virtual void videoCreatorApplied() {}
    // The video writer, the replay and the view's video settings.
    virtual VideoCreatorServices videoCreatorServices() { return {}; }
    // The environment's traffic-signal table; null without an environment.
    virtual TrafficSignalTable* trafficSignals() { return nullptr; }
    // The Video Creator's own signal start edited against that table (the event signal set-up);
    // true when OK wrote it.
    virtual bool editPlaybackSignals(QWidget* /*parent*/, EventSignal& /*start*/) { return false; }
};
