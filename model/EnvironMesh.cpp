/*
 * Turns the road, zone and curb shapes below a scene root into one indexed triangle mesh and sends
 * it as records. build finds the pickable kits, collects world-space triangles for each one
 * through the meshTriangle callback, and hands the point groups to weld. weld merges equal points,
 * fills the index and corner tables and prepares the outgoing vertices, so sendToProcess has
 * meaningful data only after it has run.
 */
#include "model/EnvironMesh.h"

#include "kits/runtime/SceneWalk.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/records/RecordSender.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoShape.h>

namespace {

// Collects the triangle points of one traversed object as flat x, y, z values, nine floats to a
// triangle.
struct Gathering {
    std::vector<float> working;
};

// Called by the action for each triangle of a shape; data is the Gathering that build registered
// with the callback.
void meshTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                  const SoPrimitiveVertex* v3)
{
    // Points arrive in the shape's own coordinates. Without the model matrix, objects placed by
    // different transforms would not meet in the mesh.
    const SbMatrix& model = action->getModelMatrix();
    SbVec3f p[3];
    model.multVecMatrix(v1->getPoint(), p[0]);
    model.multVecMatrix(v2->getPoint(), p[1]);
    model.multVecMatrix(v3->getPoint(), p[2]);
    // A triangle with two equal corners has no area and is dropped before it can add a face.
    if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2])
        return;
    auto* g = static_cast<Gathering*>(data);
    for (const SbVec3f& q : p)
        g->working.insert(g->working.end(), {q[0], q[1], q[2]});
}

}  // namespace

void EnvironMesh::build(SoNode* root)
{
    // A null root leaves the existing mesh untouched, and a built mesh is reused until markDirty
    // is called.
    if (!root || (built_ && !dirty_))
        return;
    vertexCount_ = faceCount_ = cornerCount_ = groupCount_ = 0;

    std::vector<std::vector<float>> groups;
    SoSearchAction search;
    search.setType(PickableShapeKit::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    // Searches skip the inside of node kits by default, so kits nested in the environment kit
    // would be missed without this class-wide switch.
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(root);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        // The found kit itself: a path's own tail stops at the first kit on it (the environment
        // kit when the search starts there).
        SoNode* tail = fullPathTail(paths[i]);
        if (!tail || !tail->isOfType(PickableShapeKit::getClassTypeId()))
            continue;
        auto* kit = static_cast<PickableShapeKit*>(tail);
        // Pickable objects of other surface types add nothing to the terrain mesh.
        int type = kit->poSurfaceType.getValue();
        if (type != PickableShapeKit::EdTypeRoad && type != PickableShapeKit::EdTypeZone &&
            type != PickableShapeKit::EdTypeCurb)
            continue;
        Gathering gathering;
        SoCallbackAction action;
        action.addTriangleCallback(SoShape::getClassTypeId(), meshTriangle, &gathering);
        // Applying the action to the path, not to the kit alone, lets transforms above the kit
        // reach the model matrix. A kit that yields no triangles still adds an empty group, which
        // groupCount_ includes.
        action.apply(paths[i]);
        // One group per object traversed.
        groups.push_back(std::move(gathering.working));
    }
    weld(groups);
    built_ = 1;
    dirty_ = 0;
}

// Replaces the whole mesh. Two triangles sharing an edge bring 6 corners but only 4 vertices, with
// faces such as 0 1 2 and 2 1 3.
void EnvironMesh::weld(const std::vector<std::vector<float>>& groups)
{
    groupCount_ = static_cast<int32_t>(groups.size());
    size_t corners = 0;
    for (const auto& g : groups)
        corners += g.size() / 3;
    cornerCount_ = static_cast<int32_t>(corners);
    vertices_.clear();
    vertices_.reserve(corners * 3);
    faces_.clear();
    faces_.reserve(corners / 3 * 3);
    // These three tables run parallel, one entry per corner across all groups. With groups of 3
    // and 6 points, corner 4 has group 1 and point 1, the point index starting again in each
    // group.
    cornerVertex_.assign(corners, 0);
    cornerGroup_.assign(corners, 0);
    cornerPoint_.assign(corners, 0);
    vertexCount_ = faceCount_ = 0;

    size_t corner = 0;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const std::vector<float>& points = groups[gi];
        size_t pointCount = points.size() / 3;
        // Only whole triples form faces; one or two points left at the end of a group are skipped.
        for (size_t first = 0; first + 3 <= pointCount; first += 3) {
            int32_t face[3];
            for (int k = 0; k < 3; ++k) {
                size_t pi = first + static_cast<size_t>(k);
                float x = points[pi * 3], y = points[pi * 3 + 1], z = points[pi * 3 + 2];
                int32_t found = -1;
                // The search covers vertices of earlier groups too, so objects that touch share
                // vertices. It is linear, so the cost grows with corners times vertices.
                for (int32_t v = 0; v < vertexCount_; ++v) {
                    const float* q = &vertices_[static_cast<size_t>(v) * 3];
                    if (q[0] == x && q[1] == y && q[2] == z) {
                        found = v;
                        break;
                    }
                }
                if (found < 0) {
                    vertices_.insert(vertices_.end(), {x, y, z});
                    found = vertexCount_++;
                }
                cornerVertex_[corner] = found;
                cornerGroup_[corner] = static_cast<int32_t>(gi);
                cornerPoint_[corner] = static_cast<int32_t>(pi);
                ++corner;
                face[k] = found;
            }
            faces_.insert(faces_.end(), {face[0], face[1], face[2]});
            ++faceCount_;
        }
    }

    // Starting from fresh entries keeps nothing from a previous mesh; vertex order stays the same
    // because the faces index into it.
    outVertices_.assign(static_cast<size_t>(vertexCount_), MeshVertex{});
    for (int32_t v = 0; v < vertexCount_; ++v) {
        MeshVertex& out = outVertices_[static_cast<size_t>(v)];
        for (int k = 0; k < 3; ++k)
            out.position[k] = out.position2[k] = vertices_[static_cast<size_t>(v) * 3 + static_cast<size_t>(k)];
        out.material.initAsphalt();
    }
    bindTo_ = 0;
}

bool EnvironMesh::sendToProcess(RecordSender& sender) const
{
    // The counts go first, even for an empty mesh, and the first failed send stops the rest.
    if (!sender.send(MessageType::ENVIRON_NUM_VERTS, &vertexCount_, 4))
        return false;
    if (!sender.send(MessageType::ENVIRON_NUM_FACES, &faceCount_, 4))
        return false;
    if (!sender.send(MessageType::ENVIRON_BIND_TO, &bindTo_, 4))
        return false;
    // An empty mesh sends no arrays. Otherwise 4 vertices make 4 * 104 = 416 bytes and 2 faces
    // make 24, the flat face indices having the same layout as MeshFace.
    if (vertexCount_ >= 1) {
        if (!sender.send(MessageType::ENVIRON_VERTS, outVertices_.data(), vertexCount_ * static_cast<int32_t>(sizeof(MeshVertex))))
            return false;
        if (!sender.send(MessageType::ENVIRON_FACES, faces_.data(), faceCount_ * static_cast<int32_t>(sizeof(MeshFace))))
            return false;
    }
    return true;
}
