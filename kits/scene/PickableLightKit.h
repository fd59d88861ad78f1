#pragma once
// An editable light of the 3-D object editor: a pickable shape kit whose content is a light kit
// ("poLight": its transform places and turns the light) instead of a shape.
#include "kits/scene/PickableShapeKit.h"

class SoInput;

class PickableLightKit : public PickableShapeKit {
    typedef PickableShapeKit inherited;
    SO_KIT_HEADER(PickableLightKit);
    SO_KIT_CATALOG_ENTRY_HEADER(poLight);

public:
    static void initClass();
    PickableLightKit();

protected:
    ~PickableLightKit() override;
    // A light kit read from a file has no shape either.
    SbBool readInstance(SoInput* in, unsigned short flags) override;
};
