#include "results/MomentumDiagram.h"

#include "calc/records/ResultRecords.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

const std::array<std::array<int, 2>, 6> kMomentumVectorEnds = {{{0, 2}, {2, 4}, {0, 3}, {3, 5}, {0, 5}, {2, 3}}};

namespace {

using Vec3 = std::array<float, 3>;

float finiteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

Vec3 momentumDifference(const Vec3& to, const Vec3& from)
{
    return {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
}

float momentumLength(const Vec3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

MomentumPoints momentumDiagramPoints(const RPT_MOMENTUM_DIAGRAM_DAMAGE& record)
{
    MomentumPoints p {};
    for (int k = 0; k < 3; ++k) {
        const float p1 = finiteOrZero(record.entries[0].first[k]);
        const float q1 = finiteOrZero(record.entries[0].second[k]);
        const float p2 = finiteOrZero(record.entries[1].first[k]);
        const float q2 = finiteOrZero(record.entries[1].second[k]);
        p[2][size_t(k)] = p1;
        p[3][size_t(k)] = q1;
        p[4][size_t(k)] = p1 + p2;
        p[5][size_t(k)] = q1 + q2;
    }
    return p;
}

MomentumHeadTurn momentumHeadTurn(const Vec3& direction)
{
    MomentumHeadTurn turn;
    const float length = momentumLength(direction);
    if (!(length > 0.0f) || !std::isfinite(length))
        return turn;
    const Vec3 d {direction[0] / length, direction[1] / length, direction[2] / length};
    // (1, 0, 0) x d = (0, -dz, dy); the angle from the dot product dx.
    const Vec3 axis {0.0f, -d[2], d[1]};
    const float sine = momentumLength(axis);
    const float angle = std::atan2(sine, d[0]);
    if (sine > 1e-6f)
        turn.axis = {axis[0] / sine, axis[1] / sine, axis[2] / sine};
    else
        turn.axis = {0, 0, 1};  // along +X (no turn) or -X (half a turn about Z)
    turn.angle = angle;
    return turn;
}

int nextMomentumVectorCount(int shown)
{
    return shown >= 6 ? 1 : shown + 1;
}

int previousMomentumVectorCount(int shown)
{
    return shown <= 1 ? 6 : shown - 1;
}

namespace {

SoSeparator* makeVectorArrow(const MomentumPoints& points, int from, int to)
{
    auto* arrow = new SoSeparator;
    auto* line = new SoLineSet;
    // The diagram's coordinates are in scope: a line from point `from` to point `to` needs the
    // two consecutive, so the arrow carries its own pair.
    auto* ends = new SoCoordinate3;
    ends->point.set1Value(0, points[size_t(from)][0], points[size_t(from)][1], points[size_t(from)][2]);
    ends->point.set1Value(1, points[size_t(to)][0], points[size_t(to)][1], points[size_t(to)][2]);
    arrow->addChild(ends);
    line->numVertices.setValue(2);
    arrow->addChild(line);

    const Vec3 direction = momentumDifference(points[size_t(to)], points[size_t(from)]);
    const float length = momentumLength(direction);
    auto* head = new SoSeparator;
    auto* corners = new SoCoordinate3;
    corners->point.set1Value(0, 0, 0, 0);
    corners->point.set1Value(1, -1, 0.3f, 0);
    corners->point.set1Value(2, -1, -0.3f, 0);
    head->addChild(corners);
    auto* filled = new SoDrawStyle;
    filled->style = SoDrawStyle::FILLED;
    head->addChild(filled);
    auto* at = new SoTranslation;
    at->translation.setValue(points[size_t(to)][0], points[size_t(to)][1], points[size_t(to)][2]);
    head->addChild(at);
    const MomentumHeadTurn turn = momentumHeadTurn(direction);
    auto* rotation = new SoRotation;
    rotation->rotation.setValue(SbVec3f(turn.axis[0], turn.axis[1], turn.axis[2]), turn.angle);
    head->addChild(rotation);
    auto* scale = new SoScale;
    const float size = std::isfinite(length) ? 0.1f * length : 0.0f;
    scale->scaleFactor.setValue(size, size, size);
    head->addChild(scale);
    auto* triangle = new SoFaceSet;
    triangle->numVertices.setValue(3);
    head->addChild(triangle);
    arrow->addChild(head);
    return arrow;
}

SoSeparator* makeImpulseMarker(const MomentumPoints& points, SoMaterial* grey)
{
    const Vec3 v = momentumDifference(points[3], points[2]);
    const float length = momentumLength(v);
    const float radius = 0.125f * length;
    auto* marker = new SoSeparator;
    auto* at = new SoTranslation;
    at->translation.setValue(points[2][0] + v[0] / 2, points[2][1] + v[1] / 2, points[2][2] + v[2] / 2);
    marker->addChild(at);
    auto* filled = new SoDrawStyle;
    filled->style = SoDrawStyle::FILLED;
    marker->addChild(filled);
    auto* label = new SoSeparator;
    const float fontSize = 1.3f * radius;
    // The diagram is turned half a turn about X: the label is turned back so that it reads
    // upright, and stands in front of the disc on screen.
    auto* labelAt = new SoTranslation;
    labelAt->translation.setValue(0, 0.5f * fontSize, -0.1f - 0.05f * radius);
    label->addChild(labelAt);
    auto* upright = new SoRotationXYZ;
    upright->axis = SoRotationXYZ::X;
    upright->angle = 3.1415927f;
    label->addChild(upright);
    auto* black = new SoMaterial;
    black->diffuseColor.setValue(0, 0, 0);
    label->addChild(black);
    auto* font = new SoFont;
    font->size = fontSize;
    label->addChild(font);
    auto* text = new SoText3;
    text->string = "I";
    text->justification = SoText3::CENTER;
    label->addChild(text);
    marker->addChild(label);
    auto* flat = new SoRotationXYZ;
    flat->axis = SoRotationXYZ::X;
    flat->angle = 1.570795f;
    marker->addChild(flat);
    marker->addChild(grey);
    auto* disc = new SoCylinder;
    disc->radius = radius;
    disc->height = 0.1f;
    marker->addChild(disc);
    return marker;
}

}  // namespace

MomentumDiagram::MomentumDiagram(const RPT_MOMENTUM_DIAGRAM_DAMAGE& record) : points_(momentumDiagramPoints(record))
{
    root_ = new SoSeparator;
    root_->ref();
    // The record's y and z point the other way on screen.
    auto* flip = new SoRotationXYZ;
    flip->axis = SoRotationXYZ::X;
    flip->angle = 3.1415927f;
    first_ = new SoMaterial;
    second_ = new SoMaterial;
    auto* hints = new SoShapeHints;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    auto* coordinates = new SoCoordinate3;
    for (size_t i = 0; i < points_.size(); ++i)
        coordinates->point.set1Value(int(i), points_[i][0], points_[i][1], points_[i][2]);
    root_->addChild(flip);
    root_->addChild(hints);
    root_->addChild(first_);
    root_->addChild(second_);
    root_->addChild(coordinates);

    auto* black = new SoMaterial;
    black->diffuseColor.setValue(0, 0, 0);
    auto* grey = new SoMaterial;
    grey->diffuseColor.setValue(0.5f, 0.5f, 0.5f);
    SoMaterial* materials[6] = {first_, second_, first_, second_, black, grey};
    const unsigned short patterns[6] = {0xFFFF, 0xFFFF, 0xFF00, 0xFF00, 0xFFFF, 0xFFFF};
    for (size_t i = 0; i < switches_.size(); ++i) {
        switches_[i] = new SoSwitch;
        auto* group = new SoSeparator;
        auto* style = new SoDrawStyle;
        style->style = SoDrawStyle::LINES;
        style->lineWidth = 5;
        style->linePattern = patterns[i];
        group->addChild(style);
        group->addChild(materials[i]);
        group->addChild(makeVectorArrow(points_, kMomentumVectorEnds[i][0], kMomentumVectorEnds[i][1]));
        if (i == 5)
            group->addChild(makeImpulseMarker(points_, grey));
        switches_[i]->addChild(group);
        root_->addChild(switches_[i]);
    }
    showVectors(1);
}

MomentumDiagram::~MomentumDiagram()
{
    root_->unref();
}

void MomentumDiagram::showVectors(int n)
{
    for (size_t i = 0; i < switches_.size(); ++i)
        switches_[i]->whichChild =
            int(i) + 1 <= n && switches_[i]->getNumChildren() > 0 ? SO_SWITCH_ALL : SO_SWITCH_NONE;
}

void MomentumDiagram::setColors(const float first[3], const float second[3])
{
    first_->diffuseColor.setValue(first[0], first[1], first[2]);
    second_->diffuseColor.setValue(second[0], second[1], second[2]);
}
