// The vehicle information dialog over a catalogue of 50 database files holding 5,000 vehicles,
// opened for a new vehicle with one change of make, beside plain combo boxes filled with the same
// catalogue lists (goal: within 2 times); Save As into a user database of 1,000 vehicles with the
// catalogue indexed again, beside a plain copy of that file and one catalogue build (goal: within
// 2 times). Measured in the same run on the offscreen platform.
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/UserVehicleDatabase.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times two vehicle database tasks, each followed by its plain baseline. The benchmarks share one
// temporary folder and the one global catalogue, which Folder writes and indexes when folder() is
// first called, outside the timed loops. The dialog and the plain combo boxes only read that
// catalogue. The two save benchmarks add user.DB to the folder, so each ends by deleting it and
// indexing again, which leaves the catalogue as the next benchmark expects it.
constexpr int kFiles = 50;
constexpr int kVehiclesPerFile = 100;
constexpr int kUserVehicles = 1000;

// The Ve description fields are fixed char arrays: snprintf cuts a long text to fit and still ends
// it with a null.
std::unique_ptr<VehicleNode> vehicleOf(int32_t type, const std::string& make, const std::string& model,
                                       const std::string& year, const std::string& style)
{
    auto vehicle = std::make_unique<VehicleNode>(false);
    VeDescription& d = vehicle->info.description;
    d.Type = type;
    std::snprintf(d.Make, sizeof d.Make, "%s", make.c_str());
    std::snprintf(d.Model, sizeof d.Model, "%s", model.c_str());
    std::snprintf(d.Year, sizeof d.Year, "%s", year.c_str());
    std::snprintf(d.Style, sizeof d.Style, "%s", style.c_str());
    vehicle->setName((make + " " + model).c_str());
    return vehicle;
}

// A database folder of the benchmark's own: 50 files of 100 vehicles (the first the generic
// database), and a user database of 1,000 vehicles kept aside.
struct Folder {
    Resources resources;
    std::string path;
    std::string userDatabase;
    Folder()
    {
        resources.startUp();
        setTheResources(&resources);
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        char pattern[] = "/tmp/veldra-vehinfo-bench-XXXXXX";
        // mkdtemp writes the final name into its argument, so the pattern is a writable array. The
        // slash is added because file names are appended to path directly.
        path = std::string(::mkdtemp(pattern)) + "/";
        folderPath(DP_DB);
        // Both values of perUser get the same folder, so a lookup of either kind stays inside the
        // benchmark's own files.
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_DB, path, perUser);
        for (int f = 0; f < kFiles; ++f) {
            CaseFile database(true);
            auto* list = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
            for (int v = 0; v < kVehiclesPerFile; ++v) {
                // n runs from 0 to 4999 across the files, and the remainders spread it over the
                // keys: file 1, vehicle 3 gives n = 103, so type 3, Make 23, Model 11, year 2003,
                // Style 5. As 40 is a multiple of 5, a make belongs to one type; type 0 has the
                // eight makes 0, 5, up to 35. The combined keys repeat only after 19,320 vehicles,
                // so no two here are equal.
                const int n = f * kVehiclesPerFile + v;
                list->addNode(vehicleOf(n % 5, "Make " + std::to_string(n % 40), "Model " + std::to_string(n % 23),
                                        std::to_string(1990 + n % 30), "Style " + std::to_string(n % 7)));
            }
            const std::string name = f == 0 ? "generic.DB" : "file" + std::to_string(f) + ".db";
            database.saveAs(path + name, name);
        }
        CaseFile user(true);
        auto* list = user.sectionAs<VehicleManager>(CaseSection::Vehicles);
        for (int v = 0; v < kUserVehicles; ++v)
            list->addNode(vehicleOf(v % 5, "Mine " + std::to_string(v % 10), "Model " + std::to_string(v), "2020",
                                    "Own"));
        userDatabase = path + "user-kept.db.bak";
        user.saveAs(userDatabase, UserVehicleDatabase::kTitle);
        // The catalogue comes last because it indexes the files written above.
        createDatabaseCatalog(0, path + "generic.DB");
    }
    ~Folder()
    {
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void BM_InfoDialogNewVehicleAndMakeChange(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        CVeInfoDlg dialog(VehicleInfoRules::Setup(), nullptr, nullptr);
        QComboBox* makes = dialog.combo(VehicleInfoRules::Make);
        makes->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to act as the user's change of make.
        Q_EMIT makes->activated(1);
        benchmark::DoNotOptimize(dialog.combo(VehicleInfoRules::Style)->count());
    }
}
BENCHMARK(BM_InfoDialogNewVehicleAndMakeChange)->Unit(benchmark::kMillisecond);

// Fills combos[0] to combos[4], each list narrowed by the first entry of the lists before it; only
// the make is chosen by makeIndex. The catalogue must hold more than makeIndex makes of type 0.
void fillKeyCombos(QComboBox* combos[], const VdbCatalog& catalog, int makeIndex)
{
    std::vector<std::string> makes, models, years, styles, databases;
    catalog.listVehicleMakes(makes, 0);
    const std::string make = makes[static_cast<size_t>(makeIndex)];
    catalog.listVehicleModels(models, 0, make);
    catalog.listVehicleYears(years, 0, make, models[0]);
    catalog.listVehicleStyles(styles, 0, make, models[0], years[0]);
    catalog.listVehicleDatabases(databases, 0, make, models[0], years[0], styles[0]);
    const std::vector<std::string>* lists[] = {&makes, &models, &years, &styles, &databases};
    for (int l = 0; l < 5; ++l) {
        combos[l]->clear();
        for (const std::string& text : *lists[l])
            combos[l]->addItem(QString::fromStdString(text));
    }
}

void BM_PlainCombosOfTheSameLists(benchmark::State& state)
{
    folder();
    const VdbCatalog& catalog = *theVdbCatalog();
    for (auto _ : state) {
        QWidget window;
        // Slots 0 to 4 take the key lists and 5 the types; 6 to 9 stay empty and cost only their
        // construction. The window is their parent and deletes them.
        QComboBox* combos[10];
        for (QComboBox*& combo : combos)
            combo = new QComboBox(&window);
        for (int32_t t = 0; t < 9; ++t)
            if (catalog.hasVehicleType(t))
                combos[5]->addItem(QString::number(t));
        // The first fill stands for opening the dialog, the second for the change to make 1; each
        // clears the five boxes first.
        fillKeyCombos(combos, catalog, 0);
        fillKeyCombos(combos, catalog, 1);
        benchmark::DoNotOptimize(combos[3]->count());
    }
}
BENCHMARK(BM_PlainCombosOfTheSameLists)->Unit(benchmark::kMillisecond);

void BM_SaveAsIntoAUserDatabaseOf1000(benchmark::State& state)
{
    Folder& f = folder();
    std::filesystem::copy_file(f.userDatabase, f.path + "user.DB", std::filesystem::copy_options::overwrite_existing);
    MessageRecorder quiet;
    VehicleNode saved(false);
    // This key equals that of the first user vehicle (v = 0), so the save meets an entry that is
    // already in the file.
    VeDescription key;
    key.Type = 0;
    std::snprintf(key.Make, sizeof key.Make, "Mine 0");
    std::snprintf(key.Model, sizeof key.Model, "Model 0");
    std::snprintf(key.Year, sizeof key.Year, "2020");
    std::snprintf(key.Style, sizeof key.Style, "Own");
    for (auto _ : state) {
        UserVehicleDatabase database;
        const UserDatabaseChange change = saveVehicleToUserDatabase(saved, key, [] { return true; }, database);
        if (change != UserDatabaseChange::Done)
            state.SkipWithError("the save failed");
    }
    std::filesystem::remove(f.path + "user.DB");
    // Indexing again after the removal drops the user vehicles from the catalogue.
    createDatabaseCatalog(0, f.path + "generic.DB");
}
BENCHMARK(BM_SaveAsIntoAUserDatabaseOf1000)->Unit(benchmark::kMillisecond);

void BM_PlainCopyAndOneCatalogueBuild(benchmark::State& state)
{
    Folder& f = folder();
    for (auto _ : state) {
        // From the second pass on user.DB already exists, and without overwrite_existing copy_file
        // would fail.
        std::filesystem::copy_file(f.userDatabase, f.path + "user.DB", std::filesystem::copy_options::overwrite_existing);
        createDatabaseCatalog(0, f.path + "generic.DB");
    }
    std::filesystem::remove(f.path + "user.DB");
    createDatabaseCatalog(0, f.path + "generic.DB");
}
BENCHMARK(BM_PlainCopyAndOneCatalogueBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while QApplication is constructed, so it has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On Unix QApplication takes the locale from the environment; setting LC_NUMERIC afterwards
    // keeps the point as decimal sign.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
