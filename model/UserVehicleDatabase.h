#pragma once
// The user's own database "user.DB": the one file into which vehicles are saved under a key of
// the user's and from which they are deleted. It lives in the database folder of the folder
// table (the user's data folder when the data root may not be written); a file shipped in the
// data root is read when the user's folder has none yet. Every change is written whole to a file
// beside it and renamed over it (CaseFile::save), so a failure leaves the old file as it was;
// an existing file that cannot be read is never written.
//
// After a change the database catalogue is indexed again (reloadVehicleCatalog) so that every
// selection list shows it.
#include "model/records/VeInfo.h"

#include <functional>
#include <memory>
#include <string>

class CaseFile;
class VehicleManager;
class VehicleNode;

// The file of a user database, whatever it holds: read whole into a container, written whole.
class UserDatabaseFile {
public:
    static constexpr const char* kFileName = "user.DB";
    static constexpr const char* kTitle = "USER DATA BASE";

    enum class Load { Loaded, Missing, Unreadable };

    // The file at writePath, read from readPath (the same file when empty).
    explicit UserDatabaseFile(std::string writePath, std::string readPath = std::string());
    ~UserDatabaseFile();
    UserDatabaseFile(const UserDatabaseFile&) = delete;
    UserDatabaseFile& operator=(const UserDatabaseFile&) = delete;

    // Where the database is written; where it is read from.
    const std::string& path() const { return path_; }
    const std::string& readPath() const { return readPath_; }

    // Reads the file. Missing: the database starts empty (the first write creates the file).
    // Unreadable: the file is there but is no database this program can read (the container
    // has shown its own message); the database is empty and refuses to be written.
    Load load();
    Load state() const { return state_; }

    // Writes the whole database under the title "USER DATA BASE". False (file untouched) after a
    // load that found the file unreadable, and when the write fails (the container has said why).
    bool write();

protected:
    CaseFile& container() const { return *container_; }

private:
    std::string path_;
    std::string readPath_;
    std::unique_ptr<CaseFile> container_;
    Load state_ = Load::Missing;
};

class UserVehicleDatabase : public UserDatabaseFile {
public:
    // The file of the folder table's database folder.
    UserVehicleDatabase();
    using UserDatabaseFile::UserDatabaseFile;

    VehicleManager* vehicles() const;
    // The vehicle of the key: same type, year, make, model and style, letter case counting.
    VehicleNode* find(const VeDescription& key) const;
    // Removes the vehicle of the key; false when there is none.
    bool remove(const VeDescription& key);
    // Adds the vehicle under a new id, in place of one of the same key; false when the list is
    // full (it has said so).
    bool replace(std::unique_ptr<VehicleNode> vehicle);
};

// The outcome of a save into or a deletion from the user database.
enum class UserDatabaseChange {
    Done,        // written, the catalogue indexed again
    Cancelled,   // the user kept the vehicle already stored under the key
    Unreadable,  // the file is there but cannot be read: nothing written ("ErFileRead" shown)
    NotFound,    // no vehicle of the key (a deletion)
    Failed,      // the removal or the write failed (said)
};

// Stores a copy of the vehicle under the description's key (its type, make, model, year, style,
// version and geometry file name, each cut to 30 characters; the other texts of the description
// take their defaults). A vehicle already stored under the same type, year, make, model and style
// is replaced when confirmOverwrite agrees. Done: the catalogue is indexed again and its selection
// points at the saved vehicle in "user.DB".
UserDatabaseChange saveVehicleToUserDatabase(const VehicleNode& vehicle, const VeDescription& key,
                                            const std::function<bool()>& confirmOverwrite,
                                            UserVehicleDatabase& database);
// Deletes the vehicle of the key. A file that cannot be read shows "Unable to open file :%s"
// with its path; a removal that fails "ErInDeleti". Done: the catalogue is indexed again.
UserDatabaseChange deleteVehicleFromUserDatabase(const VeDescription& key, UserVehicleDatabase& database);

// Indexes the database folder again into the program's catalogue, keeping the catalogue object
// (callers may hold it): emptied, then the generic database and every other database file.
void reloadVehicleCatalog();
