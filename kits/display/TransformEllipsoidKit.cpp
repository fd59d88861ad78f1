// CLASS TransformEllipsoidKit
// -->"this"
// -->   "transEllipMainSep"
// -->      "transEllipMaterial"
// -->      "transEllipTrans"
// -->      "transEllipEllip"   (EllipsoidKit)
//
// part                type          public
// transEllipMainSep   SoSeparator   yes
// transEllipMaterial  SoMaterial    yes
// transEllipTrans     SoTransform   yes
// transEllipEllip     EllipsoidKit  yes
#include "kits/display/TransformEllipsoidKit.h"

#include "kits/display/EllipsoidKit.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(TransformEllipsoidKit);

void TransformEllipsoidKit::initClass()
{
    SO_KIT_INIT_CLASS(TransformEllipsoidKit, SoBaseKit, "BaseKit");
}

TransformEllipsoidKit::TransformEllipsoidKit()
{
    SO_KIT_CONSTRUCTOR(TransformEllipsoidKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(transEllipMainSep, SoSeparator, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(transEllipMaterial, SoMaterial, FALSE, transEllipMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(transEllipTrans, SoTransform, FALSE, transEllipMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(transEllipEllip, EllipsoidKit, FALSE, transEllipMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

TransformEllipsoidKit::~TransformEllipsoidKit() = default;
