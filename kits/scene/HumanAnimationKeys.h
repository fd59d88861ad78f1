#pragma once
// The animation keys a human figure holds for playback, in time order: the root segment's
// translation and, per segment, its rotation (roll, pitch, yaw).
#include <vector>

struct HumanAnimationKeys {
    struct Key {
        float time;
        float translation[3];
        float rotations[15][3];
    };
    std::vector<Key> keys;
};
