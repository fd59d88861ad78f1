// Curve entities: lines, arcs, circles, ellipses, the three kinds of polyline, rays, construction
// lines, splines and helices. Straight and tessellated curves become two-point line sets through
// the segment list; splines and helices become NURBS curves.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include <algorithm>
#include <cmath>

namespace translator {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
// The arc tessellation's constants are the single-precision values of these texts.
const double kArcTurn = static_cast<double>(6.28318f);
const double kArcHalfTurn = static_cast<double>(3.14159f);
constexpr float kStep = 0.01f;
// No curve of a drawing needs more samples than this (a whole circle has 629).
constexpr int kMaxSamples = 100000;

double rounded(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

// Line widths and point sizes from line weights and thicknesses: never below 0.
float nonNegative(double value)
{
    return std::isfinite(value) && value > 0.0 ? static_cast<float>(std::min(value, 1e6)) : 0.0f;
}

// The centre of an arc, circle or ellipse under the insert rotation and offset.
Vec3f centreOf(Translation& t, const drawing::Vec3& center)
{
    const InsertTransform& it = t.insertTransform;
    const auto c = static_cast<double>(std::cos(static_cast<float>(it.rotation)));
    const auto s = static_cast<double>(std::sin(static_cast<float>(it.rotation)));
    return Vec3f(t.single(rounded(c * center.x - s * center.y) + it.offset[0]),
                   t.single(rounded(c * center.y + s * center.x) + it.offset[1]), t.single(center.z + it.offset[2]));
}

template <typename Data>
const Data* dataOf(const drawing::Entity& entity)
{
    return std::get_if<Data>(&entity.data);
}

void addLinePair(Translation& t, const Vec3f& a, const Vec3f& b)
{
    t.segmentPoints.push_back(a);
    t.segmentPoints.push_back(b);
}

// The vertices of a polyline as a chain: the first once, every later one twice, the first once
// more when closed.
void appendChain(Translation& t, const std::vector<Vec3f>& points, bool closed)
{
    for (size_t i = 0; i < points.size(); ++i) {
        t.segmentPoints.push_back(points[i]);
        if (i > 0)
            t.segmentPoints.push_back(points[i]);
    }
    if (closed && !points.empty())
        t.segmentPoints.push_back(points.front());
}

void straightLine(Translation& t, const drawing::Linetype* linetype, const Vec3f& s, const Vec3f& e,
                  bool ownVertexProperty)
{
    if (linetype && !linetype->dashes.empty()) {
        t.segmentPoints = dashSegment(t, *linetype, s, e);
        t.flushSegments();
        return;
    }
    if (ownVertexProperty) {
        auto* property = new scene::VertexProperty;
        property->vertex.setValues(0, 2, std::vector<Vec3f>{s, e}.data());
        auto* lines = new scene::LineSet;
        lines->vertexProperty = property;
        lines->numVertices.setValue(2);
        t.append(lines);
        return;
    }
    auto* coordinates = new scene::Coordinate3;
    const Vec3f points[2] = {s, e};
    coordinates->point.setValues(0, 2, points);
    t.append(coordinates);
    auto* lines = new scene::LineSet;
    lines->numVertices.setValue(2);
    t.append(lines);
}

}  // namespace

void drawLine(Translation& t, const drawing::Entity& entity)
{
    const auto* line = dataOf<drawing::LineData>(entity);
    if (!line || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    ++t.lineCount;
    t.log.print("\n\n\tThe Lines Count: %d", t.lineCount);
    t.logLine("PROCESSING LINE STARTED...");
    t.log.printLine("PROCESSING LINE STARTED...");
    auto* style = new scene::DrawStyle;
    style->lineWidth = nonNegative(static_cast<double>(entity.lineweight / 1000));
    t.append(style);
    const Vec3f s = t.fullTransform(line->start);
    const Vec3f e = t.fullTransform(line->end);
    straightLine(t, t.layerLinetype(entity), s, e, false);
    t.logLine("PROCESSING LINE SUCCESS...");
    t.log.printLine("PROCESSING LINE SUCCESS...");
}

void tessellateArc(Translation& t, const ArcGeometry& arc)
{
    auto* style = new scene::DrawStyle;
    style->pointSize = nonNegative(static_cast<double>(static_cast<float>(arc.thickness)));
    t.append(style);
    const double r = arc.radius;
    double a = arc.startAngle + t.insertTransform.rotation;
    double b = arc.endAngle + t.insertTransform.rotation;
    const Vec3f c = centreOf(t, arc.center);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(r)) {
        t.badCoordinate = true;
        return;
    }
    if (a > b)
        a = a - kArcTurn;
    if (arc.normal.z < 0.0) {
        const double na = rounded(kArcHalfTurn - b);
        const double nb = rounded(kArcHalfTurn - a);
        a = na;
        b = nb;
    }
    auto at = [&](double angle, bool singleAngle) {
        if (singleAngle) {
            const auto f = static_cast<float>(angle);
            return Vec3f(t.single(r * static_cast<double>(std::cos(f)) + c[0]),
                           t.single(r * static_cast<double>(std::sin(f)) + c[1]), c[2]);
        }
        return Vec3f(t.single(r * std::cos(angle) + c[0]), t.single(r * std::sin(angle) + c[1]), c[2]);
    };
    t.segmentPoints.push_back(at(a, false));
    auto step = static_cast<float>(a + static_cast<double>(kStep));
    int samples = 0;
    while (static_cast<double>(step) <= b && samples < kMaxSamples) {
        const Vec3f p = at(step, true);
        t.segmentPoints.push_back(p);
        t.segmentPoints.push_back(p);
        const float next = step + kStep;
        if (!(next > step))
            break;  // too far from zero for the step to count
        step = next;
        ++samples;
    }
    t.segmentPoints.pop_back();
    t.segmentPoints.push_back(at(static_cast<double>(step - kStep), true));
    t.segmentPoints.push_back(at(static_cast<double>(static_cast<float>(b)), true));
    t.flushSegments();
}

void drawArc(Translation& t, const drawing::Entity& entity)
{
    const auto* arc = dataOf<drawing::ArcData>(entity);
    if (!arc || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING ARC STARTED...");
    tessellateArc(t, ArcGeometry{arc->center, entity.normal, arc->radius, arc->startAngle, arc->endAngle, entity.thickness});
    t.logLine("PROCESSING ARC SUCCESS...");
}

void drawCircle(Translation& t, const drawing::Entity& entity)
{
    const auto* circle = dataOf<drawing::CircleData>(entity);
    if (!circle || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING CIRCLE STARTED...");
    const double r = circle->radius;
    const Vec3f c = centreOf(t, circle->center);
    auto at = [&](float angle) {
        return Vec3f(t.single(r * static_cast<double>(std::cos(angle)) + c[0]),
                       t.single(r * static_cast<double>(std::sin(angle)) + c[1]), c[2]);
    };
    t.segmentPoints.push_back(at(0.0f));
    for (float step = 0.0f; static_cast<double>(step) <= kTwoPi; step += kStep) {
        const Vec3f p = at(step);
        t.segmentPoints.push_back(p);
        t.segmentPoints.push_back(p);
    }
    t.flushSegments();
    t.logLine("PROCESSING CIRCLE SUCCESS...");
}

void drawEllipse(Translation& t, const drawing::Entity& entity)
{
    const auto* ellipse = dataOf<drawing::EllipseData>(entity);
    if (!ellipse || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING ELLIPSE STARTED...");
    const Vec3f c = centreOf(t, ellipse->center);
    double a0 = ellipse->startParam + t.insertTransform.rotation;
    double a1 = ellipse->endParam + t.insertTransform.rotation;
    if (!std::isfinite(a0) || !std::isfinite(a1)) {
        t.badCoordinate = true;
    } else {
        // An elliptic arc that runs through the zero parameter ends below its start.
        if (a1 < a0)
            a1 += kTwoPi;
        const auto major = static_cast<float>(std::hypot(ellipse->majorAxis.x, ellipse->majorAxis.y));
        const float minor = major * static_cast<float>(ellipse->ratio);
        const float phi = std::atan2(static_cast<float>(ellipse->majorAxis.y), static_cast<float>(ellipse->majorAxis.x));
        const float cp = std::cos(phi);
        const float sp = std::sin(phi);
        // Seen from below (a mirrored ellipse) the parameter runs the other way.
        const float turn = entity.normal.z < 0.0 ? -1.0f : 1.0f;
        auto at = [&](double angle, bool singleAngle) {
            float u, v;
            if (singleAngle) {
                const auto f = static_cast<float>(angle);
                u = major * std::cos(f);
                v = turn * minor * std::sin(f);
            } else {
                u = static_cast<float>(static_cast<double>(major) * std::cos(angle));
                v = static_cast<float>(static_cast<double>(turn * minor) * std::sin(angle));
            }
            return Vec3f(t.single(static_cast<double>(u * cp - v * sp) + c[0]),
                           t.single(static_cast<double>(u * sp + v * cp) + c[1]), c[2]);
        };
        t.segmentPoints.push_back(at(a0, false));
        int samples = 0;
        for (auto step = static_cast<float>(a0); static_cast<double>(step) <= a1 && samples < kMaxSamples; ++samples) {
            const Vec3f p = at(step, true);
            t.segmentPoints.push_back(p);
            t.segmentPoints.push_back(p);
            const float next = step + kStep;
            if (!(next > step))
                break;
            step = next;
        }
        t.flushSegments();
    }
    t.logLine("PROCESSING ELLIPSE SUCCESS...");
}

drawing::SplineData polylineSpline(const drawing::PolylineData& polyline)
{
    drawing::SplineData spline;
    std::vector<drawing::Vec3> points;
    if (polyline.splineFit()) {
        for (const drawing::PolylineVertex& v : polyline.vertices)
            if (v.flags & drawing::kVertexSplineFrame)
                points.push_back(v.position);
        if (points.empty())
            for (const drawing::PolylineVertex& v : polyline.vertices)
                if (!(v.flags & drawing::kVertexSplineFit))
                    points.push_back(v.position);
        spline.degree = polyline.curveType == 5 ? 2 : 3;
    } else {
        // A fitted curve's vertices (those the fit added among them) already follow the curve.
        for (const drawing::PolylineVertex& v : polyline.vertices)
            points.push_back(v.position);
        spline.degree = 1;
    }
    const int n0 = static_cast<int>(points.size());
    if (n0 < 2) {
        spline.controlPoints = points;
        return spline;
    }
    spline.degree = std::min(spline.degree, n0 - 1);
    const int order = spline.degree + 1;
    if (polyline.closed() && spline.degree > 1) {
        // A closed spline-fit polyline is periodic: the first points again and uniform knots.
        for (int k = 0; k < spline.degree; ++k)
            points.push_back(points[static_cast<size_t>(k)]);
        const int n = static_cast<int>(points.size());
        for (int k = 0; k < n + order; ++k)
            spline.knots.push_back(k);
    } else {
        if (polyline.closed())
            points.push_back(points.front());
        const int n = static_cast<int>(points.size());
        for (int k = 0; k < order; ++k)
            spline.knots.push_back(0.0);
        for (int k = 1; k < n - spline.degree; ++k)
            spline.knots.push_back(k);
        for (int k = 0; k < order; ++k)
            spline.knots.push_back(n - spline.degree);
    }
    spline.controlPoints = points;
    return spline;
}

void draw3dPolyline(Translation& t, const drawing::Entity& entity)
{
    const auto* polyline = dataOf<drawing::PolylineData>(entity);
    if (!polyline || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING 3D POLYLINE STARTED...");
    if (polyline->splineFit()) {
        splineToNurbs(t, polylineSpline(*polyline), SplinePlacement::FullTransform);
    } else {
        t.segmentPoints.clear();
        std::vector<Vec3f> points;
        for (const drawing::PolylineVertex& v : polyline->vertices)
            points.push_back(t.fullTransform(v.position));
        appendChain(t, points, polyline->closed());
        t.flushSegments();
    }
    t.logLine("PROCESSING 3D POLYLINE SUCCESS...");
}

void draw2dPolyline(Translation& t, const drawing::Entity& entity)
{
    const auto* polyline = dataOf<drawing::PolylineData>(entity);
    if (!polyline || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING 2D POLYLINE STARTED...");
    if (polyline->splineFit() || polyline->curveFit()) {
        splineToNurbs(t, polylineSpline(*polyline), SplinePlacement::FullTransform);
    } else {
        // The points at the whole parameters from the start to the end parameter: the vertices,
        // and for a closed polyline the first once more at its end parameter.
        t.segmentPoints.clear();
        std::vector<Vec3f> points;
        for (const drawing::PolylineVertex& v : polyline->vertices)
            points.push_back(t.fullTransform(v.position));
        if (polyline->closed() && !points.empty())
            points.push_back(points.front());
        appendChain(t, points, polyline->closed());
        t.flushSegments();
    }
    t.logLine("PROCESSING 2D POLYLINE SUCCESS...");
}

void drawPolyline(Translation& t, const drawing::Entity& entity)
{
    const auto* polyline = dataOf<drawing::LwPolylineData>(entity);
    if (!polyline || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING POLYLINE STARTED...");
    const size_t n = polyline->vertices.size();
    if (n < 2)
        return;
    t.segmentPoints.clear();
    for (size_t i = 0; i < n; ++i) {
        const drawing::PolylineSegment segment = drawing::lwSegment(*polyline, entity.normal, i);
        switch (segment.type) {
        case drawing::SegmentType::Line:
            addLinePair(t, t.fullTransform(segment.start), t.fullTransform(segment.end));
            break;
        case drawing::SegmentType::Arc:
            // The angles are measured from the x axis of the polyline's own plane already.
            tessellateArc(t, ArcGeometry{segment.center, entity.normal, segment.radius, segment.startAngle,
                                         segment.endAngle, 0.0});
            break;
        case drawing::SegmentType::Point: {
            const Vec3f p = t.offsetOnly(segment.point);
            addLinePair(t, p, p);
            t.flushSegments();
            break;
        }
        case drawing::SegmentType::Coincident:
        case drawing::SegmentType::Empty:
            break;
        }
    }
    t.flushSegments();
    t.logLine("PROCESSING POLYLINE SUCCESS...");
}

namespace {

void infiniteLine(Translation& t, const drawing::Entity& entity, bool ray)
{
    const auto* data = dataOf<drawing::RayData>(entity);
    if (!data)
        return;
    t.applyEntityColor(entity);
    t.logLine(ray ? "PROCESSING RAY STARTED..." : "PROCESSING XLINE STARTED...");
    if (ray) {
        auto* style = new scene::DrawStyle;
        style->lineWidth = nonNegative(entity.lineweight);
        t.append(style);
    }
    // A finite piece that reaches across the drawing's extents from the base point.
    const double length = t.infiniteLineLength(data->base);
    const drawing::Vec3& b = data->base;
    const drawing::Vec3& d = data->direction;
    const double back = ray ? 0.0 : length;
    const Vec3f s = t.plain({b.x - d.x * back, b.y - d.y * back, b.z - d.z * back});
    const Vec3f e = t.plain({b.x + d.x * length, b.y + d.y * length, b.z + d.z * length});
    straightLine(t, t.entityLinetype(entity), s, e, true);
    t.logLine(ray ? "PROCESSING RAY SUCCESS..." : "PROCESSING XLINE SUCCESS...");
}

bool knotsFit(const drawing::SplineData& spline)
{
    const size_t n = spline.controlPoints.size();
    const size_t order = static_cast<size_t>(spline.degree) + 1;
    if (spline.degree < 1 || n < order || spline.knots.size() != n + order)
        return false;
    float previous = -INFINITY;
    for (double knot : spline.knots) {
        const auto k = static_cast<float>(knot);
        if (!std::isfinite(knot) || !std::isfinite(k) || k < previous)
            return false;
        previous = k;
    }
    return static_cast<float>(spline.knots.front()) < static_cast<float>(spline.knots.back());
}

bool weightsFit(const drawing::SplineData& spline)
{
    if (!spline.rational() || spline.weights.size() != spline.controlPoints.size())
        return false;
    return std::all_of(spline.weights.begin(), spline.weights.end(),
                       [](double w) { return std::isfinite(w) && w > 0.0 && w < 1e30; });
}

}  // namespace

void drawRay(Translation& t, const drawing::Entity& entity)
{
    infiniteLine(t, entity, true);
}

void drawXline(Translation& t, const drawing::Entity& entity)
{
    infiniteLine(t, entity, false);
}

void splineToNurbs(Translation& t, const drawing::SplineData& spline, SplinePlacement placement)
{
    // Fresh arrays for every curve: nothing of an earlier spline is taken over.
    TranslatorWorkspace& w = t.workspace;
    w.controlPoints = spline.controlPoints;
    w.knots = spline.knots;
    w.weights = spline.weights;
    auto place = [&](const drawing::Vec3& p) {
        return placement == SplinePlacement::FullTransform ? t.fullTransform(p) : t.plain(p);
    };
    if (knotsFit(spline)) {
        auto* complexity = new scene::Complexity;
        complexity->value = 0.8f;
        t.append(complexity);
        const int n = static_cast<int>(w.controlPoints.size());
        if (weightsFit(spline)) {
            // A rational curve: its points in homogeneous form.
            auto* coordinates = new scene::Coordinate4;
            coordinates->point.setNum(n);
            Vec4f* points = coordinates->point.startEditing();
            for (int k = 0; k < n; ++k) {
                const Vec3f p = place(w.controlPoints[static_cast<size_t>(k)]);
                const double weight = w.weights[static_cast<size_t>(k)];
                points[k].setValue(t.single(p[0] * weight), t.single(p[1] * weight), t.single(p[2] * weight),
                                   t.single(weight));
            }
            coordinates->point.finishEditing();
            t.append(coordinates);
        } else {
            auto* coordinates = new scene::Coordinate3;
            coordinates->point.setNum(n);
            Vec3f* points = coordinates->point.startEditing();
            for (int k = 0; k < n; ++k)
                points[k] = place(w.controlPoints[static_cast<size_t>(k)]);
            coordinates->point.finishEditing();
            t.append(coordinates);
        }
        auto* curve = new scene::NurbsCurve;
        curve->numControlPoints = n;
        curve->knotVector.setNum(static_cast<int>(w.knots.size()));
        float* knots = curve->knotVector.startEditing();
        for (size_t k = 0; k < w.knots.size(); ++k)
            knots[k] = static_cast<float>(w.knots[k]);
        curve->knotVector.finishEditing();
        t.append(curve);
    } else {
        // No valid NURBS: the control polygon (or the fit points when there are no control points).
        const std::vector<drawing::Vec3>& source = w.controlPoints.size() >= 2 ? w.controlPoints : spline.fitPoints;
        std::vector<Vec3f> points;
        for (const drawing::Vec3& p : source)
            points.push_back(place(p));
        if (points.size() >= 2) {
            appendChain(t, points, false);
            t.flushSegments();
        }
    }
    w.controlPoints.clear();
}

void drawSpline(Translation& t, const drawing::Entity& entity)
{
    const auto* spline = dataOf<drawing::SplineData>(entity);
    if (!spline)
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING SPLINE STARTED...");
    splineToNurbs(t, *spline, SplinePlacement::FullTransform);
    t.logLine("PROCESSING SPLINE SUCCESS...");
}

void drawHelix(Translation& t, const drawing::Entity& entity)
{
    const auto* helix = dataOf<drawing::HelixData>(entity);
    if (!helix)
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING HELIX STARTED...");
    auto* style = new scene::DrawStyle;
    style->lineWidth = nonNegative(entity.lineweight);
    t.append(style);
    splineToNurbs(t, helix->spline, SplinePlacement::AsStored);
    t.logLine("PROCESSING HELIX SUCCESS...");
}

}  // namespace translator
