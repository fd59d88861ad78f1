// The environment dialogs as a user works them: clicks and keys sent through the X server, file
// dialogs answered by typing, what OK stores checked, and pictures saved to look at.
#include "../EnvironmentTestSupport.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"

#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvironmentMaterialProperties.h"
#include "environment/COverlaysDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/ControlIds.h"
#include "model/LocationDatabase.h"
#include "model/OverlayList.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kDown = 0xff54;

class EnvironmentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoDB::init();
        ASSERT_TRUE(input.connected());
        // A folder whose name a user types without the shift key.
        folder = "/tmp/envwin" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }

    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        input.click(widget, at.x() < 0 ? widget->rect().center() : at);
        input.sync();
        pump();
    }
    // Types plain characters (no shift) and the keys given, into the focused widget's window.
    void type(QWidget* window, const std::string& text)
    {
        for (char c : text)
            input.typeKey(window, static_cast<unsigned char>(c));
        input.sync();
        pumpUntil([this] { pump(); }, [] { return true; });
    }
    void key(QWidget* window, uint32_t keysym, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            input.typeKey(window, keysym);
        input.sync();
    }
    // Empties an edit box the way a user does: click, End, BackSpace over its text.
    void retype(QLineEdit* edit, const std::string& text)
    {
        click(edit);
        key(edit, kEnd);
        key(edit, kBackSpace, edit->text().size() + 2);
        type(edit, text);
        ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return edit->text().toStdString() == text; }))
            << "typed " << text << ", shown " << edit->text().toStdString();
    }
    // The next file dialog is answered by typing the path into its name box and pressing Return.
    // A timer looks for it from inside the dialog's own event loop.
    void answerFileDialogWith(const std::string& path)
    {
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [this, poll, path] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            // Without a window manager the program gives its new window the focus itself.
            if (!box->isActiveWindow()) {
                box->activateWindow();
                return;
            }
            poll->stop();
            poll->deleteLater();
            auto* name = box->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            type(name, path);
            ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return name->text().toStdString() == path; }))
                << name->text().toStdString();
            key(name, kReturn);
        });
        poll->start();
    }
    void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        click(bar, bar->tabRect(index).center());
        ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return tabs->currentIndex() == index; }));
    }
    QString picture(QWidget* window, const QString& name)
    {
        pump();
        QDir dir(QStringLiteral(VELDRA_BUILD_ROOT "/screenshots"));
        dir.mkpath(QStringLiteral("."));
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        const QString file = dir.filePath(name + QStringLiteral("-scale") + scale + QStringLiteral(".png"));
        window->repaint();
        screenPixels(window).save(file);
        return file;
    }

    ShippedEnvironmentLanguage language;
    MessageRecorder messages;
    XServerInput input;
    std::string folder;
};

}  // namespace

TEST_F(EnvironmentWindowTest, ANewEnvironmentFromADrawingWithSkyHazeAndALocation)
{
    const std::string drawing = folder + "/site.dxf";
    std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    CMyArr locations;
    EnLoc toledo;
    toledo.setName("Toledo");
    toledo.setLatitude("41.39.0N");
    toledo.setLongitude("83.33.0W");
    locations.add(toledo);
    float background[3] = {0.07f, 0.54f, 0.84f};
    EnvironmentInfoServices services;
    services.locations = &locations;
    std::copy(std::begin(background), std::end(background), services.viewerBackground);
    services.setViewerBackground = [&](const float rgb[3]) { std::copy(rgb, rgb + 3, background); };
    EnInfo record;
    CEnvInfoDlg dialog(record, false, services);
    dialog.terrainChanged = true;
    dialog.backgroundChanged = true;
    ASSERT_TRUE(showAndWait(&dialog));

    retype(findControl<QLineEdit>(&dialog, CEnvInfoDlg::IDC_NAME), "crossing");
    retype(findControl<QLineEdit>(&dialog, CEnvInfoDlg::IDC_TIME), "14.30");
    auto* terrain = dialog.page(CEnvInfoDlg::TerrainPage);
    click(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_MAP));
    auto* open = findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_MAP_OPEN);
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return open->isEnabled(); }));
    answerFileDialogWith(drawing);
    click(open);
    auto* mapFile = findControl<QLineEdit>(terrain, CEnvInfoTerrainPage::IDC_MAP_FILE);
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return mapFile->text() == "site.dxf"; })) << messages.lastText();
    EXPECT_TRUE(findControl<QWidget>(terrain, CEnvInfoTerrainPage::IDC_SCALE)->isEnabled()) << "a drawing's options";
    picture(&dialog, QStringLiteral("environment-terrain-page"));

    clickTab(dialog.tabs(), CEnvInfoDlg::SkyPage);
    auto* sky = static_cast<CEnvInfoSkyPage*>(dialog.page(CEnvInfoDlg::SkyPage));
    retype(findControl<QLineEdit>(sky, CEnvInfoSkyPage::IDC_INTENSITY), "0.6");
    auto* fog = findControl<QComboBox>(sky, CEnvInfoSkyPage::IDC_FOG);
    click(fog);
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return fog->view()->isVisible(); }));
    key(fog->view(), kDown);
    key(fog->view(), kReturn);
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return fog->currentIndex() == 1; })) << "haze";
    retype(findControl<QLineEdit>(sky, CEnvInfoSkyPage::IDC_VISIBILITY), "800");
    picture(&dialog, QStringLiteral("environment-sky-page"));
    // The colour editor: a modal dialog over the page that takes the clicks; a basic colour
    // clicked is previewed in the view at once, and its OK keeps it.
    QColor chosen;
    bool colourDriven = false;
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto* editor = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!editor || !editor->windowHandle() || !editor->windowHandle()->isExposed())
            return;
        if (!editor->isActiveWindow()) {
            editor->activateWindow();
            return;
        }
        poll->stop();
        poll->deleteLater();
        EXPECT_EQ(editor, sky->colorEditor());
        EXPECT_EQ(editor->parentWidget(), sky) << "parented to the page";
        EXPECT_TRUE(editor->isModal());
        QWidget* swatches = nullptr;
        for (QWidget* child : editor->findChildren<QWidget*>())
            if (QString(child->metaObject()->className()).contains("WellArray") && !swatches)
                swatches = child;
        ASSERT_NE(swatches, nullptr);
        click(swatches, QPoint(swatches->width() * 5 / 16, swatches->height() * 5 / 12));
        ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return background[2] != 0.84f; }));
        chosen = editor->currentColor();
        EXPECT_FLOAT_EQ(background[0], static_cast<float>(chosen.redF()));
        EXPECT_FLOAT_EQ(background[2], static_cast<float>(chosen.blueF()));
        picture(editor, QStringLiteral("environment-sky-colour"));
        auto* buttons = editor->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        click(buttons->button(QDialogButtonBox::Ok));
        colourDriven = true;
    });
    poll->start();
    click(findControl<QWidget>(sky, CEnvInfoSkyPage::IDC_COLOR));
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return colourDriven && !sky->colorEditor(); }));

    clickTab(dialog.tabs(), CEnvInfoDlg::LocationPage);
    auto* location = dialog.page(CEnvInfoDlg::LocationPage);
    // A new environment names no place: none is chosen until the user picks one of the list.
    auto* places = findControl<QComboBox>(location, CEnvInfoLocationPage::IDC_LOCATION);
    EXPECT_EQ(places->currentIndex(), -1);
    click(places, QPoint(places->width() - 8, places->height() / 2));
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return places->view()->isVisible(); }));
    key(places->view(), kDown);
    key(places->view(), kReturn);
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return places->currentIndex() == 0; }));
    EXPECT_EQ(places->currentText(), "Toledo");
    retype(findControl<QLineEdit>(location, CEnvInfoLocationPage::IDC_LATITUDE), "41.40.0");
    picture(&dialog, QStringLiteral("environment-location-page"));

    click(findControl<QWidget>(&dialog, kIdOk));
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return !dialog.isVisible(); })) << messages.lastText();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_STREQ(record.name, "crossing");
    EXPECT_STREQ(record.time, "14.30");
    EXPECT_EQ(record.terrain.type, 1);
    EXPECT_EQ(std::string(record.terrain.mapPath), drawing);
    EXPECT_FLOAT_EQ(record.sky.ambientIntensity, 0.6f);
    EXPECT_EQ(record.sky.fogType, 1);
    EXPECT_NEAR(record.sky.visibility, 800 * 12.0f, 0.01f);
    EXPECT_FLOAT_EQ(record.sky.skyColor[0], static_cast<float>(chosen.redF()));
    EXPECT_STREQ(record.location.name, "Toledo");
    EXPECT_STREQ(locations.at(0)->latitude, "41.40.0") << "the database learns the edit";
    EXPECT_TRUE(dialog.terrainChanged);
}

TEST_F(EnvironmentWindowTest, AnOutOfRangeValueKeepsTheDialogOnItsPage)
{
    EnInfo record;
    const EnInfo before = record;
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    ASSERT_TRUE(showAndWait(&dialog));
    clickTab(dialog.tabs(), CEnvInfoDlg::PhysicalPage);
    retype(findControl<QLineEdit>(dialog.page(CEnvInfoDlg::PhysicalPage), CEnvInfoPhysicalPage::kEditIds[5]), "5000");
    clickTab(dialog.tabs(), CEnvInfoDlg::TerrainPage);
    click(findControl<QWidget>(&dialog, kIdOk));
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return !messages.shown().empty(); }));
    EXPECT_NE(messages.lastText().find("Gravity"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.tabs()->currentIndex(), CEnvInfoDlg::PhysicalPage);
    EXPECT_EQ(QApplication::focusWidget(),
              findControl<QWidget>(dialog.page(CEnvInfoDlg::PhysicalPage), CEnvInfoPhysicalPage::kEditIds[5]));
    EXPECT_EQ(record.physical.gravity, before.physical.gravity);
    picture(&dialog, QStringLiteral("environment-physical-page-refused"));
    click(findControl<QWidget>(&dialog, kIdCancel));
}

TEST_F(EnvironmentWindowTest, HidingAnOverlayByClicks)
{
    OverlayList overlays;
    overlays.syncWithScene(nullptr);
    overlays.add("roads");
    COverlaysDlg dialog(overlays, true);
    ASSERT_TRUE(showAndWait(&dialog));
    auto* list = findControl<QListWidget>(&dialog, COverlaysDlg::IDC_LIST);
    click(list->viewport(), list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return !list->item(1)->isSelected(); }));
    click(findControl<QWidget>(&dialog, COverlaysDlg::IDC_BACKDROP));
    picture(&dialog, QStringLiteral("overlays-dialog"));
    click(findControl<QWidget>(&dialog, kIdOk));
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return !dialog.isVisible(); }));
    EXPECT_EQ(overlays.isVisible("roads"), 0);
    EXPECT_EQ(showOverlayField("roads")->getValue(), -1);
    EXPECT_EQ(overlays.backdrop().visible, 0);
    overlays.clear();
}

TEST_F(EnvironmentWindowTest, ARoadsFrictionSetByKeys)
{
    MaterialProperties road;
    road.initAsphalt();
    CEnvironmentMaterialProperties dialog(road);
    ASSERT_TRUE(showAndWait(&dialog));
    retype(findControl<QLineEdit>(&dialog, CEnvironmentMaterialProperties::kFields[5].edit), "0.4");
    picture(&dialog, QStringLiteral("terrain-material"));
    click(findControl<QWidget>(&dialog, kIdOk));
    ASSERT_TRUE(pumpUntil([this] { pump(); }, [&] { return !dialog.isVisible(); })) << messages.lastText();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(road.value[5], 0.4f);
}
