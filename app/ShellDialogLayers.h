#pragma once
// The shell's own dialog layers and which commands only open a dialog. The view's registry
// (app/api/DialogRegistry.h) holds, from the bottom: the shell's small dialogs (the name of a
// copy, an object from a file), which every registry has; the result windows' dialogs of the
// shell; then the program's layers of the subsystems in the order app/main.cpp lists them.
#include "app/api/DialogRegistry.h"

class CVELDRAView;

// The shell's small dialogs: the layer at the bottom of every registry.
std::unique_ptr<DialogLayer> makeShellDialogs();
// Adds the shell's layers of the results subsystem's dialogs (report windows, the new-window
// dialog, the variable export and key-results list, playback options and camera set-up).
void addResultDialogLayers(CVELDRAView& view, DialogRegistry& registry);

// Whether the command does nothing but open a dialog of a subsystem (while no layer has that
// dialog the command is disabled).
bool commandOpensDialog(int command);
// False only for such a command whose dialog no layer of the registry has.
bool commandDialogExists(int command, const DialogRegistry& dialogs);
