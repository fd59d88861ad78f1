#pragma once
// The camera rig of every 3-D scene. The camera stays at rest in the kit's frame; a transform
// behind it moves the scene so that the eye lands on the origin and the target on the line of
// sight. Eye and target are points in the frame of a node of the scene, so the view follows it.
//
// A viewer may move the camera away from rest. Before every render the rig keeps the horizon
// level and reports the first move to the kits' host (the stored camera becomes the free camera);
// the move is folded into new eye and target points when the camera is stored, or when the plane
// viewer turns the camera to one of its side views. The render pass writes only values that
// change: every write would schedule another redraw.
#include <Inventor/SbLinear.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class CameraSetup;
class SoAction;
class SoNode;
class SoPath;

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

    void setEyePath(SoPath* path);
    void setTargetPath(SoPath* path);
    SoNode* eyeTail() const { return eyeTail_; }
    SoNode* targetTail() const { return targetTail_; }

    // Loads the set's current camera into the rig. A focal length that is not positive leaves
    // the lens as it was.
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
    // A copied or read rig draws through its own render callback (a copied callback would still
    // call the rig it came from); a copy keeps its original's eye, target and mode.
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    static void transformCallback(void* data, SoAction* action);
    // Ties the render callback to this rig and the headlight to its global switch.
    void wireParts();

    SbMatrix nodeMatrix(SoNode* head, SoNode* tail);
    SbVec3f eyeInScene();
    SbVec3f targetInScene();
    // The rotation that turns the line from eye to target onto the line of sight, scene up (-z)
    // shown as up; when eye and target coincide, the last one found.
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
    SbRotation lastLook_ = SbRotation::identity();
};
