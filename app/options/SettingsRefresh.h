#pragma once
// What the preferences and units dialogs refresh after OK: the open windows whose values depend
// on the changed settings. The main view implements it; tests record the calls. Every call
// does nothing by default.
#include <cstdint>

class SettingsRefresh {
public:
    virtual ~SettingsRefresh() = default;
    // The report font size changed: every open text and graphic report window repaints.
    virtual void reportFontChanged() {}
    // The key results of every event at the current time.
    virtual void refreshKeyResults() {}
    // Every open variable-output window fills its table again.
    virtual void refillVariableOutputWindows() {}
    // The vehicle dimension basis changed to newBasis (0 sprung mass, 1 total mass): an open
    // position/velocity window showing a vehicle shifts its shown position.
    virtual void dimensionBasisChanged(int32_t /*newBasis*/) {}
    // The unit system changed: the position/velocity window and the distance tool show their
    // values again in the new units.
    virtual void unitsChanged() {}
    // Whether the custom key-results list can be edited now (an event with calculation data in
    // Event or Playback mode), and its editor.
    virtual bool customKeyResultsEditable() { return false; }
    virtual void editCustomKeyResults() {}
};
