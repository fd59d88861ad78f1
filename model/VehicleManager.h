#pragma once
// The vehicles of a case or of a database file, and their section of the case and database
// files.
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/QelManager.h"
#include "model/records/VeInfo.h"

#include <cstdint>
#include <string>

class VehicleNode;

class VehicleManager : public QelManager, public CaseSectionOwner {
public:
    static constexpr int32_t kSectionTag = 1001;

    VehicleManager();
    ~VehicleManager() override;

    std::string getName(int32_t id) const override;

    VehicleNode* vehicleAt(int32_t index) const;
    VehicleNode* findVehicle(int32_t id) const;
    // The first vehicle whose type, year, make, model and style equal the key's (exactly).
    VehicleNode* findByDescription(const VeDescription& key) const;

    // Reads the section at offset in the layout of case version caseVersion. A failure shows
    // "ErVehBadFileReadMsg"; the vehicles read before it stay in the list.
    bool readSection(CBinFile& file, int32_t offset, bool database, int32_t caseVersion);
    // Reads only the headers into light nodes, for database listings. An entry whose header
    // cannot be read is still listed (and logged): a node marked headerUnreadable, named by its
    // directory entry, at the entry's offset.
    void readHeaders(CBinFile& file, int32_t offset, int32_t fileVersion);
    // Writes the section at the current position; false after a file error.
    bool writeSection(CBinFile& file);

    bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) override;
    bool writeSection(CBinFile& file, CaseFile& container) override;
};

// Makes the case and database containers keep their vehicles in a VehicleManager.
void registerVehicleSection();
