#pragma once
// The payload of a vehicle in an event, as the payload dialog shows and stores it: whether it
// exists, its centre of gravity in the vehicle's axes, weight and mass, moments of inertia, and
// the sprung-mass basis of its centre of gravity. The first entry of the payload record is the
// one edited.
#include "calc/records/PositionRecords.h"

#include <array>
#include <cstdint>

namespace placing {

// The shown values, in program units.
struct PayloadValues {
    bool exists = false;
    std::array<float, 3> cg {};
    float weight = 0;
    float mass = 0;
    std::array<float, 3> inertia {};
};

// Mass from weight; 0 for a gravity of 0 or one that is not a finite number.
float payloadMass(float weight, float gravity);

// The entry's sprung-basis word (the last four bytes of the entry, an int32).
int32_t payloadSprungBasis(const PayloadEntry& entry);
void setPayloadSprungBasis(PayloadEntry& entry, int32_t value);

// The values shown for the entry: with the total-mass reference and the centre of gravity held
// on the sprung-mass basis, the basis offset d (not turned) is taken off it; the mass follows
// from the weight.
PayloadValues loadPayload(const PayloadEntry& entry, float gravity, const std::array<float, 3>& d,
                          bool totalMassReference);
// Stores the values: exists sets the sprung basis, cleared keeps it; the mass follows from the
// weight; with the total-mass reference and the sprung basis set, d is added to the centre of
// gravity again.
void storePayload(const PayloadValues& values, PayloadEntry& entry, float gravity, const std::array<float, 3>& d,
                  bool totalMassReference);

}  // namespace placing
