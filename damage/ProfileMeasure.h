#pragma once
// The crush of a damage profile measured on the vehicle's body mesh: the vehicle's box from its
// centre of gravity in the event, the mesh's positions undeformed and as an output step moved
// them, the triangles that straddle a row's level, the nearest hits of a measuring line, and
// `profileAtTime`, which measures each point of each row (crush from the undeformed to the
// crushed body, free space from the box to the undeformed body). Vehicle axes: x forward,
// y right, z down, origin at the centre of gravity.
#include "damage/DamageProfileRules.h"
#include "model/records/Vector3.h"

#include <cstdint>
#include <vector>

class CaVeDataNode;
class CaVeOutputTrackManager;
class CalcNode;
struct CollisionEntry;
struct VeGeometry;

namespace damageprofile {

// The box between the minimum corner (rear, left, top) and the maximum corner (front, right,
// bottom) of a vehicle in its axes.
struct VehicleBox {
    SbVec3f minimum, maximum;
};
// The vehicle's six extents less its centre-of-gravity adjustment in the event.
VehicleBox vehicleExtents(const CalcNode& event, const CaVeDataNode& vehicle);
VehicleBox vehicleExtents(int32_t eventId, const CaVeDataNode& vehicle);

// The positions of the mesh's vertices (the first three floats of each).
std::vector<Vector3> meshPositions(const VeGeometry& mesh);
// The step of the track nearest to the time puts the position of each of its deformed vertices
// into that vertex of the array; a vertex number outside the array or a position that is no
// number is passed over; nothing without a step.
void applyStepPositions(std::vector<Vector3>& positions, const CaVeOutputTrackManager& track, float time);

// The triangles (index triples) that straddle the level z (neither all three corners above nor
// all below it); for the top and the underside every triangle. Triangles naming a vertex outside
// the array are left out. The number of triangles written.
int trianglesAtLevel(int side, float z, const std::vector<Vector3>& vertices, const int32_t* faces, int faceCount,
                     std::vector<int32_t>& out);

// The hit of the line (point, direction, forward from the point) nearest to its point over the
// triangles; with `reference`, only triangles of which a corner moved from its place there count.
bool nearestHit(const Vector3& point, const Vector3& direction, const std::vector<Vector3>& vertices,
                const std::vector<int32_t>& triangles, Vector3& hit);
bool nearestMovedHit(const Vector3& point, const Vector3& direction, const std::vector<Vector3>& moved,
                     const std::vector<Vector3>& reference, const std::vector<int32_t>& triangles, Vector3& hit);

// The crush depths and free spaces of every row of the profile measured at time t (the end of the
// profile's window when t lies outside it) with n points (2..10, the profile keeps it), on the
// mesh undeformed (the step at time 0) and crushed (the step at the time) within the box. False,
// the profile left as it was, for fewer than two points or a side outside 0..5.
bool profileAtTime(CollisionEntry& entry, const VehicleBox& box, const VeGeometry& mesh,
                   const CaVeOutputTrackManager& track, int n, double t);
// The same for a vehicle of the event (its box, the mesh of its copy in the event, its track).
bool profileAtTime(CollisionEntry& entry, const CalcNode& event, const CaVeDataNode& vehicle, int n, double t);

// The crush energy of the profile as measured at time t (profileAtTime on a copy, with the
// profile's number of points): the crush depths of the rows in use averaged point by point (of
// every row when none is marked in use), each zone between two points with the side's crush
// stiffness a and b, by the damage data's relation (crushcode::crushEnergy). 0 before the
// profile's window starts, and for fewer than two points or no b.
double profileCrushEnergy(const CollisionEntry& entry, const VehicleBox& box, const VeGeometry& mesh,
                          const CaVeOutputTrackManager& track, float a, float b, double t);

}  // namespace damageprofile
