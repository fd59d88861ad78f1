// The position and velocity window and the payload dialog in the running program, driven by
// clicks and keys sent through the X server, on a case with two cars, a trailer towed by the
// first and an occupant in its front right seat.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/setup/CPayloadDlg.h"
#include "events/setup/CPositionVelocityDlg.h"
#include "events/setup/PayloadRules.h"
#include "events/setup/PlacingLayer.h"
#include "model/CgBasis.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/records/MessageType.h"
#include "methods/StandInRecordLog.h"

#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;

// Each test starts its own program and builds its own case, so tests share nothing but
// process-wide settings. A test normally calls showObject, types into fields, calls apply or
// runScript, and then reads the event's records directly through vehicle(). Fields hold display
// units and records hold program units, so expected values pass through a resource entry's
// convert.
class PlacingWindow : public ::testing::Test {
protected:
    // The order matters: the dialogs are installed before the program starts, the X connection is
    // checked before any click is sent, and the case is built before the switch to event mode,
    // which then finds a current event.
    void SetUp() override
    {
        installPlacingDialogs();
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        buildCase();
        command(cmd::ModeEvent);
        // The click reaches the program through the X server and its event loop, so the mode
        // changes only some pumps after command returns.
        pumpUntil(pump, [&] { return view()->mode() == Mode::Event; });
    }
    // Runs after a failed SetUp too, which is why running is tested before use.
    void TearDown() override
    {
        // Stopped first, because the steps of a script click on windows that go away with the
        // program.
        script.stop();
        if (running)
            running->document()->setModified(0);
        // The program ends before its dialogs are removed, the reverse of the order in SetUp.
        running.reset();
        removePlacingDialogs();
    }

    // Fills the case directly instead of through dialogs. It leaves event, ids and humanId set for
    // the tests: ids[0] is car A, ids[1] car B and ids[2] the trailer, and the helpers take these
    // indices, not the ids themselves.
    void buildCase()
    {
        CVELDRADoc& document = *running->document();
        CaseFile& file = document.caseFile();
        event = apptest::addEvent(file, "Placing",
                                  {{CALC_HEADER::isThreeDimensional, 1}, {CALC_HEADER::carriesHumans, 1}});
        ASSERT_NE(event, nullptr);
        std::strcpy(event->calcMethodName, "TALVEC");
        event->setCalcMethodDefaults();
        // Both flags were already given to addEvent; they are written again here so that they hold
        // 1 whatever the method's defaults put in the header.
        event->header.setWord(CALC_HEADER::isThreeDimensional, 1);
        event->header.setWord(CALC_HEADER::carriesHumans, 1);
        // Every position but "Point on curve" is the method's; every payload input is taken.
        for (int p = 0; p < 8; ++p)
            event->header.setWord(CALC_HEADER::firstPositionWord + 4 * p, p == 5 ? 0 : 1);
        // Six consecutive words, four apart: offsets 64, 68 and so on up to 84.
        for (int i = 0; i < 6; ++i)
            event->header.setWord(64 + 4 * i, 1);
        const char* names[] = {"Car A", "Car B", "Trailer"};
        for (int i = 0; i < 3; ++i) {
            VehicleNode* vehicle = apptest::addDatabaseVehicle(document, size_t(i), names[i]);
            ASSERT_NE(vehicle, nullptr);
            ids[i] = vehicle->id();
            // The event keeps its own node for each vehicle, filed under the case vehicle's id, so
            // the same id finds the vehicle in the case and in the event.
            event->vehicleData.add(event->vehicleData.createNode(), ids[i]);
            event->vehicleData.findVehicle(ids[i])->takeCaseVehicle("placing test");
            // As the event information dialog leaves a new event vehicle.
            event->vehicleData.findVehicle(ids[i])->recomputeTireTerrain();
            event->info.vehicleIds[i] = ids[i];
            // Only position 0 is put in use. Car B stands at (600, 300), clear of car A and the
            // trailer, which both start at the origin.
            PosVel& start = event->vehicleData.findVehicle(ids[i])->records.positions[0];
            start.isUsed = 1;
            start.xPos = i == 1 ? 600.0f : 0.0f;
            start.yPos = i == 1 ? 300.0f : 0.0f;
        }
        event->info.numVehicles = 3;
        auto* humans = file.sectionAs<HumanManager>(CaseSection::Humans);
        // Owned here until release() hands the node to the manager's list. After that human is
        // null, and the occupant is reached only through humanId.
        auto human = std::make_unique<HumanNode>(true, false);
        std::strcpy(human->info.name, "Passenger");
        human->info.location = 0;
        human->setSourceName("generic.DB");
        humanId = humans->addNode(human.release());
        event->humanData.add(event->humanData.createNode(), humanId);
        event->info.humanIds[0] = humanId;
        event->info.numHumans = 1;
        // Car A tows the trailer; car B goes alone; the passenger rides in car A.
        CALC_HEADER& h = event->header;
        h.numObjectEntries = 3;
        // -1 marks a member slot as empty. All the slots are cleared first, so that entry 0 ends
        // with the trailer as its single member and entries 1 and 2 with none.
        for (int e = 0; e < 3; ++e)
            std::fill(std::begin(h.objectEntries[e].memberIds), std::end(h.objectEntries[e].memberIds), -1);
        h.objectEntries[0].headId = ids[0];
        h.objectEntries[0].memberIds[0] = ids[2];
        h.objectEntries[1].headId = ids[1];
        h.objectEntries[2].headId = humanId;
        // For the occupant's entry this word holds the id of the car ridden in, so the passenger
        // is tied to car A without being one of its towed members.
        h.objectEntries[2].entryWord = ids[0];
        event->InitVehicleNodeCopies();
        // Makes this the event that the set-up commands work on; done last, when the event is
        // complete.
        file.sectionAs<CalcManager>(CaseSection::Events)->setCurrentId(event->id());
    }

    CVELDRAView* view() const { return running->view(); }
    bool command(int id) { return clickCommand(user, running->frame(), id); }
    // Looks the vehicle up through event on each call, so it follows event when a test points that
    // at another node.
    CaVeDataNode* vehicle(int i) const { return event->vehicleData.findVehicle(ids[i]); }
    // Null while no window is open, since a dynamic_cast of a null pointer gives null. The callers
    // of field and number need an open window.
    CPositionVelocityDlg* window() const { return dynamic_cast<CPositionVelocityDlg*>(view()->positionVelocityWindow); }
    QLineEdit* field(int id) const { return window()->control<QLineEdit>(id); }
    // Reads what the user sees, in display units and rounded to the shown decimals; hence the
    // tolerance of 0.011 in the tests. Text that is not a number reads as 0.
    double number(int id) const { return field(id)->text().trimmed().toDouble(); }
    // Shows the object through the Set-up command, as a user does after picking it.
    void showObject(int32_t id, bool human)
    {
        view()->setSelectedObject(id, human);
        // The window refills its fields: empty ones show when the command has reached it.
        if (window())
            field(CPositionVelocityDlg::IDC_X)->clear();
        ASSERT_TRUE(command(cmd::SetupPositionVelocity));
        // Clearing x matters when the same object is shown twice, as in the total-mass test:
        // window, visibility and id would all match at once, and the test would read the values of
        // the previous showing.
        ASSERT_TRUE(pumpUntil(pump, [&] {
            return window() && window()->isVisible() && window()->objectId() == id &&
                   !field(CPositionVelocityDlg::IDC_X)->text().isEmpty();
        }));
        ASSERT_TRUE(window()->objectId() == id);
        showAndWait(window());
    }
    // Presses the Apply button with a real click and returns once its handlers have run, so that a
    // test can check records, focus and messages straight away.
    void apply()
    {
        QPushButton* button = window()->control<QPushButton>(CPositionVelocityDlg::IDC_APPLY);
        // The window's own handler is connected first, so once this one runs Apply is done.
        bool clicked = false;
        const QMetaObject::Connection seen = QObject::connect(button, &QPushButton::clicked, [&] { clicked = true; });
        user.click(button, button->rect().center());
        user.sync();
        pumpUntil(pump, [&] { return clicked; }, 10000);
        // The lambda writes to the local clicked, so it must be disconnected before this function
        // returns; a later click would otherwise write to a variable that is gone.
        QObject::disconnect(seen);
        // A few more passes let through what the handler queued, such as focus changes and
        // repaints.
        for (int i = 0; i < 5; ++i)
            pump();
    }
    // Turns a displayed number into program units by the named resource entry. The last argument
    // of convert gives the direction: 0 from display to program, 1 from program to display.
    float program(const char* entry, double display) const
    {
        return theResources()->findNode(entry)->convert(float(display), 0);
    }
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        // Each step has a name, a condition to wait for and an action to run once it holds. The
        // steps advance while the event loop is pumped, so they can work a dialog that was opened
        // by an earlier step.
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        // A script can also end by itself after giving up on a step. Being done is therefore not
        // enough, and the name of that step goes into the failure text.
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }
    // Sets a baseline: after it, a modified document, a needsRecalc of 1 or a recorded message can
    // only come from what the test does next.
    void clean()
    {
        running->document()->setModified(0);
        event->clearDirty();
        messages.clear();
    }

    // Declared first and so destroyed last; members go in reverse order, and the environment
    // outlives everything that was started in it.
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    Script script;
    // Not owned: the node belongs to the case file. Once a test opens another case, this has to be
    // pointed at a node of that case before the helpers are used again.
    CalcNode* event = nullptr;
    int32_t ids[3] = {};
    int32_t humanId = 0;
};

// Follows one record through refused and accepted Applies. A refused Apply must leave the record
// identical byte for byte, which also covers fields the window does not show.
TEST_F(PlacingWindow, TypedValuesAreCheckedInOrderAndStoredOnApply)
{
    showObject(ids[0], false);
    CPositionVelocityDlg* w = window();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("Car A"))) << w->windowTitle().toStdString();
    EXPECT_EQ(w->position(), 0);
    // Showing is no edit.
    EXPECT_EQ(event->needsRecalc, 0);
    for (int id : {CPositionVelocityDlg::IDC_X, CPositionVelocityDlg::IDC_Z, CPositionVelocityDlg::IDC_ROLL})
        EXPECT_TRUE(field(id)->isEnabled()) << id;
    EXPECT_FALSE(field(CPositionVelocityDlg::IDC_TOTAL)->isEnabled()) << "no velocity assigned yet";
    EXPECT_NE(vehicle(0)->getVehicleKit(0), nullptr);
    saveScreenshot(w, QStringLiteral("placing-window-car"));
    running->settledPicture("placing-view-car");
    clean();

    // Out of range: the range message, the focus on x, nothing stored.
    const PosVel before = vehicle(0)->records.positions[0];
    retype(user, field(CPositionVelocityDlg::IDC_X), QStringLiteral("99999999"));
    apply();
    // Fatal, because lastText below needs at least one message.
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    EXPECT_EQ(QApplication::focusWidget(), field(CPositionVelocityDlg::IDC_X));
    EXPECT_EQ(std::memcmp(&before, &vehicle(0)->records.positions[0], sizeof before), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // In range: stored in program units, the event marked.
    retype(user, field(CPositionVelocityDlg::IDC_X), QStringLiteral("100"));
    apply();
    EXPECT_NEAR(vehicle(0)->records.positions[0].xPos, program("EventXPositionVeh", 100), 0.01);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(running->document()->modified(), 1);

    // The velocity: W above the total is refused with the focus on W.
    QCheckBox* assigned = w->control<QCheckBox>(CPositionVelocityDlg::IDC_ASSIGNED);
    // The click goes near the left edge at half height, where the box itself is; the middle of a
    // wide check box can lie beyond its label.
    user.click(assigned, QPoint(6, assigned->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return field(CPositionVelocityDlg::IDC_TOTAL)->isEnabled(); }));
    // The tick reaches the record at once, without Apply. That is why the copy for the next
    // comparison is taken after it.
    EXPECT_EQ(vehicle(0)->records.positions[0].flag28, 1);
    retype(user, field(CPositionVelocityDlg::IDC_TOTAL), QStringLiteral("10"));
    retype(user, field(CPositionVelocityDlg::IDC_W), QStringLiteral("12"));
    messages.clear();
    const PosVel assignedBefore = vehicle(0)->records.positions[0];
    apply();
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, theResources()->getText("ErWVelTooBig"));
    EXPECT_EQ(QApplication::focusWidget(), field(CPositionVelocityDlg::IDC_W));
    EXPECT_EQ(std::memcmp(&assignedBefore, &vehicle(0)->records.positions[0], sizeof assignedBefore), 0);

    // W 6 of 10: U shows 8, and Apply stores what U shows.
    retype(user, field(CPositionVelocityDlg::IDC_W), QStringLiteral("6"));
    messages.clear();
    apply();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // U is what the total leaves after V and W: the square root of 10² - 0² - 6² is 8. A W of 12
    // leaves no real value, hence the refusal above.
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_U), 8.0, 0.011);
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_V), 0.0, 0.011);
    const PosVel& stored = vehicle(0)->records.positions[0];
    EXPECT_NEAR(stored.totalVel, program("EventTotVelocity", 10), 0.01);
    EXPECT_NEAR(stored.wVel, program("EventwVelocity", 6), 0.01);
    EXPECT_NEAR(stored.uVel, program("EventuVelocity", 8), 0.01);
    saveScreenshot(w, QStringLiteral("placing-window-velocity"));
}

// Covers the two kinds of object that are placed relative to another: a towed unit, whose place
// comes from its lead, and an occupant, whose place is held in the axes of its car.
TEST_F(PlacingWindow, TheTrailerAndTheOccupantShowWhatTheyMayChange)
{
    // The trailer is not the lead unit: its place follows the car; its angles can be set.
    showObject(ids[2], false);
    EXPECT_FALSE(field(CPositionVelocityDlg::IDC_X)->isEnabled());
    EXPECT_FALSE(field(CPositionVelocityDlg::IDC_Z)->isEnabled());
    EXPECT_TRUE(field(CPositionVelocityDlg::IDC_YAW)->isEnabled());
    EXPECT_NE(vehicle(0)->getVehicleKit(0), nullptr) << "the chain's kits are made from the lead";

    // The occupant: seated in the front right seat, in the car's axes, the car see-through.
    showObject(humanId, true);
    CPositionVelocityDlg* w = window();
    EXPECT_TRUE(w->showsHuman());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" )"))) << w->windowTitle().toStdString();
    // A reference into the event's own record, not a copy, so the checks after Apply read the
    // newly stored values through it.
    const PosVel& root = event->humanData.findHuman(humanId)->positions.at(0, 0);
    EXPECT_FLOAT_EQ(root.xPos, -15.0f);
    EXPECT_FLOAT_EQ(root.yPos, 15.0f);
    EXPECT_FLOAT_EQ(root.pitch, 0.6108652f);
    // Another row of the same position, pitched by 85 degrees. The root's 0.6108652 radians are 35
    // degrees, the number the pitch field must show further down.
    EXPECT_NEAR(event->humanData.findHuman(humanId)->positions.at(0, 7).pitch, 85 * 3.14159265 / 180, 1e-5);
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_X), theResources()->findNode("EventXPositionOcc")->convert(-15, 1),
                0.011);
    // Seated where its car is in use: the car's centre of gravity was worked out again with the
    // occupant and the car is drawn faintly see-through.
    ASSERT_NE(vehicle(0)->getVehicleKit(0), nullptr);
    EXPECT_NEAR(vehicle(0)->getVehicleKit(0)->getTransparency(), 0.2f, 1e-6);
    saveScreenshot(w, QStringLiteral("placing-window-occupant"));
    running->settledPicture("placing-view-occupant");

    // Apply on the occupant: its own record is stored and shown again, not its car's.
    clean();
    retype(user, field(CPositionVelocityDlg::IDC_X), QStringLiteral("-2"));
    apply();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_NEAR(root.xPos, program("EventXPositionOcc", -2), 0.01);
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_X), -2.0, 0.011);
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_PITCH), 35.0, 0.011) << "the occupant's pitch, not the car's";
    // An occupant's edit makes the event's results out of date just as a vehicle's does.
    EXPECT_EQ(event->needsRecalc, 1);

    // Another object: the car is no longer see-through.
    showObject(ids[1], false);
    EXPECT_NEAR(vehicle(0)->getVehicleKit(0)->getTransparency(), 0.0f, 1e-6);
}

// A drag goes the opposite way to typing: the dragger changes first, then the record and the
// fields follow, with no Apply.
TEST_F(PlacingWindow, ADragRewritesTheRecordAndTheFields)
{
    showObject(ids[1], false);
    clean();
    VehicleKit* kit = vehicle(1)->getVehicleKit(0);
    ASSERT_NE(kit, nullptr);
    // FALSE asks for the part only if it is already there. With TRUE the kit could create one, and
    // the check for null would prove nothing.
    auto* translator = static_cast<SoTranslate2Dragger*>(kit->hierarchy()->getPart("vhkTranslator", FALSE));
    ASSERT_NE(translator, nullptr) << "the car carries its translator";
    const QString shownBefore = field(CPositionVelocityDlg::IDC_X)->text();
    // The dragger moves 240 inches along x: the field sensor hears it on the next idle pass.
    SbVec3f at = translator->translation.getValue();
    // Setting the field is enough to trigger the sensor attached to it, so no mouse movement is
    // needed. The other two coordinates are passed through unchanged.
    translator->translation.setValue(at[0] + 240.0f, at[1], at[2]);
    // The text before the drag is the reference here, because the record and the field change only
    // when the sensor fires.
    ASSERT_TRUE(pumpUntil(pump, [&] { return field(CPositionVelocityDlg::IDC_X)->text() != shownBefore; }));
    const PosVel& r = vehicle(1)->records.positions[0];
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_X), theResources()->findNode("EventXPositionVeh")->convert(r.xPos, 1),
                0.011);
    EXPECT_EQ(event->needsRecalc, 1);
    // A dragged yaw keeps the stored turns.
    vehicle(1)->records.positions[0].yaw = 6.0f;
    kitHost().notifyPosVelYaw(-0.2f, true);
    // The dragger reports -0.2, and the stored yaw was 6.0. The same heading nearest to 6.0 is
    // -0.2 + 2π = 6.0831853, so the yaw grows slightly instead of jumping back by almost a full
    // turn.
    EXPECT_NEAR(vehicle(1)->records.positions[0].yaw, 6.0831853f, 1e-5);
    EXPECT_NEAR(number(CPositionVelocityDlg::IDC_YAW), theResources()->findNode("EventYawOrientation")->convert(6.0831853f, 1),
                0.011);
    running->settledPicture("placing-view-dragged");
}

// Runs the payload dialog three times on car B: cancelled, accepted with a payload, and accepted
// unchanged. Only the second may change the records or mark the event.
TEST_F(PlacingWindow, PayloadOkStoresCancelDoesNotAndTheMarkersMove)
{
    // Kits at two positions of car B, so that the centre of gravity has somewhere to move.
    showObject(ids[1], false);
    QListWidget* list = window()->control<QListWidget>(CPositionVelocityDlg::IDC_POSITIONS);
    clickRow(user, list, 3);
    // The new row must have taken effect before the record is touched, since choosing it is what
    // brings position 3 into the window and gives it a kit.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window()->position() == 3; }));
    vehicle(1)->records.positions[3].isUsed = 1;
    clean();
    // Copies, not references: the accepted payload moves both positions, and the old x values are
    // needed for comparison.
    const PosVel at0 = vehicle(1)->records.positions[0];
    const PosVel at3 = vehicle(1)->records.positions[3];
    const CaPayloadData before = vehicle(1)->records.payload;

    // Cancel: nothing stored, nothing marked.
    ASSERT_TRUE(runScript({
        {"the payload command", [] { return true; }, [&] { command(cmd::SetupPayload); }},
        {"the dialog", [] { return shownDialog<CPayloadDlg>() != nullptr; },
         [&] {
             auto* d = shownDialog<CPayloadDlg>();
             showAndWait(d);
             retype(user, d->control<QLineEdit>(CPayloadDlg::IDC_WEIGHT), QStringLiteral("300"));
             // Escape comes after a weight was typed, so the test shows that an edit is dropped,
             // not merely that an untouched dialog stores nothing.
             user.typeKey(d, kEscape);
             user.sync();
         }},
        {"closed", [] { return shownDialog<CPayloadDlg>() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(std::memcmp(&before, &vehicle(1)->records.payload, sizeof before), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // OK with a payload of 386.4 lb (one mass unit) 20 inches behind the centre of gravity.
    ASSERT_TRUE(runScript({
        {"the payload command", [] { return true; }, [&] { command(cmd::SetupPayload); }},
        {"the dialog", [] { return shownDialog<CPayloadDlg>() != nullptr; },
         [&] {
             auto* d = shownDialog<CPayloadDlg>();
             showAndWait(d);
             QCheckBox* exists = d->control<QCheckBox>(CPayloadDlg::IDC_EXISTS);
             // The weight field is disabled until this box is ticked, so the typing waits for a
             // step of its own.
             user.click(exists, QPoint(6, exists->height() / 2));
             user.sync();
         }},
        {"enabled", [] { return shownDialog<CPayloadDlg>()->control<QLineEdit>(CPayloadDlg::IDC_WEIGHT)->isEnabled(); },
         [&] {
             auto* d = shownDialog<CPayloadDlg>();
             const ResourceNode* length = theResources()->findNode("EventPayloadCoords");
             const ResourceNode* weight = theResources()->findNode("EventPayloadWgt");
             // Typed in the display unit, whatever that is. In feet, for example, -20 inches
             // becomes -1.67, which reads back as -20.04; the check below allows 0.07 for this.
             retype(user, d->control<QLineEdit>(CPayloadDlg::IDC_X),
                    QString::number(length->convert(-20.0f, 1), 'f', 2));
             retype(user, d->control<QLineEdit>(CPayloadDlg::IDC_WEIGHT),
                    QString::number(weight->convert(386.4f, 1), 'f', 1));
             saveScreenshot(d, QStringLiteral("placing-payload"));
             user.typeKey(d, kReturn);
             user.sync();
         }},
        {"closed", [] { return shownDialog<CPayloadDlg>() == nullptr; }, [] {}},
    }));
    const PayloadEntry& stored = vehicle(1)->records.payload.payloads[0];
    EXPECT_EQ(stored.payloadExists, 1);
    EXPECT_NEAR(stored.cg[0], -20.0f, 0.07f);  // as shown: two decimals of the display unit
    // The dialog takes a weight but the record holds a mass. With a gravity of 386.4 inches per
    // second squared, 386.4 lb gives 1.
    EXPECT_NEAR(stored.mass, 386.4f / event->gravity(), 1e-3f);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSetupPayload"));
    // The centre of gravity moved back at both positions that have a kit.
    EXPECT_LT(vehicle(1)->records.positions[0].xPos, at0.xPos);
    // A payload behind the centre of gravity draws the combined centre back, towards smaller x.
    // Position 3 is checked too, because the shift must reach every position with a kit, not just
    // the one on show.
    EXPECT_LT(vehicle(1)->records.positions[3].xPos, at3.xPos);

    // OK again without a change: nothing marked.
    clean();
    const CaPayloadData kept = vehicle(1)->records.payload;
    ASSERT_TRUE(runScript({
        {"the payload command", [] { return true; }, [&] { command(cmd::SetupPayload); }},
        {"the dialog", [] { return shownDialog<CPayloadDlg>() != nullptr; },
         [&] {
             auto* d = shownDialog<CPayloadDlg>();
             showAndWait(d);
             user.typeKey(d, kReturn);
             user.sync();
         }},
        {"closed", [] { return shownDialog<CPayloadDlg>() == nullptr; }, [] {}},
    }));
    // Pressing OK on untouched fields must not write the rounded texts back over the stored
    // values.
    EXPECT_EQ(std::memcmp(&kept, &vehicle(1)->records.payload, sizeof kept), 0);
    EXPECT_EQ(event->needsRecalc, 0);
}

// Follows the same bytes from the records to the calculation method and then through two saves
// with an opening in between. The steps build on each other, so most of the set-up checks are
// fatal.
TEST_F(PlacingWindow, ARunReceivesTheStoredRecordsAndTheSavedCaseReopensTheSame)
{
    // Car A placed and given a speed in the window, car B a payload through its dialog.
    showObject(ids[0], false);
    retype(user, field(CPositionVelocityDlg::IDC_X), QStringLiteral("-50"));
    retype(user, field(CPositionVelocityDlg::IDC_YAW), QStringLiteral("10"));
    QCheckBox* assigned = window()->control<QCheckBox>(CPositionVelocityDlg::IDC_ASSIGNED);
    user.click(assigned, QPoint(6, assigned->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return field(CPositionVelocityDlg::IDC_TOTAL)->isEnabled(); }));
    retype(user, field(CPositionVelocityDlg::IDC_TOTAL), QStringLiteral("30"));
    apply();
    ASSERT_TRUE(messages.shown().empty()) << messages.lastText();
    // Only selects car B; the payload command works on the selected object and needs no showing in
    // the position window first.
    view()->setSelectedObject(ids[1], false);
    // Inertias the payload already holds (the box shows them rounded in its display unit): only
    // the weight is typed, so they reach the method exactly as stored.
    for (float& inertia : vehicle(1)->records.payload.payloads[0].inertia)
        inertia = 100.0f;
    ASSERT_TRUE(runScript({
        {"the payload command", [] { return true; }, [&] { command(cmd::SetupPayload); }},
        {"the dialog", [] { return shownDialog<CPayloadDlg>() != nullptr; },
         [&] {
             auto* d = shownDialog<CPayloadDlg>();
             showAndWait(d);
             QCheckBox* exists = d->control<QCheckBox>(CPayloadDlg::IDC_EXISTS);
             user.click(exists, QPoint(6, exists->height() / 2));
             user.sync();
         }},
        {"enabled", [] { return shownDialog<CPayloadDlg>()->control<QLineEdit>(CPayloadDlg::IDC_WEIGHT)->isEnabled(); },
         [&] {
             auto* d = shownDialog<CPayloadDlg>();
             retype(user, d->control<QLineEdit>(CPayloadDlg::IDC_WEIGHT), QStringLiteral("250.0"));
             user.typeKey(d, kReturn);
             user.sync();
         }},
        {"closed", [] { return shownDialog<CPayloadDlg>() == nullptr; }, [] {}},
    }));
    ASSERT_EQ(vehicle(1)->records.payload.payloads[0].payloadExists, 1);

    // The run: what the stand-in method received, message by message.
    std::vector<std::vector<unsigned char>> positions, payloads;
    // Copied before the run as raw bytes, one block per vehicle in the order of ids. The blocks
    // serve twice: against the messages the method receives and, for positions, against the
    // reopened case.
    for (int i = 0; i < 3; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(vehicle(i)->records.positions);
        // positions is an array, so sizeof takes in all the positions of the vehicle, the unused
        // ones included.
        positions.emplace_back(p, p + sizeof vehicle(i)->records.positions);
        const auto* q = reinterpret_cast<const unsigned char*>(&vehicle(i)->records.payload);
        payloads.emplace_back(q, q + sizeof vehicle(i)->records.payload);
    }
    const std::string log = environment.file("standin-record.log");
    PhysicsProcess* process = view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    // Has to be set before the run is started, as the method's process gets its environment at
    // launch. The log path passed here is the file read back below.
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + log});
    // Half a second of simulated time keeps the run short; the test looks at what is sent in, not
    // at the motion.
    event->info.simControls.maxTime = 0.5f;
    ASSERT_TRUE(command(cmd::PlayPlay));
    // Both conditions are needed: the event must be calculated and the process disconnected, so
    // that the log is read only when the method has finished with it.
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const auto received = standin::lastPass(standin::readRecordLog(log));
    // Comparing whole lists checks the number of messages, their order and each byte together:
    // exactly three blocks, car A, car B and the trailer.
    EXPECT_EQ(standin::messagesOfType(received, int(MessageType::CALCVEH_POS_VEL)), positions);
    EXPECT_EQ(standin::messagesOfType(received, int(MessageType::CALCVEH_PAYLOAD)), payloads);
    const auto sentPayloads = standin::messagesOfType(received, int(MessageType::CALCVEH_PAYLOAD));
    ASSERT_EQ(sentPayloads.size(), 3u);
    for (int axis = 0; axis < 3; ++axis) {
        float inertia = 0;
        // Index 1 is car B. The offset adds the start of the payload array, the place of inertia
        // in its first entry, and four bytes per axis. memcpy is used because the message is a
        // plain byte buffer, not a float array.
        std::memcpy(&inertia,
                    sentPayloads[1].data() + offsetof(CaPayloadData, payloads) + offsetof(PayloadEntry, inertia) +
                        sizeof(float) * size_t(axis),
                    sizeof inertia);
        EXPECT_EQ(inertia, 100.0f) << "inertia " << axis << " as stored, untouched";
    }

    // Saved, opened again and saved again: the same bytes, the same records.
    const std::string firstPath = environment.file("placing.qel");
    const std::string secondPath = environment.file("placing-again.qel");
    // Takes the place of the file dialog and answers as if the user had accepted it. It refers to
    // local variables of this test, so it may be called only while the test is running.
    view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = firstPath;
        choice.caseTitle = "Placing";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSave));
    // Waits for the cleared modified flag as well as for the file, since a file can exist before
    // the save is complete.
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->document()->modified() == 0 && std::filesystem::exists(firstPath); }));
    view()->openDialog = [&](const std::string&, std::string& path) {
        path = firstPath;
        return true;
    };
    // Read before the command is sent; the change of this number is what tells the newly opened
    // case from the old one, which also holds one event.
    const uint64_t generation = running->document()->caseGeneration();
    ASSERT_TRUE(command(cmd::FileOpen));
    // Fetches the section anew on each call, because opening a case can replace it. The result may
    // be null in between, so the wait tests it before counting.
    auto events = [&] { return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); };
    ASSERT_TRUE(pumpUntil(pump, [&] {
        return running->document()->caseGeneration() != generation && events() && events()->count() == 1;
    }));
    CalcNode* reopened = events()->eventAt(0);
    for (int i = 0; i < 3; ++i) {
        // Found by the old ids: these must survive saving and opening, as the object entries refer
        // to vehicles by id.
        const CaVeDataNode* v = reopened->vehicleData.findVehicle(ids[i]);
        ASSERT_NE(v, nullptr);
        const auto* p = reinterpret_cast<const unsigned char*>(v->records.positions);
        EXPECT_EQ(std::vector<unsigned char>(p, p + sizeof v->records.positions), positions[size_t(i)]) << i;
    }
    view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = secondPath;
        // The same title as in the first save, so that it cannot be the cause of a difference
        // between the two files.
        choice.caseTitle = "Placing";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSaveAs));
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::filesystem::exists(secondPath); }));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
    // Setting this variable keeps copies of both files outside the test's own folder, for
    // comparison by hand when the bytes differ.
    if (getenv("VELDRA_KEEP_CASES")) {
        std::filesystem::copy_file(firstPath, "/tmp/placing-first.qel", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(secondPath, "/tmp/placing-second.qel", std::filesystem::copy_options::overwrite_existing);
    }
    // From here on vehicle() and the other helpers look at the reopened case.
    event = reopened;
}

TEST_F(PlacingWindow, TheTotalMassBasisIsShownAndAnUnchangedApplyKeepsTheRecord)
{
    Configuration& configuration = *theConfiguration();
    configuration.totalMassDimensions = 1;
    // The configuration is shared by the whole process. The destructor sets the option back to 0
    // on every way out, including the return from a failed ASSERT, so later tests do not run on
    // the total-mass basis.
    struct Restore {
        Configuration& c;
        ~Restore() { c.totalMassDimensions = 0; }
    } restore {configuration};
    std::array<float, 3> d {};
    for (int axis = 0; axis < 3; ++axis) {
        int32_t status = 0;
        // Gives, axis by axis in the car's own axes, how far the total-mass centre lies from the
        // sprung-mass one.
        d[size_t(axis)] = convertVehicleCGBasis(vehicle(1)->getVehicleNode(), axis, 1, nullptr, status, event->gravity());
    }
    // With no offset the two bases would show the same numbers, and the test would pass without
    // proving anything.
    ASSERT_GT(std::fabs(d[0]) + std::fabs(d[2]), 0.01f) << "the car's total-mass centre lies off the sprung one";
    const ResourceNode* x = theResources()->findNode("EventXPositionVeh");
    const ResourceNode* y = theResources()->findNode("EventYPositionVeh");
    const ResourceNode* z = theResources()->findNode("EventZPositionVeh");
    // Two headings, because the offset is fixed to the car and must turn with it: at yaw 0 a
    // forward offset appears in x, at a quarter turn in y.
    for (float yaw : {0.0f, 1.5707964f}) {
        PosVel& r = vehicle(1)->records.positions[0];
        r.flag76 = 1;  // held on the sprung-mass basis already
        r.yaw = yaw;
        showObject(ids[1], false);
        const std::array<float, 3> rd = placing::turnedOffset(d, r.roll, r.pitch, r.yaw);
        // The record stays on the sprung-mass basis; only the shown number has the turned offset
        // added.
        EXPECT_NEAR(number(CPositionVelocityDlg::IDC_X), x->convert(r.xPos + rd[0], 1), 0.011) << yaw;
        EXPECT_NEAR(number(CPositionVelocityDlg::IDC_Y), y->convert(r.yPos + rd[1], 1), 0.011) << yaw;
        EXPECT_NEAR(number(CPositionVelocityDlg::IDC_Z), z->convert(r.zPos + rd[2], 1), 0.011) << yaw;
        // Copied after the window is shown, so that the comparison covers Apply alone.
        const PosVel before = r;
        apply();
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
        // Stored back on the sprung-mass basis, unchanged up to the shown precision.
        EXPECT_NEAR(r.xPos, before.xPos, x->convert(0.006f, 0)) << yaw;
        // Two shown decimals can be off by 0.005 of a display unit. 0.006, converted to program
        // units, allows for that but not for an offset that was added and never taken off again.
        EXPECT_NEAR(r.yPos, before.yPos, y->convert(0.006f, 0)) << yaw;
        EXPECT_NEAR(r.zPos, before.zPos, z->convert(0.006f, 0)) << yaw;
        EXPECT_NEAR(r.yaw, before.yaw, 0.0001f) << yaw;
    }
}

}  // namespace
