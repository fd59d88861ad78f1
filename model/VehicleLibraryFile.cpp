/*
 * Builds and checks the head of a library file and turns a vehicle into the raw image that follows
 * it. The image is gathered in memory by appending each record's bytes, and its order and sizes
 * must agree with VehicleNode::readLegacy for the newest version. Nothing here opens or writes a
 * file.
 */
#include "model/VehicleLibraryFile.h"

#include "foundation/CaseFile.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

VehicleLibraryHead makeVehicleLibraryHead(int32_t caseVersion, const std::string& name, int32_t imageSize)
{
    VehicleLibraryHead head;
    std::memset(&head, 0, sizeof head);
    // The version is kept in tenths: 99 gives "Version 9.9" and 103 gives "Version 10.3".
    std::snprintf(head.versionText, sizeof head.versionText, "Version %d.%d", caseVersion / 10, caseVersion % 10);
    // A name of 30 or more characters fills the field and leaves no terminator.
    std::memcpy(head.name, name.data(), std::min(name.size(), sizeof head.name));
    head.imageSize = imageSize;
    return head;
}

int32_t vehicleLibraryVersion(const VehicleLibraryHead& head)
{
    int32_t version = CaseFile::parseVersion(head.versionText, sizeof head.versionText);
    // No version (an unreadable text) or a newer layout than this program knows.
    if (version < 1 || version > CaseFile::kNewestVersion)
        return 0;
    return version;
}

namespace {

class ImageWriter {
public:
    void put(const void* data, size_t size)
    {
        const char* c = static_cast<const char*>(data);
        bytes.insert(bytes.end(), c, c + size);
    }
    template <typename T>
    void value(const T& v)
    {
        // Copies the object's memory as it is, so T must be a plain record with the stored layout.
        put(&v, sizeof v);
    }
    std::vector<char> bytes;
};

}  // namespace

std::vector<char> vehicleLibraryImage(const VehicleNode& n)
{
    // The layout the reader of old images expects of the newest version, field by field.
    ImageWriter w;
    w.value(n.id());
    w.value(n.info);
    // A default header holds the place; the reader discards it.
    w.value(VeGeometryImage {});
    w.put(n.changeCG, 12);
    w.put(n.initialTotalCG, 12);
    w.value(n.cgToFront);
    w.value(n.cgToRear);
    w.value(n.cgToRightSide);
    w.value(n.cgToLeftSide);
    w.value(n.cgToTop);
    w.value(n.cgToBottom);
    w.value(n.cdcZone);
    w.value(n.cdcExtent);
    w.put(n.crushStiffness, sizeof n.crushStiffness);
    w.value(n.inertialData);
    w.value(n.torsion);
    w.value(n.contactSurfaces);
    w.value(n.belts);
    w.value(n.airbags);
    w.put(&n.connection, 84);
    w.value(n.drag);
    w.value(n.drivetrain);
    for (const auto& axle : n.wheels)
        for (const auto& wheel : axle)
            w.value(wheel);
    w.value(n.brakeSystem);
    w.value(n.steering);
    // The reader takes a geometry file name of at most 200 characters.
    const size_t nameLength = std::min<size_t>(n.geometryFileName.size(), 200);
    w.value(static_cast<int32_t>(nameLength));
    w.put(n.geometryFileName.data(), nameLength);
    // The reader tests only for nonzero, so 7 comes back as true.
    w.value(int32_t {n.createdInCase ? 7 : 0});
    w.value(n.handling);
    // Only current and changeStamp are taken back from this record; the reader sets the owner from
    // the vehicle's own id.
    w.value(VeLightListImage {n.id(), 0, n.lights.current, n.lights.changeStamp, 0});
    return w.bytes;
}
