#pragma once
// The outside programs the view starts and waits for: the drawing translator, which turns the
// environment's DXF or DWG drawing into a scene file, and the library builder txtpack, which
// turns each text source of the databases into a library file before the basic database is
// built from them.
//
// Programs get an argument list (no shell, no quoting) and a working folder of their own; the
// view waits, after a first moment, with a progress window whose Cancel ends the program. A
// conversion counts only when the program ends with status 0 and its output was written anew
// (an old output is deleted before the run). Create DB builds the libraries into a staging folder and puts them
// in place only when every source was converted, so a failure leaves the previous libraries.
#include <functional>
#include <string>
#include <vector>

class QWidget;

struct ProgramRun {
    bool started = false;
    bool cancelled = false;
    int exitCode = -1;
};

// Starts a program and waits for its end. The program runs in a process group of its own, with
// the environment's "NAME=value" entries added; what it started in its group ends with it when
// it is cancelled.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    virtual ProgramRun run(const std::string& program, const std::vector<std::string>& args,
                           const std::string& workingFolder, const std::string& title,
                           const std::vector<std::string>& environment = {}) = 0;
};

// Waits with a progress window over the parent whose Cancel kills the program. The first
// moment of waiting (quietWaitMs over all runs of one runner) passes without the window, with
// the windows repainted and the user's input held back: a program that ends by then never
// shows it.
class ProgressProgramRunner : public ProgramRunner {
public:
    static constexpr int kQuietWaitMs = 400;

    explicit ProgressProgramRunner(QWidget* parent, int quietWaitMs = kQuietWaitMs)
        : parent_(parent), quietWaitLeftMs_(quietWaitMs)
    {
    }
    ProgramRun run(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                   const std::string& title, const std::vector<std::string>& environment = {}) override;

private:
    QWidget* parent_;
    int quietWaitLeftMs_;
};

// The result code in the first line of a library builder's listing file; the fallback when the
// file holds none (missing, empty, no number, not above 0).
int libraryListingCode(const std::string& listingPath, int fallback);

// A drawing the translator converts: a name ending in ".dxf" or ".dwg", in any case.
bool isDrawingFile(const std::string& path);

// The scratch folders that conversions of a killed program left in the temporary folder: this
// user's folders of conversions that no longer run (each run holds a lock in its folder while it
// lasts). Removed at the program's start; answers how many went.
int removeStaleScratchFolders(const std::string& temporaryFolder);

class ConverterLaunch {
public:
    explicit ConverterLaunch(ProgramRunner& runner);

    // The translator and the library builder; by default from the folder table.
    std::string drawingTranslator;
    std::string libraryBuilder;
    // Opens a listing file for the user (xdg-open with the path as its one argument); a
    // failure is ignored.
    std::function<void(const std::string&)> openListing;

    // Converts the drawing into the scene file at output (deleted first). True when the
    // translator ended with status 0 and wrote the output; otherwise "ErDrawingNotConverted"
    // has been shown (or "ErCannotExecute" when it did not start) and nothing was changed.
    bool convertDrawing(const std::string& drawing, const std::string& output);

    // The library kinds, each only after the one before succeeded, each source of a kind
    // converted into the staging folder's kind folder. False after the first failure (its
    // message shown, the listing file offered).
    bool buildLibraries(const std::string& sourceFolder, const std::string& stagingFolder);
    bool buildLibraryKind(const std::string& sourceFolder, const std::string& sourceExtension,
                          const std::string& outputFolder, const std::string& outputExtension);

    // Options > Create DB: the libraries into a staging folder beside the database folder's
    // library folders, put in place when all were built, then the basic database from them.
    // False (the previous libraries and database left alone) when a source failed.
    bool createDatabase();

private:
    ProgramRunner& runner_;
};
