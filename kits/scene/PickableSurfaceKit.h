#pragma once
// The editable polygon surface of the 3-D object editor: a pickable shape whose object is an
// indexed face set. The user draws it face by face by clicking vertices into the editor's views
// (or typing them in the surface dialog), and later picks single vertices to drag them with a
// coordinate manipulator, or picks whole faces to see their direction as an arrow and delete
// them. The environment's image tool uses the first surface of an environment as its
// background image.
//
// Index list: `indexCount` counts the entries of all closed faces (each with its -1) and the
// written indices of the open face; while a face is open, one -1 stands just after the count.
// A face enters the face set with its third vertex; its first two wait as pending indices.
//
// The editor drives the kit through EditorServices.h: its views, its last point, its tool
// controller (positions shown, point sensors, the surface dialog).
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/nodekits/SoSubKit.h>

#include <vector>

class Coordinate3Manip;
class SoBaseColor;
class SoCoordinate3;
class SoEventCallback;
class SoIndexedFaceSet;
class SoPickedPoint;
class SoPointSet;
class SoRotation;
class SoScale;
class SoSeparator;
class SoTransform;
class SoTranslation;

class PickableSurfaceKit : public PickableShapeKit {
    SO_KIT_HEADER(PickableSurfaceKit);
    SO_KIT_CATALOG_ENTRY_HEADER(poArrowSep);

public:
    enum EditMode { EditOff = 0, FacePicking = 1, VertexEditing = 2 };
    // What deleteCommand did: PassOn leaves the delete to the editor (it deletes the object).
    enum DeleteResult { PassOn = 0, Handled = 1 };

    static void initClass();
    PickableSurfaceKit();

    // While one lives, a new surface kit leaves its shape kit's shape, coordinates, hints and
    // transform to its maker, which gives them at once (the import of a scene's shapes).
    class ObjectPartsGiven {
    public:
        ObjectPartsGiven() { ++given_; }
        ~ObjectPartsGiven() { --given_; }
        ObjectPartsGiven(const ObjectPartsGiven&) = delete;
        ObjectPartsGiven& operator=(const ObjectPartsGiven&) = delete;
    };

    // Overrides of the shape kit.
    void setObject(SoShapeKit* object) override;
    void setManipulator(EditorView* view, int mode, SoNode* sceneRoot) override;
    void removeManipulator(SoNode* sceneRoot) override;
    bool localToWorld(const SbVec3f& local, SbVec3f& world) override;

    // Mode 2: the vertex of the picked face nearest to the picked point becomes the edited one
    // (the coordinate manipulator is put in place at the first). True when a vertex was picked.
    virtual bool handleVertexPick(const SoPickedPoint* picked);
    // Ends the editing of the current vertex: the plain coordinate node goes back, holding the
    // edited points.
    virtual void removeCoordinateManip(SoNode* sceneRoot);

    // What the editor calls.
    void setSceneRoot(SoNode* root) { sceneRoot_ = root; }
    SoNode* sceneRoot() const { return sceneRoot_; }
    // The counts from the geometry the kit holds (a surface read from a file).
    void countVertices();
    bool hasFaces();
    // Drawing starts again with a new face.
    void resetEditState();
    void beginVertexEditing(EditorView* view, SoNode* sceneRoot);
    void attachEditing(EditorView* view, SoNode* sceneRoot);
    // 0 off, 1 face picking with the direction arrow, 2 vertex editing; returns the mode now set.
    int setEditMode(int mode);
    int editMode() const { return editMode_; }
    // The open face has at least three written vertices and nothing pending.
    bool canCloseFace();
    // Ends the open face; a face with fewer than three vertices is refused (false).
    bool closeFace();
    // Ends drawing and vertex editing.
    void removeVertexManips();
    // The next drawn index replaces the -1 that ends the list (adding points to the last face).
    void decrementIndexCount() { --indexCount_; }
    // The last closed face opens again: the next vertex drawn or typed takes the place of the -1
    // that closed it, and the face goes on from its last vertex (its vertices are marked again).
    // False when the list ends in no closed face.
    bool reopenLastFace();
    // The face picked in face mode is turned over: its indices written back in reverse order and
    // the direction arrow pointing the other way. False when no face is picked.
    bool reverseFaceNormal();
    // A point typed in the editor: a new vertex while drawing, else point `vertex` moves.
    void addOrMoveVertex(const SbVec3f& world, int vertex);
    // The editor's delete key: the picked face (face mode), the edited vertex (vertex mode) or,
    // while drawing, the last vertex drawn. PassOn when the surface is left without a face (the
    // editor then deletes the object) or when no part of it is being edited.
    int deleteCommand();

    // Picking.
    int findNearestFaceVertex(const SoPickedPoint* picked, SoNode* shape, SoCoordinate3* coordinates);
    void placeDirectionArrow(const SoPickedPoint* picked);
    int getPickedFace(const SoPickedPoint* picked, int& vertexCount);
    // The size of the picked face (the diagonal of its vertices' box, object units); 0 without one.
    float pickedFaceSize();
    // Where face `face` begins in the shape's index list; -1 when there is no such face.
    static int findFaceStart(SoNode* shape, int face);

    void installPickCallbacks(SoNode* sceneRoot);
    void removePickCallbacks();

    // Coordinates.
    SbVec3f worldToObjectPoint(const SbVec3f& world);
    SbVec3f objectPointToWorld(const SbVec3f& object);
    // A point of the object's own coordinates in the space the kit stands in (its object
    // transform applied, nothing above it): the space of drawn and typed points, which the
    // editor shows and projects.
    SbVec3f objectPointToKit(const SbVec3f& object);
    // The view in which button 1 is held, else the kit's render area.
    EditorView* getRenderArea();

    // State.
    bool drawingFaces() const { return drawingFaces_; }
    bool startNewFace() const { return startNewFace_; }
    bool startedFromEditor() const { return startedFromEditor_; }
    int faceStartIndex() const { return faceStartIndex_; }
    int vertexCount() const { return vertexCount_; }
    int indexCount() const { return indexCount_; }
    const std::vector<int>& pendingIndices() const { return pendingIndices_; }
    int pickedFace() const { return pickedFace_; }
    int pickedFaceVertexCount() const { return pickedFaceVertexCount_; }
    int markerIndex() const { return markerIndex_; }
    Coordinate3Manip* vertexManip() const { return vertexManip_; }
    bool buttonDown() const { return buttonDown_; }
    static bool vertexJustAdded() { return vertexJustAdded_; }
    static bool releasedAfterVertex() { return releasedAfterVertex_; }
    // The direction arrow's scene, made on first use; null when none could be made.
    SoSeparator* arrowRoot();
    // The arrow of "arrow.iv" in the system files, or the built-in one when that file is missing,
    // unreadable or lacks the transform "ArrowConeTransform" or the coordinates
    // "ArrowLineCoords"; referenced. Every kit copies the one read first.
    static SoSeparator* readArrowScene();

protected:
    ~PickableSurfaceKit() override;
    // An empty face set, its coordinates, hints for faces of any kind and a transform.
    void makeDefaultObjectParts() override;

private:
    static int given_;
    static void pickEventCB(void* data, SoEventCallback* node);
    void onButtonPress(SoEventCallback* node);
    void onMouseMotion(SoEventCallback* node);
    void onButtonRelease(SoEventCallback* node);
    void pickFace(SoEventCallback* node);
    void lockAxisFromCamera();

    SoCoordinate3* coordinates(SbBool make);
    SoIndexedFaceSet* faceSet(SbBool make);
    SoTransform* objectTransform(SbBool make);
    // Asks the tool controller to set the edit mode of its current surface.
    int pointCommand(int mode);
    bool worldPointUnderMouse(EditorView* view, const SbVec2s& mouse, SbVec3f& world);
    bool projectToScreen(const SbVec3f& world, SbVec2s& pixel);
    bool worldPoint(SoNode* node, const SbVec3f& point, SbVec3f& world);

    void addVertexAtMouse(const SbVec2s& mouse);
    void moveVertexToMouse(const SbVec2s& mouse);
    void appendFaceIndex(int vertex);
    // Written indices of the open face (counted back from the end of the count).
    int writtenIndicesOfOpenFace();
    SbVec3f getFaceStartPoint();

    // Counts the -1 after the open face (three written vertices at least); false otherwise.
    bool writeFaceEnd();
    // Ends drawing: the open face is closed when it can be, else its indices are dropped.
    void finishOpenFace();

    void createVertexMarkers();
    void addMarkerPoint();
    void removeLastMarkerPoint();
    void updateMarkerPoint(const SbVec3f& world);
    void clearMarkers();

    int deleteWhileDrawing();
    int deleteEditedVertex();
    int deletePickedFace();
    void editVertex(int vertex);

    int editMode_ = EditOff;
    bool drawingFaces_ = false;
    bool startNewFace_ = true;
    int faceStartIndex_ = -1;
    int vertexCount_ = 0;
    int indexCount_ = 0;
    std::vector<int> pendingIndices_;
    bool startedFromEditor_ = false;

    SoSeparator* markerSep_ = nullptr;
    SoCoordinate3* markerCoords_ = nullptr;
    SoPointSet* markerPointSet_ = nullptr;
    SoBaseColor* markerColors_ = nullptr;
    int markerIndex_ = -1;

    SoSeparator* arrowRoot_ = nullptr;
    SoTransform* arrowConeTransform_ = nullptr;
    SoCoordinate3* arrowLineCoords_ = nullptr;
    SoTranslation* arrowTranslation_ = nullptr;
    SoRotation* arrowRotation_ = nullptr;
    SoScale* arrowScale_ = nullptr;

    int pickedFace_ = -1;
    int pickedFaceVertexCount_ = 0;
    Coordinate3Manip* vertexManip_ = nullptr;
    SoCoordinate3* plainCoordinate_ = nullptr;

    SoNode* sceneRoot_ = nullptr;
    bool buttonDown_ = false;
    // The event callback node the pick callbacks are registered on, while they are.
    SoEventCallback* callbackNode_ = nullptr;

    // Shared by all surface kits: the editor edits one surface at a time.
    static bool vertexJustAdded_;
    static bool releasedAfterVertex_;
};
