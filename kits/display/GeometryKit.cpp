// CLASS GeometryKit
// -->"this"
// -->   "geomMainSep"
// -->      "geomMaterial"
// -->      "geomGeometry"   (EllipsoidKit)
//
// part          type          public
// geomMainSep   SoSeparator   no
// geomMaterial  SoMaterial    yes
// geomGeometry  EllipsoidKit  yes
#include "kits/display/GeometryKit.h"

#include "kits/display/EllipsoidKit.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

SO_KIT_SOURCE(GeometryKit);

void GeometryKit::initClass()
{
    SO_KIT_INIT_CLASS(GeometryKit, SoBaseKit, "BaseKit");
}

GeometryKit::GeometryKit()
{
    SO_KIT_CONSTRUCTOR(GeometryKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(geomMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(geomMaterial, SoMaterial, FALSE, geomMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(geomGeometry, EllipsoidKit, FALSE, geomMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

GeometryKit::~GeometryKit() = default;
