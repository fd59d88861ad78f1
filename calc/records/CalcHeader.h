#pragma once
// What a calculation method says about itself (message 2): 91 capability words, two texts, the
// units of objects the method moves together and a trailing word. The record is its own
// 3,796-byte little-endian image.
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One unit of objects moved together: a head object and up to 19 members ending at the first -1.
struct CalcObjectEntry {
    static constexpr int kMaxMembers = 19;

    int32_t headId;
    int32_t memberIds[kMaxMembers];
    int32_t entryWord;  // for a unit of humans: the vehicle carrying them (0 or less: none)

    // int16 1, headId, the 76 bytes of memberIds, entryWord.
    int ReadWrite(CBinFile& file, int direction);
    // 0..18 for the first matching member; -1 at the end of the list or without a match.
    int findMember(int32_t objectId) const;
    // The id before the given member (headId for the first member); 0 when it is no member.
    int32_t parentOf(int32_t objectId) const;
};
static_assert(sizeof(CalcObjectEntry) == 84, "CalcObjectEntry image");

struct CALC_HEADER {
    static constexpr int kNumWords = 91;
    static constexpr int32_t kMaxObjectEntries = 40;
    static constexpr int32_t kImageSize = 3796;

    // Offsets of the capability words this program acts on.
    enum WordOffset : int {
        showPathFromEvent = 0,
        isSimulation = 4,
        isThreeDimensional = 8,
        firstPositionWord = 12,  // eight words, one per event position
        acceptsThrottle = 92,    // three words: WOT, tractive, friction
        acceptsBrakes = 104,     // three words: pedal force, wheel force, friction
        acceptsWheelData = 116,
        acceptsGear = 120,
        acceptsSteer = 124,      // two words
        acceptsPathFollower = 132,
        acceptsPulse = 152,      // four words: position, velocity, acceleration, impulse
        providesPulse = 172,     // four words
        meshOptionWord = 204,
        wheelOptionWords = 212,  // three words
        acceptsAccelerometers = 228,
        acceptsBelts = 232,
        acceptsAirbags = 236,
        acceptsContacts = 240,
        contactsCountWord = 244,
        hasCalcOptions = 248,
        carriesHumans = 252,
        acceptsTorvex = 256,
        acceptsVehicleMesh = 260,
        acceptsLights = 272,
        acceptsShowPath = 276,
        usesBodyMesh = 288,
    };

    int32_t words[kNumWords];
    char methodText1[31];
    char methodText2[33];
    int32_t numObjectEntries;
    CalcObjectEntry objectEntries[kMaxObjectEntries];
    int32_t trailerWord;

    // All bytes 0.
    CALC_HEADER();

    // The capability word at a byte offset (0..360).
    int32_t word(int offset) const { return words[offset / 4]; }
    void setWord(int offset, int32_t value) { words[offset / 4] = value; }
    // Whether the method calculates event position 0..7.
    bool calculatesPosition(int position) const;

    // int16 1, the words block, the two texts (capacity 31 each), numObjectEntries (0..40, else
    // the block is damaged), the 40 entries, trailerWord.
    int ReadWrite(CBinFile& file, int direction);
    // The capability words, block version 8.
    int ReadWriteWords(CBinFile& file, int direction);

    // (entry index, -1) for a head, (entry index, member position) for a member, (-1, -1) else.
    std::pair<int, int> findObject(int32_t objectId) const;
    // The number of entries that can be searched: numObjectEntries kept inside 0..40.
    int usableEntries() const;

    // Takes a header message: false (and the header unchanged) when it is shorter than the
    // record or its entry count lies outside 0..40.
    bool fromImage(const void* bytes, size_t size);
    std::vector<char> image() const;
};
static_assert(sizeof(CALC_HEADER) == CALC_HEADER::kImageSize, "CALC_HEADER image");
static_assert(offsetof(CALC_HEADER, methodText1) == 364 && offsetof(CALC_HEADER, methodText2) == 395 &&
              offsetof(CALC_HEADER, numObjectEntries) == 428 && offsetof(CALC_HEADER, objectEntries) == 432 &&
              offsetof(CALC_HEADER, trailerWord) == 3792, "CALC_HEADER image");
