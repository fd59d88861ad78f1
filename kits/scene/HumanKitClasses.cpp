/*
 * Forwards human kit registration to the one shared class registry.
 */
#include "kits/scene/HumanKitClasses.h"

#include "kits/scene/KitClasses.h"

void initHumanKitClasses()
{
    initKitClasses();
}
