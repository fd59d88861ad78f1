// The tire databases: the catalogue rebuilt after a Save As over 20 database files of 1,000
// tires each, beside a plain read of the same files' bytes (goal: within 3 times); Save As into
// a user database of 5,000 tires, beside a plain copy of that file (goal: within 3 times; the
// catalogue rebuild that follows a save is the first pair's). Measured in the same run.
#include "editors/tire/UserTireDatabase.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 20;
constexpr int kTiresPerFile = 1000;
constexpr int kUserTires = 5000;

VeTireInfo benchTire(int n, const char* manufacturer)
{
    VeTireInfo tire;
    tire.description.category = n % 4;
    std::snprintf(tire.description.manufacturer, sizeof tire.description.manufacturer, "%s %d", manufacturer, n % 30);
    std::snprintf(tire.description.model, sizeof tire.description.model, "Model %d", n % 47);
    std::snprintf(tire.description.sizeDesignation, sizeof tire.description.sizeDesignation, "P%d/%dR%d",
                  155 + 10 * (n % 12), 40 + 5 * (n % 8), 13 + n % 8);
    std::snprintf(tire.name, sizeof tire.name, "Tire %d", n);
    return tire;
}

void writeDatabase(const std::string& path, int count, int first, const char* manufacturer)
{
    CaseFile database(true);
    auto* list = database.sectionAs<TireManager>(CaseSection::Tires);
    for (int t = 0; t < count; ++t) {
        auto node = std::make_unique<TireNode>(false);
        *node->record() = benchTire(first + t, manufacturer);
        list->addNode(std::move(node));
    }
    database.saveAs(path, "bench");
}

struct TireFolder {
    Resources resources;
    std::string path;
    std::string userDatabase;
    std::vector<std::string> files;
    TireFolder()
    {
        resources.startUp();
        setTheResources(&resources);
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        char pattern[] = "/tmp/veldra-tire-bench-XXXXXX";
        path = std::string(::mkdtemp(pattern)) + "/";
        folderPath(DP_DB);
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_DB, path, perUser);
        for (int f = 0; f < kFiles; ++f) {
            const std::string name = f == 0 ? "generic.DB" : "file" + std::to_string(f) + ".db";
            writeDatabase(path + name, kTiresPerFile, f * kTiresPerFile, "Make");
            files.push_back(path + name);
        }
        userDatabase = path + "user-kept.bak";
        writeDatabase(userDatabase, kUserTires, 0, "Mine");
        createDatabaseCatalog(0, path + "generic.DB");
    }
    ~TireFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

TireFolder& tireFolder()
{
    static TireFolder f;
    return f;
}

void BM_CatalogueOf20FilesOf1000Tires(benchmark::State& state)
{
    TireFolder& f = tireFolder();
    for (auto _ : state) {
        theVdbCatalog()->clear();
        createDatabaseCatalog(0, genericDatabasePath());
        benchmark::DoNotOptimize(theVdbCatalog()->tires().size());
    }
    if (theVdbCatalog()->tires().size() != static_cast<size_t>(kFiles * kTiresPerFile))
        state.SkipWithError("not every tire was indexed");
    benchmark::DoNotOptimize(f.files.size());
}
BENCHMARK(BM_CatalogueOf20FilesOf1000Tires)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheSameFiles(benchmark::State& state)
{
    TireFolder& f = tireFolder();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& file : f.files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += all.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PlainReadOfTheSameFiles)->Unit(benchmark::kMillisecond);

// The save itself: read, replace, write (the catalogue rebuild is measured above).
void BM_SaveAsIntoAUserDatabaseOf5000(benchmark::State& state)
{
    TireFolder& f = tireFolder();
    std::filesystem::copy_file(f.userDatabase, f.path + "user.DB", std::filesystem::copy_options::overwrite_existing);
    MessageRecorder quiet;
    VeTireInfo saved = benchTire(7, "Mine");
    for (auto _ : state) {
        UserTireDatabase database;
        if (database.load() != UserTireDatabase::Load::Loaded) {
            state.SkipWithError("the user database could not be read");
            break;
        }
        database.remove(saved.description);
        if (!database.append(saved) || !database.write())
            state.SkipWithError("the save failed");
    }
    std::filesystem::remove(f.path + "user.DB");
}
BENCHMARK(BM_SaveAsIntoAUserDatabaseOf5000)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfThatFile(benchmark::State& state)
{
    TireFolder& f = tireFolder();
    for (auto _ : state)
        std::filesystem::copy_file(f.userDatabase, f.path + "user.DB", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(f.path + "user.DB");
}
BENCHMARK(BM_PlainCopyOfThatFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
