// CLASS VehicleAnimationKit
// -->"this"
// -->   "vakMainSep"
// -->      "vakSwapSep"       (switch: model k of segment k, picked from "time")
// -->      "vakAttachPoint"   (an empty separator others find to make a path to the object)
// -->      "vakChildren"      (drawn with every model)
#include "kits/vehicle/VehicleAnimationKit.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/KeyedEngines.h"

#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

SO_KIT_SOURCE(VehicleAnimationKit);

void VehicleAnimationKit::initClass()
{
    SO_KIT_INIT_CLASS(VehicleAnimationKit, SoBaseKit, "BaseKit");
}

VehicleAnimationKit::VehicleAnimationKit()
{
    SO_KIT_CONSTRUCTOR(VehicleAnimationKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(vakMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vakSwapSep, SoSwitch, FALSE, vakMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vakAttachPoint, SoSeparator, FALSE, vakMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vakChildren, SoSeparator, FALSE, vakMainSep, "", FALSE);
    SO_KIT_INIT_INSTANCE();
    static_cast<SoSwitch*>(getAnyPart("vakSwapSep", TRUE))->whichChild = 0;
}

VehicleAnimationKit::VehicleAnimationKit(SoNode* model) : VehicleAnimationKit()
{
    auto* swap = static_cast<SoSwitch*>(getAnyPart("vakSwapSep", TRUE));
    swap->whichChild = 0;
    if (model)
        swap->insertChild(model, 0);
}

VehicleAnimationKit::VehicleAnimationKit(const float* boundaries, SoNode* const* models, int n)
    : VehicleAnimationKit()
{
    auto* swap = static_cast<SoSwitch*>(getAnyPart("vakSwapSep", TRUE));
    auto* engine = new IntegerIntervalEngine;
    for (int k = 0; k + 1 < n; ++k)
        appendBoundary(engine, boundaries[k]);
    // The switch holds the engine through its connection.
    connectToGlobalTime(engine->inputValue);
    swap->whichChild = 0;
    swap->whichChild.disconnect();
    swap->whichChild.connectFrom(&engine->integerResult);
    for (int k = 0; k < n; ++k)
        if (models[k])
            swap->insertChild(models[k], k);
}

VehicleAnimationKit::~VehicleAnimationKit() = default;

void VehicleAnimationKit::addChild(SoNode* node)
{
    if (node)
        static_cast<SoSeparator*>(getAnyPart("vakChildren", TRUE))->addChild(node);
}

int VehicleAnimationKit::modelCount()
{
    return static_cast<SoSwitch*>(getAnyPart("vakSwapSep", TRUE))->getNumChildren();
}
