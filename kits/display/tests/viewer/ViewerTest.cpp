// The camera rig, the human figures and the key-results box inside the program's kind of viewer
// (SoQt's examiner viewer) on the X server: an idle view stops drawing (its scene is not changed
// by its own renders, and no frame is drawn but those the X server asks for), a move of the viewer is
// reported once and marks the document once (out of the render), and a picture of a seated and
// a standing human with the key-results box is kept as screenshots/key-results-humans.png.
#include "kits/display/AnnotationKit.h"
#include "kits/display/CameraKit.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/tests/HumanFigure.h"
#include "foundation/tests/TestLanguageTable.h"
#include "kits/display/tests/FakeAnnotationLines.h"
#include "kits/display/tests/render/OffscreenView.h"
#include "model/records/CameraSetup.h"
#include "platform/GraphicsLibraries.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGLWidget>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs events until the condition holds or the generous bound has passed.
bool waitFor(const std::function<bool()>& condition, int boundMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > boundMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::qWait(10);
    }
    return true;
}

// The view's side as the application has it: the document is marked out of the render.
class ViewHost : public FakeKitHost {
public:
    void cameraEdited() override
    {
        FakeKitHost::cameraEdited();
        QTimer::singleShot(0, [this] { ++documentModified; });
    }
    int documentModified = 0;
};

// The playback list: the time and two key results.
void formatKeyResults(float time, int line, std::string& caption, std::string& value)
{
    char text[32];
    if (line == 0) {
        caption = "Time (sec)";
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(time < 0 ? 0 : time));
    } else if (line == 1) {
        caption = "Walker, Speed (mph)";
        std::snprintf(text, sizeof text, "%.2f", 3.1);
    } else {
        caption = "Drive, Head acc (g)";
        std::snprintf(text, sizeof text, "%.1f", 12.4);
    }
    value = text;
}

// Counts the repaints the X server asks of a widget (another window uncovering it, for one):
// frames drawn for them are not the view's own doing.
class ExposeCounter : public QObject {
public:
    explicit ExposeCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && event->spontaneous())
            ++exposes;
        return false;
    }
    int exposes = 0;
};

// The viewer's drawing area (the viewer is made after this).
class ViewerSize : public AnnotationViewer {
public:
    explicit ViewerSize(SoQtExaminerViewer* const* viewer) : viewer_(viewer) {}
    SbVec2s drawingAreaSize() const override { return (*viewer_)->getViewportRegion().getViewportSizePixels(); }

private:
    SoQtExaminerViewer* const* viewer_;
};

class ViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override
    {
        host.activeView = true;
        host.keyResults = true;
        host.cameraSetup = &setup;
        CameraEntry& camera = setup.currentCamera();
        // A little ahead of the two and to their right, above their heads.
        camera.position[0] = 130;
        camera.position[1] = 110;
        camera.position[2] = -45;
        camera.orientation[0] = 0;
        camera.orientation[1] = 0;
        camera.orientation[2] = 5;
        camera.focalLength = 35;
        camera.nearDistance = 24;
        camera.farDistance = 60000;
        camera.kitMode = -1;

        root = new SoSeparator;
        root->ref();
        auto* counter = new SoCallback;
        counter->setCallback(
            [](void* data, SoAction* action) {
                if (action->isOfType(SoGLRenderAction::getClassTypeId()))
                    ++*static_cast<int*>(data);
            },
            &frames);
        root->addChild(counter);
        rig = new CameraKit;
        root->addChild(rig);
        rig->setCameraRecord(setup);

        // The seated occupant and the standing pedestrian, side by side.
        seated = new HumanKit(&seatedHuman);
        seated->applyJointAngles(false);
        seated->setTranslation(0, -25, 0);
        root->addChild(seated);
        standing = new HumanKit(&standingHuman);
        standing->applyJointAngles(true);
        standing->setTranslation(0, 25, 0);
        root->addChild(standing);

        window = new QWidget;
        window->resize(800, 600);
        viewer = new SoQtExaminerViewer(window);
        viewer->setSceneGraph(root);
        viewer->setCamera(static_cast<SoCamera*>(rig->getPart("ckCamera", TRUE)));
        viewer->setAnimationEnabled(FALSE);
        viewer->setAutoClipping(FALSE);
        viewer->setDecoration(FALSE);
        viewer->setBackgroundColor(SbColor(0.45f, 0.6f, 0.78f));
        window->show();
        ASSERT_TRUE(waitFor([this] { return frames > 0; })) << "the viewer never drew";
        // The driver is loaded now: kept until exit, so the leak checker knows its allocations.
        holdGraphicsLibraries();
    }
    void TearDown() override
    {
        delete viewer;
        delete window;
        root->unref();
    }

    // Two idle seconds: nothing in the scene changes (so no redraw is scheduled) and no frame is
    // drawn but those the X server asked for.
    void expectIdle(const char* what)
    {
        int notifications = 0;
        SoNodeSensor sensor([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &notifications);
        sensor.setPriority(0);
        sensor.attach(root);
        ExposeCounter exposes(viewer->getGLWidget());
        const int before = frames;
        QTest::qWait(2000);
        EXPECT_EQ(notifications, 0) << what << ": the scene changed while idle";
        EXPECT_LE(frames - before, exposes.exposes) << what << ": frames drawn by an idle view";
    }

    // The key-results box bound to the playback list, in the scene.
    AnnotationKit* addBox()
    {
        lines.count = 3;
        lines.format = formatKeyResults;
        auto* box = new AnnotationKit;
        root->addChild(box);
        box->setVariableSource(&size, rig, 0, &lines, nullptr, -1);
        return box;
    }

    // Waits until a whole second passes without a frame; false when the view keeps drawing.
    bool settle()
    {
        int seen = -1;
        return waitFor(
            [&] {
                if (seen == frames)
                    return true;
                seen = frames;
                QTest::qWait(1000);
                return false;
            },
            30000);
    }

    // The viewer's own frame buffer: other test windows on the same X server may cover the
    // window, and a grab of the screen would show them.
    QImage picture()
    {
        viewer->render();
        if (auto* gl = qobject_cast<QGLWidget*>(viewer->getGLWidget()))
            return gl->grabFrameBuffer();
        return window->screen()->grabWindow(viewer->getGLWidget()->winId()).toImage();
    }


    TestLanguageTable language{"Label\tPlaybackVarListBgdColor\n\t\"white\"\n"};
    ViewHost host;
    CameraSetup setup;
    HumanFigure seatedHuman;
    HumanFigure standingHuman;
    SoSeparator* root = nullptr;
    CameraKit* rig = nullptr;
    HumanKit* seated = nullptr;
    HumanKit* standing = nullptr;
    QWidget* window = nullptr;
    SoQtExaminerViewer* viewer = nullptr;
    ViewerSize size{&viewer};
    FakeAnnotationLines lines;
    int frames = 0;
};

TEST_F(ViewerTest, IdleViewStopsDrawingAndAMoveIsReportedOnce)
{
    ASSERT_TRUE(settle()) << "the view kept drawing: " << frames << " frames";
    expectIdle("at rest");
    EXPECT_EQ(host.cameraEdits, 0);
    EXPECT_EQ(host.documentModified, 0);

    // The user turns the view: a drag with the left button in the examiner viewer.
    QWidget* area = viewer->getGLWidget();
    const QPoint centre = area->rect().center();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, centre);
    for (int step = 1; step <= 6; ++step) {
        QMouseEvent move(QEvent::MouseMove, centre + QPoint(12 * step, 4 * step), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::qWait(20);
    }
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, centre + QPoint(72, 24));
    ASSERT_TRUE(waitFor([this] { return host.documentModified > 0; })) << "the move was not reported";
    ASSERT_TRUE(settle()) << "the moved view kept drawing";
    EXPECT_EQ(host.cameraEdits, 1);
    EXPECT_EQ(host.documentModified, 1);
    EXPECT_EQ(setup.current(), -1) << "the free camera is current";
    auto* camera = static_cast<SoPerspectiveCamera*>(rig->getPart("ckCamera", TRUE));
    EXPECT_NE(camera->orientation.getValue(), SbRotation::identity()) << "the move stays in the camera";
    expectIdle("moved");
    EXPECT_EQ(host.documentModified, 1);
}

TEST_F(ViewerTest, SeatedAndStandingHumansWithTheKeyResultsBox)
{
    AnnotationKit* box = addBox();
    box->setFixedSize(false);
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(1.25f);
    viewer->scheduleRedraw();
    ASSERT_TRUE(settle()) << "the view with the box kept drawing";
    expectIdle("with the box");

    const QImage image = picture();
    ASSERT_FALSE(image.isNull());
    OffscreenView::keep(image, "key-results-humans");
    // The box sits in the lower left corner; its near-white panel shows there.
    const SbVec2s area = viewer->getViewportRegion().getViewportSizePixels();
    ASSERT_TRUE(lines.valid);
    EXPECT_NEAR(lines.position[0], -1, 1e-4);
    EXPECT_NEAR(lines.position[1], -1, 1e-4);
    int light = 0;
    for (int y = area[1] - 60; y < area[1] - 10; ++y)
        for (int x = 10; x < 150; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 215 && c.green() > 215 && c.blue() > 215)
                ++light;
        }
    EXPECT_GT(light, 2000) << "no panel in the lower left corner";
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(-1);
}

TEST_F(ViewerTest, TheBoxIsDraggedWithTheMouseAndStopsAtTheEdge)
{
    AnnotationKit* box = addBox();
    viewer->setViewing(FALSE);  // events go to the scene
    viewer->scheduleRedraw();
    ASSERT_TRUE(settle());
    const SbVec2s area = viewer->getViewportRegion().getViewportSizePixels();
    const SbVec2f boxSize = box->boxSize();
    auto* dragger = static_cast<SoTranslate2Dragger*>(box->getPart("akDragger", TRUE));
    const SbVec3f start = dragger->translation.getValue();
    // Widget pixels: origin top left; the box's place is in pixels from the view's centre.
    QWidget* gl = viewer->getGLWidget();
    const QPoint from(area[0] / 2 + static_cast<int>(start[0]), area[1] / 2 - static_cast<int>(start[1]));
    QTest::mousePress(gl, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(100 * step, -5 * step), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(gl, &move);
        QTest::qWait(20);
    }
    EXPECT_TRUE(box->isDragging());
    QTest::mouseRelease(gl, Qt::LeftButton, Qt::NoModifier, from + QPoint(1000, -50));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(box->isDragging());
    const float hx = area[0] / 2.0f - boxSize[0] / 2.0f;
    EXPECT_NEAR(dragger->translation.getValue()[0], hx, 1e-3) << "the box touches the right edge";
    EXPECT_NEAR(lines.position[0], 1.0f, 1e-4);
    OffscreenView::keep(picture(), "key-results-dragged");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Mesa's software renderer draws on this thread only (its worker threads leaving at exit can
    // stop the leak checker's pass over the threads).
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "0");
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "The viewer tests need an X server (DISPLAY is not set).\n");
        return 1;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SoQt::init(static_cast<QWidget*>(nullptr));
    const int result = RUN_ALL_TESTS();
    // Closing the application's display would unload the GL driver: kept until the leak check.
    holdGraphicsLibraries();
    return result;
}
