/*
 * Builds the scene of a playback from the sync table, which says which event plays each object
 * over which stretch. build runs the steps in a fixed order: one animation kit per vehicle, towed
 * kits hung under the towing ones, motion keys loaded into the table's own meshes and kits, then
 * humans and tire marks. The order matters because linking, loading and the humans rely on vehicle
 * kits and table entries made before them. The vehicle and human lists hold one reference to each
 * of their kits, and release gives those up before a rebuild and on destruction.
 */
#include "results/PlaybackScene.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/EventBodyMesh.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "kits/display/OverlayKit.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/HumanAnimationKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/scene/VehicleLightEngine.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <algorithm>
#include <set>
#include <utility>

PlaybackScene::~PlaybackScene()
{
    release();
}

// Gives back the references taken in makeVaks and makeHumanKits. Both lists are emptied, so a
// second call finds nothing to release.
void PlaybackScene::release()
{
    for (PlaybackVak& vak : vaks_)
        if (vak.kit)
            vak.kit->unref();
    vaks_.clear();
    for (auto& human : humans_)
        human.first->unref();
    humans_.clear();
}

// Follows the chain from event to vehicle data, kit and hierarchy, and gives null as soon as one
// link is missing. The group found belongs to the event's own kit, so the caller must not release
// it.
SoNode* PlaybackScene::vehicleSwappable(CalcManager& events, int32_t eventId, int32_t vehicleId)
{
    CalcNode* event = events.getEvent(eventId, "CaNode,getVehicleSwappable");
    CaVeDataNode* data = event ? static_cast<CaVeDataNode*>(event->vehicleData.getNode(vehicleId, "CaVeNode,getVehicleSwappable")) : nullptr;
    VehicleKit* kit = data ? data->getVehicleKit(0) : nullptr;
    VehicleHierarchyKit* hierarchy = kit ? kit->hierarchy() : nullptr;
    return hierarchy ? hierarchy->getSwappableGroup() : nullptr;
}

SoNode* PlaybackScene::humanSwappable(CalcManager& events, int32_t eventId, int32_t humanId)
{
    CalcNode* event = events.getEvent(eventId, "getHumanSwappable");
    HumanKit* kit = event ? event->getHumanKit(humanId, 0) : nullptr;
    // TRUE makes Inventor create the part when the kit does not have it yet.
    return kit ? kit->getPart("humHumanHierarchy", TRUE) : nullptr;
}

// Finds the light switches in the model by their names and lets an engine choose the child of
// each. The result is the number of switches connected, 0 when the model, event or vehicle is
// missing.
int PlaybackScene::attachLightEngines(SoNode* model, CalcManager& events, int32_t eventId, int32_t vehicleId)
{
    CalcNode* event = model ? events.getEvent(eventId, "PlaybackNode, from makeVAKs") : nullptr;
    CaVeDataNode* data = event ? static_cast<CaVeDataNode*>(event->vehicleData.getNode(vehicleId, "PlaybackNode, from makeVAKs")) : nullptr;
    if (!data || !data->hasVehicleNode())
        return 0;
    const VeLightList& lights = data->getVehicleNode().lights;
    int connected = 0;
    for (SoNode* node : nodesOfType(model, SoSwitch::getClassTypeId())) {
        if (!isLightSwitchName(node))
            continue;
        const std::string light = stripLightIdPrefix(node->getName().getString());
        // A switch of a light the vehicle no longer has stays as it is; the others still work.
        if (!lights.contains(light.c_str()))
            continue;
        // No reference is taken: Inventor keeps an engine alive while one of its outputs is
        // connected, and drops it with the last connection.
        auto* engine = new VehicleLightEngine;
        engine->setEnabled(1);
        engine->setEvent(eventId);
        engine->setVehicleId(vehicleId);
        engine->setLightIndex(lights.findUsedIndex(light.c_str()));
        // connectFrom replaces an earlier connection of the field, so building the scene again
        // over the same model does not pile up engines.
        static_cast<SoSwitch*>(node)->whichChild.connectFrom(&engine->whichChild);
        ++connected;
    }
    return connected;
}

// ---- segments that continue a crushed body ---------------------------------------------------

namespace {
VehicleKit* asVehicleKit(SoNode* node)
{
    return node && node->isOfType(VehicleKit::getClassTypeId()) ? static_cast<VehicleKit*>(node) : nullptr;
}
}  // namespace

// Tells whether any use before i shows a crushed body, in which case makeVaks builds a separate
// model for use i. The first use has nothing before it and always gives false.
bool PlaybackScene::needsDamagedBody(SyncTable& table, const std::vector<EventObjectUse>& uses, size_t i)
{
    if (i < 1 || i >= uses.size())
        return false;
    for (size_t j = 0; j < i; ++j) {
        SoNode* model = table.getEntryModel(uses[j].eventId, uses[j].objectId);
        // The table may not have looked up its models yet, so they are refreshed once before the
        // entry counts as having none.
        if (!model) {
            table.refreshModels();
            model = table.getEntryModel(uses[j].eventId, uses[j].objectId);
        }
        VehicleKit* kit = asVehicleKit(model);
        // An earlier entry without a vehicle kit ends the search at once, and use i then takes the
        // event's ordinary model.
        if (!kit)
            return false;
        // Generic and complex body, and at least one crushed state besides.
        if (kit->getBodyGeometryCount() > 2)
            return true;
    }
    return false;
}

// Builds a new kit and mesh for use i, hands both to the table, and gives the kit the body the
// previous use ends with. Uses must be handled in ascending order, because a previous kit may
// itself have been made here.
SoNode* PlaybackScene::createSwappableWithDamage(SyncTable& table, CalcManager& events,
                                                 const std::vector<EventObjectUse>& uses, size_t i)
{
    if (i < 1 || i >= uses.size())
        return nullptr;
    const EventObjectUse& use = uses[i];
    CalcNode* event = events.getEvent(use.eventId, "CalcNode, PlaybackNode::createSwappableWithDamage");
    auto* data = event ? static_cast<CaVeDataNode*>(
                             event->vehicleData.getNode(use.objectId, "CaVeNode, PlaybackNode::createSwappableWithDamage"))
                       : nullptr;
    if (!data || !data->hasVehicleNode())
        return nullptr;
    VehicleNode& vehicle = data->getVehicleNode();
    const float* change = vehicle.vehicleChangeCG();
    // The values are copied before moveCG, since the pointer comes from the vehicle that is about
    // to be changed.
    const float o[3] = {change[0], change[1], change[2]};
    const Vector3 a = data->getCGAdjust(use.eventId, 0);
    // The kit is built about the event's loaded centre of gravity; the vehicle copy is put back.
    vehicle.moveCG(a.x, a.y, a.z);
    auto* kit = new VehicleKit(&vehicle);
    // The local reference keeps the new kit alive through the set-up calls, until the table has
    // taken it.
    kit->ref();
    kit->rebuild(1);
    applyVehicleLightColors(vehicle.lights, kit);
    kit->setTransparency(0.0f);
    kit->setTrailer(table.isCarriedInEvent(use.eventId, use.objectId));
    kit->updateConnectionTranslations();
    // Cancels both the vehicle's own change and the adjustment: 0.5 and 0.2 along x give a
    // translation of -0.7.
    kit->setBodyTranslation(-(o[0] + a.x), -(o[1] + a.y), -(o[2] + a.z));
    // Must undo the move above exactly, or the shared vehicle would drift a little with each kit
    // built. No return lies between the two calls.
    vehicle.moveCG(-a.x, -a.y, -a.z);
    std::unique_ptr<EventBodyMesh> made = makeEventBodyMesh();
    // The plain pointer is needed further down, after ownership of the mesh has moved to the
    // table.
    EventBodyMesh* mesh = made.get();
    mesh->setVehicle(vehicle);
    table.setEntryModelAndMesh(use.eventId, use.objectId, kit, std::move(made));
    kit->unref();

    // The body the previous segment shows when it hands over becomes this one's first body.
    const EventObjectUse& before = uses[i - 1];
    VehicleKit* previous = nullptr;
    CalcNode* previousEvent = events.getEvent(before.eventId, "CalcNode, PlaybackNode::createSwappableWithDamage");
    // An entry owned by the table has its kit there; otherwise the previous use plays the event's
    // own kit, taken from its vehicle data.
    if (table.isEntryOwned(before.eventId, before.objectId)) {
        previous = asVehicleKit(table.getEntryModel(before.eventId, before.objectId));
    } else if (previousEvent) {
        auto* previousData = static_cast<CaVeDataNode*>(
            previousEvent->vehicleData.getNode(before.objectId, "CaVeNode, PlaybackNode::createSwappableWithDamage"));
        previous = previousData ? previousData->getVehicleKit(0) : nullptr;
    }
    if (previous) {
        SoNode* body = previous->getBodyMeshAt(float(before.end));
        // Only a separator can serve as a body; with anything else the kit keeps the one it was
        // built with.
        if (body && body->isOfType(SoSeparator::getClassTypeId()))
            kit->setBodyGeometry(!kit->isComplexBodyShown(), static_cast<SoSeparator*>(body));
        if (previousEvent)
            mesh->generateBodyMeshInfo(vehicle, kit->getBodyDrawSwitch(), *previousEvent);
    }
    // The group stays inside the kit, which the table keeps alive; the caller gets no reference of
    // its own.
    VehicleHierarchyKit* hierarchy = kit->hierarchy();
    return hierarchy ? hierarchy->getSwappableGroup() : nullptr;
}

// Copies the event's output track of one vehicle into the kit as keys, one set per time step. The
// keys are appended, so loading the same entry twice would double them; loadSegments prevents
// that.
void PlaybackScene::loadSegment(EventBodyMesh* mesh, VehicleKit* kit, CalcManager& events, int32_t eventId,
                                int32_t vehicleId)
{
    if (!mesh || !kit)
        return;
    kit->connectToTime();
    CalcNode* event = events.getEvent(eventId, "calcNode, PlaybackNode::createPBBodyMeshes");
    auto* data = event ? static_cast<CaVeDataNode*>(
                             event->vehicleData.getNode(vehicleId, "caVehNode, PlaybackNode::createPBBodyMeshes"))
                       : nullptr;
    if (!data)
        return;
    // A step stores 134 values per axle, so a kit with more axles than the record has room for is
    // cut to the stored ones.
    const int axles = std::min(kit->axleCount(), ve_out::kWheels / 134);
    for (int32_t n = 0; n < data->outputTrack.count(); ++n) {
        const CaVeOutputTrackNode& step = *data->outputTrack.stepAt(n);
        const float t = step.time;
        // A crushed step gives its mesh before its time is entered; steps without damage enter the
        // time alone.
        if (step.damageCount > 0)
            mesh->addCrushedMesh(step, kit);
        mesh->addMeshTime(t, kit);
        const float* k = step.kinematic;
        // A trailer's kit hangs under the towing vehicle's kit, so its global position and angles
        // are converted to the towing vehicle's space first. It gets no velocity keys.
        if (kit->isTrailer()) {
            const float angles[3] = {k[3], k[4], k[5]};
            const float position[3] = {k[0], k[1], k[2]};
            float ra[3], rp[3];
            data->transformTrailerGlobalToTowingSpace(*event, t, angles, position, ra, rp);
            kit->appendTransformKey(t, ra[0], ra[1], ra[2], rp[0], rp[1], rp[2]);
        } else {
            // The angles, values 3 to 5, go before the position, values 0 to 2.
            kit->appendTransformKey(t, k[3], k[4], k[5], k[0], k[1], k[2]);
            kit->appendVelocityKey(t, k[10], k[11], k[12]);
        }
        for (int a = 0; a < axles; ++a)
            for (int side = 0; side < 2; ++side) {
                // Each wheel has 67 values, two wheels to an axle: axle 1, side 1 starts at 134 +
                // 67 = 201.
                const float* w = step.wheels + a * 134 + side * 67;
                kit->appendWheelKey(a, side, t, w[6], w[7], w[5], w[0], w[1], w[2]);
            }
    }
    // The event is known to exist here, because without it there would have been no vehicle data
    // and the method would have returned.
    if (VehicleHierarchyKit* hierarchy = kit->hierarchy())
        hierarchy->setAnimationTimeRange(event->report.timeOffset(), event->report.beginTime(), event->report.endTime());
}

// Adds the belts and airbags in use to a kit made for the playback, with their motion keys. It
// expects the kit to have been loaded by loadSegment first.
void PlaybackScene::installRestraints(VehicleKit* kit, CalcManager& events, int32_t eventId, int32_t vehicleId)
{
    CalcNode* event = kit ? events.getEvent(eventId, "CaNode, PlaybackNode::installBeltsAndBags") : nullptr;
    auto* data = event ? static_cast<CaVeDataNode*>(
                             event->vehicleData.getNode(vehicleId, "CaVeNode, PlaybackNode::installBeltsAndBags"))
                       : nullptr;
    if (!data)
        return;
    HumanManager* humans = event->caseHumans();
    for (int seat = 0; seat < 9; ++seat) {
        const BeltSegment* belts = data->records.belts.belts[seat];
        if (!belts[0].inUse && !belts[1].inUse)
            continue;
        for (int belt = 0; belt < 2; ++belt)
            if (belts[belt].inUse && !kit->hasBelt(seat, belt)) {
                // The call covers the whole seat, so one missing belt is enough reason to make it,
                // and the loop stops there.
                kit->updateSeatBelts(data->records.belts, seat, eventId);
                break;
            }
        // The routing of the occupant of this seat (the last seat, 8, included) riding in this
        // vehicle.
        for (int32_t h = 0; h < event->humanData.count(); ++h) {
            CaHuDataNode& occupant = *event->humanData.humanAt(h);
            auto* human = humans ? static_cast<HumanNode*>(
                                       humans->getNode(occupant.id(), "HuNode, PlaybackNode::installBeltsAndBags"))
                                 : nullptr;
            // The occupant must match in both seat and vehicle: several vehicles of an event can
            // have someone in the same seat number.
            if (!human || human->info.location != seat || event->getParentObject(occupant.id()) != vehicleId)
                continue;
            // Every output step of the occupant gives one belt key for the seat.
            for (int32_t n = 0; n < occupant.outputTrack.count(); ++n)
                kit->appendBeltKey(seat, beltKeyOf(*occupant.outputTrack.stepAt(n)));
        }
    }
    for (int bag = 0; bag < 9; ++bag) {
        if (!data->records.airbags.bags[bag].inUse)
            continue;
        kit->updateAirbag(data->records.airbags, bag);
        for (int32_t n = 0; n < data->outputTrack.count(); ++n) {
            const CaVeOutputTrackNode& step = *data->outputTrack.stepAt(n);
            // Each bag has 8 values per step: bag 2 starts at 16, with its size at 17 and its
            // position at 21 to 23.
            const float* values = step.airbags + 8 * bag;
            kit->appendAirbagSizeKey(bag, step.time, values[1]);
            kit->appendAirbagPositionKey(bag, step.time, values[5], values[6], values[7]);
        }
    }
    // Connected again after loadSegment, so that the belts and bags added since then follow the
    // time as well.
    kit->connectBeltsToTime();
    kit->connectToTime();
    // The restraints made here take the segment's time window too.
    if (VehicleHierarchyKit* hierarchy = kit->hierarchy())
        hierarchy->setAnimationTimeRange(event->report.timeOffset(), event->report.beginTime(), event->report.endTime());
}

void PlaybackScene::loadSegments(SyncTable& table, CalcManager& events)
{
    // An entry can play several stretches of one object (an event that takes it back later):
    // each entry is loaded once.
    std::set<std::pair<int32_t, int32_t>> loaded;
    for (const EventObject& object : table.allObjects()) {
        if (object.kind != kPlayedVehicle)
            continue;
        for (const EventObjectUse& use : table.uses(object)) {
            EventBodyMesh* mesh = table.getEntryMesh(use.eventId, use.objectId);
            // The mesh is tested first, so an entry without one is skipped and not recorded as
            // loaded.
            if (!mesh || !loaded.insert({use.eventId, use.objectId}).second)
                continue;
            VehicleKit* kit = asVehicleKit(table.getEntryModel(use.eventId, use.objectId));
            loadSegment(mesh, kit, events, use.eventId, use.objectId);
            // The events' own kits carry their event's belts and airbags already.
            if (kit && table.isEntryOwned(use.eventId, use.objectId))
                installRestraints(kit, events, use.eventId, use.objectId);
        }
    }
}

// Compares only the first driver of each kit, so a vehicle played by several events is found by
// its first one alone; -1 when no kit matches.
int PlaybackScene::findVakIndex(int32_t eventId, int32_t objectId) const
{
    for (size_t i = 0; i < vaks_.size(); ++i)
        if (!vaks_[i].drivers.empty() && vaks_[i].drivers.front().eventId == eventId
            && vaks_[i].drivers.front().objectId == objectId)
            return int(i);
    return -1;
}

void PlaybackScene::build(SceneKit& scene, SyncTable& table, CalcManager& events, SoNode* environment)
{
    // The old scene is emptied before the references to its kits are given up.
    scene.clear();
    release();
    if (environment)
        scene.setMainObject(environment);
    // This order is needed: makeVaks creates the models and their table entries, linkTowedVaks
    // marks the towed kits, and loadSegments then fills the entries.
    makeVaks(table, events);
    linkTowedVaks(table);
    loadSegments(table, events);
    for (PlaybackVak& vak : vaks_)
        if (vak.kit && !vak.child)
            scene.addChild(vak.kit);
    // Comes after the vehicles, because each human is hung under the kit that carries it.
    makeHumanKits(scene, table, events);
    addMarks(scene, table, events);
    scene.connectToTime();
}

// Makes one animation kit per played vehicle, with a single model or with one model per stretch.
// Several stretches need the kit to switch models at the boundary times.
void PlaybackScene::makeVaks(SyncTable& table, CalcManager& events)
{
    for (const EventObject& object : table.allObjects()) {
        if (object.kind != kPlayedVehicle)
            continue;
        const std::vector<EventObjectUse> uses = table.uses(object);
        if (uses.empty())
            continue;
        PlaybackVak vak;
        if (uses.size() == 1) {
            SoNode* model = vehicleSwappable(events, object.eventId, object.objectId);
            // A vehicle with a single use and no model gets no kit at all, unlike one of several
            // uses, where only the affected stretch is empty.
            if (!model)
                continue;
            attachLightEngines(model, events, object.eventId, object.objectId);
            vak.kit = new VehicleAnimationKit(model);
            vak.drivers = {object};
            vak.name = table.objectName(object);
        } else {
            // One model per use, each with the lights of its own event; a use without a model
            // shows nothing over its stretch.
            std::vector<SoNode*> models;
            for (size_t i = 0; i < uses.size(); ++i) {
                // A segment after a crushed one starts from the body the earlier one ends with.
                SoNode* model = i > 0 && needsDamagedBody(table, uses, i)
                                    ? createSwappableWithDamage(table, events, uses, i)
                                    : vehicleSwappable(events, uses[i].eventId, uses[i].objectId);
                if (model)
                    attachLightEngines(model, events, uses[i].eventId, uses[i].objectId);
                // An empty stand-in keeps the later models on their own segments.
                models.push_back(model ? model : new SoSeparator);
                // The first start is no boundary: uses starting at 0, 2 and 5 give three models
                // and the boundaries 2 and 5.
                if (i > 0)
                    vak.boundaries.push_back(float(uses[i].start));
            }
            vak.kit = new VehicleAnimationKit(vak.boundaries.data(), models.data(), int(models.size()));
            vak.drivers = table.drivers(object);
            vak.name = table.sharedName(object);
        }
        // This reference belongs to the list and is given back in release, whether the kit ends up
        // in the scene or under another kit.
        vak.kit->ref();
        vaks_.push_back(std::move(vak));
    }
}

// Hangs the kit of each towed vehicle under that of its towing vehicle and marks it as a child,
// which keeps build from adding it to the scene directly.
void PlaybackScene::linkTowedVaks(SyncTable& table)
{
    // parent[j]: the kit j hangs under, so that a loop of links never makes a kit its own child.
    std::vector<int> parent(vaks_.size(), -1);
    // Climbs from a kit through its parents and looks for the candidate. With kit 1 under 0 and
    // kit 2 under 1, hanging 0 under 2 is refused, since 2, 1, 0 reaches it. A kit linked to
    // itself is found at the first step. The step limit ends the climb in any case.
    auto isAncestor = [&parent](int candidate, int of) {
        for (int k = of, steps = 0; k >= 0 && steps <= int(parent.size()); k = parent[size_t(k)], ++steps)
            if (k == candidate)
                return true;
        return false;
    };
    for (size_t i = 0; i < vaks_.size(); ++i) {
        if (!vaks_[i].kit) {
            showMessageKey("ErMissingVAK");
            continue;
        }
        // Only the links of the first driver count, so a vehicle keeps its place under the same
        // kit for the whole playback.
        for (const EventObject& linked : table.linkedObjects(vaks_[i].drivers.front())) {
            if (linked.kind != kPlayedVehicle)
                continue;
            const int j = findVakIndex(linked.eventId, linked.objectId);
            if (j < 0 || !vaks_[size_t(j)].kit) {
                showMessageKey("ErMissingChildInVAK");
                continue;
            }
            // The first link wins: a kit that already hangs under another is not moved.
            if (vaks_[size_t(j)].child || isAncestor(j, int(i)))
                continue;
            vaks_[i].kit->addChild(vaks_[size_t(j)].kit);
            vaks_[size_t(j)].child = true;
            // Recorded at once, because the loop test for the following links depends on it.
            parent[size_t(j)] = int(i);
        }
    }
}

// Searches the links of every driver of a kit, not just the first, so a human linked in a later
// stretch is found too. The first matching kit in list order is returned.
VehicleAnimationKit* PlaybackScene::vakOfHuman(const SyncTable& table, const EventObject& human) const
{
    for (const PlaybackVak& vak : vaks_)
        for (const EventObject& driver : vak.drivers)
            for (const EventObject& linked : table.linkedObjects(driver))
                if (linked.eventId == human.eventId && linked.objectId == human.objectId)
                    return vak.kit;
    return nullptr;
}

void PlaybackScene::makeHumanKits(SceneKit& scene, SyncTable& table, CalcManager& events)
{
    for (const EventObject& object : table.allObjects()) {
        if (object.kind != kPlayedHuman)
            continue;
        const std::vector<EventObjectUse> uses = table.uses(object);
        HumanAnimationKit* kit = nullptr;
        // An object without any listed use is handled like one with a single use, by its own event
        // and id.
        if (uses.size() <= 1) {
            SoNode* model = humanSwappable(events, object.eventId, object.objectId);
            if (!model)
                continue;
            kit = new HumanAnimationKit(model);
        } else {
            std::vector<SoNode*> models;
            std::vector<float> times;
            for (size_t i = 0; i < uses.size(); ++i) {
                models.push_back(humanSwappable(events, uses[i].eventId, uses[i].objectId));
                // As with the vehicles, only the starts after the first are switching times, one
                // fewer than the models.
                if (i > 0)
                    times.push_back(float(uses[i].start));
            }
            kit = new HumanAnimationKit(times.data(), models.data(), int(models.size()));
        }
        // Taken before the kit gets a parent, and given back in release.
        kit->ref();
        // The index of the vehicle kit the human hangs under; -1 means the human stands directly
        // in the scene.
        int carrier = -1;
        if (VehicleAnimationKit* vak = vakOfHuman(table, object)) {
            vak->addChild(kit);
            for (size_t i = 0; i < vaks_.size(); ++i)
                if (vaks_[i].kit == vak)
                    carrier = int(i);
        } else {
            scene.addChild(kit);
        }
        humans_.push_back({kit, carrier});
    }
}

// Makes two black overlays, one for skidmarks and one for tire tracks, and gathers in each the
// marks of all played vehicles. Marks outside the stretches a vehicle is played in are left out.
void PlaybackScene::addMarks(SceneKit& scene, SyncTable& table, CalcManager& events)
{
    AllSkidsNode* nodes[2] = {};
    const char* names[2] = {"Skidmarks", "Tracks"};
    for (int k = 0; k < 2; ++k) {
        auto* overlay = new OverlayKit;
        scene.addChild(overlay);
        overlay->setOverlayName(names[k]);
        auto* black = new SoMaterial;
        black->ambientColor.setValue(0, 0, 0);
        black->diffuseColor.setValue(0, 0, 0);
        black->specularColor.setValue(0, 0, 0);
        black->emissiveColor.setValue(0, 0, 0);
        auto* contents = static_cast<SoGroup*>(overlay->getPart("okContents", TRUE));
        // The material must come before the marks node, as Inventor applies it only to what
        // follows.
        contents->addChild(black);
        nodes[k] = new AllSkidsNode;
        // The loop index doubles as the mode: 0 for the skidmarks, 1 for the tracks.
        nodes[k]->lineMode = k;
        contents->addChild(nodes[k]);
        nodes[k]->connectTimeTo("time");
    }
    for (const EventObject& object : table.allObjects()) {
        if (object.kind != kPlayedVehicle)
            continue;
        for (const EventObjectUse& use : table.uses(object)) {
            CalcNode* event = events.getEvent(use.eventId, "PlaybackNode::setUpSceneKit");
            if (!event)
                continue;
            // The uses are in playback time; the event's marks in its own.
            const float shift = event->report.timeOffset();
            // With an offset of 2, a use from 3 to 7 in playback time takes the event's marks from
            // 1 to 5.
            const float from = float(use.start) - shift, to = float(use.end) - shift;
            // An event can have either kind of marks, both or none, so each is tested on its own.
            if (event->skidmarkNode())
                nodes[0]->copyTrackSamples(event->skidmarkNode(), use.objectId, from, to);
            if (event->tireTrackNode())
                nodes[1]->copyTrackSamples(event->tireTrackNode(), use.objectId, from, to);
        }
    }
}
