#include "kits/runtime/IntegerIntervalEngine.h"

#include <Inventor/fields/SoSFInt32.h>

#include <algorithm>
#include <cmath>

SO_ENGINE_SOURCE(IntegerIntervalEngine);

void IntegerIntervalEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(IntegerIntervalEngine, SoEngine, "Engine");
}

IntegerIntervalEngine::IntegerIntervalEngine()
{
    SO_ENGINE_CONSTRUCTOR(IntegerIntervalEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputValue, (0.0f));
    SO_ENGINE_ADD_OUTPUT(integerResult, SoSFInt32);
}

IntegerIntervalEngine::~IntegerIntervalEngine() = default;

int IntegerIntervalEngine::intervalOf(float value) const
{
    const size_t n = boundaries.size();
    // Owners leave the list empty when they have a single model, which must then show.
    if (n == 0)
        return 0;
    if (value >= boundaries[n - 1])
        return static_cast<int>(n);
    if (std::isnan(value))
        return -1;
    const auto first = std::lower_bound(boundaries.begin(), boundaries.end(), value);
    return first == boundaries.end() ? -1 : static_cast<int>(first - boundaries.begin());
}

void IntegerIntervalEngine::evaluate()
{
    const int result = intervalOf(inputValue.getValue());
    SO_ENGINE_OUTPUT(integerResult, SoSFInt32, setValue(result));
}
