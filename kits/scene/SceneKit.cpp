// CLASS SceneKit
// -->"this"
// -->   "skMainSep"
// -->      "skCallback"
// -->      "skSAESwitch"
// -->      "skChildList"   (list of any node, in a transform separator)
#include "kits/scene/SceneKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransformSeparator.h>

SO_KIT_SOURCE(SceneKit);

void SceneKit::initClass()
{
    SO_KIT_INIT_CLASS(SceneKit, SoBaseKit, "BaseKit");
}

SceneKit::SceneKit()
{
    SO_KIT_CONSTRUCTOR(SceneKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(skMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(skCallback, SoCallback, TRUE, skMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(skSAESwitch, SoSwitch, TRUE, skMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_LIST_ENTRY(skChildList, SoTransformSeparator, FALSE, skMainSep, "", SoNode, TRUE);
    SO_KIT_INIT_INSTANCE();
}

SceneKit::~SceneKit() = default;

SoNodeKitListPart* SceneKit::list()
{
    return static_cast<SoNodeKitListPart*>(getAnyPart("skChildList", TRUE));
}

void SceneKit::clear()
{
    SoNodeKitListPart* l = list();
    while (l->getNumChildren() > 0)
        l->removeChild(l->getNumChildren() - 1);
    mainObject_ = nullptr;
}

void SceneKit::addChild(SoNode* node)
{
    if (node)
        list()->addChild(node);
}

bool SceneKit::hasChild(SoNode* node)
{
    return node && list()->findChild(node) >= 0;
}

void SceneKit::removeChild(SoNode* node)
{
    int index = node ? list()->findChild(node) : -1;
    if (index >= 0)
        list()->removeChild(index);
    if (node == mainObject_)
        mainObject_ = nullptr;
}

void SceneKit::insertFirstChild(SoNode* node)
{
    if (node)
        list()->insertChild(node, 0);
}

void SceneKit::setMainObject(SoNode* node)
{
    SoNodeKitListPart* l = list();
    int index = mainObject_ ? l->findChild(mainObject_) : -1;
    if (index >= 0) {
        if (node)
            l->replaceChild(index, node);
        else
            l->removeChild(index);
    } else if (node) {
        l->insertChild(node, 0);
    }
    mainObject_ = node;
}

int SceneKit::numChildren()
{
    return list()->getNumChildren();
}

SoNode* SceneKit::child(int index)
{
    return list()->getChild(index);
}
