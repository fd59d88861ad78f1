#pragma once
// An arrow that shows a velocity: turned from +x onto the velocity, its x scale growing with the
// speed. Set once (setVector), driven over time from a velocity track during playback (appendKey,
// connectToTime), or turned by the user with a heading handle whose angle goes to the position
// and velocity window while an event is set up. Shown while the global field "velVectorSwitch"
// is 0.
//
// Also the shared bodies of the handle sensors of the human and vehicle kits, which hand a
// handle's angle to the position and velocity window.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoField;
class SoFieldSensor;
class SoSensor;
class VectorHelperEngine;

class VelocityVectorKit : public SoBaseKit {
    SO_KIT_HEADER(VelocityVectorKit);
    SO_KIT_CATALOG_ENTRY_HEADER(mainSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(mainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(rotationDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(rotationNode);
    SO_KIT_CATALOG_ENTRY_HEADER(scaleNode);
    SO_KIT_CATALOG_ENTRY_HEADER(vector);

public:
    static void initClass();
    VelocityVectorKit();

    // A fixed velocity: x scale 1.1 + 0.9 |v| / 880, turned from +x onto v (a zero velocity
    // keeps +x). A heading handle, when on, turns with it.
    void setVector(float vx, float vy, float vz);
    // Adds the heading handle (a ZRotDragger that grabs the arrow itself) or removes it. Turning
    // it on while it is on changes nothing.
    void setRotationDraggerEnabled(bool on);
    bool rotationDraggerEnabled() const { return headingSensor_ != nullptr; }

    // One key of the velocity track; from the first key on, the track drives the arrow.
    void appendKey(float time, float vx, float vy, float vz);
    // The track's time input from the field (the global "time"); a second call keeps the first.
    void connectToTime(SoField* source);
    void clearKeys();
    void setTimeRange(float offset, float lower, float upper);
    void setScaleRange(float min, float max);
    VectorHelperEngine* engine() const { return engine_; }

protected:
    ~VelocityVectorKit() override;

private:
    VectorHelperEngine* engine_ = nullptr;
    // On the arrow's rotation while the heading handle is on.
    SoFieldSensor* headingSensor_ = nullptr;
};

// The angle of the rotation field a handle sensor watches, with the axis pointing the positive
// way, to the position and velocity window: which 0 roll, 1 pitch, 2 yaw; anything else nothing.
void velocityRotationDraggerCallback(int which, SoSensor* sensor);
// The heading sensor: the angle as the sideslip of the window's current object.
void velocitySideslipSensorCallback(void* data, SoSensor* sensor);
// The angle of a rotation field, the axis pointing the positive way; false for another field.
bool canonicalAngleOf(const SoField* field, float& angle);
