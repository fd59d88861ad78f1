#pragma once
// Turns the current time into roll, pitch and yaw rotations and a translation, interpolated
// from time-tagged keys: the animation of human segments, vehicle hierarchies, wheels and
// airbag positions. The owner appends each key's values and then its time, sets the time window
// and connects inputValue from the global field "time"; the outputs drive its parts.
#include "kits/runtime/TimeWindow.h"

#include <Inventor/SbVec3f.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>

#include <vector>

class TransformIntervalEngine : public SoEngine {
    SO_ENGINE_HEADER(TransformIntervalEngine);

public:
    SoSFFloat inputValue;
    SoEngineOutput rollResult;        // SoSFRotation about +x
    SoEngineOutput pitchResult;       // SoSFRotation about +y
    SoEngineOutput yawResult;         // SoSFRotation about +z
    SoEngineOutput translationResult; // SoSFVec3f

    // With exactly one key, output it whatever the time (otherwise only at its own time).
    int holdSingleKey = 0;
    // One entry per key in every list; times ascending, equal times allowed.
    std::vector<float> keyTimes;
    std::vector<float> rollValues;
    std::vector<float> pitchValues;
    std::vector<float> yawValues;
    std::vector<SbVec3f> translationValues;

    static void initClass();
    TransformIntervalEngine();

    // Appends a key's time (after its values).
    void appendBoundaryValue(float time);
    void appendTransformValue(float roll, float pitch, float yaw, const SbVec3f& translation);
    // Empties every key list; the next evaluation writes whatever its time.
    void clearValues();
    void setTimeRange(float offset, float min, float max) { window_.set(offset, min, max); }
    const TimeWindow& timeRange() const { return window_; }

protected:
    ~TransformIntervalEngine() override;
    void evaluate() override;

private:
    size_t keyCount() const;

    TimeWindow window_;
    float lastTime_ = -1.0f;
};
