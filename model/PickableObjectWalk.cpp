#include "model/PickableObjectWalk.h"

#include "kits/scene/PickableShapeKit.h"

#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedNurbsCurve.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

PickableObjectWalk::Role PickableObjectWalk::roleOf(const SoNode* node)
{
    const SoType type = node->getTypeId();
    auto found = roles_.find(type.getKey());
    if (found != roles_.end())
        return found->second;
    Role role = Role::Other;
    if (type.isDerivedFrom(PickableShapeKit::getClassTypeId()))
        role = Role::Pickable;
    else if (type.isDerivedFrom(SoBaseKit::getClassTypeId()))
        role = Role::OtherKit;
    else if (type.isDerivedFrom(SoSeparator::getClassTypeId()))
        role = Role::Separator;
    else if (type == SoGroup::getClassTypeId())
        role = Role::PlainGroup;
    // Shapes that give lines or points only: a traversal's triangle callbacks never see them.
    else if (type.isDerivedFrom(SoLineSet::getClassTypeId()) || type.isDerivedFrom(SoIndexedLineSet::getClassTypeId()) ||
             type.isDerivedFrom(SoPointSet::getClassTypeId()) || type.isDerivedFrom(SoNurbsCurve::getClassTypeId()) ||
             type.isDerivedFrom(SoIndexedNurbsCurve::getClassTypeId()))
        role = Role::NoTriangles;
    else if (type.isDerivedFrom(SoShape::getClassTypeId()))
        role = Role::Triangles;
    roles_.emplace(type.getKey(), role);
    return role;
}

void PickableObjectWalk::visitChildrenOf(SoNode* head)
{
    if (SoChildList* children = head->getChildren())
        for (int i = 0; i < children->getLength() && plain; ++i)
            visit((*children)[i], true);
}

void PickableObjectWalk::visit(SoNode* node, bool separated)
{
    if (!plain)
        return;
    const Role role = roleOf(node);
    if (role == Role::Pickable) {
        Inside inside;
        look(node, inside);
        if (!separated || inside.pickable || !seen_.insert(node).second) {
            plain = false;
            return;
        }
        kits.push_back(static_cast<PickableShapeKit*>(node));
        triangles.push_back(inside.triangles);
        return;
    }
    if (role == Role::OtherKit) {
        Inside inside;
        look(node, inside);
        plain = !inside.pickable;
        return;
    }
    SoChildList* children = node->getChildren();
    if (!children)
        return;
    bool onlyObjects = role == Role::PlainGroup;
    for (int i = 0; i < children->getLength() && onlyObjects; ++i)
        onlyObjects = roleOf((*children)[i]) == Role::Pickable;
    const bool below = separated && (role == Role::Separator || onlyObjects);
    for (int i = 0; i < children->getLength() && plain; ++i)
        visit((*children)[i], below);
}

void PickableObjectWalk::look(SoNode* kit, Inside& inside)
{
    pending_.assign(1, kit);
    while (!pending_.empty()) {
        SoNode* node = pending_.back();
        pending_.pop_back();
        const Role role = roleOf(node);
        if (node != kit && role == Role::Pickable) {
            inside.pickable = true;
            return;
        }
        inside.triangles = inside.triangles || role == Role::Triangles;
        if (SoChildList* children = node->getChildren())
            for (int i = 0; i < children->getLength(); ++i)
                pending_.push_back((*children)[i]);
    }
}
