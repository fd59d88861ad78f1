/*
 * Holds the time steps and recording set-ups of human and vehicle output tracks, and moves them
 * between memory, case-file blocks and message payloads. File reading runs through BlockReader,
 * which stops at the first failure and maps shorter layouts onto the current groups; payloads are
 * checked as a whole before a step or set-up is written. A track keeps its steps beside a plain
 * list of their times, so a time is looked up by binary search while the steps ascend and by a
 * walk otherwise. A VariableIdentity is turned into a flat index that addresses both a step's
 * value and its flag in the set-up, and into the labels that name it. The group numbers, group
 * sizes, name tables and index arithmetic therefore have to change together.
 */
#include "calc/records/OutputTracks.h"

#include "foundation/MessageBox.h"
#include "platform/BlockPool.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The largest count of a count-dependent group that a message of the largest accepted length
// could carry; larger counts are refused from the wire and from files.
constexpr int64_t kMaxMessageBytes = int64_t(64) * 1024 * 1024;
// The limits count elements, not values. A contact element holds 250 x 7 values of 4 bytes, which
// is 7000 bytes, so kMaxContactCount is 67108864 / 7000 = 9586, rounded down.
constexpr int32_t kMaxDamageCount = int32_t(kMaxMessageBytes / (ve_out::kDamagePer * 4));
constexpr int32_t kMaxLightCount = int32_t(kMaxMessageBytes / (ve_out::kLightPer * 4));
constexpr int32_t kMaxContactCount = int32_t(kMaxMessageBytes / (hu_out::kContactPer * 4));

// ---- reading and writing 4-byte groups --------------------------------------------------------

// Reads through a file with every count checked against the bytes left.
class BlockReader {
public:
    // Holds only a reference, so the file has to outlive the reader. The ok flag is sticky: after
    // the first failure each later read does nothing, which lets callers chain reads and test ok()
    // once at the end. Values read before the failure stay where they were put.
    explicit BlockReader(CBinFile& file) : file_(file) {}
    bool ok() const { return ok_; }
    // Lets a caller reject a value that was read correctly but is out of range, such as a negative
    // count. Reads chained after it are then skipped as after a short read.
    void fail() { ok_ = false; }

    // On an earlier failure v keeps the value it had. Callers rely on this: they set counts to 0
    // first, so after a failure the count branches see 0 and not an unset number.
    template <typename T>
    BlockReader& value(T& v)
    {
        if (ok_)
            ok_ = file_.transferValue(v, kTransferRead) != 0;
        return *this;
    }
    // n 4-byte values into a vector (n checked against the bytes left).
    template <typename T>
    BlockReader& values(std::vector<T>& out, int64_t n)
    {
        if (!ok_)
            return *this;
        // The check comes before the vector is sized, so a damaged count cannot ask for more
        // memory than the file could fill. The last condition keeps n * 4 within the int32 byte
        // count that transfer takes.
        if (n < 0 || n * 4 > file_.bytesLeft() || n > std::numeric_limits<int32_t>::max() / 4) {
            ok_ = false;
            return *this;
        }
        // Sized even for n = 0, so an empty group replaces whatever the vector held before. The
        // transfer is skipped then because there is nothing to read.
        out.assign(size_t(n), T());
        if (n > 0)
            ok_ = file_.transfer(out.data(), int32_t(n * 4), kTransferRead) != 0;
        return *this;
    }
    // A group: int32 count, then that many values; the first values fill the array (up to its
    // size), the rest of the array becomes 0 and stored values beyond it are skipped.
    template <typename T>
    BlockReader& group(T* array, int size)
    {
        // The stored count decides how far the file position moves, and size decides how much is
        // kept. With a size of 8, a stored group of 5 fills entries 0 to 4 and zeroes 5 to 7,
        // while a stored group of 10 is read whole and its last two values are dropped. On failure
        // the array is left as it was.
        int32_t n = 0;
        value(n);
        std::vector<T> stored;
        values(stored, n);
        if (ok_) {
            std::fill(array, array + size, T());
            std::copy_n(stored.begin(), std::min<size_t>(stored.size(), size_t(size)), array);
        }
        return *this;
    }
    // A group whose stored elements of `stride` values map into elements of `size` values:
    // map[j] is the target of stored value j (-1 drops it).
    template <typename T>
    BlockReader& mappedGroup(T* array, int elements, int stride, int size, const std::vector<int>& map)
    {
        // The count in the file covers the values of all elements together, not those of one. It
        // is not compared with elements x stride: mapElements leaves the targets of missing values
        // at 0 and ignores values beyond the last element.
        int32_t n = 0;
        value(n);
        std::vector<T> stored;
        values(stored, n);
        if (ok_)
            mapElements(stored, array, elements, stride, size, map);
        return *this;
    }
    // Spreads values stored with one stride over elements of another size. For tires with stride
    // 33, size 43 and the map of tireMapV1, value 13 of tire 1 is stored at 1 * 33 + 13 = 46 and
    // lands at 1 * 43 + 14 = 57. Targets that no stored value maps to are 0.
    template <typename T>
    static void mapElements(const std::vector<T>& stored, T* array, int elements, int stride, int size,
                            const std::vector<int>& map)
    {
        std::fill(array, array + elements * size, T());
        for (int e = 0; e < elements; ++e)
            for (int j = 0; j < stride; ++j) {
                size_t from = size_t(e) * size_t(stride) + size_t(j);
                // A map shorter than the stride passes the remaining positions through unchanged.
                // The test below then drops a target outside the element, so a value cannot spill
                // into the next element.
                int to = j < int(map.size()) ? map[size_t(j)] : j;
                if (from < stored.size() && to >= 0 && to < size)
                    array[e * size + to] = stored[from];
            }
    }
    // count elements of stored x storedPer values, each mapped into `per` values.
    template <typename T>
    BlockReader& elements(std::vector<T>& out, int32_t count, int32_t storedPer, int32_t per)
    {
        if (!ok_)
            return *this;
        // Callers have to bound count before this call. With a storedPer of 0 the block needs no
        // bytes, so the check in values would accept any count and only the caller's limit would
        // hold back the count x per allocation below.
        if (count < 0 || storedPer < 0) {
            ok_ = false;
            return *this;
        }
        std::vector<T> stored;
        values(stored, int64_t(count) * int64_t(storedPer));
        if (!ok_)
            return *this;
        out.assign(size_t(count) * size_t(per), T());
        // Copies the leading values that both layouts share. If 5 values per element are stored
        // and 17 are wanted, each element gets its 5 and then 12 zeros; if more are stored than
        // wanted, the surplus of each element is skipped and the next element still starts at the
        // right place.
        int32_t keep = std::min(per, storedPer);
        for (int32_t e = 0; e < count; ++e)
            std::copy_n(stored.begin() + int64_t(e) * storedPer, keep, out.begin() + int64_t(e) * per);
        return *this;
    }
    // Contact values stored as count x s250 x s7 into count x 250 x 7.
    template <typename T>
    BlockReader& contacts(std::vector<T>& out, int32_t count, int32_t s7, int32_t s250)
    {
        if (!ok_)
            return *this;
        // The count limit is tested here because s7 or s250 may be 0, in which case no bytes are
        // needed and the check in values would not limit the output vector.
        if (count < 0 || s7 < 0 || s250 < 0 || count > kMaxContactCount) {
            ok_ = false;
            return *this;
        }
        std::vector<T> stored;
        values(stored, int64_t(count) * s250 * s7);
        if (!ok_)
            return *this;
        out.assign(size_t(count) * hu_out::kContactPer, T());
        for (int32_t i = 0; i < count; ++i)
            for (int32_t e = 0; e < std::min(s250, hu_out::kContactEntries); ++e)
                for (int32_t v = 0; v < std::min(s7, hu_out::kContactVariables); ++v)
                    out[(size_t(i) * hu_out::kContactEntries + size_t(e)) * hu_out::kContactVariables + size_t(v)] =
                        stored[(size_t(i) * size_t(s250) + size_t(e)) * size_t(s7) + size_t(v)];
        return *this;
    }
    // n values straight into an array (the raw layouts).
    template <typename T>
    BlockReader& raw(T* array, int n)
    {
        // The raw layouts carry no count for these groups, so n is a fixed size known to the
        // caller and the array must have room for it. A short read shows up through the result of
        // transfer.
        if (ok_)
            ok_ = file_.transfer(array, n * 4, kTransferRead) != 0;
        return *this;
    }
    // n stored values mapped by element as mappedGroup, without a count.
    template <typename T>
    BlockReader& rawMapped(T* array, int elements, int stride, int size, const std::vector<int>& map)
    {
        std::vector<T> stored;
        // The values go through the vector and not straight into the array, because the stored
        // stride and the target size differ. If they cannot be read, the array is left untouched.
        values(stored, int64_t(elements) * stride);
        if (ok_)
            mapElements(stored, array, elements, stride, size, map);
        return *this;
    }

private:
    CBinFile& file_;
    bool ok_ = true;
};

// Takes the value by copy because transferValue works on a variable in both directions. Callers
// name the type where the width matters: block versions are written as int16, counts as int32, and
// the reading side has to use the same widths.
template <typename T>
void writeValue(CBinFile& file, T v)
{
    file.transferValue(v, kTransferWrite);
}

template <typename T>
void writeGroup(CBinFile& file, const T* array, int size)
{
    // Writes the layout that BlockReader::group and mappedGroup read back: the number of values,
    // then the values. Because the count is stored, a reader with another group size can still
    // find the start of the next group.
    writeValue<int32_t>(file, size);
    file.transfer(const_cast<T*>(array), size * 4, kTransferWrite);
}

// The count a count-dependent group is written with: the elements its values hold, never more
// than its count says. A count without its values (a method may send one the event's rules give no
// values for) would otherwise be written as zeros without end, and a count above what a reader
// takes back would make the case unreadable.
template <typename T>
int32_t heldCount(int32_t count, const std::vector<T>& values, int32_t per)
{
    // With 1750 values per element, a count of 3 and a vector of 3500 values gives 2; the same
    // count with an empty vector gives 0, and so does a negative count. The result has to be used
    // both for the written count and for writeElements, otherwise a reader would lose its place.
    return std::clamp<int32_t>(count, 0, int32_t(std::min<size_t>(values.size() / size_t(per), INT32_MAX)));
}

// The first count x per values of a vector (heldCount made sure it holds them).
template <typename T>
void writeElements(CBinFile& file, const std::vector<T>& values, int32_t count, int32_t per)
{
    const int64_t total = int64_t(count) * per;
    if (total > 0)
        file.transfer(const_cast<T*>(values.data()), int32_t(total * 4), kTransferWrite);
}

// Stored value -> variable maps of older blocks.
std::vector<int> tireMapV1()
{
    // Stored value 13 becomes variable 14 and the last one, 32, becomes 33. Variable 13,
    // VehTireDefl in the name table, has no stored value in this layout and reads as 0, as do the
    // variables from 34 on.
    std::vector<int> map(33);
    for (int j = 0; j < 33; ++j)
        map[size_t(j)] = j < 13 ? j : j + 1;
    return map;
}

std::vector<int> wheelMapV1()
{
    // The 55 stored values go to variables 0 to 37, 40 to 48 and 50 to 57. Variables 38, 39 and 49
    // (VehWheelMzConPatch, VehWheelMzSidewall and VehWheelPcntMu) are not stored; they become 0
    // together with those from 58 on.
    std::vector<int> map(55);
    for (int j = 0; j < 55; ++j)
        map[size_t(j)] = j <= 37 ? j : j <= 46 ? j + 2 : j + 3;
    return map;
}

std::vector<int> identityMap(int n)
{
    std::vector<int> map(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        map[size_t(j)] = j;
    return map;
}

std::vector<int> driverMapOld()
{
    // Sixteen stored values spread over the 22 driver variables: 2 to 9 become 4 to 11, 10 to 13
    // become 14 to 17, and 14 and 15 become 20 and 21. Variables 1, 3, 12, 13, 18 and 19 have no
    // stored value and are left at 0.
    std::vector<int> map(16);
    map[0] = 0;
    map[1] = 2;
    for (int j = 2; j <= 9; ++j)
        map[size_t(j)] = j + 2;
    for (int j = 10; j <= 13; ++j)
        map[size_t(j)] = j + 4;
    map[14] = 20;
    map[15] = 21;
    return map;
}

// The per-tire and per-wheel value counts of a stored block.
int tireStride(int version, bool setup)
{
    // Steps and set-ups number their block versions separately, so the same version can mean
    // different strides. Version 3 holds 37 values per tire in a set-up but the full number in a
    // step.
    if (version <= 1)
        return 33;
    if (version == 2 || (setup && version == 3))
        return 37;
    return ve_out::kTireValues;
}

int wheelStride(int version, bool setup)
{
    // The set-up numbering runs one ahead of the step numbering here: 58 values up to version 7
    // against 6, and 64 values in version 8 against 7. The versions written now, 8 for a step and
    // 9 for a set-up, both reach the last line and use the current size.
    if (version <= 1)
        return 55;
    if (version <= (setup ? 7 : 6))
        return 58;
    if (version == (setup ? 8 : 7))
        return 64;
    return ve_out::kWheelValues;
}

template <typename T>
void readTiresAndWheels(BlockReader& in, T* tires, T* wheels, int version, bool setup)
{
    // The stride alone picks the map: 33 and 55 occur only for version 1 or lower, and the other
    // strides hold the leading variables in current order. There are 12 tires (3 axles x 2 sides x
    // inner and outer) and 6 wheels (3 axles x 2 sides).
    int ts = tireStride(version, setup);
    in.mappedGroup(tires, 12, ts, ve_out::kTireValues, ts == 33 ? tireMapV1() : identityMap(ts));
    int ws = wheelStride(version, setup);
    in.mappedGroup(wheels, 6, ws, ve_out::kWheelValues, ws == 55 ? wheelMapV1() : identityMap(ws));
}

template <typename T>
void readDriver(BlockReader& in, T* driver, int version)
{
    // The same version limit serves steps and set-ups. Later blocks store the driver values in
    // current order, so a plain group is enough there.
    if (version <= 2)
        in.mappedGroup(driver, 1, 16, ve_out::kDriver, driverMapOld());
    else
        in.group(driver, ve_out::kDriver);
}

// ---- wire reading -----------------------------------------------------------------------------

class WireReader {
public:
    // Does no bounds checks of its own. Each parser first compares the payload length with the
    // fixed part or with the exact length it expects, and only then reads at fixed offsets. The
    // payload is not copied, so it has to stay alive as long as the reader.
    WireReader(const char* p, int32_t length) : p_(p), length_(length) {}
    int32_t i32(int32_t offset) const
    {
        int32_t v;
        // A copy and not a cast pointer, because a payload may start at any address and a direct
        // int32 read would need an aligned one. The bytes are taken in the machine's own order.
        std::memcpy(&v, p_ + offset, 4);
        return v;
    }
    float f32(int32_t offset) const
    {
        float v;
        std::memcpy(&v, p_ + offset, 4);
        return v;
    }
    template <typename T>
    void array(int32_t offset, T* out, int n) const
    {
        std::memcpy(out, p_ + offset, size_t(n) * 4);
    }
    template <typename T>
    void vector(int32_t offset, std::vector<T>& out, int64_t n) const
    {
        // n has to be checked against the payload length before the call, since both the
        // allocation and the copy trust it.
        out.assign(size_t(n), T());
        if (n > 0)
            std::memcpy(out.data(), p_ + offset, size_t(n) * 4);
    }
    int32_t length() const { return length_; }

private:
    const char* p_;
    int32_t length_;
};

// An optional group a step does not carry: empty, its memory given back, as in a new step.
void noValues(std::vector<float>& values)
{
    // Swapping with a temporary frees the storage, whereas clear() would keep its capacity in a
    // step that is reused.
    std::vector<float>().swap(values);
}

bool refuse(std::string& why, const std::string& text)
{
    // Returns false so that a parser can set the reason and leave in a single return statement.
    why = text;
    return false;
}

// ---- names ------------------------------------------------------------------------------------

const char* const kHuGroupNames[hu_out::kGroupCount] = {"KinematicOut", "JointOut", "ContactOut", "BeltOut",
                                                         "AirbagOut"};
// The position in this table is the group number used in VariableIdentity, groupValues, groupFlags
// and the index functions. A new group has to be added at the same place in all of them.
const char* const kVeGroupNames[ve_out::kGroupCount] = {
    "KinematicOut", "KineticOut", "AccelerometerOut", "DamageOut", "TiresOut",  "WheelsOut", "ConnectionsOut",
    "DrivetrainOut", "DriverOut", "ContactOut",       "BeltOut",   "AirbagOut", "LightOut"};

// In these variable tables the position is the last level of a variable's identity and also its
// offset within a stored element. Reordering a table would give recorded values the wrong names
// without any error.
const char* const kHuKinematic[] = {
    "HumOccKinematicx",   "HumOccKinematicy",    "HumOccKinematicz",    "HumKinematicRoll",    "HumKinematicPitch",
    "HumKinematicYaw",    "HumKinematicVTotal",  "HumKinematicVFwd",    "HumKinematicVLat",    "HumKinematicVVert",
    "HumKinematicVRoll",  "HumKinematicVPitch",  "HumKinematicVYaw",    "HumKinematicAccTotal",
    "HumKinematicAccLong", "HumKinematicAccSide", "HumKinematicAccNormal", "HumKinematicAccRoll",
    "HumKinematicAccPitch", "HumKinematicAccYaw", "HumKinematicTransKE", "HumKinematicRotKE"};
// Stands in for the first three entries of kHuKinematic when the human is a pedestrian; the other
// kinematic labels are shared.
const char* const kHuPedestrian[] = {"HumPedKinematicX", "HumPedKinematicY", "HumPedKinematicZ"};
const char* const kHuJoint[] = {
    "HumJointRoll",          "HumJointPitch",         "HumJointYaw",           "HumJointElasticTorquex",
    "HumJointElasticTorquey", "HumJointElasticTorquez", "HumJointDampTorquex",   "HumJointDampTorquey",
    "HumJointDampTorquez",   "HumJointTotalTorquex",  "HumJointTotalTorquey",  "HumJointTotalTorquez",
    "HumJointElasticFx",     "HumJointElasticFy",     "HumJointElasticFz",     "HumJointDampingFx",
    "HumJointDampingFy",     "HumJointDampingFz",     "HumJointTotalFx",       "HumJointTotalFy",
    "HumJointTotalFz"};
const char* const kHuContact[] = {"HumContactLocx",  "HumContactLocy",      "HumContactLocz",
                                  "HumContactDeflection", "HumContactForce", "HumContactForceNorm",
                                  "HumContactForceFrict"};
const char* const kHuBelt[] = {"HumBeltLocx",       "HumBeltLocy",  "HumBeltLocz",
                               "HumBeltDeflection", "HumBeltForce", "HumBeltEllipsoidPress"};
const char* const kHuAirbag[] = {"HumAirbagPressure",      "HumAirbagRadius",   "HumAirbagNormalForce",
                                 "HumAirbagFrictionForce", "HumAirbagContactX", "HumAirbagContactY",
                                 "HumAirbagContactZ"};
const char* const kVeKinematic[] = {
    "VehKinematicX",        "VehKinematicY",         "VehKinematicZ",         "VehKinematicRoll",
    "VehKinematicPitch",    "VehKinematicYaw",       "VehKinematicRadius",    "VehKinematicCourseAng",
    "VehKinematicVTotal",   "VehKinematicSideslip",  "VehKinematicVLong",     "VehKinematicVSide",
    "VehKinematicVNormal",  "VehKinematicVFwd",      "VehKinematicVLat",      "VehKinematicVRoll",
    "VehKinematicVPitch",   "VehKinematicVYaw",      "VehKinematicAccTotal",  "VehKinematicAccLong",
    "VehKinematicAccSide",  "VehKinematicAccNormal", "VehKinematicAccFwd",    "VehKinematicAccLat",
    "VehKinematicAccTangent", "VehKinematicAccCentrip", "VehKinematicAccRoll", "VehKinematicAccPitch",
    "VehKinematicAccYaw",   "VehKinematicTransKE",   "VehKinematicRotKE",     "VehKinematicTotalKE"};
const char* const kVeKinetic[] = {
    "VehKineticFxTires",   "VehKineticFyTires",   "VehKineticFzTires",   "VehKineticMxTires",
    "VehKineticMyTires",   "VehKineticMzTires",   "VehKineticFxImpact",  "VehKineticFyImpact",
    "VehKineticFzImpact",  "VehKineticMxImpact",  "VehKineticMyImpact",  "VehKineticMzImpact",
    "VehKineticFxAero",    "VehKineticFyAero",    "VehKineticFzAero",    "VehKineticMxAero",
    "VehKineticMyAero",    "VehKineticMzAero",    "VehKineticFxConnect", "VehKineticFyConnect",
    "VehKineticFzConnect", "VehKineticMxConnect", "VehKineticMyConnect", "VehKineticMzConnect"};
const char* const kVeAccel[] = {"VehAccelX",        "VehAccelY",        "VehAccelZ",         "VehAccelVTotal",
                                "VehAccelVLong",    "VehAccelVSide",    "VehAccelVNormal",   "VehAccelXDot",
                                "VehAccelYDot",     "VehAccelZDot",     "VehAccelAccTotal",  "VehAccelAccLong",
                                "VehAccelAccSide",  "VehAccelAccNormal", "VehAccelAccUDot",  "VehAccelAccVDot",
                                "VehAccelAccWDot"};
const char* const kVeDamage[] = {"VehDamageIsDamaged", "VehDamageBodyMeshVertexNum", "VehDamageX", "VehDamageY",
                                 "VehDamageZ",         "VehDamageFX",     "VehDamageFY",     "VehDamageFZ",
                                 "VehDamageFConst",    "VehDamageFLinear", "VehDamageFQuad", "VehDamageFCubic",
                                 "VehDamageDamping",   "VehDamageFriction", "VehDamageFMax", "VehDamageDeflMax",
                                 "VehDamageFUnload"};
const char* const kVeTire[] = {
    "VehTirex",        "VehTirey",         "VehTirez",           "VehTireX",              "VehTireY",
    "VehTireZ",        "VehTireFLong",     "VehTireFLat",        "VehTireFNorm",          "VehTireMx",
    "VehTireMy",       "VehTireMz",        "VehTireRadius",      "VehTireDefl",           "VehTireLongSlip",
    "VehTireSlip",     "VehTireInclination", "VehTireSkidFlag",  "VehTireFrictionFactor", "VehTireNormal0",
    "VehTireNormal1",  "VehTireNormal2",   "VehTireFConst",      "VehTireFLinear",        "VehTireFQuad",
    "VehTireFCubic",   "VehTireBekker",    "VehTireKphi",        "VehTireKc",             "VehTireMoist",
    "VehTireClay",     "VehTireSink",      "VehTirePlowFx",      "VehTirePlowFy",         "VehTireSidewallFx",
    "VehTireSidewallFy", "VehTireSidewallFz", "VehTireWaterDepth", "VehTireMicroTex",     "VehTireWaterMu",
    "VehTireWaterRollResist", "VehTireWaterFx", "VehTireWaterFy"};
const char* const kVeWheel[] = {
    "VehWheelx",          "VehWheely",          "VehWheelz",          "VehWheelAxleDefl",
    "VehWheelAxleRoll",   "VehWheelGamma",      "VehWheelSpin",       "VehWheelSteerDelta",
    "VehWheelEarthVTot",  "VehWheelEarthVelX",  "VehWheelEarthVelY",  "VehWheelEarthVelZ",
    "VehWheelVehVTot",    "VehWheelVehVelu",    "VehWheelVehVelv",    "VehWheelVehVelw",
    "VehWheelVehVelwAxle", "VehWheelVehVelRollAxle", "VehWheelCamberVel", "VehWheelSpinVel",
    "VehWheelSteerVel",   "VehWheelAccel",      "VehWheeluDot",       "VehWheelvDot",
    "VehWheelwDot",       "VehWheelVehAlong",   "VehWheelVehAlat",    "VehWheelVehAvert",
    "VehWheelAxleAvert",  "VehWheelRollAccel",  "VehWheelCamberAccel", "VehWheelSpinAccel",
    "VehWheelSteerAccel", "VehWheelFx",         "VehWheelFy",         "VehWheelFz",
    "VehWheelMx",         "VehWheelMz",         "VehWheelMzConPatch", "VehWheelMzSidewall",
    "VehWheeldeltaz",     "VehWheeldeltazdot",  "VehWheelFzTotal",    "VehWheelFzSusp",
    "VehWheelFzDamping",  "VehWheelFzAntiPitch", "VehWheelAuxMy",     "VehWheelDriveTq",
    "VehWheelBrakeTq",    "VehWheelPcntMu",     "VehWheelFTractAttempt", "VehWheelFBrakeAttempt",
    "VehWheelBrakeStroke", "VehWheelBrakePress", "VehWheelBrakeFPiston", "VehWheelInterfaceTemp",
    "VehWheelDrumTemp",   "VehWheelLiningTemp", "VehWheelRotInPadInterfaceTemp", "VehWheelRotOutPadInterfaceTemp",
    "VehWheelRotTemp",    "VehWheelInPadTemp",  "VehWheelOutPadTemp", "VehWheelRotInSurfTemp",
    "VehWheelRotOutSurfTemp", "VehWheelInPadExtSurfTemp", "VehWheelOutPadExtSurfTemp"};
const char* const kVeConnection[] = {
    "VehConnectionRoll",      "VehConnectionPitch",      "VehConnectionYaw",      "VehConnectionRollVel",
    "VehConnectionPitchVel",  "VehConnectionYawVel",     "VehConnectionRollAccel", "VehConnectionPitchAccel",
    "VehConnectionYawAccel",  "VehConnectionFx",         "VehConnectionFy",       "VehConnectionFz",
    "VehConnectionMx",        "VehConnectionMy",         "VehConnectionMz"};
const char* const kVeDrivetrain[] = {"VehDrivetrainEngVel",    "VehDrivetrainEngPower", "VehDrivetrainEngTorque",
                                     "VehDrivetrainTransRatio", "VehDrivetrainDiffRatio", "VehDrivetrainClutch",
                                     "VehDrivetrainTcsStatus", "VehDrivetrainYscStatus"};
const char* const kVeDriver[] = {
    "VehDriverThrottlePos",  "VehDriverThrottleVel",  "VehDriverBrakePdlForce", "VehDriverBrakePdlVel",
    "VehDriverBrakePress",   "VehDriverTransGear",    "VehDriverDiffGear",      "VehDriverSteerAngle",
    "VehDriverSteerAngVel",  "VehDriverSteerAngAccel", "VehDriverSteerTorq",    "VehDriverCGErr",
    "VehDriverCGVel",        "VehDriverCGVelErr",     "VehDriverPreviewDist",   "VehDriverPathDesiredX",
    "VehDriverPathDesiredY", "VehDriverPathErr",      "VehDriverPathVel",       "VehDriverPathVelErr",
    "VehDriverPrevDistX",    "VehDriverPrevDistY"};
const char* const kVeContact[] = {"VehContactLocx",  "VehContactLocy",      "VehContactLocz",
                                  "VehContactDeflection", "VehContactForce", "VehContactForceNorm",
                                  "VehContactForceFrict"};
const char* const kVeBelt[] = {"VehBeltLocx",   "VehBeltLocy",   "VehBeltLocz",       "VehBeltAzimuth",
                               "VehBeltZenith", "VehBeltStrain", "VehBeltDeflection", "VehBeltForce"};
const char* const kVeAirbag[] = {"VehAirbagPressure",      "VehAirbagRadius",  "VehAirbagDefl",
                                 "VehAirbagNormalForce",   "VehAirbagFrictionForce", "VehAirbagDeployX",
                                 "VehAirbagDeployY",       "VehAirbagDeployZ"};
const char* const kVeLight[] = {"VehLightNum", "VehLightIsChanged", "VehLightState", "VehLightOther1",
                                "VehLightOther2"};

// Indexed by the first level of belt and airbag variables, for humans and vehicles alike. The nine
// entries match the limit of 9 in the index functions.
const char* const kSeatLabels[9] = {"VehicleFRBeltLocnButn", "VehicleFCBeltLocnButn", "VehicleFLBeltLocnButn",
                                    "VehicleBRBeltLocnButn", "VehicleBCBeltLocnButn", "VehicleBLBeltLocnButn",
                                    "VehicleRRBeltLocnButn", "VehicleRCBeltLocnButn", "VehicleRLBeltLocnButn"};
const char* const kBeltPartLabels[4] = {"RtShoulderOut", "LtShoulderOut", "RtLapOut", "LtLapOut"};
const char* const kAccelLabels[5] = {"Accel1Out", "Accel2Out", "Accel3Out", "Accel4Out", "Accel5Out"};
const char* const kAxleLabels[3] = {"Axle1Out", "Axle2Out", "Axle3Out"};

// The table size is deduced from the array, so the bounds test follows the table when entries are
// added. An index outside gives an empty string, which the label functions treat as no label.
template <size_t N>
std::string labelAt(const char* const (&table)[N], int index)
{
    return index >= 0 && size_t(index) < N ? table[index] : std::string();
}

bool inRange(int value, int count)
{
    return value >= 0 && value < count;
}

void unreachable()
{
    showMessage("Unreachable Code reached!", MsgButtons::Ok, MsgIcon::Error);
}

// Works for both set-up types through groupSize and groupFlags. An index of -1 from the index
// functions, a group without flags and an index past the flags held all give false. With
// exactlyOne a flag of 2 counts as not set, without it any nonzero value counts.
template <typename Setup>
bool flagAt(const Setup& setup, int group, int32_t index, bool exactlyOne)
{
    if (index < 0 || index >= setup.groupSize(group))
        return false;
    const int32_t* flags = setup.groupFlags(group);
    if (!flags)
        return false;
    return exactlyOne ? flags[index] == 1 : flags[index] != 0;
}

bool contactFlag(const std::vector<int32_t>& flags, int32_t index, bool exactlyOne)
{
    // Contact flags are addressed by a ready-made flat index because the index functions give -1
    // for the contact group.
    if (index < 0 || size_t(index) >= flags.size())
        return false;
    return exactlyOne ? flags[size_t(index)] == 1 : flags[size_t(index)] != 0;
}

// The flags a belt or airbag range covers: (first, count) within the group.
int beltOrBagRange(const int32_t* flags, int size, int first, int count)
{
    // A range that does not lie wholly within the group gives 0 and is not cut to fit. Seat 9 of
    // the human belts would start at 9 * 24 = 216, the size of the group, and so reports nothing
    // recorded.
    if (!flags || first < 0 || count <= 0 || first + count > size)
        return 0;
    for (int i = first; i < first + count; ++i)
        if (flags[i] != 0)
            return 1;
    return 0;
}

int level(const VariableIdentity& variable, int i, int levelsGiven)
{
    // A level the caller did not give counts as 0, and so does a negative one, which keeps the
    // computed start of a range from going below the group.
    return i <= levelsGiven ? std::max<int>(0, variable.v[i]) : 0;
}

}  // namespace

// ---- VariableIdentity -------------------------------------------------------------------------

VariableIdentity::VariableIdentity(std::initializer_list<int> values)
{
    // Values beyond the eighth are ignored, and each value is narrowed to 16 bits. Levels not
    // listed keep the default they have from the class.
    int i = 0;
    for (int value : values)
        if (i < 8)
            v[i++] = static_cast<int16_t>(value);
}

bool VariableIdentity::operator==(const VariableIdentity& other) const
{
    // Compares all eight levels, including those that the variable's group does not use. Two
    // identities of the same variable are equal only if their unused levels agree as well.
    return std::memcmp(v, other.v, sizeof v) == 0;
}

// ---- steps: memory -----------------------------------------------------------------------------

namespace {

// Never destroyed: steps may still be freed while static objects go.
platform::BlockPool& humanStepPool()
{
    static platform::BlockPool* pool = new platform::BlockPool(sizeof(CaHuOutputTrackNode));
    return *pool;
}

platform::BlockPool& vehicleStepPool()
{
    static platform::BlockPool* pool = new platform::BlockPool(sizeof(CaVeOutputTrackNode));
    return *pool;
}

// A class derived from a step (none is) would be larger than the pool's blocks: it takes the
// general heap.
void* allocateStep(platform::BlockPool& pool, size_t bytes, size_t stepBytes)
{
    // The size comparison has to be the same as in releaseStep, since it alone decides which
    // source the memory came from and nothing is stored in the block to tell them apart.
    return bytes == stepBytes ? pool.allocate() : ::operator new(bytes);
}

void releaseStep(platform::BlockPool& pool, void* step, size_t bytes, size_t stepBytes) noexcept
{
    if (bytes == stepBytes)
        pool.release(step);
    else
        ::operator delete(step);
}

}  // namespace

void* CaHuOutputTrackNode::operator new(size_t bytes)
{
    // Because the operator belongs to the class, make_unique and the copies made by a track draw
    // from the pool as well, without callers having to know of it.
    return allocateStep(humanStepPool(), bytes, sizeof(CaHuOutputTrackNode));
}

void CaHuOutputTrackNode::operator delete(void* step, size_t bytes) noexcept
{
    // The size passed in by the language lets releaseStep choose the same source as operator new
    // did.
    releaseStep(humanStepPool(), step, bytes, sizeof(CaHuOutputTrackNode));
}

void* CaVeOutputTrackNode::operator new(size_t bytes)
{
    return allocateStep(vehicleStepPool(), bytes, sizeof(CaVeOutputTrackNode));
}

void CaVeOutputTrackNode::operator delete(void* step, size_t bytes) noexcept
{
    releaseStep(vehicleStepPool(), step, bytes, sizeof(CaVeOutputTrackNode));
}

// ---- steps: groups ----------------------------------------------------------------------------

void CaHuOutputTrackNode::resizeContacts(int32_t count)
{
    // Sets the count and replaces all values by zeros; nothing of the former contacts is kept. A
    // count of 0 or less leaves the vector empty.
    contactCount = count;
    contacts.assign(count > 0 ? size_t(count) * hu_out::kContactPer : 0, 0.0f);
}

const float* CaHuOutputTrackNode::groupValues(int group) const
{
    // Both overloads share one switch: the const is cast away for the call and comes back with the
    // return type, and the other overload changes nothing.
    return const_cast<CaHuOutputTrackNode*>(this)->groupValues(group);
}

float* CaHuOutputTrackNode::groupValues(int group)
{
    switch (group) {
    case 0: return kinematic;
    case 1: return joint;
    // A step without contacts gives null here, so callers have to test the pointer before using
    // it. The fixed groups give a pointer in each case.
    case 2: return contacts.empty() ? nullptr : contacts.data();
    case 3: return belts;
    case 4: return airbags;
    default: return nullptr;
    }
}

int32_t CaHuOutputTrackNode::groupSize(int group) const
{
    switch (group) {
    case 0: return hu_out::kKinematic;
    case 1: return hu_out::kJoint;
    // The size comes from the values held and not from contactCount, so an index below groupSize
    // can be read through groupValues.
    case 2: return int32_t(contacts.size());
    case 3: return hu_out::kBelts;
    case 4: return hu_out::kAirbags;
    default: return 0;
    }
}

void CaVeOutputTrackNode::resizeDamage(int32_t count)
{
    damageCount = count;
    damage.assign(count > 0 ? size_t(count) * ve_out::kDamagePer : 0, 0.0f);
}

void CaVeOutputTrackNode::resizeContacts(int32_t count)
{
    contactCount = count;
    contacts.assign(count > 0 ? size_t(count) * ve_out::kContactPer : 0, 0.0f);
}

void CaVeOutputTrackNode::resizeLights(int32_t count)
{
    lightCount = count;
    lights.assign(count > 0 ? size_t(count) * ve_out::kLightPer : 0, 0.0f);
}

const float* CaVeOutputTrackNode::groupValues(int group) const
{
    return const_cast<CaVeOutputTrackNode*>(this)->groupValues(group);
}

float* CaVeOutputTrackNode::groupValues(int group)
{
    switch (group) {
    case 0: return kinematic;
    case 1: return kinetic;
    case 2: return accelerometer;
    // Damage, contacts and lights are the three groups whose size varies per step. When they are
    // empty the pointer is null and groupSize gives 0, so the two functions agree.
    case 3: return damage.empty() ? nullptr : damage.data();
    case 4: return tires;
    case 5: return wheels;
    case 6: return connections;
    case 7: return drivetrain;
    case 8: return driver;
    case 9: return contacts.empty() ? nullptr : contacts.data();
    case 10: return belts;
    case 11: return airbags;
    case 12: return lights.empty() ? nullptr : lights.data();
    default: return nullptr;
    }
}

int32_t CaVeOutputTrackNode::groupSize(int group) const
{
    switch (group) {
    case 0: return ve_out::kKinematic;
    case 1: return ve_out::kKinetic;
    case 2: return ve_out::kAccelerometer;
    case 3: return int32_t(damage.size());
    case 4: return ve_out::kTires;
    case 5: return ve_out::kWheels;
    case 6: return ve_out::kConnections;
    case 7: return ve_out::kDrivetrain;
    case 8: return ve_out::kDriver;
    case 9: return int32_t(contacts.size());
    case 10: return ve_out::kBelts;
    case 11: return ve_out::kAirbags;
    case 12: return int32_t(lights.size());
    default: return 0;
    }
}

// ---- steps: case-file blocks ------------------------------------------------------------------

bool CaHuOutputTrackNode::ReadWrite(CBinFile& file, int direction)
{
    // The written order has to match the reading part below, field by field. The two contact
    // dimensions are written before the count so that a reader can convert contacts of another
    // shape.
    if (!isReading(direction)) {
        writeValue<int16_t>(file, 2);
        writeValue(file, time);
        writeGroup(file, kinematic, hu_out::kKinematic);
        writeGroup(file, joint, hu_out::kJoint);
        writeValue<int32_t>(file, hu_out::kContactVariables);
        writeValue<int32_t>(file, hu_out::kContactEntries);
        const int32_t held = heldCount(contactCount, contacts, hu_out::kContactPer);
        writeValue(file, held);
        writeElements(file, contacts, held, hu_out::kContactPer);
        writeGroup(file, belts, hu_out::kBelts);
        writeGroup(file, airbags, hu_out::kAirbags);
        writeValue(file, delivered);
        return true;
    }
    BlockReader in(file);
    int16_t version = 0;
    int32_t s7 = 0, s250 = 0, count = 0;
    in.value(version).value(time).group(kinematic, hu_out::kKinematic).group(joint, hu_out::kJoint);
    in.value(s7).value(s250).value(count);
    // A negative count would skip the contact values and read on from the wrong place, so it ends
    // the read. A count that is too large is caught inside contacts.
    if (in.ok() && count < 0)
        in.fail();
    if (count >= 1)
        in.contacts(contacts, count, s7, s250);
    else
        contacts.clear();
    in.group(belts, hu_out::kBelts).group(airbags, hu_out::kAirbags);
    // Version 1 blocks end after the airbags. Reading the field there would take the first bytes
    // of the next step, so the member keeps its former value.
    if (version >= 2)
        in.value(delivered);
    // The count is taken over only after the whole block was read. The fixed groups are read in
    // place, though, so a failed read can leave a mix of old and new values; readTrackBlock drops
    // such a step.
    if (in.ok())
        contactCount = count;
    return in.ok();
}

bool CaHuOutputTrackNode::readRaw(CBinFile& file)
{
    // The raw layout has no version and no group counts, so the sizes are fixed, and only the
    // contact count says how many elements follow. readRawTrack calls this on a new step whose
    // contacts are still empty.
    BlockReader in(file);
    int32_t count = 0;
    in.value(time).raw(kinematic, hu_out::kKinematic).raw(joint, hu_out::kJoint).value(count);
    if (in.ok() && count < 0)
        in.fail();
    if (count >= 1)
        in.contacts(contacts, count, hu_out::kContactVariables, hu_out::kContactEntries);
    in.raw(belts, hu_out::kBelts).raw(airbags, hu_out::kAirbags);
    if (in.ok())
        contactCount = count;
    return in.ok();
}

bool CaVeOutputTrackNode::ReadWrite(CBinFile& file, int direction)
{
    if (!isReading(direction)) {
        writeValue<int16_t>(file, 8);
        writeValue(file, time);
        writeGroup(file, kinematic, ve_out::kKinematic);
        writeGroup(file, kinetic, ve_out::kKinetic);
        writeGroup(file, accelerometer, ve_out::kAccelerometer);
        writeValue<int32_t>(file, ve_out::kDamagePer);
        // One clamped count is used for the header word and for the values, so the block stays
        // readable even when damageCount says more than the vector holds.
        const int32_t heldDamage = heldCount(damageCount, damage, ve_out::kDamagePer);
        // The reader takes these six words as one array: three kept words, damageAbsent at
        // position 3, the damage count at 4 and newCrush at 5. Changing the order here would turn
        // another word into the count.
        for (int32_t w : {damageKept[0], damageKept[1], damageKept[2], damageAbsent, heldDamage, newCrush})
            writeValue(file, w);
        writeElements(file, damage, heldDamage, ve_out::kDamagePer);
        writeGroup(file, tires, ve_out::kTires);
        writeGroup(file, wheels, ve_out::kWheels);
        writeGroup(file, connections, ve_out::kConnections);
        writeGroup(file, drivetrain, ve_out::kDrivetrain);
        writeGroup(file, driver, ve_out::kDriver);
        writeValue<int32_t>(file, hu_out::kContactVariables);
        writeValue<int32_t>(file, hu_out::kContactEntries);
        const int32_t heldContacts = heldCount(contactCount, contacts, ve_out::kContactPer);
        writeValue(file, heldContacts);
        writeElements(file, contacts, heldContacts, ve_out::kContactPer);
        writeGroup(file, belts, ve_out::kBelts);
        writeGroup(file, airbags, ve_out::kAirbags);
        writeValue<int32_t>(file, ve_out::kLightPer);
        writeValue(file, lightWord);
        const int32_t heldLights = heldCount(lightCount, lights, ve_out::kLightPer);
        writeValue(file, heldLights);
        writeElements(file, lights, heldLights, ve_out::kLightPer);
        writeValue(file, delivered);
        return true;
    }
    BlockReader in(file);
    int16_t version = 0;
    int32_t s17 = 0, header[6] = {};
    in.value(version).value(time);
    in.group(kinematic, ve_out::kKinematic).group(kinetic, ve_out::kKinetic);
    in.group(accelerometer, ve_out::kAccelerometer).value(s17);
    for (int32_t& w : header)
        in.value(w);
    // The range check follows at once because elements relies on a bounded count. When the check
    // fails, the calls below do nothing and the final test reports it.
    const int32_t dCount = header[4];
    if (in.ok() && (dCount < 0 || dCount > kMaxDamageCount))
        in.fail();
    if (dCount >= 1)
        in.elements(damage, dCount, s17, ve_out::kDamagePer);
    else
        damage.clear();
    // The false selects the step numbering of the block versions; the set-up passes true for the
    // same data.
    readTiresAndWheels(in, tires, wheels, version, false);
    in.group(connections, ve_out::kConnections).group(drivetrain, ve_out::kDrivetrain);
    readDriver(in, driver, version);
    int32_t s7 = 0, s250 = 0, cCount = 0;
    in.value(s7).value(s250).value(cCount);
    if (in.ok() && cCount < 0)
        in.fail();
    if (cCount >= 1)
        in.contacts(contacts, cCount, s7, s250);
    else
        contacts.clear();
    in.group(belts, ve_out::kBelts).group(airbags, ve_out::kAirbags);
    int32_t lCount = 0;
    // Older blocks go from the airbags straight to their end or to the delivered field, so the
    // step gets no lights and a count of 0.
    if (version >= 5) {
        int32_t s5 = 0;
        // Here lightWord stands between the values per light and the count. The set-up's block has
        // no such word, so the two light headers cannot share a reader.
        in.value(s5).value(lightWord).value(lCount);
        if (in.ok() && (lCount < 0 || lCount > kMaxLightCount))
            in.fail();
        if (lCount > 0)
            in.elements(lights, lCount, s5, ve_out::kLightPer);
        else
            lights.clear();
    } else {
        lights.clear();
    }
    if (version >= 6)
        in.value(delivered);
    // The counts and damage words are held in locals until the whole block is known to be good, so
    // after a failed read the step still has its former counts.
    if (in.ok()) {
        std::copy_n(header, 3, damageKept);
        damageAbsent = header[3];
        damageCount = dCount;
        newCrush = header[5];
        contactCount = cCount;
        lightCount = lCount;
    }
    return in.ok();
}

bool CaVeOutputTrackNode::readRaw(CBinFile& file)
{
    BlockReader in(file);
    int32_t header[6] = {};
    in.value(time).raw(kinematic, ve_out::kKinematic).raw(kinetic, ve_out::kKinetic);
    in.raw(accelerometer, ve_out::kAccelerometer);
    for (int32_t& w : header)
        in.value(w);
    const int32_t dCount = header[4];
    if (in.ok() && (dCount < 0 || dCount > kMaxDamageCount))
        in.fail();
    // In the raw layout the damage values follow only when the damageAbsent word is 0, whatever
    // the count says. Reading them on the count alone would shift each later group.
    const bool withDamage = header[3] == 0 && dCount >= 1;
    if (withDamage)
        in.elements(damage, dCount, ve_out::kDamagePer, ve_out::kDamagePer);
    else
        damage.clear();
    // The raw layout shares the tire, wheel and driver arrangements of the oldest versioned
    // blocks, so the same maps apply, without a leading count.
    in.rawMapped(tires, 12, 33, ve_out::kTireValues, tireMapV1());
    in.rawMapped(wheels, 6, 55, ve_out::kWheelValues, wheelMapV1());
    in.raw(connections, ve_out::kConnections);
    // Five of the eight drivetrain values are stored, in current order. The last three, from
    // VehDrivetrainClutch on, become 0.
    in.rawMapped(drivetrain, 1, 5, ve_out::kDrivetrain, identityMap(5));
    in.rawMapped(driver, 1, 16, ve_out::kDriver, driverMapOld());
    int32_t cCount = 0;
    in.value(cCount);
    if (in.ok() && cCount < 0)
        in.fail();
    if (cCount >= 1)
        in.contacts(contacts, cCount, hu_out::kContactVariables, hu_out::kContactEntries);
    in.raw(belts, ve_out::kBelts).raw(airbags, ve_out::kAirbags);
    if (in.ok()) {
        std::copy_n(header, 3, damageKept);
        damageAbsent = header[3];
        damageCount = withDamage ? dCount : 0;  // as the values taken
        newCrush = header[5];
        contactCount = cCount;
    }
    return in.ok();
}

// ---- set-ups ----------------------------------------------------------------------------------

int32_t* CaHuOutputTrackSetup::groupFlags(int group)
{
    // Uses the same group numbers and element layout as groupValues of the step. The flag at an
    // index thus tells whether the value at that index was recorded.
    switch (group) {
    case 0: return kinematic;
    case 1: return joint;
    case 2: return contacts.empty() ? nullptr : contacts.data();
    case 3: return belts;
    case 4: return airbags;
    default: return nullptr;
    }
}

const int32_t* CaHuOutputTrackSetup::groupFlags(int group) const
{
    return const_cast<CaHuOutputTrackSetup*>(this)->groupFlags(group);
}

int32_t CaHuOutputTrackSetup::groupSize(int group) const
{
    switch (group) {
    case 0: return hu_out::kKinematic;
    case 1: return hu_out::kJoint;
    case 2: return int32_t(contacts.size());
    case 3: return hu_out::kBelts;
    case 4: return hu_out::kAirbags;
    default: return 0;
    }
}

void CaHuOutputTrackSetup::resizeContacts(int32_t count)
{
    // Only the flags are resized and zeroed. Unlike the step's function of the same name it leaves
    // contactCount alone, so callers set that themselves.
    contacts.assign(count > 0 ? size_t(count) * hu_out::kContactPer : 0, 0);
}

bool CaHuOutputTrackSetup::isRecorded(const VariableIdentity& variable) const
{
    // A contact variable has index -1 and gives false here without a message; contactFlagIsSet
    // answers for contacts by index.
    return flagAt(*this, variable.group(), getHuVariableIndex(variable), false);
}

bool CaHuOutputTrackSetup::isFlagOne(const VariableIdentity& variable) const
{
    return flagAt(*this, variable.group(), getHuVariableIndex(variable), true);
}

bool CaHuOutputTrackSetup::contactFlagIsOne(int32_t index) const
{
    return contactFlag(contacts, index, true);
}

bool CaHuOutputTrackSetup::contactFlagIsSet(int32_t index) const
{
    return contactFlag(contacts, index, false);
}

bool CaHuOutputTrackSetup::ReadWrite(CBinFile& file, int direction)
{
    if (!isReading(direction)) {
        writeValue<int16_t>(file, 2);
        writeGroup(file, kinematic, hu_out::kKinematic);
        writeGroup(file, joint, hu_out::kJoint);
        writeValue<int32_t>(file, hu_out::kContactVariables);
        writeValue<int32_t>(file, hu_out::kContactEntries);
        const int32_t held = heldCount(contactCount, contacts, hu_out::kContactPer);
        writeValue(file, held);
        writeElements(file, contacts, held, hu_out::kContactPer);
        writeGroup(file, belts, hu_out::kBelts);
        writeGroup(file, airbags, hu_out::kAirbags);
        return true;
    }
    BlockReader in(file);
    int16_t version = 0;
    int32_t s7 = 0, s250 = 0, count = 0;
    in.value(version).group(kinematic, hu_out::kKinematic).group(joint, hu_out::kJoint);
    in.value(s7).value(s250).value(count);
    if (in.ok() && (count < 0 || count > kMaxContactCount))
        in.fail();
    // The contact flags go into a local vector first, since the number stored in the file may be
    // smaller than the number the set-up needs.
    std::vector<int32_t> stored;
    // Blocks before version 2 store the flags of a single contact, whatever the count says. With a
    // count of 3, 1750 flags are read, the set-up gets 3 * 1750 = 5250, and all after the first
    // contact stay 0.
    if (count > 0)
        in.contacts(stored, version < 2 ? 1 : count, s7, s250);
    in.group(belts, hu_out::kBelts).group(airbags, hu_out::kAirbags);
    if (in.ok()) {
        contactCount = count;
        // Has to come before the copy: it sizes and clears the flags, so contacts without stored
        // flags read as not recorded. The copy then takes no more than both vectors hold.
        resizeContacts(count);
        std::copy_n(stored.begin(), std::min(stored.size(), contacts.size()), contacts.begin());
    }
    return in.ok();
}

bool CaHuOutputTrackSetup::readRaw(CBinFile& file)
{
    BlockReader in(file);
    int32_t count = 0;
    in.raw(kinematic, hu_out::kKinematic).raw(joint, hu_out::kJoint).value(count);
    if (in.ok() && count < 0)
        in.fail();
    std::vector<int32_t> stored;
    if (count >= 1)
        in.contacts(stored, count, hu_out::kContactVariables, hu_out::kContactEntries);
    in.raw(belts, hu_out::kBelts).raw(airbags, hu_out::kAirbags);
    // A failed read leaves the former contact flags and count in place, while the fixed groups may
    // already hold values from the file.
    if (in.ok()) {
        contactCount = count;
        contacts = std::move(stored);
    }
    return in.ok();
}

int32_t* CaVeOutputTrackSetup::groupFlags(int group)
{
    switch (group) {
    case 0: return kinematic;
    case 1: return kinetic;
    case 2: return accelerometer;
    case 3: return damage.empty() ? nullptr : damage.data();
    case 4: return tires;
    case 5: return wheels;
    case 6: return connections;
    case 7: return drivetrain;
    case 8: return driver;
    case 9: return contacts.empty() ? nullptr : contacts.data();
    case 10: return belts;
    case 11: return airbags;
    case 12: return lights.empty() ? nullptr : lights.data();
    default: return nullptr;
    }
}

const int32_t* CaVeOutputTrackSetup::groupFlags(int group) const
{
    return const_cast<CaVeOutputTrackSetup*>(this)->groupFlags(group);
}

int32_t CaVeOutputTrackSetup::groupSize(int group) const
{
    switch (group) {
    case 0: return ve_out::kKinematic;
    case 1: return ve_out::kKinetic;
    case 2: return ve_out::kAccelerometer;
    case 3: return int32_t(damage.size());
    case 4: return ve_out::kTires;
    case 5: return ve_out::kWheels;
    case 6: return ve_out::kConnections;
    case 7: return ve_out::kDrivetrain;
    case 8: return ve_out::kDriver;
    case 9: return int32_t(contacts.size());
    case 10: return ve_out::kBelts;
    case 11: return ve_out::kAirbags;
    case 12: return int32_t(lights.size());
    default: return 0;
    }
}

void CaVeOutputTrackSetup::resizeDamage(int32_t count)
{
    damage.assign(count > 0 ? size_t(count) * ve_out::kDamagePer : 0, 0);
}

void CaVeOutputTrackSetup::resizeContacts(int32_t count)
{
    contacts.assign(count > 0 ? size_t(count) * ve_out::kContactPer : 0, 0);
}

void CaVeOutputTrackSetup::resizeLights(int32_t count)
{
    lights.assign(count > 0 ? size_t(count) * ve_out::kLightPer : 0, 0);
}

bool CaVeOutputTrackSetup::isRecorded(const VariableIdentity& variable) const
{
    // Contacts have no index from an identity, so asking for one here is a mistake in the calling
    // code and shows a message. Use contactFlagIsSet for them. isFlagOne has no such branch and
    // simply gives false.
    if (variable.group() == ve_out::kGroupContact) {
        unreachable();
        return false;
    }
    return flagAt(*this, variable.group(), getVeVariableIndex(variable), false);
}

bool CaVeOutputTrackSetup::isFlagOne(const VariableIdentity& variable) const
{
    return flagAt(*this, variable.group(), getVeVariableIndex(variable), true);
}

bool CaVeOutputTrackSetup::contactFlagIsOne(int32_t index) const
{
    return contactFlag(contacts, index, true);
}

bool CaVeOutputTrackSetup::contactFlagIsSet(int32_t index) const
{
    return contactFlag(contacts, index, false);
}

bool CaVeOutputTrackSetup::ReadWrite(CBinFile& file, int direction)
{
    // The damage header here is the values per element, the count, damageWord and damageAbsent.
    // The step's block orders its damage words differently, so neither reader can be used for the
    // other block.
    if (!isReading(direction)) {
        writeValue<int16_t>(file, 9);
        writeGroup(file, kinematic, ve_out::kKinematic);
        writeGroup(file, kinetic, ve_out::kKinetic);
        writeGroup(file, accelerometer, ve_out::kAccelerometer);
        writeValue<int32_t>(file, ve_out::kDamagePer);
        const int32_t heldDamage = heldCount(damageCount, damage, ve_out::kDamagePer);
        writeValue(file, heldDamage);
        writeValue(file, damageWord);
        writeValue(file, damageAbsent);
        writeElements(file, damage, heldDamage, ve_out::kDamagePer);
        writeGroup(file, tires, ve_out::kTires);
        writeGroup(file, wheels, ve_out::kWheels);
        writeGroup(file, connections, ve_out::kConnections);
        writeGroup(file, drivetrain, ve_out::kDrivetrain);
        writeGroup(file, driver, ve_out::kDriver);
        writeValue<int32_t>(file, hu_out::kContactVariables);
        writeValue<int32_t>(file, hu_out::kContactEntries);
        const int32_t heldContacts = heldCount(contactCount, contacts, ve_out::kContactPer);
        writeValue(file, heldContacts);
        writeElements(file, contacts, heldContacts, ve_out::kContactPer);
        writeGroup(file, belts, ve_out::kBelts);
        writeGroup(file, airbags, ve_out::kAirbags);
        writeValue<int32_t>(file, ve_out::kLightPer);
        const int32_t heldLights = heldCount(lightCount, lights, ve_out::kLightPer);
        writeValue(file, heldLights);
        writeElements(file, lights, heldLights, ve_out::kLightPer);
        return true;
    }
    BlockReader in(file);
    int16_t version = 0;
    int32_t s17 = 0, dCount = 0, dWord = 0, dAbsent = -1;
    in.value(version).group(kinematic, ve_out::kKinematic).group(kinetic, ve_out::kKinetic);
    in.group(accelerometer, ve_out::kAccelerometer);
    in.value(s17).value(dCount).value(dWord).value(dAbsent);
    // As with the step, the count has to be bounded before elements sizes its result.
    if (in.ok() && (dCount < 0 || dCount > kMaxDamageCount))
        in.fail();
    std::vector<int32_t> dFlags;
    if (dCount >= 1)
        in.elements(dFlags, dCount, s17, ve_out::kDamagePer);
    readTiresAndWheels(in, tires, wheels, version, true);
    in.group(connections, ve_out::kConnections).group(drivetrain, ve_out::kDrivetrain);
    readDriver(in, driver, version);
    int32_t s7 = 0, s250 = 0, cCount = 0;
    in.value(s7).value(s250).value(cCount);
    if (in.ok() && (cCount < 0 || cCount > kMaxContactCount))
        in.fail();
    std::vector<int32_t> cFlags;
    // Before version 3 only one contact's flags are stored; the resize and copy at the end spread
    // them over the full count, with zeros for the other contacts.
    if (cCount > 0)
        in.contacts(cFlags, version < 3 ? 1 : cCount, s7, s250);
    in.group(belts, ve_out::kBelts).group(airbags, ve_out::kAirbags);
    int32_t lCount = 0;
    std::vector<int32_t> lFlags;
    // Older blocks hold no lights; lCount and lFlags then stay empty and replace whatever lights
    // the set-up had.
    if (version >= 7) {
        int32_t s5 = 0;
        in.value(s5).value(lCount);
        if (in.ok() && (lCount < 0 || lCount > kMaxLightCount))
            in.fail();
        if (lCount > 0)
            in.elements(lFlags, lCount, s5, ve_out::kLightPer);
    }
    // From here on nothing can fail in reading, so the flags of varying size and their counts
    // change together. The fixed groups above were read in place and are not restored on failure.
    if (!in.ok())
        return false;
    damageCount = dCount;
    damageWord = dWord;
    damageAbsent = dAbsent;
    damage = std::move(dFlags);
    contactCount = cCount;
    resizeContacts(cCount);
    std::copy_n(cFlags.begin(), std::min(cFlags.size(), contacts.size()), contacts.begin());
    lightCount = lCount;
    lights = std::move(lFlags);
    return true;
}

bool CaVeOutputTrackSetup::readRaw(CBinFile& file)
{
    BlockReader in(file);
    int32_t dCount = 0, dWord = 0, dAbsent = 0;
    in.raw(kinematic, ve_out::kKinematic).raw(kinetic, ve_out::kKinetic).raw(accelerometer, ve_out::kAccelerometer);
    in.value(dCount).value(dWord).value(dAbsent);
    if (in.ok() && (dCount < 0 || dCount > kMaxDamageCount))
        in.fail();
    std::vector<int32_t> dFlags;
    // The flags follow only when the damageAbsent word is 0. The count is still kept below even
    // without flags, unlike in the step's raw reader; heldCount turns it into 0 when the set-up is
    // written.
    if (dAbsent == 0 && dCount > 0)
        in.elements(dFlags, dCount, ve_out::kDamagePer, ve_out::kDamagePer);
    in.rawMapped(tires, 12, 33, ve_out::kTireValues, tireMapV1());
    in.rawMapped(wheels, 6, 55, ve_out::kWheelValues, wheelMapV1());
    in.raw(connections, ve_out::kConnections);
    in.rawMapped(drivetrain, 1, 5, ve_out::kDrivetrain, identityMap(5));
    in.rawMapped(driver, 1, 16, ve_out::kDriver, driverMapOld());
    int32_t cCount = 0;
    in.value(cCount);
    if (in.ok() && cCount < 0)
        in.fail();
    std::vector<int32_t> cFlags;
    if (cCount >= 1)
        in.contacts(cFlags, cCount, hu_out::kContactVariables, hu_out::kContactEntries);
    in.raw(belts, ve_out::kBelts).raw(airbags, ve_out::kAirbags);
    if (!in.ok())
        return false;
    damageCount = dCount;
    damageWord = dWord;
    damageAbsent = dAbsent;
    damage = std::move(dFlags);
    contactCount = cCount;
    contacts = std::move(cFlags);
    return true;
}

bool CaVeReconResultsSetup::ReadWrite(CBinFile& file, int direction)
{
    // One path serves both directions: writing sends the 1, reading overwrites it. The version
    // read does not influence what follows, which is the flag array as one block of bytes.
    int16_t version = 1;
    if (!file.transferValue(version, direction))
        return false;
    return file.transfer(flags, sizeof flags, direction) != 0;
}

int isAnyBeltOrBagRecorded(const CaHuOutputTrackSetup& setup, const VariableIdentity& variable, int levelsGiven)
{
    // levelsGiven says how much of the identity counts: none means the whole group, one a seat,
    // two or more a belt part. Seat 2 and part 1 cover 6 flags from 2 * 24 + 1 * 6 = 54. Any flag
    // set gives 1, none gives 0, and 255 means the group is neither belts nor airbags.
    switch (variable.group()) {
    case 3:
        if (levelsGiven <= 0)
            return beltOrBagRange(setup.belts, hu_out::kBelts, 0, hu_out::kBelts);
        if (levelsGiven == 1)
            return beltOrBagRange(setup.belts, hu_out::kBelts, level(variable, 1, levelsGiven) * 24, 24);
        return beltOrBagRange(setup.belts, hu_out::kBelts,
                              level(variable, 1, levelsGiven) * 24 + level(variable, 2, levelsGiven) * 6, 6);
    case 4:
        if (levelsGiven <= 0)
            return beltOrBagRange(setup.airbags, hu_out::kAirbags, 0, hu_out::kAirbags);
        return beltOrBagRange(setup.airbags, hu_out::kAirbags, level(variable, 1, levelsGiven) * 7, 7);
    default:
        return 255;
    }
}

int isAnyBeltOrBagRecorded(const CaVeOutputTrackSetup& setup, const VariableIdentity& variable, int levelsGiven)
{
    // Same scheme as for humans with the vehicle's sizes: 8 values per belt part, 32 per seat and
    // 8 per airbag. Seat 2 and part 1 cover the flags 72 to 79.
    switch (variable.group()) {
    case 10:
        if (levelsGiven <= 0)
            return beltOrBagRange(setup.belts, ve_out::kBelts, 0, ve_out::kBelts);
        if (levelsGiven == 1)
            return beltOrBagRange(setup.belts, ve_out::kBelts, level(variable, 1, levelsGiven) * 32, 32);
        return beltOrBagRange(setup.belts, ve_out::kBelts,
                              level(variable, 1, levelsGiven) * 32 + level(variable, 2, levelsGiven) * 8, 8);
    case 11:
        if (levelsGiven <= 0)
            return beltOrBagRange(setup.airbags, ve_out::kAirbags, 0, ve_out::kAirbags);
        return beltOrBagRange(setup.airbags, ve_out::kAirbags, level(variable, 1, levelsGiven) * 8, 8);
    default:
        return 255;
    }
}

// ---- tracks -----------------------------------------------------------------------------------

template <typename Step>
void OutputTrack<Step>::append(std::unique_ptr<Step> step)
{
    // The time is copied into times_, so a step has to be complete before it is appended; a time
    // changed later would not be seen by the binary search.
    const float t = step->time;
    // A track counts as ascending while no time is smaller than the one before it; equal times are
    // allowed. A time that is not a number fails t == t and also ends the ascending state. Once
    // lost, the state returns only through deleteAll, and lookups walk the steps until then.
    if (!(t == t) || (!times_.empty() && !(times_.back() <= t)))
        ascending_ = false;
    times_.push_back(t);
    steps_.push_back(std::move(step));
}

template <typename Step>
void OutputTrack<Step>::deleteAll()
{
    steps_.clear();
    times_.clear();
    ascending_ = true;
}

template <typename Step>
void OutputTrack<Step>::copyFrom(const OutputTrack& other)
{
    // Adds copies behind the steps already held and does not empty the track first. Going through
    // append keeps times_ and the ascending state right for the combined list.
    for (const auto& step : other.steps_)
        append(std::make_unique<Step>(*step));
}

template <typename Step>
Step* OutputTrack<Step>::findStepAtTimeByWalk(float t) const
{
    // Looks for the first neighbouring pair whose times enclose t and gives the nearer step; a tie
    // goes to the earlier one, so 1.5 between 1 and 2 gives the step at 1. A time up to the first
    // step's gives that step. When no pair encloses t, as after the last step, the result is null.
    const Step* previous = nullptr;
    for (const auto& current : steps_) {
        if (!previous) {
            if (t <= current->time)
                return current.get();
        } else if (previous->time <= t && t <= current->time) {
            return const_cast<Step*>((current->time - t >= t - previous->time) ? previous : current.get());
        }
        previous = current.get();
    }
    return nullptr;
}

template <typename Step>
Step* OutputTrack<Step>::findStepAtTime(float t) const
{
    // The binary search needs sorted times. On an ascending track both ways give the same step, so
    // a change to the rules of one has to be made in the other.
    if (!ascending_)
        return findStepAtTimeByWalk(t);
    if (times_.empty())
        return nullptr;
    if (t <= times_.front())
        return steps_.front().get();
    // Written as a negation so that a t that is not a number also ends here with null, as it does
    // in the walk.
    if (!(t <= times_.back()))
        return nullptr;
    // The first step from the second on whose time is not before t; the one before it is earlier.
    auto it = std::lower_bound(times_.begin() + 1, times_.end(), t);
    size_t k = size_t(it - times_.begin());
    const float previous = times_[k - 1];
    const float current = times_[k];
    return steps_[(current - t >= t - previous) ? k - 1 : k].get();
}

template <typename Step>
int32_t OutputTrack<Step>::interpolationIndexByWalk(float t) const
{
    if (steps_.empty())
        return -1;
    // Gives the first step whose time is not before t, or the last step when all are earlier. For
    // times 0, 1 and 2, a t of 0.5 gives 1 and a t of 5 gives 2. An empty track gives -1, so
    // callers have to test for that before indexing.
    size_t i = 0;
    while (i < steps_.size() && t > steps_[i]->time)
        ++i;
    return int32_t(i < steps_.size() ? i : steps_.size() - 1);
}

template <typename Step>
int32_t OutputTrack<Step>::interpolationIndex(float t) const
{
    if (!ascending_)
        return interpolationIndexByWalk(t);
    if (times_.empty())
        return -1;
    // Searches from the very first entry, unlike findStepAtTime, because a t at or before the
    // first time has to give index 0.
    auto it = std::lower_bound(times_.begin(), times_.end(), t);
    size_t i = size_t(it - times_.begin());
    return int32_t(i < times_.size() ? i : times_.size() - 1);
}

// The member templates are defined in this source file only, so other files can link against them
// just for the step types instantiated here.
template class OutputTrack<CaHuOutputTrackNode>;
template class OutputTrack<CaVeOutputTrackNode>;

namespace {

template <typename Track, typename Step>
bool readTrackBlock(Track& track, CBinFile& file, int direction, int16_t newest)
{
    // When writing, these hold what is sent; when reading, both are overwritten. The version read
    // is not looked at, since each step carries a version of its own.
    int16_t version = newest;
    int32_t count = track.count();
    if (!file.transferValue(version, direction) || !file.transferValue(count, direction))
        return false;
    if (!isReading(direction)) {
        for (int32_t i = 0; i < track.count(); ++i)
            if (!track.stepAt(i)->ReadWrite(file, direction))
                return false;
        return true;
    }
    // A step takes far more than 16 bytes: a count the file cannot hold is damaged.
    if (count < 0 || int64_t(count) * 16 > file.bytesLeft())
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto step = std::make_unique<Step>();
        // A step that fails is dropped, but those read before it stay in the track. Steps are
        // appended to whatever the track already held.
        if (!step->ReadWrite(file, direction))
            return false;
        track.append(std::move(step));
    }
    return true;
}

template <typename Track, typename Step>
bool readRawTrack(Track& track, CBinFile& file, const char* messageKey)
{
    int32_t count = 0;
    // The count is not compared with the bytes left: each step is allocated only when its turn
    // comes, and the loop stops at the first one that cannot be read.
    bool ok = file.transferValue(count, kTransferRead) != 0 && count >= 0;
    for (int32_t i = 0; ok && i < count; ++i) {
        auto step = std::make_unique<Step>();
        ok = step->readRaw(file);
        // A step read part-way stays in the track; reading stops there.
        track.append(std::move(step));
    }
    // One message is shown for a bad count and for a bad step alike. The versioned reader shows
    // none and leaves that to its caller.
    if (!ok)
        showMessageKey(messageKey, MsgButtons::Ok, MsgIcon::Error);
    return ok;
}

}  // namespace

bool CaHuOutputTrackManager::ReadWrite(CBinFile& file, int direction)
{
    return readTrackBlock<CaHuOutputTrackManager, CaHuOutputTrackNode>(*this, file, direction, 2);
}

bool CaHuOutputTrackManager::readRaw(CBinFile& file)
{
    return readRawTrack<CaHuOutputTrackManager, CaHuOutputTrackNode>(*this, file, "ErHumOutputTrackBadFileReadMsg");
}

bool CaVeOutputTrackManager::ReadWrite(CBinFile& file, int direction)
{
    return readTrackBlock<CaVeOutputTrackManager, CaVeOutputTrackNode>(*this, file, direction, 1);
}

bool CaVeOutputTrackManager::readRaw(CBinFile& file)
{
    return readRawTrack<CaVeOutputTrackManager, CaVeOutputTrackNode>(*this, file, "ErVehOutputTrackBadFileReadMsg");
}

bool CaVeOutputTrackManager::copyNearestStep(float t, CaVeOutputTrackNode& target) const
{
    // An empty track shows a message and leaves the target as it was. Otherwise the call succeeds
    // for each t, since the last step stands in when findStepAtTime gives null.
    if (isEmpty()) {
        showMessageKey("ErOTinvalidTime", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    const CaVeOutputTrackNode* step = findStepAtTime(t);
    if (!step)
        step = steps_.back().get();
    // Copies the whole step, with its own damage, contact and light values, so the target stays
    // valid when the track is emptied.
    target = *step;
    return true;
}

bool readRawSetup(CaHuOutputTrackSetup& setup, CBinFile& file)
{
    if (setup.readRaw(file))
        return true;
    showMessageKey("ErHumOutputTrackSetupBadFileReadMsg", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool readRawSetup(CaVeOutputTrackSetup& setup, CBinFile& file)
{
    if (setup.readRaw(file))
        return true;
    showMessageKey("ErVehOutputTrackSetupBadFileReadMsg", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// ---- wire forms -------------------------------------------------------------------------------

int32_t payloadObjectId(const char* payload, int32_t length)
{
    // The first four bytes of a payload are the object's id. The parsers below begin their reading
    // behind it and do not check it. 0 stands for a payload too short to hold one.
    if (!payload || length < 4)
        return 0;
    int32_t id;
    std::memcpy(&id, payload, 4);
    return id;
}

bool parseVehicleStep(const char* payload, int32_t length, const VehicleStepWireRules& rules,
                      CaVeOutputTrackNode& step, std::string& why)
{
    using namespace output_wire;
    // This has to come first, since the reads of the counts below rely on the fixed part being
    // there.
    if (!payload || length < kVehicleStepFixed)
        return refuse(why, "vehicle step shorter than its fixed part");
    WireReader in(payload, length);
    const int32_t damageAbsent = in.i32(584);
    const int32_t damageCount = in.i32(588);
    const int32_t contactCount = in.i32(4452);
    const int32_t lightCount = in.i32(5900);
    if (damageCount < 0 || damageCount > kMaxDamageCount || contactCount < 0 || lightCount < 0 ||
        lightCount > kMaxLightCount)
        return refuse(why, "vehicle step with a negative or oversized count");
    // The contact limit applies only when the rules say that contact values follow. Without them
    // the count is not used to read anything, and the step is stored with a count of 0.
    if (contactCount > rules.maxContacts && rules.contactValues)
        return refuse(why, "vehicle step with more contacts than the event has interactions");
    const bool withDamage = rules.damageValues && damageAbsent == 0 && damageCount > 0;
    const bool withContacts = rules.contactValues && contactCount > 0;
    const bool withLights = rules.lightValues && lightCount > 0;
    // Summed in 64 bits so that large counts cannot wrap round to a matching length. The payload
    // must have exactly this length; both missing and surplus bytes refuse the step.
    int64_t expected = kVehicleStepFixed;
    if (withDamage)
        expected += int64_t(damageCount) * ve_out::kDamagePer * 4;
    if (withContacts)
        expected += int64_t(contactCount) * ve_out::kContactPer * 4;
    if (withLights)
        expected += int64_t(lightCount) * ve_out::kLightPer * 4;
    if (expected != length)
        return refuse(why, "vehicle step length does not match its counts");

    // Every check is made: the step is written in place, whole (a run stores tens of thousands
    // of them, straight from the channel).
    CaVeOutputTrackNode& s = step;
    s.delivered = 0;
    s.time = in.f32(4);
    // The offsets follow from the group sizes: 32 kinematic values from 8 end at 136, 24 kinetic
    // values end at 232 and 85 accelerometer values at 572. Changing the size of a group moves
    // each offset behind it.
    in.array(8, s.kinematic, ve_out::kKinematic);
    in.array(136, s.kinetic, ve_out::kKinetic);
    in.array(232, s.accelerometer, ve_out::kAccelerometer);
    s.damageKept[0] = in.i32(572);
    s.damageKept[1] = in.i32(576);
    s.damageKept[2] = in.i32(580);
    s.damageAbsent = damageAbsent;
    // Each count is stored as the values taken: a count the event's rules give no values for
    // holds none, and a step never says it holds more than it does.
    s.damageCount = withDamage ? damageCount : 0;
    s.newCrush = in.i32(592);
    in.array(600, s.tires, ve_out::kTires);
    in.array(2664, s.wheels, ve_out::kWheels);
    in.array(4272, s.connections, ve_out::kConnections);
    in.array(4332, s.drivetrain, ve_out::kDrivetrain);
    in.array(4364, s.driver, ve_out::kDriver);
    s.contactCount = withContacts ? contactCount : 0;
    in.array(4460, s.belts, ve_out::kBelts);
    in.array(5612, s.airbags, ve_out::kAirbags);
    s.lightCount = withLights ? lightCount : 0;
    s.lightWord = in.i32(5904);
    // The optional groups lie behind the fixed part in the order damage, contacts, lights, and one
    // that is not carried takes no room. The int32 position cannot overflow, because the sum of
    // the parts was found equal to the int32 length.
    int32_t at = kVehicleStepFixed;
    if (withDamage) {
        in.vector(at, s.damage, int64_t(damageCount) * ve_out::kDamagePer);
        at += damageCount * ve_out::kDamagePer * 4;
    } else {
        // The step may be one that is used again, so groups it does not carry have to be emptied
        // explicitly or values of an earlier step would remain.
        noValues(s.damage);
    }
    if (withContacts) {
        in.vector(at, s.contacts, int64_t(contactCount) * ve_out::kContactPer);
        at += contactCount * ve_out::kContactPer * 4;
    } else {
        noValues(s.contacts);
    }
    if (withLights)
        in.vector(at, s.lights, int64_t(lightCount) * ve_out::kLightPer);
    else
        noValues(s.lights);
    return true;
}

bool parseHumanStep(const char* payload, int32_t length, int32_t maxContacts, CaHuOutputTrackNode& step,
                    std::string& why)
{
    using namespace output_wire;
    if (!payload || length < kHumanStepFixed)
        return refuse(why, "human step shorter than its fixed part");
    WireReader in(payload, length);
    const int32_t contactCount = in.i32(2504);
    // Unlike for vehicles there are no rules to consult: human contact values always follow when
    // the count is above 0, so the limit always applies.
    if (contactCount < 0 || contactCount > maxContacts)
        return refuse(why, "human step with a negative count or more contacts than the event has interactions");
    if (int64_t(kHumanStepFixed) + int64_t(contactCount) * hu_out::kContactPer * 4 != length)
        return refuse(why, "human step length does not match its contact count");
    // Every check is made: the step is written in place, whole.
    CaHuOutputTrackNode& s = step;
    s.delivered = 0;
    s.time = in.f32(4);
    // 330 kinematic values (15 segments x 22) fill the bytes from 8 to 1328, and 294 joint values
    // (14 joints x 21) end at 2504, where the contact count stands.
    in.array(8, s.kinematic, hu_out::kKinematic);
    in.array(1328, s.joint, hu_out::kJoint);
    s.contactCount = contactCount;
    in.array(2512, s.belts, hu_out::kBelts);
    in.array(3376, s.airbags, hu_out::kAirbags);
    if (contactCount > 0)
        in.vector(kHumanStepFixed, s.contacts, int64_t(contactCount) * hu_out::kContactPer);
    else
        noValues(s.contacts);
    return true;
}

bool parseVehicleSetup(const char* payload, int32_t length, int32_t maxContacts, CaVeOutputTrackSetup& setup,
                       std::string& why)
{
    using namespace output_wire;
    // A set-up payload has one fixed length. It carries the counts of damage, contacts and lights
    // but not their flags, so those vectors are not touched here; parseSetupFlags reads such flags
    // from a payload of their own.
    if (!payload || length != kVehicleSetup)
        return refuse(why, "vehicle output-track set-up of the wrong length");
    WireReader in(payload, length);
    const int32_t damageCount = in.i32(568);
    const int32_t contactCount = in.i32(4436);
    const int32_t lightCount = in.i32(5884);
    // Checked before the first write, so a refused payload leaves the set-up unchanged.
    if (damageCount < 0 || damageCount > kMaxDamageCount || contactCount < 0 || contactCount > maxContacts ||
        lightCount < 0 || lightCount > kMaxLightCount)
        return refuse(why, "vehicle output-track set-up with a count out of range");
    // A set-up has no time, so its groups start at 4 and not at 8 as in a step. From the tires on
    // the distance is 16 bytes, 584 against 600, because the damage header is shorter too.
    in.array(4, setup.kinematic, ve_out::kKinematic);
    in.array(132, setup.kinetic, ve_out::kKinetic);
    in.array(228, setup.accelerometer, ve_out::kAccelerometer);
    setup.damageCount = damageCount;
    setup.damageWord = in.i32(572);
    setup.damageAbsent = in.i32(576);
    in.array(584, setup.tires, ve_out::kTires);
    in.array(2648, setup.wheels, ve_out::kWheels);
    in.array(4256, setup.connections, ve_out::kConnections);
    in.array(4316, setup.drivetrain, ve_out::kDrivetrain);
    in.array(4348, setup.driver, ve_out::kDriver);
    setup.contactCount = contactCount;
    in.array(4444, setup.belts, ve_out::kBelts);
    in.array(5596, setup.airbags, ve_out::kAirbags);
    setup.lightCount = lightCount;
    setup.lightWord = in.i32(5888);
    return true;
}

bool parseHumanSetup(const char* payload, int32_t length, int32_t maxContacts, CaHuOutputTrackSetup& setup,
                     std::string& why)
{
    using namespace output_wire;
    if (!payload || length != kHumanSetup)
        return refuse(why, "human output-track set-up of the wrong length");
    WireReader in(payload, length);
    const int32_t contactCount = in.i32(2500);
    if (contactCount < 0 || contactCount > maxContacts)
        return refuse(why, "human output-track set-up with a contact count out of range");
    // Each offset is 4 less than in the human step, since only the time is missing.
    in.array(4, setup.kinematic, hu_out::kKinematic);
    in.array(1324, setup.joint, hu_out::kJoint);
    setup.contactCount = contactCount;
    in.array(2508, setup.belts, hu_out::kBelts);
    in.array(3372, setup.airbags, hu_out::kAirbags);
    return true;
}

bool parseSetupFlags(const char* payload, int32_t length, int32_t count, int32_t per, std::vector<int32_t>& flags,
                     std::string& why)
{
    if (!payload || count < 0 || per < 0)
        return refuse(why, "set-up flags without a valid count");
    // The payload is the id followed by count x per flags: 2 elements of 5 flags need 4 + 2 * 5 *
    // 4 = 44 bytes. A count of 0 needs exactly 4 bytes and empties the vector.
    if (int64_t(4) + int64_t(count) * per * 4 != int64_t(length))
        return refuse(why, "set-up flags of a length that does not match the set-up's count");
    WireReader in(payload, length);
    in.vector(4, flags, int64_t(count) * per);
    return true;
}

bool parseReconSetup(const char* payload, int32_t length, CaVeReconResultsSetup& setup, std::string& why)
{
    if (!payload || length != output_wire::kReconSetup)
        return refuse(why, "reconstruction results set-up of the wrong length");
    WireReader in(payload, length);
    in.array(4, setup.flags, 16);
    return true;
}

// ---- names and indices ------------------------------------------------------------------------

const char* const* getHuOutputGroupNames()
{
    return kHuGroupNames;
}

const char* const* getVeOutputGroupNames()
{
    return kVeGroupNames;
}

int32_t getHuVariableIndex(const VariableIdentity& x)
{
    // Flattens the levels of an identity, the last level running fastest: joint 2 with variable 5
    // is 2 * 21 + 5 = 47. A level out of range gives -1 so that it cannot reach into a
    // neighbouring element. A group above 4 shows a message as well, while a negative group gives
    // -1 quietly.
    const int16_t* v = x.v;
    switch (v[0]) {
    case 0:
        return inRange(v[1], 15) && inRange(v[2], 22) ? v[1] * 22 + v[2] : -1;
    case 1:
        return inRange(v[1], 14) && inRange(v[2], 21) ? v[1] * 21 + v[2] : -1;
    case 2:
        return -1;
    case 3:
        return inRange(v[1], 9) && inRange(v[2], 4) && inRange(v[3], 6) ? v[1] * 24 + v[2] * 6 + v[3] : -1;
    case 4:
        return inRange(v[1], 9) && inRange(v[2], 7) ? v[1] * 7 + v[2] : -1;
    default:
        if (v[0] > 4)
            unreachable();
        return -1;
    }
}

int32_t getVeVariableIndex(const VariableIdentity& x)
{
    const int16_t* v = x.v;
    switch (v[0]) {
    case 0: return inRange(v[1], 32) ? v[1] : -1;
    case 1: return inRange(v[1], 24) ? v[1] : -1;
    case 2: return inRange(v[1], 5) && inRange(v[2], 17) ? v[1] * 17 + v[2] : -1;
    // Only the variable is part of a damage identity, not the damage element, so the index lies
    // within the first 17 values. Lights work the same way with 5 values.
    case 3: return inRange(v[1], 17) ? v[1] : -1;
    case 4:
        // Axle, side, inner or outer tire, then variable. Axle 1, side 1, position 0 and variable
        // 5 give 172 + 86 + 0 + 5 = 263; the largest index is 515, the last of 12 * 43 values.
        return inRange(v[1], 3) && inRange(v[2], 2) && inRange(v[3], 2) && inRange(v[4], 43)
                   ? v[1] * 172 + v[2] * 86 + v[3] * 43 + v[4]
                   : -1;
    case 5:
        return inRange(v[1], 3) && inRange(v[2], 2) && inRange(v[3], 67) ? v[1] * 134 + v[2] * 67 + v[3] : -1;
    case 6: return inRange(v[1], 15) ? v[1] : -1;
    case 7: return inRange(v[1], 8) ? v[1] : -1;
    case 8: return inRange(v[1], 22) ? v[1] : -1;
    case 9: return -1;
    case 10:
        return inRange(v[1], 9) && inRange(v[2], 4) && inRange(v[3], 8) ? v[1] * 32 + v[2] * 8 + v[3] : -1;
    case 11: return inRange(v[1], 9) && inRange(v[2], 8) ? v[1] * 8 + v[2] : -1;
    case 12: return inRange(v[1], 5) ? v[1] : -1;
    default:
        if (v[0] > 12)
            unreachable();
        return -1;
    }
}

int getHuNameLength(int group)
{
    // Gives the number of levels behind the group number, which is also the position of the
    // variable's own number: 2 for a joint, so v[2], and 7 for a contact, so v[7]. The last-label
    // functions read those same positions.
    switch (group) {
    case 0: case 1: case 4: return 2;
    case 2: return 7;
    case 3: return 3;
    default:
        showMessage("Invalid Group passed (Hu) getNameLength!", MsgButtons::Ok, MsgIcon::Error);
        return 0;
    }
}

int getVeNameLength(int group)
{
    switch (group) {
    case 2: case 11: return 2;
    case 4: return 4;
    case 5: case 10: return 3;
    case 9: return 7;
    default:
        // Groups not listed above have a single level, the variable itself. The range test keeps
        // an invalid group from being taken for one of them.
        if (group < 0 || group > 12) {
            showMessage("Invalid Group passed (ve) getNameLength!", MsgButtons::Ok, MsgIcon::Error);
            return 0;
        }
        return 1;
    }
}

std::string getHuLastLabel(const VariableIdentity& x, bool pedestrian)
{
    const int16_t* v = x.v;
    switch (v[0]) {
    case 0:
        // A pedestrian has its own labels for the first three kinematic variables only; from
        // variable 3 on the shared table is used.
        if (pedestrian && v[2] >= 0 && v[2] <= 2)
            return kHuPedestrian[v[2]];
        return labelAt(kHuKinematic, v[2]);
    case 1: return labelAt(kHuJoint, v[2]);
    case 2: return labelAt(kHuContact, v[7]);
    case 3: return labelAt(kHuBelt, v[3]);
    case 4: return labelAt(kHuAirbag, v[2]);
    default: return std::string();
    }
}

std::string getVeLastLabel(const VariableIdentity& x)
{
    const int16_t* v = x.v;
    switch (v[0]) {
    case 0: return labelAt(kVeKinematic, v[1]);
    case 1: return labelAt(kVeKinetic, v[1]);
    case 2: return labelAt(kVeAccel, v[2]);
    case 3: return labelAt(kVeDamage, v[1]);
    case 4: return labelAt(kVeTire, v[4]);
    case 5: return labelAt(kVeWheel, v[3]);
    case 6: return labelAt(kVeConnection, v[1]);
    case 7: return labelAt(kVeDrivetrain, v[1]);
    case 8: return labelAt(kVeDriver, v[1]);
    case 9: return labelAt(kVeContact, v[7]);
    case 10: return labelAt(kVeBelt, v[3]);
    case 11: return labelAt(kVeAirbag, v[2]);
    case 12: return labelAt(kVeLight, v[1]);
    default: return std::string();
    }
}

std::vector<std::string> getHuVariableLabels(const VariableIdentity& x, bool pedestrian)
{
    const int16_t* v = x.v;
    std::vector<std::string> labels;
    // An invalid group gives an empty list. A level out of range further down just leaves its
    // label out, so the result can be shorter than the number of levels.
    if (!inRange(v[0], hu_out::kGroupCount))
        return labels;
    labels.push_back(kHuGroupNames[v[0]]);
    switch (v[0]) {
    case 0:
        if (inRange(v[1], 15))
            labels.push_back("HumanSegment" + std::to_string(v[1]));
        break;
    case 1:
        if (inRange(v[1], 14))
            labels.push_back("HumanJoint" + std::to_string(v[1]));
        break;
    // The identity 3, 2, 1, 4 gives BeltOut, VehicleFLBeltLocnButn, LtShoulderOut and
    // HumBeltForce, from the general to the particular.
    case 3:
        if (inRange(v[1], 9))
            labels.push_back(kSeatLabels[v[1]]);
        if (inRange(v[2], 4))
            labels.push_back(kBeltPartLabels[v[2]]);
        break;
    case 4:
        if (inRange(v[1], 9))
            labels.push_back(kSeatLabels[v[1]]);
        break;
    default:
        break;
    }
    std::string last = getHuLastLabel(x, pedestrian);
    if (!last.empty())
        labels.push_back(last);
    return labels;
}

std::vector<std::string> getVeVariableLabels(const VariableIdentity& x)
{
    const int16_t* v = x.v;
    std::vector<std::string> labels;
    if (!inRange(v[0], ve_out::kGroupCount))
        return labels;
    labels.push_back(kVeGroupNames[v[0]]);
    switch (v[0]) {
    case 2:
        if (inRange(v[1], 5))
            labels.push_back(kAccelLabels[v[1]]);
        break;
    // Tires and wheels share the axle and side labels; the position on the axle is added for tires
    // only. The identity 4, 0, 1, 1, 12 gives TiresOut, Axle1Out, VeLeftSide, InnerOut and
    // VehTireRadius.
    case 4:
    case 5:
        if (inRange(v[1], 3))
            labels.push_back(kAxleLabels[v[1]]);
        // These levels are not range-checked: each side other than 0 is named left, and each
        // position other than 1 is named outer.
        labels.push_back(v[2] == 0 ? "VeRightSide" : "VeLeftSide");
        if (v[0] == 4)
            labels.push_back(v[3] == 1 ? "InnerOut" : "OuterOut");
        break;
    case 10:
        if (inRange(v[1], 9))
            labels.push_back(kSeatLabels[v[1]]);
        if (inRange(v[2], 4))
            labels.push_back(kBeltPartLabels[v[2]]);
        break;
    case 11:
        if (inRange(v[1], 9))
            labels.push_back(kSeatLabels[v[1]]);
        break;
    default:
        break;
    }
    std::string last = getVeLastLabel(x);
    if (!last.empty())
        labels.push_back(last);
    return labels;
}

std::vector<std::string> allOutputVariableLabels()
{
    std::vector<std::string> all;
    // Taking the table by reference keeps its array type, so the loop knows its length. A new
    // variable table has to be added to the calls below, or its labels will be missing from the
    // list.
    auto add = [&all](auto& table) {
        for (const char* label : table)
            all.push_back(label);
    };
    add(kHuKinematic);
    add(kHuPedestrian);
    add(kHuJoint);
    add(kHuContact);
    add(kHuBelt);
    add(kHuAirbag);
    add(kVeKinematic);
    add(kVeKinetic);
    add(kVeAccel);
    add(kVeDamage);
    add(kVeTire);
    add(kVeWheel);
    add(kVeConnection);
    add(kVeDrivetrain);
    add(kVeDriver);
    add(kVeContact);
    add(kVeBelt);
    add(kVeAirbag);
    add(kVeLight);
    return all;
}

std::vector<std::string> allOutputPlaceLabels()
{
    std::vector<std::string> all;
    auto add = [&all](auto& table) {
        for (const char* label : table)
            all.push_back(label);
    };
    // Groups that humans and vehicles both have, such as ContactOut, appear twice in the result; a
    // caller that needs unique labels has to remove the repeats.
    add(kHuGroupNames);
    add(kVeGroupNames);
    add(kSeatLabels);
    add(kBeltPartLabels);
    add(kAccelLabels);
    add(kAxleLabels);
    // Has to follow the numbered labels built in getHuVariableLabels: 15 segments and 14 joints,
    // both counted from 0.
    for (int i = 0; i < 15; ++i)
        all.push_back("HumanSegment" + std::to_string(i));
    for (int i = 0; i < 14; ++i)
        all.push_back("HumanJoint" + std::to_string(i));
    for (const char* label : {"VeRightSide", "VeLeftSide", "InnerOut", "OuterOut"})
        all.push_back(label);
    return all;
}
