// CLASS VehicleKit
// -->"this"
// -->   "vehVisibilitySwitch"
// -->      "vehMainSep"
// -->         "vehPosition"
// -->         "vehVehicleHierarchy"   (VehicleHierarchyKit)
//
// CLASS VehicleHierarchyKit
// -->"this"
// -->   "vhkMainSep"
// -->      "vhkBodySep"
// -->         "vhkBodyTranslation"    (minus the body's CG change)
// -->         "vhkBodyMaterial"
// -->         "vhkBodyDrawSwitch"
// -->            "vhkBody"
// -->      "vhkWheels"
// -->      "vhkTotalMassCGMarker"
// -->      "vhkSprungMassCGMarker"
#include "kits/vehicle/VehicleKit.h"

#include "kits/vehicle/VehicleAnimationKeys.h"
#include "kits/vehicle/VehicleHierarchyKit.h"

#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <vector>

namespace {
// The radius drawn for a tire without one: the default size designation's.
constexpr float kDefaultTireRadius = 14.59f;

SoSeparator* makeMarker(float x, float y, float z)
{
    auto* sep = new SoSeparator;
    auto* t = new SoTranslation;
    t->translation.setValue(x, y, z);
    auto* sphere = new SoSphere;
    sphere->radius = 2.0f;
    sep->addChild(t);
    sep->addChild(sphere);
    return sep;
}
}  // namespace

SO_KIT_SOURCE(VehicleHierarchyKit);

void VehicleHierarchyKit::initClass()
{
    SO_KIT_INIT_CLASS(VehicleHierarchyKit, SoBaseKit, "BaseKit");
}

VehicleHierarchyKit::VehicleHierarchyKit()
{
    SO_KIT_CONSTRUCTOR(VehicleHierarchyKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(vhkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBodySep, SoSeparator, FALSE, vhkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBodyTranslation, SoTranslation, FALSE, vhkBodySep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBodyMaterial, SoMaterial, FALSE, vhkBodySep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBodyDrawSwitch, SoSwitch, FALSE, vhkBodySep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBody, SoSeparator, FALSE, vhkBodyDrawSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkWheels, SoSeparator, FALSE, vhkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkTotalMassCGMarker, SoSeparator, FALSE, vhkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkSprungMassCGMarker, SoSeparator, FALSE, vhkMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

VehicleHierarchyKit::~VehicleHierarchyKit() = default;

SoSwitch* VehicleHierarchyKit::bodyDrawSwitch()
{
    return static_cast<SoSwitch*>(getAnyPart("vhkBodyDrawSwitch", TRUE, FALSE, FALSE));
}

void VehicleHierarchyKit::setAnimationTimeRange(float offset, float lower, float upper)
{
    timeOffset_ = offset;
    timeLower_ = lower;
    timeUpper_ = upper;
}

SO_KIT_SOURCE(VehicleKit);

void VehicleKit::initClass()
{
    SO_KIT_INIT_CLASS(VehicleKit, SoBaseKit, "BaseKit");
}

VehicleKit::VehicleKit()
{
    SO_KIT_CONSTRUCTOR(VehicleKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(vehVisibilitySwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vehMainSep, SoSeparator, FALSE, vehVisibilitySwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vehPosition, SoTranslation, FALSE, vehMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vehVehicleHierarchy, VehicleHierarchyKit, FALSE, vehMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    static_cast<SoSwitch*>(getAnyPart("vehVisibilitySwitch", TRUE))->whichChild = 0;
}

VehicleKit::VehicleKit(VehicleKitSource* vehicle) : VehicleKit()
{
    vehicle_ = vehicle;
    if (!vehicle_)
        return;
    geometryFileName_ = vehicle_->vehicleGeometryFileName();
    const float* change = vehicle_->vehicleChangeCG();
    setBodyTranslation(-change[0], -change[1], -change[2]);
}

VehicleKit::~VehicleKit() = default;

VehicleHierarchyKit* VehicleKit::hierarchy()
{
    return static_cast<VehicleHierarchyKit*>(getAnyPart("vehVehicleHierarchy", TRUE));
}

SoSwitch* VehicleKit::getBodyDrawSwitch()
{
    return hierarchy()->bodyDrawSwitch();
}

void VehicleKit::setPosition(float x, float y, float z)
{
    // A hitched trailer is placed by its towing vehicle.
    if (trailer_)
        return;
    static_cast<SoTranslation*>(getAnyPart("vehPosition", TRUE))->translation.setValue(x, y, z);
}

void VehicleKit::setBodyTranslation(float x, float y, float z)
{
    static_cast<SoTranslation*>(hierarchy()->getPart("vhkBodyTranslation", TRUE))->translation.setValue(x, y, z);
}

void VehicleKit::setTransparency(float transparency)
{
    static_cast<SoMaterial*>(hierarchy()->getPart("vhkBodyMaterial", TRUE))->transparency = transparency;
}

void VehicleKit::rebuild(int withGeometry)
{
    if (!vehicle_)
        return;
    buildWheels();
    if (withGeometry)
        buildBody();
    VehicleHierarchyKit* h = hierarchy();
    const float* total = vehicle_->vehicleInitialTotalCG();
    h->setPart("vhkTotalMassCGMarker", makeMarker(total[0], total[1], total[2]));
    h->setPart("vhkSprungMassCGMarker", makeMarker(0, 0, 0));
}

void VehicleKit::buildWheels()
{
    auto* wheels = new SoSeparator;
    const int axles = vehicle_->vehicleInfo().NumAxles;
    wheelCount_ = 0;
    for (int a = 0; a < axles && a < 3; ++a)
        for (int side = 0; side < 2; ++side) {
            const VeWheelInfo& w = vehicle_->vehicleWheel(a, side);
            float radius = w.tire.physical.unloadedRadius;
            if (!(radius > 0))
                radius = kDefaultTireRadius;
            auto* sep = new SoSeparator;
            auto* t = new SoTranslation;
            t->translation.setValue(w.location.loc[0], w.location.loc[1], w.location.loc[2]);
            auto* cylinder = new SoCylinder;
            cylinder->radius = radius;
            float width = w.tire.physical.maxWidth > 0 ? w.tire.physical.maxWidth : 8.0f;
            cylinder->height = width * static_cast<float>(w.numTires > 1 ? 2 : 1);
            sep->addChild(t);
            sep->addChild(cylinder);
            wheels->addChild(sep);
            ++wheelCount_;
        }
    hierarchy()->setPart("vhkWheels", wheels);
}

void VehicleKit::buildBody()
{
    // The body geometry file is read by the scene loader of the application; until one is
    // loaded the generic body of the vehicle's type is drawn.
    auto* body = new SoSeparator;
    std::vector<float> points;
    std::vector<int32_t> triangles;
    bodyTriangles_ = 0;
    if (vehicle_->vehicleGenericBody(points, triangles) && !points.empty()) {
        auto* coordinates = new SoCoordinate3;
        const int count = static_cast<int>(points.size() / 3);
        for (int i = 0; i < count; ++i)
            coordinates->point.set1Value(i, points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        auto* faces = new SoIndexedFaceSet;
        std::vector<int32_t> index;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            index.insert(index.end(), {triangles[t], triangles[t + 1], triangles[t + 2], -1});
            ++bodyTriangles_;
        }
        faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
        body->addChild(coordinates);
        body->addChild(faces);
    }
    VehicleHierarchyKit* h = hierarchy();
    h->setPart("vhkBody", body);
    h->bodyDrawSwitch()->whichChild = SO_SWITCH_ALL;
}

void VehicleKit::scanLights()
{
    // Light switches come with a loaded body geometry only; a generic body has none, and the
    // list must not be emptied for it.
    if (!vehicle_ || !geometryLoaded_)
        return;
    VeLightList& lights = vehicle_->vehicleLights();
    lights.clearUsedFlags();
    lights.compact();
}
