#include "kits/runtime/BoolToSwitchEngine.h"

SO_ENGINE_SOURCE(BoolToSwitchEngine);

void BoolToSwitchEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(BoolToSwitchEngine, SoEngine, "Engine");
}

BoolToSwitchEngine::BoolToSwitchEngine()
{
    SO_ENGINE_CONSTRUCTOR(BoolToSwitchEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(input, (0));
    SO_ENGINE_ADD_OUTPUT(output, SoSFInt32);
}

BoolToSwitchEngine::~BoolToSwitchEngine() = default;

void BoolToSwitchEngine::evaluate()
{
    const int32_t child = input.getValue() == 1 ? 0 : -1;
    SO_ENGINE_OUTPUT(output, SoSFInt32, setValue(child));
}
