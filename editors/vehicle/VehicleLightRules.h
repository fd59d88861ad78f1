#pragma once
// The vehicle lights dialog without its widgets: a working copy of the vehicle's light list, the
// list's lines (the switch names without their "QEL_LIGHT_" prefix), the light shown first, the
// types and which of them aim (head, fog and driving lights: direction, cone angle and drop-off
// enabled), what the boxes show of a light and how it is stored back, and the list OK gives the
// vehicle: its change stamp raised once for every light whose type changed.
#include "model/records/VeContact.h"

#include <string>
#include <vector>

class ResourceNode;

class VehicleLightRules {
public:
    enum Value { Intensity, Azimuth, Zenith, ConeAngle, Dropoff, ValueCount };
    static constexpr int kTypeCount = 10;
    static const char* const kTypeKeys[kTypeCount];
    // The longest name stored (the rest of a longer one is cut).
    static constexpr size_t kLongestName = 30;

    // What the dialog shows of a light. value: display units; typed: the box no longer shows the
    // text written into it (its value then replaces the stored one).
    struct Fields {
        std::string name;
        int type = 0;
        float value[ValueCount] = {};
        bool typed[ValueCount] = {};
        float colour[3] = {1, 1, 1};
    };

    // entries: "VehLightIntensity", "VehLightDirection" (azimuth and zenith), "VehLightConeAngle",
    // "VehLightDropoff"; a null entry shows program units.
    VehicleLightRules(const VeLightList& lights, const ResourceNode* const entries[4]);

    const VeLightList& working() const { return working_; }
    int count() const { return working_.count(); }
    std::vector<std::string> lines() const;
    // The light shown at opening: the list's current light when it is one of the list, else 0;
    // -1 without lights.
    int firstShown() const;
    static bool aims(int type) { return type >= 1 && type <= 3; }

    Fields fieldsOf(int index) const;
    // The type chosen for a light takes effect at once.
    void setType(int index, int type);
    // The light takes the fields (name cut to 30 characters) and becomes the current one.
    void storeLight(int index, const Fields& fields);
    // The list for the vehicle after OK: the change stamp raised by one for each light whose type
    // differs from the vehicle's light at that index.
    VeLightList accepted(const VeLightList& vehicleLights) const;

private:
    float toShown(int value, float stored) const;
    float toStored(int value, float shown) const;

    VeLightList working_;
    const ResourceNode* entries_[4] = {};
};
