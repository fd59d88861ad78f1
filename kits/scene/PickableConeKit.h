#pragma once
// An editable cone of the 3-D object editor: a pickable shape kit, pickable and shown, whose
// shape kit its creator sets.
#include "kits/scene/PickableShapeKit.h"

class PickableConeKit : public PickableShapeKit {
    SO_KIT_HEADER(PickableConeKit);

public:
    static void initClass();
    PickableConeKit();

protected:
    ~PickableConeKit() override;
};
