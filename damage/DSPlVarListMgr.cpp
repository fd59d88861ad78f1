/*
 * Offers lists of variables for the vehicles of an event, keeps which ones are picked, and turns a
 * pick into a caption and a formatted value at a time. Two fixed catalogues fill the lists;
 * picking copies a list entry into a slot, a row with one element per vehicle. bind() loads the
 * event's stored choices, applyOptions() changes them and store() writes them back. formatLine()
 * finds the element for a vehicle and line, which reads its value from an output step or from
 * impulse data. The event must be set before slots are allocated, because its vehicle count is the
 * row length.
 */
#include "damage/DSPlVarListMgr.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "calc/records/ResultRecords.h"
#include "foundation/FloatFormat.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

namespace dsvariables {

namespace {

constexpr int16_t kNone = -1;

// The two indices given become the first two of the identity; the other six are filled with kNone.
// DS_PLAIN fills all eight with it, since those entries are computed from their code.
#define DS_TRACK(code, label, a, b) {code, label, {a, b, kNone, kNone, kNone, kNone, kNone, kNone}}
#define DS_PLAIN(code, label) DS_TRACK(code, label, kNone, kNone)
// The zero indices are never used to look up a track: this list holds no entry with code 0, and
// the other codes are computed from the impulse data.
#define DS_IMPULSE(code, label) {code, label, {0, 0, 0, 0, 0, 0, 0, 0}}

// The order matters beyond display: the selected and offered flags are stored by position in the
// list, so moving or inserting an entry would attach an event's stored flags to other variables.
const CatalogueEntry kTimeHistory[DSPlVarListMgr::kTimeHistoryEntries] = {
    DS_PLAIN(1, "VehTime"),
    DS_PLAIN(2, "DamStudImpulseNo"),
    DS_TRACK(0, "VehKinematicVTotal", 0, 8),
    DS_TRACK(0, "VehKinematicVLong", 0, 10),
    DS_TRACK(0, "VehKinematicVSide", 0, 11),
    DS_TRACK(0, "VehKinematicVNormal", 0, 12),
    DS_TRACK(3, "DamStudDeltaVtotal", 0, 0),
    DS_PLAIN(4, "DamStudDeltaVx"),
    DS_PLAIN(5, "DamStudDeltaVy"),
    DS_PLAIN(6, "DamStudDeltaVz"),
    DS_PLAIN(7, "DamStudDamEnergy"),
    DS_TRACK(0, "VehKinematicAccTotal", 0, 18),
    DS_TRACK(0, "VehKinematicAccFwd", 0, 22),
    DS_TRACK(0, "VehKinematicAccLat", 0, 23),
    DS_TRACK(0, "VehKinematicAccTangent", 0, 24),
    DS_PLAIN(8, "DamStudImpulse"),
    DS_PLAIN(9, "DamStudImpCtrx"),
    DS_PLAIN(10, "DamStudImpCtry"),
    DS_PLAIN(11, "DamStudImpCtrz"),
    DS_PLAIN(12, "DamStudPdofAzimuth"),
    DS_PLAIN(13, "DamStudPdofZenith"),
    DS_PLAIN(14, "VehKineticFtotImpact"),
    DS_PLAIN(15, "VehKineticFxImpact"),
    DS_PLAIN(16, "VehKineticFyImpact"),
    DS_PLAIN(17, "VehKineticFzImpact"),
    DS_PLAIN(18, "VehKineticMxImpact"),
    DS_PLAIN(19, "VehKineticMyImpact"),
    DS_PLAIN(20, "VehKineticMzImpact"),
    DS_PLAIN(21, "DamStudCDC"),
    DS_PLAIN(22, "DamStudDamageWidth"),
    DS_PLAIN(23, "DamStudWidthOffset"),
    DS_PLAIN(24, "DamStudDamageHeight"),
    DS_PLAIN(25, "DamStudHeightOffset"),
    DS_PLAIN(26, "DamStudMaxCrush"),
};

// Same rule as above: stored flags go by position. The codes mean the same as in the time-history
// list, so both lists share one evaluation in the element.
const CatalogueEntry kPerImpulse[DSPlVarListMgr::kPerImpulseEntries] = {
    DS_IMPULSE(2, "DamStudImpulseNo"),
    DS_IMPULSE(21, "DamStudCDC"),
    DS_IMPULSE(12, "DamStudPdofAzimuth"),
    DS_IMPULSE(13, "DamStudPdofZenith"),
    DS_IMPULSE(22, "DamStudDamageWidth"),
    DS_IMPULSE(23, "DamStudWidthOffset"),
    DS_IMPULSE(24, "DamStudDamageHeight"),
    DS_IMPULSE(25, "DamStudHeightOffset"),
    DS_IMPULSE(26, "DamStudMaxCrush"),
    DS_IMPULSE(3, "DamStudDeltaVtotal"),
    DS_IMPULSE(4, "DamStudDeltaVx"),
    DS_IMPULSE(5, "DamStudDeltaVy"),
    DS_IMPULSE(6, "DamStudDeltaVz"),
    DS_IMPULSE(7, "DamStudDamEnergy"),
    DS_IMPULSE(14, "VehKineticFtotImpact"),
    DS_IMPULSE(15, "VehKineticFxImpact"),
    DS_IMPULSE(16, "VehKineticFyImpact"),
    DS_IMPULSE(17, "VehKineticFzImpact"),
    DS_IMPULSE(18, "VehKineticMxImpact"),
    DS_IMPULSE(19, "VehKineticMyImpact"),
    DS_IMPULSE(20, "VehKineticMzImpact"),
    DS_IMPULSE(8, "DamStudImpulse"),
    DS_IMPULSE(9, "DamStudImpCtrx"),
    DS_IMPULSE(10, "DamStudImpCtry"),
    DS_IMPULSE(11, "DamStudImpCtrz"),
};

#undef DS_TRACK
#undef DS_PLAIN
#undef DS_IMPULSE

}  // namespace

const CatalogueEntry* timeHistoryCatalogue()
{
    return kTimeHistory;
}

const CatalogueEntry* perImpulseCatalogue()
{
    return kPerImpulse;
}

// Each result carries its index n in the full list, not its place among the offered ones, because
// selectVariable() takes the full-list index. If entry 1 is not offered, the second result has
// index 2.
std::vector<OfferedVariable> offeredVariables(DSPlVarListMgr& lists)
{
    std::vector<OfferedVariable> offered;
    for (int32_t n = 0; n < lists.getListSize(); ++n) {
        const DSPlVarElement* e = lists.getListElement(n);
        if (!e || !e->offered)
            continue;
        const std::string* name = e->getDisplayName();
        offered.push_back({n, name ? *name : std::string(), e->selected != 0});
    }
    return offered;
}

// The steps depend on their order: the old selection is cleared first, the slots are allocated
// before they are filled, and store() runs last so that it writes the finished state. The position
// of a pick in choice.picked becomes its slot, and so its line in the box.
void applyOptions(DSPlVarListMgr& lists, const OptionsChoice& choice)
{
    lists.pdofDisplay = choice.pdofDisplay;
    lists.vectorDisplay = choice.vectorDisplay;
    lists.setPdofColor(choice.pdofColor);
    lists.setCrushColor(choice.crushColor);
    lists.clearSelection();
    // With nothing picked the slots are left as they are and not marked changed, so the stored
    // slots stay too; lineCount() is then 0 because no list entry is selected.
    if (!choice.picked.empty()) {
        lists.allocSlots(int32_t(choice.picked.size()));
        for (size_t slot = 0; slot < choice.picked.size(); ++slot)
            lists.selectVariable(choice.picked[slot], int32_t(slot));
    }
    lists.store();
}

// Reads the one digit after the first point: ".3f" gives 3. A format without a point, or with no
// digit after it, gives 2.
int decimalsOfFormat(const std::string& format)
{
    const size_t dot = format.find('.');
    // The length is tested before the digit is read, and the cast keeps a negative char out of
    // std::isdigit, for which it would be undefined.
    if (dot != std::string::npos && dot + 1 < format.size() && std::isdigit(static_cast<unsigned char>(format[dot + 1])))
        return format[dot + 1] - '0';
    return 2;
}

}  // namespace dsvariables

namespace {

using dsvariables::decimalsOfFormat;

// Null without a resource table, for an empty label, or when findNode() finds nothing; callers
// have to test it.
const ResourceNode* entryOf(const std::string& label)
{
    const Resources* table = theResources();
    return table && !label.empty() ? table->findNode(label) : nullptr;
}

// Never returns null: a missing table or vehicle still gives an object, whose quantities then come
// out as 0.
std::shared_ptr<const dsimpulse::ImpulseData> makeImpulseData(const RPT_COLLISION_VEH* table, const CaVeDataNode* vehicle,
                                                              int32_t eventId)
{
    auto data = std::make_shared<dsimpulse::ImpulseData>();
    data->setTable(table);
    data->setVehicle(vehicle, eventId);
    return data;
}

// " (unit)" after a caption; nothing for an entry without a unit name.
std::string unitSuffix(const ResourceNode* entry)
{
    if (!entry)
        return std::string();
    const std::optional<std::string> unit = entry->unitName();
    // A unit name of "*" counts as no unit, just like an empty one.
    if (!unit || unit->empty() || *unit == "*")
        return std::string();
    return formatText(" (%s)", *unit);
}

// A number written with "%" + the entry's format, as a double; "%f" without a format.
std::string formatNumber(const std::string& format, double value)
{
    // Resource formats are kept without the percent sign, so it is put in front here: ".2f"
    // becomes "%.2f" and writes 3.14159 as 3.14. A format that does not parse falls back to plain
    // "%f".
    const std::string full = "%" + (format.empty() ? std::string("f") : format);
    if (const std::optional<FloatFormat> parsed = FloatFormat::parse(full)) {
        std::string out;
        parsed->format(value, out);
        return out;
    }
    return formatText("%f", value);
}

}  // namespace

// ---- DSPlVarElement ----------------------------------------------------------------------------

DSPlVarElement& DSPlVarElement::operator=(const DSPlVarElement& other)
{
    if (this == &other)
        return *this;
    code = other.code;
    objectId = other.objectId;
    trackVariable = other.trackVariable;
    selected = other.selected;
    offered = other.offered;
    label = other.label;
    impulseTable = other.impulseTable;
    vehicleData = other.vehicleData;
    trackEventId = other.trackEventId;
    trackVehicleId = other.trackVehicleId;
    // The pointer is copied, not the data, so both elements go on using the same impulse data and
    // its kept step sums.
    impulseData_ = other.impulseData_;
    eventId_ = other.eventId_;
    // Has to follow the copy of the label, as the resource entry is looked up from it.
    lookUpLabel();
    return *this;
}

void DSPlVarElement::lookUpLabel()
{
    resourceNode = entryOf(label);
}

// The caller must pass eight indices. A label without a resource entry is cleared here, so the
// element has no display name; fromStored() keeps such a label instead.
void DSPlVarElement::init(int32_t newCode, const std::string& newLabel, const int16_t indices[8])
{
    code = newCode;
    std::copy(indices, indices + 8, trackVariable.identity.v);
    label = newLabel.substr(0, kLabelLength);
    lookUpLabel();
    if (!resourceNode)
        label.clear();
}

// Makes this element show the source's variable for the vehicle with this id. The selected and
// offered flags are not taken over. The source must be a different element, because trackVariable
// is reset before the source's identity is read. Without an event, or when the id is not in it,
// the element stays without vehicle and table.
void DSPlVarElement::bindToVehicle(const DSPlVarElement& source, int32_t id, CalcNode* event)
{
    code = source.code;
    trackVariable = PlVariableElement();
    trackVariable.identity = source.trackVariable.identity;
    label = source.label;
    objectId = id;
    lookUpLabel();
    impulseTable = nullptr;
    vehicleData = nullptr;
    trackEventId = -1;
    trackVehicleId = -1;
    // The old data belongs to the former vehicle and table; dropping it makes impulseData() build
    // anew from the fields set below.
    impulseData_.reset();
    eventId_ = event ? event->id() : 0;
    if (!event)
        return;
    auto* tables = event->collisionSlots();
    const int32_t count = event->vehicleData.count();
    for (int32_t v = 0; v < count; ++v) {
        CaVeDataNode* data = event->vehicleData.vehicleAt(v);
        if (!data || data->id() != id)
            continue;
        // Collision tables are matched to vehicles by position in the event's list, and there may
        // be fewer tables than vehicles.
        if (tables && v < int32_t(tables->size()))
            impulseTable = &(*tables)[size_t(v)];
        vehicleData = data;
        break;
    }
    // Only a track variable is tied to the output track. For other codes the two track ids stay
    // -1, which bindStored() takes as nothing to bind.
    if (code == TrackVariable && vehicleData) {
        trackVariable = PlVariableElement(event, vehicleData, source.trackVariable.identity);
        trackVariable.bindToTrack(false);
        trackEventId = event->id();
        trackVehicleId = vehicleData->id();
    }
}

// Built on first use from the table, vehicle and event id of that moment, unless shared data was
// given before. Changing those fields later has no effect until impulseData_ is reset. The element
// keeps ownership of what the pointer refers to.
const dsimpulse::ImpulseData* DSPlVarElement::impulseData() const
{
    if (!impulseData_)
        impulseData_ = makeImpulseData(impulseTable, vehicleData, eventId_);
    return impulseData_.get();
}

const std::string* DSPlVarElement::getDisplayName() const
{
    return resourceNode ? &resourceNode->text : nullptr;
}

// Values are in the data's own units; describe() converts them. An impulse index of -1 is allowed
// and gives 0.
double DSPlVarElement::quantity(const dsimpulse::ImpulseData& data, double t, int i) const
{
    switch (code) {
    case DeltaVTotal:
        return data.deltaVTotal(t, i);
    case DeltaVx:
    case DeltaVy:
    case DeltaVz:
        // The components of a vector have consecutive codes, so the difference from the first one
        // is the component index: 0, 1 or 2. The centre, angle, force and moment cases below rely
        // on the same numbering.
        return data.deltaV(t, i, code - DeltaVx);
    case Impulse:
        return data.impulse(t, i);
    case ImpulseCentreX:
    case ImpulseCentreX + 1:
    case ImpulseCentreX + 2:
        return data.impulseCenter(t, i)[code - ImpulseCentreX];
    case PdofAzimuth:
    case PdofZenith: {
        float angles[2] = {0, 0};
        data.pdofAngles(t, i, angles);
        return angles[code - PdofAzimuth];
    }
    case ForceTotal:
        return data.forceMagnitude(t, i);
    case ForceX:
    case ForceX + 1:
    case ForceX + 2:
        return data.force(t, i)[code - ForceX];
    case MomentX:
    case MomentX + 1:
    case MomentX + 2:
        return data.moment(t, i, code - MomentX);
    case DamageWidth:
        return data.damageWidth(i);
    case WidthOffset:
        return data.widthOffset(i);
    case DamageHeight:
        return data.damageHeight(i);
    case HeightOffset:
        return data.heightOffset(i);
    case MaxCrush:
        return data.maxCrush(t, i);
    case DamageEnergy:
        return data.damageEnergy(t, i);
    default:
        return 0;
    }
}

// Caption, value and decimals are worked out from the same resource entry, so that number and unit
// agree. For a code outside the known range value is left untouched, which is why formatLine()
// empties it first.
void DSPlVarElement::describe(double t, std::string& caption, std::string& value, int& decimals) const
{
    if (code == TrackVariable) {
        const ResourceNode* entry = trackVariable.label;
        const std::string* format = trackVariable.displayFormat();
        // The track variable's own display format comes before the one of its resource entry.
        const std::string numberFormat = format ? *format : (entry ? entry->format : std::string());
        const CaVeOutputTrackNode* step = vehicleData ? vehicleData->outputTrack.findStepAtTime(float(t)) : nullptr;
        // Without a step at this time, or with a variable not found in the track (negative index),
        // the value shown is 0.
        const float v = step && trackVariable.index >= 0 ? trackVariable.valueInStep(*step) : 0.0f;
        value = formatNumber(numberFormat, entry ? entry->convert(v, 1) : v);
        caption = (getDisplayName() ? *getDisplayName() : std::string()) + unitSuffix(entry);
        decimals = decimalsOfFormat(numberFormat);
        return;
    }
    const ResourceNode* entry = resourceNode;
    const std::string format = entry ? entry->format : std::string();
    caption = (entry ? entry->text : std::string()) + unitSuffix(entry);
    decimals = decimalsOfFormat(format);
    if (code == Time) {
        value = formatNumber(format, entry && entry->hasUnit() ? entry->convert(float(t), 1) : t);
        return;
    }
    if (code < ImpulseNumber || code > MaxCrush)
        return;
    const dsimpulse::ImpulseData& data = *impulseData();
    const int i = data.impulseAt(t);
    if (code == ImpulseNumber) {
        // Impulses count from 1 on screen, so the first one, index 0, shows 1, and a time outside
        // every window, index -1, shows 0. The -1 in decimals marks a value that has no decimal
        // places.
        value = formatNumber(format, double(i + 1));
        decimals = -1;
        return;
    }
    if (code == Cdc) {
        value = data.cdcText(i);
        decimals = -1;
        return;
    }
    // What an impulse leaves lasts after its window: its crush, its impulse, its delta-V and its
    // energy.
    const bool lasting = code == MaxCrush || code == Impulse || code == DamageEnergy || code == DeltaVTotal ||
                         code == DeltaVx || code == DeltaVy || code == DeltaVz;
    // For a window from 0.10 to 0.20 s and a time of 0.25 s with no later impulse, the crush still
    // reads that impulse, while a force gets index -1 and shows 0.
    const double v = quantity(data, t, lasting ? data.impulseSoFar(t) : i);
    value = formatNumber(format, entry && entry->hasUnit() ? double(entry->convert(float(v), 1)) : v);
}

// Only ids, flags, label and identity are saved. Pointers to the vehicle, table and impulse data
// are found again by bindStored().
DamageStudioLists::Element DSPlVarElement::stored() const
{
    DamageStudioLists::Element e;
    e.code = code;
    e.label = label;
    e.objectId = objectId;
    e.selected = selected;
    e.offered = offered;
    std::copy(std::begin(trackVariable.identity.v), std::end(trackVariable.identity.v), e.trackVariable);
    e.trackEventId = trackEventId;
    e.trackVehicleId = trackVehicleId;
    return e;
}

// The result is not tied to an event yet; bindStored() has to follow before it can give vehicle
// values.
DSPlVarElement DSPlVarElement::fromStored(const DamageStudioLists::Element& stored)
{
    DSPlVarElement e;
    e.code = stored.code;
    // A label the language file does not hold is kept (written back as read), without a name.
    e.label = stored.label.substr(0, kLabelLength);
    e.lookUpLabel();
    e.objectId = stored.objectId;
    e.selected = stored.selected;
    e.offered = stored.offered;
    std::copy(std::begin(stored.trackVariable), std::end(stored.trackVariable), e.trackVariable.identity.v);
    e.trackEventId = stored.trackEventId;
    e.trackVehicleId = stored.trackVehicleId;
    return e;
}

// The vehicle is found by its stored id, while the table is chosen by the caller. A null event
// leaves the element without a vehicle.
void DSPlVarElement::bindStored(CalcNode* event, const RPT_COLLISION_VEH* table)
{
    impulseTable = table;
    vehicleData = event ? event->vehicleData.findVehicle(objectId) : nullptr;
    eventId_ = event ? event->id() : 0;
    impulseData_.reset();
    if (code == TrackVariable && vehicleData && trackVehicleId > 0) {
        const VariableIdentity identity = trackVariable.identity;
        // The stored form holds just the identity, so the variable is rebuilt against this event's
        // vehicle to get its place in the track.
        trackVariable = PlVariableElement(event, vehicleData, identity);
        trackVariable.bindToTrack(false);
    }
}

// ---- DSPlVarListMgr ----------------------------------------------------------------------------

DSPlVarListMgr::DSPlVarListMgr()
{
    initElements();
}

// Copies the choices and slots, but not the link to the event: stored_, event_, impulses_,
// slotsChanged_ and the box position remain those of the target. A later store() therefore writes
// to the target's event, if it has one.
DSPlVarListMgr& DSPlVarListMgr::operator=(const DSPlVarListMgr& other)
{
    if (this == &other)
        return *this;
    listMode = other.listMode;
    std::copy(std::begin(other.pdofColor_), std::end(other.pdofColor_), pdofColor_);
    std::copy(std::begin(other.crushColor_), std::end(other.crushColor_), crushColor_);
    pdofDisplay = other.pdofDisplay;
    vectorDisplay = other.vectorDisplay;
    slotCount_ = other.slotCount_;
    vehicleCount_ = other.vehicleCount_;
    slots_ = other.slots_;
    slotsBound_ = other.slotsBound_;
    std::copy(std::begin(other.timeHistory_), std::end(other.timeHistory_), timeHistory_);
    std::copy(std::begin(other.perImpulse_), std::end(other.perImpulse_), perImpulse_);
    return *this;
}

void DSPlVarListMgr::initElements()
{
    for (int n = 0; n < kTimeHistoryEntries; ++n) {
        const dsvariables::CatalogueEntry& c = dsvariables::timeHistoryCatalogue()[n];
        timeHistory_[n].init(c.code, c.label, c.indices);
    }
    for (int n = 0; n < kPerImpulseEntries; ++n) {
        const dsvariables::CatalogueEntry& c = dsvariables::perImpulseCatalogue()[n];
        perImpulse_[n].init(c.code, c.label, c.indices);
    }
}

// A null event is ignored and the former one kept. The shared impulse data is emptied, as it
// belongs to the vehicles of the former event.
void DSPlVarListMgr::setEvent(CalcNode* event)
{
    if (!event)
        return;
    event_ = event;
    vehicleCount_ = event->vehicleData.count();
    impulses_.assign(size_t(vehicleCount_), nullptr);
}

// One object per vehicle, made at the first request and shared by the slots, so the sums over
// deformed vertices are worked out once and not again for each line of the box.
std::shared_ptr<const dsimpulse::ImpulseData> DSPlVarListMgr::vehicleImpulses(int32_t v)
{
    if (!event_ || v < 0 || v >= int32_t(impulses_.size()))
        return nullptr;
    if (!impulses_[size_t(v)]) {
        auto* tables = event_->collisionSlots();
        impulses_[size_t(v)] = makeImpulseData(tables && v < int32_t(tables->size()) ? &(*tables)[size_t(v)] : nullptr,
                                               event_->vehicleData.vehicleAt(v), event_->id());
    }
    return impulses_[size_t(v)];
}

// Keeps a pointer into the event's stored lists, so the event has to outlive this binding.
void DSPlVarListMgr::bind(CalcNode* event)
{
    if (!event)
        return;
    stored_ = &event->getDamageStudioVarLists();
    setEvent(event);
    const DamageStudioLists& s = *stored_;
    listMode = s.listMode;
    // The stored flags cover only the list of the current mode, so both lists are first set to
    // unselected and offered. listMode must already be set, since it decides which list the loop
    // below fills.
    for (DSPlVarElement& e : timeHistory_)
        e.selected = 0, e.offered = 1;
    for (DSPlVarElement& e : perImpulse_)
        e.selected = 0, e.offered = 1;
    for (int n = 0; n < getListSize(); ++n) {
        catalogue(listMode)[n].selected = s.selected[n];
        catalogue(listMode)[n].offered = s.offered[n];
    }
    pdofDisplay = s.pdofDisplay;
    vectorDisplay = s.vectorDisplay;
    std::copy(std::begin(s.pdofColor), std::end(s.pdofColor), pdofColor_);
    std::copy(std::begin(s.crushColor), std::end(s.crushColor), crushColor_);
    std::copy(std::begin(s.boxPosition), std::end(s.boxPosition), boxPosition_);
    boxPositionSet_ = s.boxPositionSet;

    // The slots are bound by the event's own vehicles: counts that do not fit them bind nothing
    // (the stored bytes stay as they are).
    slots_.clear();
    slotCount_ = 0;
    slotsChanged_ = false;
    // Valid are either no slots at all or a full grid for the same number of vehicles: 3 slots and
    // 2 vehicles need 6 elements. The product is taken in 64 bits so that large stored counts
    // cannot overflow.
    slotsBound_ = (s.slotCount == 0 && s.slots.empty()) ||
                  (s.slotCount > 0 && s.vehicleCount == vehicleCount_ &&
                   int64_t(s.slots.size()) == int64_t(s.slotCount) * int64_t(s.vehicleCount));
    if (!slotsBound_)
        return;
    slotCount_ = s.slotCount;
    auto* tables = event->collisionSlots();
    slots_.reserve(s.slots.size());
    for (size_t k = 0; k < s.slots.size(); ++k) {
        DSPlVarElement e = DSPlVarElement::fromStored(s.slots[k]);
        // Slots lie row by row, so the remainder is the vehicle: with 2 vehicles, element 5 is
        // slot 2, vehicle 1.
        const int32_t v = vehicleCount_ > 0 ? int32_t(k % size_t(vehicleCount_)) : 0;
        e.bindStored(event, tables && v < int32_t(tables->size()) ? &(*tables)[size_t(v)] : nullptr);
        // Sharing requires that the element's id names the vehicle at this position; otherwise the
        // element makes its own data when first asked.
        if (e.vehicleData && event->vehicleData.vehicleAt(v) == e.vehicleData)
            e.shareImpulseData(vehicleImpulses(v));
        slots_.push_back(std::move(e));
    }
}

// Flags, colours and box position are written each time, for the current list only. Slots are
// written only after allocSlots(), so slots that bind() could not use survive unchanged.
void DSPlVarListMgr::store()
{
    if (!stored_)
        return;
    DamageStudioLists& s = *stored_;
    s.listMode = listMode;
    for (int n = 0; n < getListSize(); ++n) {
        s.selected[n] = catalogue(listMode)[n].selected;
        s.offered[n] = catalogue(listMode)[n].offered;
    }
    s.pdofDisplay = pdofDisplay;
    s.vectorDisplay = vectorDisplay;
    std::copy(std::begin(pdofColor_), std::end(pdofColor_), s.pdofColor);
    std::copy(std::begin(crushColor_), std::end(crushColor_), s.crushColor);
    std::copy(std::begin(boxPosition_), std::end(boxPosition_), s.boxPosition);
    s.boxPositionSet = boxPositionSet_;
    if (!slotsChanged_)
        return;
    s.vehicleCount = vehicleCount_;
    s.slotCount = slotCount_;
    s.slots.clear();
    s.slots.reserve(slots_.size());
    for (const DSPlVarElement& e : slots_)
        s.slots.push_back(e.stored());
}

// Drops all former slots; a negative count becomes 0. The new elements are blank until
// selectVariable() fills their row. The row length is the current vehicle count, so an event must
// be set before.
void DSPlVarListMgr::allocSlots(int32_t n)
{
    slots_.clear();
    slotCount_ = std::max(0, n);
    slotsBound_ = true;
    slotsChanged_ = true;
    const int64_t total = int64_t(slotCount_) * int64_t(vehicleCount_);
    if (total > 0)
        slots_.resize(size_t(total));
}

void DSPlVarListMgr::clearSelection()
{
    for (DSPlVarElement& e : timeHistory_)
        e.selected = 0;
    for (DSPlVarElement& e : perImpulse_)
        e.selected = 0;
}

// Marks the list entry and fills one slot row, one element per vehicle. A bad index or slot
// changes nothing, not even the mark.
void DSPlVarListMgr::selectVariable(int32_t listIndex, int32_t slot)
{
    DSPlVarElement* source = getListElement(listIndex);
    if (slot < 0 || slot >= slotCount_ || !source)
        return;
    source->selected = 1;
    for (int32_t v = 0; v < vehicleCount_; ++v) {
        // Row times row length plus vehicle: with 2 vehicles, slot 3 and vehicle 1 give element 7.
        DSPlVarElement& e = slots_[size_t(slot) * size_t(vehicleCount_) + size_t(v)];
        CaVeDataNode* data = event_ ? event_->vehicleData.vehicleAt(v) : nullptr;
        e.bindToVehicle(*source, data ? data->id() : 0, event_);
        if (e.vehicleData)
            e.shareImpulseData(vehicleImpulses(v));
    }
}

// Searches only the row of this slot. Null when the slots are unbound, the slot is out of range or
// no element has the id.
DSPlVarElement* DSPlVarListMgr::findSlotElement(int32_t objectId, int32_t slot)
{
    if (!slotsBound_ || slot < 0 || slot >= slotCount_)
        return nullptr;
    for (int32_t v = 0; v < vehicleCount_; ++v) {
        DSPlVarElement& e = slots_[size_t(slot) * size_t(vehicleCount_) + size_t(v)];
        if (e.objectId == objectId)
            return &e;
    }
    return nullptr;
}

// The index refers to the list of the current mode, so an index kept across a change of listMode
// names another variable.
DSPlVarElement* DSPlVarListMgr::getListElement(int32_t n)
{
    return n >= 0 && n < getListSize() ? &catalogue(listMode)[n] : nullptr;
}

// Mode 1 counts the time-history list, any other mode the per-impulse list.
int32_t DSPlVarListMgr::countSelected() const
{
    const DSPlVarElement* list = listMode == 1 ? timeHistory_ : perImpulse_;
    return int32_t(std::count_if(list, list + getListSize(), [](const DSPlVarElement& e) { return e.selected != 0; }));
}

void DSPlVarListMgr::getPdofColor(float rgb[3]) const
{
    std::copy(std::begin(pdofColor_), std::end(pdofColor_), rgb);
}

void DSPlVarListMgr::setPdofColor(const float rgb[3])
{
    std::copy(rgb, rgb + 3, pdofColor_);
}

void DSPlVarListMgr::getCrushColor(float rgb[3]) const
{
    std::copy(std::begin(crushColor_), std::end(crushColor_), rgb);
}

void DSPlVarListMgr::setCrushColor(const float rgb[3])
{
    std::copy(rgb, rgb + 3, crushColor_);
}

void DSPlVarListMgr::getBoxPosition(float xyz[3], int32_t& set) const
{
    std::copy(std::begin(boxPosition_), std::end(boxPosition_), xyz);
    set = boxPositionSet_;
}

void DSPlVarListMgr::setBoxPosition(const float xyz[3], int32_t set)
{
    std::copy(xyz, xyz + 3, boxPosition_);
    boxPositionSet_ = set;
}

// ---- the variable box --------------------------------------------------------------------------

int DSPlVarListMgr::lineCount() const
{
    // The smaller count wins: 5 selected entries with 3 slots give 3 lines, so no line is asked
    // for without a slot behind it.
    return slotsBound_ ? std::min(countSelected(), slotCount_) : 0;
}

// Both texts are emptied first, so a vehicle or line without an element gives blanks instead of
// the previous texts.
void DSPlVarListMgr::formatLine(int objectKey, float time, int line, std::string& caption, std::string& value)
{
    caption.clear();
    value.clear();
    if (const DSPlVarElement* e = findSlotElement(objectKey, line)) {
        int decimals = 0;
        e->describe(time, caption, value, decimals);
    }
}

// When no position was ever set, returns false and leaves the argument as it was.
bool DSPlVarListMgr::storedPosition(SbVec3f& position) const
{
    if (!boxPositionSet_)
        return false;
    position.setValue(boxPosition_[0], boxPosition_[1], boxPosition_[2]);
    return true;
}

void DSPlVarListMgr::storePosition(const SbVec3f& position)
{
    const float xyz[3] = {position[0], position[1], position[2]};
    // An unchanged position is skipped, but the first one is stored even if it equals the present
    // numbers, because the flag is not set yet.
    if (boxPositionSet_ && std::equal(xyz, xyz + 3, boxPosition_))
        return;
    setBoxPosition(xyz, 1);
    // Written straight to the event's lists instead of through store(), which would also write the
    // selection, colours and changed slots.
    if (stored_) {
        std::copy(std::begin(boxPosition_), std::end(boxPosition_), stored_->boxPosition);
        stored_->boxPositionSet = 1;
    }
}
