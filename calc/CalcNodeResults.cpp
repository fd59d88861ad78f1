// The results an event holds: the result blocks a method sends, clearing them before a run,
// key results, and collision pulses derived from another event's output.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/KeyResultsWindow.h"
#include "calc/PhysicsLinkUi.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <cstring>

// Takes in the results an event receives and keeps them in step with the flags that announce them.
// The setters take ownership of a block, replacing an earlier one, and raise its flag together
// with hasResults; clearEventData empties tracks, kit animation and result blocks before a run.
// Collision messages go into per-slot entries under collisionMutex_, and an impulse message needs
// slots that setCollisionSlots or an earlier count message has created. For pulses, updateYourself
// asks a source event to turn its output track into a table held by this event's vehicle.
void CalcNode::setDamageProfile(std::unique_ptr<RPT_DAMAGE_PROFILE_DATA> block)
{
    damageProfile_ = std::move(block);
    damageProfileFlag = 1;
    hasResults = 1;
}

void CalcNode::setMomentumDamage(std::unique_ptr<RPT_MOMENTUM_DIAGRAM_DAMAGE> block)
{
    momentumDamage_ = std::move(block);
    momentumDamageFlag = 1;
    hasResults = 1;
}

void CalcNode::setMomentumScene(std::unique_ptr<RPT_MOMENTUM_DIAGRAM_SCENE> block)
{
    momentumScene_ = std::move(block);
    momentumSceneFlag = 1;
    hasResults = 1;
}

void CalcNode::setSiteDrawing(std::unique_ptr<RPT_SITE_DRAWING> block)
{
    siteDrawing_ = std::move(block);
    siteDrawingFlag = 1;
    hasResults = 1;
}

// Locks collisionMutex_ itself, so a caller must not hold it: std::mutex is not recursive. The
// whole array is replaced at once, and with it the counts and impulses stored so far.
void CalcNode::setCollisionSlots(std::unique_ptr<std::array<RPT_COLLISION_VEH, kResultObjectSlots>> slots)
{
    std::lock_guard<std::mutex> lock(collisionMutex_);
    collisions_ = std::move(slots);
    collisionFlag = 1;
    hasResults = 1;
}

// Picks the list by the kind of the object id. An id of another kind is reported to the user,
// while one that no object in the list has is just logged; either way the record is dropped.
void CalcNode::receiveReconKeyResults(const RPT_RECON_KEY_RESULTS_DATA& record)
{
    const int32_t objectId = record.objectId;
    CaDataManager* list = nullptr;
    if (isIdOfKind(objectId, kKindBaseHU))
        list = &humanData;
    else if (isIdOfKind(objectId, kKindBaseVE))
        list = &vehicleData;
    if (!list) {
        if (linkUi_)
            linkUi_->postMessage(languageText("ErCaBadIdInReconKeyResults"));
        else
            showMessageKey("ErCaBadIdInReconKeyResults", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    CaDataNode* node = list->findData(objectId);
    if (!node) {
        logDebugLine(formatText("Reconstruction key results for object %d dropped: no such object", objectId));
        return;
    }
    node->receiveReconKeyResults(std::make_unique<RPT_RECON_KEY_RESULTS_DATA>(record));
}

void CalcNode::clearEventData()
{
    report.clear();
    damageProfile_.reset();
    momentumDamage_.reset();
    momentumScene_.reset();
    siteDrawing_.reset();
    damageProfileFlag = momentumDamageFlag = momentumSceneFlag = siteDrawingFlag = 0;
    // The arrow calls the block's own reset, not that of unique_ptr: the block stays allocated and
    // damageStudioFlag keeps its value, unlike the four blocks above, which are freed.
    if (damageStudio_)
        damageStudio_->reset();
    for (int32_t i = 0; i < std::clamp(info.numHumans, 0, CALC_INFO::kMaxHumans); ++i) {
        auto* node = static_cast<CaHuDataNode*>(humanData.getNode(info.humanIds[i], "CalcNode::clearEventData, Human"));
        if (!node)
            continue;
        {
            std::lock_guard<std::mutex> lock(humanData.trackLock());
            node->outputTrack.deleteAll();
        }
        node->refreshKeyResultsWindow();
    }
    for (int32_t i = 0; i < std::clamp(info.numVehicles, 0, CALC_INFO::kMaxVehicles); ++i) {
        auto* node =
            static_cast<CaVeDataNode*>(vehicleData.getNode(info.vehicleIds[i], "CalcNode::clearEventData, Vehicle"));
        if (!node)
            continue;
        {
            std::lock_guard<std::mutex> lock(vehicleData.trackLock());
            node->outputTrack.deleteAll();
        }
        node->setReconKeyResults(nullptr);
        if (node->keyResultsWindow())
            node->keyResultsWindow()->buildTable();
    }
    // Walks vehicleData itself and not the ids in info, so kits of vehicles that info does not
    // list are cleared too.
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        VehicleKit* kit = vehicleData.vehicleAt(i)->getVehicleKit(0);
        if (!kit)
            continue;
        kit->clearAnimation();
        kit->clearBeltKeys();
        kit->clearAirbagKeys();
        if (VehicleHierarchyKit* hierarchy = kit->hierarchy())
            hierarchy->setAnimationTimeRange(0, 0, -1);
    }
    calculated = 0;
    hasResults = 0;
    refusedSteps_ = 0;
    firstRefusal_.clear();
    clearDirty();
}

// With damageStudioFlag at 0 both the block and the lists are made anew, replacing lists that
// getDamageStudioVarLists may have made. With the flag set, just a missing one is created.
void CalcNode::ensureDamageStudioData()
{
    if (damageStudioFlag == 0) {
        damageStudio_ = std::make_unique<DamageStudioBlock>();
        damageStudioLists_ = std::make_unique<DamageStudioLists>();
        damageStudio_->count = std::clamp(info.numVehicles, 0, DamageStudioBlock::kRecords);
        damageStudioFlag = 1;
        damageStudioListFlag = 1;
        hasResults = 1;
    }
    if (!damageStudio_) {
        damageStudio_ = std::make_unique<DamageStudioBlock>();
        damageStudioFlag = 1;
        hasResults = 1;
    }
    if (!damageStudioLists_) {
        damageStudioLists_ = std::make_unique<DamageStudioLists>();
        damageStudioListFlag = 1;
    }
}

// Creates the lists on first use without touching hasResults. Do not keep the reference across a
// first call of ensureDamageStudioData, which replaces the lists while damageStudioFlag is 0.
DamageStudioLists& CalcNode::getDamageStudioVarLists()
{
    if (!damageStudioLists_) {
        damageStudioLists_ = std::make_unique<DamageStudioLists>();
        damageStudioListFlag = 1;
    }
    return *damageStudioLists_;
}

void CalcNode::createKeyResults(float time, bool reload)
{
    if (vehicleData.count() == 0 && humanData.count() == 0) {
        showMessage("No selected objects in ID?", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    keyResultsFlag = 1;
    vehicleData.openKeyResultsWindows(time, this, reload);
    humanData.openKeyResultsWindows(time, this, reload);
}

void CalcNode::validateKeyResultsList()
{
    for (int32_t i = 0; i < std::clamp(info.numHumans, 0, CALC_INFO::kMaxHumans); ++i)
        if (auto* node = static_cast<CaHuDataNode*>(
                humanData.getNode(info.humanIds[i], "CalcNode::validateKeyResultsList, Human")))
            node->dropUnrecordedKeyResults();
    for (int32_t i = 0; i < std::clamp(info.numVehicles, 0, CALC_INFO::kMaxVehicles); ++i)
        if (auto* node = static_cast<CaVeDataNode*>(
                vehicleData.getNode(info.vehicleIds[i], "CalcNode::validateKeyResultsList, Vehicle")))
            node->validateKeyResultsList();
}

// Refreshes the pulses of this event's vehicles. A negative sourceEventId means that a pulse has
// no source, and a source that cannot be found leaves the pulse as it was.
void CalcNode::updateYourself()
{
    if (header.word(CALC_HEADER::acceptsPulse) == 0)
        return;
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode* node = vehicleData.vehicleAt(i);
        CaCollisionPulse& pulse = node->records.pulse;
        if (pulse.sourceEventId < 0 || !manager())
            continue;
        if (CalcNode* source = manager()->getEvent(pulse.sourceEventId, "CalcNode::updateYourself"))
            source->makeCollisionPulse(node->id(), pulse, pulse.pulseType);
    }
}

// Runs on the source event: vehicleData is the source's, while pulse belongs to the event that
// asked. One pass counts the qualifying steps, a second fills a table of that size, both under one
// lock so that the count still holds.
void CalcNode::makeCollisionPulse(int32_t vehicleId, CaCollisionPulse& pulse, int32_t kind)
{
    // Names the value group of an output step and the six columns that make a row. The first three
    // columns are also the components whose magnitude is tested.
    struct Columns {
        int group;
        int v[6];
    };
    static const Columns columns[4] = {{0, {0, 1, 2, 3, 4, 5}},
                                       {0, {10, 11, 12, 15, 16, 17}},
                                       {0, {22, 23, 24, 26, 27, 28}},
                                       {1, {6, 7, 8, 9, 10, 11}}};
    if (kind < 0 || kind >= CaCollisionPulse::kNumKinds)
        return;
    // Done before the vehicle is looked up, so the factors become 1 and the centre 0 even if this
    // event does not hold the vehicle.
    if (kind == CaCollisionPulse::impulse) {
        std::fill(std::begin(pulse.factors), std::end(pulse.factors), 1.0f);
        std::fill(std::begin(pulse.pulseImpulseCenter), std::end(pulse.pulseImpulseCenter), 0.0f);
    }
    CaVeDataNode* node = vehicleData.findVehicle(vehicleId);
    if (!node)
        return;
    if (getTrajectoryTimeStep() > 0.01f)
        showMessage(formatText(languageText("WrCaPulseIncrement"), double(getTrajectoryTimeStep())), MsgButtons::Ok,
                    MsgIcon::Warning);
    // Squared so that qualifies needs no square root: a pulseThreshold of 5 gives 25, and
    // components 3, 4, 0 also give 25 and qualify. Other kinds use 0, so magnitude excludes no
    // step.
    const float threshold = kind == CaCollisionPulse::acceleration ? pulse.pulseThreshold * pulse.pulseThreshold : 0;
    const Columns& c = columns[kind];
    std::lock_guard<std::mutex> lock(vehicleData.trackLock());
    const CaVeOutputTrackManager& track = node->outputTrack;
    auto values = [&](const CaVeOutputTrackNode& s) { return s.groupValues(c.group); };
    auto qualifies = [&](const CaVeOutputTrackNode& s) {
        const float* v = values(s);
        return v[c.v[0]] * v[c.v[0]] + v[c.v[1]] * v[c.v[1]] + v[c.v[2]] * v[c.v[2]] >= threshold;
    };
    int32_t n = 0;
    float firstTime = 0;
    // n++ == 0 holds for the first qualifying step alone, so firstTime is set once while n goes on
    // counting.
    for (int32_t i = 0; i < track.count(); ++i)
        if (qualifies(*track.stepAt(i)) && n++ == 0)
            firstTime = track.stepAt(i)->time;
    if (n == 0) {
        showMessageKey("ErNoPulseDataFound", MsgButtons::Ok, MsgIcon::Error);
        pulse.allocTable(kind, 1);
        pulse.table(kind)[0] = PulseRow {pulse.pulseStartTime, {0, 0, 0, 0, 0, 0}};
        return;
    }
    if (!pulse.allocTable(kind, n))
        return;
    // Moves the first qualifying step onto pulseStartTime and keeps the spacing: with a start of 0
    // and firstTime 0.10, steps at 0.10 and 0.12 become rows at 0 and 0.02.
    const float shift = pulse.pulseStartTime - firstTime;
    int32_t row = 0;
    for (int32_t i = 0; i < track.count(); ++i) {
        const CaVeOutputTrackNode& s = *track.stepAt(i);
        if (!qualifies(s))
            continue;
        PulseRow& r = pulse.table(kind)[size_t(row++)];
        r.time = s.time + shift;
        for (int k = 0; k < 6; ++k)
            r.values[k] = values(s)[c.v[k]];
    }
}

// ---- collisions from the method -----------------------------------------------------------

namespace {

// Copies the bytes instead of casting the pointer, as a payload need not be aligned for int32_t.
// It checks no bounds; callers test the length first.
int32_t wordAt(const char* p, int32_t offset)
{
    int32_t v;
    std::memcpy(&v, p + offset, 4);
    return v;
}

constexpr int32_t kCollisionImage = int32_t(sizeof(CollisionEntryImage));

}  // namespace

// The message is exactly two words, slot and count. A count equal to kMaxCollisions is accepted,
// because it is a number of entries and not an index.
void CalcNode::storeCollisionCount(const char* payload, int32_t length)
{
    if (!payload || length != 8) {
        logDebugLine(formatText("Collision count message of %d bytes dropped", length));
        return;
    }
    const int32_t slot = wordAt(payload, 0);
    const int32_t count = wordAt(payload, 4);
    if (slot < 0 || slot >= kResultObjectSlots || count < 0 || count > RPT_COLLISION_VEH::kMaxCollisions) {
        logDebugLine(formatText("Collision count message for slot %d, count %d dropped", slot, count));
        return;
    }
    // setCollisionSlots takes collisionMutex_ itself, so the lock for the write below may be taken
    // only after it returns.
    if (!collisions_)
        setCollisionSlots(std::make_unique<std::array<RPT_COLLISION_VEH, kResultObjectSlots>>());
    std::lock_guard<std::mutex> lock(collisionMutex_);
    (*collisions_)[size_t(slot)].numCollisions = count;
}

// The message holds slot, index, a fixed image, then a words for listA and b words each for listB2
// and listB3. It leaves numCollisions alone, and is dropped without a log line if no slots exist.
void CalcNode::storeCollisionImpulse(const char* payload, int32_t length)
{
    if (!payload || length < 8 + kCollisionImage) {
        logDebugLine(formatText("Collision impulse message of %d bytes dropped", length));
        return;
    }
    const int32_t slot = wordAt(payload, 0);
    const int32_t index = wordAt(payload, 4);
    const char* image = payload + 8;
    const int32_t a = wordAt(image, 92);
    const int32_t b = wordAt(image, 96);
    // Worked out in 64 bits because a and b come from the message and could overflow an int. With
    // a = 3 and b = 2 the lists take 4 * (3 + 4) = 28 bytes. Demanding the exact length also
    // bounds the copies below.
    const int64_t expected = int64_t(8) + kCollisionImage + 4 * (int64_t(a) + 2 * int64_t(b));
    if (slot < 0 || slot >= kResultObjectSlots || index < 0 || index >= RPT_COLLISION_VEH::kMaxCollisions || a < 0 ||
        b < 0 || expected != length) {
        logDebugLine(formatText("Collision impulse message for slot %d, collision %d of %d bytes dropped", slot, index,
                                length));
        return;
    }
    std::lock_guard<std::mutex> lock(collisionMutex_);
    if (!collisions_)
        return;
    CollisionEntryImage in;
    std::memcpy(&in, image, sizeof in);
    CollisionEntry& e = (*collisions_)[size_t(slot)].collisions[index];
    std::memcpy(e.head, in.head, sizeof e.head);
    e.word112 = in.word112;
    std::memcpy(e.text, in.text, sizeof e.text);
    std::memcpy(e.words124, in.words124, sizeof e.words124);
    std::memcpy(e.groups, in.groups, sizeof e.groups);
    std::memcpy(e.pulses, in.pulses, sizeof e.pulses);
    const char* values = image + kCollisionImage;
    // Sized afresh, so a repeated message leaves no old values. With a = 3 and b = 2, listA takes
    // bytes 0 to 11, listB2 12 to 19 and listB3 20 to 27.
    e.listA.assign(size_t(a), 0);
    e.listB2.assign(size_t(b), 0);
    e.listB3.assign(size_t(b), 0);
    if (a > 0)
        std::memcpy(e.listA.data(), values, size_t(a) * 4);
    if (b > 0) {
        std::memcpy(e.listB2.data(), values + 4 * a, size_t(b) * 4);
        std::memcpy(e.listB3.data(), values + 4 * (a + b), size_t(b) * 4);
    }
}
