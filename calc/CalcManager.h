#pragma once
// The events of a case and their section of the case file. The list knows the case it belongs
// to, through which events reach the case's vehicles, humans and environment.
#include "foundation/QelManager.h"

#include <cstdint>

class CalcNode;
class CaseFile;

class CalcManager : public QelManager {
public:
    explicit CalcManager(CaseFile* caseFile = nullptr);
    ~CalcManager() override;

    CaseFile* caseFile() const { return caseFile_; }
    void setCaseFile(CaseFile* caseFile) { caseFile_ = caseFile; }

    CalcNode* eventAt(int32_t index) const;
    CalcNode* findEvent(int32_t id) const;
    // findEvent, with the missing-object message naming the caller when there is none.
    CalcNode* getEvent(int32_t id, const char* callerTag) const;

private:
    CaseFile* caseFile_;
};
