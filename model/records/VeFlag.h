#pragma once
// Booleans of the vehicle records: a 32-bit word of which only the first byte counts (older raw
// images may carry stray bytes in the other three).
#include "foundation/RecordIo.h"

#include <cstdint>

inline bool veFlagSet(int32_t word) { return (word & 0xff) != 0; }

// Written as int32 0 or 1 from the first byte; read back as 0 or 1 (any non-zero word is 1).
inline RecordIo& transferVeFlag(RecordIo& t, int32_t& word)
{
    int32_t value = veFlagSet(word) ? 1 : 0;
    t.flag(value);
    if (t.ok() && t.reading())
        word = value;
    return t;
}
