#pragma once
// The container of a case file (".qel") and of a database file (".db"): version text, title,
// seek table, timing record, then the sections of humans, vehicles, tires, events, result windows
// and the environment. The container frames the file; each section is read and written by its
// owner (the human, vehicle and tire lists, the event list, the result-window list and the
// environment), which plugs in through CaseSectionOwner.
#include "foundation/CBinFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class CaseFile;

// Where each section's offset is kept.
struct CaseSeekTable {
    static constexpr int32_t kMarker = 999;
    int32_t marker = kMarker;
    int32_t endPosition = 0;  // after the last section written: the file length when complete
    int32_t reserved = 0;
    int32_t humanOffset = 0;
    int32_t vehicleOffset = 0;
    int32_t tireOffset = 0;
    int32_t environmentOffset = 0;
    int32_t eventOffset = 0;
    int32_t playbackOffset = 0;
};
static_assert(sizeof(CaseSeekTable) == 36, "CaseSeekTable is a 36-byte file image");
static_assert(offsetof(CaseSeekTable, humanOffset) == 12, "CaseSeekTable layout");
static_assert(offsetof(CaseSeekTable, environmentOffset) == 24, "CaseSeekTable layout");
static_assert(offsetof(CaseSeekTable, playbackOffset) == 32, "CaseSeekTable layout");

// The playback frame interval of the case (the frame rate is its inverse).
struct CaseTiming {
    int32_t first = 1;  // written as 1, never interpreted
    float frameInterval = 0.0333f;
};
static_assert(sizeof(CaseTiming) == 8, "CaseTiming is an 8-byte file image");

// The sections, in the order they follow each other in the file.
enum class CaseSection { Humans, Vehicles, Tires, Events, Playback, Environment };
constexpr int kCaseSectionCount = 6;

// The tag that begins each section.
constexpr int32_t kTagHumans = 1000;
constexpr int32_t kTagVehicles = 1001;
constexpr int32_t kTagTires = 1002;
constexpr int32_t kTagEnvironment = 1003;
constexpr int32_t kTagEvents = 1004;
constexpr int32_t kTagPlayback = 1005;
int32_t caseSectionTag(CaseSection section);

// The directory at the head of a list section: tag, capacity, count and one entry per object
// (its record's file offset and the first 30 characters of its name).
class SectionDirectory {
public:
    struct Entry {
        int32_t offset = 0;
        char name[30] = {};
    };
    static constexpr int32_t kEntrySize = 34;
    static constexpr int32_t kHeadSize = 12;
    // No list holds more objects than it has id slots.
    static constexpr int32_t kListLimit = 2048;

    explicit SectionDirectory(int32_t capacity = 0);

    // Reads tag, capacity, count and the entries at the current position. False, with nothing
    // allocated beyond what the file can hold, unless 0 <= count <= capacity <= kListLimit, the
    // entries lie inside the file and every entry's offset lies inside the file.
    bool read(CBinFile& file);
    // Seeks to offset (which must lie inside the file) and reads the directory there.
    bool readAt(CBinFile& file, int64_t offset);
    // Writes the directory; the first write remembers its position, a rewrite goes back to it.
    // Ends at the end of the file. A directory of more than kListLimit entries throws a file
    // exception: no save writes a section its reader refuses.
    void write(CBinFile& file, bool rewrite);

    // Records the next object: its offset and the first 30 characters of its name; count + 1.
    void addEntry(int32_t offset, const std::string& name);
    // The stored name (at most 30 characters, no terminator on disk).
    std::string entryName(int32_t index) const;

    int32_t tag = 0;
    int32_t capacity = 0;
    int32_t count = 0;
    std::vector<Entry> entries;
    int64_t position = -1;
};

// One section of the file, kept by the list or model that owns it. The container calls the
// reader with the section's offset from the seek table and the database flag, and the writer
// at the current position; both take the container, which gives the file's version.
class CaseSectionOwner {
public:
    virtual ~CaseSectionOwner() = default;
    // Reads the section at offset. A failure shows the owner's own message and gives false.
    virtual bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) = 0;
    // Writes the section at the current position; false fails the save.
    virtual bool writeSection(CBinFile& file, CaseFile& container) = 0;
    // Called on the result-window and environment owners once a case has been read whole.
    virtual void finishCaseLoad(CaseFile& /*container*/) {}
    // The container that now holds the owner (after it was made, and after a load moved it in).
    virtual void attachContainer(CaseFile& /*container*/) {}
    // Called just before a reset of the container lets the owner go: an owner holding much may
    // let go of it in steps that show their progress.
    virtual void release() {}
};

// Makes an empty owner; light: the environment's database form (name only).
using CaseSectionFactory = std::function<std::unique_ptr<CaseSectionOwner>(bool light)>;

// Installs the maker of a section's owner for every container created afterwards. Until one is
// installed (or after a null one) the section is stored empty: an empty directory for the lists,
// the database form with an empty name for the environment.
void registerCaseSection(CaseSection section, CaseSectionFactory factory);

class CaseFile {
public:
    static constexpr int32_t kNewestVersion = 99;
    static constexpr const char* kVersionText = "Version 9.9";
    static constexpr int32_t kTextBlock = 121;
    static constexpr int64_t kSeekTablePosition = 242;
    static constexpr int64_t kFirstSectionPosition = 286;

    // light: the environment is kept in its database form.
    explicit CaseFile(bool light = false);
    ~CaseFile();
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;

    // Empties the container: new section owners, the title "DefaultTitleName", no path. The
    // timing record and the file version stay.
    void reset(bool light);

    void setTitle(const std::string& text);
    void setPath(const std::string& text);
    const std::string& title() const { return title_; }
    const std::string& path() const { return path_; }

    // The number of a version text: the text after the first blank, (v + 0.05) x 10.
    static int32_t parseVersion(const char* text, size_t size);

    // Opens the file, checks its version (a newer one is refused with "ErCaseFromFuture"), reads
    // the title and the seek table. True with the file open after the seek table. With whole set
    // the file is read into memory first and read from there.
    bool openAndCheckVersion(const std::string& path, bool whole = false);

    // Reads a case (database false) or a database file. The file is read into new section owners;
    // only when everything was read do they replace the container's, so a failed load leaves the
    // container as it was.
    bool load(const std::string& path, bool database);

    // Writes the whole container to its path. The file is written beside the old one and replaces
    // it only when complete, so a failure leaves the previous file whole.
    bool save();
    bool saveAs(const std::string& path, const std::string& title);
    // As saveAs; size is the written file's length, -1 when it cannot be opened afterwards.
    bool saveAsWithSize(const std::string& path, const std::string& title, int32_t& size);

    // Checks a complete temporary file before it replaces the target: given its path and the
    // length written, 0 to go on or a negative code to refuse.
    using SaveCheck = std::function<int32_t(const std::string& temporaryPath, int64_t writtenLength)>;
    static constexpr int32_t kSaveWriteFailed = -14;
    // Writes the case with the title into a temporary file beside path, lets the check look at
    // it, and only then renames it over path. On success path and title become the container's;
    // otherwise the container and the file at path stay as they were. 0, the check's code, or
    // kSaveWriteFailed.
    int32_t saveChecked(const std::string& path, const std::string& title, const SaveCheck& check);

    // Opens the file and reads the human (1000) or vehicle (1001) directory into directory, or
    // the environment (1003) in its full form into the container's environment. The file stays
    // open.
    bool readSectionDirectory(const std::string& path, SectionDirectory& directory, int32_t tag);

    // The version of the file last opened (99 before any); section readers choose layouts by it.
    int32_t fileVersion() const { return fileVersion_; }
    void setFileVersion(int32_t version) { fileVersion_ = version; }
    int32_t newestVersion() const { return kNewestVersion; }
    bool isLight() const { return light_; }

    CaseTiming& timing() { return timing_; }
    const CaseSeekTable& seekTable() const { return seekTable_; }
    CBinFile& file() { return file_; }

    CaseSectionOwner& section(CaseSection which) { return *sections_[static_cast<size_t>(which)]; }
    template <typename T>
    T* sectionAs(CaseSection which)
    {
        // Asked for on every shown value: a section of exactly that type is taken without the
        // walk of a dynamic cast.
        CaseSectionOwner* owner = sections_[static_cast<size_t>(which)].get();
        if (owner && typeid(*owner) == typeid(T))
            return static_cast<T*>(owner);
        return dynamic_cast<T*>(owner);
    }

private:
    using Sections = std::array<std::unique_ptr<CaseSectionOwner>, kCaseSectionCount>;
    static Sections makeSections(bool light);
    void attachSections();
    bool readWhole(const std::string& path, bool database);
    bool writeAll(CBinFile& file);
    bool writeInto(CBinFile& disk);
    void rewriteSeekTable(CBinFile& file);
    static int32_t& offsetSlot(CaseSeekTable& table, CaseSection section);

    bool light_;
    Sections sections_;
    std::string title_;
    std::string path_;
    CBinFile file_;
    CaseSeekTable seekTable_;
    int32_t fileVersion_ = kNewestVersion;
    CaseTiming timing_;
};
