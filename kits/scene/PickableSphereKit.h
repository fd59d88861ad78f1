#pragma once
// The pickable spherical marker: a pickable shape holding a sphere, shown and made pickable by
// the global fields "drawSphereSwitch" and "pickSphereSwitch" (centre-of-gravity and extent
// markers of vehicles and humans, an axle's differential).
#include "kits/scene/PickableShapeKit.h"

class PickableSphereKit : public PickableShapeKit {
    SO_KIT_HEADER(PickableSphereKit);

public:
    static void initClass();
    PickableSphereKit();

    void setRadius(float radius);
    float getRadius();
    void setNodeName(const char* name);

protected:
    ~PickableSphereKit() override;
};
