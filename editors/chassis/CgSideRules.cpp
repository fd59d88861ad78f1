#include "editors/chassis/CgSideRules.h"

#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>

const CgSideKeys& cgSideKeys(CgSide side)
{
    static const CgSideKeys keys[4] = {
        {"C2DCGToFrontStiffnessDlg", "VehicleCGFrontTitle", "CGToLocLength", "CGToLocLength", "OverallLength",
         "FrontOhang", "CG To Front Dialog", "DirtyVehicleFrontCgStiff", 0, 0, 4194, 4193, 4192, 4197, 2103, 4196,
         4195},
        {"C2DCGToBackStiffnessDlg", "VehicleCGRearTitle", "CGToRearLocLength", "Xr", "OverallLengthXr", "RearOhang",
         "CG To Back Dialog", "DirtyVehicleBackCgStiff", 2, 0, 1628, 1737, 2096, 1630, 2098, 1629, 2097},
        {"C2DCGToRightStiffnessDlg", "VehicleCGRtSideTitle", "DistRight", "DistRight", "OverallWidthYl", nullptr,
         "CG To Right Dialog", "DirtyVehicleRightCgStiff", 1, 1, 4200, 4199, 4198, 1892, 2107, 0, 0},
        {"C2DCGToLeftStiffnessDlg", "VehicleCGLtSideTitle", "DistLeft", "DistLeft", "OverallWidthYl", nullptr,
         "CG To Left Dialog", "DirtyVehicleLeftCgStiff", 3, 1, 4204, 4203, 4202, 1895, 2105, 0, 0},
    };
    return keys[static_cast<int>(side)];
}

namespace {

// The lengths of the front or back, kept here so that storeCgSide works them out in line.
inline CgLengths lengthsOf(const VehicleNode& vehicle, CgSide side, float storedDistance)
{
    CgLengths lengths;
    const int axles = std::min(vehicle.info.NumAxles, 3);
    if (side == CgSide::Front) {
        lengths.overallLength = storedDistance - vehicle.cgToRear.length;
        if (axles > 0)
            lengths.overhang = storedDistance - std::max(vehicle.wheels[0][0].location.loc[0],
                                                         vehicle.wheels[0][1].location.loc[0]);
    } else {
        lengths.overallLength = vehicle.cgToFront.length - storedDistance;
        if (axles > 0)
            lengths.overhang = storedDistance - std::min(vehicle.wheels[axles - 1][0].location.loc[0],
                                                         vehicle.wheels[axles - 1][1].location.loc[0]);
    }
    return lengths;
}

}  // namespace

CgLengths cgLengthsOf(const VehicleNode& vehicle, CgSide side, float storedDistance)
{
    return lengthsOf(vehicle, side, storedDistance);
}

float cgShownWidth(float distance)
{
    return 2 * std::fabs(distance);
}

float cgStoredWidth(const VehicleNode& vehicle, CgSide /*side*/)
{
    // Right: its own distance minus the left one; left: the right one minus its own.
    return vehicle.cgToRightSide.distance - vehicle.cgToLeftSide.distance;
}

float cgShownDistance(const VehicleNode& vehicle, CgSide side, const BasisOffset& offset)
{
    switch (side) {
    case CgSide::Front: return offset.shown(0, vehicle.cgToFront.length);
    case CgSide::Back: return offset.shown(0, vehicle.cgToRear.length);
    case CgSide::Right: return offset.shown(1, vehicle.cgToRightSide.distance);
    case CgSide::Left: return offset.shown(1, vehicle.cgToLeftSide.distance);
    }
    return 0;
}

void storeCgSide(VehicleNode& vehicle, CgSide side, float shownDistance, const BasisOffset& offset, float a,
                 float b, float kv)
{
    // The basis axis and the crush record of the side, as cgSideKeys gives them.
    const bool lengthwise = side == CgSide::Front || side == CgSide::Back;
    const float stored = offset.stored(lengthwise ? 0 : 1, shownDistance);
    int crushIndex = 0, otherIndex = -1;
    switch (side) {
    case CgSide::Front: {
        const CgLengths lengths = lengthsOf(vehicle, side, stored);
        vehicle.cgToFront.length = stored;
        vehicle.cgToFront.overhang = lengths.overhang;
        vehicle.cgToFront.overallLen = lengths.overallLength;
        break;
    }
    case CgSide::Back: {
        const CgLengths lengths = lengthsOf(vehicle, side, stored);
        vehicle.cgToRear.length = stored;
        vehicle.cgToRear.overhang = lengths.overhang;
        vehicle.cgToRear.overallLen = lengths.overallLength;
        crushIndex = 2;
        break;
    }
    case CgSide::Right:
        vehicle.cgToRightSide.distance = stored;
        vehicle.cgToLeftSide.distance = -stored;
        vehicle.cgToRightSide.overallWidth = stored - (-stored);
        crushIndex = 1;
        otherIndex = 3;
        break;
    case CgSide::Left:
        vehicle.cgToLeftSide.distance = stored;
        vehicle.cgToRightSide.distance = -stored;
        vehicle.cgToLeftSide.overallWidth = (-stored) - stored;
        crushIndex = 3;
        otherIndex = 1;
        break;
    }
    // The two-dimensional vehicle is symmetric: the other side's crush is this side's. The
    // record is copied before A, B and Kv are written into both, so that the copy does not read
    // back values just written (a slow path of the processor).
    VeCrushStiffness& crush = vehicle.crushStiffness[crushIndex];
    if (otherIndex >= 0)
        vehicle.crushStiffness[otherIndex] = crush;
    for (VeCrushStiffness* record : {&crush, otherIndex >= 0 ? &vehicle.crushStiffness[otherIndex] : &crush}) {
        record->a = a;
        record->b = b;
        record->kv = kv;
    }
}
