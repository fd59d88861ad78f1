#pragma once
// The index of the interval in which the input lies among ascending boundaries: which of
// several per-time-step models a switch shows. n boundaries separate n + 1 models; a value
// equal to an inner boundary belongs to the interval below it, one at or past the last boundary
// to the last model. With no boundaries there is one model, child 0.
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>

#include <vector>

class IntegerIntervalEngine : public SoEngine {
    SO_ENGINE_HEADER(IntegerIntervalEngine);

public:
    SoSFFloat inputValue;
    SoEngineOutput integerResult; // SoSFInt32

    // Filled by the owner; a change is seen at the next change of the input.
    std::vector<float> boundaries;

    static void initClass();
    IntegerIntervalEngine();

    // The interval index of a value (what evaluate writes).
    int intervalOf(float value) const;

protected:
    ~IntegerIntervalEngine() override;
    void evaluate() override;
};
