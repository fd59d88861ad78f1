// The main frame's wiring on the offscreen platform: commands reach the client by id, states
// come back from it, the toolbar controls and status panes are found by their ids, the File
// menu takes the language texts, and the placement goes to the profile and back.
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/CommandState.h"
#include "app/CommandTable.h"
#include "app/FrameClient.h"
#include "app/tests/AppTestSupport.h"
#include "foundation/widgets/ControlIds.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Drives a CMainFrame through a stand-alone client that logs the command ids it receives and works
// out states with commandState, over a context built from its own fields. A test triggers an
// action and reads the log, or changes a field, calls refreshCommandStates and reads the QActions.
// The fixture supplies the language, a message recorder and the path of QEL.ini, which the frames
// use as their profile. A test that sets a client takes it away again with setClient(nullptr)
// before the client is destroyed. The last test calls commandState directly, without a frame.
class RecordingClient : public FrameClient {
public:
    // The id is logged before the throw, so a command that fails still counts as received.
    void onCommand(int command) override
    {
        commands.push_back(command);
        if (command == throwOn)
            throw std::runtime_error("the command failed on purpose");
    }
    // Builds a fresh context on each call, so a changed field shows at the next query. The frame
    // does not hear of the change by itself; the tests call refreshCommandStates for that.
    CommandState commandStateOf(int command) override
    {
        CommandContext context;
        context.mode = mode;
        // A command has a handler when its id is in the handled set. The lambda reads the set at
        // the time of the call, so ids inserted during a test count.
        context.hasHandler = [this](int id) { return handled.count(id) != 0; };
        // Stands for an event in which the belts command makes sense: events exist, one has a
        // human and an occupied vehicle, and header word 232 / 4 = 58 is set.
        if (beltsApply) {
            context.hasEvents = true;
            context.eventHasHumanKit = true;
            context.eventHasOccupiedVehicle = true;
            context.headerWords[232 / 4] = 1;
        }
        return commandState(command, context);
    }
    // The frame's close() gives way to this answer: false keeps the window open.
    bool queryClose() override { return allowClose; }
    // The frame reads this flag and writes it back through setKeyResultsShown when it is minimised
    // or restored.
    int keyResultsShown() const override { return keyResults; }
    void setKeyResultsShown(int shown) override { keyResults = shown; }

    std::vector<int> commands;
    // SetupWheels, EditUndo and SetupBelts are absent at the start. StatesComeFromTheClient relies
    // on that for its disabled states and inserts the last two itself.
    std::set<int> handled {cmd::FileNew, cmd::FileOpen, cmd::ModeHuman, cmd::ModeVehicle, cmd::ModeEnvironment,
                           cmd::ModeEvent, cmd::ModePlayback, cmd::ShowKeyResults};
    Mode mode = Mode::Vehicle;
    bool allowClose = true;
    int keyResults = 0;
    // The id whose command throws after it is logged; the default -1 matches none of the commands
    // triggered here.
    int throwOn = -1;
    bool beltsApply = false;
};

// Members are built in this order before the test body runs and are destroyed after it, so a frame
// that is local to a test has its language and environment for its whole life.
class FrameTest : public ::testing::Test {
protected:
    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    // Catches the message texts, so a test can read the last one with lastText().
    MessageRecorder messages;
};

TEST_F(FrameTest, EveryCommandIsOneActionCarryingItsId)
{
    CMainFrame frame(environment.file("QEL.ini"));
    std::set<int> seen;
    for (const CommandSpec& spec : commandTable()) {
        // insert() reports false for an id that is already in the set, which is how a duplicate in
        // the command table shows up.
        EXPECT_TRUE(seen.insert(spec.id).second) << "twice: " << spec.id;
        QAction* action = frame.action(spec.id);
        // A hard stop, because the pointer is used on the next lines.
        ASSERT_NE(action, nullptr) << spec.id;
        EXPECT_EQ(action->data().toInt(), spec.id);
        EXPECT_EQ(controlId(action), spec.id);
    }
    // Every menu entry names a command of the table.
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            // An entry with a popup text is a submenu: the walk goes down into its entries and
            // does not look up its own id. Entries with id 0 and the recent files placeholder are
            // passed over as well.
            if (entry.popupText) {
                walk(entry.popup);
            } else if (entry.id != 0 && entry.id != cmd::FileMruFirst) {
                EXPECT_NE(findCommand(entry.id), nullptr) << entry.id;
            }
        }
    };
    for (const MenuSpec& menu : menuBarLayout())
        walk(menu.entries);
    // The two popups sit where the frame's menu rules look for them.
    QMenu* setup = frame.menu("Set-up");
    ASSERT_NE(setup, nullptr);
    // Positions count from 0 and include separators, since these are actions too. An entry
    // inserted above Restraints moves it away from index 9 and breaks this check, and the one in
    // StatesComeFromTheClient.
    EXPECT_EQ(setup->actions().at(9)->text(), "Restraints...");
    QMenu* editor = frame.menu("3-D Edit");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->actions().at(4)->text(), "Manipulators");
}

// A mnemonic letter leads to one entry of its menu: Alt and the letter never pick the first of
// two entries and leave the other out of reach.
TEST_F(FrameTest, EachMenuUsesEveryMnemonicOnce)
{
    CMainFrame frame(environment.file("QEL.ini"));
    std::set<QChar> titles;
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        // mnemonic() turns the letter after a single & into Alt plus that letter, and gives an
        // empty sequence when the text has none.
        const QKeySequence titleKey = QKeySequence::mnemonic(top->text());
        EXPECT_FALSE(titleKey.isEmpty()) << top->text().toStdString();
        // Made anew for each menu, so the same letter may serve in two different menus.
        std::map<int, QString> keys;
        for (QAction* item : menu->actions()) {
            // The recent file entries, with ids from FileMruFirst up to but not including
            // FileMruFirst + FileMruCount, are left out. An object name that is not a number
            // converts to 0.
            if (item->isSeparator() || item->objectName().toInt() >= cmd::FileMruFirst &&
                                           item->objectName().toInt() < cmd::FileMruFirst + cmd::FileMruCount)
                continue;
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            // An entry without a mnemonic is accepted; the test looks for clashes, not for missing
            // letters.
            if (key.isEmpty())
                continue;
            // emplace() keeps the first entry of a key and returns its position, so the failure
            // text can name both. For example, "&Open" and "&Options" in one menu would both give
            // Alt+O.
            const auto [at, fresh] = keys.emplace(key[0], item->text());
            EXPECT_TRUE(fresh) << top->text().remove('&').toStdString() << ": \"" << item->text().toStdString()
                               << "\" and \"" << at->second.toStdString() << "\"";
        }
    }
}

TEST_F(FrameTest, CommandsReachTheClientAndFailuresAreShown)
{
    CMainFrame frame(environment.file("QEL.ini"));
    RecordingClient client;
    frame.setClient(&client);
    frame.action(cmd::ModeHuman)->trigger();
    frame.action(cmd::FileNew)->trigger();
    // The whole log is compared, so an extra command sent while the frame is built or the client
    // is set would fail here too.
    EXPECT_EQ(client.commands, (std::vector<int> {cmd::ModeHuman, cmd::FileNew}));
    // From here the client throws for FileOpen. The frame has to catch the exception inside the
    // action's slot and pass its text to the message box, where the recorder picks it up.
    client.throwOn = cmd::FileOpen;
    frame.action(cmd::FileOpen)->trigger();
    EXPECT_EQ(messages.lastText(), "the command failed on purpose");
    // The client is declared after the frame and is destroyed first, so the frame must let go of
    // the pointer before the scope ends.
    frame.setClient(nullptr);
}

TEST_F(FrameTest, StatesComeFromTheClient)
{
    CMainFrame frame(environment.file("QEL.ini"));
    RecordingClient client;
    frame.setClient(&client);
    // Changing the mode has no effect on the actions until the next refresh.
    client.mode = Mode::Environment;
    frame.refreshCommandStates();
    EXPECT_TRUE(frame.action(cmd::ModeEnvironment)->isChecked());
    EXPECT_FALSE(frame.action(cmd::ModeVehicle)->isChecked());
    // Unchecked does not mean disabled: the mode that is not current can still be chosen.
    EXPECT_TRUE(frame.action(cmd::ModeVehicle)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::FileNew)->isEnabled());
    // No handler: disabled; Undo never.
    EXPECT_FALSE(frame.action(cmd::SetupWheels)->isEnabled());
    // With a handler present, the disabled state that follows cannot come from a missing one.
    client.handled.insert(cmd::EditUndo);
    frame.refreshCommandStates();
    EXPECT_FALSE(frame.action(cmd::EditUndo)->isEnabled());
    // The Restraints popup follows its two commands.
    EXPECT_FALSE(frame.menu("Set-up")->actions().at(9)->isEnabled());
    // A handler, Event mode and a suitable event are supplied together; after the refresh the
    // popup is enabled because a command inside it is.
    client.handled.insert(cmd::SetupBelts);
    client.mode = Mode::Event;
    client.beltsApply = true;
    frame.refreshCommandStates();
    EXPECT_TRUE(frame.menu("Set-up")->actions().at(9)->isEnabled());
    frame.setClient(nullptr);
}

TEST_F(FrameTest, ToolbarAndStatusBarControlsByTheirIds)
{
    CMainFrame frame(environment.file("QEL.ini"));
    ASSERT_NE(findControl<QComboBox>(&frame, cmd::ObjectCombo), nullptr);
    ASSERT_NE(findControl<QComboBox>(&frame, cmd::CameraCombo), nullptr);
    ASSERT_NE(findControl<QSlider>(&frame, cmd::TimeSlider), nullptr);
    // The resources' widths, taken where the window has room (a narrow one shrinks them first).
    EXPECT_EQ(findControl<QComboBox>(&frame, cmd::ObjectCombo)->sizeHint().width(), 293);
    // With the maximum equal to the preferred width, a control can shrink in a narrow window but
    // does not grow past its resource width.
    EXPECT_EQ(findControl<QComboBox>(&frame, cmd::ObjectCombo)->maximumWidth(), 293);
    EXPECT_EQ(findControl<QSlider>(&frame, cmd::TimeSlider)->sizeHint().width(), 469);
    EXPECT_EQ(findControl<QSlider>(&frame, cmd::TimeSlider)->maximumWidth(), 469);
    struct Field {
        int id;
        int width;
        const char* text;
        const char* tip;
        const char* widest;
    };
    // One row per read-only field: the resource width, the starting text, the tip and a string of
    // eights that stands for the widest value to make room for.
    const Field fields[] = {
        {cmd::FieldMaxSimTime, 74, "0.0000", "Max Sim Time", "8888.8888"},
        {cmd::FieldIntegrationStep, 60, "0.0000", "Integration Time Step", "88.8888"},
        {cmd::FieldOutputInterval, 60, "0.0000", "Output Time Interval", "88.8888"},
        {cmd::FieldCurrentTime, 74, "0.0000", "Current Time", "8888.8888"},
        {cmd::FieldFrameNumber, 50, "0", "Frame No", "888888"},
    };
    for (const Field& field : fields) {
        auto* label = findControl<QLabel>(&frame, field.id);
        ASSERT_NE(label, nullptr) << field.id;
        // The resources' width, or wider where the font needs it for the field's widest value.
        EXPECT_GE(label->width(), field.width);
        // Measured against contentsRect() and not width(), because the label's frame and margins
        // take room from the text.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(QString::fromLatin1(field.widest)), label->contentsRect().width());
        EXPECT_EQ(label->text(), field.text);
        EXPECT_EQ(label->toolTip(), field.tip);
        // Tests the one flag, since alignment() may carry a vertical flag beside it.
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    }
    // Adding an item also selects it: after two additions the index is 1 and the current data is
    // 9, the value given with "Second".
    frame.addObjectComboItem("First", 7);
    frame.addObjectComboItem("Second", 9);
    EXPECT_EQ(frame.toolBar()->objectCombo()->currentIndex(), 1);
    EXPECT_EQ(frame.toolBar()->objectCombo()->currentData().toInt(), 9);

    frame.setStatusText("Loading...");
    EXPECT_EQ(frame.getStatusText(), "Loading...");
    // A default event state leaves the event pane empty, while the units, dimension and backup
    // panes still get their texts.
    frame.refreshStatusPanes(EventStateView());
    EXPECT_EQ(frame.statusPane(StatusPane::Units)->text(), "U.S. Units");
    EXPECT_EQ(frame.statusPane(StatusPane::DimensionBasis)->text(), "Sprung Mass");
    EXPECT_EQ(frame.statusPane(StatusPane::AutoBackup)->text(), "Auto Backup   ON");
    EXPECT_EQ(frame.statusPane(StatusPane::EventState)->text(), "");
    // The File menu's texts are the language texts.
    EXPECT_EQ(frame.action(cmd::FileOpen)->text(), "&Open...");
    // The key is held as the action's shortcut and is no part of the text checked above.
    EXPECT_EQ(frame.action(cmd::FileOpen)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
}

TEST_F(FrameTest, WhileClosingStatusTextsChangeNothing)
{
    RecordingClient client;
    // The frame is on the heap and deleted by hand at the end. Its state is read after close(), so
    // closing must not delete it.
    auto* frame = new CMainFrame(environment.file("QEL.ini"));
    frame->setClient(&client);
    frame->setStatusText("Before");
    client.allowClose = false;
    // close() returns false because queryClose refused.
    EXPECT_FALSE(frame->close());
    // A refused close leaves the frame working.
    frame->setStatusText("Still open");
    EXPECT_EQ(frame->getStatusText(), "Still open");
    client.allowClose = true;
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(frame->closing());
    frame->setStatusText("After");
    // Once the close is accepted, the text reads as empty: neither "After" nor the earlier "Still
    // open" comes back.
    EXPECT_EQ(frame->getStatusText(), "");
    frame->setClient(nullptr);
    delete frame;
    // The accepted close wrote the settings file.
    EXPECT_TRUE(platform::fileExists(Resources::configFilePath()));
}

TEST_F(FrameTest, MinimisingHidesTheKeyResultsWindowsAndRestoringShowsThem)
{
    CMainFrame frame(environment.file("QEL.ini"));
    RecordingClient client;
    frame.setClient(&client);
    client.keyResults = 1;
    // The size change is passed in directly, so the test does not depend on a window system that
    // minimises. Each of the two changes sends ShowKeyResults once, which makes two entries in the
    // log.
    frame.applySizeChange(KeyResultsSizeTracker::SizeType::Minimized);
    frame.applySizeChange(KeyResultsSizeTracker::SizeType::Restored);
    EXPECT_EQ(client.commands, (std::vector<int> {cmd::ShowKeyResults, cmd::ShowKeyResults}));
    // The user's choice survives: the flag is put back after each toggle.
    EXPECT_EQ(client.keyResults, 1);
    frame.setClient(nullptr);
}

TEST_F(FrameTest, RecentFilesGoToTheMenuAndTheProfile)
{
    // Both frames use this one profile, which is how the list gets from the first to the second.
    const std::string profile = environment.file("QEL.ini");
    {
        // The inner scope destroys this frame before the second one is built, so the list must be
        // in the profile by then.
        CMainFrame frame(profile);
        std::vector<std::string> opened;
        frame.openRecentFile = [&](const std::string& path) { opened.push_back(path); };
        frame.addRecentFile("/cases/one.qel");
        frame.addRecentFile("/cases/two.qel");
        // The action is found by its object name, which is its id written as a decimal number.
        QAction* first = frame.findChild<QAction*>(QString::number(cmd::FileMruFirst));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        // The newest file comes first and gets its place as a mnemonic digit, so two.qel moves
        // ahead of one.qel.
        EXPECT_EQ(first->text(), "&1 /cases/two.qel");
        // The callback gets the bare path, without the "&1 " in front of the menu text.
        first->trigger();
        EXPECT_EQ(opened, (std::vector<std::string> {"/cases/two.qel"}));
    }
    CMainFrame again(profile);
    EXPECT_EQ(again.recentFiles().paths(), (std::vector<std::string> {"/cases/two.qel", "/cases/one.qel"}));
}

TEST_F(FrameTest, StartsInTheRememberedMode)
{
    // The index counts from 0 and the mode value from 1, so a remembered 3 gives index 3 and value
    // 4.
    language.configuration.currentMode = 3;
    CMainFrame frame(environment.file("QEL.ini"));
    EXPECT_EQ(frame.modeIndex(), 3);
    EXPECT_EQ(frame.modeValue(), 4);
    // A remembered mode of 9 is out of range, and the frame falls back to index 1.
    language.configuration.currentMode = 9;
    CMainFrame other(environment.file("QEL.ini"));
    EXPECT_EQ(other.modeIndex(), 1);
}

// Calls the state rules without a client. The mode commands are enabled and checkable in Event
// mode, and the check mark sits on the current mode alone.
TEST(CommandState, ModesFilesAndObjects)
{
    CommandContext context;
    context.mode = Mode::Event;
    for (int id : {cmd::ModeHuman, cmd::ModeVehicle, cmd::ModeEnvironment, cmd::ModeEvent, cmd::ModePlayback}) {
        CommandState state = commandState(id, context);
        EXPECT_TRUE(state.enabled);
        EXPECT_TRUE(state.checkable);
        EXPECT_EQ(state.checked, id == cmd::ModeEvent);
    }
    // The context has no hasHandler set here, and FileSave still comes out enabled.
    EXPECT_TRUE(commandState(cmd::FileSave, context).enabled);
    EXPECT_FALSE(commandState(cmd::EditUndo, context).enabled);

    struct Case {
        Mode mode;
        bool editorOpen, humans, running, events;
        bool addNew, addPrevious;
    };
    // The rows show what decides the two add commands. In Environment mode an open editor turns
    // off both. In Event mode a new object needs humans and no running calculation, and a previous
    // one is refused in each row. In Playback a new object follows hasEvents, whether or not there
    // are humans.
    const Case cases[] = {
        {Mode::Human, true, false, true, false, true, true},
        {Mode::Vehicle, false, false, false, false, true, true},
        {Mode::Environment, false, false, false, false, true, true},
        {Mode::Environment, true, false, false, false, false, false},
        {Mode::Event, false, true, false, false, true, false},
        {Mode::Event, false, true, true, false, false, false},
        {Mode::Event, false, false, false, true, false, false},
        {Mode::Playback, false, false, false, true, true, false},
        {Mode::Playback, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        CommandContext k;
        k.mode = c.mode;
        k.editorOpen = c.editorOpen;
        k.hasHumans = c.humans;
        k.calculationRunning = c.running;
        k.hasEvents = c.events;
        EXPECT_EQ(commandState(cmd::AddNewObject, k).enabled, c.addNew) << static_cast<int>(c.mode);
        EXPECT_EQ(commandState(cmd::AddPreviousObject, k).enabled, c.addPrevious) << static_cast<int>(c.mode);
    }
    CommandContext info;
    info.objectComboCount = 2;
    EXPECT_TRUE(commandState(cmd::ObjectInfo, info).enabled);
    info.calculationRunning = true;
    EXPECT_FALSE(commandState(cmd::ObjectInfo, info).enabled);
    // Put back to false so that the empty object list is the sole reason for the disabled state
    // below.
    info.calculationRunning = false;
    info.objectComboCount = 0;
    EXPECT_FALSE(commandState(cmd::ObjectInfo, info).enabled);
    // Later rules come first.
    info.extraRules = [](int id, CommandState& state) {
        // Returning false passes the id on to the built-in rules; returning true settles the state
        // as it stands.
        if (id != cmd::SetupWheels)
            return false;
        state.enabled = false;
        return true;
    };
    // Each id now has a handler, so SetupWheels can be disabled by the extra rule alone, while
    // Preferences passes through it and stays enabled.
    info.hasHandler = [](int) { return true; };
    EXPECT_FALSE(commandState(cmd::SetupWheels, info).enabled);
    EXPECT_TRUE(commandState(cmd::Preferences, info).enabled);
    info.autoposition = true;
    EXPECT_FALSE(commandState(cmd::Autoposition, info).checked);
}

}  // namespace
