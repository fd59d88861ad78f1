// The body mesh of a vehicle: the walk of its body into shapes, the weld and the stored mesh,
// the tessellation the event's mesh options ask for (once until the crushed meshes are
// cleared, refused for a limit that cannot end), the light switches that follow a shape, and the
// flip-book of crushed copies built from a method's deformed vertices.
#include "damage/tests/BodyMeshTestSupport.h"
#include "damage/tests/GeneratedBody.h"

#include "foundation/SceneValidation.h"
#include "kits/runtime/BodyMeshEngine.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace bodymeshtest;

namespace {

// Two triangles sharing an edge, a line set between the shapes, a translated triangle whose
// first corner lies on the first shape's corner (1, 0, 0) once translated.
SoSeparator* twoShapeBody()
{
    auto* body = new SoSeparator;
    body->addChild(triangles({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(1, 0, 0),
                              SbVec3f(1, 1, 0), SbVec3f(0, 1, 0)}));
    auto* lines = new SoSeparator;
    auto* lineCoords = new SoCoordinate3;
    lineCoords->point.set1Value(0, SbVec3f(0, 0, 0));
    lineCoords->point.set1Value(1, SbVec3f(5, 5, 5));
    lines->addChild(lineCoords);
    lines->addChild(new SoLineSet);
    body->addChild(lines);
    auto* moved = new SoSeparator;
    auto* translation = new SoTranslation;
    translation->translation.setValue(1, 0, 0);
    moved->addChild(translation);
    moved->addChild(triangles({SbVec3f(0, 0, 0), SbVec3f(0, 0, 2), SbVec3f(0, 1, 0)}, SbColor(0, 0, 1)));
    body->addChild(moved);
    return body;
}

std::vector<SbVec3f> pointsOf(const SoCoordinate3* c)
{
    return std::vector<SbVec3f>(c->point.getValues(0), c->point.getValues(0) + c->point.getNum());
}

SoSeparator* copyAt(VehicleKit* kit, int child)
{
    return static_cast<SoSeparator*>(kit->body()->getGeometrySwitch()->getChild(child));
}

// The coordinates of shape i of a crushed copy (the first coordinate node of its separator).
const SoCoordinate3* copyCoordinates(SoSeparator* copy, int shape)
{
    auto* separator = static_cast<SoSeparator*>(copy->getChild(shape + 1));
    for (int c = 0; c < separator->getNumChildren(); ++c)
        if (separator->getChild(c)->isOfType(SoCoordinate3::getClassTypeId()))
            return static_cast<SoCoordinate3*>(separator->getChild(c));
    return nullptr;
}

}  // namespace

// The shapes in walk order, each with its own lists; the line set keeps its shape number with
// empty lists; positions in the body's frame with the model matrix applied.
TEST(VehicleBodyMesh, WalkCollectsEveryShapeInOrder)
{
    ShippedLanguage language;
    MeshCase c;
    VehicleBodyMesh mesh;
    SoSeparator* body = twoShapeBody();
    body->ref();
    mesh.generateBodyMeshInfo(&c.vehicle(), body, false, c.event);
    ASSERT_EQ(mesh.getShapeCount(), 3);
    EXPECT_EQ(mesh.getCornerCount(), 9);
    EXPECT_EQ(mesh.getTriangleCount(), 3);
    EXPECT_EQ(pointsOf(mesh.coordinates(1)), std::vector<SbVec3f>{});
    EXPECT_EQ(mesh.material(1)->diffuseColor.getNum(), 0);
    EXPECT_EQ(mesh.faceSet(1)->numVertices.getNum(), 0);
    EXPECT_EQ(pointsOf(mesh.coordinates(2)), (std::vector<SbVec3f>{SbVec3f(1, 0, 0), SbVec3f(1, 0, 2), SbVec3f(1, 1, 0)}));
    EXPECT_EQ(mesh.faceSet(0)->numVertices.getNum(), 2);
    EXPECT_EQ(mesh.faceSet(0)->numVertices[1], 3);
    ASSERT_EQ(mesh.material(2)->diffuseColor.getNum(), 1);
    EXPECT_EQ(mesh.material(2)->diffuseColor[0], SbColor(0, 0, 1));
    EXPECT_EQ(mesh.material(0)->diffuseColor[0], SbColor(0.8f, 0.2f, 0.2f));
    // Normals of the walked faces, one per corner: the first shape faces +z, the third -x.
    ASSERT_EQ(mesh.normals(2)->vector.getNum(), 3);
    EXPECT_NEAR(std::fabs(mesh.normals(2)->vector[0][0]), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(mesh.normals(0)->vector[4][2]), 1.0f, 1e-6f);
    EXPECT_FALSE(mesh.isTessellated());
    EXPECT_TRUE(c.messages.shown().empty());
    body->unref();
}

// Equal positions of different shapes are one vertex; the mesh is stored about the event's
// centre of gravity (the body minus the geometry offset and the payload's shift).
TEST(VehicleBodyMesh, WeldsAcrossShapesAndStoresAboutTheCentreOfGravity)
{
    ShippedLanguage language;
    MeshCase c;
    c.vehicle().changeCG[0] = 10;
    c.vehicle().changeCG[2] = -2;
    VehicleBodyMesh mesh;
    SoSeparator* body = twoShapeBody();
    body->ref();
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    // (0,0,0) (1,0,0) (0,1,0) (1,1,0) (1,0,2) (1,1,0) is the fourth again.
    EXPECT_EQ(mesh.getUniqueVertexCount(), 5);
    EXPECT_EQ(mesh.faces(), (std::vector<int32_t>{0, 1, 2, 1, 3, 2, 1, 4, 3}));
    EXPECT_EQ(mesh.getUniqueVertexOfCorner(6), 1) << "the third shape's first corner is the first shape's second";
    EXPECT_EQ(mesh.getShapeOfCorner(6), 2);
    EXPECT_EQ(mesh.getVertexIndexOfCorner(7), 1);
    EXPECT_EQ(mesh.uniqueVertices()[4], SbVec3f(1 - 10, 0, 2 + 2));
    const VeGeometry& stored = c.vehicle().geometry;
    ASSERT_EQ(stored.NumVerts, 5);
    ASSERT_EQ(stored.NumFaces, 3);
    EXPECT_EQ(std::vector<int32_t>(stored.faces.begin(), stored.faces.end()), mesh.faces());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SbVec3f(stored.vertices[size_t(i)].position), mesh.uniqueVertices()[size_t(i)]);
        EXPECT_EQ(stored.vertices[size_t(i)].flag, 0) << "no culling region";
    }

    // The culling region flags the vertices at or beyond its radius, in the stored frame.
    CaAdvancedMeshOptions& advanced = c.data->records.advancedMesh;
    advanced.cull.on = 1;
    advanced.cull.centerX = -9;
    advanced.cull.centerY = 0;
    advanced.cull.radius = 1;
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    // Stored (x, y): (-10, 0) (-9, 0) (-10, 1) (-9, 1) (-9, 0): at the radius or beyond is 1.
    EXPECT_EQ(mesh.vertexFlags(), (std::vector<int32_t>{1, 0, 1, 1, 0}));
    EXPECT_EQ(c.vehicle().geometry.vertices[0].flag, 1);
    EXPECT_EQ(c.vehicle().geometry.vertices[1].flag, 0);
    advanced.cull.radius = 1.5f;
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    EXPECT_EQ(mesh.vertexFlags(), (std::vector<int32_t>{0, 0, 0, 0, 0}));

    // Without the vehicle in the event nothing changes and the lookup says so.
    VehicleNode stranger(false);
    stranger.setId(0x5645777);
    mesh.generateBodyMeshInfo(&stranger, body, true, c.event);
    EXPECT_EQ(mesh.getUniqueVertexCount(), 5);
    EXPECT_EQ(c.messages.shown().size(), 1u);
    body->unref();
}

// The mesh options: tessellated once at the maximum side length, with the progress window,
// until the crushed meshes are cleared; a later walk collects the body afresh.
TEST(VehicleBodyMesh, TessellatesOnceUntilTheCrushedMeshesAreCleared)
{
    ShippedLanguage language;
    MeshCase c;
    ProgressLog progress;
    const std::vector<bodymesh::ShapeMesh> generated = generatedbody::shapes(40, 20, 2);
    SoSeparator* body = generatedbody::scene(generated);
    body->ref();
    c.data->records.mesh.tessellate = 1;
    c.data->records.mesh.maxSideLength = 3.0f;
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    EXPECT_TRUE(mesh.isTessellated());
    EXPECT_GT(mesh.getTriangleCount(), 5 * 1600);
    EXPECT_GT(mesh.splitCount(), 2000);
    ASSERT_GE(progress.calls.size(), 3u);
    EXPECT_EQ(progress.calls.front(), "begin Tessellation Progress: Blue car " + std::to_string(mesh.estimatedSplits()));
    EXPECT_EQ(progress.calls.back(), "update " + std::to_string(mesh.estimatedSplits()));
    // Between them only when the running count lands on a multiple of 1000.
    for (size_t i = 1; i + 1 < progress.calls.size(); ++i)
        EXPECT_EQ(std::stoi(progress.calls[i].substr(7)) % 1000, 0) << progress.calls[i];
    EXPECT_EQ(c.vehicle().geometry.NumFaces, mesh.getTriangleCount());
    const int32_t tessellated = mesh.getTriangleCount();

    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    EXPECT_EQ(mesh.getTriangleCount(), 1600) << "walked again without splitting";
    mesh.clearCrushedMeshes(nullptr);
    EXPECT_FALSE(mesh.isTessellated());
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    EXPECT_EQ(mesh.getTriangleCount(), tessellated);
    // A mesh marked changed (the vehicle's geometry changed) is tessellated afresh.
    mesh.resetFlags();
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    EXPECT_EQ(mesh.getTriangleCount(), tessellated);
    body->unref();
}

// A maximum side length of 0 or less, global or of the super-tessellation region, would split
// without end: the mesh stays as walked and the error console says why.
TEST(VehicleBodyMesh, ASideLimitThatCannotEndLeavesTheBodyUntessellated)
{
    ShippedLanguage language;
    const struct {
        float global;
        bool super;
        float superSide;
    } cases[] = {{0.0f, false, 5}, {-2.0f, false, 5}, {std::numeric_limits<float>::quiet_NaN(), false, 5},
                 {6.0f, true, 0.0f}, {6.0f, true, -1.0f}};
    for (const auto& limits : cases) {
        SCOPED_TRACE(std::to_string(limits.global) + (limits.super ? " with the region" : ""));
        MeshCase c;
        ConsoleHost console;
        ProgressLog progress;
        SoSeparator* body = generatedbody::scene(generatedbody::shapes(8, 6, 1));
        body->ref();
        c.data->records.mesh.tessellate = 1;
        c.data->records.mesh.maxSideLength = limits.global;
        c.data->records.advancedMesh.superTess.on = limits.super ? 1 : 0;
        c.data->records.advancedMesh.superTess.fifth = limits.superSide;
        VehicleBodyMesh mesh;
        mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
        EXPECT_EQ(mesh.getTriangleCount(), 96);
        EXPECT_EQ(mesh.splitCount(), 0);
        EXPECT_TRUE(progress.calls.empty());
        ASSERT_EQ(console.console.size(), 1u);
        EXPECT_NE(console.console[0].find("Blue car"), std::string::npos) << console.console[0];
        EXPECT_NE(console.console[0].find("not tessellated"), std::string::npos) << console.console[0];
        EXPECT_EQ(c.vehicle().geometry.NumFaces, 96) << "the method receives the walked mesh";
        body->unref();
    }
}

// A maximum side length below a thousandth of the body's size (the generated body is some 210
// long across), or one whose estimated splits pass a million, would split the body into
// millions of triangles and gigabytes: refused, the mesh left as walked, and said why.
TEST(VehicleBodyMesh, ASideLimitTooSmallForTheBodyOrTooManySplitsLeavesTheBodyUntessellated)
{
    ShippedLanguage language;
    const struct {
        float global;
        bool super;
        float superSide;
        const char* says;
    } cases[] = {{0.2f, false, 5, "a thousandth of the body's size"},
                 {6.0f, true, 0.1f, "a thousandth of the body's size"},
                 {0.5f, false, 5, "more than 1000000"}};
    for (const auto& limits : cases) {
        SCOPED_TRACE(std::to_string(limits.global) + (limits.super ? " with the region" : ""));
        MeshCase c;
        ConsoleHost console;
        ProgressLog progress;
        SoSeparator* body = generatedbody::scene(generatedbody::shapes(8, 6, 1));
        body->ref();
        c.data->records.mesh.tessellate = 1;
        c.data->records.mesh.maxSideLength = limits.global;
        c.data->records.advancedMesh.superTess.on = limits.super ? 1 : 0;
        c.data->records.advancedMesh.superTess.fifth = limits.superSide;
        VehicleBodyMesh mesh;
        mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
        EXPECT_EQ(mesh.getTriangleCount(), 96);
        EXPECT_EQ(mesh.splitCount(), 0);
        EXPECT_TRUE(progress.calls.empty());
        ASSERT_EQ(console.console.size(), 1u);
        EXPECT_NE(console.console[0].find("Blue car"), std::string::npos) << console.console[0];
        EXPECT_NE(console.console[0].find(limits.says), std::string::npos) << console.console[0];
        EXPECT_EQ(c.vehicle().geometry.NumFaces, 96) << "the method receives the walked mesh";
        body->unref();
    }
    // A limit of a few hundredths of the body is tessellated as asked.
    MeshCase c;
    ConsoleHost console;
    SoSeparator* body = generatedbody::scene(generatedbody::shapes(8, 6, 1));
    body->ref();
    c.data->records.mesh.tessellate = 1;
    c.data->records.mesh.maxSideLength = 6.0f;
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    EXPECT_GT(mesh.getTriangleCount(), 96);
    EXPECT_TRUE(console.console.empty()) << console.console.front();
    body->unref();
}

// A group of light switches goes with the next shape that ends after it; a switch that is the
// last node of its separator goes with none. Crushed copies hold the switches themselves.
TEST(VehicleBodyMesh, LightSwitchesFollowTheNextShape)
{
    ShippedLanguage language;
    MeshCase c;
    auto* body = new SoSeparator;
    body->ref();
    auto* front = new SoSeparator;
    auto* head = new SoSwitch;
    head->setName("QEL_LIGHTID_HeadLeft");
    front->addChild(head);
    auto* plain = new SoSwitch;  // not a light: only its depth counts
    front->addChild(plain);
    front->addChild(triangles({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)}));
    body->addChild(front);
    auto* rear = new SoSeparator;
    rear->addChild(triangles({SbVec3f(0, 0, 1), SbVec3f(1, 0, 1), SbVec3f(0, 1, 1)}));
    auto* inner = new SoSeparator;
    auto* tail = new SoSwitch;
    tail->setName("QEL_LIGHTID_Tail");
    inner->addChild(tail);
    rear->addChild(inner);
    body->addChild(rear);
    body->addChild(triangles({SbVec3f(0, 0, 2), SbVec3f(1, 0, 2), SbVec3f(0, 1, 2)}));

    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    ASSERT_EQ(mesh.getShapeCount(), 3);
    ASSERT_TRUE(mesh.hasLightGroup(0));
    ASSERT_EQ(mesh.lightGroup(0)->getNumChildren(), 1);
    EXPECT_EQ(mesh.lightGroup(0)->getChild(0), head) << "the switch itself, shared";
    EXPECT_FALSE(mesh.hasLightGroup(1));
    EXPECT_FALSE(mesh.hasLightGroup(2)) << "the tail switch closed its separator first";

    VehicleKit* kit = c.kitShowing(body);
    CaVeOutputTrackNode step = crushStep(0.5f, {});
    mesh.addCrushedMesh(&step, kit, false);
    SoSeparator* copy = copyAt(kit, 2);
    auto* shape = static_cast<SoSeparator*>(copy->getChild(1));
    EXPECT_GE(shape->findChild(head), 0);
    body->unref();
}

// Three crushed steps on a kit showing the complex body are children 2, 3 and 4, named by their
// step times; the keys of the steps between point at the latest copy before them. A vertex
// shared by two shapes moves in both; a record that names no vertex, or whose flag is 0,
// changes nothing; a copy the kit already holds is not made again.
TEST(VehicleBodyMesh, FlipBookOfCrushedCopies)
{
    ShippedLanguage language;
    MeshCase c;
    SoSeparator* body = twoShapeBody();
    body->ref();
    VehicleKit* kit = c.kitShowing(body);
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(c.vehicle(), c.kits[0]->getBodyDrawSwitch(), *c.event);
    ASSERT_TRUE(mesh.isComplexBodyShown());
    ASSERT_EQ(mesh.getMeshIndex(), 1);
    ASSERT_EQ(mesh.getUniqueVertexCount(), 5);
    const Vector3 o = mesh.getOrigin();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<CaVeOutputTrackNode> steps = {
        crushStep(0.0f, {}),
        // Vertex 1 is corner 1 and corner 3 of shape 0 and corner 0 of shape 2.
        crushStep(0.1f, {record(1, 1, 0.5f, 0, 0), record(0, 3, 9, 9, 9), record(1, 5, 9, 9, 9),
                         record(1, -1, 9, 9, 9), record(1, nan, 9, 9, 9), record(1, 1e9f, 9, 9, 9),
                         record(1, 2, nan, 0, 0)}),
        crushStep(0.2f, {}),
        crushStep(0.3f, {record(1, 4, 1, 0, 1.5f)}),
        crushStep(0.4f, {record(1.0f, 0, -0.25f, 0, 0)}),
    };
    for (const CaVeOutputTrackNode& step : steps) {
        if (step.newCrush)
            mesh.addCrushedMesh(step, kit);
        mesh.addMeshTime(step.time, kit);
    }
    ASSERT_EQ(kit->getBodyGeometryCount(), 5);
    EXPECT_STREQ(copyAt(kit, 2)->getName().getString(), "time100_mesh2");
    EXPECT_STREQ(copyAt(kit, 3)->getName().getString(), "time300_mesh3");
    EXPECT_STREQ(copyAt(kit, 4)->getName().getString(), "time400_mesh4");
    BodyMeshEngine* engine = kit->body()->engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->childIndices, (std::vector<int32_t>{1, 2, 2, 3, 4}));
    EXPECT_EQ(engine->keyTimes, (std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f}));

    // The first copy: vertex 1 moved in both shapes that use it, nothing else.
    const SbVec3f moved(0.5f + o.x, o.y, o.z);
    const std::vector<SbVec3f> first0 = pointsOf(copyCoordinates(copyAt(kit, 2), 0));
    EXPECT_EQ(first0, (std::vector<SbVec3f>{SbVec3f(0, 0, 0), moved, SbVec3f(0, 1, 0), moved, SbVec3f(1, 1, 0),
                                            SbVec3f(0, 1, 0)}));
    EXPECT_EQ(pointsOf(copyCoordinates(copyAt(kit, 2), 2))[0], moved);
    // The later copies keep what the earlier steps moved.
    EXPECT_EQ(pointsOf(copyCoordinates(copyAt(kit, 4), 0))[1], moved);
    EXPECT_EQ(pointsOf(copyCoordinates(copyAt(kit, 4), 2))[1], SbVec3f(1 + o.x, o.y, 1.5f + o.z));
    EXPECT_EQ(pointsOf(copyCoordinates(copyAt(kit, 4), 0))[0], SbVec3f(-0.25f + o.x, o.y, o.z));
    EXPECT_EQ(pointsOf(copyCoordinates(copyAt(kit, 3), 0))[0], SbVec3f(0, 0, 0));

    // Every copy shares the mesh's own nodes but its coordinates; the normal binding leads.
    SoSeparator* last = copyAt(kit, 4);
    EXPECT_TRUE(last->getChild(0)->isOfType(SoNormalBinding::getClassTypeId()));
    ASSERT_EQ(last->getNumChildren(), 4);
    auto* shape = static_cast<SoSeparator*>(last->getChild(1));
    ASSERT_EQ(shape->getNumChildren(), 5);
    EXPECT_EQ(shape->getChild(0), mesh.shapeHints(0));
    EXPECT_NE(shape->getChild(1), mesh.coordinates(0));
    EXPECT_EQ(shape->getChild(2), mesh.normals(0));
    EXPECT_EQ(shape->getChild(3), mesh.material(0));
    EXPECT_EQ(shape->getChild(4), mesh.faceSet(0));

    // Played again from the first step (a rebuilt animation): the copies are there already.
    mesh.resetMeshKeyState();
    kit->clearAnimation();
    for (const CaVeOutputTrackNode& step : steps)
        if (step.newCrush)
            mesh.addCrushedMesh(step, kit);
    EXPECT_EQ(kit->getBodyGeometryCount(), 5);
    EXPECT_EQ(mesh.getMeshIndex(), 4);

    mesh.clearCrushedMeshes(kit);
    EXPECT_EQ(kit->getBodyGeometryCount(), 2);
    EXPECT_EQ(mesh.getMeshIndex(), 1);
    EXPECT_TRUE(engine->childIndices.empty());
    body->unref();
}

// The generic body shown: the first copy jumps to child 2; a time of 0.0015 s is 1 ms
// (truncated). An empty step with the intact coordinates is an exact copy of the undamaged body.
TEST(VehicleBodyMesh, GenericBodyNamesAndTheIntactCopy)
{
    ShippedLanguage language;
    MeshCase c;
    SoSeparator* body = twoShapeBody();
    body->ref();
    VehicleKit* kit = c.kitShowing(body, false);
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(c.vehicle(), kit->getBodyDrawSwitch(), *c.event);
    ASSERT_FALSE(mesh.isComplexBodyShown());
    ASSERT_EQ(mesh.getMeshIndex(), 0);
    CaVeOutputTrackNode crushed = crushStep(0.0015f, {record(1, 0, 7, 7, 7)});
    mesh.addCrushedMesh(crushed, kit);
    EXPECT_STREQ(copyAt(kit, 2)->getName().getString(), "time1_mesh2");
    EXPECT_EQ(mesh.getMeshIndex(), 2);

    CaVeOutputTrackNode empty = crushStep(0.25f, {});
    mesh.addCrushedMesh(&empty, kit, true);
    SoSeparator* intact = copyAt(kit, 3);
    EXPECT_STREQ(intact->getName().getString(), "time250_mesh3");
    for (int s = 0; s < 3; ++s) {
        const SoCoordinate3* copied = copyCoordinates(intact, s);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(pointsOf(copied), pointsOf(mesh.intactCoordinates(s))) << s;
        EXPECT_NE(copied, mesh.intactCoordinates(s));
    }
    EXPECT_EQ(pointsOf(copyCoordinates(intact, 0))[0], SbVec3f(0, 0, 0));
    EXPECT_NE(pointsOf(mesh.coordinates(0))[0], SbVec3f(0, 0, 0)) << "the live coordinates keep the crush";
    body->unref();
}

// A textured shape: its texture, texture transform and coordinates go into the copy after the
// material and the light switches, with the texture-coordinate binding, and the tessellation
// carries its texture coordinates along.
TEST(VehicleBodyMesh, TexturedShapesKeepTheirCoordinatesThroughTessellation)
{
    ShippedLanguage language;
    MeshCase c;
    auto* body = new SoSeparator;
    body->ref();
    auto* hints = new SoShapeHints;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    body->addChild(hints);
    auto* texture = new SoTexture2;
    const unsigned char pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    texture->image.setValue(SbVec2s(2, 2), 3, pixels);
    body->addChild(texture);
    auto* transform = new SoTexture2Transform;
    transform->scaleFactor.setValue(2, 2);
    body->addChild(transform);
    auto* texCoords = new SoTextureCoordinate2;
    texCoords->point.set1Value(0, SbVec2f(0, 0));
    texCoords->point.set1Value(1, SbVec2f(1, 0));
    texCoords->point.set1Value(2, SbVec2f(0, 1));
    body->addChild(texCoords);
    body->addChild(triangles({SbVec3f(0, 0, 0), SbVec3f(10, 0, 0), SbVec3f(0, 4, 0)}));
    c.data->records.mesh.tessellate = 1;
    c.data->records.mesh.maxSideLength = 8.0f;
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(&c.vehicle(), body, true, c.event);
    ASSERT_EQ(mesh.getShapeCount(), 1);
    EXPECT_EQ(mesh.getTriangleCount(), 3);
    EXPECT_EQ(mesh.texture(0), texture);
    EXPECT_EQ(mesh.textureTransform(0)->scaleFactor.getValue(), SbVec2f(2, 2));
    EXPECT_EQ(mesh.shapeHints(0)->vertexOrdering.getValue(), int(SoShapeHints::COUNTERCLOCKWISE));
    ASSERT_EQ(mesh.textureCoordinates(0)->point.getNum(), 9);
    // The first piece (V0, M, V2): M (5, 2) halfway between (1, 0) and (0, 1).
    EXPECT_EQ(mesh.textureCoordinates(0)->point[1], SbVec2f(0.5f, 0.5f));

    VehicleKit* kit = c.kitShowing(body);
    CaVeOutputTrackNode step = crushStep(1.0f, {record(1, 0, 0, 0, -1)});
    mesh.addCrushedMesh(&step, kit, false);
    auto* shape = static_cast<SoSeparator*>(copyAt(kit, 2)->getChild(1));
    ASSERT_EQ(shape->getNumChildren(), 9);
    EXPECT_EQ(shape->getChild(0), mesh.shapeHints(0));
    EXPECT_TRUE(shape->getChild(1)->isOfType(SoCoordinate3::getClassTypeId()));
    EXPECT_EQ(shape->getChild(2), mesh.normals(0));
    EXPECT_EQ(shape->getChild(3), mesh.material(0));
    EXPECT_TRUE(shape->getChild(4)->isOfType(SoTextureCoordinateBinding::getClassTypeId()));
    EXPECT_EQ(shape->getChild(5), mesh.textureCoordinates(0));
    EXPECT_EQ(shape->getChild(6), texture);
    EXPECT_EQ(shape->getChild(7), mesh.textureTransform(0));
    EXPECT_EQ(shape->getChild(8), mesh.faceSet(0));
    body->unref();
}

// The kit's body follows the scene time through its body-mesh engine: a crushed copy whose key
// arrives while the time already stands past it (a step that arrives, an animation rebuilt) is
// shown at once, not only at the next change of the time.
TEST(VehicleBodyMesh, ACopyKeyedAtTheShownTimeShowsAtOnce)
{
    ShippedLanguage language;
    MeshCase c;
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    if (!time)
        time = static_cast<SoSFFloat*>(SoDB::createGlobalField("time", SoSFFloat::getClassTypeId()));
    ASSERT_NE(time, nullptr);
    SoSeparator* body = twoShapeBody();
    body->ref();
    VehicleKit* kit = c.kitShowing(body);
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(c.vehicle(), kit->getBodyDrawSwitch(), *c.event);
    kit->connectBodyMeshToTime();
    SoSwitch* geometry = kit->body()->getGeometrySwitch();
    time->setValue(0.5f);
    EXPECT_EQ(geometry->whichChild.getValue(), 1) << "no key yet: the complex body";
    mesh.addMeshTime(0.0f, kit);
    EXPECT_EQ(geometry->whichChild.getValue(), 1);
    CaVeOutputTrackNode step = crushStep(0.2f, {record(1, 0, 3, 3, 3)});
    mesh.addCrushedMesh(step, kit);
    mesh.addMeshTime(0.2f, kit);
    EXPECT_EQ(geometry->whichChild.getValue(), 2) << "the copy of 0.2 s, nearest to 0.5 s";
    time->setValue(0.05f);
    EXPECT_EQ(geometry->whichChild.getValue(), 1) << "scrubbed back: intact";
    body->unref();
}

// Every body geometry the program ships, read as the vehicle kit reads it and its lights scanned:
// its body mesh tessellates to the event's side limit and welds the shapes' shared corners, each
// lamp follows its own shape with its light switch, and a crushed step gives a copy that still
// carries every lamp.
TEST(VehicleBodyMesh, EveryShippedBodyMeshesWithItsLampsAndCrushes)
{
    ShippedLanguage language;
    const std::string folder = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Images/Vehicles";
    int bodies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".q3d")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++bodies;
        MeshCase c;
        std::string problem;
        SoSeparator* body = readCheckedSceneFile(entry.path().string(), &problem);
        ASSERT_NE(body, nullptr) << problem;
        body->ref();
        VehicleKit* kit = c.kitShowing(body);
        kit->scanLights();
        auto lightSwitches = [](SoNode* root) {
            SoSearchAction search;
            search.setType(SoSwitch::getClassTypeId());
            search.setInterest(SoSearchAction::ALL);
            search.setSearchingAll(TRUE);
            search.apply(root);
            int count = 0;
            for (int i = 0; i < search.getPaths().getLength(); ++i)
                if (std::strncmp(search.getPaths()[i]->getTail()->getName().getString(), "QEL_LIGHTID_", 12) == 0)
                    ++count;
            return count;
        };
        const int lamps = lightSwitches(body);
        ASSERT_GE(lamps, 6);
        ASSERT_EQ(c.vehicle().lights.count(), lamps);

        c.data->records.mesh.tessellate = 1;
        const float limit = c.data->records.mesh.maxSideLength;
        VehicleBodyMesh mesh;
        mesh.generateBodyMeshInfo(c.vehicle(), kit->getBodyDrawSwitch(), *c.event);
        ASSERT_TRUE(mesh.isComplexBodyShown());
        EXPECT_TRUE(mesh.isTessellated());
        ASSERT_GT(mesh.getUniqueVertexCount(), 0);
        EXPECT_EQ(c.vehicle().geometry.NumFaces, mesh.getTriangleCount());
        // Closed shells: every corner shared by several triangles.
        EXPECT_LT(3 * mesh.getUniqueVertexCount(), mesh.getCornerCount());
        const std::vector<SbVec3f>& v = mesh.uniqueVertices();
        const std::vector<int32_t>& f = mesh.faces();
        float longest = 0;
        for (size_t t = 0; t + 2 < f.size(); t += 3)
            for (int k = 0; k < 3; ++k)
                longest = std::max(longest, (v[size_t(f[t + size_t(k)])] - v[size_t(f[t + size_t(k + 1) % 3])]).length());
        EXPECT_LE(longest, limit + 1e-3f);
        int lit = 0;
        for (int s = 0; s < mesh.getShapeCount(); ++s)
            lit += mesh.hasLightGroup(s) ? mesh.lightGroup(s)->getNumChildren() : 0;
        EXPECT_EQ(lit, lamps);

        CaVeOutputTrackNode step = crushStep(0.1f, {record(1, 0, 0, 0, 0)});
        mesh.addCrushedMesh(step, kit);
        ASSERT_EQ(kit->getBodyGeometryCount(), 3);
        EXPECT_EQ(lightSwitches(copyAt(kit, 2)), lamps);
        body->unref();
    }
    EXPECT_GE(bodies, 9);
}
