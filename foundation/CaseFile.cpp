/*
 * Keeps a case as a set of section owners and reads or writes it as one file: version text, title,
 * seek table, timing block, then the sections. Registered factories make the owners, and empty
 * ones fill the slots without a factory, so factories must be registered before the container that
 * needs them is made. Loading fills a second container by the offsets of the seek table and moves
 * its parts over only after success. Saving puts an image together in memory, writes it to a
 * temporary file and renames that over the target.
 */
#include "foundation/CaseFile.h"

#include "foundation/AppServices.h"
#include "foundation/Configuration.h"
#include "foundation/PlaybackStep.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/PlainNumbers.h"
#include "foundation/Resources.h"
#include "platform/AtomicFile.h"
#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The table is built at its first use, so registrations made during static initialization in other
// sources find it ready whatever their order.
std::array<CaseSectionFactory, kCaseSectionCount>& sectionFactories()
{
    static std::array<CaseSectionFactory, kCaseSectionCount> factories;
    return factories;
}

// The order of writing. Reading goes by the offsets in the seek table, so it does not depend on
// this order.
constexpr CaseSection kFileOrder[kCaseSectionCount] = {CaseSection::Humans, CaseSection::Vehicles,
                                                       CaseSection::Tires,  CaseSection::Events,
                                                       CaseSection::Playback, CaseSection::Environment};

// The message of a section that has no owner yet and cannot be read.
constexpr const char* kSectionReadMessage = "ErCaseSectionBadFileReadMsg";

// A list section whose owner is not installed: stored as an empty directory. A file whose
// section holds objects is refused rather than read without them (a later save would drop them).
class EmptyListSection : public CaseSectionOwner {
public:
    explicit EmptyListSection(int32_t tag) : tag_(tag) {}

    bool readSection(CBinFile& file, int32_t offset, bool, CaseFile&) override
    {
        SectionDirectory directory;
        bool ok = false;
        try {
            ok = directory.readAt(file, offset) && directory.count == 0;
        } catch (const CFileException&) {
            ok = false;
        }
        if (!ok)
            showMessageKey(kSectionReadMessage);
        return ok;
    }

    bool writeSection(CBinFile& file, CaseFile&) override
    {
        SectionDirectory directory(0);
        directory.tag = tag_;
        directory.write(file, false);
        return true;
    }

private:
    int32_t tag_;
};

// The environment while its owner is not installed: the database form with an empty name.
class EmptyEnvironmentSection : public CaseSectionOwner {
public:
    static constexpr int32_t kModelTag = 1400;

    bool readSection(CBinFile& file, int32_t offset, bool, CaseFile&) override
    {
        bool ok = false;
        try {
            ok = read(file, offset);
        } catch (const CFileException&) {
            ok = false;
        }
        if (!ok)
            showMessageKey(kSectionReadMessage);
        return ok;
    }

    bool writeSection(CBinFile& file, CaseFile&) override
    {
        // The fields go out one by one, so no padding gets in: 4 + 4 + 1 + 100 + 31 = 140 bytes,
        // in the order read() takes them.
        int32_t tag = kTagEnvironment;
        int32_t modelTag = kModelTag;
        uint8_t loaded = loaded_;
        char location[100] = {};
        file.transferValue(tag, kTransferWrite);
        file.transferValue(modelTag, kTransferWrite);
        file.transferValue(loaded, kTransferWrite);
        file.transferValue(location, kTransferWrite);
        file.transferValue(name_, kTransferWrite);
        return true;
    }

private:
    bool read(CBinFile& file, int32_t offset)
    {
        if (offset < 0 || offset >= file.length())
            return false;
        file.seek(offset, CBinFile::begin);
        // Everything is read into locals first, so the members stay as they were when the file
        // ends early or a tag differs.
        int32_t tag = 0;
        int32_t modelTag = 0;
        char location[100];
        char name[31];
        uint8_t loaded = 0;
        if (!file.transferValue(tag, kTransferRead) || tag != kTagEnvironment)
            return false;
        if (!file.transferValue(modelTag, kTransferRead) || modelTag != kModelTag)
            return false;
        if (!file.transferValue(loaded, kTransferRead) || !file.transferValue(location, kTransferRead) ||
            !file.transferValue(name, kTransferRead))
            return false;
        loaded_ = loaded;
        std::memcpy(name_, name, sizeof name_);
        name_[sizeof name_ - 1] = '\0';
        return true;
    }

    uint8_t loaded_ = 0;
    char name_[31] = {};
};

void showStatus(const char* key)
{
    if (appServices().hasMainWindow())
        appServices().setStatusText(languageText(key));
}

// A file that cannot be created: access denied has its own message, any other cause the
// system's text.
void showCreateFailure(int error)
{
    if (error == EACCES || error == EPERM || error == EROFS)
        showMessageKey("ErSaveFilePermissionDenied");
    else
        showMessage(std::strerror(error));
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a path that itself contains %s is not
    // expanded again and the loop ends. what must not be empty, since an empty string is found
    // everywhere.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

int32_t caseSectionTag(CaseSection section)
{
    switch (section) {
    case CaseSection::Humans:
        return kTagHumans;
    case CaseSection::Vehicles:
        return kTagVehicles;
    case CaseSection::Tires:
        return kTagTires;
    case CaseSection::Events:
        return kTagEvents;
    case CaseSection::Playback:
        return kTagPlayback;
    case CaseSection::Environment:
        return kTagEnvironment;
    }
    return 0;
}

void registerCaseSection(CaseSection section, CaseSectionFactory factory)
{
    sectionFactories()[static_cast<size_t>(section)] = std::move(factory);
}

// ---- SectionDirectory ----

SectionDirectory::SectionDirectory(int32_t capacity)
{
    if (capacity > 0) {
        this->capacity = capacity;
        // The entries exist from the start, so the directory can be written at its full size
        // before addEntry fills them.
        entries.resize(static_cast<size_t>(capacity));
    }
}

bool SectionDirectory::read(CBinFile& file)
{
    int32_t head[3];
    if (!file.transfer(head, static_cast<int32_t>(sizeof head), kTransferRead))
        return false;
    tag = head[0];
    capacity = head[1];
    count = head[2];
    entries.clear();
    if (capacity < 0 || capacity > kListLimit || count < 0 || count > capacity)
        return false;
    // Room for the whole capacity must be in the file, although just count entries are read. The
    // product is formed in 64 bits so that it cannot overflow.
    if (static_cast<int64_t>(capacity) * kEntrySize > file.bytesLeft())
        return false;
    const int64_t fileLength = file.length();
    // The vector gets count entries, not capacity: the unused tail is neither read nor skipped, so
    // the file is left behind the last used entry. addEntry finds no free entry in a directory
    // that was read.
    entries.resize(static_cast<size_t>(count));
    for (Entry& entry : entries) {
        if (!file.transferValue(entry.offset, kTransferRead) || !file.transferValue(entry.name, kTransferRead))
            return false;
        if (entry.offset < 0 || entry.offset >= fileLength)
            return false;
    }
    return true;
}

bool SectionDirectory::readAt(CBinFile& file, int64_t offset)
{
    if (offset < 0 || offset + kHeadSize > file.length())
        return false;
    file.seek(offset, CBinFile::begin);
    return read(file);
}

void SectionDirectory::write(CBinFile& file, bool rewrite)
{
    // A directory the reader would refuse is never written: the save fails instead.
    if (capacity > kListLimit || count > kListLimit)
        throw CFileException(CFileException::generic, EOVERFLOW);
    // The first write remembers its place; a rewrite returns there once the offsets are known. A
    // rewrite with no place remembered counts as a first write.
    if (!rewrite || position < 0)
        position = file.tell();
    else
        file.seek(position, CBinFile::begin);
    file.transferValue(tag, kTransferWrite);
    file.transferValue(capacity, kTransferWrite);
    file.transferValue(count, kTransferWrite);
    const Entry empty;
    for (int32_t i = 0; i < capacity; ++i) {
        // Missing entries go out empty, so a directory of unchanged capacity takes the same number
        // of bytes each time and a rewrite cannot run into the objects behind it.
        Entry entry = static_cast<size_t>(i) < entries.size() ? entries[static_cast<size_t>(i)] : empty;
        file.transferValue(entry.offset, kTransferWrite);
        file.transferValue(entry.name, kTransferWrite);
    }
    // Back to the end, so that the next object is appended after a rewrite.
    file.seek(0, CBinFile::end);
}

void SectionDirectory::addEntry(int32_t offset, const std::string& name)
{
    if (count < 0 || static_cast<size_t>(count) >= entries.size())
        return;
    Entry& entry = entries[static_cast<size_t>(count)];
    entry.offset = offset;
    // The field is cleared first so that a short name leaves no rest of an older one. A name that
    // fills the field has no terminator, which is why entryName reads it with a bound.
    std::memset(entry.name, 0, sizeof entry.name);
    std::memcpy(entry.name, name.data(), std::min(name.size(), sizeof entry.name));
    ++count;
}

std::string SectionDirectory::entryName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return std::string();
    const Entry& entry = entries[static_cast<size_t>(index)];
    return boundedText(entry.name, sizeof entry.name);
}

// ---- CaseFile ----

CaseFile::Sections CaseFile::makeSections(bool light)
{
    Sections sections;
    for (int i = 0; i < kCaseSectionCount; ++i) {
        const CaseSectionFactory& factory = sectionFactories()[static_cast<size_t>(i)];
        if (factory)
            sections[static_cast<size_t>(i)] = factory(light);
        // A factory may be absent or return null; after this loop each slot holds an owner either
        // way.
        if (sections[static_cast<size_t>(i)])
            continue;
        CaseSection which = static_cast<CaseSection>(i);
        if (which == CaseSection::Environment)
            sections[static_cast<size_t>(i)] = std::make_unique<EmptyEnvironmentSection>();
        else
            sections[static_cast<size_t>(i)] = std::make_unique<EmptyListSection>(caseSectionTag(which));
    }
    return sections;
}

CaseFile::CaseFile(bool light) : light_(light), sections_(makeSections(light))
{
    // This runs before timing_.frameInterval is set below, so attachContainer must not depend on
    // the interval.
    attachSections();
    // The settings' interval (kept through the playback rule); without settings, the default
    // through that rule.
    const Configuration* configuration = theConfiguration();
    timing_.frameInterval =
        configuration ? configuration->playbackInterval
                      : playbackoptions::stepForInterval(playbackoptions::kDefaultPlaybackInterval).interval;
}

CaseFile::~CaseFile() = default;

void CaseFile::attachSections()
{
    for (auto& section : sections_)
        if (section)
            section->attachContainer(*this);
}

void CaseFile::reset(bool light)
{
    light_ = light;
    // The old owners are released while all of them still exist, then replaced together. timing_,
    // fileVersion_ and seekTable_ keep their values through a reset.
    for (auto& section : sections_)
        if (section)
            section->release();
    sections_ = makeSections(light);
    attachSections();
    setTitle(languageText("DefaultTitleName"));
    path_.clear();
}

void CaseFile::setTitle(const std::string& text)
{
    title_ = text.substr(0, static_cast<size_t>(kTextBlock - 1));
}

void CaseFile::setPath(const std::string& text)
{
    path_ = text.substr(0, 200);
}

int32_t CaseFile::parseVersion(const char* text, size_t size)
{
    std::string version = boundedText(text, size);
    size_t blank = version.find(' ');
    // The number is what follows the first blank; a text without one counts as version 0.
    if (blank == std::string::npos)
        return 0;
    const float number = static_cast<float>(plainAtof(version.c_str() + blank + 1));
    // The version is counted in tenths. For 4.3 the sum is 4.35, ten times that 43.5, and the
    // conversion cuts it to 43; without the 0.05 a product just below 43 would become 42.
    const float rounded = static_cast<float>(static_cast<double>(number) + 0.05);
    const float scaled = rounded * 10.0f;
    // A number no int32 holds is a damaged text: beyond the newest when large, the oldest when small.
    if (std::isnan(scaled) || scaled >= 2147483647.0f)
        return INT32_MAX;
    if (scaled <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

// Reads the head in file order and leaves file_ open at the timing block on success, closed on
// failure. fileVersion_ and title_ may already have changed when a later part fails, so load()
// runs it on a container it can throw away.
bool CaseFile::openAndCheckVersion(const std::string& path, bool whole)
{
    if (!(whole ? file_.openWholeForReading(path) : file_.open(path, CBinFile::modeRead)))
        return false;
    try {
        char text[kTextBlock];
        if (!file_.transferValue(text, kTransferRead)) {
            file_.close();
            return false;
        }
        int32_t version = parseVersion(text, sizeof text);
        if (version > kNewestVersion) {
            file_.close();
            showMessage(replaceAll(languageText("ErCaseFromFuture"), "%s", path));
            return false;
        }
        fileVersion_ = version;
        if (!file_.transferValue(text, kTransferRead)) {
            file_.close();
            return false;
        }
        title_ = boundedText(text, kTextBlock - 1);
        CaseSeekTable table;
        if (!file_.transferValue(table, kTransferRead) || table.marker != CaseSeekTable::kMarker) {
            file_.close();
            return false;
        }
        seekTable_ = table;
    } catch (const CFileException&) {
        file_.close();
        return false;
    }
    return true;
}

bool CaseFile::readWhole(const std::string& path, bool database)
{
    // The sections are read through the stream's buffer; the large arrays (surface patches, the
    // scene) go straight from the file to where they are kept, without a copy of the whole file.
    if (!openAndCheckVersion(path, false))
        return false;
    bool ok = false;
    try {
        // The timing block lies directly behind the seek table, so it is read before a section
        // moves the position.
        ok = file_.transferValue(timing_, kTransferRead);
        struct Step {
            CaseSection section;
            const char* status;
            int32_t offset;
        };
        const Step objects[] = {
            {CaseSection::Humans, "PaneTextLoadHumanData", seekTable_.humanOffset},
            {CaseSection::Vehicles, "PaneTextLoadVehicleData", seekTable_.vehicleOffset},
            {CaseSection::Tires, "PaneTextLoadTireData", seekTable_.tireOffset},
            {CaseSection::Environment, "PaneTextLoadEnvironmentData", seekTable_.environmentOffset},
        };
        for (const Step& step : objects) {
            if (!ok)
                break;
            showStatus(step.status);
            ok = section(step.section).readSection(file_, step.offset, database, *this);
        }
        if (ok) {
            setPath(path);
            if (!database) {
                showStatus("PaneTextLoadEventData");
                ok = section(CaseSection::Events).readSection(file_, seekTable_.eventOffset, false, *this);
                if (ok) {
                    showStatus("PaneTextLoadPlaybackData");
                    ok = section(CaseSection::Playback).readSection(file_, seekTable_.playbackOffset, false, *this);
                }
            }
        }
    } catch (const CFileException&) {
        ok = false;
    } catch (const std::bad_alloc&) {
        // A count in a damaged file asked for more memory than there is: the file is refused.
        ok = false;
    }
    file_.close();
    return ok;
}

bool CaseFile::load(const std::string& path, bool database)
{
    // Read into a container of its own: a file that fails half-way leaves this one untouched.
    CaseFile fresh(light_);
    fresh.timing_ = timing_;
    if (!fresh.readWhole(path, database))
        return false;

    // Moving the owners hands over their data without a copy. For a database the events and the
    // playback of this container stay; title, path, timing and offsets are replaced in both cases.
    for (CaseSection which : {CaseSection::Humans, CaseSection::Vehicles, CaseSection::Tires, CaseSection::Environment})
        sections_[static_cast<size_t>(which)] = std::move(fresh.sections_[static_cast<size_t>(which)]);
    if (!database) {
        sections_[static_cast<size_t>(CaseSection::Events)] =
            std::move(fresh.sections_[static_cast<size_t>(CaseSection::Events)]);
        sections_[static_cast<size_t>(CaseSection::Playback)] =
            std::move(fresh.sections_[static_cast<size_t>(CaseSection::Playback)]);
    }
    title_ = fresh.title_;
    path_ = fresh.path_;
    timing_ = fresh.timing_;
    fileVersion_ = fresh.fileVersion_;
    seekTable_ = fresh.seekTable_;
    // The moved owners were attached to fresh, which ends with this function, so they must be
    // attached here before finishCaseLoad runs on them.
    attachSections();
    if (!database) {
        // Both finishing steps run when the sections, path and timing are in place; the
        // environment goes before the playback.
        section(CaseSection::Environment).finishCaseLoad(*this);
        section(CaseSection::Playback).finishCaseLoad(*this);
    }
    return true;
}

int32_t& CaseFile::offsetSlot(CaseSeekTable& table, CaseSection section)
{
    switch (section) {
    case CaseSection::Humans:
        return table.humanOffset;
    case CaseSection::Vehicles:
        return table.vehicleOffset;
    case CaseSection::Tires:
        return table.tireOffset;
    case CaseSection::Events:
        return table.eventOffset;
    case CaseSection::Playback:
        return table.playbackOffset;
    case CaseSection::Environment:
        break;
    }
    return table.environmentOffset;
}

// endPosition must be up to date before this call, because writing goes on from there.
void CaseFile::rewriteSeekTable(CBinFile& file)
{
    file.seek(kSeekTablePosition, CBinFile::begin);
    file.transferValue(seekTable_, kTransferWrite);
    file.seek(seekTable_.endPosition, CBinFile::begin);
}

bool CaseFile::writeAll(CBinFile& file)
{
    char text[kTextBlock] = {};
    std::strcpy(text, kVersionText);
    file.transferValue(text, kTransferWrite);
    std::memset(text, 0, sizeof text);
    std::memcpy(text, title_.data(), std::min(title_.size(), sizeof text - 1));
    file.transferValue(text, kTransferWrite);

    // The table is written once now to take its place; the offsets are filled in as the sections
    // are written.
    seekTable_ = CaseSeekTable();
    file.transferValue(seekTable_, kTransferWrite);
    seekTable_.endPosition = static_cast<int32_t>(file.tell());
    file.transferValue(timing_, kTransferWrite);

    for (CaseSection which : kFileOrder) {
        // The offset is taken before the owner writes. The owner must leave the file at its end,
        // since tell() then gives endPosition, where the next section starts.
        offsetSlot(seekTable_, which) = static_cast<int32_t>(file.tell());
        if (!section(which).writeSection(file, *this))
            return false;
        seekTable_.endPosition = static_cast<int32_t>(file.tell());
        rewriteSeekTable(file);
    }
    file.seek(kSeekTablePosition, CBinFile::begin);
    file.transferValue(seekTable_, kTransferWrite);
    file.flush();
    return true;
}

bool CaseFile::writeInto(CBinFile& disk)
{
    // The case is put together in memory, where the sections go back to fill in their
    // directories and the seek table without a write each, and reaches the disk in one write.
    // The image's memory is that of the image of the save before (kept, as the large arrays
    // are), made room for once at the length of the case when it was last read or written.
    CBinFile image;
    // Declared after image and so destroyed before it: on each way out, exceptions included, the
    // buffer goes back for the next save. close() leaves the vector alone, so this holds after it
    // too.
    struct KeepImage {
        CBinFile& image;
        ~KeepImage() { platform::keepBytes(image.takeMemory()); }
    } keep {image};
    try {
        // The kept vector must come back with size zero: openMemory takes its bytes as contents,
        // and those this save does not overwrite would end up in the file.
        image.openMemory(platform::takeKeptBytes());
        // An endPosition of 1000000 reserves 1065536 bytes; the spare 65536 leave room for growth,
        // and the maximum keeps a negative value from becoming a huge size.
        image.reserveMemory(static_cast<size_t>(std::max<int32_t>(seekTable_.endPosition, 0)) + (1 << 16));
        if (!writeAll(image))
            return false;
    } catch (const std::bad_alloc&) {
        // Without the memory for the image the case is written to the disk as it goes.
        image.close();
        return writeAll(disk);
    }
    const std::vector<char>& bytes = image.memory();
    // Offsets in the seek table and the count of a write are int32, so a larger image cannot be
    // stored.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        throw CFileException(CFileException::generic, EOVERFLOW);
    disk.writeChecked(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Flushed here so that a failing write throws, as close() would not report it.
    disk.flush();
    return true;
}

bool CaseFile::save()
{
    if (path_.empty())
        return false;
    // The new file is written beside the old one and renamed over it only when complete.
    platform::AtomicFile target(path_);
    if (!target.isOpen()) {
        showCreateFailure(errno);
        return false;
    }
    // The new file takes the old one's mode, so a write-protected case refuses here.
    CBinFile file;
    if (!file.open(target.temporaryPath(), CBinFile::modeCreate)) {
        showCreateFailure(errno);
        return false;
    }
    bool ok = false;
    try {
        ok = writeInto(file);
    } catch (const CFileException& e) {
        showMessage(std::strerror(e.osError()));
        ok = false;
    }
    file.close();
    if (!ok)
        return false;
    // The last data reach the disk and the file its name here: a failure says why.
    if (!target.commit()) {
        showMessage(std::strerror(target.error()));
        return false;
    }
    return true;
}

bool CaseFile::saveAs(const std::string& path, const std::string& title)
{
    // Path and title are adopted before the save and stay so if it fails; saveChecked keeps them
    // only on success.
    setPath(path);
    setTitle(title);
    return save();
}

bool CaseFile::saveAsWithSize(const std::string& path, const std::string& title, int32_t& size)
{
    bool ok = saveAs(path, title);
    CBinFile written;
    // path_ is opened rather than path because setPath may have cut it. After a failed save this
    // is the size of whatever file has that name, or -1 when none opens.
    size = written.open(path_, CBinFile::modeRead) ? static_cast<int32_t>(written.length()) : -1;
    return ok;
}

int32_t CaseFile::saveChecked(const std::string& path, const std::string& title, const SaveCheck& check)
{
    // The container keeps at most 200 characters of a path: a longer one could not be saved
    // again under the same name.
    if (path.empty() || path.size() > 200)
        return kSaveWriteFailed;
    platform::AtomicFile target(path);
    if (!target.isOpen()) {
        showCreateFailure(errno);
        return kSaveWriteFailed;
    }
    CBinFile file;
    if (!file.open(target.temporaryPath(), CBinFile::modeCreate)) {
        showCreateFailure(errno);
        return kSaveWriteFailed;
    }
    const std::string oldTitle = title_;
    // writeAll takes the title from title_, so the new one must be in place during the write; the
    // old one comes back on failure.
    setTitle(title);
    bool ok = false;
    int64_t length = -1;
    try {
        ok = writeInto(file);
        length = file.length();
    } catch (const CFileException& e) {
        showMessage(std::strerror(e.osError()));
        ok = false;
    }
    // Closed first, so that the check can open the temporary file by name and find it complete.
    file.close();
    int32_t code = ok ? 0 : kSaveWriteFailed;
    // A nonzero code from the check stops the commit and is returned unchanged; an empty check is
    // skipped.
    if (code == 0 && check)
        code = check(target.temporaryPath(), length);
    if (code == 0 && !target.commit())
        code = kSaveWriteFailed;
    if (code != 0) {
        target.discard();
        title_ = oldTitle;
        return code;
    }
    setPath(path);
    return 0;
}

bool CaseFile::readSectionDirectory(const std::string& path, SectionDirectory& directory, int32_t tag)
{
    // Runs on this container, so its title, version and seek table become those of the file. file_
    // stays open after the version check has passed; the next opening closes it.
    if (!openAndCheckVersion(path))
        return false;
    try {
        switch (tag) {
        case kTagHumans:
            return directory.readAt(file_, seekTable_.humanOffset);
        case kTagVehicles:
            return directory.readAt(file_, seekTable_.vehicleOffset);
        case kTagEnvironment:
            // The environment is not read as a directory: its owner reads itself into this
            // container and directory stays untouched.
            return section(CaseSection::Environment).readSection(file_, seekTable_.environmentOffset, false, *this);
        default:
            return false;
        }
    } catch (const CFileException&) {
        return false;
    }
}
