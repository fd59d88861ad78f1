#include "editor3d/viewers/ObjectDialogs.h"

#include "editor3d/dialogs/LightEditorDialog.h"
#include "editor3d/dialogs/ShapeEditorDialog.h"
#include "editor3d/dialogs/SurfaceEditorDialog.h"
#include "editor3d/viewers/SignalObjectDialog.h"

#include <QWidget>

namespace editor3d {

std::unique_ptr<ObjectDialog> makeObjectDialog(DialogKind kind, const ObjectDialogContext& context)
{
    ShapeMember member;
    if (shapeMemberOfKind(kind, member))
        return std::make_unique<ShapeObjectDialog>(member, context.editor,
                                                   context.parent ? context.parent->window() : nullptr);
    switch (kind) {
    case DialogKind::Light:
        return std::make_unique<LightObjectDialog>(context.editor, context.parent ? context.parent->window() : nullptr);
    case DialogKind::Surface:
        return std::make_unique<SurfaceObjectDialog>(context.editor,
                                                     context.parent ? context.parent->window() : nullptr);
    case DialogKind::Signal:
        if (context.signalHead)
            return std::make_unique<SignalObjectDialog>(context.signalHead);
        return nullptr;
    default:
        return nullptr;
    }
}

std::unique_ptr<EditorAttributes> makeAttributesPanel(const ObjectDialogContext& context)
{
    return std::make_unique<ObjectAttributesDialog>(context.attributes,
                                                    context.parent ? context.parent->window() : nullptr);
}

}  // namespace editor3d
