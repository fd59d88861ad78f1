// CLASS DamageStudioSceneKit
// -->"this"
// -->   "dsskMainSep"
// -->      "dsskSimulationVehicle"
// -->      "dsskUndamagedVehicle"
// -->      "dsskLoadedModel"
// -->      "dsskPhotoBackdrop"
// -->      "dsskDamageProfile"
// -->      "dsskDimensions"
#include "damage/kits/DamageStudioSceneKit.h"

#include "damage/kits/DamageStudioPhotoKit.h"
#include "damage/kits/DamageStudioViewKit.h"

#include <Inventor/nodes/SoSeparator.h>

// Keeps six layers under one separator and addresses them by index through layerPartName. The
// content setters go through setLayerContent, which builds a new view kit and swaps it in, while
// the switch and transparency setters act on the kit in place. Filling a layer therefore discards
// its earlier switch and transparency, so set those after the content.
SO_KIT_SOURCE(DamageStudioSceneKit);

void DamageStudioSceneKit::initClass()
{
    SO_KIT_INIT_CLASS(DamageStudioSceneKit, SoBaseKit, "BaseKit");
}

DamageStudioSceneKit::DamageStudioSceneKit()
{
    SO_KIT_CONSTRUCTOR(DamageStudioSceneKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(dsskMainSep, SoSeparator, FALSE, this, "", FALSE);
    // TRUE leaves the part null until it is asked for. The entry needs the type of
    // DamageStudioViewKit, so that class must be initialized before the first scene kit is built.
    SO_KIT_ADD_CATALOG_ENTRY(dsskSimulationVehicle, DamageStudioViewKit, TRUE, dsskMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsskUndamagedVehicle, DamageStudioViewKit, TRUE, dsskMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsskLoadedModel, DamageStudioViewKit, TRUE, dsskMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsskPhotoBackdrop, DamageStudioViewKit, TRUE, dsskMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsskDamageProfile, DamageStudioViewKit, TRUE, dsskMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsskDimensions, DamageStudioViewKit, TRUE, dsskMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

DamageStudioSceneKit::~DamageStudioSceneKit() = default;

const char* DamageStudioSceneKit::layerPartName(int index)
{
    // The order must match the Layer enum: PhotoBackdrop is 3 and picks the fourth name. Both -1
    // and 5 fall through to the dimensions.
    static const char* const kNames[] = {"dsskSimulationVehicle", "dsskUndamagedVehicle", "dsskLoadedModel",
                                         "dsskPhotoBackdrop", "dsskDamageProfile"};
    return index >= 0 && index < 5 ? kNames[index] : "dsskDimensions";
}

DamageStudioViewKit* DamageStudioSceneKit::getLayer(int index)
{
    return static_cast<DamageStudioViewKit*>(getAnyPart(layerPartName(index), TRUE));
}

DamageStudioViewKit* DamageStudioSceneKit::existingLayer(int index) const
{
    // getAnyPart is not const, but with FALSE it builds nothing; an absent layer gives null.
    auto* self = const_cast<DamageStudioSceneKit*>(this);
    return static_cast<DamageStudioViewKit*>(self->getAnyPart(layerPartName(index), FALSE));
}

void DamageStudioSceneKit::setLayerOn(int index, bool on)
{
    // Even switching off a layer that does not exist yet creates it.
    getLayer(index)->setOn(on);
}

void DamageStudioSceneKit::setLayerTransparency(int index, float transparency)
{
    // Only materials shown at the time of the call are dimmed; content added later keeps its own
    // transparency until the next call.
    getLayer(index)->setTransparency(transparency);
}

// The new layer takes the node before the old one is released, so a node held only by the old
// layer survives being passed in again.
void DamageStudioSceneKit::setLayerContent(int index, SoNode* node)
{
    auto* layer = new DamageStudioViewKit;
    // A new node starts with a count of zero, and a passing ref and unref would delete it.
    layer->ref();
    if (node)
        layer->child()->addChild(node);
    // The kit replaced is released here; its destructor restores what it dimmed.
    setAnyPart(layerPartName(index), layer, TRUE);
    layer->unref();
}

void DamageStudioSceneKit::setSimulationVehicle(SoNode* node)
{
    setLayerContent(Simulated, node);
}

void DamageStudioSceneKit::setUndamagedVehicle(SoNode* node)
{
    setLayerContent(Undamaged, node);
}

void DamageStudioSceneKit::setLoadedModel(SoNode* node)
{
    setLayerContent(LoadedModel, node);
}

void DamageStudioSceneKit::setPhotoBackdrop(const std::string& fileName, CameraKit* cameraKit)
{
    if (fileName.empty()) {
        setLayerContent(PhotoBackdrop, nullptr);
        return;
    }
    auto* photo = new DamageStudioPhotoKit;
    photo->ref();
    // A file that cannot be read still leaves a photo kit in the layer, with an empty picture.
    photo->setPhoto(fileName, cameraKit);
    setLayerContent(PhotoBackdrop, photo);
    photo->unref();
}
