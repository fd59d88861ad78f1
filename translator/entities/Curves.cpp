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
// In radians when used as an angle, and in the curve's parameter for an ellipse. It also serves as
// the largest step in the bulge arcs of 2D polylines, so changing it alters the point count of
// arcs, circles, ellipses and bulges alike.
constexpr float kStep = 0.01f;
// No curve of a drawing needs more samples than this (a whole circle has 629).
constexpr int kMaxSamples = 100000;

// Line widths and point sizes from line weights and thicknesses: never below 0.
float nonNegative(double value)
{
    // NaN, infinite, zero and negative values all become 0, and anything above 1e6 is cut to 1e6,
    // so the conversion to float stays in range.
    return std::isfinite(value) && value > 0.0 ? static_cast<float>(std::min(value, 1e6)) : 0.0f;
}

// A point of a circle's plane: the centre plus r (cos a, sin a) along the plane's own axes.
drawing::Vec3 onCircle(const drawing::Vec3& c, const drawing::Vec3& ax, const drawing::Vec3& ay, double r, double a)
{
    // r is a true radius only while ax and ay are perpendicular unit vectors; callers take both
    // from drawing::objectAxes.
    const double ca = std::cos(a), sa = std::sin(a);
    return {c.x + r * (ca * ax.x + sa * ay.x), c.y + r * (ca * ax.y + sa * ay.y), c.z + r * (ca * ax.z + sa * ay.z)};
}

// The angles from a to b in steps of 0.01 (accumulated in single precision): a, every step
// below b, and b.
std::vector<double> arcAngles(double a, double b)
{
    // Both ends are stored exactly as given and only the points between are stepped, so the last
    // step is usually shorter: 0 to 0.025 gives 0, 0.01, 0.02, 0.025. Equal ends give the same
    // angle twice, not a full turn.
    std::vector<double> angles {a};
    auto step = static_cast<float>(a + static_cast<double>(kStep));
    int samples = 0;
    while (static_cast<double>(step) < b && samples < kMaxSamples) {
        angles.push_back(static_cast<double>(step));
        const float next = step + kStep;
        // Around 1,000,000 neighbouring floats lie 0.0625 apart, so adding 0.01 gives the same
        // number back. Without this test the loop would push that one angle until kMaxSamples
        // stopped it.
        if (!(next > step))
            break;  // too far from zero for the step to count
        step = next;
        ++samples;
    }
    angles.push_back(b);
    return angles;
}

// Null when the entity holds another kind of data. Each handler tests for that first and returns
// without drawing.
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
    // Inner points are doubled because the list is read as pairs: A, B, C becomes A B B C C,
    // giving AB and BC with the last C left over. Points already waiting in the list are kept,
    // since this only appends.
    for (size_t i = 0; i < points.size(); ++i) {
        t.segmentPoints.push_back(points[i]);
        if (i > 0)
            t.segmentPoints.push_back(points[i]);
    }
    // The closing point pairs with the spare copy of the last one: A B B C C A makes the third
    // segment CA.
    if (closed && !points.empty())
        t.segmentPoints.push_back(points.front());
}

// Draws s to e in one of three forms. A linetype with dashes goes through dashSegment and the
// segment list; otherwise the two points travel either inside the line set's own vertex property
// (rays and construction lines) or in a separate coordinate node appended just before the line set
// (plain lines).
void straightLine(Translation& t, const drawing::Linetype* linetype, const Vec3f& s, const Vec3f& e,
                  bool ownVertexProperty)
{
    if (linetype && !linetype->dashes.empty()) {
        // Assignment replaces whatever the segment list held. dashSegment returns only the dashes;
        // dots of the pattern are appended to the scene as point sets while it runs, so they come
        // before the flushed dashes.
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

// Returns only the points strictly between a and b, so the caller adds the two ends itself. The
// result is empty for a straight segment, for ends that coincide in the plane, for a non-finite
// bulge and for an arc that fits in one step. Input and output are in drawing coordinates, not yet
// placed.
std::vector<drawing::Vec3> bulgeArc(const drawing::Vec3& a, const drawing::Vec3& b, double bulge, const drawing::Vec3& normal,
                                    double maxStep)
{
    std::vector<drawing::Vec3> points;
    // Besides skipping straight segments, this keeps the tangent below away from zero, where the
    // centre would run off to infinity. Writing the tests as negated comparisons makes NaN fail
    // them too.
    if (!(std::fabs(bulge) > 1e-12) || !std::isfinite(bulge) || !(maxStep > 0.0))
        return points;
    // In the polyline's own plane: the included angle 4 atan(bulge), counter-clockwise when the
    // bulge is positive; the centre on the chord's perpendicular.
    drawing::Vec3 ax, ay, az;
    drawing::objectAxes(normal, ax, ay, az);
    // Dot products with the three axes give coordinates in the plane's own system. The sum at the
    // end of the loop undoes this, which holds because the axes are perpendicular unit vectors.
    auto own = [&](const drawing::Vec3& p) {
        return drawing::Vec3 {p.x * ax.x + p.y * ax.y + p.z * ax.z, p.x * ay.x + p.y * ay.y + p.z * ay.z,
                              p.x * az.x + p.y * az.y + p.z * az.z};
    };
    const drawing::Vec3 p0 = own(a), p1 = own(b);
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    const double theta = 4.0 * std::atan(bulge);
    if (!(chord > 0.0) || !std::isfinite(chord))
        return points;
    // h is the signed distance from the chord's middle to the centre, positive to the left of the
    // direction a to b. For a = (0,0), b = (2,0) and bulge 0.4142, theta is a quarter turn, h is 1
    // and the centre is (1,1); the arc dips to about (1,-0.414). A negative bulge, or one above 1,
    // makes h negative and moves the centre to the other side.
    const double h = chord / 2.0 / std::tan(theta / 2.0);
    const double cx = (p0.x + p1.x) / 2.0 - dy / chord * h;
    const double cy = (p0.y + p1.y) / 2.0 + dx / chord * h;
    const double r = std::hypot(p0.x - cx, p0.y - cy);
    const double start = std::atan2(p0.y - cy, p0.x - cx);
    // A half circle at 0.01 needs 315 steps and so gives 314 inner points. The limit is applied
    // while the value is still a double, so that a tiny maxStep cannot overflow the int.
    const int steps = static_cast<int>(std::min(static_cast<double>(kMaxSamples), std::ceil(std::fabs(theta) / maxStep)));
    for (int k = 1; k < steps; ++k) {
        const double angle = start + theta * k / steps;
        const double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        // The height along the normal runs evenly from one end to the other, so ends at different
        // heights are joined without a jump.
        const double z = p0.z + (p1.z - p0.z) * k / steps;
        points.push_back({x * ax.x + y * ay.x + z * az.x, x * ax.y + y * ay.y + z * az.y, x * ax.z + y * ay.z + z * az.z});
    }
    return points;
}

// The line counter moves only for lines that get past the layer test, so the printed count is that
// of lines handled, not of lines in the drawing.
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
    const Vec3f s = t.place(line->start);
    const Vec3f e = t.place(line->end);
    straightLine(t, t.layerLinetype(entity), s, e, false);
    t.logLine("PROCESSING LINE SUCCESS...");
    t.log.printLine("PROCESSING LINE SUCCESS...");
}

// Shared by drawArc and by the arc segments of drawPolyline. It appends its points to the segment
// list and flushes, so segments a caller has already queued go out together with the arc.
void tessellateArc(Translation& t, const ArcGeometry& arc)
{
    auto* style = new scene::DrawStyle;
    style->pointSize = nonNegative(static_cast<double>(static_cast<float>(arc.thickness)));
    t.append(style);
    const double r = arc.radius;
    double a = arc.startAngle;
    const double b = arc.endAngle;
    // A non-finite value raises the translation's badCoordinate flag and adds no points; the angle
    // loop is never entered with it.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(r)) {
        t.badCoordinate = true;
        return;
    }
    // Counter-clockwise about the arc's normal from the start to the end angle, in the arc's own
    // plane; placed as the block references it is in place it.
    if (a > b)
        a -= kTwoPi;
    drawing::Vec3 ax, ay, az;
    drawing::objectAxes(arc.normal, ax, ay, az);
    std::vector<Vec3f> points;
    for (double angle : arcAngles(a, b))
        points.push_back(t.place(onCircle(arc.center, ax, ay, r, angle)));
    appendChain(t, points, false);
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
    drawing::Vec3 ax, ay, az;
    drawing::objectAxes(entity.normal, ax, ay, az);
    // Steps of 0.01 round the circle, closed at its start.
    std::vector<Vec3f> points;
    // The last sample lies near 6.28, so the closing chord added by appendChain spans only about
    // 0.003 instead of 0.01. The start point is not sampled a second time.
    for (float step = 0.0f; static_cast<double>(step) < kTwoPi; step += kStep)
        points.push_back(t.place(onCircle(circle->center, ax, ay, r, static_cast<double>(step))));
    appendChain(t, points, true);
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
    double a0 = ellipse->startParam;
    double a1 = ellipse->endParam;
    if (!std::isfinite(a0) || !std::isfinite(a1)) {
        t.badCoordinate = true;
    } else {
        // An elliptic arc that runs through the zero parameter ends below its start.
        if (a1 < a0)
            a1 += kTwoPi;
        // x = a cos t along the major axis, y = b sin t along the minor axis, which is the major
        // axis turned a quarter about the normal.
        const drawing::Vec3& c = ellipse->center;
        const drawing::Vec3& m = ellipse->majorAxis;
        const drawing::Vec3& n = entity.normal;
        const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Dividing by the normal's length lets a normal of any length work. For normal (0,0,1),
        // major axis (2,0,0) and ratio 0.5 the minor axis becomes (0,1,0). A zero normal avoids
        // the division, but its cross product is zero, so the ellipse collapses onto the major
        // axis.
        const double k = nl > 0.0 ? ellipse->ratio / nl : ellipse->ratio;
        const drawing::Vec3 minor {k * (n.y * m.z - n.z * m.y), k * (n.z * m.x - n.x * m.z), k * (n.x * m.y - n.y * m.x)};
        std::vector<Vec3f> points;
        for (double angle : arcAngles(a0, a1)) {
            const double ca = std::cos(angle), sa = std::sin(angle);
            points.push_back(t.place({c.x + ca * m.x + sa * minor.x, c.y + ca * m.y + sa * minor.y, c.z + ca * m.z + sa * minor.z}));
        }
        appendChain(t, points, false);
        t.flushSegments();
    }
    t.logLine("PROCESSING ELLIPSE SUCCESS...");
}

// Turns a fitted polyline into spline data for splineToNurbs, which places the points; they must
// stay in drawing coordinates here or they would be transformed twice.
drawing::SplineData polylineSpline(const drawing::PolylineData& polyline)
{
    drawing::SplineData spline;
    std::vector<drawing::Vec3> points;
    if (polyline.splineFit()) {
        // The frame vertices are the control points. When none is flagged, the vertices that the
        // fit did not add stand in for them.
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
    // Too few points for a curve: without knots the result fails knotsFit, and splineToNurbs then
    // draws nothing.
    if (n0 < 2) {
        spline.controlPoints = points;
        return spline;
    }
    // A curve of degree d needs d + 1 points, so two points of a cubic give a straight line. The
    // limit also keeps the wrap-around copy below within the original points.
    spline.degree = std::min(spline.degree, n0 - 1);
    const int order = spline.degree + 1;
    if (polyline.closed() && spline.degree > 1) {
        // A closed spline-fit polyline is periodic: the first points again and uniform knots.
        for (int k = 0; k < spline.degree; ++k)
            points.push_back(points[static_cast<size_t>(k)]);
        // Four points of degree 3 become seven, with the eleven knots 0 to 10, which meets the
        // rule that knots equal points plus order.
        const int n = static_cast<int>(points.size());
        for (int k = 0; k < n + order; ++k)
            spline.knots.push_back(k);
    } else {
        if (polyline.closed())
            points.push_back(points.front());
        const int n = static_cast<int>(points.size());
        // Repeating the end knots order times makes the curve start and end on its outer control
        // points. Five points of degree 3 get 0 0 0 0 1 2 2 2 2, nine knots for five points and
        // order 4.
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
    // Only a spline fit becomes a NURBS curve here; a curve-fit 3D polyline is drawn as the chain
    // of its vertices.
    if (polyline->splineFit()) {
        splineToNurbs(t, polylineSpline(*polyline));
    } else {
        t.segmentPoints.clear();
        std::vector<Vec3f> points;
        for (const drawing::PolylineVertex& v : polyline->vertices)
            points.push_back(t.place(v.position));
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
        splineToNurbs(t, polylineSpline(*polyline));
    } else {
        // The vertices, with the arc of every segment that has a bulge.
        t.segmentPoints.clear();
        std::vector<Vec3f> points;
        const size_t n = polyline->vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const drawing::PolylineVertex& v = polyline->vertices[i];
            points.push_back(t.place(v.position));
            const bool last = i + 1 == n;
            // A bulge belongs to the segment that starts at its vertex. The last vertex's bulge
            // therefore counts only when the polyline is closed, and its arc leads back to vertex
            // 0, which appendChain adds.
            if (v.bulge != 0.0 && (!last || polyline->closed())) {
                const drawing::Vec3& next = polyline->vertices[last ? 0 : i + 1].position;
                for (const drawing::Vec3& p : bulgeArc(v.position, next, v.bulge, entity.normal, kStep))
                    points.push_back(t.place(p));
            }
        }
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
        // Asked for every vertex index, the last one too, with no test for a closed polyline here:
        // the returned type alone decides whether that index draws anything.
        const drawing::PolylineSegment segment = drawing::lwSegment(*polyline, entity.normal, i);
        switch (segment.type) {
        case drawing::SegmentType::Line:
            addLinePair(t, t.place(segment.start), t.place(segment.end));
            break;
        case drawing::SegmentType::Arc:
            // The angles are measured from the x axis of the polyline's own plane already.
            tessellateArc(t, ArcGeometry{segment.center, entity.normal, segment.radius, segment.startAngle,
                                         segment.endAngle, 0.0});
            break;
        case drawing::SegmentType::Point: {
            const Vec3f p = t.place(segment.point);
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
    // The piece of the line within the drawing's extents (in plan): a ray from its base point
    // on, a construction line both ways. A line that misses the extents draws nothing; a drawing
    // without extents gets a piece of 1000 units.
    const drawing::Vec3 b = t.placeDouble(data->base);
    drawing::Vec3 d = t.insertTransform.applyDirection(data->direction);
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0.0) || !std::isfinite(length)) {
        t.logLine(ray ? "PROCESSING RAY SUCCESS..." : "PROCESSING XLINE SUCCESS...");
        return;
    }
    // With a unit direction, from and to are true distances along the line, which is what makes
    // the 1000 a length.
    d = {d.x / length, d.y / length, d.z / length};
    double from = ray ? 0.0 : -1000.0, to = 1000.0;
    drawing::Vec3 lo, hi;
    if (t.drawingExtents(lo, hi)) {
        from = ray ? 0.0 : -INFINITY;
        to = INFINITY;
        const double base[2] = {b.x, b.y}, dir[2] = {d.x, d.y}, low[2] = {lo.x, lo.y}, high[2] = {hi.x, hi.y};
        // Each axis narrows the range to the part between its two sides. With extents 0 to 10 both
        // ways, base (5,5) and direction (1,0), x gives -5 to 5 and y changes nothing: a
        // construction line runs from x = 0 to 10, a ray from 5 to 10.
        for (int k = 0; k < 2; ++k) {
            if (dir[k] == 0.0) {
                if (base[k] < low[k] || base[k] > high[k])
                    from = INFINITY;  // parallel to this side and outside
                continue;
            }
            double t0 = (low[k] - base[k]) / dir[k], t1 = (high[k] - base[k]) / dir[k];
            if (t0 > t1)
                std::swap(t0, t1);
            from = std::max(from, t0);
            to = std::min(to, t1);
        }
        // Catches an empty range, such as a ray pointing away from the extents, and a line
        // straight up or down, whose range stays infinite because neither plan axis limits it.
        if (!(from < to) || !std::isfinite(from) || !std::isfinite(to)) {
            t.logLine(ray ? "PROCESSING RAY SUCCESS..." : "PROCESSING XLINE SUCCESS...");
            return;
        }
    }
    const Vec3f s = t.plain({b.x + d.x * from, b.y + d.y * from, b.z + d.z * from});
    const Vec3f e = t.plain({b.x + d.x * to, b.y + d.y * to, b.z + d.z * to});
    straightLine(t, t.entityLinetype(entity), s, e, true);
    t.logLine(ray ? "PROCESSING RAY SUCCESS..." : "PROCESSING XLINE SUCCESS...");
}

// Tests that degree, point count and knots form a valid curve. Knots are compared as floats
// because that is how the curve node stores them: 16777216 and 16777217 are the same float, so a
// range between them would be empty. Repeated knots are allowed, falling ones are not.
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

// One unusable weight makes the whole curve non-rational: splineToNurbs then ignores all the
// weights but still draws it from the same points and knots.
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

// Common end of splines, helices and fitted polylines. The curve node holds only a point count and
// knots, so the coordinate node with its points has to be appended before it.
void splineToNurbs(Translation& t, const drawing::SplineData& spline)
{
    // Fresh arrays for every curve: nothing of an earlier spline is taken over.
    TranslatorWorkspace& w = t.workspace;
    w.controlPoints = spline.controlPoints;
    w.knots = spline.knots;
    w.weights = spline.weights;
    auto place = [&](const drawing::Vec3& p) {
        return t.place(p);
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
                // The point is placed first and weighted afterwards, since a shift must not be
                // scaled by the weight. A placed point (2,3,0) of weight 0.5 is stored as
                // (1,1.5,0,0.5).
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
    // Must stay last: in the fallback, source may refer to this very array. The knots and weights
    // stay until the next curve overwrites them.
    w.controlPoints.clear();
}

void drawSpline(Translation& t, const drawing::Entity& entity)
{
    const auto* spline = dataOf<drawing::SplineData>(entity);
    if (!spline)
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING SPLINE STARTED...");
    splineToNurbs(t, *spline);
    t.logLine("PROCESSING SPLINE SUCCESS...");
}

// Drawn from the spline stored with the helix, so it follows the same checks and fallback as any
// spline.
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
    splineToNurbs(t, helix->spline);
    t.logLine("PROCESSING HELIX SUCCESS...");
}

}  // namespace translator
