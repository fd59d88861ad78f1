#pragma once
// What the command rules read of the open case: its objects, its events and the current event's
// method description, the object chosen in the event-objects tree, the environment. Gathered
// from the document so the rules can be asked without a window.
#include "app/CommandState.h"

#include <cstdint>

class CVELDRADoc;

struct ViewSelection {
    int32_t selectedObjectId = 0;
    bool selectedIsHuman = false;
    bool eventTreeOpen = false;
};

void gatherCaseFacts(CommandContext& context, CVELDRADoc* document, const ViewSelection& selection);
