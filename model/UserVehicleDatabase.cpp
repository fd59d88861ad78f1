#include "model/UserVehicleDatabase.h"

#include "foundation/CaseFile.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/Files.h"

#include <cstdio>
#include <utility>

namespace {

// The container's path field holds 200 characters: a longer path would be written elsewhere.
constexpr size_t kLongestPath = 200;

void copyKeyText(char* target, size_t size, const char* text)
{
    std::snprintf(target, size, "%.30s", text);
}

}  // namespace

UserDatabaseFile::UserDatabaseFile(std::string writePath, std::string readPath)
    : path_(std::move(writePath)), readPath_(readPath.empty() ? path_ : std::move(readPath)),
      container_(std::make_unique<CaseFile>(true))
{
}

UserDatabaseFile::~UserDatabaseFile() = default;

UserDatabaseFile::Load UserDatabaseFile::load()
{
    container_->reset(true);
    if (!platform::fileExists(readPath_)) {
        state_ = Load::Missing;
        return state_;
    }
    state_ = container_->load(readPath_, true) ? Load::Loaded : Load::Unreadable;
    if (state_ == Load::Unreadable)
        container_->reset(true);
    return state_;
}

bool UserDatabaseFile::write()
{
    if (state_ == Load::Unreadable)
        return false;
    if (path_.size() > kLongestPath) {
        showMessage(languageText("ErFileWrite") + "\n" + path_);
        return false;
    }
    container_->setTitle(kTitle);
    container_->setPath(path_);
    // Written beside the old file and renamed over it only when whole.
    return container_->save();
}

UserVehicleDatabase::UserVehicleDatabase()
    : UserDatabaseFile(folderPath(DP_DB) + kFileName, readableFile(DP_DB, kFileName))
{
}

VehicleManager* UserVehicleDatabase::vehicles() const
{
    return container().sectionAs<VehicleManager>(CaseSection::Vehicles);
}

VehicleNode* UserVehicleDatabase::find(const VeDescription& key) const
{
    VehicleManager* list = vehicles();
    return list ? list->findByDescription(key) : nullptr;
}

bool UserVehicleDatabase::remove(const VeDescription& key)
{
    VehicleNode* found = find(key);
    return found && vehicles()->removeNode(found->id());
}

bool UserVehicleDatabase::replace(std::unique_ptr<VehicleNode> vehicle)
{
    VehicleManager* list = vehicles();
    if (!list || !vehicle)
        return false;
    remove(vehicle->info.description);
    return list->addNode(std::move(vehicle), 0) != 0;
}

UserDatabaseChange saveVehicleToUserDatabase(const VehicleNode& vehicle, const VeDescription& key,
                                            const std::function<bool()>& confirmOverwrite,
                                            UserVehicleDatabase& database)
{
    auto copy = std::make_unique<VehicleNode>(false);
    copy->copyData(vehicle);
    VeDescription description;
    description.Type = key.Type;
    copyKeyText(description.Make, sizeof description.Make, key.Make);
    copyKeyText(description.Model, sizeof description.Model, key.Model);
    copyKeyText(description.Year, sizeof description.Year, key.Year);
    copyKeyText(description.Style, sizeof description.Style, key.Style);
    copyKeyText(description.VerNum, sizeof description.VerNum, key.VerNum);
    copyKeyText(description.ImageFilename, sizeof description.ImageFilename, key.ImageFilename);
    copy->info.description = description;

    if (database.load() == UserVehicleDatabase::Load::Unreadable) {
        // The file stays as it is; the user is told which one could not be read.
        showMessage(languageText("ErFileRead") + "\n" + database.readPath());
        return UserDatabaseChange::Unreadable;
    }
    if (database.find(description) && !(confirmOverwrite && confirmOverwrite()))
        return UserDatabaseChange::Cancelled;
    if (!database.replace(std::move(copy)) || !database.write())
        return UserDatabaseChange::Failed;

    reloadVehicleCatalog();
    if (VdbCatalog* catalog = theVdbCatalog()) {
        catalog->setSelectedType(description.Type);
        catalog->setSelectedMake(description.Make);
        catalog->setSelectedModel(description.Model);
        catalog->setSelectedYear(description.Year);
        catalog->setSelectedStyle(description.Style);
        catalog->setSelectedVehicleDatabase(UserVehicleDatabase::kFileName);
        catalog->applySelectedVehicleSummary();
    }
    return UserDatabaseChange::Done;
}

UserDatabaseChange deleteVehicleFromUserDatabase(const VeDescription& key, UserVehicleDatabase& database)
{
    if (database.load() != UserVehicleDatabase::Load::Loaded) {
        showMessage(formatText("Unable to open file :%s", database.readPath()));
        return database.state() == UserVehicleDatabase::Load::Missing ? UserDatabaseChange::NotFound
                                                                       : UserDatabaseChange::Unreadable;
    }
    if (!database.find(key))
        return UserDatabaseChange::NotFound;
    if (!database.remove(key)) {
        showMessageKey("ErInDeleti");
        return UserDatabaseChange::Failed;
    }
    if (!database.write())
        return UserDatabaseChange::Failed;
    reloadVehicleCatalog();
    return UserDatabaseChange::Done;
}

void reloadVehicleCatalog()
{
    VdbCatalog* catalog = theVdbCatalog();
    if (!catalog) {
        createDatabaseCatalog(0, genericDatabasePath());
        return;
    }
    catalog->clear();
    loadDatabaseCatalog(0, genericDatabasePath());
}
