#include "damage/ProfileMeasure.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/BodyMeshRules.h"
#include "damage/CrushCode.h"
#include "model/VehicleBodyShape.h"
#include "model/VehicleNode.h"
#include "model/records/VeInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace damageprofile {

namespace {

Vector3 toVector(const SbVec3f& v)
{
    return Vector3(v[0], v[1], v[2]);
}

float along(const Vector3& v, const Vector3& direction)
{
    return float(v.dot(direction));
}

// The nearest hit over the triangles; `moved` keeps only triangles of which a corner differs
// from the reference (tested before the intersection, which costs more).
bool nearestOf(const Vector3& point, const Vector3& direction, const std::vector<Vector3>& vertices,
               const std::vector<Vector3>* reference, const std::vector<int32_t>& triangles, Vector3& hit)
{
    bool found = false;
    double best = std::numeric_limits<double>::infinity();
    const size_t count = vertices.size();
    Vector3 corners[3];
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= count || size_t(b) >= count || size_t(c) >= count)
            continue;
        if (reference) {
            const std::vector<Vector3>& ref = *reference;
            if (size_t(std::max({a, b, c})) >= ref.size())
                continue;
            auto same = [&](int32_t v) {
                return vertices[size_t(v)].x == ref[size_t(v)].x && vertices[size_t(v)].y == ref[size_t(v)].y &&
                       vertices[size_t(v)].z == ref[size_t(v)].z;
            };
            if (same(a) && same(b) && same(c))
                continue;
        }
        corners[0] = vertices[size_t(a)];
        corners[1] = vertices[size_t(b)];
        corners[2] = vertices[size_t(c)];
        Vector3 at;
        if (!intersectTriangleLine(corners, point, direction, at))
            continue;
        const double distance = at.minus(point).lengthSquared();
        if (distance < best) {
            best = distance;
            hit = at;
            found = true;
        }
    }
    return found;
}

}  // namespace

VehicleBox vehicleExtents(const CalcNode& event, const CaVeDataNode& vehicle)
{
    return vehicleExtents(event.id(), vehicle);
}

VehicleBox vehicleExtents(int32_t eventId, const CaVeDataNode& vehicle)
{
    VehicleBox box;
    if (!vehicle.hasVehicleNode())
        return box;
    const VehicleNode& v = vehicle.getVehicleNode();
    const Vector3 adjust = vehicle.getCGAdjust(eventId, 0);
    box.minimum.setValue(v.cgToRear.length - adjust.x, v.cgToLeftSide.distance - adjust.y, v.cgToTop.distance - adjust.z);
    box.maximum.setValue(v.cgToFront.length - adjust.x, v.cgToRightSide.distance - adjust.y,
                         v.cgToBottom.distance - adjust.z);
    return box;
}

std::vector<Vector3> meshPositions(const VeGeometry& mesh)
{
    const size_t count = std::min(size_t(std::max(mesh.NumVerts, 0)), mesh.vertices.size());
    std::vector<Vector3> positions(count);
    for (size_t i = 0; i < count; ++i) {
        const float* p = mesh.vertices[i].position;
        positions[i].set(p[0], p[1], p[2]);
    }
    return positions;
}

void applyStepPositions(std::vector<Vector3>& positions, const CaVeOutputTrackManager& track, float time)
{
    const CaVeOutputTrackNode* step = track.findStepAtTime(time);
    if (!step)
        return;
    const size_t records = std::min(size_t(std::max(step->damageCount, 0)), step->damage.size() / ve_out::kDamagePer);
    const int32_t count = int32_t(std::min<size_t>(positions.size(), size_t(std::numeric_limits<int32_t>::max())));
    for (size_t r = 0; r < records; ++r) {
        const float* d = &step->damage[r * ve_out::kDamagePer];
        const int32_t vertex = bodymesh::deformedVertexId(d[1], count);
        if (vertex < 0 || !std::isfinite(d[2]) || !std::isfinite(d[3]) || !std::isfinite(d[4]))
            continue;
        positions[size_t(vertex)].set(d[2], d[3], d[4]);
    }
}

namespace {

// The triangles that straddle each of the levels, in one pass over the faces.
void cutAtLevels(int side, const float* levels, int levelCount, const std::vector<Vector3>& vertices,
                 const int32_t* faces, int faceCount, std::vector<int32_t>* outs)
{
    for (int l = 0; l < levelCount; ++l)
        outs[l].clear();
    const size_t count = vertices.size();
    const bool everyOne = side == Top || side == Underside;
    for (int f = 0; f < faceCount; ++f) {
        const int32_t* t = faces + 3 * f;
        if (t[0] < 0 || t[1] < 0 || t[2] < 0 || size_t(t[0]) >= count || size_t(t[1]) >= count || size_t(t[2]) >= count)
            continue;
        if (everyOne) {
            for (int l = 0; l < levelCount; ++l)
                outs[l].insert(outs[l].end(), t, t + 3);
            continue;
        }
        const float a = vertices[size_t(t[0])].z, b = vertices[size_t(t[1])].z, c = vertices[size_t(t[2])].z;
        const float low = std::min({a, b, c}), high = std::max({a, b, c});
        for (int l = 0; l < levelCount; ++l)
            if (!(low > levels[l]) && !(high < levels[l]))
                outs[l].insert(outs[l].end(), t, t + 3);
    }
}

// The same cut for both bodies in one pass: every straddling triangle of the undeformed body, and
// of the crushed body only those with a moved corner (no other can count as a moved hit).
void cutBothAtLevels(int side, const float* levels, int levelCount, const std::vector<Vector3>& undeformed,
                     const std::vector<Vector3>& crushed, const int32_t* faces, int faceCount,
                     std::vector<int32_t>* undeformedOut, std::vector<int32_t>* crushedOut)
{
    const size_t count = std::min(undeformed.size(), crushed.size());
    std::vector<uint8_t> moved(count, 0);
    for (size_t v = 0; v < count; ++v)
        moved[v] = undeformed[v].x != crushed[v].x || undeformed[v].y != crushed[v].y || undeformed[v].z != crushed[v].z;
    for (int l = 0; l < levelCount; ++l) {
        undeformedOut[l].clear();
        crushedOut[l].clear();
    }
    const bool everyOne = side == Top || side == Underside;
    auto span = [](const std::vector<Vector3>& v, const int32_t* t, float& low, float& high) {
        const float a = v[size_t(t[0])].z, b = v[size_t(t[1])].z, c = v[size_t(t[2])].z;
        low = std::min({a, b, c});
        high = std::max({a, b, c});
    };
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (int l = 0; l < levelCount; ++l) {
        lowest = std::min(lowest, levels[l]);
        highest = std::max(highest, levels[l]);
    }
    for (int f = 0; f < faceCount; ++f) {
        const int32_t* t = faces + 3 * f;
        if (t[0] < 0 || t[1] < 0 || t[2] < 0 || size_t(t[0]) >= count || size_t(t[1]) >= count || size_t(t[2]) >= count)
            continue;
        const bool anyMoved = moved[size_t(t[0])] || moved[size_t(t[1])] || moved[size_t(t[2])];
        float low = 0, high = 0, movedLow = 0, movedHigh = 0;
        if (!everyOne) {
            span(undeformed, t, low, high);
            if (anyMoved)
                span(crushed, t, movedLow, movedHigh);
            else if (low > highest || high < lowest)
                continue;  // below or above every row
        }
        for (int l = 0; l < levelCount; ++l) {
            if (everyOne || (!(low > levels[l]) && !(high < levels[l])))
                undeformedOut[l].insert(undeformedOut[l].end(), t, t + 3);
            if (anyMoved && (everyOne || (!(movedLow > levels[l]) && !(movedHigh < levels[l]))))
                crushedOut[l].insert(crushedOut[l].end(), t, t + 3);
        }
    }
}

}  // namespace

int trianglesAtLevel(int side, float z, const std::vector<Vector3>& vertices, const int32_t* faces, int faceCount,
                     std::vector<int32_t>& out)
{
    cutAtLevels(side, &z, 1, vertices, faces, faceCount, &out);
    return int(out.size() / 3);
}

bool nearestHit(const Vector3& point, const Vector3& direction, const std::vector<Vector3>& vertices,
                const std::vector<int32_t>& triangles, Vector3& hit)
{
    return nearestOf(point, direction, vertices, nullptr, triangles, hit);
}

bool nearestMovedHit(const Vector3& point, const Vector3& direction, const std::vector<Vector3>& moved,
                     const std::vector<Vector3>& reference, const std::vector<int32_t>& triangles, Vector3& hit)
{
    return nearestOf(point, direction, moved, &reference, triangles, hit);
}

bool profileAtTime(CollisionEntry& entry, const VehicleBox& box, const VeGeometry& mesh,
                   const CaVeOutputTrackManager& track, int n, double t)
{
    const int side = entry.word112;
    if (n < 2 || side < Front || side > Underside)
        return false;
    n = std::min(n, kMaxPoints);
    const double start = headFloat(entry, 48), end = headFloat(entry, 52);
    const float at = float(start < t && t < end ? t : end);

    // The box as triangles, the mesh undeformed and crushed.
    const BoxMesh boxMesh(box.minimum[0], box.minimum[1], box.minimum[2], box.maximum[0], box.maximum[1],
                          box.maximum[2]);
    std::vector<Vector3> boxCorners;
    for (const SbVec3f& c : boxMesh.corners)
        boxCorners.push_back(toVector(c));
    const std::vector<int32_t> boxTriangles(boxMesh.triangles, boxMesh.triangles + 36);
    std::vector<Vector3> undeformed = meshPositions(mesh);
    std::vector<Vector3> crushed = undeformed;
    applyStepPositions(undeformed, track, 0.0f);
    applyStepPositions(crushed, track, at);
    const int faceCount = int(std::min(size_t(std::max(mesh.NumFaces, 0)), mesh.faces.size() / 3));

    entry.words124[6] = n;
    const float spacing = width(entry) / float(n - 1);
    const Vector3 direction = toVector(crushDirection(side));
    const SbVec3f across = widthAxis(side);
    const SbVec3f origin = faceOrigin(side, box.minimum, box.maximum);
    const int rows = std::clamp(rowCount(entry), 0, kMaxRows);
    // Each row's base ten length units outside the face, at its level and the start of the
    // width; the triangles of both bodies cut to the rows' levels in one pass each.
    Vector3 bases[kMaxRows];
    float levels[kMaxRows];
    for (int r = 0; r < rows; ++r) {
        bases[r] = toVector(origin + heightAxis(side) * rowLevel(entry, r) +
                            across * (widthOffset(entry) - width(entry) / 2) - crushDirection(side) * 10.0f);
        levels[r] = bases[r].z;
    }
    std::vector<int32_t> undeformedTriangles[kMaxRows], crushedTriangles[kMaxRows];
    cutBothAtLevels(side, levels, rows, undeformed, crushed, mesh.faces.data(), faceCount, undeformedTriangles,
                    crushedTriangles);
    for (int r = 0; r < rows; ++r) {
        CollisionEntry::Pulse& row = entry.pulses[r];
        for (int i = 0; i < n; ++i) {
            const Vector3 point = bases[r].plus(toVector(across * (float(i) * spacing)));
            Vector3 pd, pu, pb;
            const bool hasD = nearestMovedHit(point, direction, crushed, undeformed, crushedTriangles[r], pd);
            const bool hasU = nearestHit(point, direction, undeformed, undeformedTriangles[r], pu);
            const bool hasB = nearestHit(point, direction, boxCorners, boxTriangles, pb);
            row.first[i] = hasD && hasU ? along(pd.minus(pu), direction) : 0.0f;
            row.second[i] = hasU && hasB ? along(pu.minus(pb), direction) : 0.0f;
        }
    }
    return true;
}

bool profileAtTime(CollisionEntry& entry, const CalcNode& event, const CaVeDataNode& vehicle, int n, double t)
{
    if (!vehicle.hasVehicleNode())
        return false;
    return profileAtTime(entry, vehicleExtents(event, vehicle), vehicle.getVehicleNode().geometry, vehicle.outputTrack,
                         n, t);
}

double profileCrushEnergy(const CollisionEntry& entry, const VehicleBox& box, const VeGeometry& mesh,
                          const CaVeOutputTrackManager& track, float a, float b, double t)
{
    const int n = std::min(entry.words124[6], kMaxPoints);
    if (n < 2 || !(b != 0) || t < headFloat(entry, 48))
        return 0;
    CollisionEntry measured = entry;
    if (!profileAtTime(measured, box, mesh, track, n, t))
        return 0;
    const int rows = std::clamp(rowCount(measured), 0, kMaxRows);
    int used = 0;
    for (int r = 0; r < rows; ++r)
        used += measured.pulses[r].flag != 0 ? 1 : 0;
    double depths[kMaxPoints] = {};
    int averaged = 0;
    for (int r = 0; r < rows; ++r) {
        if (used > 0 && measured.pulses[r].flag == 0)
            continue;
        for (int i = 0; i < n; ++i)
            depths[i] += measured.pulses[r].first[i];
        ++averaged;
    }
    if (averaged > 0)
        for (int i = 0; i < n; ++i)
            depths[i] /= averaged;
    double za[kMaxPoints], zb[kMaxPoints];
    std::fill(std::begin(za), std::end(za), double(a));
    std::fill(std::begin(zb), std::end(zb), double(b));
    const double energy = crushcode::crushEnergy(depths, n - 1, width(measured), za, zb);
    return std::isfinite(energy) ? energy : 0.0;
}

}  // namespace damageprofile
