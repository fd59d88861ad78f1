// CLASS CylinderKit
// -->"this"
// -->   "cylMainSep"
// -->      "cylSwitch"
// -->         "cylDrawSep"
// -->            "cylTranslator"               (SoTranslate2Dragger, null by default)
// -->            "cylTranslation"
// -->            "cylRadiusSep"
// -->               "cylRadiusDraggerRotation"
// -->               "cylRadiusDraggerTransform"
// -->               "cylRadiusDragger"         (SoScale1Dragger, null by default)
// -->            "cylRotation"
// -->            "cylMaterial"
// -->            "cylTransform"
// -->            "cylUnPickStyle"
// -->            "cylCylinder"
//
// Every part is public.
#include "kits/display/CylinderKit.h"

#include <Inventor/draggers/SoScale1Dragger.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>

SO_KIT_SOURCE(CylinderKit);

void CylinderKit::initClass()
{
    SO_KIT_INIT_CLASS(CylinderKit, SoBaseKit, "BaseKit");
}

CylinderKit::CylinderKit()
{
    build(1, 0.0f, 0.0f);
}

CylinderKit::CylinderKit(int role, float a, float b)
{
    build(role, a, b);
}

void CylinderKit::build(int role, float a, float b)
{
    SO_KIT_CONSTRUCTOR(CylinderKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(cylMainSep, SoSeparator, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylSwitch, SoSwitch, FALSE, cylMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylDrawSep, SoSeparator, FALSE, cylSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylTranslator, SoTranslate2Dragger, TRUE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylTranslation, SoTranslation, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylRadiusSep, SoSeparator, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylRadiusDraggerRotation, SoRotation, FALSE, cylRadiusSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylRadiusDraggerTransform, SoTransform, FALSE, cylRadiusSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylRadiusDragger, SoScale1Dragger, TRUE, cylRadiusSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylRotation, SoRotation, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylMaterial, SoMaterial, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylTransform, SoTransform, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylUnPickStyle, SoPickStyle, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylCylinder, SoCylinder, FALSE, cylDrawSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    role_ = role;
    static_cast<SoSwitch*>(getAnyPart("cylSwitch", TRUE))->whichChild = 0;
    static_cast<SoPickStyle*>(getAnyPart("cylUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
    auto* material = static_cast<SoMaterial*>(getAnyPart("cylMaterial", TRUE));
    material->transparency = 0.5f;
    material->diffuseColor = isRed() ? SbColor(1, 0, 0) : SbColor(1, 1, 0.5f);
    // The cylinder's own y axis laid along z; the radius handle along the xy diagonal.
    static_cast<SoRotation*>(getAnyPart("cylRotation", TRUE))->rotation.setValue(SbVec3f(1, 0, 0), 1.57f);
    static_cast<SoRotation*>(getAnyPart("cylRadiusDraggerRotation", TRUE))->rotation.setValue(SbVec3f(0, 0, 1), 0.785f);
    setLengths(a, b);
}

CylinderKit::~CylinderKit()
{
    delete translationSensor_;
    delete scaleSensor_;
    if (handleTransform_)
        handleTransform_->unref();
}

void CylinderKit::setLengths(float a, float b)
{
    length_ = std::fabs(a + b) + (isRed() ? 60.0f : 10.0f);
    static_cast<SoTransform*>(getAnyPart("cylTransform", TRUE))->scaleFactor.setValue(1, 10 * length_, 1);
    static_cast<SoTranslation*>(getAnyPart("cylTranslation", TRUE))->translation.setValue(0, 0, -(0.5f * length_ + a));
}

SbBool CylinderKit::createDraggers()
{
    if (translationSensor_)
        return TRUE;
    auto* translation = static_cast<SoTranslation*>(getAnyPart("cylTranslation", TRUE));
    auto* centre = new SoTranslate2Dragger;
    centre->translation = translation->translation.getValue();
    translation->translation.disconnect();
    translation->translation.connectFrom(&centre->translation);
    translation->translation.enableConnection(TRUE);
    translationSensor_ = new SoFieldSensor(onTranslationChange, this);
    translationSensor_->attach(&translation->translation);

    // The sphere handle, as large as the region; it disappears while it is dragged.
    auto* sphere = new SoSeparator;
    handleTransform_ = new SoTransform;
    handleTransform_->ref();
    auto* look = new SoMaterial;
    look->transparency = 0.7f;
    look->diffuseColor = isRed() ? SbColor(1, 0, 0) : SbColor(1, 1, 0.5f);
    sphere->addChild(handleTransform_);
    sphere->addChild(look);
    sphere->addChild(new SoSphere);
    centre->setPart("translator", sphere);
    centre->setPart("translatorActive", new SoSeparator);
    setAnyPart("cylTranslator", centre);

    auto* transform = static_cast<SoTransform*>(getAnyPart("cylTransform", TRUE));
    auto* radius = new SoScale1Dragger;
    radius->scaleFactor = transform->scaleFactor.getValue();
    transform->scaleFactor.disconnect();
    transform->scaleFactor.connectFrom(&radius->scaleFactor);
    transform->scaleFactor.enableConnection(TRUE);
    scaleSensor_ = new SoFieldSensor(onScaleChange, this);
    scaleSensor_->attach(&transform->scaleFactor);
    radius->setPart("feedback", new SoSeparator);
    radius->setPart("feedbackActive", new SoSeparator);
    return setAnyPart("cylRadiusDragger", radius);
}

void CylinderKit::setTranslation(float x, float y, float z)
{
    if (SoNode* centre = getAnyPart("cylTranslator", FALSE))
        static_cast<SoTranslate2Dragger*>(centre)->translation.setValue(x, y, z);
    else
        static_cast<SoTranslation*>(getAnyPart("cylTranslation", TRUE))->translation.setValue(x, y, z);
}

void CylinderKit::setRadius(float r)
{
    if (SoNode* radius = getAnyPart("cylRadiusDragger", FALSE)) {
        static_cast<SoScale1Dragger*>(radius)->scaleFactor.setValue(r, length_, r);
        return;
    }
    static_cast<SoTransform*>(getAnyPart("cylTransform", TRUE))->scaleFactor.setValue(r, length_, r);
    if (handleTransform_)
        handleTransform_->scaleFactor.setValue(r, r, r);
}

void CylinderKit::setVisible(bool on)
{
    static_cast<SoSwitch*>(getAnyPart("cylSwitch", TRUE))->whichChild = on ? 0 : -1;
}

void CylinderKit::setRedTranslationCallback(TranslationCallback* callback, void* data)
{
    redTranslation_ = callback;
    redData_ = data;
}

void CylinderKit::setRedRadiusCallback(RadiusCallback* callback, void* data)
{
    redRadius_ = callback;
    redData_ = data;
}

void CylinderKit::setYellowTranslationCallback(TranslationCallback* callback, void* data)
{
    yellowTranslation_ = callback;
    yellowData_ = data;
}

void CylinderKit::setYellowRadiusCallback(RadiusCallback* callback, void* data)
{
    yellowRadius_ = callback;
    yellowData_ = data;
}

void CylinderKit::applyRadius(float r)
{
    auto* transform = static_cast<SoTransform*>(getAnyPart("cylTransform", TRUE));
    scaleSensor_->detach();
    // Whatever the handle does along its length, the cylinder keeps its length.
    transform->scaleFactor.setValue(r, length_, r);
    if (handleTransform_)
        handleTransform_->scaleFactor.setValue(r, r, r);
    scaleSensor_->attach(&transform->scaleFactor);
}

void CylinderKit::onTranslationChange(void* data, SoSensor* sensor)
{
    auto* self = static_cast<CylinderKit*>(data);
    SoField* field = static_cast<SoFieldSensor*>(sensor)->getAttachedField();
    if (!field || !field->isOfType(SoSFVec3f::getClassTypeId()))
        return;
    const SbVec3f t = static_cast<SoSFVec3f*>(field)->getValue();
    TranslationCallback* callback = self->isRed() ? self->redTranslation_ : self->yellowTranslation_;
    if (callback)
        callback(self->isRed() ? self->redData_ : self->yellowData_, t[0], t[1], t[2]);
}

void CylinderKit::onScaleChange(void* data, SoSensor* sensor)
{
    auto* self = static_cast<CylinderKit*>(data);
    SoField* field = static_cast<SoFieldSensor*>(sensor)->getAttachedField();
    if (!field || !field->isOfType(SoSFVec3f::getClassTypeId()))
        return;
    const float r = static_cast<SoSFVec3f*>(field)->getValue()[0];
    self->applyRadius(r);
    RadiusCallback* callback = self->isRed() ? self->redRadius_ : self->yellowRadius_;
    if (callback)
        callback(self->isRed() ? self->redData_ : self->yellowData_, r);
}
