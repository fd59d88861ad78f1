/*
 * Derives the stored interval and the case step by rounding the reciprocal.
 */
#include "foundation/PlaybackStep.h"

#include <cmath>

namespace playbackoptions {

PlaybackStep stepForInterval(double seconds)
{
    PlaybackStep step;
    double a = seconds;
    if (a > 0.0 && a <= 0.1) {
        const double n = std::floor(1.0 / a + 0.5);
        a = 1.0 / n;
    }
    // An interval of 0.3 s stays 0.3, but its reciprocal 3.33 rounds to 3, so the case steps by
    // 1/3 s.
    double m = a > 0.0 ? std::floor(1.0 / a + 0.5) : 1.0;
    if (m < 1.0)
        m = 1.0;
    step.interval = static_cast<float>(a);
    step.caseStep = static_cast<float>(1.0 / m);
    return step;
}

bool intervalChanged(float before, float after)
{
    return std::fabs(double(after) - double(before)) > 0.00001;
}

}  // namespace playbackoptions
