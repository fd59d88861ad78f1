#pragma once
// SGI image files (".rgb", ".rgba", ".bw", ".sgi"), the picture format scene files of many
// modelling tools name for their textures, which Qt's image readers do not know. Read here,
// with every offset, length and run checked against the file, so that these pictures need not go
// to the scene graph's image plug-in library (whose readers crash on damaged files).
//
// Verbatim and run-length encoded files of one or two bytes per channel; one to four channels
// (grey, grey and alpha, RGB, RGBA; further channels are left out); two-byte channels keep their
// high byte. Rows come bottom to top, as the file and the scene graph both keep them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sgiimage {

struct Picture {
    int width = 0;
    int height = 0;
    int components = 0;            // 1 to 4
    std::vector<uint8_t> pixels;   // width * height * components, rows bottom to top
};

// True when the bytes begin as an SGI image does (the magic number 474).
bool looksLikeSgiImage(const uint8_t* bytes, size_t size);

// The picture the bytes hold; false for a damaged or truncated file, one of a kind this reader
// does not take (a colour-map file, three or more bytes per channel), or one whose sides or
// pixel count pass the bounds.
bool readSgiImage(const uint8_t* bytes, size_t size, int maxSide, int64_t maxPixels, Picture& picture);

}  // namespace sgiimage
