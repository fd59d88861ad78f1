// CLASS SignalLightKit
// -->"this"
// -->   "slkMainSep"
// -->      "slkLocation"
// -->      "slkScale"
// -->      "slkGeom"           (never filled)
// -->      "slkStateSwitch"
// -->         "slkStateOffGeom"   (dark lens)
// -->         "slkState0Geom"     (primary lens)
// -->         "slkState1Geom"     (secondary lens)
// -->      "slkBackground"     (back disc)
// -->      "slkHood"
// -->      "slkLouvers"
//
// Every part is private.
#include "kits/scene/SignalLightKit.h"

#include "kits/scene/SignalLightEngine.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <cstring>
#include <vector>

// Builds one signal lamp from a light slot of a TrafficSignal and keeps the slot's settings in
// fields, so that they can be written back. The constructor lays out the part tree and shows the
// dark lens; buildFromSignal then sets the scale, fills the separators through the helpers below
// and copies the record into the fields. Changing a field later does not rebuild the geometry, and
// exportToSignal reads the fields, not the shapes. Which lens shows depends on the state switch
// alone, set through setState or a connected engine.
SO_KIT_SOURCE(SignalLightKit);

namespace {

constexpr float kPi = 3.1415927f;

// The dark version keeps the hue at lower strength: code 0 falls from (0.9, 0, 0.1) to (0.25, 0,
// 0.05). A code outside 0 to 3 takes the last pair.
SbColor lensColor(int code, bool lit)
{
    switch (code) {
    case 0:
        return lit ? SbColor(0.9f, 0.0f, 0.1f) : SbColor(0.25f, 0.0f, 0.05f);
    case 1:
        return lit ? SbColor(0.7f, 0.4f, 0.1f) : SbColor(0.25f, 0.1f, 0.05f);
    case 2:
        return lit ? SbColor(0.0f, 0.55f, 0.3f) : SbColor(0.0f, 0.2f, 0.1f);
    case 3:
        return lit ? SbColor(0.8f, 0.8f, 0.8f) : SbColor(0.3f, 0.3f, 0.3f);
    default:
        return lit ? SbColor(0.3f, 0.3f, 0.8f) : SbColor(0.1f, 0.1f, 0.3f);
    }
}

// A shape kit's shape left empty: a face set without faces. The scene graph writes an empty
// shape part as "NULL" but refuses that when it reads an Inventor file, so a head saved with a
// missing hood would not load again; a face set without indices (its default index list holds
// one 0) draws nothing, has no box and no pick.
void emptyShape(SoShapeKit* kit)
{
    // A new SoShapeKit comes with a cube as its shape, so leaving the part alone would draw that
    // cube.
    auto* nothing = new SoIndexedFaceSet;
    nothing->coordIndex.setNum(0);
    kit->setPart("shape", nothing);
}

SoTransform* transformOf(SoShapeKit* kit)
{
    return static_cast<SoTransform*>(kit->getPart("transform", TRUE));
}

SoShapeKit* makeSolidLens()
{
    auto* lens = new SoShapeKit;
    auto* disc = new SoCylinder;
    disc->height = 0.1f;
    lens->setPart("shape", disc);
    // The cylinder is centred on its axis, y. The quarter turn about z lays that axis along x, and
    // the shift by half the height puts the disc from x = 0 to 0.1.
    transformOf(lens)->translation.setValue(0.05f, 0, 0);
    transformOf(lens)->rotation.setValue(SbVec3f(0, 0, 1), kPi / 2);
    return lens;
}

SoShapeKit* makeBarLens(int code)
{
    auto* lens = new SoShapeKit;
    auto* bar = new SoCube;
    bar->width = 0.1f;
    bar->height = 2.0f;
    bar->depth = 0.5f;
    lens->setPart("shape", bar);
    transformOf(lens)->translation.setValue(0, 0.05f, 0);
    // Unturned, the 2.0 side lies along y, which is level in the head's frame; code 11 turns it
    // onto z, so the bar stands upright.
    transformOf(lens)->rotation.setValue(SbVec3f(1, 0, 0), code == 11 ? kPi / 2 : 0.0f);
    return lens;
}

// The outer kit has no shape of its own and holds the two bars in its child list, so the one
// transform set here and the one material set by buildStateGeometry reach both arms. The eighth of
// a turn makes the upright plus sign a diagonal cross.
SoShapeKit* makeCrossLens()
{
    auto* lens = new SoShapeKit;
    emptyShape(lens);
    auto* members = static_cast<SoNodeKitListPart*>(lens->getPart("childList", TRUE));
    const float sizes[2][3] = {{0.1f, 0.5f, 2.0f}, {0.1f, 2.0f, 0.5f}};
    for (const auto& size : sizes) {
        auto* arm = new SoShapeKit;
        auto* cube = new SoCube;
        cube->width = size[0];
        cube->height = size[1];
        cube->depth = size[2];
        arm->setPart("shape", cube);
        members->addChild(arm);
    }
    transformOf(lens)->translation.setValue(0, 0.05f, 0);
    transformOf(lens)->rotation.setValue(SbVec3f(1, 0, 0), kPi / 4);
    return lens;
}

// The ten points of the arrow, pointing to -z: head (two quadrilaterals) and shaft.
const SbVec3f* arrowPoints()
{
    // Both halves of the head are 0.3 wide, like the shaft: from (-0.75, 0) to (-0.53787, 0.21213)
    // in y and z is 0.21213 times the root of 2. The array is static, so the returned pointer
    // stays valid.
    static const SbVec3f points[10] = {
        {0.1f, 0.0f, -0.75f},     {0.1f, -0.75f, 0.0f},  {0.1f, -0.53787f, 0.21213f}, {0.1f, 0.0f, -0.32574f},
        {0.1f, 0.53787f, 0.21213f}, {0.1f, 0.75f, 0.0f}, {0.1f, -0.15f, 0.8f},        {0.1f, 0.15f, 0.8f},
        {0.1f, 0.15f, 0.0f},      {0.1f, -0.15f, 0.0f}};
    return points;
}

// A shape kit of faces through the points (counter-clockwise, of no known kind).
SoShapeKit* makeFaceKit(const SbVec3f* points, int pointCount, const int32_t* index, int indexCount)
{
    auto* kit = new SoShapeKit;
    auto* hints = new SoShapeHints;
    // A known vertex order with an unknown shape type gives two-sided lighting without back-face
    // culling. The open hood and the flat louvers need this to be seen from both sides.
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    hints->shapeType = SoShapeHints::UNKNOWN_SHAPE_TYPE;
    kit->setPart("shapeHints", hints);
    auto* coordinates = new SoCoordinate3;
    coordinates->point.setValues(0, pointCount, points);
    kit->setPart("coordinate3", coordinates);
    auto* faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, indexCount, index);
    kit->setPart("shape", faces);
    return kit;
}

SoShapeKit* makeArrowLens(int code)
{
    // Indexed by shape code. A positive turn about x takes -z (up) towards +y, so code 1 with
    // -pi/2 points to -y, the viewer's right. Codes 2 and 3 point up and down on the right, 4 to 6
    // are their mirror images on the left, 7 is up and 8 down.
    static const float angles[9] = {0, -kPi / 2, -kPi / 4, -3 * kPi / 4, kPi / 2, kPi / 4, 3 * kPi / 4, 0, kPi};
    const int32_t index[15] = {0, 1, 2, 3, -1, 3, 4, 5, 0, -1, 6, 7, 8, 9, -1};
    SoShapeKit* lens = makeFaceKit(arrowPoints(), 10, index, 15);
    transformOf(lens)->rotation.setValue(SbVec3f(1, 0, 0), angles[code >= 1 && code <= 8 ? code : 0]);
    return lens;
}

SoShapeKit* makeBackplate()
{
    auto* plate = new SoShapeKit;
    auto* disc = new SoCylinder;
    disc->height = 0.05f;
    plate->setPart("shape", disc);
    static_cast<SoMaterial*>(plate->getPart("appearance.material", TRUE))->diffuseColor.setValue(0.1f, 0.1f, 0.1f);
    transformOf(plate)->translation.setValue(0, 0.025f, 0);
    transformOf(plate)->rotation.setValue(SbVec3f(0, 0, 1), kPi / 2);
    return plate;
}

// Shared by the hood and the louvers: the faces, dark, with the depth (local y) turned onto +x.
SoShapeKit* makeShell(const std::vector<SbVec3f>& points, const std::vector<int32_t>& index)
{
    SoShapeKit* shell = makeFaceKit(points.data(), static_cast<int>(points.size()), index.data(),
                                    static_cast<int>(index.size()));
    static_cast<SoMaterial*>(shell->getPart("appearance.material", TRUE))->diffuseColor.setValue(0.1f, 0.1f, 0.1f);
    // The turn takes local (x, y, z) to (y, -x, z): a hood point at depth y = 1.3 ends 1.3 in
    // front of the lens plane, while z, the lamp's vertical, is unchanged.
    transformOf(shell)->rotation.setValue(SbVec3f(0, 0, 1), -kPi / 2);
    return shell;
}

SoShapeKit* makeHood(const SignalLightState& state)
{
    // Any value but 0 gives a hood. Without one the caller still gets a kit it can add.
    if (state.hood == 0) {
        auto* none = new SoShapeKit;
        emptyShape(none);
        return none;
    }
    std::vector<SbVec3f> points;
    for (int i = 0; i < 10; ++i) {
        // Ten positions 36 degrees apart, from 18 to 342, leave a gap round phi = 0. That is the
        // +z side, so the hood is open at the bottom.
        const float phi = static_cast<float>(i * 0.62831855 + 0.3141592741);
        points.emplace_back(1.1f * std::sin(phi), 0.0f, 1.1f * std::cos(phi));
        points.emplace_back(1.1f * std::sin(phi), 1.3f, 1.1f * std::cos(phi));
    }
    std::vector<int32_t> index;
    for (int i = 0; i < 9; ++i) {
        const int32_t a = 2 * i;
        // Each i above added a back and a front rim point, so a strip joins points 2i to 2i + 3
        // with two triangles. Nine strips join the ten pairs; the last uses points 16 to 19.
        index.insert(index.end(), {a, a + 1, a + 2, -1, a + 2, a + 1, a + 3, -1});
    }
    return makeShell(points, index);
}

SoShapeKit* makeLouvers(const SignalLightState& state)
{
    if (state.louvers == 0) {
        auto* none = new SoShapeKit;
        emptyShape(none);
        return none;
    }
    // The angle is in radians, as std::sin takes it. The front edge is moved by s in z, and +z is
    // down, so a small positive angle tips the slats downwards to the front.
    const float s = 0.4f * std::sin(state.louverAngle);
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    for (int i = 0; i < 6; ++i) {
        // The six slats lie at -0.833, -0.5, -0.167, 0.167, 0.5 and 0.833. All are inside the unit
        // circle, so the root for w, half the chord there, has a positive argument.
        const float b = static_cast<float>(i) * 0.33333334f - 0.8333333f;
        const float r = b + s;
        const float w = std::sqrt(1.0f - b * b);
        // The front edge follows the circle too, unless the tilt takes it outside, where the root
        // would have a negative argument. At 0.5 radians s is about 0.192, so the lowest slat has
        // r = 1.025 and keeps its back half-width of 0.553.
        const float wr = std::fabs(r) < 1.0f ? std::sqrt(1.0f - r * r) : w;
        points.emplace_back(w, 0.0f, b);
        points.emplace_back(wr, 0.4f, r);
        points.emplace_back(-wr, 0.4f, r);
        points.emplace_back(-w, 0.0f, b);
        const int32_t first = 4 * i;
        index.insert(index.end(), {first, first + 1, first + 2, first + 3, -1});
    }
    return makeShell(points, index);
}

// One lens version into the separator: state 0 the dark primary, 1 the lit primary, 2 the lit
// secondary.
void buildStateGeometry(const SignalLightSlot& slot, int state, SoSeparator* target)
{
    // The dark lens also reads the primary record, so it has the primary's shape and colour code
    // whatever the secondary holds.
    const SignalLightState& record = state == 2 ? slot.secondary : slot.primary;
    SoShapeKit* lens = nullptr;
    const int code = record.shape;
    if (code >= 1 && code <= 8)
        lens = makeArrowLens(code);
    else if (code == 9)
        lens = makeCrossLens();
    else if (code == 10 || code == 11)
        lens = makeBarLens(code);
    else
        lens = makeSolidLens();
    auto* material = static_cast<SoMaterial*>(lens->getPart("appearance.material", TRUE));
    const SbColor colour = lensColor(record.colour, state != 0);
    material->shininess = 1.0f;
    // With the same emissive colour the lens keeps its colour even where no scene light falls on
    // it.
    material->diffuseColor = colour;
    material->emissiveColor = colour;
    // Emptied first, so that building the lamp again replaces the lens instead of adding a second
    // one.
    target->removeAllChildren();
    target->addChild(lens);
}

bool validSlot(int n)
{
    return n >= 0 && n < kSignalLightSlots;
}

} // namespace

// Inventor's switch gives some negative values a meaning of their own: -3 shows all children.
// Through this mapping a state of 3 or -3 shows nothing.
int signalStateToChild(int state)
{
    return state >= 0 && state <= 2 ? state : -1;
}

void SignalLightKit::initClass()
{
    SO_KIT_INIT_CLASS(SignalLightKit, SoBaseKit, "BaseKit");
}

SignalLightKit::SignalLightKit()
{
    SO_KIT_CONSTRUCTOR(SignalLightKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // The first FALSE has the part created with the kit; the last makes it private, hence
    // getAnyPart in the methods. An empty sibling name appends the entry, so this is the traversal
    // order: location and scale must precede the shapes they act on, and the switch children must
    // stay off, primary, secondary to match signalStateToChild.
    SO_KIT_ADD_CATALOG_ENTRY(slkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkLocation, SoTranslation, FALSE, slkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkScale, SoScale, FALSE, slkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkGeom, SoSeparator, FALSE, slkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkStateSwitch, SoSwitch, FALSE, slkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkStateOffGeom, SoSeparator, FALSE, slkStateSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkState0Geom, SoSeparator, FALSE, slkStateSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkState1Geom, SoSeparator, FALSE, slkStateSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkBackground, SoSeparator, FALSE, slkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkHood, SoSeparator, FALSE, slkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(slkLouvers, SoSeparator, FALSE, slkMainSep, "", FALSE);
    // No valid slot is numbered -1, so exportToSignal writes nothing from a lamp whose number was
    // never set.
    SO_KIT_ADD_FIELD(slkLightNum, (-1));
    SO_KIT_ADD_FIELD(slkSecondaryIsActive, (-1));
    SO_KIT_ADD_FIELD(slkShapePrimary, (-1));
    SO_KIT_ADD_FIELD(slkShapeSecondary, (-1));
    SO_KIT_ADD_FIELD(slkLightDiam, (-1.0f));
    SO_KIT_ADD_FIELD(slkColorPrimary, (-1));
    SO_KIT_ADD_FIELD(slkColorSecondary, (-1));
    SO_KIT_ADD_FIELD(slkStartTimePrimary, (-1.0f));
    SO_KIT_ADD_FIELD(slkStartTimeSecondary, (-1.0f));
    SO_KIT_ADD_FIELD(slkDurationPrimary, (-1.0f));
    SO_KIT_ADD_FIELD(slkDurationSecondary, (-1.0f));
    SO_KIT_ADD_FIELD(slkHasHood, (-1));
    SO_KIT_ADD_FIELD(slkHasLouvers, (-1));
    SO_KIT_ADD_FIELD(slkLouverAngle, (-1.0f));
    SO_KIT_ADD_FIELD(slkIsBlinkerPrimary, (-1));
    SO_KIT_ADD_FIELD(slkIsBlinkerSecondary, (-1));
    SO_KIT_ADD_FIELD(slkBlinkerCycleTimePrimary, (-1.0f));
    SO_KIT_ADD_FIELD(slkBlinkerCycleTimeSecondary, (-1.0f));
    SO_KIT_ADD_FIELD(slkBlinkerCycleOnTimePrimary, (-1.0f));
    SO_KIT_ADD_FIELD(slkBlinkerCycleOnTimeSecondary, (-1.0f));
    SO_KIT_INIT_INSTANCE();

    // These two lines need the parts that SO_KIT_INIT_INSTANCE has created. The scale holds until
    // buildFromSignal sets a uniform one; the state is set because a new SoSwitch shows no child.
    static_cast<SoScale*>(getAnyPart("slkScale", TRUE))->scaleFactor.setValue(15, 5, 10);
    setState(0);
}

SignalLightKit::~SignalLightKit() = default;

void SignalLightKit::buildFromSignal(const TrafficSignal& signal, int n)
{
    if (!validSlot(n))
        return;
    const SignalLightSlot& slot = signal.lights[n];
    // Whole-number halving of the whole diameter: 10 gives 5, 9 and 9.9 give 4.
    const int half = static_cast<int>(slot.primary.diameter) / 2;
    // The disc lens has radius 1, so half the diameter is the factor: a diameter of 12 gives 6, a
    // disc 0.6 thick and a hood reaching 7.8 forward.
    static_cast<SoScale*>(getAnyPart("slkScale", TRUE))
        ->scaleFactor.setValue(static_cast<float>(half), static_cast<float>(half), static_cast<float>(half));
    buildStateGeometry(slot, 0, static_cast<SoSeparator*>(getAnyPart("slkStateOffGeom", TRUE)));
    buildStateGeometry(slot, 1, static_cast<SoSeparator*>(getAnyPart("slkState0Geom", TRUE)));
    // In a lamp built for the first time, an inactive secondary leaves child 2 empty, and state 2
    // then shows no lens.
    if (slot.secondary.active)
        buildStateGeometry(slot, 2, static_cast<SoSeparator*>(getAnyPart("slkState1Geom", TRUE)));
    auto* back = static_cast<SoSeparator*>(getAnyPart("slkBackground", TRUE));
    back->removeAllChildren();
    back->addChild(makeBackplate());
    // Hood and louvers, like the diameter, come from the primary record: one body serves both lit
    // states.
    auto* hood = static_cast<SoSeparator*>(getAnyPart("slkHood", TRUE));
    hood->removeAllChildren();
    hood->addChild(makeHood(slot.primary));
    auto* louvers = static_cast<SoSeparator*>(getAnyPart("slkLouvers", TRUE));
    louvers->removeAllChildren();
    louvers->addChild(makeLouvers(slot.primary));
    importFromSignal(signal, n);
}

// There is no range check here; buildFromSignal has made it. The secondary's settings are stored
// even when it is inactive.
void SignalLightKit::importFromSignal(const TrafficSignal& signal, int n)
{
    const SignalLightState& p = signal.lights[n].primary;
    const SignalLightState& s = signal.lights[n].secondary;
    slkLightNum = n;
    slkSecondaryIsActive = s.active;
    slkShapePrimary = p.shape;
    slkShapeSecondary = s.shape;
    slkLightDiam = p.diameter;
    slkColorPrimary = p.colour;
    slkColorSecondary = s.colour;
    slkStartTimePrimary = p.start;
    slkStartTimeSecondary = s.start;
    slkDurationPrimary = p.duration;
    slkDurationSecondary = s.duration;
    slkHasHood = p.hood;
    slkHasLouvers = p.louvers;
    slkLouverAngle = p.louverAngle;
    slkIsBlinkerPrimary = p.blinker;
    slkIsBlinkerSecondary = s.blinker;
    slkBlinkerCycleTimePrimary = p.blinkerCycle;
    slkBlinkerCycleTimeSecondary = s.blinkerCycle;
    slkBlinkerCycleOnTimePrimary = p.onFraction;
    slkBlinkerCycleOnTimeSecondary = s.onFraction;
}

// The secondary's diameter, hood, louvers and louver angle have no fields, so the slot keeps the
// values it had for them.
void SignalLightKit::exportToSignal(TrafficSignal& signal, int n)
{
    if (!validSlot(n) || n != slkLightNum.getValue())
        return;
    SignalLightState& p = signal.lights[n].primary;
    SignalLightState& s = signal.lights[n].secondary;
    for (SignalLightState* state : {&p, &s}) {
        state->lightNumber = n;
        std::memset(state->name, 0, sizeof state->name);
        // A longer node name is cut to 30 characters.
        std::strncpy(state->name, getName().getString(), 30);
    }
    s.active = slkSecondaryIsActive.getValue();
    p.shape = slkShapePrimary.getValue();
    s.shape = slkShapeSecondary.getValue();
    p.diameter = slkLightDiam.getValue();
    p.colour = slkColorPrimary.getValue();
    s.colour = slkColorSecondary.getValue();
    p.start = slkStartTimePrimary.getValue();
    s.start = slkStartTimeSecondary.getValue();
    p.duration = slkDurationPrimary.getValue();
    s.duration = slkDurationSecondary.getValue();
    p.hood = slkHasHood.getValue();
    p.louvers = slkHasLouvers.getValue();
    p.louverAngle = slkLouverAngle.getValue();
    p.blinker = slkIsBlinkerPrimary.getValue();
    s.blinker = slkIsBlinkerSecondary.getValue();
    p.blinkerCycle = slkBlinkerCycleTimePrimary.getValue();
    s.blinkerCycle = slkBlinkerCycleTimeSecondary.getValue();
    p.onFraction = slkBlinkerCycleOnTimePrimary.getValue();
    s.onFraction = slkBlinkerCycleOnTimeSecondary.getValue();
}

void SignalLightKit::setLocation(float x, float y, float z)
{
    // The location precedes the scale in the tree, so x, y and z are in the head's units and do
    // not grow with the lamp.
    static_cast<SoTranslation*>(getAnyPart("slkLocation", TRUE))->translation.setValue(x, y, z);
}

// While an engine is connected, a state set here lasts only until the engine's next output.
void SignalLightKit::setState(int state)
{
    static_cast<SoSwitch*>(getAnyPart("slkStateSwitch", TRUE))->whichChild = signalStateToChild(state);
}

void SignalLightKit::connectStateEngine(SignalLightEngine* engine)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("slkStateSwitch", TRUE));
    // With a null engine this is all that happens: the switch keeps its last value and setState
    // has sole control again.
    sw->whichChild.disconnect();
    if (engine)
        sw->whichChild.connectFrom(&engine->whichChild);
}

// Reading the field first brings a connected engine's output up to date, so no redraw is needed.
int SignalLightKit::shownChild()
{
    return static_cast<SoSwitch*>(getAnyPart("slkStateSwitch", TRUE))->whichChild.getValue();
}
