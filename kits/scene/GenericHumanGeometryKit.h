#pragma once
// A GeometryKit whose geometry part is declared an EllipsoidKit: the parts and their lookups are
// those of GeometryKit. Available to scene files by its type name.
#include "kits/display/GeometryKit.h"

class GenericHumanGeometryKit : public GeometryKit {
    SO_KIT_HEADER(GenericHumanGeometryKit);

public:
    static void initClass();
    GenericHumanGeometryKit();

protected:
    ~GenericHumanGeometryKit() override;
};
