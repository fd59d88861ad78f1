#pragma once
// A scene node the editor keeps hold of: one reference while it is kept, so that nothing done to
// the scene (a mode change dropping a surface without a face, a delete, a group) frees it under
// the holder. Whether the node is still in the editor's scene is asked where it is used
// (Editor::holdsObject); holding it only keeps it from being freed.
//
// The node's class must be complete where a HeldNode of it is set, reset or destroyed.
template <typename Node>
class HeldNode {
public:
    HeldNode() = default;
    explicit HeldNode(Node* node) { reset(node); }
    HeldNode(const HeldNode& other) { reset(other.node_); }
    HeldNode& operator=(const HeldNode& other)
    {
        reset(other.node_);
        return *this;
    }
    HeldNode& operator=(Node* node)
    {
        reset(node);
        return *this;
    }
    ~HeldNode() { reset(nullptr); }

    void reset(Node* node = nullptr)
    {
        if (node == node_)
            return;
        if (node)
            node->ref();
        Node* old = node_;
        node_ = node;
        // Last: letting go of the old node may free it, and its parts may be the new one's.
        if (old)
            old->unref();
    }
    Node* get() const { return node_; }
    Node* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const Node* node) const { return node_ == node; }
    bool operator!=(const Node* node) const { return node_ != node; }

private:
    Node* node_ = nullptr;
};
