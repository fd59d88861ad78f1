#pragma once
// The terrain mesh of an event: the triangles of the road, zone and curb objects of the
// environment's scene welded into one indexed mesh, and the records that carry it to a
// calculation method (messages 84, 85, 86, 82 and 83).
#include "model/records/MaterialProperties.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RecordSender;
class SoNode;

// One vertex as sent: the position twice and the asphalt material.
struct MeshVertex {
    float position[3];
    float position2[3];
    MaterialProperties material;
};
static_assert(sizeof(MeshVertex) == 104, "mesh vertex image");
static_assert(offsetof(MeshVertex, material) == 24, "mesh vertex image");

struct MeshFace {
    int32_t index[3];
};
static_assert(sizeof(MeshFace) == 12, "mesh face image");

class EnvironMesh {
public:
    EnvironMesh() = default;
    virtual ~EnvironMesh() = default;

    // Builds the mesh from the scene root when it is dirty or was never built.
    void build(SoNode* root);
    bool sendToProcess(RecordSender& sender) const;

    void markDirty() { dirty_ = 1; }
    int32_t isBuilt() const { return built_; }
    int32_t isDirty() const { return dirty_; }
    int32_t vertexCount() const { return vertexCount_; }
    int32_t faceCount() const { return faceCount_; }
    int32_t cornerCount() const { return cornerCount_; }
    int32_t groupCount() const { return groupCount_; }
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int32_t>& faces() const { return faces_; }
    const std::vector<MeshVertex>& outgoingVertices() const { return outVertices_; }

    // Welds groups of points (consecutive triples are triangles): each point takes the index
    // of the first earlier vertex with exactly equal coordinates or becomes a new vertex.
    void weld(const std::vector<std::vector<float>>& groups);

private:
    int32_t built_ = 0;
    int32_t dirty_ = 1;
    int32_t vertexCount_ = 0;
    int32_t faceCount_ = 0;
    int32_t cornerCount_ = 0;
    std::vector<float> vertices_;
    std::vector<int32_t> faces_;
    std::vector<int32_t> cornerVertex_, cornerGroup_, cornerPoint_;
    int32_t groupCount_ = 0;
    int32_t bindTo_ = 0;
    std::vector<MeshVertex> outVertices_;
};
