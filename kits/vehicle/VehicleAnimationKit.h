#pragma once
// One object of a result window whose model changes from one time segment to the next: one
// model per segment, the model of the segment holding the global "time" shown. Nodes added as
// children are drawn whatever model is shown.
#include <Inventor/nodekits/SoBaseKit.h>

class IntegerIntervalEngine;

class VehicleAnimationKit : public SoBaseKit {
    SO_KIT_HEADER(VehicleAnimationKit);
    SO_KIT_CATALOG_ENTRY_HEADER(vakMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vakSwapSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vakAttachPoint);
    SO_KIT_CATALOG_ENTRY_HEADER(vakChildren);

public:
    static void initClass();
    // An empty kit showing child 0 (the type system's form).
    VehicleAnimationKit();
    // One model, always shown.
    explicit VehicleAnimationKit(SoNode* model);
    // n models (n at least 2) and the n - 1 ascending times at which segment 1, 2, ... begins;
    // a time equal to a boundary belongs to the segment before it, except the last boundary,
    // which belongs to the last model.
    VehicleAnimationKit(const float* boundaries, SoNode* const* models, int n);

    void addChild(SoNode* node);
    int modelCount();

protected:
    ~VehicleAnimationKit() override;
};
