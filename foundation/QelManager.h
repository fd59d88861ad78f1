#pragma once
// The bases of every object list: QelManager holds QelNode objects in insertion order (the order
// in which files are written) and owns them. Each node has a 32-bit id unique in its list: the
// list's kind base (two ASCII letters shifted left by 12) ORed with a slot of 11 bits.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Kind bases of the object lists.
constexpr int32_t kindBase(char first, char second)
{
    return (static_cast<int32_t>(first) << 20) | (static_cast<int32_t>(second) << 12);
}
constexpr int32_t kKindBaseHU = kindBase('H', 'U');  // humans and their calculation data
constexpr int32_t kKindBaseVE = kindBase('V', 'E');  // vehicles and their calculation data
constexpr int32_t kKindBaseTI = kindBase('T', 'I');  // tires
constexpr int32_t kKindBaseCA = kindBase('C', 'A');  // events
constexpr int32_t kKindBasePL = kindBase('P', 'L');  // result windows of a case
static_assert(kKindBaseHU == 0x4855000 && kKindBaseVE == 0x5645000 && kKindBaseTI == 0x5449000 &&
              kKindBaseCA == 0x4341000 && kKindBasePL == 0x504c000);

// Slots per list: the low 11 bits of an id.
constexpr int32_t kSlotCount = 2048;
constexpr int32_t kSlotMask = kSlotCount - 1;

// True when the id's kind bits (bits 12 to 27) equal the kind base.
inline bool isIdOfKind(int32_t id, int32_t kind)
{
    return (id & 0x0FFFF000) == kind;
}

class QelNode {
public:
    QelNode() = default;
    virtual ~QelNode() = default;
    QelNode(const QelNode&) = delete;
    QelNode& operator=(const QelNode&) = delete;

    // The object's name (in most classes the first field of its main record).
    virtual std::string getName() const = 0;

    int32_t id() const { return id_; }
    void setId(int32_t id) { id_ = id; }

private:
    int32_t id_ = 0;
};

class QelManager {
public:
    QelManager() = default;
    virtual ~QelManager();
    QelManager(const QelManager&) = delete;
    QelManager& operator=(const QelManager&) = delete;

    void setIdBase(int32_t base) { idBase_ = base; }
    int32_t idBase() const { return idBase_; }

    // The id of the list's current node; 0 when there is none.
    int32_t currentId() const { return currentId_; }
    void setCurrentId(int32_t id) { currentId_ = id; }

    // The lowest free slot ORed with the id base; 0 when all slots are in use. The slots of
    // every node count, whatever their kind bits.
    int32_t allocateId() const;

    // Takes the node, gives it the id (a newly allocated one when id is 0), makes that id the
    // current id and appends the node. Returns the id. A given id is not checked. A list that
    // already holds kSlotCount nodes refuses the node with the "ErListFull" message: it is
    // deleted and 0 is returned.
    int32_t addNode(std::unique_ptr<QelNode> node, int32_t id = 0);
    // Same, taking ownership of a node made with new.
    int32_t addNode(QelNode* node, int32_t id = 0) { return addNode(std::unique_ptr<QelNode>(node), id); }

    // Makes room for that many nodes in all (a reader that knows how many it adds).
    void reserveNodes(size_t total) { nodes_.reserve(total); }

    // Deletes every node, head to tail, and empties the list; the current id stays as it was.
    void deleteAll();

    int32_t count() const { return static_cast<int32_t>(nodes_.size()); }
    bool isEmpty() const { return nodes_.empty(); }
    // The node at the zero-based index; null outside the list.
    QelNode* nodeAt(int32_t index) const;
    // The id of the node at the zero-based index; 0 outside the list.
    int32_t idAt(int32_t index) const;
    // The zero-based index of the node with the id; -1 when no node has it.
    int32_t indexOf(int32_t id) const;

    // Null when the list does not own the id's kind or no node has it; else the first node with it.
    QelNode* findNode(int32_t id) const;
    // findNode; when that gives null, shows the "ErNoNodeExists" message naming the id and the
    // caller's tag (as a rule "Class::method"; may be null or empty) and returns null.
    QelNode* getNode(int32_t id, const char* callerTag) const;

    // The name of the node with the id; empty after the missing-node message.
    virtual std::string getName(int32_t id) const;
    // True when the id with its slot bits cleared equals the id base.
    virtual bool ownsId(int32_t id) const;

    // False for a blank name and for a name that another node (any id but ownId) has in its
    // first 31 characters; true otherwise.
    bool isNameAvailable(const std::string& name, int32_t ownId) const;

    // Deletes the node with the id; when it was current, the previous node (or else the next,
    // or else none) becomes current. False when no node has the id.
    bool removeNode(int32_t id);

    // The nodes in list order, for walking the list.
    const std::vector<std::unique_ptr<QelNode>>& nodes() const { return nodes_; }
    // Counts the nodes added and removed (and the list emptied): a reader that keeps facts about
    // the list sees by it that the list has changed.
    uint64_t changeCount() const { return changes_; }

private:
    std::vector<std::unique_ptr<QelNode>> nodes_;
    uint64_t changes_ = 0;
    int32_t idBase_ = 0;
    int32_t currentId_ = 0;
    // Where the last node looked up by id was: callers ask for the same node many times running
    // (every line of a variable box its object and event), so it is tried first.
    mutable std::atomic<size_t> lastFound_ {0};
};
