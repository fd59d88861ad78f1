// What a vehicle's scene kit reads from the vehicle (its VehicleKitSource side), and the light
// scan of the kit's body geometry.
#include "model/VehicleNode.h"

#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/EnvironmentGeometry.h"
#include "model/EnvironmentScene.h"
#include "model/TireSizeDesignation.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstring>

namespace {
// The unsprung mass a wheel carries (the gravity cancels out of the basis conversion): its tires
// and, on a solid axle, half of the suspension's mass.
float unsprung(const VeWheelInfo& w)
{
    float mass = static_cast<float>(w.numTires) * w.tire.physical.mass;
    if (w.suspension.type != 0)
        mass += 0.5f * w.suspension.inertias.mass;
    return mass;
}
}  // namespace

void VehicleNode::scanLights()
{
    if (VehicleKit* built = kit.built()) {
        built->scanLights();
        return;
    }
    if (!SoDB::isInitialized())
        return;
    initKitClasses();
    scanVehicleBodyLights(*this);
    scanKitLights_ = true;
}

VehicleExtents VehicleNode::vehicleExtents() const
{
    VehicleExtents e;
    e.front = cgToFront.length;
    e.rear = cgToRear.length;
    e.rightSide = cgToRightSide.distance;
    e.leftSide = cgToLeftSide.distance;
    e.top = cgToTop.distance;
    e.bottom = cgToBottom.distance;
    return e;
}

std::string VehicleNode::vehicleGeometryFileName() const
{
    const VeDescription& d = info.description;
    std::string name(d.ImageFilename, strnlen(d.ImageFilename, sizeof d.ImageFilename));
    // Records of the first file versions kept a longer name of their own.
    if (name.empty())
        name = geometryFileName;
    return name;
}

void VehicleNode::vehicleTotalMassOffset(float offset[3]) const
{
    offset[0] = offset[1] = offset[2] = 0;
    const int n = info.NumAxles < 1 ? 0 : (info.NumAxles > 3 ? 3 : info.NumAxles);
    const float total = inertialData.mass;
    if (n == 0 || !(total != 0))
        return;
    // The total-mass centre of gravity in the sprung-mass basis: the wheels' unsprung masses
    // times their positions over the total mass, per axis; x and y are 0 when the axle groups
    // (front against rear, right against left) have no lever between them.
    float front = 0, rear = 0, frontMoment = 0, rearMoment = 0;
    float right = 0, left = 0, rightMoment[3] = {}, leftMoment[3] = {};
    for (int a = 0; a < n; ++a)
        for (int s = 0; s < 2; ++s) {
            const VeWheelInfo& w = wheels[a][s];
            const float m = unsprung(w);
            (a == 0 ? front : rear) += m;
            (a == 0 ? frontMoment : rearMoment) += m * w.location.loc[0];
            (s == 0 ? right : left) += m;
            for (int axis = 0; axis < 3; ++axis)
                (s == 0 ? rightMoment : leftMoment)[axis] += m * w.location.loc[axis];
        }
    if (front > 0) {
        const float xf = frontMoment / front;
        const float lever = n >= 2 ? (rear > 0 ? xf - rearMoment / rear : 0.0f) : xf;
        if (lever != 0)
            offset[0] = (frontMoment + rearMoment) / total;
    }
    if (right > 0 && left > 0) {
        const float lever = rightMoment[1] / right - leftMoment[1] / left;
        if (lever != 0)
            offset[1] = (rightMoment[1] + leftMoment[1]) / total;
    }
    offset[2] = (rightMoment[2] + leftMoment[2]) / total;
}

int VehicleNode::vehicleTireSizes(int axle, int side, VehicleTireSizes& sizes) const
{
    const VeTireDescription& d = wheels[axle][side].tire.description;
    char text[sizeof d.sizeDesignation + 1] = {};
    std::memcpy(text, d.sizeDesignation, sizeof d.sizeDesignation);
    TireSizeValues values;
    const int32_t status = parseTireSizeDesignation(text, d.category, values);
    sizes.sectionWidth = values.sectionWidth;
    sizes.rimRadius = values.rimRadius;
    sizes.unloadedRadius = values.unloadedRadius;
    return status;
}

SoSeparator* VehicleNode::vehicleReadGeometry(const std::string& path, std::string& problem) const
{
    int type = fileTypeFromExtension(path.c_str());
    // A name whose last extension begins ".so" is read as the native scene format.
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && path.compare(dot, 3, ".so") == 0)
        type = 0;
    SceneErrorHandlerScope errors;
    switch (type) {
    case 0:
    case 6:
    case 7:
        return readCheckedSceneFile(path, &problem);
    case 1:
    case 2:
        return readSceneFromConverter(type, path, &problem);
    default:
        problem.clear();
        return nullptr;
    }
}
