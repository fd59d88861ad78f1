/*
 * Builds the rows of output groups and translates between a row, its packed integer and the index
 * set of one variable. vehicleRows and humanRows feed every group instance through RowList, which
 * fills in the prefix, packs it and applies the caller's filter. variableOf then completes a row's
 * prefix with a variable index, and variableLabels uses it to list the labels.
 */
#include "results/VariableGroups.h"

#include "foundation/Resources.h"

namespace vargroups {

namespace {

// The position in this array is the seat index stored in the row, so reordering the keys would put
// labels on the wrong seats. The part, side and tire arrays follow the same rule.
const char* const kSeatKeys[9] = {"VehicleFRBeltLocnButn", "VehicleFCBeltLocnButn", "VehicleFLBeltLocnButn",
                                  "VehicleBRBeltLocnButn", "VehicleBCBeltLocnButn", "VehicleBLBeltLocnButn",
                                  "VehicleRRBeltLocnButn", "VehicleRCBeltLocnButn", "VehicleRLBeltLocnButn"};
const char* const kBeltPartKeys[4] = {"RtShoulderOut", "LtShoulderOut", "RtLapOut", "LtLapOut"};
const char* const kSideKeys[2] = {"VeRightSide", "VeLeftSide"};
const char* const kTireKeys[2] = {"OuterOut", "InnerOut"};

std::string text(const std::string& key)
{
    return languageText(key);
}

// Holds the filter by reference, so the filter has to outlive the list.
class RowList {
public:
    explicit RowList(const RowFilter& keep) : keep_(keep) {}
    void add(const std::string& label, std::initializer_list<int> indices, bool contacts = false)
    {
        GroupRow row;
        row.text = label;
        int n = 0;
        for (int index : indices)
            row.prefix.v[n++] = int16_t(index);
        // Normally the variable index follows the prefix: {2, 3} gives leading 2. A contact row
        // puts it in slot 7 instead, although only its single group index is packed.
        row.leading = contacts ? 7 : n;
        row.contacts = contacts;
        row.data = encodeGroupData(row.prefix.v, n);
        // The filter sees a finished row, packed data included; an empty filter keeps every row.
        if (!keep_ || keep_(row))
            rows.push_back(row);
    }
    std::vector<GroupRow> rows;

private:
    const RowFilter& keep_;
};

}  // namespace

int32_t encodeGroupData(const int16_t* indices, int count)
{
    // For {4, 1, 0, 1} this gives 4 + (4 << 3) + (1 << 7) + (1 << 15) = 32932. Each index has to
    // lie in 0 to 15, since higher bits are masked off.
    int32_t data = count & 7;
    for (int i = 0; i < count && i < 5; ++i)
        data |= (int32_t(indices[i]) & 15) << (3 + 4 * i);
    return data;
}

bool decodeGroupData(int32_t data, int16_t indices[8], int& count)
{
    // The array and count are written even when the result is false, so callers have to test the
    // result before using them.
    for (int i = 0; i < 8; ++i)
        indices[i] = -1;
    count = data & 7;
    if (count < 1 || count > 5)
        return false;
    for (int i = 0; i < count; ++i)
        indices[i] = int16_t((data >> (3 + 4 * i)) & 15);
    return true;
}

std::vector<GroupRow> vehicleRows(bool contactsOffered, const RowFilter& keep)
{
    RowList list(keep);
    list.add(text("KinematicOut"), {0});
    list.add(text("KineticOut"), {1});
    // Stored indices start at 0 while the language keys start at 1: index 0 goes with "Accel1Out".
    for (int a = 0; a < 5; ++a)
        list.add(text("AccelerometerOut") + " - " + text("Accel" + std::to_string(a + 1) + "Out"), {2, a});
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side)
            for (int tire = 0; tire < 2; ++tire)
                list.add(text("TiresOut") + " - " + text("Axle" + std::to_string(axle + 1) + "Out") + ", " +
                             text(kSideKeys[side]) + ", " + text(kTireKeys[tire]),
                         {4, axle, side, tire});
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side)
            list.add(text("WheelsOut") + " - " + text("Axle" + std::to_string(axle + 1) + "Out") + ", " +
                         text(kSideKeys[side]),
                     {5, axle, side});
    list.add(text("ConnectionsOut"), {6});
    list.add(text("DrivetrainOut"), {7});
    list.add(text("DriverOut"), {8});
    if (contactsOffered)
        list.add(text("ContactOut"), {9}, true);
    for (int seat = 0; seat < 9; ++seat)
        for (int part = 0; part < 4; ++part)
            list.add(text("BeltOut") + " - " + text(kSeatKeys[seat]) + ", " + text(kBeltPartKeys[part]), {10, seat, part});
    for (int seat = 0; seat < 9; ++seat)
        list.add(text("AirbagOut") + " - " + text(kSeatKeys[seat]), {11, seat});
    return list.rows;
}

std::vector<GroupRow> humanRows(int seatLocation, bool contactsOffered, const RowFilter& keep)
{
    RowList list(keep);
    for (int s = 0; s < 15; ++s)
        list.add(text("KinematicOut") + " - " + text("HumanSegment" + std::to_string(s)), {0, s});
    for (int j = 0; j < 14; ++j)
        list.add(text("JointOut") + " - " + text("HumanJoint" + std::to_string(j)), {1, j});
    if (contactsOffered)
        list.add(text("ContactOut"), {2}, true);
    // The range test also protects the lookups in kSeatKeys. Only this one seat gets rows, four
    // for belt parts and one for the airbag.
    if (seatLocation >= 0 && seatLocation < 9) {
        for (int part = 0; part < 4; ++part)
            list.add(text("BeltOut") + " - " + text(kSeatKeys[seatLocation]) + ", " + text(kBeltPartKeys[part]),
                     {3, seatLocation, part});
        list.add(text("AirbagOut") + " - " + text(kSeatKeys[seatLocation]), {4, seatLocation});
    }
    return list.rows;
}

VariableIdentity variableOf(const GroupRow& row, int variableIndex)
{
    VariableIdentity identity = row.prefix;
    // For prefix {2, 3} and variable 5 the set begins 2, 3, 5. The test keeps the write inside the
    // eight slots.
    if (row.leading >= 0 && row.leading < 8)
        identity.v[row.leading] = int16_t(variableIndex);
    return identity;
}

std::vector<std::string> variableLabels(bool vehicle, const GroupRow& row, bool pedestrian)
{
    std::vector<std::string> labels;
    // Stops at the first empty label, so position k in the result is also variable index k. The
    // bound of 100 ends the loop even if labels never run out.
    for (int k = 0; k < 100; ++k) {
        const VariableIdentity identity = variableOf(row, k);
        const std::string label = vehicle ? getVeLastLabel(identity) : getHuLastLabel(identity, pedestrian);
        if (label.empty())
            break;
        labels.push_back(label);
    }
    return labels;
}

bool exportOffersGroup(int vehicleGroup)
{
    // Refuses 3 and 9 to 12, which covers the contact, belt and airbag rows built by vehicleRows.
    return vehicleGroup != 3 && (vehicleGroup < 9 || vehicleGroup > 12);
}

}  // namespace vargroups
