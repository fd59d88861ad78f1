#include "results/DamageProfileDiagram.h"

#include "calc/records/ResultRecords.h"
#include "foundation/MessageBox.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cctype>

DamageOutline damageOutlineOf(const VehicleNode& vehicle)
{
    DamageOutline outline;
    outline.front = vehicle.cgToFront.length;
    outline.rear = vehicle.cgToRear.length;
    outline.right = vehicle.cgToRightSide.distance;
    outline.left = vehicle.cgToLeftSide.distance;
    return outline;
}

DamageSide damageSideOfCdc(const char (&cdc)[10])
{
    switch (std::toupper(static_cast<unsigned char>(cdc[2]))) {
    case 'F': return DamageSide::Front;
    case 'B': return DamageSide::Back;
    case 'L': return DamageSide::Left;
    case 'R': return DamageSide::Right;
    default: return DamageSide::None;
    }
}

bool crushProfileGeometry(const VehicleDamageData& damage, const DamageOutline& outline, CrushProfileGeometry& out)
{
    const DamageSide side = damageSideOfCdc(damage.CDC);
    if (side == DamageSide::None)
        return false;
    // The record holds ten depths: at most nine zones; none gives one depth line.
    const int zones = std::clamp(damage.numZones, 0, 9);
    const float spacing = zones > 0 ? damage.width / float(zones) : 0.0f;
    const bool alongX = side == DamageSide::Front || side == DamageSide::Back;
    float base = 0, inward = 0;
    switch (side) {
    case DamageSide::Front: base = outline.front; inward = -1; break;
    case DamageSide::Back: base = outline.rear; inward = 1; break;
    case DamageSide::Left: base = outline.left; inward = 1; break;
    case DamageSide::Right: base = outline.right; inward = -1; break;
    case DamageSide::None: break;
    }
    auto point = [alongX](float along, float across) {
        return alongX ? std::array<float, 2> {along, across} : std::array<float, 2> {across, along};
    };
    out.points.clear();
    for (int i = 0; i <= zones; ++i)
        out.points.push_back(point(float(i) * spacing, base));
    for (int i = 0; i <= zones; ++i) {
        float depth = damage.crushDepths[i];
        if (!(depth == depth))
            depth = 0;  // a NaN depth draws none
        out.points.push_back(point(float(i) * spacing, base + inward * depth));
    }
    out.depthCount = zones + 1;
    const float along = zones > 0 ? damage.offset - damage.width / 2 : damage.offset;
    out.shift = alongX ? std::array<float, 2> {along, 0} : std::array<float, 2> {0, along};
    return true;
}

float damageDiagramWidth(const DamageOutline& outline)
{
    return (outline.right + 20) * 2;
}

float secondDamageDiagramShift(float firstWidth, float secondWidth)
{
    return (firstWidth + secondWidth) * 0.5f + 24;
}

std::vector<int> drawnDamageEntries(const RPT_DAMAGE_PROFILE_DATA& record, const std::function<bool(int32_t)>& isVehicle)
{
    std::vector<int> drawn;
    if (!isVehicle(record.entries[0].id))
        return drawn;
    drawn.push_back(0);
    if (record.count > 1 && isVehicle(record.entries[1].id))
        drawn.push_back(1);
    return drawn;
}

namespace {

SoSeparator* damageArrowCone(float x, float y, float angle, float height, float radius)
{
    auto* group = new SoSeparator;
    auto* at = new SoTranslation;
    at->translation.setValue(x, y, 0);
    group->addChild(at);
    if (angle != 0) {
        auto* turn = new SoRotationXYZ;
        turn->axis = SoRotationXYZ::Z;
        turn->angle = angle;
        group->addChild(turn);
    }
    auto* cone = new SoCone;
    cone->height = height;
    cone->bottomRadius = radius;
    group->addChild(cone);
    return group;
}

SoSeparator* damageAxisLabel(float x, float y, const char* text)
{
    auto* group = new SoSeparator;
    auto* at = new SoTranslation;
    at->translation.setValue(x, y, 0);
    group->addChild(at);
    auto* label = new SoText3;
    label->string = text;
    label->justification = SoText3::LEFT;
    group->addChild(label);
    return group;
}

void drawDiagramAxes(SoSeparator* diagram, const DamageOutline& o)
{
    auto* axes = new SoSeparator;
    // An L from the top through the CG to the right.
    auto* legs = new SoCoordinate3;
    legs->point.set1Value(0, 0, o.front + 12, 0);
    legs->point.set1Value(1, 0, 0, 0);
    legs->point.set1Value(2, o.right + 12, 0, 0);
    axes->addChild(legs);
    auto* strip = new SoLineSet;
    strip->numVertices.setValue(3);
    axes->addChild(strip);
    axes->addChild(damageArrowCone(0, o.front + 12, 0, 6, 2));
    axes->addChild(damageAxisLabel(-9, o.front + 12 - 6, "X"));
    axes->addChild(damageArrowCone(o.right + 12, 0, -1.570795f, 6, 2));
    axes->addChild(damageAxisLabel(o.right + 12 - 6, -9, "Y"));
    diagram->addChild(axes);
}

void drawVehicleOutline(SoSeparator* diagram, const DamageOutline& o)
{
    auto* outline = new SoSeparator;
    auto* points = new SoCoordinate3;
    points->point.set1Value(0, o.right, o.front, 0);
    points->point.set1Value(1, o.right, o.rear, 0);
    points->point.set1Value(2, o.left, o.rear, 0);
    points->point.set1Value(3, o.left, o.front, 0);
    points->point.set1Value(4, o.right, o.front, 0);
    outline->addChild(points);
    auto* strip = new SoLineSet;
    strip->numVertices.setValue(5);
    outline->addChild(strip);
    diagram->addChild(outline);
}

void drawForceDirection(SoSeparator* diagram, const VehicleDamageData& damage, const DamageOutline& o)
{
    auto* force = new SoSeparator;
    auto* at = new SoTranslation;
    at->translation.setValue(damage.impulseCenter[1], damage.impulseCenter[0], 0);
    force->addChild(at);
    auto* turn = new SoRotationXYZ;
    turn->axis = SoRotationXYZ::Z;
    turn->angle = -damage.PDOF[0];
    force->addChild(turn);
    auto* style = new SoDrawStyle;
    style->lineWidth = 5;
    force->addChild(style);
    const float length = o.halfWidth() / 1.5f;
    auto* points = new SoCoordinate3;
    points->point.set1Value(0, 0, -length, 0);
    points->point.set1Value(1, 0, length, 0);
    force->addChild(points);
    auto* line = new SoLineSet;
    line->numVertices.setValue(2);
    force->addChild(line);
    auto* centre = new SoSphere;
    centre->radius = 4;
    force->addChild(centre);
    force->addChild(damageArrowCone(0, -length - 6, 3.14159f, 12, 5));
    diagram->addChild(force);
}

void drawCrushProfile(SoSeparator* diagram, const CrushProfileGeometry& profile)
{
    auto* group = new SoSeparator;
    auto* shift = new SoTransform;
    shift->translation.setValue(profile.shift[0], profile.shift[1], 0);
    group->addChild(shift);
    auto* points = new SoCoordinate3;
    for (size_t i = 0; i < profile.points.size(); ++i)
        points->point.set1Value(int(i), profile.points[i][0], profile.points[i][1], 0);
    group->addChild(points);
    const int n = profile.depthCount;
    // The crushed surface through the crush points.
    auto* surface = new SoLineSet;
    surface->startIndex = n;
    surface->numVertices.setValue(n);
    group->addChild(surface);
    // The measured depths: base point i to crush point n + i. A line set draws consecutive
    // points, so each depth line has its own two points.
    for (int i = 0; i < n; ++i) {
        auto* depth = new SoSeparator;
        auto* ends = new SoCoordinate3;
        ends->point.set1Value(0, profile.points[size_t(i)][0], profile.points[size_t(i)][1], 0);
        ends->point.set1Value(1, profile.points[size_t(n + i)][0], profile.points[size_t(n + i)][1], 0);
        depth->addChild(ends);
        auto* line = new SoLineSet;
        line->numVertices.setValue(2);
        depth->addChild(line);
        group->addChild(depth);
    }
    diagram->addChild(group);
}

}  // namespace

SoSeparator* buildVehicleDamageDiagram(const VehicleDamageData& damage, const VehicleManager& vehicles, int32_t vehicleId,
                                       float& width)
{
    const VehicleNode* vehicle = vehicles.findVehicle(vehicleId);
    if (!vehicle)
        return nullptr;
    const DamageOutline outline = damageOutlineOf(*vehicle);
    auto* diagram = new SoSeparator;
    diagram->ref();
    auto* black = new SoMaterial;
    black->diffuseColor.setValue(0, 0, 0);
    diagram->addChild(black);
    auto* font = new SoFont;
    font->name = "Times-Roman";
    font->size = 7;
    diagram->addChild(font);
    drawDiagramAxes(diagram, outline);
    drawVehicleOutline(diagram, outline);
    drawForceDirection(diagram, damage, outline);
    CrushProfileGeometry profile;
    if (crushProfileGeometry(damage, outline, profile))
        drawCrushProfile(diagram, profile);
    else
        showMessageKey("ErBadCDCString");
    width = damageDiagramWidth(outline);
    return diagram;
}

SoSeparator* buildDamageProfileScene(const RPT_DAMAGE_PROFILE_DATA* record, const VehicleManager* vehicles)
{
    if (!record || !vehicles)
        return nullptr;
    const std::vector<int> drawn =
        drawnDamageEntries(*record, [vehicles](int32_t id) { return vehicles->findVehicle(id) != nullptr; });
    if (drawn.empty())
        return nullptr;
    auto* group = new SoSeparator;
    float firstWidth = 0;
    SoSeparator* first = buildVehicleDamageDiagram(record->entries[0].damage, *vehicles, record->entries[0].id, firstWidth);
    group->addChild(first);
    first->unref();
    if (drawn.size() > 1) {
        float secondWidth = 0;
        SoSeparator* second =
            buildVehicleDamageDiagram(record->entries[1].damage, *vehicles, record->entries[1].id, secondWidth);
        auto* shift = new SoTranslation;
        shift->translation.setValue(secondDamageDiagramShift(firstWidth, secondWidth), 0, 0);
        group->addChild(shift);
        group->addChild(second);
        second->unref();
    }
    return group;
}
