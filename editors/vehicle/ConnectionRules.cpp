/*
 * Translates between a stored vehicle connection and a dialog's view of it: one list index and one
 * point in display units per end. Opening values are read from record_, which stays as
 * constructed, while working_ starts as its copy and can be edited from outside. accept lays the
 * chosen types and points over that copy and returns the result, changing neither member.
 */
#include "editors/vehicle/ConnectionRules.h"

#include "foundation/Resources.h"

#include <cstring>

const std::vector<ConnectionType>& frontConnectionTypes()
{
    static const std::vector<ConnectionType> types = {
        {0, "VehConnectTypeNoneButn"},     {1, "VehConnectTypeHitchButn"},     {2, "VehConnectTypeKPButn"},
        {3, "VehConnectTypeFixedEyeButn"}, {4, "VehConnectTypeHingedEyeButn"},
    };
    return types;
}

const std::vector<ConnectionType>& rearConnectionTypes()
{
    // Position and code differ here, unlike in the front list: code 6 sits at index 2. Going from
    // one to the other therefore needs connectionTypeIndex or the entry's code.
    static const std::vector<ConnectionType> types = {
        {0, "VehConnectTypeNoneButn"},
        {5, "VehConnectTypeBallButn"},
        {6, "VehConnectType5WhlButn"},
        {7, "VehConnectTypeHookButn"},
    };
    return types;
}

int connectionTypeIndex(const std::vector<ConnectionType>& types, int32_t code)
{
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].code == code)
            return static_cast<int>(i);
    return -1;
}

ConnectionRules::ConnectionRules(const VeConnection& record, const BasisOffset& offset,
                                 const ResourceNode* const points[2])
    : record_(record), working_(record), offset_(offset)
{
    entries_[0] = points[0];
    entries_[1] = points[1];
}

int ConnectionRules::storedIndex(End end) const
{
    return end == Front ? connectionTypeIndex(frontConnectionTypes(), record_.frontType)
                        : connectionTypeIndex(rearConnectionTypes(), record_.rearType);
}

// Just the entry with code 0 disables the point; an index outside the list counts as enabled.
bool ConnectionRules::pointEnabled(End end, int index)
{
    const std::vector<ConnectionType>& types = end == Front ? frontConnectionTypes() : rearConnectionTypes();
    return index < 0 || index >= int(types.size()) || types[size_t(index)].code != 0;
}

float ConnectionRules::shownPoint(End end, int axis) const
{
    const float stored = (end == Front ? record_.frontPoint : record_.rearPoint)[axis];
    // The basis shift works in program units, so it comes before the conversion to display units;
    // accept undoes the two in reverse order.
    const float shifted = offset_.shown(axis, stored);
    return entries_[end] ? entries_[end]->convert(shifted, 1) : shifted;
}

VeConnection ConnectionRules::accept(const int index[2], const float shown[2][3], const bool typed[2][3]) const
{
    VeConnection out = working_;
    const std::vector<ConnectionType>* lists[2] = {&frontConnectionTypes(), &rearConnectionTypes()};
    int32_t* types[2] = {&out.frontType, &out.rearType};
    // The fallback types come from record_, not working_, so a type changed in the working copy
    // does not get through.
    const int32_t stored[2] = {record_.frontType, record_.rearType};
    float* points[2] = {out.frontPoint, out.rearPoint};
    const float* storedPoints[2] = {record_.frontPoint, record_.rearPoint};
    for (int end = 0; end < 2; ++end) {
        const int i = index[end];
        *types[end] = i >= 0 && i < int(lists[end]->size()) ? (*lists[end])[size_t(i)].code : stored[end];
        for (int axis = 0; axis < 3; ++axis) {
            // Untyped values are copied from the record rather than converted back, since a round
            // trip through display units could alter their last digits.
            if (!typed[end][axis]) {
                points[end][axis] = storedPoints[end][axis];
                continue;
            }
            const float program = entries_[end] ? entries_[end]->convert(shown[end][axis], 0) : shown[end][axis];
            points[end][axis] = offset_.stored(axis, program);
        }
    }
    return out;
}
