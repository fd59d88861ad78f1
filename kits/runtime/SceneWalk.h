#pragma once
// A walk over a scene that enters node kits and manipulators (everything that has children),
// in traversal order, for the lookups the search action cannot make without the scene graph's
// global "search into kits" switch, or that need the node really at the end of a path through a
// kit (the search action's paths show the kit there).
#include <Inventor/SoPath.h>
#include <Inventor/SoType.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// Calls visit(node, parent) for root and every node below it, depth first; visit returns false to
// stop the walk. Returns false when stopped.
template <typename Visit>
bool walkScene(SoNode* root, Visit visit, SoNode* parent = nullptr)
{
    if (!root || !visit(root, parent))
        return false;
    SoChildList* children = root->getChildren();
    if (!children)
        return true;
    for (int i = 0; i < children->getLength(); ++i)
        if (!walkScene((*children)[i], visit, root))
            return false;
    return true;
}

// Every node of the type (or derived from it) under root, in traversal order. Whether a node's
// type is one of them is asked once per type: a scene of many objects repeats a few types.
inline std::vector<SoNode*> nodesOfType(SoNode* root, SoType type)
{
    std::vector<SoNode*> found;
    std::unordered_map<int16_t, bool> ofType;
    walkScene(root, [&](SoNode* node, SoNode*) {
        const SoType nodeType = node->getTypeId();
        auto known = ofType.find(nodeType.getKey());
        if (known == ofType.end())
            known = ofType.emplace(nodeType.getKey(), nodeType.isDerivedFrom(type)).first;
        if (known->second)
            found.push_back(node);
        return true;
    });
    return found;
}

// The node that holds target among its children; null when target is not under root.
inline SoNode* parentOfNode(SoNode* root, SoNode* target)
{
    SoNode* holder = nullptr;
    walkScene(root, [&](SoNode* node, SoNode* parent) {
        if (node == target && parent) {
            holder = parent;
            return false;
        }
        return true;
    });
    return holder;
}

// The number of nodes of a path including those hidden inside node kits (the path's own length
// stops at the first kit): a path forks from itself at its last node.
inline int fullPathLength(const SoPath* path)
{
    return path ? path->findFork(path) + 1 : 0;
}

// The node really at the end of a path, also when that is a part inside a node kit.
inline SoNode* fullPathTail(const SoPath* path)
{
    const int length = fullPathLength(path);
    return length > 0 ? path->getNode(length - 1) : nullptr;
}

// A path from root to target through groups and kits alike (the first one in traversal order),
// referenced; null when target is not under root. The caller unrefs it.
inline SoPath* pathToNode(SoNode* root, SoNode* target)
{
    if (!root || !target)
        return nullptr;
    std::vector<int> indices;
    // Depth first, keeping the child indices of the chain that leads to the target.
    struct Finder {
        SoNode* target;
        std::vector<int>& chain;
        bool find(SoNode* node)
        {
            if (node == target)
                return true;
            SoChildList* children = node->getChildren();
            for (int i = 0; children && i < children->getLength(); ++i) {
                chain.push_back(i);
                if (find((*children)[i]))
                    return true;
                chain.pop_back();
            }
            return false;
        }
    } finder{target, indices};
    if (!finder.find(root))
        return nullptr;
    auto* path = new SoPath(root);
    path->ref();
    for (int index : indices)
        path->append(index);
    return path;
}
