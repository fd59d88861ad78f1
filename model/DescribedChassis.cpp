#include "model/DescribedChassis.h"

#include "foundation/FixedText.h"
#include "foundation/PlainNumbers.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The rules in a namespace of their own: the library is built in merged units, whose unnamed
// namespaces meet.
namespace describedchassis {

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180;
constexpr float kGravity = 386.4f;
constexpr float kRpm = 2 * kPi / 60;    // rad/s per rev/min
constexpr float kHorsepower = 6600;     // in*lb/s
constexpr float kFootPound = 12;        // in*lb
constexpr float kKiloPascal = 0.145038f;  // psi
constexpr float kLitre = 61.0237f;      // in^3

enum class Kind { Car, LightTruck, Heavy };

Kind kindOf(int32_t type)
{
    return type == 0 ? Kind::Car : type >= 1 && type <= 3 ? Kind::LightTruck : Kind::Heavy;
}

[[noreturn]] void refuse(const DescriptionBlock& b, const std::string& why)
{
    throw std::runtime_error("line " + std::to_string(b.line) + ": " + why);
}

// --- Suspension -----------------------------------------------------------------------------
//
// The class rules (estimates of this program, reference-data.md): which axles are independent,
// the swing-arm length that gives an independent wheel its camber and half-track change, static
// camber, anti-pitch, roll steer, stops, Coulomb friction and the spindle of the steered wheels.
struct SuspensionClass {
    bool frontIndependent, rearIndependent;
    float solidSpacing;                  // spring spacing of a solid axle over the track
    float swingArm[2];                   // front, rear (in)
    float staticCamber[2];               // deg
    float antiPitch[2];                  // percent
    float rollSteer[2];                  // steer per roll, rad/rad (understeer positive)
    float jounce, rebound;               // travel to the stops (in)
    float stopRate, stopCubic;           // lb/in, lb/in^3
    float friction[2];                   // lb
    float caster, kingPin, offset, toe;  // deg, deg, in, deg
    float steerFriction;                 // in*lb
    float stopAngle;                     // deg
    float rollStiffness[2];              // heavy axles: whole roll stiffness per axle, in*lb/deg
};

const SuspensionClass& suspensionClassOf(Kind kind)
{
    static const SuspensionClass car = {true,  true,  0.75f,  {75, 60},   {-0.5f, -1.0f}, {15, 10},
                                        {0.05f, 0.02f}, 3.5f, 4.0f, 1500, 2000, {20, 20},
                                        3.0f,  13.0f, 0.5f,   0.05f, 150, 35, {0, 0}};
    static const SuspensionClass lightTruck = {true,  false, 0.65f,  {90, 0},    {-0.25f, 0}, {20, 0},
                                               {0.05f, 0.05f}, 4.0f, 4.5f, 3000, 4000, {25, 100},
                                               4.0f,  12.0f, 0.8f,   0.05f, 250, 33, {0, 0}};
    static const SuspensionClass heavy = {false, false, 0.5f,   {0, 0},   {0, 0}, {0, 0},
                                          {0.05f, 0.05f}, 3.0f, 3.0f, 20000, 50000, {200, 150},
                                          4.0f,  6.5f,  3.0f,   0.04f, 900, 44, {25000, 50000}};
    return kind == Kind::Car ? car : kind == Kind::LightTruck ? lightTruck : heavy;
}
// A trailer's axles (air suspension with the axle as its anti-roll member).
constexpr float kTrailerAxleRollStiffness = 60000;  // in*lb/deg

// The deflections of the camber and anti-pitch tables, rebound (-) to jounce (+).
float tableDeflection(int row)
{
    return -3.5f + 0.5f * row;
}

// An independent wheel on a swing arm about its instant centre, which lies the arm's length
// inboard of the tire's contact patch, on the line from the patch through the roll centre at the
// middle of the track: each deflection turns the arm, tilts the wheel's top inwards by the same
// angle (negative camber in jounce) and moves the patch sideways.
void fillSwingArmCamber(VeCamber& camber, float armLength, float rollCentreHeight, float halfTrack,
                        float staticCamber)
{
    const float h = rollCentreHeight * armLength / halfTrack;  // the instant centre's height
    camber.solidCamber = 0;
    camber.tableLength = VeCamber::kMaxRows;
    for (int row = 0; row < VeCamber::kMaxRows; ++row) {
        const float z = tableDeflection(row);
        float theta = z / armLength;
        for (int k = 0; k < 20; ++k) {
            const float f = armLength * std::sin(theta) - h * std::cos(theta) + h - z;
            const float df = armLength * std::cos(theta) + h * std::sin(theta);
            theta -= f / df;
        }
        camber.curve[row][0] = z;
        camber.curve[row][1] = staticCamber - theta;
        camber.curve[row][2] = armLength * std::cos(theta) + h * std::sin(theta) - armLength;
    }
}

// A solid axle's wheel keeps its camber and track against the axle.
void fillSolidCamber(VeCamber& camber)
{
    camber.solidCamber = 0;
    camber.tableLength = VeCamber::kMaxRows;
    for (int row = 0; row < VeCamber::kMaxRows; ++row) {
        camber.curve[row][0] = tableDeflection(row);
        camber.curve[row][1] = 0;
        camber.curve[row][2] = 0;
    }
}

void fillAntiPitch(VeAntiPitch& table, float percent)
{
    table.tableLength = VeAntiPitch::kMaxRows;
    for (int row = 0; row < VeAntiPitch::kMaxRows; ++row) {
        table.curve[row][0] = tableDeflection(row);
        table.curve[row][1] = percent;
    }
}

// --- Steering ---------------------------------------------------------------------------------

struct SteeringClass {
    float column, linkage;          // in*lb/rad
    float columnFriction;           // in*lb
    float columnInertia;            // lb*s^2*in
    float linkageMass;              // lb*s^2/in
    float linkageDamping;           // in*lb*s/rad
};

const SteeringClass& steeringClassOf(Kind kind)
{
    static const SteeringClass car = {1000, 600000, 15, 0.35f, 0.05f, 300};
    static const SteeringClass lightTruck = {1200, 800000, 20, 0.45f, 0.08f, 500};
    static const SteeringClass heavy = {2000, 1000000, 40, 0.8f, 0.4f, 1000};
    return kind == Kind::Car ? car : kind == Kind::LightTruck ? lightTruck : heavy;
}

// --- Drivetrain -------------------------------------------------------------------------------

// The engine's torque at wide-open throttle from its published peak torque and peak power (and
// their speeds): rising from the idle share of the peak torque to the peak, falling to the torque
// of the peak power (held where the power would pass its peak early), then the power falling to
// its share at the highest speed; each piece a parabola flat at the published point, so no speed
// gives more than the published figures.
struct EngineFigures {
    float powerHp, powerRpm, torqueLbFt, torqueRpm, idleRpm, highestRpm, litres;
    bool diesel;
};

float wideOpenTorque(const EngineFigures& e, float rpm)  // lb*ft
{
    const float peakPowerTorque = e.powerHp * 5252.11f / e.powerRpm;
    // Shares of a naturally aspirated petrol engine and of a turbocharged diesel (estimates).
    const float idleShare = e.diesel ? 0.55f : 0.7f;
    const float highestShare = e.diesel ? 0.0f : 0.93f;  // a governed diesel's power falls to none
    if (rpm <= e.torqueRpm) {
        const float s = (e.torqueRpm - rpm) / (e.torqueRpm - e.idleRpm);
        return e.torqueLbFt * (1 - (1 - idleShare) * s * s);
    }
    if (rpm <= e.powerRpm) {
        const float s = (rpm - e.torqueRpm) / (e.powerRpm - e.torqueRpm);
        const float torque = e.torqueLbFt - (e.torqueLbFt - peakPowerTorque) * s * s;
        // Short of its speed the power stays below its peak, rising to it (at most 5 % below it at
        // the peak torque's speed).
        const float cap = e.powerHp * (1 - 0.05f * (1 - s) * (1 - s)) * 5252.11f / rpm;
        return std::min(torque, cap);
    }
    const float s = (rpm - e.powerRpm) / (e.highestRpm - e.powerRpm);
    const float power = e.powerHp * (1 - (1 - highestShare) * s * s);
    return power * 5252.11f / rpm;
}

// The torque that turns the engine with the throttle shut, from its friction mean effective
// pressure: a petrol engine's by the Barnes-Moss correlation (Heywood (2018), ch. 13: 97 + 15 N +
// 5 N^2 kPa, N in 1000 rev/min) plus the pumping of a shut throttle (70 kPa, estimate); a diesel's
// rising from 150 kPa at idle to 250 kPa at its rated speed (estimate, no engine brake).
float closedThrottleTorque(const EngineFigures& e, float rpm)  // lb*ft, positive
{
    float mep = 0;  // kPa
    if (e.diesel) {
        mep = 150 + 100 * (rpm - e.idleRpm) / (e.powerRpm - e.idleRpm);
    } else {
        const float n = rpm / 1000;
        mep = 97 + 15 * n + 5 * n * n + 70;
    }
    // A four-stroke engine: torque = mep x displacement / (4 pi).
    const float inLb = mep * kKiloPascal * e.litres * kLitre / (4 * kPi);
    return inLb / kFootPound;
}

void fillEngine(VeEngineData& engine, const DescriptionBlock& b, const EngineFigures& e)
{
    copyBoundedText(engine.name, sizeof engine.name, b.text("engine").substr(0, 29));
    engine.leading = 0;  // the wide-open-throttle curve shown first
    // The speeds of the rows: idle, three to the peak torque, three to the peak power, two to the
    // highest speed and that speed.
    std::vector<float> rpms;
    rpms.push_back(e.idleRpm);
    for (int k = 1; k <= 3; ++k)
        rpms.push_back(e.idleRpm + (e.torqueRpm - e.idleRpm) * k / 4);
    rpms.push_back(e.torqueRpm);
    for (int k = 1; k <= 3; ++k)
        rpms.push_back(e.torqueRpm + (e.powerRpm - e.torqueRpm) * k / 4);
    rpms.push_back(e.powerRpm);
    for (int k = 1; k <= 2; ++k)
        rpms.push_back(e.powerRpm + (e.highestRpm - e.powerRpm) * k / 3);
    rpms.push_back(e.highestRpm);
    for (int curve = 0; curve < 2; ++curve) {
        VeEngineCurve& table = engine.table[curve];
        table.tableLen = static_cast<int32_t>(rpms.size());
        for (auto& row : table.rows)
            row[0] = row[1] = row[2] = 0;
        for (size_t i = 0; i < rpms.size(); ++i) {
            const float speed = rpms[i] * kRpm;
            const float torque = (curve == 0 ? wideOpenTorque(e, rpms[i]) : closedThrottleTorque(e, rpms[i])) * kFootPound;
            table.rows[i][0] = speed;
            table.rows[i][1] = torque * speed;
            table.rows[i][2] = torque;
        }
    }
    engine.idleSpeed = e.idleRpm * kRpm;
}

// An engine the trailer does not have: no rows, the record's idle speed.
void fillNoEngine(VeDrivetrain& d)
{
    copyBoundedText(d.engine.name, sizeof d.engine.name, "No engine");
    for (VeEngineCurve& table : d.engine.table) {
        table.tableLen = 0;
        for (auto& row : table.rows)
            row[0] = row[1] = row[2] = 0;
    }
    for (auto& row : d.transmission.table)
        std::fill(std::begin(row), std::end(row), 0.0f);
    d.transmission.Type = 2;
    d.transmission.trailing = 0;
    for (auto& row : d.differential.table)
        std::fill(std::begin(row), std::end(row), 0.0f);
    d.differential.numRatios = 1;
    d.differential.table[0][0] = 1;
    d.differential.trailing = 0;
    d.ess.hasTCS = d.ess.hasYSC = 0;
}

// --- Brakes -----------------------------------------------------------------------------------

struct BrakeSpec {
    std::string kind;  // "disc", "scam" or "none"
    std::vector<float> values;
};

BrakeSpec brakeSpecOf(const DescriptionBlock& b, const std::string& key)
{
    BrakeSpec spec;
    std::istringstream words(b.text(key));
    words >> spec.kind;
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const float v = plainStrtof(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0' || !std::isfinite(v) || !(v > 0))
            refuse(b, key + " holds a value that is not a positive number");
        spec.values.push_back(v);
    }
    const size_t wanted = spec.kind == "disc" || spec.kind == "scam" ? 4 : spec.kind == "none" ? 0 : size_t(-1);
    if (wanted == size_t(-1))
        refuse(b, key + " must be disc, scam or none");
    if (spec.values.size() != wanted)
        refuse(b, key + " of kind " + spec.kind + " takes " + std::to_string(wanted) + " numbers");
    return spec;
}

// The air chamber list of the brake designers: nominal areas (in^2) by position.
int chamberPosition(float area)
{
    static const float areas[7] = {9, 12, 18, 20, 24, 30, 36};
    for (int i = 0; i < 7; ++i)
        if (std::fabs(areas[i] - area) < 0.01f)
            return i;
    return -1;
}

// Lining friction against temperature (degF): passenger-car disc pads of the SAE J866 friction
// classes E and F (0.35 to 0.55), a little rising and fading when hot (estimate).
const float kPadTemps[2][6] = {{0, 100, 200, 400, 600, 800}, {0.38f, 0.40f, 0.41f, 0.42f, 0.40f, 0.36f}};

void fillDisc(VeBrakes& brake, const BrakeSpec& spec, bool front)
{
    // disc <rotor diameter> <inner diameter of the pad's sweep> <piston diameter> <pistons>
    brake.currentType = 1;
    float* d0 = brake.data[0].var;
    d0[4] = spec.values[0];
    d0[5] = spec.values[1];
    d0[1] = spec.values[2];
    d0[0] = std::round(spec.values[3]);
    d0[3] = 0;  // a caliper has no return springs
    d0[13] = front ? 1.10f : 0.47f;  // a ventilated front rotor, a solid rear one (estimate)
    brake.numLiningTemps = 6;
    std::copy(&kPadTemps[0][0], &kPadTemps[0][0] + 12, &brake.frictionTempData.var[0][0]);
}

void fillSCam(VeBrakes& brake, const BrakeSpec& spec, const DescriptionBlock& b, const std::string& key)
{
    // scam <drum diameter> <lining width> <chamber area> <slack adjuster length>
    brake.currentType = 6;
    float* d0 = brake.data[0].var;
    float* d1 = brake.data[1].var;
    const float drum = spec.values[0];
    d1[4] = drum;
    d1[5] = spec.values[1];
    const int position = chamberPosition(spec.values[2]);
    if (position < 0)
        refuse(b, key + ": the chamber area must be one of the nominal sizes 9, 12, 18, 20, 24, 30, 36");
    d1[21] = static_cast<float>(position);
    d1[22] = spec.values[2];
    d1[24] = spec.values[3];
    // The shoe pin, actuating block and abutment in proportion to the drum, as the record's base
    // numbers have them for a 16.5 in drum (7.5, 15 and 7.5 in).
    d1[12] = d1[14] = d1[15] = drum * 7.5f / 16.5f;
    d1[13] = drum * 15 / 16.5f;
    d1[3] = 5;  // the chamber's return spring (estimate)
    d0[3] = 5;
}

}  // namespace describedchassis

void describeChassis(VehicleNode& v, const DescriptionBlock& b, const DescribedLayout& layout,
                     const DescribedBrakeModel& brakeModel)
{
    using namespace describedchassis;
    // A trailer on car or light-truck tires is sprung and braked as a light vehicle's axle.
    const bool lightTrailer = layout.trailer && v.wheels[0][0].tire.description.category < 2;
    const Kind kind = lightTrailer ? Kind::LightTruck : kindOf(layout.type);
    const SuspensionClass& sc = suspensionClassOf(kind);
    const int axles = layout.axles;
    const bool trailer = layout.trailer;
    const float halfTrack = layout.track / 2;

    // --- Suspension of every wheel (axles beyond the count copy the last real one).
    float rollStiffness[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int axle = std::min(i, axles - 1);
        const int end = trailer || axle > 0 ? 1 : 0;  // 0 front, 1 rear
        const bool independent = end == 0 ? sc.frontIndependent : sc.rearIndependent;
        const bool steered = !trailer && axle == 0;
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = v.wheels[i][side];
            VeSuspensionData& s = w.suspension;
            s.type = independent ? 0 : 1;
            // The springs of an independent wheel act at the wheel.
            s.springs.spacing = independent ? layout.track : sc.solidSpacing * layout.track;
            s.springs.friction = sc.friction[end];
            // A solid axle about its centre: three fifths of its weight at the wheel ends, the rest
            // a beam across the track (estimate).
            s.inertias.inertia = s.inertias.mass * halfTrack * halfTrack * (0.6f + 0.4f / 3);
            s.jounceRebound.flags = 0;
            s.jounceRebound.stops[0] = {sc.jounce, sc.stopRate, sc.stopCubic, 0.5f};
            s.jounceRebound.stops[1] = {sc.rebound, sc.stopRate, sc.stopCubic, 0.5f};
            const float rollCentreHeight = layout.cgHeight - s.springs.rollCenter;
            if (independent)
                fillSwingArmCamber(s.camber, sc.swingArm[end], rollCentreHeight, halfTrack,
                                   sc.staticCamber[end] * describedchassis::kDegree);
            else
                fillSolidCamber(s.camber);
            fillAntiPitch(s.antiPitch, sc.antiPitch[end]);
            // Roll steer: an independent wheel's toe per inch of deflection gives the class's steer
            // per roll at its half track (the left wheel's polynomial is the mirror image); a solid
            // axle's coefficient is the steer per roll itself.
            s.rollSteer = VeRollSteer();
            s.rollSteer.linear = 0;
            if (independent)
                s.rollSteer.linear = (side == 0 ? 1 : -1) * sc.rollSteer[end] / halfTrack;
            else
                s.rollSteer.solidCoefficient = sc.rollSteer[end];
            if (steered) {
                VeSpindle& sp = s.spindle;
                sp.caster = sc.caster * describedchassis::kDegree;
                sp.kingPin = sc.kingPin * describedchassis::kDegree;
                sp.steering = sc.offset;
                sp.toe = sc.toe * describedchassis::kDegree;
                sp.steerFriction = sc.steerFriction;
                for (VeSteerStop& stop : sp.stop)
                    stop.stopAngle = sc.stopAngle * describedchassis::kDegree;
                const float camber = s.staticCamber();
                sp.stubAxleLength = sp.computeStubAxleLength(camber, layout.tireRadius);
                const float* at = w.location.loc;
                sp.computeSteerAxis(at[0], at[1], at[2], camber, side);
            }
        }
        // Roll stiffness of the axle from its springs and, for the heavy axles, the whole of the
        // class's measured-kind figure (the auxiliary part is the rest).
        const VeSpringsShocks& springs = v.wheels[i][0].suspension.springs;
        const float springPart = 0.5f * springs.ride * springs.spacing * springs.spacing;
        if (lightTrailer) {
            // A light trailer's leaf springs are its only roll stiffness.
            for (VeWheelInfo& w : v.wheels[i])
                w.suspension.springs.rollStiffness = 0;
        } else if (kind == Kind::Heavy) {
            const float whole = (trailer ? kTrailerAxleRollStiffness : sc.rollStiffness[axle == 0 ? 0 : 1]) / describedchassis::kDegree;
            for (VeWheelInfo& w : v.wheels[i])
                w.suspension.springs.rollStiffness = std::max(0.0f, whole - springPart);
        }
        rollStiffness[i] = springPart;
    }
    // Light vehicles: the anti-roll bars sized, in proportion to the axles' static loads, for a
    // roll gradient of 5 degrees per g of the sprung mass about the roll axis.
    if (kind != Kind::Heavy && !trailer && axles > 1) {
        constexpr float kRollGradient = 5.0f * describedchassis::kDegree;
        float weight = 0, unsprung = 0, springs = 0, rearRollCentre = 0;
        for (int i = 0; i < axles; ++i) {
            const VeWheelInfo& w = v.wheels[i][0];
            weight += layout.axleLoad[i];
            unsprung += w.suspension.inertias.weight + 2 * w.numTires * w.tire.physical.mass * describedchassis::kGravity;
            springs += rollStiffness[i];
            if (i > 0)
                rearRollCentre += w.suspension.springs.rollCenter / (axles - 1);
        }
        const float frontRollCentre = v.wheels[0][0].suspension.springs.rollCenter;
        const float arm = frontRollCentre + (rearRollCentre - frontRollCentre) * layout.a / (layout.a + layout.rearDistance);
        const float needed = (weight - unsprung) * arm * (1 + 1 / kRollGradient);
        const float extra = std::max(0.0f, needed - springs);
        for (int i = 0; i < 3; ++i)
            for (VeWheelInfo& w : v.wheels[i])
                w.suspension.springs.rollStiffness = extra * layout.axleLoad[std::min(i, axles - 1)] / weight;
    }
    // The roll couple distribution: each axle's share of the vehicle's roll stiffness.
    float total = 0;
    for (int i = 0; i < axles; ++i) {
        rollStiffness[i] += v.wheels[i][0].suspension.springs.rollStiffness;
        total += rollStiffness[i];
    }
    for (int i = 0; i < 3; ++i)
        for (VeWheelInfo& w : v.wheels[i])
            w.suspension.latLoadTransfer = rollStiffness[std::min(i, axles - 1)] / total;

    // --- Steering of every axle (only the front axle of a vehicle with a driver steers).
    const SteeringClass& st = steeringClassOf(kind);
    for (VeSteeringAxle& axle : v.steering.axles) {
        axle.column = st.column;
        axle.linkage = st.linkage;
        axle.columnFriction = st.columnFriction;
        axle.columnInertia = st.columnInertia;
        axle.linkageMass = st.linkageMass;
        axle.linkageDamping = st.linkageDamping;
    }

    // --- Drivetrain.
    VeDrivetrain& d = v.drivetrain;
    if (v.info.EngineLocation == 0) {
        fillNoEngine(d);
    } else {
        const std::vector<float> power = b.numbers("engine_power");
        const std::vector<float> torque = b.numbers("engine_torque");
        const std::vector<float> speeds = b.numbers("engine_speeds");
        if (power.size() != 2 || torque.size() != 2 || speeds.size() != 2)
            refuse(b, "engine_power, engine_torque and engine_speeds take two numbers each");
        const EngineFigures e = {power[0], power[1], torque[0], torque[1], speeds[0], speeds[1],
                                 b.number("engine_litres"), b.integer("engine_fuel", 0) == 1};
        if (!(e.idleRpm > 0 && e.idleRpm < e.torqueRpm && e.torqueRpm < e.powerRpm && e.powerRpm < e.highestRpm) ||
            !(e.powerHp > 0 && e.torqueLbFt > e.powerHp * 5252.11f / e.powerRpm) || !(e.litres > 0))
            refuse(b, "the engine's speeds must rise from idle to peak torque, peak power and the highest "
                      "speed, and its peak torque lie above the torque of its peak power");
        fillEngine(d.engine, b, e);

        const std::vector<float> gears = b.numbers("gears");
        const float reverse = b.number("reverse_gear");
        if (gears.size() < 2 || gears.size() > 12 || !(reverse > 0))
            refuse(b, "gears takes 2 to 12 forward ratios and reverse_gear a positive ratio");
        for (size_t k = 0; k < gears.size(); ++k)
            if (!(gears[k] > 0) || (k > 0 && !(gears[k] < gears[k - 1])))
                refuse(b, "the forward gear ratios must be positive and fall from first gear on");
        VeTransmissionData& t = d.transmission;
        for (auto& row : t.table)
            std::fill(std::begin(row), std::end(row), 0.0f);
        t.Type = static_cast<int32_t>(gears.size());
        float* row = t.table[t.Type - 2];
        row[0] = 0;          // neutral
        row[1] = -reverse;   // reverse turns the other way
        for (size_t k = 0; k < gears.size(); ++k)
            row[2 + k] = gears[k];
        t.trailing = b.integer("automatic", 0) != 0 ? 1 : 0;
        // Shift lines (estimates): light throttle upshifts at a low speed, full throttle holds each
        // gear to near the highest speed.
        const float lowShift = (e.diesel ? 1.1f : 2.0f) * 1000 * describedchassis::kRpm;
        const float highShift = 0.9f * e.highestRpm * describedchassis::kRpm;
        const float groups[2][4] = {{lowShift, 0.2f, 0.6f, 0}, {highShift, 1.0f, 1.0f, 0}};
        std::copy(&groups[0][0], &groups[0][0] + 8, &t.groups[0][0]);

        VeDifferentialData& diff = d.differential;
        for (auto& r : diff.table)
            std::fill(std::begin(r), std::end(r), 0.0f);
        diff.numRatios = 1;
        diff.table[0][0] = b.number("final_drive");
        if (!(diff.table[0][0] > 0))
            refuse(b, "final_drive must be above 0");
        diff.trailing = 0;  // an open differential
        // The turning parts at engine speed: flywheel or converter, crank and gearbox (estimates).
        d.inertia = kind == Kind::Heavy ? 27.0f : b.number("engine_litres") > 4 ? 2.7f : 1.8f;
        const bool stability = b.integer("stability_control", 0) != 0;
        d.ess.hasTCS = d.ess.hasYSC = stability ? 1 : 0;
    }

    // --- Brakes.
    // A trailer's axles all take the rear brake.
    const BrakeSpec front = trailer ? BrakeSpec{"none", {}} : brakeSpecOf(b, "front_brake");
    const BrakeSpec rear = brakeSpecOf(b, "rear_brake");
    const bool air = front.kind == "scam" || rear.kind == "scam";
    const bool braked = front.kind != "none" || rear.kind != "none";
    v.brakeSystem.brakeSystemType = air ? 1 : 0;
    v.brakeSystem.hasABS = braked ? 1 : 0;
    // Treadle or pedal gain: full air pressure (about 100 psi) at some 60 lb on the treadle; a
    // boosted hydraulic pedal gives about 1500 psi at 100 lb (estimates). A trailer relays the
    // control line's pressure.
    v.brakeSystem.data[0].ratio = trailer ? 1.0f : air ? 1.7f : 15.0f;
    // Every wheel starts from the base designer numbers a repaired vehicle of its brake system
    // gets, then takes its own brake.
    for (auto& axle : v.wheels)
        for (VeWheelInfo& w : axle)
            w.brake = VeBrakes();
    v.repairBrakeDesignData();
    for (int i = 0; i < 3; ++i) {
        const int axle = std::min(i, axles - 1);
        const bool isFront = !trailer && axle == 0;
        const BrakeSpec& spec = isFront ? front : rear;
        v.brakeSystem.systemFlags[1 + i] = spec.kind == "disc" ? 0 : 1;
        for (VeWheelInfo& w : v.wheels[i]) {
            VeBrakes& brake = w.brake;
            if (spec.kind == "disc")
                fillDisc(brake, spec, isFront);
            else if (spec.kind == "scam")
                fillSCam(brake, spec, b, isFront ? "front_brake" : "rear_brake");
            else
                brake.currentType = 0;
            if (spec.kind == "none") {
                brake.torque = brake.pressure = brake.lag = brake.rise = 0;
                brake.proportioningOn = brake.antilockOn = 0;
                brake.pStart = 0;
                brake.ratio = 1;
                continue;
            }
            // Timing. Air: the slowest the air brake standard allows (FMVSS No. 121 S5.3.3: 60 psi
            // in a chamber within 0.45 s of the first movement of the control on a truck, 0.50 s on a
            // trailer), as a dead time and a straight rise to full pressure of about 100 psi.
            // Hydraulic: estimates.
            if (air) {
                brake.lag = trailer ? 0.20f : 0.15f;
                brake.rise = 0.5f;
            } else {
                brake.lag = 0.05f;
                brake.rise = 0.15f;
            }
            // A hydraulic rear axle's proportioning valve (estimate); none at the front or with air.
            const bool proportioned = !air && !isFront;
            brake.proportioningOn = proportioned ? 1 : 0;
            brake.pStart = proportioned ? 400.0f : 0.0f;
            brake.ratio = proportioned ? 0.35f : 1.0f;
            // The anti-lock system takes the place of the simple antilock.
            brake.antilockOn = 0;
            const DescribedBrakeFigures figures = brakeModel(brake);
            if (!std::isfinite(figures.torque) || !(figures.torque > 0))
                refuse(b, "a brake whose designer data give no torque ratio");
            brake.torque = figures.torque;
            brake.pressure = figures.pushOut;
            brake.brakeFactor = figures.brakeFactor;
            brake.actuationFactor = figures.actuationFactor;
        }
    }
    v.brakeSystem.systemFlags[0] = 0;

    // --- Aerodynamic drag: the front face of the body. Its area is a share of the box of width
    // and height the body stands in, the box filled more by a taller, squarer body (estimates);
    // its centre of pressure at the front face, half way up the body.
    const float cd = b.number("drag_coefficient", 0);
    VeDragSet& face = v.drag.sets[0];
    const float share = kind == Kind::Car ? 0.8f : kind == Kind::LightTruck ? 0.85f : 0.95f;
    face.Area = share * layout.width * (layout.height - layout.groundClearance);
    face.airDrag = cd;
    face.Cl = 0;
    face.isUsed = cd > 0 ? 1 : 0;
    face.press[0] = v.cgToFront.length;
    face.press[1] = 0;
    face.press[2] = (v.cgToTop.distance + v.cgToBottom.distance) / 2;
    v.drag.current = 0;

    // --- Connection points, on the centre line (z down from the centre of gravity: the ground
    // lies the centre of gravity's height below it).
    VeConnection& c = v.connection;
    const float ground = layout.cgHeight;
    c.frontType = b.integer("front_connection", trailer ? (layout.type == 6 ? 4 : 2) : 0);
    c.rearType = b.integer("rear_connection", 0);
    if (c.frontType < 0 || c.frontType > 4 || !(c.rearType == 0 || (c.rearType >= 5 && c.rearType <= 7)))
        refuse(b, "front_connection must be 0 to 4 and rear_connection 0 or 5 to 7");
    // A fifth wheel meets the upper coupler of a semitrailer, whose plate is the trailer's underside
    // (the 46 in of the shipped van trailers; estimate).
    constexpr float kFifthWheelHeight = 46;
    const float hitch = kind == Kind::Heavy ? 24.0f : kBallHitchHeight;  // a truck's tow hooks (estimate)
    if (trailer) {
        // The king pin, eye or coupler at the front support; a coupler sits on the tow ball.
        c.frontPoint[0] = layout.a;
        c.frontPoint[2] = c.frontType == 1 ? ground - kBallHitchHeight : v.cgToBottom.distance;
    } else {
        c.frontPoint[0] = v.cgToFront.length;
        c.frontPoint[2] = ground - hitch;
    }
    c.frontPoint[1] = 0;
    if (c.rearType == 6) {
        // The fifth wheel: a tractor's a foot ahead of the middle of its drive axles, a dolly's
        // over its axle (estimates).
        float middle = 0;
        const int firstRear = trailer ? 0 : 1;
        for (int i = firstRear; i < axles; ++i)
            middle += v.wheels[i][0].location.loc[0] / (axles - firstRear);
        c.rearPoint[0] = middle + (trailer ? 0.0f : 12.0f);
        c.rearPoint[2] = ground - kFifthWheelHeight;
    } else {
        c.rearPoint[0] = v.cgToRear.length;
        c.rearPoint[2] = trailer ? v.cgToBottom.distance : ground - hitch;
    }
    c.rearPoint[1] = 0;
}
