#pragma once
// An arrow along +y from the kit's origin: a shaft cylinder with a cone whose tip is at the
// arrow's length. Defaults: a white arrow 6 long, shaft radius 0.1, cone 0.4 wide and 0.5 high.
#include <Inventor/nodekits/SoBaseKit.h>

class VectorKit : public SoBaseKit {
    SO_KIT_HEADER(VectorKit);
    SO_KIT_CATALOG_ENTRY_HEADER(mainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(mainTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(material);
    SO_KIT_CATALOG_ENTRY_HEADER(cylinderTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(cylinder);
    SO_KIT_CATALOG_ENTRY_HEADER(coneTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(cone);

public:
    static void initClass();
    VectorKit();

    // Shaft = length minus half the cone height, the cone's tip at the length.
    void setLength(float length);
    // Shaft radius r, cone radius 3r, cone height 5r; the tip stays where it was.
    void setRadius(float radius);
    // Where the tip is: the shaft and half the cone.
    float length();

    SbBool affectsState() const override { return FALSE; }

protected:
    ~VectorKit() override;
};
