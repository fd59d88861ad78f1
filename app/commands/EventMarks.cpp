/*
 * Looks up a document's event list and current event, and marks one event or the whole list for
 * recalculation.
 */
#include "app/commands/EventMarks.h"

#include "app/CVELDRADoc.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/Resources.h"


CalcManager* eventsOf(CVELDRADoc* document)
{
    return document ? document->caseFile().sectionAs<CalcManager>(CaseSection::Events) : nullptr;
}

// A null document, a case without an event list and a current id that matches nothing need no
// separate checks by the caller.
CalcNode* currentEvent(CVELDRADoc* document)
{
    CalcManager* events = eventsOf(document);
    return events ? events->findEvent(events->currentId()) : nullptr;
}

void markEventDirty(CalcNode& event, const std::string& reasonKey)
{
    event.markDirty(languageText(reasonKey));
}

void markAllEventsDirty(CalcManager* events, const std::string& reasonKey)
{
    if (events)
        events->markAllEventsDirty(languageText(reasonKey));
}
