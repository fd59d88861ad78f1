// CLASS VehicleKit
// -->"this"
// -->   "vehVisibilitySwitch"      (0 shown; may follow "showTargets")
// -->      "vehMainSep"
// -->         "vehFixupCallback"   (a callback that changes nothing)
// -->         "vehMaterial"        (the vehicle's transparency)
// -->         "vehVehicleHierarchy"   (VehicleHierarchyKit: everything drawn)
#include "kits/vehicle/VehicleKit.h"

#include "foundation/DebugLog.h"
#include "foundation/Resources.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BrakePedalKit.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/MarkerSpheres.h"
#include "kits/vehicle/SteeringWheelKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleFolders.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/WheelSystemKit.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <initializer_list>
#include <Inventor/nodes/SoTranslation.h>

#include <cctype>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

// The marker keys and the hierarchy parts they name.
const char* markerPart(const char* key)
{
    // Each row pairs a caller's key with a catalog part name of VehicleHierarchyKit. A key added
    // here becomes usable in all the marker setters at once, since they reach their sphere through
    // marker().
    static const char* const table[][2] = {{"front", "vhkFrontSphere"},         {"back", "vhkBackSphere"},
                                           {"leftside", "vhkLeftSideSphere"},   {"rightside", "vhkRightSideSphere"},
                                           {"top", "vhkTopSphere"},             {"bottom", "vhkBottomSphere"},
                                           {"cg_sprung", "vhkSprungMassCGMarker"}, {"cg_total", "vhkTotalMassCGMarker"}};
    // strcmp needs a real string, so a null key is answered like an unknown one: null, which turns
    // the marker setters into no-ops.
    if (!key)
        return nullptr;
    for (const auto& row : table)
        if (std::strcmp(row[0], key) == 0)
            return row[1];
    return nullptr;
}

// Whether the differential of an axle (0-2) shows for the drive-axle code.
bool drivenAxle(int driveAxle, int axle)
{
    // Rows are the drive codes 1 to 6, columns the axles. Codes 1 to 3 drive one axle, 4 the first
    // two, 5 the last two, 6 all three. Code 5 with axle 0 reads table[4][0], false.
    static const bool table[6][3] = {{true, false, false}, {false, true, false}, {false, false, true},
                                     {true, true, false},  {false, true, true},  {true, true, true}};
    // The range tests stand before the lookup because && stops at the first failure: code 0, a
    // code above 6 or a fourth axle gives false without touching the table.
    return driveAxle >= 1 && driveAxle <= 6 && axle >= 0 && axle < 3 && table[driveAxle - 1][axle];
}

void fixupCallback(void*, SoAction*)
{
    // The callback changes nothing; the node is there for scenes that look for it.
}

// The bad tires already reported in this run: each is reported once, not at every rebuild or
// copy of the vehicle.
std::set<std::string>& reportedTires()
{
    // A function-local static is built at the first call, so the set exists whenever a vehicle is
    // rebuilt, whatever the order in which other statics are initialized. It is shared by all
    // vehicles and never emptied here.
    static std::set<std::string> reported;
    return reported;
}

}  // namespace

SO_KIT_SOURCE(VehicleKit);

void VehicleKit::initClass()
{
    SO_KIT_INIT_CLASS(VehicleKit, SoBaseKit, "BaseKit");
}

VehicleKit::VehicleKit()
{
    SearchingChildrenKept searching;
    SO_KIT_CONSTRUCTOR(VehicleKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // A parent must be entered before its children, so the entries run from the switch downwards.
    // The switch and the separator are not public; code in this class reaches them with
    // getAnyPart, because getPart refuses private parts.
    SO_KIT_ADD_CATALOG_ENTRY(vehVisibilitySwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vehMainSep, SoSeparator, FALSE, vehVisibilitySwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vehFixupCallback, SoCallback, FALSE, vehMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vehMaterial, SoMaterial, FALSE, vehMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vehVehicleHierarchy, VehicleHierarchyKit, FALSE, vehMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoCallback*>(getAnyPart("vehFixupCallback", TRUE))->setCallback(fixupCallback, this);
    // An SoSwitch starts with no child shown, so without this line a newly made vehicle would not
    // be drawn.
    static_cast<SoSwitch*>(getAnyPart("vehVisibilitySwitch", TRUE))->whichChild = 0;
}

VehicleKit::VehicleKit(VehicleKitSource* vehicle) : VehicleKit()
{
    SearchingChildrenKept searching;
    vehicle_ = vehicle;
    if (!vehicle_)
        return;
    // The body moves opposite to the change of the centre of gravity, because the unit's origin is
    // that centre. A change of (2, 0, -1) shifts the body by (-2, 0, 1), which leaves it where it
    // was relative to the old centre.
    const float* change = vehicle_->vehicleChangeCG();
    setBodyTranslation(-change[0], -change[1], -change[2]);
    setBodyGeometry(false, nullptr);
    setName(makeKitName().c_str());
}

VehicleKit::~VehicleKit() = default;

SbBool VehicleKit::readInstance(SoInput* in, unsigned short flags)
{
    // A switch at its default (none shown) is not written: the file's kit starts from there,
    // not from what the constructor shows.
    for (const char* part : {"vehVisibilitySwitch"})
        static_cast<SoSwitch*>(getAnyPart(part, TRUE))->whichChild = SO_SWITCH_NONE;
    const SbBool read = SoBaseKit::readInstance(in, flags);
    // A file can hang this unit under its own trailer: the chain is cut where it comes back.
    std::set<VehicleKit*> seen {this};
    // Walks the tow chain from this unit and remembers each kit met. If A tows B and B tows A, the
    // set holds A, then B; B's trailer A cannot be inserted again, so the link is removed at B and
    // A keeps its trailer. Methods that recurse along the chain, such as setTransparency, need
    // this to end.
    for (VehicleKit* unit = this; unit;) {
        VehicleKit* next = unit->trailer();
        if (next && !seen.insert(next).second) {
            std::fprintf(stderr, "VehicleKit: a trailer cannot tow the unit that tows it\n");
            // The cut goes through the hierarchy because attachTrailer of this class returns at
            // once for a null trailer and would leave the loop in place.
            unit->hierarchy()->attachTrailer(nullptr);
            break;
        }
        unit = next;
    }
    return read;
}

SoNode* VehicleKit::copy(SbBool) const
{
    // A direct call yields null whatever the flag, so a caller must not use the result as a node
    // without testing it.
    return nullptr;
}

SbBool VehicleKit::affectsState() const
{
    // Everything drawn hangs below the separator "vehMainSep", which restores the traversal state,
    // so the vehicle's material and transforms do not reach the nodes that follow the kit.
    return FALSE;
}

VehicleHierarchyKit* VehicleKit::hierarchy()
{
    return static_cast<VehicleHierarchyKit*>(getAnyPart("vehVehicleHierarchy", TRUE));
}

VehicleBodyKit* VehicleKit::body()
{
    return anyPartOf<VehicleBodyKit>(hierarchy(), "vhkBody");
}

SoGroup* VehicleKit::list(const char* name, bool make)
{
    return anyPartOf<SoGroup>(hierarchy(), name, make);
}

int VehicleKit::axleCount()
{
    auto* axles = anyPartOf<SoNodeKitListPart>(hierarchy(), "vhkAxels", false);
    // A hierarchy without an axle list counts as having no axles.
    return axles ? axles->getNumChildren() : 0;
}

AxelKit* VehicleKit::axle(int index)
{
    auto* axles = anyPartOf<SoNodeKitListPart>(hierarchy(), "vhkAxels", false);
    if (!axles || index < 0 || index >= axles->getNumChildren())
        return nullptr;
    SoNode* node = axles->getChild(index);
    // The list part is indexed as a plain node group, so the type is tested before the cast.
    // Callers get null for a bad index and for a child of another type alike.
    return node->isOfType(AxelKit::getClassTypeId()) ? static_cast<AxelKit*>(node) : nullptr;
}

WheelSystemKit* VehicleKit::wheel(int axleIndex, int side)
{
    AxelKit* a = axle(axleIndex);
    if (!a || (side != 0 && side != 1))
        return nullptr;
    // Side 0 is right and side 1 is left throughout this class: in the wheel records, in the wheel
    // names and in the radii array. The wheel setters below do nothing when this lookup returns
    // null.
    return side == 0 ? a->rightWheel() : a->leftWheel();
}

// ---- building ------------------------------------------------------------------------------

std::string VehicleKit::makeKitName(const char* vehicleName)
{
    std::string name;
    if (!vehicleName || !*vehicleName)
        return name;
    // The name must begin with a letter, so anything else gets a leading v, and the loop then
    // drops all but letters, digits and underscores: "2-Door X" becomes "v2DoorX". The v counts
    // towards the limit of 99 characters. The casts to unsigned char are needed because isalpha
    // and isalnum are undefined for negative values.
    if (!std::isalpha(static_cast<unsigned char>(vehicleName[0])))
        name += 'v';
    for (const char* c = vehicleName; *c && name.size() < 99; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_')
            name += *c;
    return name;
}

std::string VehicleKit::makeKitName() const
{
    if (!vehicle_)
        return std::string();
    const VeInfo& info = vehicle_->vehicleInfo();
    // The record's name is a fixed array that may fill its whole length without a terminator, so
    // strnlen bounds the read before the text becomes a string.
    return makeKitName(std::string(info.name, strnlen(info.name, sizeof info.name)).c_str());
}

void VehicleKit::addAxle(int index, int wheels)
{
    auto* axles = anyPartOf<SoNodeKitListPart>(hierarchy(), "vhkAxels");
    // An index outside the list, negative ones included, appends. Equal to the count is still
    // valid, which is how rebuildWheels adds axles 0, 1, 2 in turn to the emptied list.
    if (index < 0 || index > axles->getNumChildren())
        index = axles->getNumChildren();
    axles->insertChild(new AxelKit(wheels), index);
}

void VehicleKit::setWheelPosition(int axleIndex, int side, float x, float y, float z)
{
    if (WheelSystemKit* w = wheel(axleIndex, side))
        w->setPosition(x, y, z);
}

void VehicleKit::setWheelName(int axleIndex, int side, const char* name)
{
    if (WheelSystemKit* w = wheel(axleIndex, side))
        w->setTireAndWheelName(name);
}

void VehicleKit::setTireDimensions(int axleIndex, int side, int tire, float tireWidth, float tireRadius,
                                   float wheelWidth, float wheelRadius)
{
    // The argument order changes here: callers pass the side before the tire, setDimensions takes
    // the tire first. Both are ints, so the compiler would not notice a swap.
    if (WheelSystemKit* w = wheel(axleIndex, side))
        w->setDimensions(tire, side, tireWidth, tireRadius, wheelWidth, wheelRadius);
}

// Brings the kit in line with the vehicle's records and does nothing without a vehicle. Wheels,
// mass offset, body colour and markers are redone each time; a nonzero withGeometry also reloads
// the body geometry and makes the generic body anew.
void VehicleKit::rebuild(int withGeometry)
{
    if (!vehicle_)
        return;
    SearchingChildrenKept searching;
    auto* material = new SoMaterial;
    // The reference keeps the new node alive while setMaterial copies it; the matching unref then
    // frees it, as the kit holds only the copy.
    material->ref();
    // With the colour fields ignored, this material passes on only its transparency and the parts
    // below keep their own colours. Since the part is replaced, a value given earlier through
    // setTransparency goes back to 0.5 at each rebuild; a trailer's material is not touched.
    material->diffuseColor.setIgnored(TRUE);
    material->specularColor.setIgnored(TRUE);
    material->emissiveColor.setIgnored(TRUE);
    material->shininess.setIgnored(TRUE);
    material->transparency = 0.5f;
    setMaterial(material);
    material->unref();

    rebuildWheels();
    if (withGeometry) {
        reloadGeometry();
        buildGenericBody();
    }
    float offset[3] = {0, 0, 0};
    vehicle_->vehicleTotalMassOffset(offset);
    hierarchy()->setTotalMassOffset(offset[0], offset[1], offset[2]);
    const float* colour = vehicle_->vehicleInfo().headerVector;
    // Set here as well as in buildGenericBody, so that a rebuild without geometry also picks up a
    // changed colour.
    setBodyColor(colour[0], colour[1], colour[2]);
    placeMarkers();
}

void VehicleKit::rebuildWheels()
{
    auto* axles = anyPartOf<SoNodeKitListPart>(hierarchy(), "vhkAxels");
    // Removing from the end keeps the remaining indices valid. The list has to be empty before the
    // loop below, which inserts axle a at index a and then looks it up by that index.
    while (axles->getNumChildren() > 0)
        axles->removeChild(axles->getNumChildren() - 1);
    const VeInfo& info = vehicle_->vehicleInfo();
    // The records hold three axles: a larger count from a damaged file draws those.
    const int count = info.NumAxles < 0 ? 0 : (info.NumAxles > 3 ? 3 : info.NumAxles);
    std::string badTires;
    for (int a = 0; a < count; ++a) {
        addAxle(a, 1);
        for (int s = 0; s < 2; ++s) {
            const VeWheelInfo& w = vehicle_->vehicleWheel(a, s);
            // A bad size designation draws the sizes the parser reached (its defaults when it
            // reached nothing); the stored tire is repaired in the editor, not here.
            VehicleTireSizes sizes;
            const int status = vehicle_->vehicleTireSizes(a, s, sizes);
            // A bad tire does not stop the rebuild: its text joins one list for the whole vehicle
            // and the wheel is still built from sizes. A status of -3 on the second axle's left
            // wheel adds "axle 2 left", followed in brackets by the designation and ErPhys3.
            if (status != 0) {
                char where[64];
                std::snprintf(where, sizeof where, "axle %d %s", a + 1, s == 0 ? "right" : "left");
                badTires += std::string(badTires.empty() ? "" : ", ") + where + " (" +
                            std::string(w.tire.description.sizeDesignation,
                                        strnlen(w.tire.description.sizeDesignation,
                                                sizeof w.tire.description.sizeDesignation)) +
                            ", ErPhys" + std::to_string(-status) + ")";
            }
            setWheelPosition(a, s, w.location.loc[0], w.location.loc[1], w.location.loc[2]);
            char name[32];
            std::snprintf(name, sizeof name, "wheel%d%s", a + 1, s == 0 ? "r" : "l");
            setWheelName(a, s, name);
            AxelKit* ak = axle(a);
            if (!ak)
                continue;
            ak->setShowAxle(w.suspension.type != 0);
            ak->setShowPumpkin(drivenAxle(info.DriveAxle, a));
            WheelSystemKit* ws = wheel(a, s);
            if (!ws)
                continue;
            const std::string image(w.wheelImage, strnlen(w.wheelImage, sizeof w.wheelImage));
            if (!image.empty()) {
                // The texture is set only when a file is found, so a missing image leaves the
                // wheel with the look it was created with.
                const std::string texture = existingVehicleFile(DP_WHEELSIMAGES, image);
                if (!texture.empty())
                    ws->setWheelTexture(texture.c_str());
            }
            const float width = sizes.sectionWidth;
            // Both tires of a dual wheel get the same sizes, tire 1 and then tire 0, and are set
            // apart by the recorded spacing. Any count other than 2 is drawn as a single tire. The
            // wheel is made one unit wider than the tire: a section width of 8 gives a wheel width
            // of 9.
            if (w.numTires == 2) {
                ws->setNumberOfWheels(2);
                ws->setSpacing(w.tireSpacing);
                setTireDimensions(a, s, 1, width, sizes.unloadedRadius, width + 1, sizes.rimRadius);
                setTireDimensions(a, s, 0, width, sizes.unloadedRadius, width + 1, sizes.rimRadius);
            } else {
                ws->setNumberOfWheels(1);
                setTireDimensions(a, s, 0, width, sizes.unloadedRadius, width + 1, sizes.rimRadius);
            }
        }
    }
    if (!badTires.empty())
        reportBadTires(badTires);
}

void VehicleKit::reportBadTires(const std::string& text)
{
    // The key joins the vehicle's id and the full text, so the same trouble in another vehicle, or
    // a different set of bad tires in this one, is reported again. A new name alone is not.
    const std::string key = std::to_string(vehicle_->vehicleId()) + ":" + text;
    if (!reportedTires().insert(key).second)
        return;
    const VeInfo& info = vehicle_->vehicleInfo();
    const std::string line = "Vehicle " + std::string(info.name, strnlen(info.name, sizeof info.name)) +
                             ": bad or incompatible tire data, drawn with default sizes: " + text;
    logDebugLine(line);
    kitHost().errorConsole(line + "\n\n");
}

// Lays out everything whose place follows from the vehicle's extents or records: extent spheres,
// centre-of-gravity markers, pedal, steering wheel, engine, contacts, belts, airbags and
// connections. It reads the vehicle afresh at each call and does nothing without one.
void VehicleKit::placeMarkers()
{
    if (!vehicle_)
        return;
    const VehicleExtents e = vehicle_->vehicleExtents();
    auto* red = new SoMaterial;
    red->ref();
    red->diffuseColor.setValue(1, 0, 0);
    red->emissiveColor.setValue(0, 0, 0);
    red->specularColor.setValue(1, 1, 1);
    red->shininess = 0.6f;
    red->transparency = 0;
    // Each extent is a signed distance along one axis, so a sphere gets that value in its own
    // coordinate and zero in the other two.
    const struct {
        const char* key;
        float x, y, z;
    } extents[] = {{"front", e.front, 0, 0},    {"back", e.rear, 0, 0}, {"rightside", 0, e.rightSide, 0},
                   {"leftside", 0, e.leftSide, 0}, {"top", 0, 0, e.top}, {"bottom", 0, 0, e.bottom}};
    for (const auto& m : extents) {
        setMarkerPosition(m.key, m.x, m.y, m.z);
        setMarkerMaterial(m.key, red);
        setMarkerSize(m.key, 2.0f);
    }
    hierarchy()->scaleAxisAndVelocityVector(e.front, e.rightSide);
    // The same material object is passed on with only its diffuse colour rewritten: yellow for the
    // sprung mass, blue for the total mass. Its specular, shininess and transparency settings stay
    // those of the extent spheres.
    red->diffuseColor.setValue(1, 1, 0);
    setMarkerMaterial("cg_sprung", red);
    setMarkerSize("cg_sprung", 6.0f);
    red->diffuseColor.setValue(0.3f, 0.2f, 0.9f);
    setMarkerMaterial("cg_total", red);
    setMarkerSize("cg_total", 6.0f);
    red->unref();

    const VeInfo& info = vehicle_->vehicleInfo();
    // Side 1 takes the left extent, 3 the right, and any other value the centre line. With front
    // 100 and leftSide -36, side 1 puts the pedal at (50, -18, 0) and the steering wheel at (50,
    // -18, -24). Side 0 still places the pedal, on the centre line, but no steering wheel.
    const float driverSide = info.DriverSide == 1 ? e.leftSide : info.DriverSide == 3 ? e.rightSide : 0.0f;
    placeBrakePedal(0.5f * e.front, 0.5f * driverSide, 0);
    if (info.DriverSide != 0)
        placeSteeringWheel(0.5f * e.front, 0.5f * driverSide, -24);
    if (info.EngineLocation != 0) {
        // Location 1 is measured from the front extent and 3 from the rear; other nonzero values
        // sit at the origin. A rear extent of -80 with location 3 gives x = -60. Location 0 skips
        // the engine.
        const float engine = info.EngineLocation == 1 ? e.front : info.EngineLocation == 3 ? e.rear : 0.0f;
        placeEngine(0.75f * engine, 0, 6);
    }
    setContactPlanes(vehicle_->vehicleContactSurfaces());
    buildBeltAnchors(vehicle_->vehicleBelts());
    buildAirbagIcons(vehicle_->vehicleAirbags());
    buildConnections(vehicle_->vehicleConnection());
}

SoBaseKit* VehicleKit::marker(const char* key)
{
    const char* part = markerPart(key);
    return part ? asMarkerSphere(anyPartOf(hierarchy(), part)) : nullptr;
}

void VehicleKit::setMarkerMaterial(const char* key, const SoMaterial* material)
{
    // The leading :: selects the free function of the same name. Without it the call would resolve
    // to this member, which hides the free one.
    if (SoBaseKit* m = marker(key))
        ::setMarkerMaterial(m, material);
}

void VehicleKit::setMarkerPosition(const char* key, float x, float y, float z)
{
    if (SoBaseKit* m = marker(key))
        ::setMarkerPosition(m, x, y, z);
}

void VehicleKit::setMarkerSize(const char* key, float size)
{
    if (SoBaseKit* m = marker(key))
        setMarkerRadius(m, size);
}

void VehicleKit::placeBrakePedal(float x, float y, float z)
{
    // The pedal sits under a switch in the hierarchy, so it is shown as well as positioned. The
    // engine is handled likewise; the steering wheel has no such switch.
    hierarchy()->showBrakePedal();
    anyPartOf<BrakePedalKit>(hierarchy(), "vhkBrakePedal")->setPosition(x, y, z);
}

void VehicleKit::placeSteeringWheel(float x, float y, float z)
{
    anyPartOf<SteeringWheelKit>(hierarchy(), "vhkSteeringWheel")->setPosition(x, y, z);
}

void VehicleKit::placeEngine(float x, float y, float z)
{
    hierarchy()->showEngine();
    anyPartOf<EngineKit>(hierarchy(), "vhkEngine")->setPosition(x, y, z);
}

void VehicleKit::buildGenericBody()
{
    if (!vehicle_)
        return;
    std::vector<float> points;
    std::vector<int32_t> triangles;
    auto* body = new SoSeparator;
    body->ref();
    auto* material = new SoMaterial;
    material->setName("BODY");
    material->diffuseColor.setValue(1, 1, 0);
    body->addChild(material);
    auto* coordinates = new SoCoordinate3;
    auto* faces = new SoIndexedFaceSet;
    if (vehicle_->vehicleGenericBody(points, triangles)) {
        // Points arrive as flat x, y, z triples, so seven floats would give two points and the odd
        // one is left out.
        const int count = static_cast<int>(points.size() / 3);
        for (int i = 0; i < count; ++i)
            coordinates->point.set1Value(i, points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        std::vector<int32_t> index;
        // Every triangle is closed with -1, the end-of-face mark of SoIndexedFaceSet: 0 1 2 2 1 3
        // becomes 0 1 2 -1 2 1 3 -1. The test t + 2 < size drops an incomplete last triangle.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            index.insert(index.end(), {triangles[t], triangles[t + 1], triangles[t + 2], -1});
        faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
    } else {
        // Both fields hold one default value in a new node, so they are emptied explicitly to
        // leave a body that has its nodes but no faces.
        coordinates->point.setNum(0);
        faces->coordIndex.setNum(0);
    }
    body->addChild(coordinates);
    body->addChild(faces);
    setBodyGeometry(true, body);
    body->unref();
    const float* colour = vehicle_->vehicleInfo().headerVector;
    // The colour is applied after the new geometry is in place, because the body just built starts
    // with the yellow given above.
    setBodyColor(colour[0], colour[1], colour[2]);
}

// ---- appearance -----------------------------------------------------------------------------

void VehicleKit::setMaterial(const SoMaterial* material)
{
    // The kit stores a copy, so later changes to the caller's node do not show here. Null leaves
    // the present material as it is.
    if (material)
        setAnyPart("vehMaterial", material->copy());
}

void VehicleKit::setTransparency(float transparency)
{
    static_cast<SoMaterial*>(getAnyPart("vehMaterial", TRUE))->transparency.setValue(transparency);
    // The call recurses down the tow chain, so a whole train fades together. It ends because
    // attachTrailer refuses loops and readInstance cuts those found in a file.
    if (VehicleKit* towed = trailer())
        towed->setTransparency(transparency);
}

float VehicleKit::getTransparency()
{
    auto* material = static_cast<SoMaterial*>(getAnyPart("vehMaterial", TRUE));
    // The field can hold several values or none: the first one counts, and an empty field reads as
    // opaque. A trailer's value is not consulted.
    return material->transparency.getNum() > 0 ? material->transparency[0] : 0.0f;
}

void VehicleKit::connectVisibilityToShowTargets()
{
    // Once connected, the switch takes its value from the global field, which replaces the 0 set
    // by the constructor.
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("vehVisibilitySwitch", TRUE))->whichChild,
                          "showTargets");
}

void VehicleKit::connectBodyPickSwitch()
{
    body()->connectPickSwitch();
}

void VehicleKit::setBodyUnpickable()
{
    body()->setUnpickable();
}

SoSwitch* VehicleKit::getBodyDrawSwitch()
{
    return body()->getDrawSwitch();
}

bool VehicleKit::isComplexBodyShown()
{
    return body()->isComplexShown();
}

SoSeparator* VehicleKit::getBodySeparator(bool complex)
{
    return complex ? body()->getComplexSeparator() : body()->getGenericSeparator();
}

void VehicleKit::setBodyTranslation(float x, float y, float z)
{
    body()->setTranslation(x, y, z);
}

// ---- pose -------------------------------------------------------------------------------------

void VehicleKit::setPosition(float x, float y, float z)
{
    hierarchy()->setPosition(x, y, z);
}

void VehicleKit::getPosition(float& x, float& y, float& z)
{
    hierarchy()->getPosition(x, y, z);
}

void VehicleKit::setOrientation(float roll, float pitch, float yaw)
{
    hierarchy()->setOrientation(roll, pitch, yaw);
}

void VehicleKit::setVelocityVector(float vx, float vy, float vz)
{
    hierarchy()->setVelocityVector(vx, vy, vz);
}

void VehicleKit::attachDraggers(void (*finish)(void* data, SoDragger* dragger))
{
    hierarchy()->attachDraggers(finish);
}

void VehicleKit::removeDraggers()
{
    hierarchy()->removeDraggers();
}

void VehicleKit::getTireRadii(float radii[6], int count)
{
    // All six entries are cleared first, so axles beyond count, or a kit without a vehicle, read
    // as radius 0 rather than as leftover memory.
    for (int i = 0; i < 6; ++i)
        radii[i] = 0;
    if (!vehicle_)
        return;
    if (count > 3)
        count = 3;
    // Right comes before left on each axle: axle 1, left side, lands at index 2 * 1 + 1 = 3. The
    // cap at three axles above keeps the index within the array, and a negative count skips the
    // loop.
    for (int a = 0; a < count; ++a)
        for (int s = 0; s < 2; ++s)
            radii[2 * a + s] = vehicle_->vehicleWheel(a, s).tire.physical.unloadedRadius;
}

int VehicleKit::placeOnGround(const SbMatrix& parentMatrix, float& roll, float& pitch, float& yaw, SbMatrix& out)
{
    float radii[6];
    getTireRadii(radii, 3);
    return hierarchy()->autoPosition(parentMatrix, radii, roll, pitch, yaw, out);
}

// ---- occupants and trailers --------------------------------------------------------------------

void VehicleKit::addHuman(SoNode* humanKit)
{
    hierarchy()->addHuman(humanKit);
}

void VehicleKit::removeHuman(SoNode* humanKit)
{
    hierarchy()->removeHuman(humanKit);
}

void VehicleKit::removeAllHumans()
{
    hierarchy()->removeAllHumans();
}

VehicleKit* VehicleKit::trailer()
{
    return hierarchy()->getTrailer();
}

bool VehicleKit::inTowChain(VehicleKit* kit)
{
    // Every kit once at most: a chain read from a file is cut where it loops, so this ends.
    std::set<VehicleKit*> seen;
    // The search starts with this kit itself, so a unit is in its own chain and attachTrailer also
    // refuses to hang a unit onto itself.
    for (VehicleKit* unit = this; unit && seen.insert(unit).second; unit = unit->trailer())
        if (unit == kit)
            return true;
    return false;
}

void VehicleKit::attachTrailer(VehicleKit* towed, bool force)
{
    // Asking whether the towed unit's chain already reaches this one is enough to prevent a loop,
    // since the new link leads from here to it. A refused or null trailer leaves the present one
    // attached.
    if (!towed || towed->inTowChain(this)) {
        if (towed)
            std::fprintf(stderr, "VehicleKit: a trailer cannot tow the unit that tows it\n");
        return;
    }
    VehicleHierarchyKit* towedHierarchy = hierarchy()->attachTrailer(towed);
    towed->trailer_ = true;
    // The translations are set the first time this unit gets a trailer. Later calls keep those
    // already in the towed hierarchy unless force is given, so attaching another trailer without
    // force does not place it by its connection points.
    if (!force && trailerPlaced_)
        return;
    if (vehicle_) {
        // The two offsets make the connection points meet. With the rear point at (-80, 0, 0) and
        // the trailer's front point at (60, 0, 0), the trailer's origin lies at -80 - 60 = -140
        // when its angles are zero. The front offset applies before the rotations, so the trailer
        // turns about the coupling and not about its own centre.
        const float* rear = vehicle_->vehicleConnection().rearPoint;
        anyPartOf<SoTranslation>(towedHierarchy, "vhkLastVehicleCenterToConnectionTranslation")
            ->translation.setValue(rear[0], rear[1], rear[2]);
    }
    if (towed->vehicle_) {
        const float* front = towed->vehicle_->vehicleConnection().frontPoint;
        anyPartOf<SoTranslation>(towedHierarchy, "vhkConnectionToStandardTranslation")
            ->translation.setValue(-front[0], -front[1], -front[2]);
    }
    trailerPlaced_ = true;
}

// Reapplies the offsets of attachTrailer after connection points have changed, without the
// trailerPlaced_ test. One unit covers both its ends: its front point goes into its own hierarchy
// if it is towed, its rear point into the hierarchy of the unit it tows. A middle unit of a chain
// does both.
void VehicleKit::updateConnectionTranslations()
{
    if (!vehicle_)
        return;
    if (trailer_) {
        const float* front = vehicle_->vehicleConnection().frontPoint;
        anyPartOf<SoTranslation>(hierarchy(), "vhkConnectionToStandardTranslation")
            ->translation.setValue(-front[0], -front[1], -front[2]);
    }
    if (VehicleKit* towed = trailer()) {
        const float* rear = vehicle_->vehicleConnection().rearPoint;
        anyPartOf<SoTranslation>(towed->hierarchy(), "vhkLastVehicleCenterToConnectionTranslation")
            ->translation.setValue(rear[0], rear[1], rear[2]);
    }
}
