// Coverage-guided fuzzing of the DXF reader and the drawing translator (libFuzzer, built with
// clang; see fuzz/CMakeLists.txt). Each input is read as a DXF drawing; a drawing the reader takes
// is translated as drawconv translates it, and the scene text of a translation that completes must
// be read back by the program's checked scene reader: a refused scene is a failure (the input is
// kept as a crash). Reproducers it finds become cases of the fuzz suite.
//
// With VELDRA_WRITE_SEEDS=<folder> set it writes its seed drawings there and ends.
#include "foundation/SceneValidation.h"
#include "platform/drawing/DxfReader.h"
#include "platform/drawing/DxfWriter.h"
#include "translator/ConsoleLog.h"
#include "translator/DrawingWalk.h"
#include "translator/SceneTextWriter.h"
#include "translator/TranslationDriver.h"

#include <Inventor/SoDB.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void quiet(const SoError*, void*) {}

struct TakeRecovered : drawing::ReaderHost {
    bool corruptDrawingFound() override { return true; }
};

class TextOutput : public translator::LayerOutput {
public:
    TextOutput()
        : writer_([this](const char* data, size_t size) {
              text.append(data, size);
              return true;
          })
    {
        writer_.header();
    }
    void write(const translator::scene::Separator& root) override { writer_.write(root); }
    void finish() { writer_.finish(); }
    std::string text;

private:
    translator::SceneTextWriter writer_;
};

std::FILE* g_console = nullptr;

void save(const std::string& folder, const std::string& name, const std::string& bytes)
{
    if (std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Small drawings of the kinds the translator draws, texts with format codes and backslashes among
// them.
void writeSeeds(const std::string& folder)
{
    using drawing::DxfWriter;
    for (DxfWriter::Form form : {DxfWriter::Form::Ascii, DxfWriter::Form::Binary}) {
        DxfWriter dxf(form);
        dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1015").text(9, "$INSUNITS").integer(70, 6).endSection();
        dxf.section("TABLES").text(0, "TABLE").text(2, "LAYER");
        dxf.text(0, "LAYER").text(2, "0").integer(70, 0).integer(62, 7).text(6, "Continuous");
        dxf.text(0, "LAYER").text(2, "Texts").integer(70, 0).integer(62, -3).text(6, "Continuous");
        dxf.text(0, "ENDTAB").endSection();
        dxf.section("BLOCKS").text(0, "BLOCK").text(8, "0").text(2, "Tree").integer(70, 0).point(10, 0, 0, 0);
        dxf.entity("CIRCLE", "0").point(10, 0, 0, 0).real(40, 2);
        dxf.entity("TEXT", "0").point(10, 0, 0, 0).real(40, 1).text(1, "C:\\TEMP\\");
        dxf.text(0, "ENDBLK").endSection();
        dxf.section("ENTITIES");
        dxf.entity("LINE", "0").point(10, 0, 0, 0).point(11, 4, 3, 0);
        dxf.entity("TEXT", "Texts").point(10, 1, 1, 0).real(40, 2.5).text(1, "Ends with a backslash\\");
        dxf.entity("TEXT", "Texts").point(10, 1, 5, 0).real(40, 2.5).text(1, "\"quoted\" %%c 12 %%d");
        dxf.entity("MTEXT", "Texts").point(10, 0, 10, 0).real(40, 1).real(41, 6).integer(71, 5)
            .text(3, "{\\fArial|b1;Kerb}\\PLine 1\\").text(1, "\\S1^2;\\PLine 2\\\\\\P\\U+00E9t\\U+00E9 \\~end\\");
        dxf.entity("INSERT", "0").text(2, "Tree").point(10, 5, 5, 0).real(41, -1).real(50, 30).integer(70, 2).integer(71, 2)
            .real(44, 10).real(45, 10);
        dxf.entity("LWPOLYLINE", "0").integer(90, 3).integer(70, 1).real(10, 0).real(20, 0).real(42, 0.5).real(10, 3)
            .real(20, 0).real(10, 3).real(20, 2);
        dxf.entity("HATCH", "0").text(100, "AcDbHatch").point(10, 0, 0, 0).point(210, 0, 0, 1).text(2, "SOLID")
            .integer(70, 1).integer(71, 0).integer(91, 1).integer(92, 3).integer(72, 1).integer(73, 1).integer(93, 3)
            .real(10, 0).real(20, 0).real(10, 9).real(20, 0).real(10, 9).real(20, 9).integer(97, 0).integer(75, 0)
            .integer(76, 1).integer(98, 0);
        dxf.entity("RAY", "0").point(10, 0, 0, 0).point(11, 1, 0, 0);
        dxf.endSection().endOfFile();
        save(folder, form == DxfWriter::Form::Ascii ? "seed-ascii.dxf" : "seed-binary.dxf", dxf.bytes());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    SoReadError::setHandlerCallback(quiet, nullptr);
    SoDebugError::setHandlerCallback(quiet, nullptr);
    g_console = std::fopen("/dev/null", "w");
    if (const char* folder = std::getenv("VELDRA_WRITE_SEEDS")) {
        writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    drawing::Drawing drawing;
    TakeRecovered host;
    const drawing::ReadReport report = drawing::readDxf(reinterpret_cast<const char*>(data), size, drawing, &host);
    if (report.status != drawing::ReadStatus::Ok)
        return 0;
    translator::ConsoleLog log(g_console);
    TextOutput output;
    // Scenes of a few million points at most: the fuzzer looks for faults, not for large scenes.
    if (!translator::translateDrawing(drawing, log, output, std::string(), nullptr, 2000000))
        return 0;
    output.finish();
    // The oracle: every scene drawconv would write is one the program reads.
    std::string problem;
    SoSeparator* root = readCheckedScene(output.text.data(), output.text.size(), &problem);
    if (!root) {
        std::fprintf(stderr, "drawconv's scene was refused by the checked reader: %s\n", problem.c_str());
        std::abort();
    }
    root->ref();
    root->unref();
    return 0;
}
