#pragma once
// The body sides of the two-dimensional vehicle without windows: the distance from the centre
// of gravity to the front, back, right or left of the body, the dimensions that follow from it
// (overall length and overhang, overall width) and what OK writes: the side's record with its
// dimensions, the other side kept symmetric (negated distance, a copy of the crush stiffness)
// and the side's crush stiffness A, B and Kv. Distances are shown in the user's dimensions
// basis (BasisOffset, x for the front and back, y for the sides) and stored in the sprung-mass
// basis; lengths between two coordinates need no offset.
#include "model/CgBasis.h"

#include <string>

class VehicleNode;
struct VeCrushStiffness;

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
CgLengths cgLengthsOf(const VehicleNode& vehicle, CgSide side, float storedDistance);

// The overall width shown for a distance typed in a side dialog: twice its magnitude.
float cgShownWidth(float distance);
// The overall width a side dialog opens with, from the two stored side distances.
float cgStoredWidth(const VehicleNode& vehicle, CgSide side);

// The distance the dialog shows (program units, shown basis).
float cgShownDistance(const VehicleNode& vehicle, CgSide side, const BasisOffset& offset);

// What OK writes: the side's record from the shown distance (front and back with their length
// and overhang; a side with the other side's negated distance and the overall width), then A,
// B and Kv into the side's crush record; a side's crush record is copied whole to the other
// side's.
void storeCgSide(VehicleNode& vehicle, CgSide side, float shownDistance, const BasisOffset& offset, float a,
                 float b, float kv);
