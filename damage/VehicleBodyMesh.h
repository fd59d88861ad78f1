#pragma once
// The body mesh of one vehicle: the displayed body geometry walked into per-shape triangle
// lists (with their normals, texture coordinates, material, texture and light switches), long
// triangles split to the event's maximum side length, equal positions welded into the unique
// vertices and faces a calculation method deforms, and, from the method's output steps, a
// flip-book of crushed copies of the body in the vehicle kit's geometry switch that the kit's
// body-mesh engine pages through with the scene time.
//
// The event's calculation data keeps one per vehicle, the Video Creator one per vehicle kit it
// builds; both reach it through the EventBodyMesh seam of calc/ (installVehicleBodyMeshes).
#include "calc/EventBodyMesh.h"
#include "damage/BodyMeshRules.h"
#include "model/records/Vector3.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/actions/SoCallbackAction.h>

#include <cstdint>
#include <string>
#include <vector>

class SoCoordinate3;
class SoFaceSet;
class SoGroup;
class SoMaterial;
class SoNode;
class SoNormal;
class SoPrimitiveVertex;
class SoSeparator;
class SoShapeHints;
class SoTexture2;
class SoTexture2Transform;
class SoTextureCoordinate2;

// One reference on a scene node for as long as the handle holds it.
template <class T>
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(T* node) { reset(node); }
    NodeRef(const NodeRef& other) { reset(other.node_); }
    NodeRef& operator=(const NodeRef& other)
    {
        reset(other.node_);
        return *this;
    }
    ~NodeRef() { reset(nullptr); }
    void reset(T* node)
    {
        if (node)
            node->ref();
        if (node_)
            node_->unref();
        node_ = node;
    }
    T* get() const { return node_; }
    T* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }

private:
    T* node_ = nullptr;
};

class VehicleBodyMesh : public EventBodyMesh {
public:
    VehicleBodyMesh();
    ~VehicleBodyMesh() override;
    VehicleBodyMesh(const VehicleBodyMesh&) = delete;
    VehicleBodyMesh& operator=(const VehicleBodyMesh&) = delete;

    // ---- what the event's calculation data and the playback call ----
    // Binds the vehicle; the complex-body flag from the vehicle's own kit (true without one).
    void setVehicle(VehicleNode& vehicle) override;
    // Builds the mesh from the body under the draw switch and stores it in the vehicle.
    void generateBodyMeshInfo(VehicleNode& vehicle, SoSwitch* bodyDrawSwitch, CalcNode& event) override;
    bool hasMesh() const override { return uniqueVertexCount_ > 0; }
    void applyMeshToVehicle(VehicleNode& vehicle) override { storeMesh(vehicle); }
    void addCrushedMesh(const CaVeOutputTrackNode& step, VehicleKit* kit) override
    {
        addCrushedMesh(&step, kit, false);
    }
    void addMeshTime(float time, VehicleKit* kit) override;
    void clearCrushedMeshes(VehicleKit* kit) override;
    void resetMeshKeyState() override { resetMeshIndex(); }

    // ---- the operations in full ----
    // Walks the body (the body-draw-switch of a vehicle kit or any body scene), tessellates
    // once between clearCrushedMeshes calls when the event's mesh options ask for it, welds,
    // flags, and with store puts the mesh into the vehicle's geometry record. Nothing changes
    // without a vehicle, an event, the vehicle's calculation data in the event or a body.
    void generateBodyMeshInfo(VehicleNode* vehicle, SoNode* body, bool store, CalcNode* event);
    // The vehicle's geometry record takes the mesh (nothing while the mesh has no vertex).
    void storeMesh(VehicleNode& vehicle) const;
    // Moves the step's deformed vertices in the live coordinates and appends one crushed copy
    // of the body (of the intact coordinates with useIntact) to the kit's geometry switch.
    void addCrushedMesh(const CaVeOutputTrackNode* step, VehicleKit* kit, bool useIntact);
    void resetMeshIndex() { meshIndex_ = complexBodyShown_ ? 1 : 0; }
    // A new copy of the body (not referenced) with coordinates of its own: the intact positions
    // with useIntact, else the live ones. The mesh and its flip-book are left as they are.
    SoSeparator* copyOfBody(bool useIntact) const;

    // ---- what the mesh holds ----
    VehicleNode* vehicle() const { return vehicle_; }
    bool isTessellated() const { return tessellated_; }
    bool isComplexBodyShown() const { return complexBodyShown_; }
    int getMeshIndex() const { return meshIndex_; }
    const Vector3& getOrigin() const { return origin_; }
    int32_t getCornerCount() const { return cornerCount_; }
    int32_t getTriangleCount() const { return triangleCount_; }
    int32_t getUniqueVertexCount() const { return uniqueVertexCount_; }
    int32_t getShapeCount() const { return shapeCount_; }
    int32_t getUniqueVertexOfCorner(int32_t k) const { return cornerUnique_[size_t(k)]; }
    int32_t getVertexIndexOfCorner(int32_t k) const { return cornerIndex_[size_t(k)]; }
    int32_t getShapeOfCorner(int32_t k) const { return cornerShape_[size_t(k)]; }
    // Unique vertices in the vehicle frame about the event's centre of gravity.
    const std::vector<SbVec3f>& uniqueVertices() const { return uniqueVertices_; }
    const std::vector<int32_t>& faces() const { return faces_; }
    const std::vector<int32_t>& vertexFlags() const { return vertexFlags_; }
    int32_t estimatedSplits() const { return estimatedSplits_; }
    int32_t splitCount() const { return splitCount_; }
    bool hasLightGroup(int i) const;

    // The per-shape nodes (null for a shape number out of range).
    SoMaterial* material(int i) const;
    SoNormal* normals(int i) const;
    SoCoordinate3* coordinates(int i) const;
    SoCoordinate3* intactCoordinates(int i) const;
    SoFaceSet* faceSet(int i) const;
    SoTexture2* texture(int i) const;
    SoTexture2Transform* textureTransform(int i) const;
    SoTextureCoordinate2* textureCoordinates(int i) const;
    SoGroup* lightGroup(int i) const;
    SoShapeHints* shapeHints(int i) const;

private:
    struct ShapeNodes {
        NodeRef<SoMaterial> material;
        NodeRef<SoNormal> normals;
        NodeRef<SoCoordinate3> coordinates;
        NodeRef<SoCoordinate3> intactCoordinates;
        NodeRef<SoFaceSet> faceSet;
        NodeRef<SoTexture2> texture;
        NodeRef<SoTexture2Transform> textureTransform;
        NodeRef<SoTextureCoordinate2> textureCoordinates;
        NodeRef<SoGroup> lightGroup;
        NodeRef<SoShapeHints> shapeHints;
    };
    // What the walk collected of one shape before the nodes are made.
    struct WalkedShape {
        bodymesh::ShapeMesh mesh;
        NodeRef<SoMaterial> material;
        NodeRef<SoGroup> lightGroup;
        NodeRef<SoShapeHints> shapeHints;
        NodeRef<SoTexture2> texture;
        NodeRef<SoTexture2Transform> textureTransform;
    };

    // The complex-body flag and the node to walk for a body draw switch.
    SoNode* bodyToWalk(SoNode* body);
    void walk(SoNode* body);
    void resetWorkingNodes();
    void tessellate(const std::string& title, float maxSide, const CaAdvancedMeshOptions& options);
    void buildShapeNodes();

    static void onTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                           const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3);
    static SoCallbackAction::Response onTexture(void* data, SoCallbackAction* action, const SoNode* node);
    static SoCallbackAction::Response onTextureTransform(void* data, SoCallbackAction* action, const SoNode* node);
    static SoCallbackAction::Response onShapeHints(void* data, SoCallbackAction* action, const SoNode* node);
    static SoCallbackAction::Response onSwitch(void* data, SoCallbackAction* action, const SoNode* node);
    static SoCallbackAction::Response onSeparatorEnter(void* data, SoCallbackAction* action, const SoNode* node);
    static SoCallbackAction::Response onSeparatorLeave(void* data, SoCallbackAction* action, const SoNode* node);
    static SoCallbackAction::Response onShapeEnd(void* data, SoCallbackAction* action, const SoNode* node);

    VehicleNode* vehicle_ = nullptr;
    bool complexBodyShown_ = true;
    Vector3 origin_;
    int32_t uniqueVertexCount_ = 0, triangleCount_ = 0, cornerCount_ = 0;
    std::vector<SbVec3f> uniqueVertices_;
    std::vector<int32_t> faces_;
    std::vector<int32_t> cornerUnique_, cornerShape_, cornerIndex_;
    bodymesh::CornersOfVertex cornersOfVertex_;
    int32_t shapeCount_ = 0;
    int32_t materialShape_ = -1;
    int meshIndex_ = 0;
    std::vector<int32_t> vertexFlags_;
    std::vector<ShapeNodes> shapes_;
    int32_t estimatedSplits_ = 0, splitCount_ = 0;
    bool tessellated_ = false;
    int32_t separatorDepth_ = 0, lightDepth_ = 0;

    // The walk: the shapes so far and the one being collected.
    std::vector<WalkedShape> walked_;
    WalkedShape working_;
    // The model matrix of the last triangle and its normal matrix, kept while it stays.
    SbMatrix lastModel_;
    SbMatrix normalMatrix_;
    bool haveModel_ = false;
};

// The body meshes of the program's events and playbacks become VehicleBodyMesh (at start-up);
// remove puts the plain body mesh back.
void installVehicleBodyMeshes();
void removeVehicleBodyMeshes();
