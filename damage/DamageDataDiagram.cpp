/*
 * Builds the Open Inventor scene of a vehicle seen from above and keeps it current as the damage
 * record changes. The root's children stand in a fixed order: the base group, then the force
 * arrow, then the crush profile, so the base's camera, light and red material apply to what
 * follows. build empties the root and lays down the base, so it runs before the arrow and profile
 * are drawn. The member pointers double as state: null means that part is not in the scene.
 */
#include "damage/DamageDataDiagram.h"

#include "calc/records/PositionRecords.h"

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>
#include <vector>

using damageprofile::DiagramPoint;

namespace {

constexpr float kDiagramPi = 3.14159265358979f;
// How far the axes reach beyond the extents, and their heads and labels.
constexpr float kAxisBeyond = 50.0f;
constexpr float kAxisHeadRadius = 6.0f, kAxisHeadHeight = 15.0f;
// The force arrow: its shaft ends at the impulse centre's marker.
constexpr float kArrowLength = 160.0f;
// Along the arrow's own y the marker ends at 10, the head runs from 10 to 40 with its centre at
// 25, and the shaft from 40 to 160. Changing one of these sizes moves the others with it.
constexpr float kArrowHeadRadius = 18.0f, kArrowHeadHeight = 30.0f;
constexpr float kMarkerRadius = 10.0f;
// What the camera must show: the drawing's height and width about the centre of gravity.
constexpr float kDrawingHeight = 920.0f, kDrawingWidth = 640.0f;

// Draws the points as one open strip in their order. The node comes back without a reference, so
// the caller must add it to a parent, which then owns it.
SoSeparator* diagramPolyline(const std::vector<DiagramPoint>& points)
{
    auto* sep = new SoSeparator;
    auto* coords = new SoCoordinate3;
    coords->point.setNum(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        coords->point.set1Value(int(i), points[i].x, points[i].y, 0.0f);
    auto* line = new SoLineSet;
    line->numVertices.setValue(int(points.size()));
    sep->addChild(coords);
    sep->addChild(line);
    return sep;
}

// An axis from `from` to `to` (diagram units) with a cone head and a label past it.
SoSeparator* axisArrow(DiagramPoint from, DiagramPoint to, const char* label)
{
    // The line's separator is reused as the container of the whole axis, so the transforms added
    // below stay inside it.
    auto* sep = diagramPolyline({from, to});
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    auto* head = new SoTransform;
    head->translation.setValue(to.x, to.y, 0.0f);
    // The cone points along its own y; turned onto the axis.
    if (length > 0)
        head->rotation.setValue(SbRotation(SbVec3f(0, 1, 0), SbVec3f(dx / length, dy / length, 0)));
    // Added after the line, so it moves only the cone and the label; the line is already in
    // diagram units.
    sep->addChild(head);
    auto* cone = new SoCone;
    cone->bottomRadius = kAxisHeadRadius;
    cone->height = kAxisHeadHeight;
    sep->addChild(cone);
    auto* place = new SoTranslation;
    // This shift happens in the turned frame, so it runs along the axis: 22.5 units past the end
    // point, where the cone, centred on that point, reaches only 7.5.
    place->translation.setValue(0.0f, kAxisHeadHeight * 1.5f, 0.0f);
    sep->addChild(place);
    auto* font = new SoFont;
    font->name = "Times-Roman";
    font->size = 20.0f;
    sep->addChild(font);
    auto* text = new SoText2;
    text->string = label;
    sep->addChild(text);
    return sep;
}

}  // namespace

DamageDataDiagram::DamageDataDiagram()
{
    root_ = new SoSeparator;
    // The diagram's own reference keeps the root alive when a viewer takes and later drops its
    // reference.
    root_->ref();
}

DamageDataDiagram::~DamageDataDiagram()
{
    root_->unref();
}

void DamageDataDiagram::fitTo(float aspect)
{
    // A shape that is zero or negative keeps the last one. It is remembered even without a camera,
    // for build to apply. A shape of 0.8 gives a height of 736, a shape of 0.5 gives 460 raised to
    // 640, and anything from 1 up gives 920.
    if (aspect > 0)
        aspect_ = aspect;
    // The viewer widens the view of a wide area and heightens that of a tall one: a tall area
    // needs the camera no higher than its width must show.
    if (camera_)
        camera_->height = std::clamp(kDrawingHeight * aspect_, kDrawingWidth, kDrawingHeight);
}

float DamageDataDiagram::cameraHeight() const
{
    return camera_ ? camera_->height.getValue() : 0.0f;
}

void DamageDataDiagram::clear()
{
    // Removing the children releases the nodes, so each pointer into them must be nulled here;
    // otherwise the other methods would use freed nodes. The root itself stays, and a viewer
    // showing it needs no new scene.
    root_->removeAllChildren();
    base_ = nullptr;
    camera_ = nullptr;
    arrow_ = nullptr;
    arrowAt_ = nullptr;
    arrowTurn_ = nullptr;
    profile_ = nullptr;
}

void DamageDataDiagram::build(const CdcVehicleData& vehicle)
{
    clear();
    base_ = new SoGroup;
    camera_ = new SoOrthographicCamera;
    camera_->position.setValue(0.0f, 0.0f, 17.0f);
    camera_->aspectRatio = 1.0f;
    // The near plane lies behind the camera, at z = 37. The arrow head has a radius of 18 and so
    // rises above the camera's own z of 17; a near distance of zero would cut it.
    camera_->nearDistance = -20.0f;
    camera_->farDistance = 200.0f;
    base_->addChild(camera_);
    // Needs camera_ to be set already; it gives the new camera the height for the remembered
    // shape.
    fitTo(aspect_);
    base_->addChild(new SoDirectionalLight);
    auto* red = new SoMaterial;
    red->diffuseColor.setValue(1, 0, 0);
    red->specularColor.setValue(1, 0, 0);
    red->shininess = 1.0f;
    base_->addChild(red);

    // The corners go round the rectangle, front left, front right, rear right, rear left, so that
    // joining neighbours draws its sides and not its diagonals.
    const DiagramPoint corners[4] = {
        damageprofile::toDiagram(vehicle, vehicle.cgToFront, vehicle.cgToLeft),
        damageprofile::toDiagram(vehicle, vehicle.cgToFront, vehicle.cgToRight),
        damageprofile::toDiagram(vehicle, vehicle.cgToRear, vehicle.cgToRight),
        damageprofile::toDiagram(vehicle, vehicle.cgToRear, vehicle.cgToLeft),
    };
    auto* outline = new SoSeparator;
    auto* coords = new SoCoordinate3;
    for (int i = 0; i < 4; ++i)
        coords->point.set1Value(i, corners[i].x, corners[i].y, 0.0f);
    auto* lines = new SoIndexedLineSet;
    // Returns to corner 0 to close the outline; -1 ends the line.
    const int32_t index[] = {0, 1, 2, 3, 0, -1};
    lines->coordIndex.setValues(0, 6, index);
    outline->addChild(coords);
    outline->addChild(lines);
    base_->addChild(outline);

    const DiagramPoint cg = damageprofile::toDiagram(vehicle, 0, 0);
    const DiagramPoint front = damageprofile::toDiagram(vehicle, vehicle.cgToFront, 0);
    const DiagramPoint right = damageprofile::toDiagram(vehicle, 0, vehicle.cgToRight);
    // Vehicle X runs up the diagram and vehicle Y to the right. toDiagram puts the front at y =
    // 370 and the right side at x = 190, so the axes end at 420 and 240.
    base_->addChild(axisArrow(cg, {front.x, front.y + kAxisBeyond}, "X"));
    base_->addChild(axisArrow(cg, {right.x + kAxisBeyond, right.y}, "Y"));
    root_->addChild(base_);
}

void DamageDataDiagram::showPdofArrow(const VehicleDamageData& record, const CdcVehicleData& vehicle)
{
    const DiagramPoint at = damageprofile::toDiagram(vehicle, record.impulseCenter[0], record.impulseCenter[1]);
    if (!arrow_) {
        arrow_ = new SoSeparator;
        arrowAt_ = new SoTranslation;
        arrowTurn_ = new SoRotationXYZ;
        arrowTurn_->axis = SoRotationXYZ::Z;
        arrow_->addChild(arrowAt_);
        // The turn comes after the translation, so the arrow swings about the impulse centre and
        // not about the diagram's origin.
        arrow_->addChild(arrowTurn_);
        auto* style = new SoDrawStyle;
        style->lineWidth = 5.0f;
        arrow_->addChild(style);
        // The shaft comes from ahead (before the turn) and the head points at the marker.
        arrow_->addChild(diagramPolyline({{0.0f, kMarkerRadius + kArrowHeadHeight}, {0.0f, kArrowLength}}));
        auto* headSep = new SoSeparator;
        auto* head = new SoTransform;
        head->translation.setValue(0.0f, kMarkerRadius + kArrowHeadHeight / 2, 0.0f);
        // A cone's tip points along +y; the half turn makes it point down at the marker, with the
        // tip at y = 10.
        head->rotation.setValue(SbVec3f(0, 0, 1), kDiagramPi);
        headSep->addChild(head);
        auto* cone = new SoCone;
        cone->bottomRadius = kArrowHeadRadius;
        cone->height = kArrowHeadHeight;
        headSep->addChild(cone);
        arrow_->addChild(headSep);
        auto* marker = new SoSphere;
        marker->radius = kMarkerRadius;
        arrow_->addChild(marker);
        // The profile stays the root's last child.
        const int slot = profile_ ? root_->findChild(profile_) : root_->getNumChildren();
        root_->insertChild(arrow_, slot);
    }
    arrowAt_->translation.setValue(at.x, at.y, 0.0f);
    // Positive angles about Z turn counterclockwise on the screen, while an angle from X towards Y
    // runs clockwise here, hence the minus. A PDOF of a quarter turn puts the shaft to the right
    // of the marker, with the head pointing left.
    arrowTurn_->angle = -record.PDOF[0];
}

void DamageDataDiagram::drawCrushProfile(const VehicleDamageData& record, const CdcVehicleData& vehicle,
                                         damageprofile::DamagedSide side)
{
    // The old profile goes first and its pointer is nulled, because the return below may leave the
    // diagram without one.
    if (profile_) {
        root_->removeChild(profile_);
        profile_ = nullptr;
    }
    const damageprofile::CrushProfileLines lines = damageprofile::crushProfileLines(record, vehicle, side);
    if (lines.crushed.empty())
        return;
    // As a separator it keeps its blue material and line width to itself.
    profile_ = new SoSeparator;
    auto* blue = new SoMaterial;
    blue->diffuseColor.setValue(0, 0, 1);
    blue->emissiveColor.setValue(0, 0, 0.6f);
    profile_->addChild(blue);
    auto* style = new SoDrawStyle;
    style->lineWidth = 2.0f;
    profile_->addChild(style);
    profile_->addChild(diagramPolyline(lines.crushed));
    // crushProfileLines adds one station and one crushed point per step, so both lists have the
    // same length and share the index.
    for (size_t i = 0; i < lines.stations.size(); ++i)
        profile_->addChild(diagramPolyline({lines.stations[i], lines.crushed[i]}));
    root_->addChild(profile_);
}
