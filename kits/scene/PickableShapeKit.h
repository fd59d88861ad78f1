#pragma once
// The node kit of every object the 3-D object editor picks, moves and edits: the shapes, lights,
// texts, groups, surfaces and signal heads of an environment scene. The visible object (a shape
// kit, or a light kit in the light subclass) sits under a show/hide switch and a pickability
// switch, beside a label naming its overlay, texture-coordinate nodes, a separator for
// manipulator and light-dragger geometry and an event callback for mouse dragging. The kit also
// carries the surface properties that the environment sends to calculation methods as ground.
//
// Editing (manipulators, light draggers, mouse dragging and placement, material and texture
// editing) reaches the editor and its dialogs through the interfaces of EditorServices.h.
#include "kits/scene/EditorServices.h"
#include "model/records/MaterialProperties.h"

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoEvent;
class SoEventCallback;
class SoHandleEventAction;
class SoNotList;
class SoLight;
class SoLightKit;
class SoShape;
class SoShapeKit;
class SoSwitch;
class SoTransform;

class PickableShapeKit : public SoBaseKit {
    SO_KIT_HEADER(PickableShapeKit);
    SO_KIT_CATALOG_ENTRY_HEADER(poMainSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(poMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickCB);
    SO_KIT_CATALOG_ENTRY_HEADER(poLabel);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(poUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(poTexCoord);
    SO_KIT_CATALOG_ENTRY_HEADER(poTexFunc);
    SO_KIT_CATALOG_ENTRY_HEADER(poTexBinding);
    SO_KIT_CATALOG_ENTRY_HEADER(poManipSep);
    SO_KIT_CATALOG_ENTRY_HEADER(poObject);

public:
    enum SurfaceType {
        EdTypeHuman = 0,
        EdTypeVehicle = 1,
        EdTypeRoad = 2,
        EdTypeZone = 3,
        EdTypeCurb = 4,
        EdTypeWater = 5,
        EdTypeOther = 6
    };

    // The manipulator of each mode: 0 pick and drag with the mouse, 1 trackball, 2 handle box,
    // 3 jack, 4 centre ball, 5 transform box, 6 tab box; 7 nothing installed yet.
    enum { kPickAndDrag = 0, kNoManipulatorYet = 7 };

    SoSFString poName;
    SoSFFloat poForceConst;
    SoSFFloat poForceLinear;
    SoSFFloat poForceQuad;
    SoSFFloat poForceCubic;
    SoSFFloat poRateDamping;
    SoSFFloat poFriction;
    SoSFFloat poForceUnload;
    SoSFFloat poBekkerConst;
    SoSFFloat poKphi;
    SoSFFloat poKc;
    SoSFFloat poPcntMoisture;
    SoSFFloat poPcntClay;
    SoSFEnum poSurfaceType;
    SoSFFloat poWaterDepth;
    SoSFInt32 poStaticWater;
    SoSFInt32 bSignalKit;
    SoSFInt32 nSignalID;

    static void initClass();
    PickableShapeKit();

    // Kinds and parts.
    bool isSignal() const { return bSignalKit.getValue() == 1; }
    bool isGroup();
    // Leaves "poObject" without a shape (a light, a signal, a group). The empty part is not
    // written: the scene graph writes it as "shape NULL" but refuses that when reading, so a
    // saved environment would not load. A shape kit read without it makes its default cube:
    // subclasses without shapes call this again after reading, and a group read does so itself.
    void dropObjectShape();
    // A kit of the light class that holds its light kit ("poLight").
    bool isLight();
    SoLight* getLight();
    SoShape* getShape();
    // The node that moves and turns the object: the light kit's transform for a light, else the
    // object's (made when missing).
    SoTransform* getTransform();
    SbVec3f getPosition();
    int getSignalId() const { return nSignalID.getValue(); }
    void setSignalId(int id) { nSignalID = id; }
    void setSurfaceType(int type) { poSurfaceType = type; }

    // The content.
    virtual void setObject(SoShapeKit* object);
    virtual void setLightKit(SoLightKit* lightKit);
    virtual void setLight(SoLight* light);

    // Editing context (the editor calls these first).
    void setEditorContext(ObjectEditor* editor, ObjectAttributesView* attributes, EditorToolControl* toolController);
    void setRenderArea(EditorView* view);
    EditorView* renderArea() const { return renderArea_; }
    ObjectEditor* editor() const { return editor_; }
    EditorToolControl* toolController() const { return toolController_; }

    // Manipulators and dragging.
    virtual void setManipulator(EditorView* view, int mode, SoNode* sceneRoot);
    virtual void removeManipulator(SoNode* sceneRoot);
    int manipulatorMode() const { return manipulatorMode_; }
    // Attaches a new object to the mouse at the pixel until the next button release places it.
    void beginMouseDrag(SoNode* sceneRoot, int x, int y);
    // Lets go of the mouse as that release does (for an editor that takes the release itself).
    void endMouseDrag();
    void setDragMode(int mode) { dragMode_ = mode; }
    int dragMode() const { return dragMode_; }
    bool isDragging() const { return dragging_; }
    bool mouseDragActive() const { return mouseDragActive_; }

    // Lights.
    virtual void updateLightDragger();
    // 0 directional, 1 point, anything else spot; on, intensity and colour are kept.
    void changeLightType(int type);
    void clearManipSep();
    // The plane handle set of the light dragger: 0 y-z, 1 z-x, 2 x-y.
    void showLightDraggerSet(int set);
    // The editor reports a mouse move in one of its views: when it is another view than the one
    // seen last (by any kit), the current object's light dragger shows that view's plane.
    static void mouseMovedInView(ObjectEditor* editor, EditorView* view);

    // Material and texture.
    virtual void editMaterial(MaterialEditorView* materialEditor);
    virtual void editTexture(TextureEditorView* textureEditor);
    void setMaterial(SoNode* material);
    void setTexture(SoNode* texture);
    void setTextureTransform(SoNode* transform);
    void setTextureFunction(SoNode* function, bool force);

    virtual int attachTransform(TransformHandler* handler);
    // The world position of a point in the kit's coordinates, along the path from the render
    // area's scene root to the kit; false when the kit is not under that root.
    virtual bool localToWorld(const SbVec3f& local, SbVec3f& world);

    // Label, pickability, visibility, placement.
    void setLabel(const char* name);
    const char* getLabel();
    // 0 pickable, anything else unpickable.
    void setPickMode(int mode);
    // 0 pickable, 2 unpickable.
    int getPickMode();
    // The pickability switch itself: 1 pickable, 0 not, -1 the scene's pick style.
    SoSwitch* pickSwitch();
    // 0 shows the object, -1 hides it; an earlier connection is dropped.
    void setMainSwitch(int value);
    // Connects the main switch from an integer field (an overlay's global field).
    void connectDrawSwitch(SoField* field);
    // Connects the pick switch from an integer field (a global pick switch).
    void connectPickSwitch(SoField* field);
    void setPosition(float x, float y, float z);
    // The rotation of the scene-graph matrix of the three angles (radians).
    void setOrientation(float alpha, float beta, float gamma);

    // Surface.
    void setSurfaceProperties(const MaterialProperties& material);
    void setWaterProperties(int staticFlag, float depth);
    // The record from the fields (the name's first 30 characters), shown in the attributes
    // dialog when there is one.
    void updateSurfaceRecord();
    // The surface's record as of the last updateSurfaceRecord.
    const MaterialProperties& surfaceRecord() const { return surfaceRecord_; }
    int staticWater() const { return staticWater_; }
    float waterDepth() const { return waterDepth_; }

    // The names of the twelve surface value fields, in record order.
    static const char* const kSurfaceValueFields[MaterialProperties::kValueCount];

protected:
    ~PickableShapeKit() override;
    // A kit made while a scene is read leaves its shape kit ("poObject") unmade until it has been
    // read: the file's shape kit takes its place. Read, or at the end of the read for a kit that
    // was not read itself, one is made as before, as a default part.
    void createDefaultParts() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    // Events go into the kit only when something in it takes them (a dragger, a manipulator, an
    // event callback): a scene of thousands of kits hands a click on without entering each.
    void handleEvent(SoHandleEventAction* action) override;
    void notify(SoNotList* list) override;

    // For subclasses with their own mouse handling (the surface kit).
    void setManipulatorMode(int mode) { manipulatorMode_ = mode; }
    void setDragging(bool on) { dragging_ = on; }

private:
    // Makes (or completes) the shape kit held back while the kit was read, as its default part.
    void makeHeldBackObject();
    void forgetHeldBack();
    static void makeHeldBackObjects();
    bool objectHeldBack_ = false;

    bool takesEvents();
    // Whether a node under the kit takes events: 1 yes, 0 no, -1 to be looked at again (the kit
    // changed).
    int takesEvents_ = -1;
    struct CallbackRecord {
        SoNode* root = nullptr;
        PickableShapeKit* kit = nullptr;
    };

    SoSFFloat* surfaceValueField(int index);
    void installPickCallback(SoNode* sceneRoot);
    void removeMoveCallback();
    void removeButtonCallback();
    static void mouseEventCallback(void* data, SoEventCallback* node);
    void handleMouseEvent(SoEventCallback* node, SoHandleEventAction* action);
    void onButtonPress(SoEventCallback* node, SoHandleEventAction* action, CallbackRecord* record);
    bool isPickOnThis(const SoPath* path);
    bool pointUnderMouse(int x, int y, SbVec3f& world);
    void computeDragStart(int x, int y);
    void dragTo(int x, int y);
    void setPickCallbackNode(SoEventCallback* node);
    SoPath* pathTo(SoNode* root, SoNode* node);
    bool isCurrentObject() const;

    MaterialProperties surfaceRecord_;
    int staticWater_ = 1;
    float waterDepth_ = 0.0f;

    SoEventCallback* pickCallbackNode_ = nullptr;
    ObjectEditor* editor_ = nullptr;
    ObjectAttributesView* attributes_ = nullptr;
    EditorToolControl* toolController_ = nullptr;
    int manipulatorMode_ = kNoManipulatorYet;
    bool dragging_ = false;
    EditorView* renderArea_ = nullptr;
    CallbackRecord buttonRecord_;
    CallbackRecord moveRecord_;
    bool buttonCallbackOn_ = false;
    bool moveCallbackOn_ = false;
    bool mouseDragActive_ = false;
    SbVec3f pressPoint_{0, 0, 0};
    int dragMode_ = 0;
};
