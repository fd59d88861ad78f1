#pragma once
// The main view's side of what the kits ask of the layers above them: the view's mode, the
// ground of the open case's environment, the attitude fit of a vehicle over its wheels, and the
// error console for errors that must not interrupt the user. Installed while the view lives.
#include "kits/runtime/KitHost.h"

#include <functional>
#include <string>
#include <vector>

class CVELDRADoc;
class CalcNode;
class PositionVelocityWindow;

class ViewKitHost : public KitHost {
public:
    ViewKitHost(std::function<int()> mode, CVELDRADoc* document) : mode_(std::move(mode)), document_(document) {}
    ~ViewKitHost() override;

    // Makes this the kits' host (and the previous one again when destroyed).
    void install();

    int viewMode() const override { return mode_ ? mode_() : 0; }
    // The view is the active view while its host is installed.
    bool hasActiveView() const override { return true; }
    bool usesPlaneViewer() const override { return planeViewer ? planeViewer() : false; }
    CameraSetup* currentCameraSetup() const override { return cameraSetup ? cameraSetup() : nullptr; }
    bool keyResultsShown() const override { return keyResults ? keyResults() : false; }
    void cameraEdited() override
    {
        if (onCameraEdited)
            onCameraEdited();
    }
    void errorConsole(const std::string& text) override;
    bool activeViewSize(int& width, int& height) const override;
    void setStatusText(const std::string& text) override;
    // The draggers' moves go to the view's position and velocity window while it exists.
    void notifyPosVelTranslation(float x, float y, float z) override;
    void notifyPosVelRoll(float angle, bool unwrap) override;
    void notifyPosVelPitch(float angle, bool unwrap) override;
    void notifyPosVelYaw(float angle, bool unwrap) override;
    void notifyPosVelSideslip(float angle, bool unwrap) override;
    void notifyPosVelDragFinished() override;

    // The events of the open case.
    int32_t currentEventId() const override;
    const SoNode* eventScene(int32_t eventId) const override;
    float eventPlaybackStartTime(int32_t eventId) const override;
    int vehicleLightValues(int32_t eventId, int32_t vehicleId, float t, const float*& values,
                           int& count) const override;
    // The open Video Creator's node and scene: its lamps run on the node's own signal start.
    int32_t openPlaybackId() const override;
    const SoNode* openPlaybackScene() const override;
    bool signalStartTime(int kind, int32_t id, float& start) const override;
    int signalStateAt(const char* lightName, float t) const override;
    bool findVehicleLight(int32_t vehicleId, const char* lightName, int& usedIndex) const override;
    // An event's objects are its humans, then its vehicles, in the order of its set-up.
    int eventObjectCount(int32_t eventId) const override;
    int32_t eventObjectId(int32_t eventId, int index) const override;
    int objectType(int32_t objectId) const override;
    int humanLocation(int32_t humanId) const override;
    SoNode* eventHumanKit(int32_t eventId, int32_t humanId, int position) const override;

    float groundHeightAt(float x, float y) const override;
    int environmentTerrainMode() const override;
    int fitVehicleAttitude(bool isTrailer, const float* hitch, const float* connection, int axles, const float* ground,
                           const float* radius, const float* x, const float* y, const float* z, float& height,
                           float& roll, float& pitch) const override;

    // What reached the error console (the console window comes with the option dialogs).
    const std::vector<std::string>& consoleTexts() const { return console_; }
    std::function<void(const std::string&)> showErrorConsole;
    // The view's side: its viewer kind, the camera set-up of what it shows, its "Show Key Results"
    // state, and what a camera move does (posted to the event loop by the view).
    std::function<bool()> planeViewer;
    std::function<CameraSetup*()> cameraSetup;
    std::function<bool()> keyResults;
    std::function<void()> onCameraEdited;
    // The client size of the view's 3-D area, and the status bar's first pane.
    std::function<bool(int& width, int& height)> viewSize;
    std::function<void(const std::string&)> statusText;
    // The view's position and velocity window (null while there is none).
    std::function<PositionVelocityWindow*()> positionWindow;

private:
    CalcNode* event(int32_t id) const;

    std::function<int()> mode_;
    CVELDRADoc* document_;
    std::vector<std::string> console_;
    bool installed_ = false;
};
