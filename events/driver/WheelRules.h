#pragma once
// The rules of the path-follower page and the wheels sheet, without windows: the field-row store
// (numbers read and range-checked in row order), which sub-page controls a method and a check
// box enable, the steering way that is stored, the wheel chosen in a per-wheel record, the
// enabling of the blow-out, brake and damage rows, the sweep of checks over every wheel, and the
// pages of the wheels sheet with the page it opens on.
#include "calc/records/CalcHeader.h"
#include "calc/records/DriverControls.h"
#include "calc/records/VehicleCalcRecords.h"

#include <functional>
#include <string>
#include <vector>

class ResourceNode;

namespace driver {

// Capability words of the method description used by these rules.
enum WheelWord : int {
    kWheelVerticalDisplacement = 8,
    kBrakePedalTable = 104,
    kVariableSteering = 136,
    kVariableTorque = 140,
    kSpeedFollower = 144,
    kNeuroMuscularFilter = 148,
    kTireBlowout = 192,
    kTireTerrainContact = 196,
    kWheelDisplacement = 200,
    kWheelLockupTorque = 204,
    kBrakeLiningTemperature = 212,
    kBrakeDrumTemperature = 216,
    kBrakeAdjusterSlack = 220,
    kBrakeFailure = 224,
};

// ---- Field rows
// The texts of a set of rows read as numbers and checked against their entries, in row order.
// A text that is no number shows "ErFieldNotANumber" naming the row; a value outside its valid
// range shows the range check's error box; either stops at that row. A value outside only the
// typical range shows the warning and passes. values are in display units.
struct FieldRowResult {
    int failedRow = -1;  // -1: every row passed
    bool notANumber = false;
    std::vector<double> values;
    bool ok() const { return failedRow < 0; }
};
FieldRowResult checkFieldRows(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
                              const std::vector<std::string>& names = {});
// A whole text read as a number (blanks around it allowed).
bool readFieldNumber(const std::string& text, double& value);
// The keys of a set that the language table lacks, in order.
std::vector<std::string> missingEntries(const std::vector<std::string>& keys);
// One message for every missing key: "Unable to find resource for "key"!" per line.
std::string missingEntriesMessage(const std::vector<std::string>& keys);

// ---- Path-follower sub-pages
enum class PathTab { Source = 0, Driver, Method, Speed, Filter };
constexpr int kPathTabCount = 5;
const char* pathTabKey(int tab);
// The sub-page shown when the page is activated: the remembered one when it is 1..4, else 0.
int pathTabToShow(int32_t remembered);
// The field keys of the driver, method, speed and filter sub-pages, in row order.
const std::vector<std::string>& driverRowKeys();
const std::vector<std::string>& methodRowKeys();
const std::vector<std::string>& speedRowKeys();
const std::vector<std::string>& filterRowKeys();
// The record fields of those rows, in the same order.
std::vector<float*> driverRowFields(CaPathFollower& record);
std::vector<float*> methodRowFields(CaPathFollower& record);
std::vector<float*> speedRowFields(CaPathFollower& record);
std::vector<float*> filterRowFields(CaPathFollower& record);

// A sub-page with a check box of its own (speed follower, neuro-muscular filter): the box is
// enabled when the path follower is on and the method allows it; the rows when the path follower
// is on and the box is ticked (whether or not the box can be changed).
struct BoxedRowsEnabling {
    bool box = false;
    bool rows = false;
};
BoxedRowsEnabling boxedRowsEnabling(bool pathFollowerOn, bool methodAllows, bool boxTicked);

// The steering way: what the method sub-page shows when it is enabled and what it stores.
struct SteerWayView {
    bool steeringSelected = false;
    bool steeringRows = false;   // rows 1..4
    bool torqueRows = false;     // rows 5..8
    const char* message = nullptr;  // a refusal to show, or null
};
// Enabling with the path follower on: the rule of the record's way against the method.
SteerWayView steerWayOnEnable(int32_t recordWay, bool steeringTicked, bool allowsSteering, bool allowsTorque);
// The user selects "Variable Steering".
SteerWayView steerWayOnSelect(bool allowsSteering);
// What store writes: "Variable Steering" selected gives 0; otherwise the record's way stays (1 for
// any non-zero). With the path follower on and a method that allows neither way the store is
// refused with refusalKey set.
struct SteerWayStore {
    int32_t way = 0;
    const char* refusalKey = nullptr;
};
SteerWayStore steerWayToStore(bool steeringSelected, int32_t recordWay, bool pathFollowerOn, bool allowsSteering,
                              bool allowsTorque);

// ---- Per-wheel records
// The wheel a record names, kept inside the vehicle: an axle outside 0..axles-1, a side or a
// location outside 0..1 read as 0.
struct WheelPick {
    int axle = 0;
    int side = 0;
    int location = 0;
};
WheelPick clampPick(int32_t axle, int32_t side, int32_t location, int axles);
WheelPick pickOf(const CaBlowOut& record, int axles);
WheelPick pickOf(const CaBrakeData& record, int axles);
WheelPick pickOf(const CaWheelDamage& record, int axles);
// Writes the pick into the record's selection (and clamps what is stored there).
void selectPick(CaBlowOut& record, const WheelPick& pick);
void selectPick(CaBrakeData& record, const WheelPick& pick);
void selectPick(CaWheelDamage& record, const WheelPick& pick);

// Blow-out rows: start, duration, stiffness factor, rolling-resistance factor.
enum BlowoutRow { kBlowStart, kBlowDuration, kBlowStiffness, kBlowRolling, kBlowRowCount };
const std::vector<std::string>& blowoutRowKeys();
struct BlowoutEnabling {
    bool autoStart = false;
    bool rows[kBlowRowCount] = {};
    bool location = false;
};
BlowoutEnabling blowoutEnabling(bool blown, bool autoStart, bool brakePedalTable, bool dualWheel);

// Brake rows: lining, drum, adjuster slack, failure start, failure duration, failure extent.
enum BrakeRow { kBrakeLining, kBrakeDrum, kBrakeSlack, kBrakeFailStart, kBrakeFailDuration, kBrakeFailExtent,
                kBrakeRowCount };
const std::vector<std::string>& brakeRowKeys();
struct BrakeEnabling {
    bool failedBox = false;
    bool autoStart = false;
    bool rows[kBrakeRowCount] = {};
};
BrakeEnabling brakeEnabling(const CALC_HEADER& header, int32_t brakeType, bool failed, bool autoStart);
bool brakesPageOffered(const CALC_HEADER& header);

// Damage rows: start, duration, lock-up torque, x, y, z, camber, then the six force and moment
// rows.
enum DamageRow { kDamStart, kDamDuration, kDamTorque, kDamX, kDamY, kDamZ, kDamCamber, kDamInitForce,
                 kDamForceRate, kDamForceMax, kDamInitMoment, kDamMomentRate, kDamMomentMax, kDamRowCount };
const std::vector<std::string>& damageRowKeys();
struct DamageEnabling {
    bool torvexBox = false;
    bool autoStartChecked = false;  // the state "Auto Start" shows after the rules
    bool autoStart = false;
    bool displacementGroup = false;
    bool rows[kDamRowCount] = {};
};
DamageEnabling damageEnabling(bool damaged, bool torvexTicked, bool autoStartTicked, bool meshModel,
                              bool lockupDeclared, bool verticalDeclared);

// A row value of a wheel that failed a check.
struct WheelFault {
    WheelPick wheel;
    int row = -1;
    bool found() const { return row >= 0; }
};
// Checks a value in program units against its entry in display units; true when refused (the
// range check's box was shown).
using RowCheck = std::function<bool(const std::string& key, float programValue)>;
RowCheck entryRowCheck();
// Every wheel of the vehicle in axle order, right before left, stopping at the first refusal.
// Blow-out: every tire of a dual wheel, else the stored one; all four rows.
WheelFault sweepBlowout(const CaBlowOut& record, const VehicleWheels& wheels, int axles, const RowCheck& check);
// Brakes: the three brake rows the method declares; the failure rows when the brake fails (the
// start only without automatic start).
WheelFault sweepBrakes(const CaBrakeData& record, int axles, const CALC_HEADER& header, const RowCheck& check);
// Damage: only damaged wheels; duration, torque, start (without automatic start and the force
// model), then x, y, z, camber, or with the force model the six force and moment rows.
WheelFault sweepDamage(const CaWheelDamage& record, int axles, const RowCheck& check);

// ---- The wheels sheet
enum class WheelsPage { Blowout, Displacement, Brakes, TireTerrain };
std::vector<WheelsPage> wheelsPages(const CALC_HEADER& header);
const char* wheelsPageName(WheelsPage page);  // the profile value
const char* wheelsPageKey(WheelsPage page);   // the tab title key
// The start page: the page named by the remembered value when offered, else the first.
int wheelsStartPage(const std::vector<WheelsPage>& pages, const std::string& remembered);

}  // namespace driver
