#include "editor3d/viewers/ObjectDialogs.h"

#include "editor3d/PlainObjectAttributes.h"
#include "editor3d/viewers/SignalObjectDialog.h"

namespace editor3d {

std::unique_ptr<ObjectDialog> makeObjectDialog(DialogKind kind, const ObjectDialogContext& context)
{
    switch (kind) {
    case DialogKind::Signal:
        if (context.signalHead)
            return std::make_unique<SignalObjectDialog>(context.signalHead);
        return nullptr;
    default:
        // Boxes, cones, cylinders, surfaces, spheres, lights, texts and groups have no dialog yet.
        return nullptr;
    }
}

std::unique_ptr<EditorAttributes> makeAttributesPanel(const ObjectDialogContext&)
{
    return std::make_unique<PlainObjectAttributes>();
}

}  // namespace editor3d
