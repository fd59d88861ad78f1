/*
 * Opens a tire record's tables as LoadSpeedTable views, repairs their counts and works out the
 * points for drawing. A view only points into the record, so an edit through it changes the record
 * itself, which must outlive the view. Clamp the counts before editing through a view, as its
 * loops rely on them. The drawing functions only read the record and return new points.
 */
#include "editors/tire/TireTables.h"

#include <cmath>

FyTableLists fyTableLists(VeFyTable& table)
{
    return FyTableLists(table.numLoads, table.loads, table.numSpeeds, table.speeds, &table.curves[0][0],
                        "ErMorethan3", "ErDelLoadSp");
}

FrictionLists frictionLists(VeTireFrictionData& table)
{
    return FrictionLists(table.numLoads, table.loads, table.numSpeeds, table.speeds, &table.entries[0][0],
                         "ErMorethan3", "ErDelLoadSp");
}

RollOffLists rollOffLists(VeSlipVsRollOff& table)
{
    // Entries are reached as first * 6 + second, so pair (1, 2) is entry 8; this fits only while
    // the record's rows are six wide.
    return RollOffLists(table.numLongSlips, table.longSlips, table.numSlipAngles, table.slipAngles,
                        &rollOffEntry(table, 0, 0), "ErMorethan6", "ErDelLSoSA");
}

RollOffEntry& rollOffEntry(VeSlipVsRollOff& table, int longSlip, int slipAngle)
{
    // The record holds each pair as two floats, the longitudinal factor first.
    return *reinterpret_cast<RollOffEntry*>(&table.entries[longSlip][slipAngle][0]);
}

bool clampTableCounts(VeFyTable& table)
{
    bool changed = fyTableLists(table).clampCounts();
    // Goes through every curve of the record, also those past the key counts. A curve may have no
    // points: -2 becomes 0 and 12 becomes 9.
    for (auto& row : table.curves)
        for (auto& curve : row)
            if (curve.numPoints < 0 || curve.numPoints > 9) {
                curve.numPoints = curve.numPoints < 0 ? 0 : 9;
                changed = true;
            }
    return changed;
}

bool clampTableCounts(VeTireFrictionData& table)
{
    return frictionLists(table).clampCounts();
}

bool clampTableCounts(VeSlipVsRollOff& table)
{
    return rollOffLists(table).clampCounts();
}

std::array<CurvePoint, 10> frictionCurve(const VeTireFrictionEntry& entry, float inUse, float load)
{
    const float f = inUse, m = entry.muxPeak, s = entry.muSlide, p = entry.slipMuxPeak, K = entry.longStiffness;
    std::array<CurvePoint, 10> pt{};
    // The straight line through a and b: y = k x + c, its slope and offset worked out once.
    struct Line {
        float k, c;
        Line(CurvePoint a, CurvePoint b) : k((b.y - a.y) / (b.x - a.x)), c(b.y - k * b.x) {}
        CurvePoint at(float x) const { return {x, k * x + c}; }
    };
    // With a peak of 0.8, an in-use factor of 1 and K / load of 10, y3 is 0.4 and x3 is 0.04. A
    // slip at peak of 0.16 then puts points 4 and 5 at 0.08 and 0.12.
    const float y3 = 0.5f * m * f;
    const float x3 = y3 / (K / load);
    pt[0] = {0, 0};
    pt[3] = {x3, y3};
    pt[6] = {p, m * f};
    pt[9] = {1.0f, s * f};
    // A load of 0 with a positive stiffness makes x3 0 and this slope a division by 0; points 1
    // and 2 are then not finite, which finitePoints filters out.
    const Line rise03(pt[0], pt[3]);
    pt[1] = rise03.at(x3 / 3);
    pt[2] = rise03.at(2 * x3 / 3);
    const float rise = (p - x3) / 3;
    pt[4] = Line(pt[3], pt[6]).at(x3 + rise);
    pt[5] = {x3 + 2 * rise, m * f};
    const Line fall69(pt[6], pt[9]);
    const float fall = (1.0f - p) / 3;
    pt[7] = fall69.at(p + fall);
    pt[8] = fall69.at(p + 2 * fall);
    return pt;
}

std::vector<CurvePoint> finitePoints(const std::vector<CurvePoint>& points)
{
    std::vector<CurvePoint> kept;
    kept.reserve(points.size());
    for (const CurvePoint& point : points)
        if (std::isfinite(point.x) && std::isfinite(point.y))
            kept.push_back(point);
    return kept;
}

std::vector<CurvePoint> lateralForceGraph(const std::vector<CurvePoint>& shownPoints, float shownInUse)
{
    std::vector<CurvePoint> graph;
    // A single point at angle 2 becomes a line from the origin; a single one at angle 0 gets no
    // partner, and the graph is emptied below.
    if (!shownPoints.empty() && shownPoints.front().x > 0)
        graph.push_back({0, 0});
    for (const CurvePoint& point : shownPoints)
        graph.push_back({point.x, shownInUse * point.y});
    if (graph.size() < 2)
        graph.clear();
    return graph;
}

RollOffLines rollOffLines(const VeSlipVsRollOff& table, int slipAngleIndex, bool threeD)
{
    RollOffLines lines;
    const int n = table.numLongSlips < 0 ? 0 : (table.numLongSlips > 6 ? 6 : table.numLongSlips);
    if (n < 2 || slipAngleIndex < 0 || slipAngleIndex >= 6)
        return lines;
    for (int i = 0; i < n; ++i) {
        lines.longitudinal.push_back({table.longSlips[i], table.entries[i][slipAngleIndex][0]});
        if (threeD)
            lines.lateral.push_back({table.longSlips[i], table.entries[i][slipAngleIndex][1]});
    }
    return lines;
}
