#pragma once
// The pickable objects of an environment's scene in the order a search for them finds them,
// found by walking the scene's children (no search action, no path for each), and whether the
// scene is plain: every object reached once, through separators only (or a group holding nothing
// but pickable objects), none inside another kit. A traversal of a plain scene traverses each
// object with the state the traversal of its own path gives it (what comes before it in its
// separators, nothing an earlier object leaves), so its objects need not be searched for and
// traversed one path at a time. Each object's own parts are walked too, for objects inside it
// and for shapes that may give triangles. Where a scene is not plain the walk stops early, and
// its objects are to be searched for as before.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PickableShapeKit;
class SoNode;

class PickableObjectWalk {
public:
    // The objects, and whether each has a shape that may give triangles (lines and points give
    // none); valid when plain.
    std::vector<PickableShapeKit*> kits;
    std::vector<bool> triangles;
    bool plain = true;

    // Walks the node's children as the children of a search's head.
    void visitChildrenOf(SoNode* head);

private:
    enum class Role : uint8_t { Other, Separator, PlainGroup, Pickable, OtherKit, Triangles, NoTriangles };
    struct Inside {
        bool pickable = false;
        bool triangles = false;
    };

    Role roleOf(const SoNode* node);
    void visit(SoNode* node, bool separated);
    // Everything below a kit's own node: its parts and what they hold.
    void look(SoNode* kit, Inside& inside);

    std::unordered_set<const SoNode*> seen_;
    std::unordered_map<int16_t, Role> roles_;
    std::vector<SoNode*> pending_;
};
