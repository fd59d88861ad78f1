#include "kits/runtime/KeySearch.h"

#include <algorithm>
#include <cmath>

namespace {

// The span for a time strictly after the first key and not after the last one: the last key
// at or before t, and the weight of the next key when t lies before that one.
KeySpan spanAfter(const float* times, size_t count, size_t j, float t)
{
    KeySpan span;
    span.index = static_cast<int>(j);
    // Keys out of order are outside the contract; they still never read past the last key.
    if (times[j] != t && j + 1 < count)
        span.fraction = (t - times[j]) / (times[j + 1] - times[j]);
    return span;
}

} // namespace

KeySpan locateKey(const float* times, size_t count, float t)
{
    if (count < 2 || std::isnan(t))
        return {};
    if (t <= times[0])
        return {0, 0.0f};
    if (t > times[count - 1])
        return {static_cast<int>(count - 1), 0.0f};
    // The first key later than t; the key before it is at or before t.
    const float* later = std::upper_bound(times, times + count, t);
    return spanAfter(times, count, static_cast<size_t>(later - times) - 1, t);
}

KeySpan locateKeyByScan(const float* times, size_t count, float t)
{
    if (count < 2 || std::isnan(t))
        return {};
    if (t <= times[0])
        return {0, 0.0f};
    if (t > times[count - 1])
        return {static_cast<int>(count - 1), 0.0f};
    size_t atOrBefore = 0;
    for (size_t i = 1; i < count; ++i) {
        if (times[i] == t)
            atOrBefore = i;
        else if (times[i] > t)
            return spanAfter(times, count, i - 1, t);
    }
    return spanAfter(times, count, atOrBefore, t);
}
