// The contacts, combined material, belt and airbag dialogs in the running program, driven by
// clicks and keys sent through the X server, on a case with one car and its driver: pairs made
// with clicks, a pair's material edited, belts and airbags set, a bad value refused with its
// message and the focus on it, Cancel storing nothing; then the records run through the stand-in
// method, which receives them as stored, and the case saved, opened and saved again unchanged.
#include "app/CommandIds.h"
#include "app/commands/SetupCommands.h"
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/setup/tests/OccupiedEvent.h"
#include "events/setup/CAirbagRestraintSystemDlg.h"
#include "events/setup/CBeltRestraintSystemDlg.h"
#include "events/setup/CCombinedMaterialPropertiesDlg.h"
#include "events/setup/CContactsDlg.h"
#include "events/setup/ContactLayer.h"
#include "events/setup/ContactPairs.h"
#include "foundation/Resources.h"
#include "methods/StandInRecordLog.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"
#include "model/records/MessageType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWindow>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;

// A null window counts as not up, so a step can pass the result of shownDialog straight in while
// no dialog exists. The window must also be exposed and active: a picture taken earlier could miss
// its content, and keys sent through the X server go to the active window.
bool contactWindowUp(QWidget* window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           window->isActiveWindow();
}

// The picture's name with the scale of the run, so that both runs keep theirs.
QString contactPicture(const char* name)
{
    // With QT_SCALE_FACTOR unset the factor is taken as 1, so "belt-dialog" becomes
    // "belt-dialog-scale1"; with 1.5 it becomes "belt-dialog-scale1.5".
    return QString::fromLatin1(name) + QStringLiteral("-scale") +
           qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
}

// Runs the program on a case built in memory and gives the tests their script steps. A test
// selects the driver, hands runScript a list of steps (open, opened, its own steps, closed) and
// then compares the event's records with what was typed. The event pointer and the two ids are set
// by buildCase, so they hold nothing useful before SetUp has run.
class ContactsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paired with removeContactDialogs at the end of TearDown: the layer is in place before
        // the program starts and goes after it has closed.
        installContactDialogs();
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        buildCase();
        ASSERT_TRUE(clickCommand(user, running->frame(), cmd::ModeEvent));
        // The click travels through the X server, so the mode changes some time after clickCommand
        // returns; the event loop has to be pumped until it has.
        ASSERT_TRUE(pumpUntil(pump, [&] { return view()->mode() == Mode::Event; }));
        // The event's scene, as choosing the event shows it: the car's and the driver's kits.
        if (!car()->getVehicleKit(0))
            view()->setCalcScene();
        ASSERT_TRUE(pumpUntil(pump, [&] { return car()->getVehicleKit(0) != nullptr; }, 30000));
        ASSERT_NE(event->humanData.findHuman(humanId)->getHumanKit(0), nullptr);
        // Building the case and changing the mode may leave marks and messages behind. The tests
        // expect needsRecalc and the modified mark to be 0 until a dialog stores something, so
        // they start from a cleared state.
        clean();
    }
    void TearDown() override
    {
        // A script that ran out of time may still hold steps, and their lambdas refer to locals of
        // a test body that has already returned. It is stopped before anything below pumps events
        // or closes windows.
        script.stop();
        // SetUp may have failed before the program existed, hence the test of running here and
        // below. A calculation still connected, as after a timed-out Play, is stopped before its
        // view is destroyed.
        if (PhysicsProcess* process = running ? view()->physicsProcess() : nullptr; process && process->IsConnected())
            process->Stop();
        if (running)
            running->document()->setModified(0);
        // Closed here and not left to the member's destructor, because the dialogs may be removed
        // only once the program that uses them is gone.
        running.reset();
        removeContactDialogs();
    }

    // Creates one event, one car and one human seated in it. The ids are kept for later lookups,
    // since the event holds its own data nodes for both, separate from the VehicleNode and
    // HumanNode made here.
    void buildCase()
    {
        CVELDRADoc& document = *running->document();
        CaseFile& file = document.caseFile();
        event = apptest::addEvent(file, "Restraints");
        ASSERT_NE(event, nullptr);
        std::strcpy(event->calcMethodName, "TALVEC");
        event->setCalcMethodDefaults();
        // Set after the defaults, so that these six words are 1 whatever the defaults put there.
        // The tests depend on them: each asserts or uses a command for contacts, belts or airbags.
        for (int word : {CALC_HEADER::isThreeDimensional, CALC_HEADER::carriesHumans, CALC_HEADER::acceptsBelts,
                         CALC_HEADER::acceptsAirbags, CALC_HEADER::acceptsContacts, CALC_HEADER::contactsCountWord})
            event->header.setWord(word, 1);
        VehicleNode* vehicle = apptest::addDatabaseVehicle(document, 0, "Car A");
        ASSERT_NE(vehicle, nullptr);
        carId = vehicle->id();
        // Three named contact surfaces, a torso and a lap belt and an airbag at the driver's seat.
        vehicle->contactSurfaces.count = 3;
        const char* surfaces[] = {"Dash", "Windshield", "Door"};
        // The index of a surface is also its row in the target list and the first argument of
        // contacts::itemCode: 0 is Dash, 1 Windshield, 2 Door. The size 32 cuts a longer name to
        // 31 characters and its terminating zero.
        for (int i = 0; i < 3; ++i)
            std::snprintf(vehicle->contactSurfaces.surfaces[i].name, 32, "%s", surfaces[i]);
        // Raises a count of 0 to 1 but keeps a larger one from the database vehicle; belt 0 is
        // then within the count. The airbags below are treated the same way.
        vehicle->belts.count = std::max(vehicle->belts.count, 1);
        vehicle->belts.belts[0].numParts = 2;
        vehicle->belts.belts[0].parts[0].inUse = 1;
        vehicle->belts.belts[0].parts[1].inUse = 1;
        vehicle->airbags.count = std::max(vehicle->airbags.count, 1);
        vehicle->airbags.airbags[0].inUse = 1;
        HumanNode* human = apptest::addDatabaseHuman(document, 0, "Driver");
        ASSERT_NE(human, nullptr);
        ASSERT_TRUE(human->hasRecords());
        // Location 0 is the seat that the belt test expects the dialog to open on, and the index
        // of the belt and airbag records the tests read.
        human->info.location = 0;
        humanId = human->id();

        // Comes after both nodes exist, because it needs both ids; from here the event has data
        // for the car and for the human.
        setuptest::seatHumanInVehicle(*event, carId, humanId, "contacts test");
        file.sectionAs<CalcManager>(CaseSection::Events)->setCurrentId(event->id());
    }

    CVELDRAView* view() const { return running->view(); }
    // Looks the car up in the event on each call, so it follows the event pointer when a test sets
    // that to a reopened case.
    CaVeDataNode* car() const { return event->vehicleData.findVehicle(carId); }
    bool command(int id) { return clickCommand(user, running->frame(), id); }
    // Also called between two scripts of one test. Without it a mark left by the first OK would
    // hide whether the second set one, and an old range message would satisfy rangeMessageShown at
    // once.
    void clean()
    {
        running->document()->setModified(0);
        event->clearDirty();
        messages.clear();
    }
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        // The script bounds each step by boundMs, and this outer limit is the sum of them: 5 steps
        // at 60000 ms give 300000 ms. It catches a script that does not end by itself, while a
        // step that gives up is reported through failed() further down.
        const int total = boundMs * int(steps.size());
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, total))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed() << " ("
                                                 << messages.lastText() << ")";
        return ::testing::AssertionSuccess();
    }
    // The assertion returns from press alone, so a missing button is recorded as a failure and the
    // calling step carries on. The wait for that step's successor then reports where the script
    // stopped.
    void press(QWidget* dialog, int id)
    {
        auto* button = findControl<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        user.click(button, button->rect().center());
        user.sync();
    }
    // Clicks near the left edge, on the indicator: a check box may be wider than its label, and Qt
    // ignores clicks beyond the label. The click toggles, so the box must be clear beforehand for
    // this to turn it on.
    void tick(QCheckBox* box)
    {
        user.click(box, QPoint(6, box->height() / 2));
        user.sync();
    }
    // The command opened and its dialog shown on the screen.
    template <typename Dialog>
    Script::Step opened(int commandId, std::function<void(Dialog*)> then)
    {
        // The action looks the dialog up again when it runs instead of keeping a pointer from the
        // condition. The callable is captured by value because the step outlives this call; what
        // that callable itself refers to must live until runScript returns.
        return {"the dialog", [] { return contactWindowUp(shownDialog<Dialog>()); },
                [then] { then(shownDialog<Dialog>()); }};
    }
    template <typename Dialog>
    Script::Step closed()
    {
        // Has no action of its own; it makes the script wait until the dialog is gone, so that the
        // checks after runScript read the records after OK or Cancel has finished.
        return {"closed", [] { return shownDialog<Dialog>() == nullptr; }, [] {}};
    }
    // Needs no condition. The command is clicked rather than triggered, so the dialog's modal loop
    // starts from the event loop and this step can return; a direct call would not come back until
    // the dialog closed.
    Script::Step open(int commandId)
    {
        return {"the command", [] { return true; }, [this, commandId] { command(commandId); }};
    }
    // Searches the messages recorded since the last clean(), not just the newest one.
    bool rangeMessageShown() const
    {
        for (const auto& m : messages.shown())
            if (m.text.find("out of range") != std::string::npos)
                return true;
        return false;
    }
    // Turns a value as typed in the dialog into the value the record holds, using the conversion
    // of the named resource entry. Expected values are therefore written in the units on the
    // screen, and compared with a small tolerance for float rounding.
    float program(const char* entry, double display) const
    {
        return theResources()->findNode(entry)->convert(float(display), 0);
    }
    // The codes come in the order of the dialog's source list: the code at index 0 belongs to the
    // source in row 0. The tests rely on this when they click a row and then look up its pair by
    // code.
    std::vector<int> humanCodes() const
    {
        const HumanNode* human =
            running->document()->caseFile().sectionAs<HumanManager>(CaseSection::Humans)->findHuman(humanId);
        return contacts::humanItemCodes(contacts::humanEllipsoidCounts(*human));
    }

    // Members are destroyed in reverse order, so the environment and the message recorder outlive
    // the program and the script.
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    Script script;
    // Owned by the case file, not by the fixture. Opening another case makes the pointer stale, so
    // the round-trip test replaces it.
    CalcNode* event = nullptr;
    int32_t carId = 0;
    int32_t humanId = 0;
};

}  // namespace

TEST_F(ContactsWindow, PairsAreMadeWithClicksAndOnlyAChangingOkStoresAndMarksThem)
{
    view()->setSelectedObject(humanId, true);
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::SetupContacts)->isEnabled());
    // The event starts with its human-vehicle pairs switched off.
    for (int32_t i = 0; i < event->interactions.count(); ++i)
        for (ContactEntry& e : event->interactions.at(i).contacts)
            e.inUse = 0;
    // Taken after the pairs are switched off, so it is the state that Cancel has to leave behind.
    const CaContactData before = event->interactions;
    const std::vector<int> sources = humanCodes();
    // Rows 0 and 1 of the source list are clicked further down.
    ASSERT_GE(sources.size(), 2u);

    // Pairs made, then Cancel: the event keeps its table.
    ASSERT_TRUE(runScript({
        open(cmd::SetupContacts),
        opened<CContactsDlg>(cmd::SetupContacts, [&](CContactsDlg* d) {
            // Targets stay disabled until a source is chosen; the next step waits for the click on
            // source row 0 to enable them.
            EXPECT_FALSE(d->targets()->isEnabled());
            EXPECT_EQ(d->targetId(), carId) << "the event's first object";
            clickRow(user, d->sources(), 0);
        }),
        {"the targets", [] { return shownDialog<CContactsDlg>()->targets()->isEnabled(); },
         [&] { clickRow(user, shownDialog<CContactsDlg>()->targets(), 1); }},
        {"a pair", [] { return shownDialog<CContactsDlg>()->targets()->item(1)->isSelected(); },
         [&] {
             // Cancel is pressed after the target is seen selected, so the dialog really held a
             // new pair to throw away.
             CContactsDlg* d = shownDialog<CContactsDlg>();
             saveScreenshot(d, contactPicture("contacts-dialog"));
             press(d, kIdCancel);
         }},
        closed<CContactsDlg>(),
    }));
    EXPECT_TRUE(contacts::sameContactTables(before, event->interactions));
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // Two sources paired with two surfaces, then OK.
    ASSERT_TRUE(runScript({
        open(cmd::SetupContacts),
        opened<CContactsDlg>(cmd::SetupContacts, [&](CContactsDlg* d) { clickRow(user, d->sources(), 0); }),
        {"the targets", [] { return shownDialog<CContactsDlg>()->targets()->isEnabled(); },
         [&] { clickRow(user, shownDialog<CContactsDlg>()->targets(), 0); }},
        {"the first target", [] { return shownDialog<CContactsDlg>()->targets()->item(0)->isSelected(); },
         [&] { clickRow(user, shownDialog<CContactsDlg>()->targets(), 2); }},
        {"the third target", [] { return shownDialog<CContactsDlg>()->targets()->item(2)->isSelected(); },
         [&] { clickRow(user, shownDialog<CContactsDlg>()->sources(), 1); }},
        {"two sources", [] { return shownDialog<CContactsDlg>()->sources()->selectedItems().size() == 2; },
         [&] {
             // With two sources selected the field shows the general text for several sources
             // instead of one name. Source 1 was added after surfaces 0 and 2 had been chosen, and
             // OK has to pair both sources with both surfaces.
             CContactsDlg* d = shownDialog<CContactsDlg>();
             EXPECT_EQ(d->control<QLineEdit>(CContactsDlg::IDC_FOR)->text().toStdString(),
                       languageText("ContactsMultiple"));
             press(d, kIdOk);
         }},
        closed<CContactsDlg>(),
    }));
    {
        // The last argument false asks for a lookup without adding a pair, so the check cannot
        // create what it looks for. Two sources and surfaces 0 and 2 give four active pairs.
        contacts::ContactPairs pairs(event->interactions, humanId, carId);
        for (int s : {0, 1})
            for (int t : {0, 2})
                EXPECT_EQ(pairs.findOrAdd(sources[size_t(s)], contacts::itemCode(t, 0), false),
                          contacts::PairResult::Active)
                    << s << " " << t;
        // Surface 1 was the one clicked in the cancelled run, so finding no pair also shows that
        // nothing of that run came back when the dialog was opened again.
        EXPECT_EQ(pairs.findOrAdd(sources[0], contacts::itemCode(1, 0), false), contacts::PairResult::Absent);
    }
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(running->document()->modified(), 1);

    // Opened and closed with OK without a change: no mark.
    clean();
    ASSERT_TRUE(runScript({
        open(cmd::SetupContacts),
        opened<CContactsDlg>(cmd::SetupContacts, [&](CContactsDlg* d) { press(d, kIdOk); }),
        closed<CContactsDlg>(),
    }));
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);
}

TEST_F(ContactsWindow, APairsMaterialIsEditedAndAValueOutOfRangeKeepsTheFocus)
{
    const std::vector<int> sources = humanCodes();
    ASSERT_FALSE(sources.empty());
    {
        // The pair is put straight into the event's table (true adds it), so the dialog opens with
        // a pair whose material can be edited.
        contacts::ContactPairs pairs(event->interactions, humanId, carId);
        ASSERT_EQ(pairs.findOrAdd(sources[0], contacts::itemCode(0, 0), true), contacts::PairResult::Active);
    }
    // Copied as a number, since the record behind the pointer is overwritten when the dialogs
    // store.
    const float friction = contacts::ContactPairs(event->interactions, humanId, carId)
                               .pairMaterial(sources[0], 0)
                               ->value[5];
    view()->setSelectedObject(humanId, true);
    // Kept across steps to compare with the focus widget; it is valid while the material dialog
    // stays open, which the refused OK must ensure.
    QLineEdit* frictionEdit = nullptr;
    ASSERT_TRUE(runScript({
        open(cmd::SetupContacts),
        opened<CContactsDlg>(cmd::SetupContacts, [&](CContactsDlg* d) { clickRow(user, d->sources(), 0); }),
        {"the pair shown", [] { return shownDialog<CContactsDlg>()->targets()->item(0)->isSelected(); },
         [&] {
             // Edit becomes available once a segment is chosen, so the row is clicked here and the
             // next step waits for the button.
             CContactsDlg* d = shownDialog<CContactsDlg>();
             EXPECT_TRUE(d->segments()->isEnabled());
             clickRow(user, d->segments(), 0);
         }},
        {"Edit", [] { return shownDialog<CContactsDlg>()->control<QPushButton>(CContactsDlg::IDC_EDIT)->isEnabled(); },
         [&] { press(shownDialog<CContactsDlg>(), CContactsDlg::IDC_EDIT); }},
        {"the material dialog", [] { return contactWindowUp(shownDialog<CCombinedMaterialPropertiesDlg>()); },
         [&] {
             auto* m = shownDialog<CCombinedMaterialPropertiesDlg>();
             saveScreenshot(m, contactPicture("combined-material-dialog"));
             // Field 5 of the dialog edits value[5] of the material, the number compared before
             // and after.
             frictionEdit = m->control<QLineEdit>(CCombinedMaterialPropertiesDlg::kFields[5].edit);
             retype(user, frictionEdit, QStringLiteral("9"));
             press(m, kIdOk);
         }},
        {"the range message", [&] { return rangeMessageShown(); },
         [&] {
             auto* m = shownDialog<CCombinedMaterialPropertiesDlg>();
             // A refused value must leave the dialog open with the focus on the field at fault, so
             // the user can type over it; the next line but one does just that.
             ASSERT_NE(m, nullptr) << "the dialog stays open";
             EXPECT_EQ(QApplication::focusWidget(), frictionEdit);
             retype(user, frictionEdit, QStringLiteral("0.7"));
             press(m, kIdOk);
         }},
        {"back in the contacts", [] { return shownDialog<CCombinedMaterialPropertiesDlg>() == nullptr; },
         [&] {
             // Both dialogs are closed with OK before the record is read, so the checks hold for
             // the pair of them and do not tell which OK wrote the value.
             CContactsDlg* d = shownDialog<CContactsDlg>();
             saveScreenshot(d, contactPicture("contacts-dialog-material"));
             press(d, kIdOk);
         }},
        closed<CContactsDlg>(),
    }));
    const MaterialProperties* stored =
        contacts::ContactPairs(event->interactions, humanId, carId).pairMaterial(sources[0], 0);
    ASSERT_NE(stored, nullptr);
    // Guards the check below: had the default friction already been 0.7, that check would pass
    // with nothing stored.
    EXPECT_NE(stored->value[5], friction);
    EXPECT_NEAR(stored->value[5], program("ComMaterialFriction", 0.7), 1e-6);
    EXPECT_EQ(event->needsRecalc, 1);
}

TEST_F(ContactsWindow, BeltsAreSetWithKeysAndClicksAndCancelStoresNothing)
{
    view()->setSelectedObject(humanId, true);
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::SetupBelts)->isEnabled());
    // A copy of the whole record, compared byte by byte after Cancel and used later for the slack
    // that must not change.
    const CaBeltRestraints before = car()->records.belts;
    QLineEdit* slack = nullptr;
    ASSERT_TRUE(runScript({
        open(cmd::SetupBelts),
        opened<CBeltRestraintSystemDlg>(cmd::SetupBelts, [&](CBeltRestraintSystemDlg* d) {
            EXPECT_EQ(d->currentSeat(), 0);
            QCheckBox* inUse = d->control<QCheckBox>(CBeltRestraintSystemDlg::IDC_IN_USE);
            EXPECT_TRUE(inUse->isEnabled());
            tick(inUse);
        }),
        {"the belt's fields",
         [] { return shownDialog<CBeltRestraintSystemDlg>()->control<QLineEdit>(CBeltRestraintSystemDlg::IDC_LEFT_SLACK)->isEnabled(); },
         [&] {
             auto* d = shownDialog<CBeltRestraintSystemDlg>();
             slack = d->control<QLineEdit>(CBeltRestraintSystemDlg::IDC_LEFT_SLACK);
             // A slack of -1 is below the allowed range, so OK has to refuse it and return the
             // focus to this field.
             retype(user, slack, QStringLiteral("-1"));
             press(d, kIdOk);
         }},
        {"the range message", [&] { return rangeMessageShown(); },
         [&] {
             auto* d = shownDialog<CBeltRestraintSystemDlg>();
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(QApplication::focusWidget(), slack);
             saveScreenshot(d, contactPicture("belt-dialog"));
             press(d, kIdCancel);
         }},
        closed<CBeltRestraintSystemDlg>(),
    }));
    // The box had been ticked and a slack typed, so a dialog that wrote to the record while
    // editing would show up here.
    EXPECT_EQ(std::memcmp(&before, &car()->records.belts, sizeof before), 0) << "Cancel stores nothing";
    EXPECT_EQ(event->needsRecalc, 0);

    // Drops the range message of the first script; the check further down expects no message from
    // the second.
    clean();
    ASSERT_TRUE(runScript({
        open(cmd::SetupBelts),
        opened<CBeltRestraintSystemDlg>(cmd::SetupBelts, [&](CBeltRestraintSystemDlg* d) {
            // Cancel left the belt unused, so the box opens clear again and this click turns it
            // on.
            tick(d->control<QCheckBox>(CBeltRestraintSystemDlg::IDC_IN_USE));
        }),
        {"the belt's fields",
         [] { return shownDialog<CBeltRestraintSystemDlg>()->control<QLineEdit>(CBeltRestraintSystemDlg::IDC_LEFT_I)->isEnabled(); },
         [&] {
             auto* d = shownDialog<CBeltRestraintSystemDlg>();
             retype(user, d->control<QLineEdit>(CBeltRestraintSystemDlg::IDC_LEFT_I), QStringLiteral("12.5"));
             retype(user, d->control<QLineEdit>(CBeltRestraintSystemDlg::IDC_RIGHT_SLACK), QStringLiteral("1.25"));
             press(d, kIdOk);
         }},
        closed<CBeltRestraintSystemDlg>(),
    }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // The first index is the seat, the second the segment: 0 is the torso belt, 1 the lap belt.
    const BeltSegment& torso = car()->records.belts.belts[0][0];
    EXPECT_EQ(torso.inUse, 1);
    EXPECT_NEAR(torso.leftPoint[0], program("BeltAttachCoordLeft", 12.5), 1e-4);
    EXPECT_NEAR(torso.slack[0], program("BeltSlack", 1.25), 1e-5) << "the right slack at offset 32";
    // Compared exactly, since a field the user did not touch must not pass through its displayed
    // text and come back rounded.
    EXPECT_EQ(torso.slack[1], before.belts[0][0].slack[1]) << "the left slack untouched";
    EXPECT_EQ(event->needsRecalc, 1);

    // Opened and closed with OK: the stored values stay exactly as they are.
    clean();
    // Records what the previous OK stored. The next OK must not rewrite a number from its rounded
    // text, so the comparison is by bytes and no recalculation is asked for.
    const CaBeltRestraints stored = car()->records.belts;
    ASSERT_TRUE(runScript({
        open(cmd::SetupBelts),
        opened<CBeltRestraintSystemDlg>(cmd::SetupBelts, [&](CBeltRestraintSystemDlg* d) { press(d, kIdOk); }),
        closed<CBeltRestraintSystemDlg>(),
    }));
    EXPECT_EQ(std::memcmp(&stored, &car()->records.belts, sizeof stored), 0);
    EXPECT_EQ(event->needsRecalc, 0);
}

TEST_F(ContactsWindow, AnAirbagIsSetWithKeysAndClicks)
{
    view()->setSelectedObject(humanId, true);
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::SetupAirbags)->isEnabled());
    const CaAirbagRestraints before = car()->records.airbags;
    QLineEdit* beginFill = nullptr;
    ASSERT_TRUE(runScript({
        open(cmd::SetupAirbags),
        opened<CAirbagRestraintSystemDlg>(cmd::SetupAirbags, [&](CAirbagRestraintSystemDlg* d) {
            // At least two entries are needed, because rows 0 and 1 are clicked in the next step.
            EXPECT_GT(d->contactList()->count(), 1);
            tick(d->control<QCheckBox>(CAirbagRestraintSystemDlg::IDC_IN_USE));
        }),
        {"the contacts", [] { return shownDialog<CAirbagRestraintSystemDlg>()->contactList()->isEnabled(); },
         [&] {
             auto* d = shownDialog<CAirbagRestraintSystemDlg>();
             clickRow(user, d->contactList(), 0);
             clickRow(user, d->contactList(), 1);
             beginFill = d->control<QLineEdit>(CAirbagRestraintSystemDlg::IDC_BEGIN);
             // A fill that begins at -0.5 is out of range; the message, the focus and the second
             // try with 0.02 follow as in the material dialog.
             retype(user, beginFill, QStringLiteral("-0.5"));
             press(d, kIdOk);
         }},
        {"the range message", [&] { return rangeMessageShown(); },
         [&] {
             auto* d = shownDialog<CAirbagRestraintSystemDlg>();
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(QApplication::focusWidget(), beginFill);
             saveScreenshot(d, contactPicture("airbag-dialog"));
             retype(user, beginFill, QStringLiteral("0.02"));
             press(d, kIdOk);
         }},
        closed<CAirbagRestraintSystemDlg>(),
    }));
    const Airbag& bag = car()->records.airbags.bags[0];
    EXPECT_EQ(bag.inUse, 1);
    EXPECT_NEAR(bag.beginFill, program("AirbagBeginFill", 0.02), 1e-6);
    EXPECT_EQ(bag.fillDuration, before.bags[0].fillDuration) << "an unchanged time keeps its stored value";
    // Counts the contacts switched on, without checking which they are: the two clicked rows must
    // give exactly two.
    int flags = 0;
    for (uint8_t f : bag.contacts)
        flags += f ? 1 : 0;
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(event->needsRecalc, 1);
}

TEST_F(ContactsWindow, TheRecordsReachTheMethodAsStoredAndTheCaseRoundTrips)
{
    const std::vector<int> sources = humanCodes();
    ASSERT_GE(sources.size(), 2u);
    {
        contacts::ContactPairs pairs(event->interactions, humanId, carId);
        // The records are written directly in this test, without the dialogs; its subject is the
        // way to the method and to the file.
        ASSERT_EQ(pairs.findOrAdd(sources[1], contacts::itemCode(2, 0), true), contacts::PairResult::Active);
        pairs.pairMaterial(sources[1], contacts::itemCode(2, 0))->value[5] = 0.35f;
    }
    BeltSegment& lap = car()->records.belts.belts[0][1];
    lap.inUse = 1;
    // These values differ from one another, and the two slacks too, so exchanged fields would
    // change the compared bytes.
    lap.attachedTo = 2;
    lap.slack[0] = 0.75f;
    lap.slack[1] = 1.5f;
    Airbag& bag = car()->records.airbags.bags[0];
    bag.inUse = 1;
    bag.autoStart = 1;
    bag.contacts[4] = 1;

    const auto bytesOf = [](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        return std::vector<unsigned char>(b, b + n);
    };
    // Taken after the last edit and before the run: the same bytes serve as the expected messages
    // and, later, as the expected contents of the reopened case.
    const std::vector<unsigned char> belts = bytesOf(&car()->records.belts, sizeof(CaBeltRestraints));
    const std::vector<unsigned char> bags = bytesOf(&car()->records.airbags, sizeof(CaAirbagRestraints));
    // The interaction records joined in index order. The method is expected to get them as one
    // message, so two records would make a single block of twice sizeof(ContactInteraction).
    std::vector<unsigned char> table;
    for (int32_t i = 0; i < event->interactions.count(); ++i) {
        const std::vector<unsigned char> r = bytesOf(&event->interactions.at(i), sizeof(ContactInteraction));
        table.insert(table.end(), r.begin(), r.end());
    }

    const std::string log = environment.file("standin-record.log");
    PhysicsProcess* process = view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    // Set before Play, because a process gets its environment when it starts; the second variable
    // names the log read after the run.
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + log});
    event->info.simControls.maxTime = 0.5f;
    ASSERT_TRUE(command(cmd::PlayPlay));
    // Waits for the end of the calculation and for the method to disconnect, so the log is read
    // when nothing more is being added to it.
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const auto received = standin::lastPass(standin::readRecordLog(log));
    // The expected value is a list with one element, so a second belt message in the pass would
    // fail the test as surely as different bytes. The airbags and contacts are checked alike.
    EXPECT_EQ(standin::messagesOfType(received, int(MessageType::CALCVEH_BELTS)),
              std::vector<std::vector<unsigned char>> {belts});
    EXPECT_EQ(standin::messagesOfType(received, int(MessageType::CALCVEH_BAGS)),
              std::vector<std::vector<unsigned char>> {bags});
    EXPECT_EQ(standin::messagesOfType(received, int(MessageType::CALC_CONTACTS)),
              std::vector<std::vector<unsigned char>> {table});

    // Saved, opened again and saved again: the same bytes and the same records.
    const std::string firstPath = environment.file("contacts.qel");
    const std::string secondPath = environment.file("contacts-again.qel");
    // Answers in place of the save dialog: the path and title are filled in and true stands for
    // OK.
    view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = firstPath;
        choice.caseTitle = "Contacts";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSave));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->document()->modified() == 0 && std::filesystem::exists(firstPath); }));
    view()->openDialog = [&](const std::string&, std::string& path) {
        path = firstPath;
        return true;
    };
    // Read before the open command. The old case also has one event, so the count alone could not
    // tell whether the new case has arrived.
    const uint64_t generation = running->document()->caseGeneration();
    ASSERT_TRUE(command(cmd::FileOpen));
    // Fetches the section anew on each call, since opening a file replaces the case's contents.
    auto events = [&] { return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); };
    ASSERT_TRUE(pumpUntil(pump, [&] {
        return running->document()->caseGeneration() != generation && events() && events()->count() == 1;
    }));
    CalcNode* reopened = events()->eventAt(0);
    // The former node belonged to the case that has been replaced; car() and clean() go through
    // this pointer.
    event = reopened;
    std::vector<unsigned char> tableAgain;
    for (int32_t i = 0; i < reopened->interactions.count(); ++i) {
        const std::vector<unsigned char> r = bytesOf(&reopened->interactions.at(i), sizeof(ContactInteraction));
        tableAgain.insert(tableAgain.end(), r.begin(), r.end());
    }
    // Compared inside EXPECT_TRUE, so a failure prints the sentence and not two long lists of
    // bytes.
    EXPECT_TRUE(tableAgain == table) << "the interaction table read back as saved";
    const CaVeDataNode* again = reopened->vehicleData.findVehicle(carId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(bytesOf(&again->records.belts, sizeof(CaBeltRestraints)), belts);
    EXPECT_EQ(bytesOf(&again->records.airbags, sizeof(CaAirbagRestraints)), bags);
    // Save As goes to a second path, which leaves the first file as it was for the comparison at
    // the end.
    view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = secondPath;
        choice.caseTitle = "Contacts";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSaveAs));
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::filesystem::exists(secondPath); }));
    // Covers the whole file, not just the three records: anything lost or changed by opening would
    // make the two files differ.
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
}
