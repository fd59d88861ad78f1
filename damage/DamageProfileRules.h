#pragma once
// The damage profiles of the damage studio without widgets: a profile record (one collision
// entry of a vehicle's impulse table) read and written by its fields, the axes of each damaged
// side, the reference line and crush values of one elevation row (`computeProfileGeometry`) and
// the centre of the damage (`computeProfileCentre`), the check of a deformation code and the
// profile it stands for (`profileFromCdc`), and the resampling of a row to another number of
// points. Vehicle axes: x forward, y right, z down, origin at the centre of gravity.
#include "calc/records/ResultRecords.h"

#include <Inventor/SbVec3f.h>

#include <optional>
#include <string>
#include <vector>

namespace damageprofile {

constexpr int kMaxRows = 5;
constexpr int kMaxPoints = 10;

// Damaged side codes.
enum Side { Front = 0, Right = 1, Back = 2, Left = 3, Top = 4, Underside = 5 };

// The float at a byte offset (0..88) of the record's head; the head keeps them as words.
float headFloat(const CollisionEntry& entry, int offset);
void setHeadFloat(CollisionEntry& entry, int offset, float value);
// Named fields of the record.
float width(const CollisionEntry& entry);
float widthOffset(const CollisionEntry& entry);
int rowCount(const CollisionEntry& entry);
// The number of crush points, clamped to 1..10.
int pointCount(const CollisionEntry& entry);
float rowLevel(const CollisionEntry& entry, int row);
void setRowLevel(CollisionEntry& entry, int row, float level);
std::string codeText(const CollisionEntry& entry);

// The crush direction of a side: front (-1, 0, 0), right (0, -1, 0), back (1, 0, 0), left
// (0, 1, 0), top (0, 0, 1), underside (0, 0, -1); (0, 0, 0) for another code.
SbVec3f crushDirection(int side);
// The axis along which the points of a row run: (0, 1, 0) for front and back, (1, 0, 0) else.
SbVec3f widthAxis(int side);
// The axis of the rows: (0, 0, 1) for front, right, back and left; (0, 1, 0) for top and underside.
SbVec3f heightAxis(int side);

// One row of a profile in vehicle axes: the points start + step x i (i < count) on the reference
// line, each crushed along the direction by its depth after its free space.
struct ProfileGeometry {
    SbVec3f start, step, direction;
    int count = 0;
    float crush[kMaxPoints] = {};
    float free[kMaxPoints] = {};
};
// Row k (clamped to 0..4) of the entry between the corners A (rear, left, bottom) and B (front,
// right, top); none for a side outside 0..5 or no points. One point stands at the width offset.
std::optional<ProfileGeometry> computeProfileGeometry(const CollisionEntry& entry, int row, const SbVec3f& cornerA,
                                                      const SbVec3f& cornerB);
// The point on the crushed surface at the middle of the damage width of the middle row;
// (0, 0, 0) when the row has no geometry.
SbVec3f computeProfileCentre(const CollisionEntry& entry, const SbVec3f& cornerA, const SbVec3f& cornerB);

// The check of a deformation code: empty when valid, else the language key of its first fault
// ("ErPhys8300" length, "ErPhys8301" clock, "ErPhys8302" location, "ErPhys8304"/"ErPhys8305"
// horizontal letter, "ErPhys8306"/"ErPhys8307" vertical letter, "ErPhys8308" distribution,
// "ErPhys8310" extent digit). The text of "None" (noneText) is not valid and answers itself.
// Lower case is taken as upper case.
std::string checkCdc(const std::string& text, const std::string& noneText);

// The vehicle's six extents from its centre of gravity.
struct Extents {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};
// The profile a code stands for: code, 5 rows of 5 points, window 0 to 300000, side, azimuth
// (clock x 30 degrees, in (-pi, pi]), zenith, the centre; then, when every letter is of its sets,
// width, offset, height, height offset and rows from the code's extent, horizontal and vertical
// letters. False (the dimensions and rows left) when a letter is outside its set.
bool profileFromCdc(CollisionEntry& entry, const std::string& code, const Extents& extents,
                    const SbVec3f& cornerA, const SbVec3f& cornerB);

// A row's values at n points resampled to m points by linear interpolation (ends kept).
std::vector<float> resampleRow(const std::vector<float>& values, int m);
// Every row's crush depths resampled to m points (2..10), free spaces 0, the point count m.
void resampleZones(CollisionEntry& entry, int m);

// The centre of the damaged face at the centre of gravity's level, of the box between the
// minimum and maximum corners: front (xmax, 0, 0), right (0, ymax, 0), back (xmin, 0, 0), left
// (0, ymin, 0), top (0, 0, zmin), underside (0, 0, zmax); (0, 0, 0) for another code.
SbVec3f faceOrigin(int side, const SbVec3f& minimum, const SbVec3f& maximum);

// A box as twelve triangles: corner k takes xb, yb, zb where bit 2, 1, 0 of k is set.
struct BoxMesh {
    BoxMesh(float xa, float ya, float za, float xb, float yb, float zb);
    SbVec3f corners[8];
    static constexpr int kTriangles = 12;
    int triangles[36];
};

// The profile's surface as a grid of rows x points vertices (each point crushed along the side's
// direction by its depth and free space) and 2 x (rows - 1) x (points - 1) triangles; empty for
// fewer than two rows or points, or another side.
struct ProfileGrid {
    std::vector<SbVec3f> vertices;
    std::vector<int> triangles;  // index triples
    int triangleCount() const { return int(triangles.size() / 3); }
};
ProfileGrid buildProfileGrid(const CollisionEntry& entry, const SbVec3f& minimum, const SbVec3f& maximum);

}  // namespace damageprofile
