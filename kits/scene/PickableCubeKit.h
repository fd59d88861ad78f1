#pragma once
// An editable cube of the 3-D object editor: a pickable shape kit, pickable and shown, whose
// shape kit its creator sets.
#include "kits/scene/PickableShapeKit.h"

class PickableCubeKit : public PickableShapeKit {
    SO_KIT_HEADER(PickableCubeKit);

public:
    static void initClass();
    PickableCubeKit();

protected:
    ~PickableCubeKit() override;
};
