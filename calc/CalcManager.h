#pragma once
// The events of a case and their section of the case file (tag 1004). The list knows the case it
// belongs to, through which events reach the case's vehicles, humans and environment, and keeps
// the capability words of the last method header received.
#include "foundation/CaseFile.h"
#include "foundation/QelManager.h"

#include <cstdint>
#include <string>

class CalcNode;
class TrafficSignalTable;

class CalcManager : public QelManager, public CaseSectionOwner {
public:
    static constexpr int32_t kSectionTag = 1004;

    explicit CalcManager(CaseFile* caseFile = nullptr);
    ~CalcManager() override;

    CaseFile* caseFile() const { return caseFile_; }
    void setCaseFile(CaseFile* caseFile) { caseFile_ = caseFile; }

    CalcNode* eventAt(int32_t index) const;
    CalcNode* findEvent(int32_t id) const;
    // findEvent, with the missing-object message naming the caller when there is none.
    CalcNode* getEvent(int32_t id, const char* callerTag) const;
    // Appends an event under a new id and makes it current.
    int32_t addEvent(CalcNode* event);

    CalcNode* getCurrentNode() const;
    int32_t getNumSimulations() const;
    // 0 a human of the case, 1 a vehicle, 2 anything else.
    int getObjectType(int32_t id) const;
    std::string getObjectName(int32_t id) const;
    bool isObjectInAnyEvent(int32_t id) const;
    bool isObjectInAnyOutputTracks(int32_t id) const;
    void markAllEventsDirty(const std::string& reason);
    void markEventsUsingObjectDirty(int32_t id, const std::string& reason);
    void markMeshDirty(int32_t vehicleId);
    // Every event that uses the object resets its contacts when its scene is next built (a
    // contact ellipsoid of the human was deleted).
    void markContactsChanged(int32_t id);
    void markEnvironMeshDirty();
    void addAllEventSignals(const TrafficSignalTable& table);
    void createKeyResults(int32_t eventId, float time, bool reload);
    void updateKeyResults(float time);

    // The capability words of the method header received last (zero with a new case).
    const int32_t* lastHeaderWords() const { return lastHeaderWords_; }
    void setLastHeaderWords(const int32_t* words);

    // The event section. Reading appends the events read; a damaged event shows
    // "ErEventBadFileReadMsg" and stops the reading (the events before it stay).
    bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) override;
    bool writeSection(CBinFile& file, CaseFile& container) override;
    void attachContainer(CaseFile& container) override { caseFile_ = &container; }
    // The event whose block is being read (the readers of its parts bind to it).
    CalcNode* loadingEvent() const { return loading_; }

private:
    CaseFile* caseFile_;
    CalcNode* loading_ = nullptr;
    int32_t lastHeaderWords_[91] = {};
};

// Makes the case containers keep their events in a CalcManager.
void registerEventSection();
