/*
 * Lays out road vehicles from a few weights and lengths, and turns an existing vehicle into such a
 * record and back. wizardFill measures a vehicle into a VehWizardData, a table chosen by axle
 * count and vehicle type describes the fields, and VehicleWizardRules keeps the shown values
 * consistent as fields are left. Its accepted() record then goes to wizardRebuild, which writes
 * wheels, ends, mass and inertias back. The recompute rows are plain functions on a value array,
 * and the engine runs them on a copy so that a non-finite result can be dropped. Fill and rebuild
 * need the same gravity, or the mass changes.
 */
#include "editors/vehicle/VehicleWizardRules.h"

#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/CgBasis.h"
#include "model/VehicleNode.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

using S = WizardSymbol;
using R = VehWizardData;

// The axle count is tested before the type, so a count of 1, 0 or less gives the one-axle trailer
// wizard even for a type that is no trailer. Counts above 3 share the three-axle wizards.
WizardKind wizardKindFor(int32_t vehicleType, int32_t axles)
{
    const bool trailer = vehicleType == 5 || vehicleType == 6;
    if (axles <= 1)
        return WizardKind::OneAxleTrailer;
    if (axles == 2)
        return trailer ? WizardKind::TwoAxleTrailer : WizardKind::TwoAxle;
    return trailer ? WizardKind::ThreeAxleTrailer : WizardKind::ThreeAxle;
}

namespace {

// --- The rows of the two- and three-axle vehicles (b: CG to the rear axle or rear suspension)

void splitByCg(WizardValues& v, const WizardValues&)
{
    // Moments about the rear axle give the front load. With A = 40, Bcg = -60 and W = 3000, Wf is
    // 60 / 100 * 3000 = 1800 and Wr is 1200. Bcg is negative, hence the minus sign, and D is left
    // alone because a new weight does not move the CG.
    v[S::Wf] = -v[S::Bcg] / (v[S::A] - v[S::Bcg]) * v[S::W];
    v[S::Wr] = v[S::A] / (v[S::A] - v[S::Bcg]) * v[S::W];
}

// Needs D and WB to be current. With WB = 100 and D = 0.6, Bcg becomes -60 and A becomes 40, so A
// - Bcg is again the wheelbase.
void placeCgByShare(WizardValues& v)
{
    v[S::Bcg] = -v[S::WB] * v[S::D];
    v[S::A] = (1 - v[S::D]) * v[S::WB];
}

void fromShare(WizardValues& v, const WizardValues&)
{
    v[S::Wf] = v[S::W] * v[S::D];
    v[S::Wr] = v[S::W] * (1 - v[S::D]);
    placeCgByShare(v);
}

void fromFrontLoad(WizardValues& v, const WizardValues&)
{
    // The total weight is held and the other axle takes the rest. D must be set before
    // placeCgByShare, which reads it to move the CG. A total weight of 0 makes D non-finite, and
    // leave() then drops the whole row.
    v[S::Wr] = v[S::W] - v[S::Wf];
    v[S::D] = v[S::Wf] / v[S::W];
    placeCgByShare(v);
}

void fromRearLoad(WizardValues& v, const WizardValues&)
{
    // Wf has to come first, since the share is computed from the front load.
    v[S::Wf] = v[S::W] - v[S::Wr];
    v[S::D] = v[S::Wf] / v[S::W];
    placeCgByShare(v);
}

// A new length is shared equally by the two overhangs.
void fromLength(WizardValues& v, const WizardValues& before)
{
    // Or is negative, so subtracting half the change moves the rear end backwards. L going from
    // 170 to 180 turns Of = 30 into 35 and Or = -40 into -45.
    const float change = v[S::L] - before[S::L];
    v[S::Of] = v[S::Of] + change / 2;
    v[S::Or] = v[S::Or] - change / 2;
}

// A new wheelbase keeps both ends and the distribution: the axles move about the CG.
void fromWheelbase(WizardValues& v, const WizardValues& before)
{
    // A and Bcg are replaced first, then each overhang takes up its axle's shift. With D = 0.6 and
    // WB going from 100 to 110, A goes from 40 to 44 and Bcg from -60 to -66, so Of = 30 becomes
    // 26 and Or = -40 becomes -34, and both ends stay put.
    placeCgByShare(v);
    v[S::Of] = v[S::Of] + (before[S::A] - v[S::A]);
    v[S::Or] = v[S::Or] + (before[S::Bcg] - v[S::Bcg]);
}

// Shared by the two CG rows, which must first make A and Bcg agree with the wheelbase. Unlike
// splitByCg it also refreshes D, because here the CG itself has moved.
void loadsFromCg(WizardValues& v)
{
    v[S::Wf] = -v[S::Bcg] / (v[S::A] - v[S::Bcg]) * v[S::W];
    v[S::Wr] = v[S::W] - v[S::Wf];
    v[S::D] = v[S::Wf] / v[S::W];
}

void fromFrontCg(WizardValues& v, const WizardValues&)
{
    // The wheelbase is held, so moving the CG from one axle fixes its distance to the other: A =
    // 45 with WB = 100 gives Bcg = -55.
    v[S::Bcg] = v[S::A] - v[S::WB];
    loadsFromCg(v);
}

void fromRearCg(WizardValues& v, const WizardValues&)
{
    v[S::A] = v[S::WB] + v[S::Bcg];
    loadsFromCg(v);
}

void twoAxleLength(WizardValues& v, const WizardValues&)
{
    // Front end minus rear end, both from the CG: (40 + 30) - (-60 - 40) = 170.
    v[S::L] = (v[S::A] + v[S::Of]) - (v[S::Bcg] + v[S::Or]);
}

void threeAxleLength(WizardValues& v, const WizardValues&)
{
    // Bcg points at the middle of the tandem but Or starts at the last axle, half a spacing
    // further back, so S / 2 is added to reach the true rear end.
    v[S::L] = (v[S::Of] + v[S::A]) - (v[S::Or] + v[S::Bcg]) + v[S::S] / 2;
}

// Stands in for fields that no other value follows. Leaving one of them still rounds the values
// and renews the "before" set.
void nothing(WizardValues&, const WizardValues&) {}

// --- The trailers (x: CG to the axle or suspension centre, dF: from there to the front connection)

void trailerSplit(WizardValues& v, S other)
{
    // Moments about the axle or suspension centre. X is negative when the CG lies ahead of it: X =
    // -10, DF = 200 and W = 10000 put 500 on the connection and leave 9500 for the symbol passed
    // as other.
    v[S::Wc] = -v[S::X] / v[S::DF] * v[S::W];
    v[other] = v[S::W] - v[S::Wc];
}

void oneAxleSplit(WizardValues& v, const WizardValues&) { trailerSplit(v, S::Wa); }
void suspensionSplit(WizardValues& v, const WizardValues&) { trailerSplit(v, S::Ws); }

void fromAxleLoad(WizardValues& v, const WizardValues&)
{
    // Inverse of trailerSplit: W and DF are held and the CG is moved until the moments give the
    // typed load. Wa = 9500 of W = 10000 leaves Wc = 500, and with DF = 200 X becomes -10.
    v[S::Wc] = v[S::W] - v[S::Wa];
    v[S::X] = -(v[S::Wc] / v[S::W]) * v[S::DF];
}

void fromConnectionLoad(WizardValues& v, const WizardValues&)
{
    v[S::Wa] = v[S::W] - v[S::Wc];
    v[S::X] = -(v[S::Wc] / v[S::W]) * v[S::DF];
}

void fromSuspensionLoad(WizardValues& v, const WizardValues&)
{
    v[S::Wc] = v[S::W] - v[S::Ws];
    v[S::X] = -(v[S::Wc] / v[S::W]) * v[S::DF];
}

void oneAxleTrailerLength(WizardValues& v, const WizardValues&)
{
    // Both overhangs start at the same single axle, so no axle distance enters the sum.
    v[S::L] = v[S::Of] - v[S::Or];
}

void twoAxleSpacing(WizardValues& v, const WizardValues& before)
{
    // Each axle moves half the change away from the suspension centre, and the overhangs absorb it
    // so that the ends stay. S growing by 10 takes 5 off Of and adds 5 to Or, which leaves the sum
    // in twoAxleTrailerLength unchanged.
    const float change = before[S::S] - v[S::S];
    v[S::Of] = v[S::Of] + change / 2;
    v[S::Or] = v[S::Or] - change / 2;
}

void twoAxleTrailerLength(WizardValues& v, const WizardValues&)
{
    v[S::L] = (v[S::Of] - v[S::Or]) + v[S::S];
}

void threeAxleSpacing(WizardValues& v, const WizardValues& before)
{
    // Here S is the gap between neighbouring axles, so the outer axles move by the full change
    // rather than half. The length formula counts S twice for the same reason.
    const float change = before[S::S] - v[S::S];
    v[S::Of] = v[S::Of] + change;
    v[S::Or] = v[S::Or] - change;
}

void threeAxleTrailerLength(WizardValues& v, const WizardValues&)
{
    v[S::L] = (v[S::Of] - v[S::Or]) + 2 * v[S::S];
}

// The opening split of the weight: the vehicles run their total weight row, the trailers
// split it by moments about the axle or suspension centre.
void vehicleOpening(WizardValues& v)
{
    // The same value set serves as "now" and "before", which is allowed because splitByCg ignores
    // its second argument.
    splitByCg(v, v);
}

void oneAxleOpening(WizardValues& v)
{
    // Both loads come straight from moments, so they add up to W. A connection distance of 0 gives
    // a non-finite split, which the constructor discards.
    v[S::Wc] = -v[S::X] / v[S::DF] * v[S::W];
    v[S::Wa] = (v[S::DF] + v[S::X]) / v[S::DF] * v[S::W];
}

void suspensionOpening(WizardValues& v)
{
    v[S::Wc] = -v[S::X] / v[S::DF] * v[S::W];
    v[S::Ws] = (v[S::DF] + v[S::X]) / v[S::DF] * v[S::W];
}

// The two vehicle wizards differ only in how the length follows from the overhangs, so that row is
// passed in. A symbol should stand in one row only, since leave() stops at the first row that
// lists it.
std::vector<WizardRecompute> vehicleRows(void (*length)(WizardValues&, const WizardValues&))
{
    return {
        {{S::W}, splitByCg},
        {{S::D}, fromShare},
        {{S::Wf}, fromFrontLoad},
        {{S::Wr}, fromRearLoad},
        {{S::L}, fromLength},
        {{S::WB}, fromWheelbase},
        {{S::A}, fromFrontCg},
        {{S::Bcg}, fromRearCg},
        {{S::Of, S::Or}, length},
        {{S::B, S::Tf, S::Tr, S::S}, nothing},
    };
}

// Spacing and length are passed in as a matching pair: both must read S the same way, or a changed
// spacing would also change the overall length.
std::vector<WizardRecompute> suspensionTrailerRows(void (*spacing)(WizardValues&, const WizardValues&),
                                                   void (*length)(WizardValues&, const WizardValues&))
{
    return {
        {{S::W, S::X, S::DF}, suspensionSplit},
        {{S::Ws}, fromSuspensionLoad},
        {{S::L}, fromLength},
        {{S::S}, spacing},
        {{S::Of, S::Or}, length},
        {{S::B, S::DR, S::T, S::Wc}, nothing},
    };
}

WizardTable makeTwoAxle()
{
    // The position of a field in this list is also its index in the entries given to
    // VehicleWizardRules, so reordering fields means reordering those entries.
    return {WizardKind::TwoAxle,
            512,
            {{S::W, 3987, 3986, "VehWeight2D", &R::totalWeight, true},
             {S::D, 3989, 3988, "VehWeightDist", &R::frontShare, true},
             {S::Wf, 3991, 3990, "VehWeightFrontAxle", &R::frontAxleLoad, true},
             {S::Wr, 3993, 3992, "VehWeightRearAxle", &R::rearAxleLoad, true},
             {S::L, 3971, 3970, "OverallLength", &R::overallLength, true},
             {S::B, 3979, 3972, "OverallWidthYr", &R::overallWidth, true},
             {S::WB, 3982, 3975, "VehWheelbase", &R::wheelbase, true},
             {S::Of, 3980, 3973, "FrontOhang", &R::frontOverhang, true},
             {S::Or, 3981, 3974, "RearOhang", &R::rearOverhang, true},
             {S::A, 3983, 3976, "VehCgToFrontAxle", &R::cgToFrontAxle, true},
             {S::Bcg, 3984, 3977, "VehCgToRearAxle", &R::cgToRearAxle, true},
             {S::Tf, 3985, 3978, "VehTrackWidthFront", &R::frontTrack, true},
             {S::Tr, 3995, 3994, "VehTrackWidthRear", &R::rearTrack, true}},
            // The two CG distances are not range-tested.
            {S::W, S::D, S::Wf, S::Wr, S::L, S::B, S::WB, S::Of, S::Or, S::Tf, S::Tr},
            {S::W, S::D, S::Wf, S::Wr, S::L, S::B, S::WB, S::Of, S::Or, S::A, S::Bcg, S::Tf, S::Tr},
            {},
            vehicleRows(twoAxleLength),
            vehicleOpening};
}

WizardTable makeThreeAxle()
{
    // Unlike the two-axle table, Bcg is stored in cgToSuspCentre, because the rear support is the
    // middle of the tandem, and S carries the tandem spread.
    return {WizardKind::ThreeAxle,
            514,
            {{S::W, 4109, 4108, "VehWeight2D", &R::totalWeight, true},
             {S::D, 4111, 4110, "VehWeightDist", &R::frontShare, true},
             {S::Wf, 4113, 4112, "VehWeightFrontAxle", &R::frontAxleLoad, true},
             {S::Wr, 4115, 4114, "VehWeightRearSusp", &R::rearAxleLoad, true},
             {S::L, 4117, 4116, "OverallLength", &R::overallLength, true},
             {S::B, 4119, 4118, "OverallWidthYr", &R::overallWidth, true},
             {S::WB, 4121, 4120, "VehWheelbase", &R::wheelbase, true},
             {S::Of, 4129, 4128, "FrontOhang", &R::frontOverhang, true},
             {S::Or, 4131, 4130, "RearOhang", &R::rearOverhang, true},
             {S::A, 4123, 4122, "VehCgToFrontAxle", &R::cgToFrontAxle, true},
             {S::Bcg, 4125, 4124, "VehCgToRearSusp", &R::cgToSuspCentre, true},
             {S::S, 4127, 4126, "VehInterTandemDist", &R::axleSpread, true},
             {S::Tf, 4133, 4132, "VehTrackWidthFront", &R::frontTrack, true},
             {S::Tr, 4135, 4134, "VehTrackWidthRear", &R::rearTrack, true}},
            {S::W, S::D, S::Wf, S::Wr, S::L, S::B, S::WB, S::A, S::Bcg, S::S, S::Of, S::Or, S::Tf, S::Tr},
            {S::W, S::D, S::Wf, S::Wr, S::L, S::B, S::WB, S::A, S::Bcg, S::S, S::Of, S::Or, S::Tf, S::Tr},
            {},
            vehicleRows(threeAxleLength),
            vehicleOpening};
}

WizardTable makeOneAxleTrailer()
{
    // X is stored in cgToFrontAxle, the trailer's only axle. The two loads have no record field,
    // so they are derived at opening and never written back.
    return {WizardKind::OneAxleTrailer,
            513,
            {{S::W, 3987, 3986, "VehWeight2D", &R::totalWeight, true},
             {S::Wc, 3991, 3989, "VehFrontConnLoad", nullptr, false},
             {S::Wa, 3992, 3990, "VehAxleWeight", nullptr, false},
             {S::L, 3971, 3970, "OverallLength", &R::overallLength, true},
             {S::B, 3979, 3972, "OverallWidthYr", &R::overallWidth, true},
             {S::Of, 3980, 3973, "FrontOhang", &R::frontOverhang, true},
             {S::Or, 3981, 3974, "RearOhang", &R::rearOverhang, true},
             {S::X, 3983, 3976, "VehCgToAxle", &R::cgToFrontAxle, true},
             {S::DF, 3988, 3982, "VehAxleToFrontConn", &R::frontConnOffset, true},
             {S::T, 3985, 3978, "VehTrackWidth", &R::frontTrack, true}},
            // The two loads are not range-tested.
            {S::W, S::L, S::B, S::X, S::DF, S::Of, S::Or, S::T},
            {S::W, S::L, S::B, S::Of, S::Or, S::X, S::DF, S::T},
            {&R::frontShare, &R::frontAxleLoad, &R::rearAxleLoad, &R::wheelbase, &R::cgToRearAxle, &R::rearConnOffset,
             &R::rearTrack, &R::axleSpread, &R::axleSpacing},
            {
                {{S::W, S::X, S::DF}, oneAxleSplit},
                {{S::Wa}, fromAxleLoad},
                {{S::Wc}, fromConnectionLoad},
                {{S::L}, fromLength},
                {{S::Of, S::Or}, oneAxleTrailerLength},
                {{S::B, S::T}, nothing},
            },
            oneAxleOpening};
}

WizardTable makeTwoAxleTrailer()
{
    // Ws is not read from the record but derived at opening, yet OK writes it. Wc is checked on OK
    // although it has no record field and is not written.
    return {WizardKind::TwoAxleTrailer,
            525,
            {{S::W, 4136, 4137, "VehWeight2D", &R::totalWeight, true},
             {S::Wc, 4152, 4151, "VehFrontConnLoad", nullptr, false},
             {S::Ws, 4139, 4138, "VehSuspensionWeight", &R::suspensionLoad, false},
             {S::L, 4141, 4140, "OverallLength", &R::overallLength, true},
             {S::B, 4143, 4142, "OverallWidthYr", &R::overallWidth, true},
             {S::X, 4145, 4144, "VehCgToSusp", &R::cgToSuspCentre, true},
             {S::S, 3997, 3996, "VehInterTandemDist", &R::axleSpread, true},
             {S::DF, 3989, 4085, "VehSuspToFrontConn", &R::frontConnOffset, true},
             {S::DR, 3988, 3978, "VehSuspToRearConn", &R::rearConnOffset, true},
             {S::Of, 4147, 4146, "FrontOhang", &R::frontOverhang, true},
             {S::Or, 4149, 4148, "RearOhang", &R::rearOverhang, true},
             {S::T, 4150, 3975, "VehTrackWidth", &R::frontTrack, true}},
            {S::W, S::Wc, S::Ws, S::L, S::B, S::X, S::S, S::DF, S::DR, S::Of, S::Or, S::T},
            {S::W, S::Ws, S::L, S::B, S::X, S::S, S::DF, S::DR, S::Of, S::Or, S::T},
            {&R::frontShare, &R::frontAxleLoad, &R::rearAxleLoad, &R::wheelbase, &R::cgToFrontAxle, &R::cgToRearAxle,
             &R::rearTrack, &R::axleSpacing},
            suspensionTrailerRows(twoAxleSpacing, twoAxleTrailerLength),
            suspensionOpening};
}

WizardTable makeThreeAxleTrailer()
{
    // S is stored in axleSpacing, the gap between neighbouring axles, and axleSpread is cleared.
    // The two-axle trailer does the reverse, and wizardRebuild picks the field by axle count.
    return {WizardKind::ThreeAxleTrailer,
            515,
            {{S::W, 4091, 4092, "VehWeight2D", &R::totalWeight, true},
             {S::Wc, 4355, 4353, "VehFrontConnLoad", nullptr, false},
             {S::Ws, 4094, 4093, "VehSuspensionWeight", &R::suspensionLoad, false},
             {S::L, 4095, 4090, "OverallLength", &R::overallLength, true},
             {S::B, 4097, 4096, "OverallWidthYr", &R::overallWidth, true},
             {S::X, 4099, 4098, "VehCgToSusp", &R::cgToSuspCentre, true},
             {S::S, 4101, 4100, "VehInterAxleDist", &R::axleSpacing, true},
             {S::DF, 4089, 4088, "VehSuspToFrontConn", &R::frontConnOffset, true},
             {S::DR, 4087, 4086, "VehSuspToRearConn", &R::rearConnOffset, true},
             {S::Of, 4103, 4102, "FrontOhang", &R::frontOverhang, true},
             {S::Or, 4105, 4104, "RearOhang", &R::rearOverhang, true},
             {S::T, 4107, 4106, "VehTrackWidth", &R::frontTrack, true}},
            {S::W, S::Wc, S::Ws, S::L, S::B, S::X, S::S, S::DF, S::DR, S::Of, S::Or, S::T},
            {S::W, S::Ws, S::L, S::B, S::X, S::S, S::DF, S::DR, S::Of, S::Or, S::T},
            {&R::frontShare, &R::frontAxleLoad, &R::rearAxleLoad, &R::wheelbase, &R::cgToFrontAxle, &R::cgToRearAxle,
             &R::rearTrack, &R::axleSpread},
            suspensionTrailerRows(threeAxleSpacing, threeAxleTrailerLength),
            suspensionOpening};
}

// Looks at every symbol, also those the table lacks, which start at 0 and stay finite unless set.
// A non-finite value in one field therefore blocks a recomputation in another, unless the row
// overwrites that value.
bool allFinite(const WizardValues& values)
{
    for (float value : values.v)
        if (!std::isfinite(value))
            return false;
    return true;
}

}  // namespace

const WizardTable& wizardTable(WizardKind kind)
{
    // Indexed by the enum value, so the order must match WizardKind. The tables are built on the
    // first call and live on, which lets VehicleWizardRules hold a reference to one.
    static const WizardTable tables[] = {makeTwoAxle(), makeThreeAxle(), makeOneAxleTrailer(), makeTwoAxleTrailer(),
                                         makeThreeAxleTrailer()};
    return tables[static_cast<int>(kind)];
}

// --- The engine ------------------------------------------------------------------------------

VehicleWizardRules::VehicleWizardRules(const WizardTable& table, const VehWizardData& record,
                                       const std::vector<const ResourceNode*>& entries)
    : table_(table), record_(record), entries_(entries)
{
    // A short list is padded with nulls, so entries_[i] is valid for every field index below.
    entries_.resize(table_.fields.size(), nullptr);
    for (size_t i = 0; i < table_.fields.size(); ++i) {
        const WizardField& field = table_.fields[i];
        // Derived fields are skipped and stay 0 until the opening split fills them.
        if (!field.record || !field.readFromRecord)
            continue;
        const float stored = record_.*field.record;
        // The second argument of convert is 1 towards display units here and 0 on the way back in
        // accepted().
        values_[field.symbol] = entries_[i] ? entries_[i]->convert(stored, 1) : stored;
    }
    // Rounding before the split makes the loads follow from the numbers the user sees rather than
    // from hidden decimals.
    roundAll();
    // The weight split shown at opening; a split that is no number leaves the loads as they were.
    WizardValues split = values_;
    table_.openingSplit(split);
    if (allFinite(split))
        values_ = split;
    roundAll();
    // The baseline for the first leave(): rows such as fromLength work on the difference from it.
    before_ = values_;
}

bool VehicleWizardRules::has(WizardSymbol symbol) const
{
    for (const WizardField& field : table_.fields)
        if (field.symbol == symbol)
            return true;
    return false;
}

const ResourceNode* VehicleWizardRules::entryOf(WizardSymbol symbol) const
{
    for (size_t i = 0; i < table_.fields.size(); ++i)
        if (table_.fields[i].symbol == symbol)
            return entries_[i];
    return nullptr;
}

float VehicleWizardRules::rounded(WizardSymbol symbol, float value) const
{
    // A non-finite value passes through unrounded so that firstNonFinite() can still find it.
    if (!std::isfinite(value))
        return value;
    const ResourceNode* entry = entryOf(symbol);
    return static_cast<float>(roundByFormat(entry ? fieldFormat(*entry) : std::string("%.3f"), value));
}

void VehicleWizardRules::roundAll()
{
    for (const WizardField& field : table_.fields)
        values_[field.symbol] = rounded(field.symbol, values_[field.symbol]);
}

std::string VehicleWizardRules::text(WizardSymbol symbol) const
{
    const ResourceNode* entry = entryOf(symbol);
    std::string shown = withoutNegativeZero(formatNumber(entry ? fieldFormat(*entry) : "%.3f", values_[symbol]));
    // The format may pad with leading blanks, which are cut. A text of blanks alone becomes an
    // empty string.
    const size_t first = shown.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : shown.substr(first);
}

void VehicleWizardRules::leave(WizardSymbol symbol)
{
    for (const WizardRecompute& row : table_.recomputes) {
        bool runs = false;
        for (WizardSymbol left : row.left)
            runs = runs || left == symbol;
        if (!runs)
            continue;
        // The row works on a copy and sees both value sets. before_ still holds the state after
        // the last leave(), however many set() calls came since.
        WizardValues computed = values_;
        row.apply(computed, before_);
        // A zero divisor: the dependent fields keep what they showed.
        if (allFinite(computed))
            values_ = computed;
        // Only the first row that lists the symbol runs, so rows do not trigger each other. Each
        // one must compute all the values that depend on its fields.
        break;
    }
    roundAll();
    // Done even when the row was dropped or none matched. Without it the next leave() on the
    // length would apply the same change to the overhangs again.
    before_ = values_;
}

int VehicleWizardRules::firstNonFinite() const
{
    for (WizardSymbol symbol : table_.checkOrder)
        if (!std::isfinite(values_[symbol]))
            return static_cast<int>(symbol);
    // A second pass for written fields the check order leaves out: in the two-axle table these are
    // A and Bcg, which would otherwise reach the record unchecked.
    for (WizardSymbol symbol : table_.written)
        if (!std::isfinite(values_[symbol]))
            return static_cast<int>(symbol);
    return -1;
}

VehWizardData VehicleWizardRules::accepted() const
{
    // Starting from the record as it came keeps the name, type, axle count and any field the table
    // neither writes nor clears.
    VehWizardData out = record_;
    for (WizardSymbol symbol : table_.written) {
        for (size_t i = 0; i < table_.fields.size(); ++i) {
            const WizardField& field = table_.fields[i];
            if (field.symbol != symbol || !field.record)
                continue;
            out.*field.record = entries_[i] ? entries_[i]->convert(values_[symbol], 0) : values_[symbol];
        }
    }
    // Zeroes fields that belong to other layouts. wizardFill may have set some of them, such as
    // the wheelbase of a trailer.
    for (float VehWizardData::*cleared : table_.cleared)
        out.*cleared = 0;
    return out;
}

// --- Fill and rebuild -----------------------------------------------------------------------------

namespace {

// Must agree with the type test in wizardKindFor, or a vehicle would be measured as one layout and
// edited with the table of another.
bool isTrailer(int32_t type)
{
    return type == 5 || type == 6;
}

// The mean of both sides, so wheels of one axle at different x count as one position.
// wizardRebuild then puts both at that x.
float axleX(const VehicleNode& vehicle, int axle)
{
    return (vehicle.wheels[axle][0].location.loc[0] + vehicle.wheels[axle][1].location.loc[0]) / 2;
}

float axleTrack(const VehicleNode& vehicle, int axle)
{
    // Side 0 has the larger y, the same convention wizardRebuild uses when it writes +track / 2
    // for side 0.
    return vehicle.wheels[axle][0].location.loc[1] - vehicle.wheels[axle][1].location.loc[1];
}

// What each moment of inertia (roll, pitch, yaw) grows with, besides the mass, in a layout. A
// vehicle on a front axle and a rear axle group: its squared pitch and yaw radii of gyration go
// with the product of the distances from the centre of gravity to the front axle and to the rear
// axle group, its squared roll radius with the square of its mean track, as the dynamic indices of
// NHTSA's measured vehicles have them (resources-src/reference-data.md). A trailer, on axles near
// its centre of gravity: its body as a box of its length, width and height.
struct InertiaSizes {
    float s[3] = {};
    // A NaN fails the comparisons with 0 and an infinite size fails the sum test, so the caller
    // may divide by these sizes.
    bool valid() const { return s[0] > 0 && s[1] > 0 && s[2] > 0 && std::isfinite(s[0] + s[1] + s[2]); }
};

InertiaSizes inertiaSizes(const VehWizardData& d, float height)
{
    InertiaSizes sizes;
    const int n = d.numAxles < 1 ? 1 : (d.numAxles > 3 ? 3 : d.numAxles);
    if (n >= 2 && !isTrailer(d.vehicleType)) {
        // The rear distance is negative and is turned positive here, so a CG between the axles
        // gives a positive product: 40 and -60 give 2400. A CG on or outside the axles makes the
        // sizes invalid.
        const float b = n == 2 ? -d.cgToRearAxle : -d.cgToSuspCentre;
        const float track = (d.frontTrack + d.rearTrack) / 2;
        sizes.s[0] = track * track;
        sizes.s[1] = sizes.s[2] = d.cgToFrontAxle * b;
        return sizes;
    }
    // The ends as the rebuild lays them out.
    float first = d.cgToFrontAxle, last = d.cgToFrontAxle;
    if (n == 2) {
        first = d.cgToSuspCentre + d.axleSpread / 2;
        last = d.cgToSuspCentre - d.axleSpread / 2;
    } else if (n == 3) {
        first = d.cgToSuspCentre + d.axleSpacing;
        last = d.cgToSuspCentre - d.axleSpacing;
    }
    const float length = (first + d.frontOverhang) - (last + d.rearOverhang);
    const float width = d.overallWidth;
    // Only ratios of these sizes are used, so the constant factor of a box's moment of inertia
    // cancels and is left out.
    sizes.s[0] = width * width + height * height;
    sizes.s[1] = length * length + height * height;
    sizes.s[2] = length * length + width * width;
    return sizes;
}

}  // namespace

VehWizardData wizardFill(VehicleNode& vehicle, int32_t axles, const std::string& name, float gravity)
{
    // Clamped to the three axles that the wheel and position arrays here provide for.
    const int n = axles < 1 ? 1 : (axles > 3 ? 3 : axles);
    VehWizardData d;
    d.vehicleType = vehicle.info.description.Type;
    d.numAxles = n;
    std::snprintf(d.vehicleName, sizeof d.vehicleName, "%s", name.c_str());

    // The offset is taken as if the vehicle had n axles; its own count stays.
    const int32_t ownAxles = vehicle.info.NumAxles;
    vehicle.info.NumAxles = n;
    int32_t status = 0;
    // The shift from the vehicle's stored origin to the CG of the whole vehicle. It is subtracted
    // where a distance starts at the CG. Overhangs, lengths and axle gaps are differences of two
    // positions and need no shift.
    const float t = convertVehicleCGBasis(vehicle, 0, 1, nullptr, status, gravity);
    vehicle.info.NumAxles = ownAxles;

    d.totalWeight = gravity * vehicle.inertialData.mass;
    const float front = vehicle.cgToFront.length, rear = vehicle.cgToRear.length;
    const float frontPoint = vehicle.connection.frontPoint[0], rearPoint = vehicle.connection.rearPoint[0];
    d.overallLength = front - rear;
    d.overallWidth = vehicle.cgToRightSide.distance - vehicle.cgToLeftSide.distance;
    float x[3] = {};
    for (int i = 0; i < n; ++i)
        x[i] = axleX(vehicle, i);
    d.cgToFrontAxle = x[0] - t;
    // For a trailer the wheelbase field holds the distance to the front connection, so the share
    // computed at the end is the connection's. The vehicle branches below replace the wheelbase
    // with the real one.
    d.wheelbase = d.frontConnOffset = frontPoint - x[0];
    d.rearConnOffset = rearPoint - x[0];
    d.frontOverhang = front - x[0];
    d.rearOverhang = rear - x[0];
    d.frontTrack = axleTrack(vehicle, 0);
    // r is the signed distance from the CG to the rear support: the last axle, or the centre of
    // the rear group or trailer suspension. Each branch sets its own.
    float r = x[0] - t;
    const bool trailer = isTrailer(d.vehicleType);
    if (n == 2 && !trailer) {
        d.cgToRearAxle = x[1] - t;
        d.wheelbase = x[0] - x[1];
        d.rearConnOffset = rearPoint - x[1];
        d.rearTrack = axleTrack(vehicle, 1);
        d.rearOverhang = rear - x[1];
        r = x[1] - t;
    } else if (n == 2) {
        const float c = (x[0] + x[1]) / 2;
        d.cgToSuspCentre = c - t;
        d.wheelbase = d.frontConnOffset = frontPoint - c;
        d.rearConnOffset = rearPoint - c;
        d.axleSpread = x[0] - x[1];
        d.frontTrack = (axleTrack(vehicle, 0) + axleTrack(vehicle, 1)) / 2;
        d.rearOverhang = rear - x[1];
        r = c - t;
    } else if (n == 3 && !trailer) {
        const float c = (x[1] + x[2]) / 2;
        d.cgToSuspCentre = c - t;
        d.axleSpread = x[1] - x[2];
        d.wheelbase = x[0] - c;
        d.rearConnOffset = rearPoint - c;
        d.rearTrack = (axleTrack(vehicle, 1) + axleTrack(vehicle, 2)) / 2;
        d.rearOverhang = rear - x[2];
        r = c - t;
    } else if (n == 3) {
        // The centre is taken midway between the outer axles and the spacing as half their
        // distance, so the rebuild puts the middle axle exactly at the centre.
        const float c = (x[0] + x[2]) / 2;
        d.cgToSuspCentre = c - t;
        d.axleSpacing = (x[0] - x[2]) / 2;
        d.wheelbase = d.frontConnOffset = frontPoint - c;
        d.rearConnOffset = rearPoint - c;
        d.frontTrack = (axleTrack(vehicle, 1) + axleTrack(vehicle, 2)) / 2;
        d.rearOverhang = rear - x[2];
        r = c - t;
    }
    // A wheelbase of 0 has no share: 0, for the user to type.
    const float share = -r / d.wheelbase;
    d.frontShare = std::isfinite(share) ? share : 0.0f;
    d.frontAxleLoad = d.totalWeight * d.frontShare;
    d.rearAxleLoad = d.suspensionLoad = (1 - d.frontShare) * d.totalWeight;
    return d;
}

void wizardRebuild(VehicleNode& vehicle, const VehWizardData& d, float gravity)
{
    const int n = d.numAxles < 1 ? 1 : (d.numAxles > 3 ? 3 : d.numAxles);
    const bool trailer = isTrailer(d.vehicleType);
    // The inertias follow the new layout: the layout the vehicle had, in the wizard's terms,
    // against the one confirmed.
    const float height = vehicle.cgToTop.overallHeight;
    // The old mass, layout, ends and wheels must all be read before the first write below, as the
    // inertia ratios and the moved test compare against them.
    const float oldMass = vehicle.inertialData.mass;
    VehWizardData before = wizardFill(vehicle, n, std::string(), gravity);
    // Both size sets must use the same formula, and inertiaSizes chooses it by type, so the
    // confirmed type is applied to the old layout too.
    before.vehicleType = d.vehicleType;
    const InertiaSizes oldSizes = inertiaSizes(before, height);
    const InertiaSizes newSizes = inertiaSizes(d, height);
    // Where the vehicle the body geometry was drawn for had its ends, sides and wheels.
    const int32_t oldAxles = vehicle.info.NumAxles;
    const float oldEnds[4] = {vehicle.cgToFront.length, vehicle.cgToRear.length, vehicle.cgToRightSide.distance,
                              vehicle.cgToLeftSide.distance};
    float oldWheels[3][2][2] = {};
    for (int i = 0; i < 3; ++i)
        for (int side = 0; side < 2; ++side)
            for (int axis = 0; axis < 2; ++axis)
                oldWheels[i][side][axis] = vehicle.wheels[i][side].location.loc[axis];

    vehicle.info.NumAxles = n;
    vehicle.inertialData.mass = d.totalWeight / gravity;
    const float massRatio = vehicle.inertialData.mass / oldMass;
    for (int k = 0; k < 3; ++k) {
        // A layout that gives no size (a zero distance) scales with the mass alone.
        const float sizeRatio = oldSizes.valid() && newSizes.valid() ? newSizes.s[k] / oldSizes.s[k] : 1.0f;
        const float factor = massRatio * sizeRatio;
        // Within the wizard's display rounding the inertias keep their values.
        if (std::isfinite(factor) && factor > 0 && std::fabs(factor - 1) > 1e-4f)
            vehicle.inertialData.inertia[k] *= factor;
    }
    // The methods read the weight: it follows the mass.
    vehicle.inertialData.weight = gravity * vehicle.inertialData.mass;

    // Up to the conversion below, X, the ends and the connection points are measured from the CG
    // of the whole vehicle.
    float X[3] = {};
    float track[3] = {d.frontTrack, d.frontTrack, d.frontTrack};
    // These start values are still in the old frame. frontPoint is replaced for every layout
    // below, and rearPoint for all but one axle, where it is not written back.
    float frontPoint = vehicle.connection.frontPoint[0];
    float rearPoint = vehicle.connection.rearPoint[0];
    if (n == 1) {
        X[0] = d.cgToFrontAxle;
        frontPoint = X[0] + d.frontConnOffset;
    } else if (n == 2 && !trailer) {
        X[0] = d.cgToFrontAxle;
        X[1] = d.cgToRearAxle;
        track[1] = d.rearTrack;
        rearPoint = X[1] + d.rearConnOffset;
    } else if (n == 2) {
        X[0] = d.cgToSuspCentre + d.axleSpread / 2;
        X[1] = d.cgToSuspCentre - d.axleSpread / 2;
        frontPoint = d.cgToSuspCentre + d.frontConnOffset;
        rearPoint = d.cgToSuspCentre + d.rearConnOffset;
    } else if (!trailer) {
        X[0] = d.cgToFrontAxle;
        X[1] = d.cgToSuspCentre + d.axleSpread / 2;
        X[2] = d.cgToSuspCentre - d.axleSpread / 2;
        track[1] = track[2] = d.rearTrack;
        rearPoint = d.cgToSuspCentre + d.rearConnOffset;
    } else {
        X[0] = d.cgToSuspCentre + d.axleSpacing;
        X[1] = d.cgToSuspCentre;
        X[2] = d.cgToSuspCentre - d.axleSpacing;
        frontPoint = d.cgToSuspCentre + d.frontConnOffset;
        rearPoint = d.cgToSuspCentre + d.rearConnOffset;
    }
    // The front overhang starts at the first axle and the rear one, normally negative, at the last
    // axle, as wizardFill measured them.
    float front = X[0] + d.frontOverhang;
    float rear = X[n - 1] + d.rearOverhang;
    // A vehicle that tows: its front point at its front end, its rear point at its rear end, but
    // for a fifth wheel, which keeps its place over the rear axles. A trailer's points are the
    // wizard's own fields.
    if (n >= 2 && !trailer) {
        frontPoint = front;
        if (vehicle.connection.rearType != 6)
            rearPoint = rear;
    }

    for (int i = 0; i < n; ++i) {
        vehicle.wheels[i][0].location.loc[1] = track[i] / 2;
        vehicle.wheels[i][1].location.loc[1] = -track[i] / 2;
    }
    // The new sprung-mass CG from the whole vehicle's, with the new mass and layout.
    float positions[6] = {};
    // One entry per wheel: both wheels of axle i take slots 2 * i and 2 * i + 1 and share its x.
    for (int i = 0; i < n; ++i)
        positions[2 * i] = positions[2 * i + 1] = X[i];
    int32_t status = 0;
    // Axle count and mass must already be the new ones at this point. R is then taken off every x
    // below, which changes the origin but none of the distances between the parts.
    const float R = convertVehicleCGBasis(vehicle, 0, 0, positions, status, gravity);
    for (int i = 0; i < n; ++i)
        for (int side = 0; side < 2; ++side)
            vehicle.wheels[i][side].location.loc[0] = X[i] - R;
    vehicle.cgToFront.length = front - R;
    vehicle.cgToRear.length = rear - R;
    vehicle.connection.frontPoint[0] = frontPoint - R;
    vehicle.connection.frontPoint[1] = 0;
    // A one-axle vehicle's rear point is neither placed nor shifted.
    if (n >= 2) {
        vehicle.connection.rearPoint[0] = rearPoint - R;
        vehicle.connection.rearPoint[1] = 0;
    }
    // The sides are placed evenly about the centre line, so a vehicle that was off centre becomes
    // symmetric and may count as moved below.
    vehicle.cgToRightSide.distance = d.overallWidth / 2;
    vehicle.cgToLeftSide.distance = -d.overallWidth / 2;

    // A body geometry is drawn for the layout it came with (a template's for the template): on
    // another layout it would stand off the vehicle's ends and wheels, and the body mesh a method
    // crushes would be that of another vehicle. The vehicle laid out anew is drawn with its
    // generic body, which follows its records, without the lights that geometry held.
    constexpr float kMoved = 0.05f;  // in, above the wizards' display rounding
    const float ends[4] = {vehicle.cgToFront.length, vehicle.cgToRear.length, vehicle.cgToRightSide.distance,
                           vehicle.cgToLeftSide.distance};
    bool moved = oldAxles != n;
    for (int k = 0; k < 4; ++k)
        moved = moved || !(std::fabs(ends[k] - oldEnds[k]) <= kMoved);
    for (int i = 0; i < n; ++i)
        for (int side = 0; side < 2; ++side)
            for (int axis = 0; axis < 2; ++axis)
                moved = moved ||
                        !(std::fabs(vehicle.wheels[i][side].location.loc[axis] - oldWheels[i][side][axis]) <= kMoved);
    const std::string geometry = vehicle.vehicleGeometryFileName();
    if (moved && !geometry.empty() && strcasecmp(geometry.c_str(), "none") != 0) {
        const VeDescription plain;
        // A default description supplies the file name, so the result is the same as for a newly
        // made description. The whole array is copied, not just the text.
        std::memcpy(vehicle.info.description.ImageFilename, plain.ImageFilename, sizeof plain.ImageFilename);
        // The stamp goes up only when lights are really removed, and current is reset because it
        // could otherwise point past the emptied list.
        if (vehicle.lights.count() > 0) {
            vehicle.lights.entries.clear();
            vehicle.lights.current = 0;
            ++vehicle.lights.changeStamp;
        }
    }
}
