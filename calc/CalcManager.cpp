#include "calc/CalcManager.h"

#include "calc/CalcNode.h"

CalcManager::CalcManager(CaseFile* caseFile) : caseFile_(caseFile)
{
    setIdBase(kKindBaseCA);
}

CalcManager::~CalcManager()
{
    deleteAll();
}

CalcNode* CalcManager::eventAt(int32_t index) const
{
    return static_cast<CalcNode*>(nodeAt(index));
}

CalcNode* CalcManager::findEvent(int32_t id) const
{
    return static_cast<CalcNode*>(findNode(id));
}

CalcNode* CalcManager::getEvent(int32_t id, const char* callerTag) const
{
    return static_cast<CalcNode*>(getNode(id, callerTag));
}
