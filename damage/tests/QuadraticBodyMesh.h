#pragma once
// The body-mesh rules written the slow and obvious way, to hold the fast ones against: the
// tessellation scans the shapes from the first triangle again after every split and takes the
// split triangle out of the middle of its lists; the weld compares every corner with every
// unique vertex found before it. Shared by the tests and the benchmark.
#include "damage/BodyMeshRules.h"

#include <vector>

namespace quadratic {

// One pass: the first long triangle of the shapes in order is split (pieces appended, the
// triangle taken out); false when none is long.
inline bool tessellationPass(std::vector<bodymesh::ShapeMesh>& shapes, float limit,
                             const bodymesh::MeshRegions& regions, const std::vector<bool>& texCoordsFollow,
                             int& splitEdges)
{
    for (size_t s = 0; s < shapes.size(); ++s) {
        bodymesh::ShapeMesh& shape = shapes[s];
        const bool tex = texCoordsFollow[s] && !shape.texCoords.empty();
        for (size_t t = 0; t < shape.coords.size() / 3; ++t) {
            const bodymesh::TriangleMeasure m =
                bodymesh::measureTriangle(shape.coords[3 * t], shape.coords[3 * t + 1], shape.coords[3 * t + 2], limit,
                                          regions);
            if (!m.isLong())
                continue;
            bodymesh::Triangle triangle;
            for (int c = 0; c < 3; ++c) {
                triangle.c[c].p = shape.coords[3 * t + size_t(c)];
                triangle.c[c].n = shape.normals[3 * t + size_t(c)];
                triangle.c[c].t = tex ? shape.texCoords[3 * t + size_t(c)] : SbVec2f(0, 0);
            }
            for (const bodymesh::Triangle& piece : bodymesh::splitTriangle(triangle, m))
                for (const bodymesh::Corner& c : piece.c) {
                    shape.coords.push_back(c.p);
                    shape.normals.push_back(c.n);
                    if (tex)
                        shape.texCoords.push_back(c.t);
                }
            const auto at = static_cast<std::ptrdiff_t>(3 * t);
            shape.coords.erase(shape.coords.begin() + at, shape.coords.begin() + at + 3);
            shape.normals.erase(shape.normals.begin() + at, shape.normals.begin() + at + 3);
            if (tex)
                shape.texCoords.erase(shape.texCoords.begin() + at, shape.texCoords.begin() + at + 3);
            splitEdges += m.longEdges();
            return true;
        }
    }
    return false;
}

inline int tessellate(std::vector<bodymesh::ShapeMesh>& shapes, float limit, const bodymesh::MeshRegions& regions,
                      const std::vector<bool>& texCoordsFollow)
{
    int splitEdges = 0;
    while (tessellationPass(shapes, limit, regions, texCoordsFollow, splitEdges)) {
    }
    return splitEdges;
}

inline bodymesh::WeldedMesh weld(const std::vector<bodymesh::ShapeMesh>& shapes)
{
    bodymesh::WeldedMesh out;
    for (size_t s = 0; s < shapes.size(); ++s)
        for (size_t i = 0; i < shapes[s].coords.size(); ++i) {
            const SbVec3f& p = shapes[s].coords[i];
            int32_t found = -1;
            for (size_t j = 0; j < out.uniqueVertices.size() && found < 0; ++j) {
                const SbVec3f& u = out.uniqueVertices[j];
                if (u[0] == p[0] && u[1] == p[1] && u[2] == p[2])
                    found = int32_t(j);
            }
            if (found < 0) {
                found = int32_t(out.uniqueVertices.size());
                out.uniqueVertices.push_back(p);
            }
            out.cornerUnique.push_back(found);
            out.cornerShape.push_back(int32_t(s));
            out.cornerIndex.push_back(int32_t(i));
            if (out.cornerUnique.size() % 3 == 0)
                out.faces.insert(out.faces.end(), out.cornerUnique.end() - 3, out.cornerUnique.end());
        }
    return out;
}

}  // namespace quadratic
