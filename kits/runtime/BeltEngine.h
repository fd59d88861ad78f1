#pragma once
// Turns the current time into the two four-point polylines of a seat-belt strip: the inner
// points move with the occupant (keyed), the outer points stay on their anchors. Only points 0
// to 3 of a connected point list are written; further points keep their values.
#include "kits/runtime/TimeWindow.h"

#include <Inventor/SbVec3f.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>

#include <vector>

class BeltEngine : public SoEngine {
    SO_ENGINE_HEADER(BeltEngine);

public:
    SoSFFloat inputValue;
    SoEngineOutput rightResult; // SoMFVec3f: moving 0, moving 1, anchor 1, anchor 0
    SoEngineOutput leftResult;  // SoMFVec3f: anchor 2, anchor 3, moving 3, moving 2

    std::vector<float> keyTimes;
    std::vector<SbVec3f> movingPoints0;
    std::vector<SbVec3f> movingPoints1;
    std::vector<SbVec3f> movingPoints2;
    std::vector<SbVec3f> movingPoints3;
    SbVec3f anchorPoint0{0, 0, 0};
    SbVec3f anchorPoint1{0, 0, 0};
    SbVec3f anchorPoint2{0, 0, 0};
    SbVec3f anchorPoint3{0, 0, 0};

    static void initClass();
    BeltEngine();

    void appendKeyPoints(const SbVec3f& p0, const SbVec3f& p1, const SbVec3f& p2, const SbVec3f& p3);
    void setAnchorPoints(SbVec3f a0, SbVec3f a1, SbVec3f a2, SbVec3f a3);
    void clearValues();
    void setTimeRange(float offset, float min, float max) { window_.set(offset, min, max); }

protected:
    ~BeltEngine() override;
    void evaluate() override;

private:
    size_t keyCount() const;

    TimeWindow window_;
    float lastTime_ = -1.0f;
};
