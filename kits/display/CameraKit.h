#pragma once
// The camera rig of every 3-D scene. The camera stays at rest in the kit's frame; a transform
// behind it moves the scene so that the eye lands on the origin and the target on the line of
// sight. Eye and target are points in the frame of a node of the scene, so the view follows it.
#include <Inventor/SbLinear.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class CameraSetup;
class SoAction;
class SoNode;
class SoPath;

// What the rig needs of the application: which viewer shows the scene and what happens when the
// user first moves the camera away from the stored view.
class CameraKitHost {
public:
    virtual ~CameraKitHost() = default;
    // True while the plane (two-dimensional) viewer is in use.
    virtual bool usesPlaneViewer() const = 0;
    // The first displacement from the stored camera since it was loaded.
    virtual void cameraEdited() = 0;
};

class CameraKit : public SoBaseKit {
    typedef SoBaseKit inherited;
    SO_KIT_HEADER(CameraKit);
    SO_KIT_CATALOG_ENTRY_HEADER(ckMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(ckFigureTransformCB);
    SO_KIT_CATALOG_ENTRY_HEADER(ckSaeTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(ckCamera);
    SO_KIT_CATALOG_ENTRY_HEADER(ckLightGroup);
    SO_KIT_CATALOG_ENTRY_HEADER(ckLightRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(ckLight);
    SO_KIT_CATALOG_ENTRY_HEADER(ckSetupTransformList);
    SO_KIT_CATALOG_ENTRY_HEADER(ckInvertTransformList);

public:
    static void initClass();
    CameraKit();

    // The active view's side of the rig (not owned; null: no active view).
    static void setHost(CameraKitHost* host);

    void setEyePath(SoPath* path);
    void setTargetPath(SoPath* path);
    SoNode* eyeTail() const { return eyeTail_; }
    SoNode* targetTail() const { return targetTail_; }

    // Loads the set's current camera into the rig.
    void setCameraRecord(CameraSetup& setup);
    // Folds any viewer move into the eye and target and stores the rig into the current camera.
    void getCameraRecord(CameraSetup& setup);

    SbRotation getCameraOrientation();
    SbMatrix getSetupMatrix();
    int planeViewMode() const { return planeViewMode_; }
    bool editReported() const { return editReported_; }

    // The render-time work: level the camera and report the first move.
    void prepareForRender();

protected:
    ~CameraKit() override;

private:
    static void transformCallback(void* data, SoAction* action);

    SbMatrix nodeMatrix(SoNode* head, SoNode* tail);
    SbVec3f eyeInScene();
    SbVec3f targetInScene();
    SbRotation lookRotation(const SbVec3f& eye, const SbVec3f& target);
    void updateSetupTransform();
    SbVec3f setupToScene(const SbVec3f& point);
    void aimCamera();
    void foldNavigation();
    void detectPlaneView();
    void aimIfAtRest();
    void levelCamera();
    SbRotation planeViewOrientation() const;
    void markCameraEdited();
    bool atRest();
    static bool rotationsDiffer(const SbRotation& a, const SbRotation& b, float tolerance);
    static void hold(SoNode*& slot, SoNode* node);

    SoNode* eyeHead_ = nullptr;
    SoNode* eyeTail_ = nullptr;
    SbVec3f eyePoint_{0, 0, 0};
    SoNode* targetHead_ = nullptr;
    SoNode* targetTail_ = nullptr;
    SbVec3f targetPoint_{0, 0, -1};
    bool keepLevel_ = true;
    bool editReported_ = false;
    int planeViewMode_ = -1;
};
