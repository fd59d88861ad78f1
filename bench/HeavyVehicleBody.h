/*
 * Builds a scene graph in memory under one separator, filling the coordinate and index fields in
 * place, and then saves it to the caller's path with a write action. The order of the children
 * matters: in traversal a node affects the siblings after it, so the material and the coordinates
 * must precede the faces. One reference holds the root from its creation to the final unref, which
 * frees the whole graph and leaves only the file.
 */
#pragma once
// The heavy vehicle body of the vehicle benchmarks: a grid of 500,000 triangles and 40 light
// switches, written in the binary scene form.
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace benchbody {

// A body of a grid of 500,000 triangles and 40 light switches, written in the binary form.
inline void writeHeavyBody(const std::string& path)
{
    auto* root = new SoSeparator;
    root->ref();
    auto* body = new SoMaterial;
    body->setName("BODY");
    root->addChild(body);
    const int columns = 501, rows = 501;  // 500 x 500 cells, two triangles each
    auto* coordinates = new SoCoordinate3;
    coordinates->point.setNum(columns * rows);
    SbVec3f* points = coordinates->point.startEditing();
    // Row by row, x runs from -100 to 100 and y from -40 to 40; the face indices below rely on
    // this order.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            points[r * columns + c].setValue(-100.0f + 0.4f * c, -40.0f + 0.16f * r, 0.01f * ((r + c) % 7));
    coordinates->point.finishEditing();
    auto* faces = new SoIndexedFaceSet;
    faces->coordIndex.setNum(500 * 500 * 8);
    int32_t* index = faces->coordIndex.startEditing();
    int n = 0;
    for (int r = 0; r < rows - 1; ++r)
        for (int c = 0; c < columns - 1; ++c) {
            const int a = r * columns + c;
            // Cell 0 gives 0, 1, 501, -1 and 1, 502, 501, -1: two triangles sharing the edge 1 to
            // 501, each closed by -1.
            const int32_t quad[8] = {a, a + 1, a + columns, -1, a + 1, a + columns + 1, a + columns, -1};
            std::memcpy(index + n, quad, sizeof quad);
            n += 8;
        }
    faces->coordIndex.finishEditing();
    root->addChild(coordinates);
    root->addChild(faces);
    const char* types[] = {"HEADLIGHT", "TAILLIGHT", "BRAKELIGHT", "SIGNALLIGHT"};
    for (int i = 0; i < 40; ++i) {
        auto* sep = new SoSeparator;
        auto* place = new SoTranslation;
        place->translation.setValue(100, -30.0f + 1.5f * i, 10);
        auto* light = new SoSwitch;
        char name[64];
        // The lamp number keeps the 40 names distinct, since type and side repeat every four
        // lamps.
        std::snprintf(name, sizeof name, "QEL_LIGHT_%s_LAMP_%d_%s", types[i % 4], i, i % 2 ? "LEFT" : "RIGHT");
        light->setName(name);
        light->addChild(new SoMaterial);
        sep->addChild(place);
        sep->addChild(light);
        sep->addChild(new SoSphere);
        root->addChild(sep);
    }
    SoOutput out;
    out.openFile(path.c_str());
    out.setBinary(TRUE);
    SoWriteAction writer(&out);
    writer.apply(root);
    out.closeFile();
    root->unref();
}

}  // namespace benchbody
