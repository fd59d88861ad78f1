#pragma once
// The output groups the variable selection offers: one row per group instance (an accelerometer,
// a tire of an axle and side, a seat's belt part, a body segment ...), each standing for the
// leading indices of an index set, packed into the row's item data. No widgets.
#include "calc/records/OutputTracks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vargroups {

// bits 0-2 the number of indices (1 to 5), then 4 bits per index from index 0.
int32_t encodeGroupData(const int16_t* indices, int count);
// The indices (the rest -1) and their number; false for data that packs no valid row.
bool decodeGroupData(int32_t data, int16_t indices[8], int& count);

struct GroupRow {
    std::string text;    // what the Output Groups list shows
    int32_t data = 0;    // encodeGroupData of the leading indices
    VariableIdentity prefix;
    int leading = 1;     // indices set before the variable index
    bool contacts = false;
};

// Which rows are offered: the row's group and prefix given, whether any variable under it counts.
using RowFilter = std::function<bool(const GroupRow&)>;

// The vehicle rows in their order; contacts only when offered (not in playback mode and the
// event has contacts).
std::vector<GroupRow> vehicleRows(bool contactsOffered, const RowFilter& keep);
// The human rows; belts and airbags only for a seat location 0..8.
std::vector<GroupRow> humanRows(int seatLocation, bool contactsOffered, const RowFilter& keep);

// The language labels of the variables of a row's group, in index order.
std::vector<std::string> variableLabels(bool vehicle, const GroupRow& row, bool pedestrian = false);
// The index set of a row with the variable index filled in.
VariableIdentity variableOf(const GroupRow& row, int variableIndex);

// Groups that export mode never offers.
bool exportOffersGroup(int vehicleGroup);

}  // namespace vargroups
