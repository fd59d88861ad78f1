// The outside programs the view starts: the drawing translator (a stand-in test program here)
// and the library builder txtpack with Create DB, which builds a database from the shipped text
// sources that the program then opens.
#include "app/commands/ConverterLaunch.h"
#include "app/tests/AppTestSupport.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/ProgressWnd.h"
#include "model/VdbCatalog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <functional>
#include <signal.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Runs the program and records what it was given.
class RecordingRunner : public ProgramRunner {
public:
    ProgramRun run(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                   const std::string& title, const std::vector<std::string>& environment) override
    {
        programs.push_back(program);
        arguments.push_back(args);
        folders.push_back(folder);
        environments.push_back(environment);
        return real.run(program, args, folder, title, environment);
    }
    ProgressProgramRunner real {nullptr};
    std::vector<std::string> programs;
    std::vector<std::vector<std::string>> arguments;
    std::vector<std::string> folders;
    std::vector<std::vector<std::string>> environments;
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DrawingFiles, SuffixWithoutRegardToCase)
{
    struct Case {
        const char* path;
        bool drawing;
    };
    for (const Case& c : {Case {"site.dxf", true}, Case {"SITE.DXF", true}, Case {"a/b.Dwg", true},
                          Case {"site.iv", false}, Case {"dxf", false}, Case {"site.dxf.iv", false},
                          Case {"", false}})
        EXPECT_EQ(isDrawingFile(c.path), c.drawing) << c.path;
}

class Converters : public ::testing::Test {
protected:
    apptest::AppEnvironment environment;
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    MessageRecorder messages;
    RecordingRunner runner;
    EnvGuard env;
};

TEST_F(Converters, TheTranslatorGetsTheDrawingPathUnchangedAsOneArgument)
{
    ConverterLaunch launch(runner);
    launch.drawingTranslator = VELDRA_FAKE_DRAWCONV;
    const std::string folder = environment.file("drawings with \"quotes\" and blanks");
    fs::create_directories(folder);
    const std::string drawing = folder + "/Site Plan 'final\".dxf";
    std::ofstream(drawing) << "0\nEOF\n";
    const std::string output = environment.file("converted scene.iv");
    std::ofstream(output) << "an old scene";

    ASSERT_TRUE(launch.convertDrawing(drawing, output)) << messages.lastText();
    ASSERT_EQ(runner.arguments.size(), 1u);
    EXPECT_EQ(runner.arguments[0], (std::vector<std::string> {"drawconv", drawing, output}));
    EXPECT_EQ(slurp(output + ".args"), drawing + "\n" + output + "\n") << "exactly these, not upper-cased";
    EXPECT_NE(slurp(output).find("#Inventor"), std::string::npos) << "the new scene";
    EXPECT_TRUE(messages.shown().empty());
}

// Counts the progress windows shown, and presses the Cancel of each once it shows.
class ProgressCanceller : public QObject {
public:
    ProgressCanceller() { qApp->installEventFilter(this); }
    ~ProgressCanceller() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Show && receiver->objectName() == QLatin1String("ProgressWnd")) {
            ++shown;
            if (auto* cancel = findControl<QPushButton>(static_cast<QWidget*>(receiver), ProgressWnd::IDC_CANCEL))
                clickWhenReady(cancel);
        }
        return false;
    }
    // Posted: the waiting loop delivers posted events and timers, as it does the user's click.
    void clickWhenReady(QPushButton* cancel)
    {
        if (ready && !ready()) {
            QTimer::singleShot(10, cancel, [this, cancel] { clickWhenReady(cancel); });
            return;
        }
        QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
    }
    int shown = 0;
    // Cancel is pressed once this holds (always when not given).
    std::function<bool()> ready;
};

TEST_F(Converters, AShortRunShowsNoProgressWindowALongOneGetsItsCancel)
{
    ProgressCanceller canceller;
    // A first moment longer than any start of the shell, however loaded the machine.
    ProgressProgramRunner quick(nullptr, 120000);
    ProgramRun run = quick.run("/bin/sh", {"sh", "-c", "exit 3"}, std::string(), "Short");
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(canceller.shown, 0) << "a program that ends at once shows no window";

    // A program that runs on: the window comes after the first moment, and its Cancel ends it.
    ProgressProgramRunner slow(nullptr, 50);
    run = slow.run("/bin/sleep", {"sleep", "120"}, std::string(), "Long");
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(canceller.shown, 1);
    // The moment is used up: the runner's next program shows the window at once.
    run = slow.run("/bin/sleep", {"sleep", "120"}, std::string(), "Long");
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(canceller.shown, 2);
}

// Cancel during a conversion ends the translator with what it started (drawconv's DWG bridge
// runs in its process group) and removes the temporary folder it was given, files and all.
TEST_F(Converters, CancelEndsTheTranslatorWithItsChildrenAndLeavesNoTemporaryFolder)
{
    ConverterLaunch launch(runner);
    launch.drawingTranslator = VELDRA_FAKE_DRAWCONV;
    env.set("FAKE_DRAWCONV_MODE", "bridge");
    const std::string drawing = environment.file("site.dwg");
    std::ofstream(drawing) << "AC1015";
    const std::string output = environment.file("case-drawing.iv");
    ProgressCanceller canceller;
    canceller.ready = [&] { return !slurp(output + ".child").empty(); };
    EXPECT_FALSE(launch.convertDrawing(drawing, output));
    ASSERT_EQ(canceller.shown, 1);
    ASSERT_EQ(runner.environments.size(), 1u);
    ASSERT_EQ(runner.environments[0].size(), 1u);
    const std::string tmpdir = runner.environments[0][0].substr(std::string("TMPDIR=").size());
    EXPECT_EQ(runner.environments[0][0].rfind("TMPDIR=", 0), 0u);
    EXPECT_FALSE(fs::exists(tmpdir)) << "the conversion's temporary folder is gone";
    EXPECT_FALSE(fs::exists(slurp(output + ".folder"))) << "with the translator's own folder in it";
    const pid_t child = static_cast<pid_t>(std::stol("0" + slurp(output + ".child")));
    ASSERT_GT(child, 0);
    // The child is ended (a zombie of a gone parent is reaped by init at once; none may run on).
    bool ended = false;
    for (int k = 0; k < 200 && !ended; ++k) {
        ended = ::kill(child, 0) != 0 || slurp("/proc/" + std::to_string(child) + "/stat").find(") Z") != std::string::npos;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "the bridge of the cancelled translator still runs";
}

// A conversion holds its scratch folder locked while it runs; at its start the program removes
// the scratch folders that conversions of a killed program left (unlocked, or older than a minute
// without their lock file), and leaves those of conversions under way and anything else.
TEST_F(Converters, ScratchFoldersOfKilledConversionsGoAndThoseUnderWayStay)
{
    const std::string temporary = environment.file("tmp");
    fs::create_directories(temporary);
    auto folder = [&](const std::string& name, bool withLock) {
        fs::create_directories(temporary + "/" + name);
        if (withLock)
            std::ofstream(temporary + "/" + name + "/.in-use");
        std::ofstream(temporary + "/" + name + "/drawing.dxf") << "left behind";
        return temporary + "/" + name;
    };
    folder("veldra-drawconv-a1B2c3", true);                        // killed: its lock is free
    const std::string old = folder("veldra-drawconv-d4E5f6", false);  // an old one without its lock file
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
    folder("veldra-drawconv-g7H8i9", false);                       // being set up just now
    const std::string running = folder("veldra-drawconv-j1K2l3", true);
    const int held = ::open((running + "/.in-use").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    folder("veldra-drawconv-toolong", true);
    folder("other-a1B2c3", true);
    fs::create_directory_symlink(running, temporary + "/veldra-drawconv-m4N5o6");
    EXPECT_EQ(removeStaleScratchFolders(temporary), 2);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temporary))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"other-a1B2c3", "veldra-drawconv-g7H8i9", "veldra-drawconv-j1K2l3",
                                               "veldra-drawconv-m4N5o6", "veldra-drawconv-toolong"}));
    ::close(held);

    // A conversion's own folder is held while the translator runs: a sweep then leaves it.
    class SweepingRunner : public ProgramRunner {
    public:
        explicit SweepingRunner(const std::string& temporary) : temporary_(temporary) {}
        ProgramRun run(const std::string&, const std::vector<std::string>&, const std::string&, const std::string&,
                       const std::vector<std::string>& environment) override
        {
            scratch = environment.empty() ? std::string() : environment[0].substr(std::string("TMPDIR=").size());
            removeStaleScratchFolders(temporary_);
            keptWhileRunning = !scratch.empty() && fs::exists(scratch);
            ProgramRun run;
            run.started = true;
            run.exitCode = 1;
            return run;
        }
        std::string scratch;
        bool keptWhileRunning = false;

    private:
        std::string temporary_;
    } sweeping(temporary);
    env.set("TMPDIR", temporary);
    ConverterLaunch launch(sweeping);
    const std::string drawing = environment.file("site.dxf");
    std::ofstream(drawing) << "0\nEOF\n";
    EXPECT_FALSE(launch.convertDrawing(drawing, environment.file("out.iv")));
    EXPECT_EQ(fs::path(sweeping.scratch).parent_path(), fs::path(temporary));
    EXPECT_TRUE(sweeping.keptWhileRunning);
    EXPECT_FALSE(fs::exists(sweeping.scratch)) << "removed after the run";
}

TEST_F(Converters, AFailingTranslatorChangesNothingAndSaysSo)
{
    ConverterLaunch launch(runner);
    launch.drawingTranslator = VELDRA_FAKE_DRAWCONV;
    const std::string drawing = environment.file("site.DWG");
    std::ofstream(drawing) << "drawing";
    const std::string output = environment.file("case-drawing.iv");
    for (const char* mode : {"fail", "silent"}) {
        messages.clear();
        // A scene from an earlier conversion is never taken for the new one.
        std::ofstream(output) << "#Inventor V2.1 ascii\n\nSeparator { }\n";
        env.set("FAKE_DRAWCONV_MODE", mode);
        EXPECT_FALSE(launch.convertDrawing(drawing, output)) << mode;
        EXPECT_FALSE(fs::exists(output)) << mode;
        EXPECT_EQ(messages.lastText(),
                  "The drawing " + drawing + " could not be converted into a scene. The environment was not changed.");
    }
    messages.clear();
    launch.drawingTranslator = environment.file("no-such-translator");
    EXPECT_FALSE(launch.convertDrawing(drawing, output));
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErCannotExecute")}));
}

// The shipped sources, the shipped builder.
class CreateDatabase : public Converters {
protected:
    std::string dbFolder() const { return folderPath(DP_DB); }
    std::vector<std::string> libraries(int id) const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folderPath(id), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CreateDatabase, TheShippedSourcesBuildADatabaseTheProgramOpens)
{
    ASSERT_TRUE(fs::exists(dbFolder() + "txtpack")) << "the builder ships in the database folder";
    ASSERT_FALSE(fs::exists(dbFolder() + "ESNDB.db"));
    ConverterLaunch launch(runner);
    std::vector<std::string> opened;
    launch.openListing = [&](const std::string& path) { opened.push_back(path); };
    ASSERT_TRUE(launch.createDatabase()) << messages.lastText();
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErDBCreated")}));
    EXPECT_TRUE(opened.empty());
    // One run per source, in the kinds' order, in the sources' folder.
    ASSERT_EQ(runner.arguments.size(), 16u);
    EXPECT_EQ(runner.arguments[0][0], "txtpack");
    EXPECT_EQ(fs::path(runner.arguments[0][1]).extension(), ".deg");
    EXPECT_EQ(fs::path(runner.arguments[15][1]).extension(), ".tir");
    EXPECT_EQ(runner.folders[0] + "/", folderPath(DP_DBSOURCE));
    EXPECT_EQ(libraries(DP_HBIN).size(), 10u) << "five libraries and their listings";
    EXPECT_EQ(libraries(DP_VBIN).size(), 12u);
    EXPECT_EQ(libraries(DP_TBIN).size(), 10u);

    CaseFile database(true);
    ASSERT_TRUE(database.load(dbFolder() + "ESNDB.db", true));
    EXPECT_EQ(database.sectionAs<HumanManager>(CaseSection::Humans)->count(), 5);
    EXPECT_EQ(database.sectionAs<TireManager>(CaseSection::Tires)->count(), 5);
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_EQ(vehicles->count(), 6);
    bool tractor = false;
    for (int32_t i = 0; i < vehicles->count(); ++i) {
        const VehicleNode* v = vehicles->vehicleAt(i);
        if (std::string(v->info.description.Model) == "Tractor") {
            tractor = true;
            EXPECT_EQ(v->info.NumAxles, 3);
            EXPECT_EQ(v->wheels[2][0].numTires, 2);
            EXPECT_FLOAT_EQ(v->inertialData.weight, 19000.0f);
        }
    }
    EXPECT_TRUE(tractor);
    // The program's catalogue lists what the new database holds.
    messages.clear();
    ASSERT_TRUE(createDatabaseCatalog(0, genericDatabasePath()));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(CreateDatabase, AFailingBuilderShowsItsErrorAndLeavesThePreviousLibraries)
{
    ConverterLaunch first(runner);
    ASSERT_TRUE(first.createDatabase()) << messages.lastText();
    const std::vector<std::string> humansBefore = libraries(DP_HBIN);
    const apptest::Bytes databaseBefore = apptest::fileBytes(dbFolder() + "ESNDB.db");
    const apptest::Bytes humanBefore = apptest::fileBytes(folderPath(DP_HBIN) + "adult-male-50th.hbin");

    // A vehicle source that describes nothing the builder understands.
    const std::string broken = folderPath(DP_DBSOURCE) + "broken.veh";
    std::ofstream(broken) << "vehicle\n  make = Half\nend\n";
    messages.clear();
    runner.arguments.clear();
    ConverterLaunch launch(runner);
    std::vector<std::string> opened;
    launch.openListing = [&](const std::string& path) { opened.push_back(path); };
    EXPECT_FALSE(launch.createDatabase());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), languageText("ErPhys5703") + "   " + broken);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]).filename(), "broken.vbin.LST");
    // The tire kind is not attempted after the vehicles failed.
    for (const auto& args : runner.arguments)
        EXPECT_NE(fs::path(args[1]).extension(), ".tir");
    EXPECT_EQ(libraries(DP_HBIN), humansBefore);
    EXPECT_EQ(apptest::fileBytes(folderPath(DP_HBIN) + "adult-male-50th.hbin"), humanBefore);
    EXPECT_EQ(apptest::fileBytes(dbFolder() + "ESNDB.db"), databaseBefore) << "no database from partial results";
    // No staging folder is left behind.
    for (const auto& entry : fs::directory_iterator(dbFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".build-"), std::string::npos) << entry.path();

    // A builder that cannot be started.
    fs::remove(broken);
    messages.clear();
    launch.libraryBuilder = environment.file("no-such-builder");
    EXPECT_FALSE(launch.createDatabase());
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErCannotExecute")}));
}

TEST_F(CreateDatabase, AnUnknownErrorCodeIsNamed)
{
    // A builder that fails without a listing file.
    const std::string builder = environment.file("failing-builder.sh");
    std::ofstream(builder) << "#!/bin/sh\nexit 9\n";
    fs::permissions(builder, fs::perms::owner_all);
    ConverterLaunch launch(runner);
    launch.libraryBuilder = builder;
    launch.openListing = [](const std::string&) {};
    EXPECT_FALSE(launch.createDatabase());
    EXPECT_EQ(messages.lastText(), "Unspecified error encountered in DB creation.  Error=ErPhys9");
}

}  // namespace
