#pragma once
// The vehicle's own parts: the body (at minus the body's CG change), the wheels and the
// centre-of-gravity markers.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoSwitch;

class VehicleHierarchyKit : public SoBaseKit {
    SO_KIT_HEADER(VehicleHierarchyKit);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBodySep);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBodyTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBodyMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBodyDrawSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBody);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkWheels);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTotalMassCGMarker);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkSprungMassCGMarker);

public:
    static void initClass();
    VehicleHierarchyKit();

    // The switch over the body (an inner part, not reachable through getPart).
    SoSwitch* bodyDrawSwitch();

    // The time window of the vehicle's animation engines; (0, 0, -1) is no limit.
    void setAnimationTimeRange(float offset, float lower, float upper);
    float timeOffset() const { return timeOffset_; }
    float timeLower() const { return timeLower_; }
    float timeUpper() const { return timeUpper_; }

protected:
    ~VehicleHierarchyKit() override;

private:
    float timeOffset_ = 0, timeLower_ = 0, timeUpper_ = -1;
};
