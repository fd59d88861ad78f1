#pragma once
// Reads a DXF drawing (ASCII or binary, R12 to the latest versions) into the plain model of
// Drawing.h.
//
// The reader recovers what it can: an entity with a damaged value is left out, a file cut off
// after its first section keeps what came before the cut. It then asks its host whether to go on
// with the drawing (a host shows the corrupt-drawing notice and answers yes). A file that is no
// DXF at all, or that the host gives up on, is refused with a status.
//
// Tables the file lacks are completed as a drawing database would: layer "0", the linetypes
// "ByBlock", "ByLayer" and "Continuous", the block records of model and paper space, and a layer
// for every layer name an entity uses without a table entry (colour 7, Continuous).
#include "platform/drawing/Drawing.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace drawing {

// The status of a read, as the translator prints it.
enum class ReadStatus : int {
    Ok = 0,
    CannotOpen = 1,      // the file cannot be opened or read
    NotDxf = 2,          // the bytes are no DXF drawing
    Damaged = 3,         // damaged, and the host chose not to go on
    DwgNotAvailable = 4, // DWG drawings are not read by this reader
    TooLarge = 5,        // the drawing needs more memory than there is
};

class ReaderHost {
public:
    virtual ~ReaderHost() = default;
    // The reader found damage and recovered: true to take the recovered drawing.
    virtual bool corruptDrawingFound() = 0;
};

struct ReadReport {
    ReadStatus status = ReadStatus::Ok;
    bool recovered = false;
    int entitiesLeftOut = 0;  // entities dropped for damaged values
};

ReadReport readDxf(const char* data, size_t size, Drawing& drawing, ReaderHost* host = nullptr);
// Reads only a regular file: a named pipe, a device or a folder is refused (CannotOpen) without
// waiting on it. A file whose first bytes show it is no drawing (headShowsNoDrawing) is refused
// (NotDxf) before the rest is read.
ReadReport readDxfFile(const std::string& path, Drawing& drawing, ReaderHost* host = nullptr);
// True when the first bytes of a file (up to 64 KB) cannot begin a drawing: not the binary form,
// and a first line that is no group code number or does not end within them. The whole read of
// such a file ends as NotDxf with nothing read; this tells it before gigabytes of it are in memory.
bool headShowsNoDrawing(const char* head, size_t size);
// Opens a regular file for reading without waiting on it (a named pipe opens at once and is then
// refused); -1 for anything else. The descriptor is closed on exec.
int openRegularFile(const std::string& path);
// True when a file of that many bytes can be held in this machine's memory.
bool fitsInMemory(uint64_t bytes);

// The class name a drawing database gives a DXF record name ("LINE" -> "AcDbLine"); empty for a
// name that is no entity this reader knows.
const char* entityClassName(const std::string& dxfName);

}  // namespace drawing
