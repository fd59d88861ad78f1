// Add > Previous in the running program as a user works it, with keys and clicks: the object
// picker offers case files and databases alike in every mode, and a vehicle of the shipped
// generic database is added in Vehicle mode by typing the database's name and picking the
// vehicle from the list it shows.
#include "app/CFileOpen.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/widgets/tests/x11/XServerInput.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCamera.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Drives the whole program through its X server input, with a fixture that starts it and shuts it
// down for each test. A handler for the modal picker is registered first, then the command that
// opens the picker is triggered; the handler works the dialog while it is open and leaves its
// findings in local variables that the test checks afterwards. Input arrives asynchronously, so
// the longer test pumps events until each step has taken effect before it sends the next.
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
        // Clears the modified mark so that closing the program does not stop to ask about saving.
        // The checks matter because this also runs when SetUp gave up early.
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    // Sends the keys only; the caller has to wait until the text has arrived. The cast keeps bytes
    // above 127 from turning into negative key codes.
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

    // Declared first so that it is built before the other members and destroyed after them.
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
        // Starts empty for each mode, so a picker that never opened shows up as a mismatch and not
        // as the previous mode's filters.
        QStringList filters;
        apptest::whenModal<CFileOpen>([&](CFileOpen* dialog) {
            filters = dialog->nameFilters();
            // Escape leaves the picker without adding anything, so the next mode starts from the
            // same case.
            input.typeKey(dialog, XServerInput::kKeyEscape);
            input.sync();
        });
        command(cmd::AddPreviousObject);
        EXPECT_EQ(filters, CFileOpen::objectFileFilters()) << mode;
        // Ends the test before front() is called on an empty list.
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
    // An ASSERT inside the handler leaves only the handler. The name then stays empty, and the
    // check after the command ends the test.
    std::string picked;
    bool stayedOpen = false;
    apptest::whenModal<CFileOpen>([&](CFileOpen* dialog) {
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(fileName, nullptr);
        input.click(fileName, fileName->rect().center());
        input.sync();
        // Keys typed before the field has the focus could be lost or go elsewhere.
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
        // The generic vehicles' names say their style once, whole.
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        for (const char* name : {"Crew Cab Pickup", "Passenger Van", "4-Door Sport-Utility"})
            EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " in " << names.join(", ").toStdString();
        // The three-axle truck, the longest vehicle of the database.
        int truck = 1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(QStringLiteral("3-Axle")))
                truck = i;
        // A row scrolled out of sight can't be clicked. The row's rectangle is in the viewport's
        // coordinates, so the click goes to the viewport and not to the list.
        list->scrollToItem(list->item(truck));
        const QRect row = list->visualItemRect(list->item(truck));
        input.click(list->viewport(), row.center());
        input.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return list->currentRow() == truck; }));
        picked = list->item(truck)->text().toStdString();
        // The scale factor is part of the file name, so runs at different scales keep separate
        // pictures.
        apptest::windowPicture(dialog).save(QString::fromStdString(apptest::screenshotPath(
            "add-previous-picker-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));
        input.typeKey(list, XServerInput::kKeyReturn);
        input.sync();
    });
    // The view close up, as after a small object: the vehicle added is fitted to the view.
    SoQtExaminerViewer* viewer = running->view()->viewer();
    // Must happen before the command: the camera is put 60 units from the origin, looking at it
    // with z up, so the later corner check tests the fitting and not a view that was already wide
    // enough.
    if (SoCamera* camera = viewer->getCamera()) {
        camera->position.setValue(0.0f, -60.0f, 0.0f);
        camera->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, 1));
    }
    command(cmd::AddPreviousObject);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(picked.empty());
    ASSERT_EQ(vehicles().count(), 1) << messages.lastText();
    // The stored name holds at most 30 characters, so the listed name is cut to that length before
    // comparing; a shorter one is compared whole.
    EXPECT_EQ(vehicles().vehicleAt(0)->getName(), picked.substr(0, 30));
    EXPECT_FALSE(vehicles().vehicleAt(0)->createdInCase);
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->currentText().toStdString(), picked.substr(0, 30));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // The whole vehicle in the view: its bounding box's corners project inside the picture.
    SoGetBoundingBoxAction box(viewer->getViewportRegion());
    box.apply(viewer->getSceneGraph());
    const SbBox3f bounds = box.getBoundingBox();
    const SbViewVolume volume = viewer->getCamera()->getViewVolume(viewer->getViewportRegion().getViewportAspectRatio());
    for (int corner = 0; corner < 8; ++corner) {
        const SbVec3f& low = bounds.getMin();
        const SbVec3f& high = bounds.getMax();
        // Each bit of the corner number picks the high or low end of one axis: corner 5, binary
        // 101, is high x, low y, high z.
        const SbVec3f point(corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1], corner & 4 ? high[2] : low[2]);
        SbVec3f screen;
        volume.projectToScreen(point, screen);
        // Projected coordinates run from 0 to 1 across the picture; the extra 0.01 allows for
        // rounding at the edges.
        EXPECT_TRUE(screen[0] >= -0.01f && screen[0] <= 1.01f && screen[1] >= -0.01f && screen[1] <= 1.01f)
            << "corner " << corner << " at " << screen[0] << "," << screen[1];
    }
    running->settledPicture("add-previous-database-vehicle-scale" +
                           qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString());
}
