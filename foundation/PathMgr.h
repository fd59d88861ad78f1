#pragma once
// The folder table: in which folder the files of each kind live. Every file location of the
// application is asked for by folder id. Two layouts: the classic one keeps all data under one
// data root; the per-user one puts shared data under the public folders and per-user data under
// the user's local application-data folder. Folder texts use '/' and end with '/', so callers
// append file names directly.
#include <string>
#include <vector>

enum FolderId {
    DP_EXEC = 0,
    DP_USER = 1,
    DP_USERHIDDEN = 2,
    DP_USERROAM = 3,
    DP_PUBLIC = 4,
    DP_PUBLICHIDDEN = 5,
    DP_PROGRAMFILES = 6,
    DP_EXEROOT = 7,
    DP_CALCMETHODS = 8,
    DP_SYS = 9,
    DP_CALCMETHODSSUPPORT = 10,
    DP_TEMP = 11,
    DP_BRAKEIMAGE = 12,
    DP_EXPORT = 13,
    DP_EXPORTFORMATS = 14,
    DP_EXPORTOUTPUT = 15,
    DP_COLPULSE = 16,
    DP_POSPULSE = 17,
    DP_VELPULSE = 18,
    DP_ACCPULSE = 19,
    DP_IMPPULSE = 20,
    DP_COMMATERIALS = 21,
    DP_ENVMATERIALS = 22,
    DP_HUMMATERIALS = 23,
    DP_VEH_MATERIALS = 24,
    DP_CASE = 25,
    DP_DB = 26,
    DP_DBSOURCE = 27,
    DP_VBIN = 28,
    DP_TBIN = 29,
    DP_HBIN = 30,
    DP_ENVIRONIMAGES = 31,
    DP_ENVIRONTEXTURES = 32,
    DP_ENVIRONLIBRARY = 33,
    DP_MOVIES = 34,
    DP_VEHICLESIMAGES = 35,
    DP_WHEELSIMAGES = 36,
    DP_VEHICLESTEXTURES = 37,
    DP_TEXTURES = 38,
    DP_PALETTES = 39,
    DP_CONFIG = 40,
    DP_DXFCONVERTER = 41,
};

// Number of folder ids the table is built with.
constexpr int kFolderIdCount = DP_DXFCONVERTER + 1;

// The name of a folder id as the log writes it ("DP_SYS"); empty for an id outside the table.
const char* folderIdName(int id);

class PathMgr {
public:
    // Modes of init / setLayout.
    enum Mode { ModeClassic = 0, ModePerUser = 1, ModeAutomatic = 2 };

    PathMgr();
    virtual ~PathMgr();

    // Non-zero while the per-user layout is in force.
    virtual int isPerUserLayout() const;
    // init with the mode; returns the layout flag in force before.
    virtual int setLayout(int mode);
    // The folder of the id in the table of the layout in force; std::invalid_argument for an id
    // outside that table.
    virtual std::string getPath(int id) const;
    virtual std::string emptyPath() const;

    // Finds the roots, chooses the layout (0 classic, 1 per-user, 2 per-user exactly when a file
    // "Vista.app" is in the data root), builds that layout's table and logs it.
    virtual void init(int mode);
    // Stores the folder text at the id of the per-user or the classic table, growing it as needed.
    virtual void setPath(int id, const std::string& path, bool perUser);
    // The data root ($QELFILES, else the shipped root), program root and the shell folders.
    virtual void findRoots();
    virtual void buildClassic();
    virtual void buildPerUser();

    // True once init has run.
    bool isInitialised() const { return initialised_; }
    // Whether the data root may be written. When it may not, the folders the program writes into
    // (auto-saves, the database folders, cases, recordings, export output) lie under the user's
    // data folder in the same layout (userDataRoot), and files shipped in them are read from the
    // data root when the user's folder has none (readableFile).
    bool dataRootWritable() const { return dataRootWritable_; }
    // $XDG_DATA_HOME/veldra/ (empty when unknown).
    const std::string& userDataRoot() const { return userDataRoot_; }
    // The folder of the id under the data root, whatever the table says (the shipped files).
    std::string shippedPath(int id) const;

    const std::string& rootFolderName() const { return rootFolderName_; }
    const std::string& programRoot() const { return programRoot_; }
    const std::string& dataRoot() const { return dataRoot_; }
    const std::string& userProfileFolder() const { return userProfile_; }
    const std::string& userHiddenFolder() const { return userHidden_; }
    const std::string& userRoamingFolder() const { return userRoaming_; }
    const std::string& publicFolder() const { return public_; }
    const std::string& publicHiddenFolder() const { return publicHidden_; }
    const std::string& programFilesFolder() const { return programFiles_; }

protected:
    // Writes "Path <name> = <folder>" for every id of a table through the debug log.
    void logTable(bool perUser) const;

private:
    std::string rootFolderName_;
    std::string programRoot_;
    std::string userProfile_;
    std::string userHidden_;
    std::string userRoaming_;
    std::string public_;
    std::string publicHidden_;
    std::string programFiles_;
    std::string dataRoot_;
    std::string userDataRoot_;
    bool dataRootWritable_ = true;
    std::vector<std::string> classic_;
    std::vector<std::string> perUser_;
    int perUserLayout_ = 0;
    bool initialised_ = false;
};

// The application's one folder table. Not initialised until someone calls init (the application
// does so at start-up in automatic mode).
PathMgr& thePathMgr();

// Initialises the application's table in automatic mode, which logs every folder: the
// application calls it at start-up.
void initFolderTable();

// The folder of an id in the application's table; initialises the table in automatic mode on
// first use when nobody has.
std::string folderPath(int id);

// The folder video recordings go to: the movies folder of the table when it exists and may be
// written; otherwise the movies folder under the user's data folder (where the folders written
// with a read-only data root lie), made when create is set. Empty when there is none.
std::string recordingFolder(bool create);

// The file of that name in the folder of the id: the one the program wrote when it exists, else
// the one shipped in the data root (which differ only when the data root is read-only).
std::string readableFile(int id, const std::string& name);
// The folders to look in for files of the id, the written one first (one folder when they are
// the same).
std::vector<std::string> readableFolders(int id);
