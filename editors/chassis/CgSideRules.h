#pragma once
// The body sides of the two-dimensional vehicle without windows: the distance from the centre
// of gravity to the front, back, right or left of the body, the dimensions that follow from it
// (overall length and overhang, overall width) and what OK writes: the side's record with its
// dimensions, the other side kept symmetric (negated distance, a copy of the crush stiffness)
// and the side's crush stiffness A, B and Kv. Distances are shown in the user's dimensions
// basis (BasisOffset, x for the front and back, y for the sides) and stored in the sprung-mass
// basis; lengths between two coordinates need no offset. The functions a dialog calls for every
// value are defined here, in line: a call each would cost twice their arithmetic.
#include "model/CgBasis.h"
#include "model/VehicleNode.h"
#include "model/records/VeInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

enum class CgSide { Front, Back, Right, Left };

// What the dialogs need per side: keys, controls, the crush record, the basis axis.
struct CgSideKeys {
    const char* objectName;  // the dialog's class name, its object name
    const char* titleKey;
    const char* distanceKey;   // label, unit, format, conversion
    const char* checkKey;      // the range check at OK
    const char* firstShownKey;   // overall length (front, back) or overall width (sides)
    const char* secondShownKey;  // overhang (front, back); null for the sides
    const char* statusText;
    const char* reasonKey;
    int crushIndex;  // of the vehicle's six crush stiffness records
    int axis;        // 0 x, 1 y
    int distanceEdit, distanceSlider, distanceLabel;
    int firstShownEdit, firstShownLabel, secondShownEdit, secondShownLabel;
};
const CgSideKeys& cgSideKeys(CgSide side);

// Overall length and overhang of the front or back from the distance in the stored basis: the
// front's overall length is the distance minus the back's length, its overhang the distance
// minus the larger x of the first axle's wheels; the back's overall length is the front's length
// minus the distance, its overhang the distance minus the smaller x of the last axle's wheels
// (0 without axles).
struct CgLengths {
    float overallLength = 0;
    float overhang = 0;
};
inline CgLengths cgLengthsOf(const VehicleNode& vehicle, CgSide side, float storedDistance)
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

// The overall width shown for a distance typed in a side dialog: twice its magnitude.
inline float cgShownWidth(float distance)
{
    return 2 * std::fabs(distance);
}
// The overall width a side dialog opens with, from the two stored side distances.
float cgStoredWidth(const VehicleNode& vehicle, CgSide side);

// The distance the dialog shows (program units, shown basis).
inline float cgShownDistance(const VehicleNode& vehicle, CgSide side, const BasisOffset& offset)
{
    switch (side) {
    case CgSide::Front: return offset.shown(0, vehicle.cgToFront.length);
    case CgSide::Back: return offset.shown(0, vehicle.cgToRear.length);
    case CgSide::Right: return offset.shown(1, vehicle.cgToRightSide.distance);
    case CgSide::Left: return offset.shown(1, vehicle.cgToLeftSide.distance);
    }
    return 0;
}

// What OK writes: the side's record from the shown distance (front and back with their length
// and overhang; a side with the other side's negated distance and the overall width), then A,
// B and Kv into the side's crush record; a side's crush record is copied whole to the other
// side's.
inline void storeCgSide(VehicleNode& vehicle, CgSide side, float shownDistance, const BasisOffset& offset,
                        float a, float b, float kv)
{
    // The basis axis and the crush record of the side, as cgSideKeys gives them.
    const bool lengthwise = side == CgSide::Front || side == CgSide::Back;
    const float stored = offset.stored(lengthwise ? 0 : 1, shownDistance);
    int crushIndex = 0, otherIndex = -1;
    switch (side) {
    case CgSide::Front: {
        const CgLengths lengths = cgLengthsOf(vehicle, side, stored);
        vehicle.cgToFront.length = stored;
        vehicle.cgToFront.overhang = lengths.overhang;
        vehicle.cgToFront.overallLen = lengths.overallLength;
        break;
    }
    case CgSide::Back: {
        const CgLengths lengths = cgLengthsOf(vehicle, side, stored);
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
    if (otherIndex >= 0) {
        VeCrushStiffness& other = vehicle.crushStiffness[otherIndex];
        other = crush;
        other.a = a;
        other.b = b;
        other.kv = kv;
    }
    crush.a = a;
    crush.b = b;
    crush.kv = kv;
}
