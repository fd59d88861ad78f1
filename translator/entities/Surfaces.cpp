// Surface entities become NURBS patches (complexity, control points, NURBS surface) that the
// scene library tessellates when it draws; generic curves go to the spline drawing.
#include "translator/SurfaceModeller.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"
#include "translator/entities/NurbsPatch.h"


#include <algorithm>
#include <cmath>

namespace translator {

const SurfaceModeller& defaultSurfaceModeller()
{
    static const SurfaceModeller modeller;
    return modeller;
}

namespace {

const SurfaceModeller& modellerOf(const Translation& t)
{
    return t.modeller ? *t.modeller : defaultSurfaceModeller();
}

bool knotsAscend(const std::vector<double>& knots)
{
    float previous = -INFINITY;
    for (double knot : knots) {
        const auto k = static_cast<float>(knot);
        if (!std::isfinite(knot) || !std::isfinite(k) || k < previous)
            return false;
        previous = k;
    }
    return !knots.empty() && static_cast<float>(knots.front()) < static_cast<float>(knots.back());
}

void convertedSurface(Translation& t, const drawing::Entity& entity, const char* start, const char* success)
{
    t.logLine(start);
    const std::vector<NurbSurfaceData> patches = modellerOf(t).convertToNurbSurfaces(entity);
    if (!patches.empty()) {
        t.applyEntityColor(entity);
        for (const NurbSurfaceData& patch : patches)
            emitNurbsPatch(t, patch, 0.8f);
    }
    t.logLine(success);
}

}  // namespace

bool nurbsPatchFits(const NurbSurfaceData& s)
{
    if (s.numU < 2 || s.numV < 2 || s.uDegree < 1 || s.vDegree < 1)
        return false;
    const auto count = static_cast<size_t>(s.numU) * static_cast<size_t>(s.numV);
    if (s.controlPoints.size() != count)
        return false;
    if (s.uKnots.size() != static_cast<size_t>(s.numU + s.uDegree + 1) ||
        s.vKnots.size() != static_cast<size_t>(s.numV + s.vDegree + 1))
        return false;
    if (s.numU < s.uDegree + 1 || s.numV < s.vDegree + 1)
        return false;
    return knotsAscend(s.uKnots) && knotsAscend(s.vKnots);
}

void emitNurbsPatch(Translation& t, const NurbSurfaceData& s, float complexityValue)
{
    const auto numU = static_cast<size_t>(std::max(0, s.numU));
    const auto numV = static_cast<size_t>(std::max(0, s.numV));
    if (s.controlPoints.empty() || s.controlPoints.size() != numU * numV)
        return;  // no control points: nothing to draw
    t.workspace.controlPoints = s.controlPoints;
    t.workspace.knots = s.uKnots;
    t.workspace.vKnots = s.vKnots;
    t.workspace.weights = s.weights;
    auto at = [&](size_t u, size_t v) { return t.workspace.controlPoints[u * numV + v]; };
    if (!nurbsPatchFits(s)) {
        // Knots that do not fit the control points: the control net as lines.
        for (size_t v = 0; v < numV; ++v)
            for (size_t u = 0; u + 1 < numU; ++u) {
                t.segmentPoints.push_back(t.place(at(u, v)));
                t.segmentPoints.push_back(t.place(at(u + 1, v)));
            }
        for (size_t u = 0; u < numU; ++u)
            for (size_t v = 0; v + 1 < numV; ++v) {
                t.segmentPoints.push_back(t.place(at(u, v)));
                t.segmentPoints.push_back(t.place(at(u, v + 1)));
            }
        t.flushSegments();
        t.workspace.controlPoints.clear();
        return;
    }
    auto* complexity = new scene::Complexity;
    complexity->value = complexityValue;
    t.append(complexity);
    const bool rational = s.rational && s.weights.size() == numU * numV &&
                          std::all_of(s.weights.begin(), s.weights.end(),
                                      [](double w) { return std::isfinite(w) && w > 0.0 && w < 1e30; });
    // Point v * numU + u is control point (u, v): u varies fastest.
    if (rational) {
        auto* coordinates = new scene::Coordinate4;
        coordinates->point.setNum(static_cast<int>(numU * numV));
        Vec4f* points = coordinates->point.startEditing();
        for (size_t v = 0; v < numV; ++v)
            for (size_t u = 0; u < numU; ++u) {
                const drawing::Vec3 p = t.placeDouble(at(u, v));
                const double w = s.weights[u * numV + v];
                points[v * numU + u].setValue(t.single(p.x * w), t.single(p.y * w), t.single(p.z * w), t.single(w));
            }
        coordinates->point.finishEditing();
        t.append(coordinates);
    } else {
        auto* coordinates = new scene::Coordinate3;
        coordinates->point.setNum(static_cast<int>(numU * numV));
        Vec3f* points = coordinates->point.startEditing();
        for (size_t v = 0; v < numV; ++v)
            for (size_t u = 0; u < numU; ++u)
                points[v * numU + u] = t.place(at(u, v));
        coordinates->point.finishEditing();
        t.append(coordinates);
    }
    auto* surface = new scene::NurbsSurface;
    surface->numUControlPoints = static_cast<int>(numU);
    surface->numVControlPoints = static_cast<int>(numV);
    std::vector<float> uKnots(s.uKnots.begin(), s.uKnots.end());
    std::vector<float> vKnots(s.vKnots.begin(), s.vKnots.end());
    surface->uKnotVector.setValues(0, static_cast<int>(uKnots.size()), uKnots.data());
    surface->vKnotVector.setValues(0, static_cast<int>(vKnots.size()), vKnots.data());
    t.append(surface);
    t.workspace.controlPoints.clear();
}

std::vector<LoftProfile> loftProfiles(const std::vector<LoftCrossSection>& sections)
{
    std::vector<LoftProfile> profiles;
    const double twoPi = 8.0 * std::atan(1.0);
    for (size_t i = 0; i < sections.size(); ++i) {
        const LoftCrossSection& section = sections[i];
        double a0 = section.startAngle;
        const double a1 = section.endAngle;
        if (a0 > a1)
            a0 -= twoPi;
        LoftProfile profile;
        drawing::LwVertex first;
        first.x = section.start.x;
        first.y = section.start.y;
        first.bulge = std::tan((a1 - a0) / 4.0);
        drawing::LwVertex second;
        second.x = section.end.x;
        second.y = section.end.y;
        profile.polyline.vertices = {first, second};
        profile.polyline.elevation = i == 0 ? 0.0 : 0.001;
        profile.normal = {0.0, 0.0, 1.0};
        profiles.push_back(profile);
    }
    return profiles;
}

void drawSurface(Translation& t, const drawing::Entity& entity)
{
    convertedSurface(t, entity, "PROCESSING SURFACE STARTED...", "PROCESSING SURFACE SUCCESS...");
}

void drawRevolvedSurface(Translation& t, const drawing::Entity& entity)
{
    convertedSurface(t, entity, "PROCESSING REVOLVED SURFACE STARTED...", "PROCESSING REVOLVED SURFACE SUCCESS...");
}

void drawExtrudedSurface(Translation& t, const drawing::Entity& entity)
{
    convertedSurface(t, entity, "PROCESSING EXTRUDED SURFACE STARTED...", "PROCESSING EXTRUDED SURFACE SUCCESS...");
}

void drawLoftedSurface(Translation& t, const drawing::Entity& entity)
{
    t.logLine("PROCESSING LOFTED SURFACE STARTED...");
    std::vector<LoftCrossSection> sections;
    // A loft whose cross sections are not all arcs is left out.
    if (modellerOf(t).crossSections(entity, sections) && !sections.empty()) {
        const std::vector<NurbSurfaceData> patches = modellerOf(t).loft(loftProfiles(sections));
        if (!patches.empty()) {
            t.applyEntityColor(entity);
            for (const NurbSurfaceData& patch : patches)
                emitNurbsPatch(t, patch, 0.5f);
        }
    }
    t.logLine("PROCESSING LOFTED SURFACE SUCCESS...");
}

void drawSweptSurface(Translation& t, const drawing::Entity& entity)
{
    t.logLine("PROCESSING SWEPT SURFACE STARTED...");
    NurbSurfaceData data;
    const bool has = modellerOf(t).nurbData(entity, data);
    t.applyEntityColor(entity);
    if (has)
        emitNurbsPatch(t, data, 0.8f);
    t.logLine("PROCESSING SWEPT SURFACE SUCCESS...");
}

void drawNurbSurface(Translation& t, const drawing::Entity& entity)
{
    t.logLine("PROCESSING NURB SURFACE STARTED...");
    t.applyEntityColor(entity);
    NurbSurfaceData data;
    if (modellerOf(t).nurbData(entity, data))
        emitNurbsPatch(t, data, 0.5f);
    t.logLine("PROCESSING NURB SURFACE SUCCESS...");
}

void drawCurve(Translation& t, const drawing::Entity& entity)
{
    // The curve's spline form: a spline (or a helix's spline) as it stands.
    if (const auto* spline = std::get_if<drawing::SplineData>(&entity.data))
        splineToNurbs(t, *spline);
    else if (const auto* helix = std::get_if<drawing::HelixData>(&entity.data))
        splineToNurbs(t, helix->spline);
}

}  // namespace translator
