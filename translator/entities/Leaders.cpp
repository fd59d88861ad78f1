// Leaders (their line or spline and the entities of their arrowhead block) and multilines (one
// line strip per element of the style, offset along the miters, with miter lines, square caps,
// inner arcs and round caps as the style asks), each part after a draw style from an element's
// linetype.
#include "translator/DrawingWalk.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include <cmath>

namespace translator {

namespace {

constexpr float kArcStep = 0.01f;
constexpr double kPi = 3.14159265358979323846;

std::string linetypeName(const Translation& t, int linetype)
{
    if (linetype < 0 || static_cast<size_t>(linetype) >= t.drawing.linetypes.size())
        return std::string();  // no record: the solid pattern
    return t.drawing.linetypes[static_cast<size_t>(linetype)].name;
}

// A pair list of multiline points (figured in the drawing's coordinates) placed where the block
// references put them, as two-point lines.
void flushPlaced(Translation& t, std::vector<Vec3f>& pairs)
{
    if (!t.insertTransform.isIdentity())
        for (Vec3f& p : pairs)
            p = t.place({p[0], p[1], p[2]});
    t.flushPairs(pairs);
}

// Half of a round cap or an inner arc, as a point set after its style.
void arcHalf(Translation& t, const std::string& styleName, const Vec3f& c, float r, float from, float to)
{
    makeLinetypeStyle(t, styleName);
    std::vector<Vec3f> points;
    for (float a = from; a <= to && points.size() < 10000; a += kArcStep) {
        points.emplace_back(t.single(c[0] + r * std::cos(a)), t.single(c[1] + r * std::sin(a)), 0.0f);
        if (!(a + kArcStep > a))
            break;
    }
    for (Vec3f& p : points)
        p = t.place({p[0], p[1], p[2]});
    auto* property = new scene::VertexProperty;
    property->vertex.setValues(0, static_cast<int>(points.size()), points.data());
    auto* set = new scene::PointSet;
    set->vertexProperty = property;
    t.append(set);
}

void capArc(Translation& t, const Vec3f& a, const Vec3f& b, const std::string& first, const std::string& second)
{
    const Vec3f c((a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f, 0.0f);
    const float r = std::hypot(a[0] - b[0], a[1] - b[1]) / 2.0f;
    const float theta = std::atan2(a[1] - c[1], a[0] - c[0]);
    const auto pi = static_cast<float>(kPi);
    const float mu = (theta + pi) / 2.0f;
    arcHalf(t, first, c, r, theta, mu);
    arcHalf(t, second, c, r, mu, theta + pi);
}

Vec3f midpoint(const Vec3f& a, const Vec3f& b)
{
    return Vec3f((a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f, (a[2] + b[2]) / 2.0f);
}

void drawMlineElements(Translation& t, const drawing::MlineData& mline)
{
    const size_t n = mline.vertices.size();
    if (n == 0)
        return;
    const drawing::MlineStyle* style = mline.style >= 0 && static_cast<size_t>(mline.style) < t.drawing.mlineStyles.size()
                                           ? &t.drawing.mlineStyles[static_cast<size_t>(mline.style)]
                                           : nullptr;
    const size_t m = style && !style->elements.empty() ? style->elements.size() : 1;
    auto elementLinetype = [&](size_t e) {
        return style && e < style->elements.size() ? linetypeName(t, style->elements[e].linetype) : std::string();
    };
    std::vector<Vec3f> table(m * n);
    auto entry = [&](size_t e, size_t j) -> Vec3f& { return table[e * n + j]; };
    std::vector<double>& gathered = t.workspace.mlineParameters;
    gathered.clear();

    // Element 0 through the vertices.
    t.mlinePoints.push_back(t.plain(mline.vertices[0].position));
    for (size_t j = 0; j < n; ++j) {
        const Vec3f v = t.plain(mline.vertices[j].position);
        t.mlinePoints.push_back(v);
        if (j + 1 < n)
            t.mlinePoints.push_back(v);
        entry(0, j) = v;
        for (const std::vector<double>& parameters : mline.vertices[j].parameters)
            gathered.insert(gathered.end(), parameters.begin(), parameters.end());
    }
    makeLinetypeStyle(t, elementLinetype(0));
    flushPlaced(t, t.mlinePoints);

    // The further elements: each vertex moved along the miter by the element's distance.
    for (size_t e = 1; e < m; ++e) {
        const std::vector<std::vector<double>>& first = mline.vertices[0].parameters;
        const double d = e < first.size() && !first[e].empty() ? first[e][0] : 0.0;
        auto axis = [&](size_t j) {
            const drawing::Vec3& a = mline.vertices[j].direction;
            return Vec3f(t.single(a.x), t.single(a.y), 0.0f);
        };
        const Vec3f v0 = t.plain(mline.vertices[0].position);
        const Vec3f a0 = axis(0);
        Vec3f q(t.single(v0[0] - a0[1] * d), t.single(v0[1] + a0[0] * d), 0.0f);
        t.mlinePoints.push_back(q);
        entry(e, 0) = q;
        for (size_t j = 1; j < n; ++j) {
            const Vec3f v = t.plain(mline.vertices[j].position);
            const Vec3f a = axis(j - 1);
            const Vec3f b = axis(j);
            const double denominator = 1.0 + static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1];
            const double k = d / denominator;
            if (std::fabs(denominator) > 1e-9 && std::isfinite(k) && std::fabs(k) < 1e30) {
                q.setValue(t.single(v[0] - (a[1] + b[1]) * k), t.single(v[1] + (a[0] + b[0]) * k), 0.0f);
            } else {
                // The line turns back on itself: the miter has no length; the element stays beside
                // the incoming segment.
                q.setValue(t.single(v[0] - a[1] * d), t.single(v[1] + a[0] * d), 0.0f);
            }
            t.mlinePoints.push_back(q);
            t.mlinePoints.push_back(q);
            entry(e, j) = q;
        }
        makeLinetypeStyle(t, elementLinetype(e));
        flushPlaced(t, t.mlinePoints);
    }
    if (!style)
        return;
    const int flags = style->flags;
    const size_t last = m - 1;
    if (flags & 2) {
        for (size_t j = 1; j + 1 < n; ++j) {
            const Vec3f a = entry(0, j), b = entry(last, j), mid = midpoint(a, b);
            t.miterPoints.push_back(a);
            t.miterPoints.push_back(mid);
            flushPlaced(t, t.miterPoints);
            t.miterPoints.push_back(b);
            t.miterPoints.push_back(mid);
            makeLinetypeStyle(t, elementLinetype(last));
            flushPlaced(t, t.miterPoints);
        }
    }
    auto squareCap = [&](size_t j) {
        const Vec3f a = entry(0, j), b = entry(last, j), mid = midpoint(a, b);
        t.mlinePoints.push_back(a);
        t.mlinePoints.push_back(mid);
        makeLinetypeStyle(t, elementLinetype(0));
        flushPlaced(t, t.mlinePoints);
        t.mlinePoints.push_back(mid);
        t.mlinePoints.push_back(b);
        makeLinetypeStyle(t, elementLinetype(last));
        flushPlaced(t, t.mlinePoints);
    };
    if (flags & 16)
        squareCap(0);
    if (flags & 256)
        squareCap(n - 1);
    // Inner arcs join the second and the second-to-last element: a style of fewer than two
    // elements has none.
    const bool inner = m >= 2;
    if ((flags & 32) && inner)
        capArc(t, entry(1, 0), entry(m - 2, 0), elementLinetype(0), elementLinetype(last));
    if (flags & 64)
        capArc(t, entry(0, 0), entry(last, 0), elementLinetype(0), elementLinetype(last));
    if ((flags & 512) && inner)
        capArc(t, entry(1, n - 1), entry(m - 2, n - 1), elementLinetype(1), elementLinetype(m - 2));
    if (flags & 1024)
        capArc(t, entry(0, n - 1), entry(last, n - 1), elementLinetype(0), elementLinetype(last));
}

}  // namespace

unsigned short linePatternOf(const std::string& name)
{
    if (name == "ACAD_ISO02W100" || name == "ACAD_ISO03W100" || name == "CENTER")
        return 0x11EF;
    if (name == "ACAD_ISO04W100")
        return 0x041F;
    if (name == "ACAD_ISO05W100" || name == "ACAD_ISO06W100" || name == "ACAD_ISO07W100" || name == "ACAD_ISO012W100")
        return 0x111F;
    return 0xFFFF;
}

void makeLinetypeStyle(Translation& t, const std::string& linetypeName)
{
    auto* style = new scene::DrawStyle;
    style->linePattern = linePatternOf(linetypeName);
    style->linePatternScaleFactor = 2;
    t.append(style);
}

drawing::SplineData splineThroughPoints(const std::vector<drawing::Vec3>& points)
{
    drawing::SplineData spline;
    const size_t n = points.size();
    if (n < 2) {
        spline.controlPoints = points;
        return spline;
    }
    // One cubic Bezier piece between neighbouring points, its tangents those of a Catmull-Rom
    // curve; the pieces meet with knots of full multiplicity.
    spline.degree = 3;
    auto at = [&](long i) { return points[static_cast<size_t>(std::max(0L, std::min(i, static_cast<long>(n) - 1)))]; };
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto k = static_cast<long>(i);
        const drawing::Vec3 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
        if (i == 0)
            spline.controlPoints.push_back(p1);
        spline.controlPoints.push_back({p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0, p1.z + (p2.z - p0.z) / 6.0});
        spline.controlPoints.push_back({p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0, p2.z - (p3.z - p1.z) / 6.0});
        spline.controlPoints.push_back(p2);
    }
    for (int k = 0; k < 4; ++k)
        spline.knots.push_back(0.0);
    for (size_t i = 1; i + 1 < n; ++i)
        for (int k = 0; k < 3; ++k)
            spline.knots.push_back(static_cast<double>(i));
    for (int k = 0; k < 4; ++k)
        spline.knots.push_back(static_cast<double>(n - 1));
    return spline;
}

void drawLeaderBlock(Translation& t, int block)
{
    if (block < 0 || static_cast<size_t>(block) >= t.drawing.blocks.size())
        return;
    // A block that is being drawn already (a leader inside its own arrowhead) is not entered again.
    for (int onChain : t.insertChain)
        if (onChain == block)
            return;
    if (t.insertChain.size() >= Translation::kMaxInsertDepth)
        return;
    t.insertChain.push_back(block);
    for (const drawing::Entity& inner : t.drawing.blocks[static_cast<size_t>(block)].entities) {
        if (++t.insertedEntities > Translation::kMaxInsertedEntities) {
            t.insertLimitReached = true;
            break;
        }
        dispatchEntity(t, inner);
    }
    t.insertChain.pop_back();
}

namespace {

// The arrowhead of a leader: its block (or the closed filled arrow when it names none) at the
// first vertex, pointing at it along the first segment, at the arrow size times the dimension
// scale.
void drawArrowhead(Translation& t, const drawing::Entity& entity, const drawing::LeaderData& leader)
{
    if (!leader.arrowhead || leader.vertices.size() < 2)
        return;
    const drawing::Vec3& tip = leader.vertices[0];
    const drawing::Vec3& next = leader.vertices[1];
    const double size = leader.arrowSize * leader.dimensionScale;
    if (!(size > 0.0) || !std::isfinite(size) || (tip.x == next.x && tip.y == next.y))
        return;
    drawing::InsertData arrow;
    arrow.position = tip;
    arrow.scale = {size, size, size};
    // The leader's vertices are world points: the turn is taken in the plane of its normal.
    drawing::Vec3 ax, ay, az;
    drawing::objectAxes(entity.normal, ax, ay, az);
    const double dx = tip.x - next.x, dy = tip.y - next.y, dz = tip.z - next.z;
    arrow.rotation = std::atan2(dx * ay.x + dy * ay.y + dz * ay.z, dx * ax.x + dy * ax.y + dz * ax.z);
    const InsertTransform outer = t.insertTransform;
    t.insertTransform = outer * InsertTransform::ofReference(arrow, entity.normal, {0.0, 0.0, 0.0});
    if (leader.arrowBlock >= 0) {
        drawLeaderBlock(t, leader.arrowBlock);
    } else {
        FaceBatch batch;
        for (const drawing::Vec3& corner : {drawing::Vec3 {0, 0, 0}, drawing::Vec3 {-1, 1.0 / 6, 0}, drawing::Vec3 {-1, -1.0 / 6, 0}})
            batch.addVertex(t.place(corner));
        batch.addCount(3);
        t.flushFaceBatch(batch);
    }
    t.insertTransform = outer;
}

}  // namespace

void drawLeader(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    t.logLine("PROCESSING LEADER STARTED...");
    const auto* leader = std::get_if<drawing::LeaderData>(&entity.data);
    if (!leader)
        return;
    if (leader->splined) {
        splineToNurbs(t, splineThroughPoints(leader->vertices));
    } else {
        const size_t n = leader->vertices.size();
        for (size_t j = 0; j < n; ++j) {
            const Vec3f v = t.place(leader->vertices[j]);
            t.leaderPoints.push_back(v);
            if (j > 0 && j + 1 < n)
                t.leaderPoints.push_back(v);
        }
        t.flushLeaderLines();
    }
    drawArrowhead(t, entity, *leader);
    t.logLine("PROCESSING LEADER SUCCESS...");
}

void drawMline(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    t.logLine("PROCESSING MLINE STARTED...");
    if (const auto* mline = std::get_if<drawing::MlineData>(&entity.data))
        drawMlineElements(t, *mline);
    t.workspace.mlineParameters.clear();
    t.logLine("PROCESSING MLINE SUCCESS...");
}

}  // namespace translator
