#pragma once
// The places the user has entered before, kept in "EnvLocation.LDB" in the database folder: a
// plain sequence of 100-byte location records, no header, no count, no version.
#include "foundation/EnLoc.h"

#include <memory>
#include <string>
#include <vector>

// The location list: owned records in file order.
class CMyArr {
public:
    size_t size() const { return items_.size(); }
    EnLoc* at(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    void add(const EnLoc& location) { items_.push_back(std::make_unique<EnLoc>(location)); }
    void removeAt(size_t index);
    void clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<EnLoc>> items_;
};

constexpr const char* kLocationDatabaseName = "EnvLocation.LDB";

// The database's path: the database folder and "EnvLocation.LDB".
std::string locationDatabasePath();

// Appends the file's records (a short last record is kept, the rest of it cleared), then drops a
// record whose name equals its predecessor's. A missing file leaves the list as it was.
void readLocationDatabase(CMyArr& list);
void readLocationDatabase(CMyArr& list, const std::string& path);

// Rewrites the file with every record of the list; the previous file is replaced only by a
// complete new one. False when the file cannot be written.
bool writeLocationDatabase(const CMyArr& list);
bool writeLocationDatabase(const CMyArr& list, const std::string& path);
