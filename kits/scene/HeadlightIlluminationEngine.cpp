/*
 * Feeds a light bulb from two inputs: a switch value decides whether it is lit, and a stored scene
 * path decides where it sits. Each evaluation accumulates the transforms along that path, cut at
 * the first vehicle body, and then writes the matrix and the flag together. The path is counted by
 * reference, so the engine holds it until another replaces it or the engine goes.
 */
#include "kits/scene/HeadlightIlluminationEngine.h"

#include "kits/runtime/SceneWalk.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/fields/SoSFMatrix.h>

SO_ENGINE_SOURCE(HeadlightIlluminationEngine);

void HeadlightIlluminationEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(HeadlightIlluminationEngine, SoEngine, "Engine");
}

HeadlightIlluminationEngine::HeadlightIlluminationEngine()
{
    SO_ENGINE_CONSTRUCTOR(HeadlightIlluminationEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputSwitchSetting, (-1));
    SO_ENGINE_ADD_OUTPUT(lightIsOn, SoSFInt32);
    SO_ENGINE_ADD_OUTPUT(bulbTransform, SoSFMatrix);
}

HeadlightIlluminationEngine::~HeadlightIlluminationEngine()
{
    if (bulbPath_)
        bulbPath_->unref();
}

void HeadlightIlluminationEngine::setBulbPath(SoPath* path)
{
    if (path == bulbPath_)
        return;
    // The new path is referenced before the old one is released, so nothing they share can vanish
    // in between.
    if (path)
        path->ref();
    if (bulbPath_)
        bulbPath_->unref();
    bulbPath_ = path;
}

void HeadlightIlluminationEngine::evaluate()
{
    SbMatrix matrix = SbMatrix::identity();
    const int length = fullPathLength(bulbPath_);
    if (length > 0) {
        // Down to the first vehicle body on the path (the light rides on the body), else the whole
        // path, the nodes inside kits included.
        const SoType body = SoType::fromName("VehicleBodyKit");
        SoPath* part = bulbPath_;
        SoPath* cut = nullptr;
        if (!body.isBad()) {
            for (int i = 0; i < length; ++i) {
                if (bulbPath_->getNode(i)->isOfType(body)) {
                    // The second argument counts nodes: a body at index 3 gives copy(0, 4), nodes
                    // 0 to 3.
                    cut = bulbPath_->copy(0, i + 1);
                    cut->ref();
                    part = cut;
                    break;
                }
            }
        }
        SoGetMatrixAction action(SbViewportRegion(100, 100));
        action.apply(part);
        matrix = action.getMatrix();
        if (cut)
            cut->unref();
    }
    // Only -1 means off; 0 (first child) and -3 (all children) both give 1.
    const int32_t on = inputSwitchSetting.getValue() != -1 ? 1 : 0;
    SO_ENGINE_OUTPUT(bulbTransform, SoSFMatrix, setValue(matrix));
    SO_ENGINE_OUTPUT(lightIsOn, SoSFInt32, setValue(on));
}
