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
        int32_t offered = 1;
        int16_t trackVariable[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int32_t trackEventId = -1;
        int32_t trackVehicleId = -1;
    };
    static constexpr int32_t kTimeHistoryEntries = 34;
    static constexpr int32_t kPerImpulseEntries = 25;

    // A fresh list: every entry offered, the force drawn red and the crush green.
    DamageStudioLists();

    int32_t listMode = 1;  // 1 time histories, 0 per impulse
    int32_t vehicleCount = 0;
    int32_t slotCount = 0;
    // As many as the stream counts; slotCount x vehicleCount in a sound stream, and kept as read
    // when it is not, so the case is written back as it came.
    std::vector<Element> slots;
    // The flags of the active catalogue (the first 25 in per-impulse mode).
    int32_t selected[kTimeHistoryEntries] = {};
    int32_t offered[kTimeHistoryEntries] = {};
    int32_t pdofDisplay = 0;
    int32_t vectorDisplay = 0;
    float pdofColor[3] = {1, 0, 0};
    float crushColor[3] = {0, 1, 0};
    float boxPosition[3] = {};
    int32_t boxPositionSet = 0;

    // The manager stream (version 2). A stored version outside 1..2 means the lists are absent:
    // the position moves back over the version and the read succeeds with nothing changed.
    // eventId is written as the owning event's id; on reading it is discarded.
    bool ReadWrite(CBinFile& file, int direction, int32_t eventId);
};
