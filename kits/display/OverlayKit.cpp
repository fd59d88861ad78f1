// CLASS OverlayKit
// -->"this"
// -->   "okPickStyle"
// -->   "okSwitch"       (follows the overlay's global field once named)
// -->      "okContents"
//
// Every part is public.
#include "kits/display/OverlayKit.h"

#include "kits/runtime/GlobalFieldLinks.h"

#include <Inventor/SbString.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

SO_KIT_SOURCE(OverlayKit);

SbName sanitizedNodeName(const SbName& name)
{
    const char* text = name.getString();
    const int length = name.getLength();
    if (length == 0)
        return name;
    bool clean = SbName::isBaseNameStartChar(text[0]) != FALSE;
    for (int i = 1; i < length && clean; ++i)
        clean = SbName::isBaseNameChar(text[i]) != FALSE;
    if (clean)
        return name;
    SbString good;
    if (!SbName::isBaseNameStartChar(text[0]))
        good += '_';
    for (int i = 0; i < length; ++i)
        good += SbName::isBaseNameChar(text[i]) ? text[i] : '_';
    return SbName(good.getString());
}

SbName overlaySwitchFieldName(const SbName& overlay)
{
    SbString name("showOverlay");
    name += sanitizedNodeName(overlay).getString();
    return SbName(name.getString());
}

void OverlayKit::initClass()
{
    SO_KIT_INIT_CLASS(OverlayKit, SoBaseKit, "BaseKit");
}

OverlayKit::OverlayKit()
{
    SO_KIT_CONSTRUCTOR(OverlayKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(okPickStyle, SoPickStyle, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(okSwitch, SoSwitch, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(okContents, SoSeparator, FALSE, okSwitch, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoSwitch*>(getAnyPart("okSwitch", TRUE))->whichChild = 0;
    static_cast<SoPickStyle*>(getAnyPart("okPickStyle", TRUE))->style = SoPickStyle::SHAPE;
}

OverlayKit::~OverlayKit() = default;

void OverlayKit::setOverlayName(const SbName& name)
{
    setName(name);
    // The name as the kit carries it: the field's creator forms the field name the same way.
    SoSFInt32* global = globalIntField(overlaySwitchFieldName(getName()).getString());
    if (!global)
        return;
    auto* sw = static_cast<SoSwitch*>(getAnyPart("okSwitch", TRUE));
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    sw->whichChild.connectFrom(global);
}
