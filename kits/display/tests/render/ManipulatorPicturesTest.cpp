// Pictures of an editable box under each manipulator, of a light being edited and of one that
// is not: drawn, kept under screenshots/ and checked for handle pixels around the box.
#include "OffscreenView.h"

#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/tests/FakeEditor.h"

#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSpotLight.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class ManipulatorPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

// Pixels that are neither the background nor the box's blue, outside the middle of the picture
// where the box lies: the handles.
int handlePixelsAroundTheBox(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x > image.width() / 3 && x < 2 * image.width() / 3 && y > image.height() / 3 &&
                y < 2 * image.height() / 3)
                continue;
            const QColor c = image.pixelColor(x, y);
            const bool background = std::abs(c.red() - 38) < 12 && std::abs(c.green() - 38) < 12 && std::abs(c.blue() - 51) < 12;
            const bool box = c.blue() > 120 && c.red() < 80 && c.green() < 80;
            if (!background && !box)
                ++count;
        }
    return count;
}

TEST_F(ManipulatorPictures, ABoxUnderEachManipulator)
{
    const char* const names[7] = {"", "trackball", "handle-box", "jack", "centre-ball", "transform-box", "tab-box"};
    for (int mode = 1; mode <= 6; ++mode) {
        OffscreenView view;
        ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
        auto* root = new SoSeparator;
        root->ref();
        auto* kit = new PickableCubeKit;
        auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
        object->setPart("shape", new SoCube);
        static_cast<SoMaterial*>(object->getPart("appearance.material", TRUE))->diffuseColor.setValue(0.1f, 0.2f, 0.8f);
        root->addChild(kit);
        auto* camera = new SoOrthographicCamera;
        FakeEditorView editorView(EditorView::PerspectiveView, root, camera, SbViewportRegion(400, 400));
        FakeEditor editor;
        FakeToolControl tools;
        kit->setEditorContext(&editor, nullptr, &tools);
        kit->setManipulator(&editorView, mode, root);
        ASSERT_NE(tools.current, nullptr) << names[mode];
        // Seen from the front, a little from the right and above; the handles frame the box.
        const QImage image = view.draw(root, SbVec3f(0.5f, 0.6f, 1.0f));
        OffscreenView::keep(image, std::string("manipulator-") + names[mode]);
        EXPECT_GT(handlePixelsAroundTheBox(image), 300) << names[mode];
        kit->removeManipulator(root);
        camera->ref();
        camera->unref();
        root->unref();
    }
}

TEST_F(ManipulatorPictures, ALightEditedAndNot)
{
    OffscreenView view;
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    auto* root = new SoSeparator;
    root->ref();
    auto* floor = new SoCube;
    floor->width = 400;
    floor->height = 400;
    floor->depth = 2;
    root->addChild(floor);
    auto* lamp = new PickableLightKit;
    auto* lightKit = new SoLightKit;
    lightKit->setPart("light", new SoSpotLight);
    lamp->setLightKit(lightKit);
    lamp->setPosition(0, 0, 120);
    root->addChild(lamp);
    FakeEditor editor;
    lamp->setEditorContext(&editor, nullptr, nullptr);
    lamp->updateLightDragger();
    QImage image = view.draw(root, SbVec3f(0.3f, -1.0f, 0.8f), SbVec3f(0, 0, 1));
    OffscreenView::keep(image, "light-not-edited-white-ball");
    EXPECT_GT(OffscreenView::pixelsNear(image, QColor(255, 255, 255), 20), 100) << "the white ball";
    editor.current = lamp;
    lamp->updateLightDragger();
    image = view.draw(root, SbVec3f(0.3f, -1.0f, 0.8f), SbVec3f(0, 0, 1));
    OffscreenView::keep(image, "light-edited-spot-dragger");
    EXPECT_LT(OffscreenView::pixelsNear(image, QColor(255, 255, 255), 20), 100) << "the ball is gone";
    root->unref();
}

} // namespace
