// The event's scene: a kit for every position an object takes (ghosts for the positions the
// method does not calculate), humans seated in their vehicles' kits, trailers under their towing
// vehicles, the environment as main object, restraints, tyre marks and tracks, the path display
// and the vehicles' light bulbs; and the animation keys that output steps give the kits.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/EventSceneHost.h"
#include "calc/PathTube.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/display/CameraKit.h"
#include "kits/display/KitParts.h"
#include "kits/display/OverlayKit.h"
#include "kits/display/TransformedLightbulbKit.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/HeadlightIlluminationEngine.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSwitch.h>

#include <algorithm>
#include <cstring>

namespace {

// Builds and maintains the Inventor scene of an event and turns its output into animation keys.
// buildSceneGraph is the full path: vehicle kits first, then the humans seated in them, the
// environment, restraints, tyre marks and paths, and then the keys that place the objects.
// ensureVehicleKitAndChildren and ensureHumanKit add a single object, while updateBelts and
// refreshTireMarks follow a track as it grows. Output animates position 0, and the flags
// calculated and hasResults decide what is kept and what is made anew. Loops over output steps
// hold the trackLock of their list.
EventSceneHost g_idleSceneHost;
// Not owned. While it is null, eventSceneHost() returns g_idleSceneHost, so the code here can call
// the host without a null check.
EventSceneHost* g_sceneHost = nullptr;

// Bound of the position index: an object has at most one kit for each position, and the ensure
// methods refuse an index outside 0 to 7.
constexpr int kPositions = 8;
constexpr float kGhostHumanTransparency = 0.2f;
// Tyre values of an output step (per axle 2 sides x 2 tyres x 43 values).
constexpr int kTireX = 3;
// Like its neighbours, an index within one tyre's block, so it has to be added to the result of
// tireOffset().
constexpr int kTireY = 4;
constexpr int kTireZ = 5;
constexpr int kTireRadius = 12;
constexpr int kTireSlip = 15;
constexpr int kTireInclination = 16;
constexpr int kTireSkidFlag = 17;
// Indexes a wheel's block in step.wheels, whose stride is kWheelValues, and not a tyre's block.
constexpr int kWheelSteer = 7;

// Gives the start of a tyre's block in the flat array. Axle 1, side 0, tyre 1 is block (1 * 2 + 0)
// * 2 + 1 = 5, which starts at 5 * 43 = 215, so its X value is at 218.
int tireOffset(int axle, int side, int tire)
{
    return ((axle * 2 + side) * 2 + tire) * ve_out::kTireValues;
}

// Does nothing if there is no global field of that name or it has another type; the type test is
// what makes the static_cast valid.
void setGlobalInt(const char* name, int32_t value)
{
    SoField* field = SoDB::getGlobalField(name);
    if (field && field->isOfType(SoSFInt32::getClassTypeId()))
        static_cast<SoSFInt32*>(field)->setValue(value);
}

void setGlobalFloat(const char* name, float value)
{
    SoField* field = SoDB::getGlobalField(name);
    if (field && field->isOfType(SoSFFloat::getClassTypeId()))
        static_cast<SoSFFloat*>(field)->setValue(value);
}

// The centre-of-gravity marker the program shows: total-mass or sprung-mass.
const char* cgMarkerName()
{
    // Without a configuration the sprung-mass marker is used.
    const Configuration* configuration = theConfiguration();
    return configuration && configuration->totalMassDimensions == 1 ? "vhkTotalMassCGMarker" : "vhkSprungMassCGMarker";
}

// The node is returned with a reference count of zero, as new Inventor nodes are; the group it is
// added to gives it its first reference.
SoMaterial* blackMaterial()
{
    auto* material = new SoMaterial;
    material->ambientColor.setValue(0, 0, 0);
    material->diffuseColor.setValue(0, 0, 0);
    material->specularColor.setValue(0, 0, 0);
    material->emissiveColor.setValue(0, 0, 0);
    return material;
}

}  // namespace

// Pairs the value arrays of a human's output step with their lengths. buildRestraints and
// updateBelts hold humanData's trackLock from reading the step until the kit has been given the
// key.
BeltKeyStep beltKeyOf(const CaHuOutputTrackNode& step)
{
    BeltKeyStep key;
    key.time = step.time;
    key.kinematic = step.kinematic;
    key.kinematicCount = hu_out::kKinematic;
    key.joints = step.joint;
    key.jointCount = hu_out::kJoint;
    key.belts = step.belts;
    key.beltCount = hu_out::kBelts;
    return key;
}

EventSceneHost& eventSceneHost()
{
    return g_sceneHost ? *g_sceneHost : g_idleSceneHost;
}

// The host remains the caller's property and must stay alive while it is set; null brings back the
// idle host.
void setEventSceneHost(EventSceneHost* host)
{
    g_sceneHost = host;
}

// ---- the scene kit -------------------------------------------------------------------------

SceneKit* CalcNode::sceneKit()
{
    // Created on first use with a reference that the event holds until releaseScene. clearScene
    // empties the kit but keeps it, so the pointer survives a rebuild.
    if (!sceneKit_) {
        sceneKit_ = new SceneKit;
        sceneKit_->ref();
    }
    return sceneKit_;
}

void CalcNode::releaseScene()
{
    // Loops over the addresses of the members so that it can null them as well: a second call then
    // does nothing, and the builders make new nodes when they next run.
    for (SoBase** part : {reinterpret_cast<SoBase**>(&sceneKit_), reinterpret_cast<SoBase**>(&skidNode_),
                          reinterpret_cast<SoBase**>(&trackNode_), reinterpret_cast<SoBase**>(&skidOverlay_),
                          reinterpret_cast<SoBase**>(&trackOverlay_), reinterpret_cast<SoBase**>(&pathOverlay_)}) {
        if (*part)
            (*part)->unref();
        *part = nullptr;
    }
}

void CalcNode::clearScene()
{
    if (sceneKit_)
        sceneKit_->clear();
}

VehicleKit* CalcNode::getVehicleKit(int32_t vehicleId, int position) const
{
    const CaVeDataNode* node = vehicleData.findVehicle(vehicleId);
    return node ? node->getVehicleKit(position) : nullptr;
}

VehicleKit* CalcNode::getVehicleFromIndex(int32_t infoIndex, int position) const
{
    // infoIndex counts in info.vehicleIds, whose order may differ from that of vehicleData. Taking
    // the smaller limit prevents a read past the id array when numVehicles is too large.
    if (infoIndex < 0 || infoIndex >= std::min(info.numVehicles, int32_t(CALC_INFO::kMaxVehicles)))
        return nullptr;
    auto* node = static_cast<CaVeDataNode*>(vehicleData.getNode(info.vehicleIds[infoIndex], "CalcNode::getVehicleFromIndex"));
    return node ? node->getVehicleKit(position) : nullptr;
}

HumanKit* CalcNode::getHumanKit(int32_t humanId, int position) const
{
    auto* node = static_cast<CaHuDataNode*>(humanData.getNode(humanId, "CalcNode::getHumanKit"));
    return node ? node->getHumanKit(position) : nullptr;
}

SoNode* CalcNode::cgMarkerOf(VehicleKit* kit) const
{
    if (!kit)
        return nullptr;
    VehicleHierarchyKit* hierarchy = kit->hierarchy();
    return hierarchy ? anyPartOf(hierarchy, cgMarkerName(), false) : nullptr;
}

// ---- building the scene --------------------------------------------------------------------

void CalcNode::detachCameraVehicles(int32_t& eyeVehicle, int32_t& targetVehicle)
{
    // Id 0 stands for an eye or target that is tied to no vehicle. Ids are remembered and not
    // nodes, because the rebuild may replace the kits and their markers with them.
    eyeVehicle = targetVehicle = 0;
    CameraKit* camera = eventSceneHost().viewCameraKit();
    if (!camera)
        return;
    SoNode* eye = camera->eyeTail();
    SoNode* target = camera->targetTail();
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode* node = vehicleData.vehicleAt(i);
        SoNode* marker = cgMarkerOf(node->getVehicleKit(0));
        if (!marker)
            continue;
        if (eye == marker)
            eyeVehicle = node->id();
        if (target == marker)
            targetVehicle = node->id();
    }
    // Done even if no vehicle matched, so that the camera keeps no path into the scene that is
    // about to be emptied.
    camera->setEyePath(nullptr);
    camera->setTargetPath(nullptr);
}

void CalcNode::reattachCameraVehicles(int32_t eyeVehicle, int32_t targetVehicle)
{
    CameraKit* camera = eventSceneHost().viewCameraKit();
    if (!camera || !sceneKit_)
        return;
    // Finds the marker again in the kit that now stands at position 0. It gives null for id 0 or a
    // missing marker, and the camera path then stays unset. The path carries a reference, which is
    // given back below once the camera has been handed the path.
    auto pathTo = [this](int32_t vehicleId) -> SoPath* {
        SoNode* marker = vehicleId ? cgMarkerOf(getVehicleKit(vehicleId, 0)) : nullptr;
        return marker ? pathToNode(sceneKit_, marker) : nullptr;
    };
    if (SoPath* eye = pathTo(eyeVehicle)) {
        camera->setEyePath(eye);
        eye->unref();
    }
    if (SoPath* target = pathTo(targetVehicle)) {
        camera->setTargetPath(target);
        target->unref();
    }
}

// Builds a kit from the vehicle's node copy and stores it at the position, where it takes the
// place of an earlier one. Adding it to the scene and hitching trailers are left to the callers.
VehicleKit* CalcNode::newPositionKit(CaVeDataNode& node, int position)
{
    VehicleNode& copy = node.getVehicleNode();
    auto* kit = new VehicleKit(&copy);
    // Holds the kit during set-up, because a ref and unref inside the calls below would delete a
    // node whose count is zero. unrefNoDelete later gives this reference back without deleting the
    // kit.
    kit->ref();
    kit->rebuild(1);
    if (position == 0)
        kit->scanLights();
    applyVehicleLightColors(copy.lights, kit);
    const bool used = isPositionCalculated(position);
    if (!used)
        kit->connectVisibilityToShowTargets();
    // A position the method calculates shows opaque, any other half transparent (the rebuild
    // leaves every kit half transparent).
    kit->setTransparency(used ? 0.0f : 0.5f);
    node.setVehicleKit(position, kit);
    kit->unrefNoDelete();
    return kit;
}

void CalcNode::buildVehicleKits()
{
    // Skipped once there are results, so the kits are then built from the copies the event already
    // holds.
    if (!hasResults)
        InitVehicleNodeCopies();
    const bool deformable = header.word(CALC_HEADER::isSimulation) != 0 && header.word(CALC_HEADER::usesBodyMesh) != 0;
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        VehicleNode& copy = node.getVehicleNode();
        copy.lights.ownerId = node.id();
        // findLightByName reads the vehicle id from the front of a light's name, so the prefix has
        // to be in place before kits are built from this copy and their switches are looked up.
        copy.lights.prefixNamesWithId();
        for (int p = 0; p < kPositions; ++p) {
            if (!node.records.positions[p].isUsed)
                continue;
            VehicleKit* kit = node.getVehicleKit(p);
            if (p == 0 && deformable) {
                // Settled before the branches, because newPositionKit does not update the local
                // kit pointer. It is true when a kit is made for the first time or replaced.
                const bool newKit = !kit || !calculated;
                if (!kit) {
                    newPositionKit(node, 0);
                } else if (!calculated) {
                    kit->removeAllHumans();
                    newPositionKit(node, 0);
                }
                if (!node.hasBodyMesh())
                    node.createBodyMesh();
                // A new kit holds no crushed copies and its body is meshed afresh: tessellated
                // again, so that the method receives the mesh the copies are built from.
                if (newKit)
                    node.clearCrushedMeshes();
                node.generateBodyMesh(this);
                continue;
            }
            if (!kit) {
                newPositionKit(node, p);
            } else if (calculated) {
                // A kit with results is kept and just emptied of its humans, whom
                // ensureHumanSceneGraph seats again; without results it is replaced as well.
                kit->removeAllHumans();
            } else {
                kit->removeAllHumans();
                newPositionKit(node, p);
            }
        }
    }
    // Trailers hang under the kit of their towing vehicle at the same position.
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        // A pass of its own, because a trailer may stand later in the list than its towing
        // vehicle, and both kits must exist before they can be hitched.
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        VehicleNode* towed = getTowedVehicleCopy(node.getVehicleNode());
        CaVeDataNode* towedNode = towed ? vehicleData.findVehicle(towed->id()) : nullptr;
        if (!towedNode)
            continue;
        for (int p = 0; p < kPositions; ++p) {
            VehicleKit* kit = node.getVehicleKit(p);
            VehicleKit* trailer = towedNode->getVehicleKit(p);
            if (node.records.positions[p].isUsed && kit && trailer)
                kit->attachTrailer(trailer, !calculated);
        }
    }
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        // A vehicle with a parent already hangs under the towing kit; as a child of the scene too
        // it would be drawn twice.
        if (hasParentObject(node.id()))
            continue;
        for (int p = 0; p < kPositions; ++p) {
            VehicleKit* kit = node.getVehicleKit(p);
            if (!node.records.positions[p].isUsed || !kit)
                continue;
            if (!sceneKit()->hasChild(kit))
                sceneKit()->addChild(kit);
            const PosVel& pos = node.records.positions[p];
            kit->setVelocityVector(pos.uVel, pos.vVel, pos.wVel);
        }
    }
}

// Brings one vehicle and the trailers behind it into the scene at a position. The recursion
// completes the trailer first, so that its kit can be hitched to the new one, and marks the
// trailer's position as used. If the kit already exists, trailers are not visited and its light
// colours are renewed.
void CalcNode::ensureVehicleKitAndChildren(int32_t vehicleId, int position)
{
    if (position < 0 || position >= kPositions)
        return;
    VehicleNode* copy = getVehicleNodeCopy(vehicleId);
    auto* node = static_cast<CaVeDataNode*>(vehicleData.getNode(vehicleId, "CalcNode::ensureVehicleKitAndChildren"));
    if (!copy || !node)
        return;
    VehicleKit* kit = node->getVehicleKit(position);
    if (kit) {
        applyVehicleLightColors(copy->lights, kit);
    } else {
        kit = newPositionKit(*node, position);
        if (VehicleNode* towed = getTowedVehicleCopy(*copy)) {
            ensureVehicleKitAndChildren(towed->id(), position);
            if (VehicleKit* trailer = getVehicleKit(towed->id(), position))
                kit->attachTrailer(trailer, true);
        }
        if (position == 0 && header.word(CALC_HEADER::isSimulation) && header.word(CALC_HEADER::usesBodyMesh) &&
            !node->hasBodyMesh())
            node->createBodyMesh();
    }
    if (!hasParentObject(vehicleId) && !sceneKit()->hasChild(kit))
        sceneKit()->addChild(kit);
    // Has to precede attachLightSwitches, which gives no bulb to a vehicle whose transparency is
    // above 0.
    setKitTransparencyChain(vehicleId, position);
    colourLightSwitches(sceneKit());
    attachLightSwitches(sceneKit(), true);
    node->records.positions[position].isUsed = 1;
}

// Returns null if the case has no such human or the event no data node for it. The kit is stored
// in the node but not yet in the scene; seatHumanKit does that and accepts the null.
HumanKit* CalcNode::newHumanKit(int32_t humanId, int position)
{
    HumanManager* humans = caseHumans();
    auto* human = humans ? static_cast<HumanNode*>(humans->getNode(humanId, "CalcNode::ensureHumanKit")) : nullptr;
    CaHuDataNode* node = humanData.findHuman(humanId);
    if (!human || !node)
        return nullptr;
    auto* kit = new HumanKit(human);
    kit->ref();
    node->setHumanKit(position, kit);
    kit->unrefNoDelete();
    auto* material = static_cast<SoMaterial*>(kit->getPart("humMaterial", TRUE));
    if (isPositionCalculated(position)) {
        if (material)
            material->transparency.setValue(0.0f);
    } else {
        if (material)
            material->transparency.setValue(kGhostHumanTransparency);
        kit->connectShowTargets();
    }
    return kit;
}

// Puts the human under its vehicle's kit at the same position, so that kit must be built first.
// With no parent, or a parent without a kit there, the human becomes a direct child of the scene.
void CalcNode::seatHumanKit(HumanKit* kit, int32_t humanId, int position)
{
    if (!kit)
        return;
    const int32_t parent = getParentObject(humanId);
    VehicleKit* carrier = parent > 0 ? getVehicleKit(parent, position) : nullptr;
    if (carrier) {
        carrier->addHuman(kit);
        kitAttached = 1;
    } else if (!sceneKit()->hasChild(kit)) {
        sceneKit()->addChild(kit);
    }
}

void CalcNode::ensureHumanKit(int32_t humanId, int position)
{
    if (position < 0 || position >= kPositions)
        return;
    auto* node = static_cast<CaHuDataNode*>(humanData.getNode(humanId, "CalcNode::ensureHumanKit"));
    if (!node)
        return;
    HumanKit* kit = node->getHumanKit(position);
    if (!kit)
        kit = newHumanKit(humanId, position);
    if (!kit)
        return;
    seatHumanKit(kit, humanId, position);
    node->positions.at(position, 0).isUsed = 1;
}

void CalcNode::ensureHumanSceneGraph()
{
    HumanManager* humans = caseHumans();
    for (int32_t i = 0; i < humanData.count(); ++i) {
        CaHuDataNode& node = *humanData.humanAt(i);
        if (!humans || !humans->getNode(node.id(), "CalcNode::ensureHumanSceneGraph"))
            return;
        for (int p = 0; p < kPositions; ++p) {
            if (!node.positions.at(p, 0).isUsed)
                continue;
            ensureHumanKit(node.id(), p);
            if (calculated)
                continue;
            // An event without results shows fresh kits, built from the human as it is now.
            HumanKit* old = node.getHumanKit(p);
            if (old) {
                // Keeps the old kit alive while the scene, the vehicle and the node let go of it
                // in turn. Otherwise the removal that dropped the last reference would delete it
                // while the lines below still use it.
                old->ref();
                if (sceneKit()->hasChild(old))
                    sceneKit()->removeChild(old);
                const int32_t parent = getParentObject(node.id());
                if (VehicleKit* carrier = parent > 0 ? getVehicleKit(parent, p) : nullptr)
                    carrier->removeHuman(old);
                eventSceneHost().forgetHumanKit(old);
                node.releaseHumanKit(p);
                old->unref();
            }
            seatHumanKit(newHumanKit(node.id(), p), node.id(), p);
        }
    }
}

void CalcNode::repositionLoadedVehicles()
{
    applyPendingPayloadShifts();
}

// Without an environment model this returns at once, leaving the background and the bulbs as they
// are.
void CalcNode::setupEnvironmentScene()
{
    EnvironmentModel* model = environment();
    if (!model)
        return;
    eventSceneHost().setViewBackground(model->info().sky.skyColor);
    attachEnvironment();
    attachLightSwitches(sceneKit(), true);
}

void CalcNode::attachEnvironment()
{
    EnvironmentModel* model = environment();
    SoNode* environmentScene = model ? reinterpret_cast<SoNode*>(model->environmentKit()) : nullptr;
    if (!environmentScene)
        return;
    sceneKit()->setMainObject(environmentScene);
    // A mesh that is already built is kept, so attaching the environment again after a rebuild of
    // the scene does not repeat the work.
    if (!environMesh.isBuilt())
        buildEnvironMesh(*model);
}

// Carries changed light colours and start velocities into the existing kits at position 0 without
// rebuilding them.
void CalcNode::refreshVehicleKits()
{
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        VehicleKit* kit = node.getVehicleKit(0);
        if (!kit)
            continue;
        applyVehicleLightColors(node.getVehicleNode().lights, kit);
        const PosVel& start = node.records.positions[0];
        kit->setVelocityVector(start.uVel, start.vVel, start.wVel);
    }
}

// Puts the kits of all positions back where the records place them, with a single key at time 0.
// Position 0 loses its output animation here, whereas placeVehicles would rebuild it.
void CalcNode::resetVehicleKits()
{
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        for (int p = 0; p < kPositions; ++p) {
            VehicleKit* kit = node.getVehicleKit(p);
            if (!kit)
                continue;
            const PosVel& pos = node.records.positions[p];
            kit->clearAnimation();
            if (kit->isTrailer())
                kit->appendTransformKey(0.0f, pos.roll, pos.pitch, pos.yaw, 0.0f, 0.0f, 0.0f);
            else
                kit->appendTransformKey(0.0f, pos.roll, pos.pitch, pos.yaw, pos.xPos, pos.yPos, pos.zPos);
            kit->setHoldSingleTransformKey(true);
        }
    }
}

// The order matters. The camera lets go before the scene is cleared and is tied to its vehicles
// again when the new kits hang in it. Vehicle kits come before the humans and restraints that go
// into them. placeEventObjects needs the finished kits, and the time goes back to 0 after their
// keys are set.
void CalcNode::buildSceneGraph()
{
    int32_t eyeVehicle = 0, targetVehicle = 0;
    detachCameraVehicles(eyeVehicle, targetVehicle);
    clearScene();
    // Called for its effect: on a first build it creates the kit, so that sceneKit_ can be used
    // directly further down.
    sceneKit();
    setGlobalInt("pickVehicleBodySwitch", 1);
    setGlobalInt("pickHumanBodySwitch", 1);
    setGlobalInt("pickSphereSwitch", 0);
    setGlobalInt("drawSphereSwitch", -1);
    buildVehicleKits();
    ensureHumanSceneGraph();
    repositionLoadedVehicles();
    setupEnvironmentScene();
    buildRestraints();
    buildSkidmarks();
    buildTireTracks();
    buildPathSplines();
    sceneKit_->connectToTime();
    placeEventObjects();
    setGlobalFloat("time", 0.0f);
    reattachCameraVehicles(eyeVehicle, targetVehicle);
    sceneBuilt = 1;
}

// ---- restraints ------------------------------------------------------------------------------

void CalcNode::buildRestraints()
{
    // One of the two is enough to go on, and both belts and airbags are then built from the
    // records.
    if (!header.word(CALC_HEADER::acceptsBelts) && !header.word(CALC_HEADER::acceptsAirbags))
        return;
    bool beltsBuilt = true;
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        // The call stands to the left of &&, so belts are built for the remaining vehicles even
        // after one has failed. beltsBuilt stays true only if each call returned 1.
        if (VehicleKit* kit = node.getVehicleKit(0))
            beltsBuilt = kit->buildBelts(node.records.belts, id()) == 1 && beltsBuilt;
    }
    if (!beltsBuilt) {
        // One failure switches off the belts of all vehicles, in the records themselves, and the
        // second build then runs with no belt in use.
        for (int32_t i = 0; i < vehicleData.count(); ++i) {
            CaVeDataNode& node = *vehicleData.vehicleAt(i);
            for (auto& seat : node.records.belts.belts)
                for (BeltSegment& belt : seat)
                    belt.inUse = 0;
            if (VehicleKit* kit = node.getVehicleKit(0))
                kit->buildBelts(node.records.belts, id());
        }
    }
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        if (VehicleKit* kit = node.getVehicleKit(0))
            kit->buildAirbags(node.records.airbags);
    }
    // Without results there are no steps to make keys from, so the belts are refreshed once and
    // the rest is skipped.
    if (!hasResults) {
        for (int32_t i = 0; i < vehicleData.count(); ++i)
            if (VehicleKit* kit = vehicleData.vehicleAt(i)->getVehicleKit(0))
                kit->refreshAllBelts();
        return;
    }
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        if (VehicleKit* kit = vehicleData.vehicleAt(i)->getVehicleKit(0)) {
            // Keys are appended further down, so those of an earlier build have to go first;
            // otherwise a rebuild would enter the same steps twice.
            kit->connectBeltsToTime();
            kit->clearBeltKeys();
            kit->clearAirbagKeys();
        }
    // Belt keys: every output step of every seated human gives its vehicle's belts at that seat.
    HumanManager* humans = caseHumans();
    {
        std::lock_guard<std::mutex> lock(humanData.trackLock());
        for (int32_t i = 0; i < humanData.count(); ++i) {
            CaHuDataNode& node = *humanData.humanAt(i);
            auto* human = humans ? static_cast<HumanNode*>(humans->getNode(node.id(), "CalcNode::addBeltDataFromOutputTracks")) : nullptr;
            if (!human)
                continue;
            if (node.outputTrack.count() == 0)
                break;
            const int seat = human->info.location;
            if (seat < 0 || seat > 8)
                continue;
            VehicleKit* kit = getVehicleKit(getParentObject(node.id()), 0);
            if (!kit)
                continue;
            for (int32_t k = 0; k < node.outputTrack.count(); ++k) {
                kit->appendBeltKey(seat, beltKeyOf(*node.outputTrack.stepAt(k)));
            }
        }
    }
    // Airbag keys: the size and the position of every airbag in use.
    std::lock_guard<std::mutex> lock(vehicleData.trackLock());
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        VehicleKit* kit = node.getVehicleKit(0);
        if (!kit)
            continue;
        for (int32_t k = 0; k < node.outputTrack.count(); ++k) {
            const CaVeOutputTrackNode& step = *node.outputTrack.stepAt(k);
            for (int b = 0; b < 9; ++b) {
                if (!node.records.airbags.bags[b].inUse)
                    continue;
                // An airbag has 8 values in a step, with the size at 1 and the position at 5 to 7.
                // For b = 2 the block starts at 16, so the size is at 17 and the position at 21 to
                // 23.
                const float* bag = step.airbags + b * 8;
                kit->appendAirbagSizeKey(b, step.time, bag[1]);
                kit->appendAirbagPositionKey(b, step.time, bag[5], bag[6], bag[7]);
            }
        }
    }
}

void CalcNode::connectBeltsToTime()
{
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        if (VehicleKit* kit = vehicleData.vehicleAt(i)->getVehicleKit(0))
            kit->connectBeltsToTime();
}

// Adds a key from the newest step of each seated human's track, so it is meant to be called once
// after every new step: a step that passes without a call gets no key here, and a second call
// appends the same step again. buildRestraints makes the complete set.
void CalcNode::updateBelts()
{
    HumanManager* humans = caseHumans();
    std::lock_guard<std::mutex> lock(humanData.trackLock());
    for (int32_t i = 0; i < humanData.count(); ++i) {
        CaHuDataNode& node = *humanData.humanAt(i);
        auto* human = humans ? static_cast<HumanNode*>(humans->getNode(node.id(), "CalcNode::updateBelts")) : nullptr;
        if (!human || node.outputTrack.count() == 0)
            continue;
        const int seat = human->info.location;
        if (seat < 0 || seat > 8)
            continue;
        VehicleKit* kit = getVehicleKit(getParentObject(node.id()), 0);
        if (!kit)
            continue;
        kit->appendBeltKey(seat, beltKeyOf(*node.outputTrack.stepAt(node.outputTrack.count() - 1)));
    }
}

// ---- tyre marks and tracks ---------------------------------------------------------------------

void CalcNode::addTireSamples(AllSkidsNode& skids, bool tracks, std::vector<int32_t>& stepsAdded)
{
    const Configuration* configuration = theConfiguration();
    // Without a configuration the value is 0.3. It is subtracted from the Z value of each contact
    // point below.
    const float delta = configuration ? configuration->userPrefs.skidMarkDelta : 0.3f;
    std::lock_guard<std::mutex> lock(vehicleData.trackLock());
    // Vehicles that have no entry yet get 0 and so are sampled from their first step.
    stepsAdded.resize(size_t(vehicleData.count()), 0);
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        // Steps from first onward are new: with 40 taken before and 46 recorded now, steps 40 to
        // 45 are added and 46 is remembered. The min keeps first inside a track that has become
        // shorter.
        const int32_t first = std::min(stepsAdded[size_t(i)], node.outputTrack.count());
        stepsAdded[size_t(i)] = node.outputTrack.count();
        const VehicleNode& vehicle = node.getVehicleNode();
        // This clamp and the one for the tyres keep the offsets within 3 axles of 2 sides and 2
        // tyres, whatever the vehicle record says. A wheel with 0 tyres is treated as having one.
        const int axles = std::clamp<int32_t>(vehicle.info.NumAxles, 0, 3);
        for (int a = 0; a < axles; ++a)
            for (int s = 0; s < 2; ++s) {
                const VeWheelInfo& wheel = vehicle.wheels[a][s];
                const int tires = std::clamp<int32_t>(wheel.numTires, 1, 2);
                VehicleTireSizes sizes;
                vehicle.vehicleTireSizes(a, s, sizes);
                for (int t = 0; t < tires; ++t) {
                    const int o = tireOffset(a, s, t);
                    // A method that does not record where the tyre touches leaves no marks (its
                    // zero values would draw them at the origin).
                    if (!node.outputSetup.tires[o + kTireX] || !node.outputSetup.tires[o + kTireY])
                        continue;
                    for (int32_t k = first; k < node.outputTrack.count(); ++k) {
                        const CaVeOutputTrackNode& step = *node.outputTrack.stepAt(k);
                        const float* v = step.tires + o;
                        const SbVec3f point(v[kTireX], v[kTireY], v[kTireZ] - delta);
                        // Wheels are counted as axle * 2 + side, so axle 1, side 1 is wheel 3, and
                        // its steer value lies 7 places into that wheel's block.
                        const float steer = step.wheels[(a * 2 + s) * ve_out::kWheelValues + kWheelSteer];
                        const float yaw = step.kinematic[5];
                        // Tracks take the same points as skid marks, but with a tenth of the
                        // section width and a flag fixed at 1, so they do not depend on the skid
                        // flag recorded in the step.
                        skids.addSkidPoint(node.id(), a, s, t, step.time, point,
                                           tracks ? sizes.sectionWidth * 0.1f : sizes.sectionWidth,
                                           tracks ? 1.0f : v[kTireSkidFlag], sizes.unloadedRadius, v[kTireRadius],
                                           v[kTireInclination], yaw, steer, v[kTireSlip]);
                    }
                }
            }
    }
}

void CalcNode::buildTireMarks(AllSkidsNode*& node, OverlayKit*& overlay, std::vector<int32_t>& stepsAdded,
                              bool tracks)
{
    // node, overlay and stepsAdded are members of the event passed by reference, so what is made
    // here is kept and reused by later builds. The references taken on the nodes are given back in
    // releaseScene.
    if (!node) {
        node = new AllSkidsNode;
        node->ref();
        node->setName(tracks ? "AllTracks" : "AllSkidmarks");
        if (tracks)
            node->lineMode = 1;
        node->connectTimeTo("time");
        overlay = new OverlayKit;
        overlay->ref();
        overlay->setOverlayName(tracks ? "Tracks" : "Skidmarks");
        auto* contents = static_cast<SoGroup*>(overlay->getPart("okContents", TRUE));
        // Goes in ahead of the marks, because an Inventor material applies to the siblings that
        // follow it.
        contents->addChild(blackMaterial());
        contents->addChild(node);
    }
    if (!sceneKit()->hasChild(overlay))
        sceneKit()->addChild(overlay);
    // Samples and step counts have to be cleared together: with the counts kept, addTireSamples
    // would take the steps for already added and leave the marks empty.
    node->clearSkids();
    stepsAdded.clear();
    addTireSamples(*node, tracks, stepsAdded);
}

void CalcNode::buildSkidmarks()
{
    buildTireMarks(skidNode_, skidOverlay_, skidSteps_, false);
}

void CalcNode::buildTireTracks()
{
    buildTireMarks(trackNode_, trackOverlay_, trackSteps_, true);
}

void CalcNode::refreshTireMarks()
{
    // Samples are added once per step: during a run only the steps that came since.
    bool restarted = false;
    // A remembered count above the track's length means that the track was emptied since. With 120
    // steps added and 5 in the track, the marks belong to an earlier run and both sets are built
    // afresh. The size test leaves out vehicles that have no count yet.
    for (int32_t i = 0; i < vehicleData.count() && size_t(i) < skidSteps_.size(); ++i)
        restarted = restarted || skidSteps_[size_t(i)] > vehicleData.vehicleAt(i)->outputTrack.count();
    if (!skidNode_ || !trackNode_ || restarted) {
        buildSkidmarks();
        buildTireTracks();
        return;
    }
    addTireSamples(*skidNode_, false, skidSteps_);
    addTireSamples(*trackNode_, true, trackSteps_);
}

// ---- path display ------------------------------------------------------------------------------

void CalcNode::buildPathSplines()
{
    if (!pathOverlay_) {
        pathOverlay_ = new OverlayKit;
        pathOverlay_->ref();
        pathOverlay_->setOverlayName("PathSpline");
    }
    if (!sceneKit()->hasChild(pathOverlay_))
        sceneKit()->addChild(pathOverlay_);
    updatePathSplineVisibility(eventSceneHost().userPathSetting());
    // Without an active view the overlay is in place and its visibility set, but its contents stay
    // as they were.
    if (!eventSceneHost().hasActiveView())
        return;
    auto* contents = static_cast<SoGroup*>(pathOverlay_->getPart("okContents", TRUE));
    contents->removeAllChildren();
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        const CaVeDataNode& node = *vehicleData.vehicleAt(i);
        // A vehicle whose path cannot be computed gets no tube. The points are copied out below
        // before the next vehicle's path is computed.
        if (computePath(header, node) != 1)
            continue;
        const PosVel* p = node.records.positions;
        const bool follower = node.records.driver.pathFollower.usePathFollower != 0;
        // Needs position 5 itself, one of 3 and 4 before it and one of 6 and 7 after it: 3, 5 and
        // 7 qualify, while 3, 4 and 5 do not.
        const bool fromEvent = header.word(CALC_HEADER::showPathFromEvent) != 0 &&
                               (p[3].isUsed || p[4].isUsed) && (p[6].isUsed || p[7].isUsed) && p[5].isUsed;
        // One of three grounds is enough to draw the path: the vehicle uses its path follower,
        // acceptsPathFollower is 2, or the event's positions give the path.
        if (!follower && header.word(CALC_HEADER::acceptsPathFollower) != 2 && !fromEvent)
            continue;
        std::vector<PathVec> points;
        for (const PathPoint& point : pathPoints())
            points.push_back({point.x, point.y, point.z});
        const PathTube tube = buildPathTube(points);
        auto* material = new SoMaterial;
        material->diffuseColor.setValue(0.8f, 0.4f, 0.8f);
        auto* coordinates = new SoCoordinate3;
        for (size_t c = 0; c < tube.coordinates.size(); ++c)
            coordinates->point.set1Value(int(c), tube.coordinates[c][0], tube.coordinates[c][1], tube.coordinates[c][2]);
        auto* faces = new SoIndexedFaceSet;
        faces->coordIndex.setValues(0, int(tube.indices.size()), tube.indices.data());
        // The tubes share one group, so this order counts: Inventor faces use the material and
        // coordinates set last before them, and the next vehicle's nodes then replace these.
        contents->addChild(material);
        contents->addChild(coordinates);
        contents->addChild(faces);
    }
}

// ---- lights ----------------------------------------------------------------------------------

VeLight* CalcNode::findLightByName(const std::string& lightName)
{
    // A name is a vehicle id followed by 4 characters, so a usable one has at least 5. Cutting off
    // the last 4 leaves the id: 17 followed by four characters belongs to vehicle 17.
    if (lightName.size() <= 4)
        return nullptr;
    const std::string digits = lightName.substr(0, lightName.size() - 4);
    char* end = nullptr;
    const long vehicleId = std::strtol(digits.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so end must have reached the terminator;
    // otherwise 1x would pass as vehicle 1.
    if (digits.empty() || !end || *end != '\0')
        return nullptr;
    VehicleNode* copy = getVehicleNodeCopy(int32_t(vehicleId));
    return copy ? copy->lights.findByName(lightName.c_str()) : nullptr;
}

void CalcNode::colourLightSwitches(SoNode* node)
{
    if (!node)
        return;
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        applyVehicleLightColors(vehicleData.vehicleAt(i)->getVehicleNode().lights, node);
}

// Gives the light switches of opaque vehicles below node a spot light that follows their setting.
// With remove set, bulbs found below node are taken out first, so repeated calls on the scene kit
// do not pile them up. New bulbs go into the scene kit, whichever node was searched.
void CalcNode::attachLightSwitches(SoNode* node, bool remove)
{
    if (!node || !sceneKit_)
        return;
    if (remove) {
        // A bulb's parent can be a plain group or a nodekit's list part. They are unrelated
        // classes, so each needs its own cast before the child can be removed.
        for (SoNode* bulb : nodesOfType(node, TransformedLightbulbKit::getClassTypeId())) {
            SoNode* parent = parentOfNode(node, bulb);
            if (parent && parent->isOfType(SoGroup::getClassTypeId()))
                static_cast<SoGroup*>(parent)->removeChild(bulb);
            else if (parent && parent->isOfType(SoNodeKitListPart::getClassTypeId()))
                static_cast<SoNodeKitListPart*>(parent)->removeChild(bulb);
        }
    }
    // Inventor searches do not enter nodekits by default, and the switches lie inside them. The
    // setting is shared by all nodekits, so the previous value is put back right after the search.
    const SbBool previous = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    SoSearchAction switches;
    switches.setType(SoSwitch::getClassTypeId());
    switches.setInterest(SoSearchAction::ALL);
    // Also searches children that a switch has turned off at the moment; light switches below them
    // would otherwise be missed.
    switches.setSearchingAll(TRUE);
    switches.apply(node);
    SoBaseKit::setSearchingChildren(previous);
    const SoPathList& paths = switches.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        SoPath* path = paths[i];
        const int length = fullPathLength(path);
        auto* lightSwitch = static_cast<SoSwitch*>(path->getNode(length - 1));
        const std::string name = lightSwitch->getName().getString();
        // 12 is the length of the prefix, and what follows it is the light's name for
        // findLightByName. A switch without children has nothing to turn on and is passed over.
        if (name.compare(0, 12, "QEL_LIGHTID_") != 0 || lightSwitch->getNumChildren() == 0)
            continue;
        VeLight* light = findLightByName(name.substr(12));
        if (!light || light->lightType < 1 || light->lightType > 3)
            continue;
        bool transparentVehicle = false;
        int cut = 0;
        for (int k = 0; k < length; ++k) {
            SoNode* onPath = path->getNode(k);
            if (onPath->isOfType(VehicleKit::getClassTypeId()) && static_cast<VehicleKit*>(onPath)->getTransparency() > 0.0f)
                transparentVehicle = true;
            // The bulb follows the nearest attachment point on the switch's path (or the head).
            if (onPath->getName() == SbName("vakAttachPoint"))
                cut = k;
        }
        // Positions shown half transparent get no bulbs, so they do not light the scene in
        // addition to the opaque kit.
        if (transparentVehicle)
            continue;
        auto* bulb = new TransformedLightbulbKit;
        bulb->setName(SbName(light->name));
        bulb->setLightLabel(light->name);
        bulb->setColor(light->color1[0], light->color1[1], light->color1[2]);
        bulb->setIntensity(light->intensity);
        bulb->setCutOffAngle(light->coneAngle);
        bulb->setDropOffRate(light->dropoff);
        bulb->setPositionInVehicle(SbVec3f(light->location[0], light->location[1], light->location[2]));
        auto* engine = new HeadlightIlluminationEngine;
        // The field connection makes the engine follow the switch: when the switch changes, the
        // spot light's on field, connected below, changes with it and no further call is needed.
        engine->inputSwitchSetting.connectFrom(&lightSwitch->whichChild);
        // Copies the nodes from the head up to and including cut: a cut of 4 gives five nodes, a
        // cut of 0 the head alone.
        SoPath* bulbPath = path->copy(0, cut + 1);
        bulbPath->ref();
        engine->setBulbPath(bulbPath);
        bulbPath->unref();
        bulb->setLightPath(engine);
        if (auto* transform = static_cast<SoMatrixTransform*>(bulb->getPart("lightTransform", TRUE)))
            transform->matrix.connectFrom(&engine->bulbTransform);
        if (auto* spot = static_cast<SoSpotLight*>(bulb->getPart("lightItself", TRUE)))
            spot->on.connectFrom(&engine->lightIsOn);
        // Inventor lights act on what is traversed after them, so the bulb goes in front of the
        // objects it should light.
        sceneKit_->insertFirstChild(bulb);
    }
}

// ---- transparency, time windows, camera targets -------------------------------------------

void CalcNode::setKitTransparencyChain(int32_t vehicleId, int position)
{
    // The kit carries its hitched trailers, which take the same transparency.
    if (VehicleKit* kit = getVehicleKit(vehicleId, position))
        kit->setTransparency(0.0f);
}

void CalcNode::setPlaybackTimes(float start, float current, float end)
{
    (void)current;
    // The vehicles' position 0 kits, the skid marks and the tracks get the same start and end, so
    // that marks and motion cover the same span.
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        if (VehicleKit* kit = vehicleData.vehicleAt(i)->getVehicleKit(0))
            kit->hierarchy()->setAnimationTimeRange(start, 0.0f, end);
    if (skidNode_)
        skidNode_->setTimeRange(start, 0.0f, end);
    if (trackNode_)
        trackNode_->setTimeRange(start, 0.0f, end);
}

bool CalcNode::getObjectBasedCameraInfo(std::vector<CameraTarget>& targets)
{
    // Lists the targets in the order environment, vehicles, humans. An object without a kit at
    // position 0 is left out, but a human kit whose human is not in the case empties the list and
    // makes the call fail.
    targets.clear();
    SceneKit* scene = sceneKit();
    if (EnvironmentModel* model = environment()) {
        // The environment's target is the scene's child list as a whole. The path is referenced
        // while it is extended and stored, since a new path starts with a count of zero.
        SoNode* list = scene->getPart("skChildList", TRUE);
        SoPath* path = new SoPath(scene);
        path->ref();
        path->append(list);
        targets.emplace_back(model->info().name, path);
        path->unref();
    }
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode& node = *vehicleData.vehicleAt(i);
        VehicleKit* kit = node.getVehicleKit(0);
        if (!kit)
            continue;
        SoNode* marker = cgMarkerOf(kit);
        // If the kit lacks the marker that the configuration selects, the total-mass marker is
        // tried before the vehicle is left out.
        if (!marker && kit->hierarchy())
            marker = anyPartOf(kit->hierarchy(), "vhkTotalMassCGMarker", false);
        if (SoPath* path = marker ? pathToNode(scene, marker) : nullptr) {
            targets.emplace_back(node.getVehicleNode().getName(), path);
            path->unref();
        }
    }
    HumanManager* humans = caseHumans();
    for (int32_t i = 0; i < humanData.count(); ++i) {
        CaHuDataNode& node = *humanData.humanAt(i);
        HumanKit* kit = node.getHumanKit(0);
        if (!kit)
            continue;
        auto* human = humans ? static_cast<HumanNode*>(humans->getNode(node.id(), "CalcNode::getObjectBasedCameraInfo")) : nullptr;
        if (!human) {
            targets.clear();
            return false;
        }
        if (SoPath* path = pathToNode(scene, kit)) {
            targets.emplace_back(human->getName(), path);
            path->unref();
        }
    }
    return true;
}

// ---- placing the objects ---------------------------------------------------------------------

bool CalcNode::sortVehiclesByInfo(std::vector<CaVeDataNode*>& nodes) const
{
    // Brings nodes into the order of info.vehicleIds: ids 7, 3 turn nodes 3, 7 into 7, 3. A
    // differing number or an id without a node shows a message and returns false. The order is
    // built in a separate vector, so nodes is then unchanged.
    const int32_t count = std::clamp(info.numVehicles, 0, int32_t(CALC_INFO::kMaxVehicles));
    if (int32_t(nodes.size()) != count) {
        showMessageKey("ErOTdoNotExist");
        return false;
    }
    std::vector<CaVeDataNode*> sorted;
    for (int32_t i = 0; i < count; ++i) {
        auto it = std::find_if(nodes.begin(), nodes.end(),
                               [&](const CaVeDataNode* n) { return n && n->id() == info.vehicleIds[i]; });
        if (it == nodes.end()) {
            showMessageKey("ErOTdoNotExist");
            return false;
        }
        sorted.push_back(*it);
    }
    nodes = sorted;
    return true;
}

void CalcNode::placeVehicles()
{
    std::vector<CaVeDataNode*> nodes;
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        nodes.push_back(vehicleData.vehicleAt(i));
    // The result can be ignored here: after a failure nodes still holds the vehicles in list
    // order, and they are placed in that order.
    sortVehiclesByInfo(nodes);
    for (CaVeDataNode* node : nodes) {
        for (int p = 0; p < kPositions; ++p) {
            VehicleKit* kit = node->getVehicleKit(p);
            if (!node->records.positions[p].isUsed || !kit)
                continue;
            // Output belongs to position 0, whose keys are rebuilt from it. Other positions, and
            // position 0 without output, get a single key at time 0 from the records.
            if (p == 0 && node->hasOutput()) {
                node->rebuildAnimation(id());
            } else {
                const PosVel& pos = node->records.positions[p];
                kit->clearAnimation();
                if (kit->isTrailer()) {
                    // A hitched trailer is placed from its connection point by the towing kit.
                    kit->appendTransformKey(0.0f, pos.roll, pos.pitch, pos.yaw, 0.0f, 0.0f, 0.0f);
                } else {
                    kit->appendTransformKey(0.0f, pos.roll, pos.pitch, pos.yaw, pos.xPos, pos.yPos, pos.zPos);
                }
            }
            kit->setHoldSingleTransformKey(true);
        }
    }
}

void CalcNode::placeHumans()
{
    for (int32_t i = 0; i < humanData.count(); ++i) {
        CaHuDataNode& node = *humanData.humanAt(i);
        bool hasSteps = false;
        {
            std::lock_guard<std::mutex> lock(humanData.trackLock());
            hasSteps = node.outputTrack.count() > 0;
        }
        for (int p = 0; p < kPositions; ++p) {
            HumanKit* kit = node.getHumanKit(p);
            if (!node.positions.at(p, 0).isUsed || !kit)
                continue;
            // passAllSteps takes over the whole placement from the output, so the entered segment
            // rotations and root are not applied to this kit.
            if (p == 0 && hasSteps) {
                node.passAllSteps();
                continue;
            }
            // Starts at 1 because segment 0 is the root, whose rotation goes to placeHumanKit
            // together with the location.
            for (int s = 1; s < HumanPositions::kSegments; ++s) {
                const PosVel& segment = node.positions.at(p, s);
                kit->setSegmentRotation(s, segment.roll, segment.pitch, segment.yaw);
            }
            const PosVel& root = node.positions.at(p, 0);
            Vector3 at {root.xPos, root.yPos, root.zPos};
            // A human in a vehicle is moved by that vehicle's payload adjustment for the same
            // position: a root X of 2.0 and a shift of 0.1 give 2.1. Without a vehicle the root is
            // used as entered.
            if (CaVeDataNode* carrier = getParentVehicleData(node.id())) {
                const Vector3 shift = carrier->calcPayloadCGAdjust(id(), p);
                at.x += shift.x;
                at.y += shift.y;
                at.z += shift.z;
            }
            placeHumanKit(kit, at, root.roll, root.pitch, root.yaw);
        }
    }
}

// Places objects whose kits exist already; a position without a kit is skipped and none is created
// here, so the kits have to be built first.
void CalcNode::placeEventObjects()
{
    placeVehicles();
    placeHumans();
}
