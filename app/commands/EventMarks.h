#pragma once
// The case's events as the view's commands reach them, and the needs-recalculation marks that
// an edit leaves on them with the language text of a reason key ("Dirty...").
#include <string>

class CVELDRADoc;
class CalcManager;
class CalcNode;

// The case's event list; null while the case has none.
CalcManager* eventsOf(CVELDRADoc* document);
// The event that is current in the list; null when there is none.
CalcNode* currentEvent(CVELDRADoc* document);

// The event needs recalculation, for the reason the key's text gives (kept to 59 characters).
void markEventDirty(CalcNode& event, const std::string& reasonKey);
// Every event of the list, when there is one.
void markAllEventsDirty(CalcManager* events, const std::string& reasonKey);
