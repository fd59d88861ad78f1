// CLASS GenericHumanGeometryKit: the catalogue of GeometryKit, with geomGeometry narrowed to
// EllipsoidKit (the type it already has there).
// -->"this"
// -->   "geomMainSep"
// -->      "geomMaterial"
// -->      "geomGeometry"   (EllipsoidKit)
#include "kits/scene/GenericHumanGeometryKit.h"

#include "kits/display/EllipsoidKit.h"

SO_KIT_SOURCE(GenericHumanGeometryKit);

void GenericHumanGeometryKit::initClass()
{
    SO_KIT_INIT_CLASS(GenericHumanGeometryKit, GeometryKit, "GeometryKit");
}

GenericHumanGeometryKit::GenericHumanGeometryKit()
{
    SO_KIT_CONSTRUCTOR(GenericHumanGeometryKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(geomGeometry, EllipsoidKit, EllipsoidKit);
    SO_KIT_INIT_INSTANCE();
}

GenericHumanGeometryKit::~GenericHumanGeometryKit() = default;
