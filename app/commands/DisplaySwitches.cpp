/*
 * Keeps the display flags, their stored settings and the scene's switch fields in step.
 * readFromSettings fills the flags at start and applyFields pushes five of them to the global
 * fields; after that, toggle changes flag, setting and field together. Key results stand apart:
 * their setting holds the opposite of the flag, and what they show are windows of an event's
 * vehicles and humans, which the two free functions walk.
 */
#include "app/commands/DisplaySwitches.h"

#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "calc/CalcNode.h"
#include "calc/KeyResultsWindow.h"
#include "foundation/Configuration.h"
#include "foundation/QelManager.h"

#include <algorithm>

namespace {

// Values as an Open Inventor switch takes them: 0 picks the first child, -1 picks none.
int32_t fieldValue(int32_t flag)
{
    return flag ? 0 : -1;
}

}  // namespace

void DisplaySwitches::readFromSettings(Configuration& settings)
{
    // The setting is stored inverted: keyResState 0 means the flag is 1. toggleKeyResultsFlag
    // keeps the same rule when writing.
    showKeyResults = settings.keyResState ? 0 : 1;
    showAxes = settings.axesState;
    showContacts = settings.contactsState;
    showBeltAnchors = settings.beltAnchorsState;
    showVelocityVectors = settings.motionVectorsState;
    showConnections = settings.connectionsState;
    showSkidmarks = settings.skidmarksState;
    settings.setSkidmarks(showSkidmarks);
    showTracks = settings.tracksState;
    settings.setTracks(showTracks);
    showTargets = settings.targetsState;
    settings.setShowTargets(showTargets);
    autoposition = settings.autopositionIsOn;
}

// Skid marks, tracks and targets are left out because readFromSettings passes them through the
// settings' setters; key results and autoposition have no field here.
void DisplaySwitches::applyFields() const
{
    setGlobalInt("velVectorSwitch", fieldValue(showVelocityVectors));
    setGlobalInt("axisSwitch", fieldValue(showAxes));
    setGlobalInt("contactsSwitch", fieldValue(showContacts));
    setGlobalInt("beltAnchorsSwitch", fieldValue(showBeltAnchors));
    setGlobalInt("connectionsSwitch", fieldValue(showConnections));
}

bool DisplaySwitches::toggle(int command, Configuration& settings)
{
    // A switch with a field of its own: flag, setting and field change together.
    auto withField = [](int32_t& flag, int32_t& setting, const char* field) {
        // With the flag at 1 the flag and setting become 0 and the field -1; the next call makes
        // them 1, 1 and 0.
        flag = flag == 1 ? 0 : 1;
        setGlobalInt(field, fieldValue(flag));
        setting = flag;
    };
    switch (command) {
    case cmd::ShowAxes:
        withField(showAxes, settings.axesState, "axisSwitch");
        return true;
    case cmd::ShowContacts:
        withField(showContacts, settings.contactsState, "contactsSwitch");
        return true;
    case cmd::ShowBeltAnchors:
        withField(showBeltAnchors, settings.beltAnchorsState, "beltAnchorsSwitch");
        return true;
    case cmd::ShowVelocityVectors:
        withField(showVelocityVectors, settings.motionVectorsState, "velVectorSwitch");
        return true;
    case cmd::ShowConnections:
        withField(showConnections, settings.connectionsState, "connectionsSwitch");
        return true;
    case cmd::ShowSkidmarks:
        showSkidmarks = showSkidmarks ? 0 : 1;
        settings.setSkidmarks(showSkidmarks);
        return true;
    case cmd::ShowTracks:
        showTracks = showTracks ? 0 : 1;
        settings.setTracks(showTracks);
        return true;
    case cmd::ShowTargets:
        showTargets = showTargets ? 0 : 1;
        settings.setShowTargets(showTargets);
        return true;
    case cmd::Autoposition:
        autoposition = autoposition ? 0 : 1;
        // Autoposition only changes the flag and its setting, which is 16 bits wide; no scene
        // field is written.
        settings.autopositionIsOn = static_cast<int16_t>(autoposition);
        return true;
    default:
        return false;
    }
}

// Changes the flag and setting only; the windows themselves are switched by the functions below.
void DisplaySwitches::toggleKeyResultsFlag(Configuration& settings)
{
    if (showKeyResults == 0) {
        showKeyResults = 1;
        settings.keyResState = 0;
    } else {
        showKeyResults = 0;
        settings.keyResState = 1;
    }
}

void toggleEventKeyResultsWindows(CalcNode& event, int32_t& showKeyResults)
{
    // Limits the stored count to 0 up to kMaxOthers, so a negative or too large value can't read
    // past otherIds.
    const int32_t count = std::min<int32_t>(std::max<int32_t>(event.info.numOthers, 0), CALC_INFO::kMaxOthers);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = event.info.otherIds[i];
        CaDataNode* node = nullptr;
        const bool vehicle = isIdOfKind(id, kKindBaseVE);
        if (vehicle)
            node = static_cast<CaDataNode*>(event.vehicleData.getNode(id, "CVELDRAView::OnOptionsShowkeyresults"));
        else if (isIdOfKind(id, kKindBaseHU))
            node = static_cast<CaDataNode*>(event.humanData.getNode(id, "CVELDRAView::OnOptionsShowkeyresults"));
        else
            continue;
        if (!node)
            break;
        KeyResultsWindow* window = node->keyResultsWindow();
        // A node without a window is passed over, and for a vehicle the window must also exist
        // already; the flag is left as it was in these cases.
        if (!window || (vehicle && !window->exists()))
            continue;
        // Each window is turned over from its own state, not set to a common one: shown and hidden
        // become hidden and shown, and the flag ends at 1 from the last.
        const bool shown = !window->isShown();
        window->setShown(shown);
        showKeyResults = shown ? 1 : 0;
    }
}

// Sets all windows to one state, so calling it twice changes nothing more. It walks the event's
// own vehicle and human lists instead of otherIds and leaves the flag and setting to the caller.
void setEventKeyResultsShown(CalcNode& event, bool shown)
{
    auto apply = [shown](CaDataNode* node) {
        KeyResultsWindow* window = node ? node->keyResultsWindow() : nullptr;
        if (window && window->exists() && window->isShown() != shown)
            window->setShown(shown);
    };
    for (int32_t i = 0; i < event.vehicleData.count(); ++i)
        apply(event.vehicleData.vehicleAt(i));
    for (int32_t i = 0; i < event.humanData.count(); ++i)
        apply(event.humanData.humanAt(i));
}
