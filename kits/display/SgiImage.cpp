#include "kits/display/SgiImage.h"

namespace sgiimage {

namespace {

constexpr size_t kHeaderSize = 512;

uint32_t be16(const uint8_t* p)
{
    return uint32_t(p[0]) << 8 | p[1];
}

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// One row of one channel from its run-length packets at [at, end): each packet's low seven bits
// count its values, its high bit says they follow as they are (else one value is repeated); a
// count of 0 ends the row. False when the packets run past the row or the file, or end early.
bool decodeRow(const uint8_t* at, const uint8_t* end, int bytesPerValue, int width, uint8_t* to, int step)
{
    int x = 0;
    while (true) {
        // Some writers end a full row without its closing packet.
        if (end - at < bytesPerValue)
            return x == width;
        const uint32_t head = bytesPerValue == 1 ? at[0] : be16(at);
        at += bytesPerValue;
        const int count = int(head & 0x7f);
        if (count == 0)
            return x == width;
        if (count > width - x)
            return false;
        if (head & 0x80) {
            if (end - at < ptrdiff_t(count) * bytesPerValue)
                return false;
            for (int i = 0; i < count; ++i, at += bytesPerValue)
                to[size_t(x + i) * step] = at[0];
        } else {
            if (end - at < bytesPerValue)
                return false;
            const uint8_t value = at[0];
            at += bytesPerValue;
            for (int i = 0; i < count; ++i)
                to[size_t(x + i) * step] = value;
        }
        x += count;
    }
}

}  // namespace

bool looksLikeSgiImage(const uint8_t* bytes, size_t size)
{
    return bytes && size >= 2 && be16(bytes) == 474;
}

bool readSgiImage(const uint8_t* bytes, size_t size, int maxSide, int64_t maxPixels, Picture& picture)
{
    if (!looksLikeSgiImage(bytes, size) || size < kHeaderSize)
        return false;
    const int storage = bytes[2];
    const int bytesPerValue = bytes[3];
    const uint32_t dimension = be16(bytes + 4);
    const int width = int(be16(bytes + 6));
    int height = int(be16(bytes + 8));
    int channels = int(be16(bytes + 10));
    const uint32_t colourMap = be32(bytes + 104);
    if (storage > 1 || (bytesPerValue != 1 && bytesPerValue != 2) || dimension < 1 || dimension > 3 ||
        colourMap != 0)
        return false;
    if (dimension == 1)
        height = 1;
    if (dimension < 3)
        channels = 1;
    if (width < 1 || height < 1 || channels < 1 || width > maxSide || height > maxSide ||
        int64_t(width) * height > maxPixels)
        return false;
    const int kept = channels < 4 ? channels : 4;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(kept));
    if (storage == 0) {
        // Channel after channel, each row after row.
        const uint64_t need = uint64_t(width) * uint64_t(height) * uint64_t(channels) * uint64_t(bytesPerValue);
        if (need > size - kHeaderSize)
            return false;
        const uint8_t* from = bytes + kHeaderSize;
        for (int c = 0; c < kept; ++c)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x, from += bytesPerValue)
                    pixels[(size_t(y) * width + x) * kept + c] = from[0];
    } else {
        // A table of each row's offset, then of its length, by channel and row.
        const uint64_t rows = uint64_t(height) * uint64_t(channels);
        if (rows * 8 > size - kHeaderSize)
            return false;
        const uint8_t* starts = bytes + kHeaderSize;
        const uint8_t* lengths = starts + rows * 4;
        for (int c = 0; c < kept; ++c)
            for (int y = 0; y < height; ++y) {
                const size_t index = size_t(c) * size_t(height) + size_t(y);
                const uint64_t start = be32(starts + index * 4);
                const uint64_t length = be32(lengths + index * 4);
                if (start < kHeaderSize || start >= size || length > size - start)
                    return false;
                uint8_t* row = pixels.data() + size_t(y) * width * kept + c;
                if (!decodeRow(bytes + start, bytes + start + length, bytesPerValue, width, row, kept))
                    return false;
            }
    }
    picture.width = width;
    picture.height = height;
    picture.components = kept;
    picture.pixels = std::move(pixels);
    return true;
}

}  // namespace sgiimage
