#pragma once
// The environment of a case: its information record, camera set, overlays and the scene
// graph that shows it, with the environment part of the case file's environment section.
#include "foundation/QelManager.h"
#include "foundation/SceneScan.h"
#include "model/OverlayList.h"
#include "model/records/CameraSetup.h"
#include "model/records/EnInfo.h"
#include "platform/LargeBlocks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBinFile;
class EnvironmentKit;
class RecordSender;
class SceneKit;
class SoNode;
class SoSeparator;
struct EnvironmentSceneParts;

constexpr int32_t kEnvironmentModelTag = 1400;
constexpr int32_t kEnvironmentSceneTag = 1473;
constexpr int32_t kEnvironmentSceneEndTag = 1488;

// Where the scene-graph kit's read errors go while an environment reads a scene (the main
// view's error console); none installed: the kit's own handling.
using SceneErrorSink = std::function<void(const std::string&)>;
void setSceneErrorSink(SceneErrorSink sink);
// The one report that is not passed on: a texture file that could not be read.
bool isIgnoredSceneReadError(const std::string& report);
// Passes one read-error report to the sink unless it is the ignored one.
void passSceneReadErrorReport(const std::string& report);

// The scene objects of the environment; a plain object list that owns its nodes.
class EnSceneDB : public QelManager {};

// The environment's scene is read from a case file when it is first needed, not with the case:
// the load checks the scene block with the scanner (so a damaged block still fails the load),
// keeps its bytes and leaves the reading to the first user of the scene graph (the view, the
// surface patches of an event, picking, the 3-D editor, export). A case saved before then
// writes the block back as it was read. Every member that gives out or walks the scene graph
// reads the scene first; the information record, cameras and overlays are read with the case.
class EnvironmentModel {
public:
    EnvironmentModel();
    ~EnvironmentModel();
    EnvironmentModel(const EnvironmentModel&) = delete;
    EnvironmentModel& operator=(const EnvironmentModel&) = delete;

    EnInfo& info() { return info_; }
    CameraSetup& cameras() { return cameras_; }
    OverlayList& overlays() { return overlays_; }
    EnSceneDB& sceneObjects() { return sceneObjects_; }
    uint8_t loadedFlag() const { return loaded_; }
    void setLoadedFlag(uint8_t loaded) { loaded_ = loaded; }

    // Installs a scene root (referenced by the model) and refreshes the environment kit. A scene
    // block kept from the file is dropped.
    void setScene(SoSeparator* root, bool fromEditor);
    SoSeparator* sceneRoot() const;
    // The root with the gathered pickable objects moved back into it (for the 3-D editor).
    SoSeparator* sceneRootWithLights();
    EnvironmentKit* environmentKit();
    SceneKit* sceneKit() const;
    void placeSun();
    void applyFogAndSky();
    void updateSkyDome();
    void gatherPickableObjects(bool remove);
    void restorePickableObjects();
    void clearPickableGroup();
    int ConnectOverlaysToScene(SoNode* node);
    // Gives every signal head of the scene (the root and the gathered objects) its traffic-signal
    // record: the kit's values go into the record of its id, or into a new record whose id the
    // kit then carries.
    void attachSignalsToKits();
    void embedTextures();
    float groundHeightAt(float x, float y) const;

    // Surface patches from the pickable objects of the scene root and, unless told otherwise,
    // of the group they were gathered into; and the records sent with them (messages 80, 81).
    void collectSurfacePatches(bool withGathered = true);
    bool sendToProcess(RecordSender& sender);

    // The geometry and background image files' paths, and whether a background image is on.
    std::string geometryFilePath() const;
    std::string backgroundImagePath() const;
    uint8_t hasBackgroundImage() const;
    // Installs the 3-D editor's scene when the editor is editing the environment.
    void takeEditedScene();

    // Geometry files: import as the scene, export of the scene in scene text.
    bool importGeometry(const char* path, int flip, float scale);
    int exportScene(const char* path);

    // Tag 1400 to the scene end tag. 0 success, -1 failure (already reported).
    int write(CBinFile& file);
    // False when the block is damaged; what was read before the failure is kept. A damaged scene
    // leaves its message (naming the file) in readProblem for the caller to show.
    bool read(CBinFile& file, int version);
    const std::string& readProblem() const { return readProblem_; }
    // Whether the scene block read with the case is still kept unread (tests and benchmarks).
    bool sceneIsPending() const;
    // Writes the scene block, telling the progress (0 to 1) every so often when given.
    int writeScene(CBinFile& file, const std::function<void(double)>& progress = {});
    // Lets go of the scene's objects one by one, before the model goes: destroying a large scene
    // takes a while, and the progress window shows meanwhile. The scene is empty after.
    void releaseScene();
    // Reads the scene and installs it. The surface patches are collected from it again, unless
    // keepStoredPatches says that those just read with the information belong to this scene.
    bool readScene(CBinFile& file, int version, bool keepStoredPatches = false);

private:
    // The scene block of a case while it is kept: the scene's bytes as the file holds them, the
    // file's path and version. unreadable: the scene was read and refused; the bytes stay, so
    // that a save does not lose what the file held.
    struct StoredScene {
        // The scene's bytes: the first `size` bytes of the buffer (which may hold a few more).
        platform::LargeBuffer buffer;
        size_t size = 0;
        // The scan that found the bytes sound, kept for their read.
        SceneScan scan;
        std::string path;
        int version = 0;
        bool unreadable = false;
    };

    void installScene(SoSeparator* root, bool fromEditor, bool collectPatches);
    // Makes the environment kit and reads a kept scene, once, before the scene is used.
    void ensureScene();
    void readStoredScene();
    bool keepsStoredScene() const;
    int writeStoredScene(CBinFile& file);

    EnInfo info_;
    CameraSetup cameras_;
    uint8_t loaded_ = 0;
    OverlayList overlays_{10};
    EnSceneDB sceneObjects_;
    SoSeparator* sceneRoot_ = nullptr;
    std::unique_ptr<EnvironmentSceneParts> scene_;
    // False until the environment kit holds the scene (after construction and after a load).
    bool sceneReady_ = false;
    std::unique_ptr<StoredScene> stored_;
    std::string readProblem_;
};
