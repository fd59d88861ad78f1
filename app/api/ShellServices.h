#pragma once
// What the dialogs of the subsystems need of the shell around them, and nothing more: the case's
// object lists as they are now, the marks an edit leaves (the case modified, events to
// recalculate), the view redrawn, the case's gravity, the status pane, the main window as the
// parent of dialogs, file choosers, the event set-up's selected object, and the other folders'
// dialogs. The main view implements it (app/ViewShellServices); a folder's layer is made over it
// and builds the host interface its own dialogs see from it; tests give a fake. Nothing here
// names the view, the document or the frame.
//
// Lists and records are looked up at each use: a modeless window keeps the ids of what it shows
// and asks again, since the case (and every object in it) may have been replaced meanwhile.
// Display units and the user's settings are the process's own (foundation's theResources() and
// theConfiguration()).
#include "foundation/widgets/FileChooser.h"

#include <cstdint>
#include <memory>
#include <string>

class CalcManager;
class CalcNode;
class DialogRegistry;
class EnvironmentModel;
class HumanManager;
class PhysicsProcess;
class PositionVelocityWindow;
class SoNode;
class TireManager;
class QWidget;
class VehicleManager;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // ---- The case (null while the case has no such list)
    virtual CalcManager* caseEvents() const = 0;
    virtual HumanManager* caseHumans() const = 0;
    virtual VehicleManager* caseVehicles() const = 0;
    virtual EnvironmentModel* caseEnvironment() const = 0;
    // The case's own tires (not those of its vehicles' wheels).
    virtual TireManager* caseTires() const { return nullptr; }
    // The event that is current in the case's list; null when there is none.
    CalcNode* currentEvent() const;
    // The case's gravitational constant (program units).
    virtual float gravity() const = 0;
    // The case has changes to save.
    virtual void setCaseModified() = 0;
    // The events that use the object need recalculation, for the reason the language key's text
    // gives; every event of the case with markAllEvents.
    void markEventsUsingObject(int32_t objectId, const std::string& reasonKey) const;
    void markAllEvents(const std::string& reasonKey) const;
    // Every event rebuilds the object's body mesh before its next calculation (its geometry or
    // reference point changed).
    void markMeshDirty(int32_t objectId) const;
    // Every event that uses the object resets its contacts when its scene is next built.
    void markContactsChanged(int32_t objectId) const;

    // ---- The view's vehicle model, read when a choice is made
    // Non-zero while vehicles are edited with the full three-dimensional model, 0 with the
    // simplified two-dimensional one (the dialogs of the two-dimensional variants).
    virtual int threeDMode() const = 0;
    // What a click on a body side of the vehicle opens: 1 the two-dimensional CG and crush
    // stiffness dialogs, 2 the three-dimensional CG-extent dialogs.
    virtual int vehicleDialogMode() const = 0;

    // ---- The view and the main window
    // The 3-D view drawn again.
    virtual void redraw() = 0;
    // Nothing picked in the 3-D view any more (a moved part no longer shows as picked).
    virtual void clearPickSelection() {}
    // The light switches of a vehicle kit the view shows given their engines again (its body
    // geometry was replaced by another file), so that the lights dialog's Test lights them.
    virtual void attachVehicleLights(SoNode* /*kit*/) {}
    // Status pane 0.
    virtual std::string statusText() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // The main window, the parent of the dialogs; the view's own window, beside which tool
    // windows stand. Either may be null (no window yet).
    virtual QWidget* mainWindow() const = 0;
    virtual QWidget* viewWindow() const = 0;
    // A file chosen in the file dialog over the main window; empty after Cancel.
    virtual std::string chooseFile(const FileRequest& request) = 0;
    // A DXF or DWG drawing translated into the scene file at output (deleted first), waiting
    // with a progress window whose Cancel ends the translator; false (the reason shown) when
    // no scene was written.
    virtual bool convertDrawing(const std::string& /*drawing*/, const std::string& /*output*/) { return false; }

    // ---- Event mode: the object the event set-up acts on and the windows about it
    virtual int32_t selectedObjectId() const = 0;
    virtual bool selectedIsHuman() const = 0;
    // The view's selected object and whether it is a human (the current event's selected object
    // too), as a pick in the event objects window makes it.
    virtual void setSelectedObject(int32_t id, bool isHuman) = 0;
    // The position/velocity window the view tells of unit and basis changes and of drags in the
    // scene (null: none open). Its layer says so when it makes the window and when it goes.
    virtual void setPositionVelocityWindow(PositionVelocityWindow* window) = 0;
    virtual PositionVelocityWindow* positionVelocityWindow() const = 0;
    // An object was picked in the event objects window: the position/velocity window, when open,
    // shows it (it stays with the user's work rather than closing).
    virtual void positionWindowFollowsSelection() = 0;
    // After objects of an event were replaced: playback stopped, only Play enabled, the time
    // and the time slider back at 0.
    virtual void resetPlaybackToStart() = 0;
    // The key-results windows of the current event's objects hidden.
    virtual void hideKeyResultsWindows() = 0;
    // The open result windows renew their titles from their events when next activated.
    virtual void renewResultWindowTitles() = 0;
    // The toolbar's integration step and output interval fields show the texts.
    virtual void showTimeFields(const std::string& integrationStep, const std::string& outputInterval) = 0;
    // The calculation methods' folder, and a process link for a method probe that runs them as
    // the view's own link runs them (disconnected).
    virtual std::string methodsFolder() const = 0;
    virtual std::unique_ptr<PhysicsProcess> makeProbeProcess() = 0;

    // ---- The dialogs of every folder (a dialog of one folder may open another folder's)
    virtual DialogRegistry& dialogs() = 0;
    // The event objects window of Event mode, beside which the windows it leads to stand; null
    // when it is not open.
    virtual QWidget* eventObjectsWidget() const { return nullptr; }
};
