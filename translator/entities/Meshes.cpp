// Polygon meshes (a grid of quadrilaterals), polyface meshes (faces of up to four corners) and
// subdivision meshes (subdivided to their level), each as one face set. Sizes and indices from
// the file are checked against the vertices there are.
#include "platform/drawing/Subdivision.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"

#include <cmath>
#include <cstdlib>

namespace translator {


void drawPolygonMesh(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    t.logLine("PROCESSING POLYGON MESH STARTED...");
    const auto* mesh = std::get_if<drawing::PolylineData>(&entity.data);
    if (!mesh)
        return;
    std::vector<drawing::Vec3>& vertices = t.workspace.meshVertices;
    vertices.clear();
    FaceBatch batch;
    const bool smoothed = mesh->curveType != 0;
    long m = smoothed ? mesh->meshMDensity : mesh->meshM;
    long n = smoothed ? mesh->meshNDensity : mesh->meshN;
    m = std::max(0L, std::min(m, 32767L));
    n = std::max(0L, std::min(n, 32767L));
    const bool closedM = (mesh->flags & 1) != 0;
    const bool closedN = (mesh->flags & 32) != 0;
    for (const drawing::PolylineVertex& v : mesh->vertices) {
        // A smoothed mesh keeps its control frame among its vertices: the grid is the rest.
        if (smoothed && (v.flags & drawing::kVertexSplineFrame))
            continue;
        vertices.push_back(v.position);
    }
    // Rows the vertices do not fill are left out.
    if (n > 0 && static_cast<size_t>(m) * static_cast<size_t>(n) > vertices.size())
        m = static_cast<long>(vertices.size() / static_cast<size_t>(n));
    auto V = [&](long i, long j) { return t.place(vertices[static_cast<size_t>(i * n + j)]); };
    auto quad = [&](long i0, long j0, long i1, long j1, long i2, long j2, long i3, long j3) {
        batch.addVertex(V(i0, j0));
        batch.addVertex(V(i1, j1));
        batch.addVertex(V(i2, j2));
        batch.addVertex(V(i3, j3));
        batch.addCount(4);
    };
    for (long i = 0; i + 1 < m; ++i)
        for (long j = 0; j + 1 < n; ++j)
            quad(i, j, i, j + 1, i + 1, j + 1, i + 1, j);
    if (closedM && n > 1 && m > 0)
        for (long j = 0; j + 1 < n; ++j)
            quad(0, j, m - 1, j, m - 1, j + 1, 0, j + 1);
    if (closedN && m > 1 && n > 0)
        for (long i = 0; i + 1 < m; ++i)
            quad(i, 0, i + 1, 0, i + 1, n - 1, i, n - 1);
    if (closedM && closedN && m > 0 && n > 0)
        quad(0, 0, 0, n - 1, m - 1, n - 1, m - 1, 0);
    t.flushFaceBatch(batch);
    t.logLine("PROCESSING POLYGON MESH SUCCESS...");
}

void drawPolyFaceMesh(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    if (t.frozenLayerSeen) {
        t.frozenLayerSeen = false;
        return;
    }
    t.logLine("PROCESSING POLYFACE MESH STARTED...");
    const auto* mesh = std::get_if<drawing::PolylineData>(&entity.data);
    if (!mesh)
        return;
    FaceBatch batch;
    std::vector<int>& ids = t.workspace.polyfaceVertices;
    ids.clear();
    const int vertexFlags = drawing::kVertexPolygonMesh | drawing::kVertexPolyfaceMesh;
    for (size_t k = 0; k < mesh->vertices.size(); ++k)
        if ((mesh->vertices[k].flags & vertexFlags) == vertexFlags)
            ids.push_back(static_cast<int>(k));
    for (const drawing::PolylineVertex& record : mesh->vertices) {
        if ((record.flags & vertexFlags) != drawing::kVertexPolyfaceMesh)
            continue;  // not a face record
        Vec3f corners[4];
        int32_t count = 0;
        for (int corner : record.faceIndex) {
            // The vertex number, negative for an invisible edge; 0 names none, and a number
            // beyond the vertices is left out.
            const long number = std::labs(static_cast<long>(corner));
            if (number == 0 || static_cast<size_t>(number) > ids.size())
                continue;
            corners[count++] = t.place(mesh->vertices[static_cast<size_t>(ids[static_cast<size_t>(number - 1)])].position);
        }
        // Fewer than three corners make no face (the scene library cannot draw one).
        if (count < 3)
            continue;
        for (int32_t k = 0; k < count; ++k)
            batch.addVertex(corners[k]);
        batch.addCount(count);
    }
    t.flushFaceBatch(batch);
    t.logLine("PROCESSING POLYFACE MESH SUCCESS...");
}

void drawSubDMesh(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    t.logLine("PROCESSING SUBD MESH STARTED...");
    FaceBatch batch;
    t.segmentPoints.clear();
    TranslatorWorkspace& w = t.workspace;
    w.meshVertices.clear();
    w.faceList.clear();
    if (const auto* mesh = std::get_if<drawing::SubDMeshData>(&entity.data))
        drawing::subdivide(mesh->vertices, mesh->faceList, mesh->level, w.meshVertices, w.faceList);
    appendFaceList(t, batch, w.meshVertices, w.faceList);
    t.flushFaceBatch(batch);
    t.logLine("PROCESSING SUBD MESH SUCCESS...");
}

}  // namespace translator
