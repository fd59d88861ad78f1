// Regions and 3-D solids: a region's straight edges chained into one outline face; a solid's
// planar faces as one face set. What the modeller data holds beyond that (curved faces and
// edges, the binary data of newer drawings) is counted for the log.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"

namespace translator {

namespace {

void tally(Translation& t, const drawing::ModelerData& body)
{
    if (body.binary)
        ++t.modeler.binaryBodies;
    else if (!body.readable)
        ++t.modeler.unreadableBodies;
    t.modeler.curvedFaces += body.curvedFaces;
    t.modeler.curvedEdges += body.curvedEdges;
}

}  // namespace

void appendFaceList(Translation& t, FaceBatch& batch, const std::vector<drawing::Vec3>& vertices,
                    const std::vector<int32_t>& faceList)
{
    size_t p = 0;
    while (p < faceList.size()) {
        const int32_t n = faceList[p];
        if (n <= 0) {
            // A face of no vertices names nothing, a negative count (a hole) is passed over whole:
            // the walk never stands still or goes back.
            const auto skip = static_cast<size_t>(-static_cast<int64_t>(n));
            p += 1 + std::min(skip, faceList.size() - p - 1);
            continue;
        }
        const size_t end = p + 1 + static_cast<size_t>(n);
        if (end > faceList.size())
            break;
        bool inside = true;
        for (size_t k = p + 1; k < end && inside; ++k)
            inside = faceList[k] >= 0 && static_cast<size_t>(faceList[k]) < vertices.size();
        // A face of fewer than three corners cannot be drawn by the scene library: left out.
        if (inside && n >= 3) {
            for (size_t k = p + 1; k < end; ++k)
                batch.addVertex(t.place(vertices[static_cast<size_t>(faceList[k])]));
            batch.addCount(n);
        }
        p = end;
    }
}

void drawRegion(Translation& t, const drawing::Entity& entity)
{
    t.logLine("PROCESSING REGION STARTED...");
    t.applyEntityColor(entity);
    t.segmentPoints.clear();
    t.outlinePoints.clear();
    const auto* body = std::get_if<drawing::ModelerData>(&entity.data);
    if (!body)
        return;
    tally(t, *body);
    if (body->binary || !body->readable)
        return;  // no edges to be had
    for (const drawing::Vec3& p : body->straightEdges)
        t.segmentPoints.push_back(t.place(p));
    const size_t s = t.segmentPoints.size() & ~size_t {1};
    if (s == 0) {
        t.segmentPoints.clear();
        t.logLine("PROCESSING REGION SUCCESS...");
        return;
    }
    // Chain the edges into one outline from the first edge's start: each pass takes the first
    // remaining edge that starts or ends at the current point. A pass that finds none ends the
    // outline with what has been chained.
    std::vector<Vec3f> edges(t.segmentPoints.begin(), t.segmentPoints.begin() + static_cast<long>(s));
    t.segmentPoints.clear();
    Vec3f current = edges[0];
    t.outlinePoints.push_back(current);
    edges.erase(edges.begin(), edges.begin() + 2);
    while (t.outlinePoints.size() < s / 2) {
        bool matched = false;
        for (size_t k = 0; k + 1 < edges.size(); k += 2) {
            const Vec3f a = edges[k];
            const Vec3f b = edges[k + 1];
            if (a == current || b == current) {
                current = a == current ? b : a;
                t.outlinePoints.push_back(current);
                edges.erase(edges.begin() + static_cast<long>(k), edges.begin() + static_cast<long>(k) + 2);
                matched = true;
                break;
            }
        }
        if (!matched)
            break;
    }
    t.flushOutlineFace(static_cast<int>(t.outlinePoints.size()));
    t.logLine("PROCESSING REGION SUCCESS...");
}

void draw3dSolid(Translation& t, const drawing::Entity& entity)
{
    t.logLine("PROCESSING 3DSOLOD STARTED...");
    t.applyEntityColor(entity);
    FaceBatch batch;
    TranslatorWorkspace& w = t.workspace;
    w.meshVertices.clear();
    w.faceList.clear();
    if (const auto* body = std::get_if<drawing::ModelerData>(&entity.data)) {
        tally(t, *body);
        w.meshVertices = body->faceVertices;
        w.faceList = body->faceList;
    }
    t.outlinePoints.clear();
    appendFaceList(t, batch, w.meshVertices, w.faceList);
    t.flushFaceBatch(batch);
    t.logLine("PROCESSING 3DSOLOD SUCCESS...");
}

}  // namespace translator
