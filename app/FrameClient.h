#pragma once
// What the main frame asks of the view it hosts: command handling and states, whether the
// window may close, and the toolbar's combo boxes and slider. The view implements it.
#include "app/CommandState.h"

class FrameClient {
public:
    virtual ~FrameClient() = default;
    // Runs a command of the menu or toolbar.
    virtual void onCommand(int command) = 0;
    virtual CommandState commandStateOf(int command) = 0;
    // The "Manipulators" popup of the 3-D Edit menu.
    virtual bool manipulatorsMenuEnabled() { return false; }
    // The close guard: false keeps the window open (a calculation runs, or the user cancelled
    // the save question).
    virtual bool queryClose() { return true; }
    // The close was accepted: every other window of the program closes with the main window.
    virtual void closeEveryWindow() {}
    // The process-wide flag of the key-results windows (1 shown).
    virtual int keyResultsShown() const { return 0; }
    virtual void setKeyResultsShown(int /*shown*/) {}
    virtual void onObjectComboChanged(int /*index*/) {}
    virtual void onCameraComboChanged(int /*index*/) {}
    // The time slider moved by the user to position.
    virtual void onTimeSliderMoved(int /*position*/) {}
};
