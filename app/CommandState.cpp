#include "app/CommandState.h"

#include "app/CommandIds.h"

namespace {

bool checkMark(CommandState& state, bool checked)
{
    state.checkable = true;
    state.checked = checked;
    return true;
}

}  // namespace

CommandState commandState(int command, const CommandContext& context)
{
    CommandState state;
    if (context.extraRules && context.extraRules(command, state))
        return state;
    if (context.hasHandler && !context.hasHandler(command)) {
        state.enabled = false;
        return state;
    }
    Mode mode;
    if (modeOfCommand(command, mode)) {
        checkMark(state, mode == context.mode);
        return state;
    }
    switch (command) {
    case cmd::EditUndo:
        state.enabled = false;
        break;
    case cmd::ShowKeyResults:
        checkMark(state, context.showKeyResults);
        break;
    case cmd::ShowAxes:
        checkMark(state, context.showAxes);
        break;
    case cmd::ShowContacts:
        checkMark(state, context.showContacts);
        break;
    case cmd::ShowBeltAnchors:
        checkMark(state, context.showBeltAnchors);
        break;
    case cmd::ShowVelocityVectors:
        checkMark(state, context.showVelocityVectors);
        break;
    case cmd::ShowSkidmarks:
        checkMark(state, context.showSkidmarks);
        break;
    case cmd::ShowTracks:
        checkMark(state, context.showTracks);
        break;
    case cmd::ShowTargets:
        checkMark(state, context.showTargets);
        break;
    case cmd::ShowConnections:
        checkMark(state, context.showConnections);
        break;
    case cmd::Autoposition:
        checkMark(state, !context.autoposition);
        break;
    case cmd::ObjectInfo:
        state.enabled = context.objectComboCount > 0 && !context.calculationRunning;
        break;
    case cmd::AddNewObject:
        switch (context.mode) {
        case Mode::Human:
        case Mode::Vehicle:
            state.enabled = true;
            break;
        case Mode::Environment:
            state.enabled = !context.editorOpen;
            break;
        case Mode::Event:
            state.enabled = (context.hasHumans || context.hasVehicles) && !context.calculationRunning;
            break;
        case Mode::Playback:
            state.enabled = context.hasEvents;
            break;
        }
        break;
    case cmd::AddPreviousObject:
        state.enabled = context.mode == Mode::Human || context.mode == Mode::Vehicle ||
                        (context.mode == Mode::Environment && !context.editorOpen);
        break;
    default:
        break;
    }
    return state;
}
