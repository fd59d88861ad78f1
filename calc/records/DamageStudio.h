#pragma once
// The damage-studio block of an event: per object slot its camera views, texts and up to five
// analysed collision sets. Kept and stored by the event; a copy of an event copies the count
// only.
#include "calc/records/ResultRecords.h"
#include "foundation/CBinFile.h"
#include "model/records/CameraSetup.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The language keys that name the eight camera sets of a record.
extern const char* const kDamageStudioCameraKeys[8];

struct DamageStudioCollisionSet {
    int32_t words[4];  // active flag, 0, -1, 0
    RPT_COLLISION_VEH collisions;

    DamageStudioCollisionSet();
    // The defaults of a set: inactive (active for the first), no collisions, every collision
    // reset to the studio form.
    void reset(bool active);
};

struct DamageStudioRecord {
    static constexpr int kCameraSets = 8;
    static constexpr int kTextPairs = 7;
    static constexpr int kCollisionSets = 5;

    int32_t flag;
    CameraSetup cameras[kCameraSets];
    char shortTexts[kTextPairs][260];
    char longTexts[kTextPairs][1024];
    char text[260];
    int32_t word27620;
    DamageStudioCollisionSet collisionSets[kCollisionSets];

    DamageStudioRecord();
    // Block version 3. The camera sets are read in the form of the case file's version.
    int ReadWrite(CBinFile& file, int direction, int fileVersion = 99);
};

// The record's memory image, for its size and offsets.
struct DamageStudioCollisionSetImage {
    int32_t words[4];
    RPT_COLLISION_VEH_Image collisions;
};
struct DamageStudioRecordImage {
    int32_t flag;
    CameraSetup cameras[8];
    char shortTexts[7][260];
    char longTexts[7][1024];
    char text[260];
    int32_t word27620;
    DamageStudioCollisionSetImage collisionSets[5];
};
static_assert(sizeof(DamageStudioCollisionSetImage) == 20340, "damage-studio collision set image");
static_assert(sizeof(DamageStudioRecordImage) == 129324 && offsetof(DamageStudioRecordImage, shortTexts) == 18372 &&
              offsetof(DamageStudioRecordImage, longTexts) == 20192 && offsetof(DamageStudioRecordImage, text) == 27360 &&
              offsetof(DamageStudioRecordImage, word27620) == 27620 &&
              offsetof(DamageStudioRecordImage, collisionSets) == 27624,
              "damage-studio record image");
struct DamageStudioBlockImage {
    int32_t count;
    DamageStudioRecordImage records[20];
};
static_assert(sizeof(DamageStudioBlockImage) == 2586484, "damage-studio block image");

class DamageStudioBlock {
public:
    static constexpr int kRecords = kResultObjectSlots;

    int32_t count = 0;

    DamageStudioBlock();
    // An event copy does not duplicate the damage-studio records: only the count is copied.
    DamageStudioBlock& operator=(const DamageStudioBlock& other);
    DamageStudioBlock(const DamageStudioBlock&) = delete;

    DamageStudioRecord& record(int i) { return records_[static_cast<size_t>(i)]; }
    const DamageStudioRecord& record(int i) const { return records_[static_cast<size_t>(i)]; }

    // Count 0; in every record the first collision set back to its defaults.
    void reset();
    // Block version 2: (version 2 on) the count, 0..20; then the 20 records.
    int ReadWrite(CBinFile& file, int direction, int fileVersion = 99);

private:
    std::unique_ptr<DamageStudioRecord[]> records_;
};
