#include "kits/display/GlobalFieldLink.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoField.h>

SoField* globalField(const char* globalName)
{
    return SoDB::getGlobalField(globalName);
}

bool connectFromGlobalField(SoField& field, const char* globalName)
{
    if (field.isConnected())
        field.disconnect();
    SoField* global = globalField(globalName);
    if (!global)
        return false;
    return field.connectFrom(global) != FALSE;
}
