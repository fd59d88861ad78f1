#include "kits/vehicle/EquipmentIcon.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/display/PickableObjectKit.h"
#include "kits/display/KitParts.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cstring>
#include <unordered_map>

SoSeparator* readBuiltInScene(const char* sceneText)
{
    SoInput in;
    in.setBuffer(sceneText, std::strlen(sceneText));
    return SoDB::readAll(&in);
}

namespace {

// The icon of each scene text, read once (a vehicle's kits make dozens of icons of a few texts);
// null when the text does not read. Kept for the program's life.
SoNode* iconRead(const char* sceneText)
{
    static auto* icons = new std::unordered_map<const char*, SoNode*>;
    auto found = icons->find(sceneText);
    if (found != icons->end())
        return found->second;
    SoNode* icon = nullptr;
    if (SoSeparator* root = readBuiltInScene(sceneText)) {
        root->ref();
        // The reader may wrap the text's root separator in one of its own.
        icon = root;
        if (root->getNumChildren() == 1 && root->getChild(0)->isOfType(SoSeparator::getClassTypeId()))
            icon = root->getChild(0);
        icon->ref();
        root->unref();
    }
    icons->emplace(sceneText, icon);
    return icon;
}

}  // namespace

bool installEquipmentIcon(PickableObjectKit* kit, const EquipmentIconStyle& style)
{
    SoNode* read = iconRead(style.sceneText);
    if (!read)
        return false;
    // Each kit has an icon of its own, a copy of the one read.
    SoNode* icon = read->copy();
    icon->ref();
    setAnyPartOf(kit, "poObject", icon);
    icon->unref();
    kit->connectDrawSwitch(globalIntField(style.drawSwitch));
    auto* material = anyPartOf<SoMaterial>(kit, "poMaterial");
    material->diffuseColor.setValue(0, 1, 0);
    material->transparency = 0;
    if (style.reconnectPick)
        kit->connectPickSwitch(globalIntField("pickSphereSwitch"));
    kit->setName(style.nodeName);
    return true;
}
