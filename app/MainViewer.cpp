#include "app/MainViewer.h"

SoGLRenderAction::TransparencyType viewTransparencyType(int configured)
{
    switch (configured) {
    case SoGLRenderAction::ADD:
        return SoGLRenderAction::SORTED_OBJECT_ADD;
    case SoGLRenderAction::BLEND:
        return SoGLRenderAction::SORTED_OBJECT_BLEND;
    default:
        return static_cast<SoGLRenderAction::TransparencyType>(configured);
    }
}

MainViewer::MainViewer(QWidget* parent, const char* name)
    : EmbeddedViewer<SoQtExaminerViewer>(parent, name, TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER)
{
}
