#pragma once
// An arrow along +y: a shaft cylinder with a cone at its tip.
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
    // Shaft radius r, cone radius 3r, cone height 5r; the total length is kept.
    void setRadius(float radius);
    float length() const { return length_; }

protected:
    ~VectorKit() override;

private:
    void layout();
    float length_ = 6.0f;
};
