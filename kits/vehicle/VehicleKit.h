#pragma once
// The scene kit that shows one vehicle, built from the vehicle's records (VehicleKitSource) and
// rebuilt whenever they change. It holds a visibility switch, a material and one
// VehicleHierarchyKit; every visible piece of the vehicle is a part of that hierarchy, which
// this kit addresses by name: the body (VehicleBodyKit), the axles with their wheels, the
// markers and equipment icons, restraints, connections and contact planes, occupants and a
// towed trailer. Animation keys go to the engines of the parts they drive.
#include "kits/vehicle/VehicleKitSource.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <string>

class AxelKit;
class BeltSystemKit;
class SoDragger;
class SoMaterial;
class SoSeparator;
class SoSwitch;
class VehicleBodyKit;
class VehicleHierarchyKit;
class WheelSystemKit;
struct BeltKeyStep;
struct CaAirbagRestraints;
struct CaBeltRestraints;

class VehicleKit : public SoBaseKit {
    SO_KIT_HEADER(VehicleKit);
    SO_KIT_CATALOG_ENTRY_HEADER(vehVisibilitySwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vehMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vehFixupCallback);
    SO_KIT_CATALOG_ENTRY_HEADER(vehMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(vehVehicleHierarchy);

public:
    static void initClass();
    // A kit without a vehicle: the type system's form, a container that is never rebuilt.
    VehicleKit();
    // Places the body at minus the CG offset, installs an empty complex body and names the kit.
    explicit VehicleKit(VehicleKitSource* vehicle);

    // A vehicle kit is never duplicated by a scene copy.
    SoNode* copy(SbBool copyConnections = FALSE) const override;
    SbBool affectsState() const override;

    VehicleKitSource* vehicle() const { return vehicle_; }
    VehicleHierarchyKit* hierarchy();
    VehicleBodyKit* body();
    AxelKit* axle(int index);
    WheelSystemKit* wheel(int axle, int side);
    int axleCount();

    // ---- building from the records ----
    // Axles, wheels and tires; with the flag also the body geometry and the generic body; then
    // the total-mass offset, the body colour, markers and equipment.
    void rebuild(int withGeometry);
    // Letters, digits and "_" of the vehicle name, "v" in front when it does not begin with a
    // letter.
    static std::string makeKitName(const char* vehicleName);
    std::string makeKitName() const;
    void addAxle(int index, int wheels);
    void setWheelPosition(int axle, int side, float x, float y, float z);
    void setWheelName(int axle, int side, const char* name);
    void setTireDimensions(int axle, int side, int tire, float tireWidth, float tireRadius, float wheelWidth,
                           float wheelRadius);
    void placeMarkers();
    // Marker keys: "front", "back", "leftside", "rightside", "top", "bottom", "cg_sprung",
    // "cg_total"; another key is ignored.
    void setMarkerMaterial(const char* key, const SoMaterial* material);
    void setMarkerPosition(const char* key, float x, float y, float z);
    void setMarkerSize(const char* key, float size);
    SoBaseKit* marker(const char* key);
    void placeBrakePedal(float x, float y, float z);
    void placeSteeringWheel(float x, float y, float z);
    void placeEngine(float x, float y, float z);
    void buildGenericBody();

    // ---- appearance ----
    void setMaterial(const SoMaterial* material);
    // On this kit and its trailer's, down the chain.
    void setTransparency(float transparency);
    float getTransparency();
    void connectVisibilityToShowTargets();
    void connectBodyPickSwitch();
    void setBodyUnpickable();
    SoSwitch* getBodyDrawSwitch();
    bool isComplexBodyShown();
    SoSeparator* getBodySeparator(bool complex);
    void setBodyTranslation(float x, float y, float z);

    // ---- pose and draggers ----
    void setPosition(float x, float y, float z);
    void getPosition(float& x, float& y, float& z);
    void setOrientation(float roll, float pitch, float yaw);
    void setVelocityVector(float vx, float vy, float vz);
    void attachDraggers(void (*finish)(void* data, SoDragger* dragger));
    void removeDraggers();
    // Puts the unit on the ground (see VehicleHierarchyKit::autoPosition); the fit's status.
    int placeOnGround(const SbMatrix& parentMatrix, float& roll, float& pitch, float& yaw, SbMatrix& out);
    // (right radius, left radius) of the unloaded tires of each axle below the count (at most 3).
    void getTireRadii(float radii[6], int count);

    // ---- occupants and trailers ----
    void addHuman(SoNode* humanKit);
    void removeHuman(SoNode* humanKit);
    void removeAllHumans();
    // Hangs the trailer on this unit and places it at the connection points (once, or again
    // with force).
    // A trailer whose own chain leads back to this unit (a damaged event) is refused.
    void attachTrailer(VehicleKit* trailer, bool force);
    VehicleKit* trailer();
    // Whether the kit is this unit or one in the chain of trailers it tows.
    bool inTowChain(VehicleKit* kit);
    void updateConnectionTranslations();
    bool isTrailer() const { return trailer_; }
    void setTrailer(bool trailer) { trailer_ = trailer; }
    // A kit kept out of the damage-profiles window.
    bool isExcluded() const { return excluded_; }
    void setExcluded(bool excluded) { excluded_ = excluded; }

    // ---- body geometry, lights and export ----
    // The complex body from a geometry file: with the folder flag the name is a file of the
    // vehicle images folder (and must stay inside it), without it a full path.
    void loadGeometry(const std::string& name, bool inImagesFolder);
    // The vehicle's own geometry file read again. Its light switches are new nodes: when the old
    // body's lights were scanned the new ones are named and coloured as the light list has them
    // (the list stays as it is), and the engines that drove the old switches drive the new
    // switches of the same name.
    void reloadGeometry();
    void setBodyGeometry(bool generic, SoSeparator* body);
    void setBodyColor(float r, float g, float b);
    // The vehicle's light list from the light switches of the complex body, once per body. A
    // vehicle without a body geometry keeps its list as it is.
    void scanLights();
    bool hasBodyGeometry() const { return bodyGeometry_; }
    // The complex body as a native scene file; false (after its message) when refused.
    bool exportBodyGeometry(const std::string& fileName);

    // ---- restraints, connections and contact planes ----
    void buildBeltAnchors(const VeBeltRestraints& belts);
    void buildAirbagIcons(const VeAirbags& airbags);
    void buildConnections(const VeConnection& connection);
    void setContactPlanes(const VeContactSurfaces& surfaces);
    // The nine seats' belts bound to the event's occupants; 0 (and no belts) when a seat's belt
    // finds nobody in the seat.
    int buildBelts(const CaBeltRestraints& occupants, int32_t eventId);
    void updateSeatBelts(const CaBeltRestraints& occupants, int seat, int32_t eventId);
    void buildAirbags(const CaAirbagRestraints& airbags);
    void updateAirbag(const CaAirbagRestraints& airbags, int entry);
    void removeAllBelts();
    int hasBelt(int seat, int belt);
    void refreshBelt(int seat);
    void refreshAllBelts();
    BeltSystemKit* beltSystem(int seat);

    // ---- animation ----
    void appendTransformKey(float time, float roll, float pitch, float yaw, float x, float y, float z);
    void appendVelocityKey(float time, float vx, float vy, float vz);
    void appendWheelKey(int axle, int side, float time, float spin, float steer, float camber, float x, float y,
                        float z);
    void appendAirbagSizeKey(int airbag, float time, float size);
    void appendAirbagPositionKey(int airbag, float time, float x, float y, float z);
    void appendBeltKey(int seat, const BeltKeyStep& step);
    void appendBodyMeshKey(float time, int childIndex);
    void addBodyMesh(SoNode* mesh);
    // With exactly one transform key, show it at any time.
    void setHoldSingleTransformKey(bool hold);
    void clearAnimation();
    void clearAirbagKeys();
    void clearBeltKeys();
    void clearBodyMeshes();
    // Every engine of the vehicle (and of its trailer, down the chain) driven by "time".
    void connectToTime();
    void connectBodyMeshToTime();
    void connectBeltsToTime();
    void detachBeltSensors();
    SoNode* getBodyMeshAt(float time);
    int getBodyGeometryCount();

protected:
    ~VehicleKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    SoGroup* list(const char* name, bool make);
    void rebuildWheels();
    void reportBadTires(const std::string& text);

    VehicleKitSource* vehicle_ = nullptr;
    bool trailer_ = false;
    bool excluded_ = false;
    bool trailerPlaced_ = false;
    // A complex body installed (from a geometry file or by a caller), not the empty one that
    // colouring leaves.
    bool bodyGeometry_ = false;
};

// Colours every light switch ("QEL_LIGHTID_" and a light's name) under the root from the list.
void applyVehicleLightColors(VeLightList& lights, SoNode* root);

// The complex body a geometry file gives, as loadGeometry reads it (null for no name or "none",
// and after the one report of a missing, refused or unreadable file); no reference held.
SoSeparator* readVehicleBodyGeometry(const VehicleKitSource& vehicle, const std::string& name, bool inImagesFolder);
// The light list from the light switches under a complex body: claims the entries that name a
// switch, adds the new ones, drops the rest, and renames each switch to its light.
void scanVehicleLightSwitches(VehicleKitSource& vehicle, SoSeparator* complex);
// The light scan a new kit's scanLights would make, without a kit: reads the vehicle's body
// geometry, colours it as the kit does, and scans it. False (the list kept) when the vehicle
// has no body geometry.
bool scanVehicleBodyLights(VehicleKitSource& vehicle);
