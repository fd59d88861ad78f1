// The editor's texture template and the hand-over of the selection to the texture editor (part of
// Editor).
#include "editor3d/Editor.h"
#include "editor3d/TextureDialogRules.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/SbBox.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>

#include <algorithm>

namespace editor3d {

void Editor::setTemplateFunction(SoNode* function)
{
    if (!function)
        function = new SoTextureCoordinateDefault;
    if (function == templateFunction_)
        return;
    function->ref();
    templateFunction_->unref();
    templateFunction_ = function;
}

float Editor::selectionExtent() const
{
    SoSelection* here = currentRoot_;
    float largest = 0;
    if (here && here->getNumSelected() > 0) {
        SoGetBoundingBoxAction boxes(viewers_.viewportRegion(ViewerSlot::Perspective));
        for (int i = 0; i < here->getNumSelected(); ++i) {
            boxes.apply(here->getPath(i));
            const SbBox3f box = boxes.getBoundingBox();
            if (box.isEmpty())
                continue;
            float width = 0, height = 0, depth = 0;
            box.getSize(width, height, depth);
            largest = std::max({largest, width, height, depth});
        }
    }
    return largest > 0 ? largest : 1.0f;
}

void Editor::editTextureOfSelection(TextureEditorTarget& textureEditor)
{
    textureEditor.setPreviewSize(selectionExtent());
    SoSelection* here = currentRoot_;
    for (int i = 0; here && i < here->getNumSelected(); ++i) {
        SoNode* tail = here->getPath(i)->getTail();
        if (!tail->isOfType(PickableShapeKit::getClassTypeId()))
            continue;
        // A light has no shape to lay a picture on (asking it for one would give it a cube).
        auto* kit = static_cast<PickableShapeKit*>(tail);
        if (!kit->isLight())
            kit->editTexture(&textureEditor);
    }
}

}  // namespace editor3d
