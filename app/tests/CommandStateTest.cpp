// Which commands are enabled and checked: the rule table for every group of commands, the facts
// gathered from a case with events, and the keys bound to the commands.
#include "app/CommandIds.h"
#include "app/CommandState.h"
#include "app/CommandTable.h"
#include "app/ShellDialogLayers.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/CommandFacts.h"
#include "app/tests/RecordingDialogLayer.h"
#include "app/tests/AppTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The least that the Event mode tests share: a case with a current event whose method has no
// header word set. Each test adds the facts it needs.
CommandContext eventMode()
{
    CommandContext c;
    c.mode = Mode::Event;
    c.hasEvents = true;
    c.hasCurrentEvent = true;
    return c;
}

// Offsets are in bytes and the words are four bytes wide, so 52 sets element 13. Words are only
// added here; a test that needs a clean header clears headerWords first.
void setWords(CommandContext& c, std::initializer_list<int> offsets)
{
    for (int offset : offsets)
        c.headerWords[size_t(offset / 4)] = 1;
}

bool enabled(int command, const CommandContext& c)
{
    return commandState(command, c).enabled;
}

// Starts from a context in which all twelve set-up commands are enabled, then changes one fact at
// a time in a copy, so that a command that goes grey can be put down to that fact.
TEST(CommandRules, SetUpCommandsFollowTheMethodAndTheTreeChoice)
{
    const int setup[] = {cmd::SetupPositionVelocity, cmd::SetupDriverControls, cmd::SetupDamageProfiles,
                         cmd::SetupCollisionPulse,   cmd::SetupVehicleMesh,    cmd::SetupPayload,
                         cmd::SetupWheels,           cmd::SetupAccelerometers, cmd::SetupContacts,
                         cmd::SetupAirbags,          cmd::SetupBelts,          cmd::SetupSignals};
    // A method that accepts everything, a vehicle chosen in the tree.
    CommandContext all = eventMode();
    // Ten of the twelve commands get one word each, such as 52 for damage profiles and 116 for
    // driver controls. Position/velocity and signals have no word of their own in this test.
    setWords(all, {52, 64, 116, 152, 192, 228, 232, 236, 240, 260});
    all.treeVehicle = {true, 0, 2, 1, true};
    all.eventSelectedVehicleHasAxle = true;
    all.eventHasHumanKit = true;
    all.eventHasOccupiedVehicle = true;
    all.signalCount = 2;
    for (int command : setup)
        EXPECT_TRUE(enabled(command, all)) << command;

    // Outside Event mode, and in Event mode with no events, every set-up command is disabled.
    for (Mode mode : {Mode::Human, Mode::Vehicle, Mode::Environment, Mode::Playback}) {
        // The copy keeps the words and the vehicle, so the mode alone is what disables the
        // commands.
        CommandContext other = all;
        other.mode = mode;
        for (int command : setup)
            EXPECT_FALSE(enabled(command, other)) << command;
    }
    // The header words stay set here; without an event they must count for nothing.
    CommandContext empty = all;
    empty.hasEvents = false;
    empty.hasCurrentEvent = false;
    for (int command : setup)
        EXPECT_FALSE(enabled(command, empty)) << command;

    // A human chosen in the tree: only the commands for humans stay.
    CommandContext human = all;
    human.treeSelectionHuman = true;
    // The expected set is complete: a command missing from it must be disabled, although the
    // chosen vehicle's facts are still in the context.
    const std::set<int> forHumans {cmd::SetupPositionVelocity, cmd::SetupContacts, cmd::SetupAirbags,
                                   cmd::SetupBelts, cmd::SetupSignals};
    for (int command : setup)
        EXPECT_EQ(enabled(command, human), forHumans.count(command) != 0) << command;

    // Each word of the method enables its commands, one by one.
    struct Case {
        int command;
        std::vector<int> words;  // any one of them enables the command
    };
    // Driver controls are left out because a word alone does not enable them; they have their own
    // checks further down.
    const Case words[] = {
        {cmd::SetupDamageProfiles, {52}},
        {cmd::SetupCollisionPulse, {152, 156, 160, 164}},
        {cmd::SetupVehicleMesh, {260}},
        {cmd::SetupPayload, {64, 68, 72, 76, 80, 84}},
        {cmd::SetupWheels, {192, 200, 212, 216, 220}},
        {cmd::SetupAccelerometers, {228}},
        {cmd::SetupContacts, {240}},
        {cmd::SetupAirbags, {236}},
        {cmd::SetupBelts, {232}},
    };
    for (const Case& c : words) {
        // The objects, axles and counts of the full context stay, so the words are the only thing
        // missing.
        CommandContext none = all;
        none.headerWords = {};
        EXPECT_FALSE(enabled(c.command, none)) << c.command;
        for (int word : c.words) {
            // Each word is tried in a fresh copy, so a word that does nothing cannot hide behind
            // one that was set before it.
            CommandContext one = none;
            setWords(one, {word});
            EXPECT_TRUE(enabled(c.command, one)) << c.command << " word " << word;
        }
    }
    // The word after the four pulse kinds accepts no pulse of its own.
    CommandContext afterPulseKinds = all;
    // The pulse words run from 152 to 164 in steps of four, so 168 is the first one past them and
    // would be caught if the rule read one word too many.
    afterPulseKinds.headerWords = {};
    setWords(afterPulseKinds, {168});
    EXPECT_FALSE(enabled(cmd::SetupCollisionPulse, afterPulseKinds));

    // Vehicle types and objects that take no such set-up.
    CommandContext type7 = all;
    // Type 7 loses both driver controls and damage profiles, while type 8 below loses damage
    // profiles alone.
    type7.treeVehicle.type = 7;
    EXPECT_FALSE(enabled(cmd::SetupDriverControls, type7));
    EXPECT_FALSE(enabled(cmd::SetupDamageProfiles, type7));
    CommandContext type8 = all;
    type8.treeVehicle.type = 8;
    EXPECT_TRUE(enabled(cmd::SetupDriverControls, type8));
    EXPECT_FALSE(enabled(cmd::SetupDamageProfiles, type8));
    CommandContext noTreeVehicle = all;
    // Clears the chosen vehicle entirely. Payload stays enabled, so it does not depend on the
    // choice in the tree.
    noTreeVehicle.treeVehicle = {};
    EXPECT_FALSE(enabled(cmd::SetupDriverControls, noTreeVehicle));
    EXPECT_FALSE(enabled(cmd::SetupDamageProfiles, noTreeVehicle));
    EXPECT_TRUE(enabled(cmd::SetupPayload, noTreeVehicle));
    // Driver controls without the applicability tests: wheel data with an axle, or the path
    // follower with the count that follows the axles.
    CommandContext driver = eventMode();
    // A vehicle is present but has no axle, and no method word is set yet. The word and then the
    // axle are added, and the command needs both.
    driver.treeVehicle = {true, 0, 0, 0, false};
    EXPECT_FALSE(enabled(cmd::SetupDriverControls, driver));
    setWords(driver, {116});
    EXPECT_FALSE(enabled(cmd::SetupDriverControls, driver)) << "wheel data needs an axle";
    driver.treeVehicle.axles = 1;
    EXPECT_TRUE(enabled(cmd::SetupDriverControls, driver));
    CommandContext path = eventMode();
    // The two axles do not help with word 132: the command stays disabled until countAfterAxles is
    // above zero.
    path.treeVehicle = {true, 0, 2, 0, false};
    setWords(path, {132});
    EXPECT_FALSE(enabled(cmd::SetupDriverControls, path));
    path.treeVehicle.countAfterAxles = 1;
    EXPECT_TRUE(enabled(cmd::SetupDriverControls, path));

    CommandContext wheels = all;
    // The tree's vehicle still has its two axles here, so the wheels command must go by the
    // vehicle selected in the event.
    wheels.eventSelectedVehicleHasAxle = false;
    EXPECT_FALSE(enabled(cmd::SetupWheels, wheels));
    CommandContext bags = all;
    bags.eventHasOccupiedVehicle = false;
    EXPECT_FALSE(enabled(cmd::SetupAirbags, bags));
    EXPECT_FALSE(enabled(cmd::SetupBelts, bags));
    // Goes back to the full context, so that the missing human kit is tested apart from the
    // missing occupied vehicle.
    bags = all;
    bags.eventHasHumanKit = false;
    EXPECT_FALSE(enabled(cmd::SetupBelts, bags));
    CommandContext signals = all;
    signals.signalCount = 0;
    EXPECT_FALSE(enabled(cmd::SetupSignals, signals));
}

// The same context is tried twice, running and then paused; what changes between the two is the
// pair of calculation flags.
TEST(CommandRules, ARunningCalculationDisablesInformationAndNewUntilPaused)
{
    CommandContext c = eventMode();
    c.hasVehicles = true;
    c.objectComboCount = 2;
    c.calculationRunning = true;
    EXPECT_FALSE(enabled(cmd::ObjectInfo, c));
    EXPECT_FALSE(enabled(cmd::AddNewObject, c));
    // A pause is given by two flags together: the calculation no longer runs and is marked as
    // halted.
    c.calculationRunning = false;  // paused
    c.calcHalted = true;
    EXPECT_TRUE(enabled(cmd::ObjectInfo, c));
    EXPECT_TRUE(enabled(cmd::AddNewObject, c));
}

// In Playback mode a button needs both its stored state and a window that plays; in Event mode the
// stored state is enough.
TEST(CommandRules, PlaybackButtonsInPlaybackModeNeedAWindowThatPlays)
{
    CommandContext c;
    c.mode = Mode::Playback;
    // One stored state for each button from PlayReset to PlayEnd. The single 0 is the state of
    // PlayPause, which therefore stays disabled when a window is there.
    c.playbackButtons = {1, 1, 1, 0, 1, 1};
    // The loop relies on the playback command numbers being consecutive.
    for (int command = cmd::PlayReset; command <= cmd::PlayEnd; ++command)
        EXPECT_FALSE(enabled(command, c)) << command << ": nothing plays";
    c.timedResultWindowCount = 1;
    EXPECT_TRUE(enabled(cmd::PlayPlay, c));
    EXPECT_FALSE(enabled(cmd::PlayPause, c)) << "the stored state still holds";
    c.mode = Mode::Event;
    c.timedResultWindowCount = 0;
    EXPECT_TRUE(enabled(cmd::PlayPlay, c)) << "Event mode plays its event";
}

// Follows the question of a missing dialog from the rule, through the list of commands that open
// one, to the registry that answers it.
TEST(CommandRules, ACommandWhoseDialogIsStillToComeIsDisabled)
{
    CommandContext c = eventMode();
    // Stands in for the registry and denies one dialog. Other tests leave this function alone, and
    // then the dialog counts as there.
    c.dialogExists = [](int command) { return command != cmd::SimulationControls; };
    EXPECT_FALSE(enabled(cmd::SimulationControls, c));
    EXPECT_TRUE(enabled(cmd::DistanceTool, c));
    c.dialogExists = [](int) { return true; };
    EXPECT_TRUE(enabled(cmd::SimulationControls, c));
    // The commands that only open a dialog of another subsystem know it.
    for (int command : {cmd::SimulationControls, cmd::CalculationOptions, cmd::GetSurfaceInfo, cmd::PlaybackOptions,
                        cmd::SetCameraMenu, cmd::SetCamera, cmd::EditorLaunch, cmd::EditorViewer, cmd::Overlays,
                        cmd::SetupWheels, cmd::FileExport, cmd::ReportMessages})
        EXPECT_TRUE(commandOpensDialog(command)) << command;
    for (int command : {cmd::DistanceTool, cmd::Grid, cmd::RenderOptions, cmd::PlayPlay, cmd::FileNew,
                        cmd::ReportNoAction, cmd::AddNewObject})
        EXPECT_FALSE(commandOpensDialog(command)) << command;
    // A registry with a layer that has them says so.
    DialogRegistry registry;
    // An empty registry has no dialog to offer, yet a command that opens none, such as the
    // distance tool, must not be held back by that.
    EXPECT_FALSE(commandDialogExists(cmd::SimulationControls, registry));
    EXPECT_TRUE(commandDialogExists(cmd::DistanceTool, registry)) << "it opens no dialog";
    registry.add(std::make_unique<apptest::RecordingDialogLayer>());
    EXPECT_TRUE(commandDialogExists(cmd::SimulationControls, registry));
}

namespace {

// A layer with no dialog of its own.
class LayerWithoutDialogs : public DialogLayer {};

// A layer that brings the calculation options dialog.
class CalculationOptionsLayer : public DialogLayer, public CalculationOptionsDialog {
public:
    // The returned value plays no part: the tests ask whether the dialog exists and do not open
    // it.
    bool calculationOptions(QWidget*, CalcOptionsDialog, CalcNode&) override { return false; }
};

}  // namespace

// Builds registries from layers with and without dialogs and checks that the answer depends on
// what the layers bring, not on which was added last.
TEST(CommandRules, ALayerBringsItsOwnDialogsAndHidesNoneOfTheLayersBeneath)
{
    // A layer that brings nothing hides nothing beneath it, through any number of layers.
    DialogRegistry overNothing;
    overNothing.add(std::make_unique<LayerWithoutDialogs>());
    EXPECT_FALSE(commandDialogExists(cmd::SimulationControls, overNothing));
    DialogRegistry overAll;
    // The layer with the dialogs goes in first and two empty ones on top, so a lookup that stopped
    // at the newest layer would fail here.
    overAll.add(std::make_unique<apptest::RecordingDialogLayer>());
    overAll.add(std::make_unique<LayerWithoutDialogs>());
    overAll.add(std::make_unique<LayerWithoutDialogs>());
    EXPECT_TRUE(commandDialogExists(cmd::SimulationControls, overAll));

    // A layer with a dialog of its own brings it, above a layer or below one.
    DialogRegistry own;
    own.add(std::make_unique<LayerWithoutDialogs>());
    own.add(std::make_unique<CalculationOptionsLayer>());
    EXPECT_TRUE(commandDialogExists(cmd::CalculationOptions, own));
    // A layer that brings one dialog must not make the others look available.
    EXPECT_FALSE(commandDialogExists(cmd::SimulationControls, own));
    own.add(std::make_unique<LayerWithoutDialogs>());
    EXPECT_TRUE(commandDialogExists(cmd::CalculationOptions, own));
    EXPECT_FALSE(commandDialogExists(cmd::EditorLaunch, own));
    // A layer that could not be made adds nothing and takes nothing away.
    EXPECT_EQ(own.add(nullptr), nullptr);
    // Three layers were added before the null one, which is not counted.
    EXPECT_EQ(own.size(), 3u);
    EXPECT_TRUE(commandDialogExists(cmd::CalculationOptions, own));
}

// Each case lists every command of the group that must be enabled, and the loop at the end checks
// that all the others are disabled. Undo is in none of the sets, so it must be disabled
// throughout.
TEST(CommandRules, EditAndFileCommands)
{
    struct Case {
        const char* what;
        CommandContext context;
        std::set<int> enabledSet;
    };
    const std::vector<int> commands {cmd::EditUndo, cmd::EditCut,  cmd::EditCopy,     cmd::EditPaste,
                                     cmd::EditDelete, cmd::EditDeleteMenu, cmd::FilePrint, cmd::FilePrintAll,
                                     cmd::FileVideo, cmd::FileExport};
    // A context is copied when its case is added, so changing c afterwards makes the next case
    // without touching the one already stored.
    std::vector<Case> cases;
    {
        CommandContext c;
        c.mode = Mode::Human;
        c.hasHumans = true;
        c.objectComboCount = 1;
        cases.push_back({"human mode", c, {cmd::EditCopy, cmd::EditDelete, cmd::EditDeleteMenu}});
        // A human that an event uses can still be copied but no longer deleted.
        c.currentHumanInEvent = true;
        cases.push_back({"human used by an event", c, {cmd::EditCopy}});
    }
    {
        CommandContext c;
        c.mode = Mode::Vehicle;
        cases.push_back({"vehicle mode, no vehicles", c, {}});
    }
    {
        CommandContext c;
        c.mode = Mode::Environment;
        // Of these cases, this is the one in which cut and paste are enabled.
        c.editorOpen = true;
        c.editorSelection = true;
        c.editorClipboardHasObject = true;
        cases.push_back({"editor with a selection and a clipboard object", c,
                         {cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditDelete, cmd::EditDeleteMenu}});
    }
    {
        CommandContext c = eventMode();
        c.objectComboCount = 1;
        c.playDirection = 1;
        cases.push_back({"event playing", c, {}});
        // The play direction is still 1, so the halted calculation alone brings copy and delete
        // back.
        c.calcHalted = true;
        cases.push_back({"event playing, calculation halted", c, {cmd::EditCopy, cmd::EditDelete, cmd::EditDeleteMenu}});
    }
    {
        CommandContext c;
        c.mode = Mode::Playback;
        c.objectComboCount = 3;
        c.openResultWindowCount = 1;
        c.openTrajectoryWindowCount = 1;
        cases.push_back({"playback with result windows", c, {cmd::FilePrint, cmd::FilePrintAll, cmd::FileVideo}});
        // Two facts change at once, with separate effects: the Video Creator takes the video
        // command away, and the active variable output adds copy.
        c.videoCreatorVisible = true;
        c.variableOutputActiveWithVariables = true;
        cases.push_back({"Video Creator shown, variable output active", c,
                         {cmd::FilePrint, cmd::FilePrintAll, cmd::EditCopy}});
    }
    {
        CommandContext c;
        // Export needs results as well as a simulation; the count alone enables nothing.
        c.simulationCount = 1;
        cases.push_back({"a simulation without results", c, {}});
        c.anyEventHasResults = true;
        cases.push_back({"a simulation with results", c, {cmd::FileExport}});
    }
    for (const Case& c : cases)
        for (int command : commands)
            EXPECT_EQ(enabled(command, c.context), c.enabledSet.count(command) != 0) << c.what << ": " << command;
}

TEST(CommandRules, OptionsAndEditorCommands)
{
    // With nothing set in the context, the first list shows the commands that need a mode, an
    // event or an editor, and the second those that are available without them.
    CommandContext c;
    for (int command : {cmd::DistanceTool, cmd::ShowPath, cmd::SimulationControls, cmd::CalculationOptions,
                        cmd::TorvexOptions, cmd::GetSurfaceInfo, cmd::EditorLaunch, cmd::EditorClose,
                        cmd::ManipulatorJack, cmd::ShapeBox})
        EXPECT_FALSE(enabled(command, c)) << command;
    for (int command : {cmd::CreateDatabase, cmd::Grid, cmd::RenderOptions, cmd::PlaybackOptions, cmd::Preferences,
                        cmd::Units, cmd::EditorViewer})
        EXPECT_TRUE(enabled(command, c)) << command;

    CommandContext event = eventMode();
    EXPECT_TRUE(enabled(cmd::DistanceTool, event));
    EXPECT_TRUE(enabled(cmd::SimulationControls, event));
    for (int command : {cmd::ShowPath, cmd::CalculationOptions, cmd::TorvexOptions, cmd::GetSurfaceInfo})
        EXPECT_FALSE(enabled(command, event)) << command;
    // The four words are set together and the four commands checked as a group, so this does not
    // show which word belongs to which command.
    setWords(event, {276, 248, 256, 4});
    for (int command : {cmd::ShowPath, cmd::CalculationOptions, cmd::TorvexOptions, cmd::GetSurfaceInfo})
        EXPECT_TRUE(enabled(command, event)) << command;

    CommandContext env;
    env.mode = Mode::Environment;
    env.hasEnvironment = true;
    EXPECT_TRUE(enabled(cmd::EditorLaunch, env));
    EXPECT_TRUE(enabled(cmd::Overlays, env));
    EXPECT_TRUE(enabled(cmd::SetCamera, env));
    // Opening the editor swaps launch for close, and also takes away the viewer, the camera and
    // adding a new object.
    env.editorOpen = true;
    EXPECT_FALSE(enabled(cmd::EditorLaunch, env));
    EXPECT_TRUE(enabled(cmd::EditorClose, env));
    EXPECT_FALSE(enabled(cmd::EditorViewer, env));
    EXPECT_FALSE(enabled(cmd::SetCamera, env));
    EXPECT_FALSE(enabled(cmd::AddNewObject, env));
    EXPECT_TRUE(enabled(cmd::ManipulatorTabBox, env));
    EXPECT_TRUE(enabled(cmd::ShapeSignal, env));
    // The open editor is enough for the manipulators and shapes, but the attributes also need a
    // selection.
    EXPECT_FALSE(enabled(cmd::EditorObjectAttributes, env));
    env.editorSelection = true;
    EXPECT_TRUE(enabled(cmd::EditorObjectAttributes, env));
    EXPECT_TRUE(enabled(cmd::EditorMaterialColor, env));
    EXPECT_FALSE(enabled(cmd::Overlays, env)) << "not with an editor selection";
    // The selection is still there, so the attributes stay enabled while both material commands
    // go.
    env.editorSelectionIsGroupOrLight = true;
    EXPECT_FALSE(enabled(cmd::EditorMaterialColor, env));
    EXPECT_FALSE(enabled(cmd::EditorMaterialTexture, env));
    EXPECT_TRUE(enabled(cmd::EditorObjectAttributes, env));
    env.editorToolbarShown = true;
    EXPECT_TRUE(commandState(cmd::EditorToolbar, env).checked);
    CommandContext human;
    human.mode = Mode::Human;
    EXPECT_FALSE(enabled(cmd::EditorToolbar, human));
    EXPECT_FALSE(enabled(cmd::Overlays, human));
    EXPECT_FALSE(enabled(cmd::SetCameraMenu, human));

    CommandContext playback;
    playback.mode = Mode::Playback;
    playback.hasCurrentCameraKit = true;
    // The comma expression stores the window kind first and then passes the same context on. Kinds
    // 15, 18 and 19 allow the camera; kind 16 below does not, although the camera kit is still
    // there.
    for (int kind : {15, 18, 19})
        EXPECT_TRUE(enabled(cmd::SetCamera, (playback.currentWindowKind = kind, playback))) << kind;
    playback.currentWindowKind = 16;
    EXPECT_FALSE(enabled(cmd::SetCamera, playback));
}

// Checks the marks first and then the report commands, which are enabled by flags picked by
// number.
TEST(CommandRules, CheckMarks)
{
    CommandContext c;
    c.showAxes = true;
    c.showTargets = true;
    // The flag is set, yet the table below expects no mark: in this context the flag alone is not
    // enough.
    c.autoposition = true;
    c.reportFontSize = 12;
    std::map<int, bool> expected {
        {cmd::ShowKeyResults, false}, {cmd::ShowAxes, true},     {cmd::ShowContacts, false},
        {cmd::ShowTargets, true},     {cmd::Autoposition, false}, {cmd::FontSize8, false},
        {cmd::FontSize12, true},      {cmd::FontSize16, false},
    };
    for (const auto& [command, checked] : expected) {
        const CommandState state = commandState(command, c);
        // A command without a mark must still be checkable, so that its menu entry can show the
        // mark later.
        EXPECT_TRUE(state.checkable) << command;
        EXPECT_EQ(state.checked, checked) << command;
    }
    // Counts over all five sizes, because the table above covers just 8, 12 and 16 and would miss
    // a second mark on 10 or 14.
    int marked = 0;
    for (int command : {cmd::FontSize8, cmd::FontSize10, cmd::FontSize12, cmd::FontSize14, cmd::FontSize16})
        marked += commandState(command, c).checked ? 1 : 0;
    EXPECT_EQ(marked, 1) << "exactly one font size";
    // The report commands follow the report flags.
    c.reportFlags[18] = 1;
    EXPECT_TRUE(enabled(cmd::ReportVariableOutput, c));
    EXPECT_FALSE(enabled(cmd::ReportVehicleData, c));
    EXPECT_FALSE(enabled(cmd::EditUndo, c));
    // Trajectory Simulation, which has no action, is greyed out whatever its flag.
    c.reportFlags[17] = 1;
    EXPECT_FALSE(enabled(cmd::ReportNoAction, c));
    // Damage Profiles needs an event whose method simulates damage as well as its flag.
    c.reportFlags[2] = 1;
    // Flag 2 is set but no current event simulates damage yet, so the command must wait for the
    // line below.
    EXPECT_FALSE(enabled(cmd::ReportDamageProfiles, c));
    c.currentEventSimulatesDamage = true;
    EXPECT_TRUE(enabled(cmd::ReportDamageProfiles, c));
}

// Two commands with the same key would compete for it, so each key found in a menu text may have
// one owner.
TEST(CommandKeys, NoKeyIsBoundTwice)
{
    std::map<std::string, int> owner;
    for (const CommandSpec& spec : commandTable()) {
        const std::string key = menuTextKey(spec.text);
        if (key.empty())
            continue;
        // emplace leaves the first owner in place when the key is already there, so the message
        // can name both commands.
        const auto [it, fresh] = owner.emplace(key, spec.id);
        EXPECT_TRUE(fresh) << key << " is bound to " << it->second << " and " << spec.id;
    }
    // at throws when the key is missing, so the test also fails if the binding is gone altogether.
    EXPECT_EQ(owner.at("Ctrl+P"), cmd::FilePrint);
    EXPECT_EQ(owner.at("Ctrl+Shift+P"), cmd::SetupPositionVelocity);
}

// Registers the sections before the test makes its document as a local variable, so the case file
// has its managers, and the document is gone before the sections are unregistered.
class CaseFacts : public ::testing::Test {
protected:
    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    apptest::TestEvents events;
    MessageRecorder messages;
};

TEST_F(CaseFacts, EventsObjectsAndTheTreeChoiceFromTheCase)
{
    CVELDRADoc document(nullptr, nullptr, CVELDRADoc::Options {false});
    CaseFile& file = document.caseFile();
    apptest::addSampleObjects(file);
    auto* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* humans = file.sectionAs<HumanManager>(CaseSection::Humans);
    const int32_t vehicleId = vehicles->idAt(0);
    const int32_t humanId = humans->idAt(0);

    // The case has a vehicle but no event yet, so the objects must be found without one.
    CommandContext none;
    gatherCaseFacts(none, &document, {});
    EXPECT_TRUE(none.hasVehicles);
    EXPECT_FALSE(none.hasEvents);

    // The second pair sets word 240, the one that enables contacts; the first makes the event
    // count as a simulation.
    CalcNode* event = apptest::addEvent(file, "Crash", {{CALC_HEADER::isSimulation, 1}, {240, 1}});
    ASSERT_NE(event, nullptr);
    // The vehicle is entered twice: its id in the event's list of vehicles, and a data node under
    // the same id.
    event->info.numVehicles = 1;
    event->info.vehicleIds[0] = vehicleId;
    event->vehicleData.addNode(event->vehicleData.createNode(), vehicleId);
    event->humanData.addNode(event->humanData.createNode(), humanId);

    CommandContext c;
    c.mode = Mode::Event;
    // The tree choice is given as the object's id, whether it is a human, and whether the tree
    // window is open.
    gatherCaseFacts(c, &document, {vehicleId, false, true});
    EXPECT_TRUE(c.hasEvents);
    EXPECT_TRUE(c.hasCurrentEvent);
    EXPECT_TRUE(c.header(240));
    EXPECT_EQ(c.simulationCount, 1);
    EXPECT_FALSE(c.anyEventHasResults);
    EXPECT_TRUE(c.currentVehicleInEvent);
    EXPECT_FALSE(c.currentHumanInEvent);
    EXPECT_TRUE(c.treeVehicle.present);
    EXPECT_EQ(c.treeVehicle.axles, 2);
    EXPECT_TRUE(c.eventSelectedVehicleHasAxle);
    EXPECT_TRUE(c.eventHasOccupiedVehicle) << "the driver sits in seat 0";
    EXPECT_FALSE(c.eventHasHumanKit);
    // Joins the two halves: the facts gathered from a real case, and not set by hand, satisfy the
    // rule for contacts.
    EXPECT_TRUE(enabled(cmd::SetupContacts, c));

    CommandContext tree;
    // The same event with the human chosen: the choice is noted as a human, and no vehicle facts
    // are filled in for it.
    gatherCaseFacts(tree, &document, {humanId, true, true});
    EXPECT_TRUE(tree.treeSelectionHuman);
    EXPECT_FALSE(tree.treeVehicle.present);
    // Without the tree window the choice does not count.
    CommandContext closed;
    // Same vehicle id as in the first choice, so the closed window alone makes the difference.
    gatherCaseFacts(closed, &document, {vehicleId, false, false});
    EXPECT_FALSE(closed.treeVehicle.present);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
