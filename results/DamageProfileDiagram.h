#pragma once
// The damage-profile diagram a calculation method's damage-profile record gives: for each of up
// to two vehicles a plan view of its outline around its centre of gravity, the principal
// direction of force through the impulse centre, and the crush profile measured along the
// damaged side that its deformation code names. Scene X is the vehicle's lateral axis (right
// positive), scene Y its longitudinal axis (forward positive), the CG at the origin.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class SoSeparator;
class VehicleManager;
class VehicleNode;
struct RPT_DAMAGE_PROFILE_DATA;
struct VehicleDamageData;

// The vehicle's faces from its centre of gravity (front and right positive, rear and left
// negative).
struct DamageOutline {
    float front = 0, rear = 0, right = 0, left = 0;
    float halfWidth() const { return (right - left) / 2; }
};
DamageOutline damageOutlineOf(const VehicleNode& vehicle);

// The damaged side: the third character of the deformation code, either case.
enum class DamageSide { Front, Back, Left, Right, None };
DamageSide damageSideOfCdc(const char (&cdc)[10]);

// The crush profile's points before its shift: base points 0..n along the side at i x spacing,
// then the crush points n+1..2n+1, each base point moved inward by its crush depth. The depths
// drawn are at most the ten the record holds; a record of no zones gives one depth line at the
// offset.
struct CrushProfileGeometry {
    std::vector<std::array<float, 2>> points;
    int depthCount = 0;
    // The translation that centres the profile at the offset along the side.
    std::array<float, 2> shift {0, 0};
};
// False for a code naming no side.
bool crushProfileGeometry(const VehicleDamageData& damage, const DamageOutline& outline, CrushProfileGeometry& out);

// The room one vehicle's diagram takes across, and how far right the second one stands.
float damageDiagramWidth(const DamageOutline& outline);
float secondDamageDiagramShift(float firstWidth, float secondWidth);

// The entries of the record that are drawn: the first when its vehicle is in the case, the
// second too when the record counts more than one and its vehicle is in the case.
std::vector<int> drawnDamageEntries(const RPT_DAMAGE_PROFILE_DATA& record, const std::function<bool(int32_t)>& isVehicle);

// One vehicle's diagram (referenced once; the caller unrefs), or null for a vehicle not in the
// list. A code naming no side shows "ErBadCDCString" and leaves the crush profile out.
SoSeparator* buildVehicleDamageDiagram(const VehicleDamageData& damage, const VehicleManager& vehicles, int32_t vehicleId,
                                       float& width);
// The whole diagram (not referenced), or null without a record or a first vehicle in the case.
SoSeparator* buildDamageProfileScene(const RPT_DAMAGE_PROFILE_DATA* record, const VehicleManager* vehicles);
