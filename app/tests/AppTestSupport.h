#pragma once
// Helpers of the application tests: a user home and data root of their own, a language table
// from the shipped file, a document host that records what the document asks and answers its
// dialogs from a script, and small case files.
#include "app/CVELDRADoc.h"
#include "app/DocumentHost.h"
#include "foundation/CaseFile.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/tests/TestLanguageTable.h"
#include "calc/CalcManager.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

using Bytes = std::vector<char>;

inline Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Equal bytes, or the sizes and the first offset where they differ (a plain comparison of two
// case files prints only their first bytes).
inline ::testing::AssertionResult sameBytes(const Bytes& got, const Bytes& expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << got.size() << " bytes where " << expected.size()
                                         << " were expected, first different at offset " << at;
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A home, settings folder and data root of the test's own, with the shipped databases (and the
// body geometry files their vehicles name) copied into the data root, and the shipped language
// table loaded (its configuration is the process's configuration while the table lives).
class AppEnvironment {
public:
    explicit AppEnvironment(bool withDatabases = true)
    {
        env.set("HOME", home.path());
        env.set("XDG_CONFIG_HOME", home.path() + "/.config");
        env.set("XDG_DATA_HOME", home.path() + "/.local/share");
        env.set("QELFILES", dataRoot());
        std::filesystem::create_directories(dataRoot() + "SupportFiles/DB");
        std::filesystem::create_directories(dataRoot() + "temp");
        if (withDatabases) {
            std::error_code ec;
            std::filesystem::copy(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB",
                                  dataRoot() + "SupportFiles/DB", std::filesystem::copy_options::recursive, ec);
            std::filesystem::create_directories(dataRoot() + "SupportFiles/Images/Vehicles", ec);
            std::filesystem::copy(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Images/Vehicles",
                                  dataRoot() + "SupportFiles/Images/Vehicles", std::filesystem::copy_options::recursive,
                                  ec);
        }
        thePathMgr().init(PathMgr::ModeClassic);
    }
    ~AppEnvironment() { thePathMgr().init(PathMgr::ModeClassic); }

    std::string dataRoot() const { return home.path() + "/data/"; }
    std::string tempFolder() const { return folderPath(DP_TEMP); }
    std::string file(const std::string& name) const { return home.file(name); }

    TempDir home;
    EnvGuard env;
};

// The shipped language table as the process's table, with a configuration of defaults.
using ShippedLanguage = testsupport::ShippedLanguage;

// The case sections of the program, registered for the test's lifetime.
class CaseSections {
public:
    CaseSections()
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        registerEnvironmentSection();
        registerEventSection();
    }
    ~CaseSections()
    {
        for (CaseSection section : {CaseSection::Humans, CaseSection::Vehicles, CaseSection::Tires,
                                    CaseSection::Environment, CaseSection::Events})
            registerCaseSection(section, nullptr);
    }
};

// A host that records the document's calls and answers its dialogs from a script.
class FakeHost : public DocumentHost {
public:
    bool hasMainWindow() const override { return mainWindow; }
    void setMainWindowTitle(const std::string& caption) override { title = caption; }
    std::string statusText() const override { return status; }
    void setStatusText(const std::string& text) override
    {
        status = text;
        statusHistory.push_back(text);
    }
    void applyCurrentCamera() override { ++cameraWrites; }
    void cleanUpView(bool opening) override { cleanUps.push_back(opening); }
    void updateAllViews() override { ++viewUpdates; }
    void closeResultWindows() override { ++resultWindowCloses; }
    void deleteAutoSaveFiles() override { ++autoSaveDeletes; }
    void setLoading(bool loading) override { loadingSeen = loadingSeen || loading; }
    CalculationState calculationState() const override { return calculation; }
    void abortCalculation() override
    {
        ++aborts;
        calculation = CalculationState::None;
    }
    bool runSaveAsDialog(const std::string& proposedName, const std::string& initialFolder, const std::string& caseTitle,
                         SaveAsChoice& choice) override
    {
        saveAsProposals.push_back(proposedName);
        saveAsFolders.push_back(initialFolder);
        saveAsTitles.push_back(caseTitle);
        if (saveAsAnswers.empty())
            return false;
        SaveAsChoice next = saveAsAnswers.front();
        saveAsAnswers.pop_front();
        if (next.path.empty())
            return false;
        choice = next;
        return true;
    }
    bool runOpenDialog(const std::string& initialFolder, std::string& path) override
    {
        openFolders.push_back(initialFolder);
        if (openAnswers.empty())
            return false;
        path = openAnswers.front();
        openAnswers.pop_front();
        return !path.empty();
    }
    void addRecentFile(const std::string& path) override { recentFiles.push_back(path); }

    // Script: an empty path is a Cancel.
    void answerSaveAs(const std::string& path, const std::string& caseTitle = "A case")
    {
        saveAsAnswers.push_back(SaveAsChoice {path, caseTitle});
    }
    void cancelSaveAs() { saveAsAnswers.push_back(SaveAsChoice {}); }

    bool mainWindow = true;
    std::string title;
    std::string status;
    std::vector<std::string> statusHistory;
    int cameraWrites = 0;
    std::vector<bool> cleanUps;
    int viewUpdates = 0;
    int resultWindowCloses = 0;
    int autoSaveDeletes = 0;
    bool loadingSeen = false;
    CalculationState calculation = CalculationState::None;
    int aborts = 0;
    std::deque<SaveAsChoice> saveAsAnswers;
    std::vector<std::string> saveAsProposals;
    std::vector<std::string> saveAsFolders;
    std::vector<std::string> saveAsTitles;
    std::deque<std::string> openAnswers;
    std::vector<std::string> openFolders;
    std::vector<std::string> recentFiles;
};

// Puts a vehicle and a human with a name into the case (full records, no kits).
inline void addSampleObjects(CaseFile& file)
{
    if (VehicleManager* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles)) {
        auto vehicle = std::make_unique<VehicleNode>(false);
        vehicle->setName("Blue sedan");
        std::strcpy(vehicle->info.description.Make, "Acme");
        // As a vehicle read from a file has them.
        vehicle->repairBrakeDesignData();
        const int32_t id = vehicles->allocateId();
        vehicle->lights.ownerId = id;
        vehicles->addNode(vehicle.release(), id);
    }
    if (HumanManager* humans = file.sectionAs<HumanManager>(CaseSection::Humans)) {
        auto human = std::make_unique<HumanNode>(true, false);
        std::strcpy(human->info.name, "Driver");
        human->info.location = 0;
        // A human keeps the name of the file it came from (a case file names it when empty).
        human->setSourceName("generic.DB");
        humans->addNode(human.release());
    }
}

}  // namespace apptest

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"

namespace apptest {

// The program's events section in the case containers made while it lives.
class TestEvents {
public:
    TestEvents() { registerEventSection(); }
    ~TestEvents() { registerCaseSection(CaseSection::Events, nullptr); }
};

// An event in the case's list, made current, with the method description's words given as
// (byte offset, value) pairs.
inline CalcNode* addEvent(CaseFile& file, const std::string& name,
                          std::initializer_list<std::pair<int, int32_t>> headerWords = {})
{
    auto* events = file.sectionAs<CalcManager>(CaseSection::Events);
    if (!events)
        return nullptr;
    events->setCaseFile(&file);
    auto* event = new CalcNode(events);
    std::strncpy(event->eventName, name.c_str(), sizeof event->eventName - 1);
    for (const auto& [offset, value] : headerWords)
        event->header.setWord(offset, value);
    events->addEvent(event);
    return event;
}

}  // namespace apptest
