#pragma once
// The playback interval: the value kept in the settings and the step of the open case that
// follows from it, chosen in Options > Playback or taken from the settings' default. Short
// intervals become whole fractions of a second, so playback and recordings step by whole frames.
namespace playbackoptions {

// The settings' playback interval on a first start, before the rule below (1/30 s after it).
constexpr float kDefaultPlaybackInterval = 0.0333f;

struct PlaybackStep {
    float interval = 0.0f;  // seconds, kept in the settings
    float caseStep = 0.0f;  // seconds, the open case's playback step
};

// From an interval in seconds (already inside its valid range): an interval of 0.1 s or less
// becomes 1 / n with n the nearest whole number to 1 / interval; the case steps by 1 / m with m
// the nearest whole number to 1 / interval, at least 1 (so a long interval steps by 1 s, never
// by an infinite step).
PlaybackStep stepForInterval(double seconds);

// Whether the interval changed enough for the variable output windows to refill their rows.
bool intervalChanged(float before, float after);

}  // namespace playbackoptions
