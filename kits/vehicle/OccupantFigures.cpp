/*
 * Holds the one installed figures pointer, which is neither owned nor deleted here.
 */
#include "kits/vehicle/OccupantFigures.h"

namespace {
const OccupantFigures* installed = nullptr;
}  // namespace

const OccupantFigures* occupantFigures()
{
    return installed;
}

void setOccupantFigures(const OccupantFigures* figures)
{
    installed = figures;
}
