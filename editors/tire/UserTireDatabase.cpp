/*
 * Finds, adds, replaces and deletes tires in the user's own database file and brings the tire
 * catalog up to date afterwards. Both entry functions load the file, change the tire list in
 * memory, write it, and only then clear and reload the catalog. Until write() is called the file
 * on disk is unchanged, so a return before it drops the change. Keys are compared with their sizes
 * in upper case.
 */
#include "editors/tire/UserTireDatabase.h"

#include "foundation/CaseFile.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VdbCatalog.h"
#include "platform/Files.h"

#include <strings.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kUserDatabaseName = "user.DB";

std::string writtenUserDatabase()
{
    // A file already there under another spelling, such as USER.db, is used again, so that no
    // second one appears beside it. The folder text must end with its separator, as the name is
    // simply appended.
    const std::string folder = folderPath(DP_DB);
    const std::string found = fileInFolderIgnoringCase(folder, kUserDatabaseName);
    return found.empty() ? folder + kUserDatabaseName : found;
}

std::string readableUserDatabase()
{
    // The first folder holding the file wins. With none, the path for writing is returned, and no
    // file need exist there.
    for (const std::string& folder : readableFolders(DP_DB)) {
        const std::string found = fileInFolderIgnoringCase(folder, kUserDatabaseName);
        if (!found.empty())
            return found;
    }
    return writtenUserDatabase();
}

VeTireDescription withUpperCaseSize(const VeTireDescription& key)
{
    VeTireDescription upper = key;
    for (char& c : upper.sizeDesignation)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

std::string fileInFolderIgnoringCase(const std::string& folder, const std::string& name)
{
    if (platform::fileExists(folder + name))
        return folder + name;
    // The error code keeps the directory calls from throwing: a folder that cannot be opened ends
    // the loop at once and gives an empty result.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0 && it->is_regular_file(error))
            return folder + candidate;
    }
    return std::string();
}

UserTireDatabase::UserTireDatabase() : UserDatabaseFile(writtenUserDatabase(), readableUserDatabase()) {}

TireManager* UserTireDatabase::tires() const
{
    return container().sectionAs<TireManager>(CaseSection::Tires);
}

// The node returned still belongs to the list, so the pointer must not be used after remove() has
// taken that node out.
TireNode* UserTireDatabase::find(const VeTireDescription& key) const
{
    // Sizes are saved in upper case; a file may hold one saved as typed, which is the same key.
    TireManager* list = tires();
    if (!list)
        return nullptr;
    const VeTireDescription upper = withUpperCaseSize(key);
    for (int32_t i = 0; i < list->count(); ++i) {
        TireNode* tire = list->tireAt(i);
        if (tire && withUpperCaseSize(tire->description()).matches(upper))
            return tire;
    }
    return nullptr;
}

bool UserTireDatabase::remove(const VeTireDescription& key)
{
    TireNode* found = find(key);
    // Removes the first match only. A node found means tires() was not null, so the second call
    // needs no check of its own.
    return found && tires()->removeNode(found->id());
}

bool UserTireDatabase::append(const VeTireInfo& tire)
{
    TireManager* list = tires();
    if (!list)
        return false;
    auto node = std::make_unique<TireNode>(false);
    *node->record() = tire;
    node->record()->dual = tire.dual;
    node->record()->tireSpacing = tire.tireSpacing;
    return list->addNode(std::move(node), 0) != 0;
}

UserDatabaseChange saveTireToUserDatabase(const VeTireInfo& tire, const std::function<bool()>& confirmReplace,
                                         UserTireDatabase& database)
{
    // Only Unreadable stops a save; a Missing file goes on, unlike in deleteTireFromUserDatabase.
    if (database.load() == UserTireDatabase::Load::Unreadable) {
        showMessage(formatText("Unable to open file :%s", database.readPath()));
        return UserDatabaseChange::Unreadable;
    }
    const VeTireDescription key = withUpperCaseSize(tire.description);
    if (database.find(key)) {
        // Without a callback the answer counts as no, so an existing tire is not replaced unasked.
        if (!(confirmReplace && confirmReplace()))
            return UserDatabaseChange::Cancelled;
        database.remove(key);
    }
    // The order matters: when append fails, write is not called, and the file keeps the tire that
    // was just removed from memory.
    if (!database.append(tire) || !database.write())
        return UserDatabaseChange::Failed;

    if (VdbCatalog* catalog = theVdbCatalog())
        catalog->clear();
    createDatabaseCatalog(0, genericDatabasePath());
    if (VdbCatalog* catalog = theVdbCatalog()) {
        // The selection is set after the catalog is rebuilt, with the upper-case size, which is
        // how tireToSave writes it.
        catalog->setSelectedTireCategory(key.category);
        catalog->setSelectedTireManufacturer(key.manufacturer);
        catalog->setSelectedTireModel(key.model);
        catalog->setSelectedTireSize(key.sizeDesignation);
    }
    return UserDatabaseChange::Done;
}

UserDatabaseChange deleteTireFromUserDatabase(const VeTireDescription& key, UserTireDatabase& database)
{
    if (database.load() != UserTireDatabase::Load::Loaded) {
        showMessage(formatText("Unable to open file :%s", database.readPath()));
        // The message appears in both cases; only the result tells a missing file from one that
        // cannot be read.
        return database.state() == UserTireDatabase::Load::Missing ? UserDatabaseChange::NotFound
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
    // Cleared before the reload so that the deleted tire does not stay listed. Unlike a save, this
    // sets no selection.
    if (VdbCatalog* catalog = theVdbCatalog())
        catalog->clear();
    loadGenericDatabase();
    return UserDatabaseChange::Done;
}
