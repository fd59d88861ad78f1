// CLASS HumanHierarchyKit
// -->"this"
// -->   "hhMainSep"
// -->      "hhCGToJointTranslation"   parent-side translation (parent's CG to the joint)
// -->      "hhYawRotation"
// -->      "hhPitchRotation"
// -->      "hhRollRotation"
// -->      "hhJoint"                  (HumanJointKit)
// -->      "hhJointToCGTranslation"   own-side translation (joint to own CG)
// -->      "hhHumanSegment"           (HumanSegmentKit)
// -->      "hhChildList"              the kits of the segments hanging from this one
#include "kits/scene/HumanHierarchyKit.h"

#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanSegmentKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

SO_KIT_SOURCE(HumanHierarchyKit);

void HumanHierarchyKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanHierarchyKit, SoBaseKit, "BaseKit");
}

HumanHierarchyKit::HumanHierarchyKit()
{
    SO_KIT_CONSTRUCTOR(HumanHierarchyKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(hhMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(hhCGToJointTranslation, SoTranslation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhYawRotation, SoRotation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhPitchRotation, SoRotation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhRollRotation, SoRotation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhJoint, HumanJointKit, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhJointToCGTranslation, SoTranslation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhHumanSegment, HumanSegmentKit, TRUE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhChildList, SoNodeKitListPart, FALSE, hhMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

HumanHierarchyKit::~HumanHierarchyKit() = default;

void HumanHierarchyKit::setTranslation(float x, float y, float z)
{
    static_cast<SoTranslation*>(getAnyPart("hhCGToJointTranslation", TRUE))->translation.setValue(x, y, z);
}

void HumanHierarchyKit::setRotation(float roll, float pitch, float yaw)
{
    roll_ = roll;
    pitch_ = pitch;
    yaw_ = yaw;
    static_cast<SoRotation*>(getAnyPart("hhRollRotation", TRUE))->rotation.setValue(SbVec3f(1, 0, 0), roll);
    static_cast<SoRotation*>(getAnyPart("hhPitchRotation", TRUE))->rotation.setValue(SbVec3f(0, 1, 0), pitch);
    static_cast<SoRotation*>(getAnyPart("hhYawRotation", TRUE))->rotation.setValue(SbVec3f(0, 0, 1), yaw);
}

void HumanHierarchyKit::getRotation(float& roll, float& pitch, float& yaw) const
{
    roll = roll_;
    pitch = pitch_;
    yaw = yaw_;
}
