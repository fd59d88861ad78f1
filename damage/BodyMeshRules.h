#pragma once
// The geometry rules of a vehicle body mesh, on plain arrays: how long a triangle's sides are
// against their limits (the super-tessellation and culling regions of the advanced mesh
// options), how a triangle with one, two or three long sides is split, the tessellation of one
// shape's triangle list, the estimate of the splits the progress window counts, the weld of
// equal positions into unique vertices and the culling flags of the unique vertices.
//
// Every comparison is exact (no tolerance): the same body and options give the same mesh, so
// the vertex numbers a calculation method sends back match the mesh it was given.
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <functional>
#include <vector>

struct CaAdvancedMeshOptions;

namespace bodymesh {

// The two circles of the advanced mesh options, seen from above (x and y only).
struct MeshRegions {
    bool superOn = false;
    float superX = 0, superY = 0, superRadius = 0, superSide = 0;
    bool cullOn = false;
    float cullX = 0, cullY = 0, cullRadius = 0;

    static MeshRegions from(const CaAdvancedMeshOptions& options);
};

// A triangle's sides (L0 = |V0V1|, L1 = |V1V2|, L2 = |V2V0|) and the limit of each.
struct TriangleMeasure {
    float length[3] = {};
    float limit[3] = {};
    // All three corners lie beyond the culling circle: the triangle is never long.
    bool culled = false;

    bool edgeLong(int k) const { return !culled && length[k] > limit[k]; }
    int longEdges() const { return int(edgeLong(0)) + int(edgeLong(1)) + int(edgeLong(2)); }
    bool isLong() const { return longEdges() > 0; }
};

float edgeLength(const SbVec3f& a, const SbVec3f& b);
// The distance seen from above between a point and a segment (its end a for a zero-length one).
float distanceToSegmentXY(float x, float y, const SbVec3f& a, const SbVec3f& b);
TriangleMeasure measureTriangle(const SbVec3f& v0, const SbVec3f& v1, const SbVec3f& v2, float limit,
                                const MeshRegions& regions);

// One corner of a triangle: position, normal and texture coordinate.
struct Corner {
    SbVec3f p;
    SbVec3f n;
    SbVec2f t;
};
struct Triangle {
    Corner c[3];
};

// The midpoint of the edge from a to b: position (b - a) x 0.5 + a, the normalized sum of the
// normals, the mean of the texture coordinates.
Corner midpoint(const Corner& a, const Corner& b);

// The form chosen for a triangle with one long edge k (from V[k] to V[k + 1]): form A lists
// (P, M, R), (M, Q, R), form B (R, M, Q), (R, P, M).
enum class OneEdgeForm { A, B };
OneEdgeForm oneEdgeForm(int k, const float length[3]);
// Of two long edges, the one whose midpoint starts the diagonal: the longer, or on a tie the
// one that ends at the vertex they share.
int chosenOfTwo(int k1, int k2, const float length[3]);

// The pieces of a long triangle, in the order they are appended; empty when no edge is long.
std::vector<Triangle> splitTriangle(const Triangle& t, const TriangleMeasure& m);

// One shape's triangles: three corners each, the normals and texture coordinates parallel.
struct ShapeMesh {
    std::vector<SbVec3f> coords;
    std::vector<SbVec3f> normals;
    std::vector<SbVec2f> texCoords;
    int32_t triangleCount() const { return int32_t(coords.size() / 3); }
};

// Splits the shape's long triangles until none is left: every triangle, pieces included, is
// examined in list order; a long one is taken out and its pieces go to the end of the list.
// The texture coordinates follow only when texCoordsFollow is set (the shape's texture has an
// image and the shape has texture coordinates); otherwise they are left as they are.
// splitEdges is told the number of long edges of every split.
void tessellateShape(ShapeMesh& shape, float limit, const MeshRegions& regions, bool texCoordsFollow,
                     const std::function<void(int)>& splitEdges);

// The number of splits the progress window expects for the limit: for every triangle not all of
// whose edges are shorter than the limit, trunc(Lmax^2 / limit^2); then 35 % more.
int32_t estimateSplits(const std::vector<const std::vector<SbVec3f>*>& shapeCoords, float limit);

// Whether a tessellation limit can end: it must be a number above 0.
bool usableSideLimit(float limit);

// The welded mesh: every corner of every shape (shapes in order) mapped to the unique vertex of
// its exact position.
struct WeldedMesh {
    std::vector<SbVec3f> uniqueVertices;
    std::vector<int32_t> faces;  // three unique-vertex indices per triangle
    std::vector<int32_t> cornerUnique;
    std::vector<int32_t> cornerShape;
    std::vector<int32_t> cornerIndex;
};
WeldedMesh weldVertices(const std::vector<const std::vector<SbVec3f>*>& shapeCoords);

// Flag 1 for every vertex at or beyond the culling radius from its centre (seen from above),
// else 0; all 0 without the culling region.
std::vector<int32_t> cullingFlags(const std::vector<SbVec3f>& vertices, const MeshRegions& regions);

// The corners of each unique vertex: corners[first[u] .. first[u + 1]) are vertex u's.
struct CornersOfVertex {
    std::vector<int32_t> first;
    std::vector<int32_t> corners;

    void build(const std::vector<int32_t>& cornerUnique, int32_t vertexCount);
    int32_t vertexCount() const { return first.empty() ? 0 : int32_t(first.size() - 1); }
};

// The unique vertex a deformed-vertex record names (its float truncated to an integer), or -1
// when it names none of the mesh's vertices (negative, not a number, too large).
int32_t deformedVertexId(float value, int32_t vertexCount);
// Whether a record's moved flag, truncated to an integer, is not 0 (a flag that is not a number
// counts as 0).
bool deformedVertexMoved(float flag);

}  // namespace bodymesh
