#pragma once
// The 100-byte location record (place name, latitude and longitude texts, GMT offset).
// Stand-in until the location module provides it; same image.
#include <cstddef>
#include <cstdint>

struct EnLoc {
    char name[31];
    char latitude[31];
    char longitude[31];
    char pad[3];
    float gmtOffset;  // hours; local time = universal time + offset
};
static_assert(sizeof(EnLoc) == 100, "location image");
static_assert(offsetof(EnLoc, latitude) == 31, "location image");
static_assert(offsetof(EnLoc, longitude) == 62, "location image");
static_assert(offsetof(EnLoc, gmtOffset) == 96, "location image");
