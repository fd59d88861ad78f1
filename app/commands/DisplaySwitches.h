#pragma once
// The ten display switches of the Options menu (key results, axes, contacts, belt anchors,
// velocity vectors, skid marks, tracks, targets, connections, autoposition): process-wide flags,
// the settings that keep them from one run to the next, and the global scene fields the kits'
// switch nodes follow (0 shows, -1 hides). After start-up and after every toggle each flag
// equals its setting (key results: the opposite) and each field follows its flag.
#include <cstdint>

class CalcNode;
class Configuration;

struct DisplaySwitches {
    int32_t showKeyResults = 0;
    int32_t showAxes = 0;
    int32_t showContacts = 0;
    int32_t showBeltAnchors = 0;
    int32_t showVelocityVectors = 0;
    int32_t showSkidmarks = 0;
    int32_t showTracks = 0;
    int32_t showTargets = 0;
    int32_t showConnections = 0;
    int32_t autoposition = 0;

    // Start-up: every flag from its setting; skid marks, tracks and targets through the settings'
    // setters (which set their switch fields).
    void readFromSettings(Configuration& settings);
    // The switch fields of axes, contacts, belt anchors, velocity vectors and connections.
    void applyFields() const;

    // Toggles the switch of a command (all but key results, which toggleKeyResults handles);
    // false for another command.
    bool toggle(int command, Configuration& settings);
    // The key-results flag and its setting (which keeps the opposite).
    void toggleKeyResultsFlag(Configuration& settings);
};

// Shows or hides the key-results window of every object the event lists, in list order; the flag
// takes the visibility of the last window toggled. A lookup that fails ends the walk (after the
// object list's message).
void toggleEventKeyResultsWindows(CalcNode& event, int32_t& showKeyResults);
// Shows or hides the key-results window of every vehicle and human of the event (those it has).
void setEventKeyResultsShown(CalcNode& event, bool shown);
