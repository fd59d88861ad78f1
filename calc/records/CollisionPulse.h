#pragma once
// A prescribed collision pulse of an event vehicle: the choice of kind and source and the four
// time tables (position, velocity, acceleration, impulse). The tables are owned containers; the
// 136-byte exchange image (message 55) holds their counts and zero pointer slots, and the chosen
// table follows as a message of its own (65..68).
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PulseRow {
    float time;
    float values[6];
};
static_assert(sizeof(PulseRow) == 28, "pulse row");

struct CaCollisionPulseImage {
    int32_t sourceEventId;
    char pulseName[31];
    uint8_t pad35;
    int32_t pulseType;
    int32_t counts[4];
    uint32_t pointerSlots[4];
    float factors[6];
    float pulseThreshold;
    float pulseStartTime;
    float pulseImpulseCenter[3];
    float value116;
    int32_t words120[4];
};
static_assert(sizeof(CaCollisionPulseImage) == 136 && offsetof(CaCollisionPulseImage, pulseType) == 36 &&
              offsetof(CaCollisionPulseImage, counts) == 40 && offsetof(CaCollisionPulseImage, factors) == 72 &&
              offsetof(CaCollisionPulseImage, pulseThreshold) == 96 &&
              offsetof(CaCollisionPulseImage, value116) == 116 && offsetof(CaCollisionPulseImage, words120) == 120,
              "CaCollisionPulse image");

class CaCollisionPulse {
public:
    enum Kind { position = 0, velocity = 1, acceleration = 2, impulse = 3 };
    static constexpr int kNumKinds = 4;

    int32_t sourceEventId = -1;
    char pulseName[31] = {};
    int32_t pulseType = acceleration;
    float factors[6] = {1, 1, 1, 1, 1, 1};
    // The 24 bytes at 96 of the image: threshold, start time, impulse centre and the value at 116.
    float pulseThreshold = 0;
    float pulseStartTime = 0;
    float pulseImpulseCenter[3] = {0, 0, 0};
    float value116 = 0;
    int32_t words120[4] = {0, 0, 0, 0};

    CaCollisionPulse();
    CaCollisionPulse(const CaCollisionPulse& other);
    // A table that is empty in the other record keeps its own rows.
    CaCollisionPulse& operator=(const CaCollisionPulse& other);
    // The other record as it is, empty tables included (what an editor's copy is taken and
    // given back with).
    void assignWhole(const CaCollisionPulse& other);

    // Replaces table k by n zeroed rows; false (and the table empty) when memory runs out.
    bool allocTable(int k, int32_t n);
    void freeTable(int k);
    int32_t count(int k) const { return validKind(k) ? static_cast<int32_t>(tables_[k].size()) : 0; }
    std::vector<PulseRow>& table(int k) { return tables_[k]; }
    const std::vector<PulseRow>& table(int k) const { return tables_[k]; }

    // Block version 3.
    int ReadWrite(CBinFile& file, int direction);
    // Writes block version 2 (threshold, start time, impulse centre); a block of version 3 or
    // above carries the value at 116 as well.
    int readWritePulseExtra(CBinFile& file, int direction);

    CaCollisionPulseImage image() const;
    // The rows of table k as sent.
    std::vector<char> tableImage(int k) const;

private:
    static bool validKind(int k) { return k >= 0 && k < kNumKinds; }
    std::vector<PulseRow> tables_[kNumKinds];
};
