/*
 * Feeds the scene library a binary scene whose long fields have had their values cut out, and
 * answers the reads of those values from the original bytes. When an int read reaches a field's
 * recorded count, atRunCount opens the run, and the int and float reads that follow take its words
 * one by one; names at recorded references are swapped for slot names. Positions are compared with
 * getNumBytesRead, and once a mismatch sets outOfStep_, it stays set and later reads fail. The
 * original bytes must outlive this object, as the runs point into them.
 */
#include "foundation/WordRunInput.h"

#include <Inventor/errors/SoReadError.h>

#include <algorithm>
#include <cstring>

WordRunInput::WordRunInput(const char* bytes, size_t size, const std::vector<SceneWordRun>& runs,
                           const std::vector<SceneReference>& references)
{
    // The copy without the values of the long fields, each count where the library will meet it.
    size_t removed = 0;
    for (const SceneWordRun& run : runs)
        removed += run.words * 4;
    rest_.reserve(size - removed);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    size_t from = 0;
    for (const SceneWordRun& run : runs) {
        // Runs must be ascending and must not overlap. With a count at 100 and 30 words, bytes 0
        // to 103 are copied and from becomes 224; a second count at 300 then lands at 180 in
        // rest_, 120 bytes earlier.
        const size_t valuesAt = run.countAt + 4;
        rest_.insert(rest_.end(), bytes + from, bytes + valuesAt);
        runs_.push_back({rest_.size() - 4, run.count, data + valuesAt, run.words});
        from = valuesAt + run.words * 4;
    }
    rest_.insert(rest_.end(), bytes + from, bytes + size);
    // A reference name lies outside every long field: it moves by the values left out before it.
    references_.reserve(references.size());
    size_t removedBefore = 0;
    size_t nextRun = 0;
    for (const SceneReference& reference : references) {
        // nextRun only moves forward, so references must be ascending too. In that scene a
        // reference at 250 becomes 130.
        while (nextRun < runs.size() && runs[nextRun].countAt < reference.at)
            removedBefore += runs[nextRun++].words * 4;
        references_.push_back({reference.at - removedBefore, reference.slot});
    }
    setBuffer(rest_.data(), rest_.size());
    sceneBytes_ = size;
}

// True means the read has been answered, with its result in ok; false leaves it to the caller.
// atRunCount answers in the same way.
bool WordRunInput::atReference(SbName& n, SbBool& ok)
{
    if (reference_ >= references_.size() || outOfStep_)
        return false;
    const size_t at = getNumBytesRead();
    const SceneReference& reference = references_[reference_];
    if (at < reference.at)
        return false;
    ok = FALSE;
    if (at > reference.at) {
        // The library went past a reference name without reading it.
        outOfStep_ = true;
        return true;
    }
    ++reference_;
    SbString written;
    // The written name is read only to move past its bytes; the caller gets the slot's name
    // instead.
    if (!SoInput::read(written)) {
        outOfStep_ = true;
        return true;
    }
    if (reference.slot >= slotNames_.size()) {
        for (uint32_t slot = uint32_t(slotNames_.size()); slot <= reference.slot; ++slot)
            slotNames_.emplace_back(sceneReferenceSlotName(slot).c_str());
    }
    n = slotNames_[reference.slot];
    ok = TRUE;
    return true;
}

void WordRunInput::reportProgress()
{
    // Opened runs count in full: at position 300 with 400 bytes answered, a scene of 1000 bytes is
    // at 0.7.
    if (sceneBytes_ > 0)
        progress_(std::min(1.0, double(getNumBytesRead() + answeredBytes_) / double(sceneBytes_)));
}

bool WordRunInput::inStep()
{
    if (pending()) {
        outOfStep_ = true;
        next_ = end_;
    }
    return !outOfStep_;
}

bool WordRunInput::passedRun()
{
    if (run_ < runs_.size() && !outOfStep_ && getNumBytesRead() > runs_[run_].countAt)
        outOfStep_ = true;
    return outOfStep_;
}

bool WordRunInput::atRunCount(int& count, SbBool& ok)
{
    if (run_ >= runs_.size() || outOfStep_)
        return false;
    const size_t at = getNumBytesRead();
    if (at < runs_[run_].countAt)
        return false;
    ok = FALSE;
    if (at > runs_[run_].countAt) {
        // The library went past a long field without reading its count.
        outOfStep_ = true;
        return true;
    }
    const Run& run = runs_[run_++];
    ok = SoInput::read(count);
    // The count must be the recorded one, or the words handed out would not fit what the library
    // asks for.
    if (ok && count == run.count) {
        next_ = run.values;
        end_ = run.values + run.words * 4;
        answeredBytes_ += run.words * 4;
    } else {
        outOfStep_ = true;
        ok = FALSE;
    }
    return true;
}

SbBool WordRunInput::read(int& i)
{
    // Words of an open run come first, as the position in rest_ stands still while they are handed
    // out.
    if (pending()) {
        i = static_cast<int32_t>(nextWord());
        return TRUE;
    }
    SbBool ok = FALSE;
    if (atRunCount(i, ok))
        return ok;
    return !outOfStep_ && SoInput::read(i);
}

SbBool WordRunInput::read(unsigned int& i)
{
    if (pending()) {
        i = nextWord();
        return TRUE;
    }
    return !passedRun() && SoInput::read(i);
}

SbBool WordRunInput::read(float& f)
{
    if (!pending())
        return !outOfStep_ && SoInput::read(f);
    const uint32_t bits = nextWord();
    std::memcpy(&f, &bits, 4);
    // Not finite: all exponent bits set.
    if ((bits & 0x7f800000u) == 0x7f800000u) {
        // As the library's own float read does.
        SoReadError::post(this, "Detected non-valid floating point number, replacing with 0.0f");
        f = 0.0f;
    }
    return TRUE;
}

SbBool WordRunInput::get(char& c)
{
    return inStep() && SoInput::get(c);
}

SbBool WordRunInput::readHex(uint32_t& l)
{
    return inStep() && SoInput::readHex(l);
}

SbBool WordRunInput::read(char& c)
{
    return inStep() && SoInput::read(c);
}

SbBool WordRunInput::read(char& c, SbBool skip)
{
    return inStep() && SoInput::read(c, skip);
}

SbBool WordRunInput::read(SbString& s)
{
    return inStep() && SoInput::read(s);
}

SbBool WordRunInput::read(SbName& n, SbBool validIdent)
{
    if (progress_ && ++namesRead_ % 64 == 0)
        reportProgress();
    if (!inStep())
        return FALSE;
    SbBool ok = FALSE;
    if (atReference(n, ok))
        return ok;
    if (!isBinary())
        return SoInput::read(n, validIdent);
    // As the library reads a name of a binary scene: a string, which must be an identifier
    // when one is asked for.
    SbString text;
    if (!SoInput::read(text))
        return FALSE;
    const std::string key(text.getString(), size_t(text.getLength()));
    auto found = names_.find(key);
    // A name met before skips the making of the SbName and the test of its characters. An empty
    // name passes as an identifier.
    if (found == names_.end()) {
        KnownName known;
        known.name = SbName(text.getString());
        known.identifier = key.empty() || SbName::isIdentStartChar(key[0]);
        for (size_t i = 1; i < key.size() && known.identifier; ++i)
            known.identifier = SbName::isIdentChar(key[i]);
        found = names_.emplace(key, known).first;
    }
    n = found->second.name;
    return !validIdent || found->second.identifier;
}

SbBool WordRunInput::read(short& s)
{
    return inStep() && SoInput::read(s);
}

SbBool WordRunInput::read(unsigned short& s)
{
    return inStep() && SoInput::read(s);
}

SbBool WordRunInput::read(double& d)
{
    return inStep() && SoInput::read(d);
}

SbBool WordRunInput::readByte(int8_t& b)
{
    return inStep() && SoInput::readByte(b);
}

SbBool WordRunInput::readByte(uint8_t& b)
{
    return inStep() && SoInput::readByte(b);
}

// Arrays are not served from a run: asking for one while words are left fails in inStep and sets
// outOfStep_.
SbBool WordRunInput::readBinaryArray(unsigned char* c, int length)
{
    return inStep() && SoInput::readBinaryArray(c, length);
}

SbBool WordRunInput::readBinaryArray(int32_t* l, int length)
{
    return inStep() && SoInput::readBinaryArray(l, length);
}

SbBool WordRunInput::readBinaryArray(float* f, int length)
{
    return inStep() && SoInput::readBinaryArray(f, length);
}

SbBool WordRunInput::readBinaryArray(double* d, int length)
{
    return inStep() && SoInput::readBinaryArray(d, length);
}
