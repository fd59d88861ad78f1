#pragma once
// Output tracks: the time steps a calculation method sends for every human and vehicle of an
// event while it runs, and the set-ups that say which values of a step it records. A step holds
// its values in fixed groups (5 for humans, 13 for vehicles); three vehicle groups and one human
// group are sized by counts the method gives (damage entries, contact interactions, lights).
//
// This file holds the steps, set-ups and tracks, their wire forms (message types 3 to 9, 88, 89),
// their case-file blocks in every stored version, and the naming and indexing of single output
// variables. Wire messages and stored blocks are checked field by field against their sizes and
// the bytes left; a group stored larger than its built-in array is read up to the array and the
// rest skipped, a smaller one fills the first values and leaves the rest 0.
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The identity of one output variable: the group, then up to seven levels (-1 unused).
struct VariableIdentity {
    int16_t v[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

    VariableIdentity() = default;
    // Group and levels; missing levels are -1.
    VariableIdentity(std::initializer_list<int> values);
    int16_t group() const { return v[0]; }
    bool operator==(const VariableIdentity& other) const;
    bool operator!=(const VariableIdentity& other) const { return !(*this == other); }
};

// ---- group sizes --------------------------------------------------------------------------
namespace hu_out {
constexpr int kKinematic = 330;  // 15 segments x 22
constexpr int kJoint = 294;      // 14 joints x 21
constexpr int kContactEntries = 250;
constexpr int kContactVariables = 7;
constexpr int kContactPer = kContactEntries * kContactVariables;  // per interaction
constexpr int kBelts = 216;  // 9 seats x 4 parts x 6
constexpr int kAirbags = 63;  // 9 seats x 7
constexpr int kGroupCount = 5;
constexpr int kGroupContact = 2;
}  // namespace hu_out

namespace ve_out {
constexpr int kKinematic = 32;
constexpr int kKinetic = 24;
constexpr int kAccelerometer = 85;  // 5 x 17
constexpr int kDamagePer = 17;
constexpr int kTires = 516;  // 3 axles x 2 sides x 2 tires x 43
constexpr int kTireValues = 43;
constexpr int kWheels = 402;  // 3 axles x 2 sides x 67
constexpr int kWheelValues = 67;
constexpr int kConnections = 15;
constexpr int kDrivetrain = 8;
constexpr int kDriver = 22;
constexpr int kContactPer = hu_out::kContactPer;
constexpr int kBelts = 288;  // 9 seats x 4 parts x 8
constexpr int kAirbags = 72;  // 9 seats x 8
constexpr int kLightPer = 5;
constexpr int kGroupCount = 13;
constexpr int kGroupDamage = 3;
constexpr int kGroupContact = 9;
constexpr int kGroupLight = 12;
}  // namespace ve_out

// ---- steps ------------------------------------------------------------------------------------

// One output step of a human. The time is fixed once the step is in a track. Steps made with new
// come from a pool of their own (platform/BlockPool.h): a run makes them by the ten thousand.
struct CaHuOutputTrackNode {
    static void* operator new(size_t bytes);
    static void operator delete(void* step, size_t bytes) noexcept;

    int32_t delivered = 0;  // 1 once passed to the animation kit
    float time = 0.0f;
    float kinematic[hu_out::kKinematic] = {};
    float joint[hu_out::kJoint] = {};
    int32_t contactCount = 0;
    std::vector<float> contacts;  // contactCount x 1750
    float belts[hu_out::kBelts] = {};
    float airbags[hu_out::kAirbags] = {};

    std::string getName() const { return "None"; }
    // Replaces the contact values by count x 1750 zeros.
    void resizeContacts(int32_t count);
    // The value array of a group and its length; null and 0 for a group without one.
    float* groupValues(int group);
    const float* groupValues(int group) const;
    int32_t groupSize(int group) const;

    // The human step block (version 2).
    bool ReadWrite(CBinFile& file, int direction);
    // The raw layout of old events; false on a short read.
    bool readRaw(CBinFile& file);
};

// One output step of a vehicle; made with new from a pool of their own, as the human steps.
struct CaVeOutputTrackNode {
    static void* operator new(size_t bytes);
    static void operator delete(void* step, size_t bytes) noexcept;

    int32_t delivered = 0;
    float time = 0.0f;
    float kinematic[ve_out::kKinematic] = {};
    float kinetic[ve_out::kKinetic] = {};
    float accelerometer[ve_out::kAccelerometer] = {};
    int32_t damageKept[3] = {};  // three words of the damage header kept as they are
    int32_t damageAbsent = -1;   // 0 when damage values are present
    int32_t damageCount = 0;
    int32_t newCrush = 0;        // non-zero: the step brings a new crushed body state
    std::vector<float> damage;   // damageCount x 17
    float tires[ve_out::kTires] = {};
    float wheels[ve_out::kWheels] = {};
    float connections[ve_out::kConnections] = {};
    float drivetrain[ve_out::kDrivetrain] = {};
    float driver[ve_out::kDriver] = {};
    int32_t contactCount = 0;
    std::vector<float> contacts;  // contactCount x 1750
    float belts[ve_out::kBelts] = {};
    float airbags[ve_out::kAirbags] = {};
    int32_t lightCount = 0;
    int32_t lightWord = 0;  // kept as it is
    std::vector<float> lights;  // lightCount x 5

    std::string getName() const { return "None"; }
    void resizeDamage(int32_t count);
    void resizeContacts(int32_t count);
    void resizeLights(int32_t count);
    float* groupValues(int group);
    const float* groupValues(int group) const;
    int32_t groupSize(int group) const;

    // The vehicle step block (version 8), reading every older version.
    bool ReadWrite(CBinFile& file, int direction);
    bool readRaw(CBinFile& file);
};

// ---- set-ups ----------------------------------------------------------------------------------

struct CaHuOutputTrackSetup {
    int32_t kinematic[hu_out::kKinematic] = {};
    int32_t joint[hu_out::kJoint] = {};
    int32_t contactCount = 0;
    std::vector<int32_t> contacts;  // contactCount x 1750 once received
    int32_t belts[hu_out::kBelts] = {};
    int32_t airbags[hu_out::kAirbags] = {};

    int32_t* groupFlags(int group);
    const int32_t* groupFlags(int group) const;
    int32_t groupSize(int group) const;
    void resizeContacts(int32_t count);

    // The variable's flag is non-zero (isRecorded) or equals 1 (isFlagOne); false for a
    // variable without an index.
    bool isRecorded(const VariableIdentity& variable) const;
    bool isFlagOne(const VariableIdentity& variable) const;
    // The contact flag at that position equals 1 / is non-zero; false outside the flags.
    bool contactFlagIsOne(int32_t index) const;
    bool contactFlagIsSet(int32_t index) const;

    // The set-up block (version 2).
    bool ReadWrite(CBinFile& file, int direction);
    bool readRaw(CBinFile& file);
};

struct CaVeOutputTrackSetup {
    int32_t kinematic[ve_out::kKinematic] = {};
    int32_t kinetic[ve_out::kKinetic] = {};
    int32_t accelerometer[ve_out::kAccelerometer] = {};
    int32_t damageCount = 0;
    int32_t damageWord = 0;  // kept as it is
    int32_t damageAbsent = -1;
    std::vector<int32_t> damage;  // sized by message 4
    int32_t tires[ve_out::kTires] = {};
    int32_t wheels[ve_out::kWheels] = {};
    int32_t connections[ve_out::kConnections] = {};
    int32_t drivetrain[ve_out::kDrivetrain] = {};
    int32_t driver[ve_out::kDriver] = {};
    int32_t contactCount = 0;
    std::vector<int32_t> contacts;  // sized by message 5
    int32_t belts[ve_out::kBelts] = {};
    int32_t airbags[ve_out::kAirbags] = {};
    int32_t lightCount = 0;
    int32_t lightWord = 0;  // kept as it is
    std::vector<int32_t> lights;  // sized by message 7

    int32_t* groupFlags(int group);
    const int32_t* groupFlags(int group) const;
    int32_t groupSize(int group) const;
    void resizeDamage(int32_t count);
    void resizeContacts(int32_t count);
    void resizeLights(int32_t count);

    bool isRecorded(const VariableIdentity& variable) const;
    bool isFlagOne(const VariableIdentity& variable) const;
    bool contactFlagIsOne(int32_t index) const;
    bool contactFlagIsSet(int32_t index) const;

    // The set-up block (version 9), reading every older version.
    bool ReadWrite(CBinFile& file, int direction);
    bool readRaw(CBinFile& file);
};

// The flags of the reconstruction key results a method delivers for a vehicle (message 6).
struct CaVeReconResultsSetup {
    int32_t flags[16] = {};
    // int16 1, then the 16 flags.
    bool ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(CaVeReconResultsSetup) == 64, "CaVeReconResultsSetup image");

// 1 when any belt or airbag flag of the range chosen by the levels given is set, 0 when none,
// 255 for a group that is neither belts nor airbags.
int isAnyBeltOrBagRecorded(const CaHuOutputTrackSetup& setup, const VariableIdentity& variable, int levelsGiven);
int isAnyBeltOrBagRecorded(const CaVeOutputTrackSetup& setup, const VariableIdentity& variable, int levelsGiven);

// ---- tracks -----------------------------------------------------------------------------------

// The steps of one object in arrival order (ascending time). Steps are only appended; the
// nearest-step and interpolation searches bisect the step times while they ascend, and walk the
// track as its definition does once a method has sent a time out of order.
template <typename Step>
class OutputTrack {
public:
    OutputTrack() = default;
    OutputTrack(const OutputTrack&) = delete;
    OutputTrack& operator=(const OutputTrack&) = delete;

    int32_t count() const { return static_cast<int32_t>(steps_.size()); }
    bool isEmpty() const { return steps_.empty(); }
    Step* stepAt(int32_t index) const
    {
        return index >= 0 && index < count() ? steps_[size_t(index)].get() : nullptr;
    }
    const std::vector<float>& times() const { return times_; }
    bool timesAscending() const { return ascending_; }

    void append(std::unique_ptr<Step> step);
    void deleteAll();
    // Appends a copy of every step of the other track.
    void copyFrom(const OutputTrack& other);

    // The step nearest to t: the earlier one at exactly halfway, the first for t at or before
    // it; null for an empty track or t after the last step.
    Step* findStepAtTime(float t) const;
    // The same, by walking the track from its start.
    Step* findStepAtTimeByWalk(float t) const;
    // The index of the first step whose time is not before t (the last step when none); -1 for
    // an empty track. Interpolation between this step and the one before it.
    int32_t interpolationIndex(float t) const;
    int32_t interpolationIndexByWalk(float t) const;
    // Time of the last step, 0 when empty.
    float endTime() const { return steps_.empty() ? 0.0f : steps_.back()->time; }
    // The index of the first step not yet passed to an animation kit. Steps are passed in
    // order, so the delivered ones are the track's first steps: found by bisection, not by
    // walking the whole track at every refresh of a run.
    int32_t firstUndelivered() const
    {
        int32_t lo = 0, hi = count();
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (steps_[size_t(mid)]->delivered)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

protected:
    std::vector<std::unique_ptr<Step>> steps_;
    std::vector<float> times_;
    bool ascending_ = true;
};

class CaHuOutputTrackManager : public OutputTrack<CaHuOutputTrackNode> {
public:
    // The human track block (version 2); reading appends the steps.
    bool ReadWrite(CBinFile& file, int direction);
    // The raw layout; a short read shows "ErHumOutputTrackBadFileReadMsg".
    bool readRaw(CBinFile& file);
};

class CaVeOutputTrackManager : public OutputTrack<CaVeOutputTrackNode> {
public:
    // Copies the nearest step (the last one for t after it) into target; an empty track shows
    // "ErOTinvalidTime" and gives false.
    bool copyNearestStep(float t, CaVeOutputTrackNode& target) const;
    // The vehicle track block (version 1); reading appends the steps.
    bool ReadWrite(CBinFile& file, int direction);
    // The raw layout; a short read shows "ErVehOutputTrackBadFileReadMsg".
    bool readRaw(CBinFile& file);
};

// Raw set-up readers with their messages ("ErHumOutputTrackSetupBadFileReadMsg",
// "ErVehOutputTrackSetupBadFileReadMsg").
bool readRawSetup(CaHuOutputTrackSetup& setup, CBinFile& file);
bool readRawSetup(CaVeOutputTrackSetup& setup, CBinFile& file);

// Time of the last step of a track, 0 when empty.
template <typename Step>
float getTrackEndTime(const OutputTrack<Step>& track)
{
    return track.endTime();
}

// ---- wire forms -------------------------------------------------------------------------------
namespace output_wire {
constexpr int32_t kVehicleStepFixed = 5912;
constexpr int32_t kHumanStepFixed = 3628;
constexpr int32_t kVehicleSetup = 5892;
constexpr int32_t kHumanSetup = 3624;
constexpr int32_t kReconSetup = 68;
}  // namespace output_wire

// What decides the optional blocks of a vehicle step, from the method's header and the event.
struct VehicleStepWireRules {
    bool damageValues = false;   // isSimulation and usesBodyMesh
    bool contactValues = false;  // acceptsContacts
    bool lightValues = false;    // isSimulation and acceptsLights
    int32_t maxContacts = 0;     // the event's interaction count
};

// Each parser takes the payload after the 8-byte message header (object id first). The length
// must be exactly the fixed size plus the optional blocks its counts call for; counts must not
// be negative (contacts not above maxContacts). False, with why set and the target unchanged,
// for a message that does not fit. The step parsers read each count once and write the target
// only after every check: their payload may be the channel's memory, which a method could still
// be writing.
bool parseVehicleStep(const char* payload, int32_t length, const VehicleStepWireRules& rules,
                      CaVeOutputTrackNode& step, std::string& why);
bool parseHumanStep(const char* payload, int32_t length, int32_t maxContacts, CaHuOutputTrackNode& step,
                    std::string& why);
bool parseVehicleSetup(const char* payload, int32_t length, int32_t maxContacts, CaVeOutputTrackSetup& setup,
                       std::string& why);
bool parseHumanSetup(const char* payload, int32_t length, int32_t maxContacts, CaHuOutputTrackSetup& setup,
                     std::string& why);
// Messages 4, 5, 7 and 9: the object id, then count x per int32 flags.
bool parseSetupFlags(const char* payload, int32_t length, int32_t count, int32_t per, std::vector<int32_t>& flags,
                     std::string& why);
// Message 6: the object id, then 16 flags.
bool parseReconSetup(const char* payload, int32_t length, CaVeReconResultsSetup& setup, std::string& why);
// The object id at the head of a payload; 0 when the payload is shorter than 4 bytes.
int32_t payloadObjectId(const char* payload, int32_t length);

// ---- names and indices ------------------------------------------------------------------------

// The group names of humans (5) and vehicles (13).
const char* const* getHuOutputGroupNames();
const char* const* getVeOutputGroupNames();
// The index of a variable in its group's array; -1 when it has none.
int32_t getHuVariableIndex(const VariableIdentity& variable);
int32_t getVeVariableIndex(const VariableIdentity& variable);
// The number of levels of a group (its name length); 0 for a group outside the list.
int getHuNameLength(int group);
int getVeNameLength(int group);
// The language labels of a variable's name, one per level from the group on (contact groups:
// the group and the contact variable's label). Missing labels are left out.
std::vector<std::string> getHuVariableLabels(const VariableIdentity& variable, bool pedestrian);
std::vector<std::string> getVeVariableLabels(const VariableIdentity& variable);
// The label of the variable itself (the last level); empty when the level names none.
std::string getHuLastLabel(const VariableIdentity& variable, bool pedestrian);
std::string getVeLastLabel(const VariableIdentity& variable);
// Every variable label of both kinds (for checks of the language file).
std::vector<std::string> allOutputVariableLabels();
// Every group and place label used in variable names.
std::vector<std::string> allOutputPlaceLabels();
