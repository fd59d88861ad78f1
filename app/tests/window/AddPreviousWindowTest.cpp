// Add > Previous in the running program as a user works it, with keys and clicks: the object
// picker offers case files and databases alike in every mode, and a vehicle of the shipped
// generic database is added in Vehicle mode by typing the database's name and picking the
// vehicle from the list it shows.
#include "app/CFileOpen.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/widgets/tests/x11/XServerInput.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

class AddPreviousWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        ASSERT_TRUE(input.connected());
        running->placeForPictures();
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    void typeText(QWidget* widget, const std::string& text)
    {
        for (char c : text)
            input.typeKey(widget, static_cast<unsigned char>(c));
        input.sync();
    }
    VehicleManager& vehicles() const
    {
        return *running->document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput input;
    std::unique_ptr<apptest::RunningApp> running;
};

}  // namespace

TEST_F(AddPreviousWindowTest, EveryModeOffersCaseFilesAndDatabases)
{
    for (int mode : {cmd::ModeHuman, cmd::ModeVehicle, cmd::ModeEnvironment}) {
        command(mode);
        QStringList filters;
        apptest::whenModal<CFileOpen>([&](CFileOpen* dialog) {
            filters = dialog->nameFilters();
            input.typeKey(dialog, XServerInput::kKeyEscape);
            input.sync();
        });
        command(cmd::AddPreviousObject);
        EXPECT_EQ(filters, CFileOpen::objectFileFilters()) << mode;
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_TRUE(filters.front().contains(QStringLiteral("*.qel")) && filters.front().contains(QStringLiteral("*.DB")))
            << filters.front().toStdString();
    }
}

TEST_F(AddPreviousWindowTest, AVehicleOfTheGenericDatabaseIsAddedInVehicleMode)
{
    command(cmd::ModeVehicle);
    const std::string database = environment.dataRoot() + "SupportFiles/DB/generic.DB";
    ASSERT_TRUE(std::filesystem::exists(database));
    std::string picked;
    bool stayedOpen = false;
    apptest::whenModal<CFileOpen>([&](CFileOpen* dialog) {
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(fileName, nullptr);
        input.click(fileName, fileName->rect().center());
        input.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return fileName->hasFocus(); }));
        typeText(fileName, database);
        ASSERT_TRUE(pumpUntil(pump, [&] { return fileName->text().toStdString() == database; }))
            << fileName->text().toStdString();
        // Open with a typed file: its vehicles are listed and the picker stays for the choice.
        input.typeKey(fileName, XServerInput::kKeyReturn);
        input.sync();
        QListWidget* list = dialog->objectList();
        ASSERT_TRUE(pumpUntil(pump, [&] { return list->count() >= 2; })) << list->count();
        stayedOpen = dialog->isVisible();
        const QRect second = list->visualItemRect(list->item(1));
        input.click(list->viewport(), second.center());
        input.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return list->currentRow() == 1; }));
        picked = list->item(1)->text().toStdString();
        apptest::windowPicture(dialog).save(QString::fromStdString(apptest::screenshotPath(
            "add-previous-picker-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));
        input.typeKey(list, XServerInput::kKeyReturn);
        input.sync();
    });
    command(cmd::AddPreviousObject);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(picked.empty());
    ASSERT_EQ(vehicles().count(), 1) << messages.lastText();
    EXPECT_EQ(vehicles().vehicleAt(0)->getName(), picked.substr(0, 30));
    EXPECT_FALSE(vehicles().vehicleAt(0)->createdInCase);
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->currentText().toStdString(), picked.substr(0, 30));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    running->settledPicture("add-previous-database-vehicle-scale" +
                           qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString());
}
