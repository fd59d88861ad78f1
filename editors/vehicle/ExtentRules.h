#pragma once
// The six extent dialogs without their widgets: which record, crush record, language entries and
// controls each side has, the sizes that follow from a side's distance (overall length and
// overhang, overall width, height of the top, ground clearance), the shown and stored distance
// in the user's dimensions basis (BasisOffset of model/CgBasis), and what OK writes.
//
// Distances are vehicle coordinates from the reference point (the sprung-mass centre of
// gravity): x forward, y right, z down, so the rear, the left and the top are negative. The
// derived sizes never depend on the basis: they come from stored distances.
#include "model/CgBasis.h"
#include "model/records/VeInfo.h"

#include <cstdint>

class VehicleNode;

enum class ExtentSide : int { Front, Back, RightSide, LeftSide, Top, Bottom };
constexpr int kExtentSideCount = 6;

// What tells one extent dialog from another.
struct ExtentSideFacts {
    struct Box {
        int edit, label;
        const char* key;  // the language entry of the value
    };
    ExtentSide side;
    int templateId;
    const char* caption;      // of the template
    const char* marker;       // the name of the extent marker in the vehicle's kit
    int crushIndex;           // of the vehicle's six crush stiffness records
    const char* titleKey;
    int stiffnessButton;
    Box distance;
    int derivedCount;
    Box derived[2];           // read-only: overall length and overhang, overall width, height
    int copyCheck;            // "Copy To Other Side" (the left and right dialogs), else 0
    int axis;                 // 0 x, 1 y, 2 z
    const char* reasonKey;    // the events' recalculation reason
    const char* statusText;   // while the dialog runs
};
const ExtentSideFacts& extentSideFacts(ExtentSide side);

// The derived sizes, program units.
float computeOverallLength(float front, float rear);
// The front extent ahead of the first axle's foremost wheel (0 without axles).
float computeFrontOverhang(const VehicleNode& vehicle, float front);
// The rear extent behind the last axle's rearmost wheel, negative behind it (0 without axles).
float computeRearOverhang(const VehicleNode& vehicle, float rear);
float computeOverallWidth(float right, float left);
// The top's height over level ground: |h + d|, h the centre of gravity's z over the ground.
float computeTopHeight(float cgHeight, float top);
struct GroundClearance {
    float clearance = 0;
    bool belowGround = false;  // the bottom lies below the ground: the clearance is 0
};
GroundClearance computeGroundClearance(const VehicleNode& vehicle, float cgHeight, float bottom);

class ExtentRules {
public:
    // The vehicle the dialog edits (read only here), its side, and the offset of the user's
    // dimensions basis.
    ExtentRules(const VehicleNode& vehicle, ExtentSide side, const BasisOffset& offset);

    const ExtentSideFacts& facts() const { return facts_; }
    // The side's stored distance; in the user's basis; back from the user's basis.
    float storedDistance() const;
    float shownDistance() const { return offset_.shown(facts_.axis, storedDistance()); }
    float storedFromShown(float shown) const { return offset_.stored(facts_.axis, shown); }
    // Barriers have no crush stiffness to edit.
    bool stiffnessAllowed() const;

    // The derived sizes for a stored distance d of the side (program units): overall length and
    // overhang (front: front overhang), overall width (with "Copy To Other Side": 2 |d|), the
    // top's height, the ground clearance.
    struct Derived {
        float values[2] = {};
        int count = 0;
        bool belowGround = false;
    };
    Derived derive(float d, bool copyToOtherSide) const;
    // The derived sizes the side's records hold (as the dialog shows them while the distance is
    // left as stored); belowGround as derive gives it for the stored distance.
    Derived storedDerived() const;

    // OK: writes the side's extent record for the stored distance d and its crush record; with
    // "Copy To Other Side" the other side's distance (-d), its overall width and its crush record
    // too. A bottom below the ground is refused (false) and nothing is written.
    bool store(float d, bool copyToOtherSide, const VeCrushStiffness& crush, VehicleNode& vehicle) const;

private:
    const VehicleNode& vehicle_;
    const ExtentSideFacts& facts_;
    BasisOffset offset_;
    float cgHeight_;
};
