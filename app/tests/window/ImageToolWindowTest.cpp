// The image tool in the running program as a user works it: a new environment whose terrain is
// an aerial photo chosen in the environment information dialog, the tool opened by a click on
// the environment's origin sphere, the photo scaled, turned and placed by typing, and the
// placement kept when the case is saved and opened again.
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "environment/CEnvInfoDlg.h"
#include "environment/CImageToolDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "model/EnvironmentModel.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kImgReturn = 0xff0d;
constexpr uint32_t kImgEnd = 0xff57;
constexpr uint32_t kImgBackSpace = 0xff08;
constexpr float kImgPi = 3.14159265f;

// An aerial photo of 400 x 300 pixels in the SGI image format: grass, two crossing roads and a
// white mark, rows from the bottom up.
bool writeAerialPhoto(const std::string& path)
{
    constexpr int width = 400, height = 300;
    std::vector<unsigned char> bytes(512, 0);
    auto be16 = [&](size_t at, int v) {
        bytes[at] = static_cast<unsigned char>(v >> 8);
        bytes[at + 1] = static_cast<unsigned char>(v);
    };
    be16(0, 474);
    bytes[3] = 1;
    be16(4, 3);
    be16(6, width);
    be16(8, height);
    be16(10, 3);
    bytes[19] = 255;
    for (int channel = 0; channel < 3; ++channel)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool road = std::abs(x - 200) < 18 || std::abs(y - 150) < 18;
                const bool mark = std::abs(x - 300) < 6 && std::abs(y - 220) < 6;
                const unsigned char grass[3] = {60, static_cast<unsigned char>(120 + (x * 7 + y * 3) % 30), 50};
                const unsigned char asphalt[3] = {90, 90, 95};
                bytes.push_back(mark ? 255 : road ? asphalt[channel] : grass[channel]);
            }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::string displayText(const ResourceNode& entry, float programValue)
{
    return QString::fromStdString(formatNumber(fieldFormat(entry), entry.convert(programValue, 1)))
        .trimmed()
        .toStdString();
}

class ImageToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installEnvironmentDialogs();
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        ASSERT_TRUE(input.connected());
        running->placeForPictures();
        folder = "/tmp/imgtool" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        running.reset();
        std::filesystem::remove_all(folder);
    }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        input.click(widget, at.x() < 0 ? widget->rect().center() : at);
        input.sync();
        pump();
    }
    void type(QWidget* window, const std::string& text)
    {
        for (char c : text)
            input.typeKey(window, static_cast<unsigned char>(c));
        input.sync();
        pump();
    }
    void retype(QLineEdit* edit, const std::string& text)
    {
        click(edit);
        input.typeKey(edit, kImgEnd);
        for (int i = 0; i < edit->text().size() + 2; ++i)
            input.typeKey(edit, kImgBackSpace);
        type(edit, text);
        ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text().toStdString() == text; })) << edit->text().toStdString();
    }
    // The menus from the one given down to the one holding the action (empty when none).
    static bool menusTo(QMenu* menu, QAction* action, std::vector<QMenu*>& path)
    {
        path.push_back(menu);
        for (QAction* entry : menu->actions())
            if (entry == action || (entry->menu() && menusTo(entry->menu(), action, path)))
                return true;
        path.pop_back();
        return false;
    }
    // The command's entry clicked in the menu bar: its menu opened by a click on its title, a
    // submenu by a click on its entry, then the entry clicked.
    bool menuCommand(int id)
    {
        QAction* action = running->frame()->action(id);
        QMenuBar* bar = running->frame()->menuBar();
        for (QAction* title : bar->actions()) {
            std::vector<QMenu*> path;
            if (!title->menu() || !menusTo(title->menu(), action, path))
                continue;
            click(bar, bar->actionGeometry(title).center());
            for (size_t i = 0; i < path.size(); ++i) {
                QMenu* menu = path[i];
                QAction* next = i + 1 < path.size() ? path[i + 1]->menuAction() : action;
                if (!pumpUntil(pump, [&] { return menu->isVisible() && !menu->actionGeometry(next).isEmpty(); }))
                    return false;
                input.click(menu, menu->actionGeometry(next).center());
                input.sync();
            }
            return true;
        }
        return false;
    }
    template <typename T>
    T* topLevel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
                return found;
        return nullptr;
    }
    void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        click(bar, bar->tabRect(index).center());
        ASSERT_TRUE(pumpUntil(pump, [&] { return tabs->currentIndex() == index; }));
    }
    EnvironmentKit* kit() { return running->view()->environmentModel()->environmentKit(); }
    std::string scaleName() const
    {
        return qEnvironmentVariable("QT_SCALE_FACTOR", "1") == "1.5" ? "scale1.5" : "scale1";
    }
    // The view from above, the origin in the middle, 600 units high.
    void lookFromAbove()
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        viewer->setCameraType(SoOrthographicCamera::getClassTypeId());
        auto* camera = static_cast<SoOrthographicCamera*>(viewer->getCamera());
        camera->position.setValue(0, 0, 3000);
        camera->orientation.setValue(SbRotation::identity());
        camera->height = 600;
        camera->nearDistance = 1;
        camera->farDistance = 10000;
        viewer->render();
    }
    // Where the scene's origin shows in the view's drawing area, in its own pixels.
    QPoint originOnScreen()
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        const SbViewportRegion& region = viewer->getViewportRegion();
        SbVec3f screen;
        viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(SbVec3f(0, 0, 0), screen);
        QWidget* area = viewer->getGLWidget();
        return QPoint(int(screen[0] * area->width()), int((1.0f - screen[1]) * area->height()));
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
    std::string folder;
};

}  // namespace

TEST_F(ImageToolWindowTest, TheToolFindsTheAerialPhotoAndScalesTurnsAndPlacesIt)
{
    const std::string photo = folder + "/photo.rgb";
    ASSERT_TRUE(writeAerialPhoto(photo));

    // Mode > Environment, then Add New: the terrain is the aerial photo, chosen in the file dialog.
    ASSERT_TRUE(menuCommand(cmd::ModeEnvironment));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->environmentModel() != nullptr; }));
    bool driven = false;
    apptest::whenModal<CEnvInfoDlg>([&](CEnvInfoDlg* dialog) {
        QWidget* terrain = dialog->page(CEnvInfoDlg::TerrainPage);
        click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_PHOTO));
        apptest::whenModal<QFileDialog>([&](QFileDialog* files) {
            auto* fileName = files->findChild<QLineEdit*>("fileNameEdit");
            fileName->setFocus();
            type(fileName, photo);
            ASSERT_TRUE(pumpUntil(pump, [&] { return fileName->text().toStdString() == photo; }));
            input.typeKey(fileName, kImgReturn);
            input.sync();
        });
        click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_PHOTO_OPEN));
        auto* photoFile = findControl<QLineEdit>(terrain, CEnvInfoTerrainPage::IDC_PHOTO_FILE);
        ASSERT_TRUE(pumpUntil(pump, [&] { return photoFile->text() == "photo.rgb"; })) << messages.lastText();
        click(findControl<QWidget>(dialog, kIdOk));
        driven = true;
    });
    ASSERT_TRUE(menuCommand(cmd::AddNewObject));
    ASSERT_TRUE(pumpUntil(pump, [&] { return driven && !topLevel<CEnvInfoDlg>(); }, 60000)) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // The photo is the kit's image surface, at the bounds the terrain page gave it.
    EnTerrain& terrain = running->view()->environmentModel()->info().terrain;
    ASSERT_EQ(terrain.type, 2);
    ASSERT_NE(kit()->imageSurface(), nullptr) << "the image tool finds the photo";
    float pixelsWide = 0, pixelsHigh = 0;
    kit()->getImagePixelSize(pixelsWide, pixelsHigh);
    EXPECT_EQ(pixelsWide, 400.0f);
    EXPECT_EQ(pixelsHigh, 300.0f);
    ImagePlacement placement;
    kit()->getImagePlacement(placement);
    const float startWidth = terrain.aerialBounds[2] - terrain.aerialBounds[0];
    EXPECT_NEAR(placement.width, startWidth, 0.01f);
    EXPECT_NEAR(terrain.aerialBounds[3] / terrain.aerialBounds[2], 0.75f, 1e-4f) << "the photo's proportions";

    // A click on the origin sphere opens the tool, in scale mode.
    lookFromAbove();
    running->settledPicture("image-tool-program-photo-" + scaleName());
    running->view()->viewer()->setViewing(FALSE);
    QWidget* area = running->view()->viewer()->getGLWidget();
    const QPoint origin = originOnScreen();
    ASSERT_TRUE(area->rect().contains(origin)) << origin.x() << "," << origin.y();
    click(area, origin);
    ASSERT_TRUE(pumpUntil(pump, [&] { return topLevel<CImageToolDlg>() != nullptr; }, 20000))
        << "the origin sphere clicked at " << origin.x() << "," << origin.y();
    CImageToolDlg* tool = topLevel<CImageToolDlg>();
    EXPECT_EQ(kit()->getToolMode(), EnvironmentKit::ScaleMode);
    tool->activateWindow();
    ASSERT_TRUE(pumpUntil(pump, [&] { return tool->isActiveWindow(); }, 10000));

    // Scale: the markers lie 120 apart; typed as 240 apart, the photo doubles.
    const ResourceNode* distance = theResources()->findNode("ImgScaleDistance");
    ASSERT_NE(distance, nullptr);
    auto* distanceEdit = findControl<QLineEdit>(tool->page(CImageToolDlg::ScaleTab), CImageToolDlg::IDC_DISTANCE);
    EXPECT_EQ(distanceEdit->text().trimmed().toStdString(), displayText(*distance, 120));
    retype(distanceEdit, displayText(*distance, 240));
    input.typeKey(distanceEdit, kImgReturn);
    input.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::fabs(terrain.aerialBounds[2] - startWidth) < 0.5f; }, 10000))
        << messages.lastText() << " " << terrain.aerialBounds[2];
    kit()->getImagePlacement(placement);
    EXPECT_NEAR(placement.width, 2 * startWidth, 0.05f);
    EXPECT_NEAR(terrain.aerialBounds[3], 0.75f * startWidth, 0.05f);
    QImage picture = apptest::windowPicture(tool);
    picture.save(QString::fromStdString(apptest::screenshotPath("image-tool-program-scale-" + scaleName())));

    // Rotate: 90 degrees typed.
    clickTab(tool->tabs(), CImageToolDlg::RotateTab);
    EXPECT_EQ(kit()->getToolMode(), EnvironmentKit::RotateMode);
    const ResourceNode* rotation = theResources()->findNode("ImgRotateRotation");
    ASSERT_NE(rotation, nullptr);
    retype(findControl<QLineEdit>(tool->page(CImageToolDlg::RotateTab), CImageToolDlg::IDC_ROTATION),
           displayText(*rotation, kImgPi / 2));
    click(findControl<QWidget>(tool, CImageToolDlg::IDC_APPLY));
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::fabs(terrain.aerialOrigin[0] - kImgPi / 2) < 1e-3f; }, 10000))
        << messages.lastText();

    // Origin: the photo point (150, -60) typed as the scene's origin.
    clickTab(tool->tabs(), CImageToolDlg::OriginTab);
    EXPECT_EQ(kit()->getToolMode(), EnvironmentKit::OriginMode);
    const ResourceNode* move = theResources()->findNode("ImgOriginMove");
    ASSERT_NE(move, nullptr);
    QWidget* originPage = tool->page(CImageToolDlg::OriginTab);
    retype(findControl<QLineEdit>(originPage, CImageToolDlg::IDC_ORIGIN_X), displayText(*move, 150));
    retype(findControl<QLineEdit>(originPage, CImageToolDlg::IDC_ORIGIN_Y), displayText(*move, -60));
    click(findControl<QWidget>(tool, CImageToolDlg::IDC_APPLY));
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::fabs(terrain.aerialOrigin[1] - 150) < 0.5f; }, 10000))
        << messages.lastText();
    EXPECT_NEAR(terrain.aerialOrigin[2], -60, 0.5f);
    kit()->getImagePlacement(placement);
    EXPECT_NEAR(placement.originX, terrain.aerialOrigin[1], 1e-3f);
    EXPECT_NEAR(placement.originY, terrain.aerialOrigin[2], 1e-3f);
    EXPECT_EQ(running->document()->modified(), 1);
    picture = apptest::windowPicture(tool);
    picture.save(QString::fromStdString(apptest::screenshotPath("image-tool-program-origin-" + scaleName())));
    running->settledPicture("image-tool-program-placed-" + scaleName());

    // Closed: the tool mode ends.
    tool->close();
    ASSERT_TRUE(pumpUntil(pump, [&] { return !tool->isVisible(); }));
    EXPECT_EQ(kit()->getToolMode(), EnvironmentKit::NoTool);

    // Saved and opened again: the view places the photo where the tool left it.
    const ImagePlacement applied = placement;
    const std::string path = folder + "/aerial.qel";
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Aerial"));
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    ASSERT_TRUE(menuCommand(cmd::ModeEnvironment));
    ASSERT_TRUE(pumpUntil(pump, [&] {
        EnvironmentModel* model = running->view()->environmentModel();
        return model && model->environmentKit() && model->environmentKit()->imageSurface();
    }, 20000));
    ImagePlacement reopened;
    kit()->getImagePlacement(reopened);
    EXPECT_NEAR(reopened.width, applied.width, 0.05f);
    EXPECT_NEAR(reopened.angle, applied.angle, 1e-4f);
    EXPECT_NEAR(reopened.originX, applied.originX, 0.01f) << "the origin's sign as the tool stored it";
    EXPECT_NEAR(reopened.originY, applied.originY, 0.01f);
}
