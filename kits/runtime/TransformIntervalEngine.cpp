/*
 * Interpolates time-tagged keys into three axis rotations and a translation. The owner fills
 * parallel lists, and evaluate() turns inputValue into a local time through the window, locates
 * the keys around it and writes the four outputs together. The local time of the last write is
 * remembered, so a repeated time costs nothing. The lists are plain vectors, not fields: changing
 * them does not trigger an evaluation, and new keys show only when the engine is next evaluated.
 */
#include "kits/runtime/TransformIntervalEngine.h"

#include "foundation/DebugLog.h"
#include "kits/runtime/KeySearch.h"

#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <algorithm>
#include <cstdio>

SO_ENGINE_SOURCE(TransformIntervalEngine);

void TransformIntervalEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(TransformIntervalEngine, SoEngine, "Engine");
}

TransformIntervalEngine::TransformIntervalEngine()
{
    SO_ENGINE_CONSTRUCTOR(TransformIntervalEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputValue, (0.0f));
    SO_ENGINE_ADD_OUTPUT(rollResult, SoSFRotation);
    SO_ENGINE_ADD_OUTPUT(pitchResult, SoSFRotation);
    SO_ENGINE_ADD_OUTPUT(yawResult, SoSFRotation);
    SO_ENGINE_ADD_OUTPUT(translationResult, SoSFVec3f);
}

TransformIntervalEngine::~TransformIntervalEngine() = default;

void TransformIntervalEngine::appendBoundaryValue(float time)
{
    keyTimes.push_back(time);
    // One line per key: only worth writing when somebody reads the log.
    if (!debugLogPath().empty()) {
        // The number logged is the count after the append, so the first key is written as value 1.
        char line[96];
        std::snprintf(line, sizeof line, "TIE: appendBoundaryValue, value %d =  %f", static_cast<int>(keyTimes.size()),
                      static_cast<double>(time));
        logDebugLine(line);
    }
}

void TransformIntervalEngine::appendTransformValue(float roll, float pitch, float yaw, const SbVec3f& translation)
{
    rollValues.push_back(roll);
    pitchValues.push_back(pitch);
    yawValues.push_back(yaw);
    translationValues.push_back(translation);
}

void TransformIntervalEngine::clearValues()
{
    keyTimes.clear();
    rollValues.clear();
    pitchValues.clear();
    yawValues.clear();
    translationValues.clear();
    // Without this, an evaluation at the time last written would return early and leave the old
    // keys' result on the outputs. With a window min of 0 or more no local time can equal -1.
    lastTime_ = -1.0f;
}

size_t TransformIntervalEngine::keyCount() const
{
    // Lists of unequal length are the owner's mistake; only keys complete in every list count.
    return std::min({keyTimes.size(), rollValues.size(), pitchValues.size(), yawValues.size(),
                     translationValues.size()});
}

void TransformIntervalEngine::evaluate()
{
    const size_t n = keyCount();
    float t;
    // Example: with offset 2 and max 5, input 10 gives 8, lowered to 5. Input 11 also gives 5, so
    // the second evaluation stops here.
    if (!keyedLocalTime(window_, lastTime_, inputValue.getValue(), n, t))
        return;
    KeySpan span;
    if (n == 1) {
        // Leaving here keeps the outputs and lastTime_ as they were, so the same time is tried
        // again at the next evaluation.
        if (holdSingleKey == 0 && t != keyTimes[0])
            return;
        span.index = 0;
    } else {
        span = locateKey(keyTimes.data(), n, t);
        if (!span.valid())
            return;
    }
    const size_t i = static_cast<size_t>(span.index);
    float roll = rollValues[i];
    float pitch = pitchValues[i];
    float yaw = yawValues[i];
    SbVec3f translation = translationValues[i];
    // A zero fraction takes the key as it stands and leaves entry i + 1 unread; after the last key
    // there is no such entry.
    if (span.fraction != 0.0f) {
        const float h = span.fraction;
        roll = interpolateKeys(roll, rollValues[i + 1], h);
        pitch = interpolateKeys(pitch, pitchValues[i + 1], h);
        yaw = interpolateKeys(yaw, yawValues[i + 1], h);
        translation = interpolateKeys(translation, translationValues[i + 1], h);
    }
    lastTime_ = t;
    SO_ENGINE_OUTPUT(rollResult, SoSFRotation, setValue(SbRotation(SbVec3f(1, 0, 0), roll)));
    SO_ENGINE_OUTPUT(pitchResult, SoSFRotation, setValue(SbRotation(SbVec3f(0, 1, 0), pitch)));
    SO_ENGINE_OUTPUT(yawResult, SoSFRotation, setValue(SbRotation(SbVec3f(0, 0, 1), yaw)));
    SO_ENGINE_OUTPUT(translationResult, SoSFVec3f, setValue(translation));
}
