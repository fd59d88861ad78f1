#pragma once
// The scene side of the environment: the nodes the model owns besides its scene root, and the
// seams through which higher layers answer what the environment asks of them.
#include <functional>
#include <string>

class EnvironmentKit;
class SceneKit;
class SoDirectionalLight;
class SoEnvironment;
class SoGroup;
class SoTranslation;

// Work on a large scene (a read, an import, a save) that lasts longer than this shows the
// progress window.
constexpr int kSceneProgressAfterMs = 500;

// The nodes created once with the model and released with it.
struct EnvironmentSceneParts {
    EnvironmentSceneParts();
    ~EnvironmentSceneParts();
    EnvironmentSceneParts(const EnvironmentSceneParts&) = delete;
    EnvironmentSceneParts& operator=(const EnvironmentSceneParts&) = delete;

    SoEnvironment* fogAndSky = nullptr;
    SoTranslation* sunTranslation = nullptr;
    SceneKit* sceneKit = nullptr;
    SoDirectionalLight* sunLight = nullptr;
    EnvironmentKit* environmentKit = nullptr;  // made by the first setScene
};

// Whether the surface patches keep only upward-facing triangles, and the z limit of the
// normal. The event list answers it for the current event; without one the filter is on
// with limit 0.
struct SurfaceFilter {
    bool on = true;
    float limit = 0.0f;
};
void setSurfaceFilterSource(std::function<SurfaceFilter()> source);
SurfaceFilter currentSurfaceFilter();

// Installs the environment's read-error handler for the life of the scope (reports go to the
// scene error sink), then puts the previous handler back.
class SceneErrorHandlerScope {
public:
    SceneErrorHandlerScope();
    ~SceneErrorHandlerScope();
    SceneErrorHandlerScope(const SceneErrorHandlerScope&) = delete;
    SceneErrorHandlerScope& operator=(const SceneErrorHandlerScope&) = delete;

private:
    void* previous_;
    void* previousData_;
};

// The scene writer names an unnamed node it writes more than once "_+N"; the reader cuts the
// count and leaves the node named "_". Clears those names under root (every child of groups,
// switches and kits), so that a scene read and written again keeps its bytes.
class SoNode;
void clearReferenceOnlyNames(SoNode* root);

// Whether the 3-D editor is open and editing the environment (asked by setScene).
void setEditorOpenSource(std::function<bool()> source);
bool isEditorOpen();

// The editor's object root while it edits the environment, null otherwise (asked by
// takeEditedScene).
class SoGroup;
void setEditedObjectsSource(std::function<SoGroup*()> source);
// That root now; null while the editor is not open.
SoGroup* editedObjects();
