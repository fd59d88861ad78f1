// A new environment made as a user makes it in the running program: the environment
// information dialog driven with clicks and keys through the X server, a drawing chosen in the
// file dialog and translated, haze chosen; the 3-D view's picture afterwards, overlays hidden,
// and the case saved and read back. The Default Type chosen on the terrain page reaches the
// drawing's shapes.
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "environment/CEnvInfoDlg.h"
#include "environment/COverlaysDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "model/LocationDatabase.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/EnvironmentModel.h"
#include "model/OverlayList.h"
#include "translator/tests/SitePlan.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace apptest {
inline std::string hexAround(const std::string& bytes, size_t at)
{
    std::string text;
    char cell[4];
    for (size_t i = at >= 8 ? at - 8 : 0; i < std::min(bytes.size(), at + 24); ++i) {
        std::snprintf(cell, sizeof cell, "%02x ", static_cast<unsigned char>(bytes[i]));
        text += cell;
    }
    return text;
}
}  // namespace apptest

namespace {

constexpr uint32_t kReturnKey = 0xff0d;
constexpr uint32_t kDownKey = 0xff54;

class EnvironmentEditingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment's dialogs join the view's factory as the program brings them in.
        installEnvironmentDialogs();
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        ASSERT_TRUE(input.connected());
        running->placeForPictures();
        // A folder a user types without the shift key.
        folder = "/tmp/envapp" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        running.reset();
        std::filesystem::remove_all(folder);
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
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

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
    std::string folder;
};

}  // namespace

TEST_F(EnvironmentEditingWindowTest, ANewEnvironmentFromADrawingThroughTheDialog)
{
    std::filesystem::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv",
                                    environment.dataRoot() + "drawconv");
    const std::string drawing = folder + "/site.dxf";
    std::ofstream(drawing) << translatortest::sitePlanDrawing();
    command(cmd::ModeEnvironment);

    bool driven = false;
    apptest::whenModal<CEnvInfoDlg>([&](CEnvInfoDlg* dialog) {
        auto* name = findControl<QLineEdit>(dialog, CEnvInfoDlg::IDC_NAME);
        click(name);
        input.typeKey(name, 0xff57);  // End, then BackSpace over the proposed name
        for (int i = 0; i < name->text().size() + 2; ++i)
            input.typeKey(name, 0xff08);
        type(name, "main crossing");
        ASSERT_TRUE(pumpUntil(pump, [&] { return name->text() == "main crossing"; })) << name->text().toStdString();
        QWidget* terrain = dialog->page(CEnvInfoDlg::TerrainPage);
        click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_MAP));
        // Open... shows the file dialog: the drawing's path typed into it. A timer looks for it
        // from inside the file dialog's own event loop.
        apptest::whenModal<QFileDialog>([&](QFileDialog* files) {
            auto* fileName = files->findChild<QLineEdit*>("fileNameEdit");
            fileName->setFocus();
            type(fileName, drawing);
            ASSERT_TRUE(pumpUntil(pump, [&] { return fileName->text().toStdString() == drawing; }));
            input.typeKey(fileName, kReturnKey);
            input.sync();
        });
        click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_MAP_OPEN));
        auto* mapFile = findControl<QLineEdit>(terrain, CEnvInfoTerrainPage::IDC_MAP_FILE);
        ASSERT_TRUE(pumpUntil(pump, [&] { return mapFile->text() == "site.dxf"; })) << messages.lastText();
        // Haze on the sky page.
        QTabBar* tabs = dialog->tabs()->tabBar();
        click(tabs, tabs->tabRect(CEnvInfoDlg::SkyPage).center());
        auto* fog = findControl<QComboBox>(dialog->page(CEnvInfoDlg::SkyPage), CEnvInfoSkyPage::IDC_FOG);
        ASSERT_TRUE(pumpUntil(pump, [&] { return fog->isVisible(); }));
        click(fog);
        ASSERT_TRUE(pumpUntil(pump, [&] { return fog->view()->isVisible(); }));
        input.typeKey(fog->view(), kDownKey);
        input.typeKey(fog->view(), kReturnKey);
        input.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return fog->currentIndex() == 1; }));
        click(findControl<QWidget>(dialog, kIdOk));
        driven = true;
    });
    command(cmd::AddNewObject);
    ASSERT_TRUE(driven);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    EnvironmentModel* model = running->view()->environmentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->info().name, "main crossing");
    EXPECT_EQ(model->geometryFilePath(), drawing);
    EXPECT_EQ(model->info().sky.fogType, 1);
    ASSERT_NE(running->view()->environmentScene(), nullptr);
    running->view()->viewer()->setCameraType(SoOrthographicCamera::getClassTypeId());
    running->view()->viewer()->getCamera()->position.setValue(0, 0, 100);
    running->view()->viewer()->getCamera()->orientation.setValue(SbRotation::identity());
    running->view()->viewer()->viewAll();
    running->settledPicture("environment-new-drawing-haze");

    // Hiding the default overlay, which the drawing's objects belong to, hides them.
    apptest::whenModal<COverlaysDlg>([&](COverlaysDlg* dialog) {
        auto* list = findControl<QListWidget>(dialog, COverlaysDlg::IDC_LIST);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                click(list->viewport(), list->visualItemRect(list->item(i)).center());
        ASSERT_TRUE(pumpUntil(pump, [&] { return list->selectedItems().isEmpty(); }));
        click(findControl<QWidget>(dialog, kIdOk));
    });
    command(cmd::Overlays);
    const OverlayList& overlays = model->overlays();
    ASSERT_GT(overlays.count(), 0);
    for (int i = 0; i < overlays.count(); ++i) {
        EXPECT_EQ(overlays.at(i).visible, 0) << overlays.at(i).name;
        ASSERT_NE(showOverlayField(overlays.at(i).name), nullptr);
        EXPECT_EQ(showOverlayField(overlays.at(i).name)->getValue(), -1);
    }
    running->view()->viewer()->render();
    running->settledPicture("environment-overlays-hidden");

    // Saved, read back and saved again under the same name: the same bytes. (Reading a case
    // back sets the backdrop's shown flag from whether there is a background image, so the
    // comparison starts from a case read once.)
    const std::string path = folder + "/crossing.qel";
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Crossing"));
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Crossing"));
    std::ifstream a(path, std::ios::binary);
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    a.close();
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Crossing"));
    std::ifstream b(path, std::ios::binary);
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytesA.size(), 1000u);
    size_t firstDifference = 0;
    while (firstDifference < std::min(bytesA.size(), bytesB.size()) && bytesA[firstDifference] == bytesB[firstDifference])
        ++firstDifference;
    EXPECT_TRUE(bytesA == bytesB) << "sizes " << bytesA.size() << " and " << bytesB.size() << ", first difference at "
                                  << firstDifference << " [" << apptest::hexAround(bytesA, firstDifference) << "] ["
                                  << apptest::hexAround(bytesB, firstDifference) << "]";
}

TEST_F(EnvironmentEditingWindowTest, TheDrawingsShapesTakeTheDefaultTypeChosenOnTheTerrainPage)
{
    std::filesystem::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv",
                                    environment.dataRoot() + "drawconv");
    const std::string drawing = folder + "/site.dxf";
    std::ofstream(drawing) << translatortest::sitePlanDrawing();
    command(cmd::ModeEnvironment);

    bool driven = false;
    apptest::whenModal<CEnvInfoDlg>([&](CEnvInfoDlg* dialog) {
        QWidget* terrain = dialog->page(CEnvInfoDlg::TerrainPage);
        click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_MAP));
        apptest::whenModal<QFileDialog>([&](QFileDialog* files) {
            auto* fileName = files->findChild<QLineEdit*>("fileNameEdit");
            fileName->setFocus();
            type(fileName, drawing);
            ASSERT_TRUE(pumpUntil(pump, [&] { return fileName->text().toStdString() == drawing; }));
            input.typeKey(fileName, kReturnKey);
            input.sync();
        });
        click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_MAP_OPEN));
        auto* mapFile = findControl<QLineEdit>(terrain, CEnvInfoTerrainPage::IDC_MAP_FILE);
        ASSERT_TRUE(pumpUntil(pump, [&] { return mapFile->text() == "site.dxf"; })) << messages.lastText();
        // Default Type: two down from Road is Curb.
        auto* types = findControl<QComboBox>(terrain, CEnvInfoTerrainPage::IDC_TYPE_LIST);
        ASSERT_EQ(types->currentIndex(), 2);
        click(types);
        ASSERT_TRUE(pumpUntil(pump, [&] { return types->view()->isVisible(); }));
        input.typeKey(types->view(), kDownKey);
        input.typeKey(types->view(), kDownKey);
        input.typeKey(types->view(), kReturnKey);
        input.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return types->currentIndex() == 4; })) << types->currentIndex();
        click(findControl<QWidget>(dialog, kIdOk));
        driven = true;
    });
    command(cmd::AddNewObject);
    ASSERT_TRUE(driven);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    EnvironmentModel* model = running->view()->environmentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->info().terrain.defaultSurfaceType, 4);
    // The drawing's shapes stand in object separators of the scene, as the 3-D editor keeps them.
    SoSeparator* root = model->sceneRoot();
    ASSERT_NE(root, nullptr);
    int kits = 0;
    for (int i = 0; i < root->getNumChildren(); ++i) {
        SoNode* child = root->getChild(i);
        if (!child->isOfType(SoSeparator::getClassTypeId()) || static_cast<SoSeparator*>(child)->getNumChildren() == 0)
            continue;
        SoNode* first = static_cast<SoSeparator*>(child)->getChild(0);
        if (!first->isOfType(PickableShapeKit::getClassTypeId()))
            continue;
        ++kits;
        EXPECT_EQ(static_cast<PickableShapeKit*>(first)->poSurfaceType.getValue(), 4) << i;
    }
    EXPECT_GT(kits, 0);
    // The drawing's faces are curbs for the methods, no longer roads.
    EXPECT_EQ(model->info().patches.roadCount, 0);
    EXPECT_GT(model->info().patches.curbCount, 0);
    running->document()->setModified(0);  // closes without asking to save
}

// The Location page offers the places of the shipped list; a place that is not in it is typed
// into the list's field, kept with the environment and, once the case is closed, in the list the
// next environments are offered.
TEST_F(EnvironmentEditingWindowTest, TheLocationPageOffersTheShippedPlacesAndKeepsATypedOne)
{
    command(cmd::ModeEnvironment);
    int listed = 0;
    bool hasChicago = false, driven = false;
    apptest::whenModal<CEnvInfoDlg>([&](CEnvInfoDlg* dialog) {
        QTabBar* tabs = dialog->tabs()->tabBar();
        click(tabs, tabs->tabRect(CEnvInfoDlg::LocationPage).center());
        QWidget* page = dialog->page(CEnvInfoDlg::LocationPage);
        auto* places = findControl<QComboBox>(page, CEnvInfoLocationPage::IDC_LOCATION);
        ASSERT_TRUE(pumpUntil(pump, [&] { return places->isVisible(); }));
        listed = places->count();
        hasChicago = places->findText(QStringLiteral("Chicago, US")) >= 0;
        ASSERT_TRUE(places->isEditable());
        QLineEdit* field = places->lineEdit();
        click(field);
        input.typeKey(field, 'a', XServerInput::kControl);
        type(field, "Maple and 5th");
        ASSERT_TRUE(pumpUntil(pump, [&] { return places->currentText() == "Maple and 5th"; }))
            << places->currentText().toStdString();
        auto* latitude = findControl<QLineEdit>(page, CEnvInfoLocationPage::IDC_LATITUDE);
        click(latitude);
        input.typeKey(latitude, 'a', XServerInput::kControl);
        type(latitude, "41.40.0N");
        ASSERT_TRUE(pumpUntil(pump, [&] { return latitude->text() == "41.40.0N"; }));
        saveScreenshot(dialog, QStringLiteral("environment-location-typed-scale") +
                                   qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")));
        click(findControl<QWidget>(dialog, kIdOk));
        driven = true;
    });
    command(cmd::AddNewObject);
    ASSERT_TRUE(driven);
    EXPECT_GE(listed, 300) << "the shipped list";
    EXPECT_TRUE(hasChicago);
    EnvironmentModel* model = running->view()->environmentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->info().location.name, "Maple and 5th") << messages.lastText();
    EXPECT_STREQ(model->info().location.latitude, "41.40.0N");

    // Closed: the list the program keeps holds the new place beside the shipped ones.
    running->document()->setModified(0);
    running.reset();
    CMyArr kept;
    readLocationDatabase(kept, environment.dataRoot() + "SupportFiles/DB/EnvLocation.LDB");
    bool typedKept = false, shippedKept = false;
    for (size_t i = 0; i < kept.size(); ++i) {
        typedKept |= std::string(kept.at(i)->name) == "Maple and 5th";
        shippedKept |= std::string(kept.at(i)->name) == "Chicago, US";
    }
    EXPECT_TRUE(typedKept);
    EXPECT_TRUE(shippedKept);
}
