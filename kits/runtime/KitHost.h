#pragma once
// What the kits, engines and draggers need of the layers above them (the main view, the
// document and its lists, the editors and tool windows), as one interface that the application
// implements and installs. Kits include nothing above them: they ask kitHost(). Every operation
// has a neutral default (nothing open, nothing found), so a host implements what it has, and a
// kit works before any host is installed. Tests install a fake (kits/runtime/tests/FakeKitHost.h).
#include <string>

class KitHost {
public:
    virtual ~KitHost() = default;

    // A kit helper's diagnostic ("could not set dragger size"); the kits show nothing to the user.
    // Default: the standard error stream.
    virtual void diagnostic(const std::string& text);

    // The main view's mode: 1 human, 2 vehicle, 3 environment, 4 event, 5 playback; 0 without a view.
    virtual int viewMode() const { return 0; }

    // The position and velocity window: dragged positions and angles reach it while it is open;
    // nothing happens while it is closed. With unwrap set, an angle is moved by whole turns to
    // within half a turn of the one stored for the window's current object.
    virtual void notifyPosVelTranslation(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void notifyPosVelRoll(float /*angle*/, bool /*unwrap*/) {}
    virtual void notifyPosVelPitch(float /*angle*/, bool /*unwrap*/) {}
    virtual void notifyPosVelYaw(float /*angle*/, bool /*unwrap*/) {}
    virtual void notifyPosVelSideslip(float /*angle*/, bool /*unwrap*/) {}
    // A drag has ended: automatic ground placement and path display of the current object.
    virtual void notifyPosVelDragFinished() {}
};

// The installed host; a host that does nothing when none is installed. Never null.
KitHost& kitHost();
// Installs the host (not owned); null restores the idle one.
void setKitHost(KitHost* host);
