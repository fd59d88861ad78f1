/*
 * Maps folder ids to folder texts through two tables, one for each layout, and answers from the
 * table of the layout in force. A run of init finds the roots, picks the layout, joins a base
 * folder and a sub-path for every built-in id and stores the results, so that getPath is a plain
 * lookup. The free functions share one instance, and folderPath runs init on first use. When the
 * data root cannot be written, some classic folders move under the user's data folder, and the
 * reading functions then look in both places.
 */
#include "foundation/PathMgr.h"

#include "foundation/DebugLog.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/PathMapping.h"
#include "platform/ShellFolders.h"

#include <mutex>
#include <stdexcept>

namespace {

// Which folder a table entry starts from.
enum class Base { ProgramRoot, UserProfile, UserHidden, UserRoaming, Public, PublicHidden, ProgramFiles, DataRoot };

// One row of the table: a base for each layout and a sub-path common to both. Nothing compares the
// name with the enum, so a row's position must equal its FolderId value. The sub-path is empty or
// ends with '/', which keeps the joined text ready for a file name.
struct FolderEntry {
    const char* name;
    Base classic;
    Base perUser;
    const char* subPath;
};

// Indexed by folder id.
const FolderEntry kFolders[kFolderIdCount] = {
    {"DP_EXEC", Base::ProgramRoot, Base::ProgramRoot, ""},
    {"DP_USER", Base::UserProfile, Base::UserProfile, ""},
    {"DP_USERHIDDEN", Base::UserHidden, Base::UserHidden, ""},
    {"DP_USERROAM", Base::UserRoaming, Base::UserRoaming, ""},
    {"DP_PUBLIC", Base::Public, Base::Public, ""},
    {"DP_PUBLICHIDDEN", Base::PublicHidden, Base::PublicHidden, ""},
    {"DP_PROGRAMFILES", Base::ProgramFiles, Base::ProgramFiles, ""},
    {"DP_EXEROOT", Base::ProgramRoot, Base::ProgramRoot, ""},
    // The calculation methods stay under the data root in both layouts.
    {"DP_CALCMETHODS", Base::DataRoot, Base::DataRoot, "SupportFiles/CalcMethods/"},
    {"DP_SYS", Base::DataRoot, Base::PublicHidden, "SupportFiles/sys/"},
    {"DP_CALCMETHODSSUPPORT", Base::DataRoot, Base::PublicHidden, "SupportFiles/CalcMethods/SupportData/"},
    {"DP_TEMP", Base::DataRoot, Base::PublicHidden, "temp/"},
    {"DP_BRAKEIMAGE", Base::DataRoot, Base::PublicHidden, "SupportFiles/sys/"},
    {"DP_EXPORT", Base::DataRoot, Base::Public, "SupportFiles/Export/"},
    {"DP_EXPORTFORMATS", Base::DataRoot, Base::Public, "SupportFiles/Export/Formats/"},
    {"DP_EXPORTOUTPUT", Base::DataRoot, Base::Public, "SupportFiles/Export/Output/"},
    {"DP_COLPULSE", Base::DataRoot, Base::Public, "SupportFiles/ColPulse/"},
    {"DP_POSPULSE", Base::DataRoot, Base::Public, "SupportFiles/ColPulse/PosPulse/"},
    {"DP_VELPULSE", Base::DataRoot, Base::Public, "SupportFiles/ColPulse/VelPulse/"},
    {"DP_ACCPULSE", Base::DataRoot, Base::Public, "SupportFiles/ColPulse/AccPulse/"},
    {"DP_IMPPULSE", Base::DataRoot, Base::Public, "SupportFiles/ColPulse/ImpPulse/"},
    {"DP_COMMATERIALS", Base::DataRoot, Base::Public, "SupportFiles/Materials/ComMaterials/"},
    {"DP_ENVMATERIALS", Base::DataRoot, Base::Public, "SupportFiles/Materials/EnvMaterials/"},
    {"DP_HUMMATERIALS", Base::DataRoot, Base::Public, "SupportFiles/Materials/HumMaterials/"},
    {"DP_VEH_MATERIALS", Base::DataRoot, Base::Public, "SupportFiles/Materials/VehMaterials/"},
    {"DP_CASE", Base::DataRoot, Base::Public, "SupportFiles/Case/"},
    {"DP_DB", Base::DataRoot, Base::Public, "SupportFiles/DB/"},
    {"DP_DBSOURCE", Base::DataRoot, Base::Public, "SupportFiles/DB/Source/"},
    {"DP_VBIN", Base::DataRoot, Base::Public, "SupportFiles/DB/VBin/"},
    {"DP_TBIN", Base::DataRoot, Base::Public, "SupportFiles/DB/Tbin/"},
    {"DP_HBIN", Base::DataRoot, Base::Public, "SupportFiles/DB/HBin/"},
    {"DP_ENVIRONIMAGES", Base::DataRoot, Base::Public, "SupportFiles/Images/Environments/"},
    {"DP_ENVIRONTEXTURES", Base::DataRoot, Base::Public, "SupportFiles/Images/Environments/EnvTextures/"},
    {"DP_ENVIRONLIBRARY", Base::DataRoot, Base::Public, "SupportFiles/Images/Environments/Library/"},
    {"DP_MOVIES", Base::DataRoot, Base::Public, "SupportFiles/Images/Movies/"},
    {"DP_VEHICLESIMAGES", Base::DataRoot, Base::Public, "SupportFiles/Images/Vehicles/"},
    {"DP_WHEELSIMAGES", Base::DataRoot, Base::Public, "SupportFiles/Images/Vehicles/WheelTextures/"},
    {"DP_VEHICLESTEXTURES", Base::DataRoot, Base::Public, "SupportFiles/Images/Vehicles/VehTextures/"},
    {"DP_TEXTURES", Base::DataRoot, Base::Public, "SupportFiles/Images/Textures/"},
    {"DP_PALETTES", Base::DataRoot, Base::Public, "SupportFiles/Images/Textures/Palettes/"},
    {"DP_CONFIG", Base::DataRoot, Base::UserHidden, "SupportFiles/"},
    {"DP_DXFCONVERTER", Base::ProgramRoot, Base::ProgramRoot, ""},
};

// A shell folder followed by the tail, or empty when the shell does not know the folder.
std::string shellFolderWith(platform::ShellFolder which, const std::string& tail)
{
    std::string folder = platform::shellFolder(which);
    // Without this test an unknown folder would give the bare tail, such as "/QEL/", which is a
    // path at the root of the file system.
    return folder.empty() ? std::string() : folder + tail;
}

}  // namespace

const char* folderIdName(int id)
{
    return id >= 0 && id < kFolderIdCount ? kFolders[id].name : "";
}

PathMgr::PathMgr() = default;

PathMgr::~PathMgr() = default;

int PathMgr::isPerUserLayout() const
{
    return perUserLayout_;
}

int PathMgr::setLayout(int mode)
{
    // Read before init, which overwrites the flag.
    int previous = perUserLayout_;
    init(mode);
    return previous;
}

std::string PathMgr::getPath(int id) const
{
    const std::vector<std::string>& table = perUserLayout_ ? perUser_ : classic_;
    // Before the first init both tables are empty, so every id is refused here unless setPath has
    // stored something.
    if (id < 0 || static_cast<size_t>(id) >= table.size())
        throw std::invalid_argument("PathMgr::getPath: no folder with id " + std::to_string(id));
    return table[static_cast<size_t>(id)];
}

std::string PathMgr::emptyPath() const
{
    return std::string();
}

void PathMgr::init(int mode)
{
    // The roots come first: the automatic mode looks for its marker file in dataRoot_, and the
    // table builders read the base folders that findRoots fills.
    findRoots();
    if (mode == ModeAutomatic)
        perUserLayout_ = platform::fileExists(dataRoot_ + "Vista.app") ? 1 : 0;
    else
        perUserLayout_ = mode != ModeClassic ? 1 : 0;
    // Only the chosen layout's table is rebuilt. Texts put into that table with setPath for
    // built-in ids are overwritten; the other table keeps what it had.
    if (perUserLayout_)
        buildPerUser();
    else
        buildClassic();
    initialised_ = true;
}

void PathMgr::setPath(int id, const std::string& path, bool perUser)
{
    if (id < 0)
        throw std::invalid_argument("PathMgr::setPath: negative folder id");
    std::vector<std::string>& table = perUser ? perUser_ : classic_;
    // Growing fills the gap with empty texts, which getPath returns without an error. Storing id
    // 45 in a table of 42 entries makes it 46 long and leaves ids 42 to 44 empty.
    if (static_cast<size_t>(id) >= table.size())
        table.resize(static_cast<size_t>(id) + 1);
    table[static_cast<size_t>(id)] = path;
}

void PathMgr::findRoots()
{
    // A program started from a desktop starts in any folder, so the data root is the root the
    // program ships with unless QELFILES names another.
    std::string root = platform::shippedRootFolder();
    // A variable that is set but empty counts as not set.
    if (auto files = platform::getEnv("QELFILES"); files && !files->empty())
        root = *files;
    dataRoot_ = platform::withTrailingSeparator(root);
    programRoot_ = dataRoot_;

    // The last character is the separator just ensured and has to go before the search, or the
    // name would come out empty. "/srv/data/" becomes "/srv/data" and gives "data".
    std::string withoutSeparator = dataRoot_.substr(0, dataRoot_.size() - 1);
    auto slash = withoutSeparator.find_last_of('/');
    rootFolderName_ = slash == std::string::npos ? withoutSeparator : withoutSeparator.substr(slash + 1);

    using platform::ShellFolder;
    userDataRoot_ = shellFolderWith(ShellFolder::LocalAppData, "/veldra/");
    // Tested once for each run of findRoots; the table builders rely on this stored answer, so a
    // later change of permissions shows only after another init.
    dataRootWritable_ = platform::isWritableFolder(dataRoot_);
    userHidden_ = shellFolderWith(ShellFolder::LocalAppData, "/QEL/");
    userRoaming_ = shellFolderWith(ShellFolder::RoamingAppData, "/");
    userProfile_ = shellFolderWith(ShellFolder::Profile, "/");
    publicHidden_ = shellFolderWith(ShellFolder::CommonAppData, "/");
    std::string documents = platform::shellFolder(ShellFolder::CommonDocuments);
    auto parentEnd = documents.find_last_of('/');
    // The public folder is the parent of the common documents folder, kept with its '/':
    // "/srv/Public/Documents" gives "/srv/Public/".
    public_ = parentEnd == std::string::npos ? std::string() : documents.substr(0, parentEnd + 1);
    programFiles_ = shellFolderWith(ShellFolder::ProgramFiles, "/");
}

namespace {

std::string baseFolder(Base base, const PathMgr& mgr)
{
    switch (base) {
    case Base::ProgramRoot:
        return mgr.programRoot();
    case Base::UserProfile:
        return mgr.userProfileFolder();
    case Base::UserHidden:
        return mgr.userHiddenFolder();
    case Base::UserRoaming:
        return mgr.userRoamingFolder();
    case Base::Public:
        return mgr.publicFolder();
    case Base::PublicHidden:
        return mgr.publicHiddenFolder();
    case Base::ProgramFiles:
        return mgr.programFilesFolder();
    case Base::DataRoot:
        return mgr.dataRoot();
    }
    return std::string();
}

// The folders the program writes files into.
bool writtenFolder(int id)
{
    // Being listed here matters only where a layout bases the id on the data root. That is the
    // classic layout: the per-user one puts these ids under the public folders, so they are not
    // moved.
    switch (id) {
    case DP_TEMP:
    case DP_CASE:
    case DP_DB:
    case DP_VBIN:
    case DP_TBIN:
    case DP_HBIN:
    case DP_MOVIES:
    case DP_EXPORTOUTPUT:
        return true;
    default:
        return false;
    }
}

// A folder under the data root, or under the user's data folder when the program writes into
// it and may not write into the data root.
std::string tableFolder(int id, Base base, const PathMgr& mgr)
{
    // With a read-only data root, DP_TEMP in the classic layout becomes the user's data folder
    // plus "temp/". If the user's data folder is unknown, the id stays under the data root.
    if (base == Base::DataRoot && writtenFolder(id) && !mgr.dataRootWritable() && !mgr.userDataRoot().empty())
        return mgr.userDataRoot() + kFolders[id].subPath;
    return baseFolder(base, mgr) + kFolders[id].subPath;
}

}  // namespace

void PathMgr::buildClassic()
{
    // Needs the roots from findRoots, since tableFolder reads them back through the accessors.
    for (int id = 0; id < kFolderIdCount; ++id)
        setPath(id, tableFolder(id, kFolders[id].classic, *this), false);
    logTable(false);
}

void PathMgr::buildPerUser()
{
    for (int id = 0; id < kFolderIdCount; ++id)
        setPath(id, tableFolder(id, kFolders[id].perUser, *this), true);
    logTable(true);
}

std::string PathMgr::shippedPath(int id) const
{
    // Ids added through setPath have no row in kFolders, so the table itself answers, or throws.
    if (id < 0 || id >= kFolderIdCount)
        return getPath(id);
    // Leaves out the move that tableFolder makes for written folders. The result therefore differs
    // from getPath when a folder was moved, or when setPath has replaced its text.
    return baseFolder(perUserLayout_ ? kFolders[id].perUser : kFolders[id].classic, *this) + kFolders[id].subPath;
}

void PathMgr::logTable(bool perUser) const
{
    // The table just built (the same as getPath gives once init has chosen its layout).
    const std::vector<std::string>& table = perUser ? perUser_ : classic_;
    // Indexes without a check, so the table must already hold all built-in ids; both builders fill
    // it before they log.
    for (int id = 0; id < kFolderIdCount; ++id)
        logDebugLine(std::string("Path ") + kFolders[id].name + " = " + table[static_cast<size_t>(id)]);
}

PathMgr& thePathMgr()
{
    // A local static is constructed once, even when several threads arrive together, but
    // construction alone leaves the tables empty.
    static PathMgr instance;
    return instance;
}

namespace {
std::mutex g_folderPathMutex;
}

void initFolderTable()
{
    // Held for the whole of init, so a thread in folderPath waits until the table is complete
    // instead of starting its own init.
    std::lock_guard<std::mutex> lock(g_folderPathMutex);
    thePathMgr().init(PathMgr::ModeAutomatic);
}

std::string folderPath(int id)
{
    PathMgr& mgr = thePathMgr();
    {
        // Threads of the process link ask for folders too.
        std::lock_guard<std::mutex> lock(g_folderPathMutex);
        // Testing the flag under the lock lets only one of several first callers build the table.
        // The mutex is not recursive, so nothing that init calls, logging included, may ask
        // folderPath for a folder.
        if (!mgr.isInitialised())
            mgr.init(PathMgr::ModeAutomatic);
    }
    return mgr.getPath(id);
}

std::string recordingFolder(bool create)
{
    // This call also initialises the table when needed, which userDataRoot below depends on.
    const std::string movies = folderPath(DP_MOVIES);
    std::string folder = movies;
    // The test is made on the folder name without its trailing '/'; the size limit keeps a lone
    // "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!folder.empty() && platform::isWritableFolder(folder))
        return movies;
    const std::string& userRoot = thePathMgr().userDataRoot();
    if (userRoot.empty())
        return movies;
    // In the classic layout with a read-only data root the table already holds this same text, so
    // all that remains is to create the folder. In the per-user layout it replaces the public
    // movies folder.
    const std::string own = userRoot + kFolders[DP_MOVIES].subPath;
    if (create)
        platform::makeDirectories(own.substr(0, own.size() - 1));
    return own;
}

std::vector<std::string> readableFolders(int id)
{
    // Must come before shippedPath, which needs the roots and the layout that the first folderPath
    // call sets up.
    const std::string written = folderPath(id);
    const std::string shipped = thePathMgr().shippedPath(id);
    if (shipped == written)
        return {written};
    return {written, shipped};
}

std::string readableFile(int id, const std::string& name)
{
    const std::vector<std::string> folders = readableFolders(id);
    // The written folder is searched first, so a file saved by the program hides the shipped one
    // of the same name.
    for (const std::string& folder : folders)
        if (platform::fileExists(folder + name))
            return folder + name;
    // When the file is in neither folder, the answer is its place in the written folder. There is
    // always a front element, as readableFolders returns one or two folders.
    return folders.front() + name;
}
