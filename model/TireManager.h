#pragma once
// The tires of a case or a database, and their section of the case and database files.
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/QelManager.h"

#include <cstdint>

class TireNode;
struct VeTireDescription;

class TireManager : public QelManager, public CaseSectionOwner {
public:
    static constexpr int32_t kSectionTag = 1002;

    TireManager();
    ~TireManager() override;

    TireNode* tireAt(int32_t index) const;

    // Reads the section at offset into full nodes; false at the first tire that fails (the tires
    // read before it stay).
    bool readSection(CBinFile& file, int32_t offset, bool fromDatabase);
    // Reads the section into light nodes (database listings); a failing tire is still listed.
    void readHeaders(CBinFile& file, int32_t offset);
    // Writes the section at the current position; false after a file error.
    bool writeSection(CBinFile& file) const;

    // The section of a case or database file; tire layouts follow the file's own version text.
    bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) override;
    bool writeSection(CBinFile& file, CaseFile& container) override;

    // The first tire, from the head of the list, whose description matches the key.
    TireNode* findByDescription(const VeTireDescription& key) const;
};

// Makes the case and database containers keep their tires in a TireManager.
void registerTireSection();
