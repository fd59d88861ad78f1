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
    auto* swap = static_cast<SoSwitch*>(getAnyPart("hakSwapSep", TRUE));
    // A missing node leaves its stretch empty; the later nodes keep their places.
    for (int k = 0; nodes && k < count; ++k)
        swap->addChild(nodes[k] ? nodes[k] : new SoGroup);
    std::vector<float> boundaries;
    for (int k = 0; times && k + 1 < count; ++k)
        boundaries.push_back(times[k]);
    followTime(boundaries);
}

void HumanAnimationKit::followTime(const std::vector<float>& boundaries)
{
    auto* engine = new IntegerIntervalEngine;
    // Held while it is set up; from then on its connection to the switch keeps it.
    engine->ref();
    engine->boundaries = boundaries;
    connectToGlobalTime(engine->inputValue);
    auto* swap = static_cast<SoSwitch*>(getAnyPart("hakSwapSep", TRUE));
    swap->whichChild = 0;
    if (swap->whichChild.isConnected())
        swap->whichChild.disconnect();
    swap->whichChild.connectFrom(&engine->integerResult);
    engine->unrefNoDelete();
}

void HumanAnimationKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    auto* source = const_cast<HumanAnimationKit*>(static_cast<const HumanAnimationKit*>(from));
    IntegerIntervalEngine* engine = source->intervalEngine();
    if (engine && !intervalEngine())
        followTime(engine->boundaries);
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
