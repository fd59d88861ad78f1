#pragma once
// The calculation data of one human in an event: its position and velocity table (sent to the
// method as CALCHUM_DATA), the output-track set-up and track the method sends back, the human's
// kits of the eight positions and, through the base, its key results.
#include "calc/CaDataNode.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/PositionRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CalcNode;
struct BeltKeyStep;
class HumanKit;
class HumanNode;
class RecordSender;

class CaHuDataNode : public CaDataNode {
public:
    CaHuDataNode();
    ~CaHuDataNode() override;

    bool isVehicle() const override { return false; }
    // The name of the case's human with this id; empty when the case has none.
    std::string getName() const override;
    // Humans keep their steps in the track; as far as this test goes they have none.
    bool hasOutput() const override { return false; }
    void openKeyResultsWindow(float time, CalcNode* event, bool reload) override;
    bool ReadWrite(CBinFile& file, int direction) override;
    bool read(CBinFile& file) override;

    HumanPositions positions;
    CaHuOutputTrackSetup outputSetup;
    CaHuOutputTrackManager outputTrack;

    // The case's human with this node's id (after the lookup's message when there is none).
    HumanNode* getHumanNode() const;

    HumanKit* getHumanKit(int position) const;
    void setHumanKit(int position, HumanKit* kit);
    void releaseHumanKit(int position);
    int findKitPosition(const HumanKit* kit) const;

    // Clears the position-0 kit's animation and passes every step to it.
    void passAllSteps();
    // Passes the steps not delivered yet and marks them delivered (under the list's lock).
    void passNewSteps();

    bool SendDataToPhysics(RecordSender& sender) const;

    void FineTuneKeyResults(int32_t eventId, bool rebuild);
    void refreshKeyResultsWindow();
    void setKeyResultsTitle();
    void dropUnrecordedKeyResults();
    void addSegmentKinematics(CalcNode* event);

    void copyData(const CaHuDataNode& other);

private:
    std::array<HumanKit*, 8> kits_ {};
};

class CaHuDataManager : public CaDataManager {
public:
    explicit CaHuDataManager(CalcNode* event);
    ~CaHuDataManager() override;

    std::unique_ptr<CaDataNode> createNode() override;
    CaHuDataNode* humanAt(int32_t index) const { return static_cast<CaHuDataNode*>(nodeAt(index)); }
    CaHuDataNode* findHuman(int32_t id) const { return static_cast<CaHuDataNode*>(findNode(id)); }

    void copyFrom(const CaHuDataManager& other);
    void FineTuneKeyResults(int32_t eventId, bool rebuild);
    void addSegmentKinematics(CalcNode* event);
    // Whether the case's human list owns the id.
    bool isHumanId(int32_t id) const;

    // The method's human messages (types 8, 9, 89); as the vehicle list's.
    bool onOutputTrackSetup(const char* payload, int32_t length);
    bool onContactsSetup(const char* payload, int32_t length);
    bool onOutputTrackStep(const char* payload, int32_t length);
};

// The belt key of one output step of a seated human: the routing the belts of its seat follow.
BeltKeyStep beltKeyOf(const CaHuOutputTrackNode& step);
