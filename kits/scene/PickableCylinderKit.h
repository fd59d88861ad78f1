#pragma once
// An editable cylinder of the 3-D object editor: a pickable shape kit, pickable and shown, whose
// shape kit its creator sets.
#include "kits/scene/PickableShapeKit.h"

class PickableCylinderKit : public PickableShapeKit {
    SO_KIT_HEADER(PickableCylinderKit);

public:
    static void initClass();
    PickableCylinderKit();

protected:
    ~PickableCylinderKit() override;
};
