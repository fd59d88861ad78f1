#include "kits/scene/HumanKitClasses.h"

#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanSegmentKit.h"

void initHumanKitClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ContactEllipsoidsKit::initClass();
    HumanJointKit::initClass();
    HumanSegmentKit::initClass();
    HumanHierarchyKit::initClass();
    HumanKit::initClass();
}
