#include "calc/DamageStudioLists.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

bool element(DamageStudioLists::Element& e, CBinFile& file, int direction)
{
    int16_t version = 1;
    char label[31] = {};
    std::strncpy(label, e.label.c_str(), sizeof label - 1);
    const bool ok = file.transferValue(version, direction) && file.transferValue(e.code, direction) &&
                    file.transferString(label, sizeof label, direction) && file.transferValue(e.objectId, direction) &&
                    file.transferValue(e.selected, direction) && file.transferValue(e.offered, direction) &&
                    file.transfer(e.trackVariable, sizeof e.trackVariable, direction) &&
                    file.transferValue(e.trackEventId, direction) && file.transferValue(e.trackVehicleId, direction);
    if (ok && isReading(direction))
        e.label = label;
    return ok;
}

}  // namespace

DamageStudioLists::DamageStudioLists()
{
    std::fill(std::begin(offered), std::end(offered), 1);
}

bool DamageStudioLists::ReadWrite(CBinFile& file, int direction, int32_t eventId)
{
    int16_t version = 2;
    if (!file.transferValue(version, direction))
        return false;
    if (isReading(direction) && (version < 1 || version > 2)) {
        file.seek(-2, CBinFile::current);
        return true;
    }
    int32_t storedEvent = eventId;
    int32_t elements = int32_t(slots.size());
    if (!file.transferValue(listMode, direction) || !file.transferValue(storedEvent, direction) ||
        !file.transferValue(vehicleCount, direction) || !file.transferValue(elements, direction) ||
        !file.transferValue(slotCount, direction))
        return false;
    if (isReading(direction)) {
        // The stream counts its elements, each of at least 50 bytes; a count that disagrees with
        // slotCount x vehicleCount is kept as it is (the lists then bind no slot).
        if (elements < 0 || int64_t(elements) * 50 > file.bytesLeft())
            return false;
        slots.assign(size_t(elements), Element());
    }
    for (Element& e : slots)
        if (!element(e, file, direction))
            return false;
    const int32_t entries = listMode == 1 ? kTimeHistoryEntries : kPerImpulseEntries;
    for (int32_t i = 0; i < entries; ++i)
        if (!file.transferValue(selected[i], direction) || !file.transferValue(offered[i], direction))
            return false;
    if (!file.transferValue(pdofDisplay, direction) || !file.transferValue(vectorDisplay, direction) ||
        !file.transfer(pdofColor, sizeof pdofColor, direction) || !file.transfer(crushColor, sizeof crushColor, direction))
        return false;
    if (isReading(direction) && version < 2)
        return true;
    return file.transfer(boxPosition, sizeof boxPosition, direction) && file.transferValue(boxPositionSet, direction);
}
