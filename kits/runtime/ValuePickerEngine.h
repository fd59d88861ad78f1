#pragma once
// Turns the current time into one float interpolated from time-tagged keys (the size of an
// airbag). The owner appends each key's value and then its time to keyTimes.
#include "kits/runtime/TimeWindow.h"

#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>

#include <vector>

class ValuePickerEngine : public SoEngine {
    SO_ENGINE_HEADER(ValuePickerEngine);

public:
    SoSFFloat inputValue;
    SoEngineOutput floatResult; // SoSFFloat

    std::vector<float> keyTimes;
    std::vector<float> keyValues;

    static void initClass();
    ValuePickerEngine();

    void appendValue(float value) { keyValues.push_back(value); }
    // Empties the keys; like the other keyed engines it also forgets the last time written, so
    // reloaded results show at once even at the same time.
    void clearValues();
    void setTimeRange(float offset, float min, float max) { window_.set(offset, min, max); }

protected:
    ~ValuePickerEngine() override;
    void evaluate() override;

private:
    TimeWindow window_;
    float lastTime_ = -1.0f;
};
