#pragma once
// One layer of the damage-studio scene: an on/off switch around a child separator, and a layer
// transparency that blends every material of the layer's content toward full transparency
// (t' = t + (1 - t) x layer) and can be undone exactly. Each changed material is held (referenced)
// until it is restored, so replacing the layer's content never leaves a record of a freed node.
#include <Inventor/nodekits/SoBaseKit.h>

#include <unordered_set>
#include <vector>

class SoMaterial;

class DamageStudioViewKit : public SoBaseKit {
    SO_KIT_HEADER(DamageStudioViewKit);
    SO_KIT_CATALOG_ENTRY_HEADER(dsvkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(dsvkTransparencyCallback);
    SO_KIT_CATALOG_ENTRY_HEADER(dsvkOnOffSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(dsvkChild);
    SO_KIT_CATALOG_ENTRY_HEADER(dsvkRestoreCallback);

public:
    static void initClass();
    DamageStudioViewKit();

    void setOn(bool on);
    bool isOn() const;
    // 0 gives every changed material its own transparency back; any other value is applied to
    // the materials the layer shows now, computed from their own values.
    void setTransparency(float transparency);
    float transparency() const { return transparency_; }
    // The materials changed by the layer now.
    int dimCount() const { return dimCount_; }
    // The separator the layer's content goes into.
    SoSeparator* child();

    void applyTransparency();
    void restoreTransparency();

protected:
    ~DamageStudioViewKit() override;

private:
    struct SavedTransparency {
        SoMaterial* material;  // referenced while listed
        float transparency;
        bool ignored;
    };
    float transparency_ = 0.0f;
    std::vector<SavedTransparency> savedMaterials_;
    std::unordered_set<SoMaterial*> savedSet_;  // the materials listed, for the one-change rule
    int dimCount_ = 0;
};
