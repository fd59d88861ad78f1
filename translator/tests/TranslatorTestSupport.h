#pragma once
// Drawings written by the tests (through the DXF writer), translated in this process; the layer
// roots kept for the test to look at, with each root's children as a list of node type names.
#include "platform/drawing/DxfReader.h"
#include "platform/drawing/DxfWriter.h"
#include "translator/ConsoleLog.h"
#include "translator/DrawingWalk.h"
#include "translator/SceneTextWriter.h"
#include "translator/SurfaceModeller.h"
#include "translator/TranslationDriver.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace translatortest {

// The scene library's reading of a translator scene from its written text (referenced once, for
// the caller to unref). A text of one separator reads back as that separator.
inline SoSeparator* libraryScene(const translator::scene::Node& node)
{
    SoDB::init();
    const std::string text = translator::SceneTextWriter::toText(node);
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* read = SoDB::readAll(&in);
    EXPECT_NE(read, nullptr) << text;
    if (!read)
        read = new SoSeparator;
    read->ref();
    if (read->getNumChildren() == 1 && read->getChild(0)->isOfType(SoSeparator::getClassTypeId()) &&
        read->getName() == SbName::empty()) {
        auto* root = static_cast<SoSeparator*>(read->getChild(0));
        root->ref();
        read->unref();
        return root;
    }
    return read;
}

// The roots of the written layers as the scene library reads them back from the written text,
// referenced until the output goes.
class KeptLayers : public translator::LayerOutput {
public:
    ~KeptLayers() override
    {
        for (SoSeparator* root : roots)
            root->unref();
    }
    void write(const translator::scene::Separator& layer) override
    {
        texts.push_back(translator::SceneTextWriter::toText(layer));
        roots.push_back(libraryScene(layer));
    }
    std::vector<SoSeparator*> roots;
    std::vector<std::string> texts;
};

// Node type names of a root's children, the shared shape hints left out.
inline std::vector<std::string> nodeTypes(SoGroup* root)
{
    std::vector<std::string> names;
    for (int i = 0; i < root->getNumChildren(); ++i) {
        const std::string name = root->getChild(i)->getTypeId().getName().getString();
        if (i == 0 && name == "ShapeHints")
            continue;
        names.push_back(name);
    }
    return names;
}

template <typename T>
std::vector<T*> nodesOf(SoGroup* root)
{
    std::vector<T*> nodes;
    for (int i = 0; i < root->getNumChildren(); ++i)
        if (root->getChild(i)->isOfType(T::getClassTypeId()))
            nodes.push_back(static_cast<T*>(root->getChild(i)));
    return nodes;
}

// A drawing of entity groups: layers given as (name, colour, flags), entities written by the
// caller into the ENTITIES section, blocks into BLOCKS.
struct DrawingText {
    drawing::DxfWriter dxf;
    explicit DrawingText(drawing::DxfWriter::Form form = drawing::DxfWriter::Form::Ascii) : dxf(form) {}

    struct LayerSpec {
        std::string name;
        int color = 7;
        int flags = 0;
        std::string linetype = "Continuous";
    };
    struct LinetypeSpec {
        std::string name;
        std::vector<double> dashes;
    };
    void tables(const std::vector<LayerSpec>& layers, const std::vector<LinetypeSpec>& linetypes = {})
    {
        dxf.section("TABLES");
        dxf.text(0, "TABLE").text(2, "LTYPE");
        for (const LinetypeSpec& lt : linetypes) {
            dxf.text(0, "LTYPE").text(2, lt.name).text(3, "").integer(72, 65).integer(73, static_cast<int64_t>(lt.dashes.size()));
            double total = 0;
            for (double d : lt.dashes)
                total += d < 0 ? -d : d;
            dxf.real(40, total);
            for (double d : lt.dashes)
                dxf.real(49, d).integer(74, 0);
        }
        dxf.text(0, "ENDTAB");
        dxf.text(0, "TABLE").text(2, "LAYER");
        for (const LayerSpec& layer : layers)
            dxf.text(0, "LAYER").text(2, layer.name).integer(70, layer.flags).integer(62, layer.color).text(6, layer.linetype);
        dxf.text(0, "ENDTAB");
        dxf.endSection();
    }
    void line(const std::string& layer, double x0, double y0, double x1, double y1, int color = 256)
    {
        dxf.entity("LINE", layer).integer(62, color).point(10, x0, y0, 0).point(11, x1, y1, 0);
    }
    void face(const std::string& layer, int color, double x = 0, double y = 0)
    {
        dxf.entity("3DFACE", layer).integer(62, color).point(10, x, y, 0).point(11, x + 1, y, 0).point(12, x + 1, y + 1, 0).point(13, x, y + 1, 0);
    }
    void insert(const std::string& layer, const std::string& block, double x, double y, double rotationDegrees = 0,
                double sx = 1, double sy = 1)
    {
        dxf.entity("INSERT", layer).text(2, block).point(10, x, y, 0).real(41, sx).real(42, sy).real(43, 1).real(50, rotationDegrees);
    }
};

// Reads the drawing's bytes and translates it, keeping the layer roots.
struct Translated {
    drawing::Drawing drawing;
    drawing::ReadReport report;
    KeptLayers layers;
    std::string console;
    bool complete = false;

    explicit Translated(const std::string& bytes, const translator::SurfaceModeller* modeller = nullptr,
                        const std::string& folder = std::string())
    {
        report = drawing::readDxf(bytes.data(), bytes.size(), drawing);
        std::FILE* out = std::tmpfile();
        {
            translator::ConsoleLog log(out);
            complete = translator::translateDrawing(drawing, log, layers, folder, modeller);
        }
        std::rewind(out);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
            console.append(buffer, n);
        std::fclose(out);
    }
    SoSeparator* layer(size_t i) const { return i < layers.roots.size() ? layers.roots[i] : nullptr; }
};

// ENTITIES section around the caller's entities, with the tables first.
inline std::string entitiesOnly(DrawingText& d, const std::function<void(DrawingText&)>& entities)
{
    d.dxf.section("ENTITIES");
    entities(d);
    d.dxf.endSection().endOfFile();
    return d.dxf.bytes();
}

}  // namespace translatortest
