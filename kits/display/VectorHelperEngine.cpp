#include "kits/display/VectorHelperEngine.h"

#include "kits/runtime/KeySearch.h"

#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <algorithm>

SO_ENGINE_SOURCE(VectorHelperEngine);

namespace {
// The vector length that gets the full scale.
constexpr float kFullScaleLength = 880.0f;
} // namespace

void VectorHelperEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(VectorHelperEngine, SoEngine, "Engine");
}

VectorHelperEngine::VectorHelperEngine()
{
    SO_ENGINE_CONSTRUCTOR(VectorHelperEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputValue, (0.0f));
    SO_ENGINE_ADD_OUTPUT(rotationResult, SoSFRotation);
    SO_ENGINE_ADD_OUTPUT(scaleResult, SoSFVec3f);
}

VectorHelperEngine::~VectorHelperEngine() = default;

void VectorHelperEngine::appendKey(float time, float x, float y, float z)
{
    keyVectors.emplace_back(x, y, z);
    keyTimes.push_back(time);
}

void VectorHelperEngine::setScaleRange(float min, float max)
{
    minScale_ = min;
    maxScale_ = max;
}

bool VectorHelperEngine::vectorAt(float input, SbVec3f& vector) const
{
    const size_t n = std::min(keyTimes.size(), keyVectors.size());
    if (n <= 1)
        return false;
    KeySpan span = locateKey(keyTimes.data(), n, window_.localTime(input));
    if (!span.valid())
        return false;
    const size_t i = static_cast<size_t>(span.index);
    vector = span.fraction != 0.0f ? interpolateKeys(keyVectors[i], keyVectors[i + 1], span.fraction) : keyVectors[i];
    return true;
}

float VectorHelperEngine::scaleOf(const SbVec3f& vector) const
{
    return minScale_ + (maxScale_ - minScale_) * vector.length() / kFullScaleLength;
}

void VectorHelperEngine::evaluate()
{
    SbVec3f vector;
    SbRotation rotation = SbRotation::identity();
    SbVec3f scale(1, 1, 1);
    if (vectorAt(inputValue.getValue(), vector)) {
        // A standing vehicle has no direction: the arrow keeps pointing along +x.
        if (vector.length() > 0.0f)
            rotation.setValue(SbVec3f(1, 0, 0), vector);
        scale.setValue(scaleOf(vector), 1, 1);
    }
    SO_ENGINE_OUTPUT(rotationResult, SoSFRotation, setValue(rotation));
    SO_ENGINE_OUTPUT(scaleResult, SoSFVec3f, setValue(scale));
}
