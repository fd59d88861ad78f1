#pragma once
// The force-deflection description of a contact material: of a human's contact ellipsoid, a
// vehicle's contact surface, an environment surface, or the combined material of a contact.
// One 80-byte record for all four kinds; what the twelve values mean depends on the kind.
#include <cstddef>
#include <cstdint>
#include <string>

class CBinFile;

struct MaterialProperties {
    static constexpr int kValueCount = 12;
    static constexpr size_t kNameLimit = 30;  // characters kept of a name

    char name[32];
    float value[kValueCount];

    // A new record holds the human material defaults.
    MaterialProperties();
    MaterialProperties(const MaterialProperties& other) = default;

    void initCombined();
    void initHuman();
    void initVehicle();
    void initAsphalt();

    // Copies at most 30 characters of the name and the twelve values.
    MaterialProperties& operator=(const MaterialProperties& other);
    void setName(const std::string& text);

    // Binary transfer: int16 version 1, the name (capacity 31), the twelve values.
    bool transfer(CBinFile& file, int direction);

private:
    void init(const char* text, const float (&values)[kValueCount]);
};

static_assert(sizeof(MaterialProperties) == 80, "MaterialProperties is an 80-byte image");
static_assert(offsetof(MaterialProperties, value) == 32, "MaterialProperties layout");
