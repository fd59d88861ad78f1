#pragma once
// The tire's tables kept per load and speed (lateral force against slip and inclination angle,
// friction) and per longitudinal slip and slip angle (roll-off), without windows: the two sorted
// lists of keys with one entry per pair, the adding, deleting and editing of a key with the
// entries moved along, the counts of a damaged record held inside the record's sizes, and the
// points the dialogs draw (the friction curve, the lateral force graph, the roll-off lines).
//
// Keys and entries are in program units. The first kind of key is the load (the longitudinal
// slip of the roll-off table), its entries a row; the second the speed (the slip angle), its
// entries a column.
#include "model/records/VeTireInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

enum class TableKind { First, Second };

// The outcome of adding, deleting or editing a key.
struct TableEdit {
    bool done = false;
    std::string errorKey;  // a refusal: the message's language key
    int index = 0;         // the key's place in its list afterwards (the selection)
};

// Two keys that count as the same (the dialogs compare them as shown).
using SameKey = std::function<bool(float, float)>;

template <typename Entry, int N>
class LoadSpeedTable {
public:
    // moreKey refuses a key past N; deleteKey a delete while both lists hold one key.
    LoadSpeedTable(int32_t& numFirst, float* first, int32_t& numSecond, float* second, Entry* entries,
                   std::string moreKey, std::string deleteKey)
        : counts_{&numFirst, &numSecond}, keys_{first, second}, entries_(entries), moreKey_(std::move(moreKey)),
          deleteKey_(std::move(deleteKey))
    {
    }

    int count(TableKind kind) const { return *counts_[k(kind)]; }
    float key(TableKind kind, int i) const { return keys_[k(kind)][i]; }
    Entry& entry(int first, int second) { return entries_[first * N + second]; }
    const Entry& entry(int first, int second) const { return entries_[first * N + second]; }

    // Counts of a damaged record held inside 1 to N; true when one was changed.
    bool clampCounts()
    {
        bool changed = false;
        for (int32_t* c : counts_)
            if (*c < 1 || *c > N) {
                *c = *c < 1 ? 1 : N;
                changed = true;
            }
        return changed;
    }

    // A key added in its sorted place; its row (column) a copy of the selected key's, the ones
    // after it moved on. Refused past N keys and for a key the list holds already.
    TableEdit add(TableKind kind, float value, int selected, const SameKey& same = exactlyEqual)
    {
        TableEdit edit;
        const int n = count(kind);
        if (n >= N) {
            edit.errorKey = moreKey_;
            return edit;
        }
        float* keys = keys_[k(kind)];
        for (int i = 0; i < n; ++i)
            if (same(keys[i], value)) {
                edit.errorKey = "ErTireValueExists";
                return edit;
            }
        int place = 0;
        while (place < n && keys[place] < value)
            ++place;
        selected = selected < 0 ? 0 : (selected >= n ? n - 1 : selected);
        const int source = selected < place ? selected : selected + 1;
        for (int i = n; i > place; --i) {
            keys[i] = keys[i - 1];
            moveLine(kind, i - 1, i);
        }
        keys[place] = value;
        moveLine(kind, source, place);
        *counts_[k(kind)] = n + 1;
        edit.done = true;
        edit.index = place;
        return edit;
    }

    // The key at index removed; the rows (columns) after it moved back, the freed last one and
    // its key zeroed. A list of one key keeps it; both lists of one key: refused.
    TableEdit remove(TableKind kind, int index)
    {
        TableEdit edit;
        if (count(TableKind::First) <= 1 && count(TableKind::Second) <= 1) {
            edit.errorKey = deleteKey_;
            return edit;
        }
        const int n = count(kind);
        edit.index = index;
        if (n < 2 || index < 0 || index >= n)
            return edit;
        float* keys = keys_[k(kind)];
        for (int i = index; i + 1 < n; ++i) {
            keys[i] = keys[i + 1];
            moveLine(kind, i + 1, i);
        }
        keys[n - 1] = 0;
        for (int j = 0; j < N; ++j)
            std::memset(static_cast<void*>(kind == TableKind::First ? &entry(n - 1, j) : &entry(j, n - 1)), 0,
                        sizeof(Entry));
        *counts_[k(kind)] = n - 1;
        edit.done = true;
        edit.index = index < n - 1 ? index : n - 2;
        return edit;
    }

    // The key at index given a new value; it moves to its sorted place with its row (column).
    // Refused for a value another key of the list holds.
    TableEdit edit(TableKind kind, int index, float value, const SameKey& same = exactlyEqual)
    {
        TableEdit edit;
        const int n = count(kind);
        if (n < 1) {
            edit.errorKey = "ErEditLoaSp";
            return edit;
        }
        index = index < 0 ? 0 : (index >= n ? n - 1 : index);
        float* keys = keys_[k(kind)];
        for (int i = 0; i < n; ++i)
            if (i != index && same(keys[i], value)) {
                edit.errorKey = "ErTireValueExists";
                edit.index = index;
                return edit;
            }
        Entry moving[N];
        for (int j = 0; j < N; ++j)
            moving[j] = kind == TableKind::First ? entry(index, j) : entry(j, index);
        for (int i = index; i + 1 < n; ++i) {
            keys[i] = keys[i + 1];
            moveLine(kind, i + 1, i);
        }
        int place = 0;
        while (place < n - 1 && keys[place] < value)
            ++place;
        for (int i = n - 1; i > place; --i) {
            keys[i] = keys[i - 1];
            moveLine(kind, i - 1, i);
        }
        keys[place] = value;
        for (int j = 0; j < N; ++j)
            (kind == TableKind::First ? entry(place, j) : entry(j, place)) = moving[j];
        edit.done = true;
        edit.index = place;
        return edit;
    }

    static bool exactlyEqual(float a, float b) { return a == b; }

private:
    static int k(TableKind kind) { return kind == TableKind::First ? 0 : 1; }
    // Row (column) from copied onto row (column) to, every entry of it.
    void moveLine(TableKind kind, int from, int to)
    {
        for (int j = 0; j < N; ++j) {
            if (kind == TableKind::First)
                entry(to, j) = entry(from, j);
            else
                entry(j, to) = entry(j, from);
        }
    }

    int32_t* counts_[2];
    float* keys_[2];
    Entry* entries_;
    std::string moreKey_, deleteKey_;
};

// The two factors of one pair of the roll-off table, as the record stores them.
struct RollOffEntry {
    float longRollOff;
    float latRollOff;
};
static_assert(sizeof(RollOffEntry) == 2 * sizeof(float), "roll-off entry image");

using FyTableLists = LoadSpeedTable<VeTireCurve, 3>;
using FrictionLists = LoadSpeedTable<VeTireFrictionEntry, 3>;
using RollOffLists = LoadSpeedTable<RollOffEntry, 6>;

FyTableLists fyTableLists(VeFyTable& table);
FrictionLists frictionLists(VeTireFrictionData& table);
RollOffLists rollOffLists(VeSlipVsRollOff& table);
RollOffEntry& rollOffEntry(VeSlipVsRollOff& table, int longSlip, int slipAngle);

// Counts of a damaged record held inside the record's sizes (keys 1 to 3 or 6, points 0 to 9);
// true when one was changed (the dialog then warns).
bool clampTableCounts(VeFyTable& table);
bool clampTableCounts(VeTireFrictionData& table);
bool clampTableCounts(VeSlipVsRollOff& table);

struct CurvePoint {
    float x = 0;
    float y = 0;
};

// The ten points of the longitudinal friction against slip for one pair, in single precision:
// the origin; the initial slope K / load up to half the peak (x3); the peak at the slip at peak;
// the slide value at full slip; two points between each, the fifth at the peak's height.
std::array<CurvePoint, 10> frictionCurve(const VeTireFrictionEntry& entry, float inUse, float load);

// The points of a curve that can be drawn: both coordinates finite.
std::vector<CurvePoint> finitePoints(const std::vector<CurvePoint>& points);

// The lateral force graph of one curve from its points as shown (angle, force): the origin first
// when the first angle is positive; y = force x in-use factor; fewer than two points: none.
std::vector<CurvePoint> lateralForceGraph(const std::vector<CurvePoint>& shownPoints, float shownInUse);

// The roll-off lines at one slip angle against longitudinal slip (program units): the
// longitudinal one always, the lateral one with the three-dimensional model; none with fewer
// than two longitudinal slips.
struct RollOffLines {
    std::vector<CurvePoint> longitudinal;
    std::vector<CurvePoint> lateral;
};
RollOffLines rollOffLines(const VeSlipVsRollOff& table, int slipAngleIndex, bool threeD);
