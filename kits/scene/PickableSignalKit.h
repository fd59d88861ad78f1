#pragma once
// One traffic-signal head of an environment scene, as an editable object: a dark background box
// in "poObject" and one SignalLightKit per light, placed on the box by the signal's layout and
// moved with the object (their transform is the object's own). Built from a TrafficSignal
// record; the signal's values travel with the kit in fields and go back into a record on export.
#include "kits/scene/PickableShapeKit.h"
#include "model/records/SignalTable.h"

#include <Inventor/SbLinear.h>

#include <vector>

class SignalLightKit;
class SoInput;

class PickableSignalKit : public PickableShapeKit {
    typedef PickableShapeKit inherited;
    SO_KIT_HEADER(PickableSignalKit);
    SO_KIT_CATALOG_ENTRY_HEADER(pskSepForNonShapeKits);
    SO_KIT_CATALOG_ENTRY_HEADER(pskDuplicateTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(pskChildrenWhichArentSoShapeKits);

public:
    SoSFInt32 pskType;
    SoSFInt32 pskObject;
    SoSFInt32 pskLayout;
    SoSFFloat pskOrientation;
    SoSFInt32 pskIsRepeating;
    // 10 once the fields above hold a signal's values.
    SoSFInt32 pskFileIOVersion;

    static void initClass();
    PickableSignalKit();

    // The whole head from the record (any earlier box and lights are dropped first).
    void buildFromSignal(const TrafficSignal& signal);
    // The kit's values and every light's settings into the record (only once filled from one).
    void exportToSignal(TrafficSignal& signal);
    SignalLightKit* getSignalLightKit(int light);
    void setLightState(int light, int state);
    // The light number in a node's name ("S:4_L:2_" gives 2); -1 without one.
    static int lightNumberOfNode(const SoNode* node);

    // The light offsets of a layout, (right, down) from the face's centre in light order, and the
    // box's horizontal and vertical size, for lights of diameter a.
    struct Layout {
        float boxWidth = 0;
        float boxHeight = 0;
        std::vector<SbVec2f> lights;
    };
    static Layout layoutOf(int code, float a);

protected:
    ~PickableSignalKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    void clearSignalGeometry();
    void importSignalFields(const TrafficSignal& signal);
    void addBackgroundBox(float width, float height, const TrafficSignal& signal);
    void addLight(int n, float right, float down, const TrafficSignal& signal);
};
