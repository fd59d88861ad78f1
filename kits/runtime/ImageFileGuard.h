#pragma once
// Image files (textures, sky images, background images) reach the scene library's image reader
// by name, from scene files and settings alike. That reader loops for ever on a PNG file cut
// short or with a damaged chunk length, so every image file is looked at first: a PNG whose
// chunks do not all fit the file with their checksums, up to the end chunk, or whose size is
// beyond any texture, is taken as an empty image (a diagnostic says which) and never reaches the
// reader. Other formats go on to the reader as before.
#include <string>

// True unless the file is a PNG file that is cut short, damaged or too large to be a texture.
// A file that cannot be opened, or is not a PNG, is "intact" here (the reader judges it).
bool pngFileIntact(const std::string& path);

// Installs the check in front of the scene library's image reader; more calls change nothing.
void installImageFileGuard();
