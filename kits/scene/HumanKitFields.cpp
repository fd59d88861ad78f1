#include "kits/scene/HumanKitFields.h"

#include <Inventor/SoDB.h>
#include <Inventor/SbVec3f.h>

void connectToGlobalSwitch(SoSFInt32& field, const char* globalName)
{
    if (field.isConnected())
        field.disconnect();
    SoField* global = SoDB::getGlobalField(SbName(globalName));
    if (global && global->isOfType(SoSFInt32::getClassTypeId()))
        field.connectFrom(global);
}

SbRotation rollPitchYawRotation(float roll, float pitch, float yaw)
{
    // Coin composes left to right: the first factor is applied first.
    return SbRotation(SbVec3f(1, 0, 0), roll) * SbRotation(SbVec3f(0, 1, 0), pitch) * SbRotation(SbVec3f(0, 0, 1), yaw);
}
