// The animation keys of a human figure, one per output step of the human.
#include "calc/records/OutputTracks.h"
#include "kits/scene/HumanAnimationKeys.h"
#include "kits/scene/HumanKit.h"

void HumanKit::connectTime()
{
    // The figure's transform engines (made with its animation) are connected here once they exist;
    // the keys alone need no connection.
}

void HumanKit::clearAnimation()
{
    animation_.reset();
}

void HumanKit::appendAnimationKey(float time, const CaHuOutputTrackNode& step)
{
    if (!animation_)
        animation_ = std::make_unique<HumanAnimationKeys>();
    HumanAnimationKeys::Key key {};
    key.time = time;
    // Segment s: its position at s x 22 + 0..2, its roll, pitch and yaw at s x 22 + 3..5.
    for (int i = 0; i < 3; ++i)
        key.translation[i] = step.kinematic[i];
    for (int s = 0; s < 15; ++s)
        for (int i = 0; i < 3; ++i)
            key.rotations[s][i] = step.kinematic[s * 22 + 3 + i];
    animation_->keys.push_back(key);
}

const HumanAnimationKeys& HumanKit::animationKeys() const
{
    static const HumanAnimationKeys none;
    return animation_ ? *animation_ : none;
}
