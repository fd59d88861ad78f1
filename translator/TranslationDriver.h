#pragma once
// Opens the drawing and translates it: the read with its failure messages, the message table's
// head, and the translation into the output file, which is written beside its final name and
// put in place only when the whole scene was written (no output at all on a failure).
#include "platform/drawing/Drawing.h"
#include "translator/ConsoleLog.h"
#include "translator/DrawingWalk.h"

#include <string>

namespace translator {

class DumpDwgHostApp;
class SurfaceModeller;

// True for a name ending in ".dxf" or ".dwg" in any case.
bool hasDrawingExtension(const std::string& path);
bool hasExtension(const std::string& path, const char* extension);

// The length of one drawing unit in the program's length unit (the inch), from the drawing's
// $INSUNITS; a drawing without units is taken as drawn in metres, or in feet when its
// $MEASUREMENT says imperial. The written scene is scaled by it, so that a road drawn 100 m long
// is 100 m long in the program.
double drawingUnitInInches(const drawing::Header& header);

// Reads the drawing and translates it into the output file; every outcome is reported by
// messages (standard output, and the log when logging is on). A DWG drawing is read through the
// DWG bridge (the script given, else the one beside the program).
void convertDrawing(const std::string& input, const std::string& output, ConsoleLog& log, DumpDwgHostApp& host,
                    const SurfaceModeller* modeller = nullptr, const std::string& bridgeScript = std::string());

// The temporary file of the scene being written while convertDrawing writes one, else an empty
// text: a signal handler that ends drawconv removes it (reading it is safe there).
const char* scenePartFile();

// The message of a drawing that needs more memory than there is (no output is written).
void reportTooLarge(ConsoleLog& log, const std::string& input);

// Translates a read drawing: one layer root per unfrozen layer into the output. Returns false
// when the drawing asks for more than the translator draws (nothing should then be kept).
// A drawing whose scene would hold more than maxScenePoints points is not translated either.
bool translateDrawing(const drawing::Drawing& drawing, ConsoleLog& log, LayerOutput& output,
                      const std::string& drawingFolder = std::string(), const SurfaceModeller* modeller = nullptr,
                      size_t maxScenePoints = Translation::kMaxScenePoints);

}  // namespace translator
