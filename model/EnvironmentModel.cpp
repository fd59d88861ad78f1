#include "model/EnvironmentModel.h"

#include "model/EnvironmentScene.h"
#include "model/WriteFailure.h"

#include "foundation/CBinFile.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/SceneValidation.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoSeparator.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kSceneBufferStart = 4096;

void* growSceneBuffer(void* buffer, size_t size)
{
    return std::realloc(buffer, size);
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
    overlays_.syncWithScene(nullptr);
    SoSeparator* root = new SoSeparator;
    setScene(root, false);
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
    // The pickable objects are kept apart while shown; the file holds them in the root.
    restorePickableObjects();
    int result = writeScene(file);
    overlays_.syncWithScene(sceneRoot_);
    // The open editor keeps showing the objects of the root.
    gatherPickableObjects(!isEditorOpen());
    return result;
}

int EnvironmentModel::writeScene(CBinFile& file)
{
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
            SoWriteAction writer(&out);
            writer.apply(sceneRoot_);
            out.getBuffer(bytes, size);
        }
        if (!bytes) {
            std::free(start);
            showMessageKey("ErEnvFileWriteMemAlloc", MsgButtons::Ok, MsgIcon::Error);
            return -1;
        }
        // The output owns the grown buffer until it is reset; copy out before it goes.
        std::vector<char> scene(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
        out.resetBuffer();
        std::free(bytes);
        file.writeChecked(scene.data(), static_cast<int32_t>(scene.size()));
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
    // The overlays are matched against the labels of every pickable object, gathered or not.
    restorePickableObjects();
    overlays_.syncWithScene(sceneRoot_);
    gatherPickableObjects(true);
    return true;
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
    std::vector<char> copy;
    const char* rest = nullptr;
    if (file.isInMemory()) {
        rest = file.memory().data() + start;
    } else {
        copy.resize(static_cast<size_t>(left));
        if (file.readChecked(copy.data(), static_cast<int32_t>(left)) != left)
            return false;
        rest = copy.data();
    }
    // Textures named by file are looked for in the environment images folder first.
    std::string imageFolder = folderPath(DP_ENVIRONIMAGES);
    SoInput::addDirectoryFirst(imageFolder.c_str());
    SoNode* node = nullptr;
    size_t used = 0;
    std::string problem;
    bool readOk = false;
    {
        SceneReadErrorScope errors;
        // A scene whose shapes index outside their arrays would crash the first traversal.
        readOk = readCheckedNode(rest, static_cast<size_t>(left), node, &used, &problem);
    }
    SoInput::removeDirectory(imageFolder.c_str());
    if (!readOk) {
        logDebugLine(problem);
        passSceneReadErrorReport(problem);
        return false;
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
    // Older scenes carry soil values that no longer mean what they meant. They are cleared
    // while every object is still in the root, before showing gathers some out of it.
    if (version < 62)
        zeroSoilValues(root);
    // The objects gathered from the scene being replaced must not return into the new one.
    clearPickableGroup();
    installScene(root, false, !keepStoredPatches);
    root->unref();
    node->unref();

    file.seek(start + static_cast<int64_t>(used), CBinFile::begin);
    int32_t endTag = 0;
    return file.readChecked(&endTag, 4) == 4 && endTag == kEnvironmentSceneEndTag;
}
