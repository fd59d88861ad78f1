/*
 * Holds the state and arithmetic of two dialogs, one for a vehicle's mass and inertias and one for
 * moving its centre of gravity. InertiaDialogRules loads a record, keeps total and sprung values
 * side by side, changes them in apply and hands them back through record. MoveCgRules translates a
 * shift from the basis the user sees to the stored one with newShift, and moveVehicle then carries
 * the vehicle's coordinates along. Both classes keep a reference to the vehicle, which must
 * outlive them.
 */
#include "editors/vehicle/MassPropertiesRules.h"

#include "model/VehicleNode.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kInertiaSection = "VeInertiaDlg";

}  // namespace

// ---- InertiaDialogRules

InertiaDialogRules::InertiaDialogRules(const VehicleNode& vehicle, const VeInertialData& record,
                                       const BasisOffset& offset, float gravity)
    : vehicle_(vehicle), transfer_(vehicle, offset), g_(gravity), stored_(record)
{
    totalMass_ = record.mass;
    product_ = record.xzProdInertia;
    // The transfer gets a copy of the total, so totalMass_ stays exactly the record's mass;
    // record() later compares the two for equality.
    float total = totalMass_;
    sprungMassKnown_ = transfer_.transferMass(sprungMass_, total, true);
    for (int k = 0; k < 3; ++k) {
        sprung_[k] = record.inertia[k];
        // The record holds sprung inertias, so the totals are derived from them here. Where that
        // fails the total reads 0 and totalKnown_ tells it from a real zero.
        totalKnown_[k] = transfer_.transferInertia(sprung_[k], total_[k], k, false);
        if (!totalKnown_[k])
            total_[k] = 0;
    }
}

float InertiaDialogRules::inertia(InertiaColumn column, int axis) const
{
    const int k = std::clamp(axis, 0, 2);
    return column == InertiaColumn::Total ? total_[k] : sprung_[k];
}

InertiaDialogRules::Applied InertiaDialogRules::apply(const Edits& edits)
{
    Applied applied;
    // The new masses are kept aside until the end, since the auto-update below needs the old total
    // mass for its ratio.
    float newTotal = totalMass_, newSprung = sprungMass_;
    // Without gravity a weight edit is passed over: it is reported neither as accepted nor as
    // refused.
    if (edits.weight && g_ != 0) {
        const float mass = edits.weightValue / g_;
        // Both start as the typed mass, and fromTotal says which of them is the input. With g 10,
        // a weight of 3000 enters as mass 300.
        float sprung = mass, total = mass;
        const bool fromTotal = edits.weightColumn == InertiaColumn::Total;
        if (transfer_.transferMass(sprung, total, fromTotal) && std::isfinite(total)) {
            applied.weightAccepted = true;
            newTotal = total;
            newSprung = sprung;
        } else {
            applied.weightRefused = true;
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (!edits.inertia[k])
            continue;
        const bool fromTotal = edits.inertiaColumn[k] == InertiaColumn::Total;
        // The edited column supplies the input and the other starts from its current value. The
        // members are written only if the transfer succeeds, so a refused edit leaves both columns
        // as they were.
        float sprung = fromTotal ? sprung_[k] : edits.inertiaValue[k];
        float total = fromTotal ? edits.inertiaValue[k] : total_[k];
        if (transfer_.transferInertia(sprung, total, k, fromTotal)) {
            sprung_[k] = sprung;
            total_[k] = total;
            totalKnown_[k] = true;
        } else {
            applied.inertiaRefused[k] = true;
        }
    }
    if (applied.weightAccepted && edits.autoUpdate) {
        // A copy is scaled, so a failed scaling changes nothing. It already includes inertias
        // typed in this same Apply, so those are scaled too.
        float totals[3] = {total_[0], total_[1], total_[2]};
        if (InertiaTransfer::scaleByMassRatio(totalMass_, newTotal, totals)) {
            applied.scaled = true;
            for (int k = 0; k < 3; ++k) {
                total_[k] = totals[k];
                // A transfer that cannot be made leaves the sprung value as it was.
                transfer_.transferInertia(sprung_[k], total_[k], k, true);
            }
        }
    }
    if (applied.weightAccepted) {
        totalMass_ = newTotal;
        sprungMass_ = newSprung;
        sprungMassKnown_ = true;
    }
    return applied;
}

VeInertialData InertiaDialogRules::record() const
{
    // The inertias go out as sprung values, as they came in. The equality test on the mass works
    // because totalMass_ starts as the stored number and changes only when a weight is accepted;
    // multiplying by g again could alter an untouched weight.
    VeInertialData out;
    out.mass = totalMass_;
    // A mass left as it was keeps its stored weight.
    out.weight = totalMass_ == stored_.mass ? stored_.weight : g_ * totalMass_;
    for (int k = 0; k < 3; ++k)
        out.inertia[k] = sprung_[k];
    out.xzProdInertia = product_;
    return out;
}

InertiaDialogChoices readInertiaDialogChoices(const std::string& profilePath)
{
    InertiaDialogChoices choices;
    if (profilePath.empty())
        return choices;
    // Only "0" and "1" count; another value (an edited or damaged profile) gives the default.
    auto flag = [&](const char* key, bool fallback) {
        const std::string text = platform::getProfileString(profilePath, kInertiaSection, key, "", 8);
        return text == "1" ? true : text == "0" ? false : fallback;
    };
    choices.basicView = flag("BasicConfig", true);
    choices.autoUpdate = flag("UpdateCheck", false);
    return choices;
}

void writeInertiaDialogChoices(const std::string& profilePath, const InertiaDialogChoices& choices)
{
    if (profilePath.empty())
        return;
    // These are the two texts that the reader accepts, so a saved choice comes back unchanged.
    platform::writeProfileString(profilePath, kInertiaSection, "BasicConfig", choices.basicView ? "1" : "0");
    platform::writeProfileString(profilePath, kInertiaSection, "UpdateCheck", choices.autoUpdate ? "1" : "0");
}

// ---- MoveCgRules

MoveCgRules::MoveCgRules(const VehicleNode& vehicle, const BasisOffset& offset, bool totalMassBasis, float gravity)
    : vehicle_(vehicle), totalBasis_(totalMassBasis), gravity_(gravity)
{
    for (int k = 0; k < 3; ++k)
        d0_[k] = vehicle.changeCG[k];
    h0_ = std::fabs(vehicle.computeCGHeight());
    if (!totalBasis_)
        return;
    const int axles = std::clamp<int32_t>(vehicle.info.NumAxles, 0, 3);
    for (int k = 0; k < 3; ++k) {
        // Each axle takes two neighbouring slots: axle 1, side 1 goes to 2 * 1 + 1 = 3. Slots of
        // axles the vehicle lacks stay 0.
        for (int a = 0; a < axles; ++a)
            for (int side = 0; side < 2; ++side)
                wheels_[k][2 * a + side] = vehicle.wheels[a][side].location.loc[k] - offset.offset(k);
        d0_[k] = d0_[k] - vehicle.initialTotalCG[k] + offset.offset(k);
    }
    h0_ -= offset.offset(2);
}

// In the sprung-mass basis the shown shift is already the stored one and is returned as it is.
std::array<float, 3> MoveCgRules::newShift(const std::array<float, 3>& shown) const
{
    std::array<float, 3> d = shown;
    if (!totalBasis_)
        return d;
    for (int k = 0; k < 3; ++k) {
        // The wheels about the total-mass centre of gravity after the move, and from them the
        // sprung-mass centre of gravity seen from the total-mass one.
        float moved[6];
        // Moving the reference point forward puts the wheels further back from it: if the shift
        // grows from 2 to 5, a wheel at 50 is now at 47.
        for (int i = 0; i < 6; ++i)
            moved[i] = wheels_[k][i] - (shown[k] - d0_[k]);
        int32_t status = 0;
        const float sprungFromTotal = convertVehicleCGBasis(vehicle_, k, 0, moved, status, gravity_);
        d[k] = vehicle_.initialTotalCG[k] + shown[k] + sprungFromTotal;
    }
    return d;
}

// Call this while changeCG still holds the old shift, because the move is the difference: from 2
// to 5 moves by 3. Were the new shift stored first, the difference would be zero and nothing would
// move.
void MoveCgRules::moveVehicle(VehicleNode& vehicle, const std::array<float, 3>& newShift)
{
    // A shift left as it was moves nothing (the steer-axis points are not worked out again).
    if (newShift[0] == vehicle.changeCG[0] && newShift[1] == vehicle.changeCG[1] && newShift[2] == vehicle.changeCG[2])
        return;
    vehicle.moveCG(newShift[0] - vehicle.changeCG[0], newShift[1] - vehicle.changeCG[1],
                   newShift[2] - vehicle.changeCG[2]);
}
