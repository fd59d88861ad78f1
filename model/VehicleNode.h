#pragma once
// One vehicle: an id and one instance of every vehicle record, the scene kit that shows it
// and the name of its body geometry file.
#include "foundation/CBinFile.h"
#include "foundation/QelManager.h"
#include "kits/vehicle/VehicleKitSource.h"
#include "model/records/VeChassis.h"
#include "model/records/VeContact.h"
#include "model/records/VeInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class RecordSender;
class VehicleKit;
class VehicleNode;

// A vehicle's scene kit, built from the records when it is first asked for: reading a case
// builds none, since most vehicles of a large case are never shown. It reads as a pointer to
// the kit (null while the scene graph has not been started); built() looks without building.
class VehicleKitHandle {
public:
    VehicleKitHandle(const VehicleKitHandle&) = delete;
    VehicleKitHandle& operator=(const VehicleKitHandle&) = delete;

    VehicleKit* get() const;
    VehicleKit* built() const { return kit_; }
    operator VehicleKit*() const { return get(); }
    VehicleKit* operator->() const { return get(); }

private:
    friend class VehicleNode;
    explicit VehicleKitHandle(VehicleNode& owner) : owner_(owner) {}

    VehicleNode& owner_;
    mutable VehicleKit* kit_ = nullptr;  // one reference held
};

class VehicleNode : public QelNode, public VehicleKitSource {
public:
    static constexpr int16_t kRecordVersion = 11;

    explicit VehicleNode(bool light = false);
    ~VehicleNode() override;
    VehicleNode(const VehicleNode&) = delete;
    VehicleNode& operator=(const VehicleNode&) = delete;

    VeInfo info;
    VeGeometry geometry;
    float changeCG[3] = {};
    float initialTotalCG[3] = {};
    CGToFront cgToFront;
    CGToRear cgToRear;
    CGToRightSide cgToRightSide;
    CGToLeftSide cgToLeftSide;
    CGToTop cgToTop;
    CGToBottom cgToBottom;
    VeCrushStiffness crushStiffness[6];  // front, right, rear, left, top, bottom
    VeInertialData inertialData;
    VeTorsionData torsion;
    VeContactSurfaces contactSurfaces;
    VeBeltRestraints belts;
    VeAirbags airbags;
    VeConnection connection;
    VeDrag drag;
    VeDrivetrain drivetrain;
    VeWheelInfo wheels[3][2];  // per axle: right, left
    VeBrakeSystem brakeSystem;
    VeSteeringSystem steering;
    VeCdcZone cdcZone;
    VeCdcExtent cdcExtent;
    VeSteadyStateHandling handling;
    VeLightList lights;
    VehicleKitHandle kit{*this};
    int32_t recordOffset = 0;
    std::string geometryFileName;
    bool createdInCase = false;
    bool ownsRecords = true;
    // Set on a listing's node whose header could not be read: it carries only the name its
    // directory entry gives.
    bool headerUnreadable = false;

    std::string getName() const override { return info.name; }
    void setName(const char* text);
    void setGeometryFileName(const std::string& text) { geometryFileName = text; }

    // Copies every record of another full node; the id, kit, record offset, geometry file name
    // and createdInCase stay.
    void copyData(const VehicleNode& other);
    // Moves the reference point: every coordinate measured from the CG loses (dx, dy, dz).
    void moveCG(float dx, float dy, float dz);
    // Copies axle n-1 (counted from 1) into axle n and places it 51.5 inches behind.
    void copyAxleFromPrevious(int32_t n);
    float computeCGHeight() const;
    // "Year Make Model Style", or "Style <type name>" for generic vehicles.
    std::string describe() const;
    // The description as a vehicle's name: at most 30 characters, cut between words.
    std::string describedName() const;

    // The versioned record in both directions (load true reads).
    bool ReadWrite(CBinFile& file, bool load, int32_t offset = 0, bool noKit = false, bool headerOnly = false);
    // The old raw image of case version `caseVersion`.
    bool readLegacy(CBinFile& file, int32_t offset, bool noKit, int32_t caseVersion);
    // The id and header of an old raw image, for listings; false when even the id is missing.
    bool readHeaderLegacy(CBinFile& file, int32_t offset, int32_t caseVersion);

    void computeSteadyStateHandling();
    // Sends the vehicle's records to a calculation method, one message per record, dumping them
    // to the debug log; false at the first failed send. updateMesh (when given) is asked, with
    // the id, to bring the body mesh up to date before the geometry is sent.
    bool sendToProcess(RecordSender& sender, const std::function<void(int32_t)>& updateMesh = nullptr);
    void repairBrakeDesignData();
    void upgradeBrakeData();

    // Releases the old kit and builds a new one from the records (when the scene graph has been
    // started; programs without a scene keep no kit).
    void buildKit();
    void releaseKit();

    // Brings the light list up to date with the light switches of the body geometry (a body
    // without geometry has none): the kit's body when the kit is built, each body once; else the
    // geometry file read for the scan alone, and the kit built later scans its own body too.
    void scanLights();

    // What the vehicle kit reads.
    int32_t vehicleId() const override { return id(); }
    const VeInfo& vehicleInfo() const override { return info; }
    const VeWheelInfo& vehicleWheel(int axle, int side) const override { return wheels[axle][side]; }
    const float* vehicleChangeCG() const override { return changeCG; }
    VehicleExtents vehicleExtents() const override;
    const VeContactSurfaces& vehicleContactSurfaces() const override { return contactSurfaces; }
    const VeBeltRestraints& vehicleBelts() const override { return belts; }
    const VeAirbags& vehicleAirbags() const override { return airbags; }
    const VeConnection& vehicleConnection() const override { return connection; }
    VeLightList& vehicleLights() override { return lights; }
    std::string vehicleGeometryFileName() const override;
    bool vehicleGenericBody(std::vector<float>& points, std::vector<int32_t>& triangles) const override;
    void vehicleTotalMassOffset(float offset[3]) const override;
    int vehicleTireSizes(int axle, int side, VehicleTireSizes& sizes) const override;
    SoSeparator* vehicleReadGeometry(const std::string& path, std::string& problem) const override;

private:
    friend class VehicleKitHandle;
    // The kit asked for the first time: built, and scanned when a read scanned the lights.
    VehicleKit* firstKit();

    // The optional rows that close an old raw image: the geometry file name and the
    // created-in-case flag; a short read keeps what is there.
    void readLegacyClosingRows(CBinFile& file);
    void terminateImageTexts();
    void fillRollCoupleShares();

    // Set by the light scan of a read made without a kit.
    bool scanKitLights_ = false;
};

// Converts a CG coordinate between the sprung-mass (mode 0) and total-mass (mode 1) basis;
// 0, or -999 (nothing changed) for a sprung weight not above 0 or another mode.
int32_t convertCGDimensionBasis(int32_t mode, float Ws, float wA, float wB, float L, float& x, float& dRear);

// The size of the raw image between the header and the geometry file name in a case of the
// given version: what the header-only reader skips.
int32_t legacyImageBodySize(int32_t caseVersion);
