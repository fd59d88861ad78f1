// CLASS BeltKit
// -->"this"
// -->   "bkSwitch"               (-3 shown, -1 hidden)
// -->      "bkMainSep"
// -->         "bkMaterial"
// -->         "bkRightBeltSep"
// -->            "bkRightCoords"    R0 = M(P1), R1 = M(P1 + w), R2 = A1 + w, R3 = A1
// -->            "bkRightFaceSet"
// -->         "bkLeftBeltSep"
// -->            "bkLeftCoords"     L0 = A2, L1 = A2 + w, L2 = M(P2 + w), L3 = M(P2)
// -->            "bkLeftFaceSet"
// M takes a point of the attach segment's frame to the vehicle frame; w = (0, 0, 2).
#include "kits/vehicle/BeltKit.h"

#include "calc/records/VehicleCalcRecords.h"
#include "foundation/DebugLog.h"
#include "kits/vehicle/KeyedEngines.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/OccupantFigures.h"
#include "model/records/VeContact.h"

#include <Inventor/SbRotation.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <initializer_list>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <string>

namespace {
// Draws one seat belt as two flat quads, each running from a point on the occupant's body to a
// vehicle anchor. setBelt comes first: it finds the occupant, stores the four end points and lays
// the strips, and the rest builds on that state. While an event is edited, attachSensors watches
// the human kit and followPose recomputes the body ends through poseChain. For playback, appendKey
// puts the same ends, computed from output values, into a belt engine, and connectToTime lets that
// engine drive the same coordinate nodes. The width offset is added to a point before it is
// transformed, so a strip's body edge turns with the body.
const SbVec3f kOffset(0, 0, BeltKit::kWidth);
// Used for attaching sensors, where the order has no effect; poseChain names the rotations itself
// because there the order matters.
const char* const kRotationParts[3] = {"hhYawRotation", "hhPitchRotation", "hhRollRotation"};

SbVec3f translationOf(SoBaseKit* level, const char* part)
{
    return anyPartOf<SoTranslation>(level, part)->translation.getValue();
}

SbRotation rotationOf(SoBaseKit* level, const char* part)
{
    return anyPartOf<SoRotation>(level, part)->rotation.getValue();
}

// Returns the result by value, so a caller can write q = rotated(r, q) and chain rotations.
SbVec3f rotated(const SbRotation& r, const SbVec3f& p)
{
    SbVec3f out;
    r.multVec(p, out);
    return out;
}
}  // namespace

SO_KIT_SOURCE(BeltKit);

void BeltKit::initClass()
{
    SO_KIT_INIT_CLASS(BeltKit, SoBaseKit, "BaseKit");
}

BeltKit::BeltKit() : BeltKit(false) {}

// The kind decides beltIndex, and with it which belt entry of an output step appendKey reads.
BeltKit::BeltKit(bool isTorso) : torso_(isTorso)
{
    SO_KIT_CONSTRUCTOR(BeltKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // An empty sibling name appends a part after its siblings, so in both strips the coordinates
    // must be declared before the face set that uses them. The separate separators keep one
    // strip's coordinates from reaching the other.
    SO_KIT_ADD_CATALOG_ENTRY(bkSwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bkMainSep, SoSeparator, FALSE, bkSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bkMaterial, SoMaterial, FALSE, bkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(bkRightBeltSep, SoSeparator, FALSE, bkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bkRightCoords, SoCoordinate3, FALSE, bkRightBeltSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(bkRightFaceSet, SoFaceSet, FALSE, bkRightBeltSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(bkLeftBeltSep, SoSeparator, FALSE, bkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bkLeftCoords, SoCoordinate3, FALSE, bkLeftBeltSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(bkLeftFaceSet, SoFaceSet, FALSE, bkLeftBeltSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    setVisible(true);
    auto* material = static_cast<SoMaterial*>(getAnyPart("bkMaterial", TRUE));
    material->diffuseColor.setValue(0, 1, 0);
    material->emissiveColor.setValue(0, 1, 0);
}

// The sensors go first, because their callback holds a bare pointer to this kit.
BeltKit::~BeltKit()
{
    delete rootSensor_;
    for (auto& sensors : rotationSensors_)
        for (SoFieldSensor*& sensor : sensors)
            delete sensor;
    releaseLevels();
    if (engine_)
        engine_->unref();
}

// These members are not fields, so the base class does not copy them. The event and occupant ids,
// the held level nodes, the sensors and the engine stay behind: a new copy has its points but
// needs setBelt before it can find an occupant.
void BeltKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    const auto* other = static_cast<const BeltKit*>(from);
    torso_ = other->torso_;
    seat_ = other->seat_;
    attachSegment_ = other->attachSegment_;
    p1_ = other->p1_;
    p2_ = other->p2_;
    a1_ = other->a1_;
    a2_ = other->a2_;
}

SbBool BeltKit::readInstance(SoInput* in, unsigned short flags)
{
    // A switch at its default (none shown) is not written: the file's kit starts from there,
    // not from what the constructor shows.
    for (const char* part : {"bkSwitch"})
        static_cast<SoSwitch*>(getAnyPart(part, TRUE))->whichChild = SO_SWITCH_NONE;
    return SoBaseKit::readInstance(in, flags);
}

// Nulls the pointers as well as dropping the references, since appendKey tests them to see whether
// a level is known.
void BeltKit::releaseLevels()
{
    for (int k = 0; k < kLevels; ++k) {
        if (cgToJoint_[k])
            cgToJoint_[k]->unref();
        if (jointToCG_[k])
            jointToCG_[k]->unref();
        cgToJoint_[k] = jointToCG_[k] = nullptr;
    }
}

// Hiding also stops the pose following. Showing does not start it again; that takes a call of
// attachSensors.
void BeltKit::setVisible(bool visible)
{
    static_cast<SoSwitch*>(getAnyPart("bkSwitch", TRUE))->whichChild = visible ? SO_SWITCH_ALL : SO_SWITCH_NONE;
    if (!visible)
        detachSensors();
}

// Looks the kit up again at each call instead of keeping a pointer, so a replaced human kit is
// picked up. Null until setBelt has found an occupant.
SoNode* BeltKit::occupantKit() const
{
    if (eventId_ < 0 || occupantId_ < 0)
        return nullptr;
    return kitHost().eventHumanKit(eventId_, occupantId_, 0);
}

SoBaseKit* BeltKit::level(SoNode* human, int segment)
{
    const OccupantFigures* figures = occupantFigures();
    return figures && human ? figures->segmentLevel(human, segment) : nullptr;
}

bool BeltKit::setBelt(int seat, const BeltSegment& occupantRecord, const VeBeltPart& vehiclePart, int32_t eventId)
{
    seat_ = seat;
    attachSegment_ = occupantRecord.attachedTo;
    p1_.setValue(occupantRecord.rightPoint);
    p2_.setValue(occupantRecord.leftPoint);
    a1_.setValue(vehiclePart.anchors[0].point);
    a2_.setValue(vehiclePart.anchors[1].point);
    eventId_ = eventId;
    // Cleared before the search, so that after a failed one occupantKit gives null and not the
    // previous occupant.
    occupantId_ = -1;

    const KitHost& host = kitHost();
    const int count = host.eventObjectCount(eventId);
    // The last human of the event in the seat is its occupant.
    for (int i = 0; i < count; ++i) {
        const int32_t id = host.eventObjectId(eventId, i);
        if (host.objectType(id) == 0 && host.humanLocation(id) == seat)
            occupantId_ = id;
    }
    if (occupantId_ < 0)
        return false;
    if (attachSegment_ < 0 || attachSegment_ >= kLevels) {
        // The body chain has five levels: a deeper segment leaves the belt unattached.
        logDebugLine("BeltKit: attach segment " + std::to_string(attachSegment_) + " of seat " +
                     std::to_string(seat) + " is outside the body chain; belt left unattached");
        attachSegment_ = -1;
        return true;
    }
    SoNode* human = occupantKit();
    if (!human)
        return true;
    releaseLevels();
    // All five levels are required here, even when the belt hangs from a shallower segment. At the
    // first one missing, the strips are not laid again, and the null entries make appendKey drop
    // keys that need them.
    for (int k = 0; k < kLevels; ++k) {
        SoBaseKit* segment = level(human, k);
        if (!segment)
            return true;
        cgToJoint_[k] = anyPartOf<SoTranslation>(segment, "hhCGToJointTranslation");
        jointToCG_[k] = anyPartOf<SoTranslation>(segment, "hhJointToCGTranslation");
        // The references keep these nodes alive for appendKey, which reads the joint offsets long
        // after this call.
        cgToJoint_[k]->ref();
        jointToCG_[k]->ref();
    }
    layStaticGeometry();
    return true;
}

// The corners run around the quad, so its edges do not cross. With a1 = (10, 20, 30), right
// corners 2 and 3 become (10, 20, 32) and (10, 20, 30). The body corners stay at the origin until
// followPose or the engine supplies them.
void BeltKit::layStaticGeometry()
{
    const SbVec3f zero(0, 0, 0);
    const SbVec3f right[4] = {zero, zero, a1_ + kOffset, a1_};
    const SbVec3f left[4] = {a2_, a2_ + kOffset, zero, zero};
    static_cast<SoCoordinate3*>(getAnyPart("bkRightCoords", TRUE))->point.setValues(0, 4, right);
    static_cast<SoCoordinate3*>(getAnyPart("bkLeftCoords", TRUE))->point.setValues(0, 4, left);
    static_cast<SoFaceSet*>(getAnyPart("bkRightFaceSet", TRUE))->numVertices.set1Value(0, 4);
    static_cast<SoFaceSet*>(getAnyPart("bkLeftFaceSet", TRUE))->numVertices.set1Value(0, 4);
}

// Walks from the attach segment up to the root; for segment 2 the levels are 2, 1, 0. At each
// level the point moves from the segment's centre to its joint, turns by roll, pitch and yaw in
// that order, then moves into the parent's frame. Rotations do not commute, so this order must
// stay in step with the one in appendKey. The output is written only on success.
bool BeltKit::poseChain(SoNode* human, const SbVec3f& p, SbVec3f& out) const
{
    SbVec3f q = p;
    for (int k = attachSegment_; k >= 0; --k) {
        SoBaseKit* segment = level(human, k);
        if (!segment)
            return false;
        q += translationOf(segment, "hhJointToCGTranslation");
        q = rotated(rotationOf(segment, "hhRollRotation"), q);
        q = rotated(rotationOf(segment, "hhPitchRotation"), q);
        q = rotated(rotationOf(segment, "hhYawRotation"), q);
        q += translationOf(segment, "hhCGToJointTranslation");
    }
    out = q;
    return true;
}

void BeltKit::followPose()
{
    if (attachSegment_ < 0)
        return;
    SoNode* human = occupantKit();
    if (!human)
        return;
    SbVec3f r0, r1, l2, l3;
    // All four ends are computed before any is written, so a missing level leaves both strips as
    // they were, not half moved.
    if (!poseChain(human, p1_, r0) || !poseChain(human, p1_ + kOffset, r1) || !poseChain(human, p2_ + kOffset, l2) ||
        !poseChain(human, p2_, l3))
        return;
    auto* right = static_cast<SoCoordinate3*>(getAnyPart("bkRightCoords", TRUE));
    auto* left = static_cast<SoCoordinate3*>(getAnyPart("bkLeftCoords", TRUE));
    // Only the body corners are written: 0 and 1 on the right, 2 and 3 on the left. The anchor
    // corners keep what layStaticGeometry put there.
    right->point.set1Value(0, r0);
    right->point.set1Value(1, r1);
    left->point.set1Value(2, l2);
    left->point.set1Value(3, l3);
}

void BeltKit::poseSensorCB(void* data, SoSensor*)
{
    static_cast<BeltKit*>(data)->followPose();
}

// Watches the root translation and the three rotations of each level down to the attach segment;
// for segment 2 that is one sensor plus nine. Calling it again is cheap: existing sensors are
// reused, and one is moved only when its field has changed.
void BeltKit::attachSensors()
{
    if (attachSegment_ < 0)
        return;
    if (!rootSensor_)
        rootSensor_ = new SoFieldSensor(poseSensorCB, this);
    for (int k = 0; k <= attachSegment_; ++k)
        for (SoFieldSensor*& sensor : rotationSensors_[k])
            if (!sensor)
                sensor = new SoFieldSensor(poseSensorCB, this);
    SoNode* human = occupantKit();
    if (!human)
        return;
    for (int k = 0; k <= attachSegment_; ++k) {
        SoBaseKit* segment = level(human, k);
        if (!segment)
            break;
        if (k == 0) {
            SoField* root = &anyPartOf<SoTranslation>(segment, "hhCGToJointTranslation")->translation;
            if (rootSensor_->getAttachedField() != root) {
                rootSensor_->detach();
                rootSensor_->attach(root);
            }
        }
        for (int r = 0; r < 3; ++r) {
            SoField* rotation = &anyPartOf<SoRotation>(segment, kRotationParts[r])->rotation;
            SoFieldSensor* sensor = rotationSensors_[k][r];
            if (sensor->getAttachedField() != rotation) {
                sensor->detach();
                sensor->attach(rotation);
            }
        }
    }
    // The ends are computed at the next pass of the sensor queue even when nothing changes (a
    // field sensor can only run while it watches a field).
    if (rootSensor_->getAttachedField())
        rootSensor_->schedule();
}

// Goes over all levels, not just those up to the present attach segment, because an earlier
// binding may have reached deeper.
void BeltKit::detachSensors()
{
    if (rootSensor_) {
        rootSensor_->detach();
        rootSensor_->unschedule();
    }
    for (auto& sensors : rotationSensors_)
        for (SoFieldSensor* sensor : sensors)
            if (sensor)
                sensor->detach();
}

bool BeltKit::followsPose() const
{
    if (rootSensor_ && (rootSensor_->getAttachedField() || rootSensor_->isScheduled()))
        return true;
    for (const auto& sensors : rotationSensors_)
        for (SoFieldSensor* sensor : sensors)
            if (sensor && sensor->getAttachedField())
                return true;
    return false;
}

BeltEngine* BeltKit::makeEngine()
{
    if (!engine_) {
        engine_ = new BeltEngine;
        engine_->ref();
    }
    return engine_;
}

// Computes the body ends for one output step without touching the human kit's pose: angles come
// from the step, joint offsets from the nodes setBelt held. A step that fails a check adds neither
// points nor a time, so the two stay paired.
void BeltKit::appendKey(const BeltKeyStep& step)
{
    BeltEngine* e = makeEngine();
    const int n = attachSegment_;
    // Seat 1's lap belt has entry 2 x 1 + 1 = 3: its values start at 36, its ends are at 36-38 and
    // 42-44, and the step must hold at least 48 belt values.
    const int entry = 2 * seat_ + beltIndex();
    if (n < 0 || seat_ < 0 || step.kinematicCount < 6 || step.jointCount < 21 * n ||
        step.beltCount < 12 * (entry + 1) || !step.kinematic || (n > 0 && !step.joints) || !step.belts)
        return;
    for (int k = 1; k <= n; ++k)
        if (!cgToJoint_[k] || !jointToCG_[k])
            return;
    const float* K = step.kinematic;
    auto chain = [&](SbVec3f p) {
        for (int k = n; k >= 1; --k) {
            // Joint records start at segment 1, hence k - 1: segment 2 reads from value 21,
            // segment 1 from value 0.
            const float* J = step.joints + 21 * (k - 1);
            p += jointToCG_[k]->translation.getValue();
            p = rotated(SbRotation(SbVec3f(1, 0, 0), J[0]), p);
            p = rotated(SbRotation(SbVec3f(0, 1, 0), J[1]), p);
            p = rotated(SbRotation(SbVec3f(0, 0, 1), J[2]), p);
            p += cgToJoint_[k]->translation.getValue();
        }
        // The root has no joint record; its angles and position come from the kinematic values,
        // which is why the check above starts at level 1.
        p = rotated(SbRotation(SbVec3f(1, 0, 0), K[3]), p);
        p = rotated(SbRotation(SbVec3f(0, 1, 0), K[4]), p);
        p = rotated(SbRotation(SbVec3f(0, 0, 1), K[5]), p);
        return p + SbVec3f(K[0], K[1], K[2]);
    };
    const float* B = step.belts + 12 * entry;
    const SbVec3f e1(B[0], B[1], B[2]);
    const SbVec3f e2(B[6], B[7], B[8]);
    e->appendKeyPoints(chain(e1), chain(e1 + kOffset), chain(e2), chain(e2 + kOffset));
    appendKeyTime(e, step.time);
}

// Hands the coordinates over to the engine. The sensors still write the same points, so the caller
// detaches them afterwards. Within this kit the anchors reach the engine only here, so new ones
// from setBelt need another call. A null field leaves the engine's input unconnected.
void BeltKit::connectToTime(SoField* timeField)
{
    BeltEngine* e = makeEngine();
    e->setAnchorPoints(a1_, a1_ + kOffset, a2_, a2_ + kOffset);
    auto* right = static_cast<SoCoordinate3*>(getAnyPart("bkRightCoords", TRUE));
    auto* left = static_cast<SoCoordinate3*>(getAnyPart("bkLeftCoords", TRUE));
    right->point.disconnect();
    right->point.connectFrom(&e->rightResult);
    left->point.disconnect();
    left->point.connectFrom(&e->leftResult);
    e->inputValue.disconnect();
    if (timeField)
        e->inputValue.connectFrom(timeField);
}

void BeltKit::setTimeRange(float start, float minimum, float maximum)
{
    makeEngine()->setTimeRange(start, minimum, maximum);
}

// Does not make an engine just to empty it; the connections of an existing one stay.
void BeltKit::clearKeys()
{
    if (engine_)
        engine_->clearValues();
}
