#pragma once
// A wire box whose twelve edges are pipes: edges 1-4 the face at x0, 5-8 the face at x1 (each
// walked in the same order), 9-12 join the two faces.
#include <Inventor/nodekits/SoBaseKit.h>

class PipeKit;

class DamageStudioBoxKit : public SoBaseKit {
    SO_KIT_HEADER(DamageStudioBoxKit);
    SO_KIT_CATALOG_ENTRY_HEADER(dsbkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe1);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe2);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe3);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe4);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe5);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe6);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe7);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe8);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe9);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe10);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe11);
    SO_KIT_CATALOG_ENTRY_HEADER(pipe12);

public:
    static void initClass();
    // The unit cube from (0, 0, 0) to (1, 1, 1) with edges of diameter 1.
    DamageStudioBoxKit();

    void setExtent(float x0, float y0, float z0, float x1, float y1, float z1);
    void setPipeDiameter(float diameter);
    // Edge 1 to 12.
    PipeKit* edge(int number);

protected:
    ~DamageStudioBoxKit() override;
};

// Two clip planes (the scene graph's default plane each) before a child separator.
class DamageStudioClippingKit : public SoBaseKit {
    SO_KIT_HEADER(DamageStudioClippingKit);
    SO_KIT_CATALOG_ENTRY_HEADER(dsckMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(dsckClipMinZ);
    SO_KIT_CATALOG_ENTRY_HEADER(dsckClipMaxZ);
    SO_KIT_CATALOG_ENTRY_HEADER(dsckChild);

public:
    static void initClass();
    DamageStudioClippingKit();

protected:
    ~DamageStudioClippingKit() override;
};
