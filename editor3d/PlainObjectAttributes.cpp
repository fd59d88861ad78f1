#include "editor3d/PlainObjectAttributes.h"

#include "kits/scene/PickableShapeKit.h"
#include "model/OverlayList.h"

namespace editor3d {

void PlainObjectAttributes::selectOverlay(const std::string& name)
{
    overlay = name;
}

std::string PlainObjectAttributes::chosenOverlay() const
{
    // New objects always join the default overlay: the panel offers no other choice yet.
    return defaultOverlayName();
}

int PlainObjectAttributes::chosenSurfaceType() const
{
    return PickableShapeKit::EdTypeRoad;
}

}  // namespace editor3d
