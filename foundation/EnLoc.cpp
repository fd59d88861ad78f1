/*
 * Keeps a location record ready to be stored as raw memory: the setters cut and zero-fill its
 * texts, and the raw transfers move the whole struct.
 */
#include "foundation/EnLoc.h"

#include "foundation/FixedText.h"

#include "foundation/CBinFile.h"

#include <algorithm>
#include <cstring>

void EnLoc::clear()
{
    // Covers the padding as well, which writeRaw stores; 0.0f is all zero bits.
    std::memset(this, 0, sizeof *this);
}

void EnLoc::setName(const std::string& text)
{
    copyBoundedText(name, sizeof name, text);
}

void EnLoc::setLatitude(const std::string& text)
{
    copyBoundedText(latitude, sizeof latitude, text);
}

void EnLoc::setLongitude(const std::string& text)
{
    copyBoundedText(longitude, sizeof longitude, text);
}

int32_t EnLoc::readRaw(CBinFile& file)
{
    return file.readChecked(this, static_cast<int32_t>(sizeof *this));
}

int32_t EnLoc::writeRaw(CBinFile& file) const
{
    file.writeChecked(this, static_cast<int32_t>(sizeof *this));
    return static_cast<int32_t>(sizeof *this);
}
