#pragma once
// A cylinder of a given diameter running from one point to another (the axle bar of an axle,
// and the shafts and edges of the damage displays). The default cylinder is sized and turned by
// the transform part alone.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class PipeKit : public SoBaseKit {
    SO_KIT_HEADER(PipeKit);
    SO_KIT_CATALOG_ENTRY_HEADER(pkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(pkChildList);
    SO_KIT_CATALOG_ENTRY_HEADER(pkTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(pkCylinder);

public:
    static void initClass();
    PipeKit();

    void setDiameter(float diameter);
    void setEnds(const SbVec3f& start, const SbVec3f& end);
    // Recomputes the transform from the diameter and the two ends (length at least 0.01).
    void updateTransform();

    float diameter() const { return diameter_; }
    const SbVec3f& start() const { return start_; }
    const SbVec3f& end() const { return end_; }

protected:
    ~PipeKit() override;

private:
    float diameter_ = 1.0f;
    SbVec3f start_{0, 0, 0};
    SbVec3f end_{1, 0, 0};
};
