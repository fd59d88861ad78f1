// Pictures of the draggers and arrow kits as a viewer shows them: each is drawn, kept under
// screenshots/ and checked for its handle colours where the handles should be.
#include "OffscreenView.h"

#include "kits/display/AxisKit.h"
#include "kits/display/CylinderKit.h"
#include "kits/display/Translate3Dragger.h"
#include "kits/display/TranslateRadialDragger.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

namespace {

// Fills a scene with kits, draws it offscreen from a chosen direction, saves the picture and
// counts the pixels near the expected colours. Each test gets its own view and root separator;
// picture() draws whatever is under that root at the time, so a test that takes several pictures
// empties the root in between. The global switches are set once and hold for the whole suite.
class DraggerPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
        // createGlobalFields() has to come first, since getGlobalField() returns null for a name
        // that does not exist yet.
        static_cast<SoSFInt32*>(SoDB::getGlobalField("axisSwitch"))->setValue(0);
        static_cast<SoSFInt32*>(SoDB::getGlobalField("velVectorSwitch"))->setValue(0);
    }
    void SetUp() override
    {
        view = std::make_unique<OffscreenView>();
        ASSERT_TRUE(view->ready()) << "no OpenGL context (run under the X virtual framebuffer)";
        scene = new SoSeparator;
        scene->ref();
    }
    void TearDown() override
    {
        scene->unref();
        view.reset();
    }

    QImage picture(const char* name, const SbVec3f& from, const SbVec3f& up = SbVec3f(0, 1, 0))
    {
        QImage image = view->draw(scene, from, up);
        // Saved before the caller's checks, so a failing test still leaves its picture to look at.
        OffscreenView::keep(image, name);
        return image;
    }

    // How many pixels of the picture's left, right, top or bottom half are near the colour.
    static int inHalf(const QImage& image, const QColor& colour, char half, int tolerance = 60)
    {
        // QRect's right and bottom edges are inclusive, so the halves share their middle line: for
        // a picture 100 wide, 'l' takes columns 0 to 50 and 'r' columns 50 to 99. Rows count
        // downwards, so the top half keeps the low ones.
        QRect area = image.rect();
        switch (half) {
        case 'l':
            area.setRight(area.width() / 2);
            break;
        case 'r':
            area.setLeft(area.width() / 2);
            break;
        case 't':
            area.setBottom(area.height() / 2);
            break;
        default:
            area.setTop(area.height() / 2);
            break;
        }
        return OffscreenView::pixelsNear(image.copy(area), colour, tolerance);
    }

    std::unique_ptr<OffscreenView> view;
    SoSeparator* scene = nullptr;
};

const QColor kRed(191, 46, 46);
const QColor kViolet(166, 128, 166);
const QColor kYellow(64, 64, 0);

TEST_F(DraggerPictures, RollPitchAndYawRingsAroundABody)
{
    // As a human's segment carries them: the three rings sized 10 around one point, with the
    // segment's axis triad.
    auto* roll = new XRotDragger;
    auto* pitch = new YRotDragger;
    auto* yaw = new ZRotDragger;
    roll->setDraggerSize(10);
    pitch->setDraggerSize(10);
    yaw->setDraggerSize(10);
    auto* axes = new AxisKit;
    axes->setAxisLengths(12, 12, 12);
    axes->setAxisThickness(0.3f);
    scene->addChild(axes);
    scene->addChild(roll);
    scene->addChild(pitch);
    scene->addChild(yaw);
    const QImage image = picture("rotation-draggers", SbVec3f(1, 0.8f, 1.2f));
    EXPECT_GT(OffscreenView::pixelsNear(image, kRed, 60), 200) << "the red roll ring";
    EXPECT_GT(OffscreenView::pixelsNear(image, kViolet, 50), 200) << "the violet pitch ring";
}

TEST_F(DraggerPictures, EachRingAlone)
{
    struct {
        const char* name;
        // Created without a reference; the scene takes the only one in its turn, so the next
        // removeAllChildren() deletes the dragger and the row's pointer must not be used again.
        SoNode* dragger;
        QColor colour;
        SbVec3f from;
    } rings[] = {
        {"roll-ring-seen-along-x", new XRotDragger, kRed, {1, 0.3f, 0.4f}},
        {"pitch-ring-seen-along-y", new YRotDragger, kViolet, {0.3f, 1, 0.4f}},
        {"yaw-ring-seen-along-z", new ZRotDragger, kYellow, {0.3f, 0.4f, 1}},
    };
    for (const auto& r : rings) {
        scene->removeAllChildren();
        scene->addChild(r.dragger);
        // The pitch ring is seen from (0.3, 1, 0.4), only about 27 degrees off y, so y makes a
        // poor up vector there and -z replaces it. The other two directions have y parts of 0.3
        // and 0.4 and keep y up.
        const QImage image = picture(r.name, r.from, r.from[1] > 0.5f ? SbVec3f(0, 0, -1) : SbVec3f(0, 1, 0));
        // Seen nearly along its own axis the ring is an ellipse: its colour on every side.
        EXPECT_GT(inHalf(image, r.colour, 'l'), 100) << r.name;
        // A patch in one corner lies in only two of the four halves, so it cannot pass all four
        // checks.
        EXPECT_GT(inHalf(image, r.colour, 'r'), 100) << r.name;
        EXPECT_GT(inHalf(image, r.colour, 't'), 100) << r.name;
        EXPECT_GT(inHalf(image, r.colour, 'b'), 100) << r.name;
    }
}

TEST_F(DraggerPictures, RadialAndPointDraggers)
{
    auto* radial = new TranslateRadialDragger;
    scene->addChild(radial);
    QImage image = picture("translate-radial-dragger", SbVec3f(1, 0.6f, 1));
    EXPECT_GT(OffscreenView::pixelsNear(image, QColor(153, 153, 153), 60), 200) << "the grey wireframe sphere";

    scene->removeAllChildren();
    auto* points = new Coordinate3Manip;
    points->point.set1Value(0, 0, 0, 0);
    points->point.set1Value(1, 100, 0, 0);
    points->point.set1Value(2, 100, 100, 0);
    // The triangle's outline drawn from the manipulator's points; its handles drawn solid.
    auto* outline = new SoSeparator;
    auto* lines = new SoDrawStyle;
    lines->style = SoDrawStyle::LINES;
    outline->addChild(lines);
    // With its default numVertices an SoFaceSet makes one face of all the current coordinates,
    // here the three points above.
    outline->addChild(new SoFaceSet);
    // The manipulator goes before the outline, because coordinates reach only what is traversed
    // after them; the outline's separator keeps the line style to itself.
    scene->addChild(points);
    scene->addChild(outline);
    image = picture("coordinate-manip-on-point-0", SbVec3f(0.3f, 0.4f, 1));
    EXPECT_GT(OffscreenView::pixelsNear(image, QColor(128, 128, 128), 60), 200) << "the grey handles";
}

TEST_F(DraggerPictures, VelocityArrowWithItsHeadingHandleAndARegionCylinder)
{
    auto* arrow = new VelocityVectorKit;
    arrow->setVector(300, 300, 0);
    arrow->setRotationDraggerEnabled(true);
    scene->addChild(arrow);
    QImage image = picture("velocity-arrow-heading-handle", SbVec3f(0, 0, 1));
    EXPECT_GT(OffscreenView::pixelsNear(image, QColor(255, 255, 255), 60), 200) << "the white arrow";
    EXPECT_GT(inHalf(image, QColor(255, 255, 255), 'r'), inHalf(image, QColor(255, 255, 255), 'l'))
        << "pointing right and up";

    scene->removeAllChildren();
    auto* red = new CylinderKit(1, 20, 30);
    red->createDraggers();
    red->setRadius(40);
    // No event loop runs here, so queued sensors are processed by hand before drawing, or any
    // update put off to them would be missing; FALSE leaves idle sensors waiting.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    scene->addChild(red);
    image = picture("region-cylinder-red", SbVec3f(1, -1, -0.6f), SbVec3f(0, 0, -1));
    EXPECT_GT(OffscreenView::pixelsNear(image, QColor(200, 40, 40), 80), 500) << "the red cylinder";
}

} // namespace
