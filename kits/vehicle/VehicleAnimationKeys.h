#pragma once
// The animation keys a vehicle kit holds for playback, one list per kind, each in time order.
// Output steps of an event become these keys; the kit's engines play them back.
#include <cstdint>
#include <vector>

struct VehicleAnimationKeys {
    struct Transform {
        float time, roll, pitch, yaw, x, y, z;
    };
    struct Velocity {
        float time, vx, vy, vz;
    };
    struct Wheel {
        int32_t axle, side;
        float time, spin, steer, camber, x, y, z;
    };
    struct AirbagSize {
        int32_t airbag;
        float time, size;
    };
    struct AirbagPosition {
        int32_t airbag;
        float time, x, y, z;
    };
    static constexpr int32_t kAirbags = 9;

    std::vector<Transform> transforms;
    std::vector<Velocity> velocities;
    std::vector<Wheel> wheels;
    std::vector<AirbagSize> airbagSizes;
    std::vector<AirbagPosition> airbagPositions;
    // Set by the caller after transform keys: the transform engine holds its last key at rest.
    bool transformStatic = false;
};
