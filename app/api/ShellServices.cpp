#include "app/api/ShellServices.h"

#include "calc/CalcManager.h"
#include "foundation/Resources.h"

CalcNode* ShellServices::currentEvent() const
{
    CalcManager* events = caseEvents();
    return events ? events->findEvent(events->currentId()) : nullptr;
}

void ShellServices::markEventsUsingObject(int32_t objectId, const std::string& reasonKey) const
{
    if (CalcManager* events = caseEvents())
        events->markEventsUsingObjectDirty(objectId, languageText(reasonKey));
}

void ShellServices::markAllEvents(const std::string& reasonKey) const
{
    if (CalcManager* events = caseEvents())
        events->markAllEventsDirty(languageText(reasonKey));
}

void ShellServices::markContactsChanged(int32_t objectId) const
{
    if (CalcManager* events = caseEvents())
        events->markContactsChanged(objectId);
}

void ShellServices::markMeshDirty(int32_t objectId) const
{
    if (CalcManager* events = caseEvents())
        events->markMeshDirty(objectId);
}
