#include "app/commands/EventMarks.h"

#include "app/CVELDRADoc.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/Resources.h"

#include <cstring>

CalcManager* eventsOf(CVELDRADoc* document)
{
    return document ? document->caseFile().sectionAs<CalcManager>(CaseSection::Events) : nullptr;
}

CalcNode* currentEvent(CVELDRADoc* document)
{
    CalcManager* events = eventsOf(document);
    return events ? events->findEvent(events->currentId()) : nullptr;
}

void markEventDirty(CalcNode& event, const std::string& reasonKey)
{
    const std::string reason = languageText(reasonKey);
    event.needsRecalc = 1;
    std::memset(event.dirtyReason, 0, sizeof event.dirtyReason);
    std::strncpy(event.dirtyReason, reason.c_str(), sizeof event.dirtyReason - 1);
}

void markAllEventsDirty(CalcManager* events, const std::string& reasonKey)
{
    if (!events)
        return;
    for (int32_t i = 0; i < events->count(); ++i)
        if (CalcNode* event = events->eventAt(i))
            markEventDirty(*event, reasonKey);
}
