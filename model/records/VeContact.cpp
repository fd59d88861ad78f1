/*
 * Stores and restores contact surfaces, belts, airbags and lights, and manages the light list's
 * names and in-use marks. The three fixed tables pass through the file at full capacity whatever
 * their count says, while the light list stores just the entries it holds. The marks support a
 * sequence: clearUsedFlags, then claimByNodeName for each light still present, then compact to
 * drop the rest. None of these functions raises changeStamp, so callers that alter lights must do
 * it.
 */
#include "model/records/VeContact.h"

#include "foundation/RecordIo.h"
#include "model/records/VeFlag.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

VeContactSurfaces::VeContactSurfaces()
{
    std::strcpy(surfaces[0].name, "Dashboard");
    surfaces[0].id = 0;
    std::strcpy(surfaces[1].name, "Door");
    surfaces[1].id = 1;
    // The three corners get the same point, so a default surface has no extent until real corners
    // are set.
    for (int k = 0; k < 3; ++k) {
        surfaces[0].corners[k][0] = 200;
        surfaces[0].corners[k][1] = 30;
        surfaces[0].corners[k][2] = -100;
        surfaces[1].corners[k][0] = -20;
        surfaces[1].corners[k][1] = 40;
        surfaces[1].corners[k][2] = -50;
    }
}

bool VeContactSurfaces::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(count).i32(selected).i32(bindMode);
    for (auto& s : surfaces)
        t.text(s.name, 31).i32(s.id).f32s(&s.corners[0][0], 9).record(s.material);
    return t.ok();
}

bool VeBeltRestraints::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(count);
    for (auto& belt : belts) {
        t.i32(belt.numParts);
        for (auto& part : belt.parts) {
            transferVeFlag(t, part.inUse);
            for (auto& anchor : part.anchors)
                t.f32s(anchor.point, 3).record(anchor.material);
        }
    }
    return t.ok();
}

bool VeAirbags::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(count);
    // The 22 floats run from coords through columnAngle: 3 coordinates and 19 scalars, the 88
    // bytes between offsets 4 and 92. A float inserted there requires a new count.
    for (auto& bag : airbags)
        transferVeFlag(t, bag.inUse).f32s(bag.coords, 22).text(bag.name, 31);
    return t.ok();
}

VeLightList& VeLightList::operator=(const VeLightList& other)
{
    if (this == &other)
        return *this;
    // ownerId stays, so copied names that begin with the other list's id keep it until
    // prefixNamesWithId is called.
    value1 = other.value1;
    changeStamp = other.changeStamp;
    entries = other.entries;
    return *this;
}

std::string VeLightList::makeUniqueName() const
{
    // Tries numbers from 0 until one is free, counting entries not in use as taken. With ownerId
    // 12 and the names 120000 and 120001 present, the result is 120002.
    for (long counter = 0;; ++counter) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d%04ld", ownerId, counter);
        buffer[30] = '\0';
        if (!contains(buffer))
            return buffer;
    }
}

std::string VeLightList::add(const VeLight& light)
{
    VeLight copy = light;
    std::string name = makeUniqueName();
    std::memset(copy.name, 0, sizeof copy.name);
    std::strncpy(copy.name, name.c_str(), sizeof copy.name - 1);
    copy.inUse = 1;
    // push_back may move the entries, so pointers obtained from findByName or claimByNodeName must
    // not be used afterwards.
    entries.push_back(copy);
    return entries.back().name;
}

VeLight* VeLightList::claimByNodeName(const char* nodeName)
{
    // Skipping claimed entries lets two lights with the same node name be matched by two calls, in
    // list order.
    for (auto& e : entries)
        if (!e.inUse && strcasecmp(e.nodeName, nodeName) == 0) {
            e.inUse = 1;
            return &e;
        }
    return nullptr;
}

void VeLightList::clearUsedFlags()
{
    for (auto& e : entries)
        e.inUse = 0;
}

void VeLightList::compact()
{
    std::vector<VeLight> kept;
    for (auto& e : entries)
        if (e.inUse)
            kept.push_back(e);
    entries.swap(kept);
}

VeLight* VeLightList::findByName(const char* name)
{
    for (auto& e : entries)
        if (strcasecmp(e.name, name) == 0)
            return &e;
    return nullptr;
}

int VeLightList::findUsedIndex(const char* name) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].inUse && strcasecmp(entries[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

int VeLightList::contains(const char* name) const
{
    for (auto& e : entries)
        if (strcasecmp(e.name, name) == 0)
            return 1;
    return 0;
}

void VeLightList::prefixNamesWithId()
{
    for (auto& e : entries) {
        // Keeps the last four characters and replaces what precedes them: with ownerId 7, 120003
        // becomes 70003. Shorter names stay as they are.
        size_t length = std::strlen(e.name);
        if (length <= 4)
            continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d%s", ownerId, e.name + length - 4);
        buffer[30] = '\0';
        std::memset(e.name, 0, sizeof e.name);
        std::strcpy(e.name, buffer);
    }
}

VeLightListImage VeLightList::image() const
{
    return VeLightListImage{ownerId, count(), value1, changeStamp, 0u};
}

bool VeLightList::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    // Members newer than the version are skipped: below 2 ownerId keeps its current value, below 4
    // changeStamp does.
    int16_t version = t.version(4);
    if (version >= 2)
        t.i32(ownerId);
    int32_t n = count();
    t.i32(n).i32(value1);
    if (version >= 4)
        t.i32(changeStamp);
    if (!t.ok())
        return false;
    if (t.reading()) {
        // Every entry takes at least 84 bytes in the file: a count beyond what is left is damage.
        if (n < 0 || n > kMaxEntries || static_cast<int64_t>(n) * 84 > file.bytesLeft())
            return false;
        // Fresh entries matter for version 1, which stores neither inUse nor name: they stay 0 and
        // empty. If a later read fails, the list is left partly filled, so its contents must not
        // be used after false.
        if (n > 0)
            entries.assign(static_cast<size_t>(n), VeLight());
        else
            entries.clear();
    }
    int textLength = version >= 3 ? 121 : 31;
    for (auto& e : entries) {
        if (version >= 2)
            t.i32(e.inUse).text(e.name, 31);
        t.text(e.nodeName, textLength).text(e.description, textLength).i32(e.lightType);
        for (int k = 0; k < 3; ++k)
            t.f32(e.color1[k]).f32(e.color2[k]).f32(e.color3[k]);
        t.f32(e.shininess).f32(e.transparency).f32(e.intensity).f32s(e.location, 3).f32s(e.direction, 2);
        t.f32(e.coneAngle).f32(e.dropoff);
        if (!t.ok())
            return false;
    }
    return t.ok();
}
