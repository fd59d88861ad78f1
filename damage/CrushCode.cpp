/*
 * Carries a vehicle's deformation code through to a crush profile, crush energy, force, impulse
 * centre and velocity change. One analysis object copies both input records into doubles, then
 * works in a fixed order: profile, energy and force, impulse geometry, delta-V, each step reading
 * what the earlier ones left in r_. A step reports failure by a nonzero code, and results go back
 * into the damage record after the whole run has succeeded.
 */
#include "damage/CrushCode.h"

#include "calc/records/PositionRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace crushcode {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The collision partner's mass: so large that it takes no part in the exchange of momentum.
constexpr double kPartnerMass = 1000000.0;
// A force closer than this to the damaged surface (|cos α|) has no finite crush force.
constexpr double kAlongSurface = 1e-6;

// The extent depth of zones 1..9, as a fraction of the centre of gravity's distance to the
// damaged extent.
constexpr double kFrontFactors[9] = {0.0625, 0.1875, 0.3125, 0.4375, 0.5625, 0.7355, 0.896, 0.996, 1.046};
// The distance to the rear extent is stored as a negative number, so these negative factors give a
// positive depth: zone 3 with a distance of -100 gives -0.21 × -100 = 21.
constexpr double kBackFactors[9] = {-0.042, -0.126, -0.21, -0.294, -0.3875, -0.5045, -0.6785, -0.8595, -0.95};
constexpr double kSideFactors[9] = {0.0825, 0.209, 0.3775, 0.6265, 0.8755, 1.1245, 1.3735, 1.6225, 1.747};

// A value a float of the record holds (NaN, infinities and overflows are not).
bool fitsFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

char codeChar(const char* code, int capacity, int index)
{
    // The field may be full and have no terminator, so its capacity bounds the search. A character
    // past the end comes back as '\0', which matches none of the letters or digits tested.
    const size_t length = strnlen(code, size_t(capacity));
    return size_t(index) < length ? char(std::toupper(static_cast<unsigned char>(code[index]))) : '\0';
}

// One analysis: the inputs copied from the two records, the values between and the results.
// A new one for each call, so no call sees another's values.
class CrushCodeAnalysis {
public:
    CrushCodeAnalysis(const CdcVehicleData& vehicle, const VehicleDamageData& damage);
    int analyseDamage();
    void storeInto(VehicleDamageData& damage) const;
    const CrushAnalysis& result() const { return r_; }

private:
    int profileFromCdc();
    int crushEnergyAndForce();
    int impulseGeometry();
    int computeDeltaV();

    char code_[sizeof VehicleDamageData::CDC] {};
    double pdof_ = 0;
    std::array<double, kMaxZones> a_ {}, b_ {};
    bool useDepth_ = false, useOffset_ = false, useWidth_ = false, useImpulse_ = false;
    double mass_ = 0, cgToFront_ = 0, cgToRear_ = 0, halfWidth_ = 0, k2_ = 0;
    CrushAnalysis r_;
};

CrushCodeAnalysis::CrushCodeAnalysis(const CdcVehicleData& vehicle, const VehicleDamageData& damage)
{
    std::memcpy(code_, damage.CDC, sizeof code_);
    pdof_ = damage.PDOF[0];
    r_.numZones = damage.numZones;
    r_.width = damage.width;
    r_.offset = damage.offset;
    r_.impulseX = damage.impulseCenter[0];
    r_.impulseY = damage.impulseCenter[1];
    // Every depth the zones can use, the last one of nine zones too.
    for (int i = 0; i <= kMaxZones; ++i)
        r_.depths[size_t(i)] = damage.crushDepths[i];
    for (int i = 0; i < kMaxZones; ++i) {
        a_[size_t(i)] = damage.stiffA[i];
        b_[size_t(i)] = damage.stiffB[i];
    }
    useDepth_ = damage.useDepth != 0;
    useOffset_ = damage.useOffset != 0;
    useWidth_ = damage.useWidth != 0;
    useImpulse_ = damage.useImpulse != 0;
    mass_ = vehicle.mass;
    cgToFront_ = vehicle.cgToFront;
    cgToRear_ = vehicle.cgToRear;
    halfWidth_ = vehicle.halfWidth;
    k2_ = mass_ != 0 ? vehicle.yawInertia / mass_ : 0.0;
}

int CrushCodeAnalysis::analyseDamage()
{
    r_.effectiveMass = 1.0;
    r_.energyFactor = 0.0;
    if (const int result = profileFromCdc())
        return result;
    // Written as a negation so that a mass that is not a number fails too. It comes after the
    // profile, so the caller's CrushAnalysis still shows the shape and extent depth when there is
    // no mass.
    if (!(mass_ > 0))
        return kNotAnalysable;
    // The braced list is evaluated left to right and in full before the loop looks at it, so the
    // later steps run even after an earlier one has failed and must cope with the values they
    // find. The first nonzero code is returned.
    for (int step : {crushEnergyAndForce(), impulseGeometry(), computeDeltaV()})
        if (step)
            return step;
    // Every value stored must be a number the record's floats hold (extreme stiffness or depths
    // from a damaged file can overflow them).
    for (double value : {r_.energy, r_.force, r_.impulseX, r_.impulseY, r_.deltaVTot, r_.deltaVFwd, r_.deltaVLat,
                         r_.width, r_.offset})
        if (!fitsFloat(value))
            return kNotAnalysable;
    for (double depth : r_.depths)
        if (!fitsFloat(depth))
            return kNotAnalysable;
    return 0;
}

// For the code 12FDEW3 the location is F, the horizontal letter D and the extent 3: with cgToFront
// 80 and halfWidth 36 the depth is 0.3125 × 80 = 25, the width 72 and the offset 0.
int CrushCodeAnalysis::profileFromCdc()
{
    const int capacity = int(sizeof code_);
    const char location = codeChar(code_, capacity, 2);
    const char horizontal = codeChar(code_, capacity, 3);
    const char distribution = codeChar(code_, capacity, 5);
    const char extent = codeChar(code_, capacity, 6);
    if (extent < '1' || extent > '9')
        return kUnreadableCode;
    const size_t zone = size_t(extent - '1');
    const double v = cgToFront_, u = cgToRear_, t = halfWidth_;

    double a = 0, width = 0, offset = 0;
    int shape = 0;
    if (location == 'F' || location == 'B') {
        r_.side = location == 'F' ? Side::Front : Side::Back;
        a = location == 'F' ? kFrontFactors[zone] * v : kBackFactors[zone] * u;
        switch (horizontal) {
        // 0.666 t is about a third of the full width 2t. With t = 36, L is 23.976 wide and centred
        // at -23.976, so it covers -35.964 to -11.988.
        case 'C': shape = 1, width = 0.666 * t, offset = 0; break;
        case 'D': shape = 3, width = 2 * t, offset = 0; break;
        case 'L': shape = 4, width = 0.666 * t, offset = -0.666 * t; break;
        case 'R': shape = 2, width = 0.666 * t, offset = 0.666 * t; break;
        case 'Y': shape = 4, width = 1.32 * t, offset = -0.333 * t; break;
        case 'Z': shape = 2, width = 1.32 * t, offset = 0.333 * t; break;
        default: return kUnreadableCode;
        }
    } else if (location == 'R' || location == 'L') {
        r_.side = location == 'R' ? Side::Right : Side::Left;
        a = kSideFactors[zone] * t;
        switch (horizontal) {
        // u is negative, so -0.43 u is a positive width and 0.79 u an offset toward the rear.
        case 'B': shape = 4, width = -0.43 * u, offset = 0.79 * u; break;
        case 'D': shape = 3, width = 0.69 * v - 0.57 * u, offset = 0; break;
        case 'F': shape = 2, width = 0.63 * v, offset = 0.69 * v; break;
        case 'P': shape = 1, width = 0.37 * v - 0.57 * u, offset = 0; break;
        case 'Y': shape = 2, width = v, offset = 0.5 * v; break;
        case 'Z': shape = 4, width = -u, offset = 0.5 * u; break;
        default: return kUnreadableCode;
        }
    } else {
        return kUnreadableCode;
    }
    r_.shape = shape;
    r_.extentDepth = a;
    if (useOffset_)
        r_.offset = offset;
    if (useWidth_)
        r_.width = distribution == 'N' ? 16.0 : width;
    if (useDepth_) {
        r_.numZones = 3;
        // Unlisted letters have already returned, so shape is 1 to 4 here. With a = 20, shape 2
        // gives 0, 10, 10, 20. Depths after the fourth keep the record's values.
        const double profiles[4][4] = {{0, a, a, 0}, {0, a / 2, a / 2, a}, {a, a, a, a}, {a, a / 2, a / 2, 0}};
        std::copy(profiles[shape - 1], profiles[shape - 1] + 4, r_.depths.begin());
    }
    return 0;
}

int CrushCodeAnalysis::crushEnergyAndForce()
{
    const int n = r_.numZones;
    if (n < 1 || n > kMaxZones)
        return kNotAnalysable;
    for (int i = 0; i < n; ++i)
        if (b_[size_t(i)] == 0)
            return kNotAnalysable;
    const double w = r_.width;
    const double delta = w / n;
    const auto& c = r_.depths;

    double force = 0;
    std::array<double, kMaxZones> zoneForce {};
    for (size_t i = 0; i < size_t(n); ++i) {
        // B times the mean depth, plus A, is the force per unit width. With A = 100, B = 50,
        // depths 0 and 10 and a zone 20 wide: (250 + 100) × 20 = 7000.
        zoneForce[i] = (b_[i] * (c[i] + c[i + 1]) / 2 + a_[i]) * delta;
        force += zoneForce[i];
    }
    r_.force = force;
    r_.energy = crushEnergy(c.data(), n, w, a_.data(), b_.data());

    // The centroid of the force over the crushed zones, each weighted by its share of the force
    // and its crushed area.
    double weights = 0, position = 0, depth = 0;
    for (size_t i = 0; i < size_t(n); ++i) {
        const double sum = c[i] + c[i + 1];
        // An uncrushed zone has no area to weigh, and going on would divide 0 by 0.
        if (c[i] == 0 && c[i + 1] == 0)
            continue;
        const double share = force != 0 ? zoneForce[i] / force : 0.0;
        const double weight = share * delta * sum / 2;
        weights += weight;
        // The centroid of the zone's trapezoid, measured from the start of the first zone: depths
        // 0 and 10 put it 20 / 30, two thirds of the way along the zone, and equal depths put it
        // halfway.
        position += weight * delta * (double(i) + (2 * c[i + 1] + c[i]) / (3 * sum));
        depth += weight * (c[i] * c[i] + c[i] * c[i + 1] + c[i + 1] * c[i + 1]) / (3 * sum);
    }
    const double xc = weights != 0 ? position / weights : 0.0;
    r_.centroidDepth = weights != 0 ? depth / weights : 0.0;
    r_.centroidOffset = xc - w / 2;
    return 0;
}

int CrushCodeAnalysis::impulseGeometry()
{
    double theta = pdof_;
    if (theta > kPi)
        theta -= 2 * kPi;
    const double sign = theta < 0 ? -1.0 : 1.0;
    const double across = r_.offset + r_.centroidOffset;
    const double dc = r_.centroidDepth;
    double x = 0, y = 0, alpha = theta;
    switch (r_.side) {
    case Side::Front: x = cgToFront_ - dc, y = across; break;
    // On the sides α is the angle between the force and the normal of the damaged face: a force at
    // π/2 on the right, or -π/2 on the left, gives 0.
    case Side::Right: x = across, y = halfWidth_ - dc, alpha = theta - sign * kPi / 2; break;
    case Side::Back: x = cgToRear_ + dc, y = across; break;
    case Side::Left: x = across, y = dc - halfWidth_, alpha = theta - sign * kPi / 2; break;
    }
    if (useImpulse_) {
        r_.impulseX = x;
        r_.impulseY = y;
    }
    const double cosAlpha = std::cos(alpha);
    if (std::fabs(cosAlpha) < kAlongSurface)
        return kNotAnalysable;
    // The perpendicular distance from the centre of gravity to the line of force. When useImpulse
    // is off, the impulse centre taken from the record decides it.
    r_.momentArm = r_.impulseY * std::cos(theta) - r_.impulseX * std::sin(theta);
    const double tan2 = std::tan(alpha) * std::tan(alpha);
    r_.energyFactor = tan2 >= 1 ? 2.0 : 1 + tan2;
    r_.energy *= r_.energyFactor;
    r_.force /= std::fabs(cosAlpha);
    const double turning = k2_ + r_.momentArm * r_.momentArm;
    if (!(turning > 0))
        return kNotAnalysable;
    // With k² = 1600 and a moment arm of 20 this is 1600 / 2000 = 0.8; a force through the centre
    // of gravity gives 1.
    r_.effectiveMass = k2_ / turning;
    return 0;
}

int CrushCodeAnalysis::computeDeltaV()
{
    const double gamma = r_.effectiveMass;
    // The partner's mass is so large that this is nearly 2γE / m: γ = 0.8, E = 1000000 and m = 10
    // give just under 160000, a delta-V just under 400.
    const double squared = 2 * gamma * r_.energy / (mass_ * (1 + gamma * mass_ / kPartnerMass));
    if (!(squared >= 0))
        return kNotAnalysable;
    r_.deltaVTot = std::sqrt(squared);
    r_.deltaVFwd = -std::cos(pdof_) * r_.deltaVTot;
    r_.deltaVLat = -std::sin(pdof_) * r_.deltaVTot;
    return 0;
}

void CrushCodeAnalysis::storeInto(VehicleDamageData& damage) const
{
    damage.impulseCenter[0] = float(r_.impulseX);
    damage.impulseCenter[1] = float(r_.impulseY);
    damage.numZones = r_.numZones;
    damage.width = float(r_.width);
    damage.offset = float(r_.offset);
    for (int i = 0; i <= kMaxZones; ++i)
        damage.crushDepths[i] = float(r_.depths[size_t(i)]);
    damage.deltaVTot = float(r_.deltaVTot);
    damage.deltaVFwd = float(r_.deltaVFwd);
    damage.deltaVLat = float(r_.deltaVLat);
    damage.energy = float(r_.energy);
    damage.force = float(r_.force);
}

}  // namespace

double crushEnergy(const double* depths, int zones, double width, const double* a, const double* b)
{
    if (zones < 1 || zones > kMaxZones)
        return std::numeric_limits<double>::quiet_NaN();
    double crush = 0, stiff = 0, absorbed = 0;
    for (int i = 0; i < zones; ++i) {
        if (b[i] == 0)
            return std::numeric_limits<double>::quiet_NaN();
        const double c0 = depths[i], c1 = depths[i + 1];
        crush += b[i] * (c0 * c0 + c0 * c1 + c1 * c1) / 6;
        stiff += a[i] * (c0 + c1) / 2;
        absorbed += a[i] * a[i] / (2 * b[i]);
    }
    return width / zones * (crush + stiff + absorbed);
}

int computeCrushFromCdc(const CdcVehicleData& vehicle, VehicleDamageData& damage, CrushAnalysis* analysis)
{
    CrushCodeAnalysis run(vehicle, damage);
    const int result = run.analyseDamage();
    // Handed over before the result is tested, so a failed run still shows the values it reached.
    if (analysis)
        *analysis = run.result();
    if (result != 0)
        return result;
    run.storeInto(damage);
    return 0;
}

float clockToPdof(int hour)
{
    if (hour < 1 || hour > 12)
        return kNoPdof;
    double angle = hour * kPi / 6;
    while (angle > kPi)
        angle -= 2 * kPi;
    while (angle < -kPi)
        angle += 2 * kPi;
    if (std::fabs(angle) <= 1e-6)
        angle = 0;
    return float(angle);
}

int damagedSideOfCode(const char* code, int capacity)
{
    // This numbering is not that of Side, which starts at 1 and puts Right before Back, so neither
    // can be cast to the other.
    switch (codeChar(code, capacity, 2)) {
    case 'F': return 0;
    case 'B': return 1;
    case 'R': return 2;
    case 'L': return 3;
    default: return -1;
    }
}

}  // namespace crushcode
