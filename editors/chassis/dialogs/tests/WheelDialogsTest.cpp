// The wheel menu and the wheel location dialog over a fake shell, on the offscreen platform:
// what each choice opens, stores and marks, the checks of OK, and the image commands.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/dialogs/CAntiPitchDlg.h"
#include "editors/chassis/dialogs/CCamberDlg.h"
#include "editors/chassis/dialogs/CJounceReboundDlg.h"
#include "editors/chassis/dialogs/CRollSteerDlg.h"
#include "editors/chassis/dialogs/CSolidAxleDlgs.h"
#include "editors/chassis/dialogs/CSpindleAxisDlg.h"
#include "editors/chassis/dialogs/CSpringsShocksDlg.h"
#include "editors/chassis/dialogs/CSteeringSystemDlg.h"
#include "editors/chassis/dialogs/CSuspensionPropertiesDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/CWheelLocationDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/AppServices.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the action on the next modal dialog of the type, from inside its own event loop.
template <typename T>
void whenDialog(std::function<void(T*)> action)
{
    // The timer has no parent, so it outlives this call and keeps polling every 5 ms until a
    // matching dialog is on show. Register the waiter before the call that opens the dialog:
    // exec() blocks the test, and only the dialog's own event loop then lets the timer fire. Each
    // waiter serves one dialog, so a test that opens a type twice needs two.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Both the timer and the action are captured by value, because whenDialog has returned long
    // before the first timeout.
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        // The cast gives null for no modal widget or for a dialog of another type, and the poll
        // then simply goes on. Waiters for different types can therefore be pending together,
        // whichever dialog opens first.
        auto* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!found || !found->isVisible())
            return;
        // Stopped before the action runs, since an action may enter another event loop, where a
        // live timer would fire again and act twice. The timer is deleted later rather than at
        // once because the running lambda, with the action it captured, belongs to this timer's
        // connection.
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

// Dialog controls carry their numeric id as object name, so the id 1 is found as the child named
// "1". ASSERT_NE leaves just this helper on failure; the calling test runs on, which is why the
// callers check what the click achieved.
void click(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A click that opens a dialog of its own, sent once the present timer's slot has returned: a
// dialog's event loop inside a timer's slot would hold back the timers that drive that dialog.
void clickLater(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    // A queued call is posted as an event and delivered when control is back in an event loop. The
    // button is also the context object, so if it is destroyed first the click is dropped instead
    // of reaching a dead widget.
    QMetaObject::invokeMethod(
        button, [button] { QTest::mouseClick(button, Qt::LeftButton); }, Qt::QueuedConnection);
}

// Types as a user would, key by key over the selected old text. Real key events make the line edit
// emit its textEdited signal, which setText would not, so whatever a dialog hangs on typing takes
// part; intermediate texts such as "1" on the way to "12.34" pass through the dialog too.
void typeInto(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Fixture with one vehicle, two events and a layer over the fake shell, built afresh for each
// test. The tests either drive the layer, which opens modal dialogs that whenDialog answers, or
// build a dialog directly and use show(), which returns at once so the test can act on it line by
// line. Results are read from the vehicle, the events, the recorded messages and the shell's list
// of calls.
class WheelDialogsTest : public ::testing::Test {
protected:
    // Builds a vehicle of two axles with wheels at known places, makes it the current one, and
    // adds one event that uses it and one that does not, so tests can tell which events get
    // marked.
    void SetUp() override
    {
        // The unique_ptr holds the node only until addNode; the raw pointer taken here is what the
        // tests go on using.
        auto node = std::make_unique<VehicleNode>();
        vehicle = node.get();
        vehicle->setName("Blue car");
        vehicle->info.NumAxles = 2;
        // All three axle slots are filled although NumAxles is 2, so a test can see whether a
        // command keeps to the axles the vehicle has. Side 0 is the right wheel with positive y,
        // side 1 the left with negative y; lengths are in inches, so 50 shows as 4.17 ft.
        for (int axle = 0; axle < 3; ++axle) {
            for (int side = 0; side < 2; ++side) {
                float* loc = vehicle->wheels[axle][side].location.loc;
                loc[0] = axle == 0 ? 50.0f : -50.0f;
                loc[1] = side == 0 ? 30.0f : -30.0f;
                loc[2] = 12.0f;
                vehicle->wheels[axle][side].tire.physical.mass = 0.1f;
                std::strcpy(vehicle->wheels[axle][side].wheelImage, "rim.bmp");
            }
        }
        vehicles.addNode(node.release());
        vehicles.setCurrentId(vehicle->id());
        // The first event lists the vehicle's id, the second lists none. Marking tests expect
        // needsRecalc to be 1 on the first and 0 on the second.
        using_ = addEvent("Crossing", vehicle->id());
        other_ = addEvent("Other", 0);
        // The shell gets its managers before the layer is built on it, so the layer starts with a
        // complete shell.
        shell.vehicles = &vehicles;
        shell.events = &events;
        layer = std::make_unique<ChassisLayer>(shell);
    }

    // An id of 0 stands for no vehicle: the event's count is then 0, and the id slot holds 0 as
    // well. The event is handed to the manager and the returned pointer is for looking at it
    // afterwards.
    CalcNode* addEvent(const char* name, int32_t vehicleId)
    {
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, name);
        event->info.numVehicles = vehicleId ? 1 : 0;
        event->info.vehicleIds[0] = vehicleId;
        events.addEvent(event);
        return event;
    }
    // The coordinates of all six wheels as raw bytes. Comparing bytes catches a change in the last
    // bit, which a comparison of rounded values would miss, and a write to a wheel the test did
    // not mean to touch.
    std::vector<char> locationBytes() const
    {
        std::vector<char> bytes;
        for (const auto& axle : vehicle->wheels)
            for (const VeWheelInfo& wheel : axle)
                bytes.insert(bytes.end(), reinterpret_cast<const char*>(wheel.location.loc),
                             reinterpret_cast<const char*>(wheel.location.loc) + sizeof wheel.location.loc);
        return bytes;
    }
    // Picks the calls that begin with "status", in the order they were made. An entry of "status "
    // with nothing after the blank means the status text was emptied.
    std::vector<std::string> statusCalls() const
    {
        std::vector<std::string> texts;
        for (const std::string& call : shell.calls)
            if (call.rfind("status", 0) == 0)
                texts.push_back(call);
        return texts;
    }
    // Matches the whole entry, not a part of it, so "modified" does not match a longer call that
    // contains the word.
    bool called(const std::string& what) const
    {
        return std::find(shell.calls.begin(), shell.calls.end(), what) != shell.calls.end();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // layer goes before the shell it was built on, and the shell before the managers it points to.
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    VehicleManager vehicles;
    CalcManager events;
    // This pointer and the two event pointers below are plain observers, set in SetUp; the tests
    // do not delete through them.
    VehicleNode* vehicle = nullptr;
    CalcNode* using_ = nullptr;
    CalcNode* other_ = nullptr;
    apitest::FakeShellServices shell;
    std::unique_ptr<ChassisLayer> layer;
};

TEST_F(WheelDialogsTest, TheMenuShowsItsChoicesForTheWheelOfTheCode)
{
    CWheelDlg menu(layer->host(), "3l");
    // The digit of the code counts axles from one and the letter names the side, so "3l" becomes
    // axle index 2 and side 1. The menu takes it even though this vehicle has two axles.
    EXPECT_EQ(menu.wheel(), (WheelPosition {2, 1}));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Wheel"));
    // The expected caption and state of each button. The tire button is the one that is disabled.
    const struct {
        int id;
        const char* text;
        bool enabled;
    } buttons[] = {
        {CWheelDlg::IDC_SUSPENSION, "Suspension...", true}, {CWheelDlg::IDC_BRAKE, "Brake...", true},
        {CWheelDlg::IDC_TIRE, "Tire...", false},              {CWheelDlg::IDC_LOCATION, "Wheel Location", true},
        {CWheelDlg::IDC_IMAGE, "Wheel Image...", true},       {kIdCancel, "Cancel", true},
    };
    for (const auto& b : buttons) {
        auto* button = menu.control<QPushButton>(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.id;
    }
    // A code that cannot be read falls back to the first axle's right wheel instead of failing.
    EXPECT_EQ(CWheelDlg(layer->host(), "x9").wheel(), (WheelPosition {0, 0}));
}

TEST_F(WheelDialogsTest, BrakeEndsTheMenuWithOkAndDoesNothingElse)
{
    // The waiter is set up before wheel() is called, as wheel() does not return until the menu is
    // closed.
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { click(menu, CWheelDlg::IDC_BRAKE); });
    // Brake is the choice for which wheel() answers true; the tests below show it answering false
    // after Cancel and also after a confirmed location or suspension dialog.
    EXPECT_TRUE(layer->wheel(nullptr, "2r"));
    EXPECT_TRUE(shell.calls.empty());
    // Cancel and a case without a vehicle on show answer Cancel.
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { click(menu, kIdCancel); });
    EXPECT_FALSE(layer->wheel(nullptr, "2r"));
    // With the current id at 0 no menu may open. No waiter is registered here, so a menu that did
    // open would leave the test waiting in its event loop.
    vehicles.setCurrentId(0);
    EXPECT_FALSE(layer->wheel(nullptr, "2r"));
}

TEST_F(WheelDialogsTest, LocationOkMovesTheWheelMarksTheEventsUsingTheVehicleAndEmptiesTheStatus)
{
    // A stub axle of 4 in makes the steer-axis point differ from the wheel's own y, so the check
    // below can see that it was worked out again from the new location.
    vehicle->wheels[1][1].suspension.spindle.stubAxleLength = 4;
    // Two waiters for two dialog types: the first acts on the menu and queues the click, the
    // second picks up the location dialog that this click opens.
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_LOCATION); });
    whenDialog<CWheelLocationDlg>([](CWheelLocationDlg* location) {
        EXPECT_EQ(location->windowTitle(), QStringLiteral("Wheel Location(Axle 2, Left)"));
        // Feet, the display unit of lengths in the US units.
        typeInto(location, CWheelLocationDlg::IDC_X, QStringLiteral("-4.5"));
        typeInto(location, CWheelLocationDlg::IDC_Y, QStringLiteral("-2.75"));
        click(location, kIdOk);
        if (location->isVisible())
            location->reject();  // refused: the test fails below rather than waiting
    });
    // False although the location was confirmed: the edit is reported through the shell's
    // "modified" call, not through this return value.
    EXPECT_FALSE(layer->wheel(nullptr, "2l"));
    const float* loc = vehicle->wheels[1][1].location.loc;
    // The typed feet become inches: -4.5 * 12 = -54 and -2.75 * 12 = -33. The z box was left alone
    // and keeps 12.
    EXPECT_FLOAT_EQ(loc[0], -54.0f);
    EXPECT_FLOAT_EQ(loc[1], -33.0f);
    EXPECT_FLOAT_EQ(loc[2], 12.0f);
    // On the left side the steer-axis point lies the stub axle's length inward of the wheel: -33 +
    // 4 = -29.
    EXPECT_FLOAT_EQ(vehicle->wheels[1][1].suspension.spindle.steerAxis[1], -29.0f);
    // The right wheel of the same axle stays put, because the box that copies to the other side
    // was not ticked.
    EXPECT_FLOAT_EQ(vehicle->wheels[1][0].location.loc[0], -50.0f);
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Location Dialog", "status "}));
    EXPECT_TRUE(called("modified"));
    // Only the event that lists the vehicle is marked for recalculation, with a reason taken from
    // the language table; the other event stays clean of both.
    EXPECT_EQ(using_->needsRecalc, 1);
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyWheelLocation"));
    EXPECT_EQ(other_->needsRecalc, 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(WheelDialogsTest, LocationCancelStoresNothing)
{
    // Taken before the dialog opens, so that an edit written straight to the vehicle while typing
    // would show up as well as one written at Cancel.
    const std::vector<char> before = locationBytes();
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_LOCATION); });
    whenDialog<CWheelLocationDlg>([](CWheelLocationDlg* location) {
        typeInto(location, CWheelLocationDlg::IDC_X, QStringLiteral("2"));
        click(location, kIdCancel);
    });
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    EXPECT_EQ(locationBytes(), before);
    // The status text is set and emptied around the dialog whether it is confirmed or cancelled.
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Location Dialog", "status "}));
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 0);
}

TEST_F(WheelDialogsTest, LocationOkStopsAtTheFirstRefusal)
{
    // One refused entry: the two texts typed, how the message begins, and the control that must
    // hold the focus afterwards.
    struct Case {
        const char* x;
        const char* y;
        std::string message;  // the one message OK shows, its beginning
        int focus;
    };
    // All cases are for the right front wheel, which needs a positive y and an x ahead of the rear
    // axle at -50 in. A y of -2.5 ft has the size of a valid 30 in, so it passes the range and
    // fails on the side; 0 fails on the side too. An x of -5 ft is -60 in, which is behind the
    // rear axle.
    const Case cases[] = {
        // Out of range: the range box alone, though the side is wrong too.
        // (feet: 50 ft is 600 in)
        {"50", "-2.5", "Error : Coordinates - x is out of range", CWheelLocationDlg::IDC_X},
        // y is range-checked without its sign, then refused for the side.
        {"4", "-2.5", languageText("ErBadWheelLocRightSide"), CWheelLocationDlg::IDC_Y},
        {"4", "0", languageText("ErBadWheelLocRightSide"), CWheelLocationDlg::IDC_Y},
        {"-5", "2.5", languageText("ErBadWheelLocAxle"), CWheelLocationDlg::IDC_X},
        {"abc", "2.5", "Coordinates", CWheelLocationDlg::IDC_X},
    };
    for (const Case& c : cases) {
        const std::vector<char> before = locationBytes();
        messages.clear();
        // The last two arguments select the three-dimensional model and the total-mass basis; here
        // the model is on and the basis off. A fresh dialog for each case keeps one refusal from
        // colouring the next.
        CWheelLocationDlg dialog(*vehicle, 0, 0, shell.gravity(), 1, 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        typeInto(&dialog, CWheelLocationDlg::IDC_X, QString::fromLatin1(c.x));
        typeInto(&dialog, CWheelLocationDlg::IDC_Y, QString::fromLatin1(c.y));
        click(&dialog, kIdOk);
        // Exactly one message proves that the checks stop at the first failure, as several cases
        // would fail a later check too.
        ASSERT_EQ(messages.shown().size(), 1u) << c.x << " " << c.y;
        // A search from position 0 that must give 0 is a test for the beginning of the text; the
        // rest of the message may vary.
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << messages.lastText();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.control(c.focus)) << c.x << " " << c.y;
        // A refused OK must not leave a half-stored location, for instance a new x beside the old
        // y.
        EXPECT_EQ(locationBytes(), before) << c.x << " " << c.y;
    }
}

TEST_F(WheelDialogsTest, LocationCaptionsAndTheTwoDimensionalModel)
{
    CWheelLocationDlg full(*vehicle, 0, 0, shell.gravity(), 1, 0);
    // The ampersand in a caption marks its keyboard shortcut and is not displayed, so it is taken
    // out before comparing.
    EXPECT_EQ(full.control<QLabel>(CWheelLocationDlg::IDC_X_LABEL)->text().remove('&'),
              QStringLiteral("Coordinates (ft) - x :"));
    EXPECT_EQ(full.control<QLabel>(CWheelLocationDlg::IDC_Y_LABEL)->text().remove('&'), QStringLiteral("y :"));
    // The stored 50 in shown in feet with two decimals: 50 / 12 = 4.1667, hence 4.17.
    EXPECT_EQ(full.control<QLineEdit>(CWheelLocationDlg::IDC_X)->text().trimmed(), QStringLiteral("4.17"));
    EXPECT_TRUE(full.control(CWheelLocationDlg::IDC_Z)->isEnabled());
    EXPECT_FALSE(full.control<QCheckBox>(CWheelLocationDlg::IDC_COPY_TO_OTHER_SIDE)->isChecked());

    // Two-dimensional: z fixed, the wheel always mirrored.
    CWheelLocationDlg planar(*vehicle, 0, 0, shell.gravity(), 0, 0);
    // With the model argument at 0 the copy box is ticked and locked, so the user cannot place one
    // wheel of an axle without the other.
    auto* copy = planar.control<QCheckBox>(CWheelLocationDlg::IDC_COPY_TO_OTHER_SIDE);
    EXPECT_FALSE(planar.control(CWheelLocationDlg::IDC_Z)->isEnabled());
    EXPECT_TRUE(copy->isChecked());
    EXPECT_FALSE(copy->isEnabled());
    planar.show();
    typeInto(&planar, CWheelLocationDlg::IDC_X, QStringLiteral("5"));
    typeInto(&planar, CWheelLocationDlg::IDC_Y, QStringLiteral("2.75"));
    click(&planar, kIdOk);
    // A dialog that was shown but not yet closed has the result Rejected, so Accepted here proves
    // that OK went through.
    EXPECT_EQ(planar.result(), QDialog::Accepted);
    EXPECT_TRUE(planar.copyToOtherSide());
    // The dialog itself writes the vehicle at OK, without help from the layer. The other wheel
    // gets the same x of 5 * 12 = 60 and the y of 2.75 * 12 = 33 with its sign turned round.
    const float* left = vehicle->wheels[0][1].location.loc;
    EXPECT_FLOAT_EQ(left[0], 60.0f);
    EXPECT_FLOAT_EQ(left[1], -33.0f);
    EXPECT_FLOAT_EQ(left[2], 12.0f);
}

TEST_F(WheelDialogsTest, AnUnchangedOkInTheTotalMassBasisStoresTheSameBytes)
{
    // A value the box cannot show in full. If OK read the text back for a field nobody edited, the
    // rounding to hundredths of a foot would move the wheel.
    vehicle->wheels[0][0].location.loc[0] = 50.123456f;  // more decimals than the boxes show
    language.configuration.totalMassDimensions = 1;
    const std::vector<char> before = locationBytes();
    CWheelLocationDlg dialog(*vehicle, 0, 0, shell.gravity(), 1, 1);
    // The assertion below keeps the test meaningful: with no offset between the two bases, the
    // case would be the same as without the total-mass basis.
    const BasisOffset offset = BasisOffset::ofVehicle(*vehicle, shell.gravity(), 1);
    ASSERT_FALSE(offset.none());
    // The box shows the coordinate shifted to the other basis first, in inches, and then divided
    // by twelve for feet.
    EXPECT_EQ(dialog.control<QLineEdit>(CWheelLocationDlg::IDC_X)->text().trimmed().toStdString(),
              formatText("%.2f", offset.shown(0, 50.123456f) / 12.0f));
    dialog.show();
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Shifting, rounding for display and shifting back must leave no trace, so the bytes are
    // compared rather than the values.
    EXPECT_EQ(locationBytes(), before);
}

TEST_F(WheelDialogsTest, ImageNewClearsTheScopesNamesAndModifiesTheCase)
{
    // The menu stands on one wheel, the rear left, to show that the command's scope and not the
    // menu's wheel decides what is cleared.
    CWheelDlg menu(layer->host(), "2l");
    menu.runImageCommand(CWheelDlg::ID_ALL_IMAGE_NEW);
    // The scope ends at NumAxles: the four wheels of axles 0 and 1 lose their image name, while
    // the unused third slot keeps "rim.bmp".
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side)
            EXPECT_STREQ(vehicle->wheels[axle][side].wheelImage, axle < 2 ? "" : "rim.bmp") << axle << side;
    EXPECT_TRUE(called("modified"));
    // No file dialog opens for this command, so the status text is not touched. An image does not
    // enter the calculation either, so no event is marked.
    EXPECT_TRUE(statusCalls().empty());
    EXPECT_EQ(using_->needsRecalc, 0);
}

TEST_F(WheelDialogsTest, ImageOpenOffersTheFileDialogAgainForANameTooLong)
{
    const std::string folder = folderPath(DP_WHEELSIMAGES);
    const std::string tooLong = std::string(27, 'a') + ".bmp";  // 31 characters
    const std::string fits = std::string(26, 'b') + ".tif";     // 30 characters
    // The fake shell hands out these two paths one after the other, one for each time the file
    // dialog is opened: first the name that is refused, then the one that fits.
    shell.chosenFiles = {folder + tooLong, folder + fits};
    CWheelDlg menu(layer->host(), "1r");
    menu.runImageCommand(CWheelDlg::ID_AXLE_IMAGE_OPEN);
    // Two requests show that the long name led back to the file dialog rather than ending the
    // command.
    ASSERT_EQ(shell.fileRequests.size(), 2u);
    // The request starts in the wheel image folder with the wheel's present image name, and it
    // asks for a file to open, not to save.
    EXPECT_EQ(shell.fileRequests[0].folder, folder);
    EXPECT_EQ(shell.fileRequests[0].currentName, "rim.bmp");
    EXPECT_EQ(shell.fileRequests[0].filters, wheelImageFilterText());
    EXPECT_FALSE(shell.fileRequests[0].save);
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {
                                    "Specified name is too long.  Please rename the wheel image file to less than 30 "
                                    "characters."}));
    // The name is stored without its folder. Thirty characters are taken and thirty-one refused.
    // The axle command fills both wheels of the first axle and leaves the second axle alone.
    EXPECT_EQ(std::string(vehicle->wheels[0][0].wheelImage), fits);
    EXPECT_EQ(std::string(vehicle->wheels[0][1].wheelImage), fits);
    EXPECT_STREQ(vehicle->wheels[1][0].wheelImage, "rim.bmp");
    EXPECT_TRUE(called("modified"));
    // The status text is set again each time the file dialog opens but emptied once, when the
    // command is over.
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Image File Dialog",
                                                        "status Wheel Image File Dialog", "status "}));
    EXPECT_EQ(using_->needsRecalc, 0);

    // Cancelled: nothing stored, the case not modified.
    shell.calls.clear();
    // Both prepared paths are used up by now, so this file dialog comes back without a choice.
    CWheelDlg again(layer->host(), "1r");
    again.runImageCommand(CWheelDlg::ID_WHEEL_IMAGE_OPEN);
    EXPECT_EQ(std::string(vehicle->wheels[0][0].wheelImage), fits);
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Image File Dialog", "status "}));
}

// ---- The suspension dialogs

std::vector<unsigned char> suspensionBytes(const VehicleNode& vehicle)
{
    // The suspension records of all six wheels in one run of bytes, so one comparison covers the
    // edited wheel, its partner and the axles that must stay out of it.
    std::vector<unsigned char> bytes;
    for (const auto& axle : vehicle.wheels)
        for (const VeWheelInfo& wheel : axle) {
            const auto* s = reinterpret_cast<const unsigned char*>(&wheel.suspension);
            bytes.insert(bytes.end(), s, s + sizeof wheel.suspension);
        }
    return bytes;
}

// Trimmed, so that blanks used to pad a formatted number do not matter to the comparison.
QString editText(QWidget* dialog, int id)
{
    return dialog->findChild<QLineEdit*>(QString::number(id))->text().trimmed();
}

// A slider is found by its id in the same way as the edit boxes and buttons.
QSlider* sliderOf(QWidget* dialog, int id)
{
    return dialog->findChild<QSlider*>(QString::number(id));
}

TEST_F(WheelDialogsTest, SpringsAndShocksFieldsSlidersAndChecks)
{
    VeSpringsShocks record;
    record.ride = 250;
    record.rollCenter = 8;
    record.spacing = 40;
    record.damping = 12;
    // The axle index 2 and side 0 appear in the title as "Axle 3 (Right)": axles are counted from
    // one for the user. The last argument is the suspension type, which decides whether the axle's
    // values can be edited.
    CSpringsShocksDlg dialog(record, 2, 0, kSolidAxle);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Springs and Shocks :  Axle 3 (Right)"));
    EXPECT_EQ(dialog.control<QLabel>(CSpringsShocksDlg::IDC_RIDE_LABEL)->text().remove('&'),
              QStringLiteral("Ride rate at wheel (lb/in) :"));
    EXPECT_EQ(editText(&dialog, CSpringsShocksDlg::IDC_RIDE), QStringLiteral("250.0"));
    // A slider counts in units of the field's last decimal. The ride rate has one decimal, so
    // 250.0 stands at 2500, and the end of 200000 means 20000.0.
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->value(), 2500);
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->maximum(), 200000);
    EXPECT_TRUE(dialog.control(CSpringsShocksDlg::IDC_ROLL_CENTER)->isEnabled());
    dialog.show();
    // 12.34 in a field of one decimal: the slider at 123.
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("12.34"));
    // The typed text keeps its second decimal while the slider, which has no position for it,
    // takes 123 for 12.3.
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->value(), 123);
    // The slider moved: its value with the field's decimals in the edit box, the slider stays.
    QSlider* damping = sliderOf(&dialog, CSpringsShocksDlg::IDC_DAMPING_SLIDER);
    damping->setFocus();
    QTest::keyClick(damping, Qt::Key_Right);
    // Damping has two decimals: 12 stands at 1200, one key step makes it 1201, and the box follows
    // with 12.01.
    EXPECT_EQ(editText(&dialog, CSpringsShocksDlg::IDC_DAMPING), QStringLiteral("12.01"));
    EXPECT_EQ(damping->value(), 1201);

    // Out of range: the error box, the focus on the field, the dialog stays.
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("20000.5"));
    // The limit is 20000, so 20000.5 is just over it.
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Ride rate at wheel", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CSpringsShocksDlg::IDC_RIDE));
    EXPECT_TRUE(dialog.isVisible());
    // No number: the toolkit's message names the field.
    messages.clear();
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("stiff"));
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Ride rate at wheel (lb/in) : 'stiff' is not a number.", 0), 0u)
        << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CSpringsShocksDlg::IDC_RIDE));

    messages.clear();
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("12.34"));
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // The record takes the typed 12.34 and not the slider's 12.3, so the text decides what is
    // stored. The damping below came from the slider by way of its edit box.
    EXPECT_FLOAT_EQ(dialog.record().ride, 12.34f);
    EXPECT_FLOAT_EQ(dialog.record().damping, 12.01f);
    EXPECT_FLOAT_EQ(dialog.record().spacing, 40);
}

TEST_F(WheelDialogsTest, SpringsOfAnIndependentSuspensionKeepTheAxleValuesUnchecked)
{
    VeSpringsShocks record;
    record.rollCenter = 500;       // out of its valid range, yet it cannot be changed here
    record.spacing = 40.123456f;   // more decimals than the field shows
    record.ride = 30000;           // out of range, stored: the slider at the nearer end
    record.damping = 10;
    CSpringsShocksDlg dialog(record, 0, 1, kIndependent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Springs and Shocks :  Axle 1 (Left)"));
    // The roll centre and the spacing belong to a solid axle. For an independent suspension the
    // edit box, slider and label of each are disabled together.
    for (int id : {CSpringsShocksDlg::IDC_ROLL_CENTER, CSpringsShocksDlg::IDC_ROLL_CENTER_SLIDER,
                   CSpringsShocksDlg::IDC_ROLL_CENTER_LABEL, CSpringsShocksDlg::IDC_SPACING,
                   CSpringsShocksDlg::IDC_SPACING_SLIDER, CSpringsShocksDlg::IDC_SPACING_LABEL})
        EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
    // The box shows the stored value as it is, although the slider cannot go past its end at
    // 200000, that is 20000.0.
    EXPECT_EQ(editText(&dialog, CSpringsShocksDlg::IDC_RIDE), QStringLiteral("30000.0"));
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->value(), 200000);
    dialog.show();
    // The ride rate can be edited, so its stored 30000 would stop OK; it is replaced first so that
    // nothing but the disabled fields is left in question.
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("300"));
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Compared for exact equality: neither the range check nor the rounding of the display may
    // touch a field the user cannot reach.
    EXPECT_EQ(dialog.record().rollCenter, 500);
    EXPECT_EQ(dialog.record().spacing, 40.123456f);
    EXPECT_EQ(dialog.record().ride, 300);
}

TEST_F(WheelDialogsTest, InertiasShowTheWeightUnderTheCasesGravity)
{
    VeInertias record;
    record.mass = 2;
    record.weight = 1;  // not shown: the weight is the mass under gravity
    record.inertia = 120;
    // The second gravity is half the first, so the same mass of 2 is shown as 772.2 and then as
    // 386.1.
    for (float gravity : {386.088f, 193.044f}) {
        messages.clear();
        const ScopedGravity caseGravity(gravity == 386.088f ? 1.0f : 386.088f);  // the program's is another: the dialog's own counts
        CInertiasDlg dialog(record, 1, gravity);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inertias :  Axle 2 (Solid Axle)"));
        EXPECT_EQ(editText(&dialog, CInertiasDlg::IDC_WEIGHT).toStdString(), formatText("%.1f", 2 * gravity));
        // The valid range is the mass's (0 to 50) under gravity.
        dialog.show();
        // One unit above the top of the range: 50 * 386.088 + 1 is about 19305.4, and about 9653.2
        // under the halved gravity. A limit fixed for one gravity would pass or fail in the wrong
        // round.
        typeInto(&dialog, CInertiasDlg::IDC_WEIGHT, QString::number(50 * gravity + 1, 'f', 1));
        click(&dialog, kIdOk);
        ASSERT_EQ(messages.shown().size(), 1u) << gravity;
        EXPECT_EQ(dialog.focusWidget(), dialog.control(CInertiasDlg::IDC_WEIGHT));
        typeInto(&dialog, CInertiasDlg::IDC_WEIGHT, QStringLiteral("772.3"));
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        // The weight is stored as typed and the mass is worked out from it: 772.3 / 386.088 is
        // about 2.0003, and twice that under half the gravity. The inertia was not edited and
        // stays.
        EXPECT_FLOAT_EQ(dialog.record().weight, 772.3f);
        EXPECT_FLOAT_EQ(dialog.record().mass, 772.3f / gravity);
        EXPECT_FLOAT_EQ(dialog.record().inertia, 120);
    }
}

TEST_F(WheelDialogsTest, SmallCamberAndRollSteerTitlesAndValues)
{
    // Angles are kept in radians and shown in degrees: 0.0349066 * 180 / pi = 2.00. The typed -1.5
    // degrees must come back as about -0.02618.
    CSmallCamberDlg camber(0.0349066f, 0, 0);
    EXPECT_EQ(camber.windowTitle(), QStringLiteral("Camber :  Axle 1 (Right Side)"));
    EXPECT_EQ(editText(&camber, CSmallCamberDlg::IDC_CAMBER), QStringLiteral("2.00"));
    camber.show();
    typeInto(&camber, CSmallCamberDlg::IDC_CAMBER, QStringLiteral("-1.5"));
    click(&camber, kIdOk);
    ASSERT_EQ(camber.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_NEAR(camber.value(), -1.5 * 3.14159265 / 180, 1e-6);

    CSmallRollSteerDlg rollSteer(0.1f, 1);
    EXPECT_EQ(rollSteer.windowTitle(), QStringLiteral("Roll Steer :  Axle 2 (Solid Axle)"));
    rollSteer.show();
    typeInto(&rollSteer, CSmallRollSteerDlg::IDC_ROLL_STEER, QStringLiteral("1.5"));
    click(&rollSteer, kIdOk);
    // The messages were not cleared after the camber dialog, so a count of one also shows that the
    // camber was accepted without a box.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(rollSteer.focusWidget(), rollSteer.control(CSmallRollSteerDlg::IDC_ROLL_STEER));
    // Cancel closes the dialog while the refused 1.5 is still in the box; the range is checked at
    // OK.
    click(&rollSteer, kIdCancel);
    EXPECT_EQ(rollSteer.result(), QDialog::Rejected);
}

TEST_F(WheelDialogsTest, JounceAndReboundStopsSwitchAndAreBothChecked)
{
    // Stop 0 is the jounce stop and stop 1 the rebound stop; the flags name the one on show. With
    // flags at 1 the dialog opens on the rebound stop, whose deflection is 2.00.
    VeJounceRebound record;
    record.flags = 1;
    record.stops[0] = {3, 1000, 50, 0.5f};
    record.stops[1] = {2, 800, 40, 0.4f};
    CJounceReboundDlg dialog(record, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Jounce and Rebound Stops :  Axle 1 (Right)"));
    auto* jounce = dialog.control<QRadioButton>(CJounceReboundDlg::IDC_JOUNCE);
    auto* rebound = dialog.control<QRadioButton>(CJounceReboundDlg::IDC_REBOUND);
    EXPECT_TRUE(rebound->isChecked());
    EXPECT_FALSE(jounce->isChecked());
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_DEFLECTION), QStringLiteral("2.00"));
    dialog.show();
    // The rebound's energy ratio out of range, then the jounce stop shown and changed.
    typeInto(&dialog, CJounceReboundDlg::IDC_ENERGY, QStringLiteral("1.5"));
    // The out-of-range 1.5 is kept with the hidden rebound stop. Switching shows no message, so
    // the user can move between the stops with unfinished entries; the checks wait for OK.
    QTest::mouseClick(jounce, Qt::LeftButton);
    EXPECT_TRUE(jounce->isChecked());
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_DEFLECTION), QStringLiteral("3.00"));
    EXPECT_TRUE(messages.shown().empty());
    typeInto(&dialog, CJounceReboundDlg::IDC_DEFLECTION, QStringLiteral("3.5"));
    // OK checks the hidden stop too: the rebound comes back with the focus on its energy ratio.
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Energy ratio of stop", 0), 0u) << messages.lastText();
    // OK was pressed with the jounce stop on show, but the fault is in the other one, so the
    // dialog switches to it. Otherwise the message would speak of a field the user cannot see.
    EXPECT_TRUE(rebound->isChecked());
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_ENERGY), QStringLiteral("1.50"));
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CJounceReboundDlg::IDC_ENERGY));
    EXPECT_TRUE(dialog.isVisible());
    typeInto(&dialog, CJounceReboundDlg::IDC_ENERGY, QStringLiteral("0.6"));
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // The dialog ended on the rebound stop, hence 1 again. Each stop has its own edit, and the
    // values nobody touched, such as the rebound deflection of 2, are as they were.
    EXPECT_EQ(dialog.record().flags, 1);
    EXPECT_FLOAT_EQ(dialog.record().stops[0].maxDefl, 3.5f);
    EXPECT_FLOAT_EQ(dialog.record().stops[1].energy, 0.6f);
    EXPECT_FLOAT_EQ(dialog.record().stops[1].maxDefl, 2);
    EXPECT_FLOAT_EQ(dialog.record().stops[0].linDefl, 1000);
}

// Switching the stops keeps each stop's exact values: 4.126 and 3.333 are shown with two
// decimals, and an OK after switching back and forth leaves the record byte-identical.
TEST_F(WheelDialogsTest, SwitchingTheStopsKeepsTheirExactValues)
{
    VeJounceRebound record;
    record.flags = 2;  // a rebound stop named by a word other than 1
    record.stops[0] = {4.126f, 1000, 50, 0.5f};
    record.stops[1] = {3.333f, 800, 40, 0.4f};
    CJounceReboundDlg dialog(record, 0, 0);
    dialog.show();
    auto* jounce = dialog.control<QRadioButton>(CJounceReboundDlg::IDC_JOUNCE);
    auto* rebound = dialog.control<QRadioButton>(CJounceReboundDlg::IDC_REBOUND);
    // The flags of 2 count as the rebound stop, so the deflection comes from stop 1: 3.333 shown
    // as 3.33.
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_DEFLECTION), QStringLiteral("3.33"));
    QTest::mouseClick(jounce, Qt::LeftButton);
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_DEFLECTION), QStringLiteral("4.13"));
    QTest::mouseClick(rebound, Qt::LeftButton);
    // The second click lands on a button that is already checked. Saving and reloading the same
    // stop must do no harm to its values.
    QTest::mouseClick(rebound, Qt::LeftButton);
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // Covers the flags as well: the 2 must survive and not be rewritten as the plain 1 that the
    // dialog could store for a rebound stop.
    EXPECT_EQ(std::memcmp(&dialog.record(), &record, sizeof record), 0);
    EXPECT_FLOAT_EQ(dialog.record().stops[0].maxDefl, 4.126f);
}

TEST_F(WheelDialogsTest, NewStopsAreAcceptedUnchanged)
{
    // A new vehicle's stops lie inside every range the dialog checks, so OK without an edit passes.
    VeJounceRebound record;
    // The record is left as its constructor made it, with nothing filled in by the test, so a
    // change of the defaults or of the ranges that puts them at odds shows up here.
    CJounceReboundDlg dialog(record, 0, 0);
    dialog.show();
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(std::memcmp(&dialog.record(), &record, sizeof record), 0);
}

TEST_F(WheelDialogsTest, SuspensionDialogShowsTheTypesAndWhatEachEnables)
{
    vehicle->wheels[0][0].suspension.type = 2;  // a tandem type on an axle that has none
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Suspension Data : Blue car  (Axle 1, Right Side)"));
    auto* type = dialog.control<QComboBox>(CSuspensionPropertiesDlg::IDC_TYPE);
    // The front axle of a two-axle vehicle offers two types. The stored tandem type is not among
    // them, and the dialog shows a solid axle in its place.
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->currentText(), QStringLiteral("Solid Axle"));
    // What each type enables: index 0 is the independent suspension with anti-pitch, index 1 the
    // solid axle with inertias. Neither has the load transfer between tandem axles.
    const struct {
        int index;
        bool inertia, antiPitch, interTandem;
    } cases[] = {{0, false, true, false}, {1, true, false, false}};
    for (const auto& c : cases) {
        // Changing the index from code is enough to refresh the buttons, so no user click is
        // needed here.
        type->setCurrentIndex(c.index);
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_INERTIA)->isEnabled(), c.inertia) << c.index;
        EXPECT_TRUE(dialog.control(CSuspensionPropertiesDlg::IDC_CAMBER)->isEnabled()) << c.index;
        EXPECT_TRUE(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_STEER)->isEnabled()) << c.index;
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_INTER_TANDEM)->isEnabled(), c.interTandem) << c.index;
        EXPECT_TRUE(dialog.control(CSuspensionPropertiesDlg::IDC_SPINDLE)->isEnabled()) << "a steerable axle";
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_ANTI_PITCH)->isEnabled(), c.antiPitch) << c.index;
    }
    // The spindle button depends on the axle and not on the type, which is why a second dialog is
    // built for the axle just made unsteerable.
    vehicle->steering.axles[1].isSteerable = 0;
    EXPECT_FALSE(CSuspensionPropertiesDlg(layer->host(), *vehicle, 1, 0).control(CSuspensionPropertiesDlg::IDC_SPINDLE)
                     ->isEnabled());
    EXPECT_TRUE(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_COUPLE)->isEnabled());
    // OK with the type as shown stores a solid axle on both wheels of the axle.
    type->setCurrentIndex(1);
    dialog.show();
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // The dialog was opened for the right wheel alone, yet the left one changes as well, because a
    // solid axle joins the two wheels.
    EXPECT_EQ(vehicle->wheels[0][0].suspension.type, kSolidAxle);
    EXPECT_EQ(vehicle->wheels[0][1].suspension.type, kSolidAxle);
}

// A rear axle's share of the roll couple that cannot be edited (a vehicle without a driver's
// side) never blocks OK: shares that are no valid distribution are shared out again from the
// front axle's share, said once, and OK goes on. One typed above one half is refused.
TEST_F(WheelDialogsTest, SuspensionOkOfARearAxleWhoseRollCoupleCannotBeChangedIsNeverATrap)
{
    // Three axles give two rear ones that must share what the front axle leaves. With DriverSide
    // at 0 the roll couple box is disabled.
    vehicle->info.NumAxles = 3;
    vehicle->info.DriverSide = 0;
    vehicle->info.description.Type = 5;
    // Each axle claims 0.55, which makes 1.65 instead of 1, so OK finds a distribution that cannot
    // be right.
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s)
            vehicle->wheels[a][s].suspension.latLoadTransfer = 0.55f;
    vehicle->wheels[1][0].suspension.type = kSolidAxle;
    vehicle->wheels[1][0].suspension.interTandemLoad = 40;  // disabled and out of range: kept
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 1, 0);
    EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_COUPLE)->isEnabled());
    EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_INTER_TANDEM)->isEnabled());
    // The middle axle of a three-axle vehicle offers four types, against two for the front axle in
    // the test above.
    EXPECT_EQ(dialog.control<QComboBox>(CSuspensionPropertiesDlg::IDC_TYPE)->count(), 4);
    dialog.show();
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    ASSERT_EQ(messages.shown().size(), 1u);
    // The front axle keeps its 0.55 and the remaining 0.45 is halved: 0.225 for each rear axle.
    // The message states the new shares, as the user did not type them.
    EXPECT_NE(messages.lastText().find("Axle 2 0.225, Axle 3 0.225"), std::string::npos) << messages.lastText();
    // A disabled field is neither checked nor changed, so the 40 stays although it is out of
    // range.
    EXPECT_EQ(vehicle->wheels[1][0].suspension.interTandemLoad, 40);
    // The shares are written to both sides of every axle, including the axles for which no dialog
    // was opened.
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(vehicle->wheels[0][s].suspension.latLoadTransfer, 0.55f);
        EXPECT_FLOAT_EQ(vehicle->wheels[1][s].suspension.latLoadTransfer, 0.225f);
        EXPECT_FLOAT_EQ(vehicle->wheels[2][s].suspension.latLoadTransfer, 0.225f);
    }
    // The distribution is sound now: the next OK says nothing and changes nothing.
    const std::vector<unsigned char> sound = suspensionBytes(*vehicle);
    messages.clear();
    // Opened on the other rear axle and the other side, to show that the repair holds for the
    // whole vehicle.
    CSuspensionPropertiesDlg again(layer->host(), *vehicle, 2, 1);
    again.show();
    click(&again, kIdOk);
    ASSERT_EQ(again.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(suspensionBytes(*vehicle), sound);

    // With a driver the share is typed: above one half on a rear axle it is refused, the focus
    // on it for retyping, nothing stored; 0.4 gives the other rear axle 0.4 and the front 0.2.
    vehicle->info.DriverSide = 1;
    // Cleared because the repair message must not be counted with the refusal that follows.
    messages.clear();
    CSuspensionPropertiesDlg typed(layer->host(), *vehicle, 1, 0);
    typed.show();
    // The other rear axle would take the same share, and 2 * 0.6 = 1.2 leaves nothing for the
    // front axle; that is why one half is the limit.
    typeInto(&typed, CSuspensionPropertiesDlg::IDC_ROLL_COUPLE, QStringLiteral("0.6"));
    click(&typed, kIdOk);
    EXPECT_TRUE(typed.isVisible());
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErVehSuspLatLoadXfer")}));
    EXPECT_EQ(suspensionBytes(*vehicle), sound);
    // The refused text is selected as well as focused, so typing replaces it.
    EXPECT_EQ(typed.control<QLineEdit>(CSuspensionPropertiesDlg::IDC_ROLL_COUPLE)->selectedText(),
              QStringLiteral("0.6"));
    typeInto(&typed, CSuspensionPropertiesDlg::IDC_ROLL_COUPLE, QStringLiteral("0.4"));
    click(&typed, kIdOk);
    ASSERT_EQ(typed.result(), QDialog::Accepted) << messages.lastText();
    for (int s = 0; s < 2; ++s) {
        // The front axle gets what the two rear ones leave: 1 - 2 * 0.4 = 0.2.
        EXPECT_FLOAT_EQ(vehicle->wheels[0][s].suspension.latLoadTransfer, 0.2f);
        EXPECT_FLOAT_EQ(vehicle->wheels[2][s].suspension.latLoadTransfer, 0.4f);
    }
}

// Sub-dialogs of the suspension dialog confirmed, then the suspension dialog cancelled: the
// vehicle is as it was; the status pane names each sub-dialog and gets its text back.
TEST_F(WheelDialogsTest, SuspensionCancelAfterConfirmedSubDialogsChangesNothing)
{
    const std::vector<unsigned char> before = suspensionBytes(*vehicle);
    // Gives the status pane a text that the sub-dialogs must put back. The calls are cleared
    // afterwards so that this setting does not appear in the list checked at the end.
    shell.setStatusText("Vehicle mode");
    shell.calls.clear();
    // The waiters are nested to fix the order: each one is registered by the step before it, so
    // the inertias are opened and answered after the springs dialog is done.
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) {
        clickLater(dialog, CSuspensionPropertiesDlg::IDC_SPRINGS);
        whenDialog<CSpringsShocksDlg>([dialog](CSpringsShocksDlg* springs) {
            typeInto(springs, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("180"));
            click(springs, kIdOk);
            EXPECT_FALSE(springs->isVisible());
            if (springs->isVisible())
                springs->reject();
            // Queued, since the springs dialog's slot is still running; the suspension dialog's
            // button is pressed when control returns to an event loop.
            clickLater(dialog, CSuspensionPropertiesDlg::IDC_INERTIA);
            whenDialog<CInertiasDlg>([dialog](CInertiasDlg* inertias) {
                typeInto(inertias, CInertiasDlg::IDC_INERTIA, QStringLiteral("42"));
                click(inertias, kIdOk);
                EXPECT_FALSE(inertias->isVisible());
                if (inertias->isVisible())
                    inertias->reject();  // refused: the test fails rather than waits
                // The confirmed ride rate is already in the suspension dialog's work copy, while
                // the vehicle does not get it before that dialog's own OK.
                EXPECT_FLOAT_EQ(dialog->workCopy().springs.ride, 180);
                click(dialog, kIdCancel);
            });
        });
    });
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 1);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Looked at after exec() because the inertias dialog had not yet returned to the suspension
    // dialog inside its waiter. The typed 42 is stored as 42 * 12 = 504; the display unit is
    // twelve times the stored one.
    EXPECT_FLOAT_EQ(dialog.workCopy().inertias.inertia, 42 * 12);
    // The work copy holds both edits, the vehicle neither: this is what lets Cancel undo confirmed
    // sub-dialogs.
    EXPECT_EQ(suspensionBytes(*vehicle), before);
    // Each sub-dialog puts back the text it found, not an empty one.
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Springs and Shocks Dialog", "status Vehicle mode",
                                                        "status Inertial Data Dialog", "status Vehicle mode"}));
}

// "Suspension..." of the wheel menu: OK writes, marks and updates the steer axes of a steerable
// axle; the status pane is emptied.
TEST_F(WheelDialogsTest, SuspensionFromTheWheelMenu)
{
    vehicle->steering.axles[0].isSteerable = 1;
    vehicle->wheels[0][0].suspension.spindle.stubAxleLength = 4;
    vehicle->wheels[0][1].suspension.spindle.stubAxleLength = 4;
    // The right wheel's steer-axis point as its location and stub axle give it; the left one
    // stale, so its copy from the right is seen to take its own.
    vehicle->wheels[0][0].suspension.spindle.steerAxis[1] = 26;
    // The menu's button is pressed by a queued click; the second waiter then handles the
    // suspension dialog that it opens.
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_SUSPENSION); });
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) {
        // With the copy box ticked, the right wheel's data go to the left wheel too, including the
        // spindle, whose steer-axis point has to be mirrored and not copied as it stands.
        dialog->control<QCheckBox>(CSuspensionPropertiesDlg::IDC_COPY_TO_OTHER_SIDE)->setChecked(true);
        typeInto(dialog, CSuspensionPropertiesDlg::IDC_ROLL_COUPLE, QStringLiteral("0.65"));
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    // The return value is false after a confirmed suspension dialog, as it is for the location.
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(vehicle->wheels[0][1].suspension.latLoadTransfer, 0.65f);
    // With two axles the rear takes the rest: 1 - 0.65 = 0.35.
    EXPECT_FLOAT_EQ(vehicle->wheels[1][0].suspension.latLoadTransfer, 0.35f);
    // The right point is 30 - 4 = 26. The left wheel stands at -30, so its point is -30 + 4 = -26;
    // a plain copy from the right would have left +26 there.
    EXPECT_FLOAT_EQ(vehicle->wheels[0][0].suspension.spindle.steerAxis[1], 26.0f);
    EXPECT_FLOAT_EQ(vehicle->wheels[0][1].suspension.spindle.steerAxis[1], -26.0f);
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Suspension Dialog", "status "}));
    EXPECT_TRUE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 1);
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyWheelSuspension"));
    EXPECT_EQ(other_->needsRecalc, 0);

    // Cancelled: nothing marked. The two-dimensional model has its own suspension dialog.
    using_->needsRecalc = 0;
    // The recorded calls and the mark on the event are reset, so what is checked below can come
    // from the cancelled dialog alone.
    shell.calls.clear();
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_SUSPENSION); });
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) { click(dialog, kIdCancel); });
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 0);
    // The suspension button stays enabled in the two-dimensional model.
    shell.threeD = 0;
    EXPECT_TRUE(CWheelDlg(layer->host(), "1r").control(CWheelDlg::IDC_SUSPENSION)->isEnabled());
}

// ---- The spindle axis, the camber, anti-pitch and roll-steer dialogs

// A camber table inside every range: deflections -7 to 7 in, camber and half-track in step.
VeCamber realisticCamber()
{
    // Fifteen rows around the middle one at index 7: camber near -0.7 to 0.7 degrees and
    // half-track from -0.3584 to 0.3584. The small additions of 0.0123 and 0.0000311 give each
    // value more decimals than the grid shows, so a value read back from its text would differ in
    // the byte comparisons.
    VeCamber camber;
    for (int i = 0; i < VeCamber::kMaxRows; ++i) {
        camber.curve[i][0] = -7.0f + i + 0.0123f;
        camber.curve[i][1] = 0.0017453f * static_cast<float>(i - 7) + 0.0000311f;
        camber.curve[i][2] = 0.0512f * static_cast<float>(i - 7);
    }
    return camber;
}

// Works for any of the plain suspension records; the caller passes the size of the record it
// points to.
std::vector<unsigned char> recordBytes(const void* record, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(record);
    return std::vector<unsigned char>(p, p + size);
}

// Row 0 holds the column headings, so data row n of the grid is entry n - 1 of the record's curve.
QString cellOf(const TableGraphDialog& dialog, int row, int column)
{
    return dialog.grid()->textMatrix(row, column);
}

TEST_F(WheelDialogsTest, SpindleOffsetAndStubAxleFollowEachOther)
{
    // A copy is edited here; the vehicle is passed beside it because the offset also depends on
    // the tire's radius.
    VeSuspensionData suspension = vehicle->wheels[0][0].suspension;
    suspension.type = kSolidAxle;
    suspension.camber.solidCamber = 0;
    vehicle->wheels[0][0].tire.physical.unloadedRadius = 12;
    CSpindleAxisDlg dialog(*vehicle, suspension, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spindle Axis :  Axle 1 (Right)"));
    EXPECT_EQ(dialog.control<QLabel>(CSpindleAxisDlg::IDC_KING_PIN_LABEL)->text().remove('&'),
              QStringLiteral("King-pin inclination (deg) :"));
    dialog.show();
    auto* offset = dialog.control<QLineEdit>(CSpindleAxisDlg::IDC_OFFSET);
    auto* length = dialog.control<QLineEdit>(CSpindleAxisDlg::IDC_STUB_AXLE);
    auto* lengthSlider = dialog.control<QSlider>(CSpindleAxisDlg::IDC_STUB_AXLE_SLIDER);
    auto* offsetSlider = dialog.control<QSlider>(CSpindleAxisDlg::IDC_OFFSET_SLIDER);
    // No camber, no king-pin: the length is the offset.
    typeInto(&dialog, CSpindleAxisDlg::IDC_OFFSET, QStringLiteral("2"));
    // The length is worked out while the offset is being typed and is printed with two decimals,
    // whereas the box being typed in is not reformatted, as that would disturb the typing.
    EXPECT_EQ(length->text(), QStringLiteral("2.00"));
    EXPECT_EQ(offset->text(), QStringLiteral("2")) << "the typed text stays as typed";
    // A king-pin of 10 degrees keeps the length and works out the offset again.
    typeInto(&dialog, CSpindleAxisDlg::IDC_KING_PIN, QStringLiteral("10"));
    EXPECT_EQ(length->text(), QStringLiteral("2.00"));
    // With no camber the offset is the length less the radius times the tangent of the king-pin
    // angle: 2 - 12 * tan(10 degrees) = 2 - 2.116 = -0.116, shown as -0.12.
    EXPECT_EQ(offset->text(), QStringLiteral("-0.12"));
    // Typing the length: the offset and its slider follow, the length's slider stays where typed.
    typeInto(&dialog, CSpindleAxisDlg::IDC_STUB_AXLE, QStringLiteral("4.1159"));
    // The same sum the other way: 4.1159 - 2.1159 = 2.00.
    EXPECT_EQ(offset->text(), QStringLiteral("2.00"));
    EXPECT_EQ(offsetSlider->value(), 200);
    // The slider cuts off what it cannot show: 4.1159 stands at 411, where rounding would have
    // given 412.
    EXPECT_EQ(lengthSlider->value(), 411);
    EXPECT_EQ(length->text(), QStringLiteral("4.1159"));
    // A page click beside the length's thumb works out the offset too.
    lengthSlider->triggerAction(QAbstractSlider::SliderPageStepSub);
    // The slider has put a new number into the box, so the expected offset is computed from the
    // text now shown and not from a number fixed in the test.
    const float moved = length->text().toFloat();
    EXPECT_LT(moved, 4.0f);
    const float kingPin = 10 * 3.14159265f / 180;
    EXPECT_EQ(offset->text().toStdString(), formatText("%.2f", steeringOffsetFor(moved, kingPin, {0, 12}, 0)));
    typeInto(&dialog, CSpindleAxisDlg::IDC_STUB_AXLE, QStringLiteral("4.12"));
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_NEAR(dialog.record().kingPin, kingPin, 1e-6);
    EXPECT_NEAR(dialog.record().stubAxleLength, 4.12, 1e-5);
    // The stored offset is the 2.00 shown in its box. The length 4.12 would give 4.12 - 2.1159 =
    // 2.0041, which lies outside this tolerance.
    EXPECT_NEAR(dialog.record().steering, 2.0, 1e-5);
}

TEST_F(WheelDialogsTest, SpindleStopsSwitchAndTheHiddenStopIsChecked)
{
    VeSuspensionData suspension = vehicle->wheels[0][0].suspension;
    suspension.spindle.kingPin = 0.15f;  // typical, so that OK shows no warning
    // Stop 1 is the left one and is shown first, so the bad angle sits in the stop the user does
    // not see.
    suspension.spindle.currentStop = 1;
    suspension.spindle.stop[0].stopAngle = 1.5f;  // 86 degrees: out of range, not shown
    CSpindleAxisDlg dialog(*vehicle, suspension, 0, 0);
    dialog.show();
    EXPECT_TRUE(dialog.control<QRadioButton>(CSpindleAxisDlg::IDC_LEFT_STOP)->isChecked());
    EXPECT_EQ(dialog.control<QLineEdit>(CSpindleAxisDlg::IDC_STOP_ANGLE)->text(), QStringLiteral("35.0"));
    typeInto(&dialog, CSpindleAxisDlg::IDC_STOP_DAMPING, QStringLiteral("0.25"));
    // Nothing on show is wrong; the refusal comes from the hidden right stop.
    click(&dialog, kIdOk);
    // The right stop is shown with the focus on its angle; the left keeps its edit.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Steering stop angle", 0), 0u) << messages.lastText();
    EXPECT_TRUE(dialog.isVisible());
    // The dialog has moved to the right stop so that the message and the focus refer to a field on
    // show.
    EXPECT_EQ(dialog.shownStop(), 0);
    EXPECT_TRUE(dialog.control<QRadioButton>(CSpindleAxisDlg::IDC_RIGHT_STOP)->isChecked());
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CSpindleAxisDlg::IDC_STOP_ANGLE));
    typeInto(&dialog, CSpindleAxisDlg::IDC_STOP_ANGLE, QStringLiteral("40"));
    messages.clear();
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // The stop on show at OK is stored as the current one, so the record changes from 1 to 0
    // because of the refusal. The damping typed for the left stop has survived the switch.
    EXPECT_EQ(dialog.record().currentStop, 0);
    EXPECT_NEAR(dialog.record().stop[0].stopAngle, 40 * 3.14159265 / 180, 1e-6);
    EXPECT_FLOAT_EQ(dialog.record().stop[1].stopDamping, 0.25f);
}

TEST_F(WheelDialogsTest, AnUnchangedOkOfEverySuspensionDialogKeepsTheBytes)
{
    // A reference into the vehicle and not a copy, so the suspension dialog's write at the end is
    // seen through it.
    VeSuspensionData& wheel = vehicle->wheels[0][0].suspension;
    wheel.type = kIndependent;
    wheel.camber = realisticCamber();
    // These values have more digits than their boxes show. A dialog that stored its texts instead
    // of keeping untouched values would alter the bytes.
    wheel.spindle.kingPin = 0.1234567f;
    wheel.spindle.caster = 0.0345678f;
    wheel.spindle.steering = 1.2345678f;
    wheel.rollSteer.linear = 0.8765432f;
    wheel.springs.ride = 123.45678f;
    // Taken once before any dialog. The sub-dialogs below are compared with the live record, which
    // they do not write; the last comparison goes back to these bytes.
    const std::vector<unsigned char> before = recordBytes(&wheel, sizeof wheel);
    {
        CSpindleAxisDlg dialog(*vehicle, wheel, 0, 0);
        dialog.show();
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(recordBytes(&dialog.record(), sizeof(VeSpindle)), recordBytes(&wheel.spindle, sizeof(VeSpindle)));
    }
    {
        // The table is full, so this also checks that the last row is not lost where the grid
        // ends.
        CCamberDlg dialog(wheel.camber, 0, 0);
        dialog.show();
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(dialog.record().tableLength, 15) << "the fifteenth row is kept";
        EXPECT_EQ(recordBytes(&dialog.record(), sizeof(VeCamber)), recordBytes(&wheel.camber, sizeof(VeCamber)));
    }
    {
        CAntiPitchDlg dialog(wheel.antiPitch, 0, 0);
        dialog.show();
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(recordBytes(&dialog.record(), sizeof(VeAntiPitch)),
                  recordBytes(&wheel.antiPitch, sizeof(VeAntiPitch)));
    }
    {
        CRollSteerDlg dialog(wheel.rollSteer, 0, 0);
        dialog.show();
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(recordBytes(&dialog.record(), sizeof(VeRollSteer)),
                  recordBytes(&wheel.rollSteer, sizeof(VeRollSteer)));
    }
    {
        CSpringsShocksDlg dialog(wheel.springs, 0, 0, kIndependent);
        dialog.show();
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(recordBytes(&dialog.record(), sizeof(VeSpringsShocks)),
                  recordBytes(&wheel.springs, sizeof(VeSpringsShocks)));
    }
    // Last, the outer dialog, which writes the whole suspension record back to the vehicle at OK.
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 0);
    dialog.show();
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    const std::vector<unsigned char> after = recordBytes(&wheel, sizeof wheel);
    // Compared byte by byte so that a failure names the offset, which leads to the field that
    // changed.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
    // Warnings of the default springs' damping only.
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.rfind("Warning : Damping rate at wheel", 0), 0u) << text;
}

TEST_F(WheelDialogsTest, TheRecordsOwnCamberTableIsConfirmedUnchanged)
{
    // A new independent suspension's camber table lies outside the columns' ranges; OK on it,
    // untouched, stores it as it was, in the dialog and through the suspension dialog.
    VeSuspensionData& wheel = vehicle->wheels[0][0].suspension;
    // Replaces the fixture's record with a newly made one, whose camber table is the matter of
    // this test.
    wheel = VeSuspensionData();
    wheel.type = kIndependent;
    const std::vector<unsigned char> before = recordBytes(&wheel, sizeof wheel);
    {
        CCamberDlg dialog(wheel.camber, 0, 0);
        dialog.show();
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        // Cells nobody edited are exempt from the range check, so a table that starts outside its
        // ranges does not lock the user in the dialog.
        EXPECT_EQ(recordBytes(&dialog.record(), sizeof(VeCamber)), recordBytes(&wheel.camber, sizeof(VeCamber)));
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    }
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 0);
    dialog.show();
    // The waiter must be in place before the click: this click is sent directly, and it returns
    // when the camber dialog has closed.
    whenDialog<CCamberDlg>([](CCamberDlg* camber) { click(camber, kIdOk); });
    click(&dialog, CSuspensionPropertiesDlg::IDC_CAMBER);
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(recordBytes(&wheel, sizeof wheel), before);

    // The text row 2 shows (5 rad), typed into row 1: checked as typed, refused, nothing stored.
    CCamberDlg typed(wheel.camber, 0, 0);
    typed.show();
    // Makes sure that the text used next really is the one row 2 shows: 5 * 180 / pi = 286.479, so
    // 286.48.
    ASSERT_EQ(cellOf(typed, 2, 1), QStringLiteral("286.48"));
    // The exemption belongs to the cell and not to the text. The same text is accepted in row 2,
    // where it stands for the stored value, and refused in row 1, where it is an edit.
    typed.grid()->setTextMatrix(1, 1, "286.48");
    messages.clear();
    click(&typed, kIdOk);
    EXPECT_TRUE(typed.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message counts columns from one, so grid column 1 is named col(2). Row 1 is the first
    // row under the headings and keeps its number.
    EXPECT_NE(messages.lastText().find("row(1) , col(2)"), std::string::npos) << messages.lastText();
    EXPECT_EQ(recordBytes(&typed.record(), sizeof(VeCamber)), recordBytes(&wheel.camber, sizeof(VeCamber)));
}

TEST_F(WheelDialogsTest, CamberRowsAreCheckedSortedAndDrawn)
{
    VeCamber record = realisticCamber();
    CCamberDlg dialog(record, 1, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Camber vs Jounce/Rebound :  Axle 2 (Right Side)"));
    EXPECT_EQ(cellOf(dialog, 0, 0), QStringLiteral("Jounce Rebound (in)"));
    EXPECT_EQ(cellOf(dialog, 0, 2), QStringLiteral("Half-Track Change    (in)"));
    EXPECT_EQ(dialog.grid()->rows(), 17) << "headings, fifteen rows and a spare";
    // The last deflection is -7 + 14 + 0.0123 = 7.0123.
    EXPECT_EQ(cellOf(dialog, 15, 0), QStringLiteral("7.01"));
    EXPECT_EQ(dialog.graph(0).yLabelFormat, "%8.2f") << "the camber graph's numbers in the camber format";
    EXPECT_EQ(dialog.graph(1).yLabelFormat, "%8.3f");
    dialog.show();

    // Equal deflections in rows 2 and 6: nothing moves.
    for (int r = 1; r < 17; ++r)
        for (int c = 0; c < 3; ++c)
            dialog.grid()->setTextMatrix(r, c, QString());
    dialog.grid()->setTextMatrix(2, 0, "10");
    // "10" and "10.00" are different texts for one number, so this shows that duplicates are found
    // by value.
    dialog.grid()->setTextMatrix(6, 0, "10.00");
    for (int r : {2, 6})
        for (int c = 1; c < 3; ++c)
            dialog.grid()->setTextMatrix(r, c, "1");
    EXPECT_FALSE(dialog.apply());
    // The message names the grid rows as the user sees them, which works because the refusal comes
    // before any sorting.
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {formatText(languageText("ErDuplicateRows"), 2, 6)}));
    EXPECT_EQ(cellOf(dialog, 6, 0), QStringLiteral("10.00"));

    // Rows typed 20, -10, 0 among blanks: sorted, reprinted, three points in order.
    messages.clear();
    // Out of order and with gaps between them: the blank rows must be skipped, and each row must
    // move as a whole with its camber and half-track.
    const char* typed[3][3] = {{"20", "1", "0.5"}, {"-10", "-1", "-0.5"}, {"0", "0", "0"}};
    const int typedRows[3] = {2, 7, 11};
    for (int r = 1; r < 17; ++r)
        for (int c = 0; c < 3; ++c)
            dialog.grid()->setTextMatrix(r, c, QString());
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            dialog.grid()->setTextMatrix(typedRows[i], c, typed[i][c]);
    ASSERT_TRUE(dialog.apply()) << messages.lastText();
    // The texts are rewritten from the numbers in each column's own format, two decimals for the
    // deflection and three for the half-track. The rows close up at the top, and what lies below
    // them is blank.
    EXPECT_EQ(cellOf(dialog, 1, 0), QStringLiteral("-10.00"));
    EXPECT_EQ(cellOf(dialog, 2, 0), QStringLiteral("0.00"));
    EXPECT_EQ(cellOf(dialog, 3, 0), QStringLiteral("20.00"));
    EXPECT_EQ(cellOf(dialog, 3, 2), QStringLiteral("0.500"));
    EXPECT_EQ(cellOf(dialog, 4, 0), QString());
    EXPECT_EQ(dialog.record().tableLength, 3);
    // Both graphs share the sorted deflections as x; each has its own column as y.
    for (int g = 0; g < 2; ++g) {
        ASSERT_EQ(dialog.graph(g).series(0).count, 3);
        EXPECT_FLOAT_EQ(dialog.graph(g).series(0).x[0], -10);
        EXPECT_FLOAT_EQ(dialog.graph(g).series(0).x[2], 20);
    }
    // The graph has the 1 as typed in degrees, not the radians of the record. The half-track of
    // the lowest deflection is -0.5.
    EXPECT_FLOAT_EQ(dialog.graph(0).series(0).y[2], 1);
    EXPECT_FLOAT_EQ(dialog.graph(1).series(0).y[0], -0.5f);

    // A sixteenth row is refused: the record holds fifteen.
    for (int r = 1; r < 17; ++r)
        for (int c = 0; c < 3; ++c)
            dialog.grid()->setTextMatrix(r, c, QString::number((r - 8) * (c == 0 ? 1.0 : 0.1)));
    // Sixteen complete rows with rising deflections from -7 to 8, so the count is the one thing
    // wrong with the table.
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErTableRowsMax"), 15));
    // A refused Apply leaves the record at the three rows accepted before.
    EXPECT_EQ(dialog.record().tableLength, 3);

    // A camber out of range: the box names its row and column, the grid gets the focus.
    messages.clear();
    // Emptying the sixteenth row brings the table back to fifteen, so that the camber of 11
    // degrees in row 3 is the only fault left.
    dialog.grid()->setTextMatrix(16, 0, QString());
    dialog.grid()->setTextMatrix(16, 1, QString());
    dialog.grid()->setTextMatrix(16, 2, QString());
    dialog.grid()->setTextMatrix(3, 1, "11");
    QApplication::setActiveWindow(&dialog);
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("row(3) , col(2)"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(dialog.isVisible());
    // The grid's current cell is the faulty one. Its column is 1 here and col(2) in the message,
    // because the grid counts from 0.
    EXPECT_EQ(dialog.grid()->row(), 3);
    EXPECT_EQ(dialog.grid()->col(), 1);
}

TEST_F(WheelDialogsTest, AntiPitchValuesAreEditedOverFixedDeflections)
{
    VeAntiPitch record;
    CAntiPitchDlg dialog(record, 0, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Anti - Pitch vs Jounce/Rebound :  Axle 1 (Left)"));
    EXPECT_EQ(cellOf(dialog, 0, 1), QStringLiteral("Anti-Pitch (%)"));
    // The first column is fixed, so the user edits the anti-pitch over given deflections and
    // neither sorting nor duplicates arise.
    EXPECT_EQ(dialog.grid()->fixedCols(), 1) << "the deflections are not edited";
    EXPECT_EQ(cellOf(dialog, 15, 0), QStringLiteral("14.00"));
    EXPECT_EQ(dialog.graph(0).series(0).count, 15);
    dialog.show();
    // A blanked anti-pitch in row 5.
    dialog.grid()->setTextMatrix(5, 1, QString());
    // A blank value cannot mean a shorter table here, as its deflection is still there; it is
    // refused as a missing entry.
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {"Row 5 of table has missing entry(ies)."}));
    // Row 3 changed: only curve row 2 changes.
    messages.clear();
    dialog.grid()->setTextMatrix(5, 1, "10.0");
    dialog.grid()->setTextMatrix(3, 1, "42.5");
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // Grid row 3 is curve row 2. The typed 10.0 of row 5 is in curve row 4, and a row nobody
    // edited still equals the record the dialog was given.
    EXPECT_FLOAT_EQ(dialog.record().curve[2][1], 42.5f);
    EXPECT_FLOAT_EQ(dialog.record().curve[1][1], record.curve[1][1]);
    EXPECT_FLOAT_EQ(dialog.record().curve[4][1], 10.0f);
    EXPECT_EQ(dialog.record().tableLength, 15);
}

TEST_F(WheelDialogsTest, RollSteerApplyDrawsTheCurveOfTheCheckedCoefficients)
{
    VeRollSteer record;
    record.constant = 0.5f;
    record.quadratic = 0.1f;
    CRollSteerDlg dialog(record, 2, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Roll Steer :  Axle 3 (Left)"));
    // The steer angle's unit on its axis: the coefficients as stored give radians.
    EXPECT_EQ(dialog.graph().yAxisTitle(), "Roll steer(rad)");
    // The curve is drawn as soon as the dialog is built, before any Apply.
    ASSERT_EQ(dialog.graph().series(0).count, 55);
    // The first point lies at x = -5. The coefficients set above give 0.5 + 0.1 * 25 = 3 there,
    // and the rest of the new record's curve adds -5.
    EXPECT_FLOAT_EQ(dialog.graph().series(0).y[0], -2.0f);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Out of range at Apply: the box, the focus, the curve as it was.
    typeInto(&dialog, CRollSteerDlg::IDC_LINEAR, QStringLiteral("12"));
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(messages.lastText().rfind("Error : Linear coefficient", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CRollSteerDlg::IDC_LINEAR));
    // The graph must not show coefficients that were refused, so the first point is still the old
    // one.
    EXPECT_FLOAT_EQ(dialog.graph().series(0).y[0], -2.0f);
    messages.clear();
    typeInto(&dialog, CRollSteerDlg::IDC_LINEAR, QStringLiteral("0"));
    typeInto(&dialog, CRollSteerDlg::IDC_QUADRATIC, QStringLiteral("0"));
    typeInto(&dialog, CRollSteerDlg::IDC_CONSTANT, QStringLiteral("0"));
    typeInto(&dialog, CRollSteerDlg::IDC_CUBIC, QStringLiteral("0.01"));
    ASSERT_TRUE(dialog.apply()) << messages.lastText();
    // Only the cubic term is left: 0.01 * (-5) * (-5) * (-5) = -1.25.
    EXPECT_FLOAT_EQ(dialog.graph().series(0).y[0], -1.25f);
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(dialog.record().cubic, 0.01f);
    EXPECT_FLOAT_EQ(dialog.record().linear, 0);
}

// The geometry buttons of the suspension dialog open their dialogs on its copy; Apply then
// Cancel keeps nothing, OK of the sub-dialog reaches the copy, and a missing key opens nothing.
TEST_F(WheelDialogsTest, TheGeometryDialogsFromTheSuspensionDialog)
{
    // The independent type is needed because it is the one that enables the anti-pitch button. The
    // camber table lies inside its ranges, so Apply has nothing to refuse but the edit.
    vehicle->wheels[0][0].suspension.type = kIndependent;
    vehicle->wheels[0][0].suspension.camber = realisticCamber();
    const std::vector<unsigned char> before = suspensionBytes(*vehicle);
    shell.calls.clear();
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) {
        clickLater(dialog, CSuspensionPropertiesDlg::IDC_CAMBER);
        whenDialog<CCamberDlg>([dialog](CCamberDlg* camber) {
            camber->grid()->setTextMatrix(1, 1, "2.5");
            // Apply is accepted inside the camber dialog, and the Cancel after it must still keep
            // the new value out of the suspension dialog's copy.
            EXPECT_TRUE(camber->apply());
            click(camber, kIdCancel);
            EXPECT_EQ(dialog->workCopy().camber.curve[0][1], realisticCamber().curve[0][1]);
            clickLater(dialog, CSuspensionPropertiesDlg::IDC_ANTI_PITCH);
            whenDialog<CAntiPitchDlg>([dialog](CAntiPitchDlg* antiPitch) {
                antiPitch->grid()->setTextMatrix(2, 1, "55.0");
                click(antiPitch, kIdOk);
                // Once the sub-dialog has returned to the suspension dialog:
                QTimer::singleShot(0, dialog, [dialog] {
                    // Read through a timer of zero length because the anti-pitch dialog hands its
                    // record over after it has closed, which has not happened yet while its own
                    // waiter is running.
                    EXPECT_FLOAT_EQ(dialog->workCopy().antiPitch.curve[1][1], 55.0f);
                    click(dialog, kIdCancel);
                });
            });
        });
    });
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 0);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(suspensionBytes(*vehicle), before);
    // No status text was set in this test, so what each sub-dialog puts back is an empty one.
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Camber Dialog", "status ", "status Anti Pitch Dialog",
                                                        "status "}));

    // The language table without a key of the spindle's dialog: one box, no dialog.
    ResourceNode* entry = theResources()->findNode("VehSteeringOffset");
    ASSERT_NE(entry, nullptr);
    // Hides the entry without removing it, so it can be put back by restoring its kind.
    entry->kind = ResourceKind::Convert;  // a kind that lookups pass over
    CSuspensionPropertiesDlg again(layer->host(), *vehicle, 0, 0);
    again.show();
    // No waiter is needed: the click returns after the message, since the dialog is not opened
    // without its resource.
    click(&again, CSuspensionPropertiesDlg::IDC_SPINDLE);
    // Restored before the checks, so that a failing check cannot leave the table without the
    // entry.
    entry->kind = ResourceKind::Numeric;
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {"Unable to find resource for \"VehSteeringOffset\"!"}));
    EXPECT_FALSE(again.spindleConfirmed());
}

// ---- The steering system

std::vector<unsigned char> steeringRecordBytes(const VeSteeringSystem& steering)
{
    // The whole steering record with all its axles, so a change to an axle that was not on show is
    // seen.
    const auto* p = reinterpret_cast<const unsigned char*>(&steering);
    return std::vector<unsigned char>(p, p + sizeof steering);
}

void chooseAxle(CSteeringSystemDlg* dialog, int id, int axle)
{
    // Choosing an entry from code changes the index but does not send activated, which Qt keeps
    // for a choice by the user. The signal is sent by hand so that the dialog switches axles as it
    // would after a real choice.
    auto* list = dialog->control<QComboBox>(id);
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(axle);
    Q_EMIT list->activated(axle);
}

TEST_F(WheelDialogsTest, SteeringOfTheFullModelChecksEveryAxleAtOk)
{
    vehicle->steering.currentAxle = 0;
    whenDialog<CSteeringSystemDlg>([](CSteeringSystemDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Steering System : Blue car"));
        EXPECT_EQ(dialog->control<QComboBox>(CSteeringSystemDlg::IDC_AXLE)->count(), 2);
        // The ids of the eight rows follow one another, so row i is the first id plus i; 7 is the
        // last row.
        EXPECT_EQ(dialog->control<QLabel>(CSteeringSystemDlg::IDC_RATIO_LABEL + 7)->text().remove('&'),
                  QStringLiteral("Steering friction lag (sec) :"));
        // -70 on axle 2, then back on axle 1: OK shows axle 2 with the focus on its ratio.
        chooseAxle(dialog, CSteeringSystemDlg::IDC_AXLE, 1);
        // Switching away from axle 2 with this ratio in the box raises no message; the value waits
        // with its axle until OK.
        typeInto(dialog, CSteeringSystemDlg::IDC_RATIO, QStringLiteral("-70"));
        chooseAxle(dialog, CSteeringSystemDlg::IDC_AXLE, 0);
        click(dialog, kIdOk);
        // OK was pressed while axle 1 was on show and in order. The refusal comes from axle 2,
        // which is brought back with the text as it was typed.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->shownAxle(), 1);
        EXPECT_EQ(dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_RATIO)->text(), QStringLiteral("-70"));
        EXPECT_EQ(dialog->focusWidget(), dialog->control(CSteeringSystemDlg::IDC_RATIO));
        // A negative ratio is allowed as such: -70 is out of range, -20 is not.
        typeInto(dialog, CSteeringSystemDlg::IDC_RATIO, QStringLiteral("-20"));
        // Unchecking "Steerable Axle" disables the eight rows.
        auto* steerable = dialog->control<QCheckBox>(CSteeringSystemDlg::IDC_STEERABLE);
        // Clicked near the left edge, on the box itself: the widget may be wider than its caption,
        // and a click at its centre could miss the part that reacts.
        QTest::mouseClick(steerable, Qt::LeftButton, {}, QPoint(6, steerable->height() / 2));
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(dialog->control(CSteeringSystemDlg::IDC_RATIO + i)->isEnabled()) << i;
        // Checked again before OK, so the axle is steerable when it is stored and the rows can be
        // edited.
        QTest::mouseClick(steerable, Qt::LeftButton, {}, QPoint(6, steerable->height() / 2));
        EXPECT_TRUE(dialog->control(CSteeringSystemDlg::IDC_RATIO + 3)->isEnabled());
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    // Unlike wheel(), steeringSystem() answers true when its dialog was confirmed.
    EXPECT_TRUE(layer->steeringSystem(nullptr, vehicle->steering));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Steering gear ratio", 0), 0u) << messages.lastText();
    EXPECT_FLOAT_EQ(vehicle->steering.axles[1].ratio, -20);
    // The axle on show at OK is stored as the current one. It is axle 2 here because the refusal
    // brought it back.
    EXPECT_EQ(vehicle->steering.currentAxle, 1);
    EXPECT_TRUE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 1);
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyVehicleSteeringSystem"));
    EXPECT_EQ(other_->needsRecalc, 0);
}

TEST_F(WheelDialogsTest, SteeringCancelAfterAxleChangesKeepsTheRecord)
{
    vehicle->steering.axles[1].columnFriction = 9999;  // out of range: shown clamped, kept at Cancel
    const std::vector<unsigned char> before = steeringRecordBytes(vehicle->steering);
    whenDialog<CSteeringSystemDlg>([](CSteeringSystemDlg* dialog) {
        typeInto(dialog, CSteeringSystemDlg::IDC_RATIO, QStringLiteral("30"));
        chooseAxle(dialog, CSteeringSystemDlg::IDC_AXLE, 1);
        // The display is clamped to the limit of 166.67 although the record holds 9999. Showing
        // the axle must not write the clamped value back, as the comparison after Cancel confirms.
        EXPECT_EQ(dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_COLUMN_FRICTION)->text(),
                  QStringLiteral("166.67"));
        chooseAxle(dialog, CSteeringSystemDlg::IDC_AXLE, 0);
        // The typed text comes back after the visit to the other axle, so entries are held for
        // each axle while the dialog is open.
        EXPECT_EQ(dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_RATIO)->text(), QStringLiteral("30"));
        click(dialog, kIdCancel);
    });
    EXPECT_FALSE(layer->steeringSystem(nullptr, vehicle->steering));
    EXPECT_EQ(steeringRecordBytes(vehicle->steering), before);
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 0);
}

TEST_F(WheelDialogsTest, TheTwoDimensionalSteeringChangesTheRatioAndTheFlagAlone)
{
    // With the shell's model at 0 the layer opens the other steering dialog; a waiter for
    // CSteeringSystemDlg would not find it.
    shell.threeD = 0;
    vehicle->steering.axles[0].ratio = -20;  // set with the full model
    vehicle->steering.axles[0].columnFriction = 9999;
    // A copy of the whole record to compare with, including the friction of 9999, which this
    // dialog has no box for and must neither clamp nor refuse.
    VeSteeringSystem expected = vehicle->steering;
    whenDialog<C2DSteeringSystemDlg>([](C2DSteeringSystemDlg* dialog) {
        EXPECT_EQ(dialog->control<QLineEdit>(C2DSteeringSystemDlg::IDC_RATIO)->text(), QStringLiteral("-20.00"));
        // The ratio is the one edit box, so there is no other value the user could change here.
        EXPECT_EQ(dialog->findChildren<QLineEdit*>().size(), 1);
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(layer->steeringSystem(nullptr, vehicle->steering)) << messages.lastText();
    EXPECT_EQ(steeringRecordBytes(vehicle->steering), steeringRecordBytes(expected));
    // A changed ratio and flag: nothing else.
    whenDialog<C2DSteeringSystemDlg>([](C2DSteeringSystemDlg* dialog) {
        typeInto(dialog, C2DSteeringSystemDlg::IDC_RATIO, QStringLiteral("18.5"));
        // Clicked twice, so the flag ends where it began and the ratio is the one expected
        // difference, while the clicks still pass through the dialog's handling of the box.
        dialog->control<QCheckBox>(C2DSteeringSystemDlg::IDC_STEERABLE)->click();
        dialog->control<QCheckBox>(C2DSteeringSystemDlg::IDC_STEERABLE)->click();
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(layer->steeringSystem(nullptr, vehicle->steering)) << messages.lastText();
    expected.axles[0].ratio = 18.5f;
    EXPECT_EQ(steeringRecordBytes(vehicle->steering), steeringRecordBytes(expected));
}

TEST_F(WheelDialogsTest, SteeringOfAVehicleWithoutAxlesOrWithABadAxle)
{
    vehicle->info.NumAxles = 0;
    const std::vector<unsigned char> before = steeringRecordBytes(vehicle->steering);
    // Without axles there is nothing to show, so the call ends after two messages and no waiter is
    // needed. The record and the event stay as they were.
    EXPECT_FALSE(layer->steeringSystem(nullptr, vehicle->steering));
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErBadAxles"), languageText("ErAxleLTEZ")}));
    EXPECT_EQ(steeringRecordBytes(vehicle->steering), before);
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 0);

    // An axle index from a damaged file: the first axle shown, and said so.
    messages.clear();
    vehicle->info.NumAxles = 2;
    vehicle->steering.currentAxle = 5;
    // The index 5 lies outside the list, so the dialog falls back to the first axle.
    whenDialog<CSteeringSystemDlg>([](CSteeringSystemDlg* dialog) {
        EXPECT_EQ(dialog->shownAxle(), 0);
        EXPECT_EQ(dialog->control<QComboBox>(CSteeringSystemDlg::IDC_AXLE)->currentIndex(), 0);
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(layer->steeringSystem(nullptr, vehicle->steering));
    // The warning is the one message, and OK then stores the axle that was shown, which puts the
    // bad index right.
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("WrSteerAxleShown")}));
    EXPECT_EQ(vehicle->steering.currentAxle, 0);

    // The third axle stored on a two-axle vehicle: the list and the fields show axle 1, and OK
    // writes axle 1, not the axle the vehicle lacks.
    messages.clear();
    // Index 2 fits the record, which has room for three axles, but not this vehicle with two. The
    // check must therefore go by NumAxles and not by the size of the array.
    vehicle->steering.currentAxle = 2;
    // The two ratios differ, so the text in the box tells which axle's data the dialog has loaded.
    vehicle->steering.axles[0].ratio = 16;
    vehicle->steering.axles[2].ratio = -30;
    whenDialog<CSteeringSystemDlg>([](CSteeringSystemDlg* dialog) {
        EXPECT_EQ(dialog->control<QComboBox>(CSteeringSystemDlg::IDC_AXLE)->currentIndex(), 0);
        EXPECT_EQ(dialog->control<QLineEdit>(CSteeringSystemDlg::IDC_RATIO)->text(), QStringLiteral("16.00"));
        typeInto(dialog, CSteeringSystemDlg::IDC_RATIO, QStringLiteral("18"));
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(layer->steeringSystem(nullptr, vehicle->steering));
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("WrSteerAxleShown")}));
    EXPECT_EQ(vehicle->steering.currentAxle, 0);
    // The edit went to the axle that was shown. The third axle keeps its -30, so an axle added to
    // the vehicle later would find its data untouched.
    EXPECT_FLOAT_EQ(vehicle->steering.axles[0].ratio, 18);
    EXPECT_FLOAT_EQ(vehicle->steering.axles[2].ratio, -30);
}

}  // namespace
