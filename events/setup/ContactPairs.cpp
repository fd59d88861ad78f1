/*
 * Records which contact items of two objects are paired, as keyed entries in the first used table
 * record naming both objects. A lookup starts with findRecord, which also tells the record's
 * orientation, and keyMatches then swaps the key halves to suit. Switching a pair off clears just
 * its flag, so switching it on again finds the old key and material. The table is held by
 * reference and changed in place; sameContactTables can then compare it with another copy.
 */
#include "events/setup/ContactPairs.h"

#include <algorithm>
#include <cstring>

namespace contacts {

// Counts of 2, 0 and 3 for the first three segments give 0, 1, 20, 21, 22. The limit of 3 also
// keeps the ellipsoid within the code's last digit, where itemEllipsoid reads it back.
std::vector<int> humanItemCodes(const std::array<int, kHumanSegments>& ellipsoidCounts)
{
    std::vector<int> codes;
    for (int s = 0; s < kHumanSegments; ++s) {
        const int n = std::clamp(ellipsoidCounts[static_cast<size_t>(s)], 0, kMaxEllipsoidsPerSegment);
        for (int j = 0; j < n; ++j)
            codes.push_back(itemCode(s, j));
    }
    return codes;
}

// Three surfaces give 0, 10, 20, with the ellipsoid digit always 0; a negative count gives an
// empty list.
std::vector<int> vehicleItemCodes(int surfaceCount)
{
    std::vector<int> codes;
    const int n = std::clamp(surfaceCount, 0, kMaxContactSurfaces);
    for (int i = 0; i < n; ++i)
        codes.push_back(itemCode(i, 0));
    return codes;
}

ContactPairs::ContactPairs(CaContactData& table, int32_t object, int32_t target)
    : table_(table), object_(object), target_(target)
{
}

// With object 2 and target 5, a record (5, 2) is returned with reverse true. For self-contact the
// first test already matches, so reverse stays false.
int32_t ContactPairs::findRecord(bool& reverse) const
{
    reverse = false;
    for (int32_t i = 0; i < table_.count(); ++i) {
        const ContactInteraction& r = table_.at(i);
        if (!r.inUse)
            continue;
        if (r.id1 == object_ && r.id2 == target_)
            return i;
        if (r.id1 == target_ && r.id2 == object_) {
            reverse = true;
            return i;
        }
    }
    return -1;
}

// Brings both codes into the record's orientation before comparing: source 21 and target 30 in a
// reversed record need segment 3, ellipsoid 0 first and segment 2, ellipsoid 1 second. In
// self-contact both halves belong to the same object, so either order counts as the same pair.
bool ContactPairs::keyMatches(const ContactEntry& e, bool reverse, int sourceCode, int targetCode) const
{
    const int first = reverse ? targetCode : sourceCode;
    const int second = reverse ? sourceCode : targetCode;
    auto is = [&e](int a, int b) {
        return e.seg1 == itemSegment(a) && e.ell1 == itemEllipsoid(a) && e.seg2 == itemSegment(b) &&
               e.ell2 == itemEllipsoid(b);
    };
    return is(first, second) || (selfContact() && is(second, first));
}

MaterialProperties* ContactPairs::pairMaterial(int sourceCode, int targetCode)
{
    bool reverse = false;
    const int32_t r = findRecord(reverse);
    if (r < 0)
        return nullptr;
    for (ContactEntry& e : table_.at(r).contacts)
        if (e.inUse && keyMatches(e, reverse, sourceCode, targetCode))
            return &e.material;
    return nullptr;
}

PairResult ContactPairs::findOrAdd(int sourceCode, int targetCode, bool create)
{
    bool reverse = false;
    const int32_t r = findRecord(reverse);
    if (!create)
        return pairMaterial(sourceCode, targetCode) ? PairResult::Active : PairResult::Absent;
    auto setKey = [](ContactEntry& e, int first, int second) {
        e.seg1 = itemSegment(first);
        e.ell1 = itemEllipsoid(first);
        e.seg2 = itemSegment(second);
        e.ell2 = itemEllipsoid(second);
        e.inUse = 1;
    };
    if (r >= 0) {
        ContactInteraction& record = table_.at(r);
        // The whole record is searched for the key before a free entry is taken; otherwise a
        // switched-off pair could get a second entry and lose the material kept in its old one.
        for (ContactEntry& e : record.contacts)
            if (keyMatches(e, reverse, sourceCode, targetCode)) {
                e.inUse = 1;
                return PairResult::Active;
            }
        for (ContactEntry& e : record.contacts)
            if (!e.inUse) {
                setKey(e, reverse ? targetCode : sourceCode, reverse ? sourceCode : targetCode);
                return PairResult::Active;
            }
        return PairResult::NoFreeEntry;
    }
    for (int32_t i = 0; i < table_.count(); ++i) {
        ContactInteraction& record = table_.at(i);
        if (record.inUse)
            continue;
        record.inUse = 1;
        record.id1 = object_;
        record.id2 = target_;
        // The record was just claimed with the object first, so the codes go in unswapped.
        setKey(record.contacts[0], sourceCode, targetCode);
        return PairResult::Active;
    }
    return PairResult::NoFreeRecord;
}

void ContactPairs::remove(int sourceCode, int targetCode)
{
    bool reverse = false;
    const int32_t r = findRecord(reverse);
    if (r < 0)
        return;
    for (ContactEntry& e : table_.at(r).contacts)
        if (e.inUse && keyMatches(e, reverse, sourceCode, targetCode)) {
            e.inUse = 0;
            return;
        }
}

// Clearing first frees the entries of dropped targets for new ones, and a target selected again
// finds its old material. After a failure the remaining targets are still tried.
PairResult ContactPairs::resetSource(int sourceCode, const std::vector<int>& allTargetCodes,
                                     const std::vector<int>& selectedTargetCodes)
{
    for (int t : allTargetCodes)
        remove(sourceCode, t);
    PairResult result = PairResult::Active;
    for (int t : selectedTargetCodes) {
        const PairResult r = findOrAdd(sourceCode, t, true);
        if (r != PairResult::Active && result == PairResult::Active)
            result = r;
    }
    return result;
}

PairResult ContactPairs::selectTarget(const std::vector<int>& selectedSourceCodes, int targetCode)
{
    // Tested before the loop, so a refused row creates no pair with the other selected sources
    // either.
    if (selfContact() &&
        std::find(selectedSourceCodes.begin(), selectedSourceCodes.end(), targetCode) != selectedSourceCodes.end())
        return PairResult::Absent;
    for (int s : selectedSourceCodes) {
        const PairResult r = findOrAdd(s, targetCode, true);
        // Pairs already made for earlier sources stay active when a later one fails.
        if (r != PairResult::Active)
            return r;
    }
    return PairResult::Active;
}

void ContactPairs::deselectTarget(const std::vector<int>& selectedSourceCodes, int targetCode)
{
    for (int s : selectedSourceCodes)
        remove(s, targetCode);
}

std::vector<int> ContactPairs::pairedTargets(int sourceCode, const std::vector<int>& targetCodes)
{
    std::vector<int> rows;
    for (size_t i = 0; i < targetCodes.size(); ++i)
        if (pairMaterial(sourceCode, targetCodes[i]))
            rows.push_back(static_cast<int>(i));
    return rows;
}

void ContactPairs::copyMaterial(const std::vector<int>& sourceCodes, const std::vector<int>& segmentCodes,
                                const MaterialProperties& material)
{
    for (int s : sourceCodes)
        for (int g : segmentCodes)
            if (MaterialProperties* m = pairMaterial(s, g))
                *m = material;
}

namespace {
bool sameContactMaterial(const MaterialProperties& a, const MaterialProperties& b)
{
    // Name bytes after the terminator are ignored, while the values must agree bit for bit.
    return std::strncmp(a.name, b.name, sizeof a.name) == 0 && std::memcmp(a.value, b.value, sizeof a.value) == 0;
}
}  // namespace

// Compares slot by slot, switched-off entries included, since their kept material can come back
// into use. The same pairs stored in another order therefore count as different.
bool sameContactTables(const CaContactData& a, const CaContactData& b)
{
    if (a.count() != b.count())
        return false;
    for (int32_t i = 0; i < a.count(); ++i) {
        const ContactInteraction& x = a.at(i);
        const ContactInteraction& y = b.at(i);
        if ((x.inUse != 0) != (y.inUse != 0) || x.id1 != y.id1 || x.id2 != y.id2)
            return false;
        for (int k = 0; k < ContactInteraction::kNumEntries; ++k) {
            const ContactEntry& e = x.contacts[k];
            const ContactEntry& f = y.contacts[k];
            if ((e.inUse != 0) != (f.inUse != 0) || e.seg1 != f.seg1 || e.ell1 != f.ell1 || e.seg2 != f.seg2 ||
                e.ell2 != f.ell2 || !sameContactMaterial(e.material, f.material))
                return false;
        }
    }
    return true;
}

}  // namespace contacts
