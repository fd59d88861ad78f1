#pragma once
// The sync table of a Video Creator: which event drives each physical object (a vehicle or a
// human) at each moment of the playback time line, and which objects move together (occupants
// with the vehicle carrying them, a towed unit with the unit towing it).
//
// One event's copy of an object is an entry; the copies of one physical object are found by id
// within an event and by the stem of their names across events. Each physical object keeps
// records [start, end] that never overlap, each driven by one entry. An event placed later takes
// over only where its span begins strictly inside a record of an earlier event; elsewhere it gets
// only the moments of its span that no record covers yet.
//
// The table is built once from the played windows and then only asked; the scene builder records
// the models it makes itself on the entries (owned models are released with the table).
#include "results/PlaybackNode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CalcManager;
class CaseFile;
class EventBodyMesh;
class SoNode;

enum : int32_t { kPlayedVehicle = 0, kPlayedHuman = 1 };

// An object in one event: the currency of every question to the table.
struct EventObject {
    int32_t eventId = 0;
    int32_t objectId = 0;
    int32_t kind = kPlayedVehicle;
    bool operator==(const EventObject& o) const
    {
        return eventId == o.eventId && objectId == o.objectId && kind == o.kind;
    }
    bool operator!=(const EventObject& o) const { return !(*this == o); }
};

// An object in one event and the stretch of playback time in which that event drives it.
struct EventObjectUse : EventObject {
    double start = 0.0;
    double end = 0.0;
};

class SyncTable : public PlaybackDrivers {
public:
    // Whether row r (1 to 10) of the Video Creator's table is ticked.
    using RowActive = std::function<bool(int row)>;

    // Builds the table from the node's window list: each listed window whose row is ticked adds
    // its event, in list order. A listed window that no longer exists shows "ErSyncTable" and
    // ends the build with the events made so far and no physical objects.
    static std::unique_ptr<SyncTable> build(const PlaybackNode& node, const RowActive& rowActive);
    ~SyncTable() override;
    SyncTable(const SyncTable&) = delete;
    SyncTable& operator=(const SyncTable&) = delete;

    // The event that drives the object (a case id) at playback time t; 0 when none does.
    int32_t driverAt(int32_t objectId, float t) const override;
    // The entry that drives the object at playback time t: before the first record the first
    // record's, after the last the last one's, in a gap the record's before it. An object the
    // table does not hold gives itself back.
    EventObject driverAt(const EventObject& object, double t) const;
    // One element per record of the object's physical object, in time order.
    std::vector<EventObject> drivers(const EventObject& object) const;
    std::vector<EventObjectUse> uses(const EventObject& object) const;
    // The first driver of every physical object moving with the object's one.
    std::vector<EventObject> linkedObjects(const EventObject& object) const;
    // The first driver of every physical object, in order of creation.
    std::vector<EventObject> allObjects() const;
    // The name of the case vehicle or human; empty when the case no longer holds it (the lookup
    // has said so).
    std::string objectName(const EventObject& object) const;
    // The name stem the object shares with its drivers: the stem when some driver's stem
    // matches its own, else its whole name.
    std::string sharedName(const EventObject& object) const;

    // The entries of an (event, object) pair; kinds are not compared.
    bool hasEntry(int32_t eventId, int32_t objectId) const { return findEntry(eventId, objectId) != nullptr; }
    SoNode* getEntryModel(int32_t eventId, int32_t objectId) const;
    EventBodyMesh* getEntryMesh(int32_t eventId, int32_t objectId) const;
    bool isEntryOwned(int32_t eventId, int32_t objectId) const;
    // Records a model the playback made itself: the entry references it (and owns the mesh).
    // False when there is no such entry or no model.
    bool setEntryModel(int32_t eventId, int32_t objectId, SoNode* model);
    bool setEntryModelAndMesh(int32_t eventId, int32_t objectId, SoNode* model, std::unique_ptr<EventBodyMesh> mesh);
    // True when some entry of the event carries or tows the object.
    bool isCarriedInEvent(int32_t eventId, int32_t objectId) const;
    // Every vehicle entry without a model takes its event's position-0 kit (not owned); within
    // an event it stops at the first vehicle whose event, data or kit is missing.
    void refreshModels();

    int eventCount() const { return static_cast<int>(events_.size()); }
    // The id of the table's event i; 0 out of range.
    int32_t eventIdAt(int index) const;
    int physicalObjectCount() const { return static_cast<int>(objects_.size()); }

    // Two names agree when, ignoring case, they are equal up to their first comma or opening
    // parenthesis, trailing blanks aside. The stem's length when they agree, 0 when not (an
    // empty stem never agrees).
    static int compareNameStems(const std::string& a, const std::string& b);

private:
    struct SyncEvent;
    struct Entry;
    struct Record;
    struct PhysicalObject;

    SyncTable();
    void addEvent(CalcNode& event);
    PhysicalObject* findPhysicalObject(const Entry& entry) const;
    void newPhysicalObject(Entry& entry);
    void addOccurrence(PhysicalObject& object, Entry& entry);
    bool isWholeSpanEntry(const Entry& entry) const;
    bool isAncestorInEvent(const Entry& entry, int32_t candidateId) const;
    void linkAll();
    Entry* findEntry(int32_t eventId, int32_t objectId) const;
    const PhysicalObject* physicalObjectOf(const EventObject& object) const;
    std::string caseName(int32_t objectId, int32_t kind) const;
    static EventObject objectOf(const Entry& entry);

    CalcManager* calcEvents_ = nullptr;
    std::vector<std::unique_ptr<SyncEvent>> events_;
    std::vector<std::unique_ptr<PhysicalObject>> objects_;
};
