#include "model/EnvironmentModel.h"

#include "model/EnvironmentScene.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/WriteFailure.h"

#include "foundation/CBinFile.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/SceneScan.h"
#include "foundation/SceneValidation.h"
#include "foundation/WorkProgress.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr size_t kSceneBufferStart = 4096;

void* growSceneBuffer(void* buffer, size_t size)
{
    return std::realloc(buffer, size);
}

// The pickable objects below the root, inside others too, each as often as it is met.
size_t pickableObjectsBelow(SoNode* root)
{
    size_t count = 0;
    std::vector<SoNode*> pending{root};
    while (!pending.empty()) {
        SoNode* node = pending.back();
        pending.pop_back();
        if (node->isOfType(PickableShapeKit::getClassTypeId()))
            ++count;
        if (SoChildList* children = node->getChildren())
            for (int i = 0; i < children->getLength(); ++i)
                pending.push_back((*children)[i]);
    }
    return count;
}

// Every pickable object below the root gets its three soil values set to 0.
void zeroSoilValues(SoNode* root)
{
    SoType pickableType = SoType::fromName("PickableShapeKit");
    if (!root || pickableType.isBad())
        return;
    SoSearchAction search;
    search.setType(pickableType, TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        SoNode* kit = paths[i]->getTail();
        for (const char* name : {"poBekkerConst", "poKc", "poKphi"}) {
            SoField* field = kit->getField(name);
            if (field && field->isOfType(SoSFFloat::getClassTypeId()))
                static_cast<SoSFFloat*>(field)->setValue(0.0f);
        }
    }
}

SceneErrorSink& sceneErrorSink()
{
    static SceneErrorSink sink;
    return sink;
}

void passSceneReadError(const SoError* error, void*)
{
    std::string report = error->getDebugString().getString();
    if (!isIgnoredSceneReadError(report) && sceneErrorSink())
        sceneErrorSink()(report + "\r\n\r\n");
}

// Sends the kit's read errors to the sink while it lives, when there is a sink.
class SceneReadErrorScope {
public:
    SceneReadErrorScope()
    {
        if (!sceneErrorSink())
            return;
        installed_ = true;
        previous_ = SoReadError::getHandlerCallback();
        previousData_ = SoReadError::getHandlerData();
        SoReadError::setHandlerCallback(&passSceneReadError, nullptr);
    }
    ~SceneReadErrorScope()
    {
        if (installed_)
            SoReadError::setHandlerCallback(previous_, previousData_);
    }

private:
    bool installed_ = false;
    SoErrorCB* previous_ = nullptr;
    void* previousData_ = nullptr;
};

}  // namespace

void setSceneErrorSink(SceneErrorSink sink)
{
    sceneErrorSink() = std::move(sink);
}

void passSceneReadErrorReport(const std::string& report)
{
    if (!isIgnoredSceneReadError(report) && sceneErrorSink())
        sceneErrorSink()(report + "\r\n\r\n");
}

bool isIgnoredSceneReadError(const std::string& report)
{
    return report.find("Inventor read error:  Could not read texture file") != std::string::npos &&
           report.size() > 56 && report.compare(36, 20, " texture file \r\n\tOcc") == 0;
}

EnvironmentModel::EnvironmentModel() : scene_(std::make_unique<EnvironmentSceneParts>())
{
    // The environment kit and its empty scene are made when first asked for: a model made to
    // read a case into would make them only to replace them.
    overlays_.syncWithScene(nullptr);
}

EnvironmentModel::~EnvironmentModel()
{
    scene_.reset();
    if (sceneRoot_)
        sceneRoot_->unref();
}

int EnvironmentModel::write(CBinFile& file)
{
    try {
        int32_t tag = kEnvironmentModelTag;
        file.writeChecked(&tag, 4);
        file.writeChecked(&loaded_, 1);
        info_.write(file);
        cameras_.write(file);
        overlays_.write(file);
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return -1;
    }
    // A scene block kept unread goes back as it was read.
    if (keepsStoredScene())
        return writeStoredScene(file);
    // The pickable objects are kept apart while shown; the file holds them in the root. A large
    // scene shows the progress window while it is written.
    StepsProgress progress(languageText("EnvironmentSaveProgressTitle"), kSceneProgressAfterMs);
    restorePickableObjects();
    int result = writeScene(file, progress.step(0.0, 0.9));
    progress.at(0.9);
    overlays_.syncWithScene(sceneRoot_);
    // The open editor keeps showing the objects of the root.
    gatherPickableObjects(!isEditorOpen());
    progress.at(1.0);
    return result;
}

void EnvironmentModel::releaseScene()
{
    std::vector<SoGroup*> groups;
    if (sceneRoot_)
        groups.push_back(sceneRoot_);
    if (scene_ && scene_->environmentKit)
        if (auto* gathered = static_cast<SoGroup*>(scene_->environmentKit->getPart("ekEnvLights", FALSE)))
            groups.push_back(gathered);
    std::vector<SoNode*> objects;
    for (SoGroup* group : groups) {
        for (int i = 0; i < group->getNumChildren(); ++i) {
            group->getChild(i)->ref();
            objects.push_back(group->getChild(i));
        }
        group->removeAllChildren();
    }
    StepsProgress progress(languageText("EnvironmentCloseProgressTitle"), kSceneProgressAfterMs);
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->unref();
        if (progress && i % 32 == 0)
            progress.at(double(i) / double(objects.size()));
    }
}

bool EnvironmentModel::keepsStoredScene() const
{
    if (!stored_)
        return false;
    if (!stored_->unreadable)
        return true;
    // A refused scene's bytes stay until something is put in its place: in the empty root or
    // among the objects gathered out of it.
    if (sceneRoot_ && sceneRoot_->getNumChildren() > 0)
        return false;
    SoNode* gathered = scene_->environmentKit ? scene_->environmentKit->getPart("ekEnvLights", FALSE) : nullptr;
    return !gathered || !gathered->getChildren() || gathered->getChildren()->getLength() == 0;
}

int EnvironmentModel::writeStoredScene(CBinFile& file)
{
    try {
        int32_t tag = kEnvironmentSceneTag;
        file.writeChecked(&tag, 4);
        int32_t position = static_cast<int32_t>(file.tell());
        file.writeChecked(&position, 4);
        file.writeChecked(stored_->buffer.get(), static_cast<int32_t>(stored_->size));
        tag = kEnvironmentSceneEndTag;
        file.writeChecked(&tag, 4);
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return -1;
    }
    return 0;
}

int EnvironmentModel::writeScene(CBinFile& file, const std::function<void(double)>& progress)
{
    if (keepsStoredScene())
        return writeStoredScene(file);
    ensureScene();
    try {
        int32_t tag = kEnvironmentSceneTag;
        file.writeChecked(&tag, 4);
        int32_t position = static_cast<int32_t>(file.tell());
        file.writeChecked(&position, 4);

        void* start = std::malloc(kSceneBufferStart);
        SoOutput out;
        if (start)
            out.setBuffer(start, kSceneBufferStart, growSceneBuffer);
        out.setBinary(TRUE);
        void* bytes = nullptr;
        size_t size = 0;
        if (start) {
            // The writer meets each object twice: as it counts the references, then as it writes.
            const size_t steps = progress ? 2 * pickableObjectsBelow(sceneRoot_) : 0;
            size_t met = 0;
            if (steps > 0)
                PickableShapeKit::setWriteObserver([&](bool) {
                    if (++met % 32 == 0)
                        progress(double(met) / double(steps));
                });
            SoWriteAction writer(&out);
            writer.apply(sceneRoot_);
            if (steps > 0)
                PickableShapeKit::setWriteObserver(nullptr);
            out.getBuffer(bytes, size);
        }
        if (!bytes) {
            std::free(start);
            showMessageKey("ErEnvFileWriteMemAlloc", MsgButtons::Ok, MsgIcon::Error);
            return -1;
        }
        // Written from the output's buffer, which is then let go of.
        const bool fits = size <= static_cast<size_t>(INT32_MAX);
        try {
            if (fits)
                file.writeChecked(bytes, static_cast<int32_t>(size));
        } catch (...) {
            out.resetBuffer();
            std::free(bytes);
            throw;
        }
        out.resetBuffer();
        std::free(bytes);
        if (!fits)
            throw CFileException(CFileException::generic, EOVERFLOW);
        tag = kEnvironmentSceneEndTag;
        file.writeChecked(&tag, 4);
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return -1;
    }
    return 0;
}

bool EnvironmentModel::read(CBinFile& file, int version)
{
    readProblem_.clear();
    int32_t tag = 0;
    if (file.readChecked(&tag, 4) != 4 || tag != kEnvironmentModelTag)
        return false;
    int infoResult = 0;
    if (file.readChecked(&loaded_, 1) == 1) {
        // A short read leaves the rest to the scene tags; counts the block cannot hold fail it.
        infoResult = info_.read(file, version);
        if (infoResult < 0)
            return false;
    }
    // A camera set out of step or with counts it cannot hold is a damaged block.
    if (!cameras_.read(file, version))
        return false;
    overlays_.clear();
    overlays_.read(file);
    // The patches stored with a whole information record of the current layout were collected
    // from the scene that follows: they are kept, not collected again (which would also change
    // their order, the objects coming back reversed from their gathering).
    if (!readScene(file, version, infoResult == 1 && version >= 75))
        return false;
    // A scene kept unread is matched with the overlays when it is read.
    if (sceneIsPending())
        return true;
    // The overlays are matched against the labels of every pickable object, gathered or not.
    restorePickableObjects();
    overlays_.syncWithScene(sceneRoot_);
    gatherPickableObjects(true);
    return true;
}

bool EnvironmentModel::sceneIsPending() const
{
    return stored_ && !sceneReady_;
}

SoSeparator* EnvironmentModel::sceneRoot() const
{
    const_cast<EnvironmentModel*>(this)->ensureScene();
    return sceneRoot_;
}

void EnvironmentModel::ensureScene()
{
    if (sceneReady_)
        return;
    if (stored_ && !stored_->unreadable) {
        readStoredScene();
        return;
    }
    SoSeparator* root = sceneRoot_ ? sceneRoot_ : new SoSeparator;
    root->ref();
    installScene(root, false, false);
    root->unref();
}

void EnvironmentModel::readStoredScene()
{
    // Everything below may ask for the scene again: it is taken as ready from here on.
    sceneReady_ = true;
    StoredScene& stored = *stored_;
    std::string imageFolder = folderPath(DP_ENVIRONIMAGES);
    SoInput::addDirectoryFirst(imageFolder.c_str());
    // A scene that takes a while shows the progress window: the read to 90 %, its check and
    // installation the rest.
    StepsProgress progress(languageText("SceneReadProgressTitle"), kSceneProgressAfterMs);
    SoNode* node = nullptr;
    SceneFault fault;
    bool readOk = false;
    {
        SceneReadErrorScope errors;
        readOk = readScannedNode(stored.buffer.get(), stored.size, stored.scan, node, fault, progress.step(0.0, 0.9));
    }
    progress.at(0.95);
    SoInput::removeDirectory(imageFolder.c_str());
    clearPickableGroup();
    if (!readOk) {
        // The case stays open with an empty scene; its block stays for a save.
        const std::string message = sceneFaultMessage(fault, stored.path);
        logDebugLine(message);
        passSceneReadErrorReport(message);
        stored.unreadable = true;
        auto* empty = new SoSeparator;
        empty->ref();
        installScene(empty, false, false);
        empty->unref();
        progress.close();
        showMessage(message, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    clearReferenceOnlyNames(node);
    SoSeparator* root = nullptr;
    if (node->isOfType(SoSeparator::getClassTypeId())) {
        root = static_cast<SoSeparator*>(node);
    } else {
        root = new SoSeparator;
        root->addChild(node);
    }
    root->ref();
    installScene(root, false, false);
    root->unref();
    node->unref();
    stored_.reset();
    // As a case read with its scene: the overlays are matched against every pickable object.
    restorePickableObjects();
    overlays_.syncWithScene(sceneRoot_);
    gatherPickableObjects(true);
    progress.at(1.0);
}

bool EnvironmentModel::readScene(CBinFile& file, int version, bool keepStoredPatches)
{
    int32_t tag = 0, offset = 0;
    if (file.readChecked(&tag, 4) != 4 || tag != kEnvironmentSceneTag)
        return false;
    if (file.readChecked(&offset, 4) != 4)
        return false;

    // The scene reader reads ahead: give it the rest of the file (a file held in memory as it
    // is, else a copy) and move on by exactly the bytes it took for one scene.
    int64_t start = file.tell();
    int64_t left = file.bytesLeft();
    if (left <= 0 || left > INT32_MAX)
        return false;
    platform::LargeBuffer copy;
    const char* rest = nullptr;
    if (file.isInMemory()) {
        rest = file.memoryData() + start;
    } else {
        try {
            copy = platform::LargeBuffer(static_cast<size_t>(left));
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (file.readChecked(copy.get(), static_cast<int32_t>(left)) != left)
            return false;
        rest = copy.get();
    }
    auto refuse = [&](const SceneFault& fault) {
        readProblem_ = sceneFaultMessage(fault, file.path());
        logDebugLine(readProblem_);
        passSceneReadErrorReport(readProblem_);
        return false;
    };
    size_t used = 0;
    // A binary scene of a case whose patches are stored with it is checked by its scan now and
    // read when first needed; the scan also gives its extent.
    if (keepStoredPatches && isBinaryScene(rest, static_cast<size_t>(left))) {
        // A large scene shows the progress window while it is scanned.
        StepsProgress progress(languageText("SceneReadProgressTitle"), kSceneProgressAfterMs);
        SceneScan scan =
            scanBinaryScene(rest, static_cast<size_t>(left), SceneScanExtent::FirstNode, progress.step(0.0, 1.0));
        progress.close();
        if (!scan.ok)
            return refuse({SceneFault::Refused, scan.fault});
        auto stored = std::make_unique<StoredScene>();
        // The copy of the file's rest becomes the stored block when little follows the scene
        // (the end tag in a case file); otherwise the scene's bytes are copied out.
        if (copy && static_cast<size_t>(left) <= scan.end + 4096) {
            stored->buffer = std::move(copy);
        } else {
            stored->buffer = platform::LargeBuffer(scan.end);
            std::memcpy(stored->buffer.get(), rest, scan.end);
        }
        stored->size = scan.end;
        used = scan.end;
        stored->scan = std::move(scan);
        stored->path = file.path();
        stored->version = version;
        stored_ = std::move(stored);
        sceneReady_ = false;
    } else {
        // Textures named by file are looked for in the environment images folder first.
        std::string imageFolder = folderPath(DP_ENVIRONIMAGES);
        SoInput::addDirectoryFirst(imageFolder.c_str());
        SoNode* node = nullptr;
        SceneFault fault;
        bool readOk = false;
        {
            SceneReadErrorScope errors;
            // A scene whose shapes index outside their arrays would crash the first traversal.
            readOk = readCheckedNode(rest, static_cast<size_t>(left), node, &used, fault);
        }
        SoInput::removeDirectory(imageFolder.c_str());
        if (!readOk)
            return refuse(fault);
        clearReferenceOnlyNames(node);
        SoSeparator* root = nullptr;
        if (node->isOfType(SoSeparator::getClassTypeId())) {
            root = static_cast<SoSeparator*>(node);
        } else {
            root = new SoSeparator;
            root->addChild(node);
        }
        root->ref();
        // Older scenes carry soil values that no longer mean what they meant. They are cleared
        // while every object is still in the root, before showing gathers some out of it.
        if (version < 62)
            zeroSoilValues(root);
        stored_.reset();
        // The objects gathered from the scene being replaced must not return into the new one.
        sceneReady_ = true;
        clearPickableGroup();
        installScene(root, false, !keepStoredPatches);
        root->unref();
        node->unref();
    }

    file.seek(start + static_cast<int64_t>(used), CBinFile::begin);
    int32_t endTag = 0;
    return file.readChecked(&endTag, 4) == 4 && endTag == kEnvironmentSceneEndTag;
}
