/*
 * Translates between a stored payload entry and the values a dialog shows and edits. loadPayload
 * takes the basis offset d off the centre of gravity and storePayload puts it back, both under the
 * same two conditions, so a caller has to give both the same d and totalMassReference. Both work
 * out the mass from the weight and ignore any stored or shown mass.
 */
#include "events/setup/PayloadRules.h"

#include <cmath>
#include <cstring>

namespace placing {

float payloadMass(float weight, float gravity)
{
    if (gravity == 0.0f || !std::isfinite(gravity))
        return 0.0f;
    return weight / gravity;
}

int32_t payloadSprungBasis(const PayloadEntry& entry)
{
    int32_t word = 0;
    // Copies the bits with no numeric conversion, so the word reads back exactly as
    // setPayloadSprungBasis wrote it.
    std::memcpy(&word, &entry.value64, sizeof word);
    return word;
}

void setPayloadSprungBasis(PayloadEntry& entry, int32_t value)
{
    std::memcpy(&entry.value64, &value, sizeof value);
}

PayloadValues loadPayload(const PayloadEntry& entry, float gravity, const std::array<float, 3>& d,
                          bool totalMassReference)
{
    PayloadValues v;
    v.exists = entry.payloadExists != 0;
    for (int i = 0; i < 3; ++i) {
        v.cg[size_t(i)] = entry.cg[i];
        v.inertia[size_t(i)] = entry.inertia[i];
    }
    v.weight = entry.weight;
    v.mass = payloadMass(entry.weight, gravity);
    if (payloadSprungBasis(entry) != 0 && totalMassReference)
        for (int i = 0; i < 3; ++i)
            v.cg[size_t(i)] -= d[size_t(i)];
    return v;
}

void storePayload(const PayloadValues& values, PayloadEntry& entry, float gravity, const std::array<float, 3>& d,
                  bool totalMassReference)
{
    entry.payloadExists = values.exists ? 1 : 0;
    if (values.exists)
        setPayloadSprungBasis(entry, 1);
    for (int i = 0; i < 3; ++i) {
        entry.cg[i] = values.cg[size_t(i)];
        entry.inertia[i] = values.inertia[size_t(i)];
    }
    entry.weight = values.weight;
    entry.mass = payloadMass(values.weight, gravity);
    // Reads the basis word after it may have been set above, so an existing payload gets d added
    // under the total-mass reference. With the word already set and d[0] = 2, a stored 10 is shown
    // as 8 and stored as 10 again.
    if (payloadSprungBasis(entry) != 0 && totalMassReference)
        for (int i = 0; i < 3; ++i)
            entry.cg[i] += d[size_t(i)];
}

}  // namespace placing
