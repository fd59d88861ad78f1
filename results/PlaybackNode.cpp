/*
 * Keeps what a video playback consists of (window list, cameras, signal start) and turns it into a
 * scene. write and read pass the same parts in the same order after the base record, and a
 * complete read ends by building the sync table. makeScene needs that table: it builds the scene
 * from it, then points the camera at targets found in the new scene. The scene, separator and
 * camera kits are made on first use, so a node that is only read and written never creates them.
 */
#include "results/PlaybackNode.h"

#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "foundation/RecordIo.h"
#include "kits/display/CameraKit.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackScene.h"
#include "results/PreviewNode.h"
#include "results/SyncTable.h"
#include "calc/CalcManager.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "results/ResultWindowKinds.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSeparator.h>
#include <algorithm>
#include <cstring>

namespace {

// The builder is a local static, so it is constructed on the first call and can be installed
// before other globals are set up.
PlaybackNode::SyncTableBuilder& syncTableBuilder()
{
    static PlaybackNode::SyncTableBuilder builder;
    return builder;
}

// The traffic-signal start of the playback: int16 block version 1 (not checked on reading),
// id, the name's length (at most 30) and characters, the start time.
bool transferSignal(CBinFile& file, int direction, EventSignal& signal)
{
    RecordIo io(file, direction);
    io.version(1);
    io.i32(signal.id);
    // The length is bounded at 30, so a name without a terminator is not read past that point.
    int32_t length = static_cast<int32_t>(strnlen(signal.name, 30));
    io.count(length, 30);
    // The 31 zeroed bytes leave a terminator after any accepted length: a name of 5 characters
    // leaves bytes 5 to 30 at zero.
    char name[31] = {};
    if (!io.reading())
        std::memcpy(name, signal.name, size_t(length));
    io.bytes(name, length).f32(signal.startTime);
    // The name is replaced only when the whole block was read, whereas id and start time are read
    // straight into the signal and may have changed after a failure.
    if (io.ok() && io.reading())
        std::memcpy(signal.name, name, sizeof signal.name);
    return io.ok();
}

}  // namespace

// Takes effect at the next rebuildSyncTable; tables already built stay as they are.
void PlaybackNode::setSyncTableBuilder(SyncTableBuilder builder)
{
    syncTableBuilder() = std::move(builder);
}

PlaybackNode::PlaybackNode(PlaybackManager* manager)
    : PlayPrevNode(manager, kindNumber(ResultWindowKind::Playback))
{
}

// A set sceneKit_ stands for all three kits, so they must be made together.
void PlaybackNode::makeKits() const
{
    if (sceneKit_)
        return;
    sceneKit_ = new SceneKit;
    sceneKit_->ref();
    sceneKit_->connectToTime();
    cameraKit_ = new CameraKit;
    separator_ = new SoSeparator;
    // The node holds its own references to the separator and the scene kit only; the camera kit
    // lives as a child of the separator.
    separator_->ref();
    // Inventor applies a node's state to the siblings after it, so complexity, light model and
    // camera must come before the scene kit.
    separator_->addChild(complexity());
    separator_->addChild(lightModel());
    separator_->addChild(cameraKit_);
    separator_->addChild(sceneKit_);
}

PlaybackNode::~PlaybackNode()
{
    // The windows are unmarked first, while the window list is still intact.
    unrefTrajsims();
    // A scene exists only after makeScene, which made the kits, so sceneKit_ is set here. It is
    // emptied before the scene drops its references to the animation kits.
    if (scene_) {
        sceneKit_->clear();
        scene_.reset();
    }
    drivers_.reset();
    if (!sceneKit_)
        return;
    // Releasing the separator gives up the scene kit's place as its child; the node's own
    // reference keeps that kit alive for clearAnimationData.
    separator_->unref();
    sceneKit_->clearAnimationData();
    sceneKit_->unref();
}

bool PlaybackNode::refersTo(int32_t id) const
{
    if (!isIdOfKind(id, kKindBasePL))
        return false;
    // The count is a public field, so it is clamped to 0..10 before it bounds the search.
    const int32_t n = std::clamp(windows.count, 0, PlaybackWindowList::kCapacity);
    return std::find(windows.ids, windows.ids + n, id) != windows.ids + n;
}

bool PlaybackNode::write(CBinFile& file)
{
    if (!PlayPrevNode::write(file))
        return false;
    int32_t count = std::clamp(windows.count, 0, PlaybackWindowList::kCapacity);
    file.transferValue(count, kTransferWrite);
    // Only the used ids are written, 4 bytes each: 3 windows take 12 bytes.
    file.transfer(windows.ids, 4 * count, kTransferWrite);
    const bool camerasWritten = cameras_.writeRaw(file) == 1;
    // transferSignal stands first in the condition, so the signal is written even when the cameras
    // failed.
    return transferSignal(file, kTransferWrite, signal) && camerasWritten;
}

bool PlaybackNode::read(CBinFile& file, int64_t position, int32_t flag)
{
    if (!PlayPrevNode::read(file, position, flag))
        return false;
    // A count the ten places cannot hold fails the record before any id is read.
    RecordIo io(file, kTransferRead);
    io.count(windows.count, 0, PlaybackWindowList::kCapacity).i32s(windows.ids, windows.count);
    if (!io.ok()) {
        // With the count at zero, later walks, including the one in the destructor, visit no ids
        // of the failed record.
        windows.count = 0;
        return false;
    }
    // The marks are set before the cameras are read; if a later part fails, the destructor takes
    // them off again.
    if (windows.count > 0)
        refTrajsims();
    if (cameras_.readRaw(file, readingVersion()) != 1)
        return false;
    cameraSetupInitialised = true;
    // A record of version 94 ends before the signal, which then keeps the values it had.
    if (readingVersion() >= PlaybackManager::kEventSignalVersion && !transferSignal(file, kTransferRead, signal))
        return false;
    rebuildSyncTable();
    return true;
}

int PlaybackNode::getCalcNodeCount() const
{
    return std::clamp(windows.count, 0, PlaybackWindowList::kCapacity);
}

CalcNode* PlaybackNode::getCalcNode(int index) const
{
    if (index < 0 || index >= getCalcNodeCount() || !manager())
        return nullptr;
    PlayPrevNode* window = manager()->getResultNode(windows.ids[index], "PlaybackNode::getCalcNode");
    return window ? window->getCalcNode(0) : nullptr;
}

// Pairs with renderAndResume, which draws once and only then turns automatic redraw on again.
void PlaybackNode::freezeRedraw()
{
    if (ResultViewer* area = viewer())
        area->setAutoRedraw(false);
}

void PlaybackNode::renderAndResume()
{
    if (ResultViewer* area = viewer()) {
        area->render();
        area->setAutoRedraw(true);
    }
}

void PlaybackNode::findFrameInfo(float& maxTime, float& timeStep) const
{
    for (int i = 0; i < getCalcNodeCount() && manager(); ++i) {
        PlayPrevNode* window = manager()->getResultNode(windows.ids[i], "PlaybackNode::findFrameInfo");
        if (!window)
            continue;
        float windowMax = 0.0f, windowStep = 0.0f;
        window->findFrameInfo(windowMax, windowStep);
        // maxTime is raised, never lowered: a caller's 5.0 stays with windows of 2.5 and 4.0,
        // while 0 becomes 4.0. The windows' own steps are not used.
        maxTime = std::max(maxTime, windowMax);
    }
    timeStep = manager() ? manager()->playbackInterval() : 0.0f;
}

EnvironmentModel* PlaybackNode::environment() const
{
    CaseFile* file = manager() ? manager()->container() : nullptr;
    auto* holder = file ? file->sectionAs<EnvironmentHolder>(CaseSection::Environment) : nullptr;
    return holder ? holder->model() : nullptr;
}

// The position in this list is what a camera stores as its eye and look-at choice, so the order of
// the entries matters.
CameraTargetList PlaybackNode::getCameraTargets()
{
    CameraTargetList targets;
    if (EnvironmentModel* environment = this->environment()) {
        SoPath* path = pathToNode(sceneKit(), environment->sceneRoot());
        addNameAndPath(targets, environment->info().name, path);
        if (path)
            path->unref();
    }
    // Then the attach point of every vehicle animation kit, named after its vehicle.
    if (scene_)
        for (const PlaybackVak& vak : scene_->vaks()) {
            SoNode* attach = vak.kit ? vak.kit->getPart("vakAttachPoint", TRUE) : nullptr;
            SoPath* path = attach ? pathToNode(sceneKit(), attach) : nullptr;
            // A vehicle without a path gets no entry, and those after it take lower positions.
            if (!path)
                continue;
            addNameAndPath(targets, vak.name.c_str(), path);
            path->unref();
        }
    return targets;
}

void PlaybackNode::refTrajsims(bool loud)
{
    for (int i = 0; i < getCalcNodeCount() && manager(); ++i) {
        PlayPrevNode* window = loud ? manager()->getResultNode(windows.ids[i], "PlaybackNode::refTrajsims")
                                    : manager()->resultNode(windows.ids[i]);
        if (auto* preview = dynamic_cast<PreviewNode*>(window))
            preview->setUsedByVideoCreator(true);
    }
}

void PlaybackNode::unrefTrajsims()
{
    // Quiet: this runs while a case closes, when a listed window may be gone already.
    for (int i = 0; i < getCalcNodeCount() && manager(); ++i)
        if (auto* preview = dynamic_cast<PreviewNode*>(manager()->resultNode(windows.ids[i])))
            preview->setUsedByVideoCreator(false);
}

void PlaybackNode::rebuildSyncTable()
{
    drivers_ = syncTableBuilder() ? syncTableBuilder()(*this) : nullptr;
}

// Null also when setDrivers installed drivers that are not a SyncTable.
SyncTable* PlaybackNode::syncTable() const
{
    return dynamic_cast<SyncTable*>(drivers_.get());
}

void PlaybackNode::makeScene()
{
    SyncTable* table = syncTable();
    CaseFile* file = manager() ? manager()->container() : nullptr;
    CalcManager* events = file ? file->sectionAs<CalcManager>(CaseSection::Events) : nullptr;
    // Returning here leaves an earlier scene and camera untouched.
    if (!table || !events)
        return;
    if (!scene_)
        scene_ = std::make_unique<PlaybackScene>();
    EnvironmentModel* environment = this->environment();
    scene_->build(*sceneKit(), *table, *events, environment ? reinterpret_cast<SoNode*>(environment->environmentKit()) : nullptr);

    // The camera follows the targets its set-up names, while they exist.
    CameraTargetList targets = getCameraTargets();
    CameraEntry& camera = cameras_.currentCamera();
    const int32_t count = int32_t(targets.size());
    makeKits();
    bool reset = false;
    // With 3 targets the choices 0 to 2 are valid; 3 is reported and the eye set free.
    if (camera.selectedView >= 0 && camera.selectedView < count) {
        cameraKit_->setEyePath(targets[size_t(camera.selectedView)].path);
    } else {
        showMessageKey("ErCameraAttachmentGone");
        camera.selectedView = 0;
        camera.viewValue = 0;
        camera.text[0] = 0;
        cameraKit_->setEyePath(nullptr);
        reset = true;
    }
    // Once the eye is lost the look-at target is dropped too; a value of 0 or less means no
    // look-at target.
    if (reset || camera.viewValue <= 0) {
        cameraKit_->setTargetPath(nullptr);
    } else if (camera.viewValue < count) {
        cameraKit_->setTargetPath(targets[size_t(camera.viewValue)].path);
    } else {
        showMessageKey("ErCameraLookAtGone");
        camera.viewValue = 0;
        camera.text[0] = 0;
        cameraKit_->setTargetPath(nullptr);
    }
    // Released only after the camera kit was given its paths.
    clearNameAndPaths(targets);
}
