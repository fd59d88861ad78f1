#pragma once
// The result windows of a case: the list of their nodes (ids "PL" + slot), its section of the
// case file (tag 1005: a directory, one record per open window, then the playback variable
// lists), the restore of the windows when a case is opened, and the operations that act on all
// result windows at once. The list owns every node; windows hold plain pointers to theirs and
// remove their node when they close. What the list needs of the main view it asks of
// resultsHost(); windows are made by the makers the application installs (ResultWindowMakers).
#include "calc/CameraTarget.h"
#include "foundation/CaseFile.h"
#include "foundation/QelManager.h"
#include "results/PlaybackVarListMgr.h"

#include <bitset>
#include <cstdint>
#include <memory>

class CalcManager;
class CameraKit;
class CameraSetup;
class PlayPrevNode;
class PlaybackNode;
struct RenderOptions;

class PlaybackManager : public QelManager, public CaseSectionOwner {
public:
    static constexpr int32_t kSectionTag = 1005;
    // File versions: kinds above 11 were one lower before 79; the variable lists follow the
    // records from 87; Video Creator records carry their traffic-signal start from 95.
    static constexpr int32_t kKindShiftVersion = 79;
    static constexpr int32_t kVariableListsVersion = 87;
    static constexpr int32_t kEventSignalVersion = 95;
    // After the variable lists, the Video Creator's settings that the records do not hold: tag,
    // int16 block version 1, the node's id and its destination. A reader that does not know the
    // block never reaches it (the next section is found by its offset); a case without it keeps
    // the defaults.
    static constexpr int32_t kVideoCreatorBlockTag = 1105;

    explicit PlaybackManager(CaseFile* container = nullptr);
    ~PlaybackManager() override;

    // ---- nodes
    // Adds a node (a new id when id is 0) and makes it the current window; its id.
    int32_t addResultNode(std::unique_ptr<PlayPrevNode> node, int32_t id = 0);
    PlayPrevNode* resultNode(int32_t id) const;
    // resultNode, with the missing-node message naming the caller.
    PlayPrevNode* getResultNode(int32_t id, const char* callerTag) const;
    PlayPrevNode* resultNodeAt(int32_t index) const;
    int countNodesOfKind(int32_t kind) const;
    // The first node of kind 18; null when none.
    PlaybackNode* findVideoCreatorNode() const;
    // The main view's Video Creator: the one last made or read; null when it is gone.
    PlaybackNode* videoCreatorNode() const;
    void setVideoCreatorNode(PlaybackNode* node);

    // The current window's camera kit, camera set-up and camera targets; null (empty) when there
    // is no current window (the lookup reports it).
    CameraKit* getCurrentCameraKit() const;
    CameraSetup* getCurrentCameraSetup() const;
    CameraTargetList getCurrentObjectBasedCameraInfo() const;

    // The render options of the settings to every window, by kind.
    void applyRenderOptions();
    void applyRenderOptions(const RenderOptions& options);
    // The Video Creator's current camera stops following objects (saying so when it did).
    void resetPlaybackCamera();

    PlaybackVarListMgr& varLists() { return varLists_; }
    const PlaybackVarListMgr& varLists() const { return varLists_; }

    // ---- the case
    CaseFile* container() const { return container_; }
    CalcManager* events() const;
    // The case's playback output interval (seconds).
    float playbackInterval() const;
    // The case file version of the read in progress (the container's otherwise).
    int32_t readingVersion() const;

    // ---- the section
    // Writes the section at the current position: the open windows of the seven lists in the
    // file's order, then the variable lists. False after "ErPlaybackBadFileWriteMsg".
    bool write(CBinFile& file);
    // Reads the section at position (-1: where the file stands); the flag goes to every node.
    // False after "ErPlaybackBadFileReadMsg"; the nodes read before a failure stay listed.
    bool read(CBinFile& file, int32_t position, int32_t flag);
    // One window per node, at the node's place, through the installed makers.
    void openWindows();

    bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) override;
    bool writeSection(CBinFile& file, CaseFile& container) override;
    // After a case is read: the variable lists are validated and the windows opened.
    void finishCaseLoad(CaseFile& container) override;
    void attachContainer(CaseFile& container) override { container_ = &container; }

private:
    // The slots of the listed result-window ids while a section is read: a stored id is checked
    // against them instead of searching the list for every record (taken again when the list
    // changes other than by the read).
    class ListedIds {
    public:
        explicit ListedIds(const PlaybackManager& manager);
        // True when a listed node has the id (which the list owns).
        bool holds(int32_t id);
        void add(int32_t id);

    private:
        void refill();
        const PlaybackManager& manager_;
        std::bitset<kSlotCount> slots_;
        uint64_t changes_ = 0;
    };

    bool readRecords(CBinFile& file, int32_t position, int32_t flag);
    bool takeReadNode(std::unique_ptr<PlayPrevNode> node, ListedIds& listed);
    bool sectionEndsAt(const CBinFile& file) const;
    void writeVideoCreatorBlock(CBinFile& file, const std::vector<PlayPrevNode*>& written);
    // Reads the block when the section holds one; anything else there is passed over.
    void readVideoCreatorBlock(CBinFile& file);

    CaseFile* container_;
    PlaybackVarListMgr varLists_;
    int32_t videoCreatorId_ = 0;
    int32_t readingVersion_ = 0;
    int64_t sectionStart_ = 0;
};

// Makes the case containers keep their result windows in a PlaybackManager.
void registerPlaybackSection();
