/*
 * Stores, searches and exchanges the record in which a calculation method describes itself. It is
 * filled either by ReadWrite, piece by piece with block versions, or by fromImage as one raw copy,
 * and both hold the entry count to 0..40. findObject walks the entries up to usableEntries and
 * asks findMember of each one whose head does not match.
 */
#include "calc/records/CalcHeader.h"

#include "foundation/RecordIo.h"

#include <cstring>

int CalcObjectEntry::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.word(&headId).bytes(memberIds, sizeof memberIds).word(&entryWord);
    return io.result();
}

int CalcObjectEntry::findMember(int32_t objectId) const
{
    for (int i = 0; i < kMaxMembers; ++i) {
        if (memberIds[i] == -1)
            return -1;
        if (memberIds[i] == objectId)
            return i;
    }
    return -1;
}

int32_t CalcObjectEntry::parentOf(int32_t objectId) const
{
    int position = findMember(objectId);
    if (position < 0)
        return 0;
    // With headId 3 and members 7, 9, -1, object 9 gives 7 and object 7 gives 3; the head itself
    // is not a member and gives 0.
    return position == 0 ? headId : memberIds[position - 1];
}

CALC_HEADER::CALC_HEADER()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

bool CALC_HEADER::calculatesPosition(int position) const
{
    if (position < 0 || position > 7)
        return false;
    // Position 2 reads byte offset 12 + 8 = 20, which is words[5].
    return word(firstPositionWord + 4 * position) != 0;
}

int CALC_HEADER::ReadWriteWords(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(8);
    io.words(&words[0], 68);  // 0..268
    // A version 2 block has one more word here; it must be consumed or the words after it would be
    // read one place off.
    if (version == 2) {
        int32_t dropped = 0;
        io.word(&dropped);
    }
    io.words(&words[280 / 4], 3);  // 280, 284, 288
    if (version >= 6)
        io.word(&words[292 / 4]);
    io.words(&words[296 / 4], 10);  // 296..332
    io.words(&words[340 / 4], 5);   // 340..356
    // The word at 336 comes after 356 in the block, so stored order differs from memory order. The
    // pieces add up to the 91 words.
    if (version >= 4)
        io.word(&words[336 / 4]);
    if (version >= 5)
        io.word(&words[360 / 4]);
    if (version >= 7)
        io.word(&words[272 / 4]);
    if (version >= 8)
        io.word(&words[276 / 4]);
    return io.result();
}

int CALC_HEADER::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.then([&] { return ReadWriteWords(file, direction); });
    io.text(methodText1, 31).text(methodText2, 31);
    io.count(numObjectEntries, 0, kMaxObjectEntries);
    for (auto& entry : objectEntries)
        io.then([&] { return entry.ReadWrite(file, direction); });
    io.word(&trailerWord);
    return io.result();
}

int CALC_HEADER::usableEntries() const
{
    if (numObjectEntries < 0)
        return 0;
    return numObjectEntries > kMaxObjectEntries ? kMaxObjectEntries : numObjectEntries;
}

std::pair<int, int> CALC_HEADER::findObject(int32_t objectId) const
{
    int n = usableEntries();
    for (int i = 0; i < n; ++i) {
        const CalcObjectEntry& entry = objectEntries[i];
        // The head is compared first, and the first entry that holds the id wins.
        if (entry.headId == objectId)
            return {i, -1};
        int member = entry.findMember(objectId);
        if (member >= 0)
            return {i, member};
    }
    return {-1, -1};
}

bool CALC_HEADER::fromImage(const void* bytes, size_t size)
{
    if (!bytes || size < sizeof(CALC_HEADER))
        return false;
    // The count is checked before the record is overwritten, and copied out because the message
    // buffer need not be aligned.
    int32_t count = 0;
    std::memcpy(&count, static_cast<const char*>(bytes) + offsetof(CALC_HEADER, numObjectEntries), 4);
    if (count < 0 || count > kMaxObjectEntries)
        return false;
    std::memcpy(static_cast<void*>(this), bytes, sizeof *this);
    return true;
}

std::vector<char> CALC_HEADER::image() const
{
    const char* p = reinterpret_cast<const char*>(this);
    return std::vector<char>(p, p + sizeof *this);
}
