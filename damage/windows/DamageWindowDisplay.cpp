#include "damage/windows/DamageWindowDisplay.h"

#include "calc/CalcNode.h"
#include "damage/DamageProfilesRules.h"
#include "foundation/Configuration.h"
#include "results/PlayPrevNode.h"
#include "results/windows/ReportSceneFrame.h"

#include <Inventor/Qt/viewers/SoQtFullViewer.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>

namespace damagewindows {

void applyDisplayOptions(ReportSceneFrame& frame, SceneKit& sceneKit, CalcNode* event, PlayPrevNode& node)
{
    const Configuration* settings = theConfiguration();
    if (event)
        frame.showEnvironmentBackground(sceneKit, event->environment());
    if (!settings)
        return;
    const RenderOptions& options = settings->renderOptions;
    node.complexity()->type = options.objComplexity != 0 ? SoComplexity::SCREEN_SPACE : SoComplexity::OBJECT_SPACE;
    node.complexity()->value = options.renderQuality;
    node.lightModel()->model = damageprofiles::lightModelOf(options.shadingType);
    SoQtFullViewer* viewer = frame.viewer();
    viewer->setAntialiasing(FALSE, options.antiAliasLevel > 1 ? options.antiAliasLevel : 1);
    switch (damageprofiles::drawStyleOf(options.shadingType)) {
    case damageprofiles::DrawStyle::AsIs: viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_AS_IS); break;
    case damageprofiles::DrawStyle::NoTexture:
        viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_NO_TEXTURE);
        break;
    case damageprofiles::DrawStyle::Line: viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_LINE); break;
    case damageprofiles::DrawStyle::HiddenLine:
        viewer->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_HIDDEN_LINE);
        break;
    case damageprofiles::DrawStyle::Unchanged: break;
    }
    viewer->setTransparencyType(damageprofiles::kTransparencyType);
}

}  // namespace damagewindows
