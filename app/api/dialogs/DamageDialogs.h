#pragma once
// The dialogs of the damage subsystem (damage/).
#include <cstdint>

class QWidget;
struct VehicleDamageData;

// Set-up > Damage Profiles: the damage profile of a vehicle of the current event, on a copy
// the caller stores on OK.
class DamageProfileDialog {
public:
    virtual ~DamageProfileDialog() = default;
    virtual bool damageProfile(QWidget* parent, VehicleDamageData& profile, int32_t vehicleId) = 0;
};
