// CLASS PickableTextKit: the catalogue of PickableShapeKit.
#include "kits/scene/PickableTextKit.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoText3.h>

SO_KIT_SOURCE(PickableTextKit);

void PickableTextKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableTextKit, PickableShapeKit, "PickableShapeKit");
}

PickableTextKit::PickableTextKit()
{
    SO_KIT_CONSTRUCTOR(PickableTextKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();
    setPickMode(0);
    setMainSwitch(0);
    setSearchingChildren(TRUE);
}

PickableTextKit::~PickableTextKit() = default;

float PickableTextKit::getTextHeight()
{
    SoNode* font = getAnyPart("poObject.appearance.font", TRUE);
    return font && font->isOfType(SoFont::getClassTypeId()) ? static_cast<SoFont*>(font)->size.getValue() : 0.0f;
}

void PickableTextKit::setTextHeight(float size)
{
    SoNode* font = getAnyPart("poObject.appearance.font", TRUE);
    if (font && font->isOfType(SoFont::getClassTypeId()))
        static_cast<SoFont*>(font)->size = size;
}

std::string PickableTextKit::getText()
{
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    if (!shape || !shape->isOfType(SoText3::getClassTypeId()))
        return std::string();
    const SoMFString& strings = static_cast<SoText3*>(shape)->string;
    return strings.getNum() > 0 ? strings[0].getString() : std::string();
}

void PickableTextKit::setText(const char* text)
{
    SoNode* shape = getAnyPart("poObject.shape", FALSE);
    if (!shape || !shape->isOfType(SoText3::getClassTypeId()))
        return;
    auto* text3 = static_cast<SoText3*>(shape);
    text3->string.setValue(text ? text : "");
    text3->parts = SoText3::ALL;
}
