/*
 * Keeps the events, vehicles and humans of a playback with the result variables chosen for each
 * object, and turns those variables into the caption and value lines of the variable box. Ids and
 * variable lists are parallel arrays addressed by slot, over which rebuildIndex lays one flat
 * numbering that getVariable and the formatting go through. Whatever moves slots or changes the
 * lists must be followed by rebuildIndex, which also drops the cached labels. For each line,
 * formatVariable finds the event driving the object at the playback time and reads the variable in
 * that event. readWrite transfers the whole state and numbers it again after a read.
 */
#include "results/PlaybackVarListMgr.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/AppServices.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/RecordIo.h"
#include "foundation/Resources.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultsHost.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Characters of an object's name in a line of the box when the language gives none.
constexpr int kDefaultNameLength = 5;

int objectNameLength()
{
    // atoi gives 0 for text that is not a number, so "12" yields 12 while "abc", "0" and "-3" all
    // fall back to 5.
    const std::string text = languageText("PlaybackVarListObjectNameLength");
    if (text.empty())
        return kDefaultNameLength;
    const int n = std::atoi(text.c_str());
    return n > 0 ? n : kDefaultNameLength;
}

// Removes every ", " + text from the label.
void removePart(std::string& label, const std::string& text)
{
    // With an empty text the part would be just ", ", and every separator would be cut out of the
    // label, the one after the object's name included.
    if (text.empty())
        return;
    const std::string part = ", " + text;
    // The search resumes at the position of the cut, so a copy that moved up into that place is
    // found too: "a, b, b" without "b" becomes "a".
    for (size_t at = label.find(part); at != std::string::npos; at = label.find(part, at))
        label.erase(at, part.size());
}

}  // namespace

PlaybackVarListMgr::PlaybackVarListMgr(PlaybackManager* owner) : owner_(owner)
{
    ResourceNode* entry = nullptr;
    // findNode reports success with 0. Without the entry timeEntry_ is not set here, and
    // formatItem then writes nothing for the time line.
    if (Resources* table = theResources(); table && table->findNode("TimeDisplay", entry) == 0 && entry) {
        timeEntry_ = entry;
        timeFormat_ = "%" + entry->format;
    }
}

PlaybackVarListMgr::~PlaybackVarListMgr() = default;

CalcManager* PlaybackVarListMgr::events() const
{
    return owner_ ? owner_->events() : nullptr;
}

// Slots are found by a linear search over the used part of the array; -1 means the vehicle is not
// listed. A slot is good only until the next removal, which moves the later ones down.
int32_t PlaybackVarListMgr::vehicleSlot(int32_t id) const
{
    const int32_t* end = vehicles_ + vehicleCount_;
    const int32_t* at = std::find(vehicles_, end, id);
    return at == end ? -1 : int32_t(at - vehicles_);
}

int32_t PlaybackVarListMgr::humanSlot(int32_t id) const
{
    const int32_t* end = humans_ + humanCount_;
    const int32_t* at = std::find(humans_, end, id);
    return at == end ? -1 : int32_t(at - humans_);
}

void PlaybackVarListMgr::addEvent(int32_t eventId)
{
    // A full list or an event already present makes this a silent no-op, so each event id is
    // listed once.
    if (eventCount_ >= kMaxEvents || std::find(events_, events_ + eventCount_, eventId) != events_ + eventCount_)
        return;
    events_[eventCount_++] = eventId;
}

void PlaybackVarListMgr::appendVehicle(int32_t id)
{
    if (vehicleCount_ < kMaxObjects && vehicleSlot(id) < 0)
        vehicles_[vehicleCount_++] = id;
}

void PlaybackVarListMgr::appendHuman(int32_t id)
{
    if (humanCount_ < kMaxObjects && humanSlot(id) < 0)
        humans_[humanCount_++] = id;
}

// Collects the objects of the listed events, so the events must have been added first. Nothing is
// cleared: objects already listed keep their slots and variables, and only new ones are appended.
void PlaybackVarListMgr::Init()
{
    CalcManager* list = events();
    if (!list)
        return;
    for (int32_t i = 0; i < eventCount_; ++i) {
        CalcNode* event = list->getEvent(events_[i], "PlaybackVarListMgr::Init");
        if (!event)
            continue;
        // The count comes from the event's data, so it is held between 0 and the size of the
        // object table before it drives the loops.
        const int32_t objects = std::clamp(event->getNumEventObjects(), 0, CALC_HEADER::kMaxObjectEntries);
        for (int32_t k = 0; k < objects; ++k) {
            const int32_t id = event->getEventObjectId(k);
            // Type 1 goes to the vehicles and every other type to the humans.
            if (list->getObjectType(id) != 1) {
                appendHuman(id);
                continue;
            }
            appendVehicle(id);
            // The towing chain, at most as long as the event has objects (a damaged chain may
            // come back to itself).
            int32_t unit = event->getChildObject(id);
            // An id of 0 ends the chain. If vehicle 1 leads to 2 and 2 to 3, both are listed after
            // 1; appendVehicle ignores them when they come up again as objects of their own.
            for (int32_t step = 0; unit != 0 && step < objects; ++step) {
                appendVehicle(unit);
                unit = event->getChildObject(unit);
            }
        }
    }
}

bool PlaybackVarListMgr::eventListed(const CalcNode* event) const
{
    // Compared by address: an element may still point at an event already deleted.
    CalcManager* list = events();
    if (!event || !list)
        return false;
    for (int32_t i = 0; i < list->count(); ++i)
        if (list->eventAt(i) == event)
            return true;
    return false;
}

// Brings the lists back in step with the case after events were deleted or changed. The order
// matters: events go first, because the object checks ask only the events still listed, and single
// variables go last, from the objects that remain.
void PlaybackVarListMgr::validate()
{
    CalcManager* list = events();
    for (int32_t i = 0; i < eventCount_;) {
        // The index stays put after a removal, since the next event has moved down into this
        // place; advancing would skip it.
        if (!list || !list->findEvent(events_[i]))
            removeEvent(events_[i]);
        else
            ++i;
    }
    for (int32_t slot = 0; slot < vehicleCount_;) {
        // Only an object that has variables is dropped here; one with an empty list stays listed
        // even when no event holds it.
        if (!vehicleLists_[slot].isEmpty() && !IsVehicleInAnyEvent(vehicles_[slot])) {
            vehicleLists_[slot].removeAll();
            removeVehicle(vehicles_[slot]);
        } else {
            ++slot;
        }
    }
    for (int32_t slot = 0; slot < humanCount_;) {
        if (!humanLists_[slot].isEmpty() && !IsVehicleInAnyEvent(humans_[slot])) {
            humanLists_[slot].removeAll();
            removeHuman(humans_[slot]);
        } else {
            ++slot;
        }
    }
    auto dropGone = [this](PlVariableList& variables) {
        auto& elements = variables.elements();
        // Variables can outlive their event while the object stays, because another listed event
        // still holds it. Their event pointer is only compared here, not followed.
        elements.erase(std::remove_if(elements.begin(), elements.end(),
                                      [this](const PlVariableElement& e) { return !eventListed(e.event); }),
                       elements.end());
    };
    for (int32_t slot = 0; slot < vehicleCount_; ++slot)
        dropGone(vehicleLists_[slot]);
    for (int32_t slot = 0; slot < humanCount_; ++slot)
        dropGone(humanLists_[slot]);
    // Erasing elements changed positions without going through the remove methods, so the
    // numbering has to be made again.
    rebuildIndex();
}

// Despite the name, the result is the event's node, not an id. With several events holding the
// object, the first in list order wins; null when none does.
CalcNode* PlaybackVarListMgr::GetCalcIDForObject(int32_t objectId) const
{
    CalcManager* list = events();
    for (int32_t i = 0; list && i < eventCount_; ++i)
        if (CalcNode* event = list->getEvent(events_[i], "PlaybackVarListMgr::GetCalcIDForObject"))
            if (event->isObjectInEvent(objectId))
                return event;
    return nullptr;
}

// Asks only the events listed here, not the whole case, and serves humans as well as vehicles.
bool PlaybackVarListMgr::IsVehicleInAnyEvent(int32_t objectId) const
{
    CalcManager* list = events();
    for (int32_t i = 0; list && i < eventCount_; ++i)
        if (CalcNode* event = list->getEvent(events_[i], "PlaybackVarListMgr::IsVehicleInAnyEvent"))
            if (event->isObjectInEvent(objectId))
                return true;
    return false;
}

// Closes the gap by moving later entries down, ids and lists together so that they stay parallel.
// Removing slot 1 from ids 7, 8, 9 leaves 7, 9 and a count of 2. The caller must pass a slot below
// the count.
void PlaybackVarListMgr::removeSlot(int32_t* ids, PlVariableList* lists, int32_t& count, int32_t slot)
{
    for (int32_t i = slot; i + 1 < count; ++i) {
        ids[i] = ids[i + 1];
        if (lists)
            lists[i] = std::move(lists[i + 1]);
    }
    --count;
    // The freed last list is emptied so that an object appended there later does not start with
    // old variables.
    if (lists)
        lists[count].removeAll();
}

void PlaybackVarListMgr::removeEvent(int32_t eventId)
{
    const int32_t* at = std::find(events_, events_ + eventCount_, eventId);
    if (at == events_ + eventCount_)
        return;
    // Events have no variable lists of their own, hence the null. The objects of the event stay
    // listed until validate looks at them.
    removeSlot(events_, nullptr, eventCount_, int32_t(at - events_));
    rebuildIndex();
}

void PlaybackVarListMgr::removeVehicle(int32_t vehicleId)
{
    const int32_t slot = vehicleSlot(vehicleId);
    if (slot < 0)
        return;
    removeSlot(vehicles_, vehicleLists_, vehicleCount_, slot);
    // Index entries hold slot numbers, and those of the later vehicles have just changed.
    rebuildIndex();
}

void PlaybackVarListMgr::removeHuman(int32_t humanId)
{
    const int32_t slot = humanSlot(humanId);
    if (slot < 0)
        return;
    removeSlot(humans_, humanLists_, humanCount_, slot);
    rebuildIndex();
}

void PlaybackVarListMgr::clear()
{
    eventCount_ = vehicleCount_ = humanCount_ = 0;
    index_.clear();
    index_.shrink_to_fit();
    labels_.clear();
}

// ---- the flat numbering

void PlaybackVarListMgr::rebuildIndex()
{
    index_.clear();
    size_t total = 0;
    for (int32_t slot = 0; slot < vehicleCount_; ++slot)
        total += size_t(vehicleLists_[slot].count());
    for (int32_t slot = 0; slot < humanCount_; ++slot)
        total += size_t(humanLists_[slot].count());
    // Written in place (entries pushed one at a time cost a store of the vector's end each).
    index_.resize(total);
    // Vehicles are numbered before humans, each in slot order. With vehicles of 2 and 0 variables
    // and a human of 3, flat numbers 0 and 1 belong to the first vehicle and 2 to 4 to the human.
    IndexEntry* out = index_.data();
    int32_t flat = 0;
    auto number = [&](int32_t kind, const int32_t* ids, const PlVariableList* lists, int32_t count) {
        for (int32_t slot = 0; slot < count; ++slot) {
            const int32_t id = ids[slot];
            const int32_t n = lists[slot].count();
            for (int32_t position = 0; position < n; ++position, ++out, ++flat) {
                out->flat = flat;
                out->objectKind = kind;
                out->objectId = id;
                out->slot = slot;
                out->position = position;
            }
        }
    };
    number(0, vehicles_, vehicleLists_, vehicleCount_);
    number(1, humans_, humanLists_, humanCount_);
    if (index_.empty())
        index_.shrink_to_fit();
    // The labels are made again as the box first shows each line (a case that is only opened
    // never pays for them).
    labels_.clear();
}

PlVariableElement* PlaybackVarListMgr::getVariable(int32_t flat)
{
    if (flat < 0 || flat >= int32_t(index_.size()))
        return nullptr;
    const IndexEntry& entry = index_[size_t(flat)];
    const bool vehicle = entry.objectKind == 0;
    const int32_t count = vehicle ? vehicleCount_ : humanCount_;
    // The index entry is checked against the present slots: if another object has taken the slot
    // since the numbering was made, the answer is null rather than that object's variable.
    if (entry.slot < 0 || entry.slot >= count || (vehicle ? vehicles_ : humans_)[entry.slot] != entry.objectId)
        return nullptr;
    PlVariableList& list = vehicle ? vehicleLists_[entry.slot] : humanLists_[entry.slot];
    return entry.position >= 0 && entry.position < list.count() ? &list.at(entry.position) : nullptr;
}

int32_t PlaybackVarListMgr::getObjectOfVariable(int32_t flat) const
{
    return flat >= 0 && flat < int32_t(index_.size()) ? index_[size_t(flat)].objectId : -1;
}

void PlaybackVarListMgr::formatItem(float t, int item, std::string& label, std::string& value)
{
    if (item == 0) {
        if (!timeEntry_)
            return;
        value = formatText(timeFormat_, t);
        label = formatText("%s (%s)", timeEntry_->text, timeEntry_->unitName().value_or(std::string()));
        return;
    }
    if (item < 0 || item > int(index_.size()))
        return;
    formatVariable(t, index_[size_t(item - 1)], label, value);
}

// Writes label and value only at the end, so every false return leaves the caller's strings as
// they were.
bool PlaybackVarListMgr::formatVariable(float t, const IndexEntry& entry, std::string& label, std::string& value)
{
    PlaybackNode* videoCreator = owner_ ? owner_->videoCreatorNode() : nullptr;
    CalcManager* list = events();
    PlVariableElement* chosen = getVariable(entry.flat);
    if (entry.objectId <= 0 || !videoCreator || !list || !chosen)
        return false;
    const PlaybackDrivers* drivers = videoCreator->drivers();
    // The event can change with the playback time, as the object is handed from one event to the
    // next; 0 stands for no driver.
    const int32_t driver = drivers ? drivers->driverAt(entry.objectId, t) : 0;
    CalcNode* event = driver ? list->findEvent(driver) : nullptr;
    if (!event)
        return false;
    // Event tracks run on their own clock. With an offset of 2.0, playback time 3.5 reads the
    // track at 1.5, and 1.5 reads it at 0 instead of before the start.
    const float local = std::max(0.0f, t - event->report.timeOffset());
    const bool vehicle = entry.objectKind == 0;
    CaDataNode* object = vehicle ? static_cast<CaDataNode*>(event->vehicleData.findVehicle(entry.objectId))
                                 : static_cast<CaDataNode*>(event->humanData.findHuman(entry.objectId));
    if (!object)
        return false;
    // The variable as the driving event records it (a copy bound to it when that event is
    // not the one it was chosen in).
    // The selection dialog hands its choices over unbound: the one read in its own event is
    // bound to its track the first time (else it would read no step and show no label).
    if (chosen->index < 0 && chosen->event == event && chosen->object == object)
        chosen->bindToTrack(false);
    const PlVariableElement* variable = chosen;
    // Declared out here because variable may point into it until the end of the method. Working on
    // a copy leaves the chosen element bound to its own event.
    std::optional<PlVariableElement> rebound;
    if (chosen->event != event || chosen->object != object) {
        rebound.emplace(*chosen);
        rebound->event = event;
        rebound->object = object;
        rebound->bindToTrack(false);
        variable = &*rebound;
    }
    const PlVariableElement& bound = *variable;
    float v = bound.valueAt(local);
    const int16_t* index = bound.identity.v;
    const Configuration* settings = theConfiguration();
    // The offsets apply to vehicles in simulation events only, and only with this setting at 1.
    if (vehicle && settings && settings->totalMassDimensions == 1 && isSimulationMethod(*event)) {
        auto* vehicleData = static_cast<CaVeDataNode*>(object);
        float offsets[3] = {0, 0, 0};
        resultsHost().cgBasisOffsets(vehicleData->getVehicleNode(), event->gravity(), offsets);
        const int group = index[0];
        // Only group 0 needs the offsets turned into the earth frame, using the vehicle's angles
        // at this same time; the other groups use them as delivered. Without a step they stay
        // unturned.
        if (group == 0) {
            if (const CaVeOutputTrackNode* step = vehicleData->outputTrack.findStepAtTime(local))
                resultsHost().bodyToEarth(offsets, step->kinematic[3], step->kinematic[4], step->kinematic[5]);
        }
        // An axis outside 0 to 2 contributes nothing, which also keeps a stored index from reading
        // past the array.
        auto offsetAt = [&](int16_t axis) { return axis >= 0 && axis < 3 ? offsets[axis] : 0.0f; };
        // Each group keeps its axis in a different index place, and groups 4 and 5 subtract. With
        // offsets 1.5, 0, 0.25, group 2 on axis 2 gains 0.25, while group 4 on axis 0 loses 1.5.
        if (group == 0)
            v += offsetAt(index[1]);
        else if (group == 2)
            v += offsetAt(index[2]);
        else if (group == 4)
            v -= offsetAt(index[4]);
        else if (group == 5)
            v -= offsetAt(index[3]);
    }
    const ResourceNode* entryOfVariable = bound.label;
    // Conversion comes after the offsets, which are added to the unconverted value.
    const float shown = entryOfVariable ? entryOfVariable->convert(v, 1) : v;
    // rebuildIndex leaves labels_ empty, so the first line shown afterwards makes room for all of
    // them; each is filled when its own line is shown.
    if (labels_.size() != index_.size())
        labels_.assign(index_.size(), CachedLabel());
    CachedLabel& cached = labels_[size_t(entry.flat)];
    // Caption and format are kept as long as the same event drives the object. They are made again
    // at a hand-over, because the variable is then bound to another event.
    if (cached.event != event || cached.label.empty()) {
        const std::string* format = bound.displayFormat();
        cached.valueFormat = "%" + (format ? *format : std::string("f"));
        cached.parsedFormat = FloatFormat::parse(cached.valueFormat);
        std::string name = list->getObjectName(entry.objectId).substr(0, size_t(objectNameLength()));
        std::string text = bound.fullName.value_or(entryOfVariable ? entryOfVariable->text : std::string());
        cached.label = formatText("%s, %s (%s)", name, text,
                                  entryOfVariable ? entryOfVariable->unitName().value_or(std::string()) : std::string());
        if (vehicle && index[0] == 4 && index[3] == 0) {
            removePart(cached.label, languageText("InnerOut"));
            removePart(cached.label, languageText("OuterOut"));
        }
        cached.event = event;
    }
    // The format parsed once is used for each new value; formatText serves the formats that parse
    // did not accept.
    if (cached.parsedFormat)
        cached.parsedFormat->format(shown, value);
    else
        value = formatText(cached.valueFormat, shown);
    label = cached.label;
    return true;
}

void PlaybackVarListMgr::setPickedPoint(float x, float y, float z, int32_t valid)
{
    picked_[0] = x;
    picked_[1] = y;
    picked_[2] = z;
    pickedValid_ = valid;
}

void PlaybackVarListMgr::getPickedPoint(float& x, float& y, float& z, int32_t& valid) const
{
    x = picked_[0];
    y = picked_[1];
    z = picked_[2];
    valid = pickedValid_;
}

// ---- the block

bool PlaybackVarListMgr::readWrite(CBinFile& file, bool reading)
{
    const int direction = reading ? kTransferRead : kTransferWrite;
    RecordIo io(file, direction);
    const int16_t version = io.version(kBlockVersion);
    // A block of a newer version is refused before anything of the present state is touched.
    if (!io.ok() || version > kBlockVersion)
        return false;
    // The counts pass through locals, so a failure while reading them leaves the members
    // unchanged.
    int32_t events = eventCount_, vehicles = vehicleCount_, humans = humanCount_;
    io.count(events, kMaxEvents).count(vehicles, kMaxObjects).count(humans, kMaxObjects);
    if (!io.ok())
        return false;
    if (reading) {
        clear();
        eventCount_ = events;
    }
    io.i32s(events_, events);
    if (!io.ok())
        return false;
    // Each list read binds to the first listed event that holds its object. The events are
    // looked up once for all lists when every one is in the case; else each list looks them up
    // as GetCalcIDForObject does, with its message for a missing one.
    CalcNode* listed[kMaxEvents] = {};
    CalcManager* list = reading ? this->events() : nullptr;
    bool allListed = list != nullptr;
    // Stops at the first event not found; the lookup through GetCalcIDForObject then serves every
    // list.
    for (int32_t i = 0; allListed && i < eventCount_; ++i)
        allListed = (listed[i] = list->findEvent(events_[i])) != nullptr;
    auto eventOf = [&](int32_t objectId) -> CalcNode* {
        if (!allListed)
            return GetCalcIDForObject(objectId);
        for (int32_t i = 0; i < eventCount_; ++i)
            if (listed[i]->isObjectInEvent(objectId))
                return listed[i];
        return nullptr;
    };
    auto slots = [&](int32_t* ids, PlVariableList* lists, int32_t& count, int32_t stored) {
        for (int32_t slot = 0; slot < stored; ++slot) {
            io.i32(ids[slot]);
            if (!io.ok())
                return false;
            if (reading) {
                // The count grows with each slot, so a read that breaks off leaves only the slots
                // it reached counted. The index was emptied by clear and is rebuilt only after a
                // complete read.
                count = slot + 1;
                // clear resets the counts but not the lists, so this slot may still hold elements
                // from before.
                lists[slot].removeAll();
                // A list whose object no listed event holds is read past, its elements dropped.
                if (!lists[slot].ReadWrite(file, kTransferRead, eventOf(ids[slot])))
                    return false;
            } else if (!lists[slot].ReadWrite(file, kTransferWrite, nullptr)) {
                return false;
            }
        }
        return true;
    };
    if (!slots(vehicles_, vehicleLists_, vehicleCount_, vehicles) || !slots(humans_, humanLists_, humanCount_, humans))
        return false;
    io.f32s(picked_, 3).i32(pickedValid_);
    if (!io.ok())
        return false;
    if (reading)
        rebuildIndex();
    return true;
}

// ---- the variable box

void PlaybackVarListMgr::formatLine(int, float time, int line, std::string& caption, std::string& value)
{
    formatItem(time, line, caption, value);
}

bool PlaybackVarListMgr::storedPosition(SbVec3f& position) const
{
    // Without a valid point the caller's position is left untouched.
    if (!pickedValid_)
        return false;
    position.setValue(picked_[0], picked_[1], picked_[2]);
    return true;
}

void PlaybackVarListMgr::storePosition(const SbVec3f& position)
{
    // Storing a position also marks it valid, which is what storedPosition asks for.
    setPickedPoint(position[0], position[1], position[2], 1);
}
