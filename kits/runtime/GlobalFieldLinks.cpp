/*
 * Looks up global fields in SoDB and checks their type before the static cast, which is valid only
 * for a matching field; both connect functions build on these lookups.
 */
#include "kits/runtime/GlobalFieldLinks.h"

#include <Inventor/SoDB.h>

SoSFInt32* globalIntField(const char* name)
{
    SoField* field = SoDB::getGlobalField(SbName(name));
    return field && field->isOfType(SoSFInt32::getClassTypeId()) ? static_cast<SoSFInt32*>(field) : nullptr;
}

SoSFFloat* globalFloatField(const char* name)
{
    SoField* field = SoDB::getGlobalField(SbName(name));
    return field && field->isOfType(SoSFFloat::getClassTypeId()) ? static_cast<SoSFFloat*>(field) : nullptr;
}

void connectToGlobalSwitch(SoSFInt32& field, const char* globalName)
{
    // Disconnecting comes before the lookup, so a missing global leaves the field unconnected, not
    // tied to its former source.
    if (field.isConnected())
        field.disconnect();
    if (SoSFInt32* global = globalIntField(globalName))
        field.connectFrom(global);
}

bool connectToGlobalTime(SoSFFloat& input)
{
    if (input.isConnected())
        input.disconnect();
    SoSFFloat* time = globalFloatField("time");
    if (!time)
        return false;
    input.connectFrom(time);
    return true;
}
