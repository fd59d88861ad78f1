/*
 * Keeps a working copy of a segment's contact ellipsoids and applies the edits to it. The
 * constructor brings the count and the current index into range, and adding, removing and choosing
 * keep them there. Reading and changing values goes through shown(), which gives -1 for an empty
 * set, while the checks take an index and answer -1 or false for one outside the set. The segment
 * itself changes only when the caller stores the copy back.
 */
#include "editors/human/EllipsoidSetRules.h"

#include "foundation/Resources.h"

#include <cstring>

namespace {

// Fields 0 to 2 are the centre, 3 to 5 the semi-axes and 6 to 8 the angles; field 7 is
// principalAxes.y. The caller keeps the field in range.
float& fieldOf(HuContactEllipsoid& e, int field)
{
    Vector3& v = field < 3 ? e.coordinates : field < 6 ? e.semiAxes : e.principalAxes;
    const int c = field % 3;
    return c == 0 ? v.x : c == 1 ? v.y : v.z;
}

float fieldOf(const HuContactEllipsoid& e, int field)
{
    // The cast only lets the lookup be shared: the value is read and returned as a copy.
    return fieldOf(const_cast<HuContactEllipsoid&>(e), field);
}

// The length is bounded by the array, so a name that fills it without a terminator is still read
// correctly.
std::string nameOf(const HuContactEllipsoid& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

}  // namespace

const char* ellipsoidFieldKey(int field)
{
    return field < 3 ? "EllipsCoord" : field < 6 ? "EllipsLength" : "EllipsPrincipalAxis";
}

int ellipsoidFieldComponent(int field) { return field % 3; }

EllipsoidSetRules::EllipsoidSetRules(const HuEllipsoidSet& set) : set_(set)
{
    if (set_.count < 0)
        set_.count = 0;
    if (set_.count > kHumanMaxContactEllipsoids)
        set_.count = kHumanMaxContactEllipsoids;
    // An empty set also ends up here, with index 0; shown() tells that case apart by the count.
    if (set_.currentIndex < 0 || set_.currentIndex >= set_.count)
        set_.currentIndex = 0;
}

int EllipsoidSetRules::count() const { return set_.count; }

int EllipsoidSetRules::shown() const { return set_.count == 0 ? -1 : set_.currentIndex; }

float EllipsoidSetRules::value(int field) const
{
    const int index = shown();
    return index < 0 || field < 0 || field >= kEllipsoidFieldCount ? 0.0f : fieldOf(set_.ellipsoid[index], field);
}

void EllipsoidSetRules::setValues(const float (&values)[kEllipsoidFieldCount])
{
    const int index = shown();
    if (index < 0)
        return;
    for (int f = 0; f < kEllipsoidFieldCount; ++f)
        fieldOf(set_.ellipsoid[index], f) = values[f];
}

void EllipsoidSetRules::setMaterial(const MaterialProperties& material)
{
    const int index = shown();
    if (index >= 0)
        set_.ellipsoid[index].material = material;
}

void EllipsoidSetRules::choose(int index)
{
    if (index >= 0 && index < set_.count)
        set_.currentIndex = index;
}

EllipsoidSetRules::AddResult EllipsoidSetRules::add(const std::string& name, const MaterialProperties& material)
{
    if (set_.count >= kHumanMaxContactEllipsoids)
        return AddResult::Full;
    // Has to come before the copy below, which takes the name's full length.
    if (name.size() > MaterialProperties::kNameLimit)
        return AddResult::TooLong;
    for (int i = 0; i < set_.count; ++i)
        if (nameOf(set_.ellipsoid[i]) == name)
            return AddResult::Duplicate;
    HuContactEllipsoid& added = set_.ellipsoid[set_.count];
    // Starts from a fresh record, so the new ellipsoid takes over nothing from the place it fills.
    added = HuContactEllipsoid();
    std::memset(added.name, 0, sizeof added.name);
    std::memcpy(added.name, name.data(), name.size());
    added.material = material;
    set_.currentIndex = set_.count;
    ++set_.count;
    return AddResult::Added;
}

bool EllipsoidSetRules::remove()
{
    const int index = shown();
    if (index < 0)
        return false;
    for (int i = index; i + 1 < set_.count; ++i)
        set_.ellipsoid[i] = set_.ellipsoid[i + 1];
    --set_.count;
    // The freed place holds what an empty set holds.
    set_.ellipsoid[set_.count] = HuContactEllipsoid();
    // Removing index 1 of three moves the last one to 1 and shows 0. Removing index 0 shows the
    // one that moved up.
    set_.currentIndex = index > 0 ? index - 1 : 0;
    deleted_ = true;
    return true;
}

int EllipsoidSetRules::firstValueOutOfRange(int index) const
{
    if (index < 0 || index >= set_.count)
        return -1;
    Resources* table = theResources();
    for (int f = 0; f < kEllipsoidFieldCount; ++f) {
        const ResourceNode* e = table ? table->findNode(ellipsoidFieldKey(f)) : nullptr;
        // A value without an entry in the resources has no limits to break and is passed over.
        if (!e)
            continue;
        const ResourceLimits& limits = e->limits[ellipsoidFieldComponent(f)];
        const float v = fieldOf(set_.ellipsoid[index], f);
        // Written as a negation so that NaN, which fails both comparisons, counts as out of range.
        if (!(v >= limits.validMin && v <= limits.validMax))
            return f;
    }
    return -1;
}

int EllipsoidSetRules::firstFlatAxis(int index) const
{
    if (index < 0 || index >= set_.count)
        return -1;
    for (int f = 3; f < 6; ++f)
        if (fieldOf(set_.ellipsoid[index], f) == 0)
            return f;
    return -1;
}

bool EllipsoidSetRules::hasMaterial(int index) const
{
    if (index < 0 || index >= set_.count)
        return false;
    const MaterialProperties& m = set_.ellipsoid[index].material;
    const std::string name(m.name, strnlen(m.name, sizeof m.name));
    // A name of nothing but spaces and tabs counts as no material.
    return name.find_first_not_of(" \t") != std::string::npos;
}

std::string EllipsoidSetRules::name(int index) const
{
    return index < 0 || index >= set_.count ? std::string() : nameOf(set_.ellipsoid[index]);
}
