#pragma once
// The examiner viewer of the main view: the program's embedded viewer (it draws its whole area
// on its first showing and at any scale, foundation/viewer/EmbeddedViewer.h) with the main
// view's name and panels.
#include "foundation/viewer/EmbeddedViewer.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>

// The transparency type the main view draws with for the type of the settings: see-through
// surfaces are drawn after the opaque ones (a plain add or blend becomes its sorted form), so a
// half-transparent body shows the wheels, axles and icons inside it.
SoGLRenderAction::TransparencyType viewTransparencyType(int configured);

class MainViewer : public EmbeddedViewer<SoQtExaminerViewer> {
public:
    MainViewer(QWidget* parent, const char* name);
};
