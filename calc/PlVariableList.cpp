#include "calc/PlVariableList.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_set>

namespace {

constexpr const char* kTag = "Vl";

std::string displayText(const std::string& label)
{
    Resources* table = theResources();
    return table ? table->getText(label) : label;
}

const CaVeDataNode* asVehicle(const CaDataNode* node)
{
    return node && node->isVehicle() ? static_cast<const CaVeDataNode*>(node) : nullptr;
}

const CaHuDataNode* asHuman(const CaDataNode* node)
{
    return node && !node->isVehicle() ? static_cast<const CaHuDataNode*>(node) : nullptr;
}

std::string cut10(const std::string& text)
{
    return text.substr(0, 10);
}

// The surface (a vehicle) or body segment and ellipsoid (a human) names of one contact side.
void appendContactSide(std::vector<std::string>& parts, const CaDataNode* object, int16_t surface, int16_t ellipsoid)
{
    if (const CaVeDataNode* vehicle = asVehicle(object)) {
        const VeContactSurfaces& surfaces = vehicle->getVehicleNode().contactSurfaces;
        std::string name;
        if (surface >= 0 && surface < VeContactSurfaces::kCapacity)
            name.assign(surfaces.surfaces[surface].name, strnlen(surfaces.surfaces[surface].name, 32));
        parts.push_back(cut10(name));
        return;
    }
    parts.push_back(cut10(displayText("HumanSegment" + std::to_string(surface))));
    std::string ellipsoidName;
    if (const CaHuDataNode* human = asHuman(object)) {
        HumanNode* node = human->getHumanNode();
        if (node && node->segments && surface >= 0 && surface < kHumanSegmentCount) {
            const HuEllipsoidSet& set = node->segments[size_t(surface)].ellipsoids;
            if (ellipsoid >= 0 && ellipsoid < kHumanMaxContactEllipsoids)
                ellipsoidName.assign(set.ellipsoid[ellipsoid].name, strnlen(set.ellipsoid[ellipsoid].name, 32));
        }
    }
    parts.push_back(cut10(ellipsoidName));
}

bool readTag(CBinFile& file)
{
    char tag[31] = {};
    return file.transferString(tag, sizeof tag, kTransferRead) && std::strcmp(tag, kTag) == 0;
}

void writeTag(CBinFile& file)
{
    char tag[31] = "Vl";
    file.transferString(tag, sizeof tag, kTransferWrite);
}

// The calculation data of an object id in the event: vehicles by a vehicle id, humans by a
// human id; null (without a message) for other ids.
CaDataNode* objectOfEvent(CalcNode* event, int32_t id, const char* vehicleTag, const char* humanTag)
{
    if (!event)
        return nullptr;
    if (isIdOfKind(id, kKindBaseVE))
        return static_cast<CaDataNode*>(event->vehicleData.getNode(id, vehicleTag));
    if (isIdOfKind(id, kKindBaseHU))
        return static_cast<CaDataNode*>(event->humanData.getNode(id, humanTag));
    return nullptr;
}

}  // namespace

// ---- PlVariableElement ------------------------------------------------------------------------

bool PlVariableElement::operator==(const PlVariableElement& other) const
{
    return event == other.event && object == other.object && identity == other.identity;
}

int32_t PlVariableElement::objectId() const
{
    return object ? object->id() : 0;
}

const std::string* PlVariableElement::displayFormat() const
{
    return label ? &label->format : nullptr;
}

namespace {

// What a variable's identity gives in a language table: its place in the step, its label entry
// and unit, and its names. Worked out once per identity and table (lists of many objects hold
// the same variables of each), and looked up by the binding of each element.
struct BoundVariable {
    int32_t index = -1;
    const ResourceNode* label = nullptr;
    int32_t unitType = 0;
    SharedName fullName;
    SharedName placeName;
};

struct VariableKey {
    int16_t v[8];
    bool vehicle;
    bool pedestrian;
    bool operator==(const VariableKey& other) const
    {
        return vehicle == other.vehicle && pedestrian == other.pedestrian && std::memcmp(v, other.v, sizeof v) == 0;
    }
};

// Mixed so that every bit of the key reaches the low bits that pick a slot.
// The eight words are taken as two 64-bit halves, each multiplied on its own (a chain of eight
// multiplications costs more than the look-up it serves).
size_t hashOf(const VariableKey& key)
{
    uint64_t low = 0, high = 0;
    std::memcpy(&low, key.v, 8);
    std::memcpy(&high, key.v + 4, 8);
    uint64_t h = (low * 0x9e3779b97f4a7c15u) ^ (high * 0xc2b2ae3d27d4eb4fu) ^
                 ((key.vehicle ? 1u : 0u) | (key.pedestrian ? 2u : 0u));
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9u;
    h ^= h >> 29;
    return size_t(h);
}

class BoundVariables {
public:
    // Gives the bound form of a variable that is not a contact variable, from the table as it
    // is, to take (called while the form is held, so that its names are copied only once).
    template <typename Take>
    void find(const VariableIdentity& identity, bool vehicle, bool pedestrian, const Take& take)
    {
        Resources* table = theResources();
        VariableKey key {};
        std::memcpy(key.v, identity.v, sizeof key.v);
        key.vehicle = vehicle;
        key.pedestrian = pedestrian;
        const size_t hash = hashOf(key);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            forgetIfChanged(table);
            if (const Slot* slot = lookup(key, hash)) {
                take(slot->value);
                return;
            }
        }
        BoundVariable made = work(identity, vehicle, pedestrian, table);
        std::lock_guard<std::mutex> lock(mutex_);
        forgetIfChanged(table);
        if (const Slot* slot = lookup(key, hash)) {
            take(slot->value);
            return;
        }
        if (used_ >= kLimit)
            forget();
        take(insert(key, hash, std::move(made)).value);
    }

    // The table held for a run of look-ups (the elements of one object in a list being read):
    // one lock for all of them, taken at the first and given back by release() (before anything
    // that may show a message, whose dialog may draw a box that binds variables itself).
    class Held {
    public:
        explicit Held(BoundVariables& variables) : variables_(variables), lock_(variables.mutex_, std::defer_lock) {}
        void release()
        {
            if (lock_.owns_lock())
                lock_.unlock();
        }
        // The bound form when the table holds it already, else null; valid until release() (or
        // the next find). The position is the variable's in its list: the form found there in
        // the list read before is tried first (lists of many objects name the same variables
        // in the same order).
        const BoundVariable* known(const VariableIdentity& identity, bool vehicle, bool pedestrian, int32_t position)
        {
            hold();
            // The identity as two words and the object's kind as a third, compared as they are
            // (a key built first would have its flag bytes, stored one by one, read back as one
            // word).
            uint64_t low = 0, high = 0;
            std::memcpy(&low, identity.v, 8);
            std::memcpy(&high, identity.v + 4, 8);
            const uint32_t kind = (vehicle ? 1u : 0u) | (pedestrian ? 2u : 0u);
            std::vector<Recent>& recent = variables_.recent_;
            if (size_t(position) < recent.size()) {
                const Recent& tried = recent[size_t(position)];
                if (tried.low == low && tried.high == high && tried.kind == kind && tried.slot)
                    return &tried.slot->value;
            }
            const VariableKey key = keyOf(identity, vehicle, pedestrian);
            const Slot* slot = variables_.lookup(key, hashOf(key));
            if (slot && position >= 0 && position < kRecentPositions) {
                if (recent.size() <= size_t(position))
                    recent.resize(size_t(position) + 1);
                recent[size_t(position)] = {low, high, kind, slot};
            }
            return slot ? &slot->value : nullptr;
        }
        template <typename Take>
        void find(const VariableIdentity& identity, bool vehicle, bool pedestrian, const Take& take)
        {
            hold();
            const VariableKey key = keyOf(identity, vehicle, pedestrian);
            const size_t hash = hashOf(key);
            if (const Slot* slot = variables_.lookup(key, hash)) {
                take(slot->value);
                return;
            }
            // Worked out without the lock, as find does.
            lock_.unlock();
            BoundVariable made = work(identity, vehicle, pedestrian, table_);
            lock_.lock();
            table_ = theResources();
            variables_.forgetIfChanged(table_);
            if (const Slot* slot = variables_.lookup(key, hash)) {
                take(slot->value);
                return;
            }
            if (variables_.used_ >= kLimit)
                variables_.forget();
            take(variables_.insert(key, hash, std::move(made)).value);
        }

    private:
        void hold()
        {
            if (!lock_.owns_lock()) {
                lock_.lock();
                table_ = theResources();
                variables_.forgetIfChanged(table_);
            }
        }

        BoundVariables& variables_;
        std::unique_lock<std::mutex> lock_;
        Resources* table_ = nullptr;
    };

private:
    static constexpr size_t kLimit = 50000;
    static constexpr int32_t kRecentPositions = 256;

    static VariableKey keyOf(const VariableIdentity& identity, bool vehicle, bool pedestrian)
    {
        VariableKey key {};
        std::memcpy(key.v, identity.v, sizeof key.v);
        key.vehicle = vehicle;
        key.pedestrian = pedestrian;
        return key;
    }

    // An open-addressed table of bound forms (a slot's next free neighbour takes a collision),
    // at most half full.
    struct Slot {
        bool used = false;
        VariableKey key {};
        BoundVariable value;
    };

    // A slot found at a position of a list (see Held::known); forgotten with any change of the
    // slots.
    struct Recent {
        uint64_t low = 0;
        uint64_t high = 0;
        uint32_t kind = 0;
        const Slot* slot = nullptr;
    };

    const Slot* lookup(const VariableKey& key, size_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot;
        }
    }

    // The names of the bound forms are kept for the program's life (the variables' names in the
    // languages used: a few thousand short texts), so that the many elements bound to a form copy
    // its names without counting.
    SharedName lasting(const SharedName& name)
    {
        return name ? SharedName::lasting(*names_.insert(*name).first) : name;
    }

    Slot& insert(const VariableKey& key, size_t hash, BoundVariable value)
    {
        recent_.clear();
        value.fullName = lasting(value.fullName);
        value.placeName = lasting(value.placeName);
        if ((used_ + 1) * 2 > slots_.size()) {
            std::vector<Slot> old = std::move(slots_);
            slots_.clear();
            slots_.resize(old.empty() ? 256 : old.size() * 2);
            used_ = 0;
            for (Slot& slot : old)
                if (slot.used)
                    place(slot.key, hashOf(slot.key), std::move(slot.value));
        }
        return place(key, hash, std::move(value));
    }

    Slot& place(const VariableKey& key, size_t hash, BoundVariable value)
    {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].used)
            i = (i + 1) & mask;
        Slot& slot = slots_[i];
        slot.used = true;
        slot.key = key;
        slot.value = std::move(value);
        ++used_;
        return slot;
    }

    void forget()
    {
        recent_.clear();
        slots_.clear();
        used_ = 0;
    }

    void forgetIfChanged(const Resources* table)
    {
        const uint64_t serial = table ? table->serial() : 0;
        const size_t entries = table ? table->entryCount() : 0;
        if (serial != serial_ || entries != entries_) {
            forget();
            serial_ = serial;
            entries_ = entries;
        }
    }

    static BoundVariable work(const VariableIdentity& identity, bool vehicle, bool pedestrian, Resources* table)
    {
        BoundVariable out;
        out.index = vehicle ? getVeVariableIndex(identity) : getHuVariableIndex(identity);
        const std::string last = vehicle ? getVeLastLabel(identity) : getHuLastLabel(identity, pedestrian);
        ResourceNode* entry = nullptr;
        if (table && !last.empty() && table->findNode(last, entry) == 0 &&
            (entry->kind == ResourceKind::Numeric || entry->kind == ResourceKind::Calc ||
             entry->kind == ResourceKind::Column)) {
            out.label = entry;
            out.unitType = entry->unitType;
        }
        std::vector<std::string> labels = vehicle ? getVeVariableLabels(identity) : getHuVariableLabels(identity, pedestrian);
        std::string fullName, placeName;
        for (size_t i = 1; i < labels.size(); ++i) {
            std::string text = displayText(labels[i]);
            if (i + 1 < labels.size())
                placeName += (placeName.empty() ? "" : ", ") + text;
            fullName += (fullName.empty() ? "" : ", ") + text;
        }
        out.fullName = std::move(fullName);
        out.placeName = std::move(placeName);
        return out;
    }

    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::unordered_set<std::string> names_;
    std::vector<Recent> recent_;
    size_t used_ = 0;
    uint64_t serial_ = 0;
    size_t entries_ = 0;
};

BoundVariables& boundVariables()
{
    static BoundVariables* variables = new BoundVariables;
    return *variables;
}

}  // namespace

namespace {

// Whether the event's vehicle list holds the object, and for a human whether the case names it a
// pedestrian: the same for every variable of one object.
struct ObjectFacts {
    bool vehicle = false;
    bool pedestrian = false;
};

ObjectFacts factsOf(CalcNode* event, CaDataNode* object)
{
    ObjectFacts facts;
    facts.vehicle = object && event && event->vehicleData.ownsId(object->id());
    if (!facts.vehicle) {
        HumanManager* humans = event ? event->caseHumans() : nullptr;
        facts.pedestrian =
            humans && object && humans->findHuman(object->id()) && humans->isPedestrian(object->id());
    }
    return facts;
}

// The object kind and group of the element for an object of those facts.
inline void placeElement(PlVariableElement& element, const ObjectFacts& facts)
{
    const int16_t group = element.identity.group();
    element.isVehicle = facts.vehicle;
    if (facts.vehicle) {
        element.vehicleGroup = group;
    } else {
        element.humanGroup = group;
        element.pedestrian = facts.pedestrian;
    }
}

// The bound form into the element (its names too when asked for and it has none).
inline void takeBound(PlVariableElement& element, const BoundVariable& bound, bool withNames)
{
    element.index = bound.index;
    element.label = bound.label;
    element.unitType = bound.unitType;
    if (withNames && !element.fullName) {
        element.fullName = bound.fullName;
        element.placeName = bound.placeName;
    }
}

// Binds the element for an object of those facts; a variable that is not a contact variable
// takes its bound form from find (called with the identity, the facts and what takes the form).
template <typename Find>
void bindElement(PlVariableElement& element, const ObjectFacts& facts, bool withNames, const Find& find)
{
    placeElement(element, facts);
    const int16_t group = element.identity.group();
    const bool contact = group == (element.isVehicle ? ve_out::kGroupContact : hu_out::kGroupContact);
    if (!contact) {
        find(element.identity, element.isVehicle, element.pedestrian,
             [&](const BoundVariable& bound) { takeBound(element, bound, withNames); });
        return;
    }
    element.index = element.contactIndex();
    const std::string last =
        element.isVehicle ? getVeLastLabel(element.identity) : getHuLastLabel(element.identity, element.pedestrian);
    ResourceNode* entry = nullptr;
    Resources* table = theResources();
    if (table && !last.empty() && table->findNode(last, entry) == 0 &&
        (entry->kind == ResourceKind::Numeric || entry->kind == ResourceKind::Calc ||
         entry->kind == ResourceKind::Column)) {
        element.label = entry;
        element.unitType = entry->unitType;
    } else {
        element.label = nullptr;
        element.unitType = 0;
    }
    if (withNames && !element.fullName)
        element.findContactKeyResName();
}

}  // namespace

void PlVariableElement::bindToTrack(bool withNames)
{
    bindElement(*this, factsOf(event, object), withNames,
                [](const VariableIdentity& identity, bool vehicle, bool pedestrian, const auto& take) {
                    boundVariables().find(identity, vehicle, pedestrian, take);
                });
}

void PlVariableElement::findContactKeyResName()
{
    const int16_t* v = identity.v;
    std::vector<std::string> parts;
    CaDataNode* first = event ? event->objectAtPlace(v[1]) : nullptr;
    CaDataNode* second = event ? event->objectAtPlace(v[4]) : nullptr;
    // A vehicle side names its surface, a human side its body segment and ellipsoid.
    appendContactSide(parts, first, v[2], v[3]);
    parts.push_back(cut10(second ? second->getName() : std::string()));
    appendContactSide(parts, second, v[5], v[6]);
    std::string place;
    for (size_t i = 0; i < parts.size(); ++i)
        place += (i ? "," : "") + parts[i];
    placeName = place;
    const std::string last = isVehicle ? getVeLastLabel(identity) : getHuLastLabel(identity, pedestrian);
    fullName = place + "," + displayText(last);
}

int32_t PlVariableElement::contactIndex() const
{
    if (!event)
        return -1;
    const int16_t* v = identity.v;
    CaDataNode* first = event->objectAtPlace(v[1]);
    CaDataNode* second = event->objectAtPlace(v[4]);
    if (!first || !second || v[7] < 0 || v[7] >= hu_out::kContactVariables)
        return -1;
    int32_t n = event->interactions.findContact(first->id(), v[2], v[3], second->id(), v[5], v[6]);
    return n < 0 ? -1 : n * hu_out::kContactVariables + v[7];
}

bool PlVariableElement::isFlagOne() const
{
    if (const CaVeDataNode* vehicle = asVehicle(object)) {
        if (identity.group() == ve_out::kGroupContact)
            return vehicle->outputSetup.contactFlagIsOne(contactIndex());
        return vehicle->outputSetup.isFlagOne(identity);
    }
    if (const CaHuDataNode* human = asHuman(object)) {
        if (identity.group() == hu_out::kGroupContact)
            return human->outputSetup.contactFlagIsOne(contactIndex());
        return human->outputSetup.isFlagOne(identity);
    }
    return false;
}

float PlVariableElement::valueInStep(const CaVeOutputTrackNode& step) const
{
    const float* values = step.groupValues(vehicleGroup);
    return values && index >= 0 && index < step.groupSize(vehicleGroup) ? values[index] : 0.0f;
}

float PlVariableElement::valueInHumanStep(const CaHuOutputTrackNode& step) const
{
    const float* values = step.groupValues(humanGroup);
    return values && index >= 0 && index < step.groupSize(humanGroup) ? values[index] : 0.0f;
}

int32_t PlVariableElement::stepCount() const
{
    if (const CaVeDataNode* vehicle = asVehicle(object))
        return isVehicle ? vehicle->outputTrack.count() : 0;
    if (const CaHuDataNode* human = asHuman(object))
        return isVehicle ? 0 : human->outputTrack.count();
    return 0;
}

float PlVariableElement::timeOfStep(int32_t step) const
{
    if (const CaVeDataNode* vehicle = asVehicle(object))
        return vehicle->outputTrack.times()[size_t(step)];
    return asHuman(object)->outputTrack.times()[size_t(step)];
}

float* PlVariableElement::valueSlot(int32_t step) const
{
    if (const CaVeDataNode* vehicle = asVehicle(object)) {
        CaVeOutputTrackNode* s = vehicle->outputTrack.stepAt(step);
        float* values = s ? s->groupValues(vehicleGroup) : nullptr;
        return values && index >= 0 && index < s->groupSize(vehicleGroup) ? values + index : nullptr;
    }
    const CaHuDataNode* human = asHuman(object);
    CaHuOutputTrackNode* s = human ? human->outputTrack.stepAt(step) : nullptr;
    float* values = s ? s->groupValues(humanGroup) : nullptr;
    return values && index >= 0 && index < s->groupSize(humanGroup) ? values + index : nullptr;
}

float PlVariableElement::valueOfStep(int32_t step) const
{
    const float* slot = valueSlot(step);
    return slot ? *slot : 0.0f;
}

int32_t PlVariableElement::interpolationIndex(float t) const
{
    if (const CaVeDataNode* vehicle = asVehicle(object))
        return vehicle->outputTrack.interpolationIndex(t);
    return asHuman(object)->outputTrack.interpolationIndex(t);
}

float PlVariableElement::valueAt(float t) const
{
    if (stepCount() == 0)
        return 0.0f;
    const int32_t i = interpolationIndex(t);
    const float tc = timeOfStep(i);
    const float vc = valueOfStep(i);
    if (t >= tc || i == 0)
        return vc;
    const float tp = timeOfStep(i - 1);
    const float vp = valueOfStep(i - 1);
    if (tp == tc || vp == vc)
        return vp;
    return vp + (t - tp) / (tc - tp) * (vc - vp);
}

void PlVariableElement::setValueAt(float t, float value)
{
    if (stepCount() == 0)
        return;
    int32_t i = interpolationIndex(t);
    if (i > 0 && std::fabs(t - timeOfStep(i - 1)) < std::fabs(timeOfStep(i) - t))
        --i;
    if (float* slot = valueSlot(i))
        *slot = value;
}

// ---- PlVariableList ---------------------------------------------------------------------------

namespace {

// Whether the object's set-up records the variable, the object being a vehicle of the event or
// not as the facts say.
bool recordedFor(CalcNode* event, CaDataNode* object, const VariableIdentity& identity, bool vehicleOfEvent)
{
    if (vehicleOfEvent) {
        const CaVeDataNode* vehicle = asVehicle(object);
        if (!vehicle)
            return false;
        if (identity.group() == ve_out::kGroupContact)
            return vehicle->outputSetup.contactFlagIsSet(PlVariableElement(event, object, identity).contactIndex());
        return vehicle->outputSetup.isRecorded(identity);
    }
    const CaHuDataNode* human = asHuman(object);
    if (!human)
        return false;
    if (identity.group() == hu_out::kGroupContact)
        return human->outputSetup.contactFlagIsSet(PlVariableElement(event, object, identity).contactIndex());
    return human->outputSetup.isRecorded(identity);
}

// The set-up flags of one object's variables as recordedFor reads them, the group last asked for
// kept (the variables of an object mostly come group by group).
class RecordedFlags {
public:
    RecordedFlags() = default;
    RecordedFlags(const CaDataNode* object, bool vehicleOfEvent)
        : vehicle_(vehicleOfEvent ? asVehicle(object) : nullptr),
          human_(vehicleOfEvent ? nullptr : asHuman(object))
    {
    }

    // Whether recordedFor answers for the variable as at() does: a group of the object's kind
    // that is not the contact group (a group past the last is reported by the set-up).
    static bool answersFor(const VariableIdentity& identity, bool vehicleOfEvent)
    {
        const int16_t group = identity.group();
        return vehicleOfEvent ? group < ve_out::kGroupCount && group != ve_out::kGroupContact
                              : group < hu_out::kGroupCount && group != hu_out::kGroupContact;
    }

    // The variable at that place of its group is recorded.
    bool at(int group, int32_t index)
    {
        if (group != group_) {
            group_ = group;
            flags_ = nullptr;
            size_ = 0;
            if (vehicle_) {
                flags_ = vehicle_->outputSetup.groupFlags(group);
                size_ = vehicle_->outputSetup.groupSize(group);
            } else if (human_) {
                flags_ = human_->outputSetup.groupFlags(group);
                size_ = human_->outputSetup.groupSize(group);
            }
        }
        return flags_ && index >= 0 && index < size_ && flags_[index] != 0;
    }

private:
    const CaVeDataNode* vehicle_ = nullptr;
    const CaHuDataNode* human_ = nullptr;
    int group_ = std::numeric_limits<int>::min();
    const int32_t* flags_ = nullptr;
    int32_t size_ = 0;
};

// The elements of a list being read (version 3), added run by run (the stored elements of one
// object), as addVariable adds them.
struct ListReading {
    std::vector<PlVariableElement>& elements;
    CalcNode* event;
    bool withNames;
    BoundVariables::Held& bound;

    // The count stored elements at `at`, of the object, the first at that position in the list.
    void run(const char* at, int32_t count, int32_t position, CaDataNode* object, const ObjectFacts& facts,
             RecordedFlags& recorded)
    {
        constexpr int32_t kElementSize = 24;
        // Held apart from the elements written (which the compiler cannot tell from them).
        const ObjectFacts of = facts;
        CalcNode* const in = event;
        const bool names = withNames;
        RecordedFlags flags = recorded;
        for (int32_t k = 0; k < count; ++k, at += kElementSize) {
            VariableIdentity identity;
            std::memcpy(identity.v, at + 8, sizeof identity.v);
            // A variable whose bound form is known already: its place in the step is the one
            // its set-up flag has, so the flag is read there.
            if (RecordedFlags::answersFor(identity, of.vehicle)) {
                if (const BoundVariable* known = bound.known(identity, of.vehicle, of.pedestrian, position + k)) {
                    if (flags.at(identity.group(), known->index)) {
                        PlVariableElement& element = elements.emplace_back(in, object, identity);
                        placeElement(element, of);
                        takeBound(element, *known, names);
                        element.added = true;
                    }
                    continue;
                }
            }
            // The set-up may report a variable it has no place for: the table is not held
            // while it is asked.
            bound.release();
            if (!recordedFor(in, object, identity, of.vehicle))
                continue;
            PlVariableElement& element = elements.emplace_back(in, object, identity);
            bindElement(element, of, names,
                        [this](const VariableIdentity& variable, bool vehicle, bool pedestrian, const auto& take) {
                            bound.find(variable, vehicle, pedestrian, take);
                        });
            element.added = true;
        }
        recorded = flags;
    }
};

}  // namespace

bool PlVariableList::isRecordedFor(CalcNode* event, CaDataNode* object, const VariableIdentity& identity)
{
    if (!event || !object)
        return false;
    return recordedFor(event, object, identity, event->vehicleData.ownsId(object->id()));
}

int PlVariableList::isBeltOrBagRangeRecorded(CalcNode* event, CaDataNode* object, const VariableIdentity& identity,
                                             int levelsGiven)
{
    if (!event || !object)
        return 255;
    if (const CaVeDataNode* vehicle = asVehicle(object))
        return isAnyBeltOrBagRecorded(vehicle->outputSetup, identity, levelsGiven);
    return isAnyBeltOrBagRecorded(asHuman(object)->outputSetup, identity, levelsGiven);
}

void PlVariableList::appendBound(CalcNode* event, CaDataNode* object, const VariableIdentity& identity)
{
    PlVariableElement& element = elements_.emplace_back(event, object, identity);
    element.bindToTrack(noNames == 0);
    element.added = true;
}

bool PlVariableList::addVariable(CalcNode* event, CaDataNode* object, const VariableIdentity& identity)
{
    if (!isRecordedFor(event, object, identity))
        return false;
    appendBound(event, object, identity);
    return true;
}

bool PlVariableList::removeAt(int32_t index)
{
    if (index < 0 || index >= count())
        return false;
    elements_.erase(elements_.begin() + index);
    return true;
}

bool PlVariableList::removeVariable(CalcNode* event, CaDataNode* object, const VariableIdentity& identity)
{
    PlVariableElement key(event, object, identity);
    for (auto it = elements_.begin(); it != elements_.end(); ++it)
        if (*it == key) {
            elements_.erase(it);
            return true;
        }
    return false;
}

bool PlVariableList::removeAllOf(CalcNode* event, CaDataNode* object)
{
    size_t before = elements_.size();
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [&](const PlVariableElement& e) { return e.event == event && e.object == object; }),
                    elements_.end());
    return elements_.size() != before;
}

bool PlVariableList::ReadWrite(CBinFile& file, int direction, CalcNode* loadingEvent)
{
    int16_t version = 3;
    if (!file.transferValue(version, direction))
        return false;
    if (!isReading(direction)) {
        writeTag(file);
        int32_t n = count();
        file.transferValue(n, direction);
        for (const PlVariableElement& e : elements_) {
            int32_t eventId = e.event ? e.event->id() : 0;
            int32_t objectId = e.objectId();
            VariableIdentity identity = e.identity;
            file.transferValue(eventId, direction);
            file.transferValue(objectId, direction);
            file.transfer(identity.v, sizeof identity.v, direction);
        }
        return true;
    }
    // Each element: event id, object id, identity (24 bytes).
    constexpr int32_t kElementSize = 8 + int32_t(sizeof(VariableIdentity::v));
    static_assert(kElementSize == 24, "stored element");
    int32_t n = 0;
    if (!readTag(file) || !file.transferValue(n, kTransferRead) || n < 0 || int64_t(n) * kElementSize > file.bytesLeft())
        return false;
    elements_.reserve(elements_.size() + static_cast<size_t>(n));
    // Read a block of elements at a time (a file in memory gives them all from its own bytes,
    // which the count was checked against); the elements of one object follow each other, so
    // its look-up is kept for the next.
    constexpr int32_t kBlock = 64;
    char block[kBlock * kElementSize];
    const char* inMemory = nullptr;
    if (file.isInMemory() && n > 0) {
        inMemory = file.memoryData() + file.tell();
        file.seek(int64_t(n) * kElementSize, CBinFile::current);
    }
    int32_t lastObjectId = 0;
    CaDataNode* lastObject = nullptr;
    // What decides the binding of each element of the object is worked out once for the object,
    // and the table of bound forms is held for the run of its elements.
    ObjectFacts facts;
    RecordedFlags recorded;
    BoundVariables::Held bound(boundVariables());
    ListReading reading {elements_, loadingEvent, noNames == 0, bound};
    for (int32_t done = 0; done < n;) {
        const int32_t take = inMemory ? n : std::min(kBlock, n - done);
        const char* raw = inMemory ? inMemory : block;
        if (!inMemory && !file.transfer(block, take * kElementSize, kTransferRead))
            return false;
        for (int32_t i = 0; i < take;) {
            const char* at = raw + i * kElementSize;
            int32_t objectId = 0;
            std::memcpy(&objectId, at + 4, 4);
            if (!lastObject || objectId != lastObjectId)
                bound.release();
            CaDataNode* object = lastObject && objectId == lastObjectId
                                     ? lastObject
                                     : objectOfEvent(loadingEvent, objectId, "Vehicle, PlVariableList::ReadWrite",
                                                     "Human, PlVariableList::ReadWrite");
            // An object the event does not hold is looked up (and reported) for each element.
            if (!object) {
                ++i;
                continue;
            }
            if (object != lastObject) {
                facts = factsOf(loadingEvent, object);
                recorded = RecordedFlags(object, facts.vehicle);
            }
            lastObject = object;
            lastObjectId = objectId;
            // The run of elements of this object.
            int32_t end = i + 1;
            for (int32_t next = 0; end < take; ++end) {
                std::memcpy(&next, raw + end * kElementSize + 4, 4);
                if (next != objectId)
                    break;
            }
            reading.run(at, end - i, done + i, object, facts, recorded);
            i = end;
        }
        done += take;
    }
    return true;
}

bool PlVariableList::ReadWriteIndices(CBinFile& file, int direction, CalcNode* event, CaDataNode* object)
{
    int16_t version = 3;
    if (!file.transferValue(version, direction))
        return false;
    if (!isReading(direction)) {
        writeTag(file);
        int32_t n = count();
        file.transferValue(n, direction);
        for (const PlVariableElement& e : elements_) {
            VariableIdentity identity = e.identity;
            file.transfer(identity.v, sizeof identity.v, direction);
        }
        return true;
    }
    int32_t n = 0;
    if (!readTag(file) || !file.transferValue(n, kTransferRead) || n < 0 || int64_t(n) * 16 > file.bytesLeft())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        VariableIdentity identity;
        if (!file.transfer(identity.v, sizeof identity.v, kTransferRead))
            return false;
        if (event && object)
            addVariable(event, object, identity);
    }
    return true;
}

int32_t PlVariableList::skip(CBinFile& file)
{
    int16_t version = 0;
    int32_t n = 0;
    if (!file.transferValue(version, kTransferRead) || !readTag(file) || !file.transferValue(n, kTransferRead) ||
        n < 0 || int64_t(n) * 16 > file.bytesLeft())
        return 0;
    file.seek(int64_t(n) * 16, CBinFile::current);
    return n;
}

bool PlVariableList::read(CBinFile& file, CalcNode* loadingEvent)
{
    char tag[3] = {};
    int16_t n = 0;
    if (!file.transfer(tag, 3, kTransferRead) || std::memcmp(tag, "Vl", 3) != 0 ||
        !file.transferValue(n, kTransferRead))
        return false;
    bool allAdded = true;
    for (int32_t i = 0; i < n; ++i) {
        int32_t eventId = 0, objectId = 0;
        VariableIdentity identity;
        if (!file.transferValue(eventId, kTransferRead) || !file.transferValue(objectId, kTransferRead) ||
            !file.transfer(identity.v, sizeof identity.v, kTransferRead))
            return false;
        if (!allAdded || !loadingEvent)
            continue;
        CaDataNode* object =
            isIdOfKind(objectId, kKindBaseVE)
                ? static_cast<CaDataNode*>(loadingEvent->vehicleData.getNode(objectId, "Vehicle, PlVariableList::read"))
                : static_cast<CaDataNode*>(loadingEvent->humanData.getNode(objectId, "Human, PlVariableList::read"));
        allAdded = object && addVariable(loadingEvent, object, identity);
    }
    return allAdded && loadingEvent != nullptr;
}
