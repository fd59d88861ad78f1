#pragma once
// The steering system of a vehicle, edited one axle at a time on a copy of the record: whether
// the axle steers, its gear ratio (signed: the sign gives the sense of the steering) and the
// column and linkage values. Values are held inside their valid ranges, the gear ratio by its
// magnitude with its sign kept. Leaving an axle keeps what was typed for it; OK checks every
// axle that was shown and steers, the first refusal shown, before anything is written. A
// non-steering axle keeps its values as they were; only its flag is written.
#include "model/records/VeChassis.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

// Clamps into [lo, hi]: the plain one, and the one of the magnitude that keeps the sign (0
// becomes +lo). A value that is no number (a damaged file) becomes lo.
inline float clampPlain(float value, float lo, float hi)
{
    if (value != value)
        return lo;
    if (value >= hi)
        value = hi;
    if (value <= lo)
        value = lo;
    return value;
}
inline float clampMagnitude(float value, float lo, float hi)
{
    if (value != value)
        return lo;
    const float magnitude = std::fabs(value);
    const float held = magnitude >= hi ? hi : (magnitude <= lo ? lo : magnitude);
    return value >= 0 ? held : -held;
}

struct SteeringField {
    const char* key;
    float VeSteeringAxle::*member;
    bool magnitude;  // the gear ratio: clamped and checked by its magnitude
};
// The fields of the full model in the dialog's order (which is also the order of the checks);
// the two-dimensional model has the gear ratio alone.
const std::vector<SteeringField>& steeringFields(bool twoDimensional);
// Every language key of a steering dialog.
std::vector<std::string> steeringLanguageKeys(bool twoDimensional);

// The axles the list offers for a vehicle's NumAxles: 1 to 3, else none.
int offeredSteeringAxles(int numAxles);

// The limits of the fields in program units, worked out once.
struct SteeringLimits {
    std::vector<float> lo, hi;
    explicit SteeringLimits(bool twoDimensional);
};
// Every value of every axle of the record held inside its valid range (program units).
inline void clampSteeringRecord(VeSteeringSystem& record, const SteeringLimits& limits, bool twoDimensional)
{
    // Written out field by field, the limits held in locals (a record's floats cannot alias them).
    float lo[8] = {}, hi[8] = {};
    for (size_t f = 0; f < 8 && f < limits.lo.size(); ++f) {
        lo[f] = limits.lo[f];
        hi[f] = limits.hi[f];
    }
    for (VeSteeringAxle& a : record.axles) {
        a.ratio = clampMagnitude(a.ratio, lo[0], hi[0]);
        if (twoDimensional)
            continue;
        a.columnFriction = clampPlain(a.columnFriction, lo[1], hi[1]);
        a.columnInertia = clampPlain(a.columnInertia, lo[2], hi[2]);
        a.column = clampPlain(a.column, lo[3], hi[3]);
        a.linkageMass = clampPlain(a.linkageMass, lo[4], hi[4]);
        a.linkage = clampPlain(a.linkage, lo[5], hi[5]);
        a.linkageDamping = clampPlain(a.linkageDamping, lo[6], hi[6]);
        a.frictionLag = clampPlain(a.frictionLag, lo[7], hi[7]);
    }
}


class SteeringEditor {
public:
    // currentAxle outside the axles the list offers for numAxles (0 to 2 when it offers none; a
    // damaged file, or a vehicle that lost axles) shows axle 0: axleWasReset() then says so.
    SteeringEditor(const VeSteeringSystem& record, bool twoDimensional, int numAxles = 3);

    bool twoDimensional() const { return twoDimensional_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const SteeringField& field(int index) const { return fields_.at(static_cast<size_t>(index)); }
    bool axleWasReset() const { return axleWasReset_; }
    int shownAxle() const { return shown_; }

    // What the dialog shows for the axle: the texts of its fields (display units, the entry's
    // format, the loaded value clamped) and whether it steers; what was typed when it was left.
    const std::vector<std::string>& texts(int axle);
    bool steerable(int axle);
    // What the dialog shows now for the shown axle, kept when it is left.
    void keep(const std::vector<std::string>& texts, bool steerable);
    void showAxle(int axle);

    struct Refusal {
        int axle = -1;   // -1: none
        int field = -1;  // -1 with an axle: a text that is no number
    };
    // The checks of OK over every axle shown and steering, the shown axle first, fields in
    // order; the first refusal has shown its box.
    Refusal check();
    // The record as OK writes it (after check() found nothing): the shown axles' values clamped
    // in display units and converted back (a text not changed gives its value back exactly),
    // their flags, currentAxle the shown axle.
    VeSteeringSystem stored() const;
    const VeSteeringSystem& original() const { return record_; }

private:
    struct AxleState {
        bool visited = false;
        bool steerable = true;
        std::vector<std::string> loadedTexts;
        std::vector<std::string> texts;
    };
    void visit(int axle);
    float storedValue(int axle, int field) const;

    VeSteeringSystem record_;
    bool twoDimensional_;
    std::vector<SteeringField> fields_;
    int shown_ = 0;
    bool axleWasReset_ = false;
    std::array<AxleState, 3> axles_;
};
