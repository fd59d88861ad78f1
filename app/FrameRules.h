#pragma once
// The rules of the main frame that need no window: the five modes and their numbers, the texts
// of the status panes, and the toolbar field widths taken from the language texts.
#include <string>

class Configuration;

// The five modes. The view's qelMode, the frame's modeValue and the global field "qelMode" hold
// the value (1..5); the frame's modeIndex and the settings' currentMode hold the index (0..4).
enum class Mode { Human = 1, Vehicle = 2, Environment = 3, Event = 4, Playback = 5 };

struct ModeInfo {
    Mode mode;
    int command;           // the mode command's id
    const char* statusKey; // status pane 0 while the mode is entered
    const char* name;      // the menu text
};

const ModeInfo& modeInfo(Mode mode);
// The mode of a value 1..5; Vehicle for any other value.
Mode modeFromValue(int value);
// The mode of an index 0..4 as the settings store it; Vehicle for any other index.
Mode modeFromIndex(int index);
inline int modeValue(Mode mode) { return static_cast<int>(mode); }
inline int modeIndex(Mode mode) { return static_cast<int>(mode) - 1; }
// The mode of a mode command id; false when the id is none of the five.
bool modeOfCommand(int command, Mode& mode);

// The status panes after pane 0, in their order on the status bar.
enum class StatusPane { EventState = 143, Units = 131, DimensionBasis = 133, AutoBackup = 132 };

// What the event-state pane reads.
struct EventStateView {
    bool eventMode = false;
    bool hasCurrentEvent = false;
    bool needsRecalculation = false;
    // False for an event that has never been calculated (and so has nothing to recalculate).
    bool calculated = true;
    std::string reason;
};

std::string eventStatePaneText(const EventStateView& view);
std::string unitsPaneText(const Configuration& configuration);
std::string dimensionBasisPaneText(const Configuration& configuration);
std::string autoBackupPaneText(const Configuration& configuration);

// The width of a toolbar field: the language text of the key read as a whole number, the
// default when the text is empty or no positive number.
int toolbarFieldWidth(const char* key, int defaultWidth);

// The frame's bookkeeping of size changes while key-results windows are shown: minimising hides
// them (one Show Key Results command), restoring or maximising afterwards shows them again.
class KeyResultsSizeTracker {
public:
    enum class SizeType { Restored, Minimized, Maximized, Other };
    // keyResultsShown: the process-wide flag. True when the Show Key Results command must be
    // sent (the caller then puts the flag back to keyResultsShownAtSize()).
    bool onSize(SizeType type, int keyResultsShown);
    int keyResultsShownAtSize() const { return keyResultsShownAtSize_; }

private:
    int keyResultsShownAtSize_ = 0;
    int lastSizeType_ = 0;
    int restoredSinceMinimize_ = 0;
};
