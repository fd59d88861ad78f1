#pragma once
// The one decision which commands of the menu and toolbar are enabled and which carry a check
// mark. The view fills a CommandContext from its members and asks commandState for each
// command id whenever a menu opens, after each command and on a short timer; the frame applies
// the answers to the QActions. A command without a handler in the view is disabled; a command
// the rules do not name stays enabled.
#include "app/FrameRules.h"

#include <array>
#include <cstdint>
#include <functional>

struct CommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The vehicle chosen in the event-objects tree, as the set-up rules read it.
struct TreeVehicle {
    bool present = false;
    int32_t type = 0;         // vehicle type of its description (7 and 8 take no driver or damage set-up)
    int32_t axles = 0;
    int32_t countAfterAxles = 0;  // the vehicle's count that follows its axle count
    // One of the steering, throttle, braking or gear applicability tests of the vehicle against
    // the method description holds.
    bool driverControlsApply = false;
};

// What the rules read, gathered by the view.
struct CommandContext {
    Mode mode = Mode::Vehicle;
    // Whether the view handles the command at all.
    std::function<bool(int command)> hasHandler;
    // Whether the dialog the command opens exists in the program (true for a command that opens
    // none): a command whose dialog is still to come is disabled.
    std::function<bool(int command)> dialogExists;
    bool calculationRunning = false;  // a process is connected and not halted
    bool calcHalted = false;
    int playDirection = 0;            // 1 backward, 2 forward while playing
    // The stored states of the playback buttons: Reset, Rewind, Reverse, Pause, Play, End.
    std::array<int, 6> playbackButtons {};
    bool editorOpen = false;          // the 3-D editor
    bool editorSelection = false;
    bool editorSelectionIsGroupOrLight = false;
    bool editorClipboardHasObject = false;
    bool editorToolbarShown = false;
    bool hasEvents = false;
    bool hasCurrentEvent = false;
    // The words of the current event's method description (CALC_HEADER), by byte offset / 4;
    // all 0 without a current event.
    std::array<int32_t, 91> headerWords {};
    bool treeSelectionHuman = false;  // the event-objects tree is open and its choice is a human
    TreeVehicle treeVehicle;
    bool eventSelectedVehicleHasAxle = false;  // the event's selected object is a vehicle with an axle
    bool eventHasHumanKit = false;
    bool eventHasOccupiedVehicle = false;
    int32_t signalCount = 0;  // signals of the environment's traffic-signal table
    int32_t simulationCount = 0;
    bool anyEventHasResults = false;
    bool hasHumans = false;
    bool hasVehicles = false;
    bool currentHumanInEvent = false;
    bool currentVehicleInEvent = false;
    bool hasEnvironment = false;
    int objectComboCount = 0;  // entries of the toolbar's object list
    // Result windows.
    int openResultWindowCount = 0;     // text, graphic, damage-profile, damage-studio, Video Creator
    int openTrajectoryWindowCount = 0;
    // Windows that play over time: trajectory-simulation, damage-profile, damage-studio and Video
    // Creator windows (Playback mode has nothing to play without one).
    int timedResultWindowCount = 0;
    bool videoCreatorVisible = false;
    bool hasCurrentCameraKit = false;
    int currentWindowKind = -1;
    bool variableOutputActiveWithVariables = false;
    // The report flags of the last method description (20, by report index) and the text
    // report font size.
    std::array<int32_t, 20> reportFlags {};
    // The current event's method simulates damage (its header's first flag word): Reports >
    // Damage Profiles opens a window only then.
    bool currentEventSimulatesDamage = false;
    int reportFontSize = 10;
    // Process-wide display switches (check marks of the Options menu).
    bool showKeyResults = false;
    bool showAxes = false;
    bool showContacts = false;
    bool showBeltAnchors = false;
    bool showVelocityVectors = false;
    bool showSkidmarks = false;
    bool showTracks = false;
    bool showTargets = false;
    bool showConnections = false;
    bool autoposition = false;
    // Further rules added by the command Parts: consulted first for any id they answer.
    std::function<bool(int command, CommandState& state)> extraRules;

    // H(n): the word at byte n of the method description is not 0.
    bool header(int byteOffset) const { return headerWords[size_t(byteOffset / 4)] != 0; }
};

CommandState commandState(int command, const CommandContext& context);

// The report index whose flag enables a report command; -1 for another command.
int reportIndexOfCommand(int command);
// The size of a font-size command; 0 for another command.
int fontSizeOfCommand(int command);
