#pragma once
// One vehicle unit in the 3-D scene: its placement (position and roll, pitch, yaw), its markers
// (centre-of-gravity markers, six extent spheres, axis triad, velocity arrow), body, axles,
// equipment icons, contact planes, belts, airbags, connection markers, the occupants riding in
// it and, for a towing unit, the trailer that follows it. Everything that moves the vehicle
// moves this kit: the user through its draggers, playback through its transform engine, the
// ground placement through autoPosition.
//
// Frames: the unit's own frame has its origin at the sprung-mass centre of gravity, x forward,
// y across, z up. A point of it reaches the parent frame through the connection-to-standard
// translation, the roll (x), pitch (y) and yaw (z) rotations and the last-vehicle-centre-to-
// connection translation, in that order.
#include <Inventor/SbMatrix.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoDragger;
class SoField;
class SoFieldSensor;
class SoGroup;
class SoSensor;
class TransformIntervalEngine;
class VehicleKit;

class VehicleHierarchyKit : public SoBaseKit {
    SO_KIT_HEADER(VehicleHierarchyKit);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkSwappableGroup);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkLastVehicleCenterToConnectionTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkYawRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkPitchRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkRollRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkYawRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkPitchRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkRollRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkConnectionToStandardTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkWhichCGSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkSprungMassCGMarker);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTotalMassCGMarkerGroup);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTotalMassOffsetTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTotalMassCGMarker);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkVelocityVector);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkAxis);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkLeftSideSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkRightSideSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkFrontSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBackSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTopSphereSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTopSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBottomSphereSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBottomSphere);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBody);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkAxels);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBrakePedalSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBrakePedal);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkEngineSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkEngine);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkSteeringWheel);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkContacts);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkHumans);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBeltAnchors);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkBelts);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkAirbags);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkAirbagIcons);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkConnections);
    SO_KIT_CATALOG_ENTRY_HEADER(vhkTrailers);

public:
    // The angle beyond which, and the height beyond which, a ground fit is not applied.
    static constexpr float kFitAngleLimit = 0.34906586f;
    static constexpr float kFitHeightLimit = 100000.0f;

    static void initClass();
    VehicleHierarchyKit();

    // Placement. A trailer ignores setPosition and leaves getPosition's outputs alone; with the
    // translator present it carries the position.
    void setPosition(float x, float y, float z);
    void getPosition(float& x, float& y, float& z);
    void setOrientation(float roll, float pitch, float yaw);
    void setTotalMassOffset(float x, float y, float z);
    // The static velocity arrow; a zero vector is drawn as (0.18, 0, 0).
    void setVelocityVector(float vx, float vy, float vz);
    void scaleAxisAndVelocityVector(float frontDistance, float sideDistance);

    void addHuman(SoNode* humanKit);
    void removeHuman(SoNode* humanKit);
    void removeAllHumans();
    // Puts the trailer's kit into "vhkTrailers" and marks its hierarchy a trailer; returns it.
    VehicleHierarchyKit* attachTrailer(VehicleKit* trailer);
    VehicleKit* getTrailer();
    SoGroup* getSwappableGroup();
    void showBrakePedal();
    void showEngine();
    // Unit frame to parent frame (row vectors: point times matrix).
    SbMatrix getLocalMatrix();
    // The wheel positions of the first three axles, right wheel first on each; returns the axle
    // count (x, y, z hold six entries).
    int getWheelPositions(float x[6], float y[6], float z[6]);

    // Draggers: rotation handles always, the plane translator unless a trailer. The callback is
    // called when a drag ends.
    void attachDraggers(void (*finish)(void* data, SoDragger* dragger));
    void removeDraggers();
    bool hasDraggers() const { return rollSensor_ != nullptr; }

    // Animation of the placement (one transform key per output step) and of what rides along.
    void appendTransformKey(float time, float roll, float pitch, float yaw, float x, float y, float z);
    void appendVelocityKey(float time, float vx, float vy, float vz);
    void connectToTime(SoField* time);
    void setAnimationTimeRange(float offset, float lower, float upper);
    void clearAnimation();
    // With exactly one transform key, show it at any time.
    void setHoldSingleKey(bool hold);
    TransformIntervalEngine* engine() const { return engine_; }

    // Draws the drawn parts of the other hierarchy (the very nodes), keeping its own placement;
    // never a trailer.
    void shareParts(VehicleHierarchyKit* other);

    // Places the unit on the ground under its present horizontal position and heading. radii
    // holds (right, left) per axle for up to three axles. The fit is applied only within its
    // limits; the status of the fit is returned (0 applied; otherwise the pose is kept).
    int autoPosition(const SbMatrix& parentMatrix, const float radii[6], float& roll, float& pitch, float& yaw,
                     SbMatrix& out);

    bool isTrailer() const { return trailer_; }
    void setTrailerFlag() { trailer_ = true; }

    // The animation time window given to the vehicle's engines.
    float timeOffset() const { return timeOffset_; }
    float timeLower() const { return timeLower_; }
    float timeUpper() const { return timeUpper_; }

protected:
    ~VehicleHierarchyKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    TransformIntervalEngine* makeEngine();

    TransformIntervalEngine* engine_ = nullptr;
    bool trailer_ = false;
    SoFieldSensor* rollSensor_ = nullptr;
    SoFieldSensor* pitchSensor_ = nullptr;
    SoFieldSensor* yawSensor_ = nullptr;
    SoFieldSensor* translationSensor_ = nullptr;
    float timeOffset_ = 0, timeLower_ = 0, timeUpper_ = -1;
};

// Field-sensor callbacks on a roll and on a yaw rotation of a handle: the angle goes to the
// position and velocity window as roll or as yaw. The human hierarchy kit uses them too.
void rollRotationSensorCallback(void* data, SoSensor* sensor);
void yawRotationSensorCallback(void* data, SoSensor* sensor);
