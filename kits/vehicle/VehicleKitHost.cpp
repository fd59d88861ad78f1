#include "kits/vehicle/VehicleKitHost.h"

int VehicleKitHost::fitVehicleAttitude(const VehicleAttitudeInput&, float& height, float& roll, float& pitch) const
{
    // Without a case there is no ground to fit to: report a fit that must not be applied.
    height = roll = pitch = 0;
    return -1;
}

namespace {
VehicleKitHost defaultHost;
VehicleKitHost* installed = nullptr;
}  // namespace

VehicleKitHost& vehicleKitHost()
{
    return installed ? *installed : defaultHost;
}

VehicleKitHost* setVehicleKitHost(VehicleKitHost* host)
{
    VehicleKitHost* previous = installed;
    installed = host;
    return previous;
}
