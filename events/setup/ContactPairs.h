#pragma once
// The contact pairs of one object of an event with a target object (possibly itself), on a working
// copy of the event's interaction table. Contact items are named by item codes: a human's
// ellipsoid j of segment s is 10 x s + j, a vehicle's contact surface i is 10 x i. A pair's key
// is read in the orientation of its record: the first half belongs to the record's first object.
#include "calc/records/ContactData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace contacts {

constexpr int kHumanSegments = 15;
constexpr int kMaxEllipsoidsPerSegment = 3;
constexpr int kMaxContactSurfaces = 25;

inline int itemCode(int segment, int ellipsoid)
{
    return 10 * segment + ellipsoid;
}
inline int itemSegment(int code)
{
    return code / 10;
}
inline int itemEllipsoid(int code)
{
    return code % 10;
}

// The item codes of a human's list, from the ellipsoid count of each segment (a count from a
// file is taken as at most 3 and at least 0).
std::vector<int> humanItemCodes(const std::array<int, kHumanSegments>& ellipsoidCounts);
// The item codes of a vehicle's list: surfaces 0 .. count-1, at most 25.
std::vector<int> vehicleItemCodes(int surfaceCount);

enum class PairResult {
    Absent,        // no active pair (test only)
    Active,        // the pair is (now) active
    NoFreeEntry,   // the two objects' record already holds 250 pairs
    NoFreeRecord,  // no record of the two objects and no unused record left
};

class ContactPairs {
public:
    ContactPairs(CaContactData& table, int32_t object, int32_t target);

    bool selfContact() const { return object_ == target_; }
    // Index of the first used record of (object, target) in either order, or -1; reverse tells
    // whether it holds the target first.
    int32_t findRecord(bool& reverse) const;

    // The material of the active pair, or null.
    MaterialProperties* pairMaterial(int sourceCode, int targetCode);
    // Test: Active or Absent. Create: an existing key (active or not) is switched on and keeps
    // its material; else the first free entry takes the key and keeps the material it holds;
    // else a free record is claimed for the two objects.
    PairResult findOrAdd(int sourceCode, int targetCode, bool create);
    // Switches the first matching active pair off; its key and material stay.
    void remove(int sourceCode, int targetCode);

    // A source clicked while others are selected: its pairs become exactly the selected targets.
    // Gives the first failure of the creations (Active when all held).
    PairResult resetSource(int sourceCode, const std::vector<int>& allTargetCodes,
                           const std::vector<int>& selectedTargetCodes);
    // A target row selected: pairs it with every selected source. With self-contact a row that is
    // also a selected source cannot be its own partner (NoFreeEntry is not returned then: Absent).
    PairResult selectTarget(const std::vector<int>& selectedSourceCodes, int targetCode);
    void deselectTarget(const std::vector<int>& selectedSourceCodes, int targetCode);
    // Positions in targetCodes of the rows paired with the source.
    std::vector<int> pairedTargets(int sourceCode, const std::vector<int>& targetCodes);
    // Copies the material into every active pair (source, segment).
    void copyMaterial(const std::vector<int>& sourceCodes, const std::vector<int>& segmentCodes,
                      const MaterialProperties& material);

private:
    bool keyMatches(const ContactEntry& entry, bool reverse, int sourceCode, int targetCode) const;
    CaContactData& table_;
    int32_t object_;
    int32_t target_;
};

// Whether two tables hold the same interactions (used records, keys, active flags, materials
// by name and values), so that OK marks the event only on a change.
bool sameContactTables(const CaContactData& a, const CaContactData& b);

}  // namespace contacts
