#pragma once
// The calculation data of one vehicle in an event: the records the event adds to the vehicle
// (sent to the method), the event's own copy of the vehicle with the kits of its eight
// positions, the output-track set-up and track the method sends back, the reconstruction
// results set-up, the body mesh and the key results. The list of them handles the method's
// vehicle messages (types 3 to 7 and 88).
#include "calc/CaDataNode.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/VehicleCalcRecords.h"
#include "model/records/Vector3.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CalcNode;
class EventBodyMesh;
class RecordSender;
class VehicleKit;
class VehicleNode;

class CaVeDataNode : public CaDataNode {
public:
    CaVeDataNode();
    ~CaVeDataNode() override;

    bool isVehicle() const override { return true; }
    std::string getName() const override;
    bool hasOutput() const override { return !outputTrack.isEmpty(); }
    void openKeyResultsWindow(float time, CalcNode* event, bool reload) override;
    bool ReadWrite(CBinFile& file, int direction) override;
    bool read(CBinFile& file) override;

    VehicleCalcRecords records;
    CaVeReconResultsSetup reconSetup;
    CaVeOutputTrackSetup outputSetup;
    CaVeOutputTrackManager outputTrack;
    Vector3 storedCGOffset;
    int32_t storedOffsetFlag = 0;

    VehicleNode& getVehicleNode() const { return *vehicle_; }
    bool hasVehicleNode() const { return vehicle_ != nullptr; }

    // The kits of the eight positions; storing takes a reference, releasing drops it.
    VehicleKit* getVehicleKit(int position) const;
    void setVehicleKit(int position, VehicleKit* kit);
    void releaseVehicleKit(int position);
    // Deleting the position: its kit leaves the event's scene and is released.
    void releasePositionKit(int position);
    // The position that holds the kit; 8 when none does.
    int positionOfKit(const VehicleKit* kit) const;

    // The CG shift caused by the payload and by the humans riding at that position.
    Vector3 calcPayloadCGAdjust(int32_t eventId, int position) const;
    Vector3 getCGAdjust(int32_t eventId, int position) const;
    void moveOneCG(int32_t eventId, const Vector3& shift, const Vector3& reference, int position, int movePosition,
                   int show, const std::string& fx = "", const std::string& fy = "", const std::string& fz = "");
    void moveCGAtAllPositions(int32_t eventId, const Vector3& shift, const Vector3& reference, int movePosition,
                              int show);
    void moveAllCGs(int32_t eventId, const Vector3& shift, const Vector3& reference, int show);
    void applyPendingCGMove(int32_t eventId);
    void showPayloadCG(int32_t eventId);
    void movePosition(int32_t eventId, int position, const Vector3& shift, const Vector3& reference, int moveFlag,
                      const std::string& fx, const std::string& fy, const std::string& fz);

    // A hitched trailer's angles and position relative to its towing vehicle at time t (the
    // earth-fixed ones unchanged for a vehicle that is not hitched).
    void transformTrailerGlobalToTowingSpace(CalcNode& event, float t, const float angles[3], const float position[3],
                                             float relativeAngles[3], float relativePosition[3]) const;

    // Animation keys of the position-0 kit from output steps.
    void addAnimationStep(int32_t eventId, const CaVeOutputTrackNode& step);
    void appendNewAnimationSteps(int32_t eventId);
    void rebuildAnimation(int32_t eventId);

    // The body mesh used for crushed states.
    void createBodyMesh();
    bool hasBodyMesh() const { return bodyMesh_ != nullptr; }
    EventBodyMesh* bodyMesh() const { return bodyMesh_.get(); }
    void generateBodyMesh(CalcNode* event);
    void refreshBodyMesh();
    void clearCrushedMeshes();
    void resetBodyMeshFlags();

    // Key results.
    void FineTuneKeyResults(int32_t eventId, bool rebuild);
    void validateKeyResultsList();
    void addKinematicKeyResults(CalcNode* event);

    // Makes this node a copy of the other (records, set-ups, track, key results, vehicle copy).
    void copyData(const CaVeDataNode& other);
    // Fills the vehicle copy from the case vehicle of the node's id and builds its kit; false
    // when the case has no such vehicle (after the lookup's message with the tag).
    bool takeCaseVehicle(const char* callerTag);
    // The tire-terrain springs of every tire, worked out again from the vehicle copy's tires.
    void recomputeTireTerrain();

    // The messages of the vehicle's calculation records (types 50 to 78), in order.
    bool SendDataToPhysics(RecordSender& sender) const;

    // The method's messages for this vehicle.
    void receiveOutputTrackSetup(const CaVeOutputTrackSetup& setup);
    void receiveReconResultsSetup(const CaVeReconResultsSetup& setup);
    bool applyReceived() override;

private:
    std::unique_ptr<VehicleNode> vehicle_;
    std::array<VehicleKit*, 8> kits_ {};
    std::unique_ptr<EventBodyMesh> bodyMesh_;
    std::atomic<bool> reconSetupReceived_ {false};
};

class CaVeDataManager : public CaDataManager {
public:
    explicit CaVeDataManager(CalcNode* event);
    ~CaVeDataManager() override;

    std::unique_ptr<CaDataNode> createNode() override;
    CaVeDataNode* vehicleAt(int32_t index) const { return static_cast<CaVeDataNode*>(nodeAt(index)); }
    CaVeDataNode* findVehicle(int32_t id) const { return static_cast<CaVeDataNode*>(findNode(id)); }

    // Appends a copy of every node of the other list, under the same ids.
    void copyFrom(const CaVeDataManager& other);
    void FineTuneKeyResults(int32_t eventId, bool rebuild);
    void addKinematicKeyResults(CalcNode* event);
    // Whether the id belongs to the case's vehicle list.
    bool isCaseVehicleId(int32_t id) const;

    // The method's vehicle messages, on the receive thread under the process lock. A payload
    // that names no node of the list, or does not fit its size and counts, is dropped (with one
    // debug-log line). Each gives true when it stored something.
    bool onOutputTrackSetup(const char* payload, int32_t length);
    bool onMeshSetup(const char* payload, int32_t length);
    bool onContactsSetup(const char* payload, int32_t length);
    bool onReconResultsSetup(const char* payload, int32_t length);
    bool onLightsSetup(const char* payload, int32_t length);
    bool onOutputTrackStep(const char* payload, int32_t length);
};
