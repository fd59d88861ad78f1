#pragma once
// Result records a calculation method sends after a run (messages 102..110) that the event
// keeps and stores: damage profile, momentum diagrams, site drawing, reconstruction key results
// and the collision data of each object. The fixed records are their own images; the collision
// record keeps its lists in owned containers and writes its image with zero pointer slots.
#include "calc/records/PositionRecords.h"
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kResultObjectSlots = 20;

struct RPT_DAMAGE_PROFILE_DATA {
    struct Entry {
        int32_t id;
        VehicleDamageData damage;
    };
    int32_t count;
    Entry entries[kResultObjectSlots];

    RPT_DAMAGE_PROFILE_DATA();
    RPT_DAMAGE_PROFILE_DATA(const RPT_DAMAGE_PROFILE_DATA& other) : RPT_DAMAGE_PROFILE_DATA() { *this = other; }
    RPT_DAMAGE_PROFILE_DATA& operator=(const RPT_DAMAGE_PROFILE_DATA& other);
    // Block version 1: count (0..20), then all 20 entries.
    int ReadWrite(CBinFile& file, int direction);
    // The legacy 5,364-byte image: count, then 20 × (id and the first 264 bytes of a damage record).
    int readLegacy(CBinFile& file);
};
static_assert(sizeof(RPT_DAMAGE_PROFILE_DATA::Entry) == 272 && sizeof(RPT_DAMAGE_PROFILE_DATA) == 5444,
              "RPT_DAMAGE_PROFILE_DATA image");

// Both momentum diagrams (messages 103 and 104) have this layout.
struct RPT_MOMENTUM_DIAGRAM_DAMAGE {
    struct Entry {
        int32_t id;
        float first[3];
        float second[3];
    };
    int32_t head[2];
    Entry entries[kResultObjectSlots];

    RPT_MOMENTUM_DIAGRAM_DAMAGE();
    // Block version 1.
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(RPT_MOMENTUM_DIAGRAM_DAMAGE) == 568, "RPT_MOMENTUM_DIAGRAM_DAMAGE image");
using RPT_MOMENTUM_DIAGRAM_SCENE = RPT_MOMENTUM_DIAGRAM_DAMAGE;

// A position as the site drawing has it: the PosVel layout without its last word.
struct SiteDrawingPosition {
    uint8_t isUsed;
    uint8_t pad1[3];
    float pose[6];
    uint8_t flag28;
    uint8_t pad29[3];
    float values32[8];
    float vector64[3];
};
static_assert(sizeof(SiteDrawingPosition) == 76, "site drawing position");

struct RPT_SITE_DRAWING {
    struct Entry {
        int32_t id;
        SiteDrawingPosition positions[kNumEventPositions];
    };
    int32_t count;
    Entry entries[kResultObjectSlots];

    RPT_SITE_DRAWING();
    // Block version 1: count (0..20), then all 20 entries.
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(RPT_SITE_DRAWING::Entry) == 612 && sizeof(RPT_SITE_DRAWING) == 12244, "RPT_SITE_DRAWING image");

struct RPT_RECON_KEY_RESULTS_DATA {
    int32_t objectId;
    float initialVelocity;
    float initialDecel;
    float impactVelocity;
    float yawRateAtImpact;
    float sideslipAtImpact;
    float deltaV;
    float headingChange;
    float pdof;
    float impactDuration;
    float separationVelocity;
    float yawRateAtSeparation;
    float postImpactDecel;
    float finalVelocity;
    float impactForce;
    float damageEnergy;
    int32_t numWarnings;

    RPT_RECON_KEY_RESULTS_DATA();
    // Block version 1: the 17 words.
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(RPT_RECON_KEY_RESULTS_DATA) == 68, "RPT_RECON_KEY_RESULTS_DATA image");

// One collision of an object.
struct CollisionEntry {
    struct Group {
        int32_t values[10];
    };
    struct Pulse {
        uint8_t flag;
        uint8_t pad1[3];
        int32_t word;
        float first[10];
        float second[10];
    };

    int32_t head[23];  // the 4-byte values at 0..88; the first one -1
    std::vector<int32_t> listA;
    std::vector<int32_t> listB2;  // second list, as long as listB3
    std::vector<int32_t> listB3;
    int32_t word112 = 0;
    char text[8] = {};
    int32_t words124[7];  // 124..148; the last two 5, 5
    Group groups[36];     // four groups of nine
    Pulse pulses[5];

    CollisionEntry();
};

struct CollisionEntryImage {
    int32_t head[23];
    int32_t countA;
    int32_t countB;
    uint32_t pointerSlots[3];
    int32_t word112;
    char text[8];
    int32_t words124[7];
    CollisionEntry::Group groups[36];
    CollisionEntry::Pulse pulses[5];
};
static_assert(sizeof(CollisionEntry::Pulse) == 88, "collision pulse entry");
static_assert(sizeof(CollisionEntryImage) == 2032 && offsetof(CollisionEntryImage, countA) == 92 &&
              offsetof(CollisionEntryImage, pointerSlots) == 100 && offsetof(CollisionEntryImage, word112) == 112 &&
              offsetof(CollisionEntryImage, text) == 116 && offsetof(CollisionEntryImage, words124) == 124 &&
              offsetof(CollisionEntryImage, groups) == 152 && offsetof(CollisionEntryImage, pulses) == 1592,
              "collision entry image");

struct RPT_COLLISION_VEH_Image {
    int32_t numCollisions;
    CollisionEntryImage collisions[10];
};
static_assert(sizeof(RPT_COLLISION_VEH_Image) == 20324, "RPT_COLLISION_VEH image");

class RPT_COLLISION_VEH {
public:
    static constexpr int kMaxCollisions = 10;

    int32_t numCollisions = 0;
    CollisionEntry collisions[kMaxCollisions];

    RPT_COLLISION_VEH();
    // The defaults of one collision; `studio` gives the form of the damage-studio sets (text
    // "None", every value 0).
    void resetCollision(int index, bool studio = false);
    void freeLists();

    // Block version 2: number of collisions (0..10), then the ten collisions. List lengths that
    // the rest of the file cannot hold fail the read before anything is allocated.
    int ReadWrite(CBinFile& file, int direction);

    RPT_COLLISION_VEH_Image image() const;
    static CollisionEntryImage entryImage(const CollisionEntry& entry);
};
