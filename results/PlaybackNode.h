#pragma once
// The node of the Video Creator: the trajectory windows it plays (up to ten, in table order),
// its camera set-up and traffic-signal start, and the scene it is built into. Which event drives
// which object at a time comes from the sync table, built from the window list by the Video
// Creator (see PlaybackDrivers).
#include "calc/CalcNode.h"
#include "model/records/CameraSetup.h"
#include "results/PlayPrevNode.h"

#include <functional>
#include <memory>

class EnvironmentModel;
class PlaybackScene;
class SceneKit;
class SoSeparator;
class SyncTable;

// Which event drives a played object at a time: the Video Creator's sync table answers it for
// the playback variable lists.
class PlaybackDrivers {
public:
    virtual ~PlaybackDrivers() = default;
    // The id of the event that drives the object (a case human or vehicle) at playback time t;
    // 0 when the playback does not hold the object or no event drives it then.
    virtual int32_t driverAt(int32_t objectId, float t) const = 0;
};

// The trajectory windows a Video Creator plays (the name is not stored in the case file).
struct PlaybackWindowList {
    static constexpr int32_t kCapacity = 10;
    int32_t count = 0;
    int32_t ids[kCapacity] = {};
    char name[31] = {};
};

class PlaybackNode : public PlayPrevNode {
public:
    explicit PlaybackNode(PlaybackManager* manager);
    ~PlaybackNode() override;

    PlaybackNode* asPlaybackNode() override { return this; }
    // True for a result-window id ("PL") in the window list.
    bool refersTo(int32_t id) const override;
    bool write(CBinFile& file) override;
    bool read(CBinFile& file, int64_t position, int32_t flag) override;
    // The number of listed windows.
    int getCalcNodeCount() const override;
    // The event of the i-th listed window; null when it is not listed.
    CalcNode* getCalcNode(int index) const override;
    void redraw() override {}
    void freezeRedraw() override;
    void renderAndResume() override;
    // The largest of the caller's maxTime and every listed window's; the case's playback
    // interval as the step.
    void findFrameInfo(float& maxTime, float& timeStep) const override;
    CameraSetup* getCameraSetup() override { return &cameras_; }
    CameraKit* getCameraKit() const override { return makeKits(), cameraKit_; }
    // The environment, then the attach point of every animation kit of the scene.
    CameraTargetList getCameraTargets() override;

    // Marks (unmarks) every listed trajectory window as played by a Video Creator; loud: a
    // listed id that the list does not hold is reported.
    void refTrajsims(bool loud = true);
    void unrefTrajsims();

    PlaybackWindowList windows;
    EventSignal signal;
    // Where the window's playback goes: 0 the window, 1 the video file (kept with the case).
    int32_t destination = 0;

    SceneKit* sceneKit() const { return makeKits(), sceneKit_; }
    // The case's environment, the scene's main object (none without one).
    EnvironmentModel* environment() const;
    SoSeparator* sceneSeparator() const { return makeKits(), separator_; }

    // The sync table of the played windows (none until the Video Creator builds one).
    const PlaybackDrivers* drivers() const { return drivers_.get(); }
    void setDrivers(std::unique_ptr<PlaybackDrivers> drivers) { drivers_ = std::move(drivers); }
    // Builds the sync table from the window list with the installed builder (none: no table).
    void rebuildSyncTable();
    using SyncTableBuilder = std::function<std::unique_ptr<PlaybackDrivers>(PlaybackNode&)>;
    static void setSyncTableBuilder(SyncTableBuilder builder);
    // The sync table when the installed builder made one.
    SyncTable* syncTable() const;

    // Builds the played scene into the node's scene kit from the sync table (the environment as
    // main object) and attaches the camera of the node's set-up; a camera whose eye or look-at
    // target is gone is told so and set free. Nothing without a sync table.
    void makeScene();
    const PlaybackScene* playbackScene() const { return scene_.get(); }

private:
    // The scene kit, camera kit and their separator, made when first asked for: a case read
    // with its Video Creator builds no scene until the window shows it.
    void makeKits() const;

    CameraSetup cameras_;
    mutable SceneKit* sceneKit_ = nullptr;
    mutable SoSeparator* separator_ = nullptr;
    mutable CameraKit* cameraKit_ = nullptr;
    std::unique_ptr<PlaybackDrivers> drivers_;
    std::unique_ptr<PlaybackScene> scene_;
};
