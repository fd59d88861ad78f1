#pragma once
// A photograph as a backdrop: a textured rectangle that stays 10000 units in front of a camera
// kit's camera, facing it, its height filling the camera's vertical field of view and its width
// following the picture's aspect. At each render a callback places it in the camera's frame.
// The picture is read through the program's own image reader, from a regular file only; a
// picture that cannot be read, or no camera kit, leaves the rectangle unsized (nothing to fit).
#include <Inventor/nodekits/SoBaseKit.h>

#include <string>

class CameraKit;
class SoAction;

class DamageStudioPhotoKit : public SoBaseKit {
    SO_KIT_HEADER(DamageStudioPhotoKit);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkCallback);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkPlacement);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkScale);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkTexture);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkPoints);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(dspkSurface);

public:
    static constexpr float kDistance = 10000.0f;

    static void initClass();
    DamageStudioPhotoKit();

    // The camera kit is not owned: it outlives the backdrop (both belong to one window).
    void setPhoto(const std::string& fileName, CameraKit* cameraKit);
    // The rectangle at one unit a pixel, scaled so that its height fills the camera's view.
    void fitToCamera();
    static void placementCallback(void* kit, SoAction* action);

    // Whether a picture was read.
    bool hasPicture() const { return halfHeight_ > 0; }
    float halfWidth() const { return halfWidth_; }
    float halfHeight() const { return halfHeight_; }
    // The scale of the rectangle (the same in x and y); 0 before it was sized.
    float scale() const { return scale_; }

protected:
    ~DamageStudioPhotoKit() override;

private:
    void placeInCamera(SoAction* action);

    CameraKit* cameraKit_ = nullptr;
    float halfWidth_ = 0.0f;
    float halfHeight_ = 0.0f;
    float depth_ = 0.0f;
    float scale_ = 0.0f;
};
