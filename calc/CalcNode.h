#pragma once
// One event of a case: which humans and vehicles take part, the method's options and its
// self-description, the per-object calculation data, the contact interactions and everything the
// method sent back (output tracks, key results, the messages report, result blocks). The event is
// what the process link streams and stores into (PhysicsEvent); its stored form is the event
// block of the case file.
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CameraTarget.h"
#include "calc/DamageStudioLists.h"
#include "calc/PhysicsEvent.h"
#include "calc/PlVariableList.h"
#include "calc/records/CalcHeader.h"
#include "calc/records/CalcInfo.h"
#include "calc/records/ContactData.h"
#include "calc/records/DamageStudio.h"
#include "calc/records/MsgReport.h"
#include "calc/records/ResultRecords.h"
#include "foundation/QelManager.h"
#include "model/EnvironMesh.h"
#include "model/records/CameraSetup.h"
#include "model/records/MaterialProperties.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AllSkidsNode;
class CalcManager;
class CaseFile;
class OverlayKit;
class SceneKit;
class SoNode;
class SoPath;
class VehicleKit;
struct VeLight;
class EnvironmentModel;
class HumanKit;
class HumanManager;
class PhysicsLinkUi;
class TrafficSignalTable;
class VehicleManager;
class VehicleNode;
struct Vector3;

// The start time of one traffic signal in the event (40 bytes, block version 1).
struct EventSignal {
    int32_t id = -1;  // -1: a free entry
    char name[31] = {};
    uint8_t pad = 0;
    float startTime = 0;
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(EventSignal) == 40, "EventSignal image");

// Connection points a method worked out for the event's vehicles (message 107), and the
// vehicles' own points and CG vectors as they were before those were applied.
struct AutoConnectEntry {
    float front[3];
    float rear[3];
};
static_assert(sizeof(AutoConnectEntry) == 24, "auto-connect entry");
struct AutoConnect {
    static constexpr int kEntries = 20;
    int32_t valid = 0;
    AutoConnectEntry entries[kEntries] = {};
    AutoConnectEntry saved[kEntries] = {};
    float savedCg[kEntries][3] = {};
    // Block version 3.
    int ReadWrite(CBinFile& file, int direction);
};

// The points of a curved path (20 bytes each: distance from the previous point, x, y, z, w).
struct PathPoint {
    float distance, x, y, z, w;
};

class CalcNode : public QelNode, public PhysicsEvent {
public:
    explicit CalcNode(CalcManager* manager = nullptr);
    ~CalcNode() override;
    CalcNode(const CalcNode&) = delete;
    CalcNode& operator=(const CalcNode&) = delete;

    std::string getName() const override { return eventName; }
    CalcManager* manager() const { return manager_; }
    void setManager(CalcManager* manager) { manager_ = manager; }
    // The case the event belongs to and its parts; null without a case.
    CaseFile* caseFile() const;
    VehicleManager* caseVehicles() const;
    HumanManager* caseHumans() const;
    EnvironmentModel* environment() const;
    // The case's gravitational constant (386.4 without an environment).
    float gravity() const;

    // ---- bookkeeping -------------------------------------------------------------------------
    void markDirty(const std::string& reason);
    void clearDirty();
    int32_t getNumHumans() const { return info.numHumans; }
    int32_t getNumVehicles() const { return info.numVehicles; }
    int32_t getNumEventObjects() const { return header.numObjectEntries; }
    int32_t getEventObjectId(int32_t entry) const;
    int32_t getCalcVehicleId(int32_t n) const;
    int32_t getCalcHumanId(int32_t n) const;
    // The object at a place of the event: the vehicles first, in list order, then the humans.
    CaDataNode* objectAtPlace(int32_t place) const;
    bool isObjectInEvent(int32_t id) const;
    int32_t getParentObject(int32_t id) const;
    int32_t getChildObject(int32_t id) const;
    bool hasParentObject(int32_t id) const { return getParentObject(id) > 0; }
    int32_t getUnitSize(int32_t headId) const;
    VehicleNode* getTowedVehicleCopy(const VehicleNode& vehicle) const;
    int32_t getObjectEntryIndex(int32_t id) const;
    CaVeDataNode* getParentVehicleData(int32_t id) const;
    bool isHumanInstanceUsed(int32_t id, int position) const;
    bool isVehicleInstanceUsed(int32_t id, int position) const;
    bool isPositionCalculated(int position) const;
    int getCurrentPosition() const { return currentPosition; }
    void setCurrentPosition(int position) { currentPosition = position; }
    float getTrajectoryTimeStep() const { return info.simControls.vehicleTrajectoryStep; }
    float getEndTime() const;
    void setCalcMethodDefaults();
    void mergeEventSignals(const TrafficSignalTable& table);
    // A new event's signal list: one free timing per signal of the environment's table.
    void setSignalsFromTable(const TrafficSignalTable& table);
    void replaceHumanId(int32_t oldId, int32_t newId);
    void replaceVehicleId(int32_t oldId, int32_t newId);
    void copyFrom(const CalcNode& other, bool whole);
    // The event's own records (types 45 to 49, then the environment mesh), each after a debug line.
    bool SendDataToPhysics(RecordSender& sender);
    // The program title and the date and time of the run.
    void stampRun(const std::string& programTitle, const std::string& date, const std::string& time);
    void UpdateVehWithCurrentMesh(int32_t vehicleId);
    void refreshDeformableMeshes();
    void applyPendingPayloadShifts();
    void addObjectVariables();
    // Places a human's kit at a position and orientation.
    void placeHumanKit(HumanKit* kit, const Vector3& at, float roll, float pitch, float yaw) const;
    // The header of a method (message 2): the event's copy and the case's last-header words.
    void receiveCalcHeader(const char* bytes, int32_t length);

    // ---- results -----------------------------------------------------------------------------
    void setDamageProfile(std::unique_ptr<RPT_DAMAGE_PROFILE_DATA> block);
    void setMomentumDamage(std::unique_ptr<RPT_MOMENTUM_DIAGRAM_DAMAGE> block);
    void setMomentumScene(std::unique_ptr<RPT_MOMENTUM_DIAGRAM_SCENE> block);
    void setSiteDrawing(std::unique_ptr<RPT_SITE_DRAWING> block);
    void setCollisionSlots(std::unique_ptr<std::array<RPT_COLLISION_VEH, kResultObjectSlots>> slots);
    // A reconstruction record to the human or vehicle its first word names (kept until the GUI
    // thread applies it); any other id: "ErCaBadIdInReconKeyResults".
    void receiveReconKeyResults(const RPT_RECON_KEY_RESULTS_DATA& record);
    void clearEventData() override;
    void ensureDamageStudioData();
    void createKeyResults(float time, bool reload);
    void validateKeyResultsList();
    void updateYourself();
    // Called on the event whose results supply a pulse: replaces the kind's table of the record
    // by the vehicle's output track (acceleration: the samples reaching the threshold; times
    // shifted to the record's start time; impulse: factors 1 and centre 0).
    void makeCollisionPulse(int32_t vehicleId, CaCollisionPulse& pulse, int32_t kind);
    const RPT_DAMAGE_PROFILE_DATA* damageProfile() const { return damageProfile_.get(); }
    const RPT_MOMENTUM_DIAGRAM_DAMAGE* momentumDamage() const { return momentumDamage_.get(); }
    const RPT_MOMENTUM_DIAGRAM_SCENE* momentumScene() const { return momentumScene_.get(); }
    const RPT_SITE_DRAWING* siteDrawing() const { return siteDrawing_.get(); }
    std::array<RPT_COLLISION_VEH, kResultObjectSlots>* collisionSlots() const { return collisions_.get(); }
    DamageStudioBlock* damageStudio() const { return damageStudio_.get(); }
    DamageStudioLists* damageStudioLists() const { return damageStudioLists_.get(); }
    DamageStudioLists& getDamageStudioVarLists();

    // ---- contacts ----------------------------------------------------------------------------
    void initInteractions();
    void rebuildInteractions();
    void figureIactionsHumanVVehicle(int32_t humanId, int32_t vehicleId, int32_t index);

    // ---- services over the exchange records --------------------------------------------------
    VehicleNode* getVehicleNodeCopy(int32_t vehicleId) const;
    void InitVehicleNodeCopies();
    void receiveAutoConnect(const char* bytes, int32_t length);
    void restoreConnections();
    // Play, as a run starts: when a method worked out connection points for the vehicles (the
    // auto-connect block is valid), each vehicle copy takes its entry's front and rear points.
    void applyVehicleStartValues();
    bool prepareBodyMeshes() override;
    bool clearTableModes() override;
    void fineTuneKeyResults();
    void relinkVariableLists(const CalcNode& source);
    void buildEnvironMesh(EnvironmentModel& environment);
    // The path's display switch: 0 shown, -1 hidden (the value set in the global field
    // "PathSpline" when it exists).
    int32_t updatePathSplineVisibility(int32_t userPathSetting = 0);
    // The curved path of one vehicle into the path work area; 1 when it has points.
    int32_t computePath(const CALC_HEADER& methodHeader, const CaVeDataNode& vehicle);
    const std::vector<PathPoint>& pathPoints() const { return pathPoints_; }
    int32_t lastPathStatus() const { return lastPathStatus_; }
    // Whether the main view marks the event as just created (the table modes then change).
    bool newEventFlag = false;

    // ---- the process link ----------------------------------------------------------------------
    int32_t eventId() const override { return id(); }
    std::string methodName() const override { return calcMethodName; }
    bool sendEventRecords(PhysicsProcess& process) override;
    std::vector<int32_t> vehicleIds() const override;
    bool sendVehicle(PhysicsProcess& process, int32_t vehicleId) override;
    std::vector<int32_t> humanIds() const override;
    bool sendHuman(PhysicsProcess& process, int32_t humanId) override;
    bool sendEnvironment(PhysicsProcess& process) override;
    bool sendCalcSettings(PhysicsProcess& process) override;
    void storeMessage(int32_t type, const char* payload, int32_t length) override;
    bool vehiclePlace(int slot, int axle, int side, std::string& vehicleName, int& tiresAtWheel) const override;
    void updateToCurrentStep() override;
    void refreshAfterStep() override;
    void takeResults() override;
    void runBrokeOff() override;
    // On the receive thread, under the process lock: an output step of the method was refused
    // (why: the first reason is kept for the run's report).
    void noteRefusedStep(const std::string& why);
    // The steps refused since the run began (reset by clearEventData and by the run's end).
    int32_t refusedSteps() const { return refusedSteps_; }
    float newestOutputTime() const override { return getEndTime(); }
    // Where the event posts what the user should see while a method sends (may be null).
    void setLinkUi(PhysicsLinkUi* ui) { linkUi_ = ui; }
    // On the GUI thread: installs the results received since the last call and refreshes the
    // key-results windows; true when something changed.
    bool applyReceivedResults();
    // Messages 108 and 110 go through here so that tests can feed them.
    void storeCollisionCount(const char* payload, int32_t length);
    void storeCollisionImpulse(const char* payload, int32_t length);

    // ---- the event's scene (CalcNodeScene.cpp) -------------------------------------------------
    // The root of the event's scene, made on first use.
    SceneKit* sceneKit();
    SceneKit* existingSceneKit() const { return sceneKit_; }
    void buildSceneGraph();
    void refreshSceneGraph() { buildSceneGraph(); }
    // The environment's scene as the main object of the event's scene (nothing without one).
    void attachEnvironment();
    // Play: every vehicle's position-0 kit shows its copy's light colours and the velocity of
    // the event's initial position.
    void refreshVehicleKits();
    // Reset: with a simulation that keeps body meshes, every vehicle re-applies its body mesh
    // to its position-0 kit.
    void refreshBodyMeshes();
    // Reset: every vehicle kit drops the animation of the results and stands at the event's
    // position again.
    void resetVehicleKits();
    void clearScene();
    void ensureVehicleKitAndChildren(int32_t vehicleId, int position);
    void ensureHumanKit(int32_t humanId, int position);
    void ensureHumanSceneGraph();
    VehicleKit* getVehicleKit(int32_t vehicleId, int position) const;
    VehicleKit* getVehicleFromIndex(int32_t infoIndex, int position) const;
    HumanKit* getHumanKit(int32_t humanId, int position) const;
    // The time window (start offset, lower, upper) of every position-0 kit and of the tyre marks;
    // (0, 0, -1) is no limit.
    void setPlaybackTimes(float start, float current, float end);
    // The environment, every vehicle's centre-of-gravity marker and every human kit; false when
    // a human of the event is missing from the case.
    bool getObjectBasedCameraInfo(std::vector<CameraTarget>& targets);
    void attachLightSwitches(SoNode* node, bool remove);
    VeLight* findLightByName(const std::string& lightName);
    void updateBelts();
    void setKitTransparencyChain(int32_t vehicleId, int position);
    void colourLightSwitches(SoNode* node);
    void placeEventObjects();
    // Puts the nodes in the order of the info's vehicle ids; false ("ErOTdoNotExist") when they
    // do not match it.
    bool sortVehiclesByInfo(std::vector<CaVeDataNode*>& nodes) const;
    void buildSkidmarks();
    void buildTireTracks();
    // The samples of the output steps that arrived since the marks were built (a run).
    void refreshTireMarks();
    void buildPathSplines();
    void buildRestraints();
    void connectBeltsToTime();
    AllSkidsNode* skidmarkNode() const { return skidNode_; }
    AllSkidsNode* tireTrackNode() const { return trackNode_; }
    OverlayKit* pathSplineOverlay() const { return pathOverlay_; }

    // ---- the event block ---------------------------------------------------------------------
    // Block version 9 at the block offset (0: the current position), by the case file's version.
    int ReadWrite(CBinFile& file, int32_t blockOffset, int direction, int32_t caseVersion);
    // The legacy layout of case files before version 58.
    int read(CBinFile& file, int32_t blockOffset, int32_t caseVersion);
    // The option fix-ups of events stored by older program versions.
    void fixUpOlderOptions(int32_t caseVersion);

    // ---- members -----------------------------------------------------------------------------
    std::vector<std::string> objectNames;
    uint8_t kitAttached = 0;
    int32_t sceneBuilt = 0;
    int32_t needsRecalc = 0;
    char dirtyReason[60] = {};
    int32_t hasResults = 0;
    int32_t calculated = 0;
    char calcMethodName[31] = {};
    // The method's program: the calculation-methods folder and the method name (kept while the
    // program runs; not stored).
    char methodPath[200] = {};
    char eventName[121] = {};
    CALC_HEADER header;
    CALC_INFO info;
    CaContactData interactions;
    MsgReport report;
    AutoConnect autoConnect;
    CameraSetup cameras;
    EnvironMesh environMesh;
    std::vector<EventSignal> signals;
    CaVeDataManager vehicleData;
    CaHuDataManager humanData;
    int32_t damageProfileFlag = 0;
    int32_t momentumDamageFlag = 0;
    int32_t momentumSceneFlag = 0;
    int32_t siteDrawingFlag = 0;
    int32_t collisionFlag = 0;
    int32_t damageStudioFlag = 0;
    int32_t damageStudioListFlag = 0;
    int32_t verifyPositions = 0;
    int32_t selectedObjectId = 0;
    // The driver-controls sheet while the program runs (never saved): its page titles in tab
    // order, how many there are, the page to open next, whether the brake page was shown in this
    // event, and the path follower's sub-page.
    std::vector<std::string> driverControlsPageTitles;
    int32_t driverControlsPageCount = 0;
    int32_t driverControlsPage = 0;
    uint8_t brakePageShown = 0;
    int32_t pathFollowerSubPage = 0;
    int32_t currentPosition = -1;
    int32_t storedWord = 0;
    int32_t keyResultsFlag = 0;
    // Set when the event's objects changed their contact parts since the interactions were made.
    int32_t contactsChanged = 0;
    PlVariableList variableList;

private:
    void sendRecordLog(const char* name, int32_t bytes) const;
    void postToUi();

    CalcManager* manager_;
    PhysicsLinkUi* linkUi_ = nullptr;
    // The steps of the running method that were refused and why the first was; both under the
    // process lock (the receive thread counts, the run's end reports).
    int32_t refusedSteps_ = 0;
    std::string firstRefusal_;
    void reportRefusedSteps();
    std::unique_ptr<RPT_DAMAGE_PROFILE_DATA> damageProfile_;
    std::unique_ptr<RPT_MOMENTUM_DIAGRAM_DAMAGE> momentumDamage_;
    std::unique_ptr<RPT_MOMENTUM_DIAGRAM_SCENE> momentumScene_;
    std::unique_ptr<RPT_SITE_DRAWING> siteDrawing_;
    std::unique_ptr<std::array<RPT_COLLISION_VEH, kResultObjectSlots>> collisions_;
    std::unique_ptr<DamageStudioBlock> damageStudio_;
    std::unique_ptr<DamageStudioLists> damageStudioLists_;
    std::vector<PathPoint> pathPoints_;
    // The scene.
    void releaseScene();
    void detachCameraVehicles(int32_t& eyeVehicle, int32_t& targetVehicle);
    void reattachCameraVehicles(int32_t eyeVehicle, int32_t targetVehicle);
    void buildVehicleKits();
    void repositionLoadedVehicles();
    void setupEnvironmentScene();
    VehicleKit* newPositionKit(CaVeDataNode& node, int position);
    HumanKit* newHumanKit(int32_t humanId, int position);
    void seatHumanKit(HumanKit* kit, int32_t humanId, int position);
    // Adds the samples of the steps from each vehicle's first step not yet in the marks.
    void addTireSamples(AllSkidsNode& node, bool tracks, std::vector<int32_t>& stepsAdded);
    // The skid marks or the tyre tracks: their node and overlay made once, emptied and filled
    // from every step.
    void buildTireMarks(AllSkidsNode*& node, OverlayKit*& overlay, std::vector<int32_t>& stepsAdded, bool tracks);
    void placeVehicles();
    void placeHumans();
    SoNode* cgMarkerOf(VehicleKit* kit) const;
    SceneKit* sceneKit_ = nullptr;
    AllSkidsNode* skidNode_ = nullptr;
    AllSkidsNode* trackNode_ = nullptr;
    OverlayKit* skidOverlay_ = nullptr;
    OverlayKit* trackOverlay_ = nullptr;
    OverlayKit* pathOverlay_ = nullptr;
    // Per vehicle of the list, how many of its steps the marks and the tracks hold.
    std::vector<int32_t> skidSteps_;
    std::vector<int32_t> trackSteps_;
    int32_t lastPathStatus_ = 0;
    // Guards the collision slots against message 110, which arrives without the process lock.
    std::mutex collisionMutex_;
};

// The combined material of a contact between two parts (materials of an ellipsoid and of a
// surface).
MaterialProperties combineMaterials(const MaterialProperties& a, const MaterialProperties& b);

// The records of a curved path: control points (16 floats) and differences (12 floats) per
// segment between neighbouring points; a path point is x, y, z, (unused), grade, heading, w.
int buildBezierControls(int32_t n, const float* points, float* controls, float* differences);
int evalBezierSegment(int32_t m, int32_t k, float t, const float* controls, float* result);
