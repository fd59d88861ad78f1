// CLASS ContactEllipsoidsKit
// -->"this"
// -->   "contEllipDrawSwitch"
// -->      "contEllipMainSep"
// -->         "contEllipMaterial"
// -->         "contEllipEllip1"   (EllipsoidKit, null by default)
// -->         "contEllipEllip2"   (EllipsoidKit, null by default)
// -->         "contEllipEllip3"   (EllipsoidKit, null by default)
#include "kits/scene/ContactEllipsoidsKit.h"

#include "kits/display/EllipsoidKit.h"
#include "kits/runtime/GlobalFieldLinks.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>

SO_KIT_SOURCE(ContactEllipsoidsKit);

void ContactEllipsoidsKit::initClass()
{
    SO_KIT_INIT_CLASS(ContactEllipsoidsKit, SoBaseKit, "BaseKit");
}

ContactEllipsoidsKit::ContactEllipsoidsKit()
{
    SO_KIT_CONSTRUCTOR(ContactEllipsoidsKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(contEllipDrawSwitch, SoSwitch, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(contEllipMainSep, SoSeparator, FALSE, contEllipDrawSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(contEllipMaterial, SoMaterial, FALSE, contEllipMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(contEllipEllip1, EllipsoidKit, TRUE, contEllipMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(contEllipEllip2, EllipsoidKit, TRUE, contEllipMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(contEllipEllip3, EllipsoidKit, TRUE, contEllipMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    auto* drawSwitch = static_cast<SoSwitch*>(getAnyPart("contEllipDrawSwitch", TRUE));
    drawSwitch->whichChild = 0;
    connectToGlobalSwitch(drawSwitch->whichChild, "contactsSwitch");
}

ContactEllipsoidsKit::~ContactEllipsoidsKit() = default;

void ContactEllipsoidsKit::setContacts(const HuEllipsoidSet& set)
{
    // The set holds three ellipsoids; a larger count from elsewhere shows those three.
    int count = set.count < 0 ? 0 : set.count > kHumanMaxContactEllipsoids ? kHumanMaxContactEllipsoids : set.count;
    char partName[32];
    for (int n = 1; n <= count; ++n) {
        const HuContactEllipsoid& e = set.ellipsoid[n - 1];
        std::snprintf(partName, sizeof partName, "contEllipEllip%d", n);
        auto* ellipsoid = static_cast<EllipsoidKit*>(getAnyPart(partName, TRUE));
        const SbVec3f position(e.coordinates.x, e.coordinates.y, e.coordinates.z);
        ellipsoid->setTransform(position, SbVec3f(e.semiAxes.x, e.semiAxes.y, e.semiAxes.z),
                                SbVec3f(e.principalAxes.x, e.principalAxes.y, e.principalAxes.z));

        auto* material = static_cast<SoMaterial*>(getAnyPart("contEllipMaterial", TRUE));
        material->diffuseColor.setValue(0.9f, 0.9f, 0.9f);
        material->transparency.setIgnored(FALSE);
        material->transparency = 0.5f;

        static_cast<SoTransform*>(ellipsoid->getPart("ellipTransform", TRUE))->translation = position;
    }
    for (int m = count + 1; m <= kHumanMaxContactEllipsoids; ++m) {
        std::snprintf(partName, sizeof partName, "contEllipEllip%d", m);
        if (!getAnyPart(partName, FALSE))
            break;
        setAnyPart(partName, nullptr);
    }
}
