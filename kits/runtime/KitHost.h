#pragma once
// What the kits, engines and draggers need of the layers above them (the main view, the
// document and its lists, the editors and tool windows), as one interface that the application
// implements and installs. Kits include nothing above them: they ask kitHost(). Every operation
// has a neutral default (nothing open, nothing found), so a host implements what it has, and a
// kit works before any host is installed. Tests install a fake (kits/runtime/tests/FakeKitHost.h).
#include <cstdint>
#include <string>

class CameraSetup;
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

    // The main view, as the camera rig and the key-results box see it: whether there is an active
    // view, whether it shows its plane (two-dimensional) viewer, the camera set-up of the scene it
    // shows (null when none) and the state of its "Show Key Results" option.
    virtual bool hasActiveView() const { return false; }
    virtual bool usesPlaneViewer() const { return false; }
    virtual CameraSetup* currentCameraSetup() const { return nullptr; }
    virtual bool keyResultsShown() const { return false; }
    // The viewer has moved the camera away from the stored one, whose free camera is now current:
    // the view refills its camera list and marks the document modified. Called from inside a
    // render, so the host posts that work to its event loop.
    virtual void cameraEdited() {}

    // --- Events, playbacks and result windows (object ids; 0 is none) ---
    // The current event of the case's event list.
    virtual int32_t currentEventId() const { return 0; }
    // The scene kit an event owns; null for an unknown event.
    virtual const SoNode* eventScene(int32_t /*eventId*/) const { return nullptr; }
    // The open trajectory-simulation windows in their order: each one's event and scene kit.
    virtual int trajectoryWindowCount() const { return 0; }
    virtual int32_t trajectoryWindowEvent(int /*index*/) const { return 0; }
    virtual const SoNode* trajectoryWindowScene(int /*index*/) const { return nullptr; }
    // The video-creator playback open in the main view and its scene kit.
    virtual int32_t openPlaybackId() const { return 0; }
    virtual const SoNode* openPlaybackScene() const { return nullptr; }

    // The playback start time kept in an event's messages report.
    virtual float eventPlaybackStartTime(int32_t /*eventId*/) const { return 0.0f; }
    enum LightValuesResult { LightValuesFound = 0, NoVehicleData = 1, NoLightValues = 2 };
    // The light values of the event's output step of the vehicle nearest to t: five floats per
    // light of the vehicle's light list (the third is the on state). NoVehicleData when the event
    // has no data for the vehicle, NoLightValues when there is no step or it has no values.
    virtual int vehicleLightValues(int32_t /*eventId*/, int32_t /*vehicleId*/, float /*t*/, const float*& values,
                                   int& count) const
    {
        values = nullptr;
        count = 0;
        return NoLightValues;
    }
    // Where the traffic-signal cycles start: the first signal start record of an event (kind
    // EventSignals) or a playback's own record (kind PlaybackSignals); false when there is none.
    enum SignalSourceKind { EventSignals = 0, PlaybackSignals = 1 };
    virtual bool signalStartTime(int /*kind*/, int32_t /*id*/, float& /*start*/) const { return false; }
    // The state of a signal lamp at a time, from the traffic-signal table of the open document's
    // environment: 0 off, 1 primary, 2 secondary.
    virtual int signalStateAt(const char* /*lightName*/, float /*t*/) const { return 0; }
    // A vehicle of the document's vehicle list and a light of its light list (name compared
    // ignoring case): false when either is missing; usedIndex is the light's position among the
    // lights in use, -1 when it is not in use.
    virtual bool findVehicleLight(int32_t /*vehicleId*/, const char* /*lightName*/, int& usedIndex) const
    {
        usedIndex = -1;
        return false;
    }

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
