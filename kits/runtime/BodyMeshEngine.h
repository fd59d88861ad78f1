#pragma once
// Turns the current time into the child index of the body mesh to show (per-time-step deformed
// vehicle bodies): the key nearest in time. childIndexAt answers the step rule (the last key at
// or before a time) without evaluating.
#include "kits/runtime/TimeWindow.h"

#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>

#include <cstdint>
#include <vector>

class BodyMeshEngine : public SoEngine {
    SO_ENGINE_HEADER(BodyMeshEngine);

public:
    SoSFFloat inputValue;
    SoEngineOutput childNum; // SoSFInt32

    std::vector<float> keyTimes;
    std::vector<int32_t> childIndices;

    static void initClass();
    BodyMeshEngine();

    void appendChildIndex(int index) { childIndices.push_back(index); }
    void clearValues();
    // The keys changed: the output is worked out again at the next read, also at the same time.
    void keysChanged();
    void setTimeRange(float offset, float min, float max) { window_.set(offset, min, max); }
    // The child of the last key at or before time - offset (no bounds, no evaluation).
    int childIndexAt(float time) const;
    // The child of the key nearest to a local time, the earlier of two at equal distance; 0 when
    // every key is 700000 or more away.
    int nearestChild(float t) const;

protected:
    ~BodyMeshEngine() override;
    void evaluate() override;

private:
    size_t keyCount() const;

    TimeWindow window_;
    float lastTime_ = -1.0f;
};
