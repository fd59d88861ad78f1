#pragma once
// The keyed engines of the runtime as the vehicle kits use them: their owners append each key's
// time themselves and connect the driven fields only where nothing drives them yet.
#include "kits/runtime/BeltEngine.h"
#include "kits/runtime/BodyMeshEngine.h"
#include "kits/runtime/IntegerIntervalEngine.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/runtime/ValuePickerEngine.h"

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoField.h>

// Appends a key time to the engine's key-time list (right after the key's values).
template <class Engine>
void appendKeyTime(Engine* engine, float time)
{
    engine->keyTimes.push_back(time);
}

// Appends an interval boundary (the time at which the next model takes over).
inline void appendBoundary(IntegerIntervalEngine* engine, float time)
{
    engine->boundaries.push_back(time);
}

// Connects the field from the output unless the field is already connected.
inline void connectIfFree(SoField& field, SoEngineOutput& output)
{
    if (!field.isConnected())
        field.connectFrom(&output);
}

// Connects an engine input from the time field unless the input is already connected.
inline void connectInputIfFree(SoField& input, SoField* timeField)
{
    if (timeField && !input.isConnected())
        input.connectFrom(timeField);
}
