#pragma once
// What the kits, engines and draggers need of the layers above them (the main view, the
// document and its lists, the editors and tool windows), as one interface that the application
// implements and installs. Kits include nothing above them: they ask kitHost(). Every operation
// has a neutral default (nothing open, nothing found), so a host implements what it has, and a
// kit works before any host is installed. Tests install a fake (kits/runtime/tests/FakeKitHost.h).
#include <cstdint>
#include <string>

class SoNode;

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

    // The client size in pixels of the main window's active view; false without one.
    virtual bool activeViewSize(int& /*width*/, int& /*height*/) const { return false; }

    // Errors that must not interrupt the user (a vehicle geometry file's read errors): the error
    // console. Default: nowhere.
    virtual void errorConsole(const std::string& /*text*/) {}

    // The events of the open case, as the belts find their occupants: the number of objects of
    // an event (-1 when there is no such event), the id of one, an object's kind (0 human,
    // 1 vehicle, 2 other), a human's seat (0-8, 9 a pedestrian; -1 for no such human) and the
    // human kit the event shows for a human at a position (0-7), null when any is unknown.
    virtual int eventObjectCount(int32_t /*eventId*/) const { return -1; }
    virtual int32_t eventObjectId(int32_t /*eventId*/, int /*index*/) const { return 0; }
    virtual int objectType(int32_t /*objectId*/) const { return 2; }
    virtual int humanLocation(int32_t /*humanId*/) const { return -1; }
    virtual SoNode* eventHumanKit(int32_t /*eventId*/, int32_t /*humanId*/, int /*position*/) const { return nullptr; }

    // The ground of the open case's environment under a world point (0 without one).
    virtual float groundHeightAt(float /*x*/, float /*y*/) const { return 0.0f; }
    // The height, roll and pitch of a vehicle unit over n (1-3) axles of wheels, right wheel
    // first in each pair of the arrays of 2n values (ground heights, tire radii, wheel x, y, z);
    // a trailer is fitted against its hitch and own connection point. 0, or -5411 (an angle
    // beyond 20 degrees) or -5412 (a height beyond 100000) with the outputs set all the same;
    // without a case nothing can be fitted (-1).
    virtual int fitVehicleAttitude(bool /*isTrailer*/, const float* /*hitch*/, const float* /*connection*/,
                                   int /*axles*/, const float* /*ground*/, const float* /*radius*/,
                                   const float* /*x*/, const float* /*y*/, const float* /*z*/, float& height,
                                   float& roll, float& pitch) const
    {
        height = roll = pitch = 0;
        return -1;
    }

    // The main window's status bar, pane 0. Default: nowhere.
    virtual void setStatusText(const std::string& /*text*/) {}
    // The terrain mode of the active view's document's environment (0 none, 1 terrain map,
    // 2 aerial photo); 0 without one.
    virtual int environmentTerrainMode() const { return 0; }
};

// The installed host; a host that does nothing when none is installed. Never null.
KitHost& kitHost();
// Installs the host (not owned); null restores the idle one.
void setKitHost(KitHost* host);
