#pragma once
// The walk from the read drawing to the scene: one pass per layer that is not frozen, in
// layer-table order. A pass visits the entities of model space (and of the paper-space records
// that come before the first ordinary block in the block table), hands every entity of the pass's
// layer to the handler of its class, and writes the layer's root. Entities inside a block
// reference are drawn in the pass of the reference's layer.
//
// The entities of the walked records are sorted into their layers once, in their order, so a
// drawing of many layers costs one visit per entity rather than one per entity and layer.
#include "platform/drawing/Drawing.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"

#include <string>
#include <vector>


namespace translator {

// Where the written layers go: the output file in the program, a list in tests.
class LayerOutput {
public:
    virtual ~LayerOutput() = default;
    virtual void write(const scene::Separator& layerRoot) = 0;
};

struct EntityTableRow {
    const char* className;
    EntityHandler handler;  // null: the entity is ignored
};
const std::vector<EntityTableRow>& entityTable();
// The handler of a class name (first row of that exact name); null when none.
EntityHandler findHandler(const char* className);

void readLayers(Translation& t);
// The version text of the translator; it names the first layer root.
constexpr const char* kTranslatorVersion = "TranslatorVersion_1_6";

enum class WalkResult { Done, TooManyInsertedEntities, TooManyPoints };

// Every pass of the drawing: the layer roots go to the output, each once it is complete.
WalkResult translateLayers(Translation& t, LayerOutput& output);

void dispatchEntity(Translation& t, const drawing::Entity& entity);

}  // namespace translator
