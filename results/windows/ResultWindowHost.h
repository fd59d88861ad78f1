#pragma once
// What a result window asks of the main view that opened it: the lists it registers in, the
// titles of the open windows, the case's result-window list (which owns the window's node), and
// the view's bookkeeping when a window becomes active or closes. The view implements it.
#include <cstdint>
#include <string>

class PlaybackManager;
class QWidget;
class ResultWindowRegistry;
class ResultWindowTitles;
class TrafficSignalTable;
class VideoCreatorWindow;
struct EventSignal;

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
    // The environment's traffic-signal table; null without an environment.
    virtual TrafficSignalTable* trafficSignals() { return nullptr; }
    // The Video Creator's own signal start edited against that table (the event signal set-up);
    // true when OK wrote it.
    virtual bool editPlaybackSignals(QWidget* /*parent*/, EventSignal& /*start*/) { return false; }
};
