/*
 * Reads and writes collision pulse files, which hold a single kind of pulse table each. Reading
 * runs from bytes through parsePulseFile into a PulseFileContents, and only a complete parse
 * reaches the pulse through applyPulseFile. Writing builds the whole file in memory with
 * pulseFileBytes before the disk is touched. Parser and writer must keep the same order and width
 * of fields, as nothing in the file names them. The read and write functions show their own error
 * messages.
 */
#include "events/setup/PulseFile.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "platform/AtomicFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Little-endian reading of the file's fields, never past its end.
class PulseByteReader {
public:
    PulseByteReader(const char* data, size_t size) : data_(data), size_(size) {}
    bool take(void* out, size_t n)
    {
        // Compares with what is left instead of adding n to at_, which could overflow. at_ never
        // passes size_, so the subtraction cannot wrap; a refused take leaves the position where
        // it was.
        if (n > size_ - at_)
            return false;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    size_t left() const { return size_ - at_; }

private:
    const char* data_;
    size_t size_;
    size_t at_ = 0;
};

void appendPulseBytes(std::vector<char>& out, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    out.insert(out.end(), p, p + n);
}

// The extensions are all nine characters long, which applyPulseFile relies on when it swaps one
// for another in place.
const char* const kPulseExtensions[CaCollisionPulse::kNumKinds] = {".PosPulse", ".VelPulse", ".AccPulse",
                                                                     ".ImpPulse"};

}  // namespace

std::string pulseFileExtension(int kind)
{
    return kind >= 0 && kind < CaCollisionPulse::kNumKinds ? kPulseExtensions[kind] : std::string();
}

PulseFileStatus parsePulseFile(const char* data, size_t size, PulseFileContents& contents)
{
    PulseByteReader in(data, size);
    char header[kPulseFileHeaderSize];
    if (!in.take(header, sizeof header) || std::memcmp(header, kPulseFileHeader, kPulseFileHeaderSize) != 0)
        return PulseFileStatus::BadFile;
    int32_t rows = 0;
    // Takes the fields one by one, 2 + 4 + 31 + 4 bytes, because the file has no padding between
    // them as a struct might.
    if (!in.take(&contents.version, 2) || !in.take(&contents.sourceEventId, 4) || !in.take(contents.name, 31) ||
        !in.take(&rows, 4))
        return PulseFileStatus::BadFile;
    // The file may fill all 31 bytes, so the end of the string is forced before the name is used
    // as text.
    contents.name[30] = '\0';
    // The count must fit the bytes that are left: the rows and the six factors at least.
    if (rows < 0 || static_cast<uint64_t>(rows) * sizeof(PulseRow) + 24 > in.left())
        return PulseFileStatus::BadFile;
    // The check above bounds the memory asked for: a file that claims 1000 rows with 50 bytes left
    // has already been refused. It also means the row reads below cannot run short.
    contents.rows.resize(static_cast<size_t>(rows));
    for (PulseRow& row : contents.rows)
        in.take(&row, sizeof row);
    in.take(contents.factors, sizeof contents.factors);
    // Files of version 1 or lower end after the factors. Bytes that follow the last expected field
    // are ignored.
    contents.hasOptions = contents.version > 1;
    if (contents.hasOptions && !in.take(contents.options, sizeof contents.options))
        return PulseFileStatus::BadFile;
    return PulseFileStatus::Ok;
}

void applyPulseFile(const PulseFileContents& contents, CaCollisionPulse& pulse, int kind)
{
    if (kind < 0 || kind >= CaCollisionPulse::kNumKinds)
        return;
    pulse.sourceEventId = contents.sourceEventId;
    std::memcpy(pulse.pulseName, contents.name, sizeof pulse.pulseName);
    pulse.pulseName[sizeof pulse.pulseName - 1] = '\0';
    pulse.freeTable(kind);
    pulse.table(kind) = contents.rows;
    std::memcpy(pulse.factors, contents.factors, sizeof pulse.factors);
    // Without options in the file, the pulse keeps its present threshold, start time and impulse
    // centre.
    if (contents.hasOptions) {
        pulse.pulseThreshold = contents.options[0];
        pulse.pulseStartTime = contents.options[1];
        std::memcpy(pulse.pulseImpulseCenter, contents.options + 2, sizeof pulse.pulseImpulseCenter);
    }
    // A position pulse's file name read for another kind takes that kind's extension.
    const size_t length = std::strlen(pulse.pulseName);
    // The name is changed only if it ends in exactly this text: front.PosPulse becomes
    // front.VelPulse when read for the kind with that extension. The length test keeps the
    // comparison from starting before the name.
    const char* position = kPulseExtensions[CaCollisionPulse::position];
    if (kind != CaCollisionPulse::position && length >= 9 &&
        std::memcmp(pulse.pulseName + length - 9, position, 9) == 0)
        std::memcpy(pulse.pulseName + length - 9, kPulseExtensions[kind], 9);
}

PulseFileStatus readPulseFile(const std::string& path, CaCollisionPulse& pulse, int kind)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        showMessageKey("ErFileOpen", MsgButtons::Ok, MsgIcon::Error);
        return PulseFileStatus::CannotOpen;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Parsing into a separate object leaves the pulse untouched when the file turns out to be
    // damaged or cut short.
    PulseFileContents contents;
    if (file.bad() || parsePulseFile(bytes.data(), bytes.size(), contents) != PulseFileStatus::Ok) {
        showMessageKey("ErBadFile", MsgButtons::Ok, MsgIcon::Error);
        return PulseFileStatus::BadFile;
    }
    applyPulseFile(contents, pulse, kind);
    return PulseFileStatus::Ok;
}

std::vector<char> pulseFileBytes(const CaCollisionPulse& pulse, int kind)
{
    std::vector<char> out;
    // Stands in for the table when kind is out of range; the result is then a well-formed file
    // with a row count of 0.
    const std::vector<PulseRow> none;
    const std::vector<PulseRow>& rows =
        kind >= 0 && kind < CaCollisionPulse::kNumKinds ? pulse.table(kind) : none;
    // Only spares reallocations; the length of the result comes from the appends below.
    out.reserve(static_cast<size_t>(pulseFileSize(static_cast<int64_t>(rows.size()))));
    appendPulseBytes(out, kPulseFileHeader, kPulseFileHeaderSize);
    // A variable of exactly two bytes, since the bytes are copied straight from memory and the
    // parser takes two.
    const int16_t version = kPulseFileVersion;
    appendPulseBytes(out, &version, 2);
    appendPulseBytes(out, &pulse.sourceEventId, 4);
    char name[31] = {};
    std::memcpy(name, pulse.pulseName, sizeof name);
    name[30] = '\0';
    appendPulseBytes(out, name, sizeof name);
    const int32_t count = static_cast<int32_t>(rows.size());
    appendPulseBytes(out, &count, 4);
    appendPulseBytes(out, rows.data(), rows.size() * sizeof(PulseRow));
    appendPulseBytes(out, pulse.factors, sizeof pulse.factors);
    // The options are written every time, but parsePulseFile reads them only for versions above 1,
    // so kPulseFileVersion has to stay above 1.
    appendPulseBytes(out, &pulse.pulseThreshold, 4);
    appendPulseBytes(out, &pulse.pulseStartTime, 4);
    appendPulseBytes(out, pulse.pulseImpulseCenter, sizeof pulse.pulseImpulseCenter);
    return out;
}

PulseFileStatus writePulseFile(const std::string& path, const CaCollisionPulse& pulse, int kind)
{
    const std::vector<char> bytes = pulseFileBytes(pulse, kind);
    if (!platform::writeFileAtomically(path, bytes.data(), bytes.size())) {
        showMessage(formatText(languageText("ErPulseFileWrite"), path.c_str()), MsgButtons::Ok, MsgIcon::Error);
        return PulseFileStatus::CannotWrite;
    }
    return PulseFileStatus::Ok;
}
