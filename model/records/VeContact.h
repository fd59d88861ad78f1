#pragma once
// Interior contact surfaces, belt restraints, airbags and the vehicle's light list.
#include "foundation/CBinFile.h"
#include "model/records/VeMaterial.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VeContactSurface {
    char name[32] = {};
    int32_t id = 0;  // the location: 0 interior, 1 exterior
    float corners[3][3] = {};
    VeMaterial material;
};
static_assert(sizeof(VeContactSurface) == 152, "contact surface image");
static_assert(offsetof(VeContactSurface, corners) == 36, "contact surface image");
static_assert(offsetof(VeContactSurface, material) == 72, "contact surface image");

struct VeContactSurfaces {
    static constexpr int kCapacity = 25;
    int32_t count = 2;
    int32_t selected = 0;  // the surface the contact surfaces dialog shows first
    int32_t bindMode = 0;  // the material is bound to 0 each vertex, 1 the face, 2 the group
    VeContactSurface surfaces[kCapacity];

    VeContactSurfaces();
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeContactSurfaces) == 3812, "contact surfaces image");
static_assert(offsetof(VeContactSurfaces, surfaces) == 12, "contact surfaces image");

struct VeBeltAnchor {
    float point[3] = {100, 30, -50};
    VeMaterial material;
};
static_assert(sizeof(VeBeltAnchor) == 92, "belt anchor image");

struct VeBeltPart {
    int32_t inUse = 0;
    VeBeltAnchor anchors[2];
};
static_assert(sizeof(VeBeltPart) == 188, "belt part image");

struct VeBelt {
    int32_t numParts = 1;
    VeBeltPart parts[2];
};
static_assert(sizeof(VeBelt) == 380, "belt image");

struct VeBeltRestraints {
    static constexpr int kCapacity = 9;
    int32_t count = 2;
    VeBelt belts[kCapacity];

    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeBeltRestraints) == 3424, "belts image");

struct VeAirbag {
    int32_t inUse = 0;
    float coords[3] = {100, -40, -50};
    float initRadius = 0.05f;
    float length = 25;
    float initPressure = 10;
    float thickness = 0.05f;
    float volume = 12000;
    float dischargeCoef = 0.5f;
    float ventArea = 10;
    float ventPressure = 0.5f;
    float maxPenetration = 25;
    float convergenceCrit = 20;
    float elastic = 0.5f;
    float elasticRebound = 0.5f;
    float elasticBottom = 0.5f;
    float gasDensity = 0.5f;
    float gasFlowRate = 0.5f;
    float cp = 0.5f;
    float maxColumnDist = 0.5f;
    float maxColumnLoad = 0.5f;
    float columnAngle = 0.5f;
    char name[32] = "Empty List";
};
static_assert(sizeof(VeAirbag) == 124, "airbag image");
static_assert(offsetof(VeAirbag, initRadius) == 16, "airbag image");
static_assert(offsetof(VeAirbag, columnAngle) == 88, "airbag image");
static_assert(offsetof(VeAirbag, name) == 92, "airbag image");

struct VeAirbags {
    static constexpr int kCapacity = 9;
    int32_t count = 1;
    VeAirbag airbags[kCapacity];

    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeAirbags) == 1120, "airbags image");

struct VeLight {
    int32_t inUse = 0;
    char name[31] = {};
    char nodeName[121] = {};
    char description[121] = {};
    char padding[3] = {};
    int32_t lightType = 0;  // 0 unknown, 1 head ... 9 emergency flasher
    float color1[3] = {1, 1, 1};
    float color2[3] = {1, 1, 1};
    float color3[3] = {1, 1, 1};
    float shininess = 0.2f;
    float transparency = 0;
    float intensity = 1.0f;
    float location[3] = {};
    float direction[2] = {};
    float coneAngle = 0.1745329f;
    float dropoff = 0;
};
static_assert(sizeof(VeLight) == 360, "light image");
static_assert(offsetof(VeLight, name) == 4, "light image");
static_assert(offsetof(VeLight, nodeName) == 35, "light image");
static_assert(offsetof(VeLight, description) == 156, "light image");
static_assert(offsetof(VeLight, lightType) == 280, "light image");
static_assert(offsetof(VeLight, color1) == 284, "light image");
static_assert(offsetof(VeLight, shininess) == 320, "light image");
static_assert(offsetof(VeLight, location) == 332, "light image");
static_assert(offsetof(VeLight, direction) == 344, "light image");
static_assert(offsetof(VeLight, coneAngle) == 352, "light image");
static_assert(offsetof(VeLight, dropoff) == 356, "light image");

// The 20-byte file image of the light-list header; the entry array's pointer slot of the
// original 32-bit image is written as 0 and ignored on reading.
struct VeLightListImage {
    int32_t ownerId;
    int32_t count;
    int32_t value1;
    int32_t value2;
    uint32_t entriesSlot;
};
static_assert(sizeof(VeLightListImage) == 20, "light list header image");

// The lights of a vehicle; the entries are owned. Name comparisons ignore case.
class VeLightList {
public:
    int32_t ownerId = 0;
    int32_t value1 = 0;
    // Raised whenever the lights change (a new geometry's scan, the lights dialog), so that the
    // events build their light tables again.
    int32_t changeStamp = 0;
    std::vector<VeLight> entries;

    int32_t count() const { return static_cast<int32_t>(entries.size()); }

    // Copies the entries and the two values; ownerId keeps its value.
    VeLightList& operator=(const VeLightList& other);
    VeLightList() = default;
    VeLightList(const VeLightList& other) : VeLightList() { *this = other; }

    std::string makeUniqueName() const;
    // Appends a copy of the light under a new unique name, in use; returns that name.
    std::string add(const VeLight& light);
    VeLight* claimByNodeName(const char* nodeName);
    void clearUsedFlags();
    void compact();
    VeLight* findByName(const char* name);
    int findUsedIndex(const char* name) const;
    int contains(const char* name) const;
    void prefixNamesWithId();

    VeLightListImage image() const;
    bool transfer(CBinFile& file, int direction);

    // The most entries a list may hold when read.
    static constexpr int32_t kMaxEntries = 100000;
};
