#include "app/options/RenderSettings.h"

#include "foundation/Configuration.h"

#include <Inventor/Qt/viewers/SoQtViewer.h>
#include <Inventor/nodes/SoLightModel.h>

void applyAntialiasing(SoQtViewer* viewer, int16_t passes)
{
    if (!viewer)
        return;
    // SoQt makes the viewer's GL context current itself while it sets the passes.
    viewer->setAntialiasing(FALSE, passes > 1 ? passes : 1);
}

void applyShadingType(SoQtViewer* viewer, int32_t shadingType)
{
    if (!viewer)
        return;
    switch (shadingType) {
    case 0:
        viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_AS_IS);
        break;
    case 1:
        viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_NO_TEXTURE);
        break;
    case 2:
        viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_LINE);
        break;
    case 3:
        viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_HIDDEN_LINE);
        break;
    default:
        break;
    }
}

void applyRenderOptions(SoQtViewer* viewer, SoLightModel* lightModel, const RenderOptions& options)
{
    applyAntialiasing(viewer, options.antiAliasLevel);
    // The shading setting of the scene's lighting: 0 (base colour) for flat, 1 (Phong) else.
    if (lightModel)
        lightModel->model = options.shadingType == 1 ? SoLightModel::BASE_COLOR : SoLightModel::PHONG;
    applyShadingType(viewer, options.shadingType);
    if (viewer)
        viewer->scheduleRedraw();
}
