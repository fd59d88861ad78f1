#pragma once
// Everything the environment shows in 3-D: sky dome, sun, the gathered pickable objects, the
// axis triad, a pickable sphere at the origin, fog and sky, the environment's own scene graph
// (the goods), the markers of the image tool and, while the image is turned, its rotation
// handle.
//
// The image tool calibrates a background image lying in the ground plane: the image surface is
// the first PickableSurfaceKit under the goods; it is scaled so that the distance between two
// markers matches a known length (mode 0), turned with the rotation handle (mode 1), and moved
// so that a marked image point becomes the scene origin (mode 2). The view selection hands
// mouse events to handleMarkerEvent while a mode is active (mode 3: none).
#include <Inventor/SbLinear.h>
#include <Inventor/nodekits/SoBaseKit.h>

class MarkersKit;
class PickableSphereKit;
class PickableSurfaceKit;
class SoFieldSensor;
class SoHandleEventAction;
class SoSensor;
class SoTransform;

// Where the background image lies: its width in scene units, its turn about +z (radians), and
// the origin: the image centre is drawn at (-originX, -originY) (turned about the centre first).
struct ImagePlacement {
    float width = 0;
    float angle = 0;
    float originX = 0;
    float originY = 0;

    // Turns the image about the scene origin to the angle.
    void setRotation(float a);
    // Scales the image about the scene origin to the width; from a width of 0 only the width
    // is set (no scale is known).
    void setSize(float w);
    void setOrigin(float x, float y);
};

// The two markers of the image tool, in the ground plane; in the origin mode the single marker
// is `second`.
struct ImageMarkerPair {
    int firstIndex = 0;
    int secondIndex = 1;
    SbVec2f first{0, 0};
    SbVec2f second{0, 0};

    // Indices 0 and 1, `second` at (0, 0); `first` stays.
    void reset();
    float distance() const;
    void scale(float factor);
};

class EnvironmentKit : public SoBaseKit {
    SO_KIT_HEADER(EnvironmentKit);
    SO_KIT_CATALOG_ENTRY_HEADER(ekMainGroup);
    SO_KIT_CATALOG_ENTRY_HEADER(ekInfoNode);
    SO_KIT_CATALOG_ENTRY_HEADER(ekSkyDome);
    SO_KIT_CATALOG_ENTRY_HEADER(ekSun);
    SO_KIT_CATALOG_ENTRY_HEADER(ekOriginSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(ekEnvLights);
    SO_KIT_CATALOG_ENTRY_HEADER(ekAxis);
    SO_KIT_CATALOG_ENTRY_HEADER(ekFogAndSky);
    SO_KIT_CATALOG_ENTRY_HEADER(ekZRotDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(ekMarkers);
    SO_KIT_CATALOG_ENTRY_HEADER(ekTheGoods);

public:
    enum ToolMode { ScaleMode = 0, RotateMode = 1, OriginMode = 2, NoTool = 3 };
    // Called after every marker event the kit handled, and after a turn of the rotation handle
    // (released false); its result is not used.
    using MarkerCallback = int (*)(EnvironmentKit* kit, void* data, bool released);

    static void initClass();
    EnvironmentKit();

    int getToolMode() const { return toolMode_; }
    void setToolMode(int mode);
    int selectedMarker() const { return selectedMarker_; }
    // A mouse event of the view while a tool mode is active: picks under it and moves, selects or
    // releases the markers. False in mode 3, when nothing was hit or a dragger was.
    bool handleMarkerEvent(SoHandleEventAction* action, SoNode* root);
    // Null turns the notification off.
    void setMarkerCallback(MarkerCallback callback, void* data);
    void notifyMarkerChange(bool released);

    void getMarkerPoints(ImageMarkerPair& pair);
    void setMarkerPoints(ImageMarkerPair pair);

    // The first surface under the goods, or null.
    PickableSurfaceKit* imageSurface();
    // The image surface's placement (made if needed); null without an image surface.
    SoTransform* imageTransform();
    // The texture image's size in pixels; unchanged without an image surface or image.
    void getImagePixelSize(float& width, float& height);
    // Height over width of the image; 0 without one.
    float getImageAspect();
    // Unchanged without an image surface.
    void getImagePlacement(ImagePlacement& placement);
    // A new placement and the four corners for the width and the image's aspect; nothing
    // without an image surface.
    void applyImagePlacement(float width, float angle, float originX, float originY);

    // The rotation handle over the image (nothing without an image surface), and away again.
    void showRotationDragger();
    void removeRotationDragger();
    // The handle's geometry: a bar from the origin to radius 50 ending in a curved,
    // double-headed arrow between radii 50 and 55, 8 units below the image plane.
    static class SoSeparator* buildRotationHandle();

    // The origin sphere pickable (pick mode 0) or not (2).
    void setOriginSpherePickable(bool pickable);
    PickableSphereKit* originSphere();
    MarkersKit* markers();

protected:
    ~EnvironmentKit() override;

private:
    static void onRotationHandleMoved(void* data, SoSensor* sensor);
    void rotationHandleMoved();

    int selectedMarker_ = -1;
    int toolMode_ = NoTool;
    MarkerCallback markerCallback_ = nullptr;
    void* markerCallbackData_ = nullptr;
    SoFieldSensor* rotationSensor_ = nullptr;
};
