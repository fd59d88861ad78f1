// The environment dialogs driven through their widgets on the offscreen platform: what OK
// stores, what a refusal keeps, what Cancel puts back.
#include "EnvironmentTestSupport.h"

#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvironmentMaterialProperties.h"
#include "environment/COverlaysDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "model/LocationDatabase.h"
#include "model/MaterialFile.h"
#include "model/OverlayList.h"
#include "platform/tests/TempDir.h"
#include "translator/DwgBridge.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Selects the old text first so the typed keys replace it instead of joining it. Key events reach
// the field the way a user's typing does, so input limits and handlers tied to editing run, which
// setText would partly bypass. The control is used without a null check: the id must name a line
// edit below the widget passed in, which is why fields on a tab are reached through their page.
void typeInto(QWidget* dialog, int id, const QString& text)
{
    auto* edit = findControl<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Works for push, radio and check buttons alike, since click() belongs to their shared base class;
// on a disabled button it does nothing. The slots run before click() returns, so a press that
// opens a modal box returns only after that box closes. Whatever answers the box must be queued
// before the press.
void press(QWidget* dialog, int id)
{
    findControl<QAbstractButton>(dialog, id)->click();
}

// GoogleTest builds a new fixture for each test, so files and recorded messages do not carry over
// from one test to the next. Members are built in the order declared and destroyed in reverse: the
// language is there before a dialog asks for a text and goes last.
class EnvironmentDialogsTest : public ::testing::Test {
protected:
    // Runs after the members are constructed and before the test body. Inventor has to be
    // initialised before scene objects or fields are created; repeating the call for each test is
    // harmless.
    void SetUp() override { SoDB::init(); }
    ShippedEnvironmentLanguage language;
    MessageRecorder messages;
    TempDir dir;
};

}  // namespace

// Follows one accepted OK from the typed text to the record, across the main fields, the physical
// page and the location page. The date shows the two forms in use: 06/21/2010 in the record
// appears as 21/06/2010, and the typed 17/12/2026 goes back as 12/17/2026.
TEST_F(EnvironmentDialogsTest, OkStoresThePagesAndTheCalculationCopies)
{
    EnInfo record;
    std::strcpy(record.date, "06/21/2010");
    // Set before the dialog is built, because the date field is already filled when the
    // constructor returns.
    language.configuration.setDateStyle(1);
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    EXPECT_EQ(findControl<QLineEdit>(&dialog, CEnvInfoDlg::IDC_DATE)->text(), "21/06/2010");
    EXPECT_EQ(dialog.tabs()->count(), 5) << "terrain, sky, physical data, location, traffic signals";
    typeInto(&dialog, CEnvInfoDlg::IDC_NAME, QString(40, 'n'));
    typeInto(&dialog, CEnvInfoDlg::IDC_DATE, "17/12/2026");
    typeInto(&dialog, CEnvInfoDlg::IDC_TIME, "14:30");
    typeInto(dialog.page(CEnvInfoDlg::PhysicalPage), CEnvInfoPhysicalPage::kEditIds[1], "10.00");  // mph
    typeInto(dialog.page(CEnvInfoDlg::LocationPage), CEnvInfoLocationPage::IDC_LATITUDE, "40.26.30N");
    typeInto(dialog.page(CEnvInfoDlg::LocationPage), CEnvInfoLocationPage::IDC_LONGITUDE, "83.0.0W");
    press(&dialog, kIdOk);
    // Printing the last message makes a failed OK explain itself: it shows the text of the
    // refusal.
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(std::string(record.name), std::string(30, 'n')) << "cut to 30 characters";
    EXPECT_STREQ(record.date, "12/17/2026") << "day first typed, month first stored";
    EXPECT_STREQ(record.time, "14:30");
    // 10 miles per hour is 10 * 63360 inches in 3600 seconds, which gives 176.
    EXPECT_NEAR(record.physical.windSpeed, 176.0f, 0.01f) << "10 mph in inches per second";
    // The calculation data holds its own copy of the wind speed, so an OK that updated just the
    // physical block would leave the two disagreeing.
    EXPECT_NEAR(record.calcData.windSpeed, 176.0f, 0.01f);
    EXPECT_STREQ(record.location.latitude, "40.26.30N");
    // Neither the terrain nor the sky page was touched, so both flags must stay false although
    // other pages were stored.
    EXPECT_FALSE(dialog.terrainChanged);
    EXPECT_FALSE(dialog.backgroundChanged);
}

// Plants three bad values on two pages and corrects them one at a time. Each OK must stop at the
// first one left, in the order wind, temperature, latitude, and bring its page to the front.
TEST_F(EnvironmentDialogsTest, AValueOutOfRangeKeepsTheDialogOnItsPage)
{
    EnInfo record;
    // A copy by value, taken before the dialog gets the record, so later comparisons do not depend
    // on what the defaults are.
    const EnInfo before = record;
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    // Needed for the isVisible() check further down: a dialog that was never shown reports false
    // even when OK has refused to close it.
    dialog.show();
    auto* physical = dialog.page(CEnvInfoDlg::PhysicalPage);
    typeInto(physical, CEnvInfoPhysicalPage::kEditIds[1], "99999");  // wind, far out of range
    typeInto(physical, CEnvInfoPhysicalPage::kEditIds[4], "9999");   // temperature, too
    // Degrees, minutes and seconds separated by dots; 60 minutes is one more than the largest
    // valid value, 59.
    typeInto(dialog.page(CEnvInfoDlg::LocationPage), CEnvInfoLocationPage::IDC_LATITUDE, "40.60.0N");
    // Moves away from the pages with the bad values, so finding the physical page in front after
    // OK shows that the refusal switched to it.
    dialog.tabs()->setCurrentIndex(CEnvInfoDlg::TerrainPage);
    press(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.tabs()->currentIndex(), CEnvInfoDlg::PhysicalPage);
    ASSERT_EQ(messages.shown().size(), 1u) << "only the first failure is reported";
    EXPECT_NE(messages.lastText().find("Wind Speed"), std::string::npos) << messages.lastText();
    EXPECT_EQ(std::memcmp(&record.physical, &before.physical, sizeof record.physical), 0);

    // The next failing field is reported at the next OK; the latitude after it.
    typeInto(physical, CEnvInfoPhysicalPage::kEditIds[1], "0");
    // Emptied before the next OK, so the text checked afterwards cannot be left over from the
    // previous refusal.
    messages.clear();
    press(&dialog, kIdOk);
    EXPECT_NE(messages.lastText().find("Temperature"), std::string::npos) << messages.lastText();
    typeInto(physical, CEnvInfoPhysicalPage::kEditIds[4], "68");
    messages.clear();
    press(&dialog, kIdOk);
    EXPECT_EQ(dialog.tabs()->currentIndex(), CEnvInfoDlg::LocationPage);
    EXPECT_EQ(messages.lastText(), languageText("ErEnLocBadLat"));
    // By now the physical page passes and just the latitude fails. The wind must still equal the
    // copy, so a page that passes may not be stored before the later pages have been checked.
    EXPECT_EQ(record.physical.windSpeed, before.physical.windSpeed) << "the environment is unchanged";
}

// The blocks share one record and depend on their order: the missing path must survive the
// refusals, and the last block empties it. The files created in the temporary folder also stay for
// the blocks after them.
TEST_F(EnvironmentDialogsTest, AMissingTerrainFileIsNamedAndAnUnchangedOneIsNotLookedUp)
{
    EnInfo record;
    record.terrain.type = 1;
    const std::string gone = dir.file("gone.dxf");
    std::strcpy(record.terrain.mapPath, gone.c_str());
    EnvironmentInfoServices services;
    {
        // Unchanged since the dialog opened: not looked up again.
        CEnvInfoDlg dialog(record, true, services);
        press(&dialog, kIdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    }
    {
        CEnvInfoDlg dialog(record, true, services);
        // A bare file name is looked for in the folder of the stored drawing. That is the
        // temporary folder here, so the message is expected to name the full path there.
        typeInto(dialog.page(CEnvInfoDlg::TerrainPage), CEnvInfoTerrainPage::IDC_MAP_FILE, "other.dxf");
        press(&dialog, kIdOk);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_NE(messages.lastText().find(dir.file("other.dxf")), std::string::npos) << messages.lastText();
        EXPECT_STREQ(record.terrain.mapPath, gone.c_str());
    }
    {
        // A DWG drawing without the translator's DWG converter: refused clearly.
        std::ofstream(dir.file("plan.dwg")) << "AC1015";
        EnvironmentInfoServices noBridge;
        std::filesystem::create_directories(dir.file("translator"));
        // The translator file is created, but no dwgbridge folder stands beside it yet; that
        // difference separates this block from the next one.
        noBridge.drawingTranslator = dir.file("translator/drawconv");
        std::ofstream(noBridge.drawingTranslator) << "#!/bin/sh\n";
        CEnvInfoDlg dialog(record, true, noBridge);
        typeInto(dialog.page(CEnvInfoDlg::TerrainPage), CEnvInfoTerrainPage::IDC_MAP_FILE, "plan.dwg");
        press(&dialog, kIdOk);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages.lastText(), languageText("ErDwgNoConverter"));
        EXPECT_STREQ(record.terrain.mapPath, gone.c_str());
    }
    // The bridge needs Node, so on a machine where none is found this block is skipped and the
    // test still passes.
    if (!translator::findNode().empty()) {
        // With the bridge script beside the translator (and node), a DWG drawing is taken as
        // the terrain's drawing: the view converts it as it does a DXF drawing.
        EnvironmentInfoServices withBridge;
        withBridge.drawingTranslator = dir.file("translator/drawconv");
        std::filesystem::create_directories(dir.file("translator/dwgbridge"));
        // The script holds nothing but a comment. OK still accepts the drawing, so acceptance
        // depends on the bridge being present and not on a finished conversion.
        std::ofstream(dir.file("translator/dwgbridge/dwg2dxf.mjs")) << "// bridge\n";
        // Works on a copy so that the original record keeps type 1 and the missing path, which the
        // Remove block below starts from.
        EnInfo copy = record;
        CEnvInfoDlg dialog(copy, true, withBridge);
        typeInto(dialog.page(CEnvInfoDlg::TerrainPage), CEnvInfoTerrainPage::IDC_MAP_FILE, "plan.dwg");
        press(&dialog, kIdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(copy.terrain.type, 1);
        EXPECT_STREQ(copy.terrain.mapPath, dir.file("plan.dwg").c_str());
        EXPECT_TRUE(dialog.terrainChanged);
    }
    {
        // Remove switches to None; OK stores type 0 and the emptied path.
        CEnvInfoDlg dialog(record, true, services);
        press(dialog.page(CEnvInfoDlg::TerrainPage), CEnvInfoTerrainPage::IDC_MAP_REMOVE);
        press(&dialog, kIdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.terrain.type, 0);
        EXPECT_STREQ(record.terrain.mapPath, "");
        EXPECT_TRUE(dialog.terrainChanged);
    }
}

// After a save the terrain must refer to the new file: its name in the field, its full path in the
// record, and scale and flip back at their neutral values.
TEST_F(EnvironmentDialogsTest, SavingTheTerrainTakesTheSavedFilesFolder)
{
    EnInfo record;
    record.terrain.type = 1;
    const std::string drawing = dir.file("site.dxf");
    std::ofstream(drawing) << "0\nEOF\n";
    std::strcpy(record.terrain.mapPath, drawing.c_str());
    // Scale 2 and a set flip differ from the 1 and 0 expected at the end, so the test can tell a
    // reset from values that were never touched.
    record.terrain.scale = 2;
    record.terrain.flipX = 1;
    // A second folder, different from the one holding the drawing. The field shows just site.q3d,
    // so resolving that name against the old folder would give the wrong path.
    TempDir elsewhere;
    const std::string saved = elsewhere.file("site.q3d");
    EnvironmentInfoServices services;
    services.hasGeometry = true;
    // Stands in for the scene export: it writes a minimal Inventor file, so the path exists when
    // OK looks at it, and returns 0, which the page takes as success.
    services.exportScene = [](const std::string& path) {
        std::ofstream(path) << "#Inventor V2.1 ascii\n\nSeparator { }\n";
        return 0;
    };
    CEnvInfoDlg dialog(record, true, services);
    dialog.show();
    // The save dialog is answered with the path typed into its name box.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(saved));
        QTest::keyClick(name, Qt::Key_Return);
    });
    press(dialog.page(CEnvInfoDlg::TerrainPage), CEnvInfoTerrainPage::IDC_SAVE_AS);
    EXPECT_EQ(findControl<QLineEdit>(dialog.page(0), CEnvInfoTerrainPage::IDC_MAP_FILE)->text(), "site.q3d");
    press(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(std::string(record.terrain.mapPath), saved) << "looked for where it was written";
    EXPECT_EQ(record.terrain.scale, 1.0f);
    EXPECT_EQ(record.terrain.flipX, 0);
    EXPECT_EQ(record.terrain.type, 1);
}

// Covers both directions between the record and the database: a place known to the record alone is
// added to the list, and an edited place from the list is written back to its entry.
TEST_F(EnvironmentDialogsTest, ALocationTheDatabaseLacksIsKept)
{
    CMyArr database;
    EnLoc toledo;
    toledo.setName("Toledo");
    toledo.setLatitude("41.39.0N");
    database.add(toledo);
    EnInfo record;
    record.location.setName("Lima");
    record.location.setLatitude("40.44.0N");
    record.location.setLongitude("84.6.0W");
    EnvironmentInfoServices services;
    services.locations = &database;
    CEnvInfoDlg dialog(record, true, services);
    auto* page = dialog.page(CEnvInfoDlg::LocationPage);
    // Lima is in the record but not in the database, so the combo has to show a name that the
    // database could not supply.
    EXPECT_EQ(findControl<QComboBox>(page, CEnvInfoLocationPage::IDC_LOCATION)->currentText(), "Lima");
    EXPECT_EQ(findControl<QLineEdit>(page, CEnvInfoLocationPage::IDC_LATITUDE)->text(), "40.44.0N");
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_STREQ(record.location.name, "Lima");
    EXPECT_STREQ(record.location.latitude, "40.44.0N");
    // The database grows from one entry to two; the new place is appended, so Toledo keeps index
    // 0, which the second half relies on.
    ASSERT_EQ(database.size(), 2u) << "the location is offered again in later environments";
    EXPECT_STREQ(database.at(1)->name, "Lima");

    // Choosing a listed location shows its coordinates; an edit of them updates its record.
    CEnvInfoDlg again(record, true, services);
    auto* combo = findControl<QComboBox>(again.page(CEnvInfoDlg::LocationPage), CEnvInfoLocationPage::IDC_LOCATION);
    // Setting the index from code emits currentIndexChanged but not activated, so the coordinates
    // must follow the change of index itself.
    combo->setCurrentIndex(combo->findText("Toledo"));
    EXPECT_EQ(findControl<QLineEdit>(again.page(3), CEnvInfoLocationPage::IDC_LATITUDE)->text(), "41.39.0N");
    typeInto(again.page(3), CEnvInfoLocationPage::IDC_LATITUDE, "41.40.0N");
    press(&again, kIdOk);
    // The edited latitude goes into the entry for Toledo, while the record switches from Lima to
    // Toledo.
    EXPECT_STREQ(database.at(0)->latitude, "41.40.0N");
    EXPECT_STREQ(record.location.name, "Toledo");
}

// An unnamed location (a case whose environment names no place) keeps its own coordinates and
// offset on an OK that never opened the location page: it does not take the list's first place.
TEST_F(EnvironmentDialogsTest, AnUnnamedLocationKeepsItsOwnValues)
{
    CMyArr database;
    EnLoc abidjan;
    abidjan.setName("Abidjan, CI");
    abidjan.setLatitude("5.19.00N");
    abidjan.setLongitude("4.02.00W");
    database.add(abidjan);
    EnLoc toledo;
    toledo.setName("Toledo");
    toledo.setLatitude("41.39.0N");
    database.add(toledo);
    EnInfo record;
    record.location.setLatitude("51.29.54N");
    record.location.setLongitude("0.07.32W");
    record.location.gmtOffset = 5.75f;  // shown rounded to one decimal
    // The reference for a byte comparison. An offset read back from the page's one-decimal text
    // could not return as 5.75, so OK must leave an untouched location alone instead of parsing
    // its fields again.
    const EnLoc before = record.location;
    EnvironmentInfoServices services;
    services.locations = &database;
    CEnvInfoDlg dialog(record, true, services);
    auto* page = dialog.page(CEnvInfoDlg::LocationPage);
    auto* combo = findControl<QComboBox>(page, CEnvInfoLocationPage::IDC_LOCATION);
    // A QComboBox selects its first entry when items are added to an empty one, so the page has to
    // clear the selection; otherwise Abidjan would appear as the place.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(findControl<QLineEdit>(page, CEnvInfoLocationPage::IDC_LATITUDE)->text(), "51.29.54N");
    EXPECT_EQ(findControl<QLineEdit>(page, CEnvInfoLocationPage::IDC_LONGITUDE)->text(), "0.07.32W");
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(std::memcmp(&record.location, &before, sizeof before), 0)
        << "stored " << record.location.name << " " << record.location.latitude << " " << record.location.gmtOffset;
    EXPECT_EQ(database.size(), 2u) << "an unnamed place is not added to the location database";

    // A named location left as it was keeps its exact offset too; choosing a place takes its values.
    record.location.setName("Lima");
    const EnLoc lima = record.location;
    CEnvInfoDlg again(record, true, services);
    press(&again, kIdOk);
    EXPECT_EQ(std::memcmp(&record.location, &lima, sizeof lima), 0) << record.location.gmtOffset;
    CEnvInfoDlg chosen(record, true, services);
    auto* list = findControl<QComboBox>(chosen.page(CEnvInfoDlg::LocationPage), CEnvInfoLocationPage::IDC_LOCATION);
    list->setCurrentIndex(list->findText("Abidjan, CI"));
    press(&chosen, kIdOk);
    EXPECT_STREQ(record.location.name, "Abidjan, CI");
    EXPECT_STREQ(record.location.latitude, "5.19.00N");
    // No offset was set for Abidjan, so its default of 0 replaces the 5.75 that the record held
    // until now.
    EXPECT_EQ(record.location.gmtOffset, 0.0f);
}

// The colour editor is a modal dialog over the page: each colour shows in the view at once;
// its Cancel puts the page's colour back, its OK keeps the colour for the page, and Cancel of the
// whole dialog puts the view's colour back and leaves the record as it was.
TEST_F(EnvironmentDialogsTest, CancelPutsTheViewersColourBack)
{
    EnInfo record;
    // Differs from the 0.07 the view starts with, so the two ways back can be told apart:
    // cancelling the editor returns to the page's 0.2, cancelling the dialog to the view's 0.07.
    record.sky.skyColor[0] = 0.2f;
    const EnInfo before = record;
    float shown[3] = {0.07f, 0.54f, 0.84f};
    EnvironmentInfoServices services;
    // The view's colour is handed over before the dialog is built, since this is what Cancel must
    // restore later.
    std::copy(std::begin(shown), std::end(shown), services.viewerBackground);
    services.setViewerBackground = [&](const float rgb[3]) { std::copy(rgb, rgb + 3, shown); };
    CEnvInfoDlg dialog(record, true, services);
    auto* sky = static_cast<CEnvInfoSkyPage*>(dialog.page(CEnvInfoDlg::SkyPage));
    // The order matters. Rejecting first finds the page still at 0.2; accepting second leaves it
    // red, which gives the dialog's Cancel a kept colour to undo. The other way round, the
    // rejected edit would return to red and the 0.2 check would fail.
    for (const bool keep : {false, true}) {
        // A value no colour can have, so the preview check fails if the queued lambda never ran.
        float previewed = -1;
        // Runs inside the editor's modal loop, the time when colorEditor() gives a pointer; once
        // the press has returned it must be null again.
        QTimer::singleShot(0, [&] {
            QColorDialog* editor = sky->colorEditor();
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isModal());
            EXPECT_EQ(editor->parentWidget(), sky);
            editor->setCurrentColor(QColor(255, 0, 0));
            // Read before the editor is closed, so it records the preview and not the result of OK
            // or Cancel.
            previewed = shown[0];
            if (keep)
                editor->accept();
            else
                editor->reject();
        });
        press(sky, CEnvInfoSkyPage::IDC_COLOR);
        EXPECT_EQ(sky->colorEditor(), nullptr);
        EXPECT_FLOAT_EQ(previewed, 1.0f) << "previewed at once";
        EXPECT_FLOAT_EQ(shown[0], keep ? 1.0f : 0.2f) << (keep ? "OK keeps the colour" : "Cancel puts it back");
    }
    press(&dialog, kIdCancel);
    EXPECT_FLOAT_EQ(shown[0], 0.07f) << "the old colour is back";
    EXPECT_FLOAT_EQ(shown[2], 0.84f);
    EXPECT_EQ(std::memcmp(&record.sky, &before.sky, sizeof record.sky), 0);
}

TEST_F(EnvironmentDialogsTest, SkyPageStoresIntensityFogAndTheImage)
{
    EnInfo record;
    const std::string image = dir.file("clouds.bmp");
    // Writes a real, readable bitmap, so the path typed below names an existing image.
    QImage(8, 4, QImage::Format_RGB32).save(QString::fromStdString(image));
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    auto* sky = dialog.page(CEnvInfoDlg::SkyPage);
    typeInto(sky, CEnvInfoSkyPage::IDC_INTENSITY, "0.75");
    // The slider counts in hundredths: 0.75 typed puts it at 75, so the edit and the slider must
    // follow each other.
    EXPECT_EQ(findControl<CQelSlider>(sky, CEnvInfoSkyPage::IDC_INTENSITY_SLIDER)->value(), 75);
    findControl<QComboBox>(sky, CEnvInfoSkyPage::IDC_FOG)->setCurrentIndex(1);
    typeInto(sky, CEnvInfoSkyPage::IDC_VISIBILITY, "500");
    press(sky, CEnvInfoSkyPage::IDC_USE_IMAGE);
    typeInto(sky, CEnvInfoSkyPage::IDC_IMAGE, QString::fromStdString(image));
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(record.sky.ambientIntensity, 0.75f);
    EXPECT_EQ(record.sky.fogType, 1);
    EXPECT_NEAR(record.sky.visibility, 500 * 12.0f, 0.01f) << "feet shown, inches stored";
    EXPECT_EQ(record.sky.useImage, 1);
    EXPECT_EQ(std::string(record.sky.imagePath), image);
    EXPECT_TRUE(dialog.backgroundChanged);
}

TEST_F(EnvironmentDialogsTest, OverlaysDialogSetsTheFlagsAndTheFields)
{
    OverlayList overlays;
    overlays.syncWithScene(nullptr);
    overlays.add("Roads");
    overlays.add("Signs");
    COverlaysDlg dialog(overlays, false);
    auto* list = findControl<QListWidget>(&dialog, COverlaysDlg::IDC_LIST);
    // Two names were added but three rows appear: the list already held an entry, which takes row
    // 0. Roads is therefore row 1 and Signs row 2.
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(1)->isSelected());
    // The false given to the constructor disables the box, yet it stays checked; OK must read its
    // state whether or not it is enabled.
    EXPECT_FALSE(findControl<QCheckBox>(&dialog, COverlaysDlg::IDC_BACKDROP)->isEnabled());
    EXPECT_TRUE(findControl<QCheckBox>(&dialog, COverlaysDlg::IDC_BACKDROP)->isChecked());
    // Item views take mouse events on their viewport, and visualItemRect uses the same
    // coordinates. The click must toggle Roads alone: Signs has to stay selected to remain visible
    // after OK.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(list->item(1)->isSelected());
    press(&dialog, kIdOk);
    EXPECT_EQ(overlays.isVisible("Roads"), 0);
    EXPECT_EQ(overlays.isVisible("Signs"), 1);
    ASSERT_NE(showOverlayField("Roads"), nullptr);
    // The value -1 equals Inventor's SO_SWITCH_NONE, with which a switch node shows none of its
    // children.
    EXPECT_EQ(showOverlayField("Roads")->getValue(), -1) << "its objects are hidden";
    EXPECT_EQ(overlays.backdrop().visible, 1) << "a disabled box still passes its state";

    // Cancel changes nothing.
    COverlaysDlg cancelled(overlays, true);
    auto* again = findControl<QListWidget>(&cancelled, COverlaysDlg::IDC_LIST);
    // Roads was hidden by the first dialog. Selecting it here would show it again on OK, so a 0
    // after Cancel proves that the selection was dropped.
    again->item(1)->setSelected(true);
    press(&cancelled, kIdCancel);
    EXPECT_EQ(overlays.isVisible("Roads"), 0);
    overlays.clear();
}

// The blocks hand one record on: the first stores friction 0.4, the second relies on it to show
// that refusals store nothing, and the third replaces it through New.
TEST_F(EnvironmentDialogsTest, MaterialOkStoresAndRefusalsKeepTheDialogOpen)
{
    MaterialProperties road;
    road.initAsphalt();
    {
        CEnvironmentMaterialProperties dialog(road);
        EXPECT_FALSE(dialog.curveRejected());
        // Checked before any edit: the curve is already worked out from the record when the dialog
        // opens.
        EXPECT_NEAR(dialog.curve().crossing, 0.100, 0.0005);
        EXPECT_NEAR(dialog.curve().unloadStart, 0.090, 0.0005);
        typeInto(&dialog, CEnvironmentMaterialProperties::kFields[5].edit, "0.4");
        // This slider counts in thousandths, so 0.4 becomes 400, unlike the sky intensity slider
        // with its hundredths.
        EXPECT_EQ(findControl<CQelSlider>(&dialog, CEnvironmentMaterialProperties::kFields[5].slider)->value(), 400);
        typeInto(&dialog, CEnvironmentMaterialProperties::IDC_NAME, "Wet road");
        press(&dialog, kIdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    }
    EXPECT_FLOAT_EQ(road.value[5], 0.4f);
    EXPECT_STREQ(road.name, "Wet road");
    {
        // A curve that never reaches the maximum force: the dialog stays open with the edits.
        CEnvironmentMaterialProperties dialog(road);
        dialog.show();
        typeInto(&dialog, CEnvironmentMaterialProperties::kFields[0].edit, "20000");
        typeInto(&dialog, CEnvironmentMaterialProperties::kFields[5].edit, "0.6");
        messages.clear();
        press(&dialog, kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages.lastText(), languageText("ErMatBadFmax"));
        EXPECT_EQ(findControl<QLineEdit>(&dialog, CEnvironmentMaterialProperties::kFields[5].edit)->text(), "0.6");
        // The refusal concerns the curve, but the friction typed with it must not be stored
        // either: the fields are stored together or not at all.
        EXPECT_FLOAT_EQ(road.value[5], 0.4f) << "nothing stored";
        // Apply with the rejected curve puts the fields back to the record.
        press(&dialog, CEnvironmentMaterialProperties::IDC_APPLY);
        EXPECT_EQ(findControl<QLineEdit>(&dialog, CEnvironmentMaterialProperties::kFields[0].edit)->text(), "5000.0");
        // A name over 30 characters.
        typeInto(&dialog, CEnvironmentMaterialProperties::IDC_NAME, QString(31, 'x'));
        messages.clear();
        press(&dialog, kIdOk);
        EXPECT_EQ(messages.lastText(), languageText("ErNameTooLong"));
        EXPECT_TRUE(dialog.isVisible());
        press(&dialog, kIdCancel);
    }
    {
        // New changes the record at once; Cancel does not take it back.
        CEnvironmentMaterialProperties dialog(road);
        press(&dialog, CEnvironmentMaterialProperties::IDC_NEW);
        press(&dialog, kIdCancel);
        EXPECT_STREQ(road.name, "Default Environment Material");
        EXPECT_FLOAT_EQ(road.value[5], 1.0f);
    }
}

// Three saves in a row: one stopped by the range check, one that fails on writing, and one that
// succeeds and is read back.
TEST_F(EnvironmentDialogsTest, MaterialSaveAsChecksFirstAndReportsAFailedWrite)
{
    MaterialProperties road;
    road.initAsphalt();
    CEnvironmentMaterialProperties dialog(road);
    dialog.show();
    typeInto(&dialog, CEnvironmentMaterialProperties::kFields[5].edit, "99");  // friction beyond its range
    // No answer is queued for a file box, so this press returns only if the range check refuses
    // before such a box opens.
    press(&dialog, CEnvironmentMaterialProperties::IDC_SAVE_AS);
    EXPECT_NE(messages.lastText().find("Friction"), std::string::npos) << messages.lastText();
    EXPECT_FLOAT_EQ(road.value[5], 1.0f) << "an unchecked value never reaches the record";

    typeInto(&dialog, CEnvironmentMaterialProperties::kFields[5].edit, "0.4");
    // A folder that takes no files, even from the superuser.
    const std::string unwritable = "/proc/road.matl";
    // Queues one answer for one file box, so it must be called again before each press. The inner
    // lambda copies the path because it runs after this call has returned, when the reference may
    // no longer be valid.
    const auto answer = [&](const std::string& path) {
        QTimer::singleShot(0, [path] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            auto* name = box->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path));
            QTest::keyClick(name, Qt::Key_Return);
        });
    };
    messages.clear();
    answer(unwritable);
    press(&dialog, CEnvironmentMaterialProperties::IDC_SAVE_AS);
    EXPECT_NE(messages.lastText().find(unwritable), std::string::npos) << messages.lastText();
    // The values are taken into the record before the file is written, so they stay there even
    // when the write fails and OK was never pressed.
    EXPECT_FLOAT_EQ(road.value[5], 0.4f) << "the shown values reach the record";

    const std::string written = dir.file("road.matl");
    messages.clear();
    answer(written);
    press(&dialog, CEnvironmentMaterialProperties::IDC_SAVE_AS);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // A fresh object, so the friction of 0.4 can come only from the file and not from the record
    // that was saved.
    MaterialProperties back;
    char error[1024] = {};
    ASSERT_TRUE(MaterialFile::readEnvironmentFile(back, written, error, sizeof error)) << error;
    EXPECT_FLOAT_EQ(back.value[5], 0.4f);
    press(&dialog, kIdCancel);
}
