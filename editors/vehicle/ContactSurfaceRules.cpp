/*
 * Edits a private copy of a vehicle's contact surfaces, one current surface at a time. Callers
 * read a surface with fieldsOf, change the Fields and hand them back; select, prepareAdd and
 * accept check the corners and then write the fields into the surface at current_. add and
 * deleteCurrent take no fields: they change the array and move current_, so prepareAdd has to run
 * before add or the pending edits are lost. Refusals come back as message keys, and an empty
 * string means no refusal.
 */
#include "editors/vehicle/ContactSurfaceRules.h"

#include "foundation/Resources.h"

#include <cstdio>
#include <cstring>

ContactSurfaceRules::ContactSurfaceRules(const VeContactSurfaces& record, const BasisOffset& offset,
                                         const ResourceNode* const corners[3])
    : record_(record), offset_(offset)
{
    // The count is clamped before anything indexes with it, and an out-of-range selection falls
    // back to 0. record_.selected itself keeps its old value until accept.
    for (int c = 0; c < 3; ++c)
        entries_[c] = corners[c];
    // A damaged count is held to the slots there are.
    if (record_.count < 0)
        record_.count = 0;
    if (record_.count > kMostSurfaces)
        record_.count = kMostSurfaces;
    current_ = record_.selected;
    if (current_ < 0 || current_ >= record_.count)
        current_ = 0;
    okEnabled_ = record_.count > 0;
}

float ContactSurfaceRules::toShown(int corner, int axis, float stored) const
{
    const float shifted = offset_.shown(axis, stored);
    return entries_[corner] ? entries_[corner]->convert(shifted, 1) : shifted;
}

float ContactSurfaceRules::toStored(int corner, int axis, float shown) const
{
    const float program = entries_[corner] ? entries_[corner]->convert(shown, 0) : shown;
    return offset_.stored(axis, program);
}

std::string ContactSurfaceRules::name(int index) const
{
    if (index < 0 || index >= record_.count)
        return std::string();
    const char* text = record_.surfaces[index].name;
    // strnlen bounds the read to the field, so a name that fills it without a terminator is still
    // read correctly.
    return std::string(text, strnlen(text, sizeof record_.surfaces[index].name));
}

float ContactSurfaceRules::shownCorner(int index, int corner, int axis) const
{
    return toShown(corner, axis, record_.surfaces[index].corners[corner][axis]);
}

// An index without a surface gives default fields that still carry the bind mode, which belongs to
// the record and not to a surface.
ContactSurfaceRules::Fields ContactSurfaceRules::fieldsOf(int index) const
{
    Fields fields;
    fields.bindMode = record_.bindMode;
    if (index < 0 || index >= record_.count)
        return fields;
    const VeContactSurface& surface = record_.surfaces[index];
    for (int c = 0; c < 3; ++c)
        for (int axis = 0; axis < 3; ++axis)
            fields.corner[c][axis] = shownCorner(index, c, axis);
    fields.location = surface.id == Exterior ? Exterior : Interior;
    fields.materialName = std::string(surface.material.name, strnlen(surface.material.name, sizeof surface.material.name));
    return fields;
}

// Compares the shown values exactly. One differing coordinate is enough: (0,0,0), (0,0,0), (0,0,1)
// passes, although two corners coincide.
bool ContactSurfaceRules::cornersDistinct(const Fields& f)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(f.corner[0][axis] == f.corner[1][axis] && f.corner[1][axis] == f.corner[2][axis]))
            return true;
    return false;
}

void ContactSurfaceRules::storeCurrent(const Fields& fields)
{
    // Stored before the surface check, so the bind mode is kept even when the list is empty.
    record_.bindMode = fields.bindMode;
    if (!hasSurfaces())
        return;
    VeContactSurface& surface = record_.surfaces[current_];
    for (int c = 0; c < 3; ++c)
        for (int axis = 0; axis < 3; ++axis)
            if (fields.typed[c][axis])
                surface.corners[c][axis] = toStored(c, axis, fields.corner[c][axis]);
    surface.id = fields.location == Exterior ? Exterior : Interior;
    surface.material.setName(fields.materialName);
}

// The current surface must be stored before current_ moves, or the fields would be written into
// the newly selected one. A refused step leaves both as they were.
std::string ContactSurfaceRules::select(int index, const Fields& fields)
{
    if (!hasSurfaces() || index < 0 || index >= record_.count)
        return std::string();
    if (!cornersDistinct(fields))
        return "ErBadCoorforSurface";
    storeCurrent(fields);
    current_ = index;
    return std::string();
}

std::string ContactSurfaceRules::prepareAdd(const Fields& fields)
{
    if (!hasSurfaces())
        return std::string();
    if (!cornersDistinct(fields))
        return "ErBadCoorforSurface";
    storeCurrent(fields);
    return std::string();
}

std::string trimmedSurfaceName(const std::string& name)
{
    const char* blanks = " \t\r\n\f\v";
    const size_t first = name.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = name.find_last_not_of(blanks);
    return name.substr(first, last - first + 1);
}

std::string ContactSurfaceRules::add(const std::string& typedName)
{
    if (record_.count >= kMostSurfaces)
        return "ErMT25S";
    const std::string name = trimmedSurfaceName(typedName);
    if (name.empty())
        return "ErEmptyNames";
    // At most 31 characters leave a zero byte at the end of the 32-byte field cleared below.
    if (name.size() > kLongestName)
        return "ErNameTooLong";
    for (int i = 0; i < record_.count; ++i)
        if (this->name(i) == name)
            return "ErExistingSurface";
    VeContactSurface& surface = record_.surfaces[record_.count];
    std::memset(surface.name, 0, sizeof surface.name);
    std::memcpy(surface.name, name.data(), name.size());
    surface.id = Interior;
    // Stores whatever value shows as 0 in the user's basis. While the fields still hold all zeros,
    // select, prepareAdd and accept refuse them because the three corners coincide.
    for (int c = 0; c < 3; ++c)
        for (int axis = 0; axis < 3; ++axis)
            surface.corners[c][axis] = toStored(c, axis, 0);
    // The default vehicle material; the slot's last two values stay.
    MaterialProperties defaults;
    defaults.initVehicle();
    surface.material.setName(defaults.name);
    for (int i = 0; i < 10; ++i)
        surface.material.value[i] = defaults.value[i];
    current_ = record_.count;
    ++record_.count;
    record_.bindMode = Vertex;
    okEnabled_ = true;
    return std::string();
}

std::string ContactSurfaceRules::deleteCurrent()
{
    if (!hasSurfaces())
        return "ErNoSa2D";
    // Closes the gap so that surfaces stay contiguous from slot 0. Deleting index 1 of 4 moves
    // slots 2 and 3 down, resets slot 3 and makes index 0 current.
    for (int i = current_; i + 1 < record_.count; ++i)
        record_.surfaces[i] = record_.surfaces[i + 1];
    --record_.count;
    record_.surfaces[record_.count] = VeContactSurface();
    deletedAny_ = true;
    // Deleting the first surface keeps index 0, which now holds the former second one.
    current_ = current_ > 0 ? current_ - 1 : 0;
    if (record_.count == 0)
        current_ = 0;
    return std::string();
}

// The corner check is skipped for an empty list, so deleting every surface can still be accepted;
// selected is then 0.
std::string ContactSurfaceRules::accept(const Fields& fields)
{
    if (hasSurfaces() && !cornersDistinct(fields))
        return "ErBadCoorforSurface";
    record_.selected = current_;
    storeCurrent(fields);
    return std::string();
}

void ContactSurfaceRules::setMaterial(const MaterialProperties& material, const std::string& name)
{
    if (!hasSurfaces())
        return;
    MaterialProperties& target = record_.surfaces[current_].material;
    target = material;
    // The name is set after the copy, which would otherwise overwrite it with the material's own.
    target.setName(name);
}
