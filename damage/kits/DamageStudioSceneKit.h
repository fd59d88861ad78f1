#pragma once
// The damage-studio scene of one vehicle: six layers (simulated vehicle, undamaged vehicle, a
// model read from a file, a photo backdrop, the damage profile and the dimensions), each a
// DamageStudioViewKit that is switched and dimmed on its own. A layer is made when first asked
// for; filling a layer replaces its kit, whose destructor gives back the transparencies it changed.
#include <Inventor/nodekits/SoBaseKit.h>

#include <string>

class CameraKit;
class DamageStudioViewKit;

class DamageStudioSceneKit : public SoBaseKit {
    SO_KIT_HEADER(DamageStudioSceneKit);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskSimulationVehicle);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskUndamagedVehicle);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskLoadedModel);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskPhotoBackdrop);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskDamageProfile);
    SO_KIT_CATALOG_ENTRY_HEADER(dsskDimensions);

public:
    enum Layer { Simulated = 0, Undamaged = 1, LoadedModel = 2, PhotoBackdrop = 3, DamageProfile = 4 };

    static void initClass();
    DamageStudioSceneKit();

    // Layers 0 to 4; any other index is the dimensions layer.
    static const char* layerPartName(int index);
    DamageStudioViewKit* getLayer(int index);
    // The layer when it exists (no layer is made).
    DamageStudioViewKit* existingLayer(int index) const;
    void setLayerOn(int index, bool on);
    void setLayerTransparency(int index, float transparency);

    // A fresh layer (on, transparency 0) holding the node (none when null).
    void setSimulationVehicle(SoNode* node);
    void setUndamagedVehicle(SoNode* node);
    void setLoadedModel(SoNode* node);
    // A fresh photo layer; with a file name, a photo kit showing it behind the camera kit's view.
    void setPhotoBackdrop(const std::string& fileName, CameraKit* cameraKit);

protected:
    ~DamageStudioSceneKit() override;

private:
    void setLayerContent(int index, SoNode* node);
};
