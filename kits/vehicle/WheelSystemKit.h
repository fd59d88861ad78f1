#pragma once
// One wheel position of an axle: places, steers, cambers and spins a TireAndWheelKit. Static
// while edited; during playback a transform engine keyed from the wheel output drives the
// position and the three rotations.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoField;
class TireAndWheelKit;
class TransformIntervalEngine;

class WheelSystemKit : public SoBaseKit {
    SO_KIT_HEADER(WheelSystemKit);
    SO_KIT_CATALOG_ENTRY_HEADER(wskMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(wskPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(wskPositionTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(wskPositionToSteerRotationTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(wskSteerRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(wskSteerRotationToPositionTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(wskCamberRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(wskSpinRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(wskTireAndWheel);

public:
    static void initClass();
    WheelSystemKit();
    // Wheels per side: 1 single, 2 dual.
    explicit WheelSystemKit(int wheels);

    void setPosition(float x, float y, float z);
    SbVec3f getPosition();
    void setNumberOfWheels(int n);
    void setSpacing(float spacing);
    void setDimensions(int dualIndex, int side, float tireWidth, float tireRadius, float wheelWidth,
                       float wheelRadius);
    void setWheelTexture(const char* fileName);
    // Node name of the tire and wheel ("wheel1r" ...).
    void setTireAndWheelName(const char* name);
    TireAndWheelKit* tireAndWheel();

    // One key: roll = camber, pitch = minus spin, yaw = steer, translation (x, y, z).
    void appendKey(float time, float spin, float steer, float camber, float x, float y, float z);
    // Drives the position and the rotations from the engine, whose input becomes the field
    // (connections already made stay).
    void connectToTime(SoField* timeField);
    void setAnimationTimeRange(float offset, float lower, float upper);
    // Empties the keys; makes no engine.
    void clearAnimation();
    TransformIntervalEngine* engine() const { return engine_; }

protected:
    ~WheelSystemKit() override;

private:
    TransformIntervalEngine* makeEngine();
    TransformIntervalEngine* engine_ = nullptr;
};
