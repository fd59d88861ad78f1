// Cubic Bezier segments through the points of a path: each segment leaves and enters its points
// in the direction of their heading and grade, with tangents a third of the chord long.
#include "calc/CalcNode.h"

#include <cmath>
#include <vector>

namespace {

// Floats 0 to 2 are the position, 4 the grade and 5 the heading, both in radians, and 6 a value
// interpolated along with the position.
constexpr int kPointFloats = 7;
constexpr int kControlFloats = 16;
constexpr int kDifferenceFloats = 12;
constexpr int32_t kMaxPathPoints = 1000;

}  // namespace

// Fills n - 1 segments, so the caller provides 16 * (n - 1) floats for the controls and 12 * (n -
// 1) for the differences. With n out of range nothing is written, and the result is 0 then too.
int buildBezierControls(int32_t n, const float* points, float* controls, float* differences)
{
    if (n < 2 || n > kMaxPathPoints)
        return 0;
    std::vector<float> cosHeading(static_cast<size_t>(n)), sinHeading(static_cast<size_t>(n)), sinGrade(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const float* p = points + i * kPointFloats;
        cosHeading[size_t(i)] = float(std::cos(double(p[5])));
        sinHeading[size_t(i)] = float(std::sin(double(p[5])));
        sinGrade[size_t(i)] = float(std::sin(double(p[4])));
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        const float* a = points + i * kPointFloats;
        const float* b = points + (i + 1) * kPointFloats;
        const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
        // A third of the chord: from (0,0,0) to (30,0,0) with heading and grade 0, d is 10 and the
        // inner points fall at x = 10 and 20, which gives an evenly run straight line.
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz) / 3.0f;
        float* c = controls + i * kControlFloats;
        // The fourth component repeats its end value at the nearer inner point, so it starts and
        // stops changing smoothly: from 0 to 9 it is 2.33 at t = 1/3, not 3.
        const float p0[4] = {a[0], a[1], a[2], a[6]};
        const float p1[4] = {a[0] + d * cosHeading[size_t(i)], a[1] + d * sinHeading[size_t(i)],
                             a[2] + d * sinGrade[size_t(i)], a[6]};
        const float p2[4] = {b[0] - d * cosHeading[size_t(i) + 1], b[1] - d * sinHeading[size_t(i) + 1],
                             b[2] - d * sinGrade[size_t(i) + 1], b[6]};
        const float p3[4] = {b[0], b[1], b[2], b[6]};
        for (int k = 0; k < 4; ++k) {
            c[k] = p0[k];
            c[4 + k] = p1[k];
            c[8 + k] = p2[k];
            c[12 + k] = p3[k];
        }
        float* diff = differences + i * kDifferenceFloats;
        for (int k = 0; k < 4; ++k) {
            // Steps between neighbouring control points; three times the quadratic Bezier curve
            // over them is the segment's derivative.
            diff[k] = p1[k] - p0[k];
            diff[4 + k] = p2[k] - p1[k];
            diff[8 + k] = p3[k] - p2[k];
        }
    }
    return 0;
}

// Evaluates segment k from its first m control points by repeated interpolation. For 0, 10, 20, 30
// at t = 0.5 the rounds give 5, 15, 25, then 10, 20, then 15. An m outside 1 to 5, the size of the
// work array, leaves the result untouched.
int evalBezierSegment(int32_t m, int32_t k, float t, const float* controls, float* result)
{
    if (m < 1 || m > 5)
        return 0;
    for (int c = 0; c < 4; ++c) {
        float v[5];
        for (int j = 0; j < m; ++j)
            v[j] = controls[k * kControlFloats + j * 4 + c];
        for (int level = m - 1; level > 0; --level)
            for (int j = 0; j < level; ++j)
                v[j] = (1.0f - t) * v[j] + t * v[j + 1];
        result[c] = v[0];
    }
    return 0;
}
