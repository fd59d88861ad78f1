/*
 * Turns a vehicle body's scene graph into a welded triangle mesh and makes deformed copies of that
 * body for the output steps. generateBodyMeshInfo walks the graph with callbacks that gather one
 * shape at a time in working_ and move it to walked_; after an optional tessellation, welding
 * yields the vertex arrays and buildShapeNodes the nodes in shapes_. addCrushedMesh writes a
 * step's positions into the live coordinates of those nodes and hands a copy to the kit.
 * Generation therefore comes before the steps, and their changes add up until the next generation
 * builds new nodes.
 */
#include "damage/VehicleBodyMesh.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "calc/records/OutputTracks.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/WorkProgress.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbColor.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char kLightSwitchPrefix[] = "QEL_LIGHTID_";
constexpr int kProgressEvery = 1000;
// A maximum side length below a thousandth of the body's size splits a body into millions of
// triangles (0.2 in on a box of 150 in: 7.3 million, 2.5 GB): refused.
constexpr double kLeastSideOfBody = 1e-3;
// A million estimated splits make some 750,000 triangles and a few hundred MB; more is refused.
constexpr int32_t kMostEstimatedSplits = 1000000;

// A texture node counts only when its image has at least one component and both sides above zero.
// Null gives false, so callers need no check of their own.
bool hasImage(const SoTexture2* texture)
{
    if (!texture)
        return false;
    SbVec2s size;
    int components = 0;
    texture->image.getValue(size, components);
    return components >= 1 && size[0] > 0 && size[1] > 0;
}

bool hasNonDefaultValues(const SoTexture2Transform* t)
{
    return t && (t->translation.getValue() != SbVec2f(0, 0) || t->rotation.getValue() != 0.0f ||
                 t->scaleFactor.getValue() != SbVec2f(1, 1) || t->center.getValue() != SbVec2f(0, 0));
}

// SoNode::copy returns a node with a reference count of zero, so the caller has to take a
// reference to it.
template <class T>
T* copyOf(const T* node)
{
    return node ? static_cast<T*>(node->copy()) : nullptr;
}

// The geometry switch of a vehicle body: the draw switch's first child when that is a switch.
SoSwitch* geometrySwitchUnder(SoNode* body)
{
    if (!body || !body->isOfType(SoSwitch::getClassTypeId()))
        return nullptr;
    auto* draw = static_cast<SoSwitch*>(body);
    if (draw->getNumChildren() < 1 || !draw->getChild(0)->isOfType(SoSwitch::getClassTypeId()))
        return nullptr;
    return static_cast<SoSwitch*>(draw->getChild(0));
}

// The step time in whole milliseconds, truncated toward zero (0 for a time no integer holds).
int wholeMilliseconds(float seconds)
{
    const float ms = seconds * 1000.0f;
    // Written as a negated range test so that a NaN, which fails both comparisons, also ends in 0;
    // converting it or a value beyond int's range would be undefined. The bound is the largest
    // float below 2^31. A time of 0.0125 s gives 12.
    if (!(ms > -2147483520.0f && ms < 2147483520.0f))
        return 0;
    return int(ms);
}

}  // namespace

VehicleBodyMesh::VehicleBodyMesh()
{
    resetWorkingNodes();
    // resetWorkingNodes leaves the shape hints alone because they carry over from one shape to the
    // next, so they get their first value here.
    working_.shapeHints.reset(new SoShapeHints);
}

VehicleBodyMesh::~VehicleBodyMesh() = default;

// ---- binding ----------------------------------------------------------------------------------

void VehicleBodyMesh::setVehicle(VehicleNode& vehicle)
{
    vehicle_ = &vehicle;
    VehicleKit* kit = vehicle.kit.built();
    complexBodyShown_ = kit ? kit->isComplexBodyShown() : true;
    resetMeshIndex();
}

SoNode* VehicleBodyMesh::bodyToWalk(SoNode* body)
{
    SoSwitch* geometry = geometrySwitchUnder(body);
    if (!geometry) {
        if (VehicleKit* kit = vehicle_ ? vehicle_->kit.built() : nullptr)
            complexBodyShown_ = kit->isComplexBodyShown();
        else
            complexBodyShown_ = true;
        return body;
    }
    // The body the kit shows: its generic body (child 0) or its complex one. While the
    // body-mesh engine pages through crushed copies (children 2 and on) the body is the one
    // shown before them, never a crushed copy.
    const int shown = geometry->whichChild.getValue();
    // Example: with child 3 showing and complexBodyShown_ true, child 1 is walked. Below 2 the
    // whole body is returned and complexBodyShown_ is brought up to date, which is what a later
    // call during paging relies on.
    if (shown >= 2) {
        const int base = complexBodyShown_ ? 1 : 0;
        return base < geometry->getNumChildren() ? geometry->getChild(base) : body;
    }
    complexBodyShown_ = shown != 0;
    return body;
}

void VehicleBodyMesh::generateBodyMeshInfo(VehicleNode& vehicle, SoSwitch* bodyDrawSwitch, CalcNode& event)
{
    generateBodyMeshInfo(&vehicle, bodyDrawSwitch, true, &event);
}

// Without an event, the vehicle's data in it or a root to walk, this returns before the mesh is
// touched, so the arrays and nodes of the previous generation stay. vehicle_ is already set by
// then.
void VehicleBodyMesh::generateBodyMeshInfo(VehicleNode* vehicle, SoNode* body, bool store, CalcNode* event)
{
    if (!vehicle)
        return;
    vehicle_ = vehicle;
    if (!body)
        if (VehicleKit* kit = vehicle->kit.built())
            body = kit->getBodyDrawSwitch();
    SoNode* root = bodyToWalk(body);
    if (!event)
        return;
    auto* data = static_cast<CaVeDataNode*>(
        event->vehicleData.getNode(vehicle->id(), "VehicleBodyMesh::generateBodyMeshInfo"));
    if (!data)
        return;
    const Vector3 adjust = data->getCGAdjust(event->id(), 0);
    // The origin is the sum of the event's adjustment and the vehicle's own change. It is
    // subtracted from the unique vertices below and added back in addCrushedMesh: with origin x 4,
    // a body x of 100 is stored as 96, and a step's 90 goes into the nodes as 94.
    origin_ = Vector3(adjust.x + vehicle->changeCG[0], adjust.y + vehicle->changeCG[1], adjust.z + vehicle->changeCG[2]);
    if (!root)
        return;
    // The body is held while it is walked, and left as it was found.
    root->ref();

    // A mesh marked changed is built afresh: tessellated again.
    if (retessellate)
        tessellated_ = false;
    retessellate = 0;
    firstMesh = 0;

    walk(root);
    // Drops the reference without deleting the node at zero, since a plain unref would destroy a
    // body that nobody else holds.
    root->unrefNoDelete();

    const CaMeshData& options = data->records.mesh;
    const CaAdvancedMeshOptions& advanced = data->records.advancedMesh;
    if (options.tessellate != 0 && !tessellated_) {
        tessellated_ = true;
        tessellate(vehicle->getName(), options.maxSideLength, advanced);
    }

    // These pointers lead into walked_, so it must not change size until the welding is done.
    // Tessellation comes earlier and alters the corner lists that are welded here.
    std::vector<const std::vector<SbVec3f>*> coords;
    coords.reserve(walked_.size());
    for (const WalkedShape& shape : walked_)
        coords.push_back(&shape.mesh.coords);
    bodymesh::WeldedMesh welded = bodymesh::weldVertices(coords);
    // The counts are taken before the arrays are moved out of welded. Three corners make a
    // triangle: two triangles that share an edge have 6 corners, 2 triangles and, once welded, 4
    // unique vertices.
    cornerCount_ = int32_t(welded.cornerUnique.size());
    triangleCount_ = cornerCount_ / 3;
    uniqueVertexCount_ = int32_t(welded.uniqueVertices.size());
    uniqueVertices_ = std::move(welded.uniqueVertices);
    faces_ = std::move(welded.faces);
    cornerUnique_ = std::move(welded.cornerUnique);
    cornerShape_ = std::move(welded.cornerShape);
    cornerIndex_ = std::move(welded.cornerIndex);
    // The reverse of cornerUnique_: from a vertex to its corners, so that addCrushedMesh can reach
    // all of them from one vertex number.
    cornersOfVertex_.build(cornerUnique_, uniqueVertexCount_);
    // Only the unique vertices are shifted to the origin; the shape nodes keep the body's own
    // frame. The shift has to come before the culling flags, which are worked out from the shifted
    // positions.
    for (SbVec3f& v : uniqueVertices_)
        v -= SbVec3f(origin_.x, origin_.y, origin_.z);
    vertexFlags_ = bodymesh::cullingFlags(uniqueVertices_, bodymesh::MeshRegions::from(advanced));

    // This empties walked_ and leaves the pointers in coords dangling, so it must stay after the
    // welding.
    buildShapeNodes();
    // The vertices are passed as a flat run of floats, three to a vertex. Indexing an empty vector
    // is undefined, hence the null for a mesh without vertices.
    if (store)
        vehicle->geometry.setMesh(uniqueVertexCount_, triangleCount_,
                                  uniqueVertices_.empty() ? nullptr : &uniqueVertices_[0][0], faces_.data(),
                                  vertexFlags_.data());
    resetMeshIndex();
}

void VehicleBodyMesh::storeMesh(VehicleNode& vehicle) const
{
    // Unlike a generation that stores, this leaves the vehicle's geometry as it is when there are
    // no vertices.
    if (uniqueVertexCount_ > 0)
        vehicle.geometry.setMesh(uniqueVertexCount_, triangleCount_, &uniqueVertices_[0][0], faces_.data(),
                                 vertexFlags_.data());
}

// ---- the walk ---------------------------------------------------------------------------------

void VehicleBodyMesh::resetWorkingNodes()
{
    working_.mesh = bodymesh::ShapeMesh();
    working_.material.reset(new SoMaterial);
    // A new SoMaterial holds a default value in each field. Emptying them lets onTriangle append
    // at getNum(), so that the shape's own value lands at index 0 instead of behind the default.
    for (SoMField* field : std::initializer_list<SoMField*>{
             &working_.material->ambientColor, &working_.material->diffuseColor, &working_.material->specularColor,
             &working_.material->emissiveColor, &working_.material->shininess, &working_.material->transparency})
        field->setNum(0);
    working_.textureTransform.reset(new SoTexture2Transform);
    working_.texture.reset(new SoTexture2);
    working_.lightGroup.reset(nullptr);
}

void VehicleBodyMesh::walk(SoNode* root)
{
    walked_.clear();
    resetWorkingNodes();
    // Each walk starts from the default hints: a body walked again gives the same shapes.
    working_.shapeHints.reset(new SoShapeHints);
    shapeCount_ = 0;
    separatorDepth_ = 0;
    lightDepth_ = 0;
    // With -1 the first triangle of shape 0 already passes the test in onTriangle and brings its
    // material.
    materialShape_ = -1;
    haveModel_ = false;

    SoCallbackAction action;
    // A callback registered for a type also fires for its subclasses, so SoShape covers all kinds
    // of shapes. The post callback of a shape comes after its last triangle, which is why
    // onShapeEnd can close the shape there.
    action.addTriangleCallback(SoShape::getClassTypeId(), &VehicleBodyMesh::onTriangle, this);
    action.addPreCallback(SoTexture2::getClassTypeId(), &VehicleBodyMesh::onTexture, this);
    action.addPreCallback(SoTexture2Transform::getClassTypeId(), &VehicleBodyMesh::onTextureTransform, this);
    action.addPreCallback(SoShapeHints::getClassTypeId(), &VehicleBodyMesh::onShapeHints, this);
    action.addPreCallback(SoSwitch::getClassTypeId(), &VehicleBodyMesh::onSwitch, this);
    action.addPreCallback(SoSeparator::getClassTypeId(), &VehicleBodyMesh::onSeparatorEnter, this);
    action.addPostCallback(SoSeparator::getClassTypeId(), &VehicleBodyMesh::onSeparatorLeave, this);
    action.addPostCallback(SoShape::getClassTypeId(), &VehicleBodyMesh::onShapeEnd, this);
    action.apply(root);
    // Lets go of what was gathered after the last shape, such as a texture or light switches no
    // shape followed.
    resetWorkingNodes();
}

void VehicleBodyMesh::onTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                                 const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3)
{
    auto* self = static_cast<VehicleBodyMesh*>(data);
    const SbMatrix& model = action->getModelMatrix();
    // Inverting a matrix for each triangle would be wasteful, so the normal matrix is renewed only
    // when the model matrix changes. haveModel_ forces it on the first triangle, when lastModel_
    // has no meaning yet.
    if (!self->haveModel_ || model != self->lastModel_) {
        self->lastModel_ = model;
        // The inverse transpose keeps normals perpendicular under uneven scaling: with a scale of
        // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), and about (0.447, 0.894, 0) at unit
        // length.
        self->normalMatrix_ = model.inverse().transpose();
        self->haveModel_ = true;
    }
    bodymesh::ShapeMesh& mesh = self->working_.mesh;
    for (const SoPrimitiveVertex* v : {v1, v2, v3}) {
        SbVec3f p, n;
        model.multVecMatrix(v->getPoint(), p);
        self->normalMatrix_.multDirMatrix(v->getNormal(), n);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A normal of zero length is kept as it is, since dividing by it would give NaN.
        if (length > 0.0f)
            n /= length;
        mesh.coords.push_back(p);
        mesh.normals.push_back(n);
        const SbVec4f& t = v->getTextureCoords();
        mesh.texCoords.push_back(SbVec2f(t[0], t[1]));
    }
    // One material is taken per shape, from its first triangle: materialShape_ then equals
    // shapeCount_ and blocks the rest until onShapeEnd raises the count.
    if (self->materialShape_ < self->shapeCount_) {
        SbColor ambient, diffuse, specular, emission;
        float shininess = 0, transparency = 0;
        action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency, 0);
        SoMaterial* m = self->working_.material.get();
        m->ambientColor.set1Value(m->ambientColor.getNum(), ambient);
        m->diffuseColor.set1Value(m->diffuseColor.getNum(), diffuse);
        m->specularColor.set1Value(m->specularColor.getNum(), specular);
        m->emissiveColor.set1Value(m->emissiveColor.getNum(), emission);
        m->shininess.set1Value(m->shininess.getNum(), shininess);
        m->transparency.set1Value(m->transparency.getNum(), transparency);
        self->materialShape_ = self->shapeCount_;
    }
}

SoCallbackAction::Response VehicleBodyMesh::onTexture(void* data, SoCallbackAction*, const SoNode* node)
{
    auto* self = static_cast<VehicleBodyMesh*>(data);
    auto* texture = static_cast<SoTexture2*>(const_cast<SoNode*>(node));
    // A texture without an image is passed over and leaves an earlier one in place. The node
    // itself is held, not a copy, so the large image is not duplicated.
    if (hasImage(texture))
        self->working_.texture.reset(texture);
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response VehicleBodyMesh::onTextureTransform(void* data, SoCallbackAction*, const SoNode* node)
{
    auto* self = static_cast<VehicleBodyMesh*>(data);
    auto* transform = static_cast<const SoTexture2Transform*>(node);
    // A transform counts only when a texture with an image was met before it since the last reset;
    // in the other order it is dropped.
    if (hasNonDefaultValues(transform) && hasImage(self->working_.texture.get()))
        self->working_.textureTransform.reset(copyOf(transform));
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response VehicleBodyMesh::onShapeHints(void* data, SoCallbackAction*, const SoNode* node)
{
    static_cast<VehicleBodyMesh*>(data)->working_.shapeHints.reset(copyOf(static_cast<const SoShapeHints*>(node)));
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response VehicleBodyMesh::onSwitch(void* data, SoCallbackAction*, const SoNode* node)
{
    auto* self = static_cast<VehicleBodyMesh*>(data);
    self->lightDepth_ = self->separatorDepth_;
    const char* name = node->getName().getString();
    // sizeof counts the terminating zero, so one less compares just the 12 characters of the
    // prefix and lets any ending follow.
    if (name && std::strncmp(name, kLightSwitchPrefix, sizeof kLightSwitchPrefix - 1) == 0) {
        if (!self->working_.lightGroup)
            self->working_.lightGroup.reset(new SoGroup);
        self->working_.lightGroup->addChild(const_cast<SoNode*>(node));
    }
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response VehicleBodyMesh::onSeparatorEnter(void* data, SoCallbackAction*, const SoNode*)
{
    ++static_cast<VehicleBodyMesh*>(data)->separatorDepth_;
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response VehicleBodyMesh::onSeparatorLeave(void* data, SoCallbackAction*, const SoNode*)
{
    auto* self = static_cast<VehicleBodyMesh*>(data);
    --self->separatorDepth_;
    // Example: a light switch at depth 2 sets lightDepth_ to 2. Leaving a nested separator goes
    // from 3 to 2 and keeps the group; leaving the switch's own separator gives 1, and the group
    // is dropped.
    if (self->working_.lightGroup && self->separatorDepth_ < self->lightDepth_)
        self->working_.lightGroup.reset(nullptr);
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response VehicleBodyMesh::onShapeEnd(void* data, SoCallbackAction*, const SoNode*)
{
    auto* self = static_cast<VehicleBodyMesh*>(data);
    WalkedShape shape;
    // The corner lists are moved, not copied. resetWorkingNodes below then gives working_ an empty
    // mesh and new nodes, so the next shape cannot write into the material stored here.
    shape.mesh = std::move(self->working_.mesh);
    shape.material = self->working_.material;
    shape.lightGroup = self->working_.lightGroup;
    shape.shapeHints.reset(copyOf(self->working_.shapeHints.get()));
    shape.texture = self->working_.texture;
    shape.textureTransform.reset(copyOf(self->working_.textureTransform.get()));
    // A shape that gave no triangles is added too, which keeps the index in walked_, and later in
    // shapes_, equal to shapeCount_ at the time of the shape.
    self->walked_.push_back(std::move(shape));
    self->resetWorkingNodes();
    ++self->shapeCount_;
    return SoCallbackAction::CONTINUE;
}

// ---- tessellation -----------------------------------------------------------------------------

void VehicleBodyMesh::tessellate(const std::string& title, float maxSide, const CaAdvancedMeshOptions& options)
{
    const bodymesh::MeshRegions regions = bodymesh::MeshRegions::from(options);
    // Both counts are cleared before the checks, so a refused tessellation does not leave the
    // figures of an earlier one.
    splitCount_ = 0;
    estimatedSplits_ = 0;
    // A limit of 0 or less (or no number) would split without end: the body stays as walked.
    const bool superLimitBad = regions.superOn && !bodymesh::usableSideLimit(regions.superSide);
    if (!bodymesh::usableSideLimit(maxSide) || superLimitBad) {
        kitHost().errorConsole(formatText(languageText("TessellationSideLimitRefused"), title.c_str(),
                                          double(superLimitBad ? regions.superSide : maxSide)) +
                               "\n\n");
        return;
    }
    std::vector<const std::vector<SbVec3f>*> coords;
    SbBox3f bounds;
    for (const WalkedShape& shape : walked_) {
        coords.push_back(&shape.mesh.coords);
        // One infinite or NaN corner would spoil the box and with it the least side worked out
        // from it.
        for (const SbVec3f& p : shape.mesh.coords)
            if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
                bounds.extendBy(p);
    }
    // The body's size: the diagonal of the box about its triangles.
    const double size = bounds.isEmpty() ? 0.0 : double((bounds.getMax() - bounds.getMin()).length());
    // Example: a box of 120 by 60 by 40 has a diagonal of 140, so the least side is 0.14; a limit
    // of 0.1 is refused and one of 0.2 goes on.
    const double least = size * kLeastSideOfBody;
    // The finer of the two limits decides, since a super region can ask for shorter sides than the
    // rest of the body.
    const float smallest = regions.superOn ? std::min(maxSide, regions.superSide) : maxSide;
    if (double(smallest) < least) {
        kitHost().errorConsole(formatText(languageText("TessellationSideLimitTooSmall"), title.c_str(),
                                          double(smallest), least) +
                               "\n\n");
        return;
    }
    estimatedSplits_ = bodymesh::estimateSplits(coords, regions.superOn ? regions.superSide : maxSide);
    if (estimatedSplits_ > kMostEstimatedSplits) {
        kitHost().errorConsole(formatText(languageText("TessellationTooManySplits"), title.c_str(),
                                          double(regions.superOn ? regions.superSide : maxSide), estimatedSplits_,
                                          kMostEstimatedSplits) +
                               "\n\n");
        // Cleared because no split is made after the refusal.
        estimatedSplits_ = 0;
        return;
    }
    std::unique_ptr<WorkProgress> progress;
    // An estimate of zero opens no window, and the maker may give none either, so progress is
    // tested before each use.
    if (estimatedSplits_ != 0) {
        progress = makeWorkProgress();
        if (progress)
            progress->begin(formatText(languageText("TessellationProgressTitle"), title.c_str()), estimatedSplits_);
    }
    // Called with the number of edges just split. Going from 998 to 1000 updates the window, while
    // 999 to 1001 passes the multiple silently; the test against before keeps a call with 0 edges
    // from repeating an update.
    auto counted = [&](int edges) {
        const int32_t before = splitCount_;
        splitCount_ += edges;
        // The window hears of the count when it lands on a multiple of the step.
        if (progress && splitCount_ % kProgressEvery == 0 && splitCount_ != before)
            progress->update(splitCount_);
    };
    for (WalkedShape& shape : walked_) {
        // Texture coordinates are carried through the splits only when there is an image to place
        // with them.
        const bool follow = hasImage(shape.texture.get()) && !shape.mesh.texCoords.empty();
        bodymesh::tessellateShape(shape.mesh, maxSide, regions, follow, counted);
    }
    // The real count can differ from the estimate, so the bar is moved to its end here.
    if (progress)
        progress->update(estimatedSplits_);
}

void VehicleBodyMesh::buildShapeNodes()
{
    shapes_.clear();
    shapes_.resize(walked_.size());
    for (size_t i = 0; i < walked_.size(); ++i) {
        WalkedShape& from = walked_[i];
        ShapeNodes& to = shapes_[i];
        const bodymesh::ShapeMesh& mesh = from.mesh;
        to.material = from.material;
        to.lightGroup = from.lightGroup;
        to.shapeHints = from.shapeHints;
        to.texture = from.texture;
        to.textureTransform = from.textureTransform;
        auto* coordinates = new SoCoordinate3;
        coordinates->point.setValues(0, int(mesh.coords.size()), mesh.coords.data());
        // setValues can lengthen a field but never shortens it. setNum sets the exact length, so
        // an empty shape does not keep a value the new node started with; copyOfBody relies on
        // this when it counts texture coordinates.
        coordinates->point.setNum(int(mesh.coords.size()));
        to.coordinates.reset(coordinates);
        // A second set of the same points: the steps overwrite the live one, while this one stays
        // undeformed for copies made with useIntact.
        auto* intact = new SoCoordinate3;
        intact->point.setValues(0, int(mesh.coords.size()), mesh.coords.data());
        intact->point.setNum(int(mesh.coords.size()));
        to.intactCoordinates.reset(intact);
        auto* normals = new SoNormal;
        normals->vector.setValues(0, int(mesh.normals.size()), mesh.normals.data());
        normals->vector.setNum(int(mesh.normals.size()));
        to.normals.reset(normals);
        auto* texCoords = new SoTextureCoordinate2;
        texCoords->point.setValues(0, int(mesh.texCoords.size()), mesh.texCoords.data());
        texCoords->point.setNum(int(mesh.texCoords.size()));
        to.textureCoordinates.reset(texCoords);
        auto* faceSet = new SoFaceSet;
        const int triangles = int(mesh.coords.size() / 3);
        faceSet->numVertices.setNum(triangles);
        int32_t* counts = faceSet->numVertices.startEditing();
        // The corners lie in order, three to a triangle, so a face set with a count of 3 per face
        // needs no index list.
        std::fill(counts, counts + triangles, 3);
        faceSet->numVertices.finishEditing();
        to.faceSet.reset(faceSet);
    }
    walked_.clear();
}

// ---- crushed copies ---------------------------------------------------------------------------

void VehicleBodyMesh::addCrushedMesh(const CaVeOutputTrackNode* step, VehicleKit* kit, bool useIntact)
{
    if (!step || !kit)
        return;
    // The child this step's copy takes is there already (the steps are played again after the
    // animation was rebuilt): the copy is not made twice.
    const int next = meshIndex_ == 0 ? 2 : meshIndex_ + 1;
    // Copies start at child 2, behind the two bodies. With 4 children, indices 2 and 3 are taken
    // over as they are, and the next step, index 4, is built.
    if (kit->getBodyGeometryCount() > next) {
        meshIndex_ = next;
        return;
    }

    // The deformed vertices: every corner of a moved vertex takes its new position in the
    // body's frame. A record that names no vertex of the mesh, or no finite position, is passed
    // over. The live coordinates keep what the steps wrote.
    const size_t records = std::min(size_t(std::max(step->damageCount, 0)), step->damage.size() / ve_out::kDamagePer);
    // One open edit per shape, begun at the first corner moved in it and finished once after all
    // records, so that the field notifies once instead of for each corner.
    std::vector<SbVec3f*> editing(shapes_.size(), nullptr);
    // A negative count is raised to 0 before the conversion to size_t, where it would wrap to a
    // huge number, and the whole records present in the array cap it.
    for (size_t r = 0; r < records; ++r) {
        const float* record = &step->damage[r * ve_out::kDamagePer];
        if (!bodymesh::deformedVertexMoved(record[0]))
            continue;
        const int32_t id = bodymesh::deformedVertexId(record[1], cornersOfVertex_.vertexCount());
        if (id < 0 || !std::isfinite(record[2]) || !std::isfinite(record[3]) || !std::isfinite(record[4]))
            continue;
        const SbVec3f position(record[2] + origin_.x, record[3] + origin_.y, record[4] + origin_.z);
        // The corners of vertex id lie from first[id] up to, but not including, first[id + 1]. All
        // of them must move together, or triangles that share the vertex would come apart.
        for (int32_t at = cornersOfVertex_.first[size_t(id)]; at < cornersOfVertex_.first[size_t(id) + 1]; ++at) {
            const int32_t corner = cornersOfVertex_.corners[size_t(at)];
            const size_t shape = size_t(cornerShape_[size_t(corner)]);
            const int32_t index = cornerIndex_[size_t(corner)];
            if (shape >= shapes_.size())
                continue;
            SoCoordinate3* coordinates = shapes_[shape].coordinates.get();
            if (index < 0 || index >= coordinates->point.getNum())
                continue;
            if (!editing[shape])
                editing[shape] = coordinates->point.startEditing();
            editing[shape][index] = position;
        }
    }
    for (size_t s = 0; s < editing.size(); ++s)
        if (editing[s])
            shapes_[s].coordinates->point.finishEditing();

    NodeRef<SoSeparator> top(copyOfBody(useIntact));
    // Set before the name is built, because the name carries the index and addMeshTime reads it
    // afterwards. Step time 0.25 with index 3 gives "time250_mesh3".
    meshIndex_ = next;
    top->setName(SbName(formatText("time%d_mesh%d", wholeMilliseconds(step->time), meshIndex_).c_str()));
    kit->addBodyMesh(top.get());
}

SoSeparator* VehicleBodyMesh::copyOfBody(bool useIntact) const
{
    NodeRef<SoNormalBinding> normalBinding(new SoNormalBinding);
    // Each corner has its own normal, in the order of the coordinates. Placed at the top, the
    // binding holds for all the shapes below, since separators inherit the state they are entered
    // with.
    normalBinding->value = SoNormalBinding::PER_VERTEX;
    NodeRef<SoTextureCoordinateBinding> texBinding(new SoTextureCoordinateBinding);
    texBinding->value = SoTextureCoordinateBinding::PER_VERTEX;
    // Returned with a reference count of zero; the caller must take a reference.
    auto* top = new SoSeparator;
    top->addChild(normalBinding.get());
    for (const ShapeNodes& shape : shapes_) {
        auto* separator = new SoSeparator;
        separator->addChild(shape.shapeHints.get());
        const bool image = hasImage(shape.texture.get());
        const bool texCoords = shape.textureCoordinates->point.getNum() > 0;
        const bool transform = hasNonDefaultValues(shape.textureTransform.get());
        // Without coordinates of its own the shape gets Inventor's default mapping, so neither the
        // binding nor a coordinate node is added.
        if (image && !texCoords) {
            separator->addChild(shape.texture.get());
            if (transform)
                separator->addChild(shape.textureTransform.get());
        }
        const SoCoordinate3* from = useIntact ? shape.intactCoordinates.get() : shape.coordinates.get();
        // The coordinates are copied because later steps go on writing into the live node, which
        // would change copies already shown. The other nodes do not change from step to step and
        // are shared by the copies.
        auto* coordinates = new SoCoordinate3;
        coordinates->point.setValues(0, from->point.getNum(), from->point.getValues(0));
        coordinates->point.setNum(from->point.getNum());
        separator->addChild(coordinates);
        separator->addChild(shape.normals.get());
        separator->addChild(shape.material.get());
        if (shape.lightGroup)
            for (int c = 0; c < shape.lightGroup->getNumChildren(); ++c)
                separator->addChild(shape.lightGroup->getChild(c));
        if (image && texCoords) {
            separator->addChild(texBinding.get());
            separator->addChild(shape.textureCoordinates.get());
            separator->addChild(shape.texture.get());
            if (transform)
                separator->addChild(shape.textureTransform.get());
        }
        // Inventor applies nodes in the order of traversal, so the face set comes last, after
        // everything it is drawn with.
        separator->addChild(shape.faceSet.get());
        top->addChild(separator);
    }
    return top;
}

void VehicleBodyMesh::addMeshTime(float time, VehicleKit* kit)
{
    // Ties the time to the copy that addCrushedMesh made or took over last, so it has to be called
    // after that step and before the next.
    if (kit)
        kit->appendBodyMeshKey(time, meshIndex_);
}

void VehicleBodyMesh::clearCrushedMeshes(VehicleKit* kit)
{
    // Lets the next generation tessellate again without retessellate being set.
    tessellated_ = false;
    resetMeshIndex();
    if (kit)
        kit->clearBodyMeshes();
}

// ---- accessors --------------------------------------------------------------------------------

bool VehicleBodyMesh::hasLightGroup(int i) const
{
    return i >= 0 && size_t(i) < shapes_.size() && shapes_[size_t(i)].lightGroup;
}

// Defines one accessor per node kind, giving null for an index out of range. The node stays owned
// by shapes_, which the next generation clears, so a caller that keeps it longer must hold a
// reference.
#define VELDRA_SHAPE_NODE(Type, name, member)                                   \
    Type* VehicleBodyMesh::name(int i) const                                    \
    {                                                                           \
        return i >= 0 && size_t(i) < shapes_.size() ? shapes_[size_t(i)].member.get() : nullptr; \
    }
VELDRA_SHAPE_NODE(SoMaterial, material, material)
VELDRA_SHAPE_NODE(SoNormal, normals, normals)
VELDRA_SHAPE_NODE(SoCoordinate3, coordinates, coordinates)
VELDRA_SHAPE_NODE(SoCoordinate3, intactCoordinates, intactCoordinates)
VELDRA_SHAPE_NODE(SoFaceSet, faceSet, faceSet)
VELDRA_SHAPE_NODE(SoTexture2, texture, texture)
VELDRA_SHAPE_NODE(SoTexture2Transform, textureTransform, textureTransform)
VELDRA_SHAPE_NODE(SoTextureCoordinate2, textureCoordinates, textureCoordinates)
VELDRA_SHAPE_NODE(SoGroup, lightGroup, lightGroup)
VELDRA_SHAPE_NODE(SoShapeHints, shapeHints, shapeHints)
#undef VELDRA_SHAPE_NODE

// ---- installation -----------------------------------------------------------------------------

void installVehicleBodyMeshes()
{
    // The factory makes a separate object on each call, so the working state and step numbering of
    // one mesh never mix with another's.
    setEventBodyMeshFactory([] { return std::make_unique<VehicleBodyMesh>(); });
}

void removeVehicleBodyMeshes()
{
    setEventBodyMeshFactory(nullptr);
}
