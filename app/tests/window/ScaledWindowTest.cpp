// The main window at the scale of the screen: these tests run at the scale factors 1, 1.5 and 2
// and with a font of 144 dots per inch (CMakeLists.txt starts them so). The 3-D view's picture
// fills the view, a click through the X server picks what is drawn under the mouse, and the
// toolbar's time fields show their widest values whole.
#include "app/AppProfile.h"
#include "app/CMainToolBar.h"
#include "app/WindowPlacement.h"
#include "platform/ProfileFile.h"
#include "app/CommandIds.h"
#include "app/tests/RecordingDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "model/VehicleManager.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <QAction>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ScaledWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        auto fake = std::make_unique<RecordingDialogs>();
        dialogs = fake.get();
        running->view()->replaceDialogs(std::move(fake));
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    // The scale in the pictures' names: "1", "1.5", "2" (and the font's dots per inch when set).
    std::string scaleName() const
    {
        std::string name = QString::number(running->frame()->devicePixelRatioF()).toStdString();
        if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
            name += "-font" + qEnvironmentVariable("QT_FONT_DPI").toStdString();
        return name;
    }
    // Where the middle of the node named so is drawn, as shares of the view's width and height
    // from its top left.
    QPointF shareOfNamed(const char* name) const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        SoSearchAction search;
        search.setName(name);
        search.setSearchingAll(TRUE);
        search.setInterest(SoSearchAction::FIRST);
        search.apply(viewer->getSceneGraph());
        SoPath* path = search.getPath();
        if (!path)
            return QPointF(-1, -1);
        const SbViewportRegion& region = viewer->getViewportRegion();
        SoGetBoundingBoxAction box(region);
        box.apply(path);
        SbVec3f screen;
        viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(
            box.getXfBoundingBox().getCenter(), screen);
        return QPointF(screen[0], 1.0 - screen[1]);
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput input;
    std::unique_ptr<apptest::RunningApp> running;
    RecordingDialogs* dialogs = nullptr;
};

}  // namespace

TEST_F(ScaledWindow, TheSceneFillsTheViewAndAClickPicksWhatIsDrawnUnderTheMouse)
{
    ASSERT_TRUE(input.connected());
    ASSERT_NE(apptest::addDatabaseVehicle(*running->document(), 0, "Scaled car"), nullptr);
    command(cmd::ModeVehicle);
    const float black[3] = {0, 0, 0};
    running->view()->setViewBackground(black);
    SoQtExaminerViewer* viewer = running->view()->viewer();
    viewer->setViewing(FALSE);
    viewer->viewAll();
    running->settledPicture("scaled-view-" + scaleName());

    // The drawing area's own picture, in device pixels.
    QWidget* area = viewer->getGLWidget();
    const double ratio = area->devicePixelRatioF();
    viewer->render();
    const QImage frame = static_cast<QGLWidget*>(area)->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(frame.isNull());
    EXPECT_NEAR(frame.width(), area->width() * ratio, 1.0);
    EXPECT_NEAR(frame.height(), area->height() * ratio, 1.0);
    // The vehicle, viewed whole, lies in the middle of the picture and spans most of it.
    QRect drawn;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            if ((frame.pixel(x, y) & 0xffffff) != 0)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty()) << "nothing drawn";
    EXPECT_NEAR(drawn.center().x(), frame.width() / 2.0, frame.width() * 0.08) << "left " << drawn.left() << " right " << drawn.right();
    EXPECT_NEAR(drawn.center().y(), frame.height() / 2.0, frame.height() * 0.08) << "top " << drawn.top() << " bottom " << drawn.bottom();
    EXPECT_GT(std::max(drawn.width() / double(frame.width()), drawn.height() / double(frame.height())), 0.45);

    // The red sphere at the top of the body is drawn where the camera puts it, and a click there
    // opens the editor of the distance from the centre of gravity to the top.
    const QPointF top = shareOfNamed("top");
    ASSERT_GT(top.x(), 0.0);
    // (It lies on the roof, seen through the blue body: redder than the roof beside it.)
    const QPoint pixel(static_cast<int>(top.x() * frame.width()), static_cast<int>(top.y() * frame.height()));
    const QPoint aside(static_cast<int>(16 * ratio), 0);
    ASSERT_TRUE(frame.rect().contains(pixel - aside) && frame.rect().contains(pixel + aside));
    const int red = QColor(frame.pixel(pixel)).red();
    const int roof = std::max(QColor(frame.pixel(pixel - aside)).red(), QColor(frame.pixel(pixel + aside)).red());
    EXPECT_GT(red, roof + 40) << "the top sphere at " << pixel.x() << "," << pixel.y();
    const QPoint click(static_cast<int>(top.x() * area->width()), static_cast<int>(top.y() * area->height()));
    input.click(area, click);
    input.sync();
    apptest::waitFor([&] { return !dialogs->lines().empty(); }, 10000);
    ASSERT_FALSE(dialogs->lines().empty()) << "the click picked nothing";
    EXPECT_EQ(dialogs->lines().back(), "cgExtent top");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(ScaledWindow, TheToolbarsTimeFieldsShowTheirWidestValuesWhole)
{
    CMainToolBar* toolbar = running->frame()->toolBar();
    struct Field {
        int id;
        const char* widest;
    };
    const Field fields[] = {{cmd::FieldMaxSimTime, "8888.8888"},
                            {cmd::FieldIntegrationStep, "0.0100"},
                            {cmd::FieldOutputInterval, "0.0100"},
                            {cmd::FieldCurrentTime, "8888.8888"},
                            {cmd::FieldFrameNumber, "888888"}};
    for (const Field& field : fields) {
        QLabel* label = toolbar->timeField(field.id);
        ASSERT_NE(label, nullptr);
        label->setText(QString::fromLatin1(field.widest));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << CMainToolBar::fieldTip(field.id) << " clips \"" << field.widest << "\"";
    }
    running->settledPicture("scaled-toolbar-" + scaleName());
}

// On a window as wide as the screen every time field shows, on the first row or, where that row is
// too narrow at a large scale, on the second; a wide window takes them all back to the first row.
TEST_F(ScaledWindow, EveryTimeFieldShowsOnAWindowAsWideAsTheScreen)
{
    CMainToolBar* toolbar = running->frame()->toolBar();
    const QRect screen = running->frame()->screen()->availableGeometry();
    if (screen.width() < 800)
        GTEST_SKIP() << "a screen " << screen.width() << " wide at this scale has no room for both rows";
    const int ids[] = {cmd::FieldMaxSimTime, cmd::FieldIntegrationStep, cmd::FieldOutputInterval,
                       cmd::FieldCurrentTime, cmd::FieldFrameNumber};
    auto allShown = [&] {
        for (int id : ids) {
            QLabel* field = toolbar->timeField(id);
            QWidget* row = field->parentWidget();
            if (!field->isVisible() || !row->rect().contains(QRect(field->mapTo(row, QPoint(0, 0)), field->size())))
                return false;
        }
        return true;
    };
    running->frame()->setGeometry(screen.left(), screen.top() + 30, screen.width(), 700);
    apptest::waitFor([&] { return toolbar->width() <= screen.width() && allShown(); }, 10000);
    EXPECT_TRUE(allShown()) << "with " << toolbar->fieldsOnSecondRow() << " fields on the second row";
    // The fields keep their order: those on the second row follow those on the first.
    for (int i = 0; i + 1 < 5; ++i) {
        QLabel* field = toolbar->timeField(ids[i]);
        QLabel* next = toolbar->timeField(ids[i + 1]);
        if (field->parentWidget() == next->parentWidget())
            EXPECT_LT(field->x(), next->x()) << CMainToolBar::fieldTip(ids[i]);
        else
            EXPECT_EQ(next->parentWidget(), toolbar->secondRow()) << CMainToolBar::fieldTip(ids[i + 1]);
    }
    running->settledPicture("scaled-toolbar-screen-wide-" + scaleName());

    running->frame()->setGeometry(screen.left(), screen.top() + 30, 1400, 700);
    apptest::waitFor([&] { return toolbar->fieldsOnSecondRow() == 0 && allShown(); }, 10000);
    EXPECT_EQ(toolbar->fieldsOnSecondRow(), 0);
    EXPECT_TRUE(allShown());
}

// The main window's stored place is in the screen's own pixels: a window closed at one scale
// factor opens at another at the same size on the screen, and closing stores the same numbers.
TEST(ScaledWindowPlace, TheStoredPlaceIsInTheScreensOwnPixels)
{
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    const std::string profile = applicationProfilePath();
    platform::writeProfileString(profile, "Window size", "Rect", "0060 0090 1140 0810");
    platform::writeProfileString(profile, "Window size", "max", "0");
    platform::writeProfileString(profile, "Window size", "icon", "0");
    {
        apptest::RunningApp running;
        ASSERT_TRUE(running.started);
        const double ratio = running.frame()->devicePixelRatioF();
        const QRect shown = running.frame()->geometry();
        EXPECT_NEAR(shown.width() * ratio, 1080, 2 * ratio) << ratio;
        EXPECT_NEAR(shown.height() * ratio, 720, 2 * ratio) << ratio;
        running.frame()->close();
    }
    const WindowRect stored = readStoredPlacement(profile).rect;
    EXPECT_NEAR(stored.width(), 1080, 3);
    EXPECT_NEAR(stored.height(), 720, 3);
}
