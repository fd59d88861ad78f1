#include "app/GlobalFieldAccess.h"

#include <Inventor/SbName.h>
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

namespace {

template <typename Field>
Field* globalField(const char* name)
{
    if (!SoDB::isInitialized())
        return nullptr;
    SoField* field = SoDB::getGlobalField(SbName(name));
    if (!field || !field->isOfType(Field::getClassTypeId()))
        return nullptr;
    return static_cast<Field*>(field);
}

}  // namespace

bool setGlobalInt(const char* name, int32_t value)
{
    auto* field = globalField<SoSFInt32>(name);
    if (!field)
        return false;
    field->setValue(value);
    return true;
}

bool setGlobalFloat(const char* name, float value)
{
    auto* field = globalField<SoSFFloat>(name);
    if (!field)
        return false;
    field->setValue(value);
    return true;
}

int32_t globalInt(const char* name, int32_t fallback)
{
    auto* field = globalField<SoSFInt32>(name);
    return field ? field->getValue() : fallback;
}

float globalFloat(const char* name, float fallback)
{
    auto* field = globalField<SoSFFloat>(name);
    return field ? field->getValue() : fallback;
}

bool hasGlobalField(const char* name)
{
    return SoDB::isInitialized() && SoDB::getGlobalField(SbName(name)) != nullptr;
}
