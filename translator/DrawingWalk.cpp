#include "translator/DrawingWalk.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace translator {

const std::vector<EntityTableRow>& entityTable()
{
    // Searched in this order by the exact class name. The vertices and face records of classic
    // meshes never reach the walk on their own here (the reader keeps them in their mesh), so
    // they have no rows.
    static const std::vector<EntityTableRow> table = {
        {"AcDbHelix", drawHelix},
        {"AcDb3dSolid", draw3dSolid},
        {"AcDbArc", drawArc},
        {"AcDbBlockReference", drawBlockReference},
        {"AcDbMInsertBlock", drawBlockReference},
        {"AcDbCircle", drawCircle},
        {"AcDbCurve", drawCurve},
        {"AcDbEllipse", drawEllipse},
        {"AcDbFace", drawFace},
        {"AcDbHatch", drawHatch},
        {"AcDbRasterImage", drawImage},
        {"AcDbLeader", drawLeader},
        {"AcDbMLeader", nullptr},
        {"AcDbLine", drawLine},
        {"AcDbMline", drawMline},
        {"AcDbMText", drawMText},
        {"AcDbNurbSurface", drawNurbSurface},
        {"AcDbPoint", drawPoint},
        {"AcDbPolyFaceMesh", drawPolyFaceMesh},
        {"AcDbPolygonMesh", drawPolygonMesh},
        {"AcDbPolyline", drawPolyline},
        {"AcDb2dPolyline", draw2dPolyline},
        {"AcDb3dPolyline", draw3dPolyline},
        {"AcDbRay", drawRay},
        {"AcDbRegion", drawRegion},
        {"AcDbSolid", drawSolid},
        {"AcDbSpline", drawSpline},
        {"AcDbSubDMesh", drawSubDMesh},
        {"AcDbText", drawText},
        {"AcDbTrace", drawTrace},
        {"AcDbXline", drawXline},
        {"AcDbSurface", drawSurface},
        {"AcDbRevolvedSurface", drawRevolvedSurface},
        {"AcDbLoftedSurface", drawLoftedSurface},
        {"AcDbSweptSurface", drawSweptSurface},
        {"AcDbExtrudedSurface", drawExtrudedSurface},
    };
    return table;
}

EntityHandler findHandler(const char* className)
{
    static const std::unordered_map<std::string_view, EntityHandler> byName = [] {
        std::unordered_map<std::string_view, EntityHandler> map;
        for (const EntityTableRow& row : entityTable())
            map.emplace(row.className, row.handler);  // the first row of a name counts
        return map;
    }();
    const auto found = byName.find(className ? className : "");
    return found == byName.end() ? nullptr : found->second;
}

void readLayers(Translation& t)
{
    t.layerList.clear();
    for (size_t i = 0; i < t.drawing.layers.size(); ++i) {
        const drawing::Layer& layer = t.drawing.layers[i];
        LayerInfo info;
        info.layer = static_cast<int>(i);
        info.colorIndex = static_cast<uint16_t>(layer.colorIndex);
        info.frozen = layer.frozen;
        info.hidden = layer.hidden;
        info.off = layer.off;
        info.locked = layer.locked;
        info.plottable = layer.plottable;
        info.inUse = true;
        t.layerList.push_back(info);
    }
}

namespace {

bool isWalkedRecord(const std::string& name)
{
    return name == "*Model_Space" || name == "*MODEL_SPACE" || name == "*Paper_Space" || name == "*PAPER_SPACE" ||
           name == "*PAPER_SPACE0";
}

// The layer-list position of an entity's layer; 0 when no entry has it.
size_t layerPosition(const Translation& t, const drawing::Entity& entity)
{
    for (size_t i = 0; i < t.layerList.size(); ++i)
        if (t.layerList[i].layer == entity.layer)
            return i;
    return 0;
}

}  // namespace

void dispatchEntity(Translation& t, const drawing::Entity& entity)
{
    if (entity.owner >= 0 && static_cast<size_t>(entity.owner) < t.drawing.blocks.size()) {
        const std::string& owner = t.drawing.blocks[static_cast<size_t>(entity.owner)].name;
        if (owner == "*Paper_Space" || owner == "*PAPER_SPACE")
            return;
    }
    const EntityHandler handler = findHandler(entity.className);
    if (!handler)
        return;
    EntityGuard guard(t);
    handler(t, entity);
}

void drawBlockReference(Translation& t, const drawing::Entity& entity)
{
    const auto* insert = std::get_if<drawing::InsertData>(&entity.data);
    if (!insert)
        return;
    const int block = insert->block;
    if (block < 0 || static_cast<size_t>(block) >= t.drawing.blocks.size() || t.stopped())
        return;
    // A block that is already being drawn on this chain of references refers to itself: it is
    // not entered again. The depth of nesting is bounded as well.
    for (int onChain : t.insertChain)
        if (onChain == block)
            return;
    if (t.insertChain.size() >= Translation::kMaxInsertDepth)
        return;
    const drawing::BlockRecord& record = t.drawing.blocks[static_cast<size_t>(block)];
    const InsertTransform outer = t.insertTransform;
    t.insertChain.push_back(block);
    // Every copy of a multi-row reference, each placed by its reference inside the outer ones.
    const int columns = std::max(1, insert->columns), rows = std::max(1, insert->rows);
    for (int row = 0; row < rows && !t.stopped(); ++row) {
        for (int column = 0; column < columns && !t.stopped(); ++column) {
            t.insertTransform = outer * InsertTransform::ofReference(*insert, entity.normal, record.basePoint, column, row);
            for (const drawing::Entity& inner : record.entities) {
                if (++t.insertedEntities > Translation::kMaxInsertedEntities)
                    t.insertLimitReached = true;
                if (t.stopped())
                    break;
                dispatchEntity(t, inner);
            }
        }
    }
    t.insertTransform = outer;
    t.insertChain.pop_back();
}

namespace {

void writeLayer(Translation& t, LayerOutput& output)
{
    static const std::string rule(78, '=');
    if (t.layerRoot->getNumChildren() > 0) {
        t.log.print("\n%s", rule.c_str());
        t.log.log("\n%s", rule.c_str());
        t.log.print("\nWriting to the iv file...");
        t.log.log("\nWriting to the iv file...");
        output.write(*t.layerRoot);
        t.log.print("\nWriting to the iv file Ended...");
        t.log.print("\n%s\n\n", rule.c_str());
        t.log.log("\nWriting to the iv file Ended...");
        t.log.log("\n%s\n\n", rule.c_str());
    }
}

}  // namespace

WalkResult translateLayers(Translation& t, LayerOutput& output)
{
    // Every layer root begins with the same shape hints.
    auto newRoot = [&](bool first) {
        delete t.layerRoot;
        t.layerRoot = new scene::Separator;
        if (first)
            t.layerRoot->setName(kTranslatorVersion);
        auto* hints = new scene::ShapeHints;
        hints->vertexOrdering = scene::ShapeHints::COUNTERCLOCKWISE;
        t.layerRoot->addChild(hints);
    };
    newRoot(true);
    t.insertTransform = InsertTransform {};
    readLayers(t);

    // The walked records: model space wherever the table has it, and the paper-space records
    // before the first ordinary block.
    std::vector<std::vector<const drawing::Entity*>> byLayer(t.layerList.size());
    bool ordinarySeen = false;
    for (const drawing::BlockRecord& record : t.drawing.blocks) {
        const bool model = record.name == "*Model_Space" || record.name == "*MODEL_SPACE";
        ordinarySeen = ordinarySeen || !isWalkedRecord(record.name);
        if (!model && ordinarySeen)
            continue;
        for (const drawing::Entity& entity : record.entities)
            if (!byLayer.empty())
                byLayer[layerPosition(t, entity)].push_back(&entity);
    }

    WalkResult result = WalkResult::Done;
    for (size_t i = 0; i < t.layerList.size(); ++i) {
        if (t.layerList[i].frozen)
            continue;
        // Each layer's separator starts with the default material: the colour step begins anew.
        t.currentColorIndex = 0;
        for (const drawing::Entity* entity : byLayer[i]) {
            t.insertTransform = InsertTransform {};
            dispatchEntity(t, *entity);
            if (t.stopped())
                break;
        }
        if (t.stopped()) {
            result = t.insertLimitReached ? WalkResult::TooManyInsertedEntities : WalkResult::TooManyPoints;
            break;
        }
        t.flushLayerFaces();
        writeLayer(t, output);
        newRoot(false);
    }
    return result;
}

}  // namespace translator
