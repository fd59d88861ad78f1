#pragma once
// The contact material as the vehicle records embed it: a material record that starts with the
// vehicle defaults.
#include "model/records/MaterialProperties.h"

struct VeMaterial : MaterialProperties {
    VeMaterial() { initVehicle(); }
    VeMaterial(const VeMaterial& other) = default;
    VeMaterial& operator=(const VeMaterial& other) = default;
};
static_assert(sizeof(VeMaterial) == 80, "material image");
