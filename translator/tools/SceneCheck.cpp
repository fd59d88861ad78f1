// veldra_scene_check <scene.iv>: reads a scene file through the program's checked scene reader
// and prints what it holds ("children=3 segments=10 faces=4 points=0 curves=0 surfaces=0 texts=1") and
// its extents in drawing units, with and without its texts ("box=x0,y0,x1,y1
// textless=x0,y0,x1,y1", "box=none" when empty); exit 1 with the reader's message when it refuses
// the file. The outside-drawings script runs it on every scene drawconv writes.
#include "foundation/SceneValidation.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoNurbsSurface.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SoPathList& found(SoNode* root, SoType type, SoSearchAction& search)
{
    search.reset();
    search.setType(type);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    return search.getPaths();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: veldra_scene_check <scene.iv>\n");
        return 2;
    }
    ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    std::string problem;
    SoSeparator* root = readCheckedSceneFile(argv[1], &problem);
    if (!root) {
        std::printf("refused: %s\n", problem.c_str());
        return 1;
    }
    root->ref();
    long lines = 0, faces = 0, points = 0;
    SoSearchAction search;
    SoPathList& lineSets = found(root, SoLineSet::getClassTypeId(), search);
    for (int i = 0; i < lineSets.getLength(); ++i) {
        auto* set = static_cast<SoLineSet*>(lineSets[i]->getTail());
        for (int k = 0; k < set->numVertices.getNum(); ++k)
            lines += set->numVertices[k] > 1 ? set->numVertices[k] - 1 : 0;
    }
    SoPathList& faceSets = found(root, SoFaceSet::getClassTypeId(), search);
    for (int i = 0; i < faceSets.getLength(); ++i)
        faces += static_cast<SoFaceSet*>(faceSets[i]->getTail())->numVertices.getNum();
    const long pointSets = found(root, SoPointSet::getClassTypeId(), search).getLength();
    points = pointSets;
    const long curves = found(root, SoNurbsCurve::getClassTypeId(), search).getLength();
    const long surfaces = found(root, SoNurbsSurface::getClassTypeId(), search).getLength();
    const long textCount = found(root, SoText3::getClassTypeId(), search).getLength();
    std::printf("children=%d segments=%ld faces=%ld points=%ld curves=%ld surfaces=%ld texts=%ld", root->getNumChildren(), lines,
                faces, points, curves, surfaces, textCount);
    // drawconv scales each layer from drawing units to inches: its first scale node tells by how much.
    SoPathList& scales = found(root, SoScale::getClassTypeId(), search);
    const float unit = scales.getLength() > 0 ? static_cast<SoScale*>(scales[0]->getTail())->scaleFactor.getValue()[0] : 1.0f;
    auto printBox = [&](const char* name) {
        SoGetBoundingBoxAction box(SbViewportRegion(640, 480));
        box.apply(root);
        const SbBox3f b = box.getBoundingBox();
        if (b.isEmpty() || !(unit > 0.0f)) {
            std::printf(" %s=none", name);
            return;
        }
        std::printf(" %s=%.9g,%.9g,%.9g,%.9g", name, b.getMin()[0] / unit, b.getMin()[1] / unit, b.getMax()[0] / unit,
                    b.getMax()[1] / unit);
    };
    printBox("box");
    SoPathList& texts = found(root, SoText3::getClassTypeId(), search);
    SoPathList textPaths(texts);
    for (int i = 0; i < textPaths.getLength(); ++i) {
        SoPath* path = textPaths[i];
        auto* parent = static_cast<SoGroup*>(path->getNodeFromTail(1));
        parent->removeChild(path->getTail());
    }
    printBox("textless");
    std::printf("\n");
    root->unref();
    return 0;
}
