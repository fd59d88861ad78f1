#pragma once
// One body segment of the human figure: its pick style and its contact ellipsoids.
// Picking the body follows the global field "pickHumanBodySwitch" (0 unpickable, 1 pickable).
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanSegmentKit : public SoBaseKit {
    SO_KIT_HEADER(HumanSegmentKit);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegGeomSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegPickSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegContactEllipsoids);
    SO_KIT_CATALOG_ENTRY_HEADER(humSegDrawingSwitch);

public:
    static void initClass();
    // For the type system only (a kit made by name belongs to no segment).
    HumanSegmentKit();
    // The kit of segment 0..14, named "_<segment>".
    explicit HumanSegmentKit(int segment);

    int segmentIndex() const { return segment_; }

protected:
    ~HumanSegmentKit() override;

private:
    void build();
    int segment_ = -1;
};
