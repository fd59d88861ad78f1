#include "app/ViewKitHost.h"

#include "app/CVELDRADoc.h"
#include "app/api/PositionVelocityWindow.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleBodyShape.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

ViewKitHost::~ViewKitHost()
{
    if (installed_ && &kitHost() == this)
        setKitHost(nullptr);
}

void ViewKitHost::install()
{
    setKitHost(this);
    installed_ = true;
}

void ViewKitHost::errorConsole(const std::string& text)
{
    console_.push_back(text);
    if (showErrorConsole)
        showErrorConsole(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

float ViewKitHost::groundHeightAt(float x, float y) const
{
    if (!document_)
        return 0.0f;
    auto* holder = document_->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    if (!holder || !holder->model())
        return 0.0f;
    return holder->model()->groundHeightAt(x, y);
}

int ViewKitHost::environmentTerrainMode() const
{
    if (!document_)
        return 0;
    auto* holder = document_->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    return holder && holder->model() ? holder->model()->info().terrain.type : 0;
}

int ViewKitHost::fitVehicleAttitude(bool isTrailer, const float* hitch, const float* connection, int axles,
                                    const float* ground, const float* radius, const float* x, const float* y,
                                    const float* z, float& height, float& roll, float& pitch) const
{
    if (!document_) {
        height = roll = pitch = 0;
        return -1;
    }
    // A trailer is fitted against its hitch height and its own connection point.
    static const float origin[3] = {0, 0, 0};
    const float* reference = isTrailer && connection ? connection : origin;
    const float hitchHeight = isTrailer && hitch ? hitch[2] : 0.0f;
    return computeVehicleAttitude(isTrailer ? 1 : 0, hitchHeight, reference, axles, ground, radius, x, y, z, height,
                                  roll, pitch);
}

bool ViewKitHost::activeViewSize(int& width, int& height) const
{
    return viewSize && viewSize(width, height);
}

void ViewKitHost::setStatusText(const std::string& text)
{
    if (statusText)
        statusText(text);
}

// ---- the events of the open case

CalcNode* ViewKitHost::event(int32_t id) const
{
    if (!document_ || id == 0)
        return nullptr;
    auto* events = document_->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    return events ? events->findEvent(id) : nullptr;
}

int32_t ViewKitHost::currentEventId() const
{
    auto* events = document_ ? document_->caseFile().sectionAs<CalcManager>(CaseSection::Events) : nullptr;
    return events && events->findEvent(events->currentId()) ? events->currentId() : 0;
}

const SoNode* ViewKitHost::eventScene(int32_t eventId) const
{
    CalcNode* e = event(eventId);
    return e ? e->existingSceneKit() : nullptr;
}

float ViewKitHost::eventPlaybackStartTime(int32_t eventId) const
{
    CalcNode* e = event(eventId);
    return e ? e->report.beginTime() : 0.0f;
}

int ViewKitHost::vehicleLightValues(int32_t eventId, int32_t vehicleId, float t, const float*& values,
                                    int& count) const
{
    values = nullptr;
    count = 0;
    CalcNode* e = event(eventId);
    CaVeDataNode* node = e ? e->vehicleData.findVehicle(vehicleId) : nullptr;
    if (!node)
        return NoVehicleData;
    // A run may be appending steps on the receive thread: the lookup is made under the track's
    // lock; a stored step itself never changes afterwards.
    std::lock_guard<std::mutex> lock(e->vehicleData.trackLock());
    const CaVeOutputTrackNode* step = node->outputTrack.findStepAtTime(t);
    if (!step && !node->outputTrack.isEmpty() && t > node->outputTrack.endTime())
        step = node->outputTrack.stepAt(node->outputTrack.count() - 1);
    if (!step || step->lightCount <= 0 || step->lights.empty())
        return NoLightValues;
    values = step->lights.data();
    count = int(std::min<size_t>(step->lights.size(), size_t(step->lightCount) * 5));
    return LightValuesFound;
}

namespace {

PlaybackNode* videoCreatorNodeOf(CVELDRADoc* document)
{
    auto* manager = document ? document->caseFile().sectionAs<PlaybackManager>(CaseSection::Playback) : nullptr;
    return manager ? manager->videoCreatorNode() : nullptr;
}

}  // namespace

int32_t ViewKitHost::openPlaybackId() const
{
    const PlaybackNode* node = videoCreatorNodeOf(document_);
    return node ? node->id() : 0;
}

const SoNode* ViewKitHost::openPlaybackScene() const
{
    const PlaybackNode* node = videoCreatorNodeOf(document_);
    return node ? node->sceneKit() : nullptr;
}

bool ViewKitHost::signalStartTime(int kind, int32_t id, float& start) const
{
    start = 0.0f;
    if (kind == PlaybackSignals) {
        // The Video Creator keeps one start record of its own.
        const PlaybackNode* node = videoCreatorNodeOf(document_);
        if (!node || node->id() != id || node->signal.id == -1)
            return false;
        start = node->signal.startTime;
        return true;
    }
    if (kind != EventSignals)
        return false;
    CalcNode* e = event(id);
    if (!e)
        return false;
    for (const EventSignal& signal : e->signals)
        if (signal.id != -1) {
            start = signal.startTime;
            return true;
        }
    return false;
}

int ViewKitHost::signalStateAt(const char* lightName, float t) const
{
    if (!document_ || !lightName)
        return 0;
    auto* holder = document_->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    if (!holder || !holder->model())
        return 0;
    return holder->model()->info().signals.stateAt(lightName, t);
}

bool ViewKitHost::findVehicleLight(int32_t vehicleId, const char* lightName, int& usedIndex) const
{
    usedIndex = -1;
    auto* vehicles = document_ ? document_->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
    auto* vehicle = vehicles ? dynamic_cast<VehicleNode*>(vehicles->findNode(vehicleId)) : nullptr;
    if (!vehicle || !lightName || !vehicle->lights.findByName(lightName))
        return false;
    usedIndex = vehicle->lights.findUsedIndex(lightName);
    return true;
}

int ViewKitHost::eventObjectCount(int32_t eventId) const
{
    CalcNode* e = event(eventId);
    return e ? int(e->humanIds().size() + e->vehicleIds().size()) : -1;
}

int32_t ViewKitHost::eventObjectId(int32_t eventId, int index) const
{
    CalcNode* e = event(eventId);
    if (!e || index < 0)
        return 0;
    const std::vector<int32_t> humans = e->humanIds();
    if (size_t(index) < humans.size())
        return humans[size_t(index)];
    const std::vector<int32_t> vehicles = e->vehicleIds();
    const size_t v = size_t(index) - humans.size();
    return v < vehicles.size() ? vehicles[v] : 0;
}

int ViewKitHost::objectType(int32_t objectId) const
{
    if (!document_ || objectId == 0)
        return 2;
    auto* humans = document_->caseFile().sectionAs<HumanManager>(CaseSection::Humans);
    if (humans && humans->findNode(objectId))
        return 0;
    auto* vehicles = document_->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    if (vehicles && vehicles->findNode(objectId))
        return 1;
    return 2;
}

int ViewKitHost::humanLocation(int32_t humanId) const
{
    auto* humans = document_ ? document_->caseFile().sectionAs<HumanManager>(CaseSection::Humans) : nullptr;
    auto* human = humans ? dynamic_cast<HumanNode*>(humans->findNode(humanId)) : nullptr;
    return human ? human->info.location : -1;
}

SoNode* ViewKitHost::eventHumanKit(int32_t eventId, int32_t humanId, int position) const
{
    CalcNode* e = event(eventId);
    if (!e || position < 0 || position > 7)
        return nullptr;
    return e->getHumanKit(humanId, position);
}

// ---- the position and velocity window -------------------------------------------------------

namespace {

PositionVelocityWindow* shownPositionWindow(const std::function<PositionVelocityWindow*()>& window)
{
    return window ? window() : nullptr;
}

}  // namespace

void ViewKitHost::notifyPosVelTranslation(float x, float y, float z)
{
    if (PositionVelocityWindow* window = shownPositionWindow(positionWindow))
        window->dragTranslation(x, y, z);
}

void ViewKitHost::notifyPosVelRoll(float angle, bool unwrap)
{
    if (PositionVelocityWindow* window = shownPositionWindow(positionWindow))
        window->dragAngle(0, angle, unwrap);
}

void ViewKitHost::notifyPosVelPitch(float angle, bool unwrap)
{
    if (PositionVelocityWindow* window = shownPositionWindow(positionWindow))
        window->dragAngle(1, angle, unwrap);
}

void ViewKitHost::notifyPosVelYaw(float angle, bool unwrap)
{
    if (PositionVelocityWindow* window = shownPositionWindow(positionWindow))
        window->dragAngle(2, angle, unwrap);
}

void ViewKitHost::notifyPosVelSideslip(float angle, bool unwrap)
{
    if (PositionVelocityWindow* window = shownPositionWindow(positionWindow))
        window->dragAngle(3, angle, unwrap);
}

void ViewKitHost::notifyPosVelDragFinished()
{
    if (PositionVelocityWindow* window = shownPositionWindow(positionWindow))
        window->dragFinished();
}
