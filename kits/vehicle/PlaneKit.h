#pragma once
// One four-cornered face spanned by three given corners: c1, c2, c3 and c1 + c3 - c2 (c2 is the
// corner between c1 and c3).
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class PlaneKit : public SoBaseKit {
    SO_KIT_HEADER(PlaneKit);
    SO_KIT_CATALOG_ENTRY_HEADER(planeCoords);
    SO_KIT_CATALOG_ENTRY_HEADER(planeFaceSet);

public:
    static void initClass();
    PlaneKit();

    static SbVec3f fourthCorner(const SbVec3f p[3]);
    void setCorners(const SbVec3f p[3]);

protected:
    ~PlaneKit() override;
};
