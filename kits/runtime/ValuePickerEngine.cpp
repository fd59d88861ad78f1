/*
 * Interpolates one float from parallel lists of key times and values. evaluate() maps inputValue
 * through the time window, skips a local time it has already written, and otherwise writes the
 * value found between the neighbouring keys. Only indices present in both lists count as keys.
 */
#include "kits/runtime/ValuePickerEngine.h"

#include "kits/runtime/KeySearch.h"

#include <algorithm>

SO_ENGINE_SOURCE(ValuePickerEngine);

void ValuePickerEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(ValuePickerEngine, SoEngine, "Engine");
}

ValuePickerEngine::ValuePickerEngine()
{
    SO_ENGINE_CONSTRUCTOR(ValuePickerEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputValue, (0.0f));
    SO_ENGINE_ADD_OUTPUT(floatResult, SoSFFloat);
}

ValuePickerEngine::~ValuePickerEngine() = default;

void ValuePickerEngine::clearValues()
{
    keyTimes.clear();
    keyValues.clear();
    lastTime_ = -1.0f;
}

void ValuePickerEngine::evaluate()
{
    const size_t n = std::min(keyTimes.size(), keyValues.size());
    float t;
    if (!keyedLocalTime(window_, lastTime_, inputValue.getValue(), n, t))
        return;
    float value;
    if (n == 1) {
        // A single key gives a value only at exactly its own time; at other times the output keeps
        // what it had.
        if (t != keyTimes[0])
            return;
        value = keyValues[0];
    } else {
        KeySpan span = locateKey(keyTimes.data(), n, t);
        if (!span.valid())
            return;
        const size_t i = static_cast<size_t>(span.index);
        // Entry i + 1 is read only when the fraction is not zero, which keeps the last key within
        // the list.
        value = span.fraction != 0.0f ? interpolateKeys(keyValues[i], keyValues[i + 1], span.fraction) : keyValues[i];
    }
    lastTime_ = t;
    SO_ENGINE_OUTPUT(floatResult, SoSFFloat, setValue(value));
}
