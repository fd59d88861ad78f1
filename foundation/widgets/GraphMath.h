#pragma once
// The arithmetic of the line graph: rounded axis limits and curve smoothing. No GUI here, so
// it is tested without a display.
#include <cstdint>
#include <utility>
#include <vector>

// The axis limit a value widens an axis to: rounded outward by its decade
// (99.5 -> 100, 100 -> 200, 250 -> 300, -20 -> -30, 3.5e6 -> 4e6).
float niceAxisLimit(float value);

// An axis of four equal intervals whose five ticks are round values (a step of 1, 1.5, 2, 2.5,
// 3, 4, 5, 6, 7.5 or 8 times a power of ten, the smallest that does) and which spans low to high:
// -597 to 0 gives -600 to 0 by 150. An axis without length is 0 to 1, or a power of ten on each
// side of its value.
struct RoundAxis {
    double low = 0, high = 1, step = 0.25;
};
RoundAxis roundAxis(double low, double high);

struct PointList {
    std::vector<std::pair<double, double>> points;
};

class CurveSmoother {
public:
    // Monotone: a cubic through the points that rises and falls only where they do (Fritsch and
    // Carlson's slopes), so a curve never shows a value beyond two neighbouring points; points
    // whose x does not rise are joined straight. The natural spline overshoots after a kink.
    enum Mode { Straight = 0, CornerRounding = 1, Bezier = 2, NaturalSpline = 3, Monotone = 4 };

    explicit CurveSmoother(int mode = CornerRounding) : mode(mode) {}
    // Replaces the list by its smoothed form; lists too short for the mode stay as they are.
    void smooth(PointList& list) const;

    int mode;

private:
    static void roundCorners(PointList& list);
    static void bezier(PointList& list);
    static void naturalSpline(PointList& list);
    static void monotoneCubic(PointList& list);
};
