#pragma once
// The time window of every time-driven engine and shape: an offset subtracted from the input
// time, a lower bound that always applies and an upper bound used only when it is above 0.
// (0, 0, -1) is the open window.
#include <cstddef>

struct TimeWindow {
    float offset = 0.0f;
    float min = 0.0f;
    float max = -1.0f;

    void set(float newOffset, float newMin, float newMax)
    {
        offset = newOffset;
        min = newMin;
        max = newMax;
    }

    // The local time of an input time: raised to min when below it, lowered to max only when
    // max is positive.
    float localTime(float input) const
    {
        float t = input - offset;
        if (min > t)
            t = min;
        else if (max > 0.0f && t > max)
            t = max;
        return t;
    }
};

// The time rule of the keyed engines: the local time of the input, or false when nothing is
// to be written (the same local time as the last write, or no keys).
inline bool keyedLocalTime(const TimeWindow& window, float lastTime, float input, size_t keyCount, float& t)
{
    t = window.localTime(input);
    return t != lastTime && keyCount > 0;
}
