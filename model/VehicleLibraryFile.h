#pragma once
// The vehicle library file ("*.vbin"), one vehicle as made by the library builder for the
// basic-database build. The file is a 155-byte head followed by the vehicle in the old raw
// vehicle image (id first) of the head's version:
//
//   offset  size  field
//        0   121  version text, as at the head of a case file ("Version 9.9"); it names the
//                 layout of the image that follows
//      121    30  the vehicle's name, zero-padded (for people looking at the file; not read)
//      151     4  int32 byte count of the image that follows (0: up to the end of the file)
//
// All values little-endian.
#include <cstdint>
#include <string>
#include <vector>

class VehicleNode;

#pragma pack(push, 1)
struct VehicleLibraryHead {
    char versionText[121];
    char name[30];
    int32_t imageSize;
};
#pragma pack(pop)
static_assert(sizeof(VehicleLibraryHead) == 155, "vehicle library head");

constexpr int32_t kVehicleLibraryImageOffset = 155;

// A head for an image of the given case version ("Version 9.9" for 99) and size.
VehicleLibraryHead makeVehicleLibraryHead(int32_t caseVersion, const std::string& name, int32_t imageSize);
// The case version of the image a head announces; 0 when the text names none this program reads.
int32_t vehicleLibraryVersion(const VehicleLibraryHead& head);

// The vehicle in the raw image of the newest case version, as a library file carries it after
// its head; the vehicle's reader of old images reads it back.
std::vector<char> vehicleLibraryImage(const VehicleNode& vehicle);
