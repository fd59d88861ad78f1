#include "results/PlaybackManager.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/AppServices.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/RecordIo.h"
#include "foundation/Resources.h"
#include "results/PlaybackNode.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/ResultsHost.h"

#include <algorithm>

PlaybackManager::PlaybackManager(CaseFile* container) : container_(container), varLists_(this)
{
    setIdBase(kKindBasePL);
}

PlaybackManager::~PlaybackManager()
{
    // The Video Creators go first: they unmark the trajectory windows they play.
    std::vector<int32_t> videoCreators;
    for (const auto& node : nodes())
        if (static_cast<PlayPrevNode*>(node.get())->kind() == kindNumber(ResultWindowKind::Playback))
            videoCreators.push_back(node->id());
    for (int32_t id : videoCreators)
        removeNode(id);
    deleteAll();
}

// ---- nodes

int32_t PlaybackManager::addResultNode(std::unique_ptr<PlayPrevNode> node, int32_t id)
{
    return addNode(std::move(node), id);
}

PlayPrevNode* PlaybackManager::resultNode(int32_t id) const
{
    return static_cast<PlayPrevNode*>(findNode(id));
}

PlayPrevNode* PlaybackManager::getResultNode(int32_t id, const char* callerTag) const
{
    return static_cast<PlayPrevNode*>(getNode(id, callerTag));
}

PlayPrevNode* PlaybackManager::resultNodeAt(int32_t index) const
{
    return static_cast<PlayPrevNode*>(nodeAt(index));
}

int PlaybackManager::countNodesOfKind(int32_t kind) const
{
    int n = 0;
    for (const auto& node : nodes())
        if (static_cast<PlayPrevNode*>(node.get())->kind() == kind)
            ++n;
    return n;
}

PlaybackNode* PlaybackManager::findVideoCreatorNode() const
{
    for (const auto& node : nodes())
        if (static_cast<PlayPrevNode*>(node.get())->kind() == kindNumber(ResultWindowKind::Playback))
            return static_cast<PlaybackNode*>(node.get());
    return nullptr;
}

PlaybackNode* PlaybackManager::videoCreatorNode() const
{
    PlayPrevNode* node = videoCreatorId_ ? resultNode(videoCreatorId_) : nullptr;
    return node ? node->asPlaybackNode() : nullptr;
}

void PlaybackManager::setVideoCreatorNode(PlaybackNode* node)
{
    videoCreatorId_ = node ? node->id() : 0;
}

CameraKit* PlaybackManager::getCurrentCameraKit() const
{
    PlayPrevNode* node = getResultNode(currentId(), "PlaybackManager::getCurrentCameraKit");
    return node ? node->getCameraKit() : nullptr;
}

CameraSetup* PlaybackManager::getCurrentCameraSetup() const
{
    PlayPrevNode* node = getResultNode(currentId(), "PlaybackManager::getCurrentCameraSetup");
    return node ? node->getCameraSetup() : nullptr;
}

CameraTargetList PlaybackManager::getCurrentObjectBasedCameraInfo() const
{
    PlayPrevNode* node = getResultNode(currentId(), "PlaybackManager::getCurrentObjectBasedCameraInfo");
    return node ? node->getCameraTargets() : CameraTargetList();
}

// ---- operations on every window

void PlaybackManager::applyRenderOptions()
{
    if (const Configuration* settings = theConfiguration())
        applyRenderOptions(settings->renderOptions);
}

void PlaybackManager::applyRenderOptions(const RenderOptions& options)
{
    for (const auto& entry : nodes()) {
        auto* node = static_cast<PlayPrevNode*>(entry.get());
        std::optional<ResultList> list;
        switch (static_cast<ResultWindowKind>(node->kind())) {
        case ResultWindowKind::DamageProfiles:
            // Only the window the kind and method name: a damage-profile node shown otherwise
            // keeps its settings.
            if (CalcNode* event = node->getCalcNode(0))
                list = isReconstructionMethod(*event) ? ResultList::SceneReport : ResultList::DamageProfile;
            break;
        case ResultWindowKind::MomDiagramDamage:
        case ResultWindowKind::MomDiagramScene:
        case ResultWindowKind::SiteDrawing:
            list = ResultList::SceneReport;
            break;
        case ResultWindowKind::TrajectorySimulation:
            list = ResultList::Trajectory;
            break;
        case ResultWindowKind::Playback:
            list = ResultList::VideoCreator;
            break;
        case ResultWindowKind::DamageStudio:
            list = ResultList::DamageStudio;
            break;
        default:
            break;
        }
        if (!list)
            continue;
        node->applyRenderOptions(options);
        resultsHost().applyRenderAreaOptions(*list, node->id());
    }
}

void PlaybackManager::resetPlaybackCamera()
{
    PlaybackNode* videoCreator = findVideoCreatorNode();
    CameraSetup* setup = videoCreator ? videoCreator->getCameraSetup() : nullptr;
    if (!setup)
        return;
    CameraEntry& camera = setup->currentCamera();
    if (camera.selectedView == 0 && camera.viewValue == 0)
        return;
    std::string text = languageText("PlaybackObjectListChanged");
    if (text.empty())
        text = "The playback camera has been reset because the object list has changed.";
    showMessage(text, MsgButtons::Ok, MsgIcon::Warning);
    camera.selectedView = 0;
    camera.viewValue = 0;
    std::fill(std::begin(camera.text), std::end(camera.text), '\0');
}

// ---- the case

CalcManager* PlaybackManager::events() const
{
    return container_ ? container_->sectionAs<CalcManager>(CaseSection::Events) : nullptr;
}

float PlaybackManager::playbackInterval() const
{
    if (container_)
        return container_->timing().frameInterval;
    const Configuration* settings = theConfiguration();
    return settings ? settings->playbackInterval : 0.0333f;
}

int32_t PlaybackManager::readingVersion() const
{
    if (readingVersion_ > 0)
        return readingVersion_;
    return container_ ? container_->fileVersion() : CaseFile::kNewestVersion;
}

// ---- the section

bool PlaybackManager::write(CBinFile& file)
{
    const ResultsHost& host = resultsHost();
    std::vector<PlayPrevNode*> open;
    for (ResultList list : kResultListFileOrder)
        for (int32_t id : host.openWindowIds(list))
            if (PlayPrevNode* node = resultNode(id))
                open.push_back(node);

    SectionDirectory directory(static_cast<int32_t>(open.size()));
    directory.tag = kSectionTag;
    directory.write(file, false);
    bool ok = true;
    for (PlayPrevNode* node : open) {
        const int32_t offset = static_cast<int32_t>(file.tell());
        int32_t kind = node->kind();
        file.transferValue(kind, kTransferWrite);
        if (!node->write(file)) {
            ok = false;
            break;
        }
        directory.addEntry(offset, node->getName());
    }
    ok = ok && varLists_.readWrite(file, false);
    if (ok)
        writeVideoCreatorBlock(file, open);
    if (!ok) {
        showMessageKey("ErPlaybackBadFileWriteMsg");
        return false;
    }
    directory.write(file, true);
    return true;
}

bool PlaybackManager::read(CBinFile& file, int32_t position, int32_t flag)
{
    bool ok = false;
    try {
        ok = readRecords(file, position, flag);
    } catch (const CFileException&) {
        ok = false;
    }
    readingVersion_ = 0;
    if (!ok)
        showMessageKey("ErPlaybackBadFileReadMsg");
    return ok;
}

bool PlaybackManager::readRecords(CBinFile& file, int32_t position, int32_t flag)
{
    if (position < -1)
        return false;
    if (position >= 0) {
        if (position > file.length())
            return false;
        file.seek(position, CBinFile::begin);
    }
    readingVersion_ = container_ ? container_->fileVersion() : CaseFile::kNewestVersion;
    const int32_t version = readingVersion_;
    SectionDirectory directory;
    if (!directory.read(file))
        return false;
    ListedIds listed(*this);
    reserveNodes(size_t(count()) + size_t(directory.count));
    // The key made once (a text of its length is allocated each time it is made).
    static const std::string progressKey = "PaneTextPlaybackObjectRead";
    for (int32_t i = 0; i < directory.count; ++i) {
        showLoadProgressText(progressKey, i, directory.count);
        const int64_t recordAt = directory.entries[size_t(i)].offset;
        int32_t kind = 0;
        file.seek(recordAt, CBinFile::begin);
        if (!file.transferValue(kind, kTransferRead))
            return false;
        // Before 79 every kind above 11 was stored one lower.
        if (version < kKindShiftVersion && kind > 11)
            kind += 1;
        std::unique_ptr<PlayPrevNode> node;
        if (kind == kindNumber(ResultWindowKind::Playback))
            node = std::make_unique<PlaybackNode>(this);
        else
            node = std::make_unique<PreviewNode>(this, kind);
        if (!node->read(file, recordAt + 4, flag) || !takeReadNode(std::move(node), listed))
            return false;
    }
    if (version < kVariableListsVersion)
        return true;
    // Cases saved before the lists were kept end the section after an empty directory.
    if (directory.count == 0 && sectionEndsAt(file)) {
        varLists_.clear();
        return true;
    }
    if (!varLists_.readWrite(file, true)) {
        varLists_.clear();
        return false;
    }
    readVideoCreatorBlock(file);
    return true;
}

void PlaybackManager::writeVideoCreatorBlock(CBinFile& file, const std::vector<PlayPrevNode*>& written)
{
    // The Video Creator's record among those written (one per case).
    PlaybackNode* creator = nullptr;
    for (PlayPrevNode* node : written)
        if (auto* found = dynamic_cast<PlaybackNode*>(node); found && !creator)
            creator = found;
    if (!creator)
        return;
    int32_t tag = kVideoCreatorBlockTag;
    int32_t id = creator->id();
    int32_t destination = creator->destination;
    RecordIo io(file, kTransferWrite);
    io.i32(tag);
    io.version(1);
    io.i32(id).i32(destination);
}

void PlaybackManager::readVideoCreatorBlock(CBinFile& file)
{
    if (sectionEndsAt(file) || file.length() - file.tell() < 14)
        return;
    try {
        int32_t tag = 0, id = 0, destination = 0;
        RecordIo io(file, kTransferRead);
        io.i32(tag);
        if (!io.ok() || tag != kVideoCreatorBlockTag)
            return;
        io.version(1);
        io.i32(id).i32(destination);
        auto* creator = dynamic_cast<PlaybackNode*>(resultNode(id));
        if (io.ok() && creator && (destination == 0 || destination == 1))
            creator->destination = destination;
    } catch (const CFileException&) {
        // Bytes this reader does not know: the defaults stay.
    }
}

PlaybackManager::ListedIds::ListedIds(const PlaybackManager& manager) : manager_(manager)
{
    refill();
}

void PlaybackManager::ListedIds::refill()
{
    slots_.reset();
    for (const auto& node : manager_.nodes())
        if (manager_.ownsId(node->id()))
            slots_.set(size_t(node->id() & kSlotMask));
    changes_ = manager_.changeCount();
}

bool PlaybackManager::ListedIds::holds(int32_t id)
{
    // The list may have changed under the read (a progress text or a message lets the program
    // run): the slots are taken again then. A slot in use is confirmed by the list itself.
    if (changes_ != manager_.changeCount())
        refill();
    return slots_.test(size_t(id & kSlotMask)) && manager_.findNode(id);
}

void PlaybackManager::ListedIds::add(int32_t id)
{
    // The read's own change of the list.
    slots_.set(size_t(id & kSlotMask));
    ++changes_;
}

bool PlaybackManager::takeReadNode(std::unique_ptr<PlayPrevNode> node, ListedIds& listed)
{
    // The node keeps its stored id, which must be a result-window id no other node has.
    const int32_t id = node->id();
    if (!ownsId(id) || listed.holds(id))
        return false;
    if (PlaybackNode* videoCreator = node->asPlaybackNode()) {
        // One Video Creator per case: a second record is read past and dropped, and the first
        // keeps its windows marked.
        if (videoCreatorNode()) {
            videoCreator->unrefTrajsims();
            node.reset();
            videoCreatorNode()->refTrajsims(false);
            return true;
        }
        if (addResultNode(std::move(node), id) == id)
            listed.add(id);
        videoCreatorId_ = id;
        return true;
    }
    if (addResultNode(std::move(node), id) == id)
        listed.add(id);
    return true;
}

bool PlaybackManager::sectionEndsAt(const CBinFile& file) const
{
    // The environment section follows this one.
    const int64_t here = file.tell();
    if (here >= file.length())
        return true;
    if (!container_)
        return false;
    const CaseSeekTable& table = container_->seekTable();
    return table.environmentOffset > table.playbackOffset && here == table.environmentOffset;
}

void PlaybackManager::openWindows()
{
    ResultsHost& host = resultsHost();
    const bool studio = host.damageStudioAvailable();
    // The makers may list or drop nodes: walk a copy of the ids.
    std::vector<int32_t> ids;
    for (const auto& node : nodes())
        ids.push_back(node->id());
    for (int32_t id : ids) {
        PlayPrevNode* node = resultNode(id);
        if (!node)
            continue;
        const bool videoCreator = node->kind() == kindNumber(ResultWindowKind::Playback);
        CalcNode* event = videoCreator ? nullptr : node->getCalcNode(0);
        std::optional<ResultWindowPlace> place = restoredWindowPlace(node->kind(), event, studio);
        if (!place)
            continue;
        ResultWindowRequest request;
        request.node = node;
        request.event = event;
        request.place = *place;
        request.title = node->getName();
        request.restoring = true;
        if (!resultWindowMakers().make(request))
            continue;
        if (ResultWindowTitles* titles = host.windowTitles())
            titles->add(request.title);
    }
}

bool PlaybackManager::readSection(CBinFile& file, int32_t offset, bool, CaseFile& container)
{
    container_ = &container;
    return read(file, offset, 0);
}

bool PlaybackManager::writeSection(CBinFile& file, CaseFile& container)
{
    container_ = &container;
    return write(file);
}

void PlaybackManager::finishCaseLoad(CaseFile& container)
{
    container_ = &container;
    varLists_.validate();
    openWindows();
}

void registerPlaybackSection()
{
    registerCaseSection(CaseSection::Playback, [](bool) { return std::make_unique<PlaybackManager>(); });
}
