// The brake of a wheel in the running program, as a user reaches it: a click on a wheel of the
// sample case's car in the 3-D view, "Brake..." in the wheel menu, then the assembly dialog and the
// wheel's ABS designer, all through the X server. What OK stores reaches the case file and the
// calculation method.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/commands/ObjectCommands.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/brake/dialogs/CABSDesignerDlg.h"
#include "editors/brake/dialogs/CABSSystemDlg.h"
#include "editors/brake/dialogs/CBrakeSystemPreasureDlg.h"
#include "editors/brake/dialogs/BrakeSceneView.h"
#include "editors/brake/dialogs/C2DBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/C2DBrakeDesigner.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/CBrakeDesignMaterialProperties.h"
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"
#include "editors/brake/dialogs/CLiningFrictionProperties.h"
#include "editors/brake/dialogs/CVeStrokeFactorDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/methods/tests/window/ViewClickSupport.h"
#include "foundation/viewer/tests/ShownFrame.h"
#include "foundation/FormatText.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/HelpWindow.h"
#include "kits/scene/SceneKit.h"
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
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using eventwindow::pump;
using eventwindow::activated;

// Ties the two dialog layers to the lifetime of an object: the constructor installs chassis before
// brake, the destructor takes them off in the opposite order. The chassis layer is needed as well
// because the way to a brake dialog leads through the wheel menu, CWheelDlg, which is a chassis
// dialog. The fixture holds one as a member, so a test body needs no install or remove calls of
// its own.
class BrakeAndChassisDialogsInstalled {
public:
    BrakeAndChassisDialogsInstalled()
    {
        installChassisDialogs();
        installBrakeDialogs();
    }
    ~BrakeAndChassisDialogsInstalled()
    {
        removeProgramDialogLayer("editors/brake");
        removeProgramDialogLayer("editors/chassis");
    }
};

// The X keysym of F1. Keys go out through the X server, so a key is named by its keysym here and
// not by a Qt::Key value.
constexpr uint32_t kBrakeKeyF1 = 0xffbe;

// Adds the display scale to a picture's name, so that runs at different scales write different
// files. With QT_SCALE_FACTOR unset "brake-scam" becomes "brake-scam-scale1"; with 1.5 it becomes
// "brake-scam-scale1.5".
std::string brakePictureName(const char* name)
{
    return std::string(name) + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// Copies the raw bytes of a record so that two states can be compared whole. The comparison is
// stricter than one by fields: it also sees table entries past the used count and tells 0.0f from
// -0.0f. It suits plain records only; for a type that holds pointers the bytes would say nothing
// of what they point to.
std::vector<unsigned char> brakeBytesOf(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

// Starts the program on the sample case for each test and brings it to the vehicle view with "Car"
// shown and its event set to the three-dimensional model. A test then describes a chain of steps,
// hands it to runScript, and afterwards compares the car's records, the event's recalculation mark
// and the document's modified mark. Records are sometimes set directly beforehand, but the dialogs
// themselves are worked through mouse and keyboard.
class BrakeWindowTest : public ::testing::Test {
protected:
    // The order matters: profile path and pictures are in place before the program starts, the car
    // and the event are found before they are changed, and the marks are cleared before the test
    // begins. An ASSERT that fails here makes GoogleTest skip the test body but still call
    // TearDown, which therefore has to cope with a program that was never created.
    void SetUp() override
    {
        // Set before the program starts, so that it works with a profile in the test's own
        // environment. TearDown puts the path back to empty.
        platform::setApplicationProfilePath(environment.file("VELDRA.ini"));
        // The brakes' pictures, as the root folder ships them.
        const std::string images = environment.dataRoot() + "SupportFiles/sys/";
        std::filesystem::create_directories(images);
        // Only files whose names begin with "Brake" are taken: rfind with position 0 can match
        // nowhere but at the start. Copies left from before are overwritten, so an existing file
        // does not make the copy throw.
        for (const auto& file :
             std::filesystem::directory_iterator(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/sys"))
            if (file.path().filename().string().rfind("Brake", 0) == 0)
                std::filesystem::copy_file(file.path(), images + file.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        // The loop does not stop at the first match, so of several vehicles named "Car" the last
        // would be used. If there is none, car stays null and the assertion after the loop ends
        // the set-up.
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->getName() == "Car")
                car = vehicles().vehicleAt(i);
        ASSERT_NE(car, nullptr);
        crossing = events().getCurrentNode();
        ASSERT_NE(crossing, nullptr);
        // The event starts with no recalculation mark. The tests rely on this when they expect
        // needsRecalc to be 0 after Cancel and 1 after a stored change.
        crossing->clearDirty();
        // The sample's event uses the two-dimensional model; the wheel's full brake dialogs are
        // those of the three-dimensional one (the two-dimensional tests set it back).
        crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 1;
        // Clears the document's mark after the set-up's own changes, so that a later modified() of
        // 1 comes from what the test did.
        running->document()->setModified(0);
        // The car is made the current vehicle before the command switches the mode, so the vehicle
        // view comes up with the car whose wheels the steps click on.
        vehicles().setCurrentId(car->id());
        ASSERT_TRUE(command(cmd::ModeVehicle));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        // While an Inventor viewer is in viewing mode it takes mouse events for moving the camera.
        // With viewing off, a click goes to the scene and can pick a wheel. viewAll then frames
        // the whole scene so that the wheels lie inside the window.
        running->view()->viewer()->setViewing(FALSE);
        running->view()->viewer()->viewAll();
    }
    // Runs after a failed set-up too, hence the tests for a null running. The script is stopped
    // first, so that no step acts on a program being taken down, and a calculation process that is
    // still connected is stopped while the view that gives access to it exists. The help folder
    // and the profile path are put back to empty for the next test.
    void TearDown() override
    {
        script.stop();
        setContextHelpFolder(std::string());
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
        platform::setApplicationProfilePath(std::string());
    }

    // These three fetch the section from the open document on every call, so after a case is
    // reopened they lead to the new case. The pointers car and crossing do not follow: whoever
    // opens a file must look them up again or stop using them.
    CaseFile& caseFile() { return running->document()->caseFile(); }
    VehicleManager& vehicles() { return *caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager& events() { return *caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    // The command states are refreshed before the click, because tests also change the document
    // directly and the command should be met in the state that fits it now. The result tells only
    // about the click; callers wait separately for the effect, such as the view's mode or a new
    // case.
    bool command(int id)
    {
        running->frame()->refreshCommandStates();
        return eventwindow::clickCommand(user, running->frame(), id);
    }
    ::testing::AssertionResult runScript(std::vector<eventwindow::Script::Step> steps, int boundMs = 60000)
    {
        // The steps run while the loop below pumps events. The wait is 5 s longer than the
        // script's own bound (65 s for the usual 60 s), so a step that never becomes ready is
        // normally given up by the script itself and reported through failed(); the first failure
        // message covers a script that does not end at all. An ASSERT inside a step leaves only
        // that step's function, so success here means the script ended, not that every check in it
        // held.
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs + 5000))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }
    // Clicks the middle of a widget and synchronizes with the X server. The program handles the
    // click only when its events are processed, so a caller that depends on the result pumps until
    // it can see it.
    void clickOn(QWidget* w)
    {
        user.click(w, w->rect().center());
        user.sync();
    }
    // Looked up afresh each time and null while no such dialog is shown. The steps use that both
    // as their condition for starting and to avoid keeping a pointer to a dialog that may have
    // closed.
    static CBrakeAssemblyDlg* assembly() { return eventwindow::shownDialog<CBrakeAssemblyDlg>(); }
    static CABSDesignerDlg* absDesigner() { return eventwindow::shownDialog<CABSDesignerDlg>(); }
    // The steps from the click on the wheel to the assembly dialog, active and ready for keys.
    std::vector<eventwindow::Script::Step> openBrakeOf(const char* wheelName)
    {
        // Two steps in order: the click on the wheel, then "Brake..." in the menu that it opens.
        // Callers take them out as [0] and [1], since the braced step list needs single elements.
        // In names such as "wheel1l" the digit is the axle counted from 1 and the letter the side:
        // "wheel1l" is wheels[0][1] and "wheel1r" is wheels[0][0].
        return {
            eventwindow::clickNamed(user, running->view(), wheelName),
            {"the wheel menu", [] { return eventwindow::shownDialog<CWheelDlg>() != nullptr; },
             [this] {
                 CWheelDlg* menu = eventwindow::shownDialog<CWheelDlg>();
                 ASSERT_TRUE(activated(menu));
                 clickOn(menu->control(CWheelDlg::IDC_BRAKE));
             }},
        };
    }
    // A step inside the assembly dialog with no ABS designer over it.
    eventwindow::Script::Step inAssembly(const char* what, std::function<void(CBrakeAssemblyDlg&)> act)
    {
        // The condition also demands that no ABS designer is shown. The assembly dialog stays open
        // beneath the designer, so without this a step meant for the time after the designer could
        // start while it is still up. The action is captured by copy, because it runs long after
        // this function has returned.
        return {what, [] { return assembly() && !absDesigner(); },
                [act] {
                    CBrakeAssemblyDlg* dialog = assembly();
                    ASSERT_TRUE(activated(dialog));
                    act(*dialog);
                }};
    }
    eventwindow::Script::Step closed()
    {
        // Has no action of its own; its purpose is to hold the script until both dialogs are gone.
        // Checks placed after runScript then see the records as OK or Cancel left them. It looks
        // for CBrakeAssemblyDlg only, so the two-dimensional test has a closing step of its own.
        return {"the dialogs closed", [] { return !assembly() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}};
    }
    void retypeBox(QWidget* dialog, int id, const QString& text)
    {
        // The dialogs' edit fields carry their control id in decimal as object name: id 2803 is
        // found as "2803". A wrong id, or one belonging to another kind of control, ends in the
        // assertion below. That assertion leaves only this function, and the calling step goes on.
        auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(edit, nullptr);
        eventwindow::retype(user, edit, text);
        // The typed keys arrive as events, so the text is awaited before anything is clicked. It
        // must match to the character, which means a field that reformatted its text while typing
        // would fail here.
        ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == text; })) << edit->text().toStdString();
    }
    // The designer's picture with its brake drawn: the viewer rendered until the middle of its
    // area is neither the blank white nor the black of an undrawn frame.
    void designerPicture(CBrakeDesignerDlg& dialog, const char* name)
    {
        // First as the X server shows it once it stands still, with no redraw asked for: the
        // picture is drawn whole on the first showing, at any scale (what is shown is what the
        // next frame draws, over the whole area in device pixels).
        ASSERT_NE(dialog.sceneView(), nullptr);
        SoQtExaminerViewer* viewer = dialog.sceneView()->viewer();
        QImage before;
        // The picture counts as still when two successive grabs are equal; the first grab is
        // compared with a null image and so never ends the wait. The result is deliberately not
        // asserted: if the picture does not settle within 10 s, the share measured next decides.
        pumpUntil(pump, [&] {
            const QImage now = screenPixels(viewer->getGLWidget());
            const bool still = !now.isNull() && now == before;
            before = now;
            return still;
        }, 10000);
        // Compares what is on the screen with what the viewer would draw, before this function has
        // asked for any redraw. A first showing that filled only part of the area, for instance
        // because of a viewport in logical pixels, would fall below the limit of 0.97.
        const double share = shownAsDrawnShare(viewer);
        EXPECT_GT(share, 0.97) << name << ": the first showing drew " << share << " of the picture";
        EXPECT_TRUE(viewportInDevicePixels(viewer)) << name;
        QImage picture;
        // From here redraws are asked for, since the saved picture only has to show the brake.
        // Each pass renders, grabs the dialog and looks at one pixel, the middle of the drawing
        // area.
        ASSERT_TRUE(pumpUntil(pump, [&] {
            if (dialog.sceneView())
                dialog.sceneView()->viewer()->render();
            picture = apptest::windowPicture(&dialog);
            QWidget* area = dialog.sceneView()->viewer()->getGLWidget();
            // The picture is in device pixels while widget positions are logical, so the point is
            // scaled. At a ratio of 1.5 a middle at (200, 100) is read at (300, 150).
            const QPoint centre = area->mapTo(&dialog, area->rect().center()) * dialog.devicePixelRatioF();
            // The mask drops the alpha byte, so opaque white reads as 0xffffff and opaque black as
            // 0. A point outside the picture, as with a null grab, also counts as 0 and leads to
            // another try instead of a read out of range.
            const QRgb pixel = picture.rect().contains(centre) ? picture.pixel(centre) & 0xffffff : 0;
            return pixel != 0xffffff && pixel != 0;
        }));
        picture.save(QString::fromStdString(apptest::screenshotPath(brakePictureName(name) + "-96dpi")));
    }
    // A click into the cell of the grid, then the text typed there (the cell's text taken back
    // first, as a user would).
    void typeInCell(CEditGrid* grid, int row, int column, const QString& text)
    {
        // The cell is scrolled into view first: visualItemRect gives a place in the viewport, and
        // a click on a cell outside the visible part would miss it.
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        user.click(grid->viewport(), cell.center());
        user.sync();
        // Both the current cell and the open editor are awaited before a key is sent. Keys typed
        // earlier could go to the grid or to the cell that was current before.
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->row() == row && grid->col() == column; }))
            << grid->row() << "," << grid->col();
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->isEditing() && grid->editor()->hasFocus(); }));
        QWidget* editor = grid->editor();
        // End puts the cursor behind the text so that BackSpace can remove all of it. The count is
        // fixed when the loop starts, as the length plus two spare strokes: "0.350" gets 7.
        // Surplus strokes do nothing in an empty field.
        user.typeKey(editor, eventwindow::kEnd);
        for (int i = grid->editor()->text().size() + 2; i > 0; --i)
            user.typeKey(editor, eventwindow::kBackSpace);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->editor()->text().isEmpty(); }));
        eventwindow::typeText(user, editor, text);
        // The cell is left in editing with the new text in its editor. A caller goes on either
        // with Return, to finish the edit, or straight to a button.
        ASSERT_TRUE(pumpUntil(pump, [&] { return grid->isEditing() && grid->editor()->text() == text; }));
    }
    // A snapshot of everything the brake dialogs may store in the car: the vehicle's brake system
    // followed by the brake of each wheel, axle by axle. Two snapshots are equal only if no byte
    // of these changed. Other wheel data is left out, so a change there goes unnoticed.
    std::vector<unsigned char> carBrakes() const
    {
        std::vector<unsigned char> bytes = brakeBytesOf(&car->brakeSystem, sizeof car->brakeSystem);
        for (const auto& axle : car->wheels)
            for (const VeWheelInfo& wheel : axle) {
                const auto b = brakeBytesOf(&wheel.brake, sizeof wheel.brake);
                bytes.insert(bytes.end(), b.begin(), b.end());
            }
        return bytes;
    }

    // Members are built in this order and destroyed in the reverse one. The environment therefore
    // exists before the dialogs are installed and outlives them, and the program, created later in
    // SetUp, is reset in TearDown before either of them goes.
    apptest::AppEnvironment environment;
    BrakeAndChassisDialogsInstalled brakeDialogs;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    // Records the messages the program shows. They pile up until clear(), so a step that waits for
    // shown() to be non-empty is satisfied at once by an older message. Clear it before waiting
    // for a message of the same kind again.
    MessageRecorder messages;
    eventwindow::Script script;
    // Both point into the open case and do not own what they point to. Opening a file replaces the
    // case, after which they must be looked up again or no longer used.
    VehicleNode* car = nullptr;
    CalcNode* crossing = nullptr;
};

// Three passes through the same dialogs: a refused value and a Cancel, an OK without a change, and
// an OK with changes. The first two must leave the car's bytes and both marks as they were; only
// the third may set them. The middle pass depends on the first having stored nothing.
TEST_F(BrakeWindowTest, AssemblyChecksAndAbsDesignerFromTheWheelMenu)
{
    car->brakeSystem.hasABS = 1;  // the wheel's ABS designer instead of the simple antilock
    // Taken after hasABS is set, so the test's own preparation is part of the state that later
    // snapshots are compared with.
    const std::vector<unsigned char> before = carBrakes();

    // F1 on the lag: the assembly dialog's help page at the section of its box, named after it.
    // Then a lag of 500 s: the range message, the focus back on the lag, nothing stored. The ABS
    // designer's OK changes only the dialog's copy, which Cancel drops.
    setContextHelpFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Help/");
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inAssembly("the assembly dialog",
                   [this, &before](CBrakeAssemblyDlg& dialog) {
                       QLineEdit* lag = dialog.control<QLineEdit>(CBrakeAssemblyDlg::IDC_LAG);
                       clickOn(lag);
                       // F1 asks for help on the field that has the focus, so the focus is awaited
                       // before the key goes out.
                       ASSERT_TRUE(pumpUntil(pump, [&] { return lag->hasFocus(); }));
                       user.typeKey(lag, kBrakeKeyF1);
                       user.sync();
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           HelpWindow* help = contextHelpWindowOf(&dialog);
                           return help && help->isVisible();
                       })) << running->frame()->getStatusText();
                       // The topic number is the control id plus 65536, while the page's anchor is
                       // the bare id. A field with id 1000 would have topic 66536 and anchor
                       // "1000".
                       EXPECT_EQ(contextHelpTopic(&dialog), 65536 + CBrakeAssemblyDlg::IDC_LAG);
                       HelpWindow* help = contextHelpWindowOf(&dialog);
                       EXPECT_TRUE(help->pageFile().endsWith(QStringLiteral("/CBrakeAssemblyDlg.html")))
                           << help->pageFile().toStdString();
                       EXPECT_EQ(help->anchor(), QString::number(CBrakeAssemblyDlg::IDC_LAG));
                       // Compares the heading found at the anchor with the program's own text for
                       // the lag, so a help page whose sections no longer match the dialog's ids
                       // is noticed.
                       EXPECT_EQ(help->sectionHeading(help->anchor()).toStdString(), languageText("BrakeTimeLag"));
                       EXPECT_NE(running->frame()->getStatusText(), "No help is available for this item.");
                       saveScreenshot(help, QString::fromStdString(brakePictureName("brake-assembly-help")));
                       help->close();
                       // The help window had become a window of its own beside the dialog. The
                       // dialog is made active again before typing, as the keys would otherwise
                       // not reach the lag.
                       dialog.activateWindow();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.isActiveWindow(); }));
                       ASSERT_TRUE(activated(&dialog));
                       retypeBox(&dialog, CBrakeAssemblyDlg::IDC_LAG, QStringLiteral("500"));
                       // The slider follows what is typed (scale 1000, held at its valid maximum).
                       auto* slider = dialog.control<QSlider>(CBrakeAssemblyDlg::IDC_LAG_SLIDER);
                       EXPECT_EQ(slider->value(), slider->maximum());
                       clickOn(dialog.control(kIdOk));
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                       // Only the beginning is compared, through rfind with position 0, so the
                       // rest of the message, such as the permitted range, may change freely.
                       EXPECT_EQ(messages.lastText().rfind("Error : Time lag is out of range", 0), 0u)
                           << messages.lastText();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return lag->hasFocus(); }));
                       // This looks at the car and not at the dialog: a refused OK must not have
                       // written even a part of the record.
                       EXPECT_EQ(carBrakes(), before);
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-assembly-refused")));
                       // With hasABS at 1 the effect field of the simple antilock is disabled, and
                       // the ABS designer is the way to the wheel's slip values.
                       EXPECT_FALSE(dialog.control(CBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
                       // The lag still reads 500 at this point. The designer opens all the same,
                       // since it is OK of the assembly dialog that refuses the value.
                       clickOn(dialog.control(CBrakeAssemblyDlg::IDC_ABS_DESIGNER));
                   }),
        {"the ABS designer", [] { return absDesigner() != nullptr; },
         [this] {
             CABSDesignerDlg* abs = absDesigner();
             ASSERT_TRUE(activated(abs));
             retypeBox(abs, CABSDesignerDlg::IDC_SLIP_MAX, QStringLiteral("0.2"));
             // The slider holds whole numbers at a scale of 1000: 0.2 becomes 200.
             EXPECT_EQ(abs->control<QSlider>(CABSDesignerDlg::IDC_SLIP_MAX_SLIDER)->value(), 200);
             saveScreenshot(abs, QString::fromStdString(brakePictureName("brake-abs-designer")));
             clickOn(abs->control(kIdOk));
         }},
        inAssembly("the assembly dialog after the ABS designer",
                   [this](CBrakeAssemblyDlg& dialog) {
                       // The designer's OK has reached the assembly dialog's working copy. Cancel
                       // follows, and the comparison after the script shows that this copy never
                       // got to the car.
                       EXPECT_FLOAT_EQ(dialog.brakes().slipWheelMax, 0.2f);
                       clickOn(dialog.control(kIdCancel));
                   }),
        closed(),
    }));
    EXPECT_EQ(carBrakes(), before);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // An OK without a change marks nothing either.
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inAssembly("the assembly dialog", [this](CBrakeAssemblyDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        closed(),
    }));
    // Byte equality also shows that a value displayed with fewer digits than it is stored with is
    // not rounded by going through the dialog and back.
    EXPECT_EQ(carBrakes(), before);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // The ABS designer's OK, a new rise copied to the other side, then OK: stored, marked once.
    messages.clear();
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inAssembly("the assembly dialog",
                   [this](CBrakeAssemblyDlg& dialog) {
                       retypeBox(&dialog, CBrakeAssemblyDlg::IDC_RISE, QStringLiteral("0.25"));
                       clickOn(dialog.control(CBrakeAssemblyDlg::IDC_COPY_SIDE));
                       // The box starts unchecked in this dialog, so one click checks it. Waiting
                       // for the check keeps the designer from opening before the choice to copy
                       // is made.
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           return dialog.control<QCheckBox>(CBrakeAssemblyDlg::IDC_COPY_SIDE)->isChecked();
                       }));
                       clickOn(dialog.control(CBrakeAssemblyDlg::IDC_ABS_DESIGNER));
                   }),
        {"the ABS designer", [] { return absDesigner() != nullptr; },
         [this] {
             CABSDesignerDlg* abs = absDesigner();
             ASSERT_TRUE(activated(abs));
             retypeBox(abs, CABSDesignerDlg::IDC_SLIP_MAX, QStringLiteral("0.2"));
             clickOn(abs->control(kIdOk));
         }},
        inAssembly("the assembly dialog after the ABS designer",
                   [this](CBrakeAssemblyDlg& dialog) {
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-assembly")));
                       clickOn(dialog.control(kIdOk));
                   }),
        closed(),
    }));
    // The dialog was opened on the left wheel, side 1. Finding the values on side 0 as well shows
    // that the copy took both the rise typed in the assembly dialog and the slip that came from
    // the designer.
    for (int side = 0; side < 2; ++side) {
        EXPECT_FLOAT_EQ(car->wheels[0][side].brake.rise, 0.25f) << side;
        EXPECT_FLOAT_EQ(car->wheels[0][side].brake.slipWheelMax, 0.2f) << side;
    }
    // Storing marks the event for recalculation, gives the reason in the program's language and
    // marks the document as modified.
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyWheelBrakes"));
    EXPECT_EQ(running->document()->modified(), 1);
    // The shipped car's lag and rise lie in their usual ranges: nothing to say.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// ---- Every brake type designed, saved, reopened and sent to the method

TEST_F(BrakeWindowTest, EveryBrakeTypeIsSavedAndSentToTheMethod)
{
    // Each type designed on a wheel of its own; the two vehicles have eight wheels, so the last
    // type goes through a second round of save, reopen and run.
    struct DesignedWheel {
        // One brake type and the wheel it is tried on. The wheel is given twice, as the name to
        // click in the view and as the indexes into the vehicle's records, and the two must agree:
        // "wheel2r" goes with axle 1, side 0. The round says in which pass of save, reopen and run
        // the wheel is used.
        int type;
        const char* vehicle;
        const char* wheel;
        int axle, side;
        int round;
    };
    // Round 0 fills the four wheels of the car and the four of the pickup. The ninth type,
    // kBrake2Wedge, takes the car's "wheel1l" again in round 1. The order counts: the bytes
    // collected in a round are matched later by walking this table in the same order.
    const DesignedWheel designs[] = {
        {kBrakeSCam, "Car", "wheel2r", 1, 0, 0},         {kBrakeDisc, "Car", "wheel1l", 0, 1, 0},
        {kBrakeAirDisc, "Car", "wheel1r", 0, 0, 0},      {kBrakeDuoServo, "Car", "wheel2l", 1, 1, 0},
        {kBrakeDuplex, "Pickup", "wheel1l", 0, 1, 0},    {kBrake1Piston, "Pickup", "wheel1r", 0, 0, 0},
        {kBrake2Piston, "Pickup", "wheel2l", 1, 1, 0},   {kBrake1Wedge, "Pickup", "wheel2r", 1, 0, 0},
        {kBrake2Wedge, "Car", "wheel1l", 0, 1, 1},
    };
    // Searches the case open at the time of the call and gives null if the name is missing. The
    // result must not be kept across a FileOpen, which is why the test asks again after each one.
    auto vehicleNamed = [this](const char* name) -> VehicleNode* {
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->getName() == name)
                return vehicles().vehicleAt(i);
        return nullptr;
    };
    // The vehicle chosen in the tool bar's object list, as a user shows another vehicle.
    auto show = [this](VehicleNode* vehicle) {
        QComboBox* objects = running->frame()->toolBar()->objectCombo();
        // When the vehicle is already the chosen one, the list is not opened, and only the waits
        // and the framing of the view below remain.
        if (objects->currentData().toInt() != vehicle->id()) {
            const int index = objects->findData(vehicle->id());
            ASSERT_GE(index, 0);
            clickOn(objects);
            QAbstractItemView* list = objects->view();
            // The list opens in a window of its own. Being visible to Qt is not enough for a click
            // through the X server; the window has to be exposed too, or the click could land on
            // what lies beneath.
            ASSERT_TRUE(pumpUntil(pump, [&] {
                return list->isVisible() && list->window()->windowHandle() && list->window()->windowHandle()->isExposed();
            }));
            user.click(list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return !list->isVisible() && vehicles().currentId() == vehicle->id(); }));
        }
        SceneKit* shown = running->view()->objectSceneKit();
        // The vehicle's id changes before the scene necessarily has, so the step waits until the
        // view holds exactly one object and it is this vehicle's kit. The cast is there only to
        // compare addresses; nothing is called through it.
        ASSERT_TRUE(pumpUntil(pump, [&] {
            return shown->numChildren() == 1 && shown->child(0) == reinterpret_cast<SoNode*>(vehicle->kit.get());
        }));
        // Camera mode is switched off and the scene framed again for the vehicle now shown, since
        // the next click has to pick one of its wheels.
        running->view()->viewer()->setViewing(FALSE);
        running->view()->viewer()->viewAll();
    };
    auto designer = [] { return eventwindow::shownDialog<CBrakeDesignerDlg>(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int32_t modelWord = 0;
        if (round > 0) {
            // The case as saved before the run, its event not calculated.
            running->document()->setModified(0);
            // The case being opened has the same vehicle names and count as the one it replaces,
            // so those alone could not tell when the reading is done. The generation changes with
            // the case and can.
            const uint64_t generation = running->document()->caseGeneration();
            // Stands in for the file dialog by handing back a path at once. It captures locals by
            // reference and stays installed in the view, so each FileOpen in this test installs
            // its own just before the command. In round 1 the path is that of
            // "brake-round0-first.qel".
            running->view()->openDialog = [&](const std::string&, std::string& chosen) {
                chosen = environment.file("brake-round" + std::to_string(round - 1) + "-first.qel");
                return true;
            };
            ASSERT_TRUE(command(cmd::FileOpen) && pumpUntil(pump, [&] {
                            return running->document()->caseGeneration() != generation && vehicles().count() == 2 &&
                                   vehicleNamed("Car");
                        }));
            // The event of the former case went with it, so the pointer is taken from the new case
            // before its header is touched.
            crossing = events().getCurrentNode();
            ASSERT_NE(crossing, nullptr);
            // The wheel's full brake dialogs again (as the set-up chooses them), the event's word
            // as read put back before the case is saved.
            modelWord = crossing->header.words[CALC_HEADER::isThreeDimensional / 4];
            crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 1;
            ASSERT_TRUE(command(cmd::ModeVehicle));
            ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        }
        // The stored brakes of this round as bytes, one entry for each table row of the round and
        // in table order.
        std::vector<std::vector<unsigned char>> designed;
        for (const DesignedWheel& d : designs) {
            if (d.round != round)
                continue;
            SCOPED_TRACE(std::string(brakeTypeKey(d.type)) + " on " + d.vehicle + " " + d.wheel);
            VehicleNode* vehicle = vehicleNamed(d.vehicle);
            ASSERT_NE(vehicle, nullptr);
            show(vehicle);
            // A reference into the vehicle's own record, not a copy. What OK stores can therefore
            // be read through it after the script, and it holds good until the case is reopened
            // further down.
            VeBrakes& brake = vehicle->wheels[d.axle][d.side].brake;
            brake = baseBrakeRecord(d.type);
            // Friction and stroke factor tables of their own go along with it.
            brake.numLiningVels = 2;
            brake.frictionVelData.var[0][1] = 600;
            brake.frictionVelData.var[1][1] = 0.9f;
            brake.frictionTempData.var[1][2] = 0.375f;
            brake.auxCurveLength = 4;
            brake.auxCurveX[3] = 3.0f;
            brake.auxCurveY[3] = 0.0f;
            brake.auxCurveY[2] = 0.5f;
            const DesignerTable& table = *designerTableOf(d.type);
            // The row of the push-out pressure differs between types, so it is looked up by its
            // key. If the key were missing the row would stay 0 and another field would be typed
            // into.
            int pushOutRow = 0;
            for (size_t i = 0; i < table.rows.size(); ++i)
                if (std::string(table.rows[i].key) == "BrakePushoutPress")
                    pushOutRow = static_cast<int>(i);
            // A new lag, a new push-out pressure and, for the S-cam, a larger drum.
            ASSERT_TRUE(runScript({
                openBrakeOf(d.wheel)[0],
                openBrakeOf(d.wheel)[1],
                inAssembly("the assembly dialog",
                           [this](CBrakeAssemblyDlg& dialog) {
                               // 0.125 and 120 have exact float values, so what is stored can be
                               // compared without any loss from the conversion.
                               retypeBox(&dialog, CBrakeAssemblyDlg::IDC_LAG, QStringLiteral("0.125"));
                               QWidget* edit = dialog.control(CBrakeAssemblyDlg::IDC_EDIT);
                               ASSERT_TRUE(edit->isEnabled()) << dialog.windowTitle().toStdString();
                               clickOn(edit);
                           }),
                {"the designer", [designer] { return designer() != nullptr; },
                 [&, this] {
                     CBrakeDesignerDlg* dialog = designer();
                     ASSERT_TRUE(activated(dialog));
                     // The field is reached by row and component because its place depends on the
                     // type. Field 2803 below is the S-cam's drum diameter, which ends up in
                     // data[1].var[4].
                     eventwindow::retype(user, dialog->box(pushOutRow, 0), QStringLiteral("120"));
                     ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->box(pushOutRow, 0)->text() == QStringLiteral("120"); }));
                     if (d.type == kBrakeSCam)
                         retypeBox(dialog, 2803, QStringLiteral("12"));
                     clickOn(dialog->control(kIdOk));
                 }},
                {"the assembly dialog again", [designer] { return assembly() && !designer(); },
                 [this] {
                     CBrakeAssemblyDlg* dialog = assembly();
                     ASSERT_TRUE(activated(dialog));
                     clickOn(dialog->control(kIdOk));
                 }},
                closed(),
            }));
            // These two are fatal checks: if the typed values did not get through both dialogs
            // into the vehicle, comparing files and messages afterwards would prove nothing.
            ASSERT_FLOAT_EQ(brake.lag, 0.125f);
            ASSERT_EQ(brake.pressure, 120.0f);
            // The stored torque must be what the model gives for the stored record at the push-out
            // pressure just typed, so the designer has recomputed it and not kept the base
            // record's value.
            EXPECT_NEAR(brake.torque, evaluateBrake(brake, 68, 120).torque, 0.01);
            if (d.type == kBrakeSCam) {
                // The base S-cam with its 10 in drum has a torque ratio of 1063.93, as the S-cam
                // designer's test reads from the dialog. A drum of 12 must give more.
                ASSERT_EQ(brake.data[1].var[4], 12.0f);
                ASSERT_GT(brake.torque, 1063.93f);
            }
            designed.push_back(brakeBytesOf(&brake, sizeof(VeBrakes)));
        }
        VehicleNode* carNow = vehicleNamed("Car");
        ASSERT_NE(carNow, nullptr);
        // Set in round 0 only. Round 1 opens the file saved in round 0 and so finds these values
        // in it; its comparisons check that they survive another save and another run.
        if (round == 0) {
            // A changed brake system (as the pedal's dialogs store it) goes along.
            carNow->brakeSystem.brakeSystemType = 1;
            carNow->brakeSystem.data[0].ratio = 12.7f;
            carNow->brakeSystem.hasABS = 1;
            carNow->brakeSystem.abs.pressMin = 20;
            brakeSystemAssemblyType(carNow->brakeSystem, 1) = 1;
        }
        const std::vector<unsigned char> system = brakeBytesOf(&carNow->brakeSystem, sizeof(VeBrakeSystem));
        // Copied as text, because the case is reopened before the run and the event object is then
        // no longer the one pointed to.
        const std::string crossingName = crossing->eventName;
        // Puts back the model word as it was read, so that the saved case does not keep the value
        // used just to reach the full dialogs.
        if (round > 0)
            crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = modelWord;

        // Saved and opened again: the same bytes; saved again: the same file.
        const std::string tag = "brake-round" + std::to_string(round);
        const std::string first = environment.file(tag + "-first.qel"), second = environment.file(tag + "-second.qel");
        std::string target = first;
        running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                            SaveAsChoice& choice) {
            choice.path = target;
            choice.caseTitle = "Brake";
            return true;
        };
        ASSERT_TRUE(command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(first); }));
        const uint64_t generation = running->document()->caseGeneration();
        running->view()->openDialog = [&](const std::string&, std::string& chosen) {
            chosen = first;
            return true;
        };
        ASSERT_TRUE(command(cmd::FileOpen) && pumpUntil(pump, [&] {
                        return running->document()->caseGeneration() != generation && vehicles().count() == 2 &&
                               vehicleNamed("Car");
                    }));
        // Counts through the collected bytes in step with the rows of this round. It advances only
        // for rows that belong to the round, as the filling loop did.
        size_t n = 0;
        for (const DesignedWheel& d : designs)
            if (d.round == round) {
                SCOPED_TRACE(brakeTypeKey(d.type));
                VehicleNode* reread = vehicleNamed(d.vehicle);
                ASSERT_NE(reread, nullptr);
                EXPECT_EQ(brakeBytesOf(&reread->wheels[d.axle][d.side].brake, sizeof(VeBrakes)), designed[n++]);
            }
        EXPECT_EQ(brakeBytesOf(&vehicleNamed("Car")->brakeSystem, sizeof(VeBrakeSystem)), system);
        target = second;
        ASSERT_TRUE(command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(second); }));
        // The bytes are compared inside EXPECT_TRUE, so a difference is reported by the short
        // message and not by printing both files. Equality shows that reading loses nothing that
        // writing had put down.
        EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

        // The event, run by the stand-in method, receives each wheel with its new brake.
        const auto received =
            eventwindow::runWithStandIn(user, *running, crossingName, environment.file(tag + "-standin-record.txt"));
        // Of all the recorded messages those with wheel data are picked out, and each designed
        // brake is looked for byte by byte among them. The check says that some wheel message
        // holds the brake, not which wheel it belongs to.
        const auto wheels = standin::messagesOfType(received, int(MessageType::VEHICLE_WHEEL_INFO));
        n = 0;
        for (const DesignedWheel& d : designs)
            if (d.round == round)
                EXPECT_TRUE(eventwindow::anyHolds(wheels, designed[n++]))
                    << wheels.size() << " wheel messages, none with the " << brakeTypeKey(d.type) << " brake";
        const auto systems = standin::messagesOfType(received, int(MessageType::VEHICLE_BRAKES));
        EXPECT_TRUE(eventwindow::anyHolds(systems, system))
            << systems.size() << " brake system messages, none with the changed system";
    }
    // The car found in the set-up belonged to a case that has since been replaced. With null, code
    // added to the end of this test cannot use the old pointer unnoticed.
    car = nullptr;
}

// ---- The S-cam designer from the assembly dialog's "Edit ..."

TEST_F(BrakeWindowTest, SCamDesignerFromTheAssemblyDialog)
{
    // The base record goes straight into the right front wheel, wheels[0][0], which the steps
    // click as "wheel1r". The copy in base is the measure for every later check that nothing was
    // stored.
    car->wheels[0][0].brake = baseBrakeRecord(kBrakeSCam);
    const VeBrakes base = car->wheels[0][0].brake;
    auto designer = [] { return eventwindow::shownDialog<CBrakeDesignerDlg>(); };
    auto material = [] { return eventwindow::shownDialog<CBrakeDesignMaterialProperties>(); };
    // A step inside the designer with no material dialog over it.
    auto inDesigner = [this, designer, material](const char* what, std::function<void(CBrakeDesignerDlg&)> act) {
        // The designer stays open beneath the material dialog, so the condition excludes the
        // latter. Without that, the step that follows the material dialog could act on the
        // designer while it is still covered.
        return eventwindow::Script::Step {what, [designer, material] { return designer() && !material(); },
                                          [designer, act] {
                                              CBrakeDesignerDlg* dialog = designer();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    auto inAssemblyAlone = [this, designer](const char* what, std::function<void(CBrakeAssemblyDlg&)> act) {
        // Waits until the designer is gone, since the assembly dialog is also shown while the
        // designer is open above it.
        return eventwindow::Script::Step {what, [designer] { return assembly() && !designer(); },
                                          [act] {
                                              CBrakeAssemblyDlg* dialog = assembly();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    // Filled by a step inside the script and checked after it. It lives outside the script because
    // the dialog it is computed from is gone by then.
    float designedTorque = 0;
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1r")[0],
        openBrakeOf("wheel1r")[1],
        inAssemblyAlone("the assembly dialog",
                        [this](CBrakeAssemblyDlg& dialog) {
                            QWidget* edit = dialog.control(CBrakeAssemblyDlg::IDC_EDIT);
                            ASSERT_TRUE(edit->isEnabled());
                            clickOn(edit);
                        }),
        // A drum diameter beyond 30 in: the range message, the focus back, nothing stored. Then a
        // good one applied, and Cancel.
        inDesigner("the designer",
                   [this, &base](CBrakeDesignerDlg& dialog) {
                       // box(8, 0) and field 2803 are the same drum diameter, reached once by its
                       // place in the table and once by its id. Field 2820 shows the torque ratio
                       // of the base record.
                       EXPECT_EQ(dialog.box(8, 0)->text(), QStringLiteral("10.00"));
                       EXPECT_EQ(dialog.control<QLineEdit>(2820)->text(), QStringLiteral("1063.93"));
                       // The brake's picture is drawn beside the fields.
                       ASSERT_NE(dialog.sceneView(), nullptr);
                       EXPECT_NE(dialog.sceneView()->scene(), nullptr);
                       retypeBox(&dialog, 2803, QStringLiteral("45"));
                       clickOn(dialog.control(CBrakeDesignerDlg::IDC_APPLY));
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                       EXPECT_EQ(messages.lastText().rfind("Error : Drum diameter is out of range", 0), 0u)
                           << messages.lastText();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.box(8, 0)->hasFocus(); }));
                       // Compares the designer's whole working copy with the base record: a
                       // refused Apply must not have taken over any field, not just the faulty
                       // one.
                       EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                       designerPicture(dialog, "brake-scam-refused");
                       retypeBox(&dialog, 2803, QStringLiteral("12"));
                       clickOn(dialog.control(CBrakeDesignerDlg::IDC_APPLY));
                       // Apply writes to the designer's own copy only. Cancel directly afterwards
                       // sets up the next step, which looks at what the assembly dialog then
                       // holds.
                       ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.brakes().data[1].var[4] == 12.0f; }));
                       clickOn(dialog.control(kIdCancel));
                   }),
        // Cancel after Apply left the assembly's copy; the material dialog's OK then the
        // designer's Cancel leave it too.
        inAssemblyAlone("the assembly dialog after Cancel",
                        [this, &base](CBrakeAssemblyDlg& dialog) {
                            EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                            clickOn(dialog.control(CBrakeAssemblyDlg::IDC_EDIT));
                        }),
        inDesigner("the designer again",
                   [this](CBrakeDesignerDlg& dialog) { clickOn(dialog.control(CBrakeDesignerDlg::IDC_MATERIAL)); }),
        {"the material dialog", [material] { return material() != nullptr; },
         [this, material] {
             CBrakeDesignMaterialProperties* dialog = material();
             ASSERT_TRUE(activated(dialog));
             // The status line names the dialog on top. After the material dialog closes, it is
             // expected to show the designer's text again.
             EXPECT_EQ(running->frame()->getStatusText(), "Brake Designer Material Properties Dialog");
             retypeBox(dialog, 2908, QStringLiteral("0.300"));
             saveScreenshot(dialog, QString::fromStdString(brakePictureName("brake-material")));
             clickOn(dialog->control(kIdOk));
         }},
        inDesigner("the designer after the material",
                   [this](CBrakeDesignerDlg& dialog) {
                       // The material dialog's OK reaches the designer's copy: field 2908 is
                       // data[0].var[20]. Cancelling the designer then drops the value with the
                       // rest of that copy.
                       EXPECT_FLOAT_EQ(dialog.brakes().data[0].var[20], 0.3f);
                       EXPECT_EQ(running->frame()->getStatusText(), "Scam Brake Dialog");
                       clickOn(dialog.control(kIdCancel));
                   }),
        inAssemblyAlone("the assembly dialog after the second Cancel",
                        [this, &base](CBrakeAssemblyDlg& dialog) {
                            EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                            clickOn(dialog.control(CBrakeAssemblyDlg::IDC_EDIT));
                        }),
        // OK stores, and the assembly dialog shows the new torque ratio.
        inDesigner("the designer for OK",
                   [this](CBrakeDesignerDlg& dialog) {
                       retypeBox(&dialog, 2803, QStringLiteral("12"));
                       designerPicture(dialog, "brake-scam");
                       clickOn(dialog.control(kIdOk));
                   }),
        inAssemblyAlone("the assembly dialog with the designed brake",
                        [this, &designedTorque](CBrakeAssemblyDlg& dialog) {
                            EXPECT_EQ(dialog.brakes().data[1].var[4], 12.0f);
                            // The expected torque is computed from the dialog's own record with
                            // the same model and formatted with two decimals, so the field must
                            // agree with it to the last digit shown.
                            designedTorque = evaluateBrake(dialog.brakes(), 68, 0).torque;
                            EXPECT_EQ(dialog.control<QLineEdit>(CBrakeAssemblyDlg::IDC_TORQUE)->text(),
                                      QString::number(designedTorque, 'f', 2));
                            clickOn(dialog.control(kIdOk));
                        }),
        closed(),
    }));
    EXPECT_GT(designedTorque, 1063.93f);  // a larger drum, a larger torque ratio
    // The car's record holds the torque as a number, not as the rounded text of the field, yet it
    // was computed separately from the value here; hence a small tolerance.
    EXPECT_NEAR(car->wheels[0][0].brake.torque, designedTorque, 0.01);
    EXPECT_EQ(car->wheels[0][0].brake.data[1].var[4], 12.0f);
    EXPECT_EQ(crossing->needsRecalc, 1);
}

// ---- Every designer from "Edit ..." of the assembly dialog

TEST_F(BrakeWindowTest, EveryDesignerFromTheAssemblyDialog)
{
    // The same path is walked for each remaining type: a refused OK, an Apply dropped by Cancel,
    // and an OK that is stored. What differs between the types, such as the first checked field
    // and the row of the push-out pressure, is read from the type's designer table.
    auto designer = [] { return eventwindow::shownDialog<CBrakeDesignerDlg>(); };
    auto inDesigner = [this, designer](const char* what, std::function<void(CBrakeDesignerDlg&)> act) {
        return eventwindow::Script::Step {what, [designer] { return designer() != nullptr; },
                                          [designer, act] {
                                              CBrakeDesignerDlg* dialog = designer();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    auto inAssemblyAlone = [this, designer](const char* what, std::function<void(CBrakeAssemblyDlg&)> act) {
        return eventwindow::Script::Step {what, [designer] { return assembly() && !designer(); },
                                          [act] {
                                              CBrakeAssemblyDlg* dialog = assembly();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    // The eight types besides the S-cam, which has a test of its own above.
    const int types[] = {kBrakeDisc,    kBrakeAirDisc, kBrakeDuoServo, kBrakeDuplex,
                         kBrake1Piston, kBrake2Piston, kBrake1Wedge,   kBrake2Wedge};
    for (int type : types) {
        SCOPED_TRACE(brakeTypeKey(type));
        // The wheel gets a fresh base record for each type, so what the former type stored does
        // not carry over.
        car->wheels[0][0].brake = baseBrakeRecord(type);
        const VeBrakes base = car->wheels[0][0].brake;
        const DesignerTable& table = *designerTableOf(type);
        // The first entry of the check order is the field that OK tests first. Making that one
        // wrong tells beforehand which field must get the focus. The lambdas below capture these
        // two structured bindings, which the language permits from C++20 on.
        const auto [firstRow, firstComponent] = table.checkOrder.front();
        int pushOutRow = 0;
        for (size_t i = 0; i < table.rows.size(); ++i)
            if (std::string(table.rows[i].key) == "BrakePushoutPress")
                pushOutRow = static_cast<int>(i);
        float designedTorque = 0;
        // Needed in every pass: the refusal of the former type is still recorded and would end the
        // wait for this type's message before OK had been handled.
        messages.clear();
        ASSERT_TRUE(runScript({
            openBrakeOf("wheel1r")[0],
            openBrakeOf("wheel1r")[1],
            inAssemblyAlone("the assembly dialog",
                            [this](CBrakeAssemblyDlg& dialog) {
                                QWidget* edit = dialog.control(CBrakeAssemblyDlg::IDC_EDIT);
                                ASSERT_TRUE(edit->isEnabled());
                                clickOn(edit);
                            }),
            // The first box of the check order out of range: the message, the focus there,
            // nothing stored. Then Apply with a good value, and Cancel.
            inDesigner("the designer",
                       [&, this](CBrakeDesignerDlg& dialog) {
                           designerPicture(dialog, (std::string("brake-designer-") + table.typeKey).c_str());
                           QLineEdit* first = dialog.box(firstRow, firstComponent);
                           // The text shown at first is kept so that it can be typed back after
                           // the refusal. Apply would otherwise be refused for the same field.
                           const QString shown = first->text();
                           eventwindow::retype(user, first, QStringLiteral("99999"));
                           ASSERT_TRUE(pumpUntil(pump, [&] { return first->text() == QStringLiteral("99999"); }));
                           clickOn(dialog.control(kIdOk));
                           ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                           // Only the opening "Error : " is compared, because the name of the
                           // refused field differs from type to type.
                           EXPECT_EQ(messages.lastText().rfind("Error : ", 0), 0u) << messages.lastText();
                           ASSERT_TRUE(pumpUntil(pump, [&] { return first->hasFocus(); }));
                           EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                           eventwindow::retype(user, first, shown);
                           ASSERT_TRUE(pumpUntil(pump, [&] { return first->text() == shown; }));
                           eventwindow::retype(user, dialog.box(pushOutRow, 0), QStringLiteral("120"));
                           clickOn(dialog.control(CBrakeDesignerDlg::IDC_APPLY));
                           // Shows that Apply has taken the pressure into the designer. The
                           // assembly dialog's record must still equal the base after the Cancel
                           // that follows.
                           ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.pushOut() == 120.0f; }));
                           clickOn(dialog.control(kIdCancel));
                       }),
            inAssemblyAlone("the assembly dialog after Cancel",
                            [&, this](CBrakeAssemblyDlg& dialog) {
                                EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                                clickOn(dialog.control(CBrakeAssemblyDlg::IDC_EDIT));
                            }),
            inDesigner("the designer for OK",
                       [&, this](CBrakeDesignerDlg& dialog) {
                           eventwindow::retype(user, dialog.box(pushOutRow, 0), QStringLiteral("120"));
                           ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.box(pushOutRow, 0)->text() == QStringLiteral("120"); }));
                           clickOn(dialog.control(kIdOk));
                       }),
            inAssemblyAlone("the assembly dialog with the designed brake",
                            [&, this](CBrakeAssemblyDlg& dialog) {
                                // Evaluated at 120, the pressure the designer has just stored, so
                                // that the model is asked for the same case as the dialog
                                // displays.
                                designedTorque = evaluateBrake(dialog.brakes(), 68, 120).torque;
                                EXPECT_EQ(dialog.control<QLineEdit>(CBrakeAssemblyDlg::IDC_PUSHOUT)->text(),
                                          QStringLiteral("120.00"));
                                EXPECT_EQ(dialog.control<QLineEdit>(CBrakeAssemblyDlg::IDC_TORQUE)->text(),
                                          QString::number(static_cast<double>(designedTorque), 'f', 2));
                                clickOn(dialog.control(kIdOk));
                            }),
            closed(),
        }));
        // The pressure was stored from the typed text and is compared exactly; the torque comes
        // from a separate evaluation and gets a tolerance.
        EXPECT_EQ(car->wheels[0][0].brake.pressure, 120.0f);
        EXPECT_NEAR(car->wheels[0][0].brake.torque, designedTorque, 0.01);
    }
}

// ---- The lining friction and stroke factor tables from the S-cam designer

TEST_F(BrakeWindowTest, TablesFromTheSCamDesigner)
{
    // Follows the two tables down from the S-cam designer: each table dialog works on a copy, its
    // OK hands the copy to the designer, and the designer's and assembly dialog's OK take it on to
    // the car.
    car->wheels[0][0].brake = baseBrakeRecord(kBrakeSCam);
    const VeBrakes base = car->wheels[0][0].brake;
    auto designer = [] { return eventwindow::shownDialog<CBrakeDesignerDlg>(); };
    auto friction = [] { return eventwindow::shownDialog<CLiningFrictionProperties>(); };
    auto stroke = [] { return eventwindow::shownDialog<CVeStrokeFactorDlg>(); };
    auto inDesigner = [this, designer, friction, stroke](const char* what, std::function<void(CBrakeDesignerDlg&)> act) {
        // Both table dialogs open above the designer, so a designer step waits until neither is
        // shown.
        return eventwindow::Script::Step {what, [designer, friction, stroke] { return designer() && !friction() && !stroke(); },
                                          [designer, act] {
                                              CBrakeDesignerDlg* dialog = designer();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    auto inFriction = [this, friction](const char* what, std::function<void(CLiningFrictionProperties&)> act) {
        return eventwindow::Script::Step {what, [friction] { return friction() != nullptr; },
                                          [friction, act] {
                                              CLiningFrictionProperties* dialog = friction();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    // A pasted block of six temperatures, as another program's copy.
    std::string block;
    // Each pair becomes one line with a tab between the numbers and a line end behind them, the
    // first one "0.0", tab, "0.300". Pasted at row 1, six lines fill rows 1 to 6.
    const float temperatures[6] = {0, 100, 200, 300, 500, 700}, frictions[6] = {0.3f, 0.32f, 0.35f, 0.38f, 0.4f, 0.36f};
    for (int i = 0; i < 6; ++i)
        block += formatText("%.1f\t%.3f\n", temperatures[i], frictions[i]);
    // Held outside the steps because an X selection has no stored content of its own: its owner
    // supplies the text when it is asked for. The owner therefore has to live on after the step's
    // preparation until the paste is done.
    std::unique_ptr<XClipboardOwner> spreadsheet;
    VeBrakes afterOk;
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1r")[0],
        openBrakeOf("wheel1r")[1],
        inAssembly("the assembly dialog", [this](CBrakeAssemblyDlg& dialog) { clickOn(dialog.control(CBrakeAssemblyDlg::IDC_EDIT)); }),
        inDesigner("the designer", [this](CBrakeDesignerDlg& dialog) { clickOn(dialog.control(CBrakeDesignerDlg::IDC_FRICTION)); }),
        // A friction of 2.0: the range message naming row and column, the focus on the table.
        inFriction("the friction dialog",
                   [this, &base](CLiningFrictionProperties& dialog) {
                       EXPECT_EQ(running->frame()->getStatusText(), "Lining Friction Properties Dialog");
                       apptest::windowPicture(&dialog).save(QString::fromStdString(apptest::screenshotPath(brakePictureName("brake-friction"))));
                       typeInCell(dialog.grid(0), 3, 1, QStringLiteral("2.0"));
                       clickOn(dialog.control(CLiningFrictionProperties::IDC_APPLY));
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                       // The message counts columns from 1 and the grid from 0, so the cell typed
                       // into as (3, 1) is reported as row 3, column 2.
                       EXPECT_NE(messages.lastText().find("row(3) , col(2)"), std::string::npos) << messages.lastText();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.grid(0)->hasFocus(); }));
                       EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                       typeInCell(dialog.grid(0), 3, 1, QStringLiteral("0.35"));
                       // Return finishes the cell's edit before the dialog is cancelled. The wait
                       // makes sure that no editor is open when the button is clicked.
                       user.typeKey(dialog.grid(0)->editor(), eventwindow::kReturn);
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog.grid(0)->isEditing(); }));
                       clickOn(dialog.control(kIdCancel));
                   }),
        inDesigner("the designer again", [this](CBrakeDesignerDlg& dialog) { clickOn(dialog.control(CBrakeDesignerDlg::IDC_FRICTION)); }),
        // The pasted block taken, Apply, Cancel: the designer's record stays.
        inFriction("the friction dialog for the paste",
                   [this, &block, &spreadsheet](CLiningFrictionProperties& dialog) {
                       spreadsheet = std::make_unique<XClipboardOwner>(block.c_str());
                       ASSERT_TRUE(spreadsheet->owns());
                       // Qt learns of the new owner through an event. The paste waits until Qt no
                       // longer holds itself to be the owner, since it would otherwise offer its
                       // own former content.
                       ASSERT_TRUE(pumpUntil(pump, [] { return !QApplication::clipboard()->ownsClipboard(); }));
                       CEditGrid* grid = dialog.grid(0);
                       const QRect cell = grid->visualItemRect(grid->item(1, 0));
                       user.click(grid->viewport(), cell.center());
                       user.sync();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return grid->row() == 1 && grid->col() == 0; }));
                       // A click may open the cell's editor, in which case Ctrl+V would put the
                       // whole block into that one field. Escape closes the editor so that the key
                       // goes to the grid, which spreads the block over its cells from the current
                       // one.
                       if (grid->isEditing())
                           user.typeKey(grid->editor(), eventwindow::kEscape);
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !grid->isEditing() && grid->hasFocus(); }));
                       user.typeKey(grid, 'v', XServerInput::kControl);
                       user.sync();
                       // Row 6 holds the last of the six pairs, so its text shows that the whole
                       // block has been taken in.
                       ASSERT_TRUE(pumpUntil(pump, [&] { return grid->textMatrix(6, 1).trimmed() == QStringLiteral("0.360"); }))
                           << messages.lastText();
                       clickOn(dialog.control(CLiningFrictionProperties::IDC_APPLY));
                       // The number of temperatures in use follows the pasted rows. Index 5 is the
                       // sixth temperature, 700, which came from grid row 6.
                       ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.brakes().numLiningTemps == 6; })) << messages.lastText();
                       EXPECT_EQ(dialog.brakes().frictionTempData.var[0][5], 700.0f);
                       apptest::windowPicture(&dialog).save(QString::fromStdString(apptest::screenshotPath(brakePictureName("brake-friction-pasted"))));
                       clickOn(dialog.control(kIdCancel));
                   }),
        inDesigner("the designer after Cancel",
                   [this, &base](CBrakeDesignerDlg& dialog) {
                       EXPECT_EQ(std::memcmp(&dialog.brakes(), &base, sizeof base), 0);
                       clickOn(dialog.control(CBrakeDesignerDlg::IDC_FRICTION));
                   }),
        // A friction typed and OK: the designer's record has it.
        inFriction("the friction dialog for OK",
                   [this](CLiningFrictionProperties& dialog) {
                       typeInCell(dialog.grid(0), 2, 1, QStringLiteral("0.33"));
                       user.typeKey(dialog.grid(0)->editor(), eventwindow::kReturn);
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog.grid(0)->isEditing(); }));
                       clickOn(dialog.control(kIdOk));
                   }),
        inDesigner("the designer with the new friction",
                   [this, &afterOk](CBrakeDesignerDlg& dialog) {
                       // A copy of the designer's record taken before the stroke factor dialog
                       // opens, so that it shows what the friction dialog's OK alone has handed
                       // over.
                       afterOk = dialog.brakes();
                       clickOn(dialog.control(CBrakeDesignerDlg::IDC_STROKE_FACTOR));
                   }),
        {"the stroke factor dialog", [stroke] { return stroke() != nullptr; },
         [this, stroke] {
             CVeStrokeFactorDlg* dialog = stroke();
             ASSERT_TRUE(activated(dialog));
             EXPECT_EQ(running->frame()->getStatusText(), "Stroke Factor Dialog");
             // Grid row 2 is the curve's second point: the value shows up as point 1 of the graph
             // here and as auxCurveY[1] in the record later.
             typeInCell(dialog->grid(), 2, 1, QStringLiteral("0.85"));
             user.typeKey(dialog->grid()->editor(), eventwindow::kReturn);
             ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog->grid()->isEditing(); }));
             clickOn(dialog->control(CVeStrokeFactorDlg::IDC_APPLY));
             // The graph is drawn from the applied values, so its point is awaited as the sign
             // that Apply has been handled.
             ASSERT_TRUE(pumpUntil(pump, [&] {
                 float x = 0, y = 0;
                 dialog->graph(0).getPoint(1, x, y);
                 return y == 0.85f;
             }));
             apptest::windowPicture(dialog).save(QString::fromStdString(apptest::screenshotPath(brakePictureName("brake-stroke-factor"))));
             clickOn(dialog->control(kIdOk));
         }},
        inDesigner("the designer for OK",
                   [this](CBrakeDesignerDlg& dialog) {
                       EXPECT_FLOAT_EQ(dialog.brakes().auxCurveY[1], 0.85f);
                       clickOn(dialog.control(kIdOk));
                   }),
        inAssembly("the assembly dialog for OK", [this](CBrakeAssemblyDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        closed(),
    }));
    // Grid row 2, column 1 is var[1][1]: row 0 of the grid is not data, and column 1 is the
    // friction. The value is checked at the designer's record first and then at the car's.
    EXPECT_FLOAT_EQ(afterOk.frictionTempData.var[1][1], 0.33f);
    EXPECT_FLOAT_EQ(car->wheels[0][0].brake.frictionTempData.var[1][1], 0.33f);
    EXPECT_FLOAT_EQ(car->wheels[0][0].brake.auxCurveY[1], 0.85f);
    // The designer's OK computed with the new friction.
    EXPECT_NEAR(car->wheels[0][0].brake.torque, evaluateBrake(car->wheels[0][0].brake, 68, 100).torque, 0.01);
}

// ---- The two-dimensional model: antilock, copies and the air brake's geometry

TEST_F(BrakeWindowTest, TwoDAssemblyAndDesignerFromTheWheelMenu)
{
    // Undoes the set-up's choice of model. The view must report the change before a wheel is
    // clicked, because it decides which of the two assembly dialogs "Brake..." opens.
    crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 0;
    ASSERT_EQ(running->view()->threeDMode(), 0);
    VeBrakes scam = baseBrakeRecord(kBrakeSCam);
    scam.currentType = kBrakeSCam;
    scam.antilockOn = 0;
    scam.data[1].var[21] = 3;  // a 20 in^2 chamber of the full designer
    // Both front wheels start with the same record. If they are still equal after the stored
    // change, the copy to the other side must have taken place.
    car->wheels[0][1].brake = scam;
    car->wheels[0][0].brake = scam;
    const auto before = carBrakes();
    auto twoD = [] { return eventwindow::shownDialog<C2DBrakeAssemblyDlg>(); };
    auto designer = [] { return eventwindow::shownDialog<C2DBrakeDesigner>(); };
    auto inTwoD = [this, twoD, designer](const char* what, std::function<void(C2DBrakeAssemblyDlg&)> act) {
        // These helpers look for the two-dimensional dialogs. The fixture's inAssembly and closed
        // know only the three-dimensional assembly dialog and would not fit here.
        return eventwindow::Script::Step {what, [twoD, designer] { return twoD() && !designer(); },
                                          [twoD, act] {
                                              C2DBrakeAssemblyDlg* dialog = twoD();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    auto inDesigner = [this, designer](const char* what, std::function<void(C2DBrakeDesigner&)> act) {
        return eventwindow::Script::Step {what, [designer] { return designer() != nullptr; },
                                          [designer, act] {
                                              C2DBrakeDesigner* dialog = designer();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    auto twoDClosed = [twoD] {
        return eventwindow::Script::Step {"the dialogs closed",
                                          [twoD] { return !twoD() && !eventwindow::shownDialog<CWheelDlg>(); },
                                          [] {}};
    };
    // A passenger car has no air brake designer. Antilock switched on and a value typed, then
    // Cancel: nothing reaches the car.
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inTwoD("the two-dimensional assembly",
               [this](C2DBrakeAssemblyDlg& dialog) {
                   EXPECT_FALSE(dialog.control(C2DBrakeAssemblyDlg::IDC_DESIGNER)->isEnabled());
                   EXPECT_FALSE(dialog.control(C2DBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
                   clickOn(dialog.control(C2DBrakeAssemblyDlg::IDC_ANTILOCK_ON));
                   // The effect field is enabled only after the antilock has been switched on, and
                   // that happens when the click is processed, so typing waits for it.
                   ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.control(C2DBrakeAssemblyDlg::IDC_EFFECT)->isEnabled(); }));
                   retypeBox(&dialog, C2DBrakeAssemblyDlg::IDC_EFFECT, QStringLiteral("0.5"));
                   // This slider works at a scale of 100, so 0.5 stands at 50.
                   EXPECT_EQ(dialog.control<QSlider>(C2DBrakeAssemblyDlg::IDC_EFFECT_SLIDER)->value(), 50);
                   clickOn(dialog.control(kIdCancel));
               }),
        twoDClosed(),
    }));
    // Although the antilock was switched on and a value typed, Cancel must leave the bytes of all
    // the car's brakes and both marks untouched.
    EXPECT_EQ(carBrakes(), before);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // A truck: the designer's 36 in^2 chamber and a larger drum, then OK in both.
    car->info.description.Type = 4;
    // The same dialog now offers the designer, because the vehicle's type was changed to a truck
    // before it opened. Each opening has to read the type again.
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inTwoD("the two-dimensional assembly of a truck",
               [this](C2DBrakeAssemblyDlg& dialog) {
                   clickOn(dialog.control(C2DBrakeAssemblyDlg::IDC_ANTILOCK_ON));
                   ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.control(C2DBrakeAssemblyDlg::IDC_EFFECT)->isEnabled(); }));
                   retypeBox(&dialog, C2DBrakeAssemblyDlg::IDC_EFFECT, QStringLiteral("0.8"));
                   saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-2d-assembly")));
                   QWidget* button = dialog.control(C2DBrakeAssemblyDlg::IDC_DESIGNER);
                   ASSERT_TRUE(button->isEnabled());
                   clickOn(button);
               }),
        inDesigner("the two-dimensional designer",
                   [this](C2DBrakeDesigner& dialog) {
                       auto* chamber = dialog.control<QComboBox>(C2DBrakeDesigner::IDC_CHAMBER);
                       // The record's chamber number 3 selects the entry for 20 square inches, so
                       // the designer finds the choice that the full designer made.
                       EXPECT_EQ(chamber->currentText(), QString::fromStdString(languageText("AirChamberType20")));
                       // Text that is no number: the message, the focus there.
                       retypeBox(&dialog, C2DBrakeDesigner::IDC_DRUM, QStringLiteral("12x"));
                       clickOn(dialog.control(kIdOk));
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                       EXPECT_NE(messages.lastText().find("is not a number"), std::string::npos) << messages.lastText();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.control(C2DBrakeDesigner::IDC_DRUM)->hasFocus(); }));
                       retypeBox(&dialog, C2DBrakeDesigner::IDC_DRUM, QStringLiteral("12"));
                       chamber->setFocus();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return chamber->hasFocus(); }));
                       // End goes to the last entry, index 5. The list counts from 0 and the
                       // record from 1, so this choice is stored as 6, with its area of 36 beside
                       // it.
                       user.typeKey(chamber, XServerInput::kKeyEnd);
                       ASSERT_TRUE(pumpUntil(pump, [&] { return chamber->currentIndex() == 5; }));
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-2d-designer")));
                       clickOn(dialog.control(kIdOk));
                   }),
        inTwoD("the two-dimensional assembly with the designed brake",
               [this](C2DBrakeAssemblyDlg& dialog) {
                   // The designer's OK has handed the drum over to the assembly dialog's record;
                   // only the OK that follows passes it on to the car.
                   EXPECT_EQ(dialog.brakes().data[1].var[4], 12.0f);
                   clickOn(dialog.control(kIdOk));
               }),
        twoDClosed(),
    }));
    // Built from the starting record by applying just the changes the steps make: antilock on,
    // effect 0.8, drum 12, chamber 6 with its area of 36. The model then gives the torque the
    // program should have stored, with the record's own var[3] as push-out pressure.
    VeBrakes expected = scam;
    expected.antilockOn = 1;
    expected.effectiveness = 0.8f;
    expected.data[1].var[4] = 12;
    expected.data[1].var[21] = 6;
    expected.data[1].var[22] = 36;
    const BrakeModelResult model = evaluateBrake(expected, 68, expected.data[1].var[3]);
    const VeBrakes& stored = car->wheels[0][1].brake;
    EXPECT_FLOAT_EQ(stored.effectiveness, 0.8f);
    EXPECT_EQ(stored.antilockOn, 1);
    EXPECT_EQ(stored.data[1].var[22], 36.0f);
    // Compared exactly, with no tolerance: the program must have run the same model on the same
    // inputs. An input overlooked in the expected record would show up here.
    EXPECT_EQ(stored.torque, model.torque);
    EXPECT_GT(stored.torque, 1063.93f);
    // "Copy to Other Side" starts checked: the right wheel has the same brake.
    EXPECT_EQ(std::memcmp(&car->wheels[0][0].brake, &stored, sizeof stored), 0);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyWheelBrakes"));
    EXPECT_EQ(running->document()->modified(), 1);
}

// ---- The vehicle's brake system from a click on its brake pedal

TEST_F(BrakeWindowTest, SystemDialogsFromTheBrakePedal)
{
    car->connection.frontType = 1;
    // A car without an anti-lock system: the check box below installs one.
    car->brakeSystem.hasABS = 0;
    // Copied after hasABS is set to 0, so it is the state to which Cancel has to return, the
    // missing anti-lock system included.
    const VeBrakeSystem before = car->brakeSystem;
    auto pressure = [] { return eventwindow::shownDialog<CBrakeSystemPreasureDlg>(); };
    auto controller = [] { return eventwindow::shownDialog<CABSSystemDlg>(); };
    // The brake pedal sits inside the car's body, where no click reaches it: the view is handed the
    // pick of the pedal, as its pick callback hands it a click. The pedal is looked for when the
    // pick is handed over: a path found earlier loses its nodes when the vehicle's kit is built
    // again meanwhile.
    auto clickPedal = [this] {
        // This step is ready at once and only queues the pick. The action has then returned before
        // the pick is handled, so the script is free to run the steps that work the dialog which
        // the pick opens.
        return eventwindow::Script::Step {"a pick of the brake pedal", [] { return true; }, [this] {
                                              QMetaObject::invokeMethod(
                                                  running->view(),
                                                  [this] {
                                                      // Finds the first node named "brake" in the scene.
                                                      // Searching all also reaches children that a
                                                      // traversal would normally skip, such as those
                                                      // switched off. The path belongs to the search
                                                      // action, so it is handed over while the action
                                                      // still exists.
                                                      SoSearchAction search;
                                                      search.setName("brake");
                                                      search.setSearchingAll(TRUE);
                                                      search.setInterest(SoSearchAction::FIRST);
                                                      search.apply(running->view()->viewer()->getSceneGraph());
                                                      ASSERT_NE(search.getPath(), nullptr);
                                                      running->view()->objectCommands().onClickVehCG(search.getPath());
                                                  },
                                                  Qt::QueuedConnection);
                                          }};
    };
    auto inPressure = [this, pressure, controller](const char* what, std::function<void(CBrakeSystemPreasureDlg&)> act) {
        // The system dialog stays open beneath the controller dialog, so the step waits until the
        // latter is gone.
        return eventwindow::Script::Step {what, [pressure, controller] { return pressure() && !controller(); },
                                          [pressure, act] {
                                              CBrakeSystemPreasureDlg* dialog = pressure();
                                              ASSERT_TRUE(activated(dialog));
                                              act(*dialog);
                                          }};
    };
    // The pedal ratio typed: its slider in whole units; out of range: the message, the focus
    // back. Axle, drum and the controller changed, then Cancel: nothing of it reaches the vehicle.
    ASSERT_TRUE(runScript({
        clickPedal(),
        inPressure("the brake system dialog",
                   [this](CBrakeSystemPreasureDlg& dialog) {
                       retypeBox(&dialog, CBrakeSystemPreasureDlg::IDC_RATIO, QStringLiteral("12.7"));
                       // The slider drops the fraction and does not round it: 12.7 stands at 12,
                       // where rounding would give 13. The typed value itself is kept in full, as
                       // the stored ratio at the end shows.
                       EXPECT_EQ(dialog.control<QSlider>(CBrakeSystemPreasureDlg::IDC_RATIO_SLIDER)->value(), 12);
                       retypeBox(&dialog, CBrakeSystemPreasureDlg::IDC_RATIO, QStringLiteral("500"));
                       clickOn(dialog.control(kIdOk));
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                       EXPECT_EQ(messages.lastText().rfind("Error : Pedal ratio (psi/lb) is out of range", 0), 0u)
                           << messages.lastText();
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           return dialog.control(CBrakeSystemPreasureDlg::IDC_RATIO)->hasFocus();
                       }));
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-system-refused")));
                       // The ratio still reads 500 while the other controls are changed. That does
                       // not stop the controller dialog from opening, as the range is checked by
                       // OK.
                       clickOn(dialog.control(CBrakeSystemPreasureDlg::IDC_DRUM));
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           return dialog.control<QRadioButton>(CBrakeSystemPreasureDlg::IDC_DRUM)->isChecked();
                       }));
                       clickOn(dialog.control(CBrakeSystemPreasureDlg::IDC_HAS_ABS));
                       // The button for the controller is enabled only once the anti-lock system
                       // is checked, so the click on it waits for that.
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           return dialog.control(CBrakeSystemPreasureDlg::IDC_EDIT)->isEnabled();
                       }));
                       clickOn(dialog.control(CBrakeSystemPreasureDlg::IDC_EDIT));
                   }),
        {"the controller dialog", [controller] { return controller() != nullptr; },
         [this, controller] {
             CABSSystemDlg* dialog = controller();
             ASSERT_TRUE(activated(dialog));
             retypeBox(dialog, CABSSystemDlg::IDC_PRESSURE, QStringLiteral("20"));
             saveScreenshot(dialog, QString::fromStdString(brakePictureName("brake-abs-system")));
             clickOn(dialog->control(kIdOk));
         }},
        inPressure("the brake system dialog after the controller",
                   [this](CBrakeSystemPreasureDlg& dialog) {
                       // The controller's OK has reached the system dialog's copy. The Cancel that
                       // follows drops it together with the drum and the anti-lock choice.
                       EXPECT_FLOAT_EQ(dialog.system().abs.pressMin, 20.0f);
                       clickOn(dialog.control(kIdCancel));
                   }),
        {"the dialog closed", [pressure] { return !pressure(); }, [] {}},
    }));
    // The whole record is compared, so any of the changed settings that had slipped through to the
    // car would be found.
    EXPECT_EQ(std::memcmp(&car->brakeSystem, &before, sizeof before), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // OK stores and marks once.
    ASSERT_TRUE(runScript({
        clickPedal(),
        inPressure("the brake system dialog",
                   [this](CBrakeSystemPreasureDlg& dialog) {
                       retypeBox(&dialog, CBrakeSystemPreasureDlg::IDC_RATIO, QStringLiteral("12.7"));
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-system")));
                       clickOn(dialog.control(kIdOk));
                   }),
        {"the dialog closed", [pressure] { return !pressure(); }, [] {}},
    }));
    // The ratio is stored as typed, 12.7, and not as the whole number at which the slider stands.
    EXPECT_FLOAT_EQ(car->brakeSystem.data[0].ratio, 12.7f);
    EXPECT_EQ(crossing->needsRecalc, 1);
    // The reason given differs from the one for a wheel's brake: the vehicle's system has a text
    // of its own, so the two ways of storing can be told apart in the event.
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyVehicleBrakeSystem"));
    EXPECT_EQ(running->document()->modified(), 1);
}

}  // namespace
