#include "damage/DamageStudioProfiles.h"

#include "damage/DSImpulseData.h"
#include "model/VehicleBodyShape.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace damagestudio {

namespace {

int layerIndex(int layer)
{
    return layer >= 0 && layer < DamageStudioRecord::kCollisionSets ? layer : 0;
}

}  // namespace

RPT_COLLISION_VEH& layerTable(DamageStudioRecord& record, int layer)
{
    return record.collisionSets[layerIndex(layer)].collisions;
}

const RPT_COLLISION_VEH& layerTable(const DamageStudioRecord& record, int layer)
{
    return record.collisionSets[layerIndex(layer)].collisions;
}

void setLayerProfile(DamageStudioRecord& record, int layer, int profile)
{
    record.collisionSets[layerIndex(layer)].words[2] = profile;
}

void setLayerElevationRow(DamageStudioRecord& record, int layer, int row)
{
    record.collisionSets[layerIndex(layer)].words[3] = row;
}

int currentProfile(const DamageStudioRecord& record, int layer, const RPT_COLLISION_VEH* vehicleTable, double t)
{
    const int stored = record.collisionSets[layerIndex(layer)].words[2];
    if (layer == 4)
        return std::clamp(stored, 0, RPT_COLLISION_VEH::kMaxCollisions - 1);
    if (stored >= 0)
        return std::min(stored, RPT_COLLISION_VEH::kMaxCollisions - 1);
    const int count = std::clamp(layerTable(record, layer).numCollisions, 0, RPT_COLLISION_VEH::kMaxCollisions);
    if (count == 0 || !vehicleTable)
        return -1;
    const dsimpulse::ImpulseData impulses(vehicleTable, nullptr);
    const int i = impulses.impulseAt(t);
    return i < count ? i : -1;
}

std::vector<std::string> profileItems(int layer, int tableCount)
{
    std::vector<std::string> items;
    if (layer == 0)
        items.push_back(" Auto");
    const int count = layer == 4 ? RPT_COLLISION_VEH::kMaxCollisions
                                 : std::clamp(tableCount, 0, RPT_COLLISION_VEH::kMaxCollisions);
    for (int i = 1; i <= count; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d", i);
        items.push_back(text);
    }
    return items;
}

int profileOfItem(int layer, int item)
{
    return layer == 0 ? item - 1 : item;
}

int itemOfProfile(int layer, int profile)
{
    return layer == 0 ? profile + 1 : profile;
}

CollisionEntry& profileEntry(DamageStudioRecord& record, int layer, int p)
{
    RPT_COLLISION_VEH& table = layerTable(record, layer);
    p = std::clamp(p, 0, RPT_COLLISION_VEH::kMaxCollisions - 1);
    if (table.collisions[p].head[0] < 0) {
        table.resetCollision(p, true);
        table.collisions[p].head[0] = 0;
    }
    return table.collisions[p];
}

int shownElevationRow(const CollisionEntry& entry, int storedRow)
{
    if (storedRow >= 0 && storedRow < damageprofile::kMaxRows && entry.pulses[storedRow].flag)
        return storedRow;
    for (int r = 0; r < damageprofile::kMaxRows; ++r)
        if (entry.pulses[r].flag)
            return r;
    return 0;
}

std::optional<SliderRanges> cdcSliderRanges(const std::string& code, const damageprofile::Extents& x)
{
    if (!damageprofile::checkCdc(code, "None").empty())
        return std::nullopt;
    const char side = char(std::toupper(static_cast<unsigned char>(code[2])));
    SliderRanges r;
    r.widthMin = 0.001f;
    if (side == 'F' || side == 'B') {
        r.offsetMin = x.ymin, r.offsetMax = x.ymax, r.widthMax = x.ymax - x.ymin;
        r.elevationMin = x.zmin, r.elevationMax = x.zmax;
    } else {
        r.offsetMin = x.xmin, r.offsetMax = x.xmax, r.widthMax = x.xmax - x.xmin;
        const bool roof = side == 'T' || side == 'U';
        r.elevationMin = roof ? x.ymin : x.zmin;
        r.elevationMax = roof ? x.ymax : x.zmax;
    }
    return r;
}

void storeSimulatedValues(CollisionEntry& entry, const dsimpulse::ImpulseData& impulses, int i, double t)
{
    if (i < 0)
        return;
    const SbVec3f centre = impulses.impulseCenter(t, i);
    float angles[2] = {0, 0};
    impulses.pdofAngles(t, i, angles);
    const SbVec3f force = impulses.force(t, i);
    damageprofile::setHeadFloat(entry, 80, centre[0]);
    damageprofile::setHeadFloat(entry, 84, centre[1]);
    damageprofile::setHeadFloat(entry, 88, centre[2]);
    damageprofile::setHeadFloat(entry, 20, angles[0]);
    damageprofile::setHeadFloat(entry, 24, angles[1]);
    damageprofile::setHeadFloat(entry, 72, float(impulses.deltaVTotal(t, i)));
    for (int k = 0; k < 3; ++k)
        damageprofile::setHeadFloat(entry, 32 + 4 * k, force[k]);
}

int projectOntoProfile(std::vector<Vector3>& vertices, const damageprofile::ProfileGrid& grid, const SbVec3f& direction)
{
    const Vector3 d(direction[0], direction[1], direction[2]);
    const size_t count = grid.vertices.size();
    int moved = 0;
    for (Vector3& v : vertices) {
        double best = std::numeric_limits<double>::infinity();
        Vector3 nearest;
        for (size_t t = 0; t + 2 < grid.triangles.size(); t += 3) {
            Vector3 corners[3];
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const int index = grid.triangles[t + size_t(k)];
                if (index < 0 || size_t(index) >= count) {
                    inside = false;
                    break;
                }
                const SbVec3f& c = grid.vertices[size_t(index)];
                corners[k].set(c[0], c[1], c[2]);
            }
            Vector3 hit;
            if (!inside || !intersectTriangleLine(corners, v, d, hit))
                continue;
            const double distance = hit.minus(v).lengthSquared();
            if (distance < best) {
                best = distance;
                nearest = hit;
            }
        }
        if (best < std::numeric_limits<double>::infinity()) {
            v = nearest;
            ++moved;
        }
    }
    return moved;
}

}  // namespace damagestudio
