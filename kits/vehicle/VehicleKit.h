#pragma once
// The reference-counted scene kit that shows one vehicle, built from the vehicle's records.
#include "kits/vehicle/VehicleKitSource.h"

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <memory>

struct VehicleAnimationKeys;

class SoSwitch;
class VehicleHierarchyKit;

class VehicleKit : public SoBaseKit {
    SO_KIT_HEADER(VehicleKit);
    SO_KIT_CATALOG_ENTRY_HEADER(vehVisibilitySwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vehMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vehPosition);
    SO_KIT_CATALOG_ENTRY_HEADER(vehVehicleHierarchy);

public:
    static void initClass();
    // For the type system only: a kit without a vehicle.
    VehicleKit();
    // Takes the vehicle's geometry file name and places the body at minus its CG change.
    explicit VehicleKit(VehicleKitSource* vehicle);

    // Rebuilds axles and wheels from the records and, with the flag, the body; then the CG
    // markers.
    void rebuild(int withGeometry);
    // Brings the vehicle's light list up to date with the lights of a loaded body geometry.
    void scanLights();
    void setPosition(float x, float y, float z);
    void setBodyTranslation(float x, float y, float z);
    void setTransparency(float transparency);
    SoSwitch* getBodyDrawSwitch();
    VehicleHierarchyKit* hierarchy();

    // Animation keys from output steps (each appended in time order; an airbag index outside the
    // kit's nine is ignored) and their clearing.
    void appendTransformKey(float time, float roll, float pitch, float yaw, float x, float y, float z);
    void appendVelocityKey(float time, float vx, float vy, float vz);
    void appendWheelKey(int axle, int side, float time, float spin, float steer, float camber, float x, float y,
                        float z);
    void appendAirbagSizeKey(int airbag, float time, float size);
    void appendAirbagPositionKey(int airbag, float time, float x, float y, float z);
    void clearAnimation();
    void clearBeltKeys();
    void clearAirbagKeys();
    const VehicleAnimationKeys& animationKeys() const;
    VehicleAnimationKeys& animationKeys();
    // Visible only while the global field "showTargets" is on.
    void connectVisibilityToShowTargets();
    // Connection translations of a hitched trailer, belt sensors and the body-mesh engine: the
    // parts that carry them come with the trailer, belt and body-mesh kits.
    void updateConnectionTranslations();
    void detachBeltSensors();
    void connectBodyMeshToTime();

    bool isTrailer() const { return trailer_; }
    void setTrailer(bool trailer) { trailer_ = trailer; }
    const std::string& geometryFileName() const { return geometryFileName_; }
    int wheelCount() const { return wheelCount_; }
    int bodyTriangleCount() const { return bodyTriangles_; }

protected:
    ~VehicleKit() override;

private:
    void buildWheels();
    void buildBody();

    VehicleKitSource* vehicle_ = nullptr;
    std::string geometryFileName_;
    bool trailer_ = false;
    bool geometryLoaded_ = false;
    int wheelCount_ = 0;
    int bodyTriangles_ = 0;
    std::unique_ptr<VehicleAnimationKeys> animation_;
};
