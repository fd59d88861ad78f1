// Hatches: a solid fill becomes a face for each boundary loop traced (edge loops and polyline
// loops of the external kinds, or the circles and ellipses an associative hatch is bound to); a
// pattern hatch becomes its pattern lines, clipped to the boundary and cut into dashes, as
// two-point lines, its dots as points.
#include "platform/drawing/HatchPattern.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include <cmath>
#include <cstring>

namespace translator {

namespace {

constexpr float kCircleStep = 0.39269908169872414f;  // pi / 8
constexpr double kTurn = 6.283185307179586;
// An elliptic boundary is traced in at most this many points.
constexpr int kMaxEllipsePoints = 4096;
constexpr double kTolerance = 1e-10;

// The hatch plane's point transform: scaled, turned and moved by the insert transform, at the
// insert's height.
struct HatchPlane {
    Translation& t;
    float c, s;
    Vec3f operator()(double x, double y) const { return at(x, y, t.insertTransform.offset[2]); }
    Vec3f at(double x, double y, double z) const
    {
        const InsertTransform& it = t.insertTransform;
        const double sx = x * it.scale[0];
        const double sy = y * it.scale[1];
        return Vec3f(t.single(sx * c - sy * s + it.offset[0]), t.single(sy * c + sx * s + it.offset[1]), t.single(z));
    }
};

void traceCircle(Translation& t, double cx, double cy, double r)
{
    for (float a = 0.0f; static_cast<double>(a) < kTurn; a += kCircleStep)
        t.outlinePoints.emplace_back(t.single(cx + r * std::cos(a)), t.single(cy + r * std::sin(a)), 0.0f);
    t.flushOutlineFace(static_cast<int>(t.outlinePoints.size()));
}

// An ellipse from parameter a0 to a1 in steps of a sixteenth of a1 (after the insert rotation),
// about its centre placed by the insert rotation and offset. An end parameter of 0 or less makes
// no step forward: such an arc gives no points.
void traceEllipse(Translation& t, double cx, double cy, double mx, double my, double a0, double a1, double major,
                  double minor)
{
    t.outlinePoints.clear();
    const InsertTransform& it = t.insertTransform;
    const double r = it.rotation;
    const double start = a0 + r;
    const double end = a1 + r;
    const double phi = std::atan2(my, mx);
    const double ccx = cx * std::cos(r) - cy * std::sin(r) + it.offset[0];
    const double ccy = cx * std::sin(r) + cy * std::cos(r) + it.offset[1];
    const auto step = static_cast<float>(end * 0.0625);
    if (step > 0.0f && std::isfinite(start) && std::isfinite(end)) {
        int points = 0;
        for (auto a = static_cast<float>(start); static_cast<double>(a) <= end && points < kMaxEllipsePoints; ++points) {
            const double ca = std::cos(a), sa = std::sin(a);
            t.outlinePoints.emplace_back(t.single(major * ca * std::cos(phi) - minor * sa * std::sin(phi) + ccx),
                                         t.single(minor * sa * std::cos(phi) + major * ca * std::sin(phi) + ccy), 0.0f);
            const float next = a + step;
            if (!(next > a))
                break;
            a = next;
        }
    }
    t.flushOutlineFace(static_cast<int>(t.outlinePoints.size()));
}

void traceHatchArc(Translation& t, const drawing::HatchEdge& edge)
{
    traceCircle(t, edge.center.x, edge.center.y, edge.radius);
}

void traceCircleEntity(Translation& t, const drawing::CircleData& circle)
{
    traceCircle(t, circle.center.x, circle.center.y, circle.radius);
}

void traceHatchEllipArc(Translation& t, const drawing::HatchEdge& edge)
{
    const double major = std::hypot(edge.majorAxis.x, edge.majorAxis.y);
    traceEllipse(t, edge.center.x, edge.center.y, edge.majorAxis.x, edge.majorAxis.y, edge.startAngle, edge.endAngle,
                 major, major * edge.ratio);
}

void traceEllipseEntity(Translation& t, const drawing::EllipseData& ellipse)
{
    const double major = std::hypot(ellipse.majorAxis.x, ellipse.majorAxis.y);
    traceEllipse(t, ellipse.center.x, ellipse.center.y, ellipse.majorAxis.x, ellipse.majorAxis.y, ellipse.startParam,
                 ellipse.endParam, major, major * ellipse.ratio);
}

void appendHints(Translation& t, bool convexUnknown)
{
    auto* hints = new scene::ShapeHints;
    if (convexUnknown)
        hints->faceType = scene::ShapeHints::UNKNOWN_FACE_TYPE;
    else
        hints->vertexOrdering = scene::ShapeHints::COUNTERCLOCKWISE;
    t.append(hints);
}

// The circles and ellipses among a loop's boundary objects, traced; false when none was.
bool traceLoopSources(Translation& t, const drawing::HatchLoop& loop)
{
    bool traced = false;
    for (uint64_t handle : loop.sources) {
        const drawing::Entity* source = t.drawing.findHandle(handle);
        if (!source)
            continue;
        if (std::strcmp(source->className, "AcDbCircle") == 0) {
            if (const auto* circle = std::get_if<drawing::CircleData>(&source->data)) {
                traceCircleEntity(t, *circle);
                traced = true;
            }
        } else if (std::strcmp(source->className, "AcDbEllipse") == 0) {
            if (const auto* ellipse = std::get_if<drawing::EllipseData>(&source->data)) {
                traceEllipseEntity(t, *ellipse);
                traced = true;
            }
        }
    }
    return traced;
}

void solidFill(Translation& t, const drawing::HatchData& hatch, const HatchPlane& H)
{
    appendHints(t, true);
    Vec3f closing(0.0f, 0.0f, 0.0f);
    for (const drawing::HatchLoop& loop : hatch.loops) {
        // An associative hatch is traced from the circles and ellipses that bound it; a loop
        // whose boundary objects are of other kinds (lines, polylines) or are gone is traced from
        // the loop the hatch keeps, so that the fill is not lost.
        if (hatch.associative && traceLoopSources(t, loop))
            continue;
        if (loop.flags == 1 && !loop.polyline()) {
            for (size_t e = 0; e < loop.edges.size(); ++e) {
                const drawing::HatchEdge& edge = loop.edges[e];
                switch (edge.type) {
                case drawing::HatchEdge::Line: {
                    const Vec3f p = H(edge.start.x, edge.start.y);
                    t.outlinePoints.push_back(p);
                    if (e == 0)
                        closing = p;
                    break;
                }
                case drawing::HatchEdge::CircularArc: traceHatchArc(t, edge); break;
                case drawing::HatchEdge::EllipticArc: traceHatchEllipArc(t, edge); break;
                default: break;  // splines are not traced
                }
            }
            t.outlinePoints.push_back(closing);
            t.flushOutlineFace(static_cast<int>(t.outlinePoints.size()));
        } else if (loop.flags == 7) {
            std::vector<Vec3f> points;
            for (const drawing::LwVertex& v : loop.vertices)
                points.push_back(H.at(v.x, v.y, 0.0));
            if (points.size() < 4) {
                t.segmentPoints.insert(t.segmentPoints.end(), points.begin(), points.end());
                t.flushSegments();
            } else {
                t.outlinePoints.insert(t.outlinePoints.end(), points.begin(), points.end());
                t.flushOutlineFace(static_cast<int>(t.outlinePoints.size()));
            }
        }
        // Other loop kinds (holes, nested loops) are not drawn.
    }
    appendHints(t, false);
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
        if (std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance) {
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
    const HatchPlane H {t, std::cos(static_cast<float>(t.insertTransform.rotation)),
                        std::sin(static_cast<float>(t.insertTransform.rotation))};
    if (const auto* hatch = std::get_if<drawing::HatchData>(&entity.data)) {
        if (hatch->solid)
            solidFill(t, *hatch, H);
        else if (!hatch->gradient && !hatch->patternLines.empty())
            patternLines(t, *hatch, H);
    }
    t.logLine("PROCESSING HATCH SUCCESS...");
}

}  // namespace translator
