#pragma once
// The size designation moulded on a tire's sidewall ("P215/65R15", "7.50-15", "31X10.50R15LT",
// ...) turned into the basic dimensions of the tire record.
#include <cstdint>

struct TireSizeValues {
    float sectionWidth = 8.78f;
    float rimRadius = 8.0f;
    float unloadedRadius = 14.59f;
    float treadWidth = 7.5f;
    float treadDepth = 0.375f;
    float pressure = 32.0f;
};

// 0 on success, -5501 (not a size designation) or -5503 (an incomplete one); the outputs get
// their defaults first and keep them on failure. Read are the numeric (bias and inch-width
// radial), metric (with or without P, LT, ST or T) and flotation forms, each with an optional
// service description after a blank (load index, speed symbol, XL, RF). The caller's text is
// not changed: the designation is parsed from an upper-case copy.
int32_t parseTireSizeDesignation(const char* text, int32_t category, float& sectionWidth, float& rimRadius,
                                 float& unloadedRadius, float& treadWidth, float& treadDepth, float& pressure);
int32_t parseTireSizeDesignation(const char* text, int32_t category, TireSizeValues& values);
