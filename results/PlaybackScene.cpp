#include "results/PlaybackScene.h"

#include "calc/CaVeDataNode.h"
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
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/scene/VehicleLightEngine.h"
#include "model/VehicleNode.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <algorithm>

PlaybackScene::~PlaybackScene()
{
    release();
}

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
    return kit ? kit->getPart("humHumanHierarchy", TRUE) : nullptr;
}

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
        auto* engine = new VehicleLightEngine;
        engine->setEnabled(1);
        engine->setEvent(eventId);
        engine->setVehicleId(vehicleId);
        engine->setLightIndex(lights.findUsedIndex(light.c_str()));
        static_cast<SoSwitch*>(node)->whichChild.connectFrom(&engine->whichChild);
        ++connected;
    }
    return connected;
}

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
    scene.clear();
    release();
    if (environment)
        scene.setMainObject(environment);
    makeVaks(table, events);
    linkTowedVaks(table);
    for (PlaybackVak& vak : vaks_)
        if (vak.kit && !vak.child)
            scene.addChild(vak.kit);
    makeHumanKits(scene, table, events);
    addMarks(scene, table, events);
    scene.connectToTime();
}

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
                SoNode* model = vehicleSwappable(events, uses[i].eventId, uses[i].objectId);
                if (model)
                    attachLightEngines(model, events, uses[i].eventId, uses[i].objectId);
                // An empty stand-in keeps the later models on their own segments.
                models.push_back(model ? model : new SoSeparator);
                if (i > 0)
                    vak.boundaries.push_back(float(uses[i].start));
            }
            vak.kit = new VehicleAnimationKit(vak.boundaries.data(), models.data(), int(models.size()));
            vak.drivers = table.drivers(object);
            vak.name = table.sharedName(object);
        }
        vak.kit->ref();
        vaks_.push_back(std::move(vak));
    }
}

void PlaybackScene::linkTowedVaks(SyncTable& table)
{
    // parent[j]: the kit j hangs under, so that a loop of links never makes a kit its own child.
    std::vector<int> parent(vaks_.size(), -1);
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
        for (const EventObject& linked : table.linkedObjects(vaks_[i].drivers.front())) {
            if (linked.kind != kPlayedVehicle)
                continue;
            const int j = findVakIndex(linked.eventId, linked.objectId);
            if (j < 0 || !vaks_[size_t(j)].kit) {
                showMessageKey("ErMissingChildInVAK");
                continue;
            }
            if (vaks_[size_t(j)].child || isAncestor(j, int(i)))
                continue;
            vaks_[i].kit->addChild(vaks_[size_t(j)].kit);
            vaks_[size_t(j)].child = true;
            parent[size_t(j)] = int(i);
        }
    }
}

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
                if (i > 0)
                    times.push_back(float(uses[i].start));
            }
            kit = new HumanAnimationKit(times.data(), models.data(), int(models.size()));
        }
        kit->ref();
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
        contents->addChild(black);
        nodes[k] = new AllSkidsNode;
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
            const float from = float(use.start) - shift, to = float(use.end) - shift;
            if (event->skidmarkNode())
                nodes[0]->copyTrackSamples(event->skidmarkNode(), use.objectId, from, to);
            if (event->tireTrackNode())
                nodes[1]->copyTrackSamples(event->tireTrackNode(), use.objectId, from, to);
        }
    }
}
