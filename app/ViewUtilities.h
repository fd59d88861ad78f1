#pragma once
// Geometry and bookkeeping helpers of the main view that the editors, the result windows and
// the kits share: the conversion of vehicle coordinates between the total-mass and the
// sprung-mass centre of gravity, vehicle-fixed to earth-fixed vectors, the print picture area,
// and the comparisons behind the Information command and the backup order.
#include "model/records/VeInfo.h"

#include <cstdint>

class VehicleNode;

// Status of convertVehicleCGBasis.
constexpr int32_t kCgBasisOk = 0;
constexpr int32_t kCgBasisBadAxis = -9999;
// A weight the conversion divides by is 0 (no mass, or a wheel group without tires and
// unsprung mass): the result is 0 instead of a value that is not a number.
constexpr int32_t kCgBasisZeroWeight = -9998;

// Converts one coordinate (axis 0 x, 1 y, 2 z) of the basis origin. Direction 1: the position of
// the total-mass CG in the sprung-mass basis, from the wheel locations of the records. Any other
// direction: the position of the sprung-mass CG in the total-mass basis, from the caller's wheel
// coordinates (two per axle, the first wheel then the second). gravity: the case's gravitational
// constant. Single-precision arithmetic throughout.
float convertVehicleCGBasis(const VehicleNode& vehicle, int axis, int direction, const float* coordinates,
                            int32_t& status, float gravity);

// Turns a vehicle-fixed vector into earth-fixed axes: Rz(yaw) Ry(pitch) Rx(roll), angles in
// radians. x, y and z are all read before any is written.
void rotateBodyToGlobal(float& x, float& y, float& z, float roll, float pitch, float yaw);

// What the print routine knows of the printer, in device pixels.
struct PrintDevice {
    int printableWidth = 0;
    int printableHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int leftOffset = 0;  // physical offset of the printable area
    int topOffset = 0;
};

// Where a picture goes on the page: a square of side `side` scaled by xScale and yScale,
// placed at left, top (relative to the printable area).
struct PrintArea {
    int side = 0;
    float xScale = 1.0f;
    float yScale = 1.0f;
    int left = 0;
    int top = 0;
};

// viewportSize: width in the low 16 bits, height in the high 16 bits.
PrintArea computePrintArea(uint32_t viewportSize, const PrintDevice& device);

// 1 when the type or one of make, model, year and style differ; else -1 when one of the number
// of axles, driver side, engine location and drive axle differs; else 0.
int compareVehicleInfo(VeInfo a, VeInfo b);

// 1 when the first time stamp is later than the second, else 0 (newest-first order).
int compareTimeStamps(int64_t first, int64_t second);
