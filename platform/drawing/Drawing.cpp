/*
 * Supplies the lookups and the plane geometry that users of a finished drawing need. Names are
 * found by a linear search that ignores ASCII case, handles by a binary search in a list that must
 * already be sorted. Points stored in an entity's own plane reach world coordinates through axes
 * derived from its extrusion, and the segments of a light-weight polyline are built on that
 * conversion.
 */
#include "platform/drawing/Drawing.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero, infinite or NaN length gives the z axis instead of a division that has no result; the
// negated comparison is what catches NaN.
Vec3 unit(const Vec3& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return {0.0, 0.0, 1.0};
    return {v.x / length, v.y / length, v.z / length};
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool isFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 ImageData::farCorner() const
{
    return {origin.x + u.x * width + v.x * height, origin.y + u.y * width + v.y * height,
            origin.z + u.z * width + v.z * height};
}

// Pixel centres lie at whole numbers, hence the halves: in an image 5 pixels high, (0, 0) gives a
// = 0.5 and b = 4.5, the middle of the top-left pixel.
Vec3 ImageData::pixelPoint(double x, double y) const
{
    // The origin is the outer corner of the bottom-left pixel; pixel rows count from the top.
    const double a = x + 0.5, b = height - y - 0.5;
    return {origin.x + u.x * a + v.x * b, origin.y + u.y * a + v.y * b, origin.z + u.z * a + v.z * b};
}

bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

int Drawing::findLayer(const std::string& name) const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (sameName(layers[i].name, name))
            return static_cast<int>(i);
    return -1;
}

int Drawing::findLinetype(const std::string& name) const
{
    for (size_t i = 0; i < linetypes.size(); ++i)
        if (sameName(linetypes[i].name, name))
            return static_cast<int>(i);
    return -1;
}

int Drawing::findBlock(const std::string& name) const
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (sameName(blocks[i].name, name))
            return static_cast<int>(i);
    return -1;
}

int Drawing::modelSpace() const
{
    return findBlock("*Model_Space");
}

// Relies on `handles` being sorted. Handle 0 means "none" and finds nothing, and an entry that
// points past the blocks or entities gives null.
const Entity* Drawing::findHandle(uint64_t handle) const
{
    if (handle == 0)
        return nullptr;
    const auto found = std::lower_bound(handles.begin(), handles.end(), handle,
                                        [](const HandleEntry& e, uint64_t h) { return e.handle < h; });
    if (found == handles.end() || found->handle != handle || found->block < 0 ||
        static_cast<size_t>(found->block) >= blocks.size())
        return nullptr;
    const std::deque<Entity>& entities = blocks[static_cast<size_t>(found->block)].entities;
    return found->entity < entities.size() ? &entities[found->entity] : nullptr;
}

// The reference axis changes near z because the cross product of almost parallel vectors vanishes.
// The normal (0, 0, -1) gives x = (-1, 0, 0) and y = (0, 1, 0).
void objectAxes(const Vec3& normal, Vec3& xAxis, Vec3& yAxis, Vec3& zAxis)
{
    zAxis = unit(normal);
    // The arbitrary axis rule: near the world z axis the x axis comes from world y, else from z.
    constexpr double kLimit = 1.0 / 64.0;
    if (std::fabs(zAxis.x) < kLimit && std::fabs(zAxis.y) < kLimit)
        xAxis = unit(cross({0.0, 1.0, 0.0}, zAxis));
    else
        xAxis = unit(cross({0.0, 0.0, 1.0}, zAxis));
    yAxis = unit(cross(zAxis, xAxis));
}

// For an upward normal of any length the axes are those of the world, so the point returns
// unchanged. With the normal (0, 0, -1), (1, 2, 3) becomes (-1, 2, -3).
Vec3 objectToWorld(const Vec3& normal, const Vec3& p)
{
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)
        return p;
    Vec3 ax, ay, az;
    objectAxes(normal, ax, ay, az);
    return {ax.x * p.x + ay.x * p.y + az.x * p.z, ax.y * p.x + ay.y * p.y + az.y * p.z,
            ax.z * p.x + ay.z * p.y + az.z * p.z};
}

PolylineSegment lwSegment(const LwPolylineData& polyline, const Vec3& normal, size_t i)
{
    PolylineSegment segment;
    const size_t n = polyline.vertices.size();
    if (n == 0 || i >= n)
        return segment;
    const LwVertex& a = polyline.vertices[i];
    if (n == 1) {
        segment.type = SegmentType::Point;
        segment.point = objectToWorld(normal, {a.x, a.y, polyline.elevation});
        return segment;
    }
    if (i + 1 == n && !polyline.closed)
        return segment;  // the last vertex of an open polyline starts no segment
    // The modulo leads from the last vertex back to the first; only closed polylines get here with
    // it.
    const LwVertex& b = polyline.vertices[(i + 1) % n];
    // Must come before the arc case, where a chord of length 0 would be a divisor.
    if (a.x == b.x && a.y == b.y) {
        segment.type = SegmentType::Coincident;
        return segment;
    }
    if (a.bulge == 0.0 || !std::isfinite(a.bulge)) {
        segment.type = SegmentType::Line;
        segment.start = objectToWorld(normal, {a.x, a.y, polyline.elevation});
        segment.end = objectToWorld(normal, {b.x, b.y, polyline.elevation});
        return segment;
    }
    // The bulge is the tangent of a quarter of the included angle, negative clockwise. The arc
    // is given counter-clockwise: a clockwise one runs from the far end.
    const double theta = 4.0 * std::atan(std::fabs(a.bulge));
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    const double radius = chord / (2.0 * std::sin(theta / 2.0));
    // The centre lies on the chord's perpendicular, to the left of the counter-clockwise run.
    const double sx = a.bulge > 0.0 ? a.x : b.x;
    const double sy = a.bulge > 0.0 ? a.y : b.y;
    const double ex = a.bulge > 0.0 ? b.x : a.x;
    const double ey = a.bulge > 0.0 ? b.y : a.y;
    const double mx = (sx + ex) / 2.0;
    const double my = (sy + ey) / 2.0;
    // Above a bulge of 1 the arc exceeds half a turn, the cosine turns negative and the centre
    // moves across the chord. Bulge 0.4142 from (1, 0) to (0, 1) gives theta of about pi / 2,
    // radius 1, centre (0, 0) and angles 0 to pi / 2.
    const double h = radius * std::cos(theta / 2.0);
    const double nx = -(ey - sy) / chord;
    const double ny = (ex - sx) / chord;
    const double cx = mx + nx * h;
    const double cy = my + ny * h;
    segment.type = SegmentType::Arc;
    segment.center = objectToWorld(normal, {cx, cy, polyline.elevation});
    segment.radius = std::fabs(radius);
    double start = std::atan2(sy - cy, sx - cx);
    double end = std::atan2(ey - cy, ex - cx);
    if (start < 0.0)
        start += kTwoPi;
    if (end < 0.0)
        end += kTwoPi;
    segment.startAngle = start;
    segment.endAngle = end;
    return segment;
}

}  // namespace drawing
