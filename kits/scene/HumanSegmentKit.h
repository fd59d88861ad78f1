#pragma once
// One body segment of the human figure: a pickable sphere at its centre of gravity, its generic
// ellipsoid, its contact ellipsoids and its axes. Picking the body (contact ellipsoids and
// drawing, not the sphere) follows the global field "pickHumanBodySwitch" (0 unpickable,
// 1 pickable by shape). The sphere and the ellipsoid carry the name "_<segment>", so a pick on
// either tells the segment; "_0" marks the root.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanSegmentKit : public SoBaseKit {
    SO_KIT_HEADER(HumanSegmentKit);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegCG);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegGeomSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegPickSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegContactEllipsoids);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegDrawingSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegGenericPrimitives);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegComplexPrimitives);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegAxis);

public:
    static void initClass();
    // A segment of no index: built like any other but unnamed (the type system makes kits this
    // way when it reads or copies a scene; the copied parts bring their names).
    HumanSegmentKit();
    // The kit of segment 0..14, named "_<segment>".
    explicit HumanSegmentKit(int segment);

    // The generic ellipsoid: the unit sphere scaled by the lengths, turned by the angles and
    // moved to the position (in the segment's frame).
    void setGenericEllipsoid(const SbVec3f& position, const SbVec3f& lengths, const SbVec3f& angles);
    // Names the centre-of-gravity sphere and the generic ellipsoid's sphere.
    void setSegmentName(const char* name);
    // The segment index its name tells ("_<n>"); -1 when unnamed.
    int segmentIndex();

protected:
    ~HumanSegmentKit() override;
    // A copy follows "pickHumanBodySwitch" too (connections are not copied).
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    void build();
};
