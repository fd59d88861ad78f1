#pragma once
// The key-results box: a panel of captions and values for the current global time, fixed to the
// screen and drawn in front of the scene, that the user can drag anywhere inside the view. It is
// shown while the view's "Show Key Results" option is on (asked of the kits' host).
//
// Its lines come from a list owner (the playback window's or the damage studio's variable list),
// which formats every caption and value and keeps the box's position, normalised so that half of
// the view's free space is 1. The kit decides size, frame, colours and placement, recomputed on
// every render pass while shown; a pass writes only values that change, so an idle view stops
// drawing.
#include <Inventor/SbLinear.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <string>

class CameraKit;
class SoAction;
class SoDragger;
class SoFieldSensor;
class SoFont;
class SoMaterial;
class SoSensor;
class SoSwitch;
class SoText2;
class SoTransform;
class SbViewportRegion;

// A list owner of the box: its lines, their texts and the place where it keeps the box.
class AnnotationLineSource {
public:
    virtual ~AnnotationLineSource() = default;
    virtual int lineCount() const = 0;
    // Fills caption and value of one line at time t for the object (the damage studio's key); a
    // line the owner cannot resolve keeps the texts it was given.
    virtual void formatLine(int objectKey, float time, int line, std::string& caption, std::string& value) = 0;
    // The stored normalised position; false while its valid flag is clear.
    virtual bool storedPosition(SbVec3f& position) const = 0;
    // Stores a normalised position and sets the valid flag.
    virtual void storePosition(const SbVec3f& position) = 0;
};

// The view the box is drawn in: the size of its drawing area in pixels.
class AnnotationViewer {
public:
    virtual ~AnnotationViewer() = default;
    virtual SbVec2s drawingAreaSize() const = 0;
};

class AnnotationKit : public SoBaseKit {
    SO_KIT_HEADER(AnnotationKit);
    SO_KIT_CATALOG_ENTRY_HEADER(akFigureTransformCB);
    SO_KIT_CATALOG_ENTRY_HEADER(akTopSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(akMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(akDepthBufferSetting);
    SO_KIT_CATALOG_ENTRY_HEADER(akTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(akScale);
    SO_KIT_CATALOG_ENTRY_HEADER(akScene);
    SO_KIT_CATALOG_ENTRY_HEADER(akSceneSize);
    SO_KIT_CATALOG_ENTRY_HEADER(akDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(akSceneOffset);
    SO_KIT_CATALOG_ENTRY_HEADER(akBackMat);
    SO_KIT_CATALOG_ENTRY_HEADER(akBack);
    SO_KIT_CATALOG_ENTRY_HEADER(akTrimMat);
    SO_KIT_CATALOG_ENTRY_HEADER(akTop);
    SO_KIT_CATALOG_ENTRY_HEADER(akLeft);
    SO_KIT_CATALOG_ENTRY_HEADER(akRight);
    SO_KIT_CATALOG_ENTRY_HEADER(akBottom);
    SO_KIT_CATALOG_ENTRY_HEADER(akDivider);

public:
    static void initClass();
    // Unbound and hidden, with the texts "time2d" and "0.00".
    AnnotationKit();

    // Binds the box: the view's viewer, the camera rig it is seen through, an integer kept and
    // not read, the playback list (its text is then bold), the damage-studio list and the
    // damage-studio object whose lines are shown. Then fills the texts, places the box and shows
    // it when "Show Key Results" is on. Nothing is owned.
    void setVariableSource(AnnotationViewer* viewer, CameraKit* cameraKit, int unused, AnnotationLineSource* playback,
                           AnnotationLineSource* damageStudio, int damageStudioObject);
    // True: 12-pixel text; false: text scaled with the view's height (12 at 480 pixels).
    void setFixedSize(bool fixed) { fixedSize_ = fixed; }

    void refreshTexts();
    void layoutScene();
    void setShown(bool show);
    bool isShown() const { return shown_; }
    bool isDragging() const { return dragging_; }

    // The arithmetic of the layout, as the render pass uses it.
    SbVec2s viewportSizePixels() const;
    float fontSize() const;
    // Width and height in pixels.
    SbVec2f boxSize() const;
    SbVec2f viewSizeAtDepth() const;
    SbVec3f toPixels(const SbVec3f& normalised) const;
    SbVec3f toNormalized(const SbVec3f& pixels) const;
    SbVec3f storedPosition() const;
    SbVec3f defaultPosition() const;
    // The dragger's translation, kept inside the view (only while a viewer is bound).
    void clampToView();

    // The render pass's work (also what tests call with a viewport of their choice).
    void renderPass(const SbViewportRegion& viewport, const SbMatrix& modelMatrix);

    // The fonts: Arial is not on the system; Liberation Sans has its metrics.
    static const char* const kFontName;
    static const char* const kBoldFontName;

protected:
    ~AnnotationKit() override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    static void renderCallback(void* data, SoAction* action);
    static void timeSensorCallback(void* data, SoSensor* sensor);
    static void dragStartCallback(void* data, SoDragger* dragger);
    static void dragFinishCallback(void* data, SoDragger* dragger);

    // Ties the kit to its parts: the render callback, the dragger's handle, callbacks and
    // connection, and the text nodes (found again, or made, after a copy or a read).
    void wireParts();
    void updateFigureTransform(const SbMatrix& modelMatrix);
    void updateScale();
    void layoutBox();
    void connectOffset();
    SoSwitch* topSwitch();
    void setDraggerTranslation(const SbVec3f& translation);
    SbVec3f draggerTranslation();
    void storePosition(const SbVec3f& normalised);
    int lineCount() const;
    int longestCaptionLength() const;
    AnnotationLineSource* textSource() const;

    AnnotationViewer* viewer_ = nullptr;
    CameraKit* cameraKit_ = nullptr;
    [[maybe_unused]] int unused_ = 0;
    AnnotationLineSource* playback_ = nullptr;
    AnnotationLineSource* damageStudio_ = nullptr;
    int damageStudioObject_ = -1;
    const SbViewportRegion* renderViewport_ = nullptr;
    bool shown_ = false;
    bool dragging_ = false;
    bool fixedSize_ = true;
    SoText2* captionText_ = nullptr;
    SoText2* valueText_ = nullptr;
    SoTransform* captionTransform_ = nullptr;
    SoTransform* valueTransform_ = nullptr;
    SoFont* font_ = nullptr;
    SoMaterial* backMaterial_ = nullptr;
    SoDragger* wiredDragger_ = nullptr;
    SoFieldSensor* timeSensor_ = nullptr;
};
