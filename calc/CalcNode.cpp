#include "calc/CalcNode.h"

#include "calc/CalcManager.h"
#include "foundation/CaseFile.h"
#include "kits/scene/HumanKit.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"
#include "model/records/Vector3.h"

CalcNode::CalcNode(CalcManager* manager) : vehicleData(this), humanData(this), variableList(10, 5, 0), manager_(manager)
{
}

CalcNode::~CalcNode() = default;

CaseFile* CalcNode::caseFile() const
{
    return manager_ ? manager_->caseFile() : nullptr;
}

VehicleManager* CalcNode::caseVehicles() const
{
    CaseFile* file = caseFile();
    return file ? file->sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
}

HumanManager* CalcNode::caseHumans() const
{
    CaseFile* file = caseFile();
    return file ? file->sectionAs<HumanManager>(CaseSection::Humans) : nullptr;
}

int32_t CalcNode::getCalcVehicleId(int32_t n) const
{
    return vehicleData.idAt(n);
}

int32_t CalcNode::getCalcHumanId(int32_t n) const
{
    return humanData.idAt(n);
}

CaDataNode* CalcNode::objectAtPlace(int32_t place) const
{
    if (place < 0)
        return nullptr;
    if (place < vehicleData.count())
        return vehicleData.dataAt(place);
    return humanData.dataAt(place - vehicleData.count());
}

int32_t CalcNode::getParentObject(int32_t id) const
{
    auto [entry, position] = header.findObject(id);
    if (entry < 0)
        return 0;
    const CalcObjectEntry& e = header.objectEntries[entry];
    if (isIdOfKind(id, kKindBaseHU))
        return e.entryWord >= 1 ? e.entryWord : 0;
    if (position < 0)
        return 0;
    return position == 0 ? e.headId : e.memberIds[position - 1];
}

int32_t CalcNode::getChildObject(int32_t id) const
{
    auto [entry, position] = header.findObject(id);
    if (entry < 0 || position >= CalcObjectEntry::kMaxMembers - 1)
        return 0;
    const int32_t child = header.objectEntries[entry].memberIds[position + 1];
    return child < 0 ? 0 : child;
}

CaVeDataNode* CalcNode::getParentVehicleData(int32_t id) const
{
    const int32_t parent = getParentObject(id);
    return parent > 0 ? vehicleData.findVehicle(parent) : nullptr;
}

bool CalcNode::isPositionCalculated(int position) const
{
    return position >= 0 && position < 8 && header.word(CALC_HEADER::firstPositionWord + 4 * position) != 0;
}

void CalcNode::placeHumanKit(HumanKit* kit, const Vector3& at, float roll, float pitch, float yaw) const
{
    if (!kit)
        return;
    kit->setTranslation(at.x, at.y, at.z);
    kit->setRotation(roll, pitch, yaw);
}
