#pragma once
// A place on earth as the user typed it: name, latitude and longitude texts, offset of local time
// from GMT. The record sits here, below the object model, because the user settings keep a default
// location; the environment, the location database and the sun computation use it from the model.
// Its 100-byte image is stored as it lies in memory.
#include <cstddef>
#include <cstdint>
#include <string>

class CBinFile;

struct EnLoc {
    char name[31];
    char latitude[31];
    char longitude[31];
    char padding[3];
    float gmtOffset;  // hours

    EnLoc() { clear(); }
    void clear();

    // Copy at most 30 characters and terminate.
    void setName(const std::string& text);
    void setLatitude(const std::string& text);
    void setLongitude(const std::string& text);

    // Reads or writes the 100 bytes as they lie in memory; the bytes transferred.
    int32_t readRaw(CBinFile& file);
    int32_t writeRaw(CBinFile& file) const;
};

static_assert(sizeof(EnLoc) == 100, "EnLoc is a 100-byte file image");
static_assert(offsetof(EnLoc, latitude) == 31, "EnLoc layout");
static_assert(offsetof(EnLoc, longitude) == 62, "EnLoc layout");
static_assert(offsetof(EnLoc, gmtOffset) == 96, "EnLoc layout");

