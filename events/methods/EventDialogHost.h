#pragma once
// What the event dialogs of this library ask of the main view and the document: the program
// implements it over the view (EventDialogs.cpp), tests with a recording fake. The dialogs
// themselves only edit the event (and the event list) they are given.
#include <cstdint>
#include <memory>

class CalcManager;
class HumanManager;
class PhysicsProcess;
class VehicleManager;

class EventDialogHost {
public:
    virtual ~EventDialogHost() = default;

    // The case's lists as they are now (null while the case has none).
    virtual CalcManager* caseEvents() = 0;
    virtual HumanManager* caseHumans() = 0;
    virtual VehicleManager* caseVehicles() = 0;

    // The open result windows of the text, graphic, trajectory, variable-output and
    // damage-profile kinds renew their titles from their events when next activated.
    virtual void renewResultWindowTitles() = 0;
    // A process link for a method probe, disconnected, of the document and the view.
    virtual std::unique_ptr<PhysicsProcess> makeProbeProcess() = 0;
    // After objects of an event were replaced: playback stopped, only Play enabled, the time
    // and the time slider back at 0.
    virtual void resetPlaybackToStart() = 0;
    virtual void setDocumentModified() = 0;

    // The event objects window: the view's selected object and whether it is a human (the
    // current event's selected object too); the position and velocity window, when it exists,
    // shows a human or a vehicle; an open one shows the picked object (a closed one stays closed)
    // and the scene's selection is cleared; the view redrawn.
    virtual void setSelectedObject(int32_t id, bool isHuman) = 0;
    virtual void setPositionWindowShowsHuman(bool human) = 0;
    virtual void hidePositionVelocityWindow() = 0;
    virtual void redrawView() = 0;

    // The copy: the key-results windows of the current event's objects are hidden.
    virtual void hideKeyResultsWindows() = 0;
};
