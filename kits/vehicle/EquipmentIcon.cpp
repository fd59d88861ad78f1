#include "kits/vehicle/EquipmentIcon.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/display/PickableObjectKit.h"
#include "kits/display/KitParts.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cstring>

SoSeparator* readBuiltInScene(const char* sceneText)
{
    SoInput in;
    in.setBuffer(sceneText, std::strlen(sceneText));
    return SoDB::readAll(&in);
}

bool installEquipmentIcon(PickableObjectKit* kit, const EquipmentIconStyle& style)
{
    SoSeparator* root = readBuiltInScene(style.sceneText);
    if (!root)
        return false;
    root->ref();
    // The reader may wrap the text's root separator in one of its own.
    SoNode* icon = root;
    if (root->getNumChildren() == 1 && root->getChild(0)->isOfType(SoSeparator::getClassTypeId()))
        icon = root->getChild(0);
    setAnyPartOf(kit, "poObject", icon);
    root->unref();
    kit->connectDrawSwitch(globalIntField(style.drawSwitch));
    auto* material = anyPartOf<SoMaterial>(kit, "poMaterial");
    material->diffuseColor.setValue(0, 1, 0);
    material->transparency = 0;
    if (style.reconnectPick)
        kit->connectPickSwitch(globalIntField("pickSphereSwitch"));
    kit->setName(style.nodeName);
    return true;
}
