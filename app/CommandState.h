#pragma once
// The one decision which commands of the menu and toolbar are enabled and which carry a check
// mark. The view fills a CommandContext from its members and asks commandState for each
// command id whenever a menu opens, after each command and on a short timer; the frame applies
// the answers to the QActions. A command without a handler in the view is disabled.
#include "app/FrameRules.h"

#include <functional>

struct CommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// What the rules read, gathered by the view.
struct CommandContext {
    Mode mode = Mode::Vehicle;
    // Whether the view handles the command at all.
    std::function<bool(int command)> hasHandler;
    bool calculationRunning = false;  // a process is connected and not halted
    bool editorOpen = false;          // the 3-D editor
    bool editorSelection = false;
    bool hasEvents = false;
    bool hasCurrentEvent = false;
    bool hasHumans = false;
    bool hasVehicles = false;
    bool hasEnvironment = false;
    int objectComboCount = 0;  // entries of the toolbar's object list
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
};

CommandState commandState(int command, const CommandContext& context);
