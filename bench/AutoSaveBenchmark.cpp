// The auto-save that a mode change runs (a modified case written to its auto-save file through
// the checked save, older copies removed, one backup) against writing the same number of bytes
// with one write call, on a case of 50 vehicles and 20 humans from the shipped database. Events
// with their output steps join the case once the event list has its case-file section.
#include "app/AutoSave.h"
#include "app/CVELDRADoc.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/Environment.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Setup {
    std::string home;
    std::string temp;
    Resources resources;
    std::unique_ptr<CVELDRADoc> document;

    Setup()
    {
        char pattern[] = "/tmp/veldra-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        platform::setEnv("HOME", home);
        platform::setEnv("XDG_CONFIG_HOME", home + "/.config");
        // A data root of its own, with the shipped databases: the auto-save files and backups go
        // to its temporary folder, not the shipped one.
        resources.startUp();
        const std::string data = home + "/data/";
        fs::create_directories(data + "SupportFiles");
        fs::copy(resources.rootFolder() + "SupportFiles/DB", data + "SupportFiles/DB", fs::copy_options::recursive);
        platform::setEnv("QELFILES", data);
        setTheResources(&resources);
        initFolderTable();
        temp = folderPath(DP_TEMP);
        fs::create_directories(temp);
        initKitClasses();
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        registerEnvironmentSection();
        document = std::make_unique<CVELDRADoc>(nullptr, nullptr);
        VdbCatalog* catalog = theVdbCatalog();
        CaseFile& file = document->caseFile();
        for (int i = 0; catalog && i < 50; ++i) {
            const VdbVehicleSummary& s = catalog->vehicles()[static_cast<size_t>(i) % catalog->vehicles().size()];
            catalog->setSelectedType(s.info.description.Type);
            catalog->setSelectedMake(s.info.description.Make);
            catalog->setSelectedModel(s.info.description.Model);
            catalog->setSelectedYear(s.info.description.Year);
            catalog->setSelectedStyle(s.info.description.Style);
            catalog->setSelectedVehicleDatabase(databaseFileName(s.databasePath));
            if (auto vehicle = catalog->loadSelectedVehicle(&file))
                file.sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(vehicle.release());
        }
        for (int i = 0; catalog && i < 20; ++i) {
            const VdbHumanSummary& s = catalog->humans()[static_cast<size_t>(i) % catalog->humans().size()];
            if (auto human = catalog->loadHumanByInfo(s.info))
                file.sectionAs<HumanManager>(CaseSection::Humans)->addNode(human.release());
        }
    }
    ~Setup()
    {
        document.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

std::tm moment(int second)
{
    std::tm t {};
    t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 1, t.tm_hour = 12, t.tm_min = second / 60, t.tm_sec = second % 60;
    return t;
}

void BM_ModeChangeAutoSave(benchmark::State& state)
{
    Setup& s = setup();
    int second = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        s.document->setModified(1);
        const std::string path = autoSaveCase(*s.document, s.temp, moment(second++ % 3600));
        bytes = static_cast<int64_t>(fs::file_size(path));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["case bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ModeChangeAutoSave)->Unit(benchmark::kMillisecond);

void BM_OneWriteOfTheSameBytes(benchmark::State& state)
{
    Setup& s = setup();
    s.document->setModified(1);
    const std::string path = autoSaveCase(*s.document, s.temp, moment(0));
    const std::vector<char> bytes(fs::file_size(path), 'x');
    const std::string target = s.temp + "one-write.bin";
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_OneWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
