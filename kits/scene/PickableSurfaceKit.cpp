// CLASS PickableSurfaceKit: the catalogue of PickableShapeKit with one part added.
// -->"this"
// -->   "poMainSwitch"
// -->      "poMainSep"
// -->         ...               (the parts of PickableShapeKit)
// -->         "poObject"        (SoShapeKit: "coordinate3" the points, "shape" an
// -->                            SoIndexedFaceSet, "transform" the placement)
// -->         "poArrowSep"      (null by default; the direction arrow while a face is picked)
//
// While a face is drawn, "poManipSep" holds the vertex markers (a point set in base colour:
// the face's first vertex magenta, the others red).
#include "kits/scene/PickableSurfaceKit.h"

#include "kits/runtime/KitHost.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/SystemSceneFile.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/details/SoFaceDetail.h>
#include <Inventor/details/SoNodeKitDetail.h>
#include <Inventor/details/SoPointDetail.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Lets a user draw and edit a surface of indexed faces with the mouse. One callback node delivers
// the events, and the drawing flag and edit mode decide whether a press adds a vertex, grabs an
// existing one or picks a face. startNewFace_, vertexCount_ and indexCount_ carry an open face
// from click to click. A new face's first two vertices wait in pendingIndices_; from the third on
// they stand in coordIndex, followed by a provisional -1 that indexCount_ points at but does not
// count. Closing counts that -1; leaving drawing runs finishOpenFace, which closes or discards the
// face.
SO_KIT_SOURCE(PickableSurfaceKit);

// Static, so all surfaces share the two flags, and constructing another surface clears
// releasedAfterVertex_ for them all. The first says that a vertex was just added, which a drag may
// then move; the second that the button went up since.
bool PickableSurfaceKit::vertexJustAdded_ = false;
bool PickableSurfaceKit::releasedAfterVertex_ = false;

namespace {

// The hints of a drawn surface: faces that may be concave, and the order of the vertices known,
// so that the surface (no solid: the shape type stays unknown) is lit seen from either side; a
// face seen from behind would otherwise be black.
SoShapeHints* surfaceShapeHints()
{
    auto* hints = new SoShapeHints;
    hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    return hints;
}

// The arrow used when "arrow.iv" is missing, unreadable or lacks its two named nodes: a line of
// two units along +z from the origin with a cone at its far end. Not pickable, so a click on
// it reaches the surface.
const char kBuiltInArrow[] =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  PickStyle { style UNPICKABLE }\n"
    "  LightModel { model BASE_COLOR }\n"
    "  BaseColor { rgb 1 1 0 }\n"
    "  DrawStyle { lineWidth 2 }\n"
    "  DEF ArrowLineCoords Coordinate3 { point [ 0 0 2, 0 0 0 ] }\n"
    "  LineSet { numVertices 2 }\n"
    "  DEF ArrowConeTransform Transform { rotation 1 0 0 1.57 translation 0 0 2 }\n"
    "  Cone { bottomRadius 0.15 height 0.4 }\n"
    "}\n";

// The first node of the name and type under root, or null.
SoNode* namedNode(SoNode* root, const char* name, SoType type)
{
    SoNode* found = nullptr;
    walkScene(root, [&](SoNode* node, SoNode*) {
        if (node->getName() == name) {
            if (node->isOfType(type))
                found = node;
            return false;
        }
        return true;
    });
    return found;
}

bool holdsArrowNodes(SoNode* root)
{
    return namedNode(root, "ArrowConeTransform", SoTransform::getClassTypeId()) &&
           namedNode(root, "ArrowLineCoords", SoCoordinate3::getClassTypeId());
}

SoSeparator* readBuiltInArrow()
{
    SoInput in;
    in.setBuffer(kBuiltInArrow, std::strlen(kBuiltInArrow));
    SoSeparator* root = SoDB::readAll(&in);
    if (root)
        root->ref();
    return root;
}

// The arrow scene every kit copies, read once.
SoSeparator* arrowTemplate()
{
    // The first call decides for the whole run: the reference is never released, and a later
    // change to the scene file is not seen. Kits change only their own copies.
    static SoSeparator* kept = PickableSurfaceKit::readArrowScene();
    return kept;
}

// The face detail of a picked point for one node on its path, with the messages of the pick.
const SoDetail* detailFor(const SoPickedPoint* picked, SoNode* shape)
{
    const SoDetail* detail = picked->getDetail(shape);
    if (!detail)
        kitHost().diagnostic("could not get detail\n");
    return detail;
}

bool nearAxis(const SbVec3f& axis, float x, float y, float z)
{
    const float tolerance = 0.001f;
    return std::fabs(axis[0] - x) <= tolerance && std::fabs(axis[1] - y) <= tolerance &&
           std::fabs(axis[2] - z) <= tolerance;
}

} // namespace

// The caller receives a reference with the scene. A file scene that lacks either named node is
// released and replaced by the built-in one, because the later arrow code moves those two nodes.
SoSeparator* PickableSurfaceKit::readArrowScene()
{
    SoSeparator* root = readSystemSceneFile("arrow.iv");
    if (root && !holdsArrowNodes(root)) {
        kitHost().diagnostic("arrow.iv has no ArrowConeTransform transform or ArrowLineCoords coordinates\n");
        root->unref();
        root = nullptr;
    }
    return root ? root : readBuiltInArrow();
}

void PickableSurfaceKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableSurfaceKit, PickableShapeKit, "PickableShapeKit");
}

PickableSurfaceKit::PickableSurfaceKit()
{
    SO_KIT_CONSTRUCTOR(PickableSurfaceKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(poArrowSep, SoSeparator, TRUE, poMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    setPickMode(0);
    setMainSwitch(0);
    setSearchingChildren(TRUE);
    releasedAfterVertex_ = false;
    // A surface starts as an empty face set (no point, no index: the fields' defaults hold
    // one each), whose faces may be concave.
    auto* object = static_cast<SoShapeKit*>(getAnyPart("poObject", TRUE));
    auto* faces = new SoIndexedFaceSet;
    faces->coordIndex.setNum(0);
    object->setPart("shape", faces);
    auto* points = new SoCoordinate3;
    points->point.setNum(0);
    object->setPart("coordinate3", points);
    object->setPart("shapeHints", surfaceShapeHints());
    objectTransform(TRUE);
}

PickableSurfaceKit::~PickableSurfaceKit()
{
    // The callbacks carry the this pointer, so they are taken off before the kit goes. The arrow's
    // and the markers' inner nodes need no release of their own: they are borrowed from the two
    // separators released here.
    removePickCallbacks();
    if (arrowRoot_)
        arrowRoot_->unref();
    if (vertexManip_)
        vertexManip_->unref();
    if (plainCoordinate_)
        plainCoordinate_->unref();
    if (markerSep_)
        markerSep_->unref();
}

// --- Parts -------------------------------------------------------------------------------------

SoCoordinate3* PickableSurfaceKit::coordinates(SbBool make)
{
    // Without poObject the answer is null even when make is set: that only makes the coordinate
    // part inside an existing object. A part of another type also gives null, so callers must test
    // the result.
    if (!getAnyPart("poObject", FALSE))
        return nullptr;
    SoNode* node = getAnyPart("poObject.coordinate3", make);
    return node && node->isOfType(SoCoordinate3::getClassTypeId()) ? static_cast<SoCoordinate3*>(node) : nullptr;
}

SoIndexedFaceSet* PickableSurfaceKit::faceSet(SbBool make)
{
    if (!getAnyPart("poObject", FALSE))
        return nullptr;
    SoNode* node = getAnyPart("poObject.shape", make);
    return node && node->isOfType(SoIndexedFaceSet::getClassTypeId()) ? static_cast<SoIndexedFaceSet*>(node)
                                                                       : nullptr;
}

SoTransform* PickableSurfaceKit::objectTransform(SbBool make)
{
    if (!getAnyPart("poObject", make))
        return nullptr;
    SoNode* node = getAnyPart("poObject.transform", make);
    return node && node->isOfType(SoTransform::getClassTypeId()) ? static_cast<SoTransform*>(node) : nullptr;
}

SoSeparator* PickableSurfaceKit::arrowRoot()
{
    // Copied from the template on first use, because the arrow's line and cone are changed for
    // this surface's picked face. The cone and line pointers are found by name in the copy and
    // live as long as arrowRoot_ holds it.
    if (arrowRoot_)
        return arrowRoot_;
    SoSeparator* source = arrowTemplate();
    if (!source)
        return nullptr;
    arrowRoot_ = static_cast<SoSeparator*>(source->copy());
    arrowRoot_->ref();
    arrowConeTransform_ =
        static_cast<SoTransform*>(namedNode(arrowRoot_, "ArrowConeTransform", SoTransform::getClassTypeId()));
    arrowLineCoords_ =
        static_cast<SoCoordinate3*>(namedNode(arrowRoot_, "ArrowLineCoords", SoCoordinate3::getClassTypeId()));
    SoTransform* placement = objectTransform(TRUE);
    // The object's own transform node becomes child 0, so the arrow follows the surface when it is
    // moved. placeDirectionArrow relies on that position when it swaps the node.
    arrowRoot_->insertChild(placement ? static_cast<SoNode*>(placement) : new SoTransform, 0);
    return arrowRoot_;
}

// --- Overrides ---------------------------------------------------------------------------------

void PickableSurfaceKit::setObject(SoShapeKit* object)
{
    PickableShapeKit::setObject(object);
    if (object)
        object->setPart("shapeHints", surfaceShapeHints());
}

void PickableSurfaceKit::setManipulator(EditorView* view, int mode, SoNode* sceneRoot)
{
    if (mode != kPickAndDrag) {
        // The face being drawn is finished first, so that its indices are counted.
        if (drawingFaces_)
            finishOpenFace();
        drawingFaces_ = false;
        startedFromEditor_ = false;
    }
    PickableShapeKit::setManipulator(view, mode, sceneRoot);
    if (editMode_ >= EditOff && editMode_ <= VertexEditing)
        pointCommand(editMode_);
}

// Leaves whichever state is active: face picking, a vertex manipulator, or drawing; more than one
// branch may run. The base class follows last, and editMode_ ends as EditOff whichever branch was
// taken.
void PickableSurfaceKit::removeManipulator(SoNode* sceneRoot)
{
    if (editMode_ == FacePicking) {
        setAnyPart("poArrowSep", nullptr);
        removePickCallbacks();
        editMode_ = EditOff;
        pointCommand(EditOff);
        setManipulatorMode(kPickAndDrag);
        pickedFace_ = -1;
    }
    if (vertexManip_) {
        removeCoordinateManip(sceneRoot);
        if (toolController())
            toolController()->clearCurrentObject();
        setManipulatorMode(kPickAndDrag);
    }
    if (drawingFaces_) {
        editMode_ = EditOff;
        drawingFaces_ = false;
        startedFromEditor_ = false;
        finishOpenFace();
        removePickCallbacks();
    }
    PickableShapeKit::removeManipulator(sceneRoot);
    editMode_ = EditOff;
}

bool PickableSurfaceKit::localToWorld(const SbVec3f& local, SbVec3f& world)
{
    return worldPoint(this, local, world);
}

// --- Coordinates -------------------------------------------------------------------------------

EditorView* PickableSurfaceKit::getRenderArea()
{
    // The view in which a button is held wins over the kit's stored one, so that with several
    // views a mouse position is read in the view it belongs to.
    EditorView* held = editor() ? editor()->viewWithButtonHeld() : nullptr;
    return held ? held : renderArea();
}

bool PickableSurfaceKit::worldPoint(SoNode* node, const SbVec3f& point, SbVec3f& world)
{
    if (!sceneRoot_ && renderArea())
        sceneRoot_ = renderArea()->sceneRoot();
    // The path comes with a reference, released below. Its matrix gathers the transforms from the
    // scene root down to the node; when the node is itself a transform, its own is included. If
    // the node is not under the root, world is left as it was.
    SoPath* path = pathToNode(sceneRoot_, node);
    if (!path)
        return false;
    EditorView* view = getRenderArea();
    SoGetMatrixAction matrix(view ? view->viewportRegion() : SbViewportRegion(100, 100));
    matrix.apply(path);
    matrix.getMatrix().multVecMatrix(point, world);
    path->unref();
    return true;
}

// Undoes the object's own placement and nothing above it, so it is the inverse of
// objectPointToKit. With a placement that moves by (10, 0, 0), the point (12, 0, 0) becomes (2, 0,
// 0). Without a transform the point comes back unchanged.
SbVec3f PickableSurfaceKit::worldToObjectPoint(const SbVec3f& world)
{
    SoTransform* transform = objectTransform(FALSE);
    if (!transform)
        return world;
    EditorView* view = getRenderArea();
    SoGetMatrixAction matrix(view ? view->viewportRegion() : SbViewportRegion(100, 100));
    matrix.apply(transform);
    SbVec3f object;
    matrix.getInverse().multVecMatrix(world, object);
    return object;
}

SbVec3f PickableSurfaceKit::objectPointToWorld(const SbVec3f& object)
{
    SbVec3f world = object;
    SoTransform* transform = objectTransform(TRUE);
    if (worldPoint(transform, object, world))
        return world;
    // Not under the scene root: the object's own placement alone, the inverse of
    // worldToObjectPoint.
    SoGetMatrixAction matrix(SbViewportRegion(100, 100));
    matrix.apply(transform);
    matrix.getMatrix().multVecMatrix(object, world);
    return world;
}

bool PickableSurfaceKit::projectToScreen(const SbVec3f& world, SbVec2s& pixel)
{
    EditorView* view = getRenderArea();
    return editor() && view && editor()->projectToScreen(view, world, pixel);
}

bool PickableSurfaceKit::worldPointUnderMouse(EditorView* view, const SbVec2s& mouse, SbVec3f& world)
{
    if (!editor() || !view)
        return false;
    if (dragMode() == 1 && editor()->planePointUnderMouse(view, mouse[0], mouse[1], world))
        return true;
    return editor()->screenToWorld(view, mouse[0], mouse[1], world, editor()->lastPoint());
}

int PickableSurfaceKit::pointCommand(int mode)
{
    return toolController() ? toolController()->surfacePointCommand(mode) : 0;
}

// --- Editor operations -------------------------------------------------------------------------

void PickableSurfaceKit::countVertices()
{
    // Recounts from the fields, including every -1. Between faces that matches the running counts;
    // during an open face it would also count the provisional -1, which indexCount_ leaves out.
    SoCoordinate3* points = coordinates(TRUE);
    vertexCount_ = points ? points->point.getNum() : 0;
    SoIndexedFaceSet* faces = faceSet(TRUE);
    indexCount_ = faces ? faces->coordIndex.getNum() : 0;
}

bool PickableSurfaceKit::hasFaces()
{
    SoIndexedFaceSet* faces = faceSet(FALSE);
    if (!faces || faces->coordIndex.getNum() <= 2)
        return false;
    for (int i = 0; i < faces->coordIndex.getNum(); ++i)
        if (faces->coordIndex[i] != -1)
            return true;
    return false;
}

void PickableSurfaceKit::resetEditState()
{
    startNewFace_ = true;
    drawingFaces_ = true;
    faceStartIndex_ = -1;
    // Left over from a face that was never finished.
    pendingIndices_.clear();
}

void PickableSurfaceKit::beginVertexEditing(EditorView* view, SoNode* sceneRoot)
{
    // Marks a session begun from the editor: closeFace then ends drawing after one face, while
    // otherwise the next click starts another.
    startedFromEditor_ = true;
    setManipulatorMode(kNoManipulatorYet);
    attachEditing(view, sceneRoot);
}

void PickableSurfaceKit::attachEditing(EditorView* view, SoNode* sceneRoot)
{
    setRenderArea(view);
    sceneRoot_ = sceneRoot;
    startNewFace_ = true;
    // From here a press adds a vertex or closes the face, whatever editMode_ holds; the
    // VertexEditing passed on below goes to the tool controller.
    drawingFaces_ = true;
    if (toolController())
        toolController()->setCurrentObject(objectTransform(TRUE), this);
    pointCommand(VertexEditing);
    if (toolController()) {
        toolController()->showPosition(SbVec3f(0, 0, 0));
        if (SoCoordinate3* points = coordinates(TRUE))
            toolController()->attachPointSensor(&points->point, 0);
    }
    installPickCallbacks(sceneRoot);
}

// Switches between the edit modes and returns the one now in force, which is the old one when
// vertex editing finds no coordinates. The old mode is left before face picking is entered,
// because removeCoordinateManip takes off the mouse callbacks that enterFacePicking needs
// installed.
int PickableSurfaceKit::setEditMode(int mode)
{
    const int current = editMode_;
    if (mode == current)
        return editMode_;
    auto leaveFacePicking = [this] {
        setManipulatorMode(kPickAndDrag);
        removePickCallbacks();
        pickedFace_ = -1;
        setAnyPart("poArrowSep", nullptr);
    };
    auto enterFacePicking = [this] {
        EditorView* view = getRenderArea();
        installPickCallbacks(view ? view->sceneRoot() : sceneRoot_);
        pickedFace_ = -1;
        setManipulatorMode(kNoManipulatorYet);
    };
    if (current == FacePicking && (mode == EditOff || mode == VertexEditing))
        leaveFacePicking();
    if (drawingFaces_) {
        editMode_ = mode;
        return editMode_;
    }
    if (mode == VertexEditing) {
        SoCoordinate3* points = coordinates(FALSE);
        if (!points)
            return editMode_;
        if (points->point.getNum() > 0 && toolController()) {
            const SbVec3f first = points->point[0];
            toolController()->showPickPosition(objectPointToKit(first), first);
        }
        if (toolController())
            toolController()->attachPointSensor(&points->point, 0);
        EditorView* view = getRenderArea();
        installPickCallbacks(view ? view->sceneRoot() : sceneRoot_);
        setManipulatorMode(kNoManipulatorYet);
    }
    if (current == VertexEditing) {
        removeCoordinateManip(sceneRoot_);
        setManipulatorMode(kPickAndDrag);
        if (mode == EditOff && toolController())
            toolController()->setCurrentObject(objectTransform(TRUE), this);
    }
    if (mode == FacePicking)
        enterFacePicking();
    editMode_ = mode;
    return editMode_;
}

bool PickableSurfaceKit::canCloseFace()
{
    // Closing needs the marker part, no index held back and three written. With three vertices
    // drawn pendingIndices_ is empty, since the third carries the first two into the list.
    return getAnyPart("poManipSep", FALSE) != nullptr && pendingIndices_.empty() && writtenIndicesOfOpenFace() >= 3;
}

int PickableSurfaceKit::writtenIndicesOfOpenFace()
{
    SoIndexedFaceSet* faces = faceSet(FALSE);
    if (!faces)
        return 0;
    int written = 0;
    // Walks back from the last counted index to the -1 before the face, or to the list's start.
    // For 0 1 2 -1 3 4 5 -1 with indexCount_ 7 it gives 3; with indexCount_ 8 the last counted
    // entry is the -1, so no face is open and it gives 0. The smaller of the two lengths keeps the
    // walk inside the list.
    for (int i = std::min(indexCount_, faces->coordIndex.getNum()) - 1; i >= 0 && faces->coordIndex[i] >= 0; --i)
        ++written;
    return written;
}

bool PickableSurfaceKit::writeFaceEnd()
{
    SoIndexedFaceSet* faces = faceSet(FALSE);
    if (!faces || !pendingIndices_.empty() || writtenIndicesOfOpenFace() < 3)
        return false;
    // appendFaceIndex has already put a -1 here; stepping the count past it is what makes it
    // final, so that the next face starts behind it.
    faces->coordIndex.set1Value(indexCount_, -1);
    ++indexCount_;
    return true;
}

bool PickableSurfaceKit::closeFace()
{
    if (startNewFace_)
        return false;
    if (!getAnyPart("poObject", FALSE) || !faceSet(FALSE)) {
        kitHost().diagnostic("could not get shape node\n");
        return false;
    }
    // A face needs three vertices: a shorter one stays open.
    if (!writeFaceEnd())
        return false;
    clearMarkers();
    startNewFace_ = true;
    releasedAfterVertex_ = false;
    // Begun by beginVertexEditing, the session ends with this one face. removeVertexManips reaches
    // finishOpenFace, which finds startNewFace_ already set and so has nothing left to close.
    if (startedFromEditor_) {
        if (editor())
            editor()->setEditMode(0);
        removeVertexManips();
        pointCommand(EditOff);
        startedFromEditor_ = false;
    }
    vertexJustAdded_ = false;
    setDragging(false);
    return true;
}

// Takes a finished face back into drawing by uncounting its closing -1. For 0 1 2 -1 with
// indexCount_ 4 the count becomes 3, three indices are found and faceStartIndex_ is 0; the -1
// stays in the list as the provisional one. Refused while another face is open, or when the last
// counted entry is not a -1.
bool PickableSurfaceKit::reopenLastFace()
{
    SoIndexedFaceSet* faces = faceSet(FALSE);
    SoCoordinate3* points = coordinates(FALSE);
    if (!faces || !points || !startNewFace_ || indexCount_ <= 0 || indexCount_ > faces->coordIndex.getNum() ||
        faces->coordIndex[indexCount_ - 1] != -1)
        return false;
    --indexCount_;
    const int written = writtenIndicesOfOpenFace();
    if (written < 3) {
        // Not a face (a stray -1): the list stays as it was.
        ++indexCount_;
        return false;
    }
    faceStartIndex_ = indexCount_ - written;
    startNewFace_ = false;
    pendingIndices_.clear();
    releasedAfterVertex_ = false;
    vertexJustAdded_ = false;
    // The face's vertices marked as while it was drawn, its first in magenta.
    createVertexMarkers();
    for (int i = faceStartIndex_; i < indexCount_; ++i) {
        const int vertex = faces->coordIndex[i];
        // Every index gets a marker, so the markers match the face and deleteWhileDrawing can take
        // both off in step; an index without a valid point leaves its marker at the origin.
        addMarkerPoint();
        if (vertex >= 0 && vertex < points->point.getNum())
            updateMarkerPoint(objectPointToKit(points->point[vertex]));
    }
    return true;
}

bool PickableSurfaceKit::reverseFaceNormal()
{
    if (editMode_ != FacePicking)
        return false;
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    const int start = findFaceStart(shape, pickedFace_);
    if (start < 0)
        return false;
    SoMFInt32& index = static_cast<SoIndexedFaceSet*>(shape)->coordIndex;
    int end = start;
    // end stops at the closing -1, which keeps its place; only the indices before it are turned
    // round, so 4 5 6 -1 becomes 6 5 4 -1 and the other faces do not shift.
    while (end < index.getNum() && index[end] >= 0)
        ++end;
    std::vector<int32_t> face(index.getValues(start), index.getValues(start) + (end - start));
    std::reverse(face.begin(), face.end());
    if (!face.empty())
        index.setValues(start, static_cast<int>(face.size()), face.data());
    // The arrow turned over: the cone about the other way, the cone and the line's far end on the
    // other side of the face.
    if (arrowConeTransform_) {
        // Only the arrow's inner parts are mirrored: axis (1, 0, 0) becomes (-1, 0, 0) and the
        // cone's place (0, 0, 2) becomes (0, 0, -2), while the rotation onto the picked normal is
        // left alone. A second call turns it all back.
        SbVec3f axis;
        float angle = 0;
        arrowConeTransform_->rotation.getValue(axis, angle);
        axis[0] = -axis[0];
        arrowConeTransform_->rotation.setValue(axis, angle);
        SbVec3f at = arrowConeTransform_->translation.getValue();
        at[2] = -at[2];
        arrowConeTransform_->translation.setValue(at);
    }
    if (arrowLineCoords_ && arrowLineCoords_->point.getNum() > 0) {
        SbVec3f end0 = arrowLineCoords_->point[0];
        end0[2] = -end0[2];
        arrowLineCoords_->point.set1Value(0, end0);
    }
    return true;
}

// Goes only as far as this kit, through the object's placement; transforms above the kit are left
// out. The viewport size has no effect on a plain transform, so a fixed one will do.
SbVec3f PickableSurfaceKit::objectPointToKit(const SbVec3f& object)
{
    SoTransform* transform = objectTransform(FALSE);
    if (!transform)
        return object;
    SoGetMatrixAction matrix(SbViewportRegion(100, 100));
    matrix.apply(transform);
    SbVec3f placed;
    matrix.getMatrix().multVecMatrix(object, placed);
    return placed;
}

// Closes the open face if it can and otherwise discards it. For example, 0 1 2 -1 3 4 -1 with
// indexCount_ 6 has two open indices: the three entries from position 4 go and the count becomes
// 4. The points themselves stay in the coordinate node, and vertexCount_ is unchanged.
void PickableSurfaceKit::finishOpenFace()
{
    if (!startNewFace_ && !writeFaceEnd()) {
        // Too short to be a face: its written indices (and the -1 after them) go.
        if (SoIndexedFaceSet* faces = faceSet(FALSE)) {
            const int written = writtenIndicesOfOpenFace();
            if (written > 0) {
                const int start = indexCount_ - written;
                const int count = std::min(written + 1, faces->coordIndex.getNum() - start);
                faces->coordIndex.deleteValues(start, count);
                indexCount_ = start;
            }
        }
    }
    pendingIndices_.clear();
    startNewFace_ = true;
    clearMarkers();
}

void PickableSurfaceKit::removeVertexManips()
{
    setManipulatorMode(kPickAndDrag);
    if (drawingFaces_)
        finishOpenFace();
    drawingFaces_ = false;
    clearMarkers();
    // Needed besides the call below, which returns early, with the callbacks still in place, when
    // no vertex manipulator is attached.
    removePickCallbacks();
    removeCoordinateManip(sceneRoot_);
}

// Works from a position instead of a mouse event. Outside drawing it moves the given vertex. While
// drawing, releasedAfterVertex_ chooses: false adds a new vertex to the open face, starting one if
// needed; true moves the given vertex and the newest marker and clears the flag, so the next call
// adds again. A negative vertex moves no point.
void PickableSurfaceKit::addOrMoveVertex(const SbVec3f& world, int vertex)
{
    SoCoordinate3* points = coordinates(FALSE);
    if (!points)
        return;
    const SbVec3f object = worldToObjectPoint(world);
    if (!drawingFaces_) {
        if (vertex >= 0)
            points->point.set1Value(vertex, object);
        return;
    }
    if (startNewFace_) {
        faceStartIndex_ = indexCount_;
        startNewFace_ = false;
        releasedAfterVertex_ = false;
        createVertexMarkers();
    }
    if (!releasedAfterVertex_) {
        addMarkerPoint();
        appendFaceIndex(vertexCount_);
        points->point.set1Value(vertexCount_, object);
        if (toolController()) {
            toolController()->attachPointSensor(&points->point, vertexCount_);
            toolController()->showPickPosition(world, object);
        }
        updateMarkerPoint(world);
        ++vertexCount_;
        vertexJustAdded_ = true;
        return;
    }
    if (vertex >= 0)
        points->point.set1Value(vertex, object);
    updateMarkerPoint(world);
    releasedAfterVertex_ = false;
}

// --- Mouse -------------------------------------------------------------------------------------

void PickableSurfaceKit::installPickCallbacks(SoNode* sceneRoot)
{
    sceneRoot_ = sceneRoot;
    SoNode* part = getAnyPart("poPickCB", FALSE);
    if (!part) {
        part = new SoEventCallback;
        setAnyPart("poPickCB", part);
    }
    auto* node = static_cast<SoEventCallback*>(part);
    // Registered once; again on the new node when the part was replaced meanwhile.
    if (callbackNode_ == node)
        return;
    removePickCallbacks();
    callbackNode_ = node;
    // The kit holds its own reference, so the callbacks can still be taken off this node after the
    // part has been replaced by another.
    callbackNode_->ref();
    callbackNode_->addEventCallback(SoMouseButtonEvent::getClassTypeId(), pickEventCB, this);
    callbackNode_->addEventCallback(SoLocation2Event::getClassTypeId(), pickEventCB, this);
}

void PickableSurfaceKit::removePickCallbacks()
{
    // A second call does nothing. The poPickCB part itself is left in place; only the registration
    // and the kit's own reference go.
    if (!callbackNode_)
        return;
    callbackNode_->removeEventCallback(SoMouseButtonEvent::getClassTypeId(), pickEventCB, this);
    callbackNode_->removeEventCallback(SoLocation2Event::getClassTypeId(), pickEventCB, this);
    callbackNode_->unref();
    callbackNode_ = nullptr;
}

void PickableSurfaceKit::pickEventCB(void* data, SoEventCallback* node)
{
    auto* kit = static_cast<PickableSurfaceKit*>(data);
    const SoEvent* event = node ? node->getEvent() : nullptr;
    if (!kit || !event)
        return;
    if (SO_MOUSE_PRESS_EVENT(event, BUTTON1)) {
        kit->buttonDown_ = true;
        kit->onButtonPress(node);
    } else if (SO_MOUSE_RELEASE_EVENT(event, BUTTON1)) {
        kit->buttonDown_ = false;
        kit->onButtonRelease(node);
    } else if (event->isOfType(SoLocation2Event::getClassTypeId())) {
        kit->onMouseMotion(node);
    }
}

void PickableSurfaceKit::onButtonPress(SoEventCallback* node)
{
    const SbVec2s mouse = node->getEvent()->getPosition();
    if (drawingFaces_) {
        setDragging(true);
        if (startNewFace_) {
            // The marker must exist before the vertex is added: addVertexAtMouse moves the newest
            // marker to the new point, or removes it when the mouse gives none.
            createVertexMarkers();
            addMarkerPoint();
            addVertexAtMouse(mouse);
            releasedAfterVertex_ = false;
        } else {
            SbVec2s first;
            // A press within 9 pixels of the first vertex, in both directions, means closing: with
            // that vertex at (200, 100), a press at (209, 95) closes and one at (210, 100) adds a
            // vertex. With fewer than three vertices a press that near adds nothing.
            const bool onFirst = projectToScreen(objectPointToKit(getFaceStartPoint()), first) &&
                                 std::abs(mouse[0] - first[0]) <= 9 && std::abs(mouse[1] - first[1]) <= 9;
            if (onFirst) {
                if (canCloseFace()) {
                    closeFace();
                    vertexJustAdded_ = false;
                    setDragging(false);
                }
            } else {
                addMarkerPoint();
                addVertexAtMouse(mouse);
            }
        }
        node->setHandled();
    }
    if (editMode_ == VertexEditing) {
        // This comes before the pick and needs the manipulator, so the press that first attaches
        // one sets no lock.
        lockAxisFromCamera();
        if (!drawingFaces_ && handleVertexPick(node->getAction()->getPickedPoint()))
            node->setHandled();
        setDragging(false);
    } else if (editMode_ == FacePicking && !drawingFaces_) {
        pickFace(node);
        // A face of this surface picked: the click goes no further (a selection would leave the
        // face mode).
        if (pickedFace_ >= 0)
            node->setHandled();
    }
}

void PickableSurfaceKit::onMouseMotion(SoEventCallback* node)
{
    if (!buttonDown_)
        return;
    kitHost().setStatusText("pSurf:mmotion");
    if (drawingFaces_)
        moveVertexToMouse(node->getEvent()->getPosition());
}

void PickableSurfaceKit::onButtonRelease(SoEventCallback* node)
{
    if (drawingFaces_) {
        setDragging(false);
        node->setHandled();
        releasedAfterVertex_ = true;
    } else if (editMode_ == VertexEditing && vertexManip_) {
        // Lifts the lock that lockAxisFromCamera may have set at the press.
        vertexManip_->lockedAxis = -1;
    }
    if (toolController())
        toolController()->updateSurfaceDialog();
}

void PickableSurfaceKit::lockAxisFromCamera()
{
    EditorView* view = getRenderArea();
    SoCamera* camera = view ? view->camera() : nullptr;
    if (!camera || !vertexManip_)
        return;
    SbVec3f axis;
    float angle = 0;
    camera->orientation.getValue().getValue(axis, angle);
    // Only the direction of the camera's rotation axis is compared, not the angle: a camera turned
    // about y gives 0, about z gives 1 and about x gives 2. For any other axis the lock is left as
    // it was.
    if (nearAxis(axis, 0, 1, 0) || nearAxis(axis, 0, -1, 0))
        vertexManip_->lockedAxis = 0;
    else if (nearAxis(axis, 0, 0, 1) || nearAxis(axis, 0, 0, -1))
        vertexManip_->lockedAxis = 1;
    else if (nearAxis(axis, 1, 0, 0) || nearAxis(axis, -1, 0, 0))
        vertexManip_->lockedAxis = 2;
}

void PickableSurfaceKit::pickFace(SoEventCallback* node)
{
    SoHandleEventAction* action = node->getAction();
    if (!action || !action->getNodeAppliedTo())
        return;
    // A fresh pick over the scene the event was sent to, with a radius of one pixel. It takes the
    // nearest hit on any object; getPickedFace then decides whether that is a face of this
    // surface. With no hit, the earlier arrow and picked face stay.
    SoRayPickAction pick(action->getViewportRegion());
    pick.setPoint(action->getEvent()->getPosition());
    pick.setRadius(1.0f);
    pick.apply(action->getNodeAppliedTo());
    if (const SoPickedPoint* picked = pick.getPickedPoint())
        placeDirectionArrow(picked);
}

// --- Drawing -----------------------------------------------------------------------------------

void PickableSurfaceKit::addVertexAtMouse(const SbVec2s& mouse)
{
    vertexJustAdded_ = false;
    SoCoordinate3* points = coordinates(FALSE);
    if (!points)
        return;
    if (!faceSet(FALSE)) {
        kitHost().diagnostic("could not get shape node\n");
        return;
    }
    SbVec3f world;
    if (!worldPointUnderMouse(getRenderArea(), mouse, world)) {
        // No point under the mouse: the marker added for it goes again.
        removeLastMarkerPoint();
        return;
    }
    // The editor is known to exist here: worldPointUnderMouse fails without one.
    editor()->setLastPoint(world);
    const SbVec3f object = worldToObjectPoint(world);
    if (toolController())
        toolController()->showPickPosition(world, object);
    updateMarkerPoint(world);
    // The point is written before its index, so the face set does not name a point that is not
    // there yet. vertexCount_ is the new point's number until it is raised below.
    points->point.set1Value(vertexCount_, object);
    if (startNewFace_) {
        faceStartIndex_ = indexCount_;
        startNewFace_ = false;
    }
    appendFaceIndex(vertexCount_);
    if (toolController())
        toolController()->attachPointSensor(&points->point, vertexCount_);
    ++vertexCount_;
    vertexJustAdded_ = true;
}

void PickableSurfaceKit::moveVertexToMouse(const SbVec2s& mouse)
{
    SoCoordinate3* points = coordinates(FALSE);
    if (!points)
        return;
    if (!faceSet(FALSE)) {
        kitHost().diagnostic("could not get shape node\n");
        return;
    }
    const int vertex = vertexJustAdded_ ? vertexCount_ - 1 : vertexCount_;
    SbVec3f world;
    if (vertex < 0 || !worldPointUnderMouse(getRenderArea(), mouse, world))
        return;
    updateMarkerPoint(world);
    const SbVec3f object = worldToObjectPoint(world);
    if (toolController())
        toolController()->showPickPosition(world, object);
    points->point.set1Value(vertex, object);
    if (toolController())
        toolController()->attachPointSensor(&points->point, vertex);
}

// Keeps the first two vertices of a new face out of coordIndex. After 0 1 2 -1 with indexCount_ 4,
// vertices 3 and 4 only wait; 5 brings all three in, giving 0 1 2 -1 3 4 5 -1 and indexCount_ 7.
// Vertex 6 then overwrites the -1 at position 7, and a new one is put at 8.
void PickableSurfaceKit::appendFaceIndex(int vertex)
{
    SoIndexedFaceSet* faces = faceSet(FALSE);
    if (!faces)
        return;
    const int written = writtenIndicesOfOpenFace();
    const int pending = static_cast<int>(pendingIndices_.size());
    if (written + pending <= 1) {
        pendingIndices_.push_back(vertex);
        return;
    }
    if (written + pending == 2) {
        // The face's third vertex: the held-back indices enter with it.
        for (int held : pendingIndices_)
            faces->coordIndex.set1Value(indexCount_++, held);
        pendingIndices_.clear();
    }
    faces->coordIndex.set1Value(indexCount_++, vertex);
    // Written but not counted, so the face is ended at every step and the next vertex overwrites
    // the mark.
    faces->coordIndex.set1Value(indexCount_, -1);
}

SbVec3f PickableSurfaceKit::getFaceStartPoint()
{
    SoCoordinate3* points = coordinates(FALSE);
    SoIndexedFaceSet* faces = faceSet(FALSE);
    if (faceStartIndex_ == -1 || !points)
        return SbVec3f(0, 0, 0);
    if (!faces) {
        kitHost().diagnostic("could not get shape node\n");
        return SbVec3f(0, 0, 0);
    }
    int vertex = -1;
    // Once three vertices are in, the start is read from the list; before that no index stands at
    // faceStartIndex_ and the first waiting one is used. (0, 0, 0) is returned if neither gives a
    // valid point.
    if (faceStartIndex_ < faces->coordIndex.getNum() && faces->coordIndex[faceStartIndex_] >= 0)
        vertex = faces->coordIndex[faceStartIndex_];
    else if (!pendingIndices_.empty())
        vertex = pendingIndices_.front();
    return vertex >= 0 && vertex < points->point.getNum() ? points->point[vertex] : SbVec3f(0, 0, 0);
}

// --- Vertex markers ----------------------------------------------------------------------------

void PickableSurfaceKit::createVertexMarkers()
{
    clearMarkers();
    markerSep_ = new SoSeparator;
    // The kit's own reference keeps the markers alive whatever happens to the part; the colour,
    // coordinate and point-set pointers are borrowed from this separator.
    markerSep_->ref();
    auto* style = new SoDrawStyle;
    style->pointSize = 10;
    auto* lightModel = new SoLightModel;
    lightModel->model = SoLightModel::BASE_COLOR;
    auto* binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_VERTEX;
    markerColors_ = new SoBaseColor;
    markerColors_->rgb.set1Value(0, SbColor(1, 0, 1));
    markerColors_->rgb.set1Value(1, SbColor(1, 0, 0));
    markerCoords_ = new SoCoordinate3;
    markerPointSet_ = new SoPointSet;
    markerPointSet_->startIndex = 0;
    // Zero points, as SoPointSet's default of -1 would draw the coordinate node's default point
    // too. The number drawn is kept at markerIndex_ + 1.
    markerPointSet_->numPoints = 0;
    markerSep_->addChild(style);
    markerSep_->addChild(lightModel);
    markerSep_->addChild(binding);
    markerSep_->addChild(markerColors_);
    markerSep_->addChild(markerCoords_);
    markerSep_->addChild(markerPointSet_);
    setAnyPart("poManipSep", markerSep_);
    markerIndex_ = -1;
}

void PickableSurfaceKit::clearMarkers()
{
    setAnyPart("poManipSep", nullptr);
    if (markerSep_)
        markerSep_->unref();
    markerSep_ = nullptr;
    markerCoords_ = nullptr;
    markerPointSet_ = nullptr;
    markerColors_ = nullptr;
}

void PickableSurfaceKit::addMarkerPoint()
{
    if (!markerSep_)
        return;
    ++markerIndex_;
    markerPointSet_->numPoints = markerIndex_ + 1;
    markerCoords_->point.set1Value(markerIndex_, SbVec3f(0, 0, 0));
    markerColors_->rgb.set1Value(markerIndex_, markerIndex_ == 0 ? SbColor(1, 0, 1) : SbColor(1, 0, 0));
}

void PickableSurfaceKit::removeLastMarkerPoint()
{
    if (!markerSep_ || markerIndex_ < 0)
        return;
    --markerIndex_;
    // Only the number drawn shrinks; the old coordinate and colour remain and are overwritten by
    // the next marker.
    markerPointSet_->numPoints = markerIndex_ + 1;
}

void PickableSurfaceKit::updateMarkerPoint(const SbVec3f& world)
{
    if (markerSep_ && getAnyPart("poManipSep", FALSE) == markerSep_ && markerIndex_ >= 0)
        markerCoords_->point.set1Value(markerIndex_, world);
}

// --- Vertex and face picking -------------------------------------------------------------------

int PickableSurfaceKit::findNearestFaceVertex(const SoPickedPoint* picked, SoNode* shape, SoCoordinate3* coords)
{
    if (!picked || !shape || !coords || !picked->getPath()->containsNode(shape))
        return -1;
    const SoDetail* detail = detailFor(picked, shape);
    if (!detail)
        return -1;
    if (detail->isOfType(SoNodeKitDetail::getClassTypeId())) {
        kitHost().diagnostic("detail is a nodekit\n");
        return -1;
    }
    if (!detail->isOfType(SoFaceDetail::getClassTypeId()))
        return -1;
    const auto* face = static_cast<const SoFaceDetail*>(detail);
    // Taken in the shape's own space, the one the stored points are in, so the distances need no
    // placement.
    const SbVec3f clicked = picked->getObjectPoint(shape);
    float best = FLT_MAX;
    int nearest = -1;
    for (int i = 0; i < face->getNumPoints(); ++i) {
        const int index = face->getPoint(i)->getCoordinateIndex();
        if (index < 0 || index >= coords->point.getNum())
            continue;
        const float distance = (coords->point[index] - clicked).length();
        if (distance < best) {
            best = distance;
            nearest = index;
            pickedFace_ = face->getFaceIndex();
            pickedFaceVertexCount_ = face->getNumPoints();
        }
    }
    return nearest;
}

bool PickableSurfaceKit::handleVertexPick(const SoPickedPoint* picked)
{
    SoCoordinate3* coords = coordinates(FALSE);
    if (!getAnyPart("poObject", FALSE) || !coords)
        return false;
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    if (!shape) {
        kitHost().diagnostic("could not get shape node\n");
        return false;
    }
    if (!picked)
        return false;
    const int vertex = findNearestFaceVertex(picked, shape, coords);
    if (vertex < 0)
        return false;
    // The manipulator is put in once, at the first click on a vertex; later clicks only change the
    // vertex it edits.
    if (!vertexManip_) {
        auto* manip = new Coordinate3Manip;
        manip->ref();
        // Kept to go back in place when editing ends.
        coords->ref();
        // The path from this kit: the manipulator takes the part's place whatever lies above.
        SoPath* path = pathToNode(this, coords);
        if (!path || !manip->replaceNode(path)) {
            if (path)
                path->unref();
            manip->unref();
            coords->unref();
            return false;
        }
        path->unref();
        vertexManip_ = manip;
        plainCoordinate_ = coords;
    }
    editVertex(vertex);
    return true;
}

void PickableSurfaceKit::editVertex(int vertex)
{
    vertexManip_->setEditIndex(vertex);
    if (vertex < 0 || vertex >= vertexManip_->point.getNum())
        return;
    const SbVec3f object = vertexManip_->point[vertex];
    const SbVec3f world = objectPointToKit(object);
    if (toolController()) {
        toolController()->showPickPosition(world, object);
        toolController()->showPosition(world);
        toolController()->attachPointSensor(&vertexManip_->point, vertex);
    }
}

void PickableSurfaceKit::removeCoordinateManip(SoNode*)
{
    // Does nothing unless the part still holds the manipulator. Otherwise the plain coordinate
    // node goes back in, both references are released and the mouse callbacks come off, so a
    // caller that wants further clicks must install them again, as deleteEditedVertex does.
    if (!vertexManip_ || getAnyPart("poObject.coordinate3", FALSE) != vertexManip_)
        return;
    removePickCallbacks();
    SoPath* path = pathToNode(this, vertexManip_);
    if (path) {
        vertexManip_->replaceManip(path, plainCoordinate_);
        path->unref();
    }
    vertexManip_->unref();
    vertexManip_ = nullptr;
    if (plainCoordinate_)
        plainCoordinate_->unref();
    plainCoordinate_ = nullptr;
}

void PickableSurfaceKit::placeDirectionArrow(const SoPickedPoint* picked)
{
    SoSeparator* root = arrowRoot();
    if (!root || !picked)
        return;
    // Child 0 is the object's transform; it is put in afresh each time, so the arrow uses the
    // current one even if the object was replaced since the arrow was built.
    if (root->getNumChildren() > 0)
        root->removeChild(0);
    SoTransform* placement = objectTransform(FALSE);
    root->insertChild(placement ? static_cast<SoNode*>(placement) : new SoTransform, 0);
    if (!arrowRotation_) {
        arrowRotation_ = new SoRotation;
        // The insert positions depend on each other: the rotation goes in at 1, the translation
        // then at 1 before it, the scale at 3. The order becomes placement, translation, rotation,
        // scale, arrow, so the arrow is scaled about its foot, then turned, moved to the click and
        // placed with the surface.
        root->insertChild(arrowRotation_, 1);
    }
    // The cone's +y turned onto +z, at the end of a line two units long.
    if (arrowConeTransform_) {
        // Set at every pick, because reverseFaceNormal may have turned the cone and line over for
        // the face before.
        arrowConeTransform_->rotation.setValue(SbVec3f(1, 0, 0), 1.57f);
        arrowConeTransform_->translation.setValue(0, 0, 2);
    }
    if (arrowLineCoords_)
        arrowLineCoords_->point.set1Value(0, SbVec3f(0, 0, 2));
    if (!arrowTranslation_) {
        arrowTranslation_ = new SoTranslation;
        root->insertChild(arrowTranslation_, 1);
    }
    // Point and normal are in the picked shape's own coordinates; the placement at child 0 brings
    // them to where the surface lies. The rotation takes the arrow's +z onto the normal.
    arrowTranslation_->translation = picked->getObjectPoint();
    arrowRotation_->rotation = SbRotation(SbVec3f(0, 0, 1), picked->getObjectNormal());
    setAnyPart("poArrowSep", root);
    pickedFace_ = getPickedFace(picked, pickedFaceVertexCount_);
    // The arrow two units long would be lost on a face of some yards: it grows to a quarter of
    // the face's size.
    if (!arrowScale_) {
        arrowScale_ = new SoScale;
        root->insertChild(arrowScale_, 3);
    }
    // A face 40 across gives 40 / 8 = 5, an arrow of 10 units; below 8, or with size 0 for no
    // face, the factor stays 1.
    const float grown = std::max(1.0f, pickedFaceSize() / 8.0f);
    arrowScale_->scaleFactor.setValue(grown, grown, grown);
}

// Size means the diagonal of the box around the face's points, in object coordinates: a flat 3 by
// 4 rectangle gives 5.
float PickableSurfaceKit::pickedFaceSize()
{
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    SoCoordinate3* points = coordinates(FALSE);
    const int start = findFaceStart(shape, pickedFace_);
    if (start < 0 || !points)
        return 0;
    const SoMFInt32& index = static_cast<SoIndexedFaceSet*>(shape)->coordIndex;
    SbBox3f box;
    for (int i = start; i < index.getNum() && index[i] >= 0; ++i)
        if (index[i] < points->point.getNum())
            box.extendBy(points->point[index[i]]);
    return box.isEmpty() ? 0.0f : (box.getMax() - box.getMin()).length();
}

// Gives the face's number as counted by the face set, which findFaceStart turns into a position in
// coordIndex, and -1 when the pick is on something else or carries no face detail.
int PickableSurfaceKit::getPickedFace(const SoPickedPoint* picked, int& vertexCount)
{
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    if (!picked || !shape || !picked->getPath()->containsNode(shape)) {
        vertexCount = 0;
        return -1;
    }
    const SoDetail* detail = detailFor(picked, shape);
    if (!detail)
        return -1;
    if (!detail->isOfType(SoFaceDetail::getClassTypeId())) {
        kitHost().diagnostic("Serious Problem: cannot calculate num verts in face\n");
        vertexCount = 0;
        return -1;
    }
    const auto* face = static_cast<const SoFaceDetail*>(detail);
    vertexCount = face->getNumPoints();
    return face->getFaceIndex();
}

// Face number k starts just after the k-th -1. In 0 1 2 -1 3 4 5 -1, face 1 starts at 4; face 2
// gives -1, as nothing follows the second end mark. Face 0 starts at 0 unless the list is empty.
// Callers may cast the shape once the result is not negative, since its type is checked here.
int PickableSurfaceKit::findFaceStart(SoNode* shape, int face)
{
    if (face < 0 || !shape || !shape->isOfType(SoIndexedFaceSet::getClassTypeId()))
        return -1;
    const SoMFInt32& index = static_cast<SoIndexedFaceSet*>(shape)->coordIndex;
    if (face == 0)
        return index.getNum() > 0 ? 0 : -1;
    int ends = 0;
    for (int i = 0; i < index.getNum(); ++i)
        if (index[i] == -1 && ++ends == face)
            return i + 1 < index.getNum() ? i + 1 : -1;
    return -1;
}

// --- Delete ------------------------------------------------------------------------------------

int PickableSurfaceKit::deleteCommand()
{
    // While drawing, the delete key takes back drawn vertices, whatever mode number is recorded;
    // it never passes on (the editor would delete the whole surface).
    if (drawingFaces_)
        return deleteWhileDrawing();
    switch (editMode_) {
    case EditOff:
        return PassOn;
    case FacePicking:
        return deletePickedFace();
    case VertexEditing:
        return deleteEditedVertex();
    default:
        return Handled;
    }
}

int PickableSurfaceKit::deletePickedFace()
{
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    const int start = findFaceStart(shape, pickedFace_);
    if (start < 0)
        return Handled;
    SoMFInt32& index = static_cast<SoIndexedFaceSet*>(shape)->coordIndex;
    const int n = pickedFaceVertexCount_;
    // The face with the -1 that ends it, or (after the first face) with the -1 before it.
    const int first = start == 0 ? 0 : start - 1;
    // For 0 1 2 -1 3 4 5 -1 and face 1, start is 4, first is 3 and count is 4: the -1 before the
    // face and its three indices go, and its own -1 now ends face 0. The limit matters when face 0
    // stands alone without an end mark.
    const int count = std::max(0, std::min(n + 1, index.getNum() - first));
    index.deleteValues(first, count);
    indexCount_ = std::max(0, indexCount_ - count);
    if (!hasFaces())
        return PassOn;
    setAnyPart("poArrowSep", nullptr);
    pickedFace_ = -1;
    return Handled;
}

int PickableSurfaceKit::deleteWhileDrawing()
{
    SoCoordinate3* points = coordinates(FALSE);
    SoIndexedFaceSet* faces = faceSet(FALSE);
    if (!points || !faces || startNewFace_)
        return Handled;
    // The face's first vertices wait as pending indices: the last of them was drawn last.
    if (!pendingIndices_.empty()) {
        pendingIndices_.pop_back();
        removeLastMarkerPoint();
        // Earlier deletes may have cut the face back to one written index; it then stays open even
        // though nothing is waiting any more.
        if (pendingIndices_.empty() && writtenIndicesOfOpenFace() == 0) {
            startNewFace_ = true;
            clearMarkers();
        }
        return Handled;
    }
    const int written = writtenIndicesOfOpenFace();
    if (written == 0 || indexCount_ == 0) {
        startNewFace_ = true;
        clearMarkers();
        return Handled;
    }
    SoMFInt32& index = faces->coordIndex;
    const int last = indexCount_ - 1;
    removeLastMarkerPoint();
    // The last index goes and the provisional -1 moves down into its place: 0 1 2 3 -1 with
    // indexCount_ 4 becomes 0 1 2 -1 with 3. The point stays in the coordinate node and
    // vertexCount_ is not lowered, so later vertices get new numbers.
    index.deleteValues(last, 1);
    --indexCount_;
    if (written == 1) {
        // The open face is empty again: the -1 after it goes too.
        if (indexCount_ < index.getNum() && index[indexCount_] == -1)
            index.deleteValues(indexCount_, 1);
        startNewFace_ = true;
        clearMarkers();
        return Handled;
    }
    // At least one index of the face remains, so last - 1 holds the vertex drawn before; the
    // controller's display goes back to it.
    const int vertex = index[last - 1];
    if (toolController() && vertex >= 0 && vertex < points->point.getNum()) {
        toolController()->showPosition(objectPointToKit(points->point[vertex]));
        toolController()->attachPointSensor(&points->point, vertex);
    }
    return Handled;
}

int PickableSurfaceKit::deleteEditedVertex()
{
    if (!vertexManip_)
        return Handled;
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    const int start = findFaceStart(shape, pickedFace_);
    // A face that cannot be found: nothing is deleted (the surface stays).
    if (start < 0)
        return Handled;
    SoMFInt32& index = static_cast<SoIndexedFaceSet*>(shape)->coordIndex;
    // Read now, because removeCoordinateManip below clears vertexManip_.
    const int vertex = vertexManip_->editIndex.getValue();
    if (pickedFaceVertexCount_ == 3) {
        removeCoordinateManip(sceneRoot_);
        // A triangle less one corner is no face, so its three indices and the end mark go
        // together; without an end mark the limit makes it three.
        const int count = std::min(4, index.getNum() - start);
        index.deleteValues(start, count);
        pointCommand(EditOff);
        indexCount_ = std::max(0, indexCount_ - count);
        return hasFaces() ? Handled : PassOn;
    }
    int found = -1;
    for (int i = start; i < start + pickedFaceVertexCount_ && i < index.getNum(); ++i)
        if (index[i] == vertex)
            found = i;
    if (found < 0)
        return Handled;
    // Only the index goes. The point stays in the list, since other faces may use it and removing
    // it would shift the numbers of those after it.
    index.deleteValues(found, 1);
    // Kept in step, so that a face of four corners cut to three is removed whole by the next
    // delete.
    --pickedFaceVertexCount_;
    indexCount_ = std::max(0, indexCount_ - 1);
    // Editing moves to the corner before the deleted one. If the deleted corner was the face's
    // first, the manipulator goes, and the callbacks that go with it are installed again so that
    // the next click can pick a vertex.
    if (found > 0 && index[found - 1] != -1) {
        editVertex(index[found - 1]);
    } else {
        SoNode* root = sceneRoot_;
        removeCoordinateManip(root);
        installPickCallbacks(root);
    }
    return Handled;
}
