#include "app/ViewUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool sameText(const char* a, const char* b, size_t size)
{
    return std::strncmp(a, b, size) == 0;
}

}  // namespace

PrintArea computePrintArea(uint32_t viewportSize, const PrintDevice& device)
{
    const int width = static_cast<int>(viewportSize & 0xFFFFu);
    const int height = static_cast<int>(viewportSize >> 16);
    const int rightStrip = device.pageWidth - device.leftOffset - device.printableWidth;
    const int bottomStrip = device.pageHeight - device.topOffset - device.printableHeight;
    const int mx = std::max(device.leftOffset, rightStrip);
    const int my = std::max(device.topOffset, bottomStrip);

    PrintArea area;
    area.left = mx - device.leftOffset;
    area.top = my - device.topOffset;
    const int aw = device.pageWidth - 2 * mx;
    const int ah = device.pageHeight - 2 * my;
    area.side = std::min(aw, ah);

    const float m = static_cast<float>(width) / static_cast<float>(height == 0 ? 1 : height);
    if (m == 0.0f || m == 1.0f || ah == 0)
        return area;
    if (static_cast<float>(aw) / static_cast<float>(ah) > 1.0f) {
        area.side = ah;
        area.xScale = m;
        area.yScale = 1.0f;
    } else {
        area.side = aw;
        area.xScale = 1.0f;
        area.yScale = 1.0f / m;
    }
    return area;
}

int compareVehicleInfo(VeInfo a, VeInfo b)
{
    const VeDescription& da = a.description;
    const VeDescription& db = b.description;
    if (da.Type != db.Type || !sameText(da.Make, db.Make, sizeof da.Make) ||
        !sameText(da.Model, db.Model, sizeof da.Model) || !sameText(da.Year, db.Year, sizeof da.Year) ||
        !sameText(da.Style, db.Style, sizeof da.Style))
        return 1;
    if (a.NumAxles != b.NumAxles || a.DriverSide != b.DriverSide || a.EngineLocation != b.EngineLocation ||
        a.DriveAxle != b.DriveAxle)
        return -1;
    return 0;
}

int compareTimeStamps(int64_t first, int64_t second)
{
    return first > second ? 1 : 0;
}
