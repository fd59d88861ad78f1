// CLASS HumanSegmentKit
// -->"this"
// -->   "humSegMainSep"
// -->      "humSegCG"                      (PickableSphereKit) the centre of gravity
// -->      "humSegGeomSeparator"
// -->         "humSegPickSwitch"           follows "pickHumanBodySwitch"
// -->            "humSegUnPickStyle"
// -->            "humSegPickStyle"
// -->         "humSegContactEllipsoids"    (ContactEllipsoidsKit)
// -->         "humSegDrawingSwitch"        child 0 drawn
// -->            "humSegGenericPrimitives" (GeometryKit)
// -->            "humSegComplexPrimitives" (GeometryKit)
// -->      "humSegAxis"                    (AxisKit)
//
// part                      type                   public
// humSegMainSep             SoSeparator            no
// humSegCG                  PickableSphereKit      yes
// humSegGeomSeparator       SoSeparator            yes
// humSegPickSwitch          SoSwitch               yes
// humSegUnPickStyle         SoPickStyle            yes
// humSegPickStyle           SoPickStyle            yes
// humSegContactEllipsoids   ContactEllipsoidsKit   yes
// humSegDrawingSwitch       SoSwitch               yes
// humSegGenericPrimitives   GeometryKit            yes
// humSegComplexPrimitives   GeometryKit            yes
// humSegAxis                AxisKit                yes
// The pick style sits inside the geometry separator: it governs the contact ellipsoids and the
// drawing, not the centre-of-gravity sphere, which follows its own kit's global switches.
#include "kits/scene/HumanSegmentKit.h"

#include "kits/display/AxisKit.h"
#include "kits/display/EllipsoidKit.h"
#include "kits/display/GeometryKit.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/PickableSphereKit.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cstdio>
#include <cstdlib>

SO_KIT_SOURCE(HumanSegmentKit);

void HumanSegmentKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanSegmentKit, SoBaseKit, "BaseKit");
}

HumanSegmentKit::HumanSegmentKit()
{
    build();
}

HumanSegmentKit::HumanSegmentKit(int segment)
{
    build();
    char name[16];
    std::snprintf(name, sizeof name, "_%d", segment);
    setSegmentName(name);
}

void HumanSegmentKit::build()
{
    SO_KIT_CONSTRUCTOR(HumanSegmentKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(humSegMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegCG, PickableSphereKit, FALSE, humSegMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegGeomSeparator, SoSeparator, FALSE, humSegMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegPickSwitch, SoSwitch, FALSE, humSegGeomSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegUnPickStyle, SoPickStyle, FALSE, humSegPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegPickStyle, SoPickStyle, FALSE, humSegPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegContactEllipsoids, ContactEllipsoidsKit, FALSE, humSegGeomSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegDrawingSwitch, SoSwitch, FALSE, humSegGeomSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegGenericPrimitives, GeometryKit, FALSE, humSegDrawingSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegComplexPrimitives, GeometryKit, FALSE, humSegDrawingSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegAxis, AxisKit, FALSE, humSegMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoSwitch*>(getAnyPart("humSegDrawingSwitch", TRUE))->whichChild = 0;
    // Unpickable as well where the application has made no global switch.
    auto* pickSwitch = static_cast<SoSwitch*>(getAnyPart("humSegPickSwitch", TRUE));
    pickSwitch->whichChild = 0;
    connectToGlobalSwitch(pickSwitch->whichChild, "pickHumanBodySwitch");
    static_cast<SoPickStyle*>(getAnyPart("humSegUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
    static_cast<SoPickStyle*>(getAnyPart("humSegPickStyle", TRUE))->style = SoPickStyle::SHAPE;

    // The figure's own material (the human kit's humMaterial) decides the transparency.
    auto* generic = static_cast<GeometryKit*>(getAnyPart("humSegGenericPrimitives", TRUE));
    auto* material = static_cast<SoMaterial*>(generic->getPart("geomMaterial", TRUE));
    material->transparency.setIgnored(TRUE);
    material->diffuseColor.setValue(0.32f, 0.19f, 0.11f);

    auto* cg = static_cast<PickableSphereKit*>(getAnyPart("humSegCG", TRUE));
    cg->setRadius(1.0f);
    auto* cgMaterial = new SoMaterial;
    cgMaterial->ref();
    cgMaterial->transparency = 0.0f;
    cgMaterial->diffuseColor.setValue(0.6f, 0.3f, 0.1f);
    cg->setMaterial(cgMaterial);
    cgMaterial->unref();
}

HumanSegmentKit::~HumanSegmentKit() = default;

void HumanSegmentKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("humSegPickSwitch", TRUE))->whichChild, "pickHumanBodySwitch");
}

void HumanSegmentKit::setGenericEllipsoid(const SbVec3f& position, const SbVec3f& lengths, const SbVec3f& angles)
{
    auto* generic = static_cast<GeometryKit*>(getAnyPart("humSegGenericPrimitives", TRUE));
    static_cast<EllipsoidKit*>(generic->getPart("geomGeometry", TRUE))->setTransform(position, lengths, angles);
}

void HumanSegmentKit::setSegmentName(const char* name)
{
    static_cast<PickableSphereKit*>(getAnyPart("humSegCG", TRUE))->setNodeName(name);
    auto* generic = static_cast<GeometryKit*>(getAnyPart("humSegGenericPrimitives", TRUE));
    if (SoNode* sphere = generic->getPart("geomGeometry.ellipSphere", TRUE))
        sphere->setName(name ? name : "");
}

int HumanSegmentKit::segmentIndex()
{
    SoNode* cg = getAnyPart("humSegCG", FALSE);
    const char* name = cg ? cg->getName().getString() : "";
    if (name[0] != '_' || name[1] < '0' || name[1] > '9')
        return -1;
    char* end = nullptr;
    const long index = std::strtol(name + 1, &end, 10);
    return *end == '\0' && index <= 14 ? static_cast<int>(index) : -1;
}
