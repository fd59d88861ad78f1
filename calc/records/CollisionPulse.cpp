/*
 * Holds a collision pulse with its four time tables, and converts it to a stored block or to
 * messages. In a block the row counts come before the rows, so reading sizes the tables through
 * allocTable and then fills them with the same loop that writes them. For messages, image() gives
 * the fixed part with the counts and tableImage() the rows of one table. Plain assignment merges
 * tables, while assignWhole replaces them.
 */
#include "calc/records/CollisionPulse.h"

#include "calc/records/CalcInfo.h"
#include "foundation/RecordIo.h"

#include <cstdio>
#include <cstring>
#include <new>

CaCollisionPulse::CaCollisionPulse()
{
    // A new pulse starts with one zero row in the acceleration table, the kind pulseType selects
    // by default. A copy whose source has no acceleration rows keeps this row.
    tables_[acceleration].assign(1, PulseRow{});
}

CaCollisionPulse::CaCollisionPulse(const CaCollisionPulse& other) : CaCollisionPulse()
{
    *this = other;
}

CaCollisionPulse& CaCollisionPulse::operator=(const CaCollisionPulse& other)
{
    if (this == &other)
        return *this;
    sourceEventId = other.sourceEventId;
    copyRecordText(pulseName, other.pulseName, sizeof pulseName);
    pulseType = other.pulseType;
    for (int k = 0; k < kNumKinds; ++k)
        if (!other.tables_[k].empty())
            tables_[k] = other.tables_[k];
    std::memcpy(factors, other.factors, sizeof factors);
    pulseThreshold = other.pulseThreshold;
    pulseStartTime = other.pulseStartTime;
    std::memcpy(pulseImpulseCenter, other.pulseImpulseCenter, sizeof pulseImpulseCenter);
    value116 = other.value116;
    std::memcpy(words120, other.words120, sizeof words120);
    return *this;
}

void CaCollisionPulse::assignWhole(const CaCollisionPulse& other)
{
    if (this == &other)
        return;
    *this = other;
    // Repeats the table copy without the test for empty, so rows that the assignment above kept
    // are dropped here.
    for (int k = 0; k < kNumKinds; ++k)
        tables_[k] = other.tables_[k];
}

bool CaCollisionPulse::allocTable(int k, int32_t n)
{
    if (!validKind(k))
        return false;
    // The old rows go first, so both memory blocks are never held together. A count of 0 or less
    // then leaves an empty table and still succeeds.
    freeTable(k);
    if (n <= 0)
        return true;
    try {
        tables_[k].assign(static_cast<size_t>(n), PulseRow{});
    } catch (const std::bad_alloc&) {
        freeTable(k);
        std::fputs("Memory allocation Error in Collision Pulse!\n", stdout);
        return false;
    }
    return true;
}

void CaCollisionPulse::freeTable(int k)
{
    // Swapping with a temporary releases the memory; clear() would keep the capacity.
    if (validKind(k))
        std::vector<PulseRow>().swap(tables_[k]);
}

int CaCollisionPulse::readWritePulseExtra(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    // This inner block has its own version, separate from the one ReadWrite handles.
    int16_t version = io.version(2);
    io.word(&pulseThreshold).word(&pulseStartTime).bytes(pulseImpulseCenter, 12);
    if (version >= 3)
        io.word(&value116);
    return io.result();
}

int CaCollisionPulse::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(3);
    io.word(&sourceEventId).text(pulseName, sizeof pulseName).word(&pulseType);
    int32_t counts[kNumKinds];
    for (int k = 0; k < kNumKinds; ++k)
        counts[k] = count(k);
    io.words(counts, kNumKinds);
    // Only reading resizes the tables; when writing, the counts were taken from them.
    if (io.reading() && io.ok()) {
        // A version-1 block holds as many acceleration and impulse rows as velocity rows.
        if (version < 2)
            counts[acceleration] = counts[impulse] = counts[velocity];
        // Summed in 64 bits, since four 32-bit counts could overflow an int32_t. Negative counts
        // add nothing and give empty tables.
        int64_t rows = 0;
        for (int32_t n : counts)
            rows += n > 0 ? n : 0;
        // Each stored row takes 28 bytes, so 280 bytes left allow at most 10 rows. A damaged count
        // is thus refused before memory is requested for it.
        if (rows > file.bytesLeft() / static_cast<int64_t>(sizeof(PulseRow)))
            io.fail();
        for (int k = 0; k < kNumKinds && io.ok(); ++k)
            if (!allocTable(k, counts[k]))
                io.fail();
    }
    // Rows are stored table by table in Kind order, each as its time and six values.
    for (auto& table : tables_)
        for (auto& row : table)
            io.words(&row, 7);
    io.then([&] { return readWriteVec6(factors, file, direction); });
    io.then([&] { return readWritePulseExtra(file, direction); });
    if (version >= 3)
        io.words(words120, 4);
    return io.result();
}

CaCollisionPulseImage CaCollisionPulse::image() const
{
    CaCollisionPulseImage image;
    // Also zeroes pad35 and the pointer slots, which are not assigned below.
    std::memset(&image, 0, sizeof image);
    image.sourceEventId = sourceEventId;
    copyRecordText(image.pulseName, pulseName, sizeof image.pulseName);
    image.pulseType = pulseType;
    for (int k = 0; k < kNumKinds; ++k)
        image.counts[k] = count(k);
    std::memcpy(image.factors, factors, sizeof factors);
    image.pulseThreshold = pulseThreshold;
    image.pulseStartTime = pulseStartTime;
    std::memcpy(image.pulseImpulseCenter, pulseImpulseCenter, sizeof pulseImpulseCenter);
    image.value116 = value116;
    std::memcpy(image.words120, words120, sizeof words120);
    return image;
}

std::vector<char> CaCollisionPulse::tableImage(int k) const
{
    if (!validKind(k))
        return {};
    const char* p = reinterpret_cast<const char*>(tables_[k].data());
    // Three rows give 84 bytes; an empty table gives an empty vector.
    return std::vector<char>(p, p + tables_[k].size() * sizeof(PulseRow));
}
