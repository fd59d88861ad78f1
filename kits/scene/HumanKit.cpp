// CLASS HumanKit
// -->"this"
// -->   "humVisibilitySwitch"
// -->      "humMainSep"
// -->         "humMaterial"
// -->         "humHumanHierarchy"   (HumanHierarchyKit of the root segment; the others below it)
//
// part                 type                default type        null   public
// humVisibilitySwitch  SoSwitch            SoSwitch            no     no
// humMainSep           SoSeparator         SoSeparator         no     no
// humMaterial          SoMaterial          SoMaterial          no     yes
// humHumanHierarchy    HumanHierarchyKit   HumanHierarchyKit   yes    yes
//
// Segments, parents and the joint translations each segment kit holds:
//   index segment        parent  parent side  own side
//   0     Pelvis         -       -            -
//   1     Abdomen        0       0            3
//   2     Chest          1       4            5
//   3     Neck           2       6            9
//   4     Head           3       10           11
//   5     Rt Upper Leg   0       1            12
//   6     Rt Lower Leg   5       13           14
//   7     Rt Foot        6       15           16
//   8     Lt Upper Leg   0       2            17
//   9     Lt Lower Leg   8       18           19
//   10    Lt Foot        9       20           21
//   11    Rt Upper Arm   2       7            22
//   12    Rt Lower Arm   11      23           24
//   13    Lt Upper Arm   2       8            25
//   14    Lt Lower Arm   13      26           27
#include "kits/scene/HumanKit.h"

#include "calc/records/OutputTracks.h"
#include "foundation/DebugLog.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanSegmentKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <string>

namespace {

// Each parent index is smaller than the child's own, and -1 marks the root, so buildHierarchy
// starts at 1 and never indexes with -1. Entry 7 is 6: the right foot hangs from the right lower
// leg.
constexpr int kSegmentParent[kHumanSegmentCount] = {-1, 0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};

// Degrees to radians as the single-precision value of degrees x pi / 180.
constexpr float rad(double degrees)
{
    // The product is formed in double and narrowed once at the end, so rad(90) is the float
    // nearest to pi / 2.
    return static_cast<float>(degrees * 3.14159265358979323846 / 180.0);
}

// Roll, pitch, yaw per segment.
constexpr float kStandingPosture[kHumanSegmentCount][3] = {
    {0, 0, 0},                {0, 0, 0},          {0, 0, 0},          {0, rad(-5), 0},
    {0, rad(-5), 0},          {rad(-5), rad(2), 0}, {rad(5), 0, 0},    {0, rad(90), 0},
    {rad(5), rad(2), 0},      {rad(-5), 0, 0},    {0, rad(90), 0},    {rad(-5), 0, 0},
    {0, rad(-5), 0},          {rad(5), 0, 0},     {0, rad(5), 0}};
// Each angle is relative to the parent segment, so pitches add up down a limb. Leaving the small
// rolls aside, a leg has 60 degrees at the upper leg, 60 - 90 = -30 at the lower leg and -30 + 85
// = 55 at the foot.
constexpr float kSeatedPosture[kHumanSegmentCount][3] = {
    {0, 0, 0},                {0, rad(-5), 0},      {0, rad(-5), 0},    {0, rad(-10), 0},
    {0, rad(-5), 0},          {rad(-5), rad(60), 0}, {0, rad(-90), 0},  {0, rad(85), 0},
    {rad(5), rad(60), 0},     {0, rad(-90), 0},     {0, rad(85), 0},    {rad(-5), rad(20), 0},
    {0, rad(45), 0},          {rad(5), rad(20), 0}, {0, rad(45), 0}};

// Stride between two joints' records in an output step's joint array. The division must come out
// even, or appendAnimationKey would read from the wrong offsets.
constexpr int kJointRecordSize = hu_out::kJoint / kHumanJointCount;

}  // namespace

SO_KIT_SOURCE(HumanKit);

// Must run once, after SoBaseKit's own class is initialised and before a figure is constructed or
// read from a file.
void HumanKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanKit, SoBaseKit, "BaseKit");
}

HumanKit::HumanKit()
{
    SO_KIT_CONSTRUCTOR(HumanKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(humVisibilitySwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(humMainSep, SoSeparator, FALSE, humVisibilitySwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(humMaterial, SoMaterial, FALSE, humMainSep, "", TRUE);
    // Null by default: a figure has no tree until buildHierarchy, a read or a copy supplies one,
    // so lookups with FALSE can return null.
    SO_KIT_ADD_CATALOG_ENTRY(humHumanHierarchy, HumanHierarchyKit, TRUE, humMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    // A new SoSwitch shows no child, so without this the whole figure would stay hidden.
    static_cast<SoSwitch*>(getAnyPart("humVisibilitySwitch", TRUE))->whichChild = 0;
}

HumanKit::HumanKit(const HumanKitSource* human) : HumanKit()
{
    // Stored first because both buildHierarchy and updateSegments read it. With a null human the
    // tree is still built, but with the kits' own translations and without colours or ellipsoids
    // from records.
    human_ = human;
    buildHierarchy();
    // Owners set its values (the human's own figure is half transparent).
    getAnyPart("humMaterial", TRUE);
    updateSegments();
}

HumanKit::~HumanKit()
{
    releaseSegmentKits();
}

// Drops the references held by the two arrays, apart from those the scene graph holds. Entries are
// nulled through the loop reference, so a second call, such as the destructor's after
// adoptHierarchy, does not release anything twice.
void HumanKit::releaseSegmentKits()
{
    for (TransformIntervalEngine*& engine : engines_)
        if (engine) {
            engine->unref();
            engine = nullptr;
        }
    for (HumanHierarchyKit*& kit : segmentKits_)
        if (kit) {
            kit->unref();
            kit = nullptr;
        }
}

void HumanKit::buildHierarchy()
{
    for (int i = 0; i < kHumanSegmentCount; ++i) {
        segmentKits_[i] = new HumanHierarchyKit;
        // A new node has a reference count of zero. This reference keeps the pointer in
        // segmentKits_ valid even if the kit is taken out of the tree, until releaseSegmentKits
        // gives it back.
        segmentKits_[i]->ref();
        // The index becomes the name of the centre-of-gravity sphere ("_7" for segment 7), which
        // adoptHierarchy later reads back through segmentIndex.
        segmentKits_[i]->setPart("hhHumanSegment", new HumanSegmentKit(i));
    }
    // Each joint's two translations go to the kit of the segment below that joint; the root
    // keeps its own, which carry the figure's position.
    for (int slot = 0; slot < kHumanJointTranslationCount; ++slot) {
        SoTranslation* translation = human_ ? human_->humanJointTranslation(slot) : nullptr;
        // Without a shared node for this slot, the segment kit keeps its own translation part.
        if (!translation)
            continue;
        // Joint n lies above segment n, so the joint number is also the kit index. By the table
        // above, slot 3 is joint 1's own side and becomes the abdomen kit's
        // hhJointToCGTranslation, while slot 0 is its parent side and becomes
        // hhCGToJointTranslation of the same kit.
        for (int joint = 1; joint <= kHumanJointCount; ++joint) {
            if (humanJointTranslationSlot(joint, joint) == slot)
                segmentKits_[joint]->setPart("hhJointToCGTranslation", translation);
            else if (humanJointTranslationSlot(humanJointParentSegment(joint), joint) == slot)
                segmentKits_[joint]->setPart("hhCGToJointTranslation", translation);
        }
    }
    for (int i = 1; i < kHumanSegmentCount; ++i) {
        // TRUE creates the child list on first use. The pelvis ends up with children 1, 5 and 8,
        // in that order.
        auto* children = static_cast<SoNodeKitListPart*>(segmentKits_[kSegmentParent[i]]->getPart("hhChildList", TRUE));
        children->addChild(segmentKits_[i]);
    }
    setPart("humHumanHierarchy", segmentKits_[0]);
}

// Rebuilds segmentKits_ from the tree now in place. The old engines are released as well, since
// they came from the previous kits; engineOf fetches new ones on demand.
void HumanKit::adoptHierarchy()
{
    releaseSegmentKits();
    SoNode* root = getAnyPart("humHumanHierarchy", FALSE);
    for (SoNode* node : nodesOfType(root, HumanHierarchyKit::getClassTypeId())) {
        auto* level = static_cast<HumanHierarchyKit*>(node);
        SoNode* segment = level->getPart("hhHumanSegment", FALSE);
        const int index = segment ? static_cast<HumanSegmentKit*>(segment)->segmentIndex() : -1;
        // An unusable name gives -1 and the level is skipped. If two levels carry the same index,
        // the first one met in the walk is kept. Indices not found stay null, so users of the
        // array must check for that.
        if (index < 0 || segmentKits_[index])
            continue;
        segmentKits_[index] = level;
        level->ref();
    }
}

void HumanKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    // The base class has to copy the parts first, because adoptHierarchy searches the copied tree.
    // human_ is not a field, so it is carried over by hand.
    SoBaseKit::copyContents(from, copyConnections);
    human_ = static_cast<const HumanKit*>(from)->human_;
    adoptHierarchy();
}

SbBool HumanKit::readInstance(SoInput* in, unsigned short flags)
{
    const SbBool ok = SoBaseKit::readInstance(in, flags);
    // Runs even after a failed read, so the array matches whatever tree there is; the caller still
    // gets the read's own result.
    adoptHierarchy();
    return ok;
}

SoNode* HumanKit::copy(SbBool) const
{
    return nullptr;
}

HumanHierarchyKit* HumanKit::getHierarchyKitById(int n) const
{
    return n >= 0 && n < kHumanSegmentCount ? segmentKits_[n] : nullptr;
}

int HumanKit::segmentIndexOfKit(const SoNode* node) const
{
    // The null test keeps a null node from matching an empty entry. Since 0 is also the pelvis,
    // the result alone does not tell a match on the root from no match.
    for (int i = 0; i < kHumanSegmentCount; ++i)
        if (node && segmentKits_[i] == node)
            return i;
    return 0;
}

void HumanKit::setTranslation(float x, float y, float z)
{
    // Goes through the part rather than segmentKits_[0]; a figure without a tree ignores the call.
    if (auto* root = static_cast<HumanHierarchyKit*>(getAnyPart("humHumanHierarchy", FALSE)))
        root->setTranslation(x, y, z);
}

void HumanKit::setRotation(float roll, float pitch, float yaw)
{
    if (auto* root = static_cast<HumanHierarchyKit*>(getAnyPart("humHumanHierarchy", FALSE)))
        root->setRotation(roll, pitch, yaw);
}

void HumanKit::setSegmentRotation(int segment, float roll, float pitch, float yaw)
{
    if (HumanHierarchyKit* kit = getHierarchyKitById(segment))
        kit->setRotation(roll, pitch, yaw);
}

void HumanKit::setSegmentColor(int segment, const SbColor& color)
{
    HumanHierarchyKit* kit = getHierarchyKitById(segment);
    // A level without its segment geometry has nothing to colour.
    if (kit && kit->getPart("hhHumanSegment", FALSE))
        kit->setSegmentColor(color);
}

SbColor HumanKit::getSegmentColor(int segment) const
{
    HumanHierarchyKit* kit = getHierarchyKitById(segment);
    // Black stands for a bad index, a missing level or a level without geometry.
    return kit && kit->getPart("hhHumanSegment", FALSE) ? kit->getSegmentColor() : SbColor(0, 0, 0);
}

// The result points at three floats in a static table, so it stays valid and must not be freed.
const float* HumanKit::postureAngles(bool pedestrian, int segment)
{
    if (segment < 0 || segment >= kHumanSegmentCount)
        return nullptr;
    return pedestrian ? kStandingPosture[segment] : kSeatedPosture[segment];
}

void HumanKit::applyJointAngles(bool pedestrian)
{
    for (int i = 0; i < kHumanSegmentCount; ++i) {
        const float* a = postureAngles(pedestrian, i);
        setSegmentRotation(i, a[0], a[1], a[2]);
    }
}

void HumanKit::reportOnce(int which, const char* text)
{
    // Raised inside an update (and while a case loads): no box, one line per figure and fault.
    if (reported_ & (1u << which))
        return;
    reported_ |= 1u << which;
    logDebugLine(text);
    kitHost().diagnostic(std::string(text) + "\n");
}

// Pulls the records into the kits and can be repeated after they change. A segment with a missing
// record, kit or part is skipped, and the others are still updated.
void HumanKit::updateSegments()
{
    if (!human_)
        return;
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuSegment* record = human_->humanSegment(s);
        if (!record || !segmentKits_[s])
            continue;
        setSegmentColor(s, SbColor(record->color.x, record->color.y, record->color.z));
        SoNode* part = segmentKits_[s]->getPart("hhHumanSegment", FALSE);
        if (!part) {
            reportOnce(0, "No SegKit");
            continue;
        }
        auto* segment = static_cast<HumanSegmentKit*>(part);
        const HuContactEllipsoid& body = record->ellipsoids.ellipsoid[0];
        // The first ellipsoid doubles as the generic body shape. If all three semi-axes are zero,
        // the shape already there is kept; one non-zero axis is enough to replace it.
        if (body.semiAxes.x != 0 || body.semiAxes.y != 0 || body.semiAxes.z != 0)
            segment->setGenericEllipsoid(SbVec3f(body.coordinates.x, body.coordinates.y, body.coordinates.z),
                                         SbVec3f(body.semiAxes.x, body.semiAxes.y, body.semiAxes.z),
                                         SbVec3f(body.principalAxes.x, body.principalAxes.y, body.principalAxes.z));
        auto* contacts = static_cast<ContactEllipsoidsKit*>(segment->getPart("humSegContactEllipsoids", FALSE));
        if (!contacts) {
            reportOnce(1, "No contacts");
            continue;
        }
        contacts->setContacts(record->ellipsoids);
    }
}

void HumanKit::connectShowTargets()
{
    // Hands the switch to the global field in place of the fixed 0 from the constructor.
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("humVisibilitySwitch", TRUE))->whichChild, "showTargets");
}

// ---- Playback -------------------------------------------------------------------------------

TransformIntervalEngine* HumanKit::engineOf(int segment)
{
    // Makes the engine on first use and returns the same one afterwards, or null while the kit is
    // missing. The index is not checked here, so callers must pass 0 to 14.
    if (!engines_[segment] && segmentKits_[segment]) {
        engines_[segment] = segmentKits_[segment]->animationEngine();
        engines_[segment]->ref();
    }
    return engines_[segment];
}

TransformIntervalEngine* HumanKit::animationEngine(int segment) const
{
    return segment >= 0 && segment < kHumanSegmentCount ? engines_[segment] : nullptr;
}

void HumanKit::connectTime()
{
    // The test matters because connectAnimation with null would cut an existing time connection.
    if (SoSFFloat* time = globalFloatField("time"))
        connectAnimation(time);
}

void HumanKit::connectAnimation(SoSFFloat* time)
{
    for (int i = 0; i < kHumanSegmentCount; ++i) {
        TransformIntervalEngine* engine = engineOf(i);
        if (!engine)
            continue;
        // The old source is dropped even when time is null, so passing null detaches the figure
        // from its clock while the engines stay connected to the rotations.
        if (engine->inputValue.isConnected())
            engine->inputValue.disconnect();
        if (time)
            engine->inputValue.connectFrom(time);
        engine->enableNotify(TRUE);
        segmentKits_[i]->connectToEngine(engine);
    }
}

void HumanKit::appendAnimationKey(float time, const CaHuOutputTrackNode& step)
{
    // The root: position x, y, z, then roll, pitch, yaw.
    if (TransformIntervalEngine* root = engineOf(0)) {
        const float* r = step.kinematic;
        // The step stores position before angles, whereas the engine takes the angles first:
        // r[3..5] are roll, pitch and yaw, r[0..2] the position.
        root->appendTransformValue(r[3], r[4], r[5], SbVec3f(r[0], r[1], r[2]));
        root->keyTimes.push_back(time);
    }
    // Joint n's record (21 values, the n-th) begins with its roll, pitch and yaw; it turns
    // segment n.
    for (int n = 1; n <= kHumanJointCount; ++n) {
        TransformIntervalEngine* engine = engineOf(n);
        if (!engine)
            continue;
        // Joint 3, for example, starts at 2 x 21 = 42, so its angles are step.joint[42] to [44].
        const float* j = step.joint + (n - 1) * kJointRecordSize;
        engine->appendTransformValue(j[0], j[1], j[2], SbVec3f(0, 0, 0));
        engine->appendBoundaryValue(time);
    }
}

void HumanKit::setAnimationTimeRange(float start, float minimum, float maximum)
{
    // Reaches only engines that already exist; one made later does not receive this range.
    for (TransformIntervalEngine* engine : engines_)
        if (engine)
            engine->setTimeRange(start, minimum, maximum);
}

void HumanKit::clearAnimation()
{
    for (TransformIntervalEngine* engine : engines_)
        if (engine)
            engine->clearValues();
}

// ---- Positioning by hand ----------------------------------------------------------------------

void HumanKit::addSegmentDraggers(int segment, void (*finish)(void* data, SoDragger* dragger))
{
    // With no selection record, deselecting does not remove these draggers; removeSegmentDraggers
    // has to be called.
    if (HumanHierarchyKit* kit = getHierarchyKitById(segment))
        kit->addDraggers(nullptr, finish);
}

void HumanKit::removeSegmentDraggers(int segment)
{
    if (HumanHierarchyKit* kit = getHierarchyKitById(segment))
        kit->removeDraggers();
}
