// The tire dialog (and, with the two-dimensional model, the tire page and the body sides) in
// the running program, as a user reaches it: a click on a wheel of the sample
// case's car in the 3-D view, "Tire..." in the wheel menu, then the lists, the boxes and the
// buttons, all through the X server. What OK stores reaches the case file and the method.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/chassis/CgSideRules.h"
#include "editors/chassis/dialogs/C2DCGStiffnessDlg.h"
#include "editors/tire/dialogs/C2DTireDataDlg.h"
#include "editors/tire/dialogs/CFyVsSlipAngleDlg.h"
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"
#include "editors/tire/dialogs/CTableValueDlgs.h"
#include "editors/tire/dialogs/CTireFrictionDataDlg.h"
#include "editors/tire/dialogs/CTireInfoDlg.h"
#include "editors/tire/dialogs/CTirePhysicalDataDlg.h"
#include "editors/tire/dialogs/TireLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/methods/tests/window/ViewClickSupport.h"
#include "foundation/FormatText.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/CgBasis.h"
#include "foundation/widgets/CEditGrid.h"
#include "methods/StandInRecordLog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/MessageType.h"
#include "platform/ApplicationProfile.h"

#include <Inventor/SoPath.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using eventwindow::pump;

// The chassis and tire layers are installed before the program is made, removed after.
class TireDialogsInstalled {
public:
    // Runs as a member of TireWindowProgram, ahead of the RunningApp, which is made later and so
    // finds both layers in place.
    TireDialogsInstalled()
    {
        installChassisDialogs();
        installTireDialogs();
    }
    // Takes the layers out in the reverse order of their installation, the tire layer first. The
    // names passed here are the keys of the removal and must match those the layers are installed
    // under.
    ~TireDialogsInstalled()
    {
        removeProgramDialogLayer("editors/tire");
        removeProgramDialogLayer("editors/chassis");
    }
};

// Adds the display scale to a picture's name, so that runs at different scales do not overwrite
// each other's pictures. "tire-friction" becomes "tire-friction-scale1" when QT_SCALE_FACTOR is
// not set and "tire-friction-scale2" when it is "2".
std::string tirePictureName(const char* name)
{
    return std::string(name) + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// Copies size bytes from data into a vector, so that whole records can be compared with EXPECT_EQ
// and kept after the record itself has changed. The comparison is byte for byte, padding included.
// The caller must pass a size that does not exceed the record.
std::vector<unsigned char> recordBytes(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

// One running program for the tests of this file: the sample case, the car on show in Vehicle mode.
struct TireWindowProgram {
    // The order of these three members matters. They are built from the top down and destroyed
    // from the bottom up, so the running program goes first, then the dialog layers, then the
    // environment that holds its files.
    apptest::AppEnvironment environment;
    TireDialogsInstalled dialogs;
    // Empty until SetUpTestSuite fills it, because the profile path has to be set from the
    // environment before the program starts.
    std::unique_ptr<apptest::RunningApp> running;
};
// Made in SetUpTestSuite and deleted in TearDownTestSuite, null outside of them. All tests share
// this one program, so what a test stores in the car is still there for the next one.
TireWindowProgram* g_program = nullptr;

class TireWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The environment and the layers are made here, then the profile path is set to a file in
        // that environment, and the program is started last, with the sample case as its argument.
        g_program = new TireWindowProgram;
        platform::setApplicationProfilePath(g_program->environment.file("VELDRA.ini"));
        g_program->running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
    }
    static void TearDownTestSuite()
    {
        // The check for running covers a start that failed before the program object was made.
        if (g_program && g_program->running) {
            // A method process that is still connected is stopped while the view that gives access
            // to it still exists.
            if (PhysicsProcess* process = g_program->running->view()->physicsProcess(); process && process->IsConnected())
                process->Stop();
            g_program->running->document()->setModified(0);
        }
        // The profile path is reset after the program is gone, since until then the program may
        // still use the file in its environment.
        delete g_program;
        g_program = nullptr;
        platform::setApplicationProfilePath(std::string());
    }
    // Brings the shared program back to a known state before a test: the flags, the current event
    // and vehicle, the model and the mode. It does not restore the car's tires or body, so a test
    // that needs the earlier values takes its own copy first. A failed ASSERT here makes the test
    // framework skip the test body.
    void SetUp() override
    {
        running = g_program->running.get();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        // The nodes are looked up again for each test, since a test may have opened another case
        // file and so replaced them.
        car = pickup = nullptr;
        // The vehicle named "Car" is the car and whatever else is found is the pickup. This works
        // for a case of two vehicles; with a third, the last one that is not "Car" would be taken.
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->getName() == "Car")
                car = vehicles().vehicleAt(i);
            else
                pickup = vehicles().vehicleAt(i);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(pickup, nullptr);
        crossing = nullptr;
        pickupOnly = nullptr;
        // Only the added event is known by name; an event of another name is taken as the sample's
        // crossing event. On the first test the added event is not found and pickupOnly stays
        // null.
        for (int32_t i = 0; i < events().count(); ++i)
            if (std::string(events().eventAt(i)->eventName) == "The pickup alone")
                pickupOnly = events().eventAt(i);
            else
                crossing = events().eventAt(i);
        ASSERT_NE(crossing, nullptr);
        // A second event, of the pickup alone: a change of the car is no reason to calculate it again.
        if (!pickupOnly) {
            // Added when the case does not hold it yet. A later test finds it by name in the loop
            // above, so it is not added twice.
            pickupOnly = apptest::addEvent(caseFile(), "The pickup alone");
            ASSERT_NE(pickupOnly, nullptr);
            // The event lists one vehicle, the pickup. The tests rely on this when they expect its
            // needsRecalc to stay 0 after the car has changed.
            pickupOnly->info.numVehicles = 1;
            pickupOnly->info.vehicleIds[0] = pickup->id();
        }
        // The crossing event has to be the current one, as the view's model mode is checked below
        // right after this event's header is changed.
        events().setCurrentId(crossing->id());
        // The sample's event uses the two-dimensional model; the tire dialog is that of the
        // three-dimensional one.
        crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 1;
        ASSERT_EQ(running->view()->threeDMode(), 1);
        // The flags are cleared after the changes made above, so that a needsRecalc or modified
        // flag seen later in a test comes from what the test did in the dialogs.
        crossing->clearDirty();
        pickupOnly->clearDirty();
        running->document()->setModified(0);
        vehicles().setCurrentId(car->id());
        // The mode stays as the previous test left it, so the command is given only when the
        // program is not in Vehicle mode yet.
        if (running->view()->mode() != Mode::Vehicle) {
            ASSERT_TRUE(command(cmd::ModeVehicle));
            ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        }
        // With viewing off, the examiner viewer passes mouse clicks to the scene instead of using
        // them to turn the camera. Without this a click on a wheel would not select it. viewAll
        // then brings the whole car into the window, so that the named parts can be clicked.
        running->view()->viewer()->setViewing(FALSE);
        running->view()->viewer()->viewAll();
    }
    // Stops a script that a failed test left unfinished, so that its remaining steps do not run
    // into the next test.
    void TearDown() override { script.stop(); }

    // Asks the document anew on every call, so the sections reached through it belong to the case
    // that is open now, also after a test has opened another file.
    CaseFile& caseFile() { return running->document()->caseFile(); }
    VehicleManager& vehicles() { return *caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager& events() { return *caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    bool command(int id)
    {
        // The command states are brought up to date first, as the click goes to the real command
        // and depends on its being enabled at that moment.
        running->frame()->refreshCommandStates();
        return eventwindow::clickCommand(user, running->frame(), id);
    }
    ::testing::AssertionResult runScript(std::vector<eventwindow::Script::Step> steps, int boundMs = 60000)
    {
        // Hands the steps to the script and keeps the event loop turning until they are done. The
        // steps run from within that loop, while the dialogs are open, which is why the tests are
        // written as lists of steps and not as plain calls.
        script.run(std::move(steps), boundMs);
        // The wait is 5000 ms longer than the bound given to the script, 65000 against 60000 by
        // default. A script that gives up at its own bound is then reported by the step that
        // failed, and not by this outer wait.
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs + 5000))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        // Success means that the steps were gone through. An ASSERT that fails inside a step
        // leaves just that step's function and marks the test as failed by itself, without
        // changing this result.
        return ::testing::AssertionSuccess();
    }
    // The click travels through the X server, so its effect may come after this returns. Callers
    // wait with pumpUntil for the state they need before they go on.
    void clickOn(QWidget* w)
    {
        user.click(w, w->rect().center());
        user.sync();
    }
    // A check box is pressed on its box (its widget may be wider than its text).
    void clickBox(QCheckBox* box)
    {
        // Half the height is used for both coordinates: in a widget 20 high and 150 wide the click
        // lands at (10, 10), on the box, where the centre at (75, 10) could miss both box and
        // text.
        user.click(box, QPoint(box->height() / 2, box->height() / 2));
        user.sync();
    }
    // Opens the list with a click and clicks the item of the text.
    void chooseText(QComboBox* box, const QString& text)
    {
        // findText gives -1 for a text that is not in the list, and the check below ends the
        // function then. The text must match the whole item, upper and lower case included. The
        // failed check ends this helper only; its caller goes on.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // The list opens once the dialog has the keyboard and the box is enabled; a click that a
        // loaded X server delivered before then is given again.
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->isVisible() && box->isEnabled() && box->window()->isActiveWindow(); }));
        clickOn(box);
        // The second click is given only while the list is still hidden, since a click on a box
        // whose list is open could close it again.
        if (!pumpUntil(pump, [&] { return box->view()->isVisible(); }, 5000))
            clickOn(box);
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->view()->isVisible(); }));
        QAbstractItemView* list = box->view();
        // visualRect is in the coordinates of the list's viewport, so the click goes to the
        // viewport and not to the list widget. The item must lie within the visible part of the
        // list.
        const QRect item = list->visualRect(list->model()->index(index, 0));
        user.click(list->viewport(), item.center());
        user.sync();
        // Both conditions are needed. When the wanted text was the current one already, the index
        // matches from the start and the closing of the list is what shows that the click arrived.
        ASSERT_TRUE(pumpUntil(pump, [&] { return !list->isVisible() && box->currentIndex() == index; }))
            << box->currentIndex();
    }
    // Takes the name of a part in the 3-D view, not of wheels alone: the two-dimensional test
    // passes "front" to click on the body.
    eventwindow::Script::Step clickWheel(const char* wheelName)
    {
        return eventwindow::clickNamed(user, running->view(), wheelName);
    }
    // A step has three parts: the text that names it in a failure, the condition it waits for, and
    // the action done once the condition holds. This one waits for the wheel menu that clickWheel
    // has opened and leaves it by its tire button.
    eventwindow::Script::Step tireFromTheMenu()
    {
        return {"the wheel menu", [] { return eventwindow::shownDialog<CWheelDlg>() != nullptr; },
                [this] {
                    CWheelDlg* menu = eventwindow::shownDialog<CWheelDlg>();
                    // A dialog may be shown before it is the active window, so the click is held
                    // back until it is active.
                    ASSERT_TRUE(pumpUntil(pump, [&] { return menu->isActiveWindow(); }));
                    ASSERT_TRUE(menu->control(CWheelDlg::IDC_TIRE)->isEnabled());
                    clickOn(menu->control(CWheelDlg::IDC_TIRE));
                }};
    }
    // Gives null while no tire dialog is shown, so it serves both as a condition and as access to
    // the dialog. Steps ask for it again instead of keeping the pointer, because the dialog lasts
    // no longer than its stay on the screen.
    static CTireInfoDlg* tireDialog() { return eventwindow::shownDialog<CTireInfoDlg>(); }
    ::testing::AssertionResult inTireDialog(const char* wheelName, std::function<void(CTireInfoDlg&)> act)
    {
        // Runs the whole way from the click on the wheel to the closed dialogs. The act must close
        // the tire dialog itself, with OK or Cancel; otherwise the last step waits until the
        // script gives up.
        return runScript({
            clickWheel(wheelName),
            tireFromTheMenu(),
            {"the tire dialog", [] { return tireDialog() != nullptr; },
             [this, act] {
                 CTireInfoDlg* dialog = tireDialog();
                 ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
                 act(*dialog);
             }},
            {"the dialogs closed", [] { return !tireDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
        });
    }
    std::vector<unsigned char> carWheels() const
    {
        std::vector<unsigned char> bytes;
        // Goes through the wheels in a fixed order, axle by axle, so two results are equal only if
        // each wheel has kept its own bytes.
        for (const auto& axle : car->wheels)
            for (const VeWheelInfo& wheel : axle) {
                // Eight bytes are taken from numTires on, followed by the complete tire record, so
                // a change in either range shows up when two results are compared.
                const auto count = recordBytes(&wheel.numTires, 8);
                const auto tire = recordBytes(&wheel.tire, sizeof wheel.tire);
                bytes.insert(bytes.end(), count.begin(), count.end());
                bytes.insert(bytes.end(), tire.begin(), tire.end());
            }
        return bytes;
    }
    // The light-truck highway tire, dual, in the open tire dialog.
    void chooseLightTruckDuals(CTireInfoDlg& dialog)
    {
        // The type is chosen before the model. Size and database are not touched here: the two
        // checks expect them to follow from the choice of the model.
        chooseText(dialog.control<QComboBox>(CTireInfoDlg::IDC_TYPE), QStringLiteral("Light Truck"));
        chooseText(dialog.control<QComboBox>(CTireInfoDlg::IDC_MODEL), QStringLiteral("Highway"));
        EXPECT_EQ(dialog.control<QComboBox>(CTireInfoDlg::IDC_SIZE)->currentText(), QStringLiteral("LT245/75R16"));
        EXPECT_EQ(dialog.control<QComboBox>(CTireInfoDlg::IDC_DATABASE)->currentText(), QStringLiteral("generic.DB"));
        auto* duals = dialog.control<QCheckBox>(CTireInfoDlg::IDC_DUALS);
        // The box is clicked only when it is clear, since a click on a checked box would turn the
        // duals off. It may be checked already, as the car keeps what an earlier OK stored.
        if (!duals->isChecked()) {
            clickBox(duals);
            ASSERT_TRUE(pumpUntil(pump, [&] { return duals->isChecked(); }));
        }
        // Both callers type a spacing next, which needs the box to be enabled.
        ASSERT_TRUE(dialog.control(CTireInfoDlg::IDC_SPACING)->isEnabled());
    }

    // A sub-dialog of the tire dialog, once shown and active (no window manager gives it back).
    template <typename Dialog>
    eventwindow::Script::Step inSubDialog(const char* what, std::function<void(Dialog&)> act)
    {
        // The condition is only that a dialog of the given class is shown; the step then makes it
        // active itself before it calls act. The act is copied into the step because the step runs
        // long after this function has returned.
        return {what, [] { return eventwindow::shownDialog<Dialog>() != nullptr; },
                [act] {
                    Dialog* dialog = eventwindow::shownDialog<Dialog>();
                    // Without this call the wait below could run out, as nothing else is sure to
                    // make the dialog active.
                    dialog->activateWindow();
                    ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
                    act(*dialog);
                }};
    }
    // The tire dialog again once the table dialog over it has closed.
    eventwindow::Script::Step backInTireDialog(const char* what, std::function<void(CTireInfoDlg&)> act)
    {
        // That the tire dialog is shown is not enough, because it stays on the screen under its
        // sub-dialogs. It must also be the active modal widget, which it becomes again once the
        // dialog over it has closed.
        return {what, [] { return tireDialog() && QApplication::activeModalWidget() == tireDialog(); },
                [act] {
                    CTireInfoDlg* dialog = tireDialog();
                    dialog->activateWindow();
                    ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
                    act(*dialog);
                }};
    }
    // A click into the cell of the grid, its text taken back, then the text typed there.
    void typeInCell(CEditGrid* grid, int row, int column, const QString& text)
    {
        // The cell is scrolled into view before its rectangle is read, as the rectangle is
        // relative to the viewport and a hidden cell could not be clicked. The cell must already
        // have an item.
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        user.click(grid->viewport(), cell.center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->row() == row && grid->col() == column; }))
            << grid->row() << "," << grid->col();
        // The click first makes the cell current and then opens its editor. Keys typed before the
        // editor has the focus would be lost or go elsewhere.
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->isEditing() && grid->editor()->hasFocus(); }));
        QWidget* editor = grid->editor();
        user.typeKey(editor, eventwindow::kEnd);
        // Removes the old text from its end, with two strokes to spare: "400.0" has 5 characters
        // and gets 7 strokes. The surplus does nothing in an empty editor.
        for (int i = grid->editor()->text().size() + 2; i > 0; --i)
            user.typeKey(editor, eventwindow::kBackSpace);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->editor()->text().isEmpty(); }));
        eventwindow::typeText(user, editor, text);
        // On return the new text stands in the open editor, and the cell has not been left yet.
        // The caller's next click, on a button or on another cell, takes it from there.
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->isEditing() && grid->editor()->text() == text; }));
    }
    // The print dialog: the file to print to, then Print.
    static eventwindow::Script::Step printTo(const char* what, const std::string& path)
    {
        // The cast gives null for any other modal widget, so the step waits until the print dialog
        // itself is in front.
        return {what, [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [path] {
                    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                    // The field is found by the object name that Qt's own print dialog gives it.
                    // If it has no such child, the check below stops the step before the pointer
                    // is used.
                    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                    ASSERT_NE(file, nullptr);
                    file->setText(QString::fromStdString(path));
                    // The dialog is accepted by a call and not by a click, unlike the program's
                    // own dialogs.
                    dialog->accept();
                }};
    }

    // Borrowed from g_program, which owns it.
    apptest::RunningApp* running = nullptr;
    XServerInput user;
    // The fixture is built anew for each test, so the count of message boxes starts at zero every
    // time. Within a test it adds up until clear() is called.
    MessageRecorder messages;
    eventwindow::Script script;
    // This pointer and the three after it belong to the open case file. They are set in SetUp and
    // must not be used once a test has opened a case again.
    VehicleNode* car = nullptr;
    VehicleNode* pickup = nullptr;
    CalcNode* crossing = nullptr;
    CalcNode* pickupOnly = nullptr;
};

// The light-truck tire, dual, with a spacing out of range: the error box, the focus on the
// spacing; Cancel stores nothing. Then OK with Copy To Other Side: both front wheels change and
// only the events using the car are marked.
TEST_F(TireWindowTest, TireOfTheFrontWheelsFromTheWheelMenu)
{
    // The state before the first click, to compare with after the refusal and after Cancel.
    const std::vector<unsigned char> before = carWheels();
    const std::string viewStatus = running->frame()->getStatusText();
    ASSERT_TRUE(inTireDialog("wheel1r", [this, &before](CTireInfoDlg& dialog) {
        EXPECT_EQ(running->frame()->getStatusText(), "Tire Information Dialog");
        saveScreenshot(&dialog, QString::fromStdString(tirePictureName("tire-information")));
        chooseLightTruckDuals(dialog);
        auto* spacing = dialog.control<QLineEdit>(CTireInfoDlg::IDC_SPACING);
        // 24 in: beyond the valid 20 in.
        eventwindow::retype(user, spacing, QStringLiteral("24"));
        // The typed keys arrive through the X server, so OK is pressed only after the whole text
        // is in the box; otherwise a shorter number could be tested.
        ASSERT_TRUE(pumpUntil(pump, [&] { return spacing->text() == QStringLiteral("24"); }));
        clickOn(dialog.control(kIdOk));
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        // rfind with position 0 can match at the start only, so this checks the beginning of the
        // message and leaves its rest, such as the limits, open.
        EXPECT_EQ(messages.lastText().rfind("Error : Dual spacing is out of range", 0), 0u) << messages.lastText();
        ASSERT_TRUE(pumpUntil(pump, [&] { return spacing->hasFocus(); }));
        // Checked while the dialog is still open: the refused OK must not have stored part of the
        // values.
        EXPECT_EQ(carWheels(), before);
        saveScreenshot(&dialog, QString::fromStdString(tirePictureName("tire-information-refused")));
        clickOn(dialog.control(kIdCancel));
    })) << messages.lastText();
    // One box in all, that of the refused OK. Cancel must not bring up another, though the spacing
    // is still out of range.
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(carWheels(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
    // Closing the dialogs has to bring back the status text that stood there before the wheel was
    // clicked.
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);

    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        tireFromTheMenu(),
        {"the tire dialog", [] { return tireDialog() != nullptr; },
         [this] {
             CTireInfoDlg* dialog = tireDialog();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
             chooseLightTruckDuals(*dialog);
             auto* spacing = dialog->control<QLineEdit>(CTireInfoDlg::IDC_SPACING);
             // 13.2 in is within the limit of 20 in that refused the 24 before.
             eventwindow::retype(user, spacing, QStringLiteral("13.2"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return spacing->text() == QStringLiteral("13.2"); }));
             auto* copy = dialog->control<QCheckBox>(CTireInfoDlg::IDC_COPY_OTHER_SIDE);
             clickBox(copy);
             ASSERT_TRUE(pumpUntil(pump, [&] { return copy->isChecked(); }));
             // The physical data of the chosen tire on the way.
             clickOn(dialog->control(CTireInfoDlg::IDC_PHYSICAL));
         }},
        {"the physical data dialog", [] { return eventwindow::shownDialog<CTirePhysicalDataDlg>() != nullptr; },
         [this] {
             CTirePhysicalDataDlg* physical = eventwindow::shownDialog<CTirePhysicalDataDlg>();
             ASSERT_TRUE(pumpUntil(pump, [&] { return physical->isActiveWindow(); }));
             EXPECT_EQ(running->frame()->getStatusText(), "Tire Physical Data Dialog");
             saveScreenshot(physical, QString::fromStdString(tirePictureName("tire-physical-data")));
             // Leaving the physical data with Cancel must not undo the tire, the spacing or the
             // copy box set in the tire dialog; the checks after the script depend on all three.
             clickOn(physical->control(kIdCancel));
         }},
        {"the tire dialog again",
         [] { return !eventwindow::shownDialog<CTirePhysicalDataDlg>() && tireDialog(); },
         [this] {
             CTireInfoDlg* dialog = tireDialog();
             // No window manager gives the dialog back its activation.
             dialog->activateWindow();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
             EXPECT_EQ(running->frame()->getStatusText(), "Tire Information Dialog");
             saveScreenshot(dialog, QString::fromStdString(tirePictureName("tire-information-light-truck")));
             clickOn(dialog->control(kIdOk));
         }},
        {"the dialogs closed", [] { return !tireDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    // Still the one box from the first half, as the recorder was not cleared: this OK went through
    // without a message.
    EXPECT_TRUE(messages.shown().size() == 1u) << messages.lastText();
    // The click was on one front wheel only. The other side has the same values because of the
    // copy box.
    for (int side = 0; side < 2; ++side) {
        const VeWheelInfo& wheel = car->wheels[0][side];
        EXPECT_STREQ(wheel.tire.description.sizeDesignation, "LT245/75R16") << side;
        EXPECT_EQ(wheel.tire.description.category, 1);
        // A checked duals box is stored as two tires on the wheel.
        EXPECT_EQ(wheel.numTires, 2);
        // The spacing is a float and 13.2 has no exact binary form, hence the small tolerance.
        EXPECT_NEAR(wheel.tireSpacing, 13.2f, 1e-4);
    }
    // The copy goes across the front axle and must not reach the rear one.
    EXPECT_STRNE(car->wheels[1][0].tire.description.sizeDesignation, "LT245/75R16");
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), "A wheel tire changed");
    // This event does not use the car, so it keeps its results while the crossing event has to be
    // calculated again.
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);
    running->settledPicture(tirePictureName("tire-light-truck-car"));
}

// The tire's tables from the tire dialog. Friction: a peak of 3 is held at 2 when the box is
// left; a load out of range keeps the value dialog open; Apply then Cancel keeps the tire.
// Lateral force: equal angles in rows 1 and 4 are refused with both rows, the graph printed to
// PDF, OK keeps the new curve. Roll-off and inclination: unchanged OKs keep their bytes. The
// tire dialog's OK stores the wheel's tire and marks the events using the car.
TEST_F(TireWindowTest, TireTablesFromTheTireDialog)
{
    // A copy by value, not a reference, since the final OK overwrites the wheel's record and the
    // unchanged tables are compared with this one.
    const VeTireInfo before = car->wheels[0][0].tire;
    const std::string pdf = g_program->environment.file(tirePictureName("lateral-force") + ".pdf");
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        tireFromTheMenu(),
        {"the tire dialog", [] { return tireDialog() != nullptr; },
         [this] {
             CTireInfoDlg* dialog = tireDialog();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
             for (int id : {CTireInfoDlg::IDC_FRICTION, CTireInfoDlg::IDC_FY_SLIP, CTireInfoDlg::IDC_FY_CAMBER,
                            CTireInfoDlg::IDC_ROLLOFF})
                 EXPECT_TRUE(dialog->control(id)->isEnabled()) << id;
             clickOn(dialog->control(CTireInfoDlg::IDC_FRICTION));
         }},
        inSubDialog<CTireFrictionDataDlg>("the friction dialog", [this](CTireFrictionDataDlg& friction) {
            EXPECT_EQ(running->frame()->getStatusText(), "Tire Friction Data Dialog");
            auto* peak = friction.control<QLineEdit>(CTireFrictionDataDlg::IDC_MUX);
            eventwindow::retype(user, peak, QStringLiteral("3"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return peak->text() == QStringLiteral("3"); }));
            // Leaving the box is what starts the limiting: the 3 stays as typed until Tab moves
            // the focus, and then becomes "2.000".
            user.typeKey(peak, 0xff09);  // Tab
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return peak->text() == QStringLiteral("2.000"); }))
                << peak->text().toStdString();
            // The generic tire holds three loads: the first is deleted to make room.
            ASSERT_EQ(friction.control<QComboBox>(CTireFrictionDataDlg::IDC_LOADS)->count(), 3);
            // This button opens the delete value dialog that the next step waits for.
            clickOn(friction.control(1010));
        }),
        inSubDialog<CDeleteFromComboDlg>("the delete value dialog", [this](CDeleteFromComboDlg& remove) {
            // The choice of loads is already set when the dialog opens, so OK alone removes a load
            // and the count goes from 3 to 2.
            EXPECT_TRUE(remove.control<QRadioButton>(CDeleteFromComboDlg::IDC_LOAD)->isChecked());
            saveScreenshot(&remove, QString::fromStdString(tirePictureName("tire-delete-value")));
            clickOn(remove.control(kIdOk));
        }),
        {"the friction dialog with two loads",
         [] {
             auto* f = eventwindow::shownDialog<CTireFrictionDataDlg>();
             // The friction dialog stays shown under the delete dialog, so the step also waits
             // until it is the modal one again and its list has lost a load.
             return f && QApplication::activeModalWidget() == f &&
                    f->control<QComboBox>(CTireFrictionDataDlg::IDC_LOADS)->count() == 2;
         },
         [this] {
             auto* friction = eventwindow::shownDialog<CTireFrictionDataDlg>();
             friction->activateWindow();
             ASSERT_TRUE(pumpUntil(pump, [&] { return friction->isActiveWindow(); }));
             // This button opens the add value dialog; with two loads left there is room for a
             // third.
             clickOn(friction->control(3197));
         }},
        inSubDialog<CAddToComboBoxDlg>("the add value dialog", [this](CAddToComboBoxDlg& add) {
            auto* value = add.control<QLineEdit>(CAddToComboBoxDlg::IDC_VALUE);
            eventwindow::retype(user, value, QStringLiteral("25000"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return value->text() == QStringLiteral("25000"); }));
            saveScreenshot(&add, QString::fromStdString(tirePictureName("tire-add-value")));
            clickOn(add.control(kIdOk));
            // No box has come up earlier in this test, so the first one recorded is the answer to
            // the 25000.
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_EQ(messages.lastText().rfind("Error : Load is out of range", 0), 0u) << messages.lastText();
            EXPECT_TRUE(add.isVisible());
            // The same dialog is used again with a valid load, which shows that the refusal left
            // it working.
            eventwindow::retype(user, value, QStringLiteral("300"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return value->text() == QStringLiteral("300"); }));
            clickOn(add.control(kIdOk));
        }),
        {"the friction dialog with the new load",
         [] {
             auto* f = eventwindow::shownDialog<CTireFrictionDataDlg>();
             return f && QApplication::activeModalWidget() == f &&
                    f->control<QComboBox>(CTireFrictionDataDlg::IDC_LOADS)->count() == 3;
         },
         [this] {
             auto* friction = eventwindow::shownDialog<CTireFrictionDataDlg>();
             friction->activateWindow();
             ASSERT_TRUE(pumpUntil(pump, [&] { return friction->isActiveWindow(); }));
             // The load just added is also the selected one, shown with one decimal.
             EXPECT_EQ(friction->control<QComboBox>(CTireFrictionDataDlg::IDC_LOADS)->currentText(),
                       QStringLiteral("300.0"));
             clickOn(friction->control(CTireFrictionDataDlg::IDC_APPLY));
             ASSERT_TRUE(pumpUntil(pump, [&] { return friction->graph().series(0).count == 10; }));
             saveScreenshot(friction, QString::fromStdString(tirePictureName("tire-friction")));
             clickOn(friction->control(kIdCancel));
         }},
        backInTireDialog("the tire dialog after friction", [this, &before](CTireInfoDlg& dialog) {
            // The deleted load, the added load and the limited peak must all be gone: Apply drew
            // them, but Cancel leaves the tire dialog's own copy as it was at the start.
            EXPECT_EQ(recordBytes(&dialog.tireCopy().friction, sizeof(VeTireFrictionData)),
                      recordBytes(&before.friction, sizeof(VeTireFrictionData)))
                << "Apply, then Cancel";
            clickOn(dialog.control(CTireInfoDlg::IDC_FY_SLIP));
        }),
        inSubDialog<CFyVsSlipAngleDlg>("the lateral force dialog", [this](CFyVsSlipAngleDlg& fy) {
            EXPECT_EQ(running->frame()->getStatusText(), "Fy Vs Slip Angle Dialog");
            CEditGrid* grid = fy.grid();
            // Rows 1 to 9 are filled directly, row 0 being left alone: row r gets the angle r and
            // the force 100 times r, so row 4 holds 4.00 and 400.0. Only the cells under test are
            // typed by hand.
            for (int r = 1; r <= 9; ++r) {
                grid->setTextMatrix(r, 0, QString::number(r) + QStringLiteral(".00"));
                grid->setTextMatrix(r, 1, QString::number(100 * r) + QStringLiteral(".0"));
            }
            // Row 4 now has the same angle as row 1, which Apply must refuse.
            typeInCell(grid, 4, 0, QStringLiteral("1"));
            // The message about the load is still recorded. Without clearing it the wait below
            // would end at once, and the count at the end of the test would be 2.
            messages.clear();
            clickOn(fy.control(CFyTableDlg::IDC_APPLY));
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 1, 4));
            typeInCell(grid, 4, 0, QStringLiteral("4"));
            // 250 differs from the 400 that the row was filled with, so the value can be
            // recognized later in the stored tire.
            typeInCell(grid, 4, 1, QStringLiteral("250"));
            clickOn(fy.control(CFyTableDlg::IDC_APPLY));
            // Apply writes the value back in the table's format, so the change from "250" to
            // "250.0" shows that it has been taken.
            ASSERT_TRUE(pumpUntil(pump, [&] { return grid->textMatrix(4, 1) == QStringLiteral("250.0"); }))
                << grid->textMatrix(4, 1).toStdString();
            EXPECT_EQ(fy.graph(0).series(0).count, 10) << "the origin and nine points";
            saveScreenshot(&fy, QString::fromStdString(tirePictureName("tire-lateral-force")));
            clickOn(fy.control(CFyTableDlg::IDC_PRINT));
        }),
        printTo("the lateral force graph's print dialog", pdf),
        inSubDialog<CFyVsSlipAngleDlg>("the lateral force dialog, to confirm", [this, pdf](CFyVsSlipAngleDlg& fy) {
            EXPECT_TRUE(std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0);
            clickOn(fy.control(kIdOk));
        }),
        backInTireDialog("the tire dialog after lateral force", [this](CTireInfoDlg& dialog) {
            // Grid rows count from 1 and stored points from 0, so row 4 is points[3], with the
            // force at index 1. The graph's tenth point, the origin, is not stored.
            EXPECT_EQ(dialog.tireCopy().fyVsSlip.curves[0][0].numPoints, 9);
            EXPECT_FLOAT_EQ(dialog.tireCopy().fyVsSlip.curves[0][0].points[3][1], 250.0f);
            clickOn(dialog.control(CTireInfoDlg::IDC_ROLLOFF));
        }),
        inSubDialog<CSlipVsRollOffDlg>("the roll-off dialog", [this](CSlipVsRollOffDlg& rollOff) {
            EXPECT_EQ(running->frame()->getStatusText(), "Slip Vs Rolloff Dialog");
            saveScreenshot(&rollOff, QString::fromStdString(tirePictureName("tire-roll-off")));
            // The dialog is confirmed without a change. The comparison after the script shows that
            // such an OK does not alter the table, not even by rounding to the displayed decimals.
            clickOn(rollOff.control(kIdOk));
        }),
        backInTireDialog("the tire dialog after roll-off",
                         [this](CTireInfoDlg& dialog) { clickOn(dialog.control(CTireInfoDlg::IDC_FY_CAMBER)); }),
        inSubDialog<CFyVsCamberAngleDlg>("the inclination dialog", [this](CFyVsCamberAngleDlg& camber) {
            EXPECT_EQ(running->frame()->getStatusText(), "Fy Vs Inclination Angle Dialog");
            saveScreenshot(&camber, QString::fromStdString(tirePictureName("tire-inclination")));
            clickOn(camber.control(kIdOk));
        }),
        backInTireDialog("the tire dialog, to confirm", [this](CTireInfoDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        {"the dialogs closed", [] { return !tireDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    // Counted from the clear() before the refused Apply, so the box about the load is not
    // included.
    EXPECT_EQ(messages.shown().size(), 1u) << "the equal angles' box alone: " << messages.lastText();
    const VeTireInfo& after = car->wheels[0][0].tire;
    EXPECT_FLOAT_EQ(after.fyVsSlip.curves[0][0].points[3][1], 250.0f);
    // Friction was left with Cancel, the two others with an unchanged OK; all three must have
    // their old bytes.
    EXPECT_EQ(recordBytes(&after.friction, sizeof after.friction), recordBytes(&before.friction, sizeof before.friction));
    EXPECT_EQ(recordBytes(&after.fyVsCamber, sizeof after.fyVsCamber),
              recordBytes(&before.fyVsCamber, sizeof before.fyVsCamber));
    EXPECT_EQ(recordBytes(&after.rollOff, sizeof after.rollOff), recordBytes(&before.rollOff, sizeof before.rollOff));
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    running->document()->setModified(0);
}

// The case saved and opened again keeps the tire's bytes, its changed lateral force curve
// included; the method receives the new tire.
TEST_F(TireWindowTest, TheNewTireIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(runScript({
        clickWheel("wheel2r"),
        tireFromTheMenu(),
        {"the tire dialog", [] { return tireDialog() != nullptr; },
         [this] {
             CTireInfoDlg* dialog = tireDialog();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
             chooseText(dialog->control<QComboBox>(CTireInfoDlg::IDC_TYPE), QStringLiteral("Light Truck"));
             chooseText(dialog->control<QComboBox>(CTireInfoDlg::IDC_MODEL), QStringLiteral("All Terrain"));
             clickOn(dialog->control(CTireInfoDlg::IDC_FY_SLIP));
         }},
        // The lateral force curve made one point of 321 lb at the first angle.
        inSubDialog<CFyVsSlipAngleDlg>("the lateral force dialog", [this](CFyVsSlipAngleDlg& fy) {
            // Emptied rows are not counted as points, so the curve that had up to nine is left
            // with row 1 alone.
            for (int r = 2; r <= 9; ++r)
                for (int c = 0; c < 2; ++c)
                    fy.grid()->setTextMatrix(r, c, QString());
            typeInCell(fy.grid(), 1, 1, QStringLiteral("321"));
            clickOn(fy.control(kIdOk));
        }),
        backInTireDialog("the tire dialog, to confirm", [this](CTireInfoDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        {"the dialogs closed", [] { return !tireDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    // These are ASSERTs because the rest of the test saves and sends this very tire; with a wrong
    // one the later comparisons would prove nothing.
    ASSERT_STREQ(car->wheels[1][0].tire.description.sizeDesignation, "P245/70R17");
    ASSERT_EQ(car->wheels[1][0].tire.fyVsSlip.curves[0][0].numPoints, 1);
    ASSERT_FLOAT_EQ(car->wheels[1][0].tire.fyVsSlip.curves[0][0].points[0][1], 321.0f);
    // The id, the event's name and the tire's bytes are copied now, because opening the file below
    // replaces the case and car and crossing must not be used after that.
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> tire = recordBytes(&car->wheels[1][0].tire, sizeof(VeTireInfo));
    // Fixes the size of the tire record, which is written to the file and sent to the method as
    // these bytes. A change to the record's layout fails here first.
    ASSERT_EQ(tire.size(), 2348u);

    const std::string first = g_program->environment.file("tire-first.qel");
    const std::string second = g_program->environment.file("tire-second.qel");
    // Answers the Save As dialog through the view's hook, so no file dialog appears. The path is
    // captured by value, as the hook stays set after the call. The wait looks only for the file's
    // existence, so each call needs a path that does not exist yet.
    auto saveAs = [this](const std::string& path) {
        running->view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&,
                                               SaveAsChoice& choice) {
            choice.path = path;
            // The same title is used for both files, so it cannot make them differ.
            choice.caseTitle = "Tire";
            return true;
        };
        return command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(path); });
    };
    ASSERT_TRUE(saveAs(first));
    // Taken before the command, so that the wait below can tell the newly opened case from the old
    // one, which also has two vehicles.
    const uint64_t generation = running->document()->caseGeneration();
    running->view()->openDialog = [first](const std::string&, std::string& chosen) {
        chosen = first;
        return true;
    };
    // The new generation alone is not enough: the vehicles must have been read and the current one
    // must be found among them.
    ASSERT_TRUE(command(cmd::FileOpen) && pumpUntil(pump, [&] {
                    return running->document()->caseGeneration() != generation && vehicles().count() == 2 &&
                           vehicles().findVehicle(vehicles().currentId());
                }));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(recordBytes(&reread->wheels[1][0].tire, sizeof(VeTireInfo)), tire);
    ASSERT_TRUE(saveAs(second));
    // Saving, opening and saving again has to give the same file, which also covers the parts of
    // the case that this test does not look at.
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    // The event is passed by its name, since its old pointer went with the first case.
    const auto received =
        eventwindow::runWithStandIn(user, *running, crossingName, g_program->environment.file("standin-record.txt"));
    const auto wheelMessages = standin::messagesOfType(received, int(MessageType::VEHICLE_WHEEL_INFO));
    // The tire is looked for as one unbroken run of bytes within the wheel messages; one message
    // that holds it is enough.
    const bool found = eventwindow::anyHolds(wheelMessages, tire);
    EXPECT_TRUE(found) << wheelMessages.size() << " wheel messages, none with the new tire's 2348 bytes"
                       << " (its lateral force curve changed)";
    running->document()->setModified(0);
}

// The two-dimensional car (the sample event's own model): a click on the front of the body opens
// the front's distance and crush stiffness; typing the distance updates the overall length and
// the overhang at once; an A out of range is refused with the focus on it; Cancel stores
// nothing; OK stores, rebuilds the body and marks only the events that use the car. A click on a
// wheel gives the two-dimensional tire page.
TEST_F(TireWindowTest, TwoDimensionalCarFromClicks)
{
    // Undoes the three-dimensional setting made in SetUp. The next test gets it back from its own
    // SetUp.
    crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 0;
    ASSERT_EQ(running->view()->threeDMode(), 0);
    ASSERT_EQ(running->view()->vehicleDialogMode(), 1);
    // The view is fitted again after the change of model, so that the front of the body can be
    // found and clicked.
    running->view()->viewer()->viewAll();
    // Copies of the two records this dialog changes, compared after Cancel and again after OK.
    const CGToFront frontBefore = car->cgToFront;
    const VeCrushStiffness crushBefore = car->crushStiffness[0];
    // Wraps an act as a step that waits for the front's dialog to be shown and active. It is used
    // twice, first for the refused and cancelled entry and then for the accepted one.
    auto frontStep = [this](std::function<void(C2DCGStiffnessDlg&)> act) {
        return eventwindow::Script::Step{"the front's dialog", [] { return eventwindow::shownDialog<C2DCGStiffnessDlg>() != nullptr; },
                                         [act] {
                                             C2DCGStiffnessDlg* dialog = eventwindow::shownDialog<C2DCGStiffnessDlg>();
                                             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
                                             act(*dialog);
                                         }};
    };
    ASSERT_TRUE(runScript({
        clickWheel("front"),
        frontStep([this](C2DCGStiffnessDlg& dialog) {
            // The object name tells that the dialog was opened for the front.
            EXPECT_EQ(dialog.objectName(), QStringLiteral("C2DCGToFrontStiffnessDlg"));
            EXPECT_EQ(running->frame()->getStatusText(), "CG To Front Dialog");
            auto* distance = dialog.control<QLineEdit>(4194);
            auto* overall = dialog.control<QLineEdit>(4197);
            auto* overhang = dialog.control<QLineEdit>(4196);
            const QString overallBefore = overall->text();
            eventwindow::retype(user, distance, QStringLiteral("9"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return distance->text() == QStringLiteral("9"); }));
            // 9 ft from the total-mass centre of gravity.
            const BasisOffset offset = BasisOffset::ofVehicle(*car, running->document()->getGravity());
            const ResourceNode* entry = theResources()->findNode("CGToLocLength");
            const CgLengths lengths = cgLengthsOf(*car, CgSide::Front, offset.stored(0, entry->convert(9, 0)));
            const ResourceNode* overallEntry = theResources()->findNode("OverallLength");
            const ResourceNode* overhangEntry = theResources()->findNode("FrontOhang");
            EXPECT_EQ(overall->text().toStdString(),
                      QString::fromStdString(formatNumber(fieldFormat(*overallEntry),
                                                          overallEntry->convert(lengths.overallLength, 1)))
                          .trimmed()
                          .toStdString());
            EXPECT_EQ(overhang->text().toStdString(),
                      QString::fromStdString(formatNumber(fieldFormat(*overhangEntry),
                                                          overhangEntry->convert(lengths.overhang, 1)))
                          .trimmed()
                          .toStdString());
            // Guards against a comparison that would also hold if the typed distance had changed
            // nothing.
            EXPECT_NE(overall->text(), overallBefore);
            auto* a = dialog.control<QLineEdit>(C2DCGStiffnessDlg::IDC_A);
            // Out of range for A; the second run uses 400, which is accepted.
            eventwindow::retype(user, a, QStringLiteral("5000"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return a->text() == QStringLiteral("5000"); }));
            clickOn(dialog.control(kIdOk));
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_EQ(messages.lastText().rfind("Error : A is out of range", 0), 0u) << messages.lastText();
            ASSERT_TRUE(pumpUntil(pump, [&] { return a->hasFocus(); }));
            saveScreenshot(&dialog, QString::fromStdString(tirePictureName("two-d-front")));
            clickOn(dialog.control(kIdCancel));
        }),
        {"the front's dialog closed", [] { return !eventwindow::shownDialog<C2DCGStiffnessDlg>(); }, [] {}},
    })) << messages.lastText();
    // The distance of 9 was valid and already shown in the other boxes, yet Cancel must not leave
    // it in the car.
    EXPECT_EQ(recordBytes(&car->cgToFront, sizeof(CGToFront)), recordBytes(&frontBefore, sizeof(CGToFront)));
    EXPECT_EQ(recordBytes(&car->crushStiffness[0], sizeof(VeCrushStiffness)),
              recordBytes(&crushBefore, sizeof(VeCrushStiffness)));
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);

    ASSERT_TRUE(runScript({
        clickWheel("front"),
        frontStep([this](C2DCGStiffnessDlg& dialog) {
            auto* distance = dialog.control<QLineEdit>(4194);
            eventwindow::retype(user, distance, QStringLiteral("9"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return distance->text() == QStringLiteral("9"); }));
            auto* a = dialog.control<QLineEdit>(C2DCGStiffnessDlg::IDC_A);
            eventwindow::retype(user, a, QStringLiteral("400"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return a->text() == QStringLiteral("400"); }));
            clickOn(dialog.control(kIdOk));
        }),
        {"the front's dialog closed", [] { return !eventwindow::shownDialog<C2DCGStiffnessDlg>(); }, [] {}},
    })) << messages.lastText();
    // Only a difference is checked, as the stored length is in other units and on another basis
    // than the 9 that was typed.
    EXPECT_NE(car->cgToFront.length, frontBefore.length);
    EXPECT_FLOAT_EQ(car->crushStiffness[0].a, 400);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    // The reason is read from the language table, so the test follows the text if it is reworded.
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyVehicleFrontCgStiff"));
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    running->settledPicture(tirePictureName("two-d-front-car"));

    // The tire page of a wheel, looked at and left with Cancel.
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        tireFromTheMenu(),
        inSubDialog<C2DTireDataDlg>("the tire page", [this](C2DTireDataDlg& page) {
            saveScreenshot(&page, QString::fromStdString(tirePictureName("two-d-tire")));
            clickOn(page.control(kIdCancel));
        }),
        {"the dialogs closed", [] { return !eventwindow::shownDialog<C2DTireDataDlg>() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    running->document()->setModified(0);
}

}  // namespace
