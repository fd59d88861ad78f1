#pragma once
// The user's own tire database: the tires of the file "user.DB" of the database folder, the one
// database tires are saved into and deleted from. The file's name is matched in any letter case
// (a file copied from another system may be called "USER.db"). Every change is written whole
// beside the old file and renamed over it (CaseFile::save), so a failure leaves it as it was; a
// file that is there but cannot be read (damaged, newer) is never written.
#include "model/UserVehicleDatabase.h"
#include "model/records/VeTireInfo.h"

#include <functional>
#include <memory>
#include <string>

class CaseFile;
class TireManager;
class TireNode;

class UserTireDatabase : public UserDatabaseFile {
public:
    // The file of the folder table's database folder (a shipped one is read while the user's
    // folder has none).
    UserTireDatabase();
    using UserDatabaseFile::UserDatabaseFile;

    TireManager* tires() const;
    // The first tire of the key (category, manufacturer, model exactly; the size in any letter
    // case).
    TireNode* find(const VeTireDescription& key) const;
    bool remove(const VeTireDescription& key);
    // Appends the tire under a new id.
    bool append(const VeTireInfo& tire);
};

// The file of that name in the folder, its name compared without letter case; empty when none.
std::string fileInFolderIgnoringCase(const std::string& folder, const std::string& name);

// Stores the tire (its key, name and data as given) at the end of the user database. A tire of
// the same key (its size designation in any letter case) is replaced when confirmReplace agrees:
// one key, one record. An unreadable file shows "Unable to open file :%s" and is left as it is. Done: the
// catalogue is made again and its selection is the saved key.
UserDatabaseChange saveTireToUserDatabase(const VeTireInfo& tire, const std::function<bool()>& confirmReplace,
                                         UserTireDatabase& database);
// Removes the first tire of the key. A file that is missing or cannot be read shows "Unable to
// open file :%s"; a key that is not there changes nothing; a refused removal shows "ErInDeleti".
// Done: the catalogue is indexed again.
UserDatabaseChange deleteTireFromUserDatabase(const VeTireDescription& key, UserTireDatabase& database);
