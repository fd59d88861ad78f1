#pragma once
// The contact ellipsoids of one segment as their editor edits them, without widgets: a copy of
// the segment's set, the ellipsoid shown, adding (a unique name of at most 30 characters, three
// at most), deleting (the ones after it close up), the deleted flag, and the checks of each
// ellipsoid (valid ranges, no semi-axis of 0, a named material). Positions, semi-axes and angles in program units; shown through the keys
// "EllipsCoord", "EllipsLength" and "EllipsPrincipalAxis" (roll, pitch, yaw).
#include "model/records/HuRecords.h"

#include <string>

// The nine shown values of an ellipsoid: the centre (i, j, k), the semi-axes (i, j, k), roll,
// pitch and yaw.
constexpr int kEllipsoidFieldCount = 9;
// The key and component of a shown value.
const char* ellipsoidFieldKey(int field);
int ellipsoidFieldComponent(int field);

class EllipsoidSetRules {
public:
    enum class AddResult { Added, Full, Duplicate, TooLong };

    explicit EllipsoidSetRules(const HuEllipsoidSet& set);

    int count() const;
    // The ellipsoid shown (-1 when the set is empty).
    int shown() const;
    const HuEllipsoidSet& set() const { return set_; }
    const HuContactEllipsoid& ellipsoid(int index) const { return set_.ellipsoid[index]; }
    bool deleted() const { return deleted_; }

    // A shown value of the shown ellipsoid, in program units (0 without one).
    float value(int field) const;
    // The shown ellipsoid's nine values (program units); nothing without one.
    void setValues(const float (&values)[kEllipsoidFieldCount]);
    // The shown ellipsoid's material (name and values); nothing without one.
    void setMaterial(const MaterialProperties& material);
    // Another ellipsoid shown from now on (and the current one of the set).
    void choose(int index);

    // A new ellipsoid named so, with the material (name and values), at the end of the set,
    // shown from now on.
    AddResult add(const std::string& name, const MaterialProperties& material);
    // The shown ellipsoid removed; the ones after it close up. The one before it is shown (the
    // first when the first went). False for an empty set.
    bool remove();

    // The first of the ellipsoid's nine values outside its valid range (-1: none).
    int firstValueOutOfRange(int index) const;
    // The first semi-axis (as a shown value, 3..5) of 0: an ellipsoid flat in it has no surface
    // to make contact with (-1: none).
    int firstFlatAxis(int index) const;
    // Whether the ellipsoid names its contact material.
    bool hasMaterial(int index) const;
    // The ellipsoid's name.
    std::string name(int index) const;
    // The set into the segment.
    void storeInto(HuEllipsoidSet& target) const { target = set_; }

private:
    HuEllipsoidSet set_;
    bool deleted_ = false;
};
