/*
 * Checks the case container by saving files to a temporary folder, reading their raw bytes,
 * altering them and loading them again. Small section owners, registered for one test at a time,
 * take part in the container's save and load: one stores names, one fails, one records the seek
 * table. The container makes its owners when it is constructed, so a test registers its factory
 * first. Failures are judged by the result, the messages recorded, and what is left on disk or in
 * the container.
 */
#include "foundation/CaseFile.h"
#include "platform/tests/FileBytes.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "platform/tests/CommaDecimalLocale.h"
#include "platform/tests/TempDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iterator>

namespace {

using Bytes = std::vector<char>;

// Copies through memcpy because the file's fields are not aligned: the seek table starts at 242,
// which is not a multiple of 4. The range is unchecked, so at plus the size of T must lie within
// bytes.
template <typename T>
T valueAt(const Bytes& bytes, size_t at)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <typename T>
void putAt(Bytes& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

size_t filesIn(const std::string& folder)
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

// Installs a section owner for the test's duration.
class ScopedSection {
public:
    ScopedSection(CaseSection section, CaseSectionFactory factory) : section_(section)
    {
        registerCaseSection(section, std::move(factory));
    }
    // Drops the factory, which may capture the test's locals by reference (seen, list) and must
    // not be called once they are gone. A factory registered earlier for the section is not put
    // back, so two of these for one section must not overlap.
    ~ScopedSection() { registerCaseSection(section_, nullptr); }

private:
    CaseSection section_;
};

// A list of named objects written the way every list section is: a placeholder directory, the
// records, then the directory again.
class NameListSection : public CaseSectionOwner {
public:
    std::vector<std::string> names;

    // Goes to each record by its entry's offset rather than reading on from the last one. The
    // names are appended, so a second read into the same owner would double the list.
    bool readSection(CBinFile& file, int32_t offset, bool, CaseFile&) override
    {
        SectionDirectory directory;
        if (!directory.readAt(file, offset) || directory.tag != kTagVehicles)
            return false;
        for (const SectionDirectory::Entry& entry : directory.entries) {
            file.seek(entry.offset, CBinFile::begin);
            std::string name;
            if (!file.transferAllocString(name, kTransferRead))
                return false;
            names.push_back(name);
        }
        return true;
    }

    bool writeSection(CBinFile& file, CaseFile&) override
    {
        // The capacity is fixed to the number of names here, so the first write takes up the
        // directory's final size (12 + 34 bytes a name) and the records behind it need not move
        // when it is written again.
        SectionDirectory directory(static_cast<int32_t>(names.size()));
        directory.tag = kTagVehicles;
        directory.write(file, false);
        for (std::string& name : names) {
            // The position has to be taken before the name is written: it is where the record
            // starts, and readSection seeks there.
            directory.addEntry(static_cast<int32_t>(file.tell()), name);
            file.transferAllocString(name, kTransferWrite);
        }
        directory.write(file, true);
        return true;
    }
};

// An event section that fails half-way through its writing.
class FailingSection : public CaseSectionOwner {
public:
    explicit FailingSection(bool throws) : throws_(throws) {}
    bool readSection(CBinFile&, int32_t, bool, CaseFile&) override { return true; }
    bool writeSection(CBinFile& file, CaseFile&) override
    {
        // Four bytes of the section go out before it fails, so the save is given up with a partly
        // written file. The thrown exception brings the user one message, the plain false none.
        int32_t tag = kTagEvents;
        file.transferValue(tag, kTransferWrite);
        if (throws_)
            throw CFileException(CFileException::diskFull, ENOSPC);
        return false;
    }

private:
    bool throws_;
};

// The seek table as it stood on disk when each section began to be written.
struct SeekTableRecorder : CaseSectionOwner {
    std::vector<CaseSeekTable>* seen;
    explicit SeekTableRecorder(std::vector<CaseSeekTable>* s) : seen(s) {}
    bool readSection(CBinFile&, int32_t, bool, CaseFile&) override { return true; }
    bool writeSection(CBinFile& file, CaseFile&) override
    {
        // The read leaves the file just behind the seek table, so the position is kept and
        // restored; otherwise the directory below would be written over the timing record that
        // follows the table.
        int64_t here = file.tell();
        CaseSeekTable table;
        file.seek(CaseFile::kSeekTablePosition, CBinFile::begin);
        file.transferValue(table, kTransferRead);
        seen->push_back(table);
        file.seek(here, CBinFile::begin);
        SectionDirectory empty;
        empty.tag = kTagTires;
        empty.write(file, false);
        return true;
    }
};

std::string saveEmptyCase(const TempDir& dir, const std::string& name, const std::string& title = "Empty case")
{
    CaseFile container;
    std::string path = dir.file(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return the path; after a failed save the test goes on.
    EXPECT_TRUE(container.saveAs(path, title));
    return path;
}

}  // namespace

// A new case steps by the settings' interval, 1/30 s by default (the settings' 0.0333 through the
// playback rule), also without settings.
TEST(CaseFile, ANewCaseStepsByTheRuleOfThePlaybackInterval)
{
    // The previous settings are put back at the end because configuration is a local and the
    // global pointer must not outlive it. EXPECT checks do not leave the test early, so the last
    // line is reached.
    Configuration* previous = theConfiguration();
    setTheConfiguration(nullptr);
    EXPECT_EQ(CaseFile().timing().frameInterval, float(1.0 / 30.0));
    Configuration configuration;
    setTheConfiguration(&configuration);
    EXPECT_EQ(CaseFile().timing().frameInterval, float(1.0 / 30.0));
    configuration.playbackInterval = 0.3f;
    EXPECT_EQ(CaseFile().timing().frameInterval, 0.3f);
    setTheConfiguration(previous);
}

TEST(CaseFile, EmptyCaseHasTheContainerLayout)
{
    TempDir dir;
    Configuration configuration;
    configuration.playbackInterval = 0.04f;
    setTheConfiguration(&configuration);
    std::string path = saveEmptyCase(dir, "empty.qel");
    // The settings are taken off before the checks, since a failing ASSERT would leave the test
    // with the global pointer on a dead local.
    setTheConfiguration(nullptr);
    Bytes bytes = fileBytes(path);

    // The 286 bytes ahead of the sections are the version text (121), the title (121), the seek
    // table (36) and the timing (8). Five empty directories of 12 bytes and an environment of 140
    // follow, 486 in all.
    ASSERT_EQ(bytes.size(), 286u + 5 * 12 + 140);
    EXPECT_EQ(std::string(bytes.data()), "Version 9.9");
    for (size_t i = 11; i < 121; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(std::string(bytes.data() + 121), "Empty case");

    CaseSeekTable table = valueAt<CaseSeekTable>(bytes, 242);
    EXPECT_EQ(table.marker, 999);
    EXPECT_EQ(table.endPosition, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(table.reserved, 0);
    // Each empty directory is 12 bytes, so the offsets go up by 12 from 286. The environment comes
    // last in the file, though its field in the table stands before that of the events.
    EXPECT_EQ(table.humanOffset, 286);
    EXPECT_EQ(table.vehicleOffset, 298);
    EXPECT_EQ(table.tireOffset, 310);
    EXPECT_EQ(table.eventOffset, 322);
    EXPECT_EQ(table.playbackOffset, 334);
    EXPECT_EQ(table.environmentOffset, 346);

    CaseTiming timing = valueAt<CaseTiming>(bytes, 278);
    EXPECT_EQ(timing.first, 1);
    EXPECT_FLOAT_EQ(timing.frameInterval, 0.04f);

    struct Section {
        int32_t offset;
        int32_t tag;
    } sections[] = {{table.humanOffset, 1000}, {table.vehicleOffset, 1001}, {table.tireOffset, 1002},
                    {table.eventOffset, 1004}, {table.playbackOffset, 1005}};
    for (const Section& s : sections) {
        EXPECT_EQ(valueAt<int32_t>(bytes, static_cast<size_t>(s.offset)), s.tag);
        EXPECT_EQ(valueAt<int32_t>(bytes, static_cast<size_t>(s.offset) + 4), 0) << "capacity";
        EXPECT_EQ(valueAt<int32_t>(bytes, static_cast<size_t>(s.offset) + 8), 0) << "count";
    }
    // The environment in its database form: tags, loaded flag, empty location, empty name.
    EXPECT_EQ(valueAt<int32_t>(bytes, 346), 1003);
    EXPECT_EQ(valueAt<int32_t>(bytes, 350), 1400);
    for (size_t i = 354; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    // An empty database file has the same layout.
    CaseFile database(true);
    std::string dbPath = dir.file("empty.db");
    ASSERT_TRUE(database.saveAs(dbPath, "Empty case"));
    EXPECT_EQ(fileBytes(dbPath).size(), bytes.size());
}

TEST(CaseFile, SaveLoadSaveGivesIdenticalBytes)
{
    ScopedSection vehicles(CaseSection::Vehicles, [](bool) { return std::make_unique<NameListSection>(); });
    TempDir dir;
    CaseFile container;
    auto* list = container.sectionAs<NameListSection>(CaseSection::Vehicles);
    ASSERT_NE(list, nullptr);
    // 31 letters are one more than a directory entry holds, so the check of read->names shows that
    // names come from the records.
    list->names = {"Sedan", std::string(31, 'L')};
    container.timing().frameInterval = 0.02f;
    std::string first = dir.file("first.qel");
    ASSERT_TRUE(container.saveAs(first, "Round trip"));

    CaseFile loaded;
    ASSERT_TRUE(loaded.load(first, false));
    EXPECT_EQ(loaded.title(), "Round trip");
    EXPECT_EQ(loaded.path(), first);
    EXPECT_EQ(loaded.fileVersion(), 99);
    EXPECT_FLOAT_EQ(loaded.timing().frameInterval, 0.02f);
    auto* read = loaded.sectionAs<NameListSection>(CaseSection::Vehicles);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->names, list->names);

    std::string second = dir.file("second.qel");
    ASSERT_TRUE(loaded.saveAs(second, "Round trip"));
    EXPECT_EQ(fileBytes(second), fileBytes(first));

    // The directory keeps the first 30 characters of a longer name, without a terminator.
    SectionDirectory directory;
    ASSERT_TRUE(loaded.readSectionDirectory(first, directory, kTagVehicles));
    ASSERT_EQ(directory.count, 2);
    EXPECT_EQ(directory.capacity, 2);
    EXPECT_EQ(directory.entryName(0), "Sedan");
    EXPECT_EQ(directory.entryName(1), std::string(30, 'L'));
    SectionDirectory other;
    EXPECT_FALSE(loaded.readSectionDirectory(first, other, kTagTires));
}

TEST(CaseFile, SeekTableIsRewrittenAfterEachSection)
{
    std::vector<CaseSeekTable> seen;
    ScopedSection tires(CaseSection::Tires, [&seen](bool) { return std::make_unique<SeekTableRecorder>(&seen); });
    TempDir dir;
    saveEmptyCase(dir, "table.qel");
    // One table, taken when the tires are about to be written: humans and vehicles (12 bytes each
    // from 286) are already in it with the end at 310, while the tires' own offset is still 0.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].humanOffset, 286);
    EXPECT_EQ(seen[0].vehicleOffset, 298);
    EXPECT_EQ(seen[0].endPosition, 310);
    EXPECT_EQ(seen[0].tireOffset, 0);
}

TEST(CaseFile, VersionTexts)
{
    // The number after the space is multiplied by 10 and rounded: 9.95 gives 99.5 and so 100, 9.94
    // gives 99.4 and so 99. Without a space the version is 0; a number too large for the type
    // stops at INT32_MAX.
    struct Case {
        const char* text;
        int32_t version;
    } cases[] = {
        {"Version 9.9", 99}, {"Version 8.8", 88}, {"Version 9.95", 100}, {"Version 9.94", 99},
        {"Version9.9", 0},   {"", 0},             {"Version 5.7", 57},   {"Version 1e30", INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaseFile::parseVersion(c.text, 121), c.version) << c.text;
    // No terminating zero: the length given must end the read, so "V 99" is 99 times 10.
    char unterminated[4] = {'V', ' ', '9', '9'};
    EXPECT_EQ(CaseFile::parseVersion(unterminated, sizeof unterminated), 990);
}

TEST(CaseFile, VersionTextsReadTheSameUnderADecimalCommaLocale)
{
    // The program's number is written with a point whatever the user's locale is.
    CommaDecimalLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no decimal-comma locale can be built here";
    // A conversion that followed the locale would stop at the point and read 9.9 as 9, version 90.
    EXPECT_EQ(CaseFile::parseVersion("Version 9.9", 121), 99);
    EXPECT_EQ(CaseFile::parseVersion("Version 8.8", 121), 88);
    EXPECT_EQ(CaseFile::parseVersion("Version 9.95", 121), 100);
    EXPECT_EQ(CaseFile::parseVersion("Version  +6.1", 121), 61);
}

TEST(CaseFile, NewerFilesAreRefusedOlderOnesRead)
{
    TempDir dir;
    std::string path = saveEmptyCase(dir, "case.qel");
    Bytes bytes = fileBytes(path);

    // Refusal starts above the program's own 99: 9.95 rounds to 100 and is refused, 9.94 rounds to
    // 99 and loads. "Version5" has no space before its number, so it is version 0, which counts as
    // old and loads.
    struct Case {
        const char* text;
        bool loads;
        int32_t version;
    } cases[] = {{"Version 9.95", false, 0}, {"Version 9.94", true, 99}, {"Version5", true, 0}, {"Version 6.1", true, 61}};
    for (const Case& c : cases) {
        Bytes changed = bytes;
        // The whole field is cleared first: "Version5" copied over "Version 9.9" would otherwise
        // leave "Version59.9".
        std::memset(changed.data(), 0, 121);
        std::memcpy(changed.data(), c.text, std::strlen(c.text));
        writeBytes(path, changed);
        MessageRecorder recorder;
        CaseFile container;
        EXPECT_EQ(container.load(path, false), c.loads) << c.text;
        if (c.loads) {
            EXPECT_EQ(container.fileVersion(), c.version) << c.text;
            EXPECT_TRUE(recorder.shown().empty()) << c.text;
        } else {
            ASSERT_EQ(recorder.shown().size(), 1u) << c.text;
            EXPECT_EQ(container.fileVersion(), 99);
        }
    }
}

TEST(CaseFile, DamagedFilesFailCleanly)
{
    TempDir dir;
    std::string good = saveEmptyCase(dir, "good.qel");
    const Bytes bytes = fileBytes(good);

    // Truncate keeps the first at bytes and ignores value; Int32At keeps the size and overwrites
    // four bytes.
    enum Kind { Truncate, Int32At };
    // The cuts fall in the version text (0 to 120), title (121 to 241), seek table (242 to 277),
    // timing (278 to 285), human directory (from 286) and environment (from 346). Damage ahead of
    // the sections fails without a message; damage found while reading a section shows one.
    struct Case {
        const char* what;
        Kind kind;
        size_t at;
        int32_t value;
        bool message;  // the section reader shows its message
    } cases[] = {
        {"empty file", Truncate, 0, 0, false},
        {"inside the version text", Truncate, 60, 0, false},
        {"inside the title", Truncate, 200, 0, false},
        {"inside the seek table", Truncate, 260, 0, false},
        {"no timing record", Truncate, 280, 0, false},
        {"inside the human directory", Truncate, 290, 0, true},
        {"inside the environment", Truncate, 400, 0, true},
        {"seek-table marker", Int32At, 242, 998, false},
        {"human offset beyond the end", Int32At, 254, 100000, true},
        {"negative human offset", Int32At, 254, -4, true},
        {"vehicle offset at the last byte", Int32At, 258, static_cast<int32_t>(bytes.size()) - 1, true},
        {"negative environment offset", Int32At, 266, -1, true},
        {"event offset beyond the end", Int32At, 270, 1 << 30, true},
        {"count above capacity", Int32At, 286 + 8, 1, true},
        {"negative capacity", Int32At, 286 + 4, -1, true},
        {"negative count", Int32At, 298 + 8, -5, true},
        {"huge capacity", Int32At, 310 + 4, 0x7fffffff, true},
        {"capacity beyond the file", Int32At, 322 + 4, 2000, true},
        {"wrong environment tag", Int32At, 346, 1002, true},
    };
    // An offset inside the file is not enough: at the last byte, 485, the 12-byte head of a
    // directory does not fit. A capacity of 2000 needs 68000 bytes of entries at 34 each, far more
    // than the 486-byte file holds.
    for (const Case& c : cases) {
        Bytes bad = bytes;
        if (c.kind == Truncate)
            bad.resize(c.at);
        else
            putAt<int32_t>(bad, c.at, c.value);
        std::string path = dir.file("bad.qel");
        writeBytes(path, bad);

        MessageRecorder recorder;
        CaseFile container;
        container.setTitle("Kept");
        container.setPath("/kept.qel");
        // The owner's address shows whether load replaced the sections: a failed load must leave
        // the very same object in place.
        CaseSectionOwner* humans = &container.section(CaseSection::Humans);
        EXPECT_FALSE(container.load(path, false)) << c.what;
        EXPECT_EQ(container.title(), "Kept") << c.what;
        EXPECT_EQ(container.path(), "/kept.qel") << c.what;
        EXPECT_EQ(&container.section(CaseSection::Humans), humans) << c.what;
        EXPECT_EQ(recorder.shown().size(), c.message ? 1u : 0u) << c.what;
    }
}

TEST(SectionDirectory, ReadChecksCountsAndOffsets)
{
    // Builds a directory in memory: a 12-byte head, then 34 bytes an entry (a 4-byte offset and a
    // 30-byte name). capacity and count are written as given, whatever the number of offsets, so
    // that they can contradict the entries.
    auto build = [](int32_t capacity, int32_t count, std::vector<int32_t> offsets, size_t padding) {
        CBinFile file;
        file.openMemory();
        int32_t head[3] = {kTagHumans, capacity, count};
        file.transfer(head, sizeof head, kTransferWrite);
        for (int32_t offset : offsets) {
            char name[30] = "Name";
            file.transferValue(offset, kTransferWrite);
            file.transferValue(name, kTransferWrite);
        }
        std::vector<char> tail(padding, 0);
        if (padding)
            file.transfer(tail.data(), static_cast<int32_t>(padding), kTransferWrite);
        return file.memory();
    };
    // Two entries end at 12 + 2 * 34 = 80, and with 100 bytes of padding the file has 180, so
    // offsets 12, 46 and 80 lie inside and 5000 does not. Three entries would need 114 bytes where
    // only 80 are there.
    struct Case {
        const char* what;
        int32_t capacity;
        int32_t count;
        std::vector<int32_t> offsets;
        size_t padding;
        bool ok;
    } cases[] = {
        {"two entries", 2, 2, {12, 46}, 100, true},
        {"fewer stored than room", 2, 1, {80, 0}, 100, true},
        {"empty", 0, 0, {}, 0, true},
        {"count above capacity", 1, 2, {12, 46}, 100, false},
        {"entry offset beyond the end", 2, 2, {12, 5000}, 100, false},
        {"negative entry offset", 2, 2, {-12, 46}, 100, false},
        {"entries missing", 3, 3, {12, 46}, 0, false},
        {"above the list limit", 2049, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        CBinFile file;
        file.openMemory(build(c.capacity, c.count, c.offsets, c.padding));
        SectionDirectory directory;
        EXPECT_EQ(directory.read(file), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(static_cast<int32_t>(directory.entries.size()), c.count) << c.what;
            EXPECT_EQ(directory.tag, kTagHumans);
        }
    }
    CBinFile file;
    file.openMemory(build(0, 0, {}, 0));
    SectionDirectory directory;
    // The file is 12 bytes, exactly one empty directory: from 4 only 8 are left. The last check
    // shows that refused reads do not spoil the file for a good one.
    EXPECT_FALSE(directory.readAt(file, 4));
    EXPECT_FALSE(directory.readAt(file, -1));
    EXPECT_TRUE(directory.readAt(file, 0));
}

TEST(CaseFile, AFailedSaveLeavesThePreviousFileByteIdentical)
{
    TempDir dir;
    std::string path = saveEmptyCase(dir, "case.qel", "Before");
    const Bytes before = fileBytes(path);
    ASSERT_EQ(filesIn(dir.path()), 1u);

    // Both ways of failing are tried on the same path, and neither may leave a half-written file
    // under any name.
    for (bool throws : {false, true}) {
        ScopedSection events(CaseSection::Events, [throws](bool) { return std::make_unique<FailingSection>(throws); });
        MessageRecorder recorder;
        CaseFile container;
        EXPECT_FALSE(container.saveAs(path, "After")) << throws;
        EXPECT_EQ(fileBytes(path), before) << throws;
        EXPECT_EQ(filesIn(dir.path()), 1u) << "the temporary file is removed";
        EXPECT_EQ(recorder.shown().size(), throws ? 1u : 0u);
    }
}

TEST(CaseFile, ASaveNeverWritesAListItsReaderRefuses)
{
    TempDir dir;
    for (int32_t size : {SectionDirectory::kListLimit, SectionDirectory::kListLimit + 1}) {
        SCOPED_TRACE(size);
        NameListSection* list = nullptr;
        // The factory notes each owner it makes, so list is the newest one: the container's at
        // first, then one made for the loaded case. The last check therefore counts the names
        // read, not those written.
        ScopedSection vehicles(CaseSection::Vehicles, [&list](bool) {
            auto owner = std::make_unique<NameListSection>();
            list = owner.get();
            return owner;
        });
        MessageRecorder recorder;
        CaseFile container;
        ASSERT_NE(list, nullptr);
        for (int32_t i = 0; i < size; ++i)
            list->names.push_back("n" + std::to_string(i));
        const std::string path = dir.file("list" + std::to_string(size) + ".qel");
        const bool saved = container.saveAs(path, "Lists");
        // The reader refuses a capacity over the limit, so the save must fail at one more than it;
        // a file written anyway could not be opened again.
        EXPECT_EQ(saved, size <= SectionDirectory::kListLimit);
        if (!saved) {
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(recorder.shown().size(), 1u);
            continue;
        }
        CaseFile loaded;
        ASSERT_TRUE(loaded.load(path, false));
        EXPECT_EQ(list->names.size(), static_cast<size_t>(size));
    }
}

TEST(CaseFile, SaveFailuresAreReported)
{
    MessageRecorder recorder;
    CaseFile container;
    // Fails without a message: the single one counted below belongs to the missing folder.
    EXPECT_FALSE(container.save()) << "no path";
    EXPECT_FALSE(container.saveAs("/nonexistent-folder-for-veldra/x.qel", "T"));
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_EQ(recorder.lastText(), std::strerror(ENOENT));

    // A folder where nobody may create files (the kernel's own).
    recorder.clear();
    container.setPath("/sys/veldra-test.qel");
    EXPECT_FALSE(container.save());
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_EQ(recorder.lastText(), "ErSaveFilePermissionDenied");

    TempDir dir;
    int32_t size = 0;
    EXPECT_TRUE(container.saveAsWithSize(dir.file("sized.qel"), "T", size));
    EXPECT_EQ(size, static_cast<int32_t>(fileBytes(dir.file("sized.qel")).size()));
    // A failed save sets the size to -1, so the size of the save before does not linger.
    EXPECT_FALSE(container.saveAsWithSize("/nonexistent-folder-for-veldra/y.qel", "T", size));
    EXPECT_EQ(size, -1);
}

TEST(CaseFile, SavingOverAWriteProtectedCaseIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes any file";
    TempDir dir;
    CaseFile container;
    std::string path = dir.file("protected.qel");
    ASSERT_TRUE(container.saveAs(path, "Kept"));
    const Bytes before = fileBytes(path);
    // Only the file is protected and the folder stays writable: renaming a finished temporary file
    // over it would still succeed, so the file's own mode has to count.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    MessageRecorder recorder;
    container.setTitle("Changed");
    EXPECT_FALSE(container.save());
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_EQ(recorder.lastText(), "ErSaveFilePermissionDenied");
    EXPECT_EQ(fileBytes(path), before);
}

TEST(CaseFile, DatabaseLoadKeepsEventsAndResultWindows)
{
    TempDir dir;
    std::string path = saveEmptyCase(dir, "user.db", "Database");
    CaseFile container;
    // A database load replaces the owner of the humans (a new address) but keeps those of events
    // and playback, so pointers to these two stay valid.
    CaseSectionOwner* events = &container.section(CaseSection::Events);
    CaseSectionOwner* playback = &container.section(CaseSection::Playback);
    CaseSectionOwner* humans = &container.section(CaseSection::Humans);
    ASSERT_TRUE(container.load(path, true));
    EXPECT_EQ(&container.section(CaseSection::Events), events);
    EXPECT_EQ(&container.section(CaseSection::Playback), playback);
    EXPECT_NE(&container.section(CaseSection::Humans), humans);
    EXPECT_EQ(container.title(), "Database");
}

TEST(CaseFile, ResetAndTexts)
{
    CaseFile container;
    // The title stops at 120 characters, which with a terminating zero fills its 121-byte field.
    container.setTitle(std::string(150, 't'));
    EXPECT_EQ(container.title().size(), 120u);
    container.setPath(std::string(250, 'p'));
    EXPECT_EQ(container.path().size(), 200u);
    container.setFileVersion(75);
    container.reset(true);
    EXPECT_EQ(container.title(), "DefaultTitleName");
    EXPECT_EQ(container.path(), "");
    EXPECT_EQ(container.fileVersion(), 75);
    EXPECT_TRUE(container.isLight());
}

TEST(CaseFile, AFileWithObjectsForAMissingOwnerIsRefused)
{
    TempDir dir;
    std::string path = dir.file("objects.qel");
    {
        // The block ends the registration before the load, so the file holds a van that no owner
        // can read. An empty directory loads without an owner, but one with objects is refused, or
        // the next save would lose them.
        ScopedSection vehicles(CaseSection::Vehicles, [](bool) { return std::make_unique<NameListSection>(); });
        CaseFile container;
        container.sectionAs<NameListSection>(CaseSection::Vehicles)->names = {"Van"};
        ASSERT_TRUE(container.saveAs(path, "Objects"));
    }
    MessageRecorder recorder;
    CaseFile container;
    EXPECT_FALSE(container.load(path, false));
    EXPECT_EQ(recorder.lastText(), "ErCaseSectionBadFileReadMsg");
}
