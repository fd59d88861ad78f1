#pragma once
// A scene input that hands the scene library the values of long fields of integers and floats
// straight from the scene's bytes. The library reads such a field one 4-byte word at a time, each
// word a full trip through its input (header check, buffer stack, byte-by-byte copy): for a large
// mesh that is most of the read. The scan of the scene says where each long field lies. The
// library is given the scene without those fields' values (a copy of the rest); when it reads the
// count of such a field, the reads of its values that follow are answered from the scene's bytes
// with the library's own conversions (big-endian words; a float that is not finite becomes 0
// with the library's read error).
//
// The names the library's writer gives nodes without a name that it writes more than once are
// handed over as the slots the scan gave them (foundation/SceneScan.h): the library then names
// none of those nodes, and adds no name to its table for each of them. A reference name read
// where the scan found none, or none read where it found one, puts the input out of step.
//
// The names the library reads (of every node type and field) are looked up in the input's own
// table of the names read before, not in the library's table of every name ever made, which
// grows with each scene written or read and which every lookup walks.
//
// The library asks for the values of those fields with the integer and float reads only. A count
// other than the scan's, or any other read while values of a field are still unanswered, means
// the scan and the library took the bytes differently: the input is then out of step, fails every
// read from there on (so the library stops), and the caller reads the scene again with the
// library's plain input.
#include "foundation/SceneScan.h"

#include <Inventor/SoInput.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class WordRunInput : public SoInput {
public:
    // The scene's bytes (kept by the caller while the input is used) and its long fields as its
    // scan found them, in the order of their bytes. The input reads from them at once: no
    // setBuffer.
    WordRunInput(const char* bytes, size_t size, const std::vector<SceneWordRun>& runs,
                 const std::vector<SceneReference>& references = {});

    using SoInput::read;
    SbBool read(int& i) override;
    SbBool read(unsigned int& i) override;
    SbBool read(float& f) override;

    SbBool get(char& c) override;
    SbBool readHex(uint32_t& l) override;
    SbBool read(char& c) override;
    SbBool read(char& c, SbBool skip) override;
    SbBool read(SbString& s) override;
    SbBool read(SbName& n, SbBool validIdent = FALSE) override;
    SbBool read(short& s) override;
    SbBool read(unsigned short& s) override;
    SbBool read(double& d) override;
    SbBool readByte(int8_t& b) override;
    SbBool readByte(uint8_t& b) override;
    SbBool readBinaryArray(unsigned char* c, int length) override;
    SbBool readBinaryArray(int32_t* l, int length) override;
    SbBool readBinaryArray(float* f, int length) override;
    SbBool readBinaryArray(double* d, int length) override;

    // Tells how far the read has come (0 to 1) every so often while the library reads names
    // (those of every node and field): for a progress window.
    void setProgress(std::function<void(double)> report) { progress_ = std::move(report); }

    // True when the library and the scan took the bytes differently, or a long field's values
    // were not all read.
    bool outOfStep() const
    {
        return outOfStep_ || next_ != end_ || run_ != runs_.size() || reference_ != references_.size();
    }

private:
    // A long field: where its count lies in the copy the library reads, its count, and its
    // values in the scene's bytes.
    struct Run {
        size_t countAt = 0;
        int32_t count = 0;
        const unsigned char* values = nullptr;
        size_t words = 0;
    };

    bool pending() const { return next_ != end_; }
    // The next value of the long field being answered: a big-endian word.
    uint32_t nextWord()
    {
        uint32_t word;
        std::memcpy(&word, next_, 4);
        next_ += 4;
        return __builtin_bswap32(word);
    }
    // Called by every read that is not a field value: false (and out of step from then on) when
    // values are left or the input is out of step already.
    bool inStep();
    // At the count of a long field: reads it and answers its values from then on. True when the
    // read was taken here (ok its result).
    bool atRunCount(int& count, SbBool& ok);
    // Out of step when the library has gone past the next long field's count.
    bool passedRun();

    void reportProgress();
    // At a reference name the scan found: reads it and gives the slot's name. True when the read
    // was taken here (ok its result).
    bool atReference(SbName& n, SbBool& ok);

    std::vector<char> rest_;
    std::vector<Run> runs_;
    // Where each reference name lies in the copy, with its slot; the names of the slots.
    std::vector<SceneReference> references_;
    size_t reference_ = 0;
    std::vector<SbName> slotNames_;
    // The names read so far, each with whether it is an identifier.
    struct KnownName {
        SbName name;
        bool identifier = false;
    };
    std::unordered_map<std::string, KnownName> names_;
    std::function<void(double)> progress_;
    unsigned namesRead_ = 0;
    // The bytes of the long fields answered so far, and of the scene.
    size_t answeredBytes_ = 0;
    size_t sceneBytes_ = 0;
    size_t run_ = 0;
    const unsigned char* next_ = nullptr;
    const unsigned char* end_ = nullptr;
    bool outOfStep_ = false;
};
