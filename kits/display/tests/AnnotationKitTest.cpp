// The key-results box: its layout arithmetic in fixed and scaled mode, colours chosen by the
// language, lines from the list owners, placement, clamping, the stored normalised position
// through hide and show and a resized view, and render passes that settle.
#include "kits/display/AnnotationKit.h"
#include "kits/display/CameraKit.h"
#include "kits/display/CubeletKit.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include "foundation/tests/TestLanguageTable.h"
#include "kits/display/tests/FakeAnnotationLines.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDepthBuffer.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

class Viewer : public AnnotationViewer {
public:
    SbVec2s size{640, 480};
    SbVec2s drawingAreaSize() const override { return size; }
};

class AnnotationKitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override
    {
        host.keyResults = true;
        camera = new CameraKit;
        camera->ref();
        kit = new AnnotationKit;
        kit->ref();
    }
    void TearDown() override
    {
        kit->unref();
        camera->unref();
        static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(-1);
    }

    // A caption of exactly n characters.
    static std::string captionOf(int n) { return std::string(size_t(n), 'c'); }
    void render(short width, short height) { kit->renderPass(SbViewportRegion(width, height), SbMatrix::identity()); }
    SoTranslate2Dragger* dragger() { return static_cast<SoTranslate2Dragger*>(kit->getPart("akDragger", FALSE)); }
    SbVec3f translation() { return dragger()->translation.getValue(); }
    SoCube* cubeOf(const char* part)
    {
        return static_cast<SoCube*>(static_cast<CubeletKit*>(kit->getPart(part, FALSE))->getPart("ckCube", FALSE));
    }
    SbVec3f placeOf(const char* part)
    {
        return static_cast<SoTransform*>(static_cast<CubeletKit*>(kit->getPart(part, FALSE))->getPart("ckTransform", FALSE))
            ->translation.getValue();
    }
    // akScene's children after its 11 parts: pick style, text material, font, caption column,
    // value column.
    SoGroup* scene() { return sceneOf(kit); }
    // akTopSwitch > akMainSep > (depth buffer, transform, scale, akScene): parts that hold
    // others are reached as children.
    static SoGroup* sceneOf(AnnotationKit* box)
    {
        auto* top = static_cast<SoSwitch*>((*box->getChildren())[1]);
        return static_cast<SoGroup*>(static_cast<SoSeparator*>(top->getChild(0))->getChild(3));
    }
    SoText2* textOf(int column) { return static_cast<SoText2*>(static_cast<SoSeparator*>(scene()->getChild(14 + column))->getChild(1)); }
    SbVec3f textPlace(int column)
    {
        return static_cast<SoTransform*>(static_cast<SoSeparator*>(scene()->getChild(14 + column))->getChild(0))->translation.getValue();
    }
    SoFont* font() { return static_cast<SoFont*>(scene()->getChild(13)); }
    // akFigureTransformCB, then akTopSwitch (it holds parts, so it is reached as a child).
    int topSwitch() { return static_cast<SoSwitch*>((*kit->getChildren())[1])->whichChild.getValue(); }

    FakeKitHost host;
    CameraKit* camera = nullptr;
    AnnotationKit* kit = nullptr;
};

void expectNear(const SbVec3f& a, const SbVec3f& b, float tolerance, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " coordinate " << i;
}

}  // namespace

TEST_F(AnnotationKitTest, NewBoxIsUnboundHiddenWithPlaceholders)
{
    EXPECT_EQ(topSwitch(), -1);
    EXPECT_FALSE(kit->isShown());
    EXPECT_STREQ(textOf(0)->string[0].getString(), "time2d");
    EXPECT_STREQ(textOf(1)->string[0].getString(), "0.00");
    EXPECT_EQ(textOf(0)->justification.getValue(), SoText2::RIGHT);
    EXPECT_FLOAT_EQ(textOf(0)->spacing.getValue(), 1.5f);
    EXPECT_EQ(std::string(font()->name.getValue().getString()), AnnotationKit::kFontName);
    EXPECT_FLOAT_EQ(font()->size.getValue(), 12);
    SbVec2f range = static_cast<SoDepthBuffer*>(kit->getPart("akDepthBufferSetting", FALSE))->range.getValue();
    EXPECT_EQ(range, SbVec2f(0, 0.001f));
    // The dragger's handle is the panel itself; no axis feedback.
    auto* handle = static_cast<SoSeparator*>(dragger()->getPart("translator", FALSE));
    ASSERT_EQ(handle->getNumChildren(), 2);
    EXPECT_EQ(handle->getChild(0), kit->getPart("akBackMat", FALSE));
    EXPECT_EQ(handle->getChild(1), kit->getPart("akBack", FALSE));
    auto* active = static_cast<SoSeparator*>(dragger()->getPart("translatorActive", FALSE));
    ASSERT_EQ(active->getNumChildren(), 2);
    EXPECT_EQ(active->getChild(1), kit->getPart("akBack", FALSE));
    EXPECT_EQ(static_cast<SoSeparator*>(dragger()->getPart("xAxisFeedback", FALSE))->getNumChildren(), 0);
    // Unbound: no viewer, so the default position is the middle at the reference depth.
    expectNear(kit->defaultPosition(), SbVec3f(0, 0, -500), 0, "default");
    EXPECT_EQ(kit->viewportSizePixels(), SbVec2s(100, 100));
    // Without a camera kit the render pass does nothing.
    render(640, 480);
    EXPECT_EQ(cubeOf("akBack")->width.getValue(), 2.0f);
}

TEST_F(AnnotationKitTest, PanelColourFollowsTheLanguage)
{
    // Text of "PlaybackVarListBgdColor", emissive grey, transparency.
    const struct {
        const char* text;
        float grey;
        float transparency;
    } cases[] = {{"white", 0.99f, 0.1f}, {"WHITE", 0.99f, 0.1f}, {"Gray", 0.7f, 0.1f},
                 {"grey", 0.6f, 0.8f},   {"", 0.6f, 0.8f},       {nullptr, 0.6f, 0.8f}};
    for (const auto& c : cases) {
        // Without the label the table answers its error text.
        TestLanguageTable language(std::string("Label\t") + (c.text ? "PlaybackVarListBgdColor" : "OtherLabel") +
                                   "\n\t\"" + (c.text ? c.text : "white") + "\"\n");
        auto* box = new AnnotationKit;
        box->ref();
        auto* back = static_cast<SoMaterial*>(box->getPart("akBackMat", FALSE));
        EXPECT_EQ(back->emissiveColor[0], SbColor(c.grey, c.grey, c.grey)) << (c.text ? c.text : "(none)");
        EXPECT_EQ(back->transparency[0], c.transparency) << (c.text ? c.text : "(none)");
        EXPECT_EQ(back->diffuseColor[0], SbColor(0, 0, 0));
        auto* trim = static_cast<SoMaterial*>(box->getPart("akTrimMat", FALSE));
        EXPECT_EQ(trim->emissiveColor[0], SbColor(0.2f, 0.2f, 0.2f));
        EXPECT_EQ(trim->transparency[0], 0.1f);
        box->unref();
    }
}

TEST_F(AnnotationKitTest, BoxSizesInFixedAndScaledMode)
{
    Viewer viewer;
    FakeAnnotationLines lines;
    lines.captions = {"Time (sec)", captionOf(20), "Speed (mph)"};
    kit->setVariableSource(&viewer, camera, 7, nullptr, &lines, 3);

    // Fixed size: 5.3 x 20 + 125 wide, 17 x 3 + 15 high.
    render(640, 480);
    EXPECT_FLOAT_EQ(cubeOf("akBack")->width.getValue(), 231);
    EXPECT_FLOAT_EQ(cubeOf("akBack")->height.getValue(), 66);
    EXPECT_FLOAT_EQ(cubeOf("akBack")->depth.getValue(), 4);
    EXPECT_FLOAT_EQ(font()->size.getValue(), 12);
    // The divider 95 pixels inside the right edge; text 20 below the top, 10 left of its line.
    EXPECT_NEAR(placeOf("akDivider")[0], 231 / 2.0f - 95, 1e-4);
    EXPECT_NEAR(placeOf("akRight")[0] - placeOf("akDivider")[0], 95, 1e-4);
    expectNear(textPlace(0), SbVec3f(231 / 2.0f - 95 - 10, 33 - 20, 5), 1e-4f, "captions");
    expectNear(textPlace(1), SbVec3f(231 / 2.0f - 10, 33 - 20, 5), 1e-4f, "values");
    expectNear(placeOf("akTop"), SbVec3f(0, 33, -2.5f), 1e-4f, "top");
    EXPECT_FLOAT_EQ(cubeOf("akTop")->height.getValue(), 4);
    EXPECT_FLOAT_EQ(cubeOf("akBottom")->height.getValue(), 2);
    expectNear(placeOf("akLeft"), SbVec3f(-115.5f, 0, -2.5f), 1e-4f, "left");
    EXPECT_FLOAT_EQ(cubeOf("akLeft")->height.getValue(), 66);

    // Scaled with the view: a 960-pixel-high view doubles everything.
    kit->setFixedSize(false);
    render(1280, 960);
    EXPECT_FLOAT_EQ(font()->size.getValue(), 24);
    EXPECT_FLOAT_EQ(cubeOf("akBack")->width.getValue(), 462);
    EXPECT_FLOAT_EQ(cubeOf("akBack")->height.getValue(), 132);
    EXPECT_NEAR(placeOf("akRight")[0] - placeOf("akDivider")[0], 190, 1e-3);
    expectNear(textPlace(1), SbVec3f(231 - 20, 66 - 40, 5), 1e-3f, "scaled values");

    // One box unit is one pixel: the scale is the view's height at the reference depth over the
    // viewport's height (the camera's height angle is pi/4 by default).
    const float s = 2 * std::tan(0.785398163f / 2) * 500 / 960;
    auto* scale = static_cast<SoTransform*>(kit->getPart("akScale", FALSE));
    expectNear(scale->scaleFactor.getValue(), SbVec3f(s, s, 1), 1e-5f, "scale");
    auto* size = static_cast<SoTransform*>(kit->getPart("akSceneSize", FALSE));
    expectNear(size->scaleFactor.getValue(), SbVec3f(0.1f, 0.1f, 0.1f), 1e-6f, "scene size");
}

TEST_F(AnnotationKitTest, ViewSizeAtDepthFollowsTheLensAndAHighView)
{
    Viewer viewer;
    kit->setVariableSource(&viewer, camera, 0, nullptr, nullptr, -1);
    static_cast<SoPerspectiveCamera*>(camera->getPart("ckCamera", FALSE))->heightAngle = 1.5707964f;
    viewer.size = SbVec2s(800, 400);
    EXPECT_NEAR(kit->viewSizeAtDepth()[1], 1000, 1e-2);
    EXPECT_NEAR(kit->viewSizeAtDepth()[0], 2000, 1e-2);
    // Higher than wide: the height grows with the ratio.
    viewer.size = SbVec2s(400, 800);
    EXPECT_NEAR(kit->viewSizeAtDepth()[1], 2000, 1e-2);
    EXPECT_NEAR(kit->viewSizeAtDepth()[0], 1000, 1e-2);
}

TEST_F(AnnotationKitTest, LinesComeFromTheirOwners)
{
    Viewer viewer;
    FakeAnnotationLines playback, studio;
    playback.captions = {"Time (sec)", "Car, Speed (mph)"};
    playback.values = {"1.25", "30.0"};
    studio.captions = {"Crush (in)"};
    studio.count = 3;  // lines 1 and 2 the studio cannot resolve
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(2.5f);

    kit->setVariableSource(&viewer, camera, 0, &playback, nullptr, -1);
    EXPECT_EQ(std::string(font()->name.getValue().getString()), AnnotationKit::kBoldFontName);
    ASSERT_EQ(textOf(0)->string.getNum(), 2);
    EXPECT_STREQ(textOf(0)->string[1].getString(), "Car, Speed (mph)");
    EXPECT_STREQ(textOf(1)->string[0].getString(), "1.25");
    ASSERT_FALSE(playback.asked.empty());
    EXPECT_EQ(playback.asked.back().second, 2.5f);

    // Both bound: the count from the playback list, the texts from the studio.
    AnnotationKit* both = new AnnotationKit;
    both->ref();
    both->setVariableSource(&viewer, camera, 0, &playback, &studio, 42);
    auto* texts = static_cast<SoText2*>(static_cast<SoSeparator*>(
        sceneOf(both)->getChild(14))->getChild(1));
    ASSERT_EQ(texts->string.getNum(), 2);
    EXPECT_STREQ(texts->string[0].getString(), "Crush (in)");
    EXPECT_STREQ(texts->string[1].getString(), "(caption)");
    EXPECT_EQ(studio.asked.back().first, 42);
    both->unref();

    // The studio alone: its count, placeholders where it writes nothing.
    kit->setVariableSource(&viewer, camera, 0, nullptr, &studio, 42);
    ASSERT_EQ(textOf(0)->string.getNum(), 3);
    EXPECT_STREQ(textOf(0)->string[2].getString(), "(caption)");
    EXPECT_STREQ(textOf(1)->string[2].getString(), "(value)");
    EXPECT_STREQ(textOf(1)->string[0].getString(), "1.00");

    // No owner: no lines, a box 15 high.
    kit->setVariableSource(&viewer, camera, 0, nullptr, nullptr, -1);
    EXPECT_EQ(textOf(0)->string.getNum(), 1);
    EXPECT_STREQ(textOf(0)->string[0].getString(), "");
    EXPECT_EQ(kit->boxSize(), SbVec2f(125, 15));
}

TEST_F(AnnotationKitTest, UnstoredPositionPutsTheBoxInTheLowerLeftCorner)
{
    Viewer viewer;
    FakeAnnotationLines lines;
    lines.captions = {captionOf(20), "b", "c"};
    kit->setVariableSource(&viewer, camera, 0, nullptr, &lines, 0);
    render(640, 480);
    // hx = 320 - 115.5, hy = 240 - 33: the corner, stored normalised as (-1, -1).
    expectNear(translation(), SbVec3f(-204.5f, -207, -500), 1e-3f, "corner");
    EXPECT_TRUE(lines.valid);
    expectNear(lines.position, SbVec3f(-1, -1, -500), 1e-5f, "stored");
}

TEST_F(AnnotationKitTest, DragPastTheEdgeClampsAndHideShowRestores)
{
    Viewer viewer;
    FakeAnnotationLines lines;
    lines.captions = {captionOf(20), "b", "c"};
    lines.valid = true;
    lines.position = SbVec3f(0.5f, 0.25f, -500);
    // The box behind the rig, as in a view: the rig's set-up transform reaches it.
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(camera);
    root->addChild(kit);
    kit->setVariableSource(&viewer, camera, 0, nullptr, &lines, 0);
    EXPECT_TRUE(kit->isShown());
    EXPECT_EQ(topSwitch(), 0);
    const SbViewportRegion viewport(640, 480);
    auto pass = [&] { kit->renderPass(viewport, camera->getSetupMatrix()); };
    pass();
    const SbVec3f stored(0.5f * 204.5f, 0.25f * 207, -500);
    expectNear(translation(), stored, 1e-3f, "stored place");

    // A mouse drag from the middle of the box to far beyond the right edge. The box is drawn
    // one pixel per unit about the view's centre.
    SoHandleEventAction action(viewport);
    auto mouse = [&](float x, float y, int state) {
        const SbVec2s pixel(static_cast<short>(320 + x), static_cast<short>(240 + y));
        if (state < 0) {
            SoLocation2Event event;
            event.setPosition(pixel);
            action.setEvent(&event);
            action.apply(root);
        } else {
            SoMouseButtonEvent event;
            event.setButton(SoMouseButtonEvent::BUTTON1);
            event.setState(state ? SoButtonEvent::DOWN : SoButtonEvent::UP);
            event.setPosition(pixel);
            action.setEvent(&event);
            action.apply(root);
        }
        return action.isHandled();
    };
    EXPECT_TRUE(mouse(stored[0], stored[1], 1)) << "the panel is the handle";
    EXPECT_TRUE(kit->isDragging());
    mouse(stored[0] + 50, stored[1], -1);
    mouse(stored[0] + 400, stored[1] + 20, -1);
    pass();
    EXPECT_NEAR(translation()[0], 204.5f, 1e-3) << "stopped at the edge";
    EXPECT_NEAR(translation()[1], stored[1] + 20, 0.5f);
    mouse(stored[0] + 400, stored[1] + 20, 0);
    EXPECT_FALSE(kit->isDragging());
    pass();
    EXPECT_NEAR(lines.position[0], 1.0f, 1e-5) << "the owner holds where the user left it";
    EXPECT_NEAR(translation()[0], 204.5f, 1e-3) << "and the next pass keeps it";

    // Hidden and shown again: the same place; in a wider view the free space scales it.
    host.keyResults = false;
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(1.0f);
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    EXPECT_FALSE(kit->isShown());
    EXPECT_EQ(topSwitch(), -1);
    viewer.size = SbVec2s(1000, 480);
    host.keyResults = true;
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(2.0f);
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    EXPECT_TRUE(kit->isShown());
    EXPECT_NEAR(translation()[0], 500 - 115.5f, 1e-3);
    kit->renderPass(SbViewportRegion(1000, 480), camera->getSetupMatrix());
    EXPECT_NEAR(translation()[0], 500 - 115.5f, 1e-3);
    root->unref();
}

TEST_F(AnnotationKitTest, BoxFillingTheViewStoresTheMiddle)
{
    Viewer viewer;
    FakeAnnotationLines lines;
    lines.captions = {captionOf(40)};  // 337 wide
    lines.valid = true;
    lines.position = SbVec3f(0.7f, -0.7f, -500);
    viewer.size = SbVec2s(337, 200);
    kit->setVariableSource(&viewer, camera, 0, nullptr, &lines, 0);
    kit->renderPass(SbViewportRegion(337, 200), SbMatrix::identity());
    EXPECT_EQ(lines.position[0], 0.0f);
    EXPECT_TRUE(std::isfinite(lines.position[1]));
    viewer.size = SbVec2s(200, 200);
    EXPECT_EQ(kit->toNormalized(SbVec3f(30, 0, -500))[0], 0.0f);
}

TEST_F(AnnotationKitTest, SettledRenderPassesWriteNothing)
{
    Viewer viewer;
    FakeAnnotationLines lines;
    lines.captions = {captionOf(12), "b"};
    kit->setVariableSource(&viewer, camera, 0, nullptr, &lines, 0);
    kit->setFixedSize(false);
    kit->renderPass(SbViewportRegion(800, 600), camera->getSetupMatrix());
    int writes = 0;
    SoNodeSensor sensor([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &writes);
    sensor.setPriority(0);
    sensor.attach(kit);
    const int stores = lines.stores;
    for (int i = 0; i < 3; ++i)
        kit->renderPass(SbViewportRegion(800, 600), camera->getSetupMatrix());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(lines.stores, stores);
    kit->renderPass(SbViewportRegion(900, 600), camera->getSetupMatrix());
    EXPECT_GT(writes, 0) << "a resized view does change the box";
}

TEST_F(AnnotationKitTest, CopiedAndReadBoxesKeepWorking)
{
    Viewer viewer;
    FakeAnnotationLines lines;
    lines.captions = {"Time (sec)"};
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(kit);
    auto* copyRoot = static_cast<SoSeparator*>(root->copy());
    copyRoot->ref();
    auto* copied = static_cast<AnnotationKit*>(copyRoot->getChild(0));
    copied->setVariableSource(&viewer, camera, 0, nullptr, &lines, 0);
    copied->renderPass(SbViewportRegion(640, 480), SbMatrix::identity());
    SoGroup* copiedScene = sceneOf(copied);
    auto* copiedText = static_cast<SoText2*>(static_cast<SoSeparator*>(copiedScene->getChild(14))->getChild(1));
    EXPECT_STREQ(copiedText->string[0].getString(), "Time (sec)");
    EXPECT_STREQ(textOf(0)->string[0].getString(), "time2d") << "the original is untouched";

    // Written and read back: the same nodes, tied up again.
    SoOutput out;
    out.setBuffer(nullptr, 0, [](void* p, size_t size) { return realloc(p, size); });
    SoWriteAction write(&out);
    write.apply(copyRoot);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    SoInput in;
    in.setBuffer(buffer, size);
    SoSeparator* read = SoDB::readAll(&in);
    ASSERT_NE(read, nullptr);
    read->ref();
    auto* readBox = static_cast<AnnotationKit*>(read->getChild(0));
    ASSERT_TRUE(readBox->isOfType(AnnotationKit::getClassTypeId()));
    EXPECT_EQ(sceneOf(readBox)->getNumChildren(), 16);
    readBox->setVariableSource(&viewer, camera, 0, nullptr, &lines, 0);
    readBox->renderPass(SbViewportRegion(640, 480), SbMatrix::identity());
    auto* readText = static_cast<SoText2*>(static_cast<SoSeparator*>(sceneOf(readBox)->getChild(14))->getChild(1));
    EXPECT_STREQ(readText->string[0].getString(), "Time (sec)");
    auto* handle = static_cast<SoSeparator*>(
        static_cast<SoTranslate2Dragger*>(readBox->getPart("akDragger", FALSE))->getPart("translator", FALSE));
    EXPECT_EQ(handle->getChild(1), readBox->getPart("akBack", FALSE));
    read->unref();
    copyRoot->unref();
    root->unref();
}
