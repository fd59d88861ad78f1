#include "editors/chassis/RestraintRules.h"

#include "foundation/Resources.h"

#include <algorithm>
#include <cstring>

namespace {

bool validSeat(int seat)
{
    return seat >= 0 && seat < kSeatPositions;
}

// An in-use word of a record counts by its first byte, as the scene kits read it.
bool installed(int32_t word)
{
    return (word & 0xff) != 0;
}

std::string textOf(const char* chars, size_t capacity)
{
    return std::string(chars, strnlen(chars, capacity));
}

const AirbagField kAirbagFieldTable[kAirbagFields] = {
    {"VehAirbagCoords", 0},        {"VehAirbagCoords", 1},         {"VehAirbagCoords", 2},
    {"VehAirbagInitRad", -1},      {"VehAirbagLength", -1},        {"VehAirbagInitPress", -1},
    {"VehAirbagThickness", -1},    {"VehAirbagVolume", -1},        {"VehAirbagDischargeCoef", -1},
    {"VehAirbagVentArea", -1},     {"VehAirbagVentPress", -1},     {"VehAirbagMaxPenetration", -1},
    {"VehAirbagConvergCrit", -1},  {"VehAirbagElastic", -1},       {"VehAirbagElasticRebnd", -1},
    {"VehAirbagElasticBotm", -1},  {"VehAirbagGasRho", -1},        {"VehAirbagGasFlowRate", -1},
    {"VehAirbagCp", -1},           {"VehAirbagMaxColmDist", -1},   {"VehAirbagMaxColmLoad", -1},
    {"VehAirbagColumnAngle", -1},
};

}  // namespace

std::string airbagSeatText(int seat)
{
    static const char* const rows[3] = {"Front", "Rear", "Back"};
    static const char* const columns[3] = {"Right", "Center", "Left"};
    if (!validSeat(seat))
        return std::string();
    return languageText(rows[seat / 3]) + ", " + languageText(columns[seat % 3]);
}

const char* beltSeatText(int seat)
{
    static const char* const texts[kSeatPositions] = {"Front, Right", "Front, Center", "Front, Left",
                                                      "Rear, Right",  "Rear, Center",  "Rear, Left",
                                                      "Back, Right",  "Back, Center",  "Back, Left"};
    return validSeat(seat) ? texts[seat] : "";
}

const char* beltText(int belt)
{
    return belt == 0 ? "Torso Belt" : belt == 1 ? "Lap Belt" : "";
}

const AirbagField& airbagField(int field)
{
    return kAirbagFieldTable[std::clamp(field, 0, kAirbagFields - 1)];
}

float& airbagValue(VeAirbag& bag, int field)
{
    switch (field) {
    case 0:
    case 1:
    case 2:
        return bag.coords[field];
    case 3:
        return bag.initRadius;
    case 4:
        return bag.length;
    case 5:
        return bag.initPressure;
    case 6:
        return bag.thickness;
    case 7:
        return bag.volume;
    case 8:
        return bag.dischargeCoef;
    case 9:
        return bag.ventArea;
    case 10:
        return bag.ventPressure;
    case 11:
        return bag.maxPenetration;
    case 12:
        return bag.convergenceCrit;
    case 13:
        return bag.elastic;
    case 14:
        return bag.elasticRebound;
    case 15:
        return bag.elasticBottom;
    case 16:
        return bag.gasDensity;
    case 17:
        return bag.gasFlowRate;
    case 18:
        return bag.cp;
    case 19:
        return bag.maxColumnDist;
    case 20:
        return bag.maxColumnLoad;
    default:
        return bag.columnAngle;
    }
}

float airbagValue(const VeAirbag& bag, int field)
{
    return airbagValue(const_cast<VeAirbag&>(bag), field);
}

AirbagSlot shownAirbag(const VeAirbag& bag, const BasisOffset& offset)
{
    AirbagSlot slot;
    slot.installed = installed(bag.inUse);
    for (int field = 0; field < kAirbagFields; ++field)
        slot.values[field] = airbagValue(bag, field);
    for (int axis = 0; axis < 3; ++axis)
        slot.values[axis] = offset.shown(axis, bag.coords[axis]);
    slot.surface = storedSurfaceName(bag);
    return slot;
}

void storeAirbag(VeAirbag& bag, const AirbagSlot& slot, const BasisOffset& offset)
{
    // The in-use word keeps its other bytes; only its flag byte follows the box.
    if (installed(bag.inUse) != slot.installed)
        bag.inUse = slot.installed ? 1 : 0;
    for (int field = 3; field < kAirbagFields; ++field)
        airbagValue(bag, field) = slot.values[field];
    // A coordinate shown as it was keeps its stored bytes (the offset's subtraction and addition
    // need not give them back exactly).
    for (int axis = 0; axis < 3; ++axis)
        if (slot.values[axis] != offset.shown(axis, bag.coords[axis]))
            bag.coords[axis] = offset.stored(axis, slot.values[axis]);
    const std::string name = backsideSurfaceName(slot.surface);
    if (name != storedSurfaceName(bag)) {
        std::memset(bag.name, 0, sizeof bag.name);
        std::memcpy(bag.name, name.data(), name.size());
    }
}

std::string backsideSurfaceName(const std::string& typed)
{
    return typed.substr(0, std::min(typed.find('\0'), kBacksideSurfaceLimit));
}

std::vector<std::string> contactSurfaceNames(const VeContactSurfaces& surfaces)
{
    const int count = std::clamp<int32_t>(surfaces.count, 0, VeContactSurfaces::kCapacity);
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(textOf(surfaces.surfaces[i].name, sizeof surfaces.surfaces[i].name));
    return names;
}

int backsideSurfaceItem(const std::vector<std::string>& names, const std::string& stored)
{
    if (names.empty())
        return -1;
    int item = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == stored)
            item = static_cast<int>(i);
    return item;
}

std::string storedSurfaceName(const VeAirbag& bag)
{
    return textOf(bag.name, sizeof bag.name);
}

std::vector<int> airbagSeatsToCheck(const VeAirbags& airbags, const SlotSwitch& slots)
{
    std::vector<int> seats;
    for (int seat : slots.visited())
        if (validSeat(seat) && installed(airbags.airbags[seat].inUse))
            seats.push_back(seat);
    return seats;
}

const char* BeltAnchors::rowKey(int row, int column)
{
    static const char* const webbing[6] = {"VehBeltStiff1", "VehBeltStiff2",   "VehBeltStiff3",
                                           "VehBeltDamp",   "VehBeltForceMax", "VehBeltUnload"};
    if (row < 3)
        return column == 0 ? "VehBeltAnchorCoordsLeft" : "VehBeltAnchorCoordsRight";
    return webbing[std::min(row, kRows - 1) - 3];
}

int BeltAnchors::rowComponent(int row, int column)
{
    return row < 3 ? row : column;
}

int BeltAnchors::materialValue(int row)
{
    // Linear, quadratic and cubic stretch rates, damping, breaking strength, unloading slope.
    static const int values[6] = {1, 2, 3, 4, 6, 8};
    return row >= 3 && row < kRows ? values[row - 3] : -1;
}

BeltValues shownBelt(const VeBeltPart& belt, const BasisOffset& offset)
{
    BeltValues shown;
    shown.installed = installed(belt.inUse);
    for (int column = 0; column < BeltAnchors::kColumns; ++column) {
        const VeBeltAnchor& anchor = belt.anchors[BeltAnchors::anchorOfColumn(column)];
        for (int axis = 0; axis < 3; ++axis)
            shown.values[column][axis] = offset.shown(axis, anchor.point[axis]);
        for (int row = 3; row < BeltAnchors::kRows; ++row)
            shown.values[column][row] = anchor.material.value[BeltAnchors::materialValue(row)];
    }
    return shown;
}

void storeBelt(VeBeltPart& belt, const BeltValues& values, const BasisOffset& offset)
{
    if (installed(belt.inUse) != values.installed)
        belt.inUse = values.installed ? 1 : 0;
    for (int column = 0; column < BeltAnchors::kColumns; ++column) {
        VeBeltAnchor& anchor = belt.anchors[BeltAnchors::anchorOfColumn(column)];
        for (int axis = 0; axis < 3; ++axis)
            if (values.values[column][axis] != offset.shown(axis, anchor.point[axis]))
                anchor.point[axis] = offset.stored(axis, values.values[column][axis]);
        for (int row = 3; row < BeltAnchors::kRows; ++row)
            anchor.material.value[BeltAnchors::materialValue(row)] = values.values[column][row];
    }
}

std::vector<int> beltSlotsToCheck(const VeBeltRestraints& belts, const SlotSwitch& slots)
{
    std::vector<int> checked;
    for (int slot : slots.visited()) {
        const int seat = slot / kBeltsPerSeat;
        if (slot >= 0 && validSeat(seat) && installed(belts.belts[seat].parts[slot % kBeltsPerSeat].inUse))
            checked.push_back(slot);
    }
    return checked;
}
