// CLASS HumanKit
// -->"this"
// -->   "humVisibilitySwitch"
// -->      "humMainSep"
// -->         "humMaterial"
// -->         "humHumanHierarchy"   (HumanHierarchyKit of the root segment; the others below it)
#include "kits/scene/HumanKit.h"

#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanAnimationKeys.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanKitFields.h"
#include "kits/scene/HumanSegmentKit.h"

#include "foundation/MessageBox.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

namespace {

constexpr int kSegmentParent[kHumanSegmentCount] = {-1, 0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};

constexpr float kDegree = 3.14159265358979f / 180.0f;
// Roll, pitch, yaw per segment, in degrees.
constexpr float kStandingPosture[kHumanSegmentCount][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -5, 0}, {0, -5, 0}, {-5, 2, 0}, {5, 0, 0}, {0, 90, 0},
    {5, 2, 0}, {-5, 0, 0}, {0, 90, 0}, {-5, 0, 0}, {0, -5, 0}, {5, 0, 0}, {0, 5, 0}};
constexpr float kSeatedPosture[kHumanSegmentCount][3] = {
    {0, 0, 0}, {0, -5, 0}, {0, -5, 0}, {0, -10, 0}, {0, -5, 0}, {-5, 60, 0}, {0, -90, 0}, {0, 85, 0},
    {5, 60, 0}, {0, -90, 0}, {0, 85, 0}, {-5, 20, 0}, {0, 45, 0}, {5, 20, 0}, {0, 45, 0}};

}  // namespace

SO_KIT_SOURCE(HumanKit);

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
    SO_KIT_ADD_CATALOG_ENTRY(humHumanHierarchy, HumanHierarchyKit, TRUE, humMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    static_cast<SoSwitch*>(getAnyPart("humVisibilitySwitch", TRUE))->whichChild = 0;
}

HumanKit::HumanKit(const HumanKitSource* human) : HumanKit()
{
    human_ = human;
    buildHierarchy();
    getAnyPart("humMaterial", TRUE);
    updateSegments();
}

HumanKit::~HumanKit()
{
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
        segmentKits_[i]->ref();
        segmentKits_[i]->setPart("hhHumanSegment", new HumanSegmentKit(i));
    }
    // Each joint's two translations go to the kit of the segment below that joint.
    for (int slot = 0; slot < kHumanJointTranslationCount; ++slot) {
        SoTranslation* translation = human_ ? human_->humanJointTranslation(slot) : nullptr;
        if (!translation)
            continue;
        for (int joint = 1; joint <= kHumanJointCount; ++joint) {
            if (humanJointTranslationSlot(joint, joint) == slot)
                segmentKits_[joint]->setPart("hhJointToCGTranslation", translation);
            else if (humanJointTranslationSlot(humanJointParentSegment(joint), joint) == slot)
                segmentKits_[joint]->setPart("hhCGToJointTranslation", translation);
        }
    }
    for (int i = 1; i < kHumanSegmentCount; ++i) {
        auto* children = static_cast<SoNodeKitListPart*>(segmentKits_[kSegmentParent[i]]->getPart("hhChildList", TRUE));
        children->addChild(segmentKits_[i]);
    }
    setPart("humHumanHierarchy", segmentKits_[0]);
}

HumanHierarchyKit* HumanKit::getHierarchyKitById(int n) const
{
    return n >= 0 && n < kHumanSegmentCount ? segmentKits_[n] : nullptr;
}

void HumanKit::setTranslation(float x, float y, float z)
{
    if (segmentKits_[0])
        segmentKits_[0]->setTranslation(x, y, z);
}

void HumanKit::setRotation(float roll, float pitch, float yaw)
{
    setSegmentRotation(0, roll, pitch, yaw);
}

void HumanKit::setSegmentRotation(int segment, float roll, float pitch, float yaw)
{
    if (HumanHierarchyKit* kit = getHierarchyKitById(segment))
        kit->setRotation(roll, pitch, yaw);
}

void HumanKit::setSegmentColor(int segment, const SbColor& color)
{
    if (HumanHierarchyKit* kit = getHierarchyKitById(segment))
        kit->setSegmentColor(color);
}

SbColor HumanKit::getSegmentColor(int segment) const
{
    HumanHierarchyKit* kit = getHierarchyKitById(segment);
    return kit ? kit->getSegmentColor() : SbColor(0, 0, 0);
}

void HumanKit::applyJointAngles(bool pedestrian)
{
    const float(*posture)[3] = pedestrian ? kStandingPosture : kSeatedPosture;
    for (int i = 0; i < kHumanSegmentCount; ++i)
        setSegmentRotation(i, posture[i][0] * kDegree, posture[i][1] * kDegree, posture[i][2] * kDegree);
}

void HumanKit::updateSegments()
{
    if (!human_)
        return;
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuSegment* record = human_->humanSegment(s);
        if (!record || !segmentKits_[s])
            continue;
        setSegmentColor(s, SbColor(record->color.x, record->color.y, record->color.z));
        auto* segment = static_cast<HumanSegmentKit*>(segmentKits_[s]->getPart("hhHumanSegment", FALSE));
        if (!segment) {
            showMessage("No SegKit");
            continue;
        }
        auto* contacts = static_cast<ContactEllipsoidsKit*>(segment->getPart("humSegContactEllipsoids", FALSE));
        if (!contacts) {
            showMessage("No contacts");
            continue;
        }
        contacts->setContacts(record->ellipsoids);
    }
}

void HumanKit::connectShowTargets()
{
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("humVisibilitySwitch", TRUE))->whichChild, "showTargets");
}
