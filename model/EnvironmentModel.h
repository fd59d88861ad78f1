#pragma once
// The environment of a case: its information record, camera set, overlays and the scene
// graph that shows it, with the environment part of the case file's environment section.
#include "foundation/QelManager.h"
#include "model/OverlayList.h"
#include "model/records/CameraSetup.h"
#include "model/records/EnInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

    // Installs a scene root (referenced by the model) and refreshes the environment kit.
    void setScene(SoSeparator* root, bool fromEditor);
    SoSeparator* sceneRoot() const { return sceneRoot_; }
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
    // False when the block is damaged; what was read before the failure is kept.
    bool read(CBinFile& file, int version);
    int writeScene(CBinFile& file);
    // Reads the scene and installs it. The surface patches are collected from it again, unless
    // keepStoredPatches says that those just read with the information belong to this scene.
    bool readScene(CBinFile& file, int version, bool keepStoredPatches = false);

private:
    void installScene(SoSeparator* root, bool fromEditor, bool collectPatches);

    EnInfo info_;
    CameraSetup cameras_;
    uint8_t loaded_ = 0;
    OverlayList overlays_{10};
    EnSceneDB sceneObjects_;
    SoSeparator* sceneRoot_ = nullptr;
    std::unique_ptr<EnvironmentSceneParts> scene_;
};
