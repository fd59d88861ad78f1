#pragma once
// One event of a case: which humans and vehicles take part, the method's options and its
// self-description, the per-object calculation data, the contact interactions and everything the
// method sent back (output tracks, key results, the messages report, result blocks).
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/PlVariableList.h"
#include "calc/records/CalcHeader.h"
#include "calc/records/CalcInfo.h"
#include "calc/records/ContactData.h"
#include "calc/records/MsgReport.h"
#include "foundation/QelManager.h"

#include <cstdint>
#include <string>

class CalcManager;
class CaseFile;
class HumanKit;
class HumanManager;
class VehicleManager;
struct Vector3;

class CalcNode : public QelNode {
public:
    explicit CalcNode(CalcManager* manager = nullptr);
    ~CalcNode() override;

    std::string getName() const override { return eventName; }
    CalcManager* manager() const { return manager_; }
    void setManager(CalcManager* manager) { manager_ = manager; }
    // The case the event belongs to and its lists; null without a case.
    CaseFile* caseFile() const;
    VehicleManager* caseVehicles() const;
    HumanManager* caseHumans() const;

    // The id of the n-th node of the vehicle or human calculation list; 0 outside the list.
    int32_t getCalcVehicleId(int32_t n) const;
    int32_t getCalcHumanId(int32_t n) const;
    // The object at a place of the event: the vehicles first, in list order, then the humans.
    CaDataNode* objectAtPlace(int32_t place) const;

    // Object units: the object a unit member follows (a human's carrying vehicle), the one that
    // follows it, and the vehicle data of the parent.
    int32_t getParentObject(int32_t id) const;
    int32_t getChildObject(int32_t id) const;
    bool hasParentObject(int32_t id) const { return getParentObject(id) > 0; }
    CaVeDataNode* getParentVehicleData(int32_t id) const;
    // The method calculates position 0..7.
    bool isPositionCalculated(int position) const;
    // Places a human's kit at a position and orientation.
    void placeHumanKit(HumanKit* kit, const Vector3& at, float roll, float pitch, float yaw) const;

    int32_t sceneBuilt = 0;
    int32_t needsRecalc = 0;
    char dirtyReason[60] = {};
    int32_t hasResults = 0;
    int32_t calculated = 0;
    char methodName[31] = {};
    char eventName[121] = {};
    CALC_HEADER header;
    CALC_INFO info;
    CaContactData interactions;
    MsgReport report;
    CaVeDataManager vehicleData;
    CaHuDataManager humanData;
    PlVariableList variableList;

private:
    CalcManager* manager_;
};
