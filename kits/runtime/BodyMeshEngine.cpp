#include "kits/runtime/BodyMeshEngine.h"

#include "kits/runtime/KeySearch.h"

#include <Inventor/fields/SoSFInt32.h>

#include <algorithm>
#include <cmath>

SO_ENGINE_SOURCE(BodyMeshEngine);

namespace {
// Keys farther from the time than this are never shown.
constexpr float kFarthestKey = 700000.0f;
} // namespace

void BodyMeshEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(BodyMeshEngine, SoEngine, "Engine");
}

BodyMeshEngine::BodyMeshEngine()
{
    SO_ENGINE_CONSTRUCTOR(BodyMeshEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputValue, (0.0f));
    SO_ENGINE_ADD_OUTPUT(childNum, SoSFInt32);
}

BodyMeshEngine::~BodyMeshEngine() = default;

void BodyMeshEngine::clearValues()
{
    keyTimes.clear();
    childIndices.clear();
    lastTime_ = -1.0f;
}

void BodyMeshEngine::keysChanged()
{
    lastTime_ = -1.0f;
    inputValue.touch();
}

size_t BodyMeshEngine::keyCount() const
{
    return std::min(keyTimes.size(), childIndices.size());
}

int BodyMeshEngine::childIndexAt(float time) const
{
    const size_t n = keyCount();
    const float x = time - window_.offset;
    if (n == 0)
        return 0;
    if (n == 1)
        return x == keyTimes[0] ? childIndices[0] : 0;
    KeySpan span = locateKey(keyTimes.data(), n, x);
    return span.valid() ? childIndices[static_cast<size_t>(span.index)] : 0;
}

int BodyMeshEngine::nearestChild(float t) const
{
    const size_t n = keyCount();
    if (n == 0 || std::isnan(t))
        return 0;
    const float* k = keyTimes.data();
    // Candidates: the keys at or before t (their distance shrinks towards t, so the first key
    // with the smallest distance wins ties) and the first key after t.
    const size_t after = static_cast<size_t>(std::upper_bound(k, k + n, t) - k);
    float best = kFarthestKey;
    int child = 0;
    if (after > 0) {
        const float closest = t - k[after - 1];
        const size_t first =
            static_cast<size_t>(std::partition_point(k, k + after, [&](float key) { return t - key > closest; }) - k);
        if (best > closest) {
            best = closest;
            child = childIndices[first];
        }
    }
    if (after < n && best > k[after] - t)
        child = childIndices[after];
    return child;
}

void BodyMeshEngine::evaluate()
{
    float t;
    if (!keyedLocalTime(window_, lastTime_, inputValue.getValue(), keyCount(), t))
        return;
    const int child = nearestChild(t);
    lastTime_ = t;
    SO_ENGINE_OUTPUT(childNum, SoSFInt32, setValue(child));
}
