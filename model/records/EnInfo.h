#pragma once
// The environment's information record: location, date and time, source files, sky, physics,
// surface patches and traffic signals. Two of its parts own arrays; in memory they are
// containers, and the record's 5448-byte image carries zero 4-byte slots in their place.
#include "foundation/EnLoc.h"
#include "model/records/EnRecords.h"
#include "model/records/SignalTable.h"
#include "platform/LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CBinFile;

// The 56-byte image of the patch list (its five arrays as 4-byte slots).
struct EnPatchListImage {
    uint32_t mergedSlot;
    uint32_t listSlots[4];  // road, zone, curb, water
    int32_t capacities[4];
    int32_t total;
    int32_t roadCount;
    int32_t zoneCount;
    int32_t curbCount;
    int32_t waterCount;
};
static_assert(sizeof(EnPatchListImage) == 56, "patch list image");

// The merged patch array: large, and read anew with every case, so it lives in the kept large
// blocks (platform/LargeBlocks.h).
using EnPatchArray = std::vector<EnSurfacePatch, platform::LargeBlockAllocator<EnSurfacePatch>>;

// The surface patches of the environment: the merged array holds the water, curb, zone and
// road patches in that order.
class EnPatchList {
public:
    EnPatchArray merged;
    int32_t roadCount = 0;
    int32_t zoneCount = 0;
    int32_t curbCount = 0;
    int32_t waterCount = 0;

    int32_t total() const { return static_cast<int32_t>(merged.size()); }
    void freeMerged() { merged.clear(); }
    EnPatchListImage image() const;

    void write(CBinFile& file) const;
    // 1 read, 0 a short read (the rest keeps its values), -1 counts the block cannot hold.
    int read(CBinFile& file, int version);
};

// The image of the whole record, as the original program held it.
struct EnInfoImage {
    EnLoc location;
    char name[31];
    char date[31];
    char time[31];
    char spare[31];
    float northAngle;
    float sun[3];
    EnFileRef geometryFile;
    EnFileRef backgroundFile;
    EnFileRef textureFile;
    EnLegacySky legacySky;
    EnCalcData calcData;
    EnPatchListImage patches;
    EnTerrain terrain;
    EnSky sky;
    EnPhysical physical;
    EnLoc secondLocation;
    TrafficSignalTableImage signals;
    float corners[8];
};
static_assert(sizeof(EnInfoImage) == 5448, "environment information image");
static_assert(offsetof(EnInfoImage, name) == 100, "environment information image");
static_assert(offsetof(EnInfoImage, spare) == 193, "environment information image");
static_assert(offsetof(EnInfoImage, northAngle) == 224, "environment information image");
static_assert(offsetof(EnInfoImage, sun) == 228, "environment information image");
static_assert(offsetof(EnInfoImage, geometryFile) == 240, "environment information image");
static_assert(offsetof(EnInfoImage, backgroundFile) == 656, "environment information image");
static_assert(offsetof(EnInfoImage, textureFile) == 1072, "environment information image");
static_assert(offsetof(EnInfoImage, legacySky) == 1488, "environment information image");
static_assert(offsetof(EnInfoImage, calcData) == 1536, "environment information image");
static_assert(offsetof(EnInfoImage, patches) == 1700, "environment information image");
static_assert(offsetof(EnInfoImage, terrain) == 1756, "environment information image");
static_assert(offsetof(EnInfoImage, sky) == 3676, "environment information image");
static_assert(offsetof(EnInfoImage, physical) == 5276, "environment information image");
static_assert(offsetof(EnInfoImage, secondLocation) == 5300, "environment information image");
static_assert(offsetof(EnInfoImage, signals) == 5400, "environment information image");
static_assert(offsetof(EnInfoImage, corners) == 5416, "environment information image");

class EnInfo {
public:
    EnLoc location;
    char name[31];
    char date[31];
    char time[31];
    char spare[31];
    float northAngle;
    float sun[3];
    EnFileRef geometryFile{0};
    EnFileRef backgroundFile{8};
    EnFileRef textureFile{10};
    EnLegacySky legacySky;
    EnCalcData calcData;
    EnPatchList patches;
    EnTerrain terrain;
    EnSky sky;
    EnPhysical physical;
    EnLoc secondLocation;
    TrafficSignalTable signals;
    float corners[8];

    EnInfo();
    EnInfo(const EnInfo& other);
    EnInfo& operator=(const EnInfo& other);

    // The record's image, field by field, with zero slots where the arrays were.
    EnInfoImage image() const;

    // The sun vector from the location, date, time and north angle; 0, or the computation's
    // error (the vector then stays). Defined beside the sun computation in the model library.
    int updateSunDirection();

    // The information record block of the environment section.
    void write(CBinFile& file);
    // 1 read, 0 the reading stopped at a short read (the rest keeps its values),
    // -1 a count or index the block cannot hold (a damaged block).
    int read(CBinFile& file, int version);

private:
    int readFields(CBinFile& file, int version);
    void convertOlderRecords();
};
