#pragma once
// The rules behind adding, editing, copying and picking objects in the main view that need no
// window: the copy-name check, what a vehicle takes from its information dialog, the tandem
// suspension repair and spindle refresh of database vehicles, the seat check of an event, the
// name dispatch of a click in Vehicle mode and the wheel ids of the brake dialogs.
#include <cstdint>
#include <string>

class CalcNode;
class HumanManager;
class QelManager;
class VehicleNode;
struct VeInfo;

// ---- Copy
// The language key of the reason a copy name is refused for mode 1 (humans) or 2 (vehicles):
// more than 30 characters, or empty, or the name of an object of the list in any letter case.
// Empty when the name is accepted.
std::string copyNameRefusal(int modeValue, const std::string& name, const QelManager& objects);

// ---- Vehicles from their information dialog
// The dialog's name, number of axles, driver side, engine location and drive axle; an axle
// count that grew gets each added axle as a copy of the one before it (51.5 further back).
void applyVehicleInformation(VehicleNode& vehicle, const VeInfo& chosen);
// Tandem suspension types (2, 3) on a vehicle with too few axles for them (trailers and dollies,
// types 5 and 6, need 2; others 3) become type 0 on axle 0 and the same side's type of the axle
// before on the others.
void repairTandemSuspension(VehicleNode& vehicle);
// The stub-axle lengths and steer-axis points of the steerable axles' wheels.
void refreshSpindles(VehicleNode& vehicle);

// ---- Events
// The humans of an event that share a seat: for each vehicle of the event (the vehicle a human
// sits in, as the event's object list records it), no seat 0..8 may hold two humans. Pedestrians
// (location 9) take no part; an event without a vehicle or with at most one human passes. True
// when the seats clash.
bool eventSeatsClash(const CalcNode& event, const HumanManager& humans);

// ---- Clicks in Vehicle mode
enum class VehicleClick {
    None,
    Front,
    Back,
    LeftSide,
    RightSide,
    Top,
    Bottom,
    SprungCG,
    TotalCG,
    Wheel,
    Engine,
    Brake,
    SteeringWheel,
};
// The dialog a clicked part's name opens (the first row of the table that matches; "wheel"
// matches every name beginning with it) and, for a wheel, the two characters after "wheel".
VehicleClick vehicleClickOf(const std::string& name, std::string& wheelId);

// The axle (0..2) and side (0 right, 1 left) of a wheel id "1l" .. "3r"; anything else is axle 0,
// right side.
void wheelOfId(const std::string& wheelId, int& axle, int& side);
