#include "model/VehicleLibraryFile.h"

#include "foundation/CaseFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

VehicleLibraryHead makeVehicleLibraryHead(int32_t caseVersion, const std::string& name, int32_t imageSize)
{
    VehicleLibraryHead head;
    std::memset(&head, 0, sizeof head);
    std::snprintf(head.versionText, sizeof head.versionText, "Version %d.%d", caseVersion / 10, caseVersion % 10);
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
