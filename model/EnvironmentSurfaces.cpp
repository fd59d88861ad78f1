// The environment's surface patches: every triangle of its road, zone, curb and water objects
// in world coordinates with the object's surface material, and the records that carry them.
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/EnvironMesh.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"
#include "model/PickableObjectWalk.h"
#include "model/records/RecordSender.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct PatchGathering {
    EnSurfacePatch templ;
    int type = 2;
    SurfaceFilter filter;
    std::vector<EnSurfacePatch>* list = nullptr;
};

EnSurfacePatch newPatch()
{
    EnSurfacePatch p;
    std::memset(&p, 0, sizeof p);
    p.surfaceType = 2;
    p.one = 1.0f;
    MaterialProperties asphalt;
    asphalt.initAsphalt();
    std::memcpy(p.material, &asphalt, sizeof p.material);
    return p;
}

// The kit's surface values, in the order of PickableShapeKit::kSurfaceValueFields.
SoSFFloat PickableShapeKit::* const kSurfaceValues[MaterialProperties::kValueCount] = {
    &PickableShapeKit::poForceConst,  &PickableShapeKit::poForceLinear, &PickableShapeKit::poForceQuad,
    &PickableShapeKit::poForceCubic,  &PickableShapeKit::poRateDamping, &PickableShapeKit::poFriction,
    &PickableShapeKit::poForceUnload, &PickableShapeKit::poBekkerConst, &PickableShapeKit::poKphi,
    &PickableShapeKit::poKc,          &PickableShapeKit::poPcntMoisture, &PickableShapeKit::poPcntClay};

void patchTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                   const SoPrimitiveVertex* v3)
{
    auto* g = static_cast<PatchGathering*>(data);
    const SbMatrix& model = action->getModelMatrix();
    SbVec3f p[3];
    model.multVecMatrix(v1->getPoint(), p[0]);
    model.multVecMatrix(v2->getPoint(), p[1]);
    model.multVecMatrix(v3->getPoint(), p[2]);
    SbVec3f n = (p[1] - p[0]).cross(p[2] - p[0]);
    // z points down: with the filter on only triangles facing up (n.z below the limit) stay.
    if (g->filter.on && g->type != PickableShapeKit::EdTypeCurb && n[2] >= g->filter.limit)
        return;
    EnSurfacePatch patch = g->templ;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            patch.corners[c][k] = p[c][k];
    for (int k = 0; k < 3; ++k)
        patch.normal[k] = n[k];
    patch.surfaceType = g->type;
    g->list->push_back(patch);
}

// The objects whose triangles are gathered and the one being traversed. An object of another
// kind, or one that can give no triangle, is passed over.
struct SurfaceCollection {
    struct Entry {
        size_t gathering = 0;
        bool triangles = true;
    };
    std::vector<PatchGathering> gatherings;
    std::unordered_map<const SoNode*, Entry> byKit;
    PatchGathering* current = nullptr;
};

SoCallbackAction::Response enterObject(void* data, SoCallbackAction*, const SoNode* node)
{
    auto* collection = static_cast<SurfaceCollection*>(data);
    auto found = collection->byKit.find(node);
    if (found == collection->byKit.end() || !found->second.triangles)
        return SoCallbackAction::PRUNE;
    collection->current = &collection->gatherings[found->second.gathering];
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response leaveObject(void* data, SoCallbackAction*, const SoNode* node)
{
    auto* collection = static_cast<SurfaceCollection*>(data);
    if (collection->byKit.count(node))
        collection->current = nullptr;
    return SoCallbackAction::CONTINUE;
}

void collectedTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                       const SoPrimitiveVertex* v3)
{
    auto* collection = static_cast<SurfaceCollection*>(data);
    if (collection->current)
        patchTriangle(collection->current, action, v1, v2, v3);
}

}  // namespace

void EnvironmentModel::collectSurfacePatches(bool withGathered)
{
    ensureScene();
    EnPatchList& patches = info_.patches;
    patches.freeMerged();
    patches.roadCount = patches.zoneCount = patches.curbCount = patches.waterCount = 0;
    if (!sceneRoot_)
        return;

    std::vector<EnSurfacePatch> road, zone, curb, water;
    // Once shown, the objects of the root wait in the environment kit's group, placed as
    // they are displayed there; they are searched with the root.
    auto* searched = new SoGroup;
    searched->ref();
    SoNode* gathered = withGathered && scene_->environmentKit
                           ? scene_->environmentKit->getPart("ekEnvLights", FALSE)
                           : nullptr;
    if (gathered)
        searched->addChild(gathered);
    searched->addChild(sceneRoot_);
    SoBaseKit::setSearchingChildren(TRUE);
    SurfaceFilter filter = currentSurfaceFilter();

    // The object's surface values into a gathering; false for objects that are no ground.
    auto gatheringOf = [&](PickableShapeKit* kit, PatchGathering& g) {
        g.templ = newPatch();
        MaterialProperties material;
        material.setName(kit->poName.getValue().getString());
        for (int v = 0; v < MaterialProperties::kValueCount; ++v)
            material.value[v] = (kit->*kSurfaceValues[v]).getValue();
        std::memcpy(g.templ.material, &material, sizeof g.templ.material);
        g.templ.waterDepth = kit->poWaterDepth.getValue();
        g.templ.staticWater = kit->poStaticWater.getValue();
        g.type = kit->poSurfaceType.getValue();
        g.filter = filter;
        switch (g.type) {
        case PickableShapeKit::EdTypeRoad: g.list = &road; return true;
        case PickableShapeKit::EdTypeZone: g.list = &zone; return true;
        case PickableShapeKit::EdTypeCurb: g.list = &curb; return true;
        case PickableShapeKit::EdTypeWater: g.list = &water; return true;
        default: return false;
        }
    };

    SurfaceCollection collection;
    PickableObjectWalk walk;
    walk.visitChildrenOf(searched);
    SoPathList paths;
    if (walk.plain) {
        for (size_t i = 0; i < walk.kits.size(); ++i) {
            PatchGathering g;
            if (!gatheringOf(walk.kits[i], g))
                continue;
            collection.byKit.emplace(walk.kits[i], SurfaceCollection::Entry {collection.gatherings.size(), walk.triangles[i]});
            collection.gatherings.push_back(g);
        }
        // One traversal of the scene; objects that are no ground, or give no triangle, are passed
        // over.
        if (!collection.gatherings.empty()) {
            SoCallbackAction action;
            action.addPreCallback(PickableShapeKit::getClassTypeId(), enterObject, &collection);
            action.addPostCallback(PickableShapeKit::getClassTypeId(), leaveObject, &collection);
            action.addTriangleCallback(SoShape::getClassTypeId(), collectedTriangle, &collection);
            action.apply(searched);
        }
    } else {
        SoSearchAction search;
        search.setType(PickableShapeKit::getClassTypeId(), TRUE);
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(searched);
        paths = search.getPaths();
        std::vector<SoPath*> collected;
        for (int i = 0; i < paths.getLength(); ++i) {
            // A path into a kit ends at the outermost kit: a pickable shape inside another kind of
            // kit (a vehicle's marker sphere) is no surface of the environment.
            SoNode* tail = paths[i]->getTail();
            if (!tail->isOfType(PickableShapeKit::getClassTypeId()))
                continue;
            PatchGathering g;
            if (!gatheringOf(static_cast<PickableShapeKit*>(tail), g))
                continue;
            collection.gatherings.push_back(g);
            collected.push_back(paths[i]);
        }
        // Each object's path on its own.
        for (size_t i = 0; i < collected.size(); ++i) {
            SoCallbackAction action;
            action.addTriangleCallback(SoShape::getClassTypeId(), patchTriangle, &collection.gatherings[i]);
            action.apply(collected[i]);
        }
    }

    paths.truncate(0);
    searched->unref();

    patches.roadCount = static_cast<int32_t>(road.size());
    patches.zoneCount = static_cast<int32_t>(zone.size());
    patches.curbCount = static_cast<int32_t>(curb.size());
    patches.waterCount = static_cast<int32_t>(water.size());
    // The merged array holds the water, curb, zone and road patches in that order.
    for (auto* list : {&water, &curb, &zone, &road})
        patches.merged.insert(patches.merged.end(), list->begin(), list->end());
}

bool EnvironmentModel::sendToProcess(RecordSender& sender)
{
    EnPatchList& patches = info_.patches;
    EnCalcData& calc = info_.calcData;
    calc.totalPatches = patches.total();
    calc.zonePatches = patches.zoneCount;
    calc.roadPatches = patches.roadCount;
    calc.curbPatches = patches.curbCount;
    calc.waterPatches = patches.waterCount;
    if (!sender.send(MessageType::ENVIRON_PHYS_DATA, &calc, static_cast<int32_t>(sizeof calc)))
        return false;
    if (patches.total() >= 1)
        return sender.send(MessageType::ENVIRON_POLYS, patches.merged.data(),
                           patches.total() * static_cast<int32_t>(sizeof(EnSurfacePatch)));
    return true;
}
