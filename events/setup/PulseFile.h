#pragma once
// Collision pulse files: one table of a vehicle's collision pulse with its name, source, six
// factors and five options, little-endian, field by field:
//   "Collision Pulse File" and a zero byte, int16 version, int32 source, char[31] name,
//   int32 n, n rows of seven float32, six float32 factors, and from version 2 on five float32
//   options. Bytes after the last field are ignored. The file does not say which kind its
//   table is; the reader puts it into the table of the kind it is given.
#include "calc/records/CollisionPulse.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr char kPulseFileHeader[] = "Collision Pulse File";
constexpr int kPulseFileHeaderSize = 21;
constexpr int16_t kPulseFileVersion = 2;

// The size of a file of n rows as the writer writes it (version 2), and of a version-1 file.
constexpr int64_t pulseFileSize(int64_t rows) { return 106 + 28 * rows; }
constexpr int64_t pulseFileSizeVersion1(int64_t rows) { return 86 + 28 * rows; }

enum class PulseFileStatus { Ok, CannotOpen, BadFile, CannotWrite };

// What a file holds, read whole before anything of the record changes.
struct PulseFileContents {
    int16_t version = kPulseFileVersion;
    int32_t sourceEventId = -1;
    char name[31] = {};
    std::vector<PulseRow> rows;
    float factors[6] = {1, 1, 1, 1, 1, 1};
    bool hasOptions = false;
    float options[5] = {0, 0, 0, 0, 0};
};

// Reads the bytes of a file. BadFile (contents unspecified) when the header is wrong or the
// bytes end before the last field of the file's version, or the row count does not fit them.
PulseFileStatus parsePulseFile(const char* data, size_t size, PulseFileContents& contents);

// Puts what a file holds into the record, into the table of the kind: source, name (ended at
// 30 characters), table and count, factors, and the options when the file has them. For the
// velocity, acceleration and impulse kinds a name ending in ".PosPulse" takes the kind's own
// extension.
void applyPulseFile(const PulseFileContents& contents, CaCollisionPulse& pulse, int kind);

// Reads the file at the path into the record: on success the record holds it; on any failure
// the record is unchanged and the message is shown ("ErFileOpen", "ErBadFile").
PulseFileStatus readPulseFile(const std::string& path, CaCollisionPulse& pulse, int kind);

// The bytes the writer writes for the kind's table of the record (version 2, source -1 as the
// record holds it after Save As, the name as the record holds it).
std::vector<char> pulseFileBytes(const CaCollisionPulse& pulse, int kind);

// Writes the file whole or not at all (an old file stays as it was on a failure, and a shorter
// new file leaves no old tail); a failure shows "ErPulseFileWrite" with the path.
PulseFileStatus writePulseFile(const std::string& path, const CaCollisionPulse& pulse, int kind);

// The extension of a kind's files, with its dot (".PosPulse" ...); empty for another number.
std::string pulseFileExtension(int kind);
