#include "calc/CalcManager.h"

#include "calc/CalcNode.h"
#include "foundation/AppServices.h"
#include "foundation/MessageBox.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"

#include <cstring>

CalcManager::CalcManager(CaseFile* caseFile) : caseFile_(caseFile)
{
    setIdBase(kKindBaseCA);
}

CalcManager::~CalcManager()
{
    deleteAll();
}

CalcNode* CalcManager::eventAt(int32_t index) const
{
    return static_cast<CalcNode*>(nodeAt(index));
}

CalcNode* CalcManager::findEvent(int32_t id) const
{
    return static_cast<CalcNode*>(findNode(id));
}

CalcNode* CalcManager::getEvent(int32_t id, const char* callerTag) const
{
    return static_cast<CalcNode*>(getNode(id, callerTag));
}

int32_t CalcManager::addEvent(CalcNode* event)
{
    event->setManager(this);
    return addNode(event, 0);
}

CalcNode* CalcManager::getCurrentNode() const
{
    return currentId() > 0 ? getEvent(currentId(), "CalcManager::getCurrentNode") : nullptr;
}

int32_t CalcManager::getNumSimulations() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < count(); ++i)
        if (eventAt(i)->header.word(CALC_HEADER::isSimulation) != 0)
            ++n;
    return n;
}

int CalcManager::getObjectType(int32_t id) const
{
    HumanManager* humans = caseFile_ ? caseFile_->sectionAs<HumanManager>(CaseSection::Humans) : nullptr;
    VehicleManager* vehicles = caseFile_ ? caseFile_->sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
    if (humans && humans->ownsId(id))
        return 0;
    if (vehicles && vehicles->ownsId(id))
        return 1;
    return 2;
}

std::string CalcManager::getObjectName(int32_t id) const
{
    switch (getObjectType(id)) {
    case 0:
        return caseFile_->sectionAs<HumanManager>(CaseSection::Humans)->getName(id);
    case 1:
        return caseFile_->sectionAs<VehicleManager>(CaseSection::Vehicles)->getName(id);
    default:
        return std::string();
    }
}

bool CalcManager::isObjectInAnyEvent(int32_t id) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (eventAt(i)->isObjectInEvent(id))
            return true;
    return false;
}

bool CalcManager::isObjectInAnyOutputTracks(int32_t id) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (eventAt(i)->calculated && eventAt(i)->isObjectInEvent(id))
            return true;
    return false;
}

void CalcManager::markAllEventsDirty(const std::string& reason)
{
    for (int32_t i = 0; i < count(); ++i)
        eventAt(i)->markDirty(reason);
}

void CalcManager::markEventsUsingObjectDirty(int32_t id, const std::string& reason)
{
    for (int32_t i = 0; i < count(); ++i)
        if (eventAt(i)->isObjectInEvent(id))
            eventAt(i)->markDirty(reason);
}

void CalcManager::markContactsChanged(int32_t id)
{
    for (int32_t i = 0; i < count(); ++i)
        if (eventAt(i)->isObjectInEvent(id))
            eventAt(i)->contactsChanged = 1;
}

void CalcManager::markMeshDirty(int32_t vehicleId)
{
    for (int32_t i = 0; i < count(); ++i)
        if (CaVeDataNode* node = eventAt(i)->vehicleData.findVehicle(vehicleId))
            node->resetBodyMeshFlags();
}

void CalcManager::markEnvironMeshDirty()
{
    for (int32_t i = 0; i < count(); ++i)
        eventAt(i)->environMesh.markDirty();
}

void CalcManager::addAllEventSignals(const TrafficSignalTable& table)
{
    for (int32_t i = 0; i < count(); ++i)
        if (CalcNode* event = getEvent(idAt(i), "CalcManager::addAllEventSignals"))
            event->mergeEventSignals(table);
}

void CalcManager::createKeyResults(int32_t eventId, float time, bool reload)
{
    CalcNode* event = getEvent(eventId, "CalcManager::createKeyResults");
    if (event && event->keyResultsFlag == 0)
        event->createKeyResults(time, reload);
}

void CalcManager::updateKeyResults(float time)
{
    for (int32_t i = 0; i < count(); ++i) {
        CalcNode* event = eventAt(i);
        if (!event->keyResultsFlag)
            continue;
        event->vehicleData.updateKeyResultsWindows(time);
        event->humanData.updateKeyResultsWindows(time);
    }
}

void CalcManager::setLastHeaderWords(const int32_t* words)
{
    std::memcpy(lastHeaderWords_, words, sizeof lastHeaderWords_);
}

bool CalcManager::writeSection(CBinFile& file, CaseFile& container)
{
    caseFile_ = &container;
    SectionDirectory directory(count());
    directory.tag = kSectionTag;
    directory.write(file, false);
    bool allWritten = true;
    int32_t written = 0;
    for (int32_t i = 0; i < count(); ++i) {
        CalcNode* event = eventAt(i);
        const int32_t offset = static_cast<int32_t>(file.tell());
        if (event->ReadWrite(file, 0, kTransferWrite, container.newestVersion()) == 1) {
            directory.addEntry(offset, event->info.eventTitle);
            ++written;
        } else {
            allWritten = false;
        }
    }
    // Any event that could not be written fails the save, so the previous case file stays.
    if (!allWritten) {
        showMessageKey("ErEventBadFileWriteMsg", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    directory.count = written;
    directory.write(file, true);
    return true;
}

bool CalcManager::readSection(CBinFile& file, int32_t offset, bool, CaseFile& container)
{
    caseFile_ = &container;
    auto damaged = [] {
        showMessageKey("ErEventBadFileReadMsg", MsgButtons::Ok, MsgIcon::Error);
        return false;
    };
    if (offset < -1)
        return damaged();
    SectionDirectory directory;
    bool ok = offset > 0 ? directory.readAt(file, offset) : directory.read(file);
    if (!ok || directory.tag != kSectionTag)
        return damaged();
    const int32_t version = container.fileVersion();
    for (int32_t i = 0; i < directory.count; ++i) {
        showLoadProgressText("PaneTextEventObjectRead", i, directory.count);
        auto event = std::make_unique<CalcNode>(this);
        loading_ = event.get();
        int r = 0;
        try {
            r = version >= 58 ? event->ReadWrite(file, directory.entries[size_t(i)].offset, kTransferRead, version)
                              : event->read(file, directory.entries[size_t(i)].offset, version);
        } catch (const CFileException&) {
            r = 0;
        }
        loading_ = nullptr;
        if (r != 1) {
            event->clearEventData();
            return damaged();
        }
        const int32_t id = event->id();
        addNode(event.release(), id);
    }
    return true;
}

void registerEventSection()
{
    registerCaseSection(CaseSection::Events,
                        [](bool) -> std::unique_ptr<CaseSectionOwner> { return std::make_unique<CalcManager>(); });
}
