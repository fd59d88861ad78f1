#pragma once
// Animates a velocity arrow: from a time-tagged track of vectors, the rotation that turns the
// arrow from +x onto the vector at the current time and an x scale that grows linearly with
// the vector's length (minScale at 0, maxScale at 880, not clamped beyond).
#include "kits/runtime/TimeWindow.h"

#include <Inventor/SbVec3f.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>

#include <vector>

class VectorHelperEngine : public SoEngine {
    SO_ENGINE_HEADER(VectorHelperEngine);

public:
    SoSFFloat inputValue;
    SoEngineOutput rotationResult; // SoSFRotation
    SoEngineOutput scaleResult;    // SoSFVec3f: (x scale, 1, 1)

    std::vector<float> keyTimes;
    std::vector<SbVec3f> keyVectors;

    static void initClass();
    VectorHelperEngine();

    void appendKey(float time, float x, float y, float z);
    void setTimeRange(float offset, float min, float max) { window_.set(offset, min, max); }
    void setScaleRange(float min, float max);

    // The track's vector at an input time (before the window is applied); false with fewer than
    // two keys, which are not used.
    bool vectorAt(float input, SbVec3f& vector) const;
    float scaleOf(const SbVec3f& vector) const;

protected:
    ~VectorHelperEngine() override;
    void evaluate() override;

private:
    TimeWindow window_;
    float minScale_ = 1.0f;
    float maxScale_ = 2.0f;
};
