#include "kits/runtime/RotationInverterEngine.h"

#include <Inventor/SbVec3f.h>

SO_ENGINE_SOURCE(RotationInverterEngine);

void RotationInverterEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(RotationInverterEngine, SoEngine, "Engine");
}

RotationInverterEngine::RotationInverterEngine()
{
    SO_ENGINE_CONSTRUCTOR(RotationInverterEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // A half turn about +z until something is connected.
    SO_ENGINE_ADD_INPUT(input, (SbRotation(0.0f, 0.0f, 1.0f, 0.0f)));
    SO_ENGINE_ADD_OUTPUT(output, SoSFRotation);
}

RotationInverterEngine::~RotationInverterEngine() = default;

void RotationInverterEngine::evaluate()
{
    SbVec3f axis;
    float angle;
    input.getValue().getValue(axis, angle);
    const SbRotation inverse(axis, -angle);
    SO_ENGINE_OUTPUT(output, SoSFRotation, setValue(inverse));
}
