#pragma once
// A handle that edits one rotation about z of its frame (the yaw or heading handle): it wraps the scene-graph
// kit's disc rotate dragger as its child dragger and keeps its field "rotation" in step with it, both ways:
// a drag stores the rotation (always about +z, a backward drag with a negative angle), and a
// rotation set from outside turns the handle.
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFRotation.h>

class SoFieldSensor;
class SoSensor;

class ZRotDragger : public SoDragger {
    SO_KIT_HEADER(ZRotDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(translateToCenter);
    SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
    SO_KIT_CATALOG_ENTRY_HEADER(antiSquishWrapper);
    SO_KIT_CATALOG_ENTRY_HEADER(antiSquish);
    SO_KIT_CATALOG_ENTRY_HEADER(ZRotatorSep);
    SO_KIT_CATALOG_ENTRY_HEADER(ZRotatorRot);
    SO_KIT_CATALOG_ENTRY_HEADER(ZRotator);

public:
    SoSFRotation rotation;

    static void initClass();
    ZRotDragger();

    // The ring's radius s (height s / 10; the built-in ring is scaled, inner radius 0.9 s); "could not set dragger size\n" on the
    // error stream when the child has no rotator.
    void setDraggerSize(float size);
    // The anti-squish node on or off: off, the handle scales with the transforms above it.
    void setAntiSquishShown(bool on);

protected:
    ~ZRotDragger() override;
    SbBool setUpConnections(SbBool onoff, SbBool doitalways = FALSE) override;
    void setDefaultOnNonWritingFields() override;

private:
    static void valueChangedCB(void* data, SoDragger* dragger);
    static void fieldSensorCB(void* data, SoSensor* sensor);

    SoFieldSensor* sensor_ = nullptr;
};
