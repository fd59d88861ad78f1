// The wheel menu in the running program, as a user reaches it: a click on a wheel of the sample
// case's car in the 3-D view, then the menu's buttons, the location dialog's boxes, the image
// menu and the file dialog, all through the X server. What the dialogs store reaches the case
// file and the calculation method.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/chassis/CgSideRules.h"
#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/SpindleGeometry.h"
#include "editors/chassis/WheelRules.h"
#include "editors/chassis/dialogs/C2DCGStiffnessDlg.h"
#include "editors/chassis/dialogs/C2DSuspensionDataDialog.h"
#include "editors/chassis/dialogs/CAntiPitchDlg.h"
#include "editors/chassis/dialogs/CCamberDlg.h"
#include "editors/chassis/dialogs/CDifferentialDataDlg.h"
#include "editors/chassis/dialogs/CDrivetrainDlg.h"
#include "editors/chassis/dialogs/CESSDlg.h"
#include "editors/chassis/dialogs/CTransmissionDlg.h"
#include "editors/chassis/dialogs/CJounceReboundDlg.h"
#include "editors/chassis/dialogs/CRollSteerDlg.h"
#include "editors/chassis/dialogs/CSpindleAxisDlg.h"
#include "editors/chassis/dialogs/CSteeringSystemDlg.h"
#include "editors/chassis/dialogs/CSolidAxleDlgs.h"
#include "editors/chassis/dialogs/CSpringsShocksDlg.h"
#include "editors/chassis/dialogs/CSuspensionPropertiesDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/CWheelLocationDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/methods/tests/window/ViewClickSupport.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/HelpWindow.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "methods/StandInRecordLog.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/MessageType.h"
#include "platform/ApplicationProfile.h"

#include <Inventor/SoPath.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/nodes/SoCamera.h>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using eventwindow::pump;

// Registers the chassis dialogs for as long as the object lives. As a fixture member it is
// declared before the running program, so construction installs the dialogs before the program
// starts, and destruction, which goes in reverse order, removes them after the program object is
// gone. The name given to removeProgramDialogLayer has to stay the one the chassis layer is
// registered under.
class ChassisDialogsInstalled {
public:
    ChassisDialogsInstalled() { installChassisDialogs(); }
    ~ChassisDialogsInstalled() { removeProgramDialogLayer("editors/chassis"); }
};

// The X keysym of F1, not Qt's key code: the test's keys go through the X server, so typeKey takes
// keysyms. Qt::Key_F1 has another value and would press a different key or none.
constexpr uint32_t kKeyF1 = 0xffbe;

// A picture's name with the scale factor of the run, as both runs take the same pictures.
std::string pictureName(const char* name)
{
    // With QT_SCALE_FACTOR unset the scale counts as 1, so "stops" becomes "stops-scale1"; with
    // the variable at 2 it becomes "stops-scale2". The two runs therefore write different picture
    // files and do not overwrite each other's.
    return std::string(name) + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// Copies the raw bytes of a record so that it can be compared, or searched for in a message, after
// the record itself has changed or gone. The comparison is bitwise and stricter than one by
// fields: padding counts, and 0.0 differs from -0.0. The size is in bytes, so for an array member
// sizeof of the whole array takes all its elements.
std::vector<unsigned char> bytesOf(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

// Starts the program on the sample case with the car shown in vehicle mode, and gives the tests
// the steps they build scripts from. A script step has a name, a condition to wait for and an
// action; the action runs while the dialogs it works on are open. Wheels are named from 1 in the
// view and indexed from 0 in the record: "wheel2r" is wheels[1][0] and "wheel2l" is wheels[1][1].
class WheelMenuWindowTest : public ::testing::Test {
protected:
    // Brings the program to a known state: sample case open, one event that uses the car and one
    // that does not, nothing modified or marked, vehicle mode on. An ASSERT here leaves only this
    // function; gtest then skips the test body but still runs TearDown. A derived SetUp that calls
    // this one has to ask HasFatalFailure before it touches the car.
    void SetUp() override
    {
        // The profile path is set before the program is created, so that the program works from
        // the start with a profile in the test's own folder. TearDown empties the path only after
        // the program has gone.
        platform::setApplicationProfilePath(environment.file("VELDRA.ini"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        // The car is found by its name and whatever other vehicle there is becomes the pickup.
        // This relies on the sample holding two vehicles, which reopen() also expects: with a
        // third one the last vehicle not named "Car" would be taken.
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->getName() == "Car")
                car = vehicles().vehicleAt(i);
            else
                pickup = vehicles().vehicleAt(i);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(pickup, nullptr);
        crossing = events().getCurrentNode();
        ASSERT_NE(crossing, nullptr);
        // A second event, of the pickup alone: a change of the car is no reason to calculate it again.
        pickupOnly = apptest::addEvent(caseFile(), "The pickup alone");
        ASSERT_NE(pickupOnly, nullptr);
        pickupOnly->info.numVehicles = 1;
        pickupOnly->info.vehicleIds[0] = pickup->id();
        // The sample's event is made current again after the second one was added, since the view
        // takes its two- or three-dimensional mode from the current event. The marks and the
        // modified flag are cleared last, because the setup itself edits the case; a later value
        // of 1 can then only come from what the test did.
        events().setCurrentId(crossing->id());
        crossing->clearDirty();
        running->document()->setModified(0);

        // The car is made the current vehicle before the mode is switched, so that vehicle mode
        // comes up with the car and its wheels can be clicked. The click on the command is an X
        // event that the program handles later, hence the wait for the mode instead of a check
        // right after it.
        vehicles().setCurrentId(car->id());
        ASSERT_TRUE(command(cmd::ModeVehicle));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        running->view()->viewer()->setViewing(FALSE);  // clicks select, they do not turn the camera
        running->view()->viewer()->viewAll();
        running->settledPicture(pictureName("wheel-menu-car"));
    }
    void TearDown() override
    {
        // The script is stopped first, as its steps hold pointers to this fixture and, in some
        // tests, references to the test's locals. The help folder is a setting outside the program
        // object, and the wheel location test changes it, so it is emptied for the next test.
        script.stop();
        setContextHelpFolder(std::string());
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        // A test may end with changes in the case, so the modified flag is cleared before the
        // program closes and it closes an unmodified case. The program is destroyed here and not
        // with the fixture's members, so that it goes while the profile path is still the test's
        // own.
        if (running)
            running->document()->setModified(0);
        running.reset();
        platform::setApplicationProfilePath(std::string());
    }

    // The case file and its sections are looked up on each call and no reference is kept. After
    // reopen() has replaced the vehicles, the accessors lead to the new ones, while the pointers
    // stored in car, pickup, crossing and pickupOnly still belong to the case that was open
    // before.
    CaseFile& caseFile() { return running->document()->caseFile(); }
    VehicleManager& vehicles() { return *caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager& events() { return *caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    // Clicks the command as a user would. The command states are refreshed first, because a
    // command still shown as disabled would ignore the click. True means the click was made; its
    // effect comes later, so each caller waits for the state it needs, such as the mode or a file.
    bool command(int id)
    {
        running->frame()->refreshCommandStates();
        return eventwindow::clickCommand(user, running->frame(), id);
    }
    ::testing::AssertionResult runScript(std::vector<eventwindow::Script::Step> steps, int boundMs = 60000)
    {
        // The script runs its steps from the event loop while this function pumps events. The
        // outer wait is 5 seconds longer than the script's own limit, 65000 ms for the default
        // 60000, so that the script normally gives up first and its message names the step. The
        // other message is for a script that did not end even then.
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs + 5000))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }
    // Clicks the middle of the widget. This suits buttons and lists; a check box or radio button
    // stretched over the dialog's width reacts only near its box and its text, so those are
    // clicked close to their left edge instead. The sync makes sure that the X server has taken
    // the click before the test goes on.
    void clickOn(QWidget* w)
    {
        user.click(w, w->rect().center());
        user.sync();
    }

    // The step that clicks the wheel in the view, then waits for the wheel menu.
    eventwindow::Script::Step clickWheel(const char* wheelName)
    {
        // The wheel is found by its name in the scene and clicked at its place in the view. The
        // name ends in r for side 0 of the record and in l for side 1, with axles counted from 1.
        return eventwindow::clickNamed(user, running->view(), wheelName);
    }
    eventwindow::Script::Step menuButton(int id)
    {
        // Waits for the wheel menu, activates it and clicks the control with the given id. The id
        // is captured by value, since the action runs long after this function has returned the
        // step.
        return {"the wheel menu", [] { return eventwindow::shownDialog<CWheelDlg>() != nullptr; },
                [this, id] {
                    CWheelDlg* menu = eventwindow::shownDialog<CWheelDlg>();
                    ASSERT_TRUE(eventwindow::activated(menu));
                    clickOn(menu->control(id));
                }};
    }
    static CWheelLocationDlg* locationDialog() { return eventwindow::shownDialog<CWheelLocationDlg>(); }
    // Call this only from a step that runs while the location dialog is shown: the dialog is
    // looked up again on each call and used without a check.
    QLineEdit* locationEdit(int id) const { return locationDialog()->control<QLineEdit>(id); }
    // The wheel's location dialog through a click on it, the steps inside, then the button.
    ::testing::AssertionResult inLocationDialog(const char* wheelName, std::function<void(CWheelLocationDlg&)> act,
                                                int closeWith)
    {
        // Runs the whole way from the wheel to the closed dialogs. A failed ASSERT inside act
        // leaves only act, so the closing button is still clicked and the modal dialogs do not
        // stay open over the next script. The last step waits for the wheel menu too, as it closes
        // only after the location dialog it opened.
        return runScript({
            clickWheel(wheelName),
            menuButton(CWheelDlg::IDC_LOCATION),
            {"the location dialog", [] { return locationDialog() != nullptr; },
             [this, act, closeWith] {
                 CWheelLocationDlg* dialog = locationDialog();
                 ASSERT_TRUE(eventwindow::activated(dialog));
                 act(*dialog);
                 clickOn(dialog->control(closeWith));
             }},
            {"the dialogs closed", [] { return !locationDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
        });
    }
    // The coordinates of every wheel slot of the car joined into one block, the slots beyond the
    // car's axle count included. Comparing two such blocks shows a change at any wheel, not only
    // at the one the test clicked.
    std::vector<unsigned char> carLocations() const
    {
        std::vector<unsigned char> bytes;
        for (const auto& axle : car->wheels)
            for (const VeWheelInfo& wheel : axle) {
                const auto loc = bytesOf(wheel.location.loc, sizeof wheel.location.loc);
                bytes.insert(bytes.end(), loc.begin(), loc.end());
            }
        return bytes;
    }
    // File > Save As to the path; true once the file is there.
    bool saveAs(const std::string& path)
    {
        // The view's hook stands in for the Save As dialog: it fills in the choice and returns
        // true, as a confirmed dialog would. The title is the same for each save, so that a case
        // saved, opened and saved again can match byte for byte; a title that varied would make
        // the two files differ.
        running->view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&,
                                               SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Wheel location";
            return true;
        };
        return command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(path); });
    }
    // File > Open of the path; true once its vehicles replaced the open case's.
    bool reopen(const std::string& path)
    {
        // The generation is read before the command, because the case that is open already has two
        // vehicles and a current one and would meet the rest of the condition at once. Once this
        // returns true, the node pointers of the fixture belong to the replaced case; callers copy
        // ids, names and bytes beforehand and find the nodes again.
        const uint64_t generation = running->document()->caseGeneration();
        running->view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        return command(cmd::FileOpen) && pumpUntil(pump, [&] {
                   return running->document()->caseGeneration() != generation && vehicles().count() == 2 &&
                          vehicles().findVehicle(vehicles().currentId());
               });
    }
    // The event of the name run by the stand-in method: the wheel messages it received.
    std::vector<std::vector<unsigned char>> runAndRecordWheelMessages(const std::string& eventName)
    {
        // Returns only the bodies of the wheel messages. The event is passed by name, since the
        // callers run this after reopening the case, when their event pointers no longer belong to
        // it.
        const auto received = eventwindow::runWithStandIn(user, *running, eventName, environment.file("standin-record.txt"));
        return standin::messagesOfType(received, int(MessageType::VEHICLE_WHEEL_INFO));
    }
    // Where the car's kit has a wheel now.
    SbVec3f kitWheelPosition(int axle, int side) const
    {
        // With no kit built, or no such wheel in it, the result is a position far from any wheel.
        // The caller's EXPECT_NEAR then fails with visible numbers instead of the test following a
        // null pointer.
        WheelSystemKit* wheel = car->kit.built() ? car->kit.built()->wheel(axle, side) : nullptr;
        return wheel ? wheel->getPosition() : SbVec3f(-9999, -9999, -9999);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // environment, whose files the others use, outlives them, and the chassis dialogs stay
    // installed until the program object has gone.
    apptest::AppEnvironment environment;
    ChassisDialogsInstalled chassisDialogs;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    // Answers the program's message boxes and keeps their texts, so that a refusal does not block
    // a script. Tests wait for shown() to be no longer empty, which is why they call clear()
    // before they provoke another message.
    MessageRecorder messages;
    eventwindow::Script script;
    // The four nodes belong to the open case, not to the fixture. They are valid until a test
    // opens a case file; after that only ids and names copied before lead to the matching new
    // nodes.
    VehicleNode* car = nullptr;
    VehicleNode* pickup = nullptr;
    CalcNode* crossing = nullptr;
    CalcNode* pickupOnly = nullptr;
};

TEST_F(WheelMenuWindowTest, WheelLocationFromAClickOnTheWheel)
{
    // These values are taken before the first click, as the record is what the dialog changes. The
    // bytes show later that a refused OK and a Cancel stored nothing; the x value is the base for
    // the move by 6 inches.
    const std::vector<unsigned char> before = carLocations();
    const float frontX = car->wheels[0][0].location.loc[0];
    // The view puts its status text back after the menu has emptied it.
    const std::string viewStatus = running->frame()->getStatusText();

    // An x out of range: the error box, the focus back on x, nothing stored. F1 on x: in a root
    // folder without help pages the status bar says so; with the pages the build writes, the
    // location dialog's page at the section of x.
    ASSERT_TRUE(inLocationDialog(
        "wheel1r",
        [this, &before](CWheelLocationDlg& dialog) {
            // F1 goes to the widget that has the keyboard focus, so the test first waits until x
            // has it. The first F1 is pressed with no help folder set and should only change the
            // status bar; the folder is set just before the second.
            QLineEdit* x = locationEdit(CWheelLocationDlg::IDC_X);
            ASSERT_TRUE(pumpUntil(pump, [&] { return x->hasFocus(); }));
            user.typeKey(x, kKeyF1);
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] {
                return running->frame()->getStatusText() == "No help is available for this item.";
            })) << running->frame()->getStatusText();
            setContextHelpFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Help/");
            user.typeKey(x, kKeyF1);
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] {
                HelpWindow* window = contextHelpWindowOf(&dialog);
                return window && window->isVisible();
            }));
            // A guarded pointer, because closing the window may also delete it. The wait below
            // accepts both outcomes: a pointer that has become null, or a window still there but
            // hidden.
            QPointer<HelpWindow> window = contextHelpWindowOf(&dialog);
            EXPECT_TRUE(window->pageFile().endsWith(QStringLiteral("/CWheelLocationDlg.html")))
                << window->pageFile().toStdString();
            // The help page is opened at the anchor named by the control's id written as a decimal
            // number. Pages and dialogs are tied together by these ids, so changing the id without
            // the page would lose the section.
            EXPECT_EQ(window->anchor(), QString::number(CWheelLocationDlg::IDC_X));
            EXPECT_TRUE(window->sectionHeading(QString::number(CWheelLocationDlg::IDC_X)).startsWith(QStringLiteral("Coordinates")))
                << window->sectionHeading(QString::number(CWheelLocationDlg::IDC_X)).toStdString();
            saveScreenshot(window, QString::fromStdString(pictureName("wheel-location-help")));
            window->close();
            ASSERT_TRUE(pumpUntil(pump, [&] { return !window || !window->isVisible(); }));
            // The help window took the activation, and nothing gives it back by itself in this
            // setup. Without this step and the wait after it, the text typed next would not reach
            // the x box.
            dialog.activateWindow();
            ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.isActiveWindow(); }));

            // 50 ft is 600 in: beyond the valid 500 in.
            eventwindow::retype(user, x, QStringLiteral("50"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return x->text() == QStringLiteral("50"); }));
            // The order of the checks follows the refusal: first the message, recorded and
            // answered, then the focus, which comes back on x only after the message box has
            // closed. The text is compared by its beginning, as rfind with position 0 finds only a
            // match at the start; what follows it may change freely.
            clickOn(dialog.control(kIdOk));
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_EQ(messages.lastText().rfind("Error : Coordinates - x is out of range", 0), 0u) << messages.lastText();
            ASSERT_TRUE(pumpUntil(pump, [&] { return x->hasFocus(); }));
            EXPECT_EQ(carLocations(), before);
            saveScreenshot(&dialog, QString::fromStdString(pictureName("wheel-location-refused")));
        },
        kIdCancel));
    // Exactly one message for the whole visit: the refusal. Cancel after a refused OK must leave
    // the coordinates, the modified flag and the event's mark untouched, and the status text has
    // to be back to what the view showed before.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(carLocations(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);

    // OK with x moved 6 in forward: the wheel moves in the view; the sample's event is
    // two-dimensional, so the left wheel follows it mirrored.
    const QImage beforePicture = running->settledPicture(pictureName("wheel-location-before"));
    ASSERT_TRUE(inLocationDialog(
        "wheel1r",
        [this, frontX](CWheelLocationDlg& dialog) {
            // In the two-dimensional model the height has no use, so z is disabled, and copying to
            // the other side is already checked without the test touching it. That preset is what
            // moves the left wheel further down.
            EXPECT_FALSE(dialog.control(CWheelLocationDlg::IDC_Z)->isEnabled());
            EXPECT_TRUE(dialog.control<QCheckBox>(CWheelLocationDlg::IDC_COPY_TO_OTHER_SIDE)->isChecked());
            QLineEdit* x = locationEdit(CWheelLocationDlg::IDC_X);
            // The box shows feet with two decimals while the record holds inches, so the typed
            // text is already rounded. With a frontX of 50, for example, 56 / 12 is 4.6667, the
            // text is "4.67" and the record gets 56.04 inches, not 56.
            const QString moved = QString::number((frontX + 6.0f) / 12.0f, 'f', 2);
            eventwindow::retype(user, x, moved);
            ASSERT_TRUE(pumpUntil(pump, [&] { return x->text() == moved; }));
            saveScreenshot(&dialog, QString::fromStdString(pictureName("wheel-location")));
        },
        kIdOk));
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    // Repeats the rounding of the typed text, so that the record is compared with what was really
    // entered. Both wheels get the same x; y is mirrored, so the left one is the right one's with
    // the opposite sign.
    const float movedX = std::round((frontX + 6.0f) / 12.0f * 100.0f) / 100.0f * 12.0f;
    EXPECT_NEAR(car->wheels[0][0].location.loc[0], movedX, 1e-3);
    EXPECT_NEAR(car->wheels[0][1].location.loc[0], movedX, 1e-3);
    EXPECT_FLOAT_EQ(car->wheels[0][1].location.loc[1], -car->wheels[0][0].location.loc[1]);
    // The scene is checked apart from the record: a stored value that did not reach the vehicle's
    // kit would leave the drawn wheel where it was. The comparison of the two pictures below
    // proves the same for what the user sees.
    EXPECT_NEAR(kitWheelPosition(0, 0)[0], movedX, 1e-3);
    EXPECT_NEAR(kitWheelPosition(0, 1)[0], movedX, 1e-3);
    EXPECT_EQ(running->document()->modified(), 1);
    // The event with the car is marked and gets the reason; the pickup's event stays unmarked. A
    // change that marked all events alike would pass the first check and fail the last.
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), "A wheel location changed");
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);
    const QImage afterPicture = running->settledPicture(pictureName("wheel-location-after"));
    EXPECT_NE(afterPicture, beforePicture) << "the wheel did not move in the view";
}

TEST_F(WheelMenuWindowTest, WheelImageOfAllWheelsFromTheImageMenu)
{
    // Two images in the wheel images' folder: a name of 31 characters and one of 30.
    const std::string folder = folderPath(DP_WHEELSIMAGES);
    // The folder may not exist yet in the test's environment. The file names are appended to it
    // directly, so the path from folderPath has to end with a separator.
    std::filesystem::create_directories(folder);
    const QString tooLong = QStringLiteral("steel-rim-texture-number-01.bmp");
    const QString fits = QStringLiteral("steel-rim-texture-number-2.bmp");
    // The two names sit on either side of the limit: 31 characters must be refused and 30
    // accepted. The sizes are asserted, because a changed file name would otherwise quietly move
    // the test away from that limit.
    ASSERT_EQ(tooLong.size(), 31);
    ASSERT_EQ(fits.size(), 30);
    QImage texture(32, 32, QImage::Format_RGB32);
    texture.fill(QColor(200, 40, 40));
    ASSERT_TRUE(texture.save(QString::fromStdString(folder) + tooLong));
    ASSERT_TRUE(texture.save(QString::fromStdString(folder) + fits));

    const std::string viewStatus = running->frame()->getStatusText();
    auto fileDialog = [] { return eventwindow::shownDialog<QFileDialog>(); };
    // Types the name into Qt's own file dialog, whose edit is found by its object name, so the
    // native dialog cannot be in use here. The text is awaited before Return, which otherwise
    // could confirm a name typed only in part.
    auto chooseName = [this, fileDialog](const QString& name) {
        QFileDialog* dialog = fileDialog();
        ASSERT_TRUE(eventwindow::activated(dialog));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        eventwindow::retype(user, edit, name);
        ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == name; }));
        user.typeKey(edit, eventwindow::kReturn);
        user.sync();
    };
    // Carries the menu from a step's condition to its action: popup() sets it each time the
    // condition is asked, and the action uses the one found last. The steps capture these locals
    // by reference, which holds because runScript returns only when the script is over or given
    // up, all within this test.
    QMenu* shownMenu = nullptr;
    auto popup = [&shownMenu]() -> QMenu* {
        shownMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return shownMenu && shownMenu->isVisible() ? shownMenu : nullptr;
    };
    // Looks the entry up by its visible text and clicks where the menu draws it. FAIL leaves only
    // this helper, so a missing entry is reported here and the script then runs into its time
    // limit at the next step.
    auto clickEntry = [this](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                user.click(menu, menu->actionGeometry(action).center());
                user.sync();
                return;
            }
        FAIL() << "no entry " << text.toStdString();
    };
    ASSERT_TRUE(runScript({
        clickWheel("wheel2l"),
        menuButton(CWheelDlg::IDC_IMAGE),
        {"the image menu", [&] { return popup() != nullptr; },
         [&] {
             EXPECT_EQ(shownMenu->actions().size(), 3);
             clickEntry(shownMenu, QStringLiteral("All Wheels"));
         }},
        {"the scope's menu", [&] { return popup() != nullptr && popup()->title() == QStringLiteral("All Wheels"); },
         [&] {
             // The image menu is a popup as well, so the condition of this step asks for the title
             // "All Wheels": it holds only once the submenu of that scope is the active popup, and
             // "Open" is then clicked in the right one.
             saveScreenshot(running->frame(), QString::fromStdString(pictureName("wheel-image-menu")));
             clickEntry(shownMenu, QStringLiteral("Open"));
         }},
        {"the file dialog", [&] { return fileDialog() != nullptr; },
         [&] {
             EXPECT_EQ(fileDialog()->nameFilters().size(), 7);
             EXPECT_EQ(running->frame()->getStatusText(), "Wheel Image File Dialog");
             QFileDialog* dialog = fileDialog();
             ASSERT_TRUE(eventwindow::activated(dialog));
             // Being visible to Qt does not mean that the X server has already shown the window.
             // The wait for exposure keeps the picture from being taken of a dialog that is not
             // yet drawn.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 30000));
             saveScreenshot(dialog, QString::fromStdString(pictureName("wheel-image-file-dialog")));
             chooseName(tooLong);
         }},
        // The name too long is refused with a message (answered by the recorder) and the file
        // dialog comes again.
        {"the file dialog again", [&] { return !messages.shown().empty() && fileDialog() != nullptr; },
         [&] { chooseName(fits); }},
        {"the dialogs closed", [&] { return !fileDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    // The full list of texts is compared, so the accepted name of 30 characters must have caused
    // no second message. The condition of the repeated file dialog step also needs a message, so
    // that the first dialog, still open, is not taken for the second.
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {"Specified name is too long.  Please rename the wheel "
                                                           "image file to less than 30 characters."}));
    // All six wheel slots are looked at. The car has two axles, so the slots of axles 0 and 1 hold
    // the new name on both sides and those of axle 2 stay empty: "All Wheels" means the axles the
    // vehicle really has.
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(std::string(car->wheels[axle][side].wheelImage), axle < car->info.NumAxles ? fits.toStdString() : "")
                << axle << side;
    // An image changes the case file but not the motion, so the document counts as modified while
    // no event has to be calculated again.
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);
    running->settledPicture(pictureName("wheel-image-all-wheels"));
}

// The new location saved, opened and saved again, and sent to the calculation method.
TEST_F(WheelMenuWindowTest, TheNewLocationIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(inLocationDialog(
        "wheel2r",
        [this](CWheelLocationDlg&) {
            // The dialog takes feet and the record holds inches: 2.75 * 12 is 33. In the
            // two-dimensional model the copy to the other side is on by default, so the left wheel
            // gets -33 without a further click.
            QLineEdit* y = locationEdit(CWheelLocationDlg::IDC_Y);
            eventwindow::retype(user, y, QStringLiteral("2.75"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return y->text() == QStringLiteral("2.75"); }));
        },
        kIdOk));
    ASSERT_FLOAT_EQ(car->wheels[1][0].location.loc[1], 33.0f);
    ASSERT_FLOAT_EQ(car->wheels[1][1].location.loc[1], -33.0f);
    // Everything needed after the reopening is copied now: the id to find the vehicle, the name to
    // find the event, and the bytes of both rear wheels. The node pointers themselves do not
    // survive the change of the case.
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> rearAxle = bytesOf(car->wheels[1], sizeof car->wheels[1]);

    // Saved, opened, saved again: the same bytes, the new location kept.
    const std::string first = environment.file("wheel-first.qel"), second = environment.file("wheel-second.qel");
    // The two saves check different things. The record read back shows that the new location went
    // into the file, and the equal files show that nothing else in the case is lost or altered by
    // reading and writing it.
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(reread->wheels[1], sizeof reread->wheels[1]), rearAxle);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    // The event, run by the stand-in method, receives the rear axle's wheels as stored.
    const auto wheelMessages = runAndRecordWheelMessages(crossingName);
    // A wheel message has to equal the stored axle as a whole, both sides together, so a wrong
    // left wheel would fail here even though only the right one was clicked. Other tests that
    // changed a single wheel search for its bytes inside the messages instead.
    EXPECT_NE(std::find(wheelMessages.begin(), wheelMessages.end(), rearAxle), wheelMessages.end())
        << wheelMessages.size() << " wheel messages, none with the stored rear axle";
}

// ---- The wheel's suspension

class WheelSuspensionWindowTest : public WheelMenuWindowTest {
protected:
    // The fatal failure is checked, because an ASSERT in the base SetUp returns only from that
    // function, and crossing may then be null. The event's flag is written straight into its
    // header; the offset is in bytes and the header is kept in 4-byte words, hence the division.
    void SetUp() override
    {
        WheelMenuWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The sample's event uses the two-dimensional model; the suspension dialog is that of
        // the three-dimensional one.
        crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 1;
        ASSERT_EQ(running->view()->threeDMode(), 1);
    }
    // The sample car's front suspension is independent; these tests use a solid axle there.
    void makeTheFrontAxleSolid()
    {
        // Changes the type on both sides, straight in the record and without marking the document.
        // Tests call it before they take their copy of the suspensions, so that the copy already
        // includes the solid axle and only later changes count as differences.
        for (VeWheelInfo& wheel : car->wheels[0])
            wheel.suspension.type = kSolidAxle;
    }
    std::vector<unsigned char> carSuspensions() const
    {
        // Joins the suspension records of every wheel slot of the car, so that a Cancel is checked
        // against all wheels. A change that leaked to the other side or another axle would be seen
        // as well.
        std::vector<unsigned char> bytes;
        for (const auto& axle : car->wheels)
            for (const VeWheelInfo& wheel : axle) {
                const auto s = bytesOf(&wheel.suspension, sizeof wheel.suspension);
                bytes.insert(bytes.end(), s.begin(), s.end());
            }
        return bytes;
    }
    static CSuspensionPropertiesDlg* suspensionDialog() { return eventwindow::shownDialog<CSuspensionPropertiesDlg>(); }
    // The step that waits for the suspension dialog with no sub-dialog over it, makes it the
    // active window (the test's X server has no window manager to give it back), then acts.
    eventwindow::Script::Step inSuspension(const char* what, std::function<void(CSuspensionPropertiesDlg&)> act)
    {
        return {what,
                [] {
                    // The suspension dialog stays visible under the dialogs it opens, so its being
                    // shown is not enough. Acting while one of the listed dialogs is up would
                    // click on a blocked window. A new dialog reached from the suspension dialog
                    // has to be added to this list, or the steps after it could run too early.
                    return suspensionDialog() && !eventwindow::shownDialog<CSpringsShocksDlg>() &&
                           !eventwindow::shownDialog<CInertiasDlg>() && !eventwindow::shownDialog<CJounceReboundDlg>() &&
                           !eventwindow::shownDialog<CSmallCamberDlg>() && !eventwindow::shownDialog<CSpindleAxisDlg>() &&
                           !eventwindow::shownDialog<CCamberDlg>() && !eventwindow::shownDialog<CAntiPitchDlg>() &&
                           !eventwindow::shownDialog<CRollSteerDlg>() && !QApplication::activePopupWidget() &&
                           !qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                },
                [act] {
                    CSuspensionPropertiesDlg* dialog = suspensionDialog();
                    ASSERT_TRUE(eventwindow::activated(dialog));
                    act(*dialog);
                }};
    }
    // Springs and Shocks opened from the suspension dialog: the ride rate typed, then OK.
    std::vector<eventwindow::Script::Step> springsWithRide(const QString& ride)
    {
        // Returns two steps, up to the OK of the springs dialog. The suspension dialog is open
        // again afterwards, and the caller has to add the step that confirms or cancels it. The
        // ride text is captured by value, as the steps run after this function has returned.
        return {
            inSuspension("the suspension dialog", [this](CSuspensionPropertiesDlg& dialog) {
                clickOn(dialog.control(CSuspensionPropertiesDlg::IDC_SPRINGS));
            }),
            {"the springs dialog", [] { return eventwindow::shownDialog<CSpringsShocksDlg>() != nullptr; },
             [this, ride] {
                 CSpringsShocksDlg* springs = eventwindow::shownDialog<CSpringsShocksDlg>();
                 ASSERT_TRUE(eventwindow::activated(springs));
                 QLineEdit* edit = springs->control<QLineEdit>(CSpringsShocksDlg::IDC_RIDE);
                 eventwindow::retype(user, edit, ride);
                 ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == ride; }));
                 clickOn(springs->control(kIdOk));
             }},
        };
    }
};

TEST_F(WheelSuspensionWindowTest, SpringsAndInertiasThenCancelLeaveTheSuspensionAsItWas)
{
    // A solid front axle: its inertias dialog is open to it.
    makeTheFrontAxleSolid();
    const std::vector<unsigned char> before = carSuspensions();
    const std::string viewStatus = running->frame()->getStatusText();
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        menuButton(CWheelDlg::IDC_SUSPENSION),
        inSuspension("the suspension dialog", [this](CSuspensionPropertiesDlg& dialog) {
            EXPECT_EQ(running->frame()->getStatusText(), "Wheel Suspension Dialog");
            saveScreenshot(&dialog, QString::fromStdString(pictureName("suspension")));
            clickOn(dialog.control(CSuspensionPropertiesDlg::IDC_SPRINGS));
        }),
        {"the springs dialog", [] { return eventwindow::shownDialog<CSpringsShocksDlg>() != nullptr; },
         [this] {
             CSpringsShocksDlg* springs = eventwindow::shownDialog<CSpringsShocksDlg>();
             ASSERT_TRUE(eventwindow::activated(springs));
             EXPECT_EQ(running->frame()->getStatusText(), "Springs and Shocks Dialog");
             // 12.34 in the ride rate, a field of one decimal: its slider at 123.
             QLineEdit* ride = springs->control<QLineEdit>(CSpringsShocksDlg::IDC_RIDE);
             // The box keeps what was typed while the slider follows in whole steps of one
             // decimal: 12.34 * 10 is 123.4, shown as 123. The later value 25000 is refused at OK,
             // and the same dialog, still open, then accepts 180.
             eventwindow::retype(user, ride, QStringLiteral("12.34"));
             auto* slider = springs->control<QSlider>(CSpringsShocksDlg::IDC_RIDE_SLIDER);
             ASSERT_TRUE(pumpUntil(pump, [&] { return slider->value() == 123; })) << slider->value();
             saveScreenshot(springs, QString::fromStdString(pictureName("springs-and-shocks")));
             // Out of range: the error box, the focus back on the ride rate.
             eventwindow::retype(user, ride, QStringLiteral("25000"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return ride->text() == QStringLiteral("25000"); }));
             clickOn(springs->control(kIdOk));
             ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
             EXPECT_EQ(messages.lastText().rfind("Error : Ride rate at wheel", 0), 0u) << messages.lastText();
             ASSERT_TRUE(pumpUntil(pump, [&] { return ride->hasFocus(); }));
             eventwindow::retype(user, ride, QStringLiteral("180"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return ride->text() == QStringLiteral("180"); }));
             clickOn(springs->control(kIdOk));
         }},
        inSuspension("the suspension dialog again", [this](CSuspensionPropertiesDlg& dialog) {
            // The springs dialog hands its result to the working copy of the suspension dialog,
            // not to the car. The copy holds the 180 as typed, and the Cancel at the end of the
            // script drops it with everything else.
            EXPECT_FLOAT_EQ(dialog.workCopy().springs.ride, 180);
            EXPECT_EQ(running->frame()->getStatusText(), "Wheel Suspension Dialog");
            clickOn(dialog.control(CSuspensionPropertiesDlg::IDC_INERTIA));
        }),
        {"the inertias dialog", [] { return eventwindow::shownDialog<CInertiasDlg>() != nullptr; },
         [this] {
             CInertiasDlg* inertias = eventwindow::shownDialog<CInertiasDlg>();
             ASSERT_TRUE(eventwindow::activated(inertias));
             QLineEdit* inertia = inertias->control<QLineEdit>(CInertiasDlg::IDC_INERTIA);
             eventwindow::retype(user, inertia, QStringLiteral("30"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return inertia->text() == QStringLiteral("30"); }));
             saveScreenshot(inertias, QString::fromStdString(pictureName("axle-inertias")));
             clickOn(inertias->control(kIdOk));
         }},
        inSuspension("the suspension dialog, to cancel", [this](CSuspensionPropertiesDlg& dialog) {
            // The inertia is converted on its way into the working copy, with a factor of 12: the
            // 30 typed becomes 360. The car's record is still unchanged at this point, which the
            // comparison with the bytes taken before confirms after the Cancel.
            EXPECT_FLOAT_EQ(dialog.workCopy().inertias.inertia, 360);
            clickOn(dialog.control(kIdCancel));
        }),
        {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(carSuspensions(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);
}

// OK stores the springs, marks the events that use the car; saved, opened and saved again the
// case keeps its bytes; the method receives the new ride rate.
TEST_F(WheelSuspensionWindowTest, TheNewRideRateIsStoredSavedAndSentToTheMethod)
{
    // The steps are put together in a vector, since the springs steps come from a helper and
    // belong in the middle. The order is the order of the dialogs: wheel, menu, springs, back to
    // the suspension, closed. A step out of place would wait for a dialog that does not open.
    std::vector<eventwindow::Script::Step> steps = {clickWheel("wheel2r"), menuButton(CWheelDlg::IDC_SUSPENSION)};
    for (auto& step : springsWithRide(QStringLiteral("234.5")))
        steps.push_back(std::move(step));
    steps.push_back(inSuspension("the suspension dialog, to confirm", [this](CSuspensionPropertiesDlg& dialog) {
        EXPECT_FLOAT_EQ(dialog.workCopy().springs.ride, 234.5f);
        clickOn(dialog.control(kIdOk));
    }));
    steps.push_back({"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); },
                     [] {}});
    ASSERT_TRUE(runScript(std::move(steps))) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    ASSERT_FLOAT_EQ(car->wheels[1][0].suspension.springs.ride, 234.5f);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), "A wheel suspension changed");
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    // Only the rear right wheel is copied, because the suspension change is made for that one
    // side. The bytes cover the whole wheel record, so location and image are compared after the
    // reopening too.
    const std::vector<unsigned char> rearRight = bytesOf(&car->wheels[1][0], sizeof car->wheels[1][0]);

    const std::string first = environment.file("suspension-first.qel"), second = environment.file("suspension-second.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(&reread->wheels[1][0], sizeof reread->wheels[1][0]), rearRight);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    const std::vector<std::vector<unsigned char>> wheelMessages = runAndRecordWheelMessages(crossingName);
    bool found = false;
    // A message may hold more than this one wheel, so the record is searched inside each message
    // and equality is not asked for. One match in any message is enough.
    for (const auto& message : wheelMessages)
        found = found || std::search(message.begin(), message.end(), rearRight.begin(), rearRight.end()) != message.end();
    EXPECT_TRUE(found) << wheelMessages.size() << " wheel messages, none with the stored rear right wheel";
}

// The stops (switched with a click) and a solid axle's single camber from the suspension
// dialog; Cancel of the suspension dialog keeps neither.
TEST_F(WheelSuspensionWindowTest, StopsAndSingleCamberFromTheSuspensionDialog)
{
    makeTheFrontAxleSolid();
    const std::vector<unsigned char> before = carSuspensions();
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        menuButton(CWheelDlg::IDC_SUSPENSION),
        inSuspension("the suspension dialog", [this](CSuspensionPropertiesDlg& dialog) {
            clickOn(dialog.control(CSuspensionPropertiesDlg::IDC_JOUNCE_REBOUND));
        }),
        {"the stops dialog", [] { return eventwindow::shownDialog<CJounceReboundDlg>() != nullptr; },
         [this] {
             CJounceReboundDlg* stops = eventwindow::shownDialog<CJounceReboundDlg>();
             ASSERT_TRUE(eventwindow::activated(stops));
             EXPECT_EQ(running->frame()->getStatusText(), "Jounce and Rebound Dialog");
             // Which stop the dialog shows first depends on what it was left on, so the test reads
             // it and clicks the other one. With rebound shown first, jounce is clicked and
             // shownStop() must be 0; with jounce first, rebound is clicked and it must be 1.
             auto* rebound = stops->control<QRadioButton>(CJounceReboundDlg::IDC_REBOUND);
             const bool reboundFirst = rebound->isChecked();
             QWidget* other = reboundFirst ? stops->control(CJounceReboundDlg::IDC_JOUNCE) : rebound;
             saveScreenshot(stops, QString::fromStdString(pictureName("stops")));
             clickOn(other);
             ASSERT_TRUE(pumpUntil(pump, [&] { return rebound->isChecked() != reboundFirst; }));
             EXPECT_EQ(stops->shownStop(), reboundFirst ? 0 : 1);
             clickOn(stops->control(kIdCancel));
         }},
        inSuspension("the suspension dialog again", [this](CSuspensionPropertiesDlg& dialog) {
            clickOn(dialog.control(CSuspensionPropertiesDlg::IDC_CAMBER));
        }),
        {"the camber dialog", [] { return eventwindow::shownDialog<CSmallCamberDlg>() != nullptr; },
         [this] {
             CSmallCamberDlg* camber = eventwindow::shownDialog<CSmallCamberDlg>();
             ASSERT_TRUE(eventwindow::activated(camber));
             EXPECT_EQ(running->frame()->getStatusText(), "Camber Dialog");
             QLineEdit* edit = camber->control<QLineEdit>(CSmallCamberDlg::IDC_CAMBER);
             eventwindow::retype(user, edit, QStringLiteral("1.5"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == QStringLiteral("1.5"); }));
             saveScreenshot(camber, QString::fromStdString(pictureName("single-camber")));
             clickOn(camber->control(kIdOk));
         }},
        inSuspension("the suspension dialog, to cancel", [this](CSuspensionPropertiesDlg& dialog) {
            // The dialog shows degrees and the record holds radians: 1.5 * pi / 180 is about
            // 0.02618. The value reached the working copy through the camber dialog's OK, and the
            // Cancel that follows must keep it out of the car.
            EXPECT_NEAR(dialog.workCopy().camber.solidCamber, 1.5 * 3.14159265 / 180, 1e-6);
            clickOn(dialog.control(kIdCancel));
        }),
        {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(carSuspensions(), before);
    EXPECT_EQ(running->document()->modified(), 0);
}

// The shipped three-axle trailer, its shares of the roll couple 0.55 on every axle as the
// database held them: its rear axle's suspension is confirmed with a click on OK (the share
// cannot be edited: the trailer has no driver), the shares shared out again from the front
// axle's and said once; the next OK says nothing.
TEST_F(WheelSuspensionWindowTest, TheShippedTrailersRearAxleIsConfirmedWithItsRollCoupleSharedOutAgain)
{
    VdbCatalog* catalog = theVdbCatalog();
    ASSERT_NE(catalog, nullptr);
    // The size of the catalog means "not found", which the ASSERT after the loop turns into a
    // failure. If several vehicles had this style, the last one would be used.
    size_t index = catalog->vehicles().size();
    for (size_t i = 0; i < catalog->vehicles().size(); ++i)
        if (std::string(catalog->vehicles()[i].info.description.Style) == "3-Axle Trailer")
            index = i;
    ASSERT_LT(index, catalog->vehicles().size());
    VehicleNode* trailer = apptest::addDatabaseVehicle(*running->document(), index, "Trailer");
    ASSERT_NE(trailer, nullptr);
    ASSERT_EQ(trailer->info.NumAxles, 3);
    // The shares are written straight into the record to have the state the test needs: 0.55 on
    // each of three axles adds up to 1.65, which cannot be a sharing of one whole. The next check
    // confirms that the trailer's share is not open to editing, so the dialog has to settle it
    // without the user.
    for (auto& axle : trailer->wheels)
        for (VeWheelInfo& wheel : axle)
            wheel.suspension.latLoadTransfer = 0.55f;
    ASSERT_FALSE(rollCoupleEditable(*trailer));
    vehicles().setCurrentId(trailer->id());
    ASSERT_TRUE(command(cmd::ModeVehicle));
    // The wheel can be clicked only once the trailer's kit has been built in the scene, which
    // happens after the command and not during it. The view is then fitted again, because it was
    // last fitted to the car.
    ASSERT_TRUE(pumpUntil(pump, [&] { return trailer->kit.built() != nullptr; }));
    running->view()->viewer()->viewAll();
    running->settledPicture(pictureName("trailer-three-axles"));
    // The same visit is made twice with different picture names: once with the shares that do not
    // add up, once with those put right. The picture name is a literal, so the pointer captured by
    // the steps stays valid while the script runs.
    const auto confirmRearAxle = [this](const char* picture) {
        return runScript({
            clickWheel("wheel3r"),
            menuButton(CWheelDlg::IDC_SUSPENSION),
            inSuspension("the rear axle's suspension", [this, picture](CSuspensionPropertiesDlg& dialog) {
                EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_COUPLE)->isEnabled());
                saveScreenshot(&dialog, QString::fromStdString(pictureName(picture)));
                clickOn(dialog.control(kIdOk));
            }),
            {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
        });
    };
    ASSERT_TRUE(confirmRearAxle("trailer-rear-suspension")) << messages.lastText();
    // The message comes once for the vehicle, although four wheels get a new share. The front axle
    // keeps its 0.55 and the other two divide the remaining 0.45 evenly, so each gets 0.225 on
    // both sides and the three axles add up to 1.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("shared out again"), std::string::npos) << messages.lastText();
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(trailer->wheels[0][s].suspension.latLoadTransfer, 0.55f) << s;
        EXPECT_FLOAT_EQ(trailer->wheels[1][s].suspension.latLoadTransfer, 0.225f) << s;
        EXPECT_FLOAT_EQ(trailer->wheels[2][s].suspension.latLoadTransfer, 0.225f) << s;
    }
    EXPECT_EQ(running->document()->modified(), 1);
    // Sound now: the next OK says nothing and keeps the shares.
    messages.clear();
    ASSERT_TRUE(confirmRearAxle("trailer-rear-suspension-again")) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(trailer->wheels[2][1].suspension.latLoadTransfer, 0.225f);
}

// ---- The geometry of an independent front suspension: spindle, camber, anti-pitch, roll steer

class SuspensionGeometryWindowTest : public WheelSuspensionWindowTest {
protected:
    // Prepares a front axle on which each geometry dialog can be opened and confirmed without a
    // change. The values are written straight into the record on both sides, and the bytes kept at
    // the end are the reference for the test of unchanged OKs.
    void SetUp() override
    {
        WheelSuspensionWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The car's front axle made independent, with camber tables inside every range.
        for (int side = 0; side < 2; ++side) {
            VeSuspensionData& suspension = car->wheels[0][side].suspension;
            suspension.type = kIndependent;
            for (int i = 0; i < VeCamber::kMaxRows; ++i) {
                // The rows rise by 1 in deflection from -7, with the zero in row 7. The camber
                // rises by 0.0017453 radians, that is 0.1 degrees, so the first row holds -7, -0.7
                // degrees and -0.35, and row 7 holds three zeros. The sorting test depends on
                // these deflections.
                suspension.camber.curve[i][0] = -7.0f + i;
                suspension.camber.curve[i][1] = 0.0017453f * static_cast<float>(i - 7);
                suspension.camber.curve[i][2] = 0.05f * static_cast<float>(i - 7);
            }
        }
        // The flag is set and the steer-axis points are worked out before the bytes are copied.
        // The suspension's OK works the points out as well, so a copy taken with older points
        // would differ from the result even when the user changed nothing.
        car->steering.axles[0].isSteerable = 1;
        // The steer-axis points as the wheel menu works them out after the suspension's OK.
        for (int side = 0; side < 2; ++side)
            updateSteerAxis(car->wheels[0][side], side);
        frontRight = bytesOf(&car->wheels[0][0].suspension, sizeof(VeSuspensionData));
    }
    // The step that waits for a sub-dialog of the type to be active, then acts on it.
    template <typename Dialog>
    eventwindow::Script::Step inSubDialog(const char* what, std::function<void(Dialog&)> act)
    {
        // Waits only for the dialog to be shown, unlike inSuspension, since these dialogs open
        // nothing that would have to be ruled out here. The template is used for the drivetrain's
        // dialogs too. The action must leave through a button of the dialog, or the following step
        // waits in vain.
        return {what, [] { return eventwindow::shownDialog<Dialog>() != nullptr; },
                [act] {
                    // The test's X server has no window manager to give it back after a dialog over it.
                    Dialog* dialog = eventwindow::shownDialog<Dialog>();
                    ASSERT_TRUE(eventwindow::activated(dialog));
                    act(*dialog);
                }};
    }
    eventwindow::Script::Step suspensionButton(const char* what, int id)
    {
        return inSuspension(what, [this, id](CSuspensionPropertiesDlg& dialog) { clickOn(dialog.control(id)); });
    }
    // A click into the cell of the grid, then the text typed there.
    void typeInCell(CEditGrid* grid, int row, int column, const QString& text)
    {
        // The cell is scrolled into view first, as the rectangle taken next must lie inside the
        // viewport for the click to hit it. Row 0 is the heading, so data starts at row 1, while
        // columns start at 0. The row and column are then awaited, because the click arrives
        // through the event loop.
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        user.click(grid->viewport(), cell.center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->row() == row && grid->col() == column; }))
            << grid->row() << "," << grid->col();
        // A click on a cell opens its editor on the cell's text: taken back first, as a user would.
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->isEditing() && grid->editor()->hasFocus(); }));
        QWidget* editor = grid->editor();
        // End puts the cursor behind the last character, so that Backspace can remove everything.
        // Two presses more than the text is long do no harm in an empty editor. The empty text is
        // awaited before typing, or new characters could be mixed with old ones still to be
        // deleted.
        user.typeKey(editor, eventwindow::kEnd);
        for (int i = grid->editor()->text().size() + 2; i > 0; --i)
            user.typeKey(editor, eventwindow::kBackSpace);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->editor()->text().isEmpty(); }));
        // The helper returns with the cell's editor still open and the text in it. The click on
        // another cell or button that follows is what makes the grid take the value, so a test has
        // to make one before it reads the table.
        eventwindow::typeText(user, editor, text);
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->isEditing() && grid->editor()->text() == text; }))
            << grid->isEditing() << " '" << grid->editor()->text().toStdString() << "' focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    // The print dialog: the file to print to, then Print.
    eventwindow::Script::Step printTo(const char* what, const std::string& path)
    {
        return {what, [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [path] {
                    // The print dialog is filled in directly and not through the X server: it is
                    // Qt's own and not what is being tested. Its file edit is found by Qt's object
                    // name. Accepting it ends its exec, and the printing goes on in the caller.
                    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                    ASSERT_NE(file, nullptr);
                    file->setText(QString::fromStdString(path));
                    dialog->accept();
                }};
    }
    // The front right suspension as SetUp left it, against which an unchanged OK is compared byte
    // by byte.
    std::vector<unsigned char> frontRight;
};

// Spindle: typing the stub-axle length works out the offset and moves its slider, the length's
// slider stays where the typed length puts it. Camber: a cell out of range is named, Apply
// sorts and draws, Print writes both graphs to PDF files; Cancel of the suspension dialog keeps
// nothing.
TEST_F(SuspensionGeometryWindowTest, SpindleAndCamberTableThenCancelLeaveTheSuspensionAsItWas)
{
    const std::vector<unsigned char> before = carSuspensions();
    const std::string camberPdf = environment.file("camber.pdf"), halfTrackPdf = environment.file("half-track.pdf");
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        menuButton(CWheelDlg::IDC_SUSPENSION),
        suspensionButton("the suspension dialog", CSuspensionPropertiesDlg::IDC_SPINDLE),
        inSubDialog<CSpindleAxisDlg>("the spindle dialog", [this](CSpindleAxisDlg& spindle) {
            EXPECT_EQ(running->frame()->getStatusText(), "Spindle Axis Dialog");
            auto* length = spindle.control<QLineEdit>(CSpindleAxisDlg::IDC_STUB_AXLE);
            auto* offset = spindle.control<QLineEdit>(CSpindleAxisDlg::IDC_OFFSET);
            auto* lengthSlider = spindle.control<QSlider>(CSpindleAxisDlg::IDC_STUB_AXLE_SLIDER);
            auto* offsetSlider = spindle.control<QSlider>(CSpindleAxisDlg::IDC_OFFSET_SLIDER);
            const VeSuspensionData& suspension = car->wheels[0][0].suspension;
            // The expected offset comes from the program's own coupling rule, fed with the king
            // pin angle read from the dialog and changed from degrees to radians. The test thus
            // checks that typing a length triggers the rule and shows its result; it does not
            // check the rule's formula.
            const SpindleCoupling coupling = spindleCouplingOf(*car, 0, 0, suspension);
            const float kingPin = spindle.control<QLineEdit>(CSpindleAxisDlg::IDC_KING_PIN)->text().toFloat() *
                                  3.14159265f / 180;
            const float expected = steeringOffsetFor(4.5f, kingPin, coupling, -99);
            eventwindow::retype(user, length, QStringLiteral("4.5"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return length->text() == QStringLiteral("4.5"); }));
            const QString offsetText = QString::asprintf("%.2f", expected);
            ASSERT_TRUE(pumpUntil(pump, [&] { return offset->text() == offsetText; }))
                << offset->text().toStdString() << " for " << offsetText.toStdString();
            // The sliders count hundredths: a length of 4.5 stands at 450. The offset's expected
            // position is taken from the two-decimal text and not from the raw result, because the
            // rounding of the text comes first and the two could otherwise differ by one step.
            EXPECT_EQ(offsetSlider->value(), qRound(offsetText.toDouble() * 100));
            EXPECT_EQ(lengthSlider->value(), 450) << "the length's slider where the typed length puts it";
            saveScreenshot(&spindle, QString::fromStdString(pictureName("spindle-axis")));
            clickOn(spindle.control(kIdCancel));
        }),
        suspensionButton("the suspension dialog again", CSuspensionPropertiesDlg::IDC_CAMBER),
        inSubDialog<CCamberDlg>("the camber dialog", [this](CCamberDlg& camber) {
            EXPECT_EQ(running->frame()->getStatusText(), "Camber Dialog");
            // A camber of 11 degrees in row 3: the box names row 3, column 2; the focus on the grid.
            typeInCell(camber.grid(), 3, 1, QStringLiteral("11"));
            // Row 3 is named as 3 because row 0 is the heading, while column 1 of the grid is
            // named as 2, since the message counts columns from 1. The value 11 must be put right
            // before the next Apply, which the test does in the same cell.
            clickOn(camber.control(CCamberDlg::IDC_APPLY));
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_NE(messages.lastText().find("row(3) , col(2)"), std::string::npos) << messages.lastText();
            ASSERT_TRUE(pumpUntil(pump, [&] { return camber.grid()->hasFocus(); }));
            // 1.5 degrees, a deflection moved down: Apply sorts and draws.
            typeInCell(camber.grid(), 3, 1, QStringLiteral("1.5"));
            // The first deflection goes from -7 to -4.5, so it has to move behind -6 and -5. After
            // the sort the rows begin -6, -5, -4.5; the 1.5 degrees typed in row 3 stay with their
            // deflection of -5 and are now in row 2. The checks below follow exactly these three
            // rows.
            typeInCell(camber.grid(), 1, 0, QStringLiteral("-4.5"));
            clickOn(camber.control(CCamberDlg::IDC_APPLY));
            ASSERT_TRUE(pumpUntil(pump, [&] { return camber.grid()->textMatrix(1, 0) == QStringLiteral("-6.00"); }))
                << camber.grid()->textMatrix(1, 0).toStdString();
            EXPECT_EQ(camber.grid()->textMatrix(2, 1), QStringLiteral("1.50"));
            EXPECT_EQ(camber.grid()->textMatrix(3, 0), QStringLiteral("-4.50"));
            // The graph counts its points from 0, so y[1] is row 2 of the grid. It shows degrees,
            // as the grid does, and was drawn again by Apply. Print then asks for a file twice,
            // first for the camber graph and next for the half-track graph, hence the two print
            // steps in that order.
            EXPECT_FLOAT_EQ(camber.graph(0).series(0).y[1], 1.5f);
            saveScreenshot(&camber, QString::fromStdString(pictureName("camber-table")));
            clickOn(camber.control(CCamberDlg::IDC_PRINT));
        }),
        printTo("the camber graph's print dialog", camberPdf),
        printTo("the half-track graph's print dialog", halfTrackPdf),
        inSubDialog<CCamberDlg>("the camber dialog, to cancel", [this, camberPdf, halfTrackPdf](CCamberDlg& camber) {
            EXPECT_TRUE(std::filesystem::file_size(camberPdf) > 0);
            EXPECT_TRUE(std::filesystem::file_size(halfTrackPdf) > 0);
            clickOn(camber.control(kIdCancel));
        }),
        inSuspension("the suspension dialog, to cancel", [this](CSuspensionPropertiesDlg& dialog) {
            // Apply only sorts and draws within the camber dialog. After its Cancel the working
            // copy of the suspension dialog must still equal the car's record, so an Apply that
            // already passed its values on would be caught here, before the outer Cancel could
            // hide it.
            EXPECT_EQ(bytesOf(&dialog.workCopy().camber, sizeof(VeCamber)),
                      bytesOf(&car->wheels[0][0].suspension.camber, sizeof(VeCamber)))
                << "Apply, then Cancel of the camber dialog";
            clickOn(dialog.control(kIdCancel));
        }),
        {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(carSuspensions(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
}

// OK on every geometry dialog and on the suspension dialog without a change: the wheel's
// suspension keeps its bytes. Pictures of the anti-pitch and roll-steer dialogs.
TEST_F(SuspensionGeometryWindowTest, UnchangedOkOfEveryGeometryDialogKeepsTheBytes)
{
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        menuButton(CWheelDlg::IDC_SUSPENSION),
        suspensionButton("the suspension dialog", CSuspensionPropertiesDlg::IDC_SPINDLE),
        inSubDialog<CSpindleAxisDlg>("the spindle dialog",
                                     [this](CSpindleAxisDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        suspensionButton("the suspension dialog, camber", CSuspensionPropertiesDlg::IDC_CAMBER),
        inSubDialog<CCamberDlg>("the camber dialog", [this](CCamberDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        suspensionButton("the suspension dialog, anti-pitch", CSuspensionPropertiesDlg::IDC_ANTI_PITCH),
        inSubDialog<CAntiPitchDlg>("the anti-pitch dialog", [this](CAntiPitchDlg& dialog) {
            EXPECT_EQ(running->frame()->getStatusText(), "Anti Pitch Dialog");
            saveScreenshot(&dialog, QString::fromStdString(pictureName("anti-pitch-table")));
            clickOn(dialog.control(kIdOk));
        }),
        suspensionButton("the suspension dialog, roll steer", CSuspensionPropertiesDlg::IDC_ROLL_STEER),
        inSubDialog<CRollSteerDlg>("the roll steer dialog", [this](CRollSteerDlg& dialog) {
            EXPECT_EQ(running->frame()->getStatusText(), "Roll Steer Dialog");
            saveScreenshot(&dialog, QString::fromStdString(pictureName("roll-steer")));
            clickOn(dialog.control(kIdOk));
        }),
        inSuspension("the suspension dialog, to confirm", [this](CSuspensionPropertiesDlg& dialog) {
            // The suspension dialog remembers that the spindle dialog was left with OK, even
            // without a change. The step is last in the script, so the flag must also survive the
            // visits to the other three dialogs.
            EXPECT_TRUE(dialog.spindleConfirmed());
            clickOn(dialog.control(kIdOk));
        }),
        {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    // Warnings are allowed, since they do not stop an OK; an error would mean that a dialog
    // refused its own unchanged values. The bytes are compared one by one so that a failure names
    // the offset, which leads to the field that was not given back exactly.
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.rfind("Warning : ", 0), 0u) << text;
    const std::vector<unsigned char> after = bytesOf(&car->wheels[0][0].suspension, sizeof(VeSuspensionData));
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], frontRight[i]) << "byte " << i;
}

// A camber row changed and stored: saved, opened and saved again the case keeps its bytes; the
// calculation method receives the new row.
TEST_F(SuspensionGeometryWindowTest, TheChangedCamberRowIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        menuButton(CWheelDlg::IDC_SUSPENSION),
        suspensionButton("the suspension dialog", CSuspensionPropertiesDlg::IDC_CAMBER),
        inSubDialog<CCamberDlg>("the camber dialog", [this](CCamberDlg& camber) {
            typeInCell(camber.grid(), 2, 1, QStringLiteral("-0.75"));
            clickOn(camber.control(kIdOk));
        }),
        inSuspension("the suspension dialog, to confirm",
                     [this](CSuspensionPropertiesDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    // Row 2 of the grid is curve[1] of the record, because the grid has a heading row and the
    // record does not. The value is stored in radians: -0.75 degrees is about -0.01309.
    ASSERT_NEAR(car->wheels[0][0].suspension.camber.curve[1][1], -0.75 * 3.14159265 / 180, 1e-6);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> wheelBytes = bytesOf(&car->wheels[0][0], sizeof car->wheels[0][0]);

    const std::string first = environment.file("camber-first.qel"), second = environment.file("camber-second.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(&reread->wheels[0][0], sizeof reread->wheels[0][0]), wheelBytes);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    const std::vector<std::vector<unsigned char>> wheelMessages = runAndRecordWheelMessages(crossingName);
    bool found = false;
    for (const auto& message : wheelMessages)
        found = found || std::search(message.begin(), message.end(), wheelBytes.begin(), wheelBytes.end()) != message.end();
    EXPECT_TRUE(found) << wheelMessages.size() << " wheel messages, none with the changed camber row";
}

// ---- The steering system, from a click on the car's steering wheel

class SteeringWindowTest : public WheelSuspensionWindowTest {
protected:
    // Opens the steering dialog in the three-dimensional mode set by the base fixture. The axle
    // list counts from 0 as the record does, so item 1 is the car's rear axle.
    static CSteeringSystemDlg* steeringDialog() { return eventwindow::shownDialog<CSteeringSystemDlg>(); }
    std::vector<unsigned char> steeringBytes() const { return bytesOf(&car->steering, sizeof car->steering); }
    // The steering wheel clicked in the view, then the steps in its dialog.
    eventwindow::Script::Step clickSteeringWheel()
    {
        return eventwindow::clickNamed(user, running->view(), "steeringWheel");
    }
    // The axle chosen in the list with the keyboard, as a user does: the list opened by a click,
    // arrows to the item, Return.
    void chooseAxle(CSteeringSystemDlg& dialog, int axle)
    {
        auto* list = dialog.control<QComboBox>(CSteeringSystemDlg::IDC_AXLE);
        clickOn(list);
        ASSERT_TRUE(pumpUntil(pump, [&] { return list->view()->isVisible(); }));
        QWidget* popup = list->view();
        // The popup opens with the current item highlighted, so the number of arrow presses is the
        // distance from there: down for a higher axle, up for a lower one. Only one of the two
        // loops runs. The list keeps its current index until Return, so the start value is right
        // for both.
        for (int step = list->currentIndex(); step < axle; ++step)
            user.typeKey(popup, eventwindow::kDown);
        for (int step = list->currentIndex(); step > axle; --step)
            user.typeKey(popup, kUp);
        user.typeKey(popup, eventwindow::kReturn);
        user.sync();
        // Both the closed popup and the axle shown by the dialog are awaited: the choice reaches
        // the dialog's fields a moment after the key, and typing earlier would go to the axle that
        // was shown before.
        ASSERT_TRUE(pumpUntil(pump, [&] { return !list->view()->isVisible() && dialog.shownAxle() == axle; }))
            << dialog.shownAxle();
        // No window manager gives the dialog back its activation after the list's popup.
        dialog.activateWindow();
        ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.isActiveWindow(); }));
    }
    // "Steerable Axle" checked by a click on its box (the check box is as wide as the dialog).
    void makeSteerable(CSteeringSystemDlg& dialog)
    {
        auto* steerable = dialog.control<QCheckBox>(CSteeringSystemDlg::IDC_STEERABLE);
        if (steerable->isChecked())
            return;
        // The click goes 6 pixels from the left edge, onto the box itself, because the middle of
        // such a wide check box may lie beyond its text and do nothing. An axle that is already
        // steerable is left alone, as a second click would switch it off.
        user.click(steerable, QPoint(6, steerable->height() / 2));
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return steerable->isChecked(); }));
        ASSERT_TRUE(dialog.control(CSteeringSystemDlg::IDC_RATIO)->isEnabled());
    }
    // The X keysym of the Up arrow, as typeKey expects keysyms.
    static constexpr uint32_t kUp = 0xff52;
};

// Axle 2 with a ratio of -70: refused at OK with the focus on it; axles changed back and forth
// then Cancel: the record as it was. Then -20 on axle 2, "Steerable Axle" off and on, OK: stored,
// the axle shown kept, only the events using the car marked.
TEST_F(SteeringWindowTest, SteeringFromAClickOnTheSteeringWheel)
{
    const std::vector<unsigned char> before = steeringBytes();
    ASSERT_EQ(car->info.NumAxles, 2);
    ASSERT_TRUE(runScript({
        clickSteeringWheel(),
        {"the steering dialog", [] { return steeringDialog() != nullptr; },
         [this] {
             CSteeringSystemDlg* dialog = steeringDialog();
             ASSERT_TRUE(eventwindow::activated(dialog));
             EXPECT_EQ(running->frame()->getStatusText(), "Steering System Dialog");
             EXPECT_EQ(dialog->control<QComboBox>(CSteeringSystemDlg::IDC_AXLE)->count(), 2);
             chooseAxle(*dialog, 1);
             makeSteerable(*dialog);  // the car's rear axle does not steer
             QLineEdit* ratio = dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_RATIO);
             // A ratio of -70 is accepted while typing and refused only at OK, with the focus put
             // back on its box. The refusal leaves the dialog open with the text in place, which
             // the change of axles after it relies on.
             eventwindow::retype(user, ratio, QStringLiteral("-70"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return ratio->text() == QStringLiteral("-70"); }))
                 << ratio->text().toStdString();
             clickOn(dialog->control(kIdOk));
             ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
             EXPECT_EQ(messages.lastText().rfind("Error : Steering gear ratio", 0), 0u) << messages.lastText();
             ASSERT_TRUE(pumpUntil(pump, [&] { return ratio->hasFocus(); }));
             // Going to axle 0 and back makes the dialog put the fields away and fill them again.
             // The refused text has to come back unchanged, so what was typed is kept per axle
             // even when it is not valid. The Cancel then drops it for the record.
             chooseAxle(*dialog, 0);
             chooseAxle(*dialog, 1);
             EXPECT_EQ(ratio->text(), QStringLiteral("-70")) << "what was typed for the axle is kept";
             saveScreenshot(dialog, QString::fromStdString(pictureName("steering-system")));
             clickOn(dialog->control(kIdCancel));
         }},
        {"the dialog closed", [] { return steeringDialog() == nullptr; }, [] {}},
    })) << messages.lastText();
    EXPECT_EQ(steeringBytes(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);

    // The refusal of the first visit is removed, so that the check of the messages after the
    // second visit sees only that visit's own.
    messages.clear();
    ASSERT_TRUE(runScript({
        clickSteeringWheel(),
        {"the steering dialog again", [] { return steeringDialog() != nullptr; },
         [this] {
             CSteeringSystemDlg* dialog = steeringDialog();
             ASSERT_TRUE(eventwindow::activated(dialog));
             chooseAxle(*dialog, 1);
             // Needed again, as the Cancel of the first visit also dropped the rear axle's check
             // mark. The ratio box is enabled only with it on.
             makeSteerable(*dialog);
             QLineEdit* ratio = dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_RATIO);
             eventwindow::retype(user, ratio, QStringLiteral("-20"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return ratio->text() == QStringLiteral("-20"); }));
             // Off: the eight rows disabled; on again.
             auto* steerable = dialog->control<QCheckBox>(CSteeringSystemDlg::IDC_STEERABLE);
             user.click(steerable, QPoint(6, steerable->height() / 2));
             user.sync();
             ASSERT_TRUE(pumpUntil(pump, [&] { return !steerable->isChecked(); }));
             // The eight rows are reached by counting up from IDC_RATIO, so their ids have to stay
             // consecutive and in that order. Switching the axle off only disables them: the -20
             // typed before is still there when it is switched on again and is what OK stores.
             for (int i = 0; i < 8; ++i)
                 EXPECT_FALSE(dialog->control(CSteeringSystemDlg::IDC_RATIO + i)->isEnabled()) << i;
             saveScreenshot(dialog, QString::fromStdString(pictureName("steering-not-steerable")));
             makeSteerable(*dialog);
             clickOn(dialog->control(kIdOk));
         }},
        {"the dialog closed", [] { return steeringDialog() == nullptr; }, [] {}},
    })) << messages.lastText();
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.rfind("Warning : ", 0), 0u) << text;
    EXPECT_FLOAT_EQ(car->steering.axles[1].ratio, -20);
    // The axle shown at OK is stored with the record, so that the dialog can open on it next time.
    // For the steerable flag only the low byte is tested: it must not be zero, and the other bytes
    // are left open.
    EXPECT_EQ(car->steering.currentAxle, 1);
    EXPECT_NE(car->steering.axles[1].isSteerable & 0xff, 0);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyVehicleSteeringSystem"));
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
}

// A new ratio saved, opened and saved again keeps the case's bytes and reaches the method.
TEST_F(SteeringWindowTest, TheNewRatioIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(runScript({
        clickSteeringWheel(),
        {"the steering dialog", [] { return steeringDialog() != nullptr; },
         [this] {
             CSteeringSystemDlg* dialog = steeringDialog();
             ASSERT_TRUE(eventwindow::activated(dialog));
             QLineEdit* ratio = dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_RATIO);
             eventwindow::retype(user, ratio, QStringLiteral("17.25"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return ratio->text() == QStringLiteral("17.25"); }));
             clickOn(dialog->control(kIdOk));
         }},
        {"the dialog closed", [] { return steeringDialog() == nullptr; }, [] {}},
    })) << messages.lastText();
    // No axle was chosen in this test, so the ratio belongs to the axle the dialog opened on. That
    // is the record's current axle, and the check looks there instead of assuming the front one.
    ASSERT_FLOAT_EQ(car->steering.axles[car->steering.currentAxle].ratio, 17.25f);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> steering = steeringBytes();
    const std::string first = environment.file("steering-first.qel"), second = environment.file("steering-second.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(&reread->steering, sizeof reread->steering), steering);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    // The method receives the steering as stored.
    const std::string record = environment.file("standin-steering.txt");
    // The run is set up by hand here, because the whole log is searched and not only one type of
    // message. The folder and the environment must be set before Play starts the method's process,
    // which reads the path of its record file from there.
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    // The event is searched by name, as the reopened case has new nodes. It is made current before
    // the mode is switched, since Play runs the current event.
    CalcNode* event = nullptr;
    for (int32_t i = 0; i < events().count(); ++i)
        if (std::string(events().eventAt(i)->eventName) == crossingName)
            event = events().eventAt(i);
    ASSERT_NE(event, nullptr);
    events().setCurrentId(event->id());
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    bool found = false;
    for (const auto& message : standin::lastPass(standin::readRecordLog(record)))
        found = found || std::search(message.bytes.begin(), message.bytes.end(), steering.begin(), steering.end()) !=
                             message.bytes.end();
    EXPECT_TRUE(found) << "no message with the stored steering";
}

// With the two-dimensional model (the sample's event) the steering wheel opens the gear ratio
// alone; OK changes nothing but the ratio.
class TwoDimensionalSteeringWindowTest : public WheelMenuWindowTest {};

TEST_F(TwoDimensionalSteeringWindowTest, TheGearRatioAloneFromAClickOnTheSteeringWheel)
{
    // This fixture does not switch the event to three dimensions, so the sample's own
    // two-dimensional mode applies and the same click on the steering wheel opens another dialog.
    ASSERT_EQ(running->view()->threeDMode(), 0);
    // The expected record is the car's own with just the ratio and the axle changed, so the byte
    // comparison at the end fails on a change in any other field. A current axle outside 0 to 2
    // counts as axle 0, and this corrected value is expected to be stored.
    VeSteeringSystem expected = car->steering;
    const int axle = expected.currentAxle >= 0 && expected.currentAxle <= 2 ? expected.currentAxle : 0;
    expected.currentAxle = axle;
    expected.axles[axle].ratio = 22.5f;
    ASSERT_TRUE(runScript({
        eventwindow::clickNamed(user, running->view(), "steeringWheel"),
        {"the two-dimensional steering dialog", [] { return eventwindow::shownDialog<C2DSteeringSystemDlg>() != nullptr; },
         [this] {
             C2DSteeringSystemDlg* dialog = eventwindow::shownDialog<C2DSteeringSystemDlg>();
             ASSERT_TRUE(eventwindow::activated(dialog));
             EXPECT_EQ(dialog->findChildren<QLineEdit*>().size(), 1);
             auto* steerable = dialog->control<QCheckBox>(C2DSteeringSystemDlg::IDC_STEERABLE);
             if (!steerable->isChecked()) {
                 user.click(steerable, QPoint(6, steerable->height() / 2));
                 user.sync();
                 ASSERT_TRUE(pumpUntil(pump, [&] { return steerable->isChecked(); }));
             }
             QLineEdit* ratio = dialog->control<QLineEdit>(C2DSteeringSystemDlg::IDC_RATIO);
             eventwindow::retype(user, ratio, QStringLiteral("22.5"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return ratio->text() == QStringLiteral("22.5"); }));
             saveScreenshot(dialog, QString::fromStdString(pictureName("steering-two-dimensional")));
             clickOn(dialog->control(kIdOk));
         }},
        {"the dialog closed", [] { return eventwindow::shownDialog<C2DSteeringSystemDlg>() == nullptr; }, [] {}},
    })) << messages.lastText();
    // The flag is taken from the result and so left out of the comparison: the test may have had
    // to check the box itself, and the record's exact value for it is not what is tested here.
    expected.axles[axle].isSteerable = car->steering.axles[axle].isSteerable;
    EXPECT_EQ(bytesOf(&car->steering, sizeof car->steering), bytesOf(&expected, sizeof expected));
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
}

// ---- The two-dimensional vehicle: a wheel's suspension, the body's front

class TwoDimensionalBodyWindowTest : public WheelMenuWindowTest {
protected:
    static C2DSuspensionDataDialog* suspensionDialog() { return eventwindow::shownDialog<C2DSuspensionDataDialog>(); }
    static C2DCGStiffnessDlg* sideDialog() { return eventwindow::shownDialog<C2DCGStiffnessDlg>(); }
    // Whether a message of the type the stand-in received in its last pass holds the bytes.
    static bool received(const std::string& record, MessageType type, const std::vector<unsigned char>& bytes)
    {
        // The record log is read anew on each call, so call this once the method's process has
        // ended. The bytes may stand anywhere in a message, but the type has to match, so the same
        // bytes sent in another kind of message do not count.
        for (const auto& message : standin::messagesOfType(standin::lastPass(standin::readRecordLog(record)), int(type)))
            if (std::search(message.begin(), message.end(), bytes.begin(), bytes.end()) != message.end())
                return true;
        return false;
    }
};

// A click on the front right wheel with the two-dimensional model: the reduced suspension
// dialog. A new roll couple copied to the other side: both wheels of the axle share it, the
// rear axle takes the rest, the other wheel's steer-axis point lies on its own side, and only
// the events using the car are marked.
TEST_F(TwoDimensionalBodyWindowTest, SuspensionCopiedToTheOtherSide)
{
    ASSERT_EQ(running->view()->threeDMode(), 0);
    // The roll couple can be typed only for a vehicle on which it is editable. Checked first, so
    // that a changed sample fails here and not as a script waiting for text in a disabled box.
    ASSERT_TRUE(rollCoupleEditable(*car));
    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        menuButton(CWheelDlg::IDC_SUSPENSION),
        {"the two-dimensional suspension dialog", [] { return suspensionDialog() != nullptr; },
         [this] {
             C2DSuspensionDataDialog* dialog = suspensionDialog();
             ASSERT_TRUE(eventwindow::activated(dialog));
             EXPECT_EQ(running->frame()->getStatusText(), "Wheel Suspension Dialog");
             auto* roll = dialog->control<QLineEdit>(C2DSuspensionDataDialog::IDC_ROLL);
             eventwindow::retype(user, roll, QStringLiteral("0.6"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return roll->text() == QStringLiteral("0.6"); }));
             auto* copy = dialog->control<QCheckBox>(C2DSuspensionDataDialog::IDC_COPY);
             user.click(copy, QPoint(6, copy->height() / 2));
             user.sync();
             ASSERT_TRUE(pumpUntil(pump, [&] { return copy->isChecked(); }));
             saveScreenshot(dialog, QString::fromStdString(pictureName("suspension-two-dimensional")));
             clickOn(dialog->control(kIdOk));
         }},
        {"the dialogs closed", [] { return !suspensionDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const VeWheelInfo& right = car->wheels[0][0];
    const VeWheelInfo& left = car->wheels[0][1];
    // The two axles share one whole roll couple: 0.6 at the front leaves 1 - 0.6 = 0.4 for the
    // rear. Both front wheels hold the same share, as it belongs to the axle and not to the side.
    EXPECT_FLOAT_EQ(right.suspension.latLoadTransfer, 0.6f);
    EXPECT_FLOAT_EQ(left.suspension.latLoadTransfer, 0.6f);
    EXPECT_FLOAT_EQ(car->wheels[1][0].suspension.latLoadTransfer, 0.4f);
    // The copy's steer-axis point worked out from the left wheel's own location.
    VeWheelInfo expected = left;
    updateSteerAxis(expected, 1);
    // The point is worked out again on a copy of the left wheel with side 1, and the stored one
    // must equal it bit for bit. The different second coordinate on the two sides shows in
    // addition that the right wheel's point was not simply copied over.
    EXPECT_EQ(bytesOf(left.suspension.spindle.steerAxis, sizeof expected.suspension.spindle.steerAxis),
              bytesOf(expected.suspension.spindle.steerAxis, sizeof expected.suspension.spindle.steerAxis));
    EXPECT_NE(left.suspension.spindle.steerAxis[1], right.suspension.spindle.steerAxis[1]);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyWheelSuspension"));
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
}

// The front of the body from a click on it: a new distance and crush stiffness A stored; the
// case saved, opened and saved again keeps its bytes; the calculation method receives the
// changed front and crush stiffness records.
TEST_F(TwoDimensionalBodyWindowTest, FrontSideSavedAndSentToTheMethod)
{
    ASSERT_EQ(running->view()->vehicleDialogMode(), 1);
    // Both values are taken before the dialog opens: the old record to show that the overall
    // length changed, and the offset because it is worked out from the car, whose front the dialog
    // is about to change.
    const CGToFront before = car->cgToFront;
    const BasisOffset offset = BasisOffset::ofVehicle(*car, running->document()->getGravity());
    ASSERT_TRUE(runScript({
        clickWheel("front"),
        {"the front's dialog", [] { return sideDialog() != nullptr; },
         [this] {
             C2DCGStiffnessDlg* dialog = sideDialog();
             ASSERT_TRUE(eventwindow::activated(dialog));
             // One dialog class serves the sides of the body, and its object name tells which side
             // it was opened for. The control for the distance differs by side too, so its id is
             // asked from the side's keys.
             EXPECT_EQ(dialog->objectName(), QStringLiteral("C2DCGToFrontStiffnessDlg"));
             auto* distance = dialog->control<QLineEdit>(cgSideKeys(CgSide::Front).distanceEdit);
             eventwindow::retype(user, distance, QStringLiteral("8.5"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return distance->text() == QStringLiteral("8.5"); }));
             auto* a = dialog->control<QLineEdit>(C2DCGStiffnessDlg::IDC_A);
             eventwindow::retype(user, a, QStringLiteral("410"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return a->text() == QStringLiteral("410"); }));
             clickOn(dialog->control(kIdOk));
         }},
        {"the front's dialog closed", [] { return !sideDialog(); }, [] {}},
    })) << messages.lastText();
    const ResourceNode* entry = theResources()->findNode("CGToLocLength");
    ASSERT_NE(entry, nullptr);
    // The typed 8.5 goes through two steps: the unit conversion of its resource entry, then the
    // offset between the dialog's reference point and the record's. The test makes the same two
    // steps, so only storing and rounding are left to differ, hence the tolerance.
    EXPECT_NEAR(car->cgToFront.length, offset.stored(0, static_cast<float>(entry->convert(8.5, 0))), 1e-3);
    EXPECT_NE(car->cgToFront.overallLen, before.overallLen);
    // Index 0 of the crush stiffness is the front, which belongs to the same dialog as the
    // distance. Both records are copied next, as each is sent to the method in a message of its
    // own type and is looked for separately.
    EXPECT_FLOAT_EQ(car->crushStiffness[0].a, 410);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyVehicleFrontCgStiff"));
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> front = bytesOf(&car->cgToFront, sizeof(CGToFront));
    const std::vector<unsigned char> crush = bytesOf(&car->crushStiffness[0], sizeof(VeCrushStiffness));

    const std::string first = environment.file("front-first.qel"), second = environment.file("front-second.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(&reread->cgToFront, sizeof(CGToFront)), front);
    EXPECT_EQ(bytesOf(&reread->crushStiffness[0], sizeof(VeCrushStiffness)), crush);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    const std::string record = environment.file("standin-front.txt");
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    CalcNode* event = nullptr;
    for (int32_t i = 0; i < events().count(); ++i)
        if (std::string(events().eventAt(i)->eventName) == crossingName)
            event = events().eventAt(i);
    ASSERT_NE(event, nullptr);
    events().setCurrentId(event->id());
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    EXPECT_TRUE(received(record, MessageType::VEHICLE_CG_TO_FRONT, front)) << "no message with the stored front";
    EXPECT_TRUE(received(record, MessageType::VEHICLE_CRUSH_STIFF, crush))
        << "no message with the stored crush stiffness";
}

// ---- The drivetrain, from a click on the car's engine

class DrivetrainWindowTest : public SuspensionGeometryWindowTest {
protected:
    // Builds on the geometry fixture for its grid, print and sub-dialog steps. The engine dialog
    // works on a copy of the drivetrain record, available through record(), and the car's own
    // record changes only when that dialog is confirmed.
    static CDrivetrainDlg* drivetrainDialog() { return eventwindow::shownDialog<CDrivetrainDlg>(); }
    std::vector<unsigned char> drivetrainBytes() const { return bytesOf(&car->drivetrain, sizeof car->drivetrain); }
    // A point of the drawing area where the engine is the nearest thing drawn (the front wheel
    // hides part of it): the engine's screen box searched with pick rays.
    QPoint enginePoint() const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        SoSearchAction search;
        search.setName("engine");
        search.setSearchingAll(TRUE);
        search.setInterest(SoSearchAction::FIRST);
        search.apply(viewer->getSceneGraph());
        SoPath* path = search.getPath();
        if (!path)
            return QPoint(-1, -1);
        // The path is held by its own reference while the bounding box action uses it. The
        // engine's node is taken from its end before the release and serves below to recognise the
        // engine among the things hit.
        path->ref();
        SoNode* engineNode = path->getTail();
        const SbViewportRegion& region = viewer->getViewportRegion();
        SoGetBoundingBoxAction box(region);
        box.apply(path);
        path->unref();
        const SbBox3f bounds = box.getXfBoundingBox().project();
        const SbViewVolume volume = viewer->getCamera()->getViewVolume(region.getViewportAspectRatio());
        // Screen coordinates run from 0 to 1, so the limits start reversed and the first corner
        // already sets them. The bits of the corner number choose the larger or smaller bound for
        // each axis: corner 5, binary 101, takes the largest x, the smallest y and the largest z.
        // All eight are needed, as the box is seen at an angle.
        float left = 1, right = 0, bottom = 1, top = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const SbVec3f point((corner & 1 ? bounds.getMax() : bounds.getMin())[0],
                                (corner & 2 ? bounds.getMax() : bounds.getMin())[1],
                                (corner & 4 ? bounds.getMax() : bounds.getMin())[2]);
            SbVec3f screen;
            volume.projectToScreen(point, screen);
            left = std::min(left, screen[0]);
            right = std::max(right, screen[0]);
            bottom = std::min(bottom, screen[1]);
            top = std::max(top, screen[1]);
        }
        const SbVec2s size = region.getViewportSizePixels();
        const double ratio = viewer->getGLWidget()->devicePixelRatioF();
        // Tries a grid of 11 by 11 points inside the box, row by row from the top, and leaves out
        // the edges, where the box contains little of the engine. The first point that hits is
        // used.
        for (int j = 1; j < 12; ++j)
            for (int i = 1; i < 12; ++i) {
                const float x = left + (right - left) * i / 12.0f, y = top - (top - bottom) * j / 12.0f;
                SoRayPickAction pick(region);
                pick.setPoint(SbVec2s(static_cast<short>(x * size[0]), static_cast<short>(y * size[1])));
                pick.apply(viewer->getSceneGraph());
                const SoPickedPoint* picked = pick.getPickedPoint();
                // The pick returns the nearest thing on the ray, so a point where the wheel covers
                // the engine does not count. The pick works in device pixels from the bottom, Qt
                // in scaled ones from the top: in an area of 1600 by 1000 pixels at ratio 2, x =
                // 0.5 and y = 0.75 become the point 400, 125.
                if (picked && picked->getPath()->containsNode(engineNode))
                    return QPoint(static_cast<int>(x * size[0] / ratio), static_cast<int>((1.0f - y) * size[1] / ratio));
            }
        return QPoint(-1, -1);
    }
    eventwindow::Script::Step clickEngine()
    {
        return {"a click on the engine", [] { return true; }, [this] {
                    QWidget* area = running->view()->viewer()->getGLWidget();
                    // The point is searched when the step runs and not when it is made, so it fits
                    // the camera of that moment. If the engine is covered or absent, the point is
                    // (-1, -1), which lies outside the area and fails the check before any click.
                    const QPoint point = enginePoint();
                    ASSERT_TRUE(area->rect().contains(point)) << point.x() << "," << point.y();
                    user.click(area, point);
                    user.sync();
                }};
    }
    // A dialog of the type, shown or not: a sub-dialog hidden by its OK lives on until its exec
    // has returned and its caller has taken its result.
    template <typename Dialog>
    static bool exists()
    {
        // Hidden widgets are in this list too, and that is the purpose: asking only for visible
        // dialogs would say "gone" while the sub-dialog's exec is still on the stack.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Dialog*>(w))
                return true;
        return false;
    }
    // The engine dialog once none of its own dialogs is left: its working copy then holds what
    // their OK gave it. Acting on it earlier would run inside the sub-dialog's event loop.
    eventwindow::Script::Step inDrivetrain(const char* what, std::function<void(CDrivetrainDlg&)> act)
    {
        return {what,
                [] {
                    return drivetrainDialog() && !exists<CTransmissionDlg>() && !exists<CDifferentialDataDlg>() &&
                           !exists<CESSDlg>() && !QApplication::activePopupWidget() &&
                           !qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                },
                [act] {
                    CDrivetrainDlg* dialog = drivetrainDialog();
                    ASSERT_TRUE(eventwindow::activated(dialog));
                    act(*dialog);
                }};
    }
    void clickCurve(CDrivetrainDlg& dialog, int id, int curve)
    {
        // Curve 0 is wide open and curve 1 closed throttle, matching the index of the engine's
        // tables. Both the dialog's curve and the button are awaited, since a switch the dialog
        // refused, for instance over a bad cell, would leave the two apart; the last message then
        // explains the failure.
        auto* button = dialog.control<QRadioButton>(id);
        user.click(button, QPoint(button->height() / 2, button->height() / 2));
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.currentCurve() == curve && button->isChecked(); }))
            << messages.lastText();
    }
    eventwindow::Script::Step closed()
    {
        return {"the drivetrain dialog closed", [] { return drivetrainDialog() == nullptr; }, [] {}};
    }
};

// Closed throttle, a row added, the curves switched back and forth: the row kept. The graph
// printed to a PDF file; an idle speed out of range refused with the focus on it; Cancel keeps
// the record and marks nothing.
TEST_F(DrivetrainWindowTest, EngineCurvesFromAClickOnTheEngine)
{
    const std::vector<unsigned char> before = drivetrainBytes();
    const std::string pdf = environment.file("engine.pdf");
    ASSERT_TRUE(runScript({
        clickEngine(),
        inDrivetrain("the drivetrain dialog", [this](CDrivetrainDlg& dialog) {
            EXPECT_EQ(running->frame()->getStatusText(), "Drive Train Dialog");
            clickCurve(dialog, CDrivetrainDlg::IDC_CLOSED, 1);
            // A row above the table's highest speed (the car's engine runs to 6500 rev/min).
            const int rows = car->drivetrain.engine.table[1].tableLen;
            // The table holds radians per second: 7000 rev/min is about 733. The last row has to
            // lie below that, so that the new row also stays last when the table is sorted and can
            // be found at the same place later.
            ASSERT_LT(car->drivetrain.engine.table[1].rows[rows - 1][0], 7000 * 2 * 3.14159265f / 60);
            typeInCell(dialog.grid(), rows + 1, 0, QStringLiteral("7000"));
            typeInCell(dialog.grid(), rows + 1, 1, QStringLiteral("0.75"));
            clickCurve(dialog, CDrivetrainDlg::IDC_WIDE_OPEN, 0);
            clickCurve(dialog, CDrivetrainDlg::IDC_CLOSED, 1);
            EXPECT_EQ(dialog.grid()->textMatrix(rows + 1, 0), QStringLiteral("7000.0"));
            EXPECT_EQ(dialog.grid()->textMatrix(rows + 1, 1), QStringLiteral("0.75"));
            EXPECT_EQ(dialog.record().engine.table[1].tableLen, rows + 1);
            // The graph is drawn again only by Apply, so the number of points in its closed
            // throttle series is what tells that Apply has been handled. The picture and the print
            // that follow then include the new row.
            clickOn(dialog.control(CDrivetrainDlg::IDC_APPLY));
            ASSERT_TRUE(pumpUntil(pump, [&] {
                return dialog.graph(0).series(1).count == rows + 1;
            }));
            saveScreenshot(&dialog, QString::fromStdString(pictureName("drivetrain")));
            clickOn(dialog.control(CDrivetrainDlg::IDC_PRINT));
        }),
        printTo("the graph's print dialog", pdf),
        inDrivetrain("the drivetrain dialog, idle speed", [this, pdf](CDrivetrainDlg& dialog) {
            EXPECT_TRUE(std::filesystem::file_size(pdf) > 0);
            auto* idle = dialog.control<QLineEdit>(CDrivetrainDlg::IDC_IDLE);
            eventwindow::retype(user, idle, QStringLiteral("9000"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return idle->text() == QStringLiteral("9000"); }));
            // Cleared just before the click, so that the wait below ends with the idle speed's
            // message and not with an earlier one. The Cancel afterwards also drops the row added
            // before, although it had been applied and printed.
            messages.clear();
            clickOn(dialog.control(kIdOk));
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_EQ(messages.lastText().rfind("Error : Engine idle speed is out of range", 0), 0u)
                << messages.lastText();
            ASSERT_TRUE(pumpUntil(pump, [&] { return idle->hasFocus(); }));
            clickOn(dialog.control(kIdCancel));
        }),
        closed(),
    })) << messages.lastText();
    EXPECT_EQ(drivetrainBytes(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
}

// OK without a change keeps the record's bytes.
TEST_F(DrivetrainWindowTest, UnchangedOkKeepsTheBytes)
{
    const std::vector<unsigned char> before = drivetrainBytes();
    ASSERT_TRUE(runScript({
        clickEngine(),
        inDrivetrain("the drivetrain dialog", [this](CDrivetrainDlg& dialog) {
            // Both curves are shown once, so that each table passes through the text of the cells
            // and back. The bytes still have to match, so the dialog must not store rounded cell
            // texts over values that the user did not change.
            clickCurve(dialog, CDrivetrainDlg::IDC_CLOSED, 1);
            clickCurve(dialog, CDrivetrainDlg::IDC_WIDE_OPEN, 0);
            clickOn(dialog.control(kIdOk));
        }),
        closed(),
    })) << messages.lastText();
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.rfind("Warning : ", 0), 0u) << text;
    EXPECT_EQ(drivetrainBytes(), before);
}

// A power changed and stored: only the events using the car marked; saved, opened and saved
// again the case keeps its bytes; the calculation method receives the new table.
TEST_F(DrivetrainWindowTest, TheChangedEngineTableIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(runScript({
        clickEngine(),
        inDrivetrain("the drivetrain dialog", [this](CDrivetrainDlg& dialog) {
            typeInCell(dialog.grid(), 2, 1, QStringLiteral("95.5"));
            clickOn(dialog.control(kIdOk));
        }),
        closed(),
    })) << messages.lastText();
    ASSERT_NEAR(car->drivetrain.engine.table[0].rows[1][1], 95.5 * 6600, 0.5);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> drivetrain = drivetrainBytes();

    const std::string first = environment.file("engine-first.qel"), second = environment.file("engine-second.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(&reread->drivetrain, sizeof reread->drivetrain), drivetrain);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    // The engine table as stored reaches the method.
    const std::vector<unsigned char> table = bytesOf(&reread->drivetrain.engine.table[0], sizeof(VeEngineCurve));
    // The steps from here on are in a fixed order: record file and environment first, then the
    // event found by name in the reopened case, made current, event mode, Play. The log is read
    // only after the process has disconnected.
    const std::string record = environment.file("standin-drivetrain.txt");
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    CalcNode* event = nullptr;
    for (int32_t i = 0; i < events().count(); ++i)
        if (std::string(events().eventAt(i)->eventName) == crossingName)
            event = events().eventAt(i);
    ASSERT_NE(event, nullptr);
    events().setCurrentId(event->id());
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    bool found = false;
    for (const auto& message : standin::lastPass(standin::readRecordLog(record)))
        found = found || std::search(message.bytes.begin(), message.bytes.end(), table.begin(), table.end()) !=
                             message.bytes.end();
    EXPECT_TRUE(found) << "no message with the stored engine table";
}

// Transmission from the engine dialog: automatic, two shift points, Apply draws the shift lines;
// a ratio out of range is named at OK; OK there and Cancel in the engine dialog keep the record.
TEST_F(DrivetrainWindowTest, TransmissionShiftLinesAndCancelOfTheEngineDialog)
{
    const std::vector<unsigned char> before = drivetrainBytes();
    ASSERT_TRUE(runScript({
        clickEngine(),
        inDrivetrain("the drivetrain dialog", [this](CDrivetrainDlg& dialog) {
            clickOn(dialog.control(CDrivetrainDlg::IDC_TRANSMISSION));
        }),
        inSubDialog<CTransmissionDlg>("the transmission dialog", [this](CTransmissionDlg& dialog) {
            EXPECT_EQ(running->frame()->getStatusText(), "Transmission Dialog");
            auto* automatic = dialog.control<QRadioButton>(CTransmissionDlg::IDC_AUTOMATIC);
            user.click(automatic, QPoint(automatic->height() / 2, automatic->height() / 2));
            user.sync();
            // The shift points can be typed only for an automatic transmission, so the first of
            // their boxes being enabled shows that the click on the radio button has taken effect.
            ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.control(CTransmissionDlg::IDC_SPEED1)->isEnabled(); }));
            const struct {
                int id;
                const char* text;
            } points[] = {{CTransmissionDlg::IDC_SPEED1, "2000"}, {CTransmissionDlg::IDC_SPEED2, "4500"},
                          {CTransmissionDlg::IDC_UP1, "0.3"},     {CTransmissionDlg::IDC_UP2, "0.9"},
                          {CTransmissionDlg::IDC_DOWN1, "0.2"},   {CTransmissionDlg::IDC_DOWN2, "0.7"}};
            for (const auto& p : points) {
                auto* edit = dialog.control<QLineEdit>(p.id);
                eventwindow::retype(user, edit, QString::fromLatin1(p.text));
                ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == QString::fromLatin1(p.text); }));
            }
            clickOn(dialog.control(CTransmissionDlg::IDC_APPLY));
            // Apply is recognised by its result: a shift line of the graph must begin at the
            // second speed, 4500. The tolerance of 1 allows for the conversion of the speed to the
            // record's unit and back.
            ASSERT_TRUE(pumpUntil(pump, [&] { return std::fabs(dialog.graph().series(3).x[0] - 4500) < 1; }));
            saveScreenshot(&dialog, QString::fromStdString(pictureName("transmission")));
            // First gear 25: out of range, named by row and column, the focus on the grid.
            typeInCell(dialog.grid(), 2, 1, QStringLiteral("25"));
            messages.clear();
            clickOn(dialog.control(kIdOk));
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            // Row 2 of the grid is the first forward gear, as row 1 holds reverse. The message
            // counts columns from 1, so grid column 1 appears as col(2). The refusal leaves the
            // transmission dialog open, and the value is corrected there.
            EXPECT_NE(messages.lastText().find("row(2) , col(2)"), std::string::npos) << messages.lastText();
            ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.grid()->hasFocus(); }));
            // The keys go where the X server's focus is: back on the dialog once the box closed.
            ASSERT_TRUE(eventwindow::activated(&dialog));
            typeInCell(dialog.grid(), 2, 1, QStringLiteral("4.2"));
            clickOn(dialog.control(kIdOk));
        }),
        inDrivetrain("the drivetrain dialog, to cancel", [this](CDrivetrainDlg& dialog) {
            // The ratios are kept in one table per transmission type, with types counted from 2,
            // hence the subtraction. Within a table the index equals the grid's row, so row 2 is
            // element 2. The ratio is in the engine dialog's copy at this point, and the Cancel
            // below must keep it from the car.
            EXPECT_FLOAT_EQ(dialog.record().transmission.table[car->drivetrain.transmission.Type - 2][2], 4.2f);
            clickOn(dialog.control(kIdCancel));
        }),
        closed(),
    })) << messages.lastText();
    EXPECT_EQ(drivetrainBytes(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
}

// A user quicker than the program: OK of the transmission dialog and OK of the engine dialog
// clicked before the program answers either. The second click reaches the engine dialog as soon
// as the transmission dialog is hidden; the typed ratio is stored all the same.
TEST_F(DrivetrainWindowTest, OkOfBothDialogsClickedAheadKeepsTheNewRatio)
{
    ASSERT_TRUE(runScript({
        clickEngine(),
        inDrivetrain("the drivetrain dialog", [this](CDrivetrainDlg& dialog) {
            clickOn(dialog.control(CDrivetrainDlg::IDC_TRANSMISSION));
        }),
        inSubDialog<CTransmissionDlg>("the transmission dialog", [this](CTransmissionDlg& dialog) {
            typeInCell(dialog.grid(), 2, 1, QStringLiteral("3.7"));
            // The engine dialog's button is looked up before the first click, while the
            // transmission dialog still covers it. Both clicks are then sent without handling
            // events in between, so they wait in the queue together; a sync or a wait between them
            // would remove the very situation this test is about.
            QWidget* engineOk = drivetrainDialog()->control(kIdOk);
            user.click(dialog.control(kIdOk), dialog.control(kIdOk)->rect().center());
            user.click(engineOk, engineOk->rect().center());
            user.sync();
        }),
        closed(),
    })) << messages.lastText();
    const VeTransmissionData& transmission = car->drivetrain.transmission;
    // Only the typed ratio tells the two outcomes apart: had the engine dialog confirmed before it
    // took over the transmission's result, the document could still count as modified, but the
    // table would hold the old value.
    EXPECT_FLOAT_EQ(transmission.table[transmission.Type - 2][2], 3.7f);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
}

// OK in the transmission dialog and in the engine dialog: stored, only the events using the car
// marked; the case saved and opened again keeps its bytes; the method receives the new ratios.
TEST_F(DrivetrainWindowTest, TheChangedGearRatiosAreSavedAndSentToTheMethod)
{
    ASSERT_TRUE(runScript({
        clickEngine(),
        inDrivetrain("the drivetrain dialog", [this](CDrivetrainDlg& dialog) {
            clickOn(dialog.control(CDrivetrainDlg::IDC_TRANSMISSION));
        }),
        inSubDialog<CTransmissionDlg>("the transmission dialog", [this](CTransmissionDlg& dialog) {
            typeInCell(dialog.grid(), 1, 1, QStringLiteral("-3.25"));
            typeInCell(dialog.grid(), 2, 1, QStringLiteral("3.9"));
            clickOn(dialog.control(kIdOk));
        }),
        inDrivetrain("the drivetrain dialog, to confirm",
                     [this](CDrivetrainDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        closed(),
    })) << messages.lastText();
    const VeTransmissionData& transmission = car->drivetrain.transmission;
    // Reverse is element 1 and is stored with its minus sign; the first forward gear is element 2.
    // The reference is into the car's record, so these checks have to come before the case is
    // reopened.
    ASSERT_FLOAT_EQ(transmission.table[transmission.Type - 2][1], -3.25f);
    EXPECT_FLOAT_EQ(transmission.table[transmission.Type - 2][2], 3.9f);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> drivetrain = drivetrainBytes();

    const std::string first = environment.file("gears-first.qel"), second = environment.file("gears-second.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bytesOf(&reread->drivetrain, sizeof reread->drivetrain), drivetrain);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    // Taken from the vehicle read back from the file, since the car pointer belongs to the
    // replaced case. What the method is sent is therefore compared with what was saved and loaded,
    // not just with what was in memory after the OK.
    const std::vector<unsigned char> gears = bytesOf(&reread->drivetrain.transmission, sizeof(VeTransmissionData));
    const std::string record = environment.file("standin-gears.txt");
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    CalcNode* event = nullptr;
    for (int32_t i = 0; i < events().count(); ++i)
        if (std::string(events().eventAt(i)->eventName) == crossingName)
            event = events().eventAt(i);
    ASSERT_NE(event, nullptr);
    events().setCurrentId(event->id());
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    // The ratios are searched inside every message of the last pass, whatever its type, because
    // the transmission may be sent as part of a larger drivetrain record.
    bool found = false;
    for (const auto& message : standin::lastPass(standin::readRecordLog(record)))
        found = found || std::search(message.bytes.begin(), message.bytes.end(), gears.begin(), gears.end()) !=
                             message.bytes.end();
    EXPECT_TRUE(found) << "no message with the stored gear ratios";
}

}  // namespace
