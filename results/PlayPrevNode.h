#pragma once
// A node of the case's result-window list: what must survive a result window (its kind, id,
// title, screen rectangle, the event it shows and its camera set-up). Each open result window has
// exactly one node; the list owns the nodes and a window holds a plain pointer to its own,
// asking it for its event, time range, camera and camera targets through the operations below.
// PreviewNode serves every kind but the Video Creator, which has PlaybackNode.
#include "calc/CameraTarget.h"
#include "foundation/QelManager.h"

#include <cstdint>
#include <string>

class CBinFile;
class CalcNode;
class CameraKit;
class CameraSetup;
class PlaybackManager;
class PlaybackNode;
class SoCamera;
class SoComplexity;
class SoLightModel;
struct RenderOptions;

// What a node asks of its window's render area (the window installs it while it exists).
class ResultViewer {
public:
    virtual ~ResultViewer() = default;
    virtual void setTitle(const std::string& title) = 0;
    // Automatic redraw on or off.
    virtual void setAutoRedraw(bool on) = 0;
    // Renders once.
    virtual void render() = 0;
    virtual SoCamera* camera() const = 0;
};

class PlayPrevNode : public QelNode {
public:
    static constexpr int32_t kNameSize = 121;

    PlayPrevNode(PlaybackManager* manager, int32_t kind);
    ~PlayPrevNode() override;

    int32_t kind() const { return kind_; }
    PlaybackManager* manager() const { return manager_; }

    // ---- the node interface
    std::string getName() const override;
    // Keeps at most 120 characters.
    virtual void setName(const std::string& name);
    virtual bool refersTo(int32_t id) const = 0;
    virtual bool isUsable() const { return true; }
    // The Video Creator's node as such (a cheap check: the variable box asks for every line).
    virtual PlaybackNode* asPlaybackNode() { return nullptr; }
    // The record after its kind: id, name, rectangle, then the subclass's fields. Writing throws
    // the file exception on a failed write.
    virtual bool write(CBinFile& file);
    // The record at position (the file is moved there first), as write stores it; the third
    // argument is not used.
    virtual bool read(CBinFile& file, int64_t position, int32_t flag);
    virtual int getCalcNodeCount() const = 0;
    virtual CalcNode* getCalcNode(int index) const;
    virtual void redraw() = 0;
    virtual void freezeRedraw() {}
    virtual void renderAndResume() {}
    // The time range of the window: the caller's values are replaced (base: 0 and 100).
    virtual void findFrameInfo(float& maxTime, float& timeStep) const;
    virtual SoCamera* getCamera() const { return nullptr; }
    virtual CameraSetup* getCameraSetup() { return nullptr; }
    virtual CameraKit* getCameraKit() const { return nullptr; }
    // A new list owned by the caller (see calc/CameraTarget.h). Base: "ErPlayPrevNode", empty.
    virtual CameraTargetList getCameraTargets();

    // The window's render area while it has one (not owned).
    void setViewer(ResultViewer* viewer) { viewer_ = viewer; }
    ResultViewer* viewer() const { return viewer_; }

    // Render settings of the window's scene.
    SoComplexity* complexity() const;
    SoLightModel* lightModel() const;
    void applyRenderOptions(const RenderOptions& options);

    // The window rectangle in screen pixels; a new node has -1, -1, 0, 0.
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 0;
    int32_t height = 0;
    // Set when a camera set-up was read from a file or copied in.
    bool cameraSetupInitialised = false;

protected:
    // The case file version of the read in progress.
    int32_t readingVersion() const;

private:
    PlaybackManager* manager_;
    int32_t kind_;
    char name_[kNameSize] = {};
    ResultViewer* viewer_ = nullptr;
    // Made when first asked for: a case of many windows reads without them.
    mutable SoComplexity* complexity_ = nullptr;
    mutable SoLightModel* lightModel_ = nullptr;
};
