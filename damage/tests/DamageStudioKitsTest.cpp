// The damage-studio kits by hand-worked cases: layer transparency applied and undone, layers made
// on demand and replaced, the photo backdrop's size in front of the camera, the arrowhead and the
// dimension box.
#include "damage/kits/DamageStudioBoxKit.h"
#include "damage/kits/DamageStudioKits.h"
#include "damage/kits/DamageStudioPhotoKit.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "kits/display/ArrowheadKit.h"
#include "kits/display/CameraKit.h"
#include "kits/display/PipeKit.h"
#include "kits/scene/KitClasses.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <QColor>
#include <QImage>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Inventor can only create nodes of types that have been registered, so both sets of kit classes
// are registered once, before the first test of the suite makes a kit.
class DamageStudioKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerDamageStudioKits();
        initKitClasses();
    }
};

// The material is returned without a reference, so the first parent it is added to owns it. A test
// that reads it after that parent may be gone has to take its own reference first.
SoMaterial* materialWith(float transparency)
{
    auto* material = new SoMaterial;
    material->transparency = transparency;
    return material;
}

// A layer holding two materials (opaque and 0.2), each before a cube.
DamageStudioViewKit* layerOf(SoMaterial* a, SoMaterial* b)
{
    // The layer is returned with one reference, which the caller gives back with unref(). Both
    // arguments may be the same material, and it then hangs under two separators.
    auto* layer = new DamageStudioViewKit;
    layer->ref();
    for (SoMaterial* m : {a, b}) {
        auto* part = new SoSeparator;
        part->addChild(m);
        part->addChild(new SoCube);
        layer->child()->addChild(part);
    }
    return layer;
}

// The box includes the transforms inside the kit, so for the arrowhead it shows where the tip and
// the base really end up.
SbBox3f boundsOfKit(SoNode* node)
{
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(node);
    return action.getBoundingBox();
}

}  // namespace

// The remaining opacities multiply: a material of 0.2 in a layer of 0.5 becomes 1 - 0.8 * 0.5 =
// 0.6. Going on to 0.8 must give 1 - 0.8 * 0.2 = 0.84 from the material's own 0.2; starting from
// the dimmed 0.6 would give 0.92.
TEST_F(DamageStudioKits, LayerTransparencyIsComputedFromTheOwnValuesAndUndoneExactly)
{
    SoMaterial* opaque = materialWith(0);
    SoMaterial* glass = materialWith(0.2f);
    DamageStudioViewKit* layer = layerOf(opaque, glass);
    const struct {
        float layer, first, second;
        int dimmed;
    } steps[] = {{0.5f, 0.5f, 0.6f, 2}, {0.8f, 0.8f, 0.84f, 2}, {0.0f, 0.0f, 0.2f, 0}};
    for (const auto& s : steps) {
        layer->setTransparency(s.layer);
        EXPECT_NEAR(opaque->transparency[0], s.first, 1e-6f) << s.layer;
        EXPECT_NEAR(glass->transparency[0], s.second, 1e-6f) << s.layer;
        EXPECT_EQ(layer->dimCount(), s.dimmed) << s.layer;
    }
    layer->unref();
}

// The material is reached twice but must be dimmed once: 0.6, where a second pass would make it
// 0.8. A transparency field without values has nothing to compute from, so it is neither filled
// nor counted.
TEST_F(DamageStudioKits, ASharedMaterialChangesOnceAndAnEmptyFieldIsLeftAlone)
{
    SoMaterial* shared = materialWith(0.2f);
    auto* empty = new SoMaterial;
    empty->transparency.setNum(0);
    DamageStudioViewKit* layer = layerOf(shared, shared);
    layer->child()->addChild(empty);
    layer->setTransparency(0.5f);
    EXPECT_EQ(layer->dimCount(), 1);
    EXPECT_NEAR(shared->transparency[0], 0.6f, 1e-6f);
    EXPECT_EQ(empty->transparency.getNum(), 0);
    layer->setTransparency(0);
    EXPECT_NEAR(shared->transparency[0], 0.2f, 1e-6f);
    layer->unref();
}

// A transparency set while the layer is off does not reach the materials, and switching the layer
// on again does not apply it afterwards.
TEST_F(DamageStudioKits, ASwitchedOffLayerChangesNothing)
{
    SoMaterial* opaque = materialWith(0);
    SoMaterial* glass = materialWith(0.2f);
    DamageStudioViewKit* layer = layerOf(opaque, glass);
    layer->setOn(false);
    layer->setTransparency(0.5f);
    EXPECT_EQ(layer->dimCount(), 0);
    layer->setOn(true);
    EXPECT_FLOAT_EQ(opaque->transparency[0], 0);
    EXPECT_FLOAT_EQ(glass->transparency[0], 0.2f);
    layer->unref();
}

TEST_F(DamageStudioKits, ContentRemovedWhileDimmedIsRestoredWithoutTouchingFreedNodes)
{
    SoMaterial* opaque = materialWith(0);
    // Keeps the opaque material alive for the checks below. The glass one gets no such reference,
    // so once the content is removed only the layer's own hold can keep it valid for the undo.
    opaque->ref();
    DamageStudioViewKit* layer = layerOf(opaque, materialWith(0.2f));
    layer->setTransparency(0.5f);
    // The content goes; the layer still holds what it changed and gives it back.
    layer->child()->removeAllChildren();
    // The content is empty by now, so the undo has to work from what the layer remembers having
    // changed and not from a walk over its children. The next dimming does walk the content and
    // finds nothing to count.
    layer->setTransparency(0);
    EXPECT_FLOAT_EQ(opaque->transparency[0], 0);
    layer->setTransparency(0.5f);
    EXPECT_EQ(layer->dimCount(), 0);
    layer->unref();
    opaque->unref();
}

TEST_F(DamageStudioKits, LayersAreMadeOnDemandAndReplacingOneGivesItsMaterialsBack)
{
    auto* scene = new DamageStudioSceneKit;
    scene->ref();
    // Asking for an existing layer must not make one, while getLayer() does so at the first
    // request.
    EXPECT_EQ(scene->existingLayer(0), nullptr);
    // Any index beyond the five named layers is the dimensions layer.
    DamageStudioViewKit* dimensions = scene->getLayer(7);
    EXPECT_EQ(scene->getLayer(-1), dimensions);
    // FALSE tells getPart not to create the part, so this finds the very kit that getLayer made.
    EXPECT_EQ(scene->getPart("dsskDimensions", FALSE), dimensions);

    SoMaterial* body = materialWith(0);
    // The reference lets the test read the material after the vehicle that holds it has been
    // replaced.
    body->ref();
    auto* vehicle = new SoSeparator;
    vehicle->addChild(body);
    vehicle->addChild(new SoCube);
    scene->setSimulationVehicle(vehicle);
    scene->setLayerTransparency(0, 0.5f);
    EXPECT_FLOAT_EQ(body->transparency[0], 0.5f);
    // The layer is off and still dimmed when it is replaced, so the undo must not depend on the
    // layer being on.
    scene->setLayerOn(0, false);
    EXPECT_FALSE(scene->getLayer(0)->isOn());
    // A fresh layer: on, transparency 0, the old one's change undone.
    scene->setSimulationVehicle(nullptr);
    EXPECT_FLOAT_EQ(body->transparency[0], 0);
    EXPECT_TRUE(scene->getLayer(0)->isOn());
    EXPECT_EQ(scene->getLayer(0)->transparency(), 0);
    EXPECT_EQ(scene->getLayer(0)->child()->getNumChildren(), 0);

    scene->setLoadedModel(nullptr);
    EXPECT_TRUE(scene->getLayer(2)->isOn());
    // With no path and no camera there is no picture to show, and the layer is left without
    // children.
    scene->setPhotoBackdrop("", nullptr);
    EXPECT_EQ(scene->getLayer(3)->child()->getNumChildren(), 0);
    scene->unref();
    body->unref();
}

// The visible height at distance d is 2 d tan(angle / 2). For 45 degrees the expected 8284.3 means
// d = 10000, and the scale is that height over the picture's 480 rows, 17.2589. The width follows
// from the same scale: 640 * 17.2589 = 11045.7.
TEST_F(DamageStudioKits, ThePhotoFillsTheCameraViewAtItsDistance)
{
    TempDir temp;
    auto* camera = new CameraKit;
    camera->ref();
    auto* lens = dynamic_cast<SoPerspectiveCamera*>(camera->getPart("ckCamera", FALSE));
    ASSERT_NE(lens, nullptr);
    lens->heightAngle = float(M_PI / 4);
    const struct {
        int width, height;
    } sizes[] = {{640, 480}, {641, 481}};
    // The odd size 641 by 481 must give the same halves as 640 by 480, because halving drops the
    // remainder.
    for (const auto& size : sizes) {
        QImage picture(size.width, size.height, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        const std::string path = temp.path() + "/photo" + std::to_string(size.width) + ".png";
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
        auto* photo = new DamageStudioPhotoKit;
        photo->ref();
        photo->setPhoto(path, camera);
        EXPECT_EQ(photo->halfWidth(), 320);
        EXPECT_EQ(photo->halfHeight(), 240);
        EXPECT_NEAR(photo->scale(), 17.2589f, 1e-3f);
        EXPECT_NEAR(2 * photo->halfWidth() * photo->scale(), 11045.7f, 0.1f);
        EXPECT_NEAR(2 * photo->halfHeight() * photo->scale(), 8284.3f, 0.1f);
        // A wider lens: a larger rectangle at the next fitting (each render fits it).
        lens->heightAngle = float(M_PI / 2);
        photo->fitToCamera();
        EXPECT_NEAR(2 * photo->halfHeight() * photo->scale(), 20000.0f, 0.5f);
        // The camera is shared by both sizes, so the angle is put back before the next picture is
        // fitted and compared with the 45 degree values.
        lens->heightAngle = float(M_PI / 4);
        photo->unref();
    }
    camera->unref();
}

// Scale 0 marks a photo without a size. Fitting it to the camera afterwards must leave it at 0, so
// a failed load cannot turn into a rectangle later. The good picture in the last case makes the
// absent camera the only reason for it.
TEST_F(DamageStudioKits, APhotoThatCannotBeShownIsLeftUnsized)
{
    TempDir temp;
    auto* camera = new CameraKit;
    camera->ref();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const std::string good = temp.path() + "/good.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(good), "PNG"));
    const struct {
        std::string name;
        bool withCamera;
    } cases[] = {
        {temp.path() + "/missing.png", true},
        {temp.path(), true},        // a folder
        {"/dev/zero", true},        // no regular file: never opened
        {good, false},              // a picture but no camera
    };
    for (const auto& c : cases) {
        auto* photo = new DamageStudioPhotoKit;
        photo->ref();
        photo->setPhoto(c.name, c.withCamera ? camera : nullptr);
        EXPECT_EQ(photo->scale(), 0) << c.name;
        photo->fitToCamera();
        EXPECT_EQ(photo->scale(), 0) << c.name;
        photo->unref();
    }
    camera->unref();
}

TEST_F(DamageStudioKits, ArrowheadSitsOnItsTip)
{
    auto* head = new ArrowheadKit;
    head->ref();
    // New: base diameter 1, height 1, apex at the origin pointing along +x.
    SbBox3f box = boundsOfKit(head);
    EXPECT_TRUE(box.getMin().equals(SbVec3f(-1, -0.5f, -0.5f), 1e-4f));
    EXPECT_TRUE(box.getMax().equals(SbVec3f(0, 0.5f, 0.5f), 1e-4f));
    const struct {
        // Heights below 0.01 are raised to 0.01, so the arrowhead never becomes flat.
        float asked, kept;
    } heights[] = {{0, 0.01f}, {0.005f, 0.01f}, {0.02f, 0.02f}};
    for (const auto& h : heights) {
        head->setHeight(h.asked);
        EXPECT_FLOAT_EQ(head->height(), h.kept);
    }
    head->setHeight(2);
    // The direction is stored with unit length, so its 5 does not stretch the arrow. With height 2
    // the base lies at z 3 - 2 = 1, and the diameter is still 1, which gives x 0.5 to 1.5 and y
    // 1.5 to 2.5.
    head->setTipAndDirection(SbVec3f(1, 2, 3), SbVec3f(0, 0, 5));
    EXPECT_EQ(head->direction(), SbVec3f(0, 0, 1));
    box = boundsOfKit(head);
    EXPECT_TRUE(box.getMax().equals(SbVec3f(1.5f, 2.5f, 3), 1e-4f));
    EXPECT_TRUE(box.getMin().equals(SbVec3f(0.5f, 1.5f, 1), 1e-4f));
    head->unref();
}

// Edges are numbered 1 to 12, so 0 gives null. Edge 9 runs along x from the near corner; edge 6
// runs along y where x and z are largest, so for an extent of 2, 3, 4 it goes from (2, 0, 4) to
// (2, 3, 4).
TEST_F(DamageStudioKits, TheBoxEdgesFollowTheExtent)
{
    auto* box = new DamageStudioBoxKit;
    box->ref();
    EXPECT_EQ(box->edge(9)->start(), SbVec3f(0, 0, 0));
    EXPECT_EQ(box->edge(9)->end(), SbVec3f(1, 0, 0));
    EXPECT_FLOAT_EQ(box->edge(1)->diameter(), 1);
    box->setExtent(0, 0, 0, 2, 3, 4);
    EXPECT_EQ(box->edge(9)->start(), SbVec3f(0, 0, 0));
    EXPECT_EQ(box->edge(9)->end(), SbVec3f(2, 0, 0));
    EXPECT_EQ(box->edge(6)->start(), SbVec3f(2, 0, 4));
    EXPECT_EQ(box->edge(6)->end(), SbVec3f(2, 3, 4));
    box->setPipeDiameter(0.2f);
    for (int i = 1; i <= 12; ++i)
        EXPECT_FLOAT_EQ(box->edge(i)->diameter(), 0.2f) << i;
    // A new pipe diameter changes the thickness only; the edge still ends where the extent put it.
    EXPECT_EQ(box->edge(6)->end(), SbVec3f(2, 3, 4));
    EXPECT_EQ(box->edge(0), nullptr);
    box->unref();
    // The clipping kit only through the registry.
    SoType clipping = SoType::fromName("DamageStudioClippingKit");
    // A name that is not registered gives a type that cannot create instances, so this has to hold
    // before createInstance is called.
    ASSERT_TRUE(clipping.canCreateInstance());
    // createInstance returns an untyped pointer and the cast checks nothing; the isOfType test
    // below confirms the class.
    auto* kit = static_cast<SoNode*>(clipping.createInstance());
    kit->ref();
    EXPECT_TRUE(kit->isOfType(DamageStudioClippingKit::getClassTypeId()));
    kit->unref();
}
