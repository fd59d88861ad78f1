// Coverage-guided fuzzing of the checked scene readers (libFuzzer, built with clang; see
// fuzz/CMakeLists.txt). Each input is read as a whole scene file and as a case file's scene
// block; whatever the checks let through is traversed the way drawing, picking and the surface
// patches of an event traverse it. Reproducers it finds become cases of the fuzz suite
// (fuzz/tests/data/binary-scenes).
//
// With VELDRA_WRITE_SEEDS=<folder> set it writes its seed scenes there and ends.
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void quiet(const SoError*, void*) {}

volatile float g_sink = 0;

void triangle(void*, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
              const SoPrimitiveVertex* c)
{
    g_sink = g_sink + a->getPoint()[0] + b->getNormal()[1] + c->getTextureCoords()[0] + float(a->getMaterialIndex());
}

void line(void*, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b)
{
    g_sink = g_sink + a->getPoint()[0] + b->getPoint()[1];
}

void point(void*, SoCallbackAction*, const SoPrimitiveVertex* a)
{
    g_sink = g_sink + a->getPoint()[2];
}

// What drawing, picking and the surface patches ask of a scene: every primitive and the bounds.
void traverse(SoNode* root)
{
    SoBaseKit::setSearchingChildren(TRUE);
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(), triangle, nullptr);
    action.addLineSegmentCallback(SoShape::getClassTypeId(), line, nullptr);
    action.addPointCallback(SoShape::getClassTypeId(), point, nullptr);
    action.apply(root);
    SoGetBoundingBoxAction box(SbViewportRegion(640, 480));
    box.apply(root);
}

void* grow(void* buffer, size_t size)
{
    return std::realloc(buffer, size);
}

std::string binaryOf(SoNode* node)
{
    SoOutput out;
    out.setBinary(TRUE);
    out.setBuffer(std::malloc(1024), 1024, grow);
    SoWriteAction writer(&out);
    writer.apply(node);
    void* data = nullptr;
    size_t size = 0;
    out.getBuffer(data, size);
    std::string bytes(static_cast<const char*>(data), size);
    out.resetBuffer();
    std::free(data);
    return bytes;
}

PickableShapeKit* road(float x)
{
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(PickableShapeKit::EdTypeRoad);
    kit->poName = "Asphalt";
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
    const float p[4][3] = {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}};
    coords->point.setValues(0, 4, p);
    auto* faces = new SoIndexedFaceSet;
    const int32_t index[] = {0, 1, 2, -1, 0, 2, 3, -1};
    faces->coordIndex.setValues(0, 8, index);
    object->setPart("shape", faces);
    return kit;
}

const char* const kSeedScenes[] = {
    "Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 2 2 0 ] } "
    "Material { diffuseColor [ 1 0 0, 0 1 0 ] } MaterialBinding { value PER_FACE } "
    "IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ] } FaceSet { numVertices [ 3, 4 ] } "
    "TriangleStripSet { numVertices [ 4 ] } }",
    "Separator { Info { string \"QEL VERSION 1.0 FILE\" } Texture2 { image 2 1 3 0xff0000 0x00ff00 } "
    "TextureCoordinate2 { point [ 0 0, 1 0, 1 1 ] } Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] } "
    "IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] textureCoordIndex [ 0, 1, 2, -1 ] } }",
    "DEF R Separator { Switch { whichChild 0 = GlobalField { type \"SFInt32\" showAll 0 } . showAll "
    "DEF C Cube { } } USE C FontStyle { style ( BOLD | ITALIC ) } Text2 { string [ \"a\", \"b\" ] } "
    "ShapeKit { shape Sphere { } } VRMLTransform { children [ VRMLShape { geometry VRMLBox { } } ] } }",
};

// Seeds kept as text: their names of files must reach the reader as written (a device, the root
// folder), which a read and write-back here would not keep.
const char* const kSeedTexts[] = {
    "#Inventor V2.1 ascii\nSeparator { Texture2 { filename \"/dev/zero\" } Image { filename \"/\" } "
    "Texture3 { filenames [ \"/dev/zero\" ] } File { name \"/dev/zero\" } Cube { } }",
    "#VRML V2.0 utf8\nShape { appearance Appearance { texture ImageTexture { url \"/dev/zero\" } } "
    "geometry Box { } }",
};

void writeSeeds(const std::string& folder)
{
    int n = 0;
    auto save = [&](const std::string& bytes) {
        const std::string path = folder + "/seed-" + std::to_string(n++);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    };
    for (const char* text : kSeedTexts)
        save(text);
    for (const char* text : kSeedScenes) {
        const std::string scene = std::string("#Inventor V2.1 ascii\n") + text;
        SoInput in;
        in.setBuffer(scene.data(), scene.size());
        if (SoSeparator* root = SoDB::readAll(&in)) {
            root->ref();
            save(binaryOf(root));
            root->unref();
        }
    }
    auto* environment = new SoSeparator;
    environment->ref();
    for (int i = 0; i < 3; ++i)
        environment->addChild(road(20.0f * i));
    save(binaryOf(environment));
    environment->unref();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    initKitClasses();
    SoReadError::setHandlerCallback(quiet, nullptr);
    SoDebugError::setHandlerCallback(quiet, nullptr);
    if (const char* folder = std::getenv("VELDRA_WRITE_SEEDS")) {
        writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SceneFault fault;
    if (SoSeparator* root = readCheckedScene(data, size, fault)) {
        root->ref();
        traverse(root);
        root->unref();
    }
    SoNode* node = nullptr;
    size_t used = 0;
    if (readCheckedNode(data, size, node, &used, fault)) {
        traverse(node);
        node->unref();
    }
    return 0;
}
