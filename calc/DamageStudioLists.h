#pragma once
// The damage-studio variable lists of an event as far as the event block needs them: the
// manager's stored stream, read and written field by field so the event block stays in step and
// a case keeps the lists it holds. The damage-studio windows build and use the lists themselves;
// here they are kept as stored.
#include "foundation/CBinFile.h"

#include <cstdint>
#include <string>
#include <vector>

class DamageStudioLists {
public:
    struct Element {
        int32_t code = 0;
        std::string label;
        int32_t objectId = 0;
        int32_t selected = 0;
        int32_t offered = 0;
        int16_t trackVariable[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int32_t trackEventId = -1;
        int32_t trackVehicleId = -1;
    };
    static constexpr int32_t kTimeHistoryEntries = 34;
    static constexpr int32_t kPerImpulseEntries = 25;

    int32_t listMode = 1;  // 1 time histories, 0 per impulse
    int32_t vehicleCount = 0;
    int32_t slotCount = 0;
    std::vector<Element> slots;  // slotCount x vehicleCount
    int32_t selected[kTimeHistoryEntries] = {};
    int32_t offered[kTimeHistoryEntries] = {};
    int32_t pdofDisplay = 0;
    int32_t vectorDisplay = 0;
    float pdofColor[3] = {};
    float crushColor[3] = {};
    float boxPosition[3] = {};
    int32_t boxPositionSet = 0;

    // The manager stream (version 2). A stored version outside 1..2 means the lists are absent:
    // the position moves back over the version and the read succeeds with nothing changed.
    // eventId is written as the owning event's id; on reading it is discarded.
    bool ReadWrite(CBinFile& file, int direction, int32_t eventId);
};
