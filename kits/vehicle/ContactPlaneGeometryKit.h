#pragma once
// A generic shape whose geometry is one PlaneKit: a contact surface of a vehicle.
#include "kits/vehicle/GenericShapeKit.h"

#include <Inventor/SbVec3f.h>

class ContactPlaneGeometryKit : public GenericShapeKit {
    SO_KIT_HEADER(ContactPlaneGeometryKit);

public:
    static void initClass();
    ContactPlaneGeometryKit();

    void setCorners(const SbVec3f p[3]);

protected:
    ~ContactPlaneGeometryKit() override;
};
