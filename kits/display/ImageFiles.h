#pragma once
// Pictures that scenes name (textures, bitmaps, the background image) decoded by Qt's image
// readers (SGI images, which Qt does not know, by our own checked reader, kits/display/SgiImage)
// rather than by the scene graph's image plug-in library, which hangs or crashes on some damaged
// files (a PNG cut short inside its header, a GIF of 13 bytes). No picture goes to the plug-in
// library: one neither reads is refused.
#include <Inventor/SbImage.h>

enum class ImageFileRead {
    Read,          // the picture is in the image
    Unreadable,    // a format known, but no picture came out (damaged, too large, missing)
    UnknownFormat, // neither a format Qt knows nor an SGI image: the image is left alone
};

// The file into the image, rows bottom to top (as the scene graph keeps them), 1 (grey), 2 (grey
// and alpha), 3 (RGB) or 4 (RGBA) bytes per pixel. Sides beyond 32767 pixels, or more than
// 64 million pixels, are refused as unreadable.
ImageFileRead readImageFile(const char* fileName, SbImage& image);

// Makes every image read of the scene graph go through readImageFile; a file it does not read
// ends there as an empty image, told to notePictureRefused (foundation/SceneValidation.h). Done
// once; later calls do nothing.
void installImageFileReader();
