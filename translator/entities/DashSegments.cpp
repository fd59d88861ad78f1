// The dash pattern of a linetype laid along one straight segment.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include <cmath>

namespace translator {

std::vector<Vec3f> dashSegment(Translation& t, const drawing::Linetype& linetype, const Vec3f& start,
                                 const Vec3f& end)
{
    std::vector<Vec3f> dashes;
    const std::vector<double>& lengths = linetype.dashes;
    const size_t n = lengths.size();
    const double theta = std::atan2(static_cast<double>(end[1]) - start[1], static_cast<double>(end[0]) - start[0]);
    const float dx = end[0] - start[0];
    const float dy = end[1] - start[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    if (n == 0 || !(length >= 0.0f) || !std::isfinite(length) || !std::isfinite(theta))
        return dashes;
    double advance = 0.0;
    for (double d : lengths) {
        if (!std::isfinite(d))
            return dashes;
        advance += std::fabs(d);
    }
    // A pattern that would cut the segment into more pieces than anyone can see draws it solid.
    if (advance > 0.0 && static_cast<double>(length) / advance * static_cast<double>(n) > static_cast<double>(kMaxDashPieces)) {
        dashes.push_back(start);
        dashes.push_back(end);
        return dashes;
    }
    const float c = std::cos(static_cast<float>(theta));
    const float s = std::sin(static_cast<float>(theta));
    // Heights follow the segment from its start to its end.
    const float z0 = start[2];
    const float dz = end[2] - start[2];
    Vec3f current = start;
    auto distance = [&] {
        const float ex = current[0] - start[0];
        const float ey = current[1] - start[1];
        return std::sqrt(ex * ex + ey * ey);
    };
    auto height = [&](float along) { return length > 0.0f ? z0 + dz * std::fmin(along / length, 1.0f) : z0; };
    // Far from the origin a short dash may not move a single-precision point at all: the pieces
    // are counted as well.
    size_t pieces = 0;
    for (;;) {
        for (size_t i = 0; i < n; ++i) {
            const float g = distance();
            if (g > length)
                return dashes;
            if (++pieces > kMaxDashPieces) {
                dashes.assign({start, end});
                return dashes;
            }
            const auto d = static_cast<float>(lengths[i]);
            if (d > 0.0f) {
                dashes.push_back(current);
                current[0] += d * c;
                current[1] += d * s;
                current[2] = height(distance());
                dashes.push_back(current);
            } else if (d == 0.0f) {
                auto* property = new scene::VertexProperty;
                property->vertex.setValue(current);
                auto* dot = new scene::PointSet;
                dot->vertexProperty = property;
                t.append(dot);
            } else {
                current[0] -= d * c;
                current[1] -= d * s;
                current[2] = height(distance());
            }
        }
        // A pattern that does not move along (all dots) is laid once.
        if (advance == 0.0)
            return dashes;
    }
}

}  // namespace translator
