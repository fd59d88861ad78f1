#include "editors/chassis/CgSideRules.h"

#include "model/VehicleNode.h"

const CgSideKeys& cgSideKeys(CgSide side)
{
    static const CgSideKeys keys[4] = {
        {"C2DCGToFrontStiffnessDlg", "VehicleCGFrontTitle", "CGToLocLength", "CGToLocLength", "OverallLength",
         "FrontOhang", "CG To Front Dialog", "DirtyVehicleFrontCgStiff", 0, 0, 4194, 4193, 4192, 4197, 2103, 4196,
         4195},
        {"C2DCGToBackStiffnessDlg", "VehicleCGRearTitle", "CGToRearLocLength", "Xr", "OverallLengthXr", "RearOhang",
         "CG To Back Dialog", "DirtyVehicleBackCgStiff", 2, 0, 1628, 1737, 2096, 1630, 2098, 1629, 2097},
        {"C2DCGToRightStiffnessDlg", "VehicleCGRtSideTitle", "DistRight", "DistRight", "OverallWidthYl", nullptr,
         "CG To Right Dialog", "DirtyVehicleRightCgStiff", 1, 1, 4200, 4199, 4198, 1892, 2107, 0, 0},
        {"C2DCGToLeftStiffnessDlg", "VehicleCGLtSideTitle", "DistLeft", "DistLeft", "OverallWidthYl", nullptr,
         "CG To Left Dialog", "DirtyVehicleLeftCgStiff", 3, 1, 4204, 4203, 4202, 1895, 2105, 0, 0},
    };
    return keys[static_cast<int>(side)];
}

float cgStoredWidth(const VehicleNode& vehicle, CgSide /*side*/)
{
    // Right: its own distance minus the left one; left: the right one minus its own.
    return vehicle.cgToRightSide.distance - vehicle.cgToLeftSide.distance;
}
