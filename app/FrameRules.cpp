/*
 * Answers the main frame's questions without touching a window. Modes are looked up in one table,
 * pane texts are chosen from the settings or event state passed in and fetched as language texts,
 * and toolbar widths are parsed from such texts. Only the size tracker keeps state from one call
 * to the next.
 */
#include "app/FrameRules.h"

#include "app/CommandIds.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"

#include <cstdlib>

namespace {

// Rows must stay in the order of the Mode values, because modeInfo() finds a row by position:
// Event is 4, so it reads kModes[3].
const ModeInfo kModes[] = {
    {Mode::Human, cmd::ModeHuman, "PaneTextHumanEditor", "&Human\tCtrl+1"},
    {Mode::Vehicle, cmd::ModeVehicle, "PaneTextVehicleEditor", "&Vehicle\tCtrl+2"},
    {Mode::Environment, cmd::ModeEnvironment, "PaneTextEnvironmentEditor", "E&nvironment\tCtrl+3"},
    {Mode::Event, cmd::ModeEvent, "PaneTextEventEditor", "&Event\tCtrl+4"},
    {Mode::Playback, cmd::ModePlayback, "PaneTextPlaybackEditor", "&Playback\tCtrl+5"},
};

}  // namespace

const ModeInfo& modeInfo(Mode mode)
{
    int value = static_cast<int>(mode);
    return kModes[value >= 1 && value <= 5 ? value - 1 : 1];
}

Mode modeFromValue(int value)
{
    return value >= 1 && value <= 5 ? static_cast<Mode>(value) : Mode::Vehicle;
}

Mode modeFromIndex(int index)
{
    return index >= 0 && index <= 4 ? static_cast<Mode>(index + 1) : Mode::Vehicle;
}

bool modeOfCommand(int command, Mode& mode)
{
    for (const ModeInfo& info : kModes) {
        if (info.command == command) {
            mode = info.mode;
            return true;
        }
    }
    return false;
}

std::string eventStatePaneText(const EventStateView& view)
{
    if (!view.eventMode || !view.hasCurrentEvent)
        return std::string();
    // Tested before calculated, so an event with both conditions shows the recalculation text and
    // its reason.
    if (view.needsRecalculation)
        return languageText("DirtyEvent") + " (" + view.reason + ")";
    if (!view.calculated)
        return languageText("NotCalculatedEvent");
    return languageText("CleanEvent");
}

std::string unitsPaneText(const Configuration& configuration)
{
    switch (configuration.unitSystem) {
    case 0:
        return languageText("StatusTextLblUsUnits");
    case 1:
        return languageText("StatusTextLblSiUnits");
    default:
        return languageText("StatusTextLblCustomUnits");
    }
}

std::string dimensionBasisPaneText(const Configuration& configuration)
{
    return languageText(configuration.totalMassDimensions ? "StatusTextLblDimBasisTotal"
                                                          : "StatusTextLblDimBasisSprung");
}

std::string autoBackupPaneText(const Configuration& configuration)
{
    return languageText(configuration.userPrefs.autoBackup == 1 ? "StatusTextLblAutoBackupOn"
                                                                : "StatusTextLblAutoBackupOff");
}

int toolbarFieldWidth(const char* key, int defaultWidth)
{
    if (!theResources() || !theResources()->hasLabel(key))
        return defaultWidth;
    std::string text = languageText(key);
    char* end = nullptr;
    long width = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character that is no digit: "120 px" gives 120, while "px", "0"
    // and "4001" give the default.
    if (end == text.c_str() || width <= 0 || width > 4000)
        return defaultWidth;
    return static_cast<int>(width);
}

bool KeyResultsSizeTracker::onSize(SizeType type, int keyResultsShown)
{
    // Stored before the early return, so the caller reads the latest flag even when nothing is
    // sent.
    keyResultsShownAtSize_ = keyResultsShown;
    if (keyResultsShown != 1)
        return false;
    bool send = false;
    switch (type) {
    case SizeType::Minimized:
        send = true;
        lastSizeType_ = 1;
        restoredSinceMinimize_ = 0;
        break;
    case SizeType::Restored:
        // A lastSizeType_ of 1 means minimised. Minimising then restoring sends twice in all; a
        // further Restored finds 0 and sends nothing.
        if (lastSizeType_ != 0) {
            send = true;
            lastSizeType_ = 0;
        }
        restoredSinceMinimize_ = 1;
        break;
    case SizeType::Maximized:
        // Minimising cleared this flag, so going straight from minimised to maximised sends; after
        // a Restored it is 1 and maximising stays silent.
        if (restoredSinceMinimize_ == 0)
            send = true;
        lastSizeType_ = 0;
        restoredSinceMinimize_ = 0;
        break;
    case SizeType::Other:
        break;
    }
    return send;
}
