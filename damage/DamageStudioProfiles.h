#pragma once
// The damage studio's profiles without widgets: the profile a layer shows (a stored one, or for
// the simulated damage the impulse of the time), the items of the profile list, the record of a
// profile made ready when first shown, the elevation row shown, the slider ranges a deformation
// code's side gives, the simulated values an impulse gives its profile, and the dimension body:
// every vertex cast along the crush direction onto the profile's surface.
#include "calc/records/DamageStudio.h"
#include "damage/DamageProfileRules.h"
#include "model/records/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace dsimpulse {
class ImpulseData;
}

namespace damagestudio {

// The profile table of a layer (layers outside 0..4 give layer 0's).
RPT_COLLISION_VEH& layerTable(DamageStudioRecord& record, int layer);
const RPT_COLLISION_VEH& layerTable(const DamageStudioRecord& record, int layer);
void setLayerProfile(DamageStudioRecord& record, int layer, int profile);
void setLayerElevationRow(DamageStudioRecord& record, int layer, int row);

// The profile the layer shows: for the dimensions the stored one (0..9); otherwise a stored
// profile 0..9, or, chosen by the time (-1), the first impulse of the vehicle's collision table
// whose window holds t when the layer's table is not empty; -1 for none.
int currentProfile(const DamageStudioRecord& record, int layer, const RPT_COLLISION_VEH* vehicleTable, double t);

// The profile list: " Auto" first for the simulated damage, then "  1" to "  10" for the
// dimensions or up to the layer table's count. The profile of an item and the item of a profile.
std::vector<std::string> profileItems(int layer, int tableCount);
int profileOfItem(int layer, int item);
int itemOfProfile(int layer, int profile);

// Profile p (0..9) of the layer's table; a blank one (negative marker) is set to the studio's
// defaults first, its marker 0.
CollisionEntry& profileEntry(DamageStudioRecord& record, int layer, int p);

// The elevation row shown: the stored one when used, else the first used row, else 0.
int shownElevationRow(const CollisionEntry& entry, int storedRow);

// The ranges of the offset, width and elevation sliders for a code's damaged side (its third
// character): front or back across y, the other sides along x; the elevation over z, for the
// top and the underside over y. None for a code that is not valid.
struct SliderRanges {
    float offsetMin = 0, offsetMax = 0, widthMin = 0, widthMax = 0, elevationMin = 0, elevationMax = 0;
};
std::optional<SliderRanges> cdcSliderRanges(const std::string& code, const damageprofile::Extents& extents);

// Impulse i's centre, force direction, delta-V and force at t into the profile.
void storeSimulatedValues(CollisionEntry& entry, const dsimpulse::ImpulseData& impulses, int i, double t);

// The dimension body: each vertex (vehicle axes) cast along the direction onto the grid's
// triangles is put at the meeting point nearest to it; a vertex whose line misses stays. The
// number of vertices moved.
int projectOntoProfile(std::vector<Vector3>& vertices, const damageprofile::ProfileGrid& grid, const SbVec3f& direction);

}  // namespace damagestudio
