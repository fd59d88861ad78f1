/*
 * Decides, without widgets of its own, what the path-follower and wheel pages show, enable and
 * store. Field texts are parsed and then checked against their language entries, stopping at the
 * first failure. Row keys, record fields and row enums are tied together by position alone, so an
 * order changed in one has to change in its partners. For wheel records, clampPick keeps the
 * selected indices in range, the enabling functions turn flags into row states, and the sweeps
 * check stored values wheel by wheel. The method's capability words, tested through wordSet, also
 * choose the pages of the sheet.
 */
#include "events/driver/WheelRules.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cstdlib>

namespace driver {

namespace {

const ResourceNode* wheelRuleEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

bool wordSet(const CALC_HEADER& header, int offset)
{
    return header.word(offset) != 0;
}

}  // namespace

// ============================================================================ field rows

bool readFieldNumber(const std::string& text, double& value)
{
    // A text of blanks alone fails here and leaves value as the caller set it.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const size_t end = text.find_last_not_of(" \t");
    const std::string trimmed = text.substr(begin, end - begin + 1);
    char* stop = nullptr;
    value = std::strtod(trimmed.c_str(), &stop);
    // Both tests are needed: stop stays at the start when nothing was converted, and points at the
    // leftover when only a part was. "12.5x" converts to 12.5 but leaves stop on the x, so it is
    // refused.
    return stop != trimmed.c_str() && *stop == '\0';
}

FieldRowResult checkFieldRows(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
                              const std::vector<std::string>& names)
{
    FieldRowResult result;
    // Only rows that have both a key and a text are checked: three keys with two texts give two
    // values. names may be shorter, since a missing name has a fallback below.
    const size_t n = std::min(keys.size(), texts.size());
    result.values.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const ResourceNode* entry = wheelRuleEntry(keys[i]);
        if (!readFieldNumber(texts[i], result.values[i])) {
            // The caption passed in comes first, then the entry's own name, then the bare key, so
            // the message can name the row even without an entry.
            const std::string name = i < names.size() && !names[i].empty()
                                         ? names[i]
                                         : (entry ? entry->realName() : keys[i]);
            // Only this copy for the message is cut to 40 bytes.
            std::string typed = texts[i];
            if (typed.size() > 40)
                typed.resize(40);
            showMessage(formatText(languageText("ErFieldNotANumber"), name, typed), MsgButtons::Ok, MsgIcon::Error);
            result.failedRow = static_cast<int>(i);
            result.notANumber = true;
            return result;
        }
        // A key without an entry has no range to check, so its number passes as typed. On a
        // refusal notANumber stays false, which tells the two failures apart.
        if (entry && checkFieldRange(result.values[i], *entry)) {
            result.failedRow = static_cast<int>(i);
            return result;
        }
    }
    return result;
}

std::vector<std::string> missingEntries(const std::vector<std::string>& keys)
{
    // Without a language table every key counts as missing. Duplicates are kept: the coordinate
    // key that damageRowKeys holds three times would be listed three times.
    std::vector<std::string> missing;
    for (const std::string& key : keys)
        if (!wheelRuleEntry(key))
            missing.push_back(key);
    return missing;
}

std::string missingEntriesMessage(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty())
            text += "\n";
        text += "Unable to find resource for \"" + key + "\"!";
    }
    return text;
}

// ============================================================================ path follower

const char* pathTabKey(int tab)
{
    static const char* const keys[kPathTabCount] = {"EventDriverPathSourcePage", "EventDriverDriverPage",
                                                    "EventDriverMethodPage", "EventDriverSpeedPage",
                                                    "EventDriverFilterPage"};
    // A tab outside the table is pulled to the nearest end, so -1 gives the source page and 9 the
    // filter page.
    return keys[std::clamp(tab, 0, kPathTabCount - 1)];
}

int pathTabToShow(int32_t remembered)
{
    return remembered >= 1 && remembered <= 4 ? remembered : 0;
}

const std::vector<std::string>& driverRowKeys()
{
    // Position i here belongs to pointer i of driverRowFields; both lists have to be edited
    // together.
    static const std::vector<std::string> keys = {
        "EventDriverTstart",         "EventDriverdtSample",      "EventDriverPreviewDist", "EventDriverMinPreviewDist",
        "EventDriverMaxPathError",   "EventDriverMaxSpeedError", "EventDriverMaxLatAccel"};
    return keys;
}

const std::vector<std::string>& methodRowKeys()
{
    // The first four keys are the steering rows and the last four the torque rows, the split that
    // SteerWayView switches.
    static const std::vector<std::string> keys = {
        "EventDriverInitialSteer",     "EventDriverMaxSteerVel",  "EventDriverSteerCor",     "EventDriverSteerDamp",
        "EventDriverInitialSteerTorq", "EventDriverMaxSteerTorq", "EventDriverSteerTorqCor", "EventDriverSteerTorqDamp"};
    return keys;
}

const std::vector<std::string>& speedRowKeys()
{
    static const std::vector<std::string> keys = {
        "EventDriverInitThrottlePedal", "EventDriverMaxThrottlePedal", "EventDriverThrottleCor",
        "EventDriverThrottleDamp",      "EventDriverInitBrakePedal",   "EventDriverMaxBrakePedal",
        "EventDriverBrakeCor",          "EventDriverBrakeDamp",        "EventDriverPedalSwitchDelay"};
    return keys;
}

const std::vector<std::string>& filterRowKeys()
{
    static const std::vector<std::string> keys = {"EventDriverTimeLag", "EventDriverTimeLead", "EventDriverTimeDelay"};
    return keys;
}

std::vector<float*> driverRowFields(CaPathFollower& r)
{
    // The pointers lead into r itself, so writing through them changes the record, and they are
    // valid only as long as it lives. Index 2, for example, is previewDist, matching
    // "EventDriverPreviewDist".
    return {&r.followerStartTime, &r.dtSample,      &r.previewDist, &r.minPreviewDist,
            &r.maxPathError,      &r.maxSpeedError, &r.maxLatAccel};
}

std::vector<float*> methodRowFields(CaPathFollower& r)
{
    return {&r.initialSteer,     &r.maxSteerVel,  &r.steerCor,     &r.steerDamp,
            &r.initialSteerTorq, &r.maxSteerTorq, &r.steerTorqCor, &r.steerTorqDamp};
}

std::vector<float*> speedRowFields(CaPathFollower& r)
{
    return {&r.initThrottlePedal, &r.maxThrottlePedal, &r.throttleCor, &r.throttleDamp,    &r.initBrakePedal,
            &r.maxBrakePedal,     &r.brakeCor,         &r.brakeDamp,   &r.pedalSwitchDelay};
}

std::vector<float*> filterRowFields(CaPathFollower& r)
{
    return {&r.timeLag, &r.timeLead, &r.timeDelay};
}

BoxedRowsEnabling boxedRowsEnabling(bool pathFollowerOn, bool methodAllows, bool boxTicked)
{
    // The two flags are independent: with the path follower on, a method that forbids the box and
    // a box already ticked, the box is disabled but its rows stay enabled.
    return {pathFollowerOn && methodAllows, pathFollowerOn && boxTicked};
}

SteerWayView steerWayOnEnable(int32_t recordWay, bool steeringTicked, bool allowsSteering, bool allowsTorque)
{
    SteerWayView view;
    // Every row follows the path follower first; the rule of the way then narrows them.
    view.steeringRows = view.torqueRows = true;
    view.steeringSelected = steeringTicked;
    // Any non-zero way means torque. If the method refuses it, the early return keeps both row
    // groups enabled and the selection as ticked; otherwise only the torque rows stay on.
    if (recordWay != 0) {
        if (!allowsTorque) {
            view.message = "ErVarTorqueNotAllowed";
            return view;
        }
        view.steeringSelected = false;
        view.steeringRows = false;
        return view;
    }
    if (!allowsSteering) {
        view.message = "ErVarSteeringNotAllowed";
        // Unlike the torque refusal above, this one also clears the selection. Both row groups
        // stay enabled.
        view.steeringSelected = false;
        return view;
    }
    view.torqueRows = false;
    return view;
}

// On a refusal steeringSelected keeps its default false, so the choice does not take hold and both
// row groups are enabled.
SteerWayView steerWayOnSelect(bool allowsSteering)
{
    SteerWayView view;
    if (!allowsSteering) {
        view.message = "ErVarSteeringNotAllowed";
        view.steeringRows = view.torqueRows = true;
        return view;
    }
    view.steeringSelected = true;
    view.steeringRows = true;
    view.torqueRows = false;
    return view;
}

SteerWayStore steerWayToStore(bool steeringSelected, int32_t recordWay, bool pathFollowerOn, bool allowsSteering,
                              bool allowsTorque)
{
    SteerWayStore store;
    // With steering not selected, a record way of 5 is stored as 1, while 0 stays 0.
    store.way = steeringSelected ? 0 : (recordWay != 0 ? 1 : 0);
    // One allowed way is enough to pass. way is filled in even on a refusal, so refusalKey has to
    // be looked at first.
    if (pathFollowerOn && !allowsSteering && !allowsTorque)
        store.refusalKey = "ErVarSteeringNotAllowed";
    return store;
}

// ============================================================================ per-wheel records

WheelPick clampPick(int32_t axle, int32_t side, int32_t location, int axles)
{
    WheelPick pick;
    // The axle count is first limited to 1..3. With two axles, axle 2 is out of range and becomes
    // 0, not the last axle; a count of 7 is treated as 3.
    pick.axle = axle >= 0 && axle < std::clamp(axles, 1, 3) ? axle : 0;
    pick.side = side == 1 ? 1 : 0;
    pick.location = location == 1 ? 1 : 0;
    return pick;
}

WheelPick pickOf(const CaBlowOut& r, int axles)
{
    // The selection is nested, so it is resolved one level at a time: the axle is clamped before
    // it indexes axles, and the side before it indexes sides. Passing the raw values in one call
    // would index with unchecked numbers.
    const WheelPick a = clampPick(r.selectedAxle, 0, 0, axles);
    const WheelPick s = clampPick(a.axle, r.axles[a.axle].selectedSide, 0, axles);
    return clampPick(a.axle, s.side, r.axles[a.axle].sides[s.side].selectedTire, axles);
}

WheelPick pickOf(const CaBrakeData& r, int axles)
{
    const WheelPick a = clampPick(r.selectedAxle, 0, 0, axles);
    return clampPick(a.axle, r.axles[a.axle].selectedSide, 0, axles);
}

WheelPick pickOf(const CaWheelDamage& r, int axles)
{
    const WheelPick a = clampPick(r.selectedAxle, 0, 0, axles);
    return clampPick(a.axle, r.axles[a.axle].selectedSide, 0, axles);
}

// The pick is used as an index just as it comes, so it has to be in range already, as one from
// clampPick or pickOf is. Only the chosen axle's side and that side's tire are written; the
// selections under other axles are kept.
void selectPick(CaBlowOut& r, const WheelPick& p)
{
    r.selectedAxle = p.axle;
    r.axles[p.axle].selectedSide = p.side;
    r.axles[p.axle].sides[p.side].selectedTire = p.location;
}

void selectPick(CaBrakeData& r, const WheelPick& p)
{
    r.selectedAxle = p.axle;
    r.axles[p.axle].selectedSide = p.side;
}

void selectPick(CaWheelDamage& r, const WheelPick& p)
{
    r.selectedAxle = p.axle;
    r.axles[p.axle].selectedSide = p.side;
}

const std::vector<std::string>& blowoutRowKeys()
{
    static const std::vector<std::string> keys = {"EventBlownTireStart", "EventBlownTireDelta",
                                                  "EventBlownTireStiffMult", "EventBlownTireRollMult"};
    return keys;
}

BlowoutEnabling blowoutEnabling(bool blown, bool autoStart, bool brakePedalTable, bool dualWheel)
{
    BlowoutEnabling e;
    e.autoStart = blown;
    // The start time can be edited only when it is not automatic. The rolling row also needs
    // brakePedalTable, and location depends on dualWheel alone, blown or not.
    e.rows[kBlowStart] = blown && !autoStart;
    e.rows[kBlowDuration] = blown;
    e.rows[kBlowStiffness] = blown;
    e.rows[kBlowRolling] = blown && brakePedalTable;
    e.location = dualWheel;
    return e;
}

const std::vector<std::string>& brakeRowKeys()
{
    static const std::vector<std::string> keys = {"EventBrakeLiningT0",      "EventBrakeDrumT0",
                                                  "EventBrakeAdjustSlack",   "EventBrakeFailureTstart",
                                                  "EventBrakeFailureDt",     "EventBrakeFailureExtent"};
    return keys;
}

BrakeEnabling brakeEnabling(const CALC_HEADER& h, int32_t brakeType, bool failed, bool autoStart)
{
    BrakeEnabling e;
    e.rows[kBrakeLining] = wordSet(h, kBrakeLiningTemperature);
    e.rows[kBrakeDrum] = wordSet(h, kBrakeDrumTemperature);
    // The adjuster slack belongs to the brake types that have an adjuster, whatever the method says.
    e.rows[kBrakeSlack] = brakeType >= 6;
    // The box depends on the method's word, but the failure rows below depend only on the failed
    // flag. A record already marked as failed therefore keeps its rows enabled even when the box
    // is not.
    e.failedBox = wordSet(h, kBrakeFailure);
    e.autoStart = failed;
    e.rows[kBrakeFailStart] = failed && !autoStart;
    e.rows[kBrakeFailDuration] = failed;
    e.rows[kBrakeFailExtent] = failed;
    return e;
}

bool brakesPageOffered(const CALC_HEADER& h)
{
    // The failure word is not among these, so a method that declares only kBrakeFailure gets no
    // brakes page.
    return wordSet(h, kBrakeLiningTemperature) || wordSet(h, kBrakeDrumTemperature) ||
           wordSet(h, kBrakeAdjusterSlack);
}

const std::vector<std::string>& damageRowKeys()
{
    // The x, y and z rows share one key and so one entry. Tell rows apart by their DamageRow
    // index, never by searching for the key.
    static const std::vector<std::string> keys = {
        "EventWheelDispStart",          "EventWheelDispDelta",         "EventWheelDamageTorque",
        "EventWheelDispCoord",          "EventWheelDispCoord",         "EventWheelDispCoord",
        "EventWheelDispCamber",         "EventWheelDamageInitialForce", "EventWheelDamageForceRate",
        "EventWheelDamageForceMax",     "EventWheelDamageInitialMoment", "EventWheelDamageMomentRate",
        "EventWheelDamageMomentMax"};
    return keys;
}

DamageEnabling damageEnabling(bool damaged, bool torvexTicked, bool autoStartTicked, bool meshModel,
                              bool lockupDeclared, bool verticalDeclared)
{
    DamageEnabling e;
    // The force model needs all three conditions. With all of them true and autoStartTicked false,
    // autoStartChecked still becomes true, so the start row is disabled, the six force and moment
    // rows are enabled and the displacement group is off.
    const bool forces = damaged && meshModel && torvexTicked;
    e.torvexBox = damaged && meshModel;
    e.autoStartChecked = forces || autoStartTicked;
    e.autoStart = damaged && !torvexTicked;
    e.rows[kDamStart] = damaged && !e.autoStartChecked;
    e.rows[kDamDuration] = damaged;
    e.rows[kDamTorque] = damaged && lockupDeclared;
    // The loop relies on the six force and moment rows being consecutive in DamageRow, from
    // kDamInitForce to kDamMomentMax.
    for (int r = kDamInitForce; r <= kDamMomentMax; ++r)
        e.rows[r] = forces;
    // This tests forces rather than the tick, so a ticked torvex without the mesh model still
    // leaves the displacement rows enabled.
    const bool displaced = damaged && !forces;
    e.displacementGroup = displaced;
    e.rows[kDamX] = e.rows[kDamY] = displaced;
    e.rows[kDamZ] = e.rows[kDamCamber] = displaced && verticalDeclared;
    return e;
}

RowCheck entryRowCheck()
{
    return [](const std::string& key, float program) {
        // Stored values are in program units and the range check works in display units, hence the
        // conversion. A key without an entry is never refused.
        const ResourceNode* entry = wheelRuleEntry(key);
        return entry && checkFieldRange(entry->convert(program, 1), *entry) != 0;
    };
}

WheelFault sweepBlowout(const CaBlowOut& r, const VehicleWheels& wheels, int axles, const RowCheck& check)
{
    const int n = std::clamp(axles, 1, 3);
    for (int a = 0; a < n; ++a)
        for (int s = 0; s < 2; ++s) {
            // A stored selection other than 1 is read as tire 0, as in clampPick. With a single
            // tire only that location is checked; with more than one, both 0 and 1 are.
            const int stored = r.axles[a].sides[s].selectedTire == 1 ? 1 : 0;
            std::vector<int> locations = wheels[a][s].numTires > 1 ? std::vector<int>{0, 1} : std::vector<int>{stored};
            for (int l : locations) {
                const BlowOutTire& t = r.axles[a].sides[s].tires[l];
                // The values have to stand in BlowoutRow order, because the row number picks both
                // the key and the value.
                const float values[kBlowRowCount] = {t.startTime, t.duration, t.stiffnessMult, t.rollingMult};
                for (int row = 0; row < kBlowRowCount; ++row)
                    if (check(blowoutRowKeys()[row], values[row]))
                        return {{a, s, l}, row};
            }
        }
    return {};
}

WheelFault sweepBrakes(const CaBrakeData& r, int axles, const CALC_HEADER& h, const RowCheck& check)
{
    const int n = std::clamp(axles, 1, 3);
    for (int a = 0; a < n; ++a)
        for (int s = 0; s < 2; ++s) {
            const BrakeSide& b = r.axles[a].sides[s];
            // The applicable rows are gathered first and checked afterwards, so the order of these
            // additions decides which fault is reported. The slack row is chosen by the method's
            // word here, whereas brakeEnabling goes by the brake type.
            std::vector<std::pair<int, float>> rows;
            if (wordSet(h, kBrakeLiningTemperature))
                rows.emplace_back(kBrakeLining, b.liningT0);
            if (wordSet(h, kBrakeDrumTemperature))
                rows.emplace_back(kBrakeDrum, b.drumT0);
            if (wordSet(h, kBrakeAdjusterSlack))
                rows.emplace_back(kBrakeSlack, b.adjustSlack);
            if (b.isFailed != 0) {
                if (b.autoStart == 0)
                    rows.emplace_back(kBrakeFailStart, b.failureStart);
                rows.emplace_back(kBrakeFailDuration, b.failureDuration);
                rows.emplace_back(kBrakeFailExtent, b.failureExtent);
            }
            for (const auto& [row, value] : rows)
                if (check(brakeRowKeys()[row], value))
                    return {{a, s, 0}, row};
        }
    return {};
}

WheelFault sweepDamage(const CaWheelDamage& r, int axles, const RowCheck& check)
{
    const int n = std::clamp(axles, 1, 3);
    for (int a = 0; a < n; ++a)
        for (int s = 0; s < 2; ++s) {
            const WheelDamageSide& d = r.axles[a].sides[s];
            if (d.isDamaged == 0)
                continue;
            // Duration and torque go in ahead of the start time, so the order differs from
            // DamageRow. If both start and torque are out of range, the fault names kDamTorque.
            std::vector<std::pair<int, float>> rows = {{kDamDuration, d.duration}, {kDamTorque, d.torque}};
            // The force model starts automatically, as in damageEnabling, so its stored start time
            // is not checked even when autoStart is 0.
            if (d.autoStart == 0 && d.useTorvex == 0)
                rows.emplace_back(kDamStart, d.startTime);
            if (d.useTorvex == 0) {
                rows.insert(rows.end(), {{kDamX, d.displacement[0]}, {kDamY, d.displacement[1]},
                                         {kDamZ, d.displacement[2]}, {kDamCamber, d.camberChange}});
            } else {
                rows.insert(rows.end(), {{kDamInitForce, d.initialForce}, {kDamForceRate, d.forceRate},
                                         {kDamForceMax, d.forceMax}, {kDamInitMoment, d.initialMoment},
                                         {kDamMomentRate, d.momentRate}, {kDamMomentMax, d.momentMax}});
            }
            for (const auto& [row, value] : rows)
                if (check(damageRowKeys()[row], value))
                    return {{a, s, 0}, row};
        }
    return {};
}

// ============================================================================ the sheet

std::vector<WheelsPage> wheelsPages(const CALC_HEADER& h)
{
    // The order of these tests is the page order, and wheelsStartPage returns an index into this
    // list. With no matching word set the list is empty.
    std::vector<WheelsPage> pages;
    if (wordSet(h, kTireBlowout))
        pages.push_back(WheelsPage::Blowout);
    if (wordSet(h, kWheelDisplacement))
        pages.push_back(WheelsPage::Displacement);
    if (brakesPageOffered(h))
        pages.push_back(WheelsPage::Brakes);
    if (wordSet(h, kTireTerrainContact))
        pages.push_back(WheelsPage::TireTerrain);
    return pages;
}

const char* wheelsPageName(WheelsPage page)
{
    // There is no default case, so a compiler can warn when a new page is left out; the empty
    // string after the switch covers values outside the enum.
    switch (page) {
    case WheelsPage::Blowout: return "Blowout";
    case WheelsPage::Displacement: return "Displacement";
    case WheelsPage::Brakes: return "Brakes";
    case WheelsPage::TireTerrain: return "TireTerrain";
    }
    return "";
}

const char* wheelsPageKey(WheelsPage page)
{
    // The key cannot be built from wheelsPageName: Displacement, for one, uses a key that ends in
    // "Damage".
    switch (page) {
    case WheelsPage::Blowout: return "EventSetupWheelsBlowout";
    case WheelsPage::Displacement: return "EventSetupWheelsDamage";
    case WheelsPage::Brakes: return "EventSetupWheelsBrake";
    case WheelsPage::TireTerrain: return "EventSetupWheelsTireTerrain";
    }
    return "";
}

int wheelsStartPage(const std::vector<WheelsPage>& pages, const std::string& remembered)
{
    // With Blowout and Brakes offered, "Brakes" gives 1, while "Displacement" is not in the list
    // and gives 0. An empty list gives 0 as well, so check for that before using the index.
    for (size_t i = 0; i < pages.size(); ++i)
        if (remembered == wheelsPageName(pages[i]))
            return static_cast<int>(i);
    return 0;
}

}  // namespace driver
