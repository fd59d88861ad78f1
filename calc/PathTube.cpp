/*
 * Planar vector helpers and the builder that turns a path's points into a triangle mesh. The dot
 * product, distance and normals look at x and y alone, while differences, midpoints and points
 * along a line carry z too. The builder sets two rings per segment across its planar normal and
 * joins them with triangles that index into the shared coordinate list.
 */
#include "calc/PathTube.h"

#include <cmath>

PathVec pointDifference(const PathVec& a, const PathVec& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

float planarDot(const PathVec& a, const PathVec& b)
{
    return a[0] * b[0] + a[1] * b[1];
}

float planarDistance(const PathVec& a, const PathVec& b)
{
    const PathVec d = pointDifference(a, b);
    return std::sqrt(planarDot(d, d));
}

// A quarter turn clockwise seen from +z, keeping the planar length: (1, 0) gives (0, -1).
PathVec planarNormal(const PathVec& d)
{
    return {d[1], -d[0], 0.0f};
}

bool planarUnitNormal(const PathVec& d, PathVec& normal)
{
    const float length = std::sqrt(planarDot(d, d));
    // Written as a negation so that a length that is not a number fails too. For (3, 4, 0) the
    // length is 5 and the normal (0.8, -0.6, 0).
    if (!(length > 0.0f) || !std::isfinite(length)) {
        normal = {0.0f, 0.0f, 0.0f};
        return false;
    }
    normal = {d[1] / length, -d[0] / length, 0.0f};
    return true;
}

PathVec midpoint(const PathVec& a, const PathVec& b)
{
    return {(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
}

PathVec pointAlong(const PathVec& p, float t, const PathVec& d)
{
    return {p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]};
}

PathVec intersectLines(const PathVec& p1, const PathVec& d1, const PathVec& p2, const PathVec& d2)
{
    const PathVec n = planarNormal(d2);
    const float denominator = planarDot(d1, n);
    // Solves for the t at which p1 + t d1 has no offset from the second line along its normal.
    // With p1 (0,0), d1 (1,0), p2 (5,-5) and d2 (0,1), t is 5 and the point (5,0). Its z comes
    // from the first line alone.
    const float t = std::fabs(denominator) <= 0.0001f ? 10000.0f : planarDot(pointDifference(p2, p1), n) / denominator;
    return pointAlong(p1, t, d1);
}

float headingOf(float x, float y)
{
    return std::atan2(y, x);
}

float wrapAngle(float a)
{
    constexpr double kTurn = 6.283185307179586;
    double v = a;
    // Returned as it is, since taking turns off an infinite value would never end.
    if (!std::isfinite(v))
        return a;
    while (v < 0.0)
        v += kTurn;
    while (v > kTurn)
        v -= kTurn;
    return static_cast<float>(v);
}

PathTube buildPathTube(const std::vector<PathVec>& points)
{
    PathTube tube;
    const size_t n = points.size();
    if (n < 2)
        return tube;
    constexpr float kStep = 0.8975979f;  // 2 pi / 7
    for (size_t k = 0; k + 1 < n; ++k) {
        const PathVec d = pointDifference(points[k + 1], points[k]);
        PathVec sideA;
        if (!planarUnitNormal(d, sideA))
            continue;
        // The end ring takes the next segment's side, so it coincides with that segment's start
        // ring and the tube has no gap at a bend. The last segment, or one before a segment
        // without a side, uses its own.
        PathVec sideB = sideA;
        if (k + 2 < n) {
            PathVec next;
            if (planarUnitNormal(pointDifference(points[k + 2], points[k + 1]), next))
                sideB = next;
        }
        // Taken before the rings are added, so indices stay right when segments were left out: the
        // second segment built has base 14, with rings at 14 to 20 and 21 to 27.
        const int32_t base = static_cast<int32_t>(tube.coordinates.size());
        for (int ring = 0; ring < 2; ++ring) {
            const PathVec& centre = ring == 0 ? points[k] : points[k + 1];
            const PathVec& side = ring == 0 ? sideA : sideB;
            for (int j = 0; j < kPathTubeRing; ++j) {
                const float theta = static_cast<float>(j) * kStep;
                const float c = kPathTubeRadius * std::cos(theta);
                const float s = kPathTubeRadius * std::sin(theta);
                // The cosine part goes along the side and the sine part straight up, so a ring
                // stands upright even where the path climbs.
                tube.coordinates.push_back({centre[0] + side[0] * c, centre[1] + side[1] * c, centre[2] + side[2] * c + s});
            }
        }
        auto a = [base](int j) { return base + j; };
        auto b = [base](int j) { return base + kPathTubeRing + j; };
        auto triangle = [&tube](int32_t i0, int32_t i1, int32_t i2) {
            tube.indices.insert(tube.indices.end(), {i0, i1, i2, -1});
        };
        for (int j = 0; j < kPathTubeRing - 1; ++j) {
            triangle(a(j + 1), a(j), b(j));
            triangle(b(j), b(j + 1), a(j + 1));
        }
        // The face from point 6 back to point 0 closes the ring, in the same corner order as the
        // loop's triangles; the 6 is kPathTubeRing - 1 and must follow it.
        triangle(a(0), a(6), b(6));
        triangle(b(6), b(0), a(0));
    }
    return tube;
}
