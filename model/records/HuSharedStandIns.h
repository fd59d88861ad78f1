#pragma once
// Stand-ins for the three-float vector and the contact material record until the shared ones
// are available; the human records only need their images and the human material defaults.
#include <cstdint>
#include <cstring>

// Kept in a namespace of their own so they can never be taken for the shared types elsewhere.
namespace human_standin {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
};
static_assert(sizeof(Vector3) == 12, "vector image");

struct MaterialProperties {
    char name[32];
    float value[12];

    MaterialProperties() { initHuman(); }
    void initHuman()
    {
        static const float defaults[12] = {0, 982.8f, -18.0f, -3.4f, 0.5f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f};
        std::memset(name, 0, sizeof name);
        std::strcpy(name, "Default Human Material");
        std::memcpy(value, defaults, sizeof value);
    }
};
static_assert(sizeof(MaterialProperties) == 80, "material image");

}  // namespace human_standin

using human_standin::MaterialProperties;
using human_standin::Vector3;
