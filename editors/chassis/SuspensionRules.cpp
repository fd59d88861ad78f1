/*
 * Decides which suspension types an axle may take, keeps the axles' shares of the roll couple
 * consistent, and writes an edited suspension into the vehicle. rollCoupleStep tells whether a
 * share is to be kept, spread, refused or repaired; storeSuspension acts only on the spreading,
 * while repairRollCouple is a call of its own that returns a message text. storeSuspension then
 * writes the edited wheel, passes the axle-wide values to the opposite wheel and, if asked, copies
 * to the other side and the other axles. The order matters, since each copy is taken from the
 * wheel written before it.
 */
#include "editors/chassis/SuspensionRules.h"

#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTrailer = 5;
constexpr int kDolly = 6;
constexpr int kMovableBarrier = 8;

int axleCount(const VehicleNode& vehicle)
{
    // Held to 0 to 3, so a damaged count cannot lead the loops past the three axles.
    return std::clamp(static_cast<int>(vehicle.info.NumAxles), 0, 3);
}

// The values the two wheels of an axle share, from one to the other.
void shareAxleValues(const VeSuspensionData& from, VeSuspensionData& to)
{
    // The roll couple share is not among these; distributeRollCouple sets it for both sides
    // itself.
    to.type = from.type;
    to.springs.rollStiffness = from.springs.rollStiffness;
    to.springs.rollCenter = from.springs.rollCenter;
    to.springs.spacing = from.springs.spacing;
    to.inertias = from.inertias;
    to.rollSteer.solidCoefficient = from.rollSteer.solidCoefficient;
}

}  // namespace

std::string suspensionFieldTitle(const char* titleKey, int axle, const std::string& inParentheses)
{
    return languageText(titleKey) + "  " + languageText(axleTextKey(axle)) + " (" + inParentheses + ")";
}

std::string suspensionDataTitle(const std::string& vehicleName, int axle, int side)
{
    return languageText("VehSuspDataTitle") + vehicleName + " " + " (" + languageText(axleTextKey(axle)) + ", " +
           languageText(sideTextKey(side)) + " Side)";
}

const char* suspensionTypeText(int index)
{
    // The position in the list is the type number, and the two tandem types stand last, so
    // offering the first two leaves them out.
    static const char* const texts[] = {"Independent", "Solid Axle", "Tandem 4 Spring", "Tandem Walking"};
    return index >= 0 && index < 4 ? texts[index] : "";
}

bool tandemTypesAllowed(const VehicleNode& vehicle, int axle)
{
    // On three axles the second and third may be tandem, on any kind of vehicle. With two axles
    // only a trailer or dolly may, and then on both: axle 0 passes as 0 + 1 > 2 - 2.
    const int n = static_cast<int>(vehicle.info.NumAxles);
    if (n > 2 && axle >= 1)
        return true;
    const int type = static_cast<int>(vehicle.info.description.Type);
    return (type == kTrailer || type == kDolly) && n > 1 && axle + 1 > n - 2;
}

int offeredSuspensionTypeCount(const VehicleNode& vehicle, int axle)
{
    return tandemTypesAllowed(vehicle, axle) ? 4 : 2;
}

std::vector<std::string> offeredSuspensionTypes(const VehicleNode& vehicle, int axle)
{
    const int count = offeredSuspensionTypeCount(vehicle, axle);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.emplace_back(suspensionTypeText(i));
    return texts;
}

int shownSuspensionType(int storedType, int offeredCount)
{
    // A stored type the axle does not offer, such as 2 where two are offered, is shown as a solid
    // axle.
    return storedType >= 0 && storedType < offeredCount ? storedType : kSolidAxle;
}

SuspensionTypeControls controlsOfSuspensionType(int index)
{
    const bool independent = index == kIndependent;
    return {!independent, independent, index == kTandemFourSpring || index == kTandemWalking, independent};
}

bool rollCoupleEditable(const VehicleNode& vehicle)
{
    // With a single axle there is nothing to share the couple with.
    return vehicle.info.NumAxles >= 2 && (vehicle.info.DriverSide != 0 || vehicle.info.description.Type == kMovableBarrier);
}

bool rollCoupleRefused(const VehicleNode& vehicle, int axle, float rollCouple)
{
    // With three axles the rear two carry the same share, so anything above 0.5 would leave the
    // first axle a negative one: 0.6 gives 1 - 1.2 = -0.2.
    return vehicle.info.NumAxles > 2 && axle >= 1 && 2.0f * rollCouple > 1.0f;
}

void distributeRollCouple(VehicleNode& vehicle, int axle, int side, float v)
{
    const int n = static_cast<int>(vehicle.info.NumAxles);
    const int s = side == 1 ? 1 : 0;
    // Returns a reference, so the assignments below write straight into the edited side's wheels.
    auto share = [&vehicle, s](int a) -> float& { return vehicle.wheels[a][s].suspension.latLoadTransfer; };
    if (axle <= 0) {
        share(0) = v;
        if (n > 2) {
            // The first axle's remainder is halved between the other two: 0.6 gives 0.6, 0.2, 0.2.
            // With two axles it gives 0.6 and 0.4.
            share(1) = (1.0f - v) * 0.5f;
            share(2) = (1.0f - v) * 0.5f;
        } else {
            share(1) = 1.0f - v;
        }
    } else {
        const int a = std::min(axle, 2);
        share(a) = v;
        if (n > 2) {
            // The other rear axle takes the same share and the first gets the rest: 0.3 on a rear
            // axle gives 0.4, 0.3, 0.3.
            share(a == 1 ? 2 : 1) = v;
            share(0) = 1.0f - 2.0f * v;
        } else {
            share(0) = 1.0f - v;
        }
    }
    // Both wheels of an axle hold the same share, so the whole set is copied to the opposite side.
    for (int a = 0; a < 3; ++a)
        vehicle.wheels[a][1 - s].suspension.latLoadTransfer = share(a);
}

bool rollCoupleShareSound(const VehicleNode& vehicle, int axle, float share)
{
    // A share that is no number fails the first comparison and so counts as unsound.
    return share >= 0.0f && share <= 1.0f && !rollCoupleRefused(vehicle, axle, share);
}

bool rollCoupleDistributionSound(const VehicleNode& vehicle)
{
    // At least the first axle is looked at, even when the vehicle's count is 0.
    const int n = std::max(axleCount(vehicle), 1);
    for (int a = 0; a < n; ++a)
        for (int s = 0; s < 2; ++s)
            if (!rollCoupleShareSound(vehicle, a, vehicle.wheels[a][s].suspension.latLoadTransfer))
                return false;
    return true;
}

RollCoupleStep rollCoupleStep(const VehicleNode& vehicle, int axle, float shown, bool typed)
{
    // A typed share is judged alone, because spreading it replaces the others. An untouched field
    // leaves the decision to the stored shares, so sound ones are not rewritten by a mere OK.
    if (typed)
        return rollCoupleShareSound(vehicle, axle, shown) ? RollCoupleStep::Distribute : RollCoupleStep::Refuse;
    return rollCoupleDistributionSound(vehicle) ? RollCoupleStep::Keep : RollCoupleStep::Repair;
}

std::string repairRollCouple(VehicleNode& vehicle, int axle, int side, float shown)
{
    const int s = side == 1 ? 1 : 0;
    if (rollCoupleShareSound(vehicle, axle, shown)) {
        distributeRollCouple(vehicle, axle, s, shown);
    } else {
        // The fallback starts from the first axle, where each share from 0 to 1 gives a sound set,
        // as the rear axles get at most 0.5 each. A front share of 1.4 becomes 1 and leaves the
        // others 0; a negative one, or one that is no number, becomes 0.
        const float front = vehicle.wheels[0][s].suspension.latLoadTransfer;
        distributeRollCouple(vehicle, 0, s, front >= 0.0f ? std::min(front, 1.0f) : 0.0f);
    }
    std::string shares;
    const int n = std::max(axleCount(vehicle), 1);
    for (int a = 0; a < n; ++a) {
        if (!shares.empty())
            shares += ", ";
        // The shares are read after the spreading, so the message lists the new values, one per
        // axle.
        shares += languageText(axleTextKey(a)) + " " +
                  formatText("%.3f", static_cast<double>(vehicle.wheels[a][s].suspension.latLoadTransfer));
    }
    return formatText(languageText("WrVehSuspLatLoadXferShared"), shares);
}

namespace {

// The other side's values of a copy: the steer-axis point's y and the roll-steer polynomial.
void mirrorInPlace(VeSuspensionData& suspension)
{
    // Only values whose sign depends on the side are turned, so mirroring twice gives the first
    // values back.
    suspension.spindle.steerAxis[1] = -suspension.spindle.steerAxis[1];
    suspension.rollSteer.constant = -suspension.rollSteer.constant;
    suspension.rollSteer.linear = -suspension.rollSteer.linear;
    suspension.rollSteer.quadratic = -suspension.rollSteer.quadratic;
    suspension.rollSteer.cubic = -suspension.rollSteer.cubic;
}

// The steer-axis points of the wheels a copy to every axle writes: the same spindle and at most
// two cambers (the copied type's and a solid axle's), so each camber's cosine and sine once.
class SteerAxes {
public:
    // Sets the wheel's steer-axis point from its own location, the stub-axle length and the camber
    // that its type uses. The suspension must already be copied into the wheel, as type, camber
    // and length are read from there.
    void update(VeWheelInfo& wheel, int side)
    {
        const VeSuspensionData& suspension = wheel.suspension;
        const float camber = suspension.type == kSolidAxle ? suspension.camber.solidCamber : tableCamber(suspension);
        size_t k = 0;
        while (k < count_ && cambers_[k] != camber)
            ++k;
        if (k == count_) {
            // The first two cambers take slots 0 and 1; a further one would replace slot 1, so the
            // arrays are never overrun and the result stays right, only without the saving.
            k = count_ < 2 ? count_++ : 1;
            cambers_[k] = camber;
            cos_[k] = std::cos(camber);
            sin_[k] = std::sin(camber);
        }
        // As VeSpindle::computeSteerAxis, with the cosine and sine kept.
        const float* loc = wheel.location.loc;
        VeSpindle& spindle = wheel.suspension.spindle;
        const float s = side == 1 ? 1.0f : -1.0f;
        spindle.steerAxis[0] = loc[0];
        // The stub axle points to +y on side 1 and to -y on side 0. This replaces the y that
        // mirrorInPlace turned.
        spindle.steerAxis[1] = loc[1] + s * spindle.stubAxleLength * cos_[k];
        spindle.steerAxis[2] = loc[2] + spindle.stubAxleLength * sin_[k];
    }

private:
    // The camber table's value at zero deflection, once for the copies.
    float tableCamber(const VeSuspensionData& suspension)
    {
        // Read from the first wheel that needs it and reused for the rest, so one object may serve
        // only wheels holding copies of the same camber table.
        if (!haveTable_) {
            table_ = suspension.staticCamber();
            haveTable_ = true;
        }
        return table_;
    }
    float cambers_[2] = {};
    float cos_[2] = {};
    float sin_[2] = {};
    size_t count_ = 0;
    float table_ = 0;
    bool haveTable_ = false;
};

}  // namespace

VeSuspensionData mirroredSuspension(const VeSuspensionData& suspension)
{
    VeSuspensionData mirrored = suspension;
    mirrorInPlace(mirrored);
    return mirrored;
}

void storeSuspension(VehicleNode& vehicle, WheelPosition wheel, const SuspensionEdit& edit)
{
    const int axle = std::clamp(wheel.axle, 0, 2);
    const int side = wheel.side == 1 ? 1 : 0;
    const int other = 1 - side;
    const int n = axleCount(vehicle);
    // The other steps change no shares here. Spreading comes first so that a copy of the edited
    // wheel to the other side carries its new share.
    if (edit.rollCoupleStep == RollCoupleStep::Distribute)
        distributeRollCouple(vehicle, axle, side, edit.rollCouple);

    // Written member by member, not as a whole, so the share just distributed is not overwritten
    // by the one in the working copy.
    VeSuspensionData& edited = vehicle.wheels[axle][side].suspension;
    edited.interTandemLoad = edit.interTandem;
    edited.type = edit.type;
    edited.springs = edit.work.springs;
    edited.inertias = edit.work.inertias;
    edited.jounceRebound = edit.work.jounceRebound;
    edited.spindle = edit.work.spindle;
    edited.camber = edit.work.camber;
    edited.antiPitch = edit.work.antiPitch;
    edited.rollSteer = edit.work.rollSteer;
    // Done even when no copy to the other side is asked for, since one axle cannot have two types
    // or roll centers.
    shareAxleValues(edited, vehicle.wheels[axle][other].suspension);

    if (edit.copyToOtherSide) {
        VeSuspensionData& partner = vehicle.wheels[axle][other].suspension;
        partner = edited;
        mirrorInPlace(partner);
    }

    if (edit.copyToOtherAxles) {
        // The edited wheel is not written in the loop: the copies are taken from it in place.
        const VeSuspensionData& source = edited;
        // The loop also sets the edited wheel's own steer-axis point. A later copy takes that
        // point over at first, then gets the one for its own location.
        SteerAxes steerAxes;
        for (int i = 0; i < n; ++i) {
            VeWheelInfo& same = vehicle.wheels[i][side];
            VeWheelInfo& partner = vehicle.wheels[i][other];
            if (i != axle) {
                same.suspension = source;
                // An axle that cannot carry a tandem suspension gets a solid axle.
                if (offeredSuspensionTypeCount(vehicle, i) <= source.type)
                    same.suspension.type = kSolidAxle;
                if (edit.copyToOtherSide) {
                    // Taken from the wheel just written, not from the source, so both sides get
                    // the same type after the fallback.
                    partner.suspension = same.suspension;
                    mirrorInPlace(partner.suspension);
                } else {
                    shareAxleValues(same.suspension, partner.suspension);
                }
            }
            // The steer-axis point of each wheel follows its own location, not the copied one.
            steerAxes.update(same, side);
            if (edit.copyToOtherSide)
                steerAxes.update(partner, other);
        }
        // Comes after the copies, which carried the source's share to each axle. Equal shares, 1/3
        // each on three axles, also replace a share distributed above. With no axles the loop does
        // not run, so nothing is divided by 0.
        for (int i = 0; i < n; ++i)
            for (int s = 0; s < 2; ++s)
                vehicle.wheels[i][s].suspension.latLoadTransfer = 1.0f / static_cast<float>(n);
    }
}
