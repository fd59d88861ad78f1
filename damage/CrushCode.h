#pragma once
// A vehicle's crush from its deformation classification code (the seven-character collision
// deformation code), and the crush energy, force, impulse centre and delta-V of the profile.
//
// The code's location letter (3rd character), horizontal letter (4th), distribution letter
// (6th) and extent zone (7th) give an idealised profile over the vehicle's extents; the damage
// record's use flags say which of depths, width, offset and impulse centre come from the code
// and which stay as the analyst typed them. The energy is the linear crush model per unit width
// (A·C + B·C²/2 + A²/2B, integrated over the zones), corrected by 1 + tan²α for an oblique force
// (at most 2); the delta-V takes the effective mass k²/(k² + h²) of the vehicle turning about its
// centre of gravity under a force with moment arm h.
//
// Everything here is in the vehicle's own units (lengths, mass and yaw inertia as stored); the
// damage profile dialog converts for display.
#include <array>
#include <cstdint>

struct VehicleDamageData;

// The vehicle as the crush analysis sees it.
struct CdcVehicleData {
    float cgToFront = 0;  // centre of gravity to the front extent (positive)
    float cgToRear = 0;   // to the rear extent (negative)
    float cgToRight = 0;  // to the right extent
    float cgToLeft = 0;   // to the left extent
    float halfWidth = 0;
    float storedYawInertia = 0;
    float mass = 0;
    float yawInertia = 0;
};

namespace crushcode {

// The code cannot be read: location, horizontal letter or extent zone out of their sets.
constexpr int kUnreadableCode = -5419;
// The profile cannot be analysed: no zones (or more than the record holds), a zone without B
// stiffness, no mass, a force along the damaged surface, or a result that is no number.
constexpr int kNotAnalysable = -5420;

constexpr int kMaxZones = 9;
// A clock direction outside 1..12.
constexpr float kNoPdof = -999.0f;

// The damaged side as the impulse geometry numbers it.
enum class Side : int { Front = 1, Right = 2, Back = 3, Left = 4 };

// What one analysis found, with the values between (the dialog draws from them; tests read them).
struct CrushAnalysis {
    Side side = Side::Front;
    int shape = 0;         // 1 centred, 2 toward the right (or rear), 3 distributed, 4 toward the left (or front)
    double extentDepth = 0;  // the depth the extent zone stands for
    int numZones = 0;
    double width = 0, offset = 0;
    std::array<double, kMaxZones + 1> depths {};
    double energy = 0, force = 0;
    double centroidOffset = 0, centroidDepth = 0;
    double impulseX = 0, impulseY = 0;
    double momentArm = 0;
    double energyFactor = 0;
    double effectiveMass = 1;  // the factor k²/(k² + h²)
    double deltaVTot = 0, deltaVFwd = 0, deltaVLat = 0;
};

// Analyses the damage record against the vehicle and writes the profile (where its use flags
// say so) and the results back into it: 0 on success, else kUnreadableCode or kNotAnalysable with
// the record unchanged. `analysis` (optional) receives the values found.
int computeCrushFromCdc(const CdcVehicleData& vehicle, VehicleDamageData& damage, CrushAnalysis* analysis = nullptr);

// The crush energy of a profile of zones + 1 depths over the width, zone i between depths i and
// i + 1 with its stiffness a[i], b[i]: width / zones × the sum over the zones of
// b (Ci² + Ci·Ci+1 + Ci+1²) / 6 + a (Ci + Ci+1) / 2 + a² / 2b (no correction for an oblique
// force). NaN for no zones, more than nine, or a zone without b.
double crushEnergy(const double* depths, int zones, double width, const double* a, const double* b);

// The principal direction of force of a clock direction 1..12 in radians (12 o'clock 0, 3 o'clock
// π/2, 9 o'clock -π/2); kNoPdof for any other number.
float clockToPdof(int hour);

// The damaged side of a code as the dialog numbers it (0 front, 1 back, 2 right, 3 left) from its
// 3rd character F, B, R or L (any case); -1 for none. At most `capacity` characters are read.
int damagedSideOfCode(const char* code, int capacity);

}  // namespace crushcode
