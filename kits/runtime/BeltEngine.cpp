/*
 * Turns an input time into two four-point polylines. evaluate gets a local time from
 * keyedLocalTime, finds the surrounding keys with locateKey, and joins the moving points taken
 * there with the fixed anchors. appendKeyPoints adds no key time, so keyTimes must be filled
 * alongside it, in ascending order. If no time or span results, evaluate returns early and writes
 * neither output.
 */
#include "kits/runtime/BeltEngine.h"

#include "kits/runtime/KeySearch.h"

#include <Inventor/fields/SoMFVec3f.h>

#include <algorithm>

SO_ENGINE_SOURCE(BeltEngine);

void BeltEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(BeltEngine, SoEngine, "Engine");
}

BeltEngine::BeltEngine()
{
    SO_ENGINE_CONSTRUCTOR(BeltEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputValue, (0.0f));
    SO_ENGINE_ADD_OUTPUT(rightResult, SoMFVec3f);
    SO_ENGINE_ADD_OUTPUT(leftResult, SoMFVec3f);
}

BeltEngine::~BeltEngine() = default;

void BeltEngine::appendKeyPoints(const SbVec3f& p0, const SbVec3f& p1, const SbVec3f& p2, const SbVec3f& p3)
{
    movingPoints0.push_back(p0);
    movingPoints1.push_back(p1);
    movingPoints2.push_back(p2);
    movingPoints3.push_back(p3);
}

void BeltEngine::setAnchorPoints(SbVec3f a0, SbVec3f a1, SbVec3f a2, SbVec3f a3)
{
    anchorPoint0 = a0;
    anchorPoint1 = a1;
    anchorPoint2 = a2;
    anchorPoint3 = a3;
}

void BeltEngine::clearValues()
{
    keyTimes.clear();
    movingPoints0.clear();
    movingPoints1.clear();
    movingPoints2.clear();
    movingPoints3.clear();
    lastTime_ = -1.0f;
}

size_t BeltEngine::keyCount() const
{
    // The shortest list decides, so a half-added key is ignored: three times with two sets of
    // points count as two keys.
    return std::min({keyTimes.size(), movingPoints0.size(), movingPoints1.size(), movingPoints2.size(),
                     movingPoints3.size()});
}

void BeltEngine::evaluate()
{
    const size_t n = keyCount();
    float t;
    if (!keyedLocalTime(window_, lastTime_, inputValue.getValue(), n, t))
        return;
    KeySpan span;
    if (n == 1) {
        // locateKey gives no span for a single key, so a lone key applies only at exactly its own
        // time.
        if (t != keyTimes[0])
            return;
        span.index = 0;
    } else {
        span = locateKey(keyTimes.data(), n, t);
        if (!span.valid())
            return;
    }
    const size_t i = static_cast<size_t>(span.index);
    auto at = [&](const std::vector<SbVec3f>& points) {
        // A zero fraction must not touch points[i + 1], which does not exist at the last key. With
        // keys at 0 and 10, t = 2.5 gives fraction 0.25, a quarter of the way.
        return span.fraction != 0.0f ? interpolateKeys(points[i], points[i + 1], span.fraction) : points[i];
    };
    const SbVec3f m0 = at(movingPoints0), m1 = at(movingPoints1), m2 = at(movingPoints2), m3 = at(movingPoints3);
    lastTime_ = t;
    // Values 0 to 3 only: a connected list with more points keeps the rest.
    const SbVec3f right[4] = {m0, m1, anchorPoint1, anchorPoint0};
    const SbVec3f left[4] = {anchorPoint2, anchorPoint3, m3, m2};
    SO_ENGINE_OUTPUT(rightResult, SoMFVec3f, setValues(0, 4, right));
    SO_ENGINE_OUTPUT(leftResult, SoMFVec3f, setValues(0, 4, left));
}
