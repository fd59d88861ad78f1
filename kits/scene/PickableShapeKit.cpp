// CLASS PickableShapeKit
// -->"this"
// -->   "poMainSwitch"        (0 shows the object, -1 hides it)
// -->      "poMainSep"
// -->         "poPickCB"      (null by default; mouse dragging)
// -->         "poLabel"       (null by default; the overlay's name)
// -->         "poPickSwitch"  (null by default; 1 pickable, 0 not)
// -->            "poUnPickStyle"
// -->            "poPickStyle"   (null by default)
// -->         "poTexCoord"
// -->         "poTexFunc"     (any texture-coordinate function; null by default)
// -->         "poTexBinding"
// -->         "poManipSep"    (null by default; light dragger or light marker)
// -->         "poObject"      (SoShapeKit)
//
// Every part is public. The light subclass adds "poLight" (an SoLightKit) after "poMainSwitch".
#include "kits/scene/PickableShapeKit.h"

#include "foundation/Resources.h"
#include "foundation/Rotation.h"
#include "foundation/SceneReadScope.h"
#include "kits/display/DraggerSets.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/runtime/KitHost.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDirectionalLightDragger.h>
#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/draggers/SoPointLightDragger.h>
#include <Inventor/draggers/SoSpotLightDragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLDragSensor.h>
#include <Inventor/VRMLnodes/SoVRMLTouchSensor.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoCenterballManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/manips/SoClipPlaneManip.h>
#include <Inventor/manips/SoDirectionalLightManip.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/manips/SoSpotLightManip.h>
#include <Inventor/misc/SoNotification.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/manips/SoHandleBoxManip.h>
#include <Inventor/manips/SoJackManip.h>
#include <Inventor/manips/SoTabBoxManip.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformBoxManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>
#include <Inventor/nodes/SoTextureCoordinateFunction.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <cstring>
#include <vector>

SO_KIT_SOURCE(PickableShapeKit);

namespace {

// The kits made during the read of a scene whose shape kits are still held back (kits/scene is
// used on the GUI thread only).
std::vector<PickableShapeKit*>& heldBackKits()
{
    static std::vector<PickableShapeKit*> kits;
    return kits;
}

// Shared by every kit: one drag runs at a time.
SbVec3f dragStartTranslation(0, 0, 0);
// The editor view in which the last mouse move was seen.
EditorView* lastSeenView = nullptr;

// A separator holding one plate of the light dragger's plane handles.
SoSeparator* plate(float width, float height, float depth)
{
    auto* holder = new SoSeparator;
    auto* cube = new SoCube;
    cube->width = width;
    cube->height = height;
    cube->depth = depth;
    holder->addChild(cube);
    return holder;
}

// The light dragger's translator: no line handles (an empty separator each: the scene graph
// refuses one node twice under the same switch), plates 40 wide in each plane.
void shapeLightTranslator(SoDragger* dragger)
{
    for (const char* axis : {"x", "y", "z"}) {
        for (const char* look : {"translator", "translatorActive"}) {
            const SbString part = SbString("translator.") + axis + "Translator." + look;
            dragger->setPart(part.getString(), new SoSeparator);
        }
    }
    struct {
        const char* plane;
        float w, h, d;
    } plates[] = {{"xy", 40, 40, 1}, {"xz", 40, 1, 40}, {"yz", 1, 40, 40}};
    for (const auto& p : plates)
        for (const char* look : {"translator", "translatorActive"}) {
            const SbString part = SbString("translator.") + p.plane + "Translator." + look;
            dragger->setPart(part.getString(), plate(p.w, p.h, p.d));
        }
}

// Two fields kept equal whichever is changed.
void connectBothWays(SoField& a, SoField& b)
{
    a.connectFrom(&b);
    b.connectFrom(&a);
}

} // namespace

const char* const PickableShapeKit::kSurfaceValueFields[MaterialProperties::kValueCount] = {
    "poForceConst", "poForceLinear", "poForceQuad", "poForceCubic", "poRateDamping", "poFriction",
    "poForceUnload", "poBekkerConst", "poKphi", "poKc", "poPcntMoisture", "poPcntClay"};

void PickableShapeKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableShapeKit, SoBaseKit, "BaseKit");
    addSceneReadEndHook(&PickableShapeKit::makeHeldBackObjects);
}

// Coin's kit macros register the class's catalogue entries, fields and enum values at every
// construction, and find them registered after the first; an environment's scene makes thousands
// of these kits. After the first instance only what each instance needs is done: its part and
// field values and their container.
#define PICKABLE_CATALOG_ENTRY(part, ...)                 \
    do {                                                  \
        if (firstInstance) {                              \
            SO_KIT_ADD_CATALOG_ENTRY(part, __VA_ARGS__);  \
        } else {                                          \
            part.setValue(nullptr);                       \
            part.setContainer(this);                      \
        }                                                 \
    } while (0)
#define PICKABLE_CATALOG_ABSTRACT_ENTRY(part, ...)                 \
    do {                                                           \
        if (firstInstance) {                                       \
            SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(part, __VA_ARGS__);  \
        } else {                                                   \
            part.setValue(nullptr);                                \
            part.setContainer(this);                               \
        }                                                          \
    } while (0)
#define PICKABLE_FIELD(field, value)          \
    do {                                      \
        if (firstInstance) {                  \
            SO_KIT_ADD_FIELD(field, value);   \
        } else {                              \
            field.setValue value;             \
            field.setContainer(this);         \
        }                                     \
    } while (0)
#define PICKABLE_ENUM_VALUE(type, value)              \
    do {                                              \
        if (firstInstance)                            \
            SO_KIT_DEFINE_ENUM_VALUE(type, value);    \
    } while (0)

PickableShapeKit::PickableShapeKit()
{
    SO_KIT_CONSTRUCTOR(PickableShapeKit);
    objectHeldBack_ = SceneReadScope::reading();
    if (objectHeldBack_)
        heldBackKits().push_back(this);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    const bool firstInstance = SO_KIT_IS_FIRST_INSTANCE();
    PICKABLE_CATALOG_ENTRY(poMainSwitch, SoSwitch, FALSE, this, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poMainSep, SoSeparator, FALSE, poMainSwitch, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poPickCB, SoEventCallback, TRUE, poMainSep, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poLabel, SoLabel, TRUE, poMainSep, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poPickSwitch, SoSwitch, TRUE, poMainSep, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poUnPickStyle, SoPickStyle, FALSE, poPickSwitch, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poPickStyle, SoPickStyle, TRUE, poPickSwitch, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poTexCoord, SoTextureCoordinate2, FALSE, poMainSep, "", TRUE);
    // Any texture-coordinate function; the abstract type cannot be made, so the default is a
    // concrete one, and the part stays empty until a function is set.
    PICKABLE_CATALOG_ABSTRACT_ENTRY(poTexFunc, SoTextureCoordinateFunction, SoTextureCoordinateDefault, TRUE,
                                    poMainSep, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poTexBinding, SoTextureCoordinateBinding, FALSE, poMainSep, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poManipSep, SoSeparator, TRUE, poMainSep, "", TRUE);
    PICKABLE_CATALOG_ENTRY(poObject, SoShapeKit, FALSE, poMainSep, "", TRUE);

    MaterialProperties asphalt;
    asphalt.initAsphalt();
    PICKABLE_FIELD(poName, (asphalt.name));
    PICKABLE_FIELD(poForceConst, (asphalt.value[0]));
    PICKABLE_FIELD(poForceLinear, (asphalt.value[1]));
    PICKABLE_FIELD(poForceQuad, (asphalt.value[2]));
    PICKABLE_FIELD(poForceCubic, (asphalt.value[3]));
    PICKABLE_FIELD(poRateDamping, (asphalt.value[4]));
    PICKABLE_FIELD(poFriction, (asphalt.value[5]));
    PICKABLE_FIELD(poForceUnload, (asphalt.value[6]));
    PICKABLE_FIELD(poBekkerConst, (asphalt.value[7]));
    PICKABLE_FIELD(poKphi, (asphalt.value[8]));
    PICKABLE_FIELD(poKc, (asphalt.value[9]));
    PICKABLE_FIELD(poPcntMoisture, (asphalt.value[10]));
    PICKABLE_FIELD(poPcntClay, (0.025f));
    PICKABLE_FIELD(poSurfaceType, (EdTypeRoad));
    PICKABLE_FIELD(poWaterDepth, (0.0f));
    PICKABLE_FIELD(poStaticWater, (1));
    PICKABLE_FIELD(bSignalKit, (0));
    PICKABLE_FIELD(nSignalID, (-1));
    // Registered in this order; the values are those of the surface types.
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeHuman);
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeVehicle);
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeRoad);
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeZone);
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeOther);
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeCurb);
    PICKABLE_ENUM_VALUE(SurfaceType, EdTypeWater);
    SO_KIT_SET_SF_ENUM_TYPE(poSurfaceType, SurfaceType);
    SO_KIT_INIT_INSTANCE();

    setSearchingChildren(TRUE);
    setMainSwitch(0);
    static_cast<SoPickStyle*>(getAnyPart("poUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
    static_cast<SoPickStyle*>(getAnyPart("poPickStyle", TRUE))->style = SoPickStyle::SHAPE;
    static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE))->whichChild = 1;
    if (objectHeldBack_) {
        // What setTextureFunction does with the default function, but for the shape kit's
        // texture transform, which is made with the shape kit.
        setAnyPart("poTexFunc", nullptr);
    } else {
        auto* defaultCoordinates = new SoTextureCoordinateDefault;
        defaultCoordinates->ref();
        setTextureFunction(defaultCoordinates, false);
        defaultCoordinates->unref();
    }
    setLabel(languageText("DefaultOverlayName").c_str());
    surfaceRecord_.initAsphalt();
}

#undef PICKABLE_CATALOG_ENTRY
#undef PICKABLE_CATALOG_ABSTRACT_ENTRY
#undef PICKABLE_FIELD
#undef PICKABLE_ENUM_VALUE

PickableShapeKit::~PickableShapeKit()
{
    forgetHeldBack();
    if (pickCallbackNode_)
        pickCallbackNode_->unref();
}

void PickableShapeKit::createDefaultParts()
{
    const SoNodekitCatalog* catalog = getNodekitCatalog();
    const int object = catalog ? catalog->getPartNumber("poObject") : SO_CATALOG_NAME_NOT_FOUND;
    if (!objectHeldBack_ || object == SO_CATALOG_NAME_NOT_FOUND) {
        SoBaseKit::createDefaultParts();
        return;
    }
    // Every default part but the shape kit, as the base class makes them. A part of another
    // type than its default (a subclass changed the entry) is left to the base class.
    const SbList<SoSFNode*>& parts = getCatalogInstances();
    for (int i = 1; i < parts.getLength(); ++i) {
        if (i == object || catalog->isNullByDefault(i))
            continue;
        SoNode* old = parts[i]->getValue();
        if (old && !old->isOfType(catalog->getDefaultType(i))) {
            forgetHeldBack();
            SoBaseKit::createDefaultParts();
            return;
        }
        if (!old) {
            getAnyPart(catalog->getName(i), TRUE, FALSE, FALSE);
            parts[i]->setDefault(TRUE);
        }
    }
}

SbBool PickableShapeKit::readInstance(SoInput* in, unsigned short flags)
{
    // A shape kit a subclass made since is completed first, as the default part it would have
    // been had the kit made its own; the file's replaces it.
    if (objectHeldBack_ && getAnyPart("poObject", FALSE, FALSE, FALSE))
        makeHeldBackObject();
    const SbBool ok = SoBaseKit::readInstance(in, flags);
    if (objectHeldBack_ && !getAnyPart("poObject", FALSE, FALSE, FALSE))
        makeHeldBackObject();
    forgetHeldBack();
    // A group is written without a shape; its shape kit read made the default cube instead.
    if (ok && isGroup()) {
        auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", FALSE, FALSE, FALSE));
        if (SoField* shape = object ? object->getField("shape") : nullptr; shape && shape->isDefault())
            dropObjectShape();
    }
    return ok;
}

void PickableShapeKit::makeHeldBackObject()
{
    forgetHeldBack();
    // The default shape kit, with the texture transform the constructor gives it.
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE, FALSE, FALSE));
    object->getPart("texture2Transform", TRUE);
    getCatalogInstances()[getNodekitCatalog()->getPartNumber("poObject")]->setDefault(TRUE);
}

void PickableShapeKit::forgetHeldBack()
{
    if (!objectHeldBack_)
        return;
    objectHeldBack_ = false;
    auto& kits = heldBackKits();
    kits.erase(std::remove(kits.begin(), kits.end(), this), kits.end());
}

void PickableShapeKit::makeHeldBackObjects()
{
    // Each one leaves the list.
    while (!heldBackKits().empty())
        heldBackKits().back()->makeHeldBackObject();
}

// --- Kinds and parts ---------------------------------------------------------------------------

bool PickableShapeKit::isGroup()
{
    if (isSignal())
        return false;
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", FALSE));
    return object && object->getNodekitCatalog()->getPartNumber("childList") != SO_CATALOG_NAME_NOT_FOUND &&
           object->getPart("childList", FALSE) != nullptr;
}

bool PickableShapeKit::isLight()
{
    return getNodekitCatalog()->getPartNumber("poLight") != SO_CATALOG_NAME_NOT_FOUND &&
           getAnyPart("poLight", FALSE) != nullptr;
}

SoLight* PickableShapeKit::getLight()
{
    if (isGroup() || isSignal() || !isLight())
        return nullptr;
    SoNode* light = getAnyPart("poLight.light", FALSE);
    return light && light->isOfType(SoLight::getClassTypeId()) ? static_cast<SoLight*>(light) : nullptr;
}

SoShape* PickableShapeKit::getShape()
{
    if (isGroup() || isSignal())
        return nullptr;
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    return shape && shape->isOfType(SoShape::getClassTypeId()) ? static_cast<SoShape*>(shape) : nullptr;
}

SoTransform* PickableShapeKit::getTransform()
{
    if (isLight())
        return static_cast<SoTransform*>(getAnyPart("poLight.transform", TRUE));
    return static_cast<SoTransform*>(getAnyPart("poObject.transform", TRUE));
}

SbVec3f PickableShapeKit::getPosition()
{
    return getTransform()->translation.getValue();
}

void PickableShapeKit::setObject(SoShapeKit* object)
{
    setAnyPart("poObject", object);
    setSearchingChildren(TRUE);
}

void PickableShapeKit::setLightKit(SoLightKit* lightKit)
{
    if (getNodekitCatalog()->getPartNumber("poLight") == SO_CATALOG_NAME_NOT_FOUND)
        return;
    setAnyPart("poLight", lightKit);
    updateLightDragger();
    setSearchingChildren(TRUE);
}

void PickableShapeKit::setLight(SoLight* light)
{
    if (getNodekitCatalog()->getPartNumber("poLight") == SO_CATALOG_NAME_NOT_FOUND)
        return;
    setAnyPart("poLight.light", light);
}

// --- Editing context -------------------------------------------------------------------------

void PickableShapeKit::setEditorContext(ObjectEditor* editor, ObjectAttributesView* attributes,
                                        EditorToolControl* toolController)
{
    editor_ = editor;
    attributes_ = attributes;
    toolController_ = toolController;
    updateSurfaceRecord();
    if (attributes_) {
        attributes_->showFriction(poFriction.getValue());
        attributes_->showWaterDepth(poWaterDepth.getValue());
        attributes_->showStaticWater(poStaticWater.getValue());
    }
}

void PickableShapeKit::setRenderArea(EditorView* view)
{
    renderArea_ = view;
    // The editor's own handling of the view's events stays: the view adds mouse-move reports.
    if (view)
        view->watchMouseMoves();
}

bool PickableShapeKit::isCurrentObject() const
{
    return editor_ && editor_->currentObject() == this;
}

SoPath* PickableShapeKit::pathTo(SoNode* root, SoNode* node)
{
    if (!root || !node)
        return nullptr;
    // The editor's roots hold each object as their child or as the child of an object separator:
    // found there without a search that enters every kit of a scene of thousands.
    if (root->isOfType(SoGroup::getClassTypeId())) {
        auto* group = static_cast<SoGroup*>(root);
        const int count = group->getNumChildren();
        for (int i = 0; i < count; ++i) {
            SoNode* child = group->getChild(i);
            int below = -1;
            if (child != node) {
                if (child->getTypeId() != SoSeparator::getClassTypeId())
                    continue;
                below = static_cast<SoGroup*>(child)->findChild(node);
                if (below < 0)
                    continue;
            }
            auto* path = new SoPath(root);
            path->ref();
            path->append(i);
            if (below >= 0)
                path->append(below);
            return path;
        }
    }
    SoSearchAction search;
    search.setNode(node);
    search.setInterest(SoSearchAction::FIRST);
    search.setSearchingAll(TRUE);
    const SbBool searched = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(root);
    SoBaseKit::setSearchingChildren(searched);
    if (!search.getPath())
        return nullptr;
    SoPath* path = search.getPath()->copy();
    path->ref();
    return path;
}

// --- Manipulators ----------------------------------------------------------------------------

void PickableShapeKit::setManipulator(EditorView* view, int mode, SoNode* sceneRoot)
{
    const std::string label = getLabel();
    updateLightDragger();
    if (attributes_) {
        attributes_->selectOverlay(label);
        updateSurfaceRecord();
        attributes_->showSurfaceType(poSurfaceType.getValue());
    } else {
        updateSurfaceRecord();
    }
    if (mouseDragActive_) {
        removeMoveCallback();
        removeButtonCallback();
    }
    manipulatorMode_ = mode;
    setRenderArea(view);

    SoTransform* target = getTransform();
    if (mode == kPickAndDrag) {
        installPickCallback(sceneRoot);
        if (toolController_)
            toolController_->setCurrentObject(target, this);
        return;
    }
    if (mode < 1 || mode > 6)
        return;
    if (isLight()) {
        // The light dragger moves a light; its transform goes to the tools.
        if (toolController_)
            toolController_->setCurrentObject(target, this);
        return;
    }
    SoTransformManip* manip = nullptr;
    switch (mode) {
    case 1:
        manip = new SoTrackballManip;
        break;
    case 2:
        manip = new SoHandleBoxManip;
        break;
    case 3:
        manip = new SoJackManip;
        break;
    case 4:
        manip = new SoCenterballManip;
        break;
    case 5:
        manip = new SoTransformBoxManip;
        break;
    default:
        manip = new SoTabBoxManip;
        break;
    }
    manip->ref();
    SoPath* path = pathTo(sceneRoot, target);
    if (path && manip->replaceNode(path) && toolController_)
        toolController_->setCurrentObject(manip, this);
    if (path)
        path->unref();
    manip->unref();
}

void PickableShapeKit::removeManipulator(SoNode* sceneRoot)
{
    if (attributes_)
        attributes_->selectOverlay(languageText("DefaultOverlayName"));
    if (manipulatorMode_ == kPickAndDrag) {
        removeMoveCallback();
    } else if (manipulatorMode_ == kNoManipulatorYet) {
        if (mouseDragActive_)
            removeMoveCallback();
    } else if (manipulatorMode_ >= 1 && manipulatorMode_ <= 6) {
        SoTransform* target = getTransform();
        if (!target->isOfType(SoTransformManip::getClassTypeId()))
            return;
        SoPath* path = pathTo(sceneRoot, target);
        if (path) {
            static_cast<SoTransformManip*>(target)->replaceManip(path, new SoTransform);
            path->unref();
        }
        if (mouseDragActive_)
            removeMoveCallback();
    }
    mouseDragActive_ = false;
    if (toolController_)
        toolController_->clearCurrentObject();
    updateLightDragger();
}

// --- Mouse picking and dragging ----------------------------------------------------------------

void PickableShapeKit::setPickCallbackNode(SoEventCallback* node)
{
    if (node == pickCallbackNode_)
        return;
    if (pickCallbackNode_)
        pickCallbackNode_->unref();
    pickCallbackNode_ = node;
    if (node)
        node->ref();
    buttonCallbackOn_ = false;
    moveCallbackOn_ = false;
}

void PickableShapeKit::removeMoveCallback()
{
    if (pickCallbackNode_ && moveCallbackOn_)
        pickCallbackNode_->removeEventCallback(SoLocation2Event::getClassTypeId(), mouseEventCallback, &moveRecord_);
    moveCallbackOn_ = false;
}

void PickableShapeKit::removeButtonCallback()
{
    if (pickCallbackNode_ && buttonCallbackOn_)
        pickCallbackNode_->removeEventCallback(SoMouseButtonEvent::getClassTypeId(), mouseEventCallback,
                                               &buttonRecord_);
    buttonCallbackOn_ = false;
}

void PickableShapeKit::installPickCallback(SoNode* sceneRoot)
{
    setPickCallbackNode(new SoEventCallback);
    if (mouseDragActive_) {
        mouseDragActive_ = false;
    } else {
        buttonRecord_ = {sceneRoot, this};
        pickCallbackNode_->addEventCallback(SoMouseButtonEvent::getClassTypeId(), mouseEventCallback, &buttonRecord_);
        buttonCallbackOn_ = true;
    }
    setAnyPart("poPickCB", pickCallbackNode_);
}

void PickableShapeKit::mouseEventCallback(void* data, SoEventCallback* node)
{
    auto* record = static_cast<CallbackRecord*>(data);
    if (record && record->kit)
        record->kit->handleMouseEvent(node, node->getAction());
}

void PickableShapeKit::handleMouseEvent(SoEventCallback* node, SoHandleEventAction* action)
{
    if (manipulatorMode_ == kNoManipulatorYet || !action || action->isHandled())
        return;
    const SoEvent* event = action->getEvent();
    if (event->isOfType(SoLocation2Event::getClassTypeId())) {
        if (dragging_)
            dragTo(event->getPosition()[0], event->getPosition()[1]);
    } else if (SO_MOUSE_PRESS_EVENT(event, BUTTON1)) {
        onButtonPress(node, action, &buttonRecord_);
    } else if (SO_MOUSE_RELEASE_EVENT(event, BUTTON1)) {
        dragging_ = false;
        removeMoveCallback();
    }
}

void PickableShapeKit::onButtonPress(SoEventCallback* node, SoHandleEventAction* action, CallbackRecord* record)
{
    dragging_ = true;
    const SoPickedPoint* picked = action->getPickedPoint();
    if (!picked)
        return;
    if (editor_)
        if (EditorView* view = editor_->viewFromPath(picked->getPath()))
            renderArea_ = view;
    if (!isPickOnThis(picked->getPath()))
        return;
    if (!moveCallbackOn_) {
        moveRecord_ = *record;
        node->addEventCallback(SoLocation2Event::getClassTypeId(), mouseEventCallback, &moveRecord_);
        moveCallbackOn_ = true;
    }
    const SbVec2s at = action->getEvent()->getPosition();
    computeDragStart(at[0], at[1]);
}

bool PickableShapeKit::isPickOnThis(const SoPath* path)
{
    if (!path)
        return false;
    if (isLight()) {
        SoNode* lightKit = getAnyPart("poLight", FALSE);
        if (isGroup())
            return path->containsNode(lightKit);
        SoNode* light = getAnyPart("poLight.light", FALSE);
        if (!light) {
            kitHost().diagnostic("could not get light node\n");
            return false;
        }
        return path->containsNode(light);
    }
    SoNode* object = getAnyPart("poObject", FALSE);
    if (!object)
        return false;
    if (isGroup())
        return path->containsNode(object);
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    return path->containsNode(shape ? shape : this);
}

bool PickableShapeKit::pointUnderMouse(int x, int y, SbVec3f& world)
{
    return editor_ && renderArea_ && editor_->screenToWorld(renderArea_, x, y, world, SbVec3f(0, 0, 0));
}

void PickableShapeKit::computeDragStart(int x, int y)
{
    if (!renderArea_)
        return;
    dragStartTranslation = getTransform()->translation.getValue();
    SbVec3f point;
    if (pointUnderMouse(x, y, point))
        pressPoint_ = point;
}

void PickableShapeKit::dragTo(int x, int y)
{
    SbVec3f point;
    bool found = false;
    if (dragMode_ == 1 && editor_ && renderArea_)
        found = editor_->planePointUnderMouse(renderArea_, x, y, point);
    if (!found && !pointUnderMouse(x, y, point))
        return;
    getTransform()->translation = dragStartTranslation + (point - pressPoint_);
}

void PickableShapeKit::endMouseDrag()
{
    dragging_ = false;
    removeMoveCallback();
}

void PickableShapeKit::beginMouseDrag(SoNode* sceneRoot, int x, int y)
{
    SoGetBoundingBoxAction box(renderArea_ ? renderArea_->viewportRegion() : SbViewportRegion(100, 100));
    box.apply(this);
    const SbVec3f centre = box.getBoundingBox().isEmpty() ? getTransform()->translation.getValue()
                                                          : box.getBoundingBox().getCenter();
    computeDragStart(x, y);
    SoTransform* target = getTransform();
    const SbVec3f offset = centre - target->translation.getValue();
    dragging_ = true;
    dragTo(x, y);
    // The box's centre under the mouse.
    target->translation = pressPoint_ - offset;
    dragStartTranslation = target->translation.getValue();

    if (!pickCallbackNode_)
        setPickCallbackNode(new SoEventCallback);
    removeMoveCallback();
    removeButtonCallback();
    buttonRecord_ = {sceneRoot, this};
    moveRecord_ = buttonRecord_;
    pickCallbackNode_->addEventCallback(SoLocation2Event::getClassTypeId(), mouseEventCallback, &moveRecord_);
    pickCallbackNode_->addEventCallback(SoMouseButtonEvent::getClassTypeId(), mouseEventCallback, &buttonRecord_);
    moveCallbackOn_ = buttonCallbackOn_ = true;
    mouseDragActive_ = true;
    setAnyPart("poPickCB", pickCallbackNode_);
    manipulatorMode_ = kPickAndDrag;
    if (toolController_)
        toolController_->setCurrentObject(target, this);
}

// --- Lights ------------------------------------------------------------------------------------

void PickableShapeKit::clearManipSep()
{
    static_cast<SoSeparator*>(getAnyPart("poManipSep", TRUE))->removeAllChildren();
}

void PickableShapeKit::updateLightDragger()
{
    // Kits of other classes have no light; a light kit makes its light kit when it has none.
    if (getNodekitCatalog()->getPartNumber("poLight") == SO_CATALOG_NAME_NOT_FOUND)
        return;
    auto* holder = static_cast<SoSeparator*>(getAnyPart("poManipSep", TRUE));
    auto* lightTransform = static_cast<SoTransform*>(getAnyPart("poLight.transform", TRUE));
    if (!isCurrentObject()) {
        // A light that is not being edited shows as a white ball where it stands.
        holder->removeAllChildren();
        auto* where = new SoTransform;
        where->translation = lightTransform->translation.getValue();
        auto* white = new SoMaterial;
        white->emissiveColor.setValue(1, 1, 1);
        auto* ball = new SoSphere;
        ball->radius = 24.0f;
        holder->addChild(where);
        holder->addChild(white);
        holder->addChild(ball);
        return;
    }
    lastSeenView = nullptr;
    SoLight* light = getLight();
    if (!light)
        return;
    SoDragger* dragger = nullptr;
    if (light->isOfType(SoPointLight::getClassTypeId())) {
        auto* point = new SoPointLightDragger;
        connectBothWays(point->translation, lightTransform->translation);
        dragger = point;
    } else if (light->isOfType(SoSpotLight::getClassTypeId())) {
        auto* spot = new SoSpotLightDragger;
        connectBothWays(spot->translation, lightTransform->translation);
        connectBothWays(spot->rotation, lightTransform->rotation);
        connectBothWays(spot->angle, static_cast<SoSpotLight*>(light)->cutOffAngle);
        dragger = spot;
    } else {
        auto* directional = new SoDirectionalLightDragger;
        connectBothWays(directional->translation, lightTransform->translation);
        connectBothWays(directional->rotation, lightTransform->rotation);
        dragger = directional;
    }
    holder->removeAllChildren();
    holder->addChild(dragger);
    shapeLightTranslator(dragger);
    SoNode* translator = dragger->getPart("translator", TRUE);
    // The program chooses the plane handle shown (showLightDraggerSet): Ctrl must not.
    if (translator && translator->isOfType(SoDragPointDragger::getClassTypeId()))
        keepDraggerSet(static_cast<SoDragPointDragger*>(translator));
}

void PickableShapeKit::showLightDraggerSet(int set)
{
    auto* holder = static_cast<SoSeparator*>(getAnyPart("poManipSep", FALSE));
    if (!holder || holder->getNumChildren() == 0 || !holder->getChild(0)->isOfType(SoDragger::getClassTypeId()))
        return;
    SoNode* translator = static_cast<SoDragger*>(holder->getChild(0))->getPart("translator", TRUE);
    if (translator && translator->isOfType(SoDragPointDragger::getClassTypeId()))
        showDraggerSet(static_cast<SoDragPointDragger*>(translator), set);
}

void PickableShapeKit::mouseMovedInView(ObjectEditor* editor, EditorView* view)
{
    if (!view || view == lastSeenView)
        return;
    lastSeenView = view;
    PickableShapeKit* current = editor ? editor->currentObject() : nullptr;
    if (!current)
        return;
    // The right view shows the y-z plane, the front view the z-x plane, the others x-y.
    const int set = view->kind() == EditorView::RightView ? 0 : view->kind() == EditorView::FrontView ? 1 : 2;
    current->showLightDraggerSet(set);
}

void PickableShapeKit::changeLightType(int type)
{
    if (getNodekitCatalog()->getPartNumber("poLight") == SO_CATALOG_NAME_NOT_FOUND)
        return;
    SoNode* old = getAnyPart("poLight.light", TRUE);
    auto* lightTransform = static_cast<SoTransform*>(getAnyPart("poLight.transform", TRUE));
    SoLight* light = type == 0   ? static_cast<SoLight*>(new SoDirectionalLight)
                     : type == 1 ? static_cast<SoLight*>(new SoPointLight)
                                 : static_cast<SoLight*>(new SoSpotLight);
    light->ref();
    if (old && old->isOfType(SoLight::getClassTypeId())) {
        auto* before = static_cast<SoLight*>(old);
        light->on = before->on.getValue();
        light->intensity = before->intensity.getValue();
        light->color = before->color.getValue();
    }
    setLight(light);
    light->unref();
    updateLightDragger();
    if (toolController_)
        toolController_->setCurrentObject(lightTransform, this);
}

// --- Material and texture ----------------------------------------------------------------------

void PickableShapeKit::editMaterial(MaterialEditorView* materialEditor)
{
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE));
    auto* material = static_cast<SoMaterial*>(object->getPart("appearance.material", TRUE));
    if (materialEditor && material) {
        materialEditor->setMaterial(*material);
        materialEditor->attach(material);
    }
    // A group's own material shows on every member.
    if (isGroup()) {
        auto* members = static_cast<SoNodeKitListPart*>(object->getPart("childList", FALSE));
        for (int i = 0; members && i < members->getNumChildren(); ++i)
            if (members->getChild(i)->isOfType(SoBaseKit::getClassTypeId()))
                static_cast<SoBaseKit*>(members->getChild(i))->setPart("appearance.material", nullptr);
    }
}

void PickableShapeKit::editTexture(TextureEditorView* textureEditor)
{
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE));
    auto* texture = static_cast<SoTexture2*>(object->getPart("appearance.texture2", TRUE));
    auto* transform = static_cast<SoTexture2Transform*>(object->getPart("texture2Transform", TRUE));
    getAnyPart("poTexFunc", TRUE);
    if (textureEditor)
        textureEditor->edit(this, texture, transform);
    if (isGroup()) {
        auto* members = static_cast<SoNodeKitListPart*>(object->getPart("childList", FALSE));
        for (int i = 0; members && i < members->getNumChildren(); ++i)
            if (members->getChild(i)->isOfType(SoBaseKit::getClassTypeId()))
                static_cast<SoBaseKit*>(members->getChild(i))->setPart("appearance.texture2", nullptr);
    }
}

void PickableShapeKit::setMaterial(SoNode* material)
{
    if (material)
        static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE))->setPart("appearance.material", material->copy(FALSE));
}

void PickableShapeKit::setTexture(SoNode* texture)
{
    if (texture)
        static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE))->setPart("appearance.texture2", texture->copy(FALSE));
}

void PickableShapeKit::setTextureTransform(SoNode* transform)
{
    if (transform)
        static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE))->setPart("texture2Transform", transform->copy(FALSE));
}

void PickableShapeKit::setTextureFunction(SoNode* function, bool force)
{
    if (force || !function || !function->isOfType(SoTextureCoordinateDefault::getClassTypeId())) {
        setAnyPart("poTexFunc", function);
        return;
    }
    static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE))->getPart("texture2Transform", TRUE);
    setAnyPart("poTexFunc", nullptr);
}

void PickableShapeKit::dropObjectShape()
{
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE));
    object->setPart("shape", nullptr);
    if (SoField* shape = object->getField("shape"))
        shape->setDefault(TRUE);
}

int PickableShapeKit::attachTransform(TransformHandler* handler)
{
    return handler ? handler->attach(getTransform()) : 0;
}

bool PickableShapeKit::localToWorld(const SbVec3f& local, SbVec3f& world)
{
    if (!renderArea_)
        return false;
    SoPath* path = pathTo(renderArea_->sceneRoot(), this);
    if (!path)
        return false;
    SoGetMatrixAction matrix(renderArea_->viewportRegion());
    matrix.apply(path);
    matrix.getMatrix().multVecMatrix(local, world);
    path->unref();
    return true;
}

// --- Label, pickability, visibility, placement --------------------------------------------------

void PickableShapeKit::setLabel(const char* name)
{
    static_cast<SoLabel*>(getAnyPart("poLabel", TRUE))->label = name ? name : "";
}

const char* PickableShapeKit::getLabel()
{
    return static_cast<SoLabel*>(getAnyPart("poLabel", TRUE))->label.getValue().getString();
}

void PickableShapeKit::setPickMode(int mode)
{
    pickSwitch()->whichChild = mode == 0 ? 1 : 0;
}

SoSwitch* PickableShapeKit::pickSwitch()
{
    // The part's own field first: the marker pick asks every shape kit of a scene per mouse move.
    if (SoNode* part = poPickSwitch.getValue();
        part && (part->getTypeId() == SoSwitch::getClassTypeId() || part->isOfType(SoSwitch::getClassTypeId())))
        return static_cast<SoSwitch*>(part);
    return static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE));
}

int PickableShapeKit::getPickMode()
{
    return pickSwitch()->whichChild.getValue() == 1 ? 0 : 2;
}

void PickableShapeKit::setMainSwitch(int value)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("poMainSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    sw->whichChild = value;
}

void PickableShapeKit::connectDrawSwitch(SoField* field)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("poMainSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    if (field)
        sw->whichChild.connectFrom(field);
}

void PickableShapeKit::connectPickSwitch(SoField* field)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    if (field)
        sw->whichChild.connectFrom(field);
}

void PickableShapeKit::setPosition(float x, float y, float z)
{
    getTransform()->translation.setValue(x, y, z);
}

void PickableShapeKit::setOrientation(float alpha, float beta, float gamma)
{
    SbVec3f translation, scale;
    SbRotation rotation, orientation;
    sbMatrixFromEulerAngles(alpha, beta, gamma).getTransform(translation, rotation, scale, orientation);
    getTransform()->rotation = rotation;
}

// --- Surface -----------------------------------------------------------------------------------

SoSFFloat* PickableShapeKit::surfaceValueField(int index)
{
    return static_cast<SoSFFloat*>(getField(kSurfaceValueFields[index]));
}

void PickableShapeKit::setSurfaceProperties(const MaterialProperties& material)
{
    poName = std::string(material.name, strnlen(material.name, sizeof material.name)).c_str();
    for (int i = 0; i < MaterialProperties::kValueCount; ++i)
        surfaceValueField(i)->setValue(material.value[i]);
}

void PickableShapeKit::setWaterProperties(int staticFlag, float depth)
{
    staticWater_ = staticFlag;
    waterDepth_ = depth;
    poStaticWater = staticFlag;
    poWaterDepth = depth;
}

void PickableShapeKit::updateSurfaceRecord()
{
    const SbString& name = poName.getValue();
    std::memset(surfaceRecord_.name, 0, sizeof surfaceRecord_.name);
    std::strncpy(surfaceRecord_.name, name.getString(), MaterialProperties::kNameLimit);
    for (int i = 0; i < MaterialProperties::kValueCount; ++i)
        surfaceRecord_.value[i] = surfaceValueField(i)->getValue();
    staticWater_ = poStaticWater.getValue();
    waterDepth_ = poWaterDepth.getValue();
    if (attributes_)
        attributes_->showSurfaceRecord(surfaceRecord_);
}

bool PickableShapeKit::takesEvents()
{
    if (takesEvents_ < 0) {
        // The node types that act on events; everything else only passes them on.
        static const SoType types[] = {
            SoDragger::getClassTypeId(),          SoEventCallback::getClassTypeId(),
            SoTransformManip::getClassTypeId(),   SoClipPlaneManip::getClassTypeId(),
            SoDirectionalLightManip::getClassTypeId(), SoPointLightManip::getClassTypeId(),
            SoSpotLightManip::getClassTypeId(),   Coordinate3Manip::getClassTypeId(),
            SoSelection::getClassTypeId(),        SoLocateHighlight::getClassTypeId(),
            SoWWWAnchor::getClassTypeId(),        SoVRMLAnchor::getClassTypeId(),
            SoVRMLDragSensor::getClassTypeId(),   SoVRMLTouchSensor::getClassTypeId(),
        };
        bool found = false;
        SoChildList* children = getChildren();
        for (int i = 0; children && !found && i < children->getLength(); ++i)
            walkScene((*children)[i], [&](SoNode* node, SoNode*) {
                for (const SoType& type : types)
                    if (node->isOfType(type))
                        found = true;
                return !found;
            });
        takesEvents_ = found ? 1 : 0;
    }
    return takesEvents_ == 1;
}

void PickableShapeKit::handleEvent(SoHandleEventAction* action)
{
    if (takesEvents())
        SoBaseKit::handleEvent(action);
}

void PickableShapeKit::notify(SoNotList* list)
{
    takesEvents_ = -1;
    SoBaseKit::notify(list);
}
