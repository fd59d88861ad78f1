// CLASS PickableSignalKit: the catalogue of PickableShapeKit and
// -->"this"
// -->   "poMainSwitch" ...                  (the box lives in poObject's childList)
// -->   "pskSepForNonShapeKits"
// -->      "pskDuplicateTransform"          (the very node of poObject's transform)
// -->      "pskChildrenWhichArentSoShapeKits"   (the SignalLightKits)
//
// The head's frame: lenses face +x, -z is up, -y is the right of a viewer facing the lenses; the
// box lies behind the face plane x = 0.
#include "kits/scene/PickableSignalKit.h"

#include "kits/scene/SignalLightKit.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <cstring>
#include <string>

// Turns a traffic-signal record into an editable scene head and back again. Building first empties
// the kit, then copies the record's values into fields, sizes the dark box from the layout code
// and the first light's diameter, and adds one lamp per layout position. The lamps' node names
// carry their light numbers, and lookup, state changes and export find the lamps by those names.
// Export does nothing until a build, or a file that was read, has set pskFileIOVersion to 10.
SO_KIT_SOURCE(PickableSignalKit);

void PickableSignalKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableSignalKit, PickableShapeKit, "PickableShapeKit");
}

PickableSignalKit::PickableSignalKit()
{
    SO_KIT_CONSTRUCTOR(PickableSignalKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // The entries must stand between the constructor and instance macros, the parent first, since
    // the two below name it. None is null by default, so the parts exist once the instance is
    // initialised.
    SO_KIT_ADD_CATALOG_ENTRY(pskSepForNonShapeKits, SoSeparator, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pskDuplicateTransform, SoTransform, FALSE, pskSepForNonShapeKits, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pskChildrenWhichArentSoShapeKits, SoSeparator, FALSE, pskSepForNonShapeKits, "", TRUE);
    SO_KIT_ADD_FIELD(pskType, (-1));
    SO_KIT_ADD_FIELD(pskObject, (-1));
    SO_KIT_ADD_FIELD(pskLayout, (-1));
    SO_KIT_ADD_FIELD(pskOrientation, (0.0f));
    SO_KIT_ADD_FIELD(pskIsRepeating, (-1));
    SO_KIT_ADD_FIELD(pskFileIOVersion, (0));
    SO_KIT_INIT_INSTANCE();

    // The lights share the object's placement.
    setAnyPart("pskDuplicateTransform", getAnyPart("poObject.transform", TRUE));
    setPickMode(0);
    bSignalKit = 1;
    setMainSwitch(0);
    // An empty head: the box and lights come with buildFromSignal.
    dropObjectShape();
    // The flag is static in SoBaseKit, so it opens all nodekits to search actions, not this one
    // alone.
    setSearchingChildren(TRUE);
}

PickableSignalKit::~PickableSignalKit() = default;

SbBool PickableSignalKit::readInstance(SoInput* in, unsigned short flags)
{
    const SbBool ok = inherited::readInstance(in, flags);
    dropObjectShape();
    return ok;
}

int PickableSignalKit::lightNumberOfNode(const SoNode* node)
{
    return node ? signalLightIndexFromName(node->getName().getString()) : -1;
}

PickableSignalKit::Layout PickableSignalKit::layoutOf(int code, float a)
{
    // Gaps are a third of a light's diameter, so centres lie e = 4a/3 apart; c is half that step
    // and m one and a half. With a = 3: b = 1, e = 4, c = 2, m = 6, and a head of three lights is
    // narrow = 5 wide and tall3 = 13 high, with lights at -4, 0 and 4.
    const float b = a / 3.0f;
    const float e = b + a;
    const float c = b * 0.5f + a * 0.5f;
    const float m = e + a * 0.5f + b * 0.5f;
    const float narrow = a + 2 * b, wide = 2 * a + 3 * b;
    const float tall2 = 2 * a + 3 * b, tall3 = 3 * a + 4 * b, tall4 = 4 * a + 5 * b, tall5 = 5 * a + 6 * b;
    Layout layout;
    switch (code) {
    case 1:
    case 2:
        layout = {narrow, tall2, {{0, -c}, {0, c}}};
        break;
    case 3:
        layout = {narrow, tall3, {{0, -e}, {0, 0}, {0, e}}};
        break;
    case 4:
        layout = {narrow, tall4, {{0, -m}, {0, -c}, {0, c}, {0, m}}};
        break;
    case 5:
        layout = {narrow, tall5, {{0, -2 * e}, {0, -e}, {0, 0}, {0, e}, {0, 2 * e}}};
        break;
    case 6:
        layout = {wide, tall2, {{-c, -c}, {-c, c}, {c, -c}, {c, c}}};
        break;
    case 7:
        layout = {wide, tall3, {{-c, -e}, {-c, 0}, {-c, e}, {c, -e}, {c, 0}, {c, e}}};
        break;
    case 8:
        layout = {wide, tall4, {{-c, -m}, {-c, -c}, {-c, c}, {-c, m}, {c, -m}, {c, -c}, {c, c}, {c, m}}};
        break;
    case 9:
        layout = {wide, tall2, {{0, -c}, {-c, c}, {c, c}}};
        break;
    case 10:
        layout = {wide, tall2, {{-c, -c}, {0, c}, {c, -c}}};
        break;
    case 11:
        layout = {wide, tall3, {{0, -e}, {-c, 0}, {-c, e}, {c, 0}, {c, e}}};
        break;
    case 12:
        layout = {wide, tall3, {{-c, -e}, {-c, 0}, {0, e}, {c, -e}, {c, 0}}};
        break;
    // A code outside 1 to 12 gives a single light in the middle of a square box.
    default:
        layout = {narrow, narrow, {{0, 0}}};
        break;
    }
    return layout;
}

void PickableSignalKit::clearSignalGeometry()
{
    dropObjectShape();
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE));
    if (auto* members = static_cast<SoNodeKitListPart*>(object->getPart("childList", FALSE)))
        while (members->getNumChildren() > 0)
            members->removeChild(members->getNumChildren() - 1);
    static_cast<SoSeparator*>(getAnyPart("pskChildrenWhichArentSoShapeKits", TRUE))->removeAllChildren();
}

void PickableSignalKit::importSignalFields(const TrafficSignal& signal)
{
    pskType = signal.type;
    pskObject = signal.object;
    pskLayout = signal.layout;
    pskOrientation = signal.orientation;
    pskIsRepeating = signal.repeating;
    pskFileIOVersion = 10;
}

void PickableSignalKit::buildFromSignal(const TrafficSignal& signal)
{
    clearSignalGeometry();
    importSignalFields(signal);
    // A record without lights still fills the fields, so it can be exported, but gives no box and
    // no lamps.
    if (signal.lightCount == 0)
        return;
    // The first light's diameter sizes the whole head, and the layout code, not lightCount,
    // decides how many lamps are added: code 3 gives three.
    const Layout layout = layoutOf(signal.layout, signal.lights[0].primary.diameter);
    addBackgroundBox(layout.boxWidth, layout.boxHeight, signal);
    for (size_t n = 0; n < layout.lights.size(); ++n)
        addLight(static_cast<int>(n), layout.lights[n][0], layout.lights[n][1], signal);
}

void PickableSignalKit::addBackgroundBox(float width, float height, const TrafficSignal& signal)
{
    auto* box = new SoCube;
    box->width = 3.0f;
    // A head turned sideways gets its box lying on its side; the box itself is not rotated.
    if (std::fabs(std::sin(signal.orientation)) < 0.1f) {
        // SoCube's height runs along y and its depth along z, so an upright head (sine near 0, at
        // no turn or half a turn) is width across and height up.
        box->height = width;
        box->depth = height;
    } else {
        box->height = height;
        box->depth = width;
    }
    auto* kit = new SoShapeKit;
    kit->setPart("shape", box);
    // The cube is centred on its origin and 3 thick: moved back by 1.5 it spans x from -3 to 0,
    // with its front on the face plane.
    static_cast<SoTransform*>(kit->getPart("transform", TRUE))->translation.setValue(-1.5f, 0, 0);
    auto* appearance = new SoAppearanceKit;
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(0.2f, 0.2f, 0.2f);
    appearance->setPart("material", material);
    kit->setPart("appearance", appearance);
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE));
    static_cast<SoNodeKitListPart*>(object->getPart("childList", TRUE))->addChild(kit);
}

void PickableSignalKit::addLight(int n, float right, float down, const TrafficSignal& signal)
{
    if (n < 0 || n >= kSignalLightSlots)
        return;
    auto* lamp = new SignalLightKit;
    lamp->buildFromSignal(signal, n);
    // The name may fill its array with no terminating zero, so its length is bounded before it
    // becomes a string. getSignalLightKit and exportToSignal later go by the number in this name.
    const char* name = signal.lights[n].primary.name;
    lamp->setName(SbName(std::string(name, strnlen(name, sizeof signal.lights[n].primary.name)).c_str()));
    // The orientation turns the pattern within the face plane.
    const float theta = signal.orientation;
    // Right becomes -y and down becomes +z after a turn by theta. With theta = 0, (0, 4) lands at
    // y 0, z 4, below the centre; after a quarter turn it lands at y 4, z 0, on the viewer's left.
    lamp->setLocation(0.0f, -(right * std::cos(theta) - down * std::sin(theta)), right * std::sin(theta) + down * std::cos(theta));
    static_cast<SoSeparator*>(getAnyPart("pskChildrenWhichArentSoShapeKits", TRUE))->addChild(lamp);
}

// Goes by the number in the name, not by the child's position; the first match wins, and null
// means there is none.
SignalLightKit* PickableSignalKit::getSignalLightKit(int light)
{
    auto* lamps = static_cast<SoSeparator*>(getAnyPart("pskChildrenWhichArentSoShapeKits", TRUE));
    for (int i = 0; i < lamps->getNumChildren(); ++i) {
        SoNode* child = lamps->getChild(i);
        if (lightNumberOfNode(child) == light && child->isOfType(SignalLightKit::getClassTypeId()))
            return static_cast<SignalLightKit*>(child);
    }
    return nullptr;
}

void PickableSignalKit::setLightState(int light, int state)
{
    if (SignalLightKit* lamp = getSignalLightKit(light))
        lamp->setState(state);
}

void PickableSignalKit::exportToSignal(TrafficSignal& signal)
{
    if (pskFileIOVersion.getValue() != 10)
        return;
    signal.type = pskType.getValue();
    signal.object = pskObject.getValue();
    signal.layout = pskLayout.getValue();
    signal.orientation = pskOrientation.getValue();
    signal.repeating = pskIsRepeating.getValue();
    // Counted afresh from the children; each lamp is exported under the number in its name, not
    // its place in the list.
    signal.lightCount = 0;
    auto* lamps = static_cast<SoSeparator*>(getAnyPart("pskChildrenWhichArentSoShapeKits", TRUE));
    for (int i = 0; i < lamps->getNumChildren(); ++i) {
        ++signal.lightCount;
        SoNode* child = lamps->getChild(i);
        if (child->isOfType(SignalLightKit::getClassTypeId()))
            static_cast<SignalLightKit*>(child)->exportToSignal(signal, lightNumberOfNode(child));
    }
}
