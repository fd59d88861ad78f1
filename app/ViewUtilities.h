#pragma once
// Bookkeeping helpers of the main view: the print picture area, and the comparisons behind the
// Information command and the backup order. (The centre-of-gravity basis of vehicle coordinates
// is in model/CgBasis.h.)
#include "model/records/VeInfo.h"

#include <cstdint>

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
