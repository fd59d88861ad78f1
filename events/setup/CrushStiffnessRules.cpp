/*
 * Carries nine zone coefficients between program units and field text without wearing down the
 * untouched ones. The constructor gives each zone its text, display value and program value;
 * copyZone1 refills the zones in use from zone 1, and store compares the typed texts with the kept
 * ones to decide which to reread. The fields have to be refilled from text() after a copy for that
 * comparison to recognise them as untouched. A refusal leaves the kept zones unchanged.
 */
#include "events/setup/CrushStiffnessRules.h"

#include "calc/records/PositionRecords.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cstdlib>

namespace stiffness {

namespace {

// A has to stay first, since stiffnessTwin picks the row by index.
const StiffnessTwin kStiffnessTwins[2] = {
    {Coefficient::A, 334, "EventAStiffnessTitle", "EventAStiffZone", 2387, 2432, 2423, 2496,
     &VehicleDamageData::stiffA},
    {Coefficient::B, 335, "EventBStiffnessTitle", "EventBStiffZone", 2405, 2414, 2396, 2497,
     &VehicleDamageData::stiffB},
};

std::string zoneFieldName(const ResourceNode* entry, int zone)
{
    return entry ? entry->realName() : "zone " + std::to_string(zone + 1);
}

}  // namespace

const StiffnessTwin& stiffnessTwin(Coefficient coefficient)
{
    return kStiffnessTwins[coefficient == Coefficient::A ? 0 : 1];
}

std::string zoneKey(const StiffnessTwin& twin, int zone)
{
    return twin.zoneKeyPrefix + std::to_string(zone + 1);
}

const char* damageSideKey(int side)
{
    switch (side) {
    case 0: return "Front";
    case 1: return "Back";
    case 2: return "RightSide";
    case 3: return "LeftSide";
    default: return "";
    }
}

std::string stiffnessTitle(const StiffnessTwin& twin, const std::string& sideKey)
{
    std::string title = languageText(twin.titleKey);
    if (!sideKey.empty())
        title += " (" + languageText(sideKey) + ")";
    return title;
}

int zonesInUse(int32_t numZones)
{
    return std::clamp<int32_t>(numZones, 0, kZoneCount);
}

// strtod must stop exactly at the end of the trimmed text: "1e3" gives 1000, while "12 34" and
// "12x" are refused. value may already be overwritten when the result is false, as "12x" leaves 12
// in it.
bool readZoneNumber(const std::string& text, double& value)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t");
    const std::string number = text.substr(first, last - first + 1);
    char* end = nullptr;
    value = std::strtod(number.c_str(), &end);
    return end != number.c_str() && *end == '\0';
}

StiffnessZones::StiffnessZones(const float (&programValues)[kZoneCount], int32_t numZones,
                               const std::array<const ResourceNode*, kZoneCount>& entries)
    : entries_(entries), zoneCount_(zonesInUse(numZones))
{
    // Zones beyond the count are filled too, because store writes their program values back.
    // convert with 1 goes from program to display units, with 0 the other way.
    for (int z = 0; z < kZoneCount; ++z) {
        const float program = programValues[z];
        show(z, entries_[size_t(z)] ? entries_[size_t(z)]->convert(program, 1) : program, program);
    }
}

void StiffnessZones::show(int zone, double display, float program)
{
    Zone& z = zones_[size_t(zone)];
    const ResourceNode* entry = entries_[size_t(zone)];
    z.display = display;
    z.program = program;
    const std::string text = formatNumber(entry ? fieldFormat(*entry) : std::string("%g"), display);
    // Leading blanks are dropped because the kept text must equal the field's text exactly for
    // store to see the zone as untouched.
    const size_t first = text.find_first_not_of(' ');
    z.text = first == std::string::npos ? text : text.substr(first);
}

ZoneRefusal StiffnessZones::copyZone1(const std::string& zone1Text, int& refusedZone)
{
    refusedZone = -1;
    if (zoneCount_ < 1)
        return ZoneRefusal::None;
    // Untouched text keeps zone 1's exact value; rereading it would spread the rounded decimals to
    // the other zones.
    if (zone1Text != zones_[0].text) {
        double value = 0;
        if (!readZoneNumber(zone1Text, value)) {
            refusedZone = 0;
            showMessage(formatText(languageText("ErFieldNotANumber"), zoneFieldName(entries_[0], 0), zone1Text),
                        MsgButtons::Ok, MsgIcon::Error);
            return ZoneRefusal::NotANumber;
        }
        show(0, value, entries_[0] ? entries_[0]->convert(float(value), 0) : float(value));
    }
    for (int z = 1; z < zoneCount_; ++z) {
        // The zones share one unit and format in each twin; another entry converts on its own.
        const float program = zones_[0].program;
        show(z, entries_[size_t(z)] ? entries_[size_t(z)]->convert(program, 1) : program, program);
    }
    return ZoneRefusal::None;
}

ZoneRefusal StiffnessZones::store(const std::array<std::string, kZoneCount>& typed, float (&out)[kZoneCount],
                                  int& refusedZone) const
{
    refusedZone = -1;
    std::array<double, kZoneCount> values {};
    std::array<bool, kZoneCount> changed {};
    for (int z = 0; z < zoneCount_; ++z) {
        changed[size_t(z)] = typed[size_t(z)] != zones_[size_t(z)].text;
        if (!changed[size_t(z)]) {
            // The range check below covers untouched zones as well, so they need their value here.
            values[size_t(z)] = zones_[size_t(z)].display;
            continue;
        }
        if (!readZoneNumber(typed[size_t(z)], values[size_t(z)])) {
            refusedZone = z;
            showMessage(formatText(languageText("ErFieldNotANumber"), zoneFieldName(entries_[size_t(z)], z),
                                   typed[size_t(z)].substr(0, 40)),
                        MsgButtons::Ok, MsgIcon::Error);
            return ZoneRefusal::NotANumber;
        }
    }
    // A separate pass, so that text in zone 5 that is no number is reported before a value out of
    // range in zone 2.
    for (int z = 0; z < zoneCount_; ++z)
        if (entries_[size_t(z)] && checkFieldRange(values[size_t(z)], *entries_[size_t(z)])) {
            refusedZone = z;
            return ZoneRefusal::OutOfRange;
        }
    // out is first written here, once no refusal can follow.
    for (int z = 0; z < kZoneCount; ++z) {
        const ResourceNode* entry = entries_[size_t(z)];
        // A stored 85.1234 shown as "85.1" and left alone goes back as 85.1234, with no conversion
        // to alter it.
        if (z >= zoneCount_ || !changed[size_t(z)])
            out[z] = zones_[size_t(z)].program;
        else
            out[z] = entry ? entry->convert(float(values[size_t(z)]), 0) : float(values[size_t(z)]);
    }
    return ZoneRefusal::None;
}

}  // namespace stiffness
