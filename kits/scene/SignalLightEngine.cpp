#include "kits/scene/SignalLightEngine.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"
#include "kits/scene/SignalLightKit.h"

SO_ENGINE_SOURCE(SignalLightEngine);

void SignalLightEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(SignalLightEngine, SoEngine, "Engine");
}

SignalLightEngine::SignalLightEngine()
{
    SO_ENGINE_CONSTRUCTOR(SignalLightEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputTime, (0.0f));
    SO_ENGINE_ADD_INPUT(inputTestingLights, (0));
    SO_ENGINE_ADD_INPUT(inputMode, (0));
    SO_ENGINE_ADD_OUTPUT(whichChild, SoSFInt32);
}

SignalLightEngine::~SignalLightEngine() = default;

void SignalLightEngine::connectInputs()
{
    connectToGlobalTime(inputTime);
    connectToGlobalSwitch(inputTestingLights, "vehicleModeTestingLights");
    connectToGlobalSwitch(inputMode, "qelMode");
}

void SignalLightEngine::setTimeSource(int kind, int32_t id)
{
    sourceKind_ = kind;
    sourceId_ = id;
}

void SignalLightEngine::evaluate()
{
    int32_t child = -1;
    if (enabled_ != 0) {
        float t = inputTime.getValue();
        float start = 0.0f;
        if (sourceId_ != 0 && kitHost().signalStartTime(sourceKind_, sourceId_, start))
            t += start;
        child = signalStateToChild(kitHost().signalStateAt(signalName_.getString(), t));
    }
    SO_ENGINE_OUTPUT(whichChild, SoSFInt32, setValue(child));
}
