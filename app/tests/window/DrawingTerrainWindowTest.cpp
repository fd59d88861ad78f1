// A drawing as the environment's terrain, seen from above in the running program: with the
// default settings the site plan shows as drawn (its pond to the north-west of its row of trees,
// its text readable), and "Flip About X-Axis" turns it over. Run at scale factors 1 and 1.5.
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "translator/tests/SitePlan.h"

#include <Inventor/SbRotation.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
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

    // The site plan with a text beside its building, translated and shown from above (the plane
    // viewer's look straight down the earth frame's z axis, which points down).
    QImage shownFromAbove(int flip, const std::string& picture)
    {
        std::string plan = translatortest::sitePlanDrawing();
        const std::string end = "0\nENDSEC\n0\nEOF\n";
        plan.insert(plan.rfind(end), "0\nTEXT\n8\nBuilding\n10\n12\n20\n34\n30\n0\n40\n4\n1\nNORTH\n");
        const std::string drawing = environment.file("site plan.dxf");
        std::ofstream(drawing) << plan;
        EnvironmentModel* model = apptest::setEnvironmentGeometry(*running->document(), drawing, "Site plan");
        EXPECT_NE(model, nullptr);
        if (!model)
            return QImage();
        model->info().terrain.flipX = flip;
        running->frame()->action(cmd::ModeEnvironment)->trigger();
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
        SoQtExaminerViewer* viewer = running->view()->viewer();
        viewer->setCameraType(SoOrthographicCamera::getClassTypeId());
        viewer->getCamera()->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), static_cast<float>(M_PI)));
        viewer->viewAll();
        return running->settledPicture(picture);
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

TEST_F(DrawingTerrainWindowTest, FlipAboutXAxisTurnsTheSitePlanOver)
{
    const QImage picture = shownFromAbove(1, "drawing-terrain-flipped");
    ASSERT_FALSE(picture.isNull());
    const Centre pond = centreOf(picture, blue);
    const Centre trees = centreOf(picture, green);
    ASSERT_GT(pond.pixels, 0);
    ASSERT_GT(trees.pixels, 0);
    EXPECT_GT(pond.y, trees.y) << "turned over: the pond below the trees";
}

}  // namespace
