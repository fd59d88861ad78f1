/*
 * Keeps an owning list of nodes, hands out their ids and finds them again by id, index or name.
 * Adding and removing also keep the current id and the change count up to date. Lookups go through
 * findNode, and getNode adds a message for the user when it finds nothing.
 */
#include "foundation/QelManager.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <bitset>
#include <cstring>

QelManager::~QelManager()
{
    // Derived managers delete their nodes first; whatever is left goes here, head to tail.
    deleteAll();
}

int32_t QelManager::allocateId() const
{
    std::bitset<kSlotCount> used;
    // Only the slot bits are marked, so a node of another kind blocks its slot too. With base
    // 0x5449000 and slots 0 and 1 taken, the new id is 0x5449002.
    for (const auto& node : nodes_)
        used.set(static_cast<size_t>(node->id() & kSlotMask));
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (!used.test(static_cast<size_t>(slot)))
            return slot | idBase_;
    }
    return 0;
}

int32_t QelManager::addNode(std::unique_ptr<QelNode> node, int32_t id)
{
    if (!node)
        return 0;
    // Below this limit allocateId always finds a slot, since each node takes up at most one of the
    // 2048.
    if (count() >= kSlotCount) {
        // Every slot is taken: an object past the id space would share an id, and the list's
        // file section could not be read back.
        showMessage(formatText(languageText("ErListFull"), kSlotCount), MsgButtons::Ok, MsgIcon::Error);
        return 0;
    }
    if (id == 0)
        id = allocateId();
    node->setId(id);
    currentId_ = id;
    nodes_.push_back(std::move(node));
    ++changes_;
    return id;
}

void QelManager::deleteAll()
{
    // The list is empty while the nodes go, head to tail.
    std::vector<std::unique_ptr<QelNode>> doomed;
    doomed.swap(nodes_);
    ++changes_;
    for (auto& node : doomed)
        node.reset();
}

QelNode* QelManager::nodeAt(int32_t index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return nodes_[static_cast<size_t>(index)].get();
}

int32_t QelManager::idAt(int32_t index) const
{
    QelNode* node = nodeAt(index);
    return node ? node->id() : 0;
}

int32_t QelManager::indexOf(int32_t id) const
{
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->id() == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

QelNode* QelManager::findNode(int32_t id) const
{
    if (!ownsId(id))
        return nullptr;
    const size_t last = lastFound_.load(std::memory_order_relaxed);
    // The remembered index is only a hint. It is checked against the size and the id, so removing
    // nodes need not reset it, and relaxed ordering is enough.
    if (last < nodes_.size() && nodes_[last]->id() == id)
        return nodes_[last].get();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->id() == id) {
            lastFound_.store(i, std::memory_order_relaxed);
            return nodes_[i].get();
        }
    }
    return nullptr;
}

QelNode* QelManager::getNode(int32_t id, const char* callerTag) const
{
    QelNode* node = findNode(id);
    if (node)
        return node;
    std::string text = formatText(languageText("ErNoNodeExists") + ".", id);
    if (callerTag && *callerTag)
        text += std::string("  ") + callerTag;
    showMessage(text, MsgButtons::Ok);
    return nullptr;
}

std::string QelManager::getName(int32_t id) const
{
    QelNode* node = getNode(id, nullptr);
    return node ? node->getName() : std::string();
}

bool QelManager::ownsId(int32_t id) const
{
    // Clears the low 11 bits only; an id with bit 11 set does not match a kind base.
    return (id & ~kSlotMask) == idBase_;
}

bool QelManager::isNameAvailable(const std::string& name, int32_t ownId) const
{
    // Blank: no word after leading white space.
    if (name.find_first_not_of(" \t\n\r\f\v") == std::string::npos)
        return false;
    for (const auto& node : nodes_) {
        if (node->id() == ownId)
            continue;
        // Names that differ only from the 32nd character on count as the same.
        if (std::strncmp(name.c_str(), node->getName().c_str(), 31) == 0)
            return false;
    }
    return true;
}

bool QelManager::removeNode(int32_t id)
{
    int32_t index = indexOf(id);
    if (index < 0)
        return false;
    // The neighbours are read before the erase shifts the indexes, and the current id is already
    // valid when the node's destructor runs.
    if (id == currentId_) {
        int32_t previousId = index > 0 ? idAt(index - 1) : 0;
        if (previousId != 0)
            currentId_ = previousId;
        else if (index + 1 < count())
            currentId_ = idAt(index + 1);
        else
            currentId_ = 0;
    }
    // Unlink first, so the node's destructor sees a list without it.
    std::unique_ptr<QelNode> removed = std::move(nodes_[static_cast<size_t>(index)]);
    nodes_.erase(nodes_.begin() + index);
    ++changes_;
    removed.reset();
    return true;
}
