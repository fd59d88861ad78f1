#include "results/SyncTable.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/EventBodyMesh.h"
#include "kits/vehicle/VehicleKit.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"
#include "results/PlaybackManager.h"

#include <Inventor/nodes/SoNode.h>
#include <algorithm>
#include <cctype>

// One event's copy of an object.
struct SyncTable::Entry {
    int32_t id = 0;
    int32_t kind = kPlayedVehicle;
    SyncEvent* owner = nullptr;
    std::string name;
    // Indexes into the owner's entries: the humans it carries and the unit it tows.
    std::vector<size_t> linked;
    SoNode* model = nullptr;
    std::unique_ptr<EventBodyMesh> mesh;
    bool owned = false;

    void release()
    {
        if (owned && model)
            model->unref();
        model = nullptr;
        mesh.reset();
        owned = false;
    }
};

struct SyncTable::SyncEvent {
    int32_t id = 0;
    CalcNode* event = nullptr;
    // Entries never move once the event is made: links are indexes, drivers pointers.
    std::vector<std::unique_ptr<Entry>> entries;
    double start = 0.0;
    double end = 0.0;
    float startF = 0.0f;
    float endF = 0.0f;

    Entry* entryOf(int32_t objectId) const
    {
        for (const auto& e : entries)
            if (e->id == objectId)
                return e.get();
        return nullptr;
    }
    size_t indexOf(const Entry* entry) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].get() == entry)
                return i;
        return entries.size();
    }
};

struct SyncTable::Record {
    double start = 0.0;
    double end = 0.0;
    Entry* driver = nullptr;
};

struct SyncTable::PhysicalObject {
    std::vector<Record> records;
    std::vector<PhysicalObject*> linked;
};

namespace {

// The name up to its first comma or opening parenthesis, without trailing blanks (the first
// character always stays), of at most 99 characters.
std::string nameStem(const std::string& name)
{
    std::string s = name.substr(0, 99);
    s = s.substr(0, s.find(','));
    s = s.substr(0, s.find('('));
    while (s.size() > 1 && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

}  // namespace

SyncTable::SyncTable() = default;

SyncTable::~SyncTable()
{
    for (auto& event : events_)
        for (auto& entry : event->entries)
            entry->release();
}

int SyncTable::compareNameStems(const std::string& a, const std::string& b)
{
    const std::string sa = nameStem(a), sb = nameStem(b);
    if (sa.size() != sb.size())
        return 0;
    for (size_t i = 0; i < sa.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(sa[i])) != std::tolower(static_cast<unsigned char>(sb[i])))
            return 0;
    return static_cast<int>(sa.size());
}

std::unique_ptr<SyncTable> SyncTable::build(const PlaybackNode& node, const RowActive& rowActive)
{
    std::unique_ptr<SyncTable> table(new SyncTable);
    PlaybackManager* manager = node.manager();
    if (CaseFile* file = manager ? manager->container() : nullptr)
        table->calcEvents_ = file->sectionAs<CalcManager>(CaseSection::Events);
    const int count = node.getCalcNodeCount();
    for (int i = 0; i < count; ++i) {
        PlayPrevNode* window = manager ? manager->getResultNode(node.windows.ids[i], "SyncTable::build") : nullptr;
        if (!window) {
            showMessageKey("ErSyncTable");
            return table;
        }
        if (!rowActive || !rowActive(i + 1))
            continue;
        if (CalcNode* event = window->getCalcNode(0))
            table->addEvent(*event);
    }

    // Ordinary entries first, then the vehicles carrying humans in events of one common span.
    for (auto& event : table->events_)
        for (auto& entry : event->entries) {
            if (table->isWholeSpanEntry(*entry))
                continue;
            if (PhysicalObject* object = table->findPhysicalObject(*entry))
                table->addOccurrence(*object, *entry);
            else
                table->newPhysicalObject(*entry);
        }
    for (auto& event : table->events_)
        for (auto& entry : event->entries)
            if (table->isWholeSpanEntry(*entry) && !table->findPhysicalObject(*entry))
                table->newPhysicalObject(*entry);
    table->linkAll();
    return table;
}

void SyncTable::addEvent(CalcNode& calc)
{
    auto event = std::make_unique<SyncEvent>();
    event->id = calc.id();
    event->event = &calc;
    for (int32_t i = 0; i < calc.vehicleData.count(); ++i) {
        CaVeDataNode* data = calc.vehicleData.vehicleAt(i);
        auto entry = std::make_unique<Entry>();
        entry->id = data->id();
        entry->kind = kPlayedVehicle;
        entry->model = data->getVehicleKit(0);
        event->entries.push_back(std::move(entry));
    }
    for (int32_t i = 0; i < calc.humanData.count(); ++i) {
        auto entry = std::make_unique<Entry>();
        entry->id = calc.humanData.humanAt(i)->id();
        entry->kind = kPlayedHuman;
        event->entries.push_back(std::move(entry));
    }
    for (auto& entry : event->entries) {
        entry->owner = event.get();
        entry->name = caseName(entry->id, entry->kind);
    }

    // Links from the event's object table. A chain is walked at most as many steps as the event
    // has objects, so a table whose ids loop cannot hold the build.
    const size_t steps = event->entries.size();
    auto link = [&event](int32_t from, int32_t to) {
        Entry* a = event->entryOf(from);
        Entry* b = event->entryOf(to);
        if (!a || !b)
            return;
        const size_t index = event->indexOf(b);
        if (std::find(a->linked.begin(), a->linked.end(), index) == a->linked.end())
            a->linked.push_back(index);
    };
    const int usable = calc.header.usableEntries();
    for (int e = 0; e < usable; ++e) {
        const CalcObjectEntry& row = calc.header.objectEntries[e];
        std::vector<int32_t> ids {row.headId};
        for (int m = 0; m < CalcObjectEntry::kMaxMembers && row.memberIds[m] > 0; ++m)
            ids.push_back(row.memberIds[m]);
        for (int32_t id : ids) {
            if (id <= 0)
                continue;
            const Entry* self = event->entryOf(id);
            if (self && self->kind == kPlayedHuman) {
                const int32_t parent = calc.getParentObject(id);
                if (parent > 0)
                    link(parent, id);
            } else if (self) {
                int32_t unit = id;
                for (size_t n = 0; n < steps; ++n) {
                    const int32_t next = calc.getChildObject(unit);
                    if (next <= 0)
                        break;
                    link(unit, next);
                    unit = next;
                }
            }
        }
    }

    event->startF = calc.report.timeOffset() + calc.report.beginTime();
    event->endF = calc.report.timeOffset() + calc.report.endTime();
    event->start = event->startF;
    event->end = event->endF;
    events_.push_back(std::move(event));
}

std::string SyncTable::caseName(int32_t objectId, int32_t kind) const
{
    CaseFile* file = calcEvents_ ? calcEvents_->caseFile() : nullptr;
    if (!file)
        return std::string();
    if (kind == kPlayedHuman) {
        auto* humans = file->sectionAs<HumanManager>(CaseSection::Humans);
        return humans ? humans->getName(objectId) : std::string();
    }
    auto* vehicles = file->sectionAs<VehicleManager>(CaseSection::Vehicles);
    return vehicles ? vehicles->getName(objectId) : std::string();
}

bool SyncTable::isWholeSpanEntry(const Entry& entry) const
{
    if (entry.kind != kPlayedVehicle)
        return false;
    const SyncEvent& event = *entry.owner;
    const bool carriesHuman = std::any_of(entry.linked.begin(), entry.linked.end(), [&event](size_t i) {
        return event.entries[i]->kind == kPlayedHuman;
    });
    if (!carriesHuman)
        return false;
    for (const auto& other : events_)
        if (other->startF != event.startF || other->endF != event.endF)
            return false;
    return true;
}

bool SyncTable::isAncestorInEvent(const Entry& entry, int32_t candidateId) const
{
    const CalcNode* calc = entry.owner->event;
    if (!calc)
        return false;
    int32_t unit = calc->getParentObject(entry.id);
    for (size_t n = 0; unit > 0 && n < entry.owner->entries.size(); ++n) {
        if (unit == candidateId)
            return true;
        unit = calc->getParentObject(unit);
    }
    return false;
}

SyncTable::PhysicalObject* SyncTable::findPhysicalObject(const Entry& entry) const
{
    for (const auto& object : objects_) {
        const Entry* q = object->records.front().driver;
        // A human and a vehicle are never one object, whatever their names.
        if (q->kind != entry.kind)
            continue;
        if (entry.kind == kPlayedVehicle && q->owner == entry.owner) {
            if (q->id == entry.id)
                return object.get();
            // A towed unit stays apart from the units ahead of it in its chain.
            if (isAncestorInEvent(entry, q->id))
                continue;
        }
        if (compareNameStems(entry.name, q->name) > 0)
            return object.get();
    }
    return nullptr;
}

void SyncTable::newPhysicalObject(Entry& entry)
{
    auto object = std::make_unique<PhysicalObject>();
    object->records.push_back({entry.owner->start, entry.owner->end, &entry});
    objects_.push_back(std::move(object));
}

void SyncTable::addOccurrence(PhysicalObject& object, Entry& entry)
{
    const double a = entry.owner->start, b = entry.owner->end;
    std::vector<Record>& r = object.records;
    auto fillGaps = [&r, &entry, a, b](size_t from) {
        for (size_t j = from; j < r.size(); ++j) {
            const double gapStart = std::max(a, r[j].end);
            const double gapEnd = j + 1 < r.size() ? std::min(b, r[j + 1].start) : b;
            if (gapEnd > gapStart) {
                r.insert(r.begin() + std::ptrdiff_t(j + 1), Record {gapStart, gapEnd, &entry});
                ++j;
            }
        }
    };
    for (size_t i = 0; i < r.size(); ++i) {
        if (!(r[i].start < a && a < r[i].end))
            continue;
        // The new event takes over from a.
        const double c = r[i].end;
        Entry* old = r[i].driver;
        r[i].end = a;
        if (c > b) {
            r.insert(r.begin() + std::ptrdiff_t(i + 1), Record {a, b, &entry});
            r.insert(r.begin() + std::ptrdiff_t(i + 2), Record {b, c, old});
            return;
        }
        const double g = i + 1 < r.size() ? std::min(b, r[i + 1].start) : b;
        r.insert(r.begin() + std::ptrdiff_t(i + 1), Record {a, g, &entry});
        fillGaps(i + 2);
        return;
    }
    if (!r.empty() && a < r.front().start)
        r.insert(r.begin(), Record {a, std::min(b, r.front().start), &entry});
    fillGaps(0);
}

void SyncTable::linkAll()
{
    for (auto& event : events_)
        for (auto& entry : event->entries) {
            PhysicalObject* self = findPhysicalObject(*entry);
            for (size_t index : entry->linked) {
                Entry& unit = *event->entries[index];
                PhysicalObject* other = findPhysicalObject(unit);
                if (!other) {
                    newPhysicalObject(unit);
                    other = objects_.back().get();
                }
                if (self && other != self && std::find(self->linked.begin(), self->linked.end(), other) == self->linked.end())
                    self->linked.push_back(other);
            }
        }
}

SyncTable::Entry* SyncTable::findEntry(int32_t eventId, int32_t objectId) const
{
    for (const auto& event : events_)
        if (event->id == eventId)
            return event->entryOf(objectId);
    return nullptr;
}

EventObject SyncTable::objectOf(const Entry& entry)
{
    return EventObject {entry.owner->id, entry.id, entry.kind};
}

const SyncTable::PhysicalObject* SyncTable::physicalObjectOf(const EventObject& object) const
{
    const Entry* entry = findEntry(object.eventId, object.objectId);
    return entry ? findPhysicalObject(*entry) : nullptr;
}

EventObject SyncTable::driverAt(const EventObject& object, double t) const
{
    const PhysicalObject* physical = physicalObjectOf(object);
    if (!physical)
        return object;
    const std::vector<Record>& r = physical->records;
    for (size_t i = 0; i < r.size(); ++i) {
        const bool last = i + 1 == r.size();
        if ((i == 0 && t < r[i].start) || (last && t > r[i].end) || (r[i].start <= t && t <= r[i].end)
            || (!last && t >= r[i].end && t < r[i + 1].start))
            return objectOf(*r[i].driver);
    }
    return object;
}

int32_t SyncTable::driverAt(int32_t objectId, float t) const
{
    for (const auto& event : events_)
        if (const Entry* entry = event->entryOf(objectId)) {
            if (!findPhysicalObject(*entry))
                return 0;
            return driverAt(objectOf(*entry), double(t)).eventId;
        }
    return 0;
}

std::vector<EventObject> SyncTable::drivers(const EventObject& object) const
{
    std::vector<EventObject> out;
    if (const PhysicalObject* physical = physicalObjectOf(object))
        for (const Record& r : physical->records)
            out.push_back(objectOf(*r.driver));
    return out;
}

std::vector<EventObjectUse> SyncTable::uses(const EventObject& object) const
{
    std::vector<EventObjectUse> out;
    if (const PhysicalObject* physical = physicalObjectOf(object))
        for (const Record& r : physical->records) {
            EventObjectUse use;
            static_cast<EventObject&>(use) = objectOf(*r.driver);
            use.start = r.start;
            use.end = r.end;
            out.push_back(use);
        }
    return out;
}

std::vector<EventObject> SyncTable::linkedObjects(const EventObject& object) const
{
    std::vector<EventObject> out;
    if (const PhysicalObject* physical = physicalObjectOf(object))
        for (const PhysicalObject* other : physical->linked)
            out.push_back(objectOf(*other->records.front().driver));
    return out;
}

std::vector<EventObject> SyncTable::allObjects() const
{
    std::vector<EventObject> out;
    for (const auto& object : objects_)
        out.push_back(objectOf(*object->records.front().driver));
    return out;
}

std::string SyncTable::objectName(const EventObject& object) const
{
    if (const Entry* entry = findEntry(object.eventId, object.objectId))
        return entry->name;
    return caseName(object.objectId, object.kind);
}

std::string SyncTable::sharedName(const EventObject& object) const
{
    const std::string own = objectName(object);
    std::string shared = own;
    for (const EventObject& driver : drivers(object)) {
        const int n = compareNameStems(own, objectName(driver));
        if (n > 0 && size_t(n) < shared.size())
            shared.resize(size_t(n));
    }
    return shared;
}

SoNode* SyncTable::getEntryModel(int32_t eventId, int32_t objectId) const
{
    const Entry* entry = findEntry(eventId, objectId);
    return entry ? entry->model : nullptr;
}

EventBodyMesh* SyncTable::getEntryMesh(int32_t eventId, int32_t objectId) const
{
    const Entry* entry = findEntry(eventId, objectId);
    return entry ? entry->mesh.get() : nullptr;
}

bool SyncTable::isEntryOwned(int32_t eventId, int32_t objectId) const
{
    const Entry* entry = findEntry(eventId, objectId);
    return entry && entry->owned;
}

bool SyncTable::setEntryModel(int32_t eventId, int32_t objectId, SoNode* model)
{
    return setEntryModelAndMesh(eventId, objectId, model, nullptr);
}

bool SyncTable::setEntryModelAndMesh(int32_t eventId, int32_t objectId, SoNode* model,
                                     std::unique_ptr<EventBodyMesh> mesh)
{
    Entry* entry = findEntry(eventId, objectId);
    if (!entry || !model)
        return false;
    model->ref();
    entry->release();
    entry->model = model;
    entry->mesh = std::move(mesh);
    entry->owned = true;
    return true;
}

bool SyncTable::isCarriedInEvent(int32_t eventId, int32_t objectId) const
{
    for (const auto& event : events_) {
        if (event->id != eventId)
            continue;
        for (const auto& entry : event->entries)
            for (size_t index : entry->linked)
                if (event->entries[index]->id == objectId)
                    return true;
    }
    return false;
}

void SyncTable::refreshModels()
{
    for (auto& event : events_) {
        CalcNode* calc = calcEvents_ ? calcEvents_->getEvent(event->id, "SyncTable::refreshModels") : nullptr;
        for (auto& entry : event->entries) {
            if (entry->kind != kPlayedVehicle || entry->model)
                continue;
            CaVeDataNode* data = calc ? calc->vehicleData.findVehicle(entry->id) : nullptr;
            SoNode* kit = data ? data->getVehicleKit(0) : nullptr;
            if (!kit)
                break;
            entry->release();
            entry->model = kit;
        }
    }
}

int32_t SyncTable::eventIdAt(int index) const
{
    return index >= 0 && index < eventCount() ? events_[size_t(index)]->id : 0;
}
