#pragma once
// A generated vehicle-like body for the tests and the benchmarks: a rounded box (a
// superellipsoid with the half sizes of a mid-size car, in inches) covered by a grid of
// `around` x `along` quads, two triangles each, cut into `shapes` shapes along its length. The
// shapes share the positions on their seams, so a weld joins them.
#include "damage/BodyMeshRules.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace generatedbody {

inline SbVec3f surfacePoint(int i, int j, int around, int along)
{
    const double pi = 3.14159265358979323846;
    const double theta = 2.0 * pi * double(i % around) / double(around);  // around the length
    const double phi = pi * (double(j) / double(along) - 0.5);             // along the length
    auto power = [](double c, double e) { return (c < 0 ? -1.0 : 1.0) * std::pow(std::fabs(c), e); };
    const double e = 0.4;  // a box with rounded edges
    const double x = 95.0 * power(std::sin(phi), e);
    const double y = 35.0 * power(std::cos(phi), e) * power(std::cos(theta), e);
    const double z = 28.0 * power(std::cos(phi), e) * power(std::sin(theta), e);
    return SbVec3f(float(x), float(y), float(z));
}

inline std::vector<bodymesh::ShapeMesh> shapes(int around, int along, int shapeCount)
{
    std::vector<bodymesh::ShapeMesh> out(size_t(std::max(shapeCount, 1)));
    for (int j = 0; j < along; ++j) {
        bodymesh::ShapeMesh& shape = out[size_t(j * int(out.size()) / along)];
        for (int i = 0; i < around; ++i) {
            const SbVec3f a = surfacePoint(i, j, around, along), b = surfacePoint(i + 1, j, around, along);
            const SbVec3f c = surfacePoint(i + 1, j + 1, around, along), d = surfacePoint(i, j + 1, around, along);
            for (const SbVec3f& p : {a, b, c, a, c, d}) {
                shape.coords.push_back(p);
                SbVec3f n = p;
                if (n.length() > 0)
                    n.normalize();
                shape.normals.push_back(n);
                shape.texCoords.push_back(SbVec2f(float(i) / float(around), float(j) / float(along)));
            }
        }
    }
    return out;
}

// The shapes as a scene: a separator per shape with its material, per-corner normals,
// coordinates and a face set of triangles.
inline SoSeparator* scene(const std::vector<bodymesh::ShapeMesh>& meshes)
{
    auto* root = new SoSeparator;
    int n = 0;
    for (const bodymesh::ShapeMesh& mesh : meshes) {
        auto* shape = new SoSeparator;
        auto* material = new SoMaterial;
        material->diffuseColor.setValue(0.2f + 0.1f * float(n++ % 5), 0.4f, 0.8f);
        shape->addChild(material);
        auto* binding = new SoNormalBinding;
        binding->value = SoNormalBinding::PER_VERTEX;
        shape->addChild(binding);
        auto* normals = new SoNormal;
        normals->vector.setValues(0, int(mesh.normals.size()), mesh.normals.data());
        shape->addChild(normals);
        auto* coords = new SoCoordinate3;
        coords->point.setValues(0, int(mesh.coords.size()), mesh.coords.data());
        shape->addChild(coords);
        auto* faces = new SoFaceSet;
        faces->numVertices.setNum(int(mesh.coords.size() / 3));
        int32_t* counts = faces->numVertices.startEditing();
        std::fill(counts, counts + mesh.coords.size() / 3, 3);
        faces->numVertices.finishEditing();
        shape->addChild(faces);
        root->addChild(shape);
    }
    return root;
}

}  // namespace generatedbody
