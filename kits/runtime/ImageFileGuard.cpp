/*
 * Walks the chunks of a PNG file to keep damaged ones from SbImage's reader. installImageFileGuard
 * registers guardImage as a read callback, which asks pngFileIntact about the file name. Returning
 * FALSE passes the file on to the reader; returning TRUE ends the read with the empty image set
 * here.
 */
#include "kits/runtime/ImageFileGuard.h"

#include "kits/runtime/KitHost.h"

#include <Inventor/SbImage.h>
#include <Inventor/SbString.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Larger than any texture an OpenGL implementation takes.
const uint32_t kMaxSide = 16384;
// No PNG texture of ours comes near this; a larger file is left to the reader unchecked.
const std::streamoff kMaxChecked = 512LL * 1024 * 1024;

uint32_t bigEndian(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

SbBool guardImage(const SbString& filename, SbImage* image, void*)
{
    if (pngFileIntact(filename.getString()))
        return FALSE;
    kitHost().diagnostic(std::string("Image file '") + filename.getString() + "' is damaged and was not read\n");
    image->setValue(SbVec2s(0, 0), 0, nullptr);
    return TRUE;
}

} // namespace

bool pngFileIntact(const std::string& path)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return true;
    unsigned char signature[8] = {};
    file.read(reinterpret_cast<char*>(signature), 8);
    if (file.gcount() != 8 || std::memcmp(signature, kSignature, 8) != 0)
        return true;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size > kMaxChecked)
        return true;
    file.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    size_t at = 8;
    bool first = true;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = bigEndian(&bytes[at]);
        // The loop condition guarantees 12 bytes from here, so the subtraction cannot wrap. In a
        // 57-byte file at offset 8, 37 data bytes still fit and 38 are refused.
        if (length > bytes.size() - at - 12)
            return false;
        const unsigned char* type = &bytes[at + 4];
        const uint32_t stored = bigEndian(&bytes[at + 8 + length]);
        // The checksum covers the type and the data but not the length field, hence length + 4
        // bytes starting at the type.
        const uLong computed = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
        if (stored != static_cast<uint32_t>(computed))
            return false;
        if (first) {
            // The header comes first and gives the size.
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8)
                return false;
            // The data starts four bytes past the type, with width then height; the length test
            // above ensures both are present.
            const uint32_t width = bigEndian(type + 4), height = bigEndian(type + 8);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
                return false;
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    // The chunks ran out before IEND, as in a file cut off exactly between two chunks.
    return false;
}

void installImageFileGuard()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SbImage::addReadImageCB(guardImage, nullptr);
}
