#pragma once
// One marker the user places on a scene: a sphere at a position, with its own colour (white when
// new, green highlighted, red otherwise) and its own pick style. MarkersKit holds a list of them.
#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <Inventor/nodekits/SoBaseKit.h>

class MarkerSphereKit : public SoBaseKit {
    SO_KIT_HEADER(MarkerSphereKit);
    SO_KIT_CATALOG_ENTRY_HEADER(mainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(mainTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(material);
    SO_KIT_CATALOG_ENTRY_HEADER(pickstyle);
    SO_KIT_CATALOG_ENTRY_HEADER(sphere);

public:
    static void initClass();
    MarkerSphereKit();

    SbVec3f getPosition();
    void setPosition(const SbVec3f& position);
    void setRadius(float radius);
    // Pickable by shape, or not pickable at all.
    void setPickable(bool pickable);
    // Green.
    void highlight();
    // Red.
    void unhighlight();

    SbBool affectsState() const override { return FALSE; }

protected:
    ~MarkerSphereKit() override;

private:
    void setColour(const SbColor& colour);
};
