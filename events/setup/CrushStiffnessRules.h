#pragma once
// The rules of the crush stiffness zone dialogs that need no window. One dialog edits the nine A
// coefficients of a damage record, its twin the nine B coefficients; the twins differ only in the
// data of StiffnessTwin. Zones numbered 0..8 here are the user's zones 1..9.
//
// Each zone keeps what its field showed when it was last filled: the text and the exact value
// behind it. A field whose text is still that text gives the exact value back, so opening and
// closing with OK, or copying zone 1 to the others, does not wear the values down to the decimals
// shown. Zones not in use are never read: OK writes their stored values back as they were.
#include <array>
#include <cstdint>
#include <string>

struct VehicleDamageData;
class ResourceNode;

namespace stiffness {

constexpr int kZoneCount = 9;

enum class Coefficient { A, B };

// The data that tells the A dialog from the B dialog.
struct StiffnessTwin {
    Coefficient coefficient;
    int dialogId;
    const char* titleKey;
    const char* zoneKeyPrefix;  // followed by the zone number 1..9
    int firstSlider, firstEdit, firstLabel;  // ids of zone 1; zone i adds i - 1
    int allSameButton;
    float (VehicleDamageData::*values)[kZoneCount];  // the coefficients read and written
};
const StiffnessTwin& stiffnessTwin(Coefficient coefficient);

// "EventAStiffZone1" .. "EventBStiffZone9" for zone 0..8.
std::string zoneKey(const StiffnessTwin& twin, int zone);
// The language key of a damage profile's side: 0 "Front", 1 "Back", 2 "RightSide", 3 "LeftSide";
// "" for any other side.
const char* damageSideKey(int side);
// The title key's text, then " (" the side's text ")" when the side key is not empty.
std::string stiffnessTitle(const StiffnessTwin& twin, const std::string& sideKey);
// The record's zone count held to 0..9 (a damaged file may hold any number).
int zonesInUse(int32_t numZones);

// A zone's text read as a number: the whole text (blanks around it allowed) must be one.
bool readZoneNumber(const std::string& text, double& value);

// Why a zone's text was refused.
enum class ZoneRefusal { None, NotANumber, OutOfRange };

class StiffnessZones {
public:
    // programValues: the record's nine coefficients; entries: the zones' language entries (a zone
    // without its entry shows and stores its value unconverted and is not range-checked).
    StiffnessZones(const float (&programValues)[kZoneCount], int32_t numZones,
                   const std::array<const ResourceNode*, kZoneCount>& entries);

    int zoneCount() const { return zoneCount_; }
    bool inUse(int zone) const { return zone < zoneCount_; }
    // What the field of the zone shows: the value in display units in the entry's format.
    const std::string& text(int zone) const { return zones_[size_t(zone)].text; }
    double displayValue(int zone) const { return zones_[size_t(zone)].display; }
    float programValue(int zone) const { return zones_[size_t(zone)].program; }

    // "All Same As Zone 1": zone 1's typed text is read and the zones in use from 2 on take its
    // value. Refuses (and changes nothing) when zone 1's text is not a number; refusedZone 0.
    // Another zone's text is of no account, since it is replaced.
    ZoneRefusal copyZone1(const std::string& zone1Text, int& refusedZone);

    // OK: the typed texts of the zones in use, in order, read as numbers (the first that is not
    // one refused with "ErFieldNotANumber", naming the field) and then checked against their
    // valid ranges (the first outside refused with the range check's message); values only
    // outside the typical range are warned about and kept. On success out holds all nine
    // coefficients in program units; on a refusal refusedZone names the zone and out is left
    // as it was.
    ZoneRefusal store(const std::array<std::string, kZoneCount>& typed, float (&out)[kZoneCount],
                      int& refusedZone) const;

private:
    struct Zone {
        std::string text;
        double display = 0;
        float program = 0;
    };
    void show(int zone, double display, float program);

    std::array<const ResourceNode*, kZoneCount> entries_;
    std::array<Zone, kZoneCount> zones_;
    int zoneCount_ = 0;
};

}  // namespace stiffness
