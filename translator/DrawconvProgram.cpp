#include "translator/DrawconvProgram.h"

#include "translator/ConsoleLog.h"
#include "translator/DrawingWalk.h"
#include "translator/DumpDwgHostApp.h"
#include "translator/DwgBridge.h"
#include "translator/TranslationDriver.h"

#include "platform/ParentWatch.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <strings.h>

namespace translator {

namespace {

const char* const kUsage = "\nUsage: drawconv [/l] <drawing (.dxf or .dwg)> <scene (.iv)>\n";

void printHeader(ConsoleLog& log, bool logging, const std::string& input, const std::string& output)
{
    log.print("\n\n\t\t\t%s", "Drawconv Translator Log File");
    log.print("\n\t\t\t%s", logging ? "--------------------------" : "-------------------------");
    log.print("\n\nVersion : %s", kTranslatorVersion);
    log.print("\n\nInput Dxf File Name : %s\n\n", input.c_str());
    log.print("Output IV File Name : %s\n\n", output.c_str());
    log.print("\n\nReading from the DXF file %s\n Started...", input.c_str());
    if (!logging)
        return;
    log.print("\n\t%s", "Printing the Header with input and output file names...");
    log.log("\n\n\t\t\t%s", "Drawconv Translator Log File");
    log.log("\n\t\t\t%s", "--------------------------");
    log.log("\n\nVersion : %s\n\n", kTranslatorVersion);
    log.log("\n\nInput Dxf File Name : %s\n\n", input.c_str());
    log.log("Output IV File Name : %s\n\n", output.c_str());
    log.log("\n\nReading from the DXF file \"%s\n Started...", input.c_str());
}

}  // namespace

int drawconvMain(int argc, char** argv)
{
    ConsoleLog log(stdout);
    // Much text goes out per entity: one large buffer.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    const std::string logName = logFileName(local);

    const int count = argc - 1;
    std::string input;
    std::string output;
    bool logging = false;
    if (count == 3) {
        if (strcasecmp(argv[1], "/l") != 0) {
            // Three arguments without the log switch name no drawing.
            log.print("Please pass the required parameters...");
            log.print("%s", kUsage);
            log.flush();
            return 0;
        }
        log.print("\n\t%s", "Constructing the Log file...");
        if (!log.openLogFile(logName)) {
            const char* text = "Unable to create the Log file. Please check if your system has enough resources...";
            log.print("\n\n\t\t\t%s", text);
            log.print("\n\t%s", text);
            log.flush();
            return 0;
        }
        log.print("\n\n\t\t\t%s", "Creating the Log file is success...");
        logging = true;
        log.logEnabled = 1;
        input = argv[2];
        output = argv[3];
    }
    std::unique_ptr<DumpDwgHostApp> host = std::make_unique<DumpDwgHostApp>(log);
    if (count < 2) {
        log.print("Please pass the required parameters...");
        log.flush();
        return 0;
    }
    if (count > 3) {
        log.print("Please pass the required parameters only...");
        log.flush();
        return 0;
    }
    if (count == 2) {
        input = argv[1];
        output = argv[2];
        // A scene named first or a drawing named second: the arguments are of the wrong kind
        // (and writing the scene would overwrite a drawing).
        if (hasExtension(input, ".iv") && !hasDrawingExtension(input)) {
            log.print("\nThe First Parameter should be .dxf extension...");
            log.flush();
            return 0;
        }
        if (hasDrawingExtension(output)) {
            log.print("\nThe Second Parameter should be .iv extension...");
            log.flush();
            return 0;
        }
    }
    printHeader(log, logging, input, output);
    if (!hasDrawingExtension(input)) {
        log.print("\nDrawconv is not able to open %s file. Please check the format of the file.\n", input.c_str());
        log.print("File must have .dwg or .dxf extension\n");
        log.log("\nDrawconv is not able to open %s file. Please check the format of the file.\n", input.c_str());
        log.log("File must have .dwg or .dxf extension\n");
        log.flush();
        return 0;
    }
    if (logging && hasDrawingExtension(output)) {
        // The log form names its files the same way: never write the scene over a drawing.
        log.print("\nThe Second Parameter should be .iv extension...");
        log.flush();
        return 0;
    }
    // Told to stop (the program's Cancel, a terminal's interrupt, the program's end): while the
    // DWG bridge runs it is ended, and the translation returns through its clean-up at once (no
    // output, no private folder left); at any other time drawconv ends there and then, with the
    // scene it was writing removed.
    struct sigaction stop {};
    stop.sa_handler = [](int signal) {
        const bool bridge = dwgBridgeRunning();
        cancelDwgBridge();
        if (bridge)
            return;
        if (const char* part = scenePartFile(); *part)
            ::unlink(part);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    };
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &stop, nullptr);
    // Started by the program: ends when the program ends, however it ends.
    platform::endWithParent(SIGTERM);
    try {
        convertDrawing(input, output, log, *host);
    } catch (const std::bad_alloc&) {
        // Whatever was built is gone with the stack; the output file was never put in place.
        reportTooLarge(log, input);
    }
    log.flush();
    return 0;
}

}  // namespace translator
