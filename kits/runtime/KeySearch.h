#pragma once
// Where a time falls among the ascending key times of a keyed engine. Keys may share a time;
// a time equal to one or more keys takes the last of them, a time between two keys
// interpolates from the earlier to the later, and times outside the keys take the first or the
// last key. A binary search serves the engines; the key-by-key scan stays beside it so that
// the benchmark can measure one against the other on the same keys.
#include <cstddef>

struct KeySpan {
    // The key whose values apply, or the earlier of the two keys to interpolate between.
    int index = -1;
    // 0: the key's own values; otherwise the weight of key index + 1.
    float fraction = 0.0f;
    bool valid() const { return index >= 0; }
};

// The keys around t, found by bisection. No keys, a single key or a time that is not a number
// give no span; callers handle single keys by their own rule.
KeySpan locateKey(const float* times, size_t count, float t);

// The same result found by scanning from the first key, as the keyed engines first did.
KeySpan locateKeyByScan(const float* times, size_t count, float t);

// v0 + (v1 - v0) * h, the engines' one interpolation formula.
template <typename T>
T interpolateKeys(const T& v0, const T& v1, float h)
{
    return v0 + (v1 - v0) * h;
}
