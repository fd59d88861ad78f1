#pragma once
// The arrow that shows a velocity: its length grows with the speed and it is turned from +x
// onto the velocity. Set once (a static vector), driven by a vector engine from a time-tagged
// track during playback, or turned by the user with a heading handle whose angle goes to the
// position/velocity window. Shown while the global field "velVectorSwitch" shows it.
#include <Inventor/nodekits/SoBaseKit.h>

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

    // Static arrow: x scale 1.1 + 0.9 |v| / 880, turned from +x onto v (the heading handle too).
    void setVector(float vx, float vy, float vz);
    // The heading handle on (a Z rotation handle made of the arrow itself) or off.
    void setRotationDraggerEnabled(bool on);
    // One key of the velocity track; from the first key on the arrow follows the engine.
    void appendKey(float time, float vx, float vy, float vz);
    void connectToTime(SoField* time);
    void clearKeys();
    void setTimeRange(float offset, float lower, float upper);
    void setScaleRange(float minimum, float maximum);
    VectorHelperEngine* engine() const { return engine_; }

protected:
    ~VelocityVectorKit() override;

private:
    static void headingSensorCB(void* data, SoSensor* sensor);

    VectorHelperEngine* engine_ = nullptr;
    SoFieldSensor* headingSensor_ = nullptr;
};

// Field-sensor callbacks of rotation handles: the angle of the rotation the sensor watches
// (axis turned positive) goes to the position/velocity window as roll (kind 0), pitch (1) or
// yaw (2); any other kind, or a field that is no rotation, sends nothing.
void velocityRotationDraggerCallback(int kind, SoSensor* sensor);
void rollRotationSensorCallback(void* data, SoSensor* sensor);
void pitchRotationSensorCallback(void* data, SoSensor* sensor);
void yawRotationSensorCallback(void* data, SoSensor* sensor);
