// Hatches: a solid fill becomes the triangles of its boundary loops filled even-odd (a loop
// inside a filled loop is a hole, a loop inside a hole is filled again), every loop traced along
// its edges (lines, arcs and elliptic arcs in the direction they run, splines through their
// control points) or its polyline vertices (bulges as arcs); a pattern hatch becomes its pattern
// lines, clipped to the boundary and cut into dashes, as two-point lines, its dots as points.
// Loops are in the hatch's own plane: they reach the world through the hatch's normal and
// elevation, and the block references it is in.
#include "platform/drawing/HatchPattern.h"
#include "platform/drawing/Triangulate.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"

#include <cmath>
#include <cstring>

namespace translator {

namespace {

constexpr double kTurn = 6.283185307179586;
// Arcs of a boundary in steps of at most this (radians).
constexpr double kBoundaryStep = 0.05;
// A loop of more points than this is not filled.
constexpr size_t kMaxLoopPoints = 200000;

using Loop = std::vector<drawing::Vec3>;

// The hatch plane's point of a loop point: through the normal at the hatch's elevation, then
// placed by the block references.
struct HatchPlane {
    Translation& t;
    drawing::Vec3 normal;
    double elevation;
    drawing::Vec3 world(double x, double y) const { return drawing::objectToWorld(normal, {x, y, elevation}); }
    Vec3f operator()(double x, double y) const { return t.place(world(x, y)); }
};

void addPoint(Loop& loop, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y) || loop.size() >= kMaxLoopPoints)
        return;
    if (!loop.empty() && loop.back().x == x && loop.back().y == y)
        return;
    loop.push_back({x, y, 0.0});
}

// An arc of a circle (ratio 1) or an ellipse from parameter a0 to a1 (counter-clockwise), its
// points in the direction the edge runs: clockwise edges run from a1 back to a0.
void addArc(Loop& loop, const drawing::Vec3& c, const drawing::Vec3& major, double ratio, double a0, double a1, bool ccw)
{
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return;
    // Angles of more than a million turns are taken by their remainders of a turn: adding turns to
    // the end until it passes the start never ends once a turn is below the angle's last bit (a
    // start angle of 1e20 degrees).
    constexpr double kManyTurns = 1e6 * kTurn;
    if (std::fabs(a0) > kManyTurns || std::fabs(a1) > kManyTurns) {
        const bool whole = a1 - a0 >= kTurn;
        a0 = std::fmod(a0, kTurn);
        a1 = whole ? a0 + kTurn : std::fmod(a1, kTurn);
    }
    while (a1 < a0)
        a1 += kTurn;
    const double sweep = std::min(a1 - a0, kTurn);
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kBoundaryStep)));
    // The minor axis: the major axis turned a quarter counter-clockwise, scaled by the ratio.
    const double mx = major.x, my = major.y, nx = -major.y * ratio, ny = major.x * ratio;
    for (int k = 0; k <= steps; ++k) {
        const double a = ccw ? a0 + sweep * k / steps : a0 + sweep * (steps - k) / steps;
        addPoint(loop, c.x + mx * std::cos(a) + nx * std::sin(a), c.y + my * std::cos(a) + ny * std::sin(a));
    }
}

Loop edgeLoop(const drawing::HatchLoop& loop)
{
    Loop points;
    for (const drawing::HatchEdge& edge : loop.edges) {
        switch (edge.type) {
        case drawing::HatchEdge::Line:
            addPoint(points, edge.start.x, edge.start.y);
            addPoint(points, edge.end.x, edge.end.y);
            break;
        case drawing::HatchEdge::CircularArc:
            addArc(points, edge.center, {edge.radius, 0.0, 0.0}, 1.0, edge.startAngle, edge.endAngle, edge.counterClockwise);
            break;
        case drawing::HatchEdge::EllipticArc:
            addArc(points, edge.center, edge.majorAxis, edge.ratio, edge.startAngle, edge.endAngle, edge.counterClockwise);
            break;
        case drawing::HatchEdge::Spline: {
            const std::vector<drawing::Vec3>& through =
                edge.spline.controlPoints.size() >= 2 ? edge.spline.controlPoints : edge.spline.fitPoints;
            for (const drawing::Vec3& p : through)
                addPoint(points, p.x, p.y);
            break;
        }
        default:
            break;
        }
    }
    return points;
}

Loop polylineLoop(const drawing::HatchLoop& loop)
{
    Loop points;
    const size_t n = loop.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const drawing::LwVertex& v = loop.vertices[i];
        addPoint(points, v.x, v.y);
        const bool last = i + 1 == n;
        if (v.bulge != 0.0 && (!last || loop.closed)) {
            const drawing::LwVertex& next = loop.vertices[last ? 0 : i + 1];
            for (const drawing::Vec3& p : bulgeArc({v.x, v.y, 0.0}, {next.x, next.y, 0.0}, v.bulge, {0, 0, 1}, kBoundaryStep))
                addPoint(points, p.x, p.y);
        }
    }
    return points;
}

// The circle or ellipse an associative hatch is bound to, for a loop the hatch keeps nothing of.
Loop sourceLoop(Translation& t, const drawing::HatchLoop& loop)
{
    Loop points;
    for (uint64_t handle : loop.sources) {
        const drawing::Entity* source = t.drawing.findHandle(handle);
        if (!source)
            continue;
        if (const auto* circle = std::get_if<drawing::CircleData>(&source->data)) {
            addArc(points, circle->center, {circle->radius, 0.0, 0.0}, 1.0, 0.0, kTurn, true);
        } else if (const auto* ellipse = std::get_if<drawing::EllipseData>(&source->data)) {
            addArc(points, ellipse->center, ellipse->majorAxis, ellipse->ratio, ellipse->startParam, ellipse->endParam, true);
        }
        if (!points.empty())
            break;
    }
    return points;
}

double signedArea(const Loop& loop)
{
    double area = 0.0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        area += (loop[j].x - loop[i].x) * (loop[j].y + loop[i].y);
    return area / 2.0;
}

bool inside(const Loop& loop, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const drawing::Vec3& a = loop[i];
        const drawing::Vec3& b = loop[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

void solidFill(Translation& t, const drawing::HatchData& hatch, const HatchPlane& H)
{
    // Every loop, whatever its flags say of its kind (external, outermost, derived, text box):
    // they are bit flags; bit 2 says a polyline loop.
    std::vector<Loop> loops;
    for (const drawing::HatchLoop& loop : hatch.loops) {
        Loop points = loop.polyline() ? polylineLoop(loop) : edgeLoop(loop);
        if (points.size() < 3 && !loop.sources.empty())
            points = sourceLoop(t, loop);
        if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
            points.pop_back();
        if (points.size() >= 3 && std::fabs(signedArea(points)) > 0.0)
            loops.push_back(std::move(points));
    }
    // Even-odd: the depth of a loop is the number of loops around it; an even one is filled,
    // with the odd loops right inside it as its holes.
    const size_t n = loops.size();
    std::vector<int> depth(n, 0);
    std::vector<int> parent(n, -1);
    for (size_t i = 0; i < n; ++i) {
        double smallest = INFINITY;
        for (size_t j = 0; j < n; ++j) {
            if (i == j || !inside(loops[j], loops[i][0].x, loops[i][0].y))
                continue;
            ++depth[i];
            const double area = std::fabs(signedArea(loops[j]));
            if (area < smallest) {
                smallest = area;
                parent[i] = static_cast<int>(j);
            }
        }
    }
    FaceBatch batch;
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0)
            continue;
        std::vector<std::vector<drawing::Vec3>> polygon {loops[i]};
        for (size_t j = 0; j < n; ++j)
            if (parent[j] == static_cast<int>(i) && depth[j] == depth[i] + 1)
                polygon.push_back(loops[j]);
        std::vector<int32_t> triangles;
        if (!drawing::triangulatePolygon(polygon, {0.0, 0.0, 1.0}, triangles))
            continue;
        std::vector<const drawing::Vec3*> all;
        for (const auto& ring : polygon)
            for (const drawing::Vec3& p : ring)
                all.push_back(&p);
        for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
            for (size_t c = 0; c < 3; ++c) {
                const auto index = static_cast<size_t>(triangles[k + c]);
                if (index < all.size())
                    batch.addVertex(H(all[index]->x, all[index]->y));
            }
            batch.addCount(3);
        }
    }
    if (batch.counts.empty())
        return;
    // A mirrored reference turns the triangles over: the face hints do not hide either side.
    auto* hints = new scene::ShapeHints;
    hints->faceType = scene::ShapeHints::UNKNOWN_FACE_TYPE;
    t.append(hints);
    t.flushFaceBatch(batch);
    auto* restore = new scene::ShapeHints;
    restore->vertexOrdering = scene::ShapeHints::COUNTERCLOCKWISE;
    t.append(restore);
}

void patternLines(Translation& t, const drawing::HatchData& hatch, const HatchPlane& H)
{
    t.segmentPoints.clear();
    std::vector<drawing::Point2> pieces;
    drawing::hatchPatternPieces(hatch, pieces);
    for (size_t k = 0; k + 1 < pieces.size(); k += 2) {
        const drawing::Point2& a = pieces[k];
        const drawing::Point2& b = pieces[k + 1];
        const Vec3f end = H(b.x, b.y);
        t.segmentPoints.push_back(H(a.x, a.y));
        t.segmentPoints.push_back(end);
        if (std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10) {
            auto* property = new scene::VertexProperty;
            property->vertex.setValue(end);
            auto* dot = new scene::PointSet;
            dot->vertexProperty = property;
            t.append(dot);
        }
    }
    t.flushSegments();
}

}  // namespace

void drawHatch(Translation& t, const drawing::Entity& entity)
{
    if (t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING HATCH STARTED...");
    if (const auto* hatch = std::get_if<drawing::HatchData>(&entity.data)) {
        const HatchPlane H {t, entity.normal, hatch->elevation};
        if (hatch->solid)
            solidFill(t, *hatch, H);
        else if (!hatch->gradient && !hatch->patternLines.empty())
            patternLines(t, *hatch, H);
    }
    t.logLine("PROCESSING HATCH SUCCESS...");
}

}  // namespace translator
