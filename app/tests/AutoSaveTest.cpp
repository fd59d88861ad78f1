// The auto-save scheme with a fixed clock: names of the auto-save file, its backups and the
// recovered case; the backup rotation of one case among other files; the auto-save of a
// document through the checked save.
#include "app/AutoSave.h"
#include "app/tests/AppTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using apptest::fileBytes;

// Takes the year and month as people write them; tm counts years from 1900 and months from 0, so
// December 2026 is stored as 126 and 11.
std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(AutoSaveNames, CaseAutoSaveBackupAndRecoveredNames)
{
    struct Case {
        const char* casePath;
        const char* caseName;
    };
    // The folder and each trailing .qel go, so a.qel.qel gives a, while the inner dot of dots.v2
    // stays. An empty path gives Untitled.
    const Case cases[] = {
        {"/cases/Crash 12.qel", "Crash 12"},
        {"/cases/a.qel.qel", "a"},
        {"", "Untitled"},
        {"plain", "plain"},
        {"/cases/dots.v2.qel", "dots.v2"},
        {"Recovered Case - x.qel", "Recovered Case - x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoSaveCaseName(c.casePath), c.caseName) << c.casePath;
        EXPECT_EQ(autoSavePath("/tmp/q/", c.casePath), std::string("/tmp/q/Autosave - ") + c.caseName + ".tmp");
    }
    const std::string autoSaved = autoSavePath("/tmp/q/", "/cases/Crash 12.qel");
    // The backup name puts the date as month, day and two-digit year, then the 24-hour time, all
    // padded to two digits, and swaps .tmp for .qel.
    EXPECT_EQ(backupPath(autoSaved, at(2026, 12, 15, 13, 5, 9)), "/tmp/q/Autosave - Crash 12_12-15-26_13-05-09.qel");
    EXPECT_EQ(backupPath(autoSavePath("/tmp/q/", ""), at(2027, 1, 2, 3, 4, 5)),
              "/tmp/q/Autosave - Untitled_01-02-27_03-04-05.qel");

    // A backup needs this case's full name, a stamp of digits and a single .qel. Crash 1 must not
    // pass for Crash 12, or the rotation of one case could delete the backups of another.
    EXPECT_TRUE(isBackupOf("Autosave - Crash 12_12-15-26_13-05-09.qel", autoSaved));
    EXPECT_FALSE(isBackupOf("Autosave - Crash 1_12-15-26_13-05-09.qel", autoSaved));
    EXPECT_FALSE(isBackupOf("Autosave - Crash 12_12-15-26_13-05-09.qel.qel", autoSaved));
    EXPECT_FALSE(isBackupOf("Autosave - Crash 12.qel", autoSaved));
    EXPECT_FALSE(isBackupOf("Crash 12.qel", autoSaved));
    EXPECT_FALSE(isBackupOf("Autosave - Crash 12_ab-15-26_13-05-09.qel", autoSaved));

    struct Recovered {
        const char* file;
        const char* name;
    };
    // A name that already starts with Recovered Case does not get the prefix twice, and for
    // x.tmp.tmp both endings turn into .qel.
    const Recovered recovered[] = {
        {"/tmp/q/Autosave - Crash 12.tmp", "Recovered Case - Crash 12.qel"},
        {"/tmp/q/Autosave - Untitled.tmp", "Recovered Case - Untitled.qel"},
        {"/tmp/q/Autosave - Recovered Case - Crash.tmp", "Recovered Case - Crash.qel"},
        {"/tmp/q/Autosave - x.tmp.tmp", "Recovered Case - x.qel.qel"},
    };
    for (const Recovered& r : recovered)
        EXPECT_EQ(recoveredCaseName(r.file), r.name) << r.file;
}

// A file written at a given number of minutes before a fixed moment.
void fileWrittenAt(const std::string& path, int minutesAgo)
{
    // The temporary stream is closed at the end of this statement; a write after the time is set
    // below would replace that time.
    std::ofstream(path) << path;
    // The moment lies 24 hours back, so 100 minutes ago means 25 hours 40 minutes before now,
    // older than what the test writes without setting a time.
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24) - std::chrono::minutes(minutesAgo);
    fs::last_write_time(path, when);
}

// Backup i is written 100 - i minutes back, so number 0 is the oldest and number 11, at 89
// minutes, the newest. Age in the file times and in the stamped names therefore agree.
TEST(AutoSaveBackups, TheTenNewestOfThisCaseStayAndOtherFilesAreLeftAlone)
{
    TempDir dir;
    const std::string folder = dir.path() + "/";
    const std::string autoSaved = autoSavePath(folder, "/cases/Crash.qel");
    std::ofstream(autoSaved) << "the auto-saved case";
    // Twelve backups of this case, one minute apart; two of another case; two other cases.
    for (int i = 0; i < 12; ++i)
        fileWrittenAt(backupPath(autoSaved, at(2026, 1, 1, 10, i, 0)), 100 - i);
    // These are older than this case's backups both by name and by file time, so a rotation that
    // looked at the whole folder would delete them first.
    const std::string otherBackupOld = backupPath(autoSavePath(folder, "/cases/Other.qel"), at(2020, 1, 1, 1, 1, 1));
    const std::string otherBackupNew = backupPath(autoSavePath(folder, "/cases/Other.qel"), at(2020, 1, 1, 1, 1, 2));
    fileWrittenAt(otherBackupOld, 500);
    fileWrittenAt(otherBackupNew, 400);
    fileWrittenAt(folder + "Unrelated.qel", 900);
    // Shares the beginning of this case's backup names but has no stamp, so a test of the prefix
    // alone would take it for the oldest backup.
    fileWrittenAt(folder + "Autosave - Crash notes.qel", 901);

    const std::string made = rotateBackups(autoSaved, kBackupsKept, at(2026, 1, 1, 11, 0, 0));
    EXPECT_EQ(made, folder + "Autosave - Crash_01-01-26_11-00-00.qel");
    EXPECT_EQ(fileBytes(made), fileBytes(autoSaved));
    // The two oldest of this case went; the newest ten and the new one are there.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(fs::exists(backupPath(autoSaved, at(2026, 1, 1, 10, i, 0))), i >= 2) << i;
    for (const std::string& kept : {otherBackupOld, otherBackupNew, folder + "Unrelated.qel",
                                    folder + "Autosave - Crash notes.qel"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    // Ten kept plus the new one.
    size_t ofThisCase = 0;
    // Counts by name rather than from the list above, so that an unexpected extra backup would
    // show too.
    for (const auto& entry : fs::directory_iterator(folder))
        ofThisCase += isBackupOf(entry.path().filename().string(), autoSaved) ? 1 : 0;
    EXPECT_EQ(ofThisCase, 11u);
}

// Members are constructed in this order and destroyed in reverse: the folders, language table and
// case sections are in place before the document is made, and the host and flags it points to
// outlive it.
class AutoSaveTest : public ::testing::Test {
protected:
    AutoSaveTest() : document(&host, &flags, CVELDRADoc::Options {false}) {}
    std::string folder() const { return environment.tempFolder(); }

    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    MessageRecorder messages;
    apptest::FakeHost host;
    ApplicationFlags flags;
    CVELDRADoc document;
};

TEST_F(AutoSaveTest, AnUnmodifiedCaseIsNeverAutoSaved)
{
    EXPECT_EQ(autoSaveCase(document, folder(), at(2026, 5, 1, 9, 0, 0)), "");
    EXPECT_TRUE(findAutoSaveFiles(folder()).empty());
    // Neither a backup nor a leftover of a started save may be in the folder.
    EXPECT_TRUE(fs::is_empty(folder()));
}

TEST_F(AutoSaveTest, AModifiedCaseGetsOneAutoSaveAndOneBackupAndStaysAsItWas)
{
    const std::string casePath = environment.file("Crash 12.qel");
    apptest::addSampleObjects(document.caseFile());
    host.answerSaveAs(casePath, "Crash at noon");
    ASSERT_TRUE(document.saveCaseAs());
    // Set by hand after the save, because an unmodified case would be skipped by the auto-save.
    document.setModified(1);
    document.autoSaveDue = 1;
    // An auto-save of another case from before.
    std::ofstream(folder() + "Autosave - Older.tmp") << "old";
    host.status = "Vehicle Mode";

    const std::string saved = autoSaveCase(document, folder(), at(2026, 12, 15, 13, 5, 9));
    EXPECT_EQ(saved, folder() + "Autosave - Crash 12.tmp");
    // The older auto-save planted above must no longer be listed: one auto-save file remains,
    // whichever case it came from.
    EXPECT_EQ(findAutoSaveFiles(folder()), (std::vector<std::string> {saved}));
    EXPECT_TRUE(fs::exists(folder() + "Autosave - Crash 12_12-15-26_13-05-09.qel"));
    EXPECT_EQ(fileBytes(folder() + "Autosave - Crash 12_12-15-26_13-05-09.qel"), fileBytes(saved));
    // The case is still the real one, unsaved; the due flag went with the completed save.
    EXPECT_EQ(document.caseFile().path(), casePath);
    EXPECT_EQ(document.caseFile().title(), "Crash at noon");
    EXPECT_EQ(document.modified(), 1);
    EXPECT_EQ(document.autoSaveDue, 0);
    EXPECT_EQ(host.status, "Vehicle Mode");
    // The status text is already put back by now, so the message shown during the save can be
    // found only in the host's history.
    EXPECT_NE(std::find(host.statusHistory.begin(), host.statusHistory.end(), languageText("PaneTextAutoSave")),
              host.statusHistory.end());
    // The auto-save file is a case of its own with the case's title, so a recovered case keeps it.
    CVELDRADoc reread(nullptr, nullptr, CVELDRADoc::Options {false});
    // The document is opened without a host or flags, straight from the auto-save file, as a case
    // that stands on its own.
    ASSERT_TRUE(reread.onOpenDocument(saved));
    EXPECT_EQ(reread.caseFile().title(), "Crash at noon");
    EXPECT_EQ(reread.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles)->count(), 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(AutoSaveTest, AnUntitledCaseIsSavedAsUntitled)
{
    document.onNewDocument();
    document.setModified(1);
    autoSaveCase(document, folder(), at(2026, 2, 3, 4, 5, 6));
    EXPECT_TRUE(fs::exists(folder() + "Autosave - Untitled.tmp"));
    EXPECT_TRUE(fs::exists(folder() + "Autosave - Untitled_02-03-26_04-05-06.qel"));
    // The name Untitled belongs to the auto-save files; the document itself must not take on a
    // path from them.
    EXPECT_EQ(document.caseFile().path(), "");
    EXPECT_EQ(document.caseFile().title(), "Untitled");
}

TEST_F(AutoSaveTest, AFailedAutoSaveKeepsTheOldCopyAndTheCase)
{
    struct FailingSection : CaseSectionOwner {
        bool readSection(CBinFile&, int32_t, bool, CaseFile&) override { return true; }
        bool writeSection(CBinFile&, CaseFile&) override { return false; }
    };
    std::ofstream(folder() + "Autosave - Untitled.tmp") << "the last good copy";
    // Registered before the failing document is constructed, so that its case file has the section
    // whose write fails. The fixture's own document was made earlier.
    registerCaseSection(CaseSection::Playback, [](bool) { return std::make_unique<FailingSection>(); });
    // Unregisters the section however the test ends. It is declared before the document, so the
    // document is destroyed first.
    struct Unregister {
        ~Unregister() { registerCaseSection(CaseSection::Playback, nullptr); }
    } unregister;
    CVELDRADoc failing(&host, &flags, CVELDRADoc::Options {false});
    failing.setModified(1);
    failing.autoSaveDue = 1;
    autoSaveCase(failing, folder(), at(2026, 2, 3, 4, 5, 6));
    EXPECT_EQ(messages.lastText(), languageText("ErWriteFileMsg"));
    // The 18 bytes of the old file are unchanged, so a failed write must not reach the existing
    // auto-save.
    EXPECT_EQ(fileBytes(folder() + "Autosave - Untitled.tmp"), apptest::Bytes({'t', 'h', 'e', ' ', 'l', 'a', 's', 't', ' ', 'g', 'o', 'o', 'd', ' ', 'c', 'o', 'p', 'y'}));
    EXPECT_EQ(failing.modified(), 1);
    // Unlike after a completed save, the flag stays 1 and the auto-save is still due.
    EXPECT_EQ(failing.autoSaveDue, 1);
    EXPECT_EQ(failing.caseFile().path(), "");
}

}  // namespace
