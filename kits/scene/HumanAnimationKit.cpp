// CLASS HumanAnimationKit
// -->"this"
// -->   "hakMainSep"
// -->      "hakSwapSep"   (SoSwitch) the prepared nodes, one shown
//
// part        type          public
// hakMainSep  SoSeparator   no
// hakSwapSep  SoSwitch      no
#include "kits/scene/HumanAnimationKit.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/IntegerIntervalEngine.h"

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

SO_KIT_SOURCE(HumanAnimationKit);

void HumanAnimationKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanAnimationKit, SoBaseKit, "BaseKit");
}

void HumanAnimationKit::build()
{
    SO_KIT_CONSTRUCTOR(HumanAnimationKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(hakMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(hakSwapSep, SoSwitch, FALSE, hakMainSep, "", FALSE);
    SO_KIT_INIT_INSTANCE();
    static_cast<SoSwitch*>(getAnyPart("hakSwapSep", TRUE))->whichChild = 0;
}

HumanAnimationKit::HumanAnimationKit()
{
    build();
    SoBaseKit::setSearchingChildren(TRUE);
}

HumanAnimationKit::HumanAnimationKit(SoNode* node)
{
    build();
    if (node)
        static_cast<SoSwitch*>(getAnyPart("hakSwapSep", TRUE))->addChild(node);
}

HumanAnimationKit::HumanAnimationKit(const float* times, SoNode* const* nodes, int count)
{
    build();
    auto* engine = new IntegerIntervalEngine;
    // Held while it is set up; from then on its connection to the switch keeps it.
    engine->ref();
    for (int k = 0; times && k + 1 < count; ++k)
        engine->boundaries.push_back(times[k]);
    connectToGlobalTime(engine->inputValue);
    auto* swap = static_cast<SoSwitch*>(getAnyPart("hakSwapSep", TRUE));
    // A missing node leaves its stretch empty; the later nodes keep their places.
    for (int k = 0; nodes && k < count; ++k)
        swap->addChild(nodes[k] ? nodes[k] : new SoGroup);
    swap->whichChild = 0;
    if (swap->whichChild.isConnected())
        swap->whichChild.disconnect();
    swap->whichChild.connectFrom(&engine->integerResult);
    engine->unrefNoDelete();
}

IntegerIntervalEngine* HumanAnimationKit::intervalEngine()
{
    SoEngineOutput* output = nullptr;
    auto* swap = static_cast<SoSwitch*>(getAnyPart("hakSwapSep", TRUE));
    if (!swap->whichChild.getConnectedEngine(output) || !output)
        return nullptr;
    SoEngine* engine = output->getContainer();
    return engine && engine->isOfType(IntegerIntervalEngine::getClassTypeId()) ? static_cast<IntegerIntervalEngine*>(engine)
                                                                             : nullptr;
}

HumanAnimationKit::~HumanAnimationKit() = default;
