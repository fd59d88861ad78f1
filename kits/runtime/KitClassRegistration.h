#pragma once
// Registering one class of ours with the scene-graph type system, at most once. The registry
// of every class (kits/scene/KitClasses) and tests that need only a few classes use it.
#include <Inventor/SoType.h>

template <typename Class>
void registerClassOnce()
{
    if (Class::getClassTypeId() == SoType::badType())
        Class::initClass();
}
