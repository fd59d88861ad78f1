/*
 * Works out, for one command id and a snapshot of the program's situation, whether the command is
 * enabled and whether it shows a check mark. commandState() is a chain in which the first check
 * that recognises the id settles the answer: extra rules, missing handlers or dialogs, modes,
 * set-up, reports, font sizes, playback buttons, editor tools, and a closing switch for the rest.
 * The order therefore matters, because an id taken early never reaches a later rule. The helpers
 * keep no state; they read the context and either fill in the result or report that the id is not
 * theirs.
 */
#include "app/CommandState.h"

#include "app/CommandIds.h"

namespace {

// Leaves state.enabled alone, so a caller can set the enabling and the mark independently.
bool checkMark(CommandState& state, bool checked)
{
    state.checkable = true;
    state.checked = checked;
    return true;
}

// Asks the header for each offset in turn and stops at the first that is set; an empty list gives
// false.
bool anyHeader(const CommandContext& c, std::initializer_list<int> offsets)
{
    for (int offset : offsets)
        if (c.header(offset))
            return true;
    return false;
}

// Playing forward or backward while the calculation has not been halted.
bool playingUnhalted(const CommandContext& c)
{
    // Any other direction counts as not playing. With direction 1 and a halted calculation the
    // result is false, so copying and deleting in Event mode are not held back.
    return (c.playDirection == 1 || c.playDirection == 2) && !c.calcHalted;
}

// Names the tools that share a single rule in commandState(). An id added here is answered before
// the closing switch, so a case for it there would never run. The material and attribute commands
// are left out because they also depend on the selection.
bool editorCommand(int command)
{
    switch (command) {
    case cmd::ManipulatorDirect:
    case cmd::ManipulatorJack:
    case cmd::ManipulatorTrackball:
    case cmd::ManipulatorCenterball:
    case cmd::ManipulatorHandleBox:
    case cmd::ManipulatorTransformBox:
    case cmd::ManipulatorTabBox:
    case cmd::ShapeSurface:
    case cmd::ShapeText:
    case cmd::ShapeSignal:
    case cmd::ShapeEdit:
    case cmd::ShapeCone:
    case cmd::ShapeBox:
    case cmd::ShapeSphere:
    case cmd::ShapeLight:
    case cmd::ShapeCylinder:
        return true;
    default:
        return false;
    }
}

// The Set-up commands; all of them need Event mode.
bool setupState(int command, const CommandContext& c, bool& enabled)
{
    // A human selected in the tree rules out the commands built on this, however many vehicles the
    // event holds.
    const bool vehicleChoice = !c.treeSelectionHuman && c.hasEvents;
    const TreeVehicle& v = c.treeVehicle;
    switch (command) {
    case cmd::SetupPositionVelocity:
        enabled = c.hasEvents;
        break;
    case cmd::SetupDriverControls:
        // Any one of the three bracketed conditions is enough. If driver controls do not apply by
        // themselves, header 116 counts only with at least one axle, and header 132 only with a
        // nonzero countAfterAxles.
        enabled = vehicleChoice && v.present && v.type != 7 &&
                  (v.driverControlsApply || (c.header(116) && v.axles >= 1) || (c.header(132) && v.countAfterAxles != 0));
        break;
    case cmd::SetupDamageProfiles:
        // Type 8 is excluded here but not for the driver controls, so such a vehicle can have the
        // one command without the other.
        enabled = vehicleChoice && c.header(52) && v.present && v.type != 7 && v.type != 8;
        break;
    case cmd::SetupCollisionPulse:
        enabled = vehicleChoice && anyHeader(c, {152, 156, 160, 164});
        break;
    case cmd::SetupVehicleMesh:
        enabled = vehicleChoice && c.hasCurrentEvent && c.header(260);
        break;
    case cmd::SetupPayload:
        enabled = vehicleChoice && c.hasCurrentEvent && anyHeader(c, {64, 68, 72, 76, 80, 84});
        break;
    case cmd::SetupWheels:
        // One set header is not enough: the event's selected vehicle must also have an axle.
        enabled = vehicleChoice && c.hasCurrentEvent && c.eventSelectedVehicleHasAxle &&
                  anyHeader(c, {192, 200, 212, 216, 220});
        break;
    case cmd::SetupAccelerometers:
        enabled = vehicleChoice && c.header(228);
        break;
    case cmd::SetupContacts:
        // Tests hasEvents rather than vehicleChoice, so a human selected in the tree does not
        // disable it.
        enabled = c.hasEvents && c.header(240);
        break;
    case cmd::SetupAirbags:
        enabled = c.hasEvents && c.eventHasHumanKit && c.header(236) && c.eventHasOccupiedVehicle;
        break;
    case cmd::SetupBelts:
        enabled = c.hasEvents && c.eventHasHumanKit && c.header(232) && c.eventHasOccupiedVehicle;
        break;
    case cmd::SetupSignals:
        enabled = c.hasCurrentEvent && c.signalCount > 0;
        break;
    default:
        // Returns with enabled untouched. The caller passes state.enabled itself, so a write
        // before this point would leak into the commands handled further down.
        return false;
    }
    // Applies the mode to all the cases above at once, so a new case need not test it.
    enabled = enabled && c.mode == Mode::Event;
    return true;
}

}  // namespace

// Turns a report command into its place in reportFlags, or -1 for any other command. Indexes 3 and
// 4 belong to no command here, and the highest is 19, so the flags need at least 20 entries.
int reportIndexOfCommand(int command)
{
    switch (command) {
    case cmd::ReportAccidentHistory: return 0;
    case cmd::ReportDamageData: return 1;
    case cmd::ReportDamageProfiles: return 2;
    case cmd::ReportDriverData: return 5;
    case cmd::ReportEnvironmentData: return 6;
    case cmd::ReportEventData: return 7;
    case cmd::ReportHumanData: return 8;
    case cmd::ReportInjuryData: return 9;
    case cmd::ReportMessages: return 10;
    case cmd::ReportMomDiagramDamage: return 11;
    case cmd::ReportMomDiagramScene: return 12;
    case cmd::ReportProgramData: return 13;
    case cmd::ReportReferences: return 14;
    case cmd::ReportResults: return 15;
    case cmd::ReportSiteDrawing: return 16;
    case cmd::ReportNoAction: return 17;
    case cmd::ReportVariableOutput: return 18;
    case cmd::ReportVehicleData: return 19;
    default: return -1;
    }
}

// Returns 0 for a command that is no font size, which lets the caller use the result directly as a
// condition.
int fontSizeOfCommand(int command)
{
    switch (command) {
    case cmd::FontSize8: return 8;
    case cmd::FontSize10: return 10;
    case cmd::FontSize12: return 12;
    case cmd::FontSize14: return 14;
    case cmd::FontSize16: return 16;
    default: return 0;
    }
}

CommandState commandState(int command, const CommandContext& c)
{
    CommandState state;
    // When extraRules returns true its answer is final and overrides even the handler test below.
    if (c.extraRules && c.extraRules(command, state))
        return state;
    // A callback that is not set raises no objection; only one that is set and answers false
    // disables the command.
    if ((c.hasHandler && !c.hasHandler(command)) || (c.dialogExists && !c.dialogExists(command))) {
        state.enabled = false;
        return state;
    }
    // Left without a value on purpose of the call below: it may be read only when modeOfCommand()
    // returns true.
    Mode mode;
    if (modeOfCommand(command, mode)) {
        checkMark(state, mode == c.mode);
        return state;
    }
    if (setupState(command, c, state.enabled))
        return state;
    // Tests for 0 or more because index 0 is a real report, the accident history; a plain truth
    // test would drop it.
    if (const int index = reportIndexOfCommand(command); index >= 0) {
        // Reports > Trajectory Simulation has no action: it is always greyed out (the trajectory
        // simulation window comes from Edit > Add > New... in Playback mode). Damage Profiles
        // opens nothing for an event whose method simulates no damage.
        state.enabled = command != cmd::ReportNoAction && c.reportFlags[size_t(index)] != 0 &&
                        (command != cmd::ReportDamageProfiles || c.currentEventSimulatesDamage);
        return state;
    }
    if (const int size = fontSizeOfCommand(command)) {
        checkMark(state, size == c.reportFontSize);
        return state;
    }
    if (command >= cmd::PlayReset && command <= cmd::PlayEnd) {
        // The playback buttons: never in the editing modes, in Playback mode only with a window
        // that plays, else as playback left them.
        const bool editingMode = c.mode == Mode::Human || c.mode == Mode::Vehicle || c.mode == Mode::Environment;
        const bool nothingToPlay = c.mode == Mode::Playback && c.timedResultWindowCount == 0;
        // The id's distance from PlayReset picks the flag: PlayPause is 32892 - 32889 = 3. The
        // range test above keeps the index between 0 and 5.
        state.enabled = !editingMode && !nothingToPlay && c.playbackButtons[size_t(command - cmd::PlayReset)] != 0;
        return state;
    }
    // Both parts are needed: an editor left open in another mode does not enable the editor tools.
    const bool editing = c.mode == Mode::Environment && c.editorOpen;
    if (editorCommand(command)) {
        // Without a 3-D editor the Signal tool still places a signal and opens its editor.
        state.enabled = editing || (command == cmd::ShapeSignal && c.mode == Mode::Environment && c.hasEnvironment);
        return state;
    }
    switch (command) {
    // ---- File and Edit
    case cmd::EditUndo:
        state.enabled = false;
        break;
    case cmd::EditCut:
        state.enabled = c.editorOpen && c.editorSelection;
        break;
    case cmd::EditCopy:
        // Copy depends on something different in each mode. The switch has no default, so a new
        // mode would keep the initial value of CommandState until it gets a case here.
        switch (c.mode) {
        case Mode::Human: state.enabled = c.hasHumans; break;
        case Mode::Vehicle: state.enabled = c.hasVehicles; break;
        case Mode::Environment: state.enabled = c.editorOpen && c.editorSelection; break;
        case Mode::Event: state.enabled = c.hasEvents && !playingUnhalted(c); break;
        case Mode::Playback: state.enabled = c.variableOutputActiveWithVariables; break;
        }
        break;
    case cmd::EditPaste:
        state.enabled = c.editorOpen && c.editorClipboardHasObject;
        break;
    case cmd::EditDelete:
    case cmd::EditDeleteMenu: {
        // A human or vehicle that is used in an event cannot be deleted, even when the object list
        // has entries.
        const bool objects = c.objectComboCount > 0;
        switch (c.mode) {
        case Mode::Playback: state.enabled = false; break;
        case Mode::Environment: state.enabled = c.editorOpen && c.editorSelection; break;
        case Mode::Human: state.enabled = objects && !c.currentHumanInEvent; break;
        case Mode::Vehicle: state.enabled = objects && !c.currentVehicleInEvent; break;
        case Mode::Event: state.enabled = objects && !playingUnhalted(c); break;
        }
        break;
    }
    case cmd::FilePrint:
    case cmd::FilePrintAll:
        state.enabled = c.mode == Mode::Playback && c.openResultWindowCount > 0;
        break;
    case cmd::FileVideo:
        // Disabled while the Video Creator is visible, so the command cannot be given a second
        // time from there.
        state.enabled = c.mode == Mode::Playback && c.openTrajectoryWindowCount > 0 && !c.videoCreatorVisible;
        break;
    case cmd::FileExport:
        state.enabled = c.simulationCount > 0 && c.anyEventHasResults;
        break;
    // ---- Modes and objects
    case cmd::ObjectInfo:
        state.enabled = c.objectComboCount > 0 && !c.calculationRunning;
        break;
    case cmd::AddNewObject:
        switch (c.mode) {
        case Mode::Human:
        case Mode::Vehicle: state.enabled = true; break;
        case Mode::Environment: state.enabled = !c.editorOpen; break;
        // A new event needs at least one human or vehicle to work with, and no calculation may be
        // running.
        case Mode::Event: state.enabled = (c.hasHumans || c.hasVehicles) && !c.calculationRunning; break;
        case Mode::Playback: state.enabled = c.hasEvents; break;
        }
        break;
    case cmd::AddPreviousObject:
        state.enabled = c.mode == Mode::Human || c.mode == Mode::Vehicle ||
                        (c.mode == Mode::Environment && !c.editorOpen);
        break;
    case cmd::SetCameraMenu:
    case cmd::SetCamera:
        switch (c.mode) {
        case Mode::Human:
        case Mode::Vehicle: state.enabled = false; break;
        case Mode::Environment: state.enabled = !c.editorOpen && c.hasEnvironment; break;
        case Mode::Event: state.enabled = c.hasEvents; break;
        case Mode::Playback:
            state.enabled = c.hasCurrentCameraKit &&
                            (c.currentWindowKind == 15 || c.currentWindowKind == 18 || c.currentWindowKind == 19);
            break;
        }
        break;
    case cmd::Overlays:
        switch (c.mode) {
        case Mode::Human:
        case Mode::Vehicle: state.enabled = false; break;
        // With the editor closed the selection does not matter; with it open, overlays are
        // available only while nothing is selected.
        case Mode::Environment: state.enabled = c.hasEnvironment && (!c.editorOpen || !c.editorSelection); break;
        case Mode::Event:
        case Mode::Playback: state.enabled = true; break;
        }
        break;
    // ---- Options
    case cmd::ShowKeyResults: checkMark(state, c.showKeyResults); break;
    case cmd::ShowAxes: checkMark(state, c.showAxes); break;
    case cmd::ShowContacts: checkMark(state, c.showContacts); break;
    case cmd::ShowBeltAnchors: checkMark(state, c.showBeltAnchors); break;
    case cmd::ShowVelocityVectors: checkMark(state, c.showVelocityVectors); break;
    case cmd::ShowSkidmarks: checkMark(state, c.showSkidmarks); break;
    case cmd::ShowTracks: checkMark(state, c.showTracks); break;
    case cmd::ShowTargets: checkMark(state, c.showTargets); break;
    case cmd::ShowConnections: checkMark(state, c.showConnections); break;
    // The mark shows the opposite of the switch.
    case cmd::Autoposition: checkMark(state, !c.autoposition); break;
    case cmd::DistanceTool:
        // From here to the surface information each command needs Event mode. They differ in
        // whether they ask for any event, a current event or both, and in the header that must be
        // set.
        state.enabled = c.mode == Mode::Event && c.hasEvents;
        break;
    case cmd::ShowPath:
        state.enabled = c.mode == Mode::Event && c.hasEvents && c.header(276);
        break;
    case cmd::SimulationControls:
        state.enabled = c.mode == Mode::Event && c.hasCurrentEvent;
        break;
    case cmd::CalculationOptions:
        state.enabled = c.mode == Mode::Event && c.hasCurrentEvent && c.header(248);
        break;
    case cmd::TorvexOptions:
        state.enabled = c.mode == Mode::Event && c.hasEvents && c.hasCurrentEvent && c.header(256);
        break;
    case cmd::GetSurfaceInfo:
        state.enabled = c.mode == Mode::Event && c.hasEvents && c.hasCurrentEvent && c.header(4);
        break;
    // ---- 3-D Edit
    case cmd::EditorLaunch:
        state.enabled = c.mode == Mode::Environment && !c.editorOpen && c.hasEnvironment;
        break;
    case cmd::EditorClose:
        state.enabled = editing;
        break;
    case cmd::EditorViewer:
        // Stays enabled in every mode except when Environment mode has its editor open.
        state.enabled = !editing;
        break;
    case cmd::EditorMaterialColor:
    case cmd::EditorMaterialTexture:
        // A selected group or light disables the material commands, while the object attributes
        // below accept any selection.
        state.enabled = editing && c.editorSelection && !c.editorSelectionIsGroupOrLight;
        break;
    case cmd::EditorObjectAttributes:
        state.enabled = editing && c.editorSelection;
        break;
    case cmd::EditorToolbar:
        state.enabled = c.mode == Mode::Environment;
        // The mark is set apart from the enabling, so outside Environment mode the disabled entry
        // still shows whether the toolbar is on.
        checkMark(state, c.editorToolbarShown);
        break;
    default:
        // Ids without a rule, such as FileNew, end here with the initial values of CommandState,
        // once they have passed the handler and dialog tests.
        break;
    }
    return state;
}
