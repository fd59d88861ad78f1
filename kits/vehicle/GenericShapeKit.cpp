// CLASS GenericShapeKit
// -->"this"
// -->   "gskMainSep"
// -->      "gskTransform"
// -->      "gskMaterial"
// -->      "gskGeomSep"
// -->         "gskGeometry"   (any node, a cube by default)
#include "kits/vehicle/GenericShapeKit.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(GenericShapeKit);

void GenericShapeKit::initClass()
{
    SO_KIT_INIT_CLASS(GenericShapeKit, SoBaseKit, "BaseKit");
}

GenericShapeKit::GenericShapeKit()
{
    SO_KIT_CONSTRUCTOR(GenericShapeKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(gskMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(gskTransform, SoTransform, FALSE, gskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(gskMaterial, SoMaterial, FALSE, gskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(gskGeomSep, SoSeparator, FALSE, gskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(gskGeometry, SoNode, SoCube, FALSE, gskGeomSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

GenericShapeKit::~GenericShapeKit() = default;
