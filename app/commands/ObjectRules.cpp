/*
 * Checks and edits on the vehicles, humans and events passed in; nothing is kept from one call to
 * the next. Refusals and clashes come back as return values, while the vehicle functions change
 * the node in place and mark no document as modified. A click on a wheel takes two steps:
 * vehicleClickOf cuts the two-character id out of the part name, and wheelOfId turns such an id
 * into axle and side indexes.
 */
#include "app/commands/ObjectRules.h"

#include "calc/CalcNode.h"
#include "foundation/QelManager.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes must match first: std::equal walks b for as long as a lasts and would read past
    // the end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isTandem(int32_t type)
{
    return type == 2 || type == 3;
}

}  // namespace

std::string copyNameRefusal(int modeValue, const std::string& name, const QelManager& objects)
{
    const bool human = modeValue == 1;
    if (name.size() > 30)
        return human ? "ErHumanNameTooLong" : "ErVehicleNameTooLong";
    // An empty name starts out as taken, so it gets the same refusal as a duplicate.
    bool taken = name.empty();
    for (const auto& node : objects.nodes())
        taken = taken || sameIgnoringCase(node->getName(), name);
    if (taken)
        return human ? "ErIllegalHumanName" : "ErIllegalVehicleName";
    return std::string();
}

void applyVehicleInformation(VehicleNode& vehicle, const VeInfo& chosen)
{
    const int32_t oldAxles = vehicle.info.NumAxles;
    vehicle.setName(chosen.name);
    // A fixed barrier has no axle.
    vehicle.info.NumAxles = std::clamp(chosen.NumAxles, 0, 3);
    vehicle.info.DriverSide = chosen.DriverSide;
    vehicle.info.EngineLocation = chosen.EngineLocation;
    vehicle.info.DriveAxle = chosen.DriveAxle;
    // k counts axles from 1. Growing from 1 to 3 copies axle 1 to 2, then 2 to 3, so k must rise;
    // from 0 the loop still starts at 2, as axle 1 has none before it.
    for (int32_t k = std::max(oldAxles, 1) + 1; k <= vehicle.info.NumAxles; ++k)
        vehicle.copyAxleFromPrevious(k);
}

void repairTandemSuspension(VehicleNode& vehicle)
{
    const int32_t type = vehicle.info.description.Type;
    const int32_t needed = type == 5 || type == 6 ? 2 : 3;
    if (vehicle.info.NumAxles >= needed)
        return;
    // Front to back, so that an axle copies a value already repaired: types 2 and 3 on axles 0 and
    // 1 both become 0. All three slots are visited, whatever the axle count.
    for (int axle = 0; axle < 3; ++axle) {
        for (int side = 0; side < 2; ++side) {
            int32_t& suspension = vehicle.wheels[axle][side].suspension.type;
            if (isTandem(suspension))
                suspension = axle == 0 ? 0 : vehicle.wheels[axle - 1][side].suspension.type;
        }
    }
}

void refreshSpindles(VehicleNode& vehicle)
{
    for (int axle = 0; axle < 3; ++axle) {
        if (!vehicle.steering.axles[axle].isSteerable)
            continue;
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& wheel = vehicle.wheels[axle][side];
            const float camber = wheel.suspension.staticCamber();
            VeSpindle& spindle = wheel.suspension.spindle;
            spindle.stubAxleLength = spindle.computeStubAxleLength(camber, wheel.tire.physical.unloadedRadius);
            spindle.computeSteerAxis(wheel.location.loc[0], wheel.location.loc[1], wheel.location.loc[2], camber, side);
        }
    }
}

bool eventSeatsClash(const CalcNode& event, const HumanManager& humans)
{
    const int32_t humanCount = std::clamp(event.info.numHumans, 0, CALC_INFO::kMaxHumans);
    if (humanCount <= 1 || event.info.numVehicles <= 0)
        return false;
    // Seats taken, per vehicle the humans sit in.
    std::set<std::pair<int32_t, int32_t>> taken;
    for (int32_t i = 0; i < humanCount; ++i) {
        const int32_t id = event.info.humanIds[i];
        const HumanNode* human = humans.findHuman(id);
        if (!human)
            continue;
        const int32_t seat = human->info.location;
        if (seat < 0 || seat > 8)
            continue;
        // insert reports false when the pair is already there. Seat 1 in two different vehicles
        // makes two pairs and no clash.
        if (!taken.insert({event.getParentObject(id), seat}).second)
            return true;
    }
    return false;
}

VehicleClick vehicleClickOf(const std::string& name, std::string& wheelId)
{
    static const std::pair<const char*, VehicleClick> exact[] = {
        {"front", VehicleClick::Front},        {"back", VehicleClick::Back},
        {"leftside", VehicleClick::LeftSide},  {"rightside", VehicleClick::RightSide},
        {"top", VehicleClick::Top},            {"bottom", VehicleClick::Bottom},
        {"cg_sprung", VehicleClick::SprungCG}, {"cg_total", VehicleClick::TotalCG},
    };
    wheelId.clear();
    for (const auto& [text, click] : exact)
        if (name == text)
            return click;
    if (name.compare(0, 5, "wheel") == 0) {
        // "wheel2l" gives "2l". A bare "wheel" gives an empty id, since substr accepts a start
        // equal to the length.
        wheelId = name.substr(5, 2);
        return VehicleClick::Wheel;
    }
    if (name == "engine")
        return VehicleClick::Engine;
    if (name == "brake")
        return VehicleClick::Brake;
    if (name == "steeringWheel")
        return VehicleClick::SteeringWheel;
    return VehicleClick::None;
}

void wheelOfId(const std::string& wheelId, int& axle, int& side)
{
    // Set before the check, so that a malformed id still leaves valid indexes: "2l" gives 1 and 1,
    // "4r" stays at 0 and 0.
    axle = 0;
    side = 0;
    if (wheelId.size() != 2 || wheelId[0] < '1' || wheelId[0] > '3' || (wheelId[1] != 'l' && wheelId[1] != 'r'))
        return;
    axle = wheelId[0] - '1';
    side = wheelId[1] == 'l' ? 1 : 0;
}
