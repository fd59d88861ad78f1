#pragma once
// A handle that edits one rotation about y of its frame (the pitch handle of a body): it wraps the scene-graph
// kit's cylindrical rotate dragger as its child dragger and keeps its field "rotation" in step with it, both ways:
// a drag stores the rotation (always about +y, a backward drag with a negative angle), and a
// rotation set from outside turns the handle.
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFRotation.h>

class SoFieldSensor;
class SoSensor;

class YRotDragger : public SoDragger {
    SO_KIT_HEADER(YRotDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(translateToCenter);
    SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
    SO_KIT_CATALOG_ENTRY_HEADER(antiSquish);
    SO_KIT_CATALOG_ENTRY_HEADER(YRotator);

public:
    SoSFRotation rotation;

    static void initClass();
    YRotDragger();

    // The ring's radius s (height s / 10); "could not set dragger size\n" on the
    // error stream when the child has no rotator.
    void setDraggerSize(float size);

protected:
    ~YRotDragger() override;
    SbBool setUpConnections(SbBool onoff, SbBool doitalways = FALSE) override;
    void setDefaultOnNonWritingFields() override;

private:
    static void valueChangedCB(void* data, SoDragger* dragger);
    static void fieldSensorCB(void* data, SoSensor* sensor);

    SoFieldSensor* sensor_ = nullptr;
};
