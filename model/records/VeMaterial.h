#pragma once
// The 80-byte contact material record as the vehicle records embed it (name and twelve
// force-deflection values), with the vehicle defaults and its versioned transfer.
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>

struct VeMaterial {
    char name[32];
    float values[12];

    VeMaterial() { initVehicle(); }
    VeMaterial(const VeMaterial& other) { *this = other; }
    VeMaterial& operator=(const VeMaterial& other);

    // "Default Vehicle Material" and its values.
    void initVehicle();
    // int16 version (1), the name as a 31-byte text, the twelve values.
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeMaterial) == 80, "material image");
static_assert(offsetof(VeMaterial, values) == 32, "material image");
