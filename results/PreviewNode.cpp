#include "results/PreviewNode.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/CBinFile.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/RecordIo.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "results/PlaybackManager.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultsHost.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoSeparator.h>
#include <algorithm>

namespace {

constexpr int32_t kTrajectory = kindNumber(ResultWindowKind::TrajectorySimulation);

SceneKit* newSceneKit()
{
    auto* kit = new SceneKit;
    kit->ref();
    return kit;
}

// The environment of the node's case, when it has one.
EnvironmentModel* environmentOf(const PlaybackManager* manager)
{
    CaseFile* file = manager ? manager->container() : nullptr;
    auto* holder = file ? file->sectionAs<EnvironmentHolder>(CaseSection::Environment) : nullptr;
    return holder ? holder->model() : nullptr;
}

// The target named by the environment with the path from the scene to its scene root (a target
// without a path when the scene does not hold it).
void addEnvironmentTarget(CameraTargetList& targets, SoNode* scene, const PlaybackManager* manager)
{
    EnvironmentModel* environment = environmentOf(manager);
    if (!environment)
        return;
    SoPath* path = pathToNode(scene, environment->sceneRoot());
    addNameAndPath(targets, environment->info().name, path);
    if (path)
        path->unref();
}

}  // namespace

PreviewNode::PreviewNode(PlaybackManager* manager, int32_t kind)
    : PlayPrevNode(manager, kind), cameras_(CameraSetup::Unfilled {}), camerasUnfilled_(true), hasSceneKit_(true)
{
}

PreviewNode::PreviewNode(PlaybackManager* manager, int32_t kind, int32_t eventId)
    : PlayPrevNode(manager, kind), eventId_(eventId), hasSceneKit_(kind == kTrajectory)
{
    if (kind == kTrajectory) {
        if (CalcNode* event = getCalcNode(0)) {
            cameras_ = event->cameras;
            cameraSetupInitialised = true;
        }
    }
}

PreviewNode::~PreviewNode()
{
    if (sceneKit_)
        sceneKit_->unref();
    if (secondSceneKit_)
        secondSceneKit_->unref();
}

// Made when first asked for: a case of many windows reads without building their scenes.
SceneKit* PreviewNode::sceneKit() const
{
    if (!sceneKit_ && hasSceneKit_)
        sceneKit_ = newSceneKit();
    return sceneKit_;
}

SceneKit* PreviewNode::secondSceneKit() const
{
    if (!secondSceneKit_)
        secondSceneKit_ = newSceneKit();
    return secondSceneKit_;
}

void PreviewNode::setName(const std::string& name)
{
    PlayPrevNode::setName(name);
    if (ResultViewer* area = viewer())
        area->setTitle(getName());
}

bool PreviewNode::refersTo(int32_t id) const
{
    return isIdOfKind(id, kKindBaseCA) && id == eventId_;
}

bool PreviewNode::isUsable() const
{
    return !(kind() == kTrajectory && usedByVideoCreator_);
}

bool PreviewNode::write(CBinFile& file)
{
    if (!PlayPrevNode::write(file))
        return false;
    file.transferValue(eventId_, kTransferWrite);
    return cameras().writeRaw(file) == 1;
}

bool PreviewNode::read(CBinFile& file, int64_t position, int32_t flag)
{
    if (!PlayPrevNode::read(file, position, flag) || !file.transferValue(eventId_, kTransferRead)) {
        cameras();
        return false;
    }
    // A node made for the read takes its set from the file without the defaults being copied
    // in first where the file holds every entry.
    const bool camerasRead = camerasUnfilled_ ? cameras_.readRawUnfilled(file, readingVersion()) == 1
                                              : cameras_.readRaw(file, readingVersion()) == 1;
    camerasUnfilled_ = false;
    if (!camerasRead)
        return false;
    cameraSetupInitialised = true;
    return true;
}

int PreviewNode::getCalcNodeCount() const
{
    return kind() == kTrajectory ? 1 : 0;
}

CalcNode* PreviewNode::getCalcNode(int) const
{
    CalcManager* events = manager() ? manager()->events() : nullptr;
    return events ? events->getEvent(eventId_, "PreviewNode::getCalcNode") : nullptr;
}

void PreviewNode::redraw()
{
    if (kind() > kindNumber(ResultWindowKind::Playback) && kind() != kindNumber(ResultWindowKind::DamageStudio))
        showMessage("Unreachable Code reached!");
}

void PreviewNode::freezeRedraw()
{
    if (ResultViewer* area = viewer())
        area->setAutoRedraw(false);
}

void PreviewNode::renderAndResume()
{
    if (ResultViewer* area = viewer()) {
        area->render();
        area->setAutoRedraw(true);
    }
}

void PreviewNode::findFrameInfo(float& maxTime, float& timeStep) const
{
    maxTime = 0.0f;
    timeStep = 100.0f;
    if (kind() != kTrajectory)
        return;
    CalcNode* event = getCalcNode(0);
    if (!event)
        return;
    maxTime = std::max(event->getEndTime(), event->report.timeOffset() + event->report.endTime());
    timeStep = event->getTrajectoryTimeStep();
}

SoCamera* PreviewNode::getCamera() const
{
    return kind() == kTrajectory && viewer() ? viewer()->camera() : nullptr;
}

CameraKit* PreviewNode::getCameraKit() const
{
    return kind() == kTrajectory && viewer() ? resultsHost().mainViewCameraKit() : nullptr;
}

CameraTargetList PreviewNode::getCameraTargets()
{
    // A site drawing (kind 14) keeps no scene of its own: its window knows the scene searched.
    CameraTargetList targets;
    SceneKit* scene = sceneKit();
    if (kind() != kTrajectory || !scene)
        return targets;
    addEnvironmentTarget(targets, scene, manager());
    CalcNode* event = getCalcNode(0);
    if (!event)
        return targets;
    const Configuration* settings = theConfiguration();
    const char* marker =
        settings && settings->totalMassDimensions == 1 ? "vhkTotalMassCGMarker" : "vhkSprungMassCGMarker";
    for (int32_t i = 0; i < event->vehicleData.count(); ++i) {
        CaVeDataNode& vehicle = *event->vehicleData.vehicleAt(i);
        VehicleKit* kit = vehicle.getVehicleKit(0);
        if (!kit)
            continue;
        VehicleHierarchyKit* hierarchy = kit->hierarchy();
        SoNode* part = hierarchy ? anyPartOf(hierarchy, marker, false) : nullptr;
        SoPath* path = pathToNode(scene, part);
        addNameAndPath(targets, vehicle.getName().c_str(), path);
        if (path)
            path->unref();
    }
    return targets;
}
