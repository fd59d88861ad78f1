#pragma once
// The node of every result window but the Video Creator: the event it shows and its own camera
// set-up, and the scene kits its window builds into.
#include "model/records/CameraSetup.h"
#include "results/PlayPrevNode.h"

class SceneKit;

class PreviewNode : public PlayPrevNode {
public:
    // A node to be read from a case file: its scene kit is made at once, its camera set by the
    // read (a node asked for its cameras before has the defaults).
    PreviewNode(PlaybackManager* manager, int32_t kind);
    // A new window's node for the event: a trajectory window (kind 15) gets a scene kit and a
    // copy of the event's camera set-up.
    PreviewNode(PlaybackManager* manager, int32_t kind, int32_t eventId);
    ~PreviewNode() override;

    int32_t eventId() const { return eventId_; }

    void setName(const std::string& name) override;
    // True for an event id ("CA") equal to the node's event.
    bool refersTo(int32_t id) const override;
    // False for a trajectory window that a Video Creator plays.
    bool isUsable() const override;
    bool write(CBinFile& file) override;
    bool read(CBinFile& file, int64_t position, int32_t flag) override;
    // 1 for a trajectory window, else 0.
    int getCalcNodeCount() const override;
    // The node's event (the index is not used); null after the missing-node message.
    CalcNode* getCalcNode(int index) const override;
    void redraw() override;
    void freezeRedraw() override;
    void renderAndResume() override;
    // A trajectory window with an event: the later of its last output time and the end of its
    // playback window; the event's trajectory time step.
    void findFrameInfo(float& maxTime, float& timeStep) const override;
    SoCamera* getCamera() const override;
    CameraSetup* getCameraSetup() override { return &cameras(); }
    CameraKit* getCameraKit() const override;
    // A trajectory window: the environment and each calculated vehicle's centre-of-gravity
    // marker in its scene; empty for other kinds.
    CameraTargetList getCameraTargets() override;

    // Set and cleared by the Video Creator that plays this window.
    void setUsedByVideoCreator(bool used) { usedByVideoCreator_ = used; }
    bool usedByVideoCreator() const { return usedByVideoCreator_; }

    // The scene kit the window builds its scene into: a node read from a file and a new
    // trajectory node have one (made when first asked for), other new nodes none.
    SceneKit* sceneKit() const;
    SceneKit* secondSceneKit() const;

private:
    // The camera set, given the defaults first when the node was made for a read that has not
    // filled it.
    CameraSetup& cameras()
    {
        if (camerasUnfilled_) {
            cameras_.fillDefaultEntries();
            camerasUnfilled_ = false;
        }
        return cameras_;
    }

    int32_t eventId_ = -1;
    CameraSetup cameras_;
    bool camerasUnfilled_ = false;
    bool hasSceneKit_ = false;
    mutable SceneKit* sceneKit_ = nullptr;
    mutable SceneKit* secondSceneKit_ = nullptr;
    bool usedByVideoCreator_ = false;
};
