#include "kits/scene/HumanKitClasses.h"

#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanSegmentKit.h"

void initHumanKitClasses()
{
    if (HumanKit::getClassTypeId() != SoType::badType())
        return;
    ContactEllipsoidsKit::initClass();
    HumanJointKit::initClass();
    HumanSegmentKit::initClass();
    HumanHierarchyKit::initClass();
    HumanKit::initClass();
}
