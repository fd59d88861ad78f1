#pragma once
// The output variables shown beside the time in the Video Creator's on-screen variable box: the
// events of the playback, the vehicles and humans they hold, one list of chosen variables per
// vehicle and per human, the flat numbering of all chosen variables that the box reads line by
// line, and the point the box is anchored to. One per case, inside its result-window list, and
// stored at the end of the result-window section.
#include "foundation/FloatFormat.h"
#include "calc/PlVariableList.h"
#include "kits/display/AnnotationKit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CBinFile;
class CalcManager;
class CalcNode;
class PlaybackManager;
class ResourceNode;

class PlaybackVarListMgr : public AnnotationLineSource {
public:
    static constexpr int32_t kMaxEvents = 10;
    static constexpr int32_t kMaxObjects = 20;
    static constexpr int16_t kBlockVersion = 2;

    // One chosen variable in the flat numbering.
    struct IndexEntry {
        int32_t flat = 0;
        int32_t objectKind = 0;  // 0 vehicle, 1 human
        int32_t objectId = 0;
        int32_t slot = 0;
        int32_t position = 0;
    };

    // Empty; the time line's entry "TimeDisplay" is looked up now (it may be absent).
    explicit PlaybackVarListMgr(PlaybackManager* owner = nullptr);
    ~PlaybackVarListMgr() override;
    PlaybackVarListMgr(const PlaybackVarListMgr&) = delete;
    PlaybackVarListMgr& operator=(const PlaybackVarListMgr&) = delete;

    // ---- the tables
    int32_t eventCount() const { return eventCount_; }
    int32_t vehicleCount() const { return vehicleCount_; }
    int32_t humanCount() const { return humanCount_; }
    int32_t eventId(int32_t i) const { return events_[i]; }
    int32_t vehicleId(int32_t slot) const { return vehicles_[slot]; }
    int32_t humanId(int32_t slot) const { return humans_[slot]; }
    PlVariableList& vehicleList(int32_t slot) { return vehicleLists_[slot]; }
    PlVariableList& humanList(int32_t slot) { return humanLists_[slot]; }
    // The slot of an object id in its table; -1 when it is not listed.
    int32_t vehicleSlot(int32_t id) const;
    int32_t humanSlot(int32_t id) const;

    // Appends an event id unless it is listed or ten are.
    void addEvent(int32_t eventId);
    void clearEvents() { eventCount_ = 0; }
    // Lists the vehicles (each followed by the units it tows) and humans of the listed events;
    // what is listed already keeps its place and its variables.
    void Init();
    // Drops events no longer in the case, objects no listed event holds (for slots with
    // variables) and variables of events no longer in the case; then numbers them again.
    void validate();
    // The first listed event that holds the object; null when none.
    CalcNode* GetCalcIDForObject(int32_t objectId) const;
    bool IsVehicleInAnyEvent(int32_t objectId) const;
    // Take the entry out of its table (the later ones move down) and number the variables
    // again; an id not listed changes nothing.
    void removeEvent(int32_t eventId);
    void removeVehicle(int32_t vehicleId);
    void removeHuman(int32_t humanId);
    // Every table emptied and the numbering freed.
    void clear();

    // ---- the flat numbering
    void rebuildIndex();
    const std::vector<IndexEntry>& index() const { return index_; }
    // The variable of a flat number; null when the number or its entry no longer matches.
    PlVariableElement* getVariable(int32_t flat);
    // The object id of a flat number; -1 when none.
    int32_t getObjectOfVariable(int32_t flat) const;
    // The time, then every chosen variable.
    int getDisplayItemCount() const { return 1 + int(index_.size()); }
    // The label and value of a display item at playback time t; an item that cannot be resolved
    // leaves both as they are.
    void formatItem(float t, int item, std::string& label, std::string& value);

    void setPickedPoint(float x, float y, float z, int32_t valid);
    void getPickedPoint(float& x, float& y, float& z, int32_t& valid) const;

    // The block of the result-window section (block version 2; 1 reads alike).
    bool readWrite(CBinFile& file, bool reading);

    // ---- the on-screen variable box's line source: one line per display item
    int lineCount() const override { return getDisplayItemCount(); }
    void formatLine(int objectKey, float time, int line, std::string& caption, std::string& value) override;
    bool storedPosition(SbVec3f& position) const override;
    void storePosition(const SbVec3f& position) override;

    void setOwner(PlaybackManager* owner) { owner_ = owner; }

private:
    CalcManager* events() const;
    bool eventListed(const CalcNode* event) const;
    void appendVehicle(int32_t id);
    void appendHuman(int32_t id);
    static void removeSlot(int32_t* ids, PlVariableList* lists, int32_t& count, int32_t slot);
    bool formatVariable(float t, const IndexEntry& entry, std::string& label, std::string& value);

    PlaybackManager* owner_;
    int32_t eventCount_ = 0;
    int32_t vehicleCount_ = 0;
    int32_t humanCount_ = 0;
    int32_t events_[kMaxEvents] = {};
    int32_t vehicles_[kMaxObjects] = {};
    int32_t humans_[kMaxObjects] = {};
    PlVariableList vehicleLists_[kMaxObjects];
    PlVariableList humanLists_[kMaxObjects];
    const ResourceNode* timeEntry_ = nullptr;
    std::string timeFormat_;
    // The label of each flat number as last formatted, with the event it was made for (the
    // labels change only with the driving event; numbering again forgets them).
    struct CachedLabel {
        const CalcNode* event = nullptr;
        std::string label;
        std::string valueFormat;
        // The value format parsed once, when it is one FloatFormat takes.
        std::optional<FloatFormat> parsedFormat;
    };
    std::vector<CachedLabel> labels_;
    float picked_[3] = {};
    int32_t pickedValid_ = 0;
    std::vector<IndexEntry> index_;
};
