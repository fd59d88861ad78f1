#pragma once
// The geometry of an event's path display: a tube of radius 2 around a vehicle's path curve,
// made of a ring of 7 points around each end of every segment (14 coordinates and 14 triangles
// per segment), and the small planar helpers the path construction uses.
#include <array>
#include <cstdint>
#include <vector>

using PathVec = std::array<float, 3>;

PathVec pointDifference(const PathVec& a, const PathVec& b);
float planarDot(const PathVec& a, const PathVec& b);
float planarDistance(const PathVec& a, const PathVec& b);
PathVec planarNormal(const PathVec& d);
// (d.y / L, -d.x / L, 0); false (and a zero vector) when d has no planar length.
bool planarUnitNormal(const PathVec& d, PathVec& normal);
PathVec midpoint(const PathVec& a, const PathVec& b);
PathVec pointAlong(const PathVec& p, float t, const PathVec& d);
// The point where the line p1 + t d1 meets the line through p2 along d2 (t = 10000 when they are
// parallel within 0.0001).
PathVec intersectLines(const PathVec& p1, const PathVec& d1, const PathVec& p2, const PathVec& d2);
float headingOf(float x, float y);
// The angle brought into 0..2 pi.
float wrapAngle(float a);

struct PathTube {
    std::vector<PathVec> coordinates;
    // Three indices and -1 per triangle.
    std::vector<int32_t> indices;
};

constexpr float kPathTubeRadius = 2.0f;
constexpr int kPathTubeRing = 7;

// The tube along the points. A segment whose ends coincide in x and y has no side: it is left
// out (its neighbours keep their own sides), so the tube never holds a point that is not a number.
PathTube buildPathTube(const std::vector<PathVec>& points);
