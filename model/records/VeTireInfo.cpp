/*
 * Builds, copies and transfers the record of one tire. VeTireInfo hands most of its file work to
 * the transfer of its sub-records, and these pass their fields to RecordIo in stored order, so the
 * order of the calls is the file format. Counts are given with the capacity of their arrays, and
 * whole arrays are moved whatever the count says. Older raw images enter through fromLegacyImage,
 * which copies bytes instead of fields.
 */
#include "model/records/VeTireInfo.h"

#include "foundation/FixedText.h"
#include "foundation/RecordIo.h"
#include "model/records/VeFlag.h"

#include <cstring>

VeTireDescription::VeTireDescription()
{
    // Clears the padding byte as well, so that an unset record has the same image every time.
    std::memset(this, 0, sizeof *this);
}

VeTireDescription& VeTireDescription::operator=(const VeTireDescription& other)
{
    if (this == &other)
        return *this;
    category = other.category;
    // Thirty characters leave the 31st byte of each field for the terminator.
    copyBoundedText(manufacturer, other.manufacturer, 30);
    copyBoundedText(model, other.model, 30);
    copyBoundedText(sizeDesignation, other.sizeDesignation, 30);
    copyBoundedText(databaseName, other.databaseName, 30);
    copyBoundedText(spareText, other.spareText, 30);
    return *this;
}

bool VeTireDescription::matches(const VeTireDescription& key) const
{
    // databaseName and spareText take no part, so two tires that differ only in those still match.
    return category == key.category && std::strncmp(manufacturer, key.manufacturer, sizeof manufacturer) == 0 &&
           std::strncmp(model, key.model, sizeof model) == 0 &&
           std::strncmp(sizeDesignation, key.sizeDesignation, sizeof sizeDesignation) == 0;
}

bool VeTireDescription::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(category).text(manufacturer, 31).text(model, 31).text(sizeDesignation, 31).text(databaseName, 31);
    t.text(spareText, 31);
    return t.ok();
}

bool VeTirePhysicalData::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    // Runs through all 18 floats from unloadedRadius on as one array, so reordering the members of
    // the struct changes the file.
    t.f32s(&unloadedRadius, 18);
    return t.ok();
}

static RecordIo& transferLoadSpeedKeys(RecordIo& t, int32_t& numLoads, float* loads, int32_t& numSpeeds,
                                         float* speeds, float& inUse)
{
    return t.count(numLoads, 3).f32s(loads, 3).count(numSpeeds, 3).f32s(speeds, 3).f32(inUse);
}

bool VeTireFrictionData::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    transferLoadSpeedKeys(t, numLoads, loads, numSpeeds, speeds, inUse);
    for (auto& row : entries)
        for (auto& e : row)
            t.f32s(&e.muxPeak, 5);
    return t.ok();
}

VeFyTable::VeFyTable(float speed1, float speed2, float force, float stiffness)
{
    speeds[0] = 0;
    speeds[1] = speed1;
    speeds[2] = speed2;
    for (auto& row : curves)
        for (auto& c : row) {
            c.numPoints = 9;
            for (auto& p : c.points) {
                // All nine points start alike, at one degree in radians.
                p[0] = 0.017453f;
                p[1] = force;
            }
            c.stiffness = stiffness;
        }
}

bool VeFyTable::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    transferLoadSpeedKeys(t, numLoads, loads, numSpeeds, speeds, inUse);
    for (auto& row : curves)
        for (auto& c : row)
            t.count(c.numPoints, 9).f32s(&c.points[0][0], 18).f32(c.stiffness);
    return t.ok();
}

VeSlipVsRollOff::VeSlipVsRollOff()
{
    for (auto& row : entries)
        for (auto& e : row)
            e[0] = e[1] = 1.0f;
}

bool VeSlipVsRollOff::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.count(numLongSlips, 6).f32s(longSlips, 6).count(numSlipAngles, 6).f32s(slipAngles, 6).f32(extraValue);
    t.f32s(&entries[0][0][0], 72);
    return t.ok();
}

VeTireInfo::VeTireInfo() : dual(0), tireSpacing(0)
{
    std::memset(name, 0, sizeof name);
}

VeTireInfo& VeTireInfo::operator=(const VeTireInfo& other)
{
    if (this == &other)
        return *this;
    copyBoundedText(name, other.name, 30);
    description = other.description;
    physical = other.physical;
    friction = other.friction;
    fyVsSlip = other.fyVsSlip;
    fyVsCamber = other.fyVsCamber;
    rollOff = other.rollOff;
    return *this;
}

bool VeTireInfo::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.text(name, 31).record(description);
    transferVeFlag(t, dual).f32(tireSpacing);
    t.record(physical).record(friction).record(fyVsSlip).record(fyVsCamber).record(rollOff);
    return t.ok();
}

void VeTireInfo::fromLegacyImage(const char* image)
{
    char* self = reinterpret_cast<char*>(this);
    // The two forms agree up to offset 256, which is 200 plus 14 physical floats of 4 bytes. The
    // newer record has four more floats there, 16 bytes, so the friction data move from 256 to 272
    // and the remaining 2332 - 256 = 2076 bytes end exactly at 2348. The caller has to supply all
    // 2332 bytes.
    std::memcpy(self, image, 256);
    // The raw copy may bring a name that fills all 32 bytes, so its last byte is forced to zero.
    name[sizeof name - 1] = '\0';
    std::memcpy(self + 272, image + 256, kLegacyImageSize - 256);
}
