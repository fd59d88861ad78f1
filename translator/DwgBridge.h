#pragma once
// DWG drawings through the bridge: node runs the bridge script (libredwg in WebAssembly) in a
// private temporary folder, one process per drawing, under a time limit; the script writes the
// drawing as DXF and hands libredwg's status back on a descriptor of its own. The DXF is then
// read by the same reader as any DXF drawing.
#include <cstdint>
#include <string>

namespace translator {

struct DwgBridgeRun {
    enum class Outcome {
        Converted,  // status 0: the DXF is there
        Damaged,    // status 1 to 127: libredwg recovered from damage, the DXF is there
        Failed,     // status 128 or more, no status, or no DXF written
        TimedOut,   // the time limit passed: the process was ended
        Missing,    // no node, or no bridge script beside drawconv
        Unreadable, // the drawing is no regular file that can be read
        Cancelled,  // drawconv was told to stop while the bridge ran
        TooLarge,   // the drawing is larger than this machine's memory
    };
    Outcome outcome = Outcome::Failed;
    int status = -1;      // libredwg's status; -1 when none came back
    std::string dxfPath;  // the written DXF (inside the private folder), when there is one
};

// The status text the script hands back: a decimal number of at most 10 digits and nothing
// else; -1 for anything else.
int parseBridgeStatus(const std::string& text);
// What a status (and whether a DXF was written) means.
DwgBridgeRun::Outcome bridgeOutcome(int status, bool dxfWritten);

// Runs the bridge on the drawing. `folder` is a private folder for the DXF (made and removed by
// the caller); `script` the bridge script, `node` the node program (empty: looked up on PATH).
// The drawing is opened here (a regular file only) and handed to node as a descriptor, so any
// name the file system takes will do. The time limit (0: the one of the drawing's size) ends
// node.
DwgBridgeRun runDwgBridge(const std::string& drawing, const std::string& folder, const std::string& script,
                          std::string node = std::string(), int timeLimitMs = 0);

// The bridge's time limit for a drawing of that many bytes: 30 s and 30 s a megabyte more, at
// most 300 s. A damaged drawing that sets libredwg going round in circles ends by then.
int bridgeTimeLimitMs(uint64_t drawingBytes);

// Ends a bridge that runs (from a signal handler: drawconv told to stop); later runs end at once.
void cancelDwgBridge();
// True while a bridge runs (safe in a signal handler).
bool dwgBridgeRunning();

// The bridge script beside the program: <program folder>/dwgbridge/dwg2dxf.mjs.
std::string bridgeScriptBeside(const std::string& programPath);

// The node program on PATH (empty when there is none).
std::string findNode();

}  // namespace translator
