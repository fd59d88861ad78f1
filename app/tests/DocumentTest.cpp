// The case document: New, Open, Save, Save As, File > Open and the save question, driven through
// a host whose dialogs answer from a script; real case files in a folder of the test's own.
#include "app/CVELDRADoc.h"
#include "app/tests/AppTestSupport.h"
#include "foundation/PathMgr.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using apptest::Bytes;
using apptest::fileBytes;

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() : document(&host, &flags, CVELDRADoc::Options {false}) {}

    // A case with a vehicle and a human, saved at path.
    std::string savedCase(const std::string& name)
    {
        const std::string path = environment.file(name);
        CVELDRADoc other(nullptr, nullptr, CVELDRADoc::Options {false});
        apptest::addSampleObjects(other.caseFile());
        EXPECT_TRUE(other.saveCaseTo(path, "Sample case"));
        return path;
    }

    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    MessageRecorder messages;
    apptest::FakeHost host;
    ApplicationFlags flags;
    CVELDRADoc document;
};

TEST_F(DocumentTest, ACaseSavedAndReopenedIsByteIdentical)
{
    const std::string first = savedCase("first.qel");
    ASSERT_TRUE(document.openDocumentFile(first));
    EXPECT_EQ(document.caseFile().path(), first);
    EXPECT_EQ(document.caseFile().title(), "Sample case");
    EXPECT_EQ(document.pathName, first);
    EXPECT_EQ(host.recentFiles.back(), first);
    EXPECT_EQ(document.modified(), 0);

    // Save As to a second file, then open that and save it again in place.
    const std::string second = environment.file("second.qel");
    host.answerSaveAs(second, "Sample case");
    ASSERT_TRUE(document.saveCaseAs());
    Bytes a = fileBytes(first), b = fileBytes(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at byte " << i;
    ASSERT_TRUE(document.openDocumentFile(second));
    document.setModified(1);
    document.onFileSave();
    EXPECT_EQ(document.modified(), 0);
    EXPECT_EQ(fileBytes(second), fileBytes(first));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(DocumentTest, TheCaptionNamesTheProductTitleAndPath)
{
    document.onNewDocument();
    EXPECT_EQ(host.title, "VELDRA - Untitled");
    const std::string path = environment.file("titled.qel");
    host.answerSaveAs(path, "Crossing at Elm Street");
    ASSERT_TRUE(document.saveCaseAs());
    EXPECT_EQ(host.title, "VELDRA - Crossing at Elm Street (" + path + ")");
    // Without a main window the caption is left alone.
    host.mainWindow = false;
    host.title.clear();
    document.refreshTitle();
    EXPECT_EQ(host.title, "");
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndTheCaseModified)
{
    const std::string path = savedCase("keep.qel");
    ASSERT_TRUE(document.openDocumentFile(path));
    const Bytes before = fileBytes(path);
    apptest::addSampleObjects(document.caseFile());
    document.setModified(1);

    // A section that cannot be written fails the save before the file is replaced.
    struct FailingSection : CaseSectionOwner {
        bool readSection(CBinFile&, int32_t, bool, CaseFile&) override { return true; }
        bool writeSection(CBinFile&, CaseFile&) override { return false; }
    };
    registerCaseSection(CaseSection::Playback, [](bool) { return std::make_unique<FailingSection>(); });
    struct Unregister {
        ~Unregister() { registerCaseSection(CaseSection::Playback, nullptr); }
    } unregister;
    CVELDRADoc failing(&host, &flags, CVELDRADoc::Options {false});
    ASSERT_TRUE(failing.openDocumentFile(path));
    failing.setModified(1);
    failing.onFileSave();
    EXPECT_EQ(messages.lastText(), languageText("ErWriteFileMsg"));
    EXPECT_EQ(failing.modified(), 1);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(failing.caseFile().path(), path);

    // The save question's Yes with a failing save keeps the program running.
    messages.answerNext(MsgAnswer::Yes);
    EXPECT_FALSE(failing.saveModified());
    EXPECT_EQ(failing.modified(), 1);
    EXPECT_EQ(fileBytes(path), before);

    // Save As to a new name that fails leaves the case's path and title as they were.
    host.answerSaveAs(environment.file("other.qel"), "Other title");
    EXPECT_FALSE(failing.saveCaseAs());
    EXPECT_EQ(failing.caseFile().path(), path);
    EXPECT_EQ(failing.caseFile().title(), "Sample case");
    EXPECT_FALSE(platform::fileExists(environment.file("other.qel")));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(environment.home.path(), ec))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DocumentTest, ASaveIntoAFolderThatCannotBeWrittenLeavesTheOldCase)
{
    const std::string folder = environment.file("locked");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/locked.qel";
    {
        CVELDRADoc other(nullptr, nullptr, CVELDRADoc::Options {false});
        ASSERT_TRUE(other.saveCaseTo(path, "Locked"));
    }
    const Bytes before = fileBytes(path);
    ASSERT_TRUE(document.openDocumentFile(path));
    apptest::addSampleObjects(document.caseFile());
    document.setModified(1);
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The save and what it leaves behind; the superuser writes into any folder, so it saves as
    // an ordinary user in a process of its own.
    auto saveAndLook = [&]() -> int {
        document.onFileSave();
        if (document.modified() != 1)
            return 2;
        if (messages.lastText() != languageText("ErWriteFileMsg"))
            return 3;
        return 0;
    };
    int outcome = -1;
    if (::geteuid() != 0) {
        outcome = saveAndLook();
    } else {
        // The ordinary user reaches the folder and reads the case, but cannot write there.
        fs::permissions(environment.home.path(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(4);
            ::_exit(saveAndLook());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(fs::directory_iterator(folder) != fs::directory_iterator(), true);
    size_t files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(files, 1u);
}

TEST_F(DocumentTest, AFileThatIsNoCaseLeavesAnUntitledCase)
{
    const std::string good = savedCase("good.qel");
    ASSERT_TRUE(document.openDocumentFile(good));
    const std::string bad = environment.file("damaged.qel");
    Bytes bytes = fileBytes(good);
    bytes.resize(bytes.size() / 2);
    apptest::writeBytes(bad, bytes);

    EXPECT_FALSE(document.openDocumentFile(bad));
    EXPECT_EQ(document.caseFile().path(), "");
    EXPECT_EQ(document.caseFile().title(), "Untitled");
    EXPECT_EQ(document.pathName, "");
    EXPECT_EQ(document.modified(), 0);
    EXPECT_FALSE(messages.shown().empty());
    auto* vehicles = document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    EXPECT_TRUE(vehicles->isEmpty());
    // A later Save does not write over the damaged file: it asks for a name.
    document.setModified(1);
    host.cancelSaveAs();
    document.onFileSave();
    EXPECT_EQ(fileBytes(bad), bytes);
    EXPECT_EQ(host.saveAsProposals.size(), 1u);

    // Text that is no case file at all: the reason is told even though the reader said nothing.
    messages.clear();
    document.setModified(0);
    std::ofstream(environment.file("notes.qel")) << "just some notes";
    EXPECT_FALSE(document.openDocumentFile(environment.file("notes.qel")));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("notes.qel"), std::string::npos) << messages.lastText();
}

TEST_F(DocumentTest, AMissingFileLeavesTheCurrentCase)
{
    const std::string good = savedCase("stays.qel");
    ASSERT_TRUE(document.openDocumentFile(good));
    EXPECT_FALSE(document.openDocumentFile(environment.file("missing.qel")));
    EXPECT_EQ(document.caseFile().path(), good);
    EXPECT_NE(messages.lastText().find("missing.qel"), std::string::npos);
}

TEST_F(DocumentTest, TheSaveQuestion)
{
    document.onNewDocument();
    // Unmodified: no question.
    EXPECT_TRUE(document.saveModified());
    EXPECT_TRUE(messages.shown().empty());

    document.setModified(1);
    messages.answerNext(MsgAnswer::No);
    EXPECT_TRUE(document.saveModified());
    messages.answerNext(MsgAnswer::Cancel);
    EXPECT_FALSE(document.saveModified());
    // Yes for an untitled case, then Cancel in Save As: the close is refused.
    messages.answerNext(MsgAnswer::Yes);
    host.cancelSaveAs();
    EXPECT_FALSE(document.saveModified());
    EXPECT_EQ(document.modified(), 1);
    // Yes and a name: saved, named and unmodified.
    const std::string path = environment.file("answered.qel");
    messages.answerNext(MsgAnswer::Yes);
    host.answerSaveAs(path, "Answered");
    EXPECT_TRUE(document.saveModified());
    EXPECT_TRUE(platform::fileExists(path));
    EXPECT_EQ(document.pathName, path);
    EXPECT_EQ(document.modified(), 0);
    EXPECT_EQ(messages.shown().back().text, languageText("ErSaveConfirmMsg"));
    EXPECT_EQ(messages.shown().back().buttons, MsgButtons::YesNoCancel);
    // With a path: Yes saves there without a dialog.
    document.setModified(1);
    messages.answerNext(MsgAnswer::Yes);
    const size_t dialogs = host.saveAsProposals.size();
    EXPECT_TRUE(document.saveModified());
    EXPECT_EQ(host.saveAsProposals.size(), dialogs);
}

TEST_F(DocumentTest, ALongNameAsksAgainAndKeepsTheSecondAnswer)
{
    document.setModified(1);
    const std::string tooLong = environment.file(std::string(28, 'x') + ".qel");  // 32 characters
    messages.answerNext(MsgAnswer::Yes);
    host.answerSaveAs(tooLong);
    messages.answerNext(MsgAnswer::Cancel);
    // The repeated question's Cancel is the answer.
    EXPECT_FALSE(document.saveModified());
    EXPECT_FALSE(platform::fileExists(tooLong));
    std::vector<std::string> texts = messages.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], languageText("ErNameTooLong"));
}

// Without a folder a case was saved to, the case dialogs start in the cases' folder, not where
// the last file dialog of another kind was (the vehicle geometry's images, say).
TEST_F(DocumentTest, TheCaseDialogsStartInTheCasesFolder)
{
    language.configuration.caseFolder.clear();
    EXPECT_FALSE(document.saveCaseAs());
    ASSERT_EQ(host.saveAsFolders.size(), 1u);
    EXPECT_EQ(host.saveAsFolders.back(), folderPath(DP_CASE));
    document.setModified(0);
    document.onFileOpen();
    ASSERT_FALSE(host.openFolders.empty());
    EXPECT_EQ(host.openFolders.back(), folderPath(DP_CASE));
    // A case folder that no longer exists is no place to start either.
    language.configuration.caseFolder = environment.file("gone/");
    EXPECT_FALSE(document.saveCaseAs());
    EXPECT_EQ(host.saveAsFolders.back(), folderPath(DP_CASE));
}

TEST_F(DocumentTest, SaveAsAcceptsThirtyCharactersAndRefusesThirtyOne)
{
    const std::string thirty = environment.file(std::string(26, 'a') + ".qel");
    const std::string thirtyOne = environment.file(std::string(27, 'b') + ".qel");
    host.answerSaveAs(thirtyOne);
    host.answerSaveAs(thirty);
    EXPECT_TRUE(document.saveCaseAs());
    EXPECT_EQ(host.saveAsProposals.size(), 2u);
    EXPECT_FALSE(platform::fileExists(thirtyOne));
    EXPECT_TRUE(platform::fileExists(thirty));
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErNameTooLong")}));
    // The second dialog proposes the case's file name; the chosen folder becomes the case folder.
    EXPECT_EQ(language.configuration.caseFolder, environment.home.path() + "/");
    host.answerSaveAs(thirty);
    EXPECT_TRUE(document.saveCaseAs());
    EXPECT_EQ(host.saveAsProposals.back(), std::string(26, 'a') + ".qel");
}

TEST_F(DocumentTest, ARecoveredCaseIsSavedOnlyUnderANewName)
{
    flags.recoveredCase = 1;
    document.caseFile().setPath("Recovered Case - Crash.qel");
    document.setModified(1);
    host.cancelSaveAs();
    document.onFileSave();
    EXPECT_EQ(host.saveAsProposals, (std::vector<std::string> {"Recovered Case - Crash.qel"}));
    EXPECT_FALSE(platform::fileExists("Recovered Case - Crash.qel"));
    EXPECT_EQ(flags.recoveredCase, 1);
    EXPECT_EQ(host.autoSaveDeletes, 0);

    const std::string path = environment.file("crash.qel");
    host.answerSaveAs(path, "Crash");
    document.onFileSave();
    EXPECT_EQ(flags.recoveredCase, 0);
    EXPECT_EQ(host.autoSaveDeletes, 1);
    EXPECT_EQ(document.caseFile().path(), path);
    // Now Save writes there without a dialog.
    document.setModified(1);
    document.onFileSave();
    EXPECT_EQ(host.saveAsProposals.size(), 2u);
    EXPECT_EQ(document.modified(), 0);
}

TEST_F(DocumentTest, TheSaveQuestionOfARecoveredCaseSavesItOnlyUnderANewName)
{
    // Start-up after a recovery: the Save As it opens is cancelled.
    flags.recoveredCase = 1;
    document.caseFile().setPath("Recovered Case - Crash.qel");
    document.setModified(1);
    host.cancelSaveAs();
    document.afterRecovery();
    ASSERT_EQ(host.saveAsProposals.size(), 1u);

    // At close the save question is answered Yes: Save As again, never the recovery name in the
    // folder the program started from. Cancelling it keeps the program open.
    messages.answerNext(MsgAnswer::Yes);
    host.cancelSaveAs();
    EXPECT_FALSE(document.saveModified());
    EXPECT_EQ(host.saveAsProposals.size(), 2u);
    EXPECT_FALSE(platform::fileExists("Recovered Case - Crash.qel"));
    EXPECT_TRUE(host.recentFiles.empty());

    const std::string path = environment.file("crash.qel");
    messages.answerNext(MsgAnswer::Yes);
    host.answerSaveAs(path, "Crash");
    EXPECT_TRUE(document.saveModified());
    EXPECT_TRUE(platform::fileExists(path));
    EXPECT_FALSE(platform::fileExists("Recovered Case - Crash.qel"));
    EXPECT_EQ(flags.recoveredCase, 0);
    EXPECT_EQ(document.modified(), 0);
    EXPECT_EQ(host.recentFiles, (std::vector<std::string> {path})) << "the case's new name, not the recovery copy";
}

TEST_F(DocumentTest, FileOpenAsksTheSaveQuestionOnce)
{
    const std::string other = savedCase("other.qel");
    const std::string current = savedCase("current.qel");
    ASSERT_TRUE(document.openDocumentFile(current));
    document.setModified(1);
    messages.answerNext(MsgAnswer::No);
    host.openAnswers.push_back(other);
    document.onFileOpen();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "QEL");
    EXPECT_EQ(document.caseFile().path(), other);
    EXPECT_EQ(flags.openInProgress, 0);
    EXPECT_EQ(document.autoSaveDue, 0);
    EXPECT_EQ(host.autoSaveDeletes, 1);

    // Yes saves the modified case through the checked save first.
    document.setModified(1);
    apptest::addSampleObjects(document.caseFile());
    messages.answerNext(MsgAnswer::Yes);
    host.openAnswers.push_back(current);
    document.onFileOpen();
    EXPECT_EQ(document.caseFile().path(), current);
    CVELDRADoc reread(nullptr, nullptr, CVELDRADoc::Options {false});
    ASSERT_TRUE(reread.onOpenDocument(other));
    EXPECT_EQ(reread.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles)->count(), 2);

    // Cancel of the open dialog keeps the case and clears the open flag.
    host.openAnswers.push_back("");
    document.onFileOpen();
    EXPECT_EQ(flags.openInProgress, 0);
    EXPECT_EQ(document.caseFile().path(), current);

    // No to saving, then Cancel of the open dialog: the modified case stays, and so do its
    // auto-saves (a crash before the next one would otherwise lose the work).
    document.setModified(1);
    document.autoSaveDue = 1;
    const int deletes = host.autoSaveDeletes;
    messages.answerNext(MsgAnswer::No);
    host.openAnswers.push_back("");
    document.onFileOpen();
    EXPECT_EQ(document.modified(), 1);
    EXPECT_EQ(document.autoSaveDue, 1);
    EXPECT_EQ(host.autoSaveDeletes, deletes);
}

TEST_F(DocumentTest, ARunningCalculationRefusesFileOperations)
{
    host.calculation = CalculationState::Running;
    document.setModified(1);
    EXPECT_FALSE(document.onNewDocument());
    EXPECT_FALSE(document.saveModified());
    EXPECT_EQ(document.checkNoRunningCalculation(true), 0);
    EXPECT_EQ(messages.lastText(), languageText("ErShutDownPhysicsBeforeMode"));
    EXPECT_EQ(messages.texts()[0], languageText("ErShutDownPhysicsBeforeFileOps"));
    EXPECT_EQ(host.aborts, 0);
    // Waiting between steps: aborted, and the operation goes on.
    host.calculation = CalculationState::Waiting;
    EXPECT_EQ(document.checkNoRunningCalculation(false), 1);
    EXPECT_EQ(host.aborts, 1);
}

TEST_F(DocumentTest, NewResetsTheCase)
{
    const std::string path = savedCase("filled.qel");
    ASSERT_TRUE(document.openDocumentFile(path));
    document.autoSaveDue = 1;
    document.setModified(1);
    messages.answerNext(MsgAnswer::No);
    ASSERT_TRUE(document.fileNew());
    EXPECT_EQ(document.caseFile().path(), "");
    EXPECT_EQ(document.autoSaveDue, 0);
    EXPECT_EQ(document.modified(), 0);
    EXPECT_TRUE(document.caseFile().sectionAs<HumanManager>(CaseSection::Humans)->isEmpty());
    EXPECT_GE(host.resultWindowCloses, 2);
    EXPECT_EQ(host.cleanUps.back(), false);
}

TEST_F(DocumentTest, GravityOfTheEnvironment)
{
    EXPECT_FLOAT_EQ(document.getGravity(), 386.4f);
    registerCaseSection(CaseSection::Environment, nullptr);
    CVELDRADoc withoutEnvironment(&host, &flags, CVELDRADoc::Options {false});
    EXPECT_FLOAT_EQ(withoutEnvironment.getGravity(), 1.0f);
}

TEST(SavedCaseCheck, CodesOfDamagedTemporaryFiles)
{
    apptest::ShippedLanguage language;
    TempDir dir;
    CaseFile file;
    ASSERT_TRUE(file.saveAs(dir.file("whole.qel"), "Whole"));
    const Bytes whole = fileBytes(dir.file("whole.qel"));
    EXPECT_EQ(checkSavedCaseFile(dir.file("whole.qel"), static_cast<int64_t>(whole.size())), 0);
    EXPECT_EQ(checkSavedCaseFile(dir.file("whole.qel"), static_cast<int64_t>(whole.size()) + 1), -13);
    EXPECT_EQ(checkSavedCaseFile(dir.file("missing.qel"), 10), -13);

    // One word of the section table changed at a time: marker, then each offset.
    struct Case {
        size_t word;
        int32_t value;
        int32_t code;
    };
    const Case cases[] = {{0, 998, -11}, {3, 0, -1}, {4, 0, -2}, {5, -4, -3}, {6, 0, -4}, {7, 0, -5}, {8, 0, -6}};
    for (const Case& c : cases) {
        Bytes bytes = whole;
        std::memcpy(bytes.data() + CaseFile::kSeekTablePosition + 4 * c.word, &c.value, 4);
        apptest::writeBytes(dir.file("changed.qel"), bytes);
        EXPECT_EQ(checkSavedCaseFile(dir.file("changed.qel"), static_cast<int64_t>(bytes.size())), c.code) << c.word;
    }
    Bytes shortFile(whole.begin(), whole.begin() + 250);
    apptest::writeBytes(dir.file("short.qel"), shortFile);
    EXPECT_EQ(checkSavedCaseFile(dir.file("short.qel"), 250), -11);
}

TEST(PathTexts, FileNamesAndFolders)
{
    EXPECT_EQ(fileNameOf("/a/b/c.qel"), "c.qel");
    EXPECT_EQ(fileNameOf("C:\\cases\\d.qel"), "d.qel");
    EXPECT_EQ(fileNameOf("plain.qel"), "plain.qel");
    EXPECT_EQ(folderOf("/a/b/c.qel"), "/a/b/");
    EXPECT_EQ(folderOf("plain.qel"), "");
}

}  // namespace
