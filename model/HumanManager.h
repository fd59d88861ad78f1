#pragma once
// The humans of a case or a database, and their section of the case and database files.
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/QelManager.h"

#include <cstdint>

class HumanNode;

class HumanManager : public QelManager, public CaseSectionOwner {
public:
    static constexpr int32_t kSectionTag = 1000;

    HumanManager();
    ~HumanManager() override;

    HumanNode* humanAt(int32_t index) const;
    HumanNode* findHuman(int32_t id) const;

    // Reads the section at offset into full nodes (light: without scene parts). A failure shows
    // "ErHumBadFileReadMsg"; the humans read before it stay in the list.
    bool readSection(CBinFile& file, int32_t offset, bool light, int32_t caseVersion);
    // Reads only the headers of the section into header-only nodes (database listings).
    void readHeaders(CBinFile& file, int32_t caseVersion, int32_t offset);
    // Writes the section at the current position; false after a file error.
    bool writeSection(CBinFile& file) const;

    // The section of a case or database file; layouts chosen by the container's file version.
    bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) override;
    bool writeSection(CBinFile& file, CaseFile& container) override;

    // Whether the human with the id is a pedestrian; false (after the missing-object message)
    // when there is none.
    bool isPedestrian(int32_t id) const;
};

// Makes the case and database containers keep their humans in a HumanManager.
void registerHumanSection();
