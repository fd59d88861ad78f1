// CLASS PickableShapeKit
// -->"this"
// -->   "poMainSwitch"
// -->      "poMainSep"
// -->         "poPickCB"
// -->         "poLabel"
// -->         "poPickSwitch"
// -->            "poUnPickStyle"
// -->            "poPickStyle"
// -->         "poTexCoord"
// -->         "poTexFunc"
// -->         "poTexBinding"
// -->         "poManipSep"
// -->         "poObject"      (SoShapeKit)
#include "kits/scene/PickableShapeKit.h"

#include "foundation/Resources.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>
#include <Inventor/nodes/SoTextureCoordinateFunction.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstring>

SO_KIT_SOURCE(PickableShapeKit);

const char* const PickableShapeKit::kSurfaceValueFields[MaterialProperties::kValueCount] = {
    "poForceConst", "poForceLinear", "poForceQuad", "poForceCubic", "poRateDamping", "poFriction",
    "poForceUnload", "poBekkerConst", "poKphi", "poKc", "poPcntMoisture", "poPcntClay"};

void PickableShapeKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableShapeKit, SoBaseKit, "BaseKit");
}

PickableShapeKit::PickableShapeKit()
{
    SO_KIT_CONSTRUCTOR(PickableShapeKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(poMainSwitch, SoSwitch, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poMainSep, SoSeparator, FALSE, poMainSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poPickCB, SoEventCallback, TRUE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poLabel, SoLabel, TRUE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poPickSwitch, SoSwitch, TRUE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poUnPickStyle, SoPickStyle, FALSE, poPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poPickStyle, SoPickStyle, TRUE, poPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poTexCoord, SoTextureCoordinate2, FALSE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poTexFunc, SoTextureCoordinateFunction, FALSE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poTexBinding, SoTextureCoordinateBinding, FALSE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poManipSep, SoSeparator, TRUE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poObject, SoShapeKit, FALSE, poMainSep, "", TRUE);

    MaterialProperties asphalt;
    asphalt.initAsphalt();
    SO_KIT_ADD_FIELD(poName, (asphalt.name));
    SO_KIT_ADD_FIELD(poForceConst, (asphalt.value[0]));
    SO_KIT_ADD_FIELD(poForceLinear, (asphalt.value[1]));
    SO_KIT_ADD_FIELD(poForceQuad, (asphalt.value[2]));
    SO_KIT_ADD_FIELD(poForceCubic, (asphalt.value[3]));
    SO_KIT_ADD_FIELD(poRateDamping, (asphalt.value[4]));
    SO_KIT_ADD_FIELD(poFriction, (asphalt.value[5]));
    SO_KIT_ADD_FIELD(poForceUnload, (asphalt.value[6]));
    SO_KIT_ADD_FIELD(poBekkerConst, (asphalt.value[7]));
    SO_KIT_ADD_FIELD(poKphi, (asphalt.value[8]));
    SO_KIT_ADD_FIELD(poKc, (asphalt.value[9]));
    SO_KIT_ADD_FIELD(poPcntMoisture, (asphalt.value[10]));
    SO_KIT_ADD_FIELD(poPcntClay, (0.025f));
    SO_KIT_ADD_FIELD(poSurfaceType, (EdTypeRoad));
    SO_KIT_ADD_FIELD(poWaterDepth, (0.0f));
    SO_KIT_ADD_FIELD(poStaticWater, (1));
    SO_KIT_ADD_FIELD(bSignalKit, (0));
    SO_KIT_ADD_FIELD(nSignalID, (-1));
    // Registered in this order; the values are those of the surface types.
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeHuman);
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeVehicle);
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeRoad);
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeZone);
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeOther);
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeCurb);
    SO_KIT_DEFINE_ENUM_VALUE(SurfaceType, EdTypeWater);
    SO_KIT_SET_SF_ENUM_TYPE(poSurfaceType, SurfaceType);
    SO_KIT_INIT_INSTANCE();

    setSearchingChildren(TRUE);
    setMainSwitch(0);
    static_cast<SoPickStyle*>(getAnyPart("poUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
    static_cast<SoPickStyle*>(getAnyPart("poPickStyle", TRUE))->style = SoPickStyle::SHAPE;
    static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE))->whichChild = 1;
    // Default texture coordinates: the object's texture transform, no function.
    setAnyPart("poTexFunc", nullptr);
    static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE))->getPart("texture2Transform", TRUE);
    setLabel(languageText("DefaultOverlayName").c_str());
    surfaceRecord_.initAsphalt();
}

PickableShapeKit::~PickableShapeKit() = default;

void PickableShapeKit::setObject(SoShapeKit* object)
{
    setAnyPart("poObject", object);
    setSearchingChildren(TRUE);
}

bool PickableShapeKit::isGroup()
{
    if (isSignal())
        return false;
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", FALSE));
    return object && object->getNodekitCatalog()->getPartNumber("childList") != SO_CATALOG_NAME_NOT_FOUND &&
           object->getPart("childList", FALSE) != nullptr;
}

bool PickableShapeKit::isLight()
{
    return getNodekitCatalog()->getPartNumber("poLight") != SO_CATALOG_NAME_NOT_FOUND;
}

SoLight* PickableShapeKit::getLight()
{
    if (isGroup() || isSignal() || !isLight())
        return nullptr;
    SoNode* light = getAnyPart("poLight.light", FALSE);
    return light && light->isOfType(SoLight::getClassTypeId()) ? static_cast<SoLight*>(light) : nullptr;
}

SoShape* PickableShapeKit::getShape()
{
    if (isGroup() || isSignal())
        return nullptr;
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    return shape && shape->isOfType(SoShape::getClassTypeId()) ? static_cast<SoShape*>(shape) : nullptr;
}

SoTransform* PickableShapeKit::getTransform()
{
    if (isLight())
        return static_cast<SoTransform*>(getAnyPart("poLight.transform", TRUE));
    return static_cast<SoTransform*>(getAnyPart("poObject.transform", TRUE));
}

void PickableShapeKit::setLabel(const char* name)
{
    static_cast<SoLabel*>(getAnyPart("poLabel", TRUE))->label = name ? name : "";
}

const char* PickableShapeKit::getLabel()
{
    return static_cast<SoLabel*>(getAnyPart("poLabel", TRUE))->label.getValue().getString();
}

void PickableShapeKit::setPickMode(int mode)
{
    static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE))->whichChild = mode == 0 ? 1 : 0;
}

int PickableShapeKit::getPickMode()
{
    return static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE))->whichChild.getValue() == 1 ? 0 : 2;
}

void PickableShapeKit::setMainSwitch(int value)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("poMainSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    sw->whichChild = value;
}

void PickableShapeKit::connectDrawSwitch(SoField* field)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("poMainSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    if (field)
        sw->whichChild.connectFrom(field);
}

void PickableShapeKit::connectPickSwitch(SoField* field)
{
    auto* sw = static_cast<SoSwitch*>(getAnyPart("poPickSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    if (field)
        sw->whichChild.connectFrom(field);
}

SoSFFloat* PickableShapeKit::surfaceValueField(int index)
{
    return static_cast<SoSFFloat*>(getField(kSurfaceValueFields[index]));
}

void PickableShapeKit::setSurfaceProperties(const MaterialProperties& material)
{
    poName = std::string(material.name, strnlen(material.name, sizeof material.name)).c_str();
    for (int i = 0; i < MaterialProperties::kValueCount; ++i)
        surfaceValueField(i)->setValue(material.value[i]);
}

void PickableShapeKit::setWaterProperties(int staticFlag, float depth)
{
    staticWater_ = staticFlag;
    waterDepth_ = depth;
    poStaticWater = staticFlag;
    poWaterDepth = depth;
}

void PickableShapeKit::updateSurfaceRecord()
{
    const SbString& name = poName.getValue();
    std::memset(surfaceRecord_.name, 0, sizeof surfaceRecord_.name);
    std::strncpy(surfaceRecord_.name, name.getString(), MaterialProperties::kNameLimit);
    for (int i = 0; i < MaterialProperties::kValueCount; ++i)
        surfaceRecord_.value[i] = surfaceValueField(i)->getValue();
    staticWater_ = poStaticWater.getValue();
    waterDepth_ = poWaterDepth.getValue();
}
