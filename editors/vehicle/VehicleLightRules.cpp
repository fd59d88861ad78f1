/*
 * Edits a private copy of a vehicle's light list. fieldsOf turns a light's stored numbers into
 * display units, storeLight converts edited ones back into the copy, and accepted derives from the
 * copy the list for the vehicle. Both directions pick the resource entry through the same small
 * table, so a value is shown and stored by one rule. The list handed in is not written to.
 */
#include "editors/vehicle/VehicleLightRules.h"

#include "foundation/Resources.h"

#include <cstring>

// The position is the light type's number; aims() relies on this order, with types 1 to 3 being
// the head, fog and driving lights.
const char* const VehicleLightRules::kTypeKeys[kTypeCount] = {
    "UnknownLight", "HeadLight",   "FogLight",    "DrivingLight", "RunningLight",
    "TailLight",    "BrakeLight",  "BackupLight", "SignalLight",  "EmergencyFlasherLight",
};

namespace {

// The entry of each value: azimuth and zenith share the direction entry.
constexpr int kEntryOf[VehicleLightRules::ValueCount] = {0, 1, 1, 2, 3};

// The pointers stand in the order of the Value enum, which indexes them, so value must lie from 0
// to 4. The result points into the given light and is valid only as long as that light.
float* lightValue(VeLight& light, int value)
{
    float* values[VehicleLightRules::ValueCount] = {&light.intensity, &light.direction[0], &light.direction[1],
                                                    &light.coneAngle, &light.dropoff};
    return values[value];
}

}  // namespace

VehicleLightRules::VehicleLightRules(const VeLightList& lights, const ResourceNode* const entries[4])
    : working_(lights)
{
    working_.ownerId = lights.ownerId;
    for (int i = 0; i < 4; ++i)
        entries_[i] = entries[i];
}

std::vector<std::string> VehicleLightRules::lines() const
{
    std::vector<std::string> out;
    for (const VeLight& light : working_.entries) {
        const std::string node(light.nodeName, strnlen(light.nodeName, sizeof light.nodeName));
        // Cuts 10 characters, the length of the prefix: "QEL_LIGHT_LEFT" gives "LEFT". A name of
        // 10 characters or fewer is shown whole.
        out.push_back(node.size() > 10 ? node.substr(10) : node);
    }
    return out;
}

int VehicleLightRules::firstShown() const
{
    if (working_.count() == 0)
        return -1;
    return working_.current >= 0 && working_.current < working_.count() ? working_.current : 0;
}

float VehicleLightRules::toShown(int value, float stored) const
{
    const ResourceNode* entry = entries_[kEntryOf[value]];
    return entry ? entry->convert(stored, 1) : stored;
}

float VehicleLightRules::toStored(int value, float shown) const
{
    const ResourceNode* entry = entries_[kEntryOf[value]];
    return entry ? entry->convert(shown, 0) : shown;
}

VehicleLightRules::Fields VehicleLightRules::fieldsOf(int index) const
{
    Fields fields;
    if (index < 0 || index >= count())
        return fields;
    // A copy, because lightValue needs a light it may modify and this method is const. The typed
    // flags stay false, so fields stored back untouched leave the five numbers as they were.
    VeLight light = working_.entries[size_t(index)];
    fields.name = std::string(light.description, strnlen(light.description, sizeof light.description));
    fields.type = light.lightType;
    for (int v = 0; v < ValueCount; ++v)
        fields.value[v] = toShown(v, *lightValue(light, v));
    for (int k = 0; k < 3; ++k)
        fields.colour[k] = light.color1[k];
    return fields;
}

void VehicleLightRules::setType(int index, int type)
{
    if (index >= 0 && index < count())
        working_.entries[size_t(index)].lightType = type;
}

void VehicleLightRules::storeLight(int index, const Fields& fields)
{
    if (index < 0 || index >= count())
        return;
    VeLight& light = working_.entries[size_t(index)];
    const std::string name = fields.name.substr(0, kLongestName);
    // Cleared first so that no tail of a longer old name remains behind a shorter new one.
    std::memset(light.description, 0, sizeof light.description);
    std::memcpy(light.description, name.data(), name.size());
    light.lightType = fields.type;
    // A number the user did not type keeps its stored value exactly, instead of one rounded by the
    // trip through display text.
    for (int v = 0; v < ValueCount; ++v)
        if (fields.typed[v])
            *lightValue(light, v) = toStored(v, fields.value[v]);
    for (int k = 0; k < 3; ++k)
        light.color1[k] = fields.colour[k];
    working_.current = index;
}

VeLightList VehicleLightRules::accepted(const VeLightList& vehicleLights) const
{
    VeLightList out = working_;
    out.ownerId = vehicleLights.ownerId;
    // Lights are paired by index up to the shorter list. With a working stamp of 5 and two types
    // changed, the result carries 7; other edits do not raise it here.
    for (int i = 0; i < out.count() && i < vehicleLights.count(); ++i)
        if (out.entries[size_t(i)].lightType != vehicleLights.entries[size_t(i)].lightType)
            ++out.changeStamp;
    return out;
}
