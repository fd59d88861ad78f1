/*
 * Moves drag and torsion values between the vehicle record and the form the user edits. Positions
 * pass through BasisOffset, shown() on the way out and stored() on the way back, so both
 * directions need the same offset or the point shifts. Nothing is kept between calls; the caller's
 * record holds the state.
 */
#include "editors/chassis/BodyRules.h"

SlotChoice shownSlot(int32_t stored, int count)
{
    // With a count of 8, a stored 7 gives slot 7, while 8 or -1 gives slot 0 with the flag set.
    if (stored >= 0 && stored < count)
        return {static_cast<int>(stored), false};
    return {0, true};
}

const char* dragSurfaceName(int surface)
{
    static const char* const names[kDragSurfaces] = {"Front", "Right",  "Back",        "Left",
                                                     "Top",   "Bottom", "FrontDevice", "BackDevice"};
    return surface >= 0 && surface < kDragSurfaces ? names[surface] : "";
}

DragSurfaceValues shownDragSurface(const VeDrag& drag, int surface, const BasisOffset& offset)
{
    DragSurfaceValues values;
    if (surface < 0 || surface >= kDragSurfaces)
        return values;
    const VeDragSet& set = drag.sets[surface];
    values.inUse = set.isUsed != 0;
    values.drag = set.airDrag;
    values.lift = set.Cl;
    values.area = set.Area;
    for (int axis = 0; axis < 3; ++axis)
        values.press[axis] = offset.shown(axis, set.press[axis]);
    return values;
}

void storeDragSurface(VeDrag& drag, int surface, const DragSurfaceValues& values, const BasisOffset& offset)
{
    // A surface outside the table leaves the record untouched.
    if (surface < 0 || surface >= kDragSurfaces)
        return;
    VeDragSet& set = drag.sets[surface];
    set.isUsed = values.inUse ? 1 : 0;
    set.airDrag = values.drag;
    set.Cl = values.lift;
    set.Area = values.area;
    for (int axis = 0; axis < 3; ++axis)
        set.press[axis] = offset.stored(axis, values.press[axis]);
}

std::vector<int> dragSurfacesToCheck(const VeDrag& drag, const SlotSwitch& slots)
{
    std::vector<int> surfaces;
    // The in-use flag comes from the record, so the surface on display must be stored before this
    // call.
    for (int surface : slots.visited())
        if (surface >= 0 && surface < kDragSurfaces && drag.sets[surface].isUsed != 0)
            surfaces.push_back(surface);
    return surfaces;
}

float shownTorsionAxis(const VeTorsionData& torsion, const BasisOffset& offset)
{
    return offset.shown(2, torsion.frameAxisZ);
}

void storeTorsion(VeTorsionData& torsion, float shownAxis, float stiffness, const BasisOffset& offset)
{
    torsion.frameAxisZ = offset.stored(2, shownAxis);
    torsion.stiffness = stiffness;
}
