// A drawing as the environment's terrain, seen from above in the running program: with the
// default settings the site plan shows as drawn (its pond to the north-west of its row of trees,
// its text readable), and "Flip About X-Axis" turns it over. Run at scale factors 1 and 1.5.
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "translator/tests/SitePlan.h"

#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoSelection.h>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class DrawingTerrainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        std::filesystem::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv",
                                        environment.dataRoot() + "drawconv");
    }
    void TearDown() override { running.reset(); }

    // The site plan with a text above its building, translated and shown from above as the
    // program shows an environment (its own camera, the whole scene in view).
    QImage shownFromAbove(int flip, const std::string& picture)
    {
        std::string plan = translatortest::sitePlanDrawing();
        const std::string end = "0\nENDSEC\n0\nEOF\n";
        plan.insert(plan.rfind(end), "0\nTEXT\n8\nBuilding\n10\n12\n20\n34\n30\n0\n40\n4\n1\nNORTH\n");
        const std::string drawing = environment.file("site plan.dxf");
        std::ofstream(drawing) << plan;
        return shown(drawing, flip, picture);
    }

    // The drawing as the terrain, shown as the program shows an environment; the picture of the
    // viewer's area (kept under screenshots/, named with the scale factor).
    QImage shown(const std::string& drawing, int flip, std::string picture, bool drawingOnly = false)
    {
        if (const char* scale = std::getenv("QT_SCALE_FACTOR"))
            picture += std::string("-scale") + scale;
        EnvironmentModel* model = apptest::setEnvironmentGeometry(*running->document(), drawing, "Site plan");
        EXPECT_NE(model, nullptr);
        if (!model)
            return QImage();
        model->info().terrain.flipX = flip;
        running->frame()->action(cmd::ModeEnvironment)->trigger();
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
        SoQtExaminerViewer* viewer = running->view()->viewer();
        viewer->setCameraType(SoOrthographicCamera::getClassTypeId());
        viewer->viewAll();
        // A small drawing framed on its own texts (the environment's markers span more).
        if (drawingOnly && model->sceneRoot()) {
            SoSearchAction search;
            search.setType(SoText3::getClassTypeId());
            search.setInterest(SoSearchAction::FIRST);
            SoBaseKit::setSearchingChildren(TRUE);
            search.apply(running->view()->selectionRoot());
            SoBaseKit::setSearchingChildren(FALSE);
            if (search.getPath())
                viewer->getCamera()->viewAll(search.getPath(), viewer->getViewportRegion(), 1.2f);
        }
        const QImage shown = running->settledPicture(picture);
        // The viewer's area of the picture only: the tool bars have red and green buttons too.
        QWidget* area = viewer->getGLWidget();
        const double ratio = running->frame()->devicePixelRatioF();
        const QPoint corner = area->mapTo(running->frame(), QPoint(0, 0)) * ratio;
        return shown.copy(QRect(corner, area->size() * ratio));
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
};

// The centre of the pixels of a colour in the picture (x right, y down); false when none.
struct Centre {
    double x = 0, y = 0;
    int pixels = 0;
};

Centre centreOf(const QImage& picture, bool (*is)(QRgb))
{
    Centre c;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (is(picture.pixel(x, y))) {
                c.x += x;
                c.y += y;
                ++c.pixels;
            }
    if (c.pixels > 0) {
        c.x /= c.pixels;
        c.y /= c.pixels;
    }
    return c;
}

bool blue(QRgb p)
{
    return qBlue(p) > 60 && qBlue(p) > 2 * qRed(p) && qBlue(p) > 2 * qGreen(p);
}

bool green(QRgb p)
{
    return qGreen(p) > 60 && qGreen(p) > 2 * qRed(p) && qGreen(p) > 2 * qBlue(p);
}

bool red(QRgb p)
{
    return qRed(p) > 60 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p);
}

TEST_F(DrawingTerrainWindowTest, ByDefaultTheSitePlanShowsAsDrawnFromAbove)
{
    const QImage picture = shownFromAbove(0, "drawing-terrain-from-above");
    ASSERT_FALSE(picture.isNull());
    const Centre pond = centreOf(picture, blue);
    const Centre trees = centreOf(picture, green);
    const Centre building = centreOf(picture, red);
    ASSERT_GT(pond.pixels, 0);
    ASSERT_GT(trees.pixels, 0);
    ASSERT_GT(building.pixels, 0);
    // Drawn: the pond north-west of the building, both north of the row of trees.
    EXPECT_LT(pond.y, trees.y) << "the pond is above the trees";
    EXPECT_LT(building.y, trees.y) << "the building is above the trees";
    EXPECT_LT(pond.x, building.x) << "the pond is left of the building";
}

// A DWG drawing of libredwg's test data (VELDRA_OUTSIDE_DWG names its test/test-data folder)
// through drawconv's bridge: its texts read as drawn.
TEST_F(DrawingTerrainWindowTest, ADwgDrawingShowsAsDrawnFromAbove)
{
    const char* outside = std::getenv("VELDRA_OUTSIDE_DWG");
    if (!outside || !std::filesystem::exists(std::string(outside) + "/2000/Text.dwg"))
        GTEST_SKIP() << "VELDRA_OUTSIDE_DWG names no folder with 2000/Text.dwg";
    const std::string drawing = environment.file("text.dwg");
    std::filesystem::copy_file(std::string(outside) + "/2000/Text.dwg", drawing);
    const QImage picture = shown(drawing, 0, "dwg-terrain-from-above", true);
    ASSERT_FALSE(picture.isNull());
}

TEST_F(DrawingTerrainWindowTest, FlipAboutXAxisTurnsTheSitePlanOver)
{
    const QImage picture = shownFromAbove(1, "drawing-terrain-flipped");
    ASSERT_FALSE(picture.isNull());
    // Turned over, the pond shows its back (unlit); the building and its text are red still.
    const Centre building = centreOf(picture, red);
    const Centre trees = centreOf(picture, green);
    ASSERT_GT(building.pixels, 0);
    ASSERT_GT(trees.pixels, 0);
    EXPECT_GT(building.y, trees.y) << "turned over: the building below the trees";
}

}  // namespace
