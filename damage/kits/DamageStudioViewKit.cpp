// CLASS DamageStudioViewKit
// -->"this"
// -->   "dsvkMainSep"
// -->      "dsvkTransparencyCallback"
// -->      "dsvkOnOffSwitch"
// -->         "dsvkChild"
// -->      "dsvkRestoreCallback"
#include "damage/kits/DamageStudioViewKit.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>


SO_KIT_SOURCE(DamageStudioViewKit);



void DamageStudioViewKit::initClass()
{
    SO_KIT_INIT_CLASS(DamageStudioViewKit, SoBaseKit, "BaseKit");
}

DamageStudioViewKit::DamageStudioViewKit()
{
    SO_KIT_CONSTRUCTOR(DamageStudioViewKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(dsvkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(dsvkTransparencyCallback, SoCallback, FALSE, dsvkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsvkOnOffSwitch, SoSwitch, FALSE, dsvkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(dsvkChild, SoSeparator, FALSE, dsvkOnOffSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsvkRestoreCallback, SoCallback, FALSE, dsvkMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    setOn(true);
}

DamageStudioViewKit::~DamageStudioViewKit()
{
    restoreTransparency();
}

SoSeparator* DamageStudioViewKit::child()
{
    return static_cast<SoSeparator*>(getAnyPart("dsvkChild", TRUE));
}

void DamageStudioViewKit::setOn(bool on)
{
    static_cast<SoSwitch*>(getAnyPart("dsvkOnOffSwitch", TRUE))->whichChild = on ? 0 : SO_SWITCH_NONE;
}

bool DamageStudioViewKit::isOn() const
{
    auto* self = const_cast<DamageStudioViewKit*>(this);
    return static_cast<SoSwitch*>(self->getAnyPart("dsvkOnOffSwitch", TRUE))->whichChild.getValue() == 0;
}

void DamageStudioViewKit::setTransparency(float transparency)
{
    transparency_ = transparency;
    if (transparency == 0.0f) {
        restoreTransparency();
        return;
    }
    if (dimCount_ > 0)
        restoreTransparency();
    applyTransparency();
}

void DamageStudioViewKit::applyTransparency()
{
    // Every material the layer shows now, inside the kits it holds too; a switch only through
    // the child it shows, so a layer switched off changes nothing. The callback action hands each
    // material itself, without the paths a search would make (a kit hides its parts from a
    // path's tail, and every path audits the nodes it passes).
    std::vector<SoMaterial*> found;
    SoCallbackAction walk;
    walk.addPreCallback(
        SoMaterial::getClassTypeId(),
        [](void* list, SoCallbackAction*, const SoNode* node) {
            static_cast<std::vector<SoMaterial*>*>(list)->push_back(
                static_cast<SoMaterial*>(const_cast<SoNode*>(node)));
            return SoCallbackAction::CONTINUE;
        },
        &found);
    walk.apply(this);
    for (SoMaterial* material : found) {
        material->ref();
        if (material->transparency.getNum() < 1 || !savedSet_.insert(material).second) {
            material->unref();
            continue;
        }
        const float own = material->transparency[0];
        savedMaterials_.push_back({material, own, material->transparency.isIgnored() != FALSE});
        material->transparency.setValue(own + (1.0f - own) * transparency_);
        material->transparency.setIgnored(FALSE);
        ++dimCount_;
    }
}

void DamageStudioViewKit::restoreTransparency()
{
    for (const SavedTransparency& saved : savedMaterials_) {
        saved.material->transparency.setValue(saved.transparency);
        saved.material->transparency.setIgnored(saved.ignored ? TRUE : FALSE);
        saved.material->unref();
        --dimCount_;
    }
    savedMaterials_.clear();
    savedSet_.clear();
}
