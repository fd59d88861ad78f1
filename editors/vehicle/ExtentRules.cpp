/*
 * Works out the numbers behind six dialogs that set how far a vehicle reaches from its centre of
 * gravity. A constant table supplies what differs between the sides, and an ExtentRules object
 * joins one row of it to one vehicle. A distance goes through derive, which turns it into
 * overhang, length, width or height with the free compute functions; store runs the same derive
 * and then writes the distance, the sizes and the crush record. The object keeps a reference to
 * the vehicle, which must outlive it.
 */
#include "editors/vehicle/ExtentRules.h"

#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>

namespace {

// The order of ExtentSide.
const ExtentSideFacts kSides[kExtentSideCount] = {
    {ExtentSide::Front, 255, "CG to Front", "front", 0, "VehicleCGFrontTitle", 1889, {1633, 2101, "Xf"}, 2,
     {{1634, 4195, "FrontOhang"}, {1635, 2103, "OverallLength"}}, 0, 0, "DirtyVehicleFrontCgStiff",
     "CG To Front Dialog"},
    {ExtentSide::Back, 256, "CG to Back", "back", 2, "VehicleCGRearTitle", 1888, {1628, 2096, "Xr"}, 2,
     {{1629, 2097, "RearOhang"}, {1630, 2098, "OverallLengthXr"}}, 0, 0, "DirtyVehicleBackCgStiff",
     "CG To Back Dialog"},
    {ExtentSide::RightSide, 296, "CG to Right Side", "rightside", 1, "VehicleCGRtSideTitle", 1893,
     {1891, 2106, "Yr"}, 1, {{1892, 2107, "OverallWidthYr"}, {0, 0, nullptr}}, 4170, 1, "DirtyVehicleRightCgStiff",
     "CG To Right Dialog"},
    {ExtentSide::LeftSide, 297, "CG to Left Side", "leftside", 3, "VehicleCGLtSideTitle", 1896, {1894, 2104, "Yl"},
     1, {{1895, 2105, "OverallWidthYl"}, {0, 0, nullptr}}, 4169, 1, "DirtyVehicleLeftCgStiff",
     "CG To Left Dialog"},
    {ExtentSide::Top, 253, "CG to Top", "top", 4, "VehicleCGTopTitle", 1890, {1636, 2108, "Zt"}, 1,
     {{1637, 2109, "OverallHeightZt"}, {0, 0, nullptr}}, 0, 2, "DirtyVehicleTopCgStiff", "CG To Top Dialog"},
    {ExtentSide::Bottom, 299, "CG to Bottom", "bottom", 5, "VehicleCGBottomTitle", 1917, {1915, 2099, "Zb"}, 1,
     {{1916, 2100, "OverallHeightZb"}, {0, 0, nullptr}}, 0, 2, "DirtyVehicleBottomCgStiff",
     "CG To Bottom Dialog"},
};

// The count is held to 0 to 3 because it is used as an index: the rear overhang reads wheels[axles
// - 1], which a damaged count would push out of range.
int axlesOf(const VehicleNode& vehicle)
{
    return std::clamp<int32_t>(vehicle.info.NumAxles, 0, 3);
}

}  // namespace

// A side outside the enum is pulled to the nearest end of the table, so -1 gives the front and 6
// the bottom. The reference is to static data, so callers may keep it.
const ExtentSideFacts& extentSideFacts(ExtentSide side)
{
    return kSides[std::clamp(static_cast<int>(side), 0, kExtentSideCount - 1)];
}

// The rear lies at negative x, so the subtraction adds the two reaches: front 90 and rear -100
// give 190.
float computeOverallLength(float front, float rear)
{
    return front - rear;
}

float computeFrontOverhang(const VehicleNode& vehicle, float front)
{
    if (axlesOf(vehicle) == 0)
        return 0;
    // x grows forward, so the larger x of the two wheels is the foremost: a front at 90 with
    // wheels at 55 and 54 gives 35.
    const auto& axle = vehicle.wheels[0];
    return front - std::max(axle[0].location.loc[0], axle[1].location.loc[0]);
}

float computeRearOverhang(const VehicleNode& vehicle, float rear)
{
    const int axles = axlesOf(vehicle);
    if (axles == 0)
        return 0;
    // The smaller x is the rearmost wheel: a rear at -100 with wheels at -60 and -61 gives -39.
    const auto& axle = vehicle.wheels[axles - 1];
    return rear - std::min(axle[0].location.loc[0], axle[1].location.loc[0]);
}

float computeOverallWidth(float right, float left)
{
    return right - left;
}

float computeTopHeight(float cgHeight, float top)
{
    // z points down, so both terms are normally negative: a centre of gravity at -24 and a top at
    // -32 give 56.
    return std::fabs(cgHeight + top);
}

GroundClearance computeGroundClearance(const VehicleNode& vehicle, float cgHeight, float bottom)
{
    GroundClearance result;
    // The sum is the bottom's z seen from the ground, negative while above it: -24 + 14 = -10
    // leaves a clearance of 10, while -24 + 30 = 6 is below ground. Without axles the sum is taken
    // as 0, so no bottom is refused.
    const float s = axlesOf(vehicle) == 0 ? 0.0f : cgHeight + bottom;
    result.belowGround = s > 0;
    result.clearance = result.belowGround ? 0.0f : std::fabs(s);
    return result;
}

// The height is worked out once here, while the distances are read from the vehicle at each call.
// If the vehicle's height changes later, a new object is needed.
ExtentRules::ExtentRules(const VehicleNode& vehicle, ExtentSide side, const BasisOffset& offset)
    : vehicle_(vehicle), facts_(extentSideFacts(side)), offset_(offset), cgHeight_(vehicle.computeCGHeight())
{
}

float ExtentRules::storedDistance() const
{
    switch (facts_.side) {
    case ExtentSide::Front:
        return vehicle_.cgToFront.length;
    case ExtentSide::Back:
        return vehicle_.cgToRear.length;
    case ExtentSide::RightSide:
        return vehicle_.cgToRightSide.distance;
    case ExtentSide::LeftSide:
        return vehicle_.cgToLeftSide.distance;
    case ExtentSide::Top:
        return vehicle_.cgToTop.distance;
    case ExtentSide::Bottom:
        return vehicle_.cgToBottom.distance;
    }
    return 0;
}

bool ExtentRules::stiffnessAllowed() const
{
    // Codes 7 and 8 are the fixed and the movable barrier.
    const int32_t type = vehicle_.info.description.Type;
    return type != 7 && type != 8;
}

ExtentRules::Derived ExtentRules::derive(float d, bool copyToOtherSide) const
{
    Derived out;
    // A side with one derived size leaves values[1] at 0, so readers go by count.
    out.count = facts_.derivedCount;
    switch (facts_.side) {
    case ExtentSide::Front:
        out.values[0] = computeFrontOverhang(vehicle_, d);
        out.values[1] = computeOverallLength(d, vehicle_.cgToRear.length);
        break;
    case ExtentSide::Back:
        out.values[0] = computeRearOverhang(vehicle_, d);
        out.values[1] = computeOverallLength(vehicle_.cgToFront.length, d);
        break;
    case ExtentSide::RightSide:
        // With the copy the left side becomes -d, so the width is d - (-d): a right side at 30
        // gives 60 whatever the left record holds. Without it, a left side at -28 gives 58.
        out.values[0] = copyToOtherSide ? 2 * std::fabs(d) : computeOverallWidth(d, vehicle_.cgToLeftSide.distance);
        break;
    case ExtentSide::LeftSide:
        out.values[0] = copyToOtherSide ? 2 * std::fabs(d) : computeOverallWidth(vehicle_.cgToRightSide.distance, d);
        break;
    case ExtentSide::Top:
        out.values[0] = computeTopHeight(cgHeight_, d);
        break;
    case ExtentSide::Bottom: {
        const GroundClearance clearance = computeGroundClearance(vehicle_, cgHeight_, d);
        out.values[0] = clearance.clearance;
        out.belowGround = clearance.belowGround;
        break;
    }
    }
    return out;
}

ExtentRules::Derived ExtentRules::storedDerived() const
{
    // This call supplies count and belowGround. The sizes it computes are replaced below by the
    // recorded ones, which can differ if the wheels or the opposite side changed since they were
    // written.
    Derived out = derive(storedDistance(), false);
    switch (facts_.side) {
    case ExtentSide::Front:
        out.values[0] = vehicle_.cgToFront.overhang;
        out.values[1] = vehicle_.cgToFront.overallLen;
        break;
    case ExtentSide::Back:
        out.values[0] = vehicle_.cgToRear.overhang;
        out.values[1] = vehicle_.cgToRear.overallLen;
        break;
    case ExtentSide::RightSide:
        out.values[0] = vehicle_.cgToRightSide.overallWidth;
        break;
    case ExtentSide::LeftSide:
        out.values[0] = vehicle_.cgToLeftSide.overallWidth;
        break;
    case ExtentSide::Top:
        out.values[0] = vehicle_.cgToTop.overallHeight;
        break;
    case ExtentSide::Bottom:
        out.values[0] = vehicle_.cgToBottom.overallHeight;
        break;
    }
    return out;
}

bool ExtentRules::store(float d, bool copyToOtherSide, const VeCrushStiffness& crush, VehicleNode& vehicle) const
{
    // The sizes are worked out before the first write, because the vehicle written to may be the
    // very one derive reads.
    const Derived derived = derive(d, copyToOtherSide);
    if (derived.belowGround)
        return false;
    switch (facts_.side) {
    case ExtentSide::Front:
        vehicle.cgToFront.length = d;
        vehicle.cgToFront.overhang = derived.values[0];
        vehicle.cgToFront.overallLen = derived.values[1];
        break;
    case ExtentSide::Back:
        vehicle.cgToRear.length = d;
        vehicle.cgToRear.overhang = derived.values[0];
        vehicle.cgToRear.overallLen = derived.values[1];
        break;
    case ExtentSide::RightSide:
    case ExtentSide::LeftSide: {
        const bool right = facts_.side == ExtentSide::RightSide;
        float& own = right ? vehicle.cgToRightSide.distance : vehicle.cgToLeftSide.distance;
        float& ownWidth = right ? vehicle.cgToRightSide.overallWidth : vehicle.cgToLeftSide.overallWidth;
        own = d;
        ownWidth = derived.values[0];
        if (copyToOtherSide) {
            // The other side mirrors this one, its width with it.
            (right ? vehicle.cgToLeftSide.distance : vehicle.cgToRightSide.distance) = -d;
            (right ? vehicle.cgToLeftSide.overallWidth : vehicle.cgToRightSide.overallWidth) = derived.values[0];
            // The crush index is not the enum position: the right side has record 1 and the left
            // record 3, so a copy from the right writes record 3 here and record 1 below.
            vehicle.crushStiffness[extentSideFacts(right ? ExtentSide::LeftSide : ExtentSide::RightSide).crushIndex] =
                crush;
        }
        break;
    }
    case ExtentSide::Top:
        vehicle.cgToTop.distance = d;
        vehicle.cgToTop.overallHeight = derived.values[0];
        break;
    case ExtentSide::Bottom:
        vehicle.cgToBottom.distance = d;
        vehicle.cgToBottom.overallHeight = derived.values[0];
        break;
    }
    vehicle.crushStiffness[facts_.crushIndex] = crush;
    return true;
}
