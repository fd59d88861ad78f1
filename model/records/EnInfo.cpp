/*
 * Copies an environment record, makes a flat image of it, and writes and reads it by file version.
 * write() knows one layout, the newest; readFields() follows the same order and skips, shortens or
 * converts parts for older versions. read() wraps readFields() and then puts texts and type
 * indexes in order, whatever the result. Reading gives 1 for success, 0 for data that ends early,
 * and -1 for patch counts that do not fit or signals that fail. The steps depend on each other,
 * because each part starts where the one before it ended.
 */
#include "model/records/EnInfo.h"

#include "foundation/CBinFile.h"
#include "foundation/FixedText.h"

#include <algorithm>
#include <cstring>

namespace {

// An old patch is 48 bytes of corners and normal plus 80 of material.
constexpr int32_t kOldPatchSize = 128;
constexpr int32_t kPatchSize = static_cast<int32_t>(sizeof(EnSurfacePatch));

void copyLocation(EnLoc& target, const EnLoc& source)
{
    copyBoundedText(target.name, sizeof target.name, boundedText(source.name, sizeof source.name));
    copyBoundedText(target.latitude, sizeof target.latitude, boundedText(source.latitude, sizeof source.latitude));
    copyBoundedText(target.longitude, sizeof target.longitude, boundedText(source.longitude, sizeof source.longitude));
    target.gmtOffset = source.gmtOffset;
}

// Copies both texts as whole buffers, including bytes behind the terminator, since write() stores
// the struct as it lies in memory.
void copyFileRef(EnFileRef& target, const EnFileRef& source)
{
    std::memcpy(target.path, source.path, sizeof(target.path));
    std::memcpy(target.text, source.text, sizeof(target.text));
    target.changed = source.changed;
    target.geometry = source.geometry;
    target.enabled = source.enabled;
    target.typeIndex = source.typeIndex;
}

// Reads the whole size or reports a short read.
bool readRaw(CBinFile& file, void* buffer, int32_t size)
{
    return file.readChecked(buffer, size) == size;
}

// Copies at most capacity - 1 characters, so the last byte stays zero from the clearing and a
// longer path is cut off. The capacity must be at least 1.
void copyPath(char* target, size_t capacity, const char* source)
{
    std::memset(target, 0, capacity);
    std::strncpy(target, source, capacity - 1);
}

}  // namespace

// Carries the counts only; the patches themselves are not part of the image.
EnPatchListImage EnPatchList::image() const
{
    EnPatchListImage out{};
    out.total = total();
    out.roadCount = roadCount;
    out.zoneCount = zoneCount;
    out.curbCount = curbCount;
    out.waterCount = waterCount;
    return out;
}

void EnPatchList::write(CBinFile& file) const
{
    // The order in the file is zone, road, total, curb, water, and read() takes them in this order
    // from version 75 on. An empty list ends after these 20 bytes.
    int32_t counts[5] = {zoneCount, roadCount, total(), curbCount, waterCount};
    file.writeChecked(counts, sizeof(counts));
    if (!merged.empty())
        file.writeChecked(merged.data(), total() * kPatchSize);
}

// Gives 1 for success, 0 for a short read and -1 for counts that cannot be right. The list is not
// changed until the counts have passed the check.
int EnPatchList::read(CBinFile& file, int version)
{
    int32_t zone = 0, road = 0, all = 0, curb = 0, water = 0;
    if (!readRaw(file, &zone, 4) || !readRaw(file, &road, 4))
        return 0;
    // Older files store two counts only; curb and water stay 0, and the total is zone plus road.
    if (version >= 75) {
        if (!readRaw(file, &all, 4) || !readRaw(file, &curb, 4) || !readRaw(file, &water, 4))
            return 0;
    }
    // Counts are walked over the merged array later: each must be non-negative and together
    // no more than the array holds, and the array must fit in what is left of the file.
    int64_t sum = static_cast<int64_t>(zone) + road + curb + water;
    // The sums are 64-bit, so that large counts cannot wrap round and pass the check. A stored
    // total may be more than the sum but not less: zone 3 and road 2 with a total of 4 gives -1.
    int64_t stored = version >= 75 ? static_cast<int64_t>(all) : sum;
    int32_t recordSize = version >= 73 ? kPatchSize : kOldPatchSize;
    if (zone < 0 || road < 0 || curb < 0 || water < 0 || stored < 0 || sum > stored ||
        stored * recordSize > file.bytesLeft())
        return -1;
    all = static_cast<int32_t>(stored);
    zoneCount = zone;
    roadCount = road;
    curbCount = curb;
    waterCount = water;
    // Old patches go before the early return, so that a file with none leaves an empty list.
    merged.clear();
    if (all == 0)
        return 1;
    merged.reserve(static_cast<size_t>(all));
    if (version >= 73) {
        // Read straight into the array (not cleared first), in pieces of a few megabytes (a
        // read's length is an int32), without a copy in between. A short read keeps what
        // arrived; the rest is zero.
        merged.resize(static_cast<size_t>(all));
        char* into = reinterpret_cast<char*>(merged.data());
        const int64_t total = static_cast<int64_t>(all) * kPatchSize;
        // A piece is 4194304 bytes. For 10000000 bytes the loop reads two full pieces and then
        // 1611392.
        constexpr int64_t kPiece = int64_t(1) << 22;
        for (int64_t done = 0; done < total;) {
            const int32_t bytes = static_cast<int32_t>(std::min(kPiece, total - done));
            const int32_t got = file.readChecked(into + done, bytes);
            if (got != bytes) {
                // A negative result counts as nothing arrived, so the clearing starts at the end
                // of the last full piece. The list keeps its full size, although 0 is returned.
                const int64_t arrived = done + std::max(got, 0);
                std::memset(into + arrived, 0, static_cast<size_t>(total - arrived));
                return 0;
            }
            done += bytes;
        }
        return 1;
    }
    // The old patch: corners and normal, then the material; the values between stay zero.
    merged.assign(static_cast<size_t>(all), EnSurfacePatch{});
    // On a short read the patches before it stay filled and the rest stay zero, with the list at
    // its full size.
    for (EnSurfacePatch& patch : merged) {
        char old[kOldPatchSize];
        if (!readRaw(file, old, kOldPatchSize))
            return 0;
        std::memcpy(&patch, old, 48);
        // The material is set by name, because it lies further back in the present patch than at
        // offset 48 of the old one.
        std::memcpy(patch.material, old + 48, 80);
    }
    return 1;
}

EnInfo::EnInfo()
{
    location.clear();
    copyBoundedText(name, sizeof(name), "Untitled Environment");
    copyBoundedText(date, sizeof(date), "06/21/2010");
    copyBoundedText(time, sizeof(time), "1200");
    std::memset(spare, 0, sizeof(spare));
    northAngle = 0;
    sun[0] = 0;
    sun[1] = 0;
    sun[2] = -1;
    secondLocation.clear();
    // Four pairs make a square of 2400 by 2400 around the origin. Elements 0 and 1 are its low
    // corner, 6 and 7 its high one, which convertOlderRecords() relies on.
    const float defaultCorners[8] = {-1200, -1200, 1200, -1200, -1200, 1200, 1200, 1200};
    std::memcpy(corners, defaultCorners, sizeof(corners));
}

// Runs the default constructor first, so that the assignment works on members that already have
// values.
EnInfo::EnInfo(const EnInfo& other) : EnInfo()
{
    *this = other;
}

// Copies member by member, so a new member must be added here too, or copies will silently lack
// it.
EnInfo& EnInfo::operator=(const EnInfo& other)
{
    if (this == &other)
        return *this;
    copyLocation(location, other.location);
    copyBoundedText(name, sizeof name, boundedText(other.name, sizeof other.name));
    copyBoundedText(date, sizeof date, boundedText(other.date, sizeof other.date));
    copyBoundedText(time, sizeof time, boundedText(other.time, sizeof other.time));
    std::memcpy(spare, other.spare, sizeof(spare));
    northAngle = other.northAngle;
    std::memcpy(sun, other.sun, sizeof(sun));
    copyFileRef(geometryFile, other.geometryFile);
    copyFileRef(backgroundFile, other.backgroundFile);
    copyFileRef(textureFile, other.textureFile);
    legacySky = other.legacySky;
    calcData = other.calcData;
    patches = other.patches;
    terrain = other.terrain;
    sky.copyFrom(other.sky);
    physical = other.physical;
    copyLocation(secondLocation, other.secondLocation);
    signals = other.signals;
    std::memcpy(corners, other.corners, sizeof(corners));
    return *this;
}

EnInfoImage EnInfo::image() const
{
    EnInfoImage out;
    // Sets the bytes that no assignment below writes, such as gaps between fields, to zero.
    std::memset(static_cast<void*>(&out), 0, sizeof(out));
    out.location = location;
    std::memcpy(out.name, name, sizeof(name));
    std::memcpy(out.date, date, sizeof(date));
    std::memcpy(out.time, time, sizeof(time));
    std::memcpy(out.spare, spare, sizeof(spare));
    out.northAngle = northAngle;
    std::memcpy(out.sun, sun, sizeof(sun));
    out.geometryFile = geometryFile;
    out.backgroundFile = backgroundFile;
    out.textureFile = textureFile;
    out.legacySky = legacySky;
    out.calcData = calcData;
    out.patches = patches.image();
    out.terrain = terrain;
    out.sky = sky;
    out.physical = physical;
    out.secondLocation = secondLocation;
    out.signals = signals.image();
    std::memcpy(out.corners, corners, sizeof(corners));
    return out;
}

// Always writes the newest layout. The order must match readFields(), and the spare bytes are not
// stored.
void EnInfo::write(CBinFile& file)
{
    file.writeChecked(&location, sizeof(location));
    file.writeChecked(name, sizeof(name));
    file.writeChecked(date, sizeof(date));
    file.writeChecked(time, sizeof(time));
    file.writeChecked(&northAngle, 4);
    file.writeChecked(sun, sizeof(sun));
    file.writeChecked(&geometryFile, sizeof(EnFileRef));
    file.writeChecked(&backgroundFile, sizeof(EnFileRef));
    file.writeChecked(&textureFile, sizeof(EnFileRef));
    file.writeChecked(corners, sizeof(corners));
    file.writeChecked(&legacySky, sizeof(legacySky));
    file.writeChecked(&calcData, sizeof(calcData));
    patches.write(file);
    // The chain stops at the first part that fails, and the signals are then left out: they come
    // last and would lie in the wrong place.
    bool stored = terrain.transfer(file, kTransferWrite) && sky.transfer(file, kTransferWrite) &&
                  physical.transfer(file, kTransferWrite) &&
                  file.transferString(secondLocation.name, 31, kTransferWrite) &&
                  file.transferString(secondLocation.latitude, 31, kTransferWrite) &&
                  file.transferString(secondLocation.longitude, 31, kTransferWrite) &&
                  file.transferValue(secondLocation.gmtOffset, kTransferWrite);
    if (stored)
        signals.transfer(file, kTransferWrite);
}

// Hands on the result of readFields() unchanged; the repairs below also run after a failure,
// because the record may then be half filled.
int EnInfo::read(CBinFile& file, int version)
{
    int result = readFields(file, version);
    // Texts read raw are kept terminated within their buffers, however the reading ended.
    for (char* text : {location.name, location.latitude, location.longitude, name, date, time})
        text[30] = '\0';
    for (EnFileRef* ref : {&geometryFile, &backgroundFile, &textureFile}) {
        ref->path[sizeof(ref->path) - 1] = '\0';
        ref->text[sizeof(ref->text) - 1] = '\0';
        // Valid type indexes are 0 to 17; another value from the file falls back to 0.
        if (ref->typeIndex < 0 || ref->typeIndex > 17)
            ref->setTypeIndex(0);
    }
    return result;
}

// Reads straight into the members, so a failure leaves those already read changed. Parts that a
// version lacks keep the values they had before the call.
int EnInfo::readFields(CBinFile& file, int version)
{
    if (!readRaw(file, &location, sizeof(location)) || !readRaw(file, name, sizeof(name)) ||
        !readRaw(file, date, sizeof(date)) || !readRaw(file, time, sizeof(time)) ||
        !readRaw(file, &northAngle, 4) || !readRaw(file, sun, sizeof(sun)) ||
        !readRaw(file, &geometryFile, sizeof(EnFileRef)) || !readRaw(file, &backgroundFile, sizeof(EnFileRef)))
        return 0;
    // The texture reference and the corners came with version 76; in a new record the corners are
    // otherwise those of the constructor.
    if (version >= 76) {
        if (!readRaw(file, &textureFile, sizeof(EnFileRef)) || !readRaw(file, corners, sizeof(corners)))
            return 0;
    }
    if (!readRaw(file, &legacySky, sizeof(legacySky)))
        return 0;
    // The calculation data grew over time: 28 bytes below version 75, 40 up to 79, 72 at version
    // 80, and the whole struct after that. The shorter forms fill its beginning and leave the rest
    // alone.
    if (version < 75) {
        if (!readRaw(file, &calcData, 28))
            return 0;
    } else if (version < 80) {
        if (!readRaw(file, &calcData, 40))
            return 0;
    } else if (version == 80) {
        char old[72];
        if (!readRaw(file, old, sizeof(old)))
            return 0;
        // Version 80 has the 32 extra bytes directly behind the first 40; they are put in their
        // field by name.
        std::memcpy(static_cast<void*>(&calcData), old, 40);
        std::memcpy(calcData.extra, old + 40, 32);
    } else if (!readRaw(file, &calcData, sizeof(calcData))) {
        return 0;
    }
    // A result of 0 or -1 ends the reading here, since the place where the next part starts is
    // then unknown.
    int patchResult = patches.read(file, version);
    if (patchResult <= 0)
        return patchResult;
    // Terrain, sky, physical data and the second location are stored from version 92 on. For older
    // files the first three are filled from the fields read above.
    if (version < 92) {
        convertOlderRecords();
    } else {
        if (!terrain.transfer(file, kTransferRead) || !sky.transfer(file, kTransferRead) ||
            !physical.transfer(file, kTransferRead) ||
            !file.transferString(secondLocation.name, 31, kTransferRead) ||
            !file.transferString(secondLocation.latitude, 31, kTransferRead) ||
            !file.transferString(secondLocation.longitude, 31, kTransferRead) ||
            !file.transferValue(secondLocation.gmtOffset, kTransferRead))
            return 0;
    }
    // Signals are stored from version 95 on. A failure here gives -1, not the 0 of the parts
    // before.
    if (version >= 95 && !signals.transfer(file, kTransferRead))
        return -1;
    return 1;
}

// Must run after the older fields are read, as it takes its values from them. They are copied, not
// moved, and write() goes on storing both.
void EnInfo::convertOlderRecords()
{
    copyPath(terrain.mapPath, sizeof(terrain.mapPath), geometryFile.path);
    copyPath(terrain.aerialPath, sizeof(terrain.aerialPath), textureFile.path);
    copyPath(sky.imagePath, sizeof(sky.imagePath), backgroundFile.path);
    // Geometry goes before texture: with both enabled the type is 1, with only the texture 2, with
    // neither 0.
    terrain.type = geometryFile.enabled ? 1 : textureFile.enabled ? 2 : 0;
    sky.useImage = backgroundFile.enabled;
    // Takes two opposite corners of the four; the default square gives -1200, -1200, 1200, 1200.
    terrain.aerialBounds[0] = corners[0];
    terrain.aerialBounds[1] = corners[1];
    terrain.aerialBounds[2] = corners[6];
    terrain.aerialBounds[3] = corners[7];
    std::memcpy(sky.skyColor, legacySky.skyColor, sizeof(sky.skyColor));
    std::memcpy(sky.color6, legacySky.secondColor, sizeof(sky.color6));
    sky.ambientIntensity = legacySky.ambientIntensity;
    sky.fogType = legacySky.fogType;
    sky.visibility = legacySky.visibility;
    // The north angle comes from the environment itself, the other physical values from the
    // calculation data.
    physical.northAngle = northAngle;
    physical.windSpeed = calcData.windSpeed;
    physical.windAngle = calcData.windAngle;
    physical.airPressure = calcData.airPressure;
    physical.airTemperature = calcData.airTemperature;
    physical.gravity = calcData.gravity;
}
