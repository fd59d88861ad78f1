/*
 * Keeps the calculation data of one vehicle in an event, together with its own copy of the case's
 * vehicle, the kits of eight positions and an optional body mesh, and the event's list of such
 * vehicles. SendDataToPhysics sends the records to the method one by one; set-ups, flags and
 * output steps come back through the list's handlers, which parse into a temporary and pass it on
 * only when it is accepted. Steps are appended under the list's track lock, and the animation
 * methods hold that lock while making keys for the position-0 kit. The remaining part shifts the
 * centre of gravity for payload and occupants, at once or stored until applyPendingCGMove.
 */
#include "calc/CaVeDataNode.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/EventBodyMesh.h"
#include "calc/KeyResultsWindow.h"
#include "calc/PlVariableList.h"
#include "foundation/Configuration.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Rotation.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/RecordSender.h"

#include <cmath>
#include <cstring>

namespace {

// A function-local static is constructed on first use, so a factory can be set during static
// initialisation of another source file without depending on the order.
EventBodyMeshFactory& bodyMeshFactory()
{
    static EventBodyMeshFactory factory;
    return factory;
}

}  // namespace

// An empty factory brings back the plain EventBodyMesh.
void setEventBodyMeshFactory(EventBodyMeshFactory factory)
{
    bodyMeshFactory() = std::move(factory);
}

// Falls back to the plain mesh when no factory is set and also when the factory returns null, so
// the result is never null.
std::unique_ptr<EventBodyMesh> makeEventBodyMesh()
{
    if (bodyMeshFactory())
        if (auto mesh = bodyMeshFactory()())
            return mesh;
    return std::make_unique<EventBodyMesh>();
}

// ---- node ---------------------------------------------------------------------------------

CaVeDataNode::CaVeDataNode() : vehicle_(std::make_unique<VehicleNode>(false)) {}

// A kit can outlive the node if others hold references to it. Its belt sensors and animation are
// therefore removed before the node gives up its own reference.
CaVeDataNode::~CaVeDataNode()
{
    closeKeyResultsWindow();
    for (int p = 0; p < 8; ++p) {
        if (VehicleKit* kit = kits_[size_t(p)]) {
            kit->detachBeltSensors();
            kit->clearAnimation();
            kit->unref();
            kits_[size_t(p)] = nullptr;
        }
    }
}

std::string CaVeDataNode::getName() const
{
    return vehicle_->getName();
}

VehicleKit* CaVeDataNode::getVehicleKit(int position) const
{
    return position >= 0 && position < 8 ? kits_[size_t(position)] : nullptr;
}

// Same ownership rule as for the human's kits: one reference per filled position, null to empty
// it, and positions outside 0 to 7 ignored.
void CaVeDataNode::setVehicleKit(int position, VehicleKit* kit)
{
    if (position < 0 || position >= 8)
        return;
    // Referencing first keeps a kit alive when it replaces itself.
    if (kit)
        kit->ref();
    if (kits_[size_t(position)])
        kits_[size_t(position)]->unref();
    kits_[size_t(position)] = kit;
}

void CaVeDataNode::releaseVehicleKit(int position)
{
    setVehicleKit(position, nullptr);
}

// Takes the kit out of the event's scene as well, which releaseVehicleKit alone does not do.
void CaVeDataNode::releasePositionKit(int position)
{
    VehicleKit* kit = getVehicleKit(position);
    if (!kit)
        return;
    CalcNode* owner = event();
    if (SceneKit* scene = owner ? owner->existingSceneKit() : nullptr; scene && scene->hasChild(kit))
        scene->removeChild(kit);
    // The node's reference keeps the kit valid after its removal from the scene, so it can still
    // be stripped here; the release has to come last.
    kit->detachBeltSensors();
    kit->clearAnimation();
    releaseVehicleKit(position);
}

// Answers 8 for a null or unknown kit, which getVehicleKit in turn answers with null.
int CaVeDataNode::positionOfKit(const VehicleKit* kit) const
{
    for (int p = 0; p < 8; ++p)
        if (kit && kits_[size_t(p)] == kit)
            return p;
    return 8;
}

// ---- centre of gravity ------------------------------------------------------------------------

namespace {

// The event with the id in the event list of the node's event (the node's own event when it
// stands in no list); the lookup's message when the list has none.
CalcNode* eventById(const CaVeDataNode& node, int32_t eventId, const char* callerTag)
{
    CalcNode* own = node.event();
    if (own && own->manager())
        return own->manager()->getEvent(eventId, callerTag);
    return own && own->id() == eventId ? own : nullptr;
}

// A human without segments weighs 0 and so shifts nothing.
float segmentMassSum(const HumanNode& human)
{
    float sum = 0;
    if (human.segments)
        for (int s = 0; s < kHumanSegmentCount; ++s)
            sum += human.segments[size_t(s)].mass;
    return sum;
}

}  // namespace

// Finds how far payload and occupants shift the centre of gravity, in the vehicle's own axes. Each
// load contributes its place times its share of the total mass, while the vehicle itself sits at
// the origin and adds only mass. With a vehicle mass of 900 and a payload of 100 at x = 2, the
// total is 1000 and the shift is 2 * 100 / 1000 = 0.2.
Vector3 CaVeDataNode::calcPayloadCGAdjust(int32_t eventId, int position) const
{
    Vector3 r;
    const VehicleNode& v = *vehicle_;
    float m = v.inertialData.mass;
    const Configuration* config = theConfiguration();
    // Without a configuration, or with this setting at 0, the masses of suspensions and tires are
    // deducted, so the loads are weighed against the rest of the vehicle.
    if (!config || config->totalMassDimensions == 0) {
        // The wheel table is indexed by axle, so a count outside 0 to 3 is brought back into that
        // range.
        const int axles = std::clamp<int32_t>(v.info.NumAxles, 0, 3);
        for (int a = 0; a < axles; ++a) {
            // The suspension mass is taken from side 0 only, once for the axle, and only when the
            // axle has a suspension type.
            if (v.wheels[a][0].suspension.type != 0)
                m -= v.wheels[a][0].suspension.inertias.mass;
            // Tires are deducted for both sides by their number: two tires of 25 on each side take
            // off 100 for the axle.
            for (int s = 0; s < 2; ++s)
                m -= float(v.wheels[a][s].numTires) * v.wheels[a][s].tire.physical.mass;
        }
    }
    // Only the first payload entry enters the calculation; one that does not exist weighs 0.
    const PayloadEntry& first = records.payload.payloads[0];
    const float w = first.payloadExists ? first.mass : 0.0f;
    float M = w + m;
    // An unknown position is calculated as position 0 and not refused.
    if (position < 0 || position >= kNumEventPositions)
        position = 0;

    CalcNode* event = eventById(*this, eventId, nullptr);
    HumanManager* humans = event ? event->caseHumans() : nullptr;
    if (event && humans && event->header.word(CALC_HEADER::carriesHumans) != 0 && event->humanData.count() > 0) {
        // The occupants' masses are summed in a pass of their own, because every share below needs
        // the finished total. For a vehicle of 1000 with humans of 80 and 120 the shares are
        // 80/1200 and 120/1200; in a single pass the first would wrongly be 80/1080.
        for (int32_t i = 0; i < event->humanData.count(); ++i) {
            CaHuDataNode* h = event->humanData.humanAt(i);
            // Only humans whose parent object is this vehicle count as its load.
            if (event->getParentObject(h->id()) != id())
                continue;
            if (auto* human = static_cast<HumanNode*>(humans->getNode(h->id(), "CaVeDataNode::calcPayloadCGAdjust")))
                M += segmentMassSum(*human);
        }
        for (int32_t i = 0; i < event->humanData.count(); ++i) {
            CaHuDataNode* h = event->humanData.humanAt(i);
            if (event->getParentObject(h->id()) != id())
                continue;
            auto* human = static_cast<HumanNode*>(humans->getNode(h->id(), "CaVeDataNode::calcPayloadCGAdjust, again"));
            const PosVel& root = h->positions.at(position, 0);
            // A human missing from the case or without a used place at this position adds no
            // shift, and a total of 0 must not become a divisor.
            if (!human || !root.isUsed || M == 0.0f)
                continue;
            PosVel& own = const_cast<CaVeDataNode*>(this)->records.positions[position];
            own.vector64[0] = own.vector64[1] = own.vector64[2] = 0.0f;
            const float share = segmentMassSum(*human) / M;
            r = r.plus(Vector3(root.xPos, root.yPos, root.zPos).scaled(share));
        }
    }
    if (first.payloadExists && M != 0.0f)
        r = r.plus(Vector3(first.cg[0], first.cg[1], first.cg[2]).scaled(w / M));
    return r;
}

// While a move is stored, the stored offset is the answer; otherwise the offset is worked out anew
// from the present loads.
Vector3 CaVeDataNode::getCGAdjust(int32_t eventId, int position) const
{
    return storedOffsetFlag ? storedCGOffset : calcPayloadCGAdjust(eventId, position);
}

// Shows a shifted centre of gravity at one position. The vehicle copy is shared by all positions,
// so it is moved, the position's kit is brought up to date from that state, and then the copy is
// put back. Only the kit and, through movePosition, the recorded position keep the change.
void CaVeDataNode::moveOneCG(int32_t eventId, const Vector3& d, const Vector3& d0, int p, int movePos, int show,
                             const std::string& fx, const std::string& fy, const std::string& fz)
{
    CalcNode* event = eventById(*this, eventId, "CaVeDataNode::moveOneCG");
    if (!event || p < 0 || p >= kNumEventPositions)
        return;
    VehicleNode& v = *vehicle_;
    // Saved so that the old values can be written back exactly; adding and then subtracting d in
    // floats may leave a rounding difference.
    float kept[3] = {v.changeCG[0], v.changeCG[1], v.changeCG[2]};
    for (int i = 0; i < 3; ++i)
        v.changeCG[i] += d[i];
    v.moveCG(d.x, d.y, d.z);
    if (VehicleKit* kit = kits_[size_t(p)]) {
        // The body is translated against the accumulated shift: with changeCG x at 0.5 it moves by
        // -0.5 relative to the kit's origin.
        kit->setBodyTranslation(-v.changeCG[0], -v.changeCG[1], -v.changeCG[2]);
        kit->updateConnectionTranslations();
        kit->rebuild(0);
        const bool used = event->isPositionCalculated(p);
        if (!used)
            kit->connectVisibilityToShowTargets();
        // Calculated positions are drawn solid, the others half transparent.
        kit->setTransparency(used ? 0.0f : 0.5f);
        // Reached only for a position that has a kit; without one the recorded position stays
        // where it is.
        if (show)
            movePosition(eventId, p, d, d0, movePos, fx, fy, fz);
    }
    // The vehicle copy is left as it was, whether the position has a kit or not.
    v.moveCG(-d.x, -d.y, -d.z);
    for (int i = 0; i < 3; ++i)
        v.changeCG[i] = kept[i];
}

// Positions without a kit are passed over, so their recorded places do not change either.
void CaVeDataNode::moveCGAtAllPositions(int32_t eventId, const Vector3& d, const Vector3& d0, int movePos, int show)
{
    for (int p = 0; p < kNumEventPositions; ++p)
        if (kits_[size_t(p)])
            moveOneCG(eventId, d, d0, p, movePos, show);
}

void CaVeDataNode::moveAllCGs(int32_t eventId, const Vector3& d, const Vector3& d0, int show)
{
    CalcNode* event = eventById(*this, eventId, "CaVeDataNode::moveAllCGs");
    if (!event)
        return;
    // Once the event has results and its scene is built, nothing moves yet. Only d0 is stored, and
    // d is dropped because applyPendingCGMove works out the shift again. A later call before then
    // replaces the stored offset.
    if (event->hasResults && event->sceneBuilt) {
        storedCGOffset = d0;
        storedOffsetFlag = 1;
        return;
    }
    moveCGAtAllPositions(eventId, d, d0, 1, show);
}

void CaVeDataNode::applyPendingCGMove(int32_t eventId)
{
    if (!storedOffsetFlag)
        return;
    // Calls the calculation directly, since getCGAdjust would return the stored offset while the
    // flag is set and the difference to move would be zero.
    Vector3 c = calcPayloadCGAdjust(eventId, 0);
    // The stored offset goes in as the part already applied. With 0.2 stored and 0.5 calculated, a
    // position moves by 0.3.
    moveCGAtAllPositions(eventId, c, storedCGOffset, 1, 1);
    storedOffsetFlag = 0;
}

// The same offset is passed as both new and old, and the move flag is 0, so recorded positions
// stay put while the kits are redrawn with the shift.
void CaVeDataNode::showPayloadCG(int32_t eventId)
{
    Vector3 c = getCGAdjust(eventId, 0);
    if (!bodyMesh_)
        createBodyMesh();
    moveCGAtAllPositions(eventId, c, c, 0, 1);
}

// Carries a shift of the centre of gravity over to the recorded position, then to the vehicle's
// kit and the kits of its occupants. d is the new offset and d0 the one the position already
// contains.
void CaVeDataNode::movePosition(int32_t eventId, int p, const Vector3& d, const Vector3& d0, int moveFlag,
                                const std::string& fx, const std::string& fy, const std::string& fz)
{
    if (p < 0 || p >= kNumEventPositions)
        return;
    PosVel& pos = records.positions[p];
    if (!pos.isUsed)
        return;
    // Only the difference is applied; adding the whole of d would count the old offset twice.
    const Vector3 delta = d.minus(d0);
    if (moveFlag) {
        // The difference is given in the vehicle's axes and has to be turned by roll, pitch and
        // yaw, in radians, before it is added to global coordinates. With a yaw of a quarter turn
        // and no roll or pitch, a difference of 1 along x adds 0 to xPos and 1 to yPos.
        const double cf = std::cos(pos.roll), sf = std::sin(pos.roll);
        const double ct = std::cos(pos.pitch), st = std::sin(pos.pitch);
        const double cp = std::cos(pos.yaw), sp = std::sin(pos.yaw);
        pos.xPos += float(cp * ct * delta.x + (cp * st * sf - sp * cf) * delta.y + (cp * st * cf + sp * sf) * delta.z);
        pos.yPos += float(sp * ct * delta.x + (sp * st * sf + cp * cf) * delta.y + (sp * st * cf - cp * sf) * delta.z);
        pos.zPos += float(-st * delta.x + ct * sf * delta.y + ct * cf * delta.z);
    }
    // For a trailer, or without a kit, the method ends here: the recorded position has changed,
    // but neither kit nor occupants are placed.
    VehicleKit* kit = kits_[size_t(p)];
    if (!kit || kit->isTrailer())
        return;
    CalcNode* event = eventById(*this, eventId, nullptr);
    // The kit follows the recorded position only as long as the event has no results.
    if (moveFlag && event && !event->hasResults)
        kit->setPosition(pos.xPos, pos.yPos, pos.zPos);
    pos.vector64[0] = pos.vector64[1] = pos.vector64[2] = 0.0f;
    // The printed forms of the cleared vector are only shown; the value stays 0.
    if (!fx.empty() && !fy.empty() && !fz.empty())
        for (int i = 0; i < 3; ++i)
            (void)formatText(i == 0 ? fx : i == 1 ? fy : fz, double(pos.vector64[i]));
    if (!event)
        return;
    // The occupants are placed again because their kits are positioned relative to the vehicle's
    // shifted centre of gravity.
    for (int32_t i = 0; i < event->humanData.count(); ++i) {
        CaHuDataNode* h = event->humanData.humanAt(i);
        if (event->getParentObject(h->id()) != id())
            continue;
        const PosVel& root = h->positions.at(p, 0);
        if (!root.isUsed)
            continue;
        HumanKit* humanKit = h->getHumanKit(p);
        if (!humanKit)
            continue;
        Vector3 at(root.xPos, root.yPos, root.zPos);
        // The human's place is recorded without the offset, so the carrier's offset is taken off:
        // a root at x = 0.6 with an offset of 0.2 is placed at 0.4.
        if (CaVeDataNode* carrier = event->getParentVehicleData(h->id()))
            at = at.minus(carrier->calcPayloadCGAdjust(eventId, p));
        event->placeHumanKit(humanKit, at, root.roll, root.pitch, root.yaw);
    }
}

// ---- trailer ------------------------------------------------------------------------------

namespace {

// The translation goes into the last row, which is where it belongs when points are row vectors
// multiplied from the left.
SbMatrix bodyTransform(const float translation[3], float a, float b, float c)
{
    SbMatrix m = sbMatrixFromEulerAngles(a, b, c);
    m[3][0] = translation[0];
    m[3][1] = translation[1];
    m[3][2] = translation[2];
    return m;
}

}  // namespace

// Expresses a trailer's global pose at time t relative to the vehicle towing it. A holds the
// trailer's angles and B its position. The resulting position is that of the trailer's front
// connection point, not of its centre of gravity.
void CaVeDataNode::transformTrailerGlobalToTowingSpace(CalcNode& event, float t, const float A[3], const float B[3],
                                                       float relativeAngles[3], float relativePosition[3]) const
{
    // The results start as the global pose, so each early return below hands that back unchanged.
    for (int i = 0; i < 3; ++i) {
        relativeAngles[i] = A[i];
        relativePosition[i] = B[i];
    }
    // The first header entry that names a parent for this vehicle decides; without one the trailer
    // is not being towed.
    int32_t towingId = 0;
    for (int e = 0; e < event.header.usableEntries() && towingId <= 0; ++e)
        towingId = event.header.objectEntries[e].parentOf(id());
    if (towingId <= 0)
        return;
    auto* towing = static_cast<CaVeDataNode*>(
        event.vehicleData.getNode(towingId, "CaVeNode, CaVeDataNode::transformTrailerGlobalToTowingSpace"));
    if (!towing)
        return;
    CaVeOutputTrackNode step;
    // The towing vehicle need not have a step at exactly t, so its nearest one is copied. The
    // animation methods already hold the list's std::mutex on the way here, and it cannot be
    // locked a second time by the same thread.
    if (!towing->outputTrack.copyNearestStep(t, step))
        return;
    // The first three kinematic values are the position, the next three the angles.
    const float P[3] = {step.kinematic[0], step.kinematic[1], step.kinematic[2]};
    const float Q[3] = {step.kinematic[3], step.kinematic[4], step.kinematic[5]};
    relativeEulerAngles(Q[0], Q[1], Q[2], A[0], A[1], A[2], relativeAngles[0], relativeAngles[1], relativeAngles[2]);
    const Vector3 adjust = calcPayloadCGAdjust(event.id(), 0);
    // The connection point is measured from the loaded centre of gravity, so the payload offset is
    // taken off.
    const float k[3] = {vehicle_->connection.frontPoint[0] - adjust.x, vehicle_->connection.frontPoint[1] - adjust.y,
                        vehicle_->connection.frontPoint[2] - adjust.z};
    const float minusK[3] = {-k[0], -k[1], -k[2]};
    SbMatrix m1 = bodyTransform(P, Q[0], Q[1], Q[2]);
    SbMatrix m2 = bodyTransform(B, A[0], A[1], A[2]);
    SbMatrix m3 = bodyTransform(minusK, 0, 0, 0);
    // Row vectors: the trailer point k through the trailer's pose, then into the towing axes.
    SbMatrix total = m3.inverse();
    // Each multRight adds the next transform for a row vector, so the order matters: offset by k,
    // then the trailer's pose to global, then the inverse of the towing pose. With all angles
    // zero, k at x = 2, the trailer at 4 and the towing vehicle at 10, the result is 2 + 4 - 10 =
    // -4.
    total.multRight(m2);
    total.multRight(m1.inverse());
    // Only the translation is read from the matrix; the angles were already set by
    // relativeEulerAngles.
    for (int i = 0; i < 3; ++i)
        relativePosition[i] = total[3][i];
}

// ---- animation ----------------------------------------------------------------------------

void CaVeDataNode::addAnimationStep(int32_t eventId, const CaVeOutputTrackNode& step)
{
    // Animation lives on the position-0 kit alone. Without it the step is left out entirely,
    // including its mesh part.
    VehicleKit* kit = kits_[0];
    if (!kit)
        return;
    const float t = step.time;
    CalcNode* event = eventById(*this, eventId, nullptr);
    if (event && event->header.word(CALC_HEADER::isSimulation) && event->header.word(CALC_HEADER::usesBodyMesh) &&
        bodyMesh_) {
        // A crushed mesh is added only by a step that brings new crush, but every step adds its
        // time, so the mesh keys cover the steps in between.
        if (step.newCrush)
            bodyMesh_->addCrushedMesh(step, kit);
        bodyMesh_->addMeshTime(t, kit);
    }
    const float* k = step.kinematic;
    // A trailer's keys are relative to the towing vehicle and come without a velocity key; other
    // vehicles get their global pose and velocity.
    if (kit->isTrailer() && event) {
        const float angles[3] = {k[3], k[4], k[5]};
        const float position[3] = {k[0], k[1], k[2]};
        float ra[3], rp[3];
        transformTrailerGlobalToTowingSpace(*event, t, angles, position, ra, rp);
        kit->appendTransformKey(t, ra[0], ra[1], ra[2], rp[0], rp[1], rp[2]);
    } else {
        // The key takes the angles first and then the position, the reverse of their order in the
        // kinematic values.
        kit->appendTransformKey(t, k[3], k[4], k[5], k[0], k[1], k[2]);
        kit->appendVelocityKey(t, k[10], k[11], k[12]);
    }
    kit->setHoldSingleTransformKey(true);
    const int axles = std::clamp<int32_t>(vehicle_->info.NumAxles, 0, 3);
    for (int a = 0; a < axles; ++a)
        for (int s = 0; s < 2; ++s) {
            // Each wheel takes 67 values and each axle 134, so side 1 of axle 1 starts at 134 + 67
            // = 201.
            const float* w = step.wheels + a * 134 + s * 67;
            kit->appendWheelKey(a, s, t, w[6], w[7], w[5], w[0], w[1], w[2]);
        }
    for (int b = 0; b < 9; ++b) {
        if (!records.airbags.bags[b].inUse)
            continue;
        // Each bag has 8 values, so bag 2 starts at 16. The index counts all nine bags, whether in
        // use or not.
        const float* bag = step.airbags + 8 * b;
        kit->appendAirbagSizeKey(b, t, bag[1]);
        kit->appendAirbagPositionKey(b, t, bag[5], bag[6], bag[7]);
    }
}

// Continues the animation with the steps not delivered yet. Steps are marked even when position 0
// has no kit, so a kit set afterwards needs rebuildAnimation to receive them.
void CaVeDataNode::appendNewAnimationSteps(int32_t eventId)
{
    std::unique_lock<std::mutex> lock;
    // The same lock guards the append in onOutputTrackStep, so the track cannot grow during the
    // loop. A node outside a list goes without it.
    if (manager())
        lock = std::unique_lock<std::mutex>(manager()->trackLock());
    for (int32_t i = outputTrack.firstUndelivered(); i < outputTrack.count(); ++i) {
        CaVeOutputTrackNode* step = outputTrack.stepAt(i);
        addAnimationStep(eventId, *step);
        step->delivered = 1;
    }
}

// Replays the whole track. The kit's animation and the mesh's key state are both reset first,
// because the loop makes their keys again from step 0.
void CaVeDataNode::rebuildAnimation(int32_t eventId)
{
    if (kits_[0])
        kits_[0]->clearAnimation();
    if (bodyMesh_)
        bodyMesh_->resetMeshKeyState();
    std::unique_lock<std::mutex> lock;
    if (manager())
        lock = std::unique_lock<std::mutex>(manager()->trackLock());
    for (int32_t i = 0; i < outputTrack.count(); ++i) {
        addAnimationStep(eventId, *outputTrack.stepAt(i));
        // Marking the steps keeps a following appendNewAnimationSteps from adding them twice.
        outputTrack.stepAt(i)->delivered = 1;
    }
}

// ---- body mesh ----------------------------------------------------------------------------

void CaVeDataNode::createBodyMesh()
{
    // Replaces a mesh already held, along with its state; showPayloadCG therefore calls this only
    // when there is none.
    bodyMesh_ = makeEventBodyMesh();
    bodyMesh_->setVehicle(*vehicle_);
}

void CaVeDataNode::generateBodyMesh(CalcNode* event)
{
    if (!bodyMesh_ || !event)
        return;
    VehicleKit* kit = kits_[0];
    // The mesh can be generated without a kit, in which case it gets no draw switch.
    bodyMesh_->generateBodyMeshInfo(*vehicle_, kit ? kit->getBodyDrawSwitch() : nullptr, *event);
    if (kit)
        kit->connectBodyMeshToTime();
}

// The vehicle copy is touched only when the mesh object really holds a mesh.
void CaVeDataNode::refreshBodyMesh()
{
    if (bodyMesh_ && bodyMesh_->hasMesh())
        bodyMesh_->applyMeshToVehicle(*vehicle_);
}

void CaVeDataNode::clearCrushedMeshes()
{
    if (bodyMesh_)
        bodyMesh_->clearCrushedMeshes(kits_[0]);
}

void CaVeDataNode::resetBodyMeshFlags()
{
    if (bodyMesh_)
        bodyMesh_->resetFlags();
}

// ---- key results --------------------------------------------------------------------------

void CaVeDataNode::openKeyResultsWindow(float time, CalcNode* event, bool reload)
{
    const Configuration* config = theConfiguration();
    const int32_t source = config ? config->keyResultsSource : 0;
    // Sources 1 and 2 select file kinds 0 and 2 here, where the human node uses 1 and 3.
    if (reload && (source == 1 || source == 2))
        loadKeyResultsFile(source == 1 ? 0 : 2, event);
    // Noted before the call that may create the window. Only a new window is given the recon flags
    // here; one already open gets them in applyReceived.
    const bool opened = keyResultsWindow() != nullptr;
    // A simulation's window that nothing chose variables for shows the kinematics the method
    // records (once it has said what it records), not an empty table.
    if (event && event->header.word(CALC_HEADER::isSimulation) && variableList() && variableList()->count() == 0)
        addKinematicKeyResults(event);
    showKeyResultsWindow(event, time);
    if (!opened && keyResultsWindow())
        keyResultsWindow()->setReconResultsSetup(reconSetup.flags);
}

// Works as the human's method of the same name: rebuild replaces the list by rebound copies,
// otherwise just the event of each element is looked up again.
void CaVeDataNode::FineTuneKeyResults(int32_t eventId, bool rebuild)
{
    PlVariableList* list = variableList();
    if (rebuild) {
        CalcNode* event = eventById(*this, eventId, nullptr);
        auto fresh = std::make_unique<PlVariableList>(10, 5, 0);
        fresh->noNames = list->noNames;
        for (const PlVariableElement& old : list->elements()) {
            // Event and object are set on the copy before it is bound, so that it does not bind to
            // the former node's track.
            PlVariableElement e = old;
            e.event = event;
            e.object = this;
            e.bindToTrack(fresh->noNames == 0);
            fresh->appendElement(e);
        }
        replaceVariableList(std::move(fresh));
        return;
    }
    for (PlVariableElement& e : list->elements())
        e.event = eventById(*this, eventId, "CaVeDataNode::FineTuneKeyResults");
}

// Removes the variables the method does not record, as far as the output set-up tells. Does
// nothing unless the window is open.
void CaVeDataNode::validateKeyResultsList()
{
    PlVariableList* list = variableList();
    if (!keyResultsWindow() || !list)
        return;
    // Going backwards, a removal only shifts elements that have already been checked.
    for (int32_t i = list->count() - 1; i >= 0; --i) {
        const PlVariableElement& e = list->at(i);
        const bool recorded = e.identity.group() == ve_out::kGroupContact
                                  ? outputSetup.contactFlagIsSet(e.contactIndex())
                                  : outputSetup.isRecorded(e.identity);
        if (!recorded)
            list->removeAt(i);
    }
}

// Adds to the list whatever it already holds; openKeyResultsWindow calls this only for an empty
// one.
void CaVeDataNode::addKinematicKeyResults(CalcNode* event)
{
    if (!variableList())
        return;
    for (int i = 0; i < ve_out::kKinematic; ++i)
        variableList()->addVariable(event, this, VariableIdentity{0, i});
}

// ---- copies -------------------------------------------------------------------------------

bool CaVeDataNode::takeCaseVehicle(const char* callerTag)
{
    CalcNode* own = event();
    VehicleManager* vehicles = own ? own->caseVehicles() : nullptr;
    auto* caseVehicle = vehicles ? static_cast<VehicleNode*>(vehicles->getNode(id(), callerTag)) : nullptr;
    if (!caseVehicle)
        return false;
    // The data and the id are set separately. Later lookups in the case go by the id, so the copy
    // has to carry it too.
    vehicle_->copyData(*caseVehicle);
    vehicle_->setId(caseVehicle->id());
    // The copy is the same vehicle: its lights belong to that id, as they do once read back.
    vehicle_->lights.ownerId = caseVehicle->id();
    // The copy's kit is built from the copy, so it never points at an object it does not own.
    if (!vehicle_->kit)
        vehicle_->buildKit();
    // Asked again because buildKit may have left no kit. The rebuild also brings a kit from an
    // earlier copy up to the new data.
    if (vehicle_->kit)
        vehicle_->kit->rebuild(1);
    return true;
}

// Copies records, set-ups, steps, key results and the vehicle. Position kits, the body mesh and a
// stored offset of the centre of gravity are not taken over.
void CaVeDataNode::copyData(const CaVeDataNode& other)
{
    setId(other.id());
    records = other.records;
    reconSetup = other.reconSetup;
    outputSetup = other.outputSetup;
    // The steps held so far are removed first, so the track ends up with the other node's steps
    // only.
    outputTrack.deleteAll();
    outputTrack.copyFrom(other.outputTrack);
    copyVariablesFrom(*other.variableList());
    if (other.reconKeyResults())
        setReconKeyResults(std::make_unique<RPT_RECON_KEY_RESULTS_DATA>(*other.reconKeyResults()));
    vehicle_->copyData(*other.vehicle_);
    vehicle_->setId(other.vehicle_->id());
    vehicle_->lights.ownerId = other.vehicle_->id();
    CalcNode* own = event();
    VehicleManager* vehicles = own ? own->caseVehicles() : nullptr;
    // The data is copied in every case, but a kit is made only if this event's case has the
    // vehicle.
    if (!vehicles || !vehicles->getNode(vehicle_->id(), "CaVeDataNode::copyData"))
        return;
    if (!vehicle_->kit)
        vehicle_->buildKit();
    if (vehicle_->kit)
        vehicle_->kit->rebuild(1);
}

// ---- sending ------------------------------------------------------------------------------

bool CaVeDataNode::SendDataToPhysics(RecordSender& sender) const
{
    const int32_t vid = id();
    auto log = [vid](const char* text) { logDebugLine(formatText(text, vid)); };
    int32_t idWord = vid;
    // The id goes ahead on its own because the record messages after it, unlike the human's
    // message, are not prefixed with it. Any failed send ends the sequence, leaving the rest
    // unsent.
    if (!sender.send(MessageType::CALCVEH_ID, &idWord, 4))
        return false;
    log("Sending vehicle id=%d");
    records.positions[0].dump();
    // The whole position table is sent, although only position 0 is written to the log.
    if (!sender.send(MessageType::CALCVEH_POS_VEL, records.positions, int32_t(sizeof records.positions)))
        return false;
    records.damage.dump();
    if (!sender.send(MessageType::CALCVEH_DAMAGE_DATA, &records.damage, int32_t(sizeof records.damage)))
        return false;
    records.payload.dump();
    if (!sender.send(MessageType::CALCVEH_PAYLOAD, &records.payload, int32_t(sizeof records.payload)))
        return false;
    log("Sending drivercontrols for vehicle %d");
    // Driver controls and collision pulse go out as fixed-size images. Their rows vary in number
    // and follow in messages of their own further down.
    const CaDriverControlsImage driver = records.driver.image();
    if (!sender.send(MessageType::CALCVEH_DRIVER, &driver, int32_t(sizeof driver)))
        return false;
    log("Sending CaCollisionPulse for vehicle %d");
    const CaCollisionPulseImage pulse = records.pulse.image();
    if (!sender.send(MessageType::CALCVEH_COLLISION_PULSE, &pulse, int32_t(sizeof pulse)))
        return false;
    struct Part {
        MessageType type;
        const char* log;
        const void* bytes;
        int32_t size;
    };
    // These records differ only in type, log text and size. The order of the table is the order of
    // sending.
    const Part parts[] = {
        {MessageType::CALCVEH_BLOW_OUT, "Sending CaBlowOut for vehicle %d", &records.blowOut,
         int32_t(sizeof records.blowOut)},
        {MessageType::CALCVEH_TIRE_TERRAIN, "Sending CaTireTerrainData for vehicle %d", &records.tireTerrain,
         int32_t(sizeof records.tireTerrain)},
        {MessageType::CALCVEH_WHEEL_DAMAGE, "Sending CaWheelDamage for vehicle %d", &records.wheelDamage,
         int32_t(sizeof records.wheelDamage)},
        {MessageType::CALCVEH_BRAKES, "Sending CaBrakeData for vehicle %d", &records.brakes,
         int32_t(sizeof records.brakes)},
        {MessageType::CALCVEH_ACCEL, "Sending CaAccelerometerData for vehicle %d", &records.accelerometers,
         int32_t(sizeof records.accelerometers)},
        {MessageType::CALCVEH_BELTS, "Sending CaBeltRestraints for vehicle %d", &records.belts,
         int32_t(sizeof records.belts)},
        {MessageType::CALCVEH_BAGS, "Sending CaAirbagRestraints for vehicle %d", &records.airbags,
         int32_t(sizeof records.airbags)},
        {MessageType::CALCVEH_MESH, "Sending CaMeshData for vehicle %d", &records.mesh, int32_t(sizeof records.mesh)},
        {MessageType::CALCVEH_ADV_MESH_OPTIONS, "Sending CaAdvancedMeshOptions for vehicle %d", &records.advancedMesh,
         int32_t(sizeof records.advancedMesh)},
    };
    for (const Part& part : parts) {
        log(part.log);
        if (!sender.send(part.type, part.bytes, part.size))
            return false;
    }
    log("Sending CollisionPulseTable for vehicle %d");
    const int kind = records.pulse.pulseType;
    // Only the table of the selected pulse type is sent, and only when it has rows. The range
    // check also protects the index into kindLogs.
    if (kind >= 0 && kind < CaCollisionPulse::kNumKinds && records.pulse.count(kind) > 0) {
        static const char* const kindLogs[] = {"Sending Position CollisionPulseTable for vehicle %d",
                                               "Sending Velocity CollisionPulseTable for vehicle %d",
                                               "Sending Acceleration CollisionPulseTable for vehicle %d",
                                               "Sending Impulse CollisionPulseTable for vehicle %d"};
        log(kindLogs[kind]);
        std::vector<char> rows = records.pulse.tableImage(kind);
        // The message type is the position type plus the kind, so kind 2 is sent as
        // CALCVEH_COLPULSE_POS + 2. The four types have to stay consecutive and in the order of
        // the kinds.
        if (!sender.send(int32_t(MessageType::CALCVEH_COLPULSE_POS) + kind, rows.data(), int32_t(rows.size())))
            return false;
    }
    if (records.driver.lights.count() > 0) {
        std::vector<char> rows = records.driver.lightEntriesImage();
        if (!sender.send(MessageType::CALCVEH_LIGHTS, rows.data(), int32_t(rows.size())))
            return false;
    }
    for (int table = 0; table < 9; ++table) {
        std::vector<char> rows = records.driver.tableImage(table);
        // An empty driver table is left out; no message of length 0 is sent for it.
        if (rows.empty())
            continue;
        // The nine table types must likewise be consecutive, starting from the throttle table, in
        // the order tableImage counts them.
        if (!sender.send(int32_t(MessageType::CALCVEH_DYN_THROTTLE_WOT_TABLE) + table, rows.data(),
                         int32_t(rows.size())))
            return false;
    }
    return true;
}

// ---- messages from the method -------------------------------------------------------------

void CaVeDataNode::receiveOutputTrackSetup(const CaVeOutputTrackSetup& setup)
{
    // Copied field by field because the damage, contact and light flags arrive in messages of
    // their own. Assigning the whole set-up would overwrite those lists with the empty ones of the
    // parsed set-up.
    outputSetup.damageCount = setup.damageCount;
    outputSetup.damageWord = setup.damageWord;
    outputSetup.damageAbsent = setup.damageAbsent;
    outputSetup.contactCount = setup.contactCount;
    outputSetup.lightCount = setup.lightCount;
    outputSetup.lightWord = setup.lightWord;
    std::memcpy(outputSetup.kinematic, setup.kinematic, sizeof setup.kinematic);
    std::memcpy(outputSetup.kinetic, setup.kinetic, sizeof setup.kinetic);
    std::memcpy(outputSetup.accelerometer, setup.accelerometer, sizeof setup.accelerometer);
    std::memcpy(outputSetup.tires, setup.tires, sizeof setup.tires);
    std::memcpy(outputSetup.wheels, setup.wheels, sizeof setup.wheels);
    std::memcpy(outputSetup.connections, setup.connections, sizeof setup.connections);
    std::memcpy(outputSetup.drivetrain, setup.drivetrain, sizeof setup.drivetrain);
    std::memcpy(outputSetup.driver, setup.driver, sizeof setup.driver);
    std::memcpy(outputSetup.belts, setup.belts, sizeof setup.belts);
    std::memcpy(outputSetup.airbags, setup.airbags, sizeof setup.airbags);
}

void CaVeDataNode::receiveReconResultsSetup(const CaVeReconResultsSetup& setup)
{
    // The data is written before the flag is raised, so a thread that sees the flag also sees the
    // complete set-up. The window is left to applyReceived.
    reconSetup = setup;
    reconSetupReceived_.store(true);
}

bool CaVeDataNode::applyReceived()
{
    bool changed = CaDataNode::applyReceived();
    // Reading and clearing the flag is one atomic step, so a set-up that arrives just afterwards
    // raises it again for the next call.
    if (reconSetupReceived_.exchange(false)) {
        // Without an open window nothing is lost, since openKeyResultsWindow passes the stored
        // flags to a new one.
        if (keyResultsWindow())
            keyResultsWindow()->setReconResultsSetup(reconSetup.flags);
        changed = true;
    }
    return changed;
}

// ---- the list -----------------------------------------------------------------------------

CaVeDataManager::CaVeDataManager(CalcNode* event) : CaDataManager(event)
{
    setIdBase(kKindBaseVE);
}

CaVeDataManager::~CaVeDataManager()
{
    removeAllNodes();
}

// The casts in this list from the base node type rely on every node made here being a
// CaVeDataNode.
std::unique_ptr<CaDataNode> CaVeDataManager::createNode()
{
    return std::make_unique<CaVeDataNode>();
}

void CaVeDataManager::copyFrom(const CaVeDataManager& other)
{
    for (int32_t i = 0; i < other.count(); ++i) {
        auto node = std::make_unique<CaVeDataNode>();
        // The list is set before the copy because copyData asks for the node's event to find the
        // case's vehicles.
        node->setManager(this);
        node->copyData(*other.vehicleAt(i));
        // Read while node still owns the object; it is moved away in the next call.
        const int32_t objectId = node->id();
        add(std::move(node), objectId);
    }
}

void CaVeDataManager::FineTuneKeyResults(int32_t eventId, bool rebuild)
{
    for (int32_t i = 0; i < count(); ++i)
        vehicleAt(i)->FineTuneKeyResults(eventId, rebuild);
}

void CaVeDataManager::addKinematicKeyResults(CalcNode* event)
{
    for (int32_t i = 0; i < count(); ++i)
        vehicleAt(i)->addKinematicKeyResults(event);
}

bool CaVeDataManager::isCaseVehicleId(int32_t id) const
{
    VehicleManager* vehicles = event() ? event()->caseVehicles() : nullptr;
    return vehicles && vehicles->ownsId(id);
}

namespace {

void dropped(int32_t type, int32_t objectId, const std::string& why)
{
    logDebugLine(formatText("Message %d for object %d dropped: %s", type, objectId, why));
}

}  // namespace

bool CaVeDataManager::onOutputTrackSetup(const char* payload, int32_t length)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaVeDataNode* node = findVehicle(objectId);
    if (!node)
        return false;
    // Parsed into a fresh set-up, so a refused message leaves the node as it was.
    CaVeOutputTrackSetup setup;
    std::string why;
    const int32_t maxContacts = event() ? event()->interactions.count() : 0;
    if (!parseVehicleSetup(payload, length, maxContacts, setup, why)) {
        dropped(3, objectId, why);
        return false;
    }
    node->receiveOutputTrackSetup(setup);
    return true;
}

namespace {

// Shared by the mesh, contact and light messages. The member pointers pick the count that the
// flags are checked against and the list they replace. The counts come from the set-up message, so
// it must be accepted first.
bool receiveFlags(CaVeDataManager& list, int32_t type, const char* payload, int32_t length, int per,
                  int32_t CaVeOutputTrackSetup::*count, std::vector<int32_t> CaVeOutputTrackSetup::*flags)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaVeDataNode* node = list.findVehicle(objectId);
    if (!node)
        return false;
    std::string why;
    std::vector<int32_t> received;
    if (!parseSetupFlags(payload, length, node->outputSetup.*count, per, received, why)) {
        dropped(type, objectId, why);
        return false;
    }
    // Reached only after a successful parse; until then the former flags stay in force.
    node->outputSetup.*flags = std::move(received);
    return true;
}

}  // namespace

bool CaVeDataManager::onMeshSetup(const char* payload, int32_t length)
{
    return receiveFlags(*this, 4, payload, length, ve_out::kDamagePer, &CaVeOutputTrackSetup::damageCount,
                        &CaVeOutputTrackSetup::damage);
}

bool CaVeDataManager::onContactsSetup(const char* payload, int32_t length)
{
    return receiveFlags(*this, 5, payload, length, ve_out::kContactPer, &CaVeOutputTrackSetup::contactCount,
                        &CaVeOutputTrackSetup::contacts);
}

bool CaVeDataManager::onLightsSetup(const char* payload, int32_t length)
{
    return receiveFlags(*this, 7, payload, length, ve_out::kLightPer, &CaVeOutputTrackSetup::lightCount,
                        &CaVeOutputTrackSetup::lights);
}

bool CaVeDataManager::onReconResultsSetup(const char* payload, int32_t length)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaVeDataNode* node = findVehicle(objectId);
    if (!node)
        return false;
    CaVeReconResultsSetup setup;
    std::string why;
    if (!parseReconSetup(payload, length, setup, why)) {
        dropped(6, objectId, why);
        return false;
    }
    node->receiveReconResultsSetup(setup);
    return true;
}

bool CaVeDataManager::onOutputTrackStep(const char* payload, int32_t length)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaVeDataNode* node = findVehicle(objectId);
    if (!node)
        return false;
    // The rules tell the parser which optional parts the step carries. They follow from the
    // event's header, and without an event the defaults apply.
    VehicleStepWireRules rules;
    if (CalcNode* own = event()) {
        const CALC_HEADER& h = own->header;
        // Damage values need both a simulation and the use of a body mesh, the same pair of header
        // words that addAnimationStep tests before it touches the mesh.
        rules.damageValues = h.word(CALC_HEADER::isSimulation) && h.word(CALC_HEADER::usesBodyMesh);
        rules.contactValues = h.word(CALC_HEADER::acceptsContacts) != 0;
        rules.lightValues = h.word(CALC_HEADER::isSimulation) && h.word(CALC_HEADER::acceptsLights);
        rules.maxContacts = own->interactions.count();
    }
    auto step = std::make_unique<CaVeOutputTrackNode>();
    std::string why;
    if (!parseVehicleStep(payload, length, rules, *step, why)) {
        dropped(88, objectId, why);
        // The reason also goes to the event, not only to the log as for refused set-ups.
        if (CalcNode* own = event())
            own->noteRefusedStep(why);
        return false;
    }
    const float t = step->time;
    {
        // The step is complete before the lock is taken, so the animation loops are held up only
        // for the append.
        std::lock_guard<std::mutex> lock(trackLock());
        node->outputTrack.append(std::move(step));
    }
    // The report's end time follows the track after each accepted step.
    if (CalcNode* own = event())
        own->report.setEndTime(node->outputTrack.endTime());
    (void)t;
    return true;
}
